// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// Debian's browsers, as the browser's tests and benchmarks start them.
import { execFileSync } from "node:child_process";

// The first of the names on PATH, or the program the variable names.
function programPath(variable, names, what) {
  if (process.env[variable]) return process.env[variable];
  for (const name of names) {
    try {
      return execFileSync("sh", ["-c", 'command -v "$0"', name], { encoding: "utf8" }).trim();
    } catch {
      // not on PATH: the next name
    }
  }
  throw new Error(`no ${names[0]} on PATH: install Debian's ${what}, or name one in ${variable}`);
}

export function chromiumPath() {
  return programPath("BRIKOLO_CHROMIUM", ["chromium", "chromium-browser"], "chromium");
}

export function firefoxPath() {
  return programPath("BRIKOLO_FIREFOX", ["firefox-esr", "firefox"], "firefox-esr");
}

// WebKitGTK's driver, which starts the browser it drives.
export function webkitDriverPath() {
  return programPath("BRIKOLO_WEBKIT_DRIVER", ["WebKitWebDriver"], "webkit2gtk-driver");
}

// No GPU, and no background connections, which a closed network refuses.
export const QuietArguments = [
  "--disable-gpu",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
  "--no-first-run",
];
