// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// Debian's WebKitGTK, driven through its WebDriver (WebKitWebDriver), on an
// X server of its own, as a page the bridge drives with the few calls it
// makes of a Playwright page: goto, reload, waitForSelector, evaluate, the
// keyboard's press, the mouse's click and a screenshot of the viewport.
import { spawn } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import net from "node:net";
import path from "node:path";
import { webkitDriverPath } from "./browsers.mjs";

// The WebDriver's codes of the keys the bridge presses.
const KeyCodes = {
  ArrowLeft: "\uE012",
  ArrowUp: "\uE013",
  ArrowRight: "\uE014",
  ArrowDown: "\uE015",
  Space: " ",
  Escape: "\uE00C",
  Enter: "\uE007",
  Tab: "\uE004",
  Backspace: "\uE003",
  Shift: "\uE008",
  Control: "\uE009",
  Alt: "\uE00A",
};

function request(port, method, route, body) {
  return new Promise((resolve, reject) => {
    const data = body === undefined ? undefined : JSON.stringify(body);
    const req = http.request(
      {
        host: "127.0.0.1",
        port,
        method,
        path: route,
        headers: data
          ? { "Content-Type": "application/json; charset=utf-8", "Content-Length": Buffer.byteLength(data) }
          : {},
      },
      (res) => {
        const chunks = [];
        res.on("data", (c) => chunks.push(c));
        res.on("end", () => {
          let answer;
          try {
            answer = JSON.parse(Buffer.concat(chunks).toString("utf8") || "{}");
          } catch (error) {
            reject(new Error(`WebKit's WebDriver answered ${method} ${route} with no JSON: ${error.message}`));
            return;
          }
          if (answer.value?.error) reject(new Error(`${answer.value.error}: ${answer.value.message}`));
          else resolve(answer.value);
        });
      },
    );
    req.on("error", reject);
    if (data) req.write(data);
    req.end();
  });
}

function freePort() {
  return new Promise((resolve) => {
    const server = net.createServer().listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// An X server that says its display's number on a pipe once it takes clients.
function startXServer() {
  return new Promise((resolve, reject) => {
    const server = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", "2400x2400x24", "-nolisten", "tcp"], {
      stdio: ["ignore", "ignore", "ignore", "pipe"],
    });
    server.on("error", reject);
    server.on("exit", (code) => reject(new Error(`Xvfb ended (${code}) before it took clients`)));
    server.stdio[3].on("data", (d) => resolve({ server, display: ":" + String(d).trim() }));
  });
}

async function until(what, test, ms = 30000) {
  const end = Date.now() + ms;
  for (;;) {
    try {
      const value = await test();
      if (value) return value;
    } catch (error) {
      if (Date.now() > end) throw error;
    }
    if (Date.now() > end) throw new Error(`waited in vain for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// A browser window at a whole scale factor (GDK_SCALE: WebKitGTK scales by
// whole factors only) whose viewport is width x height CSS pixels.
export async function launchWebKit({ factor, width, height }) {
  const x = await startXServer();
  const port = await freePort();
  const driver = spawn(webkitDriverPath(), [`--port=${port}`], {
    stdio: "ignore",
    env: { ...process.env, DISPLAY: x.display, GDK_SCALE: String(factor), GDK_BACKEND: "x11" },
  });
  const stop = () => {
    driver.kill();
    x.server.kill();
  };
  process.on("exit", stop);
  const browser = await libraryOf("MiniBrowser");
  const session = await until("WebKit's WebDriver", () =>
    request(port, "POST", "/session", {
      capabilities: {
        alwaysMatch: {
          "webkitgtk:browserOptions": { binary: browser, args: ["--automation"] },
        },
      },
    }),
  );
  const base = `/session/${session.sessionId}`;
  const call = (method, route, body) => request(port, method, base + route, body);
  await call("POST", "/window/rect", { x: 0, y: 0, width, height });
  let closed = false;

  const page = {
    on() {},
    isClosed: () => closed,
    async goto(url) {
      await call("POST", "/url", { url });
    },
    async reload() {
      await call("POST", "/refresh", {});
    },
    async evaluate(fn, arg) {
      const script = typeof fn === "function" ? `return (${fn}).apply(null, arguments);` : `return (${fn});`;
      return call("POST", "/execute/sync", { script, args: arg === undefined ? [] : [arg] });
    },
    async waitForSelector(selector) {
      await until(selector, () => page.evaluate((s) => document.querySelector(s) !== null, selector));
    },
    keyboard: {
      async press(combo) {
        const keys = combo.split("+").map((k) => KeyCodes[k] ?? k);
        const actions = [
          ...keys.map((value) => ({ type: "keyDown", value })),
          ...keys.reverse().map((value) => ({ type: "keyUp", value })),
        ];
        await call("POST", "/actions", { actions: [{ type: "key", id: "keyboard", actions }] });
        await call("DELETE", "/actions");
      },
    },
    mouse: {
      async click(x, y) {
        await call("POST", "/actions", {
          actions: [
            {
              type: "pointer",
              id: "mouse",
              parameters: { pointerType: "mouse" },
              actions: [
                { type: "pointerMove", origin: "viewport", x: Math.round(x), y: Math.round(y) },
                { type: "pointerDown", button: 0 },
                { type: "pointerUp", button: 0 },
              ],
            },
          ],
        });
        await call("DELETE", "/actions");
      },
    },
    // The whole viewport, in device pixels.
    async screenshot() {
      return Buffer.from(await call("GET", "/screenshot"), "base64");
    },
  };
  const context = {
    pages: () => [page],
    async newPage() {
      return page;
    },
    async addInitScript() {},
    async close() {
      if (!closed) await call("DELETE", "").catch(() => {});
      closed = true;
      stop();
    },
  };
  return { context, page };
}

// A program of WebKitGTK's own, in its library's folder of helpers.
async function libraryOf(program) {
  for (const folder of ["/usr/lib/x86_64-linux-gnu", "/usr/lib/aarch64-linux-gnu", "/usr/lib"])
    for (const version of ["webkit2gtk-4.1", "webkit2gtk-4.0", "webkitgtk-6.0"]) {
      const candidate = path.join(folder, version, program);
      try {
        await fs.promises.access(candidate);
        return candidate;
      } catch {
        // not there: the next place
      }
    }
  throw new Error(`no ${program} of WebKitGTK found: install Debian's webkit2gtk-driver`);
}
