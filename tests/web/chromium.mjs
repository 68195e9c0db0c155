// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// Debian's Chromium, headless, as the browser's tests and benchmarks start it.
import { execFileSync } from "node:child_process";

// The browser on PATH, or the one BRIKOLO_CHROMIUM names.
export function chromiumPath() {
  if (process.env.BRIKOLO_CHROMIUM) return process.env.BRIKOLO_CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", 'command -v "$0"', name], { encoding: "utf8" }).trim();
    } catch {}
  }
  throw new Error("no chromium on PATH: install Debian's chromium, or name one in BRIKOLO_CHROMIUM");
}

// No GPU, and no background connections, which a closed network refuses.
export const QuietArguments = ["--disable-gpu", "--disable-background-networking", "--disable-component-update",
                               "--disable-sync", "--no-first-run"];
