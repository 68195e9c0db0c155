// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// Serves the built site on this machine alone, as any static web server
// would: its files with their types, .wasm as application/wasm, validators
// and 304s for the browser's cache, the site's own content policy as a
// header, and nothing whose real path lies outside its folder.
//
// Usage: node tools/serve-site.mjs SITE_DIR [PORT]   (0 or none: any free port)
import fs from "node:fs/promises";
import http from "node:http";
import path from "node:path";
import { fileURLToPath } from "node:url";

const Types = {
  ".html": "text/html; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
  ".svg": "image/svg+xml",
};

// The machine's loopback addresses, by number: the name localhost may
// resolve to either, to both, or (in a bare root) to nothing.
const Loopback = ["127.0.0.1", "::1"];

// The content policy the site's page declares for itself, sent as a header
// with every file; none where the page declares none.
async function sitePolicy(root) {
  const page = await fs.readFile(path.join(root, "index.html"), "utf8").catch(() => "");
  const declared = page.match(/<meta http-equiv="Content-Security-Policy" content="([^"]*)">/);
  return declared ? declared[1] : "";
}

function isInside(base, file) {
  return file === base || file.startsWith(base + path.sep);
}

// The file a request names, by its real path, or null where there is none
// inside the folder.
async function resolveFile(base, wanted) {
  let file = path.resolve(base, "." + wanted);
  if (!isInside(base, file)) return null;
  try {
    file = await fs.realpath(file);
    if (!isInside(base, file)) return null;
    let stat = await fs.stat(file);
    if (stat.isDirectory()) {
      file = await fs.realpath(path.join(file, "index.html"));
      if (!isInside(base, file)) return null;
      stat = await fs.stat(file);
    }
    return stat.isFile() ? { file, stat } : null;
  } catch {
    return null;
  }
}

// Whether the browser's copy, as its conditional headers describe it, is
// the file as it is.
function isFresh(request, tag, modified) {
  const match = request.headers["if-none-match"];
  if (match !== undefined)
    return match.split(",").some((t) => t.trim() === "*" || t.trim().replace(/^W\//, "") === tag);
  const since = Date.parse(request.headers["if-modified-since"] || "");
  return !Number.isNaN(since) && Math.floor(modified / 1000) * 1000 <= since;
}

// Where a browser reports what the policy refused, for a test that asks.
const ReportPath = "/.policy-reports";

function handler(base, policy, onViolation) {
  const always = { "X-Content-Type-Options": "nosniff", ...(policy ? { "Content-Security-Policy": policy } : {}) };
  if (policy && onViolation) always["Content-Security-Policy"] = `${policy}; report-uri ${ReportPath}`;
  return async (request, response) => {
    if (onViolation && request.method === "POST" && request.url === ReportPath) {
      const parts = [];
      for await (const part of request) parts.push(part);
      onViolation(Buffer.concat(parts).toString("utf8"));
      response.writeHead(204, always).end();
      return;
    }
    if (request.method !== "GET" && request.method !== "HEAD") {
      response.writeHead(405, { ...always, Allow: "GET, HEAD" }).end();
      return;
    }
    let wanted;
    try {
      wanted = decodeURIComponent(new URL(request.url, "file:").pathname);
    } catch {
      response.writeHead(400, always).end();
      return;
    }
    const found = wanted.includes("\0") ? null : await resolveFile(base, wanted);
    if (!found) {
      response.writeHead(404, always).end();
      return;
    }
    const { file, stat } = found;
    const tag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}"`;
    const validators = { ETag: tag, "Last-Modified": new Date(stat.mtimeMs).toUTCString() };
    // The service worker keeps the files; the browser's own cache asks again.
    const headers = { ...always, ...validators, "Cache-Control": "no-cache" };
    if (isFresh(request, tag, stat.mtimeMs)) {
      response.writeHead(304, headers).end();
      return;
    }
    try {
      const body = await fs.readFile(file);
      response.writeHead(200, {
        ...headers,
        "Content-Type": Types[path.extname(file)] || "application/octet-stream",
        "Content-Length": body.length,
      });
      response.end(request.method === "HEAD" ? undefined : body);
    } catch {
      response.writeHead(404, always).end();
    }
  };
}

function listen(server, port, host) {
  return new Promise((resolve, reject) => {
    const failed = (error) => reject(error);
    server.once("error", failed);
    server.listen({ port, host, ipv6Only: true }, () => {
      server.off("error", failed);
      resolve(server);
    });
  });
}

// A machine without IPv6 has no [::1]: the site is then served at
// 127.0.0.1 alone.
const NoAddress = new Set(["EADDRNOTAVAIL", "EAFNOSUPPORT"]);

// Resolves with the server, listening on this machine's loopback addresses
// alone, which no other machine reaches: every one of them at one port.
// With onViolation, the policy it sends asks the browser to report what it
// refuses, and each report is handed to onViolation as it came.
export async function serveSite(root, port = 0, { onViolation } = {}) {
  const base = await fs.realpath(path.resolve(root));
  const serve = handler(base, await sitePolicy(base), onViolation);
  for (let tries = 0; ; ++tries) {
    const servers = [];
    try {
      servers.push(await listen(http.createServer(serve), port, Loopback[0]));
      const chosen = servers[0].address().port;
      try {
        servers.push(await listen(http.createServer(serve), chosen, Loopback[1]));
      } catch (error) {
        if (!NoAddress.has(error.code)) throw error;
      }
      return new TSite(servers);
    } catch (error) {
      for (const server of servers) server.close();
      // Any free port: the one chosen for the first address may be taken on
      // the second.
      if (port !== 0 || error.code !== "EADDRINUSE" || tries === 10) throw error;
    }
  }
}

// The servers of one site, closed together.
class TSite {
  constructor(servers) {
    this.servers = servers;
  }
  address() {
    return this.servers[0].address();
  }
  addresses() {
    return this.servers.map((server) => server.address());
  }
  close(done) {
    let left = this.servers.length;
    for (const server of this.servers) {
      server.closeAllConnections?.();
      server.close(() => --left === 0 && done && done());
    }
  }
}

// The address of one of the site's servers.
export function urlOf({ address, family, port }) {
  return `http://${family === "IPv6" || family === 6 ? `[${address}]` : address}:${port}/`;
}

// The address the site answers at: its IPv4 loopback one, which every
// machine has.
export function siteUrl(site) {
  return urlOf(site.address());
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
  const site = await serveSite(root, Number(port || 0));
  const also = site.addresses().slice(1).map(urlOf);
  console.log(`Brikolo is served at ${siteUrl(site)}${also.length ? ` and ${also.join(", ")}` : ""} (Ctrl+C ends it)`);
}
