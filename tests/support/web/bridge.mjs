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
//   ratio RATIO     -> ok, once the page is drawn at RATIO with its viewport's
//                      size unchanged, which only the ratio's query tells
//   offline         -> ok, once the service worker keeps the files, the server
//                      has stopped and the page has loaded again
//   installable     -> the installability errors Chromium reports, or none
//   capture MARGIN  -> as capture, of the window and MARGIN CSS pixels of the
//                      page around it (as far as the viewport goes), then
//                      LEFT TOP WIDTH HEIGHT: the window in it
//   tap X Y         -> ok; a finger's tap, at device pixels of the capture
//   swipe X Y DX DY -> ok; a finger from there DX, DY CSS pixels on, lifted
//   press NAME MS   -> ok; the touch control of that name held MS ms
//   touch           -> key=value ...: the touch controls as laid out
//   hide, show      -> ok; the page hidden, as a tab in the background is, or
//                      shown again
//   focus           -> the focused element's role and text, or none
//   tree            -> the accessibility tree: role:name|..., in its order,
//                      without the nodes a screen reader skips
//   measures        -> texts=N differ=N first="...": the game's texts measured
//                      as the page measures them, against their boxes in the
//                      page's layout, in whole pixels; the first that differs
//
// Usage: node bridge.mjs SITE_DIR FACTOR WIDTHxHEIGHT [MODE[,MODE...]]
//   With app, the page opens as an installed app's window does: standalone,
//   a window of its own that the page may close. With second=RATIO, the
//   desktop has two screens side by side, the first at FACTOR and the second
//   at RATIO, and the window starts on the first. With touch, the browser is
//   a phone's or a tablet's: a touch screen and no mouse, WIDTHxHEIGHT the
//   viewport in CSS pixels at FACTOR. With background, the page opens hidden.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import readline from "node:readline";
import { chromium, firefox } from "playwright-core";
import { serveSite, siteUrl } from "../../../tools/serve-site.mjs";
import { chromiumPath, firefoxPath, QuietArguments } from "./browsers.mjs";
import { launchWebKit } from "./webkit.mjs";

const [site, factor, size, modeList] = process.argv.slice(2);
const [width, height] = (size || "900x900").split("x").map(Number);
const modes = (modeList || "").split(",");
const mode = modes.includes("app") ? "app" : "";
const touch = modes.includes("touch");
// Chromium, or Firefox through WebDriver BiDi, or WebKitGTK through its
// WebDriver: the two others play the game and draw it; what only Chromium's
// protocol reaches (touch, the accessibility tree, the install, the screens)
// is Chromium's alone.
const engine = modes.find((m) => m === "firefox" || m === "webkit") || "chromium";
const second = Number(modes.find((m) => m.startsWith("second="))?.slice("second=".length) || 0);
const SecondScreenLeft = 2000;
// One screen at the factor, as a high-density one or a zoom gives it, or two;
// a touch device's is emulated with its viewport.
const screens = touch
  ? []
  : second
    ? [
        `--screen-info={0,0 ${SecondScreenLeft}x${SecondScreenLeft} devicePixelRatio=${factor}}` +
          `{${SecondScreenLeft},0 ${SecondScreenLeft}x${SecondScreenLeft} devicePixelRatio=${second}}`,
      ]
    : [`--force-device-scale-factor=${factor}`];
// Whether the device pixel ratio is emulated, as a touch device's is.
let emulated = touch;
const device = touch
  ? { viewport: { width, height }, deviceScaleFactor: Number(factor), isMobile: true, hasTouch: true }
  : { viewport: null };

const Keys = {
  Left: "ArrowLeft",
  Right: "ArrowRight",
  Up: "ArrowUp",
  Down: "ArrowDown",
  space: "Space",
  Escape: "Escape",
  Return: "Enter",
  BackSpace: "Backspace",
  Tab: "Tab",
  Alt_L: "Alt",
  Control_L: "Control",
  Shift_L: "Shift",
  Super_L: "Meta",
};

// Whatever the page's policy refused, as the browser reported it; but for
// what the driver's own code evaluated in the page did: a capture in Firefox
// adds a style element for a moment, which the policy refuses.
const violations = [];
function byDriver(report) {
  try {
    return / > eval$/.test(decodeURIComponent(JSON.parse(report)["csp-report"]["source-file"] ?? ""));
  } catch {
    return false;
  }
}
let server = await serveSite(site, 0, { onViolation: (report) => byDriver(report) || violations.push(report) });
const url = siteUrl(server);
// A profile of its own, as a player's browser has: Chromium offers no install
// from an incognito window.
const profile = fs.mkdtempSync(path.join(os.tmpdir(), `brikolo-${engine}-`));
// However the bridge ends.
process.on("exit", () => fs.rmSync(profile, { recursive: true, force: true }));
const context = await launch();
const page = mode === "app" ? await appWindow() : context.pages()[0] || (await context.newPage());
page.on("pageerror", (error) => process.stderr.write(`bridge: the page failed: ${error.message}\n`));
const cdp = engine === "chromium" ? await context.newCDPSession(page) : null;

async function launch() {
  if (engine === "firefox")
    // Firefox draws at the ratio it is told as at a screen's own.
    return firefox.launchPersistentContext(profile, {
      channel: "moz-firefox",
      executablePath: firefoxPath(),
      headless: true,
      viewport: { width, height },
      deviceScaleFactor: Number(factor),
    });
  if (engine === "webkit") return (await launchWebKit({ factor: Number(factor), width, height })).context;
  return chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(),
    ...device,
    // A real device scale factor, not an emulated one, which resamples.
    args: [
      ...screens,
      `--window-size=${width},${height}`,
      ...QuietArguments,
      ...(mode === "app" ? [`--app=${url}`] : []),
    ],
  });
}

// Which keys reached the page and whether it kept their default from the
// browser, read once every listener has had them.
await context.addInitScript(() => {
  window.brikoloKeys = [];
  addEventListener("keydown", (e) =>
    setTimeout(() => window.brikoloKeys.push(`${e.code}:${e.defaultPrevented ? 1 : 0}`)),
  );
});

// Headless Chromium never hides a page: the page is told it is hidden as a
// browser tells it, by its visibility state and the event of its change.
function setHidden(hidden) {
  if (hidden) {
    for (const [name, value] of [
      ["visibilityState", "hidden"],
      ["hidden", true],
    ])
      Object.defineProperty(document, name, { configurable: true, get: () => value });
  } else {
    delete document.visibilityState;
    delete document.hidden;
  }
  document.dispatchEvent(new Event("visibilitychange"));
}
if (modes.includes("background")) await context.addInitScript(`(${setHidden})(true)`);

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

// Touches go in as a touch screen sends them, in CSS pixels of the viewport.
function touchAt(type, x, y) {
  return cdp.send("Input.dispatchTouchEvent", { type, touchPoints: type === "touchEnd" ? [] : [{ x, y }] });
}

// A gesture's touches, sent at once and taken in order: a finger's tap or
// swipe lasts as long as the browser takes, not the round trips to it, which
// a loaded machine would stretch into a hold or a slow tap.
async function gesture(...touches) {
  await Promise.all(touches.map((touch) => touchAt(...touch)));
}

// The texts the game shows (src/ubrikolo.cpp), each in its font: the
// headings and the counters' values bold, the controls' text regular, all 12
// pixels high; the values from 0 on, and some of the largest.
const Headings = ["Nächster Stein", "Punkte", "Linien", "Spielstufe", "Spielende"];
const Controls = "Steuerung:\nPfeiltasten links, \nrechts, abwärts\nLeertaste dreht das \nEinzelteil";
const Values = [...Array.from({ length: 1001 }, (_, n) => n), 9999, 12345, 65536, 99999, 123456, 999999, 1234567];
const GameTexts = [
  ...Headings.map((text) => [text, 12, true]),
  [Controls, 12, false],
  ...Values.map((value) => [String(value), 12, true]),
];

const commands = {
  async capture(margin) {
    const box = page.isClosed() ? null : await gameBox();
    if (!box) return "0 0 0 0 -";
    // An emulated device paints every element from a whole CSS pixel, the
    // nearest to where the layout puts it.
    if (emulated) Object.assign(box, { x: Math.round(box.x), y: Math.round(box.y) });
    if (margin) {
      const m = Number(margin);
      const viewport = await page.evaluate(() => [innerWidth, innerHeight]);
      const from = { x: Math.max(0, box.x - m), y: Math.max(0, box.y - m) };
      const to = { x: Math.min(viewport[0], box.x + box.width + m), y: Math.min(viewport[1], box.y + box.height + m) };
      Object.assign(box, { x: from.x, y: from.y, width: to.x - from.x, height: to.y - from.y, inner: { ...box } });
    }
    // From a CSS pixel that starts on a device pixel, as the window does, and
    // on whole CSS pixels, which Chromium captures as drawn (a clip that
    // starts inside one showed a canvas unpainted); cut to the window by
    // whoever reads it: its size and offset in device pixels come first.
    let step = 1;
    while (step < 8 && Math.abs(step * box.ratio - Math.round(step * box.ratio)) > 1e-6) ++step;
    const down = (v) => (step < 8 ? Math.floor(v / step) * step : 0);
    // WebKit's WebDriver captures the whole viewport.
    const x = engine === "webkit" ? 0 : down(box.x),
      y = engine === "webkit" ? 0 : down(box.y);
    const clip = { x, y, width: Math.ceil(box.x + box.width) - x, height: Math.ceil(box.y + box.height) - y };
    // The protocol's capture of an emulated device is in CSS pixels, scaled
    // up: Playwright's is in its device pixels. The page has no caret to
    // hide, and the style Playwright would add for it the page's policy
    // refuses.
    const data =
      touch || engine !== "chromium"
        ? (await page.screenshot({ clip, scale: "device", caret: "initial" })).toString("base64")
        : (
            await cdp.send("Page.captureScreenshot", {
              format: "png",
              captureBeyondViewport: false,
              clip: { ...clip, scale: 1 },
            })
          ).data;
    const device = (v) => Math.round(v * box.ratio);
    const shot = `${device(box.width)} ${device(box.height)} ${device(box.x - x)} ${device(box.y - y)} ${data}`;
    // Around the window: the whole picture, and where the window lies in it.
    const { inner } = box;
    return inner
      ? `${shot} ${[inner.x - box.x, inner.y - box.y, inner.width, inner.height].map(device).join(" ")}`
      : shot;
  },
  async tap(x, y) {
    const box = await gameBox();
    const at = [box.x + Number(x) / box.ratio, box.y + Number(y) / box.ratio];
    await gesture(["touchStart", ...at], ["touchEnd", ...at]);
    return "ok";
  },
  async swipe(x, y, dx, dy) {
    const box = await gameBox();
    const from = [box.x + Number(x) / box.ratio, box.y + Number(y) / box.ratio];
    const steps = Math.max(1, Math.ceil(Math.hypot(Number(dx), Number(dy)) / 15));
    const moves = Array.from({ length: steps }, (_, i) => [
      "touchMove",
      from[0] + (Number(dx) * (i + 1)) / steps,
      from[1] + (Number(dy) * (i + 1)) / steps,
    ]);
    await gesture(["touchStart", ...from], ...moves, ["touchEnd", from[0] + Number(dx), from[1] + Number(dy)]);
    return "ok";
  },
  async press(name, ms) {
    const r = await page.evaluate((name) => {
      const b = document.querySelector(`#touch button[aria-label="${name}"]`)?.getBoundingClientRect();
      return b && b.width > 0 ? { x: b.left + b.width / 2, y: b.top + b.height / 2 } : null;
    }, name);
    if (!r) return `error no touch control ${name} shows`;
    if (Number(ms) > 0) {
      await touchAt("touchStart", r.x, r.y);
      await new Promise((resolve) => setTimeout(resolve, Number(ms)));
      await touchAt("touchEnd", r.x, r.y);
    } else {
      await gesture(["touchStart", r.x, r.y], ["touchEnd", r.x, r.y]);
    }
    return "ok";
  },
  async touch() {
    const t = await page.evaluate(() => {
      const touch = document.getElementById("touch");
      const game = document.getElementById("game").getBoundingClientRect();
      const buttons = [...touch.querySelectorAll("button")].map((b) => ({
        name: b.getAttribute("aria-label"),
        r: b.getBoundingClientRect(),
      }));
      const inside = (r) => r.left >= 0 && r.top >= 0 && r.right <= innerWidth && r.bottom <= innerHeight;
      const apart = (r) => r.right <= game.left || r.left >= game.right || r.bottom <= game.top || r.top >= game.bottom;
      // How high a finger may touch above an item's foot and still choose it,
      // and whether a touch just below it reaches the field instead.
      const menu = [...document.querySelectorAll("#menu [role=menuitem]")].map((i) => {
        const r = i.getBoundingClientRect(),
          x = r.left + r.width / 2;
        let reach = 0;
        while (reach < 100 && document.elementFromPoint(x, r.bottom - reach - 1) === i) ++reach;
        const below = document.elementFromPoint(x, r.bottom + 1);
        return below && i.contains(below) ? 0 : reach;
      });
      return {
        shown: touch.hidden ? 0 : 1,
        names: JSON.stringify(buttons.map((b) => b.name).join(",")),
        smallest: Math.min(...buttons.map((b) => Math.min(b.r.width, b.r.height))),
        inside: buttons.every((b) => inside(b.r)) && inside(game) ? 1 : 0,
        apart: buttons.every((b) => apart(b.r)) ? 1 : 0,
        beside: buttons.every((b) => b.r.right <= game.left || b.r.left >= game.right) ? 1 : 0,
        below: buttons.every((b) => b.r.top >= game.bottom) ? 1 : 0,
        scrolls:
          document.documentElement.scrollWidth > innerWidth || document.documentElement.scrollHeight > innerHeight
            ? 1
            : 0,
        menuHit: Math.min(...menu),
      };
    });
    return Object.entries(t)
      .map(([k, v]) => `${k}=${v}`)
      .join(" ");
  },
  async hide() {
    await page.evaluate(setHidden, true);
    return "ok";
  },
  async show() {
    await page.evaluate(setHidden, false);
    return "ok";
  },
  async focus() {
    return page.evaluate(() => {
      const e = document.activeElement;
      if (!e || e === document.body) return "none";
      return `${e.getAttribute("role") || e.tagName.toLowerCase()}:${e.textContent.trim()}`;
    });
  },
  async tree() {
    const { nodes } = await cdp.send("Accessibility.getFullAXTree");
    const byId = new Map(nodes.map((n) => [n.nodeId, n]));
    const skipped = new Set(["generic", "none", "InlineTextBox", "LineBreak", "paragraph", "RootWebArea"]);
    const out = [];
    const walk = (node) => {
      if (!node) return;
      const role = node.role?.value;
      const name = node.name?.value || "";
      const live = node.properties?.find((p) => p.name === "live")?.value?.value;
      if (!node.ignored && !skipped.has(role) && !(role === "StaticText" && out.at(-1)?.endsWith(":" + name)))
        out.push(`${role}${live && live !== "off" ? "(" + live + ")" : ""}:${name}`);
      else if (!node.ignored && live && live !== "off") out.push(`live(${live}):${name}`);
      for (const child of node.childIds || []) walk(byId.get(child));
    };
    walk(nodes[0]);
    return out.join("|");
  },
  async measures() {
    const m = await page.evaluate((texts) => {
      const box = document.createElement("span");
      box.className = "measure";
      document.body.appendChild(box);
      const differ = [];
      for (const [text, size, bold] of texts) {
        const measured = Module.brikolo.measureText(text, size, bold).map(Math.ceil);
        Object.assign(box.style, { fontSize: size + "px", fontWeight: bold ? "bold" : "normal" });
        box.textContent = text;
        const r = box.getBoundingClientRect();
        const laidOut = [Math.ceil(r.width), Math.ceil(r.height)];
        if (measured.join() !== laidOut.join())
          differ.push(
            `${text.replace(/\n/g, "|")} ${size}${bold ? " bold" : ""}: ${measured.join("x")}, laid out ${laidOut.join("x")}`,
          );
      }
      box.remove();
      return { texts: texts.length, differ: differ.length, first: JSON.stringify(differ[0] || "") };
    }, GameTexts);
    return Object.entries(m)
      .map(([k, v]) => `${k}=${v}`)
      .join(" ");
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
    const s = await page
      .evaluate(() => ({
        ended: document.getElementById("ended").hidden ? 0 : 1,
        endedText: JSON.stringify(document.querySelector("#ended p").textContent),
        again: JSON.stringify(document.getElementById("again").textContent),
        news: JSON.stringify(document.getElementById("news").textContent),
        visibility: document.visibilityState,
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
      }))
      .catch((error) => {
        if (page.isClosed()) return null;
        throw error;
      });
    if (!s) return "closed=1";
    s.violations = violations.length;
    if (violations.length) process.stderr.write(`bridge: the policy refused: ${violations.join("\n")}\n`);
    return (
      "closed=0 " +
      Object.entries(s)
        .map(([k, v]) => `${k}=${v}`)
        .join(" ")
    );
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
  // As a desktop gives it that keeps a window's size in CSS pixels when it
  // moves to a screen of another density: no resize event comes with it.
  async ratio(value) {
    await cdp.send("Emulation.setDeviceMetricsOverride", {
      width: 0,
      height: 0,
      deviceScaleFactor: Number(value),
      mobile: false,
    });
    await page.waitForFunction((ratio) => devicePixelRatio === ratio, Number(value));
    emulated = true;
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
    await new Promise((resolve) => server.close(resolve));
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
