// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// Serves the built site on this machine alone, as any static web server
// would: its files with their types, .wasm as application/wasm, and nothing
// outside its folder.
//
// Usage: node tools/serve-site.mjs SITE_DIR [PORT]   (0 or none: any free port)
import fs from "node:fs/promises";
import http from "node:http";
import path from "node:path";
import { fileURLToPath } from "node:url";

const Types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
  ".svg": "image/svg+xml",
};

// Resolves with the server, listening on this machine's own name for itself,
// which no other machine reaches.
export function serveSite(root, port = 0) {
  const base = path.resolve(root);
  const server = http.createServer(async (request, response) => {
    if (request.method !== "GET" && request.method !== "HEAD") {
      response.writeHead(405, { Allow: "GET, HEAD" }).end();
      return;
    }
    let wanted;
    try {
      wanted = decodeURIComponent(new URL(request.url, "file:").pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    let file = path.resolve(base, "." + wanted);
    if (file !== base && !file.startsWith(base + path.sep)) {
      response.writeHead(404).end();
      return;
    }
    try {
      if ((await fs.stat(file)).isDirectory()) file = path.join(file, "index.html");
      const body = await fs.readFile(file);
      response.writeHead(200, {
        "Content-Type": Types[path.extname(file)] || "application/octet-stream",
        "Content-Length": body.length,
        // The service worker keeps the files; the browser's own cache asks again.
        "Cache-Control": "no-cache",
      });
      response.end(request.method === "HEAD" ? undefined : body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, "localhost", () => resolve(server));
  });
}

// The address the server answers at, as the system gave it.
export function siteUrl(server) {
  const { address, family, port } = server.address();
  return `http://${family === "IPv6" ? `[${address}]` : address}:${port}/`;
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [root, port] = process.argv.slice(2);
  if (!root) {
    console.error("usage: node tools/serve-site.mjs SITE_DIR [PORT]");
    process.exit(2);
  }
  try {
    await fs.access(path.join(root, "index.html"));
  } catch {
    console.error(`serve-site: ${root} holds no index.html; build it with make web.`);
    process.exit(1);
  }
  const server = await serveSite(root, Number(port || 0));
  console.log(`Brikolo is served at ${siteUrl(server)} (Ctrl+C ends it)`);
}
