// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// The browser's page in Debian's Chromium, headless, beside the floor, the
// smallest program built and loaded as the game is (bench/floor.cpp and
// bench/floor.html), and a blank page that holds an empty canvas of the same
// size (bench/blank.html), in one run: the start to the first frame, taken
// in turn; the program's main to its first fill, and the layouts the page
// runs until then; the main thread's share of a core while nobody plays and
// once the game has ended, a key press to the frame that shows its move at
// 1, 1.5 and 2, the time between drops, and the bytes a player downloads,
// those of the first frame apart. Prints the table's rows, tab-separated;
// figures only.
//
// Usage: node bench/web.mjs SITE_DIR [SECONDS]
// The floor is taken from the web build's bench/ folder beside SITE_DIR
// (cmake --build --preset web --target floor); without it, its rows are left
// out.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { createRequire } from "node:module";
import { fileURLToPath } from "node:url";
import { serveSite, siteUrl } from "../tools/serve-site.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const { chromium } = createRequire(path.join(here, "../tests/support/web/package.json"))("playwright-core");
const { chromiumPath, QuietArguments } = await import("../tests/support/web/browsers.mjs");
const [site, secondsText] = process.argv.slice(2);
const seconds = Number(secondsText || 10);
const Runs = 7;

// The blank page and the floor beside the site, from the same server.
const served = fs.mkdtempSync(path.join(os.tmpdir(), "brikolo-bench-"));
fs.cpSync(site, served, { recursive: true });
const blankFiles = ["blank.html", "blank.js"].map((file) => path.join(here, file));
const floorBuilt = path.join(site, "..", "bench");
const floorFiles = [
  ...["floor.html", "floor-start.js"].map((file) => path.join(here, file)),
  ...["floor.js", "floor.wasm"].map((file) => path.join(floorBuilt, file)),
];
const hasFloor = floorFiles.every((file) => fs.existsSync(file));
if (!hasFloor)
  console.error(
    `web.mjs: no floor in ${floorBuilt} (cmake --build --preset web --target floor): its rows are left out`,
  );
for (const file of [...blankFiles, ...(hasFloor ? floorFiles : [])])
  fs.copyFileSync(file, path.join(served, path.basename(file)));
const server = await serveSite(served);
const base = siteUrl(server);

function row(figure, value, unit, baseline, goal = "") {
  const ratio = baseline > 0 ? (value / baseline).toPrecision(3) : "";
  console.log([figure, value.toFixed(2), unit, baseline >= 0 ? baseline.toFixed(2) : "", ratio, goal].join("\t"));
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

async function browserAt(factor) {
  return chromium.launch({
    executablePath: chromiumPath(),
    args: [`--force-device-scale-factor=${factor}`, "--window-size=900,900", ...QuietArguments],
  });
}

// In the page, from its first script on: the time of the first frame whose
// canvas shows what was drawn (a red pixel where the game draws its field's
// border, or the floor or the blank page its fill), taken in the frame's
// callback once it sees it; the time the program's main was called, as the
// wasm's instance is handed over (main runs from there, the runtime's start
// at once), and the game's first fill. With pause, the page stops in the
// debugger at both, for the layouts to be counted there.
function watch(pause) {
  window.bench = { first: 0, main: 0, fill: 0 };
  const seen = () => {
    const canvas = document.getElementById("canvas");
    if (!canvas || canvas.width === 0) return null;
    const f = canvas.width / 373;
    const pixel = canvas.getContext("2d").getImageData(Math.round(6 * f), Math.round(200 * f), 1, 1).data;
    return pixel[0] === 255 && pixel[1] === 0 && pixel[2] === 0;
  };
  const frame = () => {
    if (seen()) window.bench.first = performance.now();
    else requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
  // The start scripts' Module, as each script defines and takes it.
  let module;
  Object.defineProperty(window, "Module", {
    configurable: true,
    get: () => module,
    set(value) {
      module = value;
      const instantiate = value && value.instantiateWasm;
      if (!instantiate || instantiate.watched) return;
      value.instantiateWasm = function (imports, receive) {
        return instantiate.call(this, imports, (...values) => {
          const fill = module.brikolo && module.brikolo.fill;
          if (fill)
            module.brikolo.fill = function (...args) {
              if (!window.bench.fill) {
                window.bench.fill = performance.now();
                if (pause) debugger; // eslint-disable-line no-debugger
              }
              return fill.apply(this, args);
            };
          window.bench.main = performance.now();
          if (pause) debugger; // eslint-disable-line no-debugger
          return receive(...values);
        });
      };
      value.instantiateWasm.watched = true;
    },
  });
}

// The time of the first frame after each paint, from the paint's cause: a
// key (its event's time) or a drop (the paint's own).
function watchPaints(isGame) {
  window.bench.paints = [];
  window.bench.latencies = [];
  let keyAt = 0,
    painted = false;
  addEventListener("keydown", (e) => (keyAt = e.timeStamp), true);
  const note = () => {
    if (painted) return;
    painted = true;
    const cause = keyAt;
    const at = performance.now();
    requestAnimationFrame(() => {
      painted = false;
      if (cause) window.bench.latencies.push(performance.now() - cause);
      else window.bench.paints.push(at);
      keyAt = 0;
    });
  };
  if (isGame) {
    const fill = Module.brikolo.fill;
    Module.brikolo.fill = function (...values) {
      note();
      return fill.apply(this, values);
    };
  } else {
    const context = document.getElementById("canvas").getContext("2d");
    const fillRect = context.fillRect;
    context.fillRect = function (...values) {
      note();
      return fillRect.apply(this, values);
    };
  }
}

async function open(browser, page, watching, beforeLoad = async () => {}) {
  const context = await browser.newContext({ viewport: null });
  if (watching) await context.addInitScript(watch, watching === "pause");
  const tab = await context.newPage();
  await beforeLoad(context, tab);
  await tab.goto(base + page);
  return { context, tab };
}

const firstFrame = (tab) => tab.waitForFunction(() => window.bench.first > 0, null, { timeout: 30000 });

// Chromium's count of the layouts the page has run, at the program's main
// and at its first fill: the page stops at each in the debugger.
async function countLayouts(browser) {
  const counts = [];
  const { context, tab } = await open(browser, "", "pause", async (context, tab) => {
    const cdp = await context.newCDPSession(tab);
    await cdp.send("Performance.enable");
    cdp.on("Debugger.paused", async () => {
      const { metrics } = await cdp.send("Performance.getMetrics");
      counts.push(metrics.find((m) => m.name === "LayoutCount").value);
      await cdp.send("Debugger.resume");
    });
    await cdp.send("Debugger.enable");
  });
  await firstFrame(tab);
  await context.close();
  return counts;
}

const results = {};
const pages = { game: "", blank: "blank.html" };
const startPages = { ...pages, ...(hasFloor ? { floor: "floor.html" } : {}) };

// Start to the first frame, the pages in turn, and the main thread while
// nobody plays.
{
  const browser = await browserAt(1);
  const starts = Object.fromEntries(Object.keys(startPages).map((name) => [name, []]));
  const mains = [];
  for (let i = 0; i < Runs; ++i)
    for (const [name, page] of Object.entries(startPages)) {
      const { context, tab } = await open(browser, page, true);
      await firstFrame(tab);
      const { first, main, fill } = await tab.evaluate(() => window.bench);
      starts[name].push(first);
      if (name === "game") mains.push(fill - main);
      await context.close();
    }
  for (const [name, times] of Object.entries(starts)) results[`start ${name}`] = median(times);
  results.main = median(mains);
  [results["layouts before main"], results["layouts at fill"]] = await countLayouts(browser);
  for (const [name, page] of Object.entries(pages)) {
    const { context, tab } = await open(browser, page, false);
    await tab.waitForTimeout(1000);
    const cdp = await context.newCDPSession(tab);
    await cdp.send("Performance.enable");
    const busy = async () =>
      (await cdp.send("Performance.getMetrics")).metrics.find((m) => m.name === "TaskDuration").value;
    // The main thread's share of a core, in percent, over the next seconds.
    const share = async () => {
      const before = await busy();
      const startedAt = Date.now();
      await tab.waitForTimeout(seconds * 1000);
      return (((await busy()) - before) / ((Date.now() - startedAt) / 1000)) * 100;
    };
    results[`cpu ${name}`] = await share();
    if (name === "game") {
      // Once the game has ended no drop falls: what the page costs then.
      const over = () =>
        [...document.querySelectorAll(".label")].some((l) => !l.hidden && l.textContent === "Spielende");
      while (!(await tab.evaluate(over))) await tab.keyboard.press("ArrowDown");
      results["cpu ended"] = await share();
    }
    await context.close();
  }
  await browser.close();
}
row(
  "browser: start to the first frame, median of 7",
  results["start game"],
  "ms",
  results["start blank"],
  "near the blank page",
);
if (hasFloor) {
  row(
    "browser: start to the first frame, the game beside the floor program, median of 7",
    results["start game"],
    "ms",
    results["start floor"],
    "at most 1.2",
  );
  row(
    "browser: start to the first frame, the floor program beside the blank page, median of 7",
    results["start floor"],
    "ms",
    results["start blank"],
    "",
  );
}
row(
  "browser: the program's main to its first fill, median of 7",
  results.main,
  "ms",
  -1,
  "under 20 ms on a quiet machine",
);
row(
  "browser: layouts from the start to the program's main (Chromium's LayoutCount)",
  results["layouts before main"],
  "",
  -1,
  "",
);
row(
  "browser: layouts from the program's main to its first fill (Chromium's LayoutCount)",
  results["layouts at fill"] - results["layouts before main"],
  "",
  -1,
  "",
);
row(
  `browser: main thread, share of a core, untouched, ${seconds} s`,
  results["cpu game"],
  "%",
  results["cpu blank"],
  "near the blank page, but for the drops",
);
row(
  `browser: main thread, share of a core, after game over, ${seconds} s`,
  results["cpu ended"],
  "%",
  results["cpu blank"],
  "the blank page's",
);

// A key to the frame that shows its effect, at each factor; and the drops.
for (const factor of [1, 1.5, 2]) {
  const browser = await browserAt(factor);
  const latency = {};
  for (const [name, page] of Object.entries(pages)) {
    const { context, tab } = await open(browser, page, true);
    await tab.waitForFunction(() => window.bench.first > 0, null, { timeout: 30000 });
    await tab.evaluate(watchPaints, name === "game");
    if (name === "game" && factor === 1) {
      await tab.waitForTimeout(3000);
      const paints = await tab.evaluate(() => window.bench.paints);
      const gaps = paints
        .slice(1)
        .map((at, i) => at - paints[i])
        .filter((gap) => gap > 50);
      results.drop = median(gaps);
    }
    // Left and right in turn: a piece that moves and comes back.
    for (let i = 0; i < 20; ++i) {
      await tab.keyboard.press(i % 2 ? "ArrowRight" : "ArrowLeft");
      await tab.waitForTimeout(60);
    }
    latency[name] = median(await tab.evaluate(() => window.bench.latencies));
    await context.close();
  }
  await browser.close();
  row(
    `browser: key press to the frame that shows the move, at ${factor}x, median`,
    latency.game,
    "ms",
    latency.blank,
    "near the blank page's",
  );
}
row("browser: time between drops at the first level", results.drop, "ms", 400, "the level's delay, 400 ms");

// What a player downloads, gzipped as a server sends it: every file of the
// site, and the files the first frame needs beside the floor's.
const gzippedSize = (files) => {
  let plain = 0,
    gzipped = 0;
  for (const file of files) {
    const body = fs.readFileSync(file);
    plain += body.length;
    gzipped += zlib.gzipSync(body, { level: 9 }).length;
  }
  return { plain: plain / 1024, gzipped: gzipped / 1024 };
};
const siteFiles = fs
  .readdirSync(site, { recursive: true })
  .map((f) => path.join(site, f))
  .filter((f) => fs.statSync(f).isFile());
const all = gzippedSize(siteFiles);
row(
  "browser: bytes a player downloads, gzipped (all files of the site)",
  all.gzipped,
  "KiB",
  gzippedSize(blankFiles).gzipped,
  `${all.plain.toFixed(1)} KiB before gzip`,
);
const firstFiles = ["index.html", "page.css", "start.js", "brikolo.js", "brikolo.wasm"];
const first = gzippedSize(firstFiles.map((file) => path.join(site, file)));
row(
  `browser: bytes of the first frame, gzipped (${firstFiles.join(", ")})`,
  first.gzipped,
  "KiB",
  hasFloor ? gzippedSize(floorFiles).gzipped : -1,
  `at most 32 KiB; ${first.plain.toFixed(1)} KiB before gzip`,
);

server.close();
fs.rmSync(served, { recursive: true, force: true });
