// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// The browser's page in Debian's Chromium, headless, beside a blank page that
// holds an empty canvas of the same size (bench/blank.html), in one run: the
// start to the first frame, the main thread's share of a core while nobody
// plays and once the game has ended, a key press to the frame that shows its
// move at 1, 1.5 and 2, the time between drops, and the bytes a player
// downloads. Prints the table's rows, tab-separated; figures only.
//
// Usage: node bench/web.mjs SITE_DIR [SECONDS]
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { createRequire } from "node:module";
import { fileURLToPath } from "node:url";
import { serveSite, siteUrl } from "../tools/serve-site.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const { chromium } = createRequire(path.join(here, "../tests/web/package.json"))("playwright-core");
const { chromiumPath, QuietArguments } = await import("../tests/web/browsers.mjs");
const [site, secondsText] = process.argv.slice(2);
const seconds = Number(secondsText || 10);
const Runs = 7;

// The blank page beside the site, from the same server.
const served = fs.mkdtempSync(path.join(os.tmpdir(), "brikolo-bench-"));
fs.cpSync(site, served, { recursive: true });
for (const file of ["blank.html", "blank.js"]) fs.copyFileSync(path.join(here, file), path.join(served, file));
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
// border, or the blank page its fill).
function watch() {
  window.bench = { first: 0 };
  const seen = () => {
    const canvas = document.getElementById("canvas");
    if (!canvas || canvas.width === 0) return null;
    const f = canvas.width / 373;
    const pixel = canvas.getContext("2d").getImageData(Math.round(6 * f), Math.round(200 * f), 1, 1).data;
    return pixel[0] === 255 && pixel[1] === 0 && pixel[2] === 0;
  };
  const frame = (now) => {
    if (!window.bench.first && seen()) window.bench.first = now;
    if (!window.bench.first) requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
}

// The time of the first frame after each paint, from the paint's cause: a
// key (its event's time) or a drop (the paint's own).
function watchPaints(isGame) {
  window.bench.paints = [];
  window.bench.latencies = [];
  let keyAt = 0, painted = false;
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

async function open(browser, page, watching) {
  const context = await browser.newContext({ viewport: null });
  if (watching) await context.addInitScript(watch);
  const tab = await context.newPage();
  await tab.goto(base + page);
  return { context, tab };
}

const results = {};
const pages = { game: "", blank: "blank.html" };

// Start to the first frame, and the main thread while nobody plays.
{
  const browser = await browserAt(1);
  for (const [name, page] of Object.entries(pages)) {
    const starts = [];
    for (let i = 0; i < Runs; ++i) {
      const { context, tab } = await open(browser, page, true);
      await tab.waitForFunction(() => window.bench.first > 0, null, { timeout: 30000 });
      starts.push(await tab.evaluate(() => window.bench.first));
      await context.close();
    }
    results[`start ${name}`] = median(starts);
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
      return ((await busy()) - before) / ((Date.now() - startedAt) / 1000) * 100;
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
row("browser: start to the first frame, median of 7", results["start game"], "ms", results["start blank"],
    "near the blank page");
row(`browser: main thread, share of a core, untouched, ${seconds} s`, results["cpu game"], "%",
    results["cpu blank"], "near the blank page, but for the drops");
row(`browser: main thread, share of a core, after game over, ${seconds} s`, results["cpu ended"], "%",
    results["cpu blank"], "the blank page's");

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
      const gaps = paints.slice(1).map((at, i) => at - paints[i]).filter((gap) => gap > 50);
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
  row(`browser: key press to the frame that shows the move, at ${factor}x, median`, latency.game, "ms",
      latency.blank, "near the blank page's");
}
row("browser: time between drops at the first level", results.drop, "ms", 400, "the level's delay, 400 ms");

// What a player downloads: every file of the site, gzipped as a server sends it.
const files = fs.readdirSync(site, { recursive: true }).filter((f) => fs.statSync(path.join(site, f)).isFile());
let plain = 0, gzipped = 0;
for (const file of files) {
  const body = fs.readFileSync(path.join(site, file));
  plain += body.length;
  gzipped += zlib.gzipSync(body, { level: 9 }).length;
}
const blank = Buffer.concat(["blank.html", "blank.js"].map((file) => fs.readFileSync(path.join(here, file))));
row("browser: bytes a player downloads, gzipped (all files of the site)", gzipped / 1024, "KiB",
    zlib.gzipSync(blank, { level: 9 }).length / 1024, `${(plain / 1024).toFixed(1)} KiB before gzip`);

server.close();
fs.rmSync(served, { recursive: true, force: true });
