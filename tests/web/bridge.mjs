// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// The page in Debian's Chromium, headless, as a window the real-window tests
// can drive: it serves the site, opens it at one device scale factor, and
// answers one line for each command line it reads, until its input ends.
//
//   capture         -> WIDTH HEIGHT LEFT TOP PNG_BASE64: the window (menu bar
//                      and client area), WIDTH x HEIGHT device pixels at LEFT,
//                      TOP of the picture; 0 0 0 0 - where it does not show
//   key NAME [HELD] -> ok; NAME and HELD are X keysym names (Left, space, Alt_L)
//   click X Y       -> ok; device pixels of the capture
//   state           -> key=value ...: the page's state
//   move            -> ok, once the window has moved to the second screen
//   offline         -> ok, once the service worker keeps the files, the server
//                      has stopped and the page has loaded again
//   installable     -> the installability errors Chromium reports, or none
//
// Usage: node bridge.mjs SITE_DIR FACTOR WIDTHxHEIGHT [app | second=RATIO]
//   With app, the page opens as an installed app's window does: standalone,
//   a window of its own that the page may close. With second, the desktop has
//   two screens side by side, the first at FACTOR and the second at RATIO,
//   and the window starts on the first.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import readline from "node:readline";
import { chromium } from "playwright-core";
import { serveSite, siteUrl } from "../../tools/serve-site.mjs";
import { chromiumPath, QuietArguments } from "./chromium.mjs";

const [site, factor, size, mode] = process.argv.slice(2);
const [width, height] = (size || "900x900").split("x").map(Number);
const second = mode?.startsWith("second=") ? Number(mode.slice("second=".length)) : 0;
const SecondScreenLeft = 2000;
// One screen at the factor, as a high-density one or a zoom gives it, or two.
const screens = second
  ? [`--screen-info={0,0 ${SecondScreenLeft}x${SecondScreenLeft} devicePixelRatio=${factor}}` +
       `{${SecondScreenLeft},0 ${SecondScreenLeft}x${SecondScreenLeft} devicePixelRatio=${second}}`]
  : [`--force-device-scale-factor=${factor}`];

const Keys = { Left: "ArrowLeft", Right: "ArrowRight", Up: "ArrowUp", Down: "ArrowDown", space: "Space",
               Escape: "Escape", Return: "Enter", BackSpace: "Backspace", Tab: "Tab", Alt_L: "Alt",
               Control_L: "Control", Shift_L: "Shift" };

let server = await serveSite(site);
const url = siteUrl(server);
// A profile of its own, as a player's browser has: Chromium offers no install
// from an incognito window.
const profile = fs.mkdtempSync(path.join(os.tmpdir(), "brikolo-chromium-"));
// However the bridge ends.
process.on("exit", () => fs.rmSync(profile, { recursive: true, force: true }));
const context = await chromium.launchPersistentContext(profile, {
  executablePath: chromiumPath(),
  viewport: null,
  // A real device scale factor, not an emulated one, which resamples.
  args: [...screens, `--window-size=${width},${height}`, ...QuietArguments,
         ...(mode === "app" ? [`--app=${url}`] : [])],
});
const page = mode === "app" ? await appWindow() : context.pages()[0] || (await context.newPage());
page.on("pageerror", (error) => process.stderr.write(`bridge: the page failed: ${error.message}\n`));
const cdp = await context.newCDPSession(page);

// Which keys reached the page and whether it kept their default from the
// browser, read once every listener has had them.
await context.addInitScript(() => {
  window.brikoloKeys = [];
  addEventListener("keydown", (e) => setTimeout(() => window.brikoloKeys.push(`${e.code}:${e.defaultPrevented ? 1 : 0}`)));
});

async function appWindow() {
  for (;;) {
    const opened = context.pages().find((p) => p.url() === url);
    if (opened) return opened;
    await context.waitForEvent("page");
  }
}

async function load() {
  if (mode !== "app") await page.goto(url);
  await page.waitForSelector("#game:not([hidden])");
}

async function gameBox() {
  return page.evaluate(() => {
    const game = document.getElementById("game");
    if (game.hidden) return null;
    const r = game.getBoundingClientRect();
    return { x: r.left, y: r.top, width: r.width, height: r.height, ratio: devicePixelRatio };
  });
}

const commands = {
  async capture() {
    const box = page.isClosed() ? null : await gameBox();
    if (!box) return "0 0 0 0 -";
    // From a CSS pixel that starts on a device pixel, as the window does, and
    // on whole CSS pixels, which Chromium captures as drawn (a clip that
    // starts inside one showed a canvas unpainted); cut to the window by
    // whoever reads it: its size and offset in device pixels come first.
    let step = 1;
    while (step < 8 && Math.abs(step * box.ratio - Math.round(step * box.ratio)) > 1e-6) ++step;
    const down = (v) => (step < 8 ? Math.floor(v / step) * step : 0);
    const x = down(box.x), y = down(box.y);
    const { data } = await cdp.send("Page.captureScreenshot", {
      format: "png", captureBeyondViewport: false,
      clip: { x, y, width: Math.ceil(box.x + box.width) - x, height: Math.ceil(box.y + box.height) - y, scale: 1 },
    });
    const device = (v) => Math.round(v * box.ratio);
    return `${device(box.width)} ${device(box.height)} ${device(box.x - x)} ${device(box.y - y)} ${data}`;
  },
  async key(name, held) {
    const key = Keys[name] || name;
    await page.keyboard.press(held ? `${Keys[held] || held}+${key}` : key);
    return "ok";
  },
  async click(x, y) {
    const box = await gameBox();
    await page.mouse.click(box.x + Number(x) / box.ratio, box.y + Number(y) / box.ratio);
    return "ok";
  },
  async state() {
    if (page.isClosed()) return "closed=1";
    const s = await page.evaluate(() => ({
      ended: document.getElementById("ended").hidden ? 0 : 1,
      endedText: JSON.stringify(document.getElementById("ended").textContent),
      shown: document.getElementById("game").hidden ? 0 : 1,
      title: JSON.stringify(document.title),
      ratio: devicePixelRatio,
      keys: (window.brikoloKeys || []).join(","),
      left: document.getElementById("game").getBoundingClientRect().left,
      top: document.getElementById("game").getBoundingClientRect().top,
      width: document.documentElement.clientWidth,
      height: document.documentElement.clientHeight,
      gameWidth: document.getElementById("game").getBoundingClientRect().width,
      gameHeight: document.getElementById("game").getBoundingClientRect().height,
    })).catch((error) => {
      if (page.isClosed()) return null;
      throw error;
    });
    if (!s) return "closed=1";
    return "closed=0 " + Object.entries(s).map(([k, v]) => `${k}=${v}`).join(" ");
  },
  // To the second screen, whose ratio the bridge was started with.
  async move() {
    const { windowId } = await cdp.send("Browser.getWindowForTarget");
    await cdp.send("Browser.setWindowBounds", { windowId, bounds: { left: SecondScreenLeft + 50, top: 0 } });
    // The window keeps its size in device pixels: given its size in CSS ones back.
    await cdp.send("Browser.setWindowBounds", { windowId, bounds: { width, height } });
    await page.waitForFunction((ratio) => devicePixelRatio === ratio, second);
    return "ok";
  },
  async offline() {
    // A page without a worker of its own is not kept: it says so after a while.
    const kept = await page.evaluate(async () => {
      const ready = (async () => {
        await navigator.serviceWorker.ready;
        if (!navigator.serviceWorker.controller)
          await new Promise((resolve) => navigator.serviceWorker.addEventListener("controllerchange", resolve));
        return true;
      })();
      return Promise.race([ready, new Promise((resolve) => setTimeout(() => resolve(false), 15000))]);
    });
    if (!kept) return "error no service worker controls the page";
    const closed = new Promise((resolve) => server.close(resolve));
    server.closeAllConnections?.();
    await closed;
    await page.reload();
    await page.waitForSelector("#game:not([hidden])");
    return "ok";
  },
  async installable() {
    const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
    return installabilityErrors.map((e) => e.errorId).join(",") || "none";
  },
};

async function finish() {
  try {
    await context.close();
  } finally {
    server.close();
  }
}

try {
  await load();
  console.log("ready " + url);
} catch (error) {
  console.log("failed " + error.message.split("\n")[0]);
  await finish();
  process.exit(1);
}

// A page that never yields again must fail a test, not hang it.
const CommandPatience = 60000;
function inTime(promise) {
  let timer;
  const late = new Promise((resolve) => (timer = setTimeout(() => resolve("error timeout"), CommandPatience)));
  return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}

const input = readline.createInterface({ input: process.stdin });
for await (const line of input) {
  const [name, ...values] = line.trim().split(/\s+/);
  let answer;
  try {
    answer = commands[name] ? await inTime(commands[name](...values)) : `error no command ${name}`;
  } catch (error) {
    answer = "error " + error.message.split("\n")[0];
  }
  console.log(answer);
}
await finish();
