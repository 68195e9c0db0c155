// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// The site as its host and its players meet it first, in Debian's Chromium:
// the server, a new build at the next load, the worker's own folder and
// cache, every fault told, and the page under its own content policy.
//
// Usage: BRIKOLO_SITE=build-web/site node --test tests/web/site.test.mjs
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import { createRequire } from "node:module";
import os from "node:os";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { fileURLToPath } from "node:url";
import { serveSite, siteUrl, urlOf } from "../../tools/serve-site.mjs";
import { chromiumPath, QuietArguments } from "../support/web/browsers.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
// playwright-core where the web support's lock file installs it, in tests/support/web.
const { chromium } = createRequire(path.join(here, "../support/web/package.json"))("playwright-core");
const project = path.resolve(here, "../..");
const built = process.env.BRIKOLO_SITE;
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "brikolo-site-"));
process.on("exit", () => fs.rmSync(scratch, { recursive: true, force: true }));
const Patience = 15000;

let browser;
before(async () => {
  assert.ok(built && fs.existsSync(path.join(built, "index.html")), "BRIKOLO_SITE names no built site");
  browser = await chromium.launch({ executablePath: chromiumPath(), args: QuietArguments });
});
after(() => browser.close());

let copies = 0;
function copyOfSite() {
  const dir = path.join(scratch, `site-${++copies}`);
  fs.cpSync(built, dir, { recursive: true });
  return dir;
}

// Another build of the site into dir, as the build puts it together: its
// start script, its program's script and its wasm each differ (by a line, by
// a custom section), so every file that names them does too.
function rebuild(dir, build) {
  const sources = path.join(scratch, `sources-${build}`);
  const program = path.join(scratch, `program-${build}`);
  fs.cpSync(path.join(project, "src/platform/web/site"), sources, { recursive: true });
  fs.appendFileSync(path.join(sources, "start.js"), `// build ${build}\n`);
  fs.mkdirSync(program, { recursive: true });
  fs.writeFileSync(
    path.join(program, "brikolo.js"),
    fs.readFileSync(path.join(built, "brikolo.js"), "utf8") + `\n// build ${build}\n`,
  );
  const section = Buffer.concat([Buffer.from([5]), Buffer.from("build"), Buffer.from(build)]);
  fs.writeFileSync(
    path.join(program, "brikolo.wasm"),
    Buffer.concat([fs.readFileSync(path.join(built, "brikolo.wasm")), Buffer.from([0, section.length]), section]),
  );
  const icons = fs.readdirSync(path.join(built, "icons")).map((icon) => `icons/${icon}`);
  execFileSync("cmake", [
    `-DSITE=${dir}`,
    `-DSOURCES=${sources}`,
    `-DPROGRAM=${program}`,
    `-DICONS=${icons.join(",")}`,
    `-DZIP=${path.join(scratch, "site.zip")}`,
    `-DCHANGELOG=${path.join(project, "debian/changelog")}`,
    "-P",
    path.join(project, "cmake/build-site.cmake"),
  ]);
  return stampOf(fs.readFileSync(path.join(dir, "index.html"), "utf8"));
}

// The build a page is of: its start script's digest, as its address names it.
const stampOf = (html) => html.match(/start\.js\?v=([0-9a-f]+)/)[1];

// A tab of a profile of its own, which records every content policy
// violation and every uncaught error.
async function openTab() {
  const context = await browser.newContext();
  await context.addInitScript(() => {
    window.brikoloViolations = [];
    document.addEventListener("securitypolicyviolation", (e) =>
      window.brikoloViolations.push(`${e.violatedDirective} ${e.blockedURI}`),
    );
  });
  const tab = await context.newPage();
  tab.errors = [];
  tab.on("pageerror", (error) => tab.errors.push(error.message));
  return { context, tab };
}

async function buildShown(tab) {
  await tab.waitForSelector("#game:not([hidden])", { timeout: Patience });
  return stampOf(await tab.content());
}

async function controlled(tab) {
  await tab.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller)
      await new Promise((resolve) => navigator.serviceWorker.addEventListener("controllerchange", resolve));
  });
}

const closed = (site) => new Promise((resolve) => site.close(resolve));

// Polls the page until Wanted resolves true, at most Patience ms.
async function until(wanted, what) {
  for (const end = Date.now() + Patience; Date.now() < end; await new Promise((resolve) => setTimeout(resolve, 200)))
    if (await wanted()) return;
  assert.fail(`waited in vain for ${what}`);
}

// The files the worker keeps: the page under two names, its style and
// scripts, the program, the manifest, five icons and two screenshots.
const Listed = 14;

function request(url, headers = {}) {
  return new Promise((resolve, reject) => {
    http
      .get(url, { headers }, (response) => {
        response.resume();
        response.on("end", () => resolve(response));
      })
      .on("error", reject);
  });
}

describe("the server", () => {
  let site, dir;
  before(async () => {
    dir = copyOfSite();
    fs.writeFileSync(path.join(scratch, "secret.txt"), "outside");
    fs.symlinkSync(path.join(scratch, "secret.txt"), path.join(dir, "out.txt"));
    fs.symlinkSync(scratch, path.join(dir, "up"));
    site = await serveSite(dir);
  });
  after(() => site.close());

  test("answers at both loopback addresses and prints one that works", async () => {
    const addresses = site.addresses();
    assert.deepEqual(
      addresses.map((a) => [a.family, a.port]),
      [
        ["IPv4", site.address().port],
        ["IPv6", site.address().port],
      ],
    );
    // The machine's own loopback addresses, as its interfaces name them.
    const loopback = Object.values(os.networkInterfaces())
      .flat()
      .filter((i) => i.internal)
      .map((i) => i.address);
    for (const { address } of addresses) assert.ok(loopback.includes(address), `${address} is not a loopback address`);
    for (const address of addresses) assert.equal((await request(urlOf(address))).statusCode, 200, urlOf(address));
    assert.equal(siteUrl(site), urlOf(addresses[0]));
  });

  test("serves nothing whose real path lies outside its folder", async () => {
    for (const file of ["out.txt", "up/secret.txt", "..%2fsecret.txt", "%2e%2e/secret.txt"])
      assert.equal((await request(siteUrl(site) + file)).statusCode, 404, file);
  });

  test("sends validators, nosniff and the page's policy, and answers a copy still fresh with 304", async () => {
    const first = await request(siteUrl(site) + "brikolo.wasm");
    assert.equal(first.statusCode, 200);
    assert.equal(first.headers["content-type"], "application/wasm");
    assert.equal(first.headers["x-content-type-options"], "nosniff");
    const policy = fs
      .readFileSync(path.join(dir, "index.html"), "utf8")
      .match(/Content-Security-Policy" content="([^"]*)"/)[1];
    assert.match(policy, /script-src 'self' 'wasm-unsafe-eval'/);
    assert.equal(first.headers["content-security-policy"], policy);
    const { etag, "last-modified": modified } = first.headers;
    assert.ok(etag && modified);
    for (const [headers, status] of [
      [{ "If-None-Match": etag }, 304],
      [{ "If-Modified-Since": modified }, 304],
      [{ "If-None-Match": '"other"' }, 200],
      [{ "If-Modified-Since": new Date(Date.parse(modified) - 1000).toUTCString() }, 200],
    ])
      assert.equal(
        (await request(siteUrl(site) + "brikolo.wasm", headers)).statusCode,
        status,
        JSON.stringify(headers),
      );
  });
});

// The site behind a host that lets the browser keep each file for an hour
// without asking again, as many hosts do.
async function keptAnHour(site) {
  const host = http.createServer((request, response) => {
    const upstream = http.request(siteUrl(site) + request.url.slice(1), { headers: request.headers }, (answer) => {
      response.writeHead(answer.statusCode, { ...answer.headers, "cache-control": "max-age=3600" });
      answer.pipe(response);
    });
    upstream.on("error", () => response.destroy());
    request.pipe(upstream);
  });
  await new Promise((resolve) => host.listen(0, "127.0.0.1", resolve));
  return {
    address: () => host.address(),
    close(done) {
      host.closeAllConnections();
      host.close(done);
    },
  };
}

describe("a new build", () => {
  // Served as it stands, and by a host that lets the browser keep its files.
  for (const [by, hosted] of [
    ["", async (site) => site],
    [", kept by the browser an hour", keptAnHour],
  ])
    test(`plays at the next load, however soon, and the cache then plays offline${by}`, async () => {
      const dir = copyOfSite();
      const builds = [rebuild(dir, "a")];
      const site = await serveSite(dir);
      const host = await hosted(site);
      const { context, tab } = await openTab();
      try {
        await tab.goto(siteUrl(host));
        assert.equal(await buildShown(tab), builds[0]);
        await controlled(tab);
        // Reloads 0, 0.5 and 1 s after a build, and after a build while the
        // worker of the one before is still installing.
        for (const [i, pause] of [0, 500, 1000, 0, 0].entries()) {
          builds.push(rebuild(dir, `b${i}`));
          await tab.waitForTimeout(pause);
          await tab.reload();
          assert.equal(await buildShown(tab), builds.at(-1), `a reload ${pause} ms after build ${i + 1}`);
        }
        // The last build's worker keeps the last build: offline, it plays.
        await until(
          () =>
            tab.evaluate(async (stamp) => {
              const names = (await caches.keys()).filter((name) => name.startsWith("brikolo "));
              return (
                names.length === 1 &&
                (await (await caches.open(names[0])).keys()).some((r) => r.url.includes(`start.js?v=${stamp}`))
              );
            }, builds.at(-1)),
          "the last build's worker in charge, its cache alone kept",
        );
        await closed(host);
        await tab.reload();
        assert.equal(await buildShown(tab), builds.at(-1), "offline");
        assert.deepEqual(tab.errors, []);
      } finally {
        await context.close();
        host.close();
        site.close();
      }
    });

  // A visit of a copy of the site, Before done to its folder first, that
  // leaves the worker in charge; then Check, on the visit's tab.
  async function onAVisit(check, before = () => {}) {
    const dir = copyOfSite();
    before(dir);
    const site = await serveSite(dir);
    const { context, tab } = await openTab();
    try {
      await tab.goto(siteUrl(site));
      await buildShown(tab);
      await controlled(tab);
      await check({ dir, site, context, tab });
    } finally {
      await context.close();
      site.close();
    }
  }

  // Such a visit whose worker keeps the first of two builds, the second on
  // the server.
  const afterAVisitAndARebuild = (check) =>
    onAVisit(
      async (visit) => {
        rebuild(visit.dir, "second");
        await check(visit);
      },
      (dir) => rebuild(dir, "first"),
    );

  test("a page whose files another build replaced while it loaded loads again, and plays that build", () =>
    afterAVisitAndARebuild(async ({ dir, site, context, tab }) => {
      // The second build's page reaches the browser only once a third build
      // has replaced the files it names.
      let held = false;
      await context.route(
        (url) => new URL(url).pathname === new URL(siteUrl(site)).pathname,
        async (route) => {
          if (held) return route.continue();
          held = true;
          const response = await route.fetch();
          const body = await response.body();
          rebuild(dir, "third");
          await route.fulfill({ response, body });
        },
      );
      await tab.reload().catch(() => {}); // the worker loads the page again under it
      const shown = await buildShown(tab);
      assert.equal(shown, stampOf(fs.readFileSync(path.join(dir, "index.html"), "utf8")), "the build on the server");
      assert.deepEqual(tab.errors, []);
    }));

  test("a server that goes on serving files its page does not name: the page says so", () =>
    afterAVisitAndARebuild(async ({ context, tab }) => {
      await context.route(/start\.js/, (route) =>
        route.fulfill({ contentType: "text/javascript", body: "// another build\n" }),
      );
      await tab.reload().catch(() => {});
      await tab.waitForSelector("#fault:not([hidden])", { timeout: Patience });
      assert.match(await tab.textContent("#problem"), /^Das Spiel konnte nicht geladen werden: .*neue Fassung/);
      assert.equal(await tab.evaluate(() => document.activeElement.id), "reload");
      assert.equal(await tab.isHidden("#game"), true);
    }));

  test("a cache the player cleared is filled again at the next load", () =>
    onAVisit(async ({ site, tab }) => {
      await tab.evaluate(async () => Promise.all((await caches.keys()).map((name) => caches.delete(name))));
      await tab.reload();
      await buildShown(tab);
      await until(
        () =>
          tab.evaluate(async (listed) => {
            const names = await caches.keys();
            return names.length === 1 && (await (await caches.open(names[0])).keys()).length === listed;
          }, Listed),
        "the cache filled again",
      );
      await closed(site);
      await tab.reload();
      await buildShown(tab);
    }));
});

describe("the worker", () => {
  test("leaves the origin's other sites and caches alone", async () => {
    const dir = copyOfSite();
    let site = await serveSite(dir);
    const { port } = site.address();
    const { context, tab } = await openTab();
    try {
      await tab.goto(siteUrl(site));
      await buildShown(tab);
      await controlled(tab);
      // Another app's caches: one holding "/", one of a name like Brikolo's.
      await tab.evaluate(async () => {
        await (
          await caches.open("other-app")
        ).put("/", new Response("Fremd", { headers: { "Content-Type": "text/html" } }));
        await (await caches.open("brikolo-other")).put("/x", new Response("x"));
      });
      await closed(site);

      // Another project served on the same port shows its own page.
      const other = path.join(scratch, "other");
      fs.mkdirSync(other, { recursive: true });
      fs.writeFileSync(path.join(other, "index.html"), "<!DOCTYPE html><title>Anderes</title><p>Anderes Projekt");
      site = await serveSite(other, port);
      await tab.reload();
      assert.equal(await tab.title(), "Anderes");
      await closed(site);

      // With the network gone and Brikolo's own cache cleared, the other
      // app's page for "/" is not served.
      const left = await tab.evaluate(async () => {
        for (const name of await caches.keys()) if (name.startsWith("brikolo ")) await caches.delete(name);
        return (await caches.keys()).sort();
      });
      assert.deepEqual(left, ["brikolo-other", "other-app"]);
      await tab.reload().catch(() => {});
      let shown = null;
      await until(async () => (shown = await tab.content().catch(() => null)) !== null, "the page after the reload");
      assert.doesNotMatch(shown, /Fremd/);
    } finally {
      await context.close();
      site.close();
    }
  });
});

// What the page says where it cannot play, made on purpose: a file missing,
// cut short, broken, slow or refused by the server, and an exception in the
// page's code while it plays.
describe("every fault is told", () => {
  let site;
  before(async () => (site = await serveSite(copyOfSite())));
  after(() => site.close());

  const NotLoaded = /^Das Spiel konnte nicht geladen werden: .*Das liegt am Server oder am Netz, nicht am Browser/;
  const Ended = /^Im Spiel ist ein Fehler aufgetreten; es wurde beendet/;
  const cases = [
    { name: "the script missing", file: "brikolo.js", fault: { status: 404 }, told: /„brikolo\.js“ kam nicht an/ },
    { name: "the script cut short", file: "brikolo.js", fault: { cut: true }, told: /„brikolo\.js“ ist unvollständig/ },
    { name: "the wasm missing", file: "brikolo.wasm", fault: { status: 404 }, told: /„brikolo\.wasm“ nicht \(404\)/ },
    { name: "the wasm refused", file: "brikolo.wasm", fault: { status: 500 }, told: /„brikolo\.wasm“ nicht \(500\)/ },
    {
      name: "the wasm broken",
      file: "brikolo.wasm",
      fault: { body: "kein Programm" },
      told: /„brikolo\.wasm“ ist unvollständig/,
    },
    {
      name: "the wasm cut short",
      file: "brikolo.wasm",
      fault: { cut: true },
      told: /„brikolo\.wasm“ ist unvollständig/,
    },
    { name: "the connection lost", file: "brikolo.wasm", fault: { abort: true }, told: /„brikolo\.wasm“ kam nicht an/ },
  ];
  for (const { name, file, fault, told } of cases)
    test(name, async () => {
      const { context, tab } = await openTab();
      try {
        await tab.route(`**/${file}?*`, async (route) => {
          if (fault.abort) return route.abort("connectionreset");
          if (fault.status) return route.fulfill({ status: fault.status, body: "" });
          const response = await route.fetch();
          const body = fault.cut ? (await response.body()).subarray(0, 4000) : fault.body;
          return route.fulfill({ response, body });
        });
        await tab.goto(siteUrl(site));
        await tab.waitForSelector("#fault:not([hidden])", { timeout: Patience });
        const said = await tab.textContent("#problem");
        assert.match(said, NotLoaded);
        assert.match(said, told);
        assert.equal(await tab.isHidden("#game"), true);
        assert.equal(await tab.evaluate(() => document.activeElement.id), "reload", "the offer of the page again");
      } finally {
        await context.close();
      }
    });

  test("a slow load says that it loads, and the game then plays", async () => {
    const { context, tab } = await openTab();
    try {
      await tab.route("**/brikolo.wasm?*", async (route) => {
        await new Promise((resolve) => setTimeout(resolve, 2500));
        await route.continue();
      });
      await tab.goto(siteUrl(site));
      await tab.waitForSelector("#loading:not([hidden])", { timeout: 2000 });
      assert.equal(await tab.textContent("#loading"), "Brikolo wird geladen …");
      await buildShown(tab);
      assert.equal(await tab.isHidden("#loading"), true);
    } finally {
      await context.close();
    }
  });

  test("an exception in any of the page's calls ends the game and says so", async () => {
    const { context, tab } = await openTab();
    const reached = [];
    let sizes = 0;
    try {
      await tab.goto(siteUrl(site));
      await buildShown(tab);
      const calls = await tab.evaluate(() =>
        Object.keys(Module.brikolo).filter((k) => typeof Module.brikolo[k] === "function"),
      );
      for (const call of calls) {
        await tab.reload();
        await buildShown(tab);
        await tab.evaluate((call) => {
          const real = Module.brikolo[call];
          Module.brikolo[call] = function (...values) {
            if (!window.brikoloThrown) {
              window.brikoloThrown = true;
              throw new Error(`a fault in ${call}`);
            }
            return real.apply(this, values);
          };
        }, call);
        // What makes the program call the page: keys, a drop, "Neustart", a
        // new size; each only until the fault came, as a player would stop.
        const thrown = () => tab.evaluate(() => window.brikoloThrown === true);
        const causes = [
          () => tab.keyboard.press("ArrowLeft"),
          () => tab.keyboard.press("ArrowDown"),
          () => tab.click("#menu [role=menuitem] >> nth=1"),
          () => tab.setViewportSize({ width: 700 + (++sizes % 2) * 40, height: 700 }),
          () => tab.waitForTimeout(600),
        ];
        for (const cause of causes) if (!(await thrown())) await cause();
        if (!(await thrown())) continue;
        reached.push(call);
        await tab.waitForSelector("#fault:not([hidden])", { timeout: Patience });
        assert.match(await tab.textContent("#problem"), Ended, call);
        assert.equal(await tab.isHidden("#game"), true, call);
      }
      for (const call of ["fill", "clip", "take", "wait", "now", "layout", "labelText"])
        assert.ok(reached.includes(call), `${call} was never reached: ${reached}`);
    } finally {
      await context.close();
    }
  });
});

test("the page plays under its own policy, sent by the server, with no violation", async () => {
  const site = await serveSite(copyOfSite());
  const { context, tab } = await openTab();
  try {
    const response = await tab.goto(siteUrl(site));
    assert.match(
      response.headers()["content-security-policy"],
      /^default-src 'self'; script-src 'self' 'wasm-unsafe-eval'/,
    );
    await buildShown(tab);
    for (const key of ["ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown", "Space"]) await tab.keyboard.press(key);
    await tab.click("#menu [role=menuitem] >> nth=1");
    await tab.waitForTimeout(500);
    await tab.keyboard.press("Escape");
    await tab.waitForSelector("#ended:not([hidden])");
    assert.deepEqual(await tab.evaluate(() => window.brikoloViolations), []);
    assert.deepEqual(tab.errors, []);
    // The end page scrolls for nothing no more than the game does.
    assert.deepEqual(
      await tab.evaluate(() => [
        document.documentElement.scrollHeight - innerHeight <= 0,
        document.documentElement.scrollWidth - innerWidth <= 0,
      ]),
      [true, true],
    );
  } finally {
    await context.close();
    site.close();
  }
});

// Every picture the manifest names, as the browser decodes it: its size, and
// whether its pixels outside the maskable safe zone (the circle of 40 % of
// the side) are all the corner's opaque colour.
async function imagesOf(tab, manifest) {
  return tab.evaluate(
    async (entries) => {
      const read = async ({ src, sizes, type, purpose }) => {
        const response = await fetch(src);
        const image = await createImageBitmap(await response.blob());
        const canvas = new OffscreenCanvas(image.width, image.height);
        const context = canvas.getContext("2d");
        context.drawImage(image, 0, 0);
        const { data } = context.getImageData(0, 0, image.width, image.height);
        const at = (x, y) => data.slice(4 * (y * image.width + x), 4 * (y * image.width + x) + 4).join(",");
        let opaque = true,
          plainOutside = true;
        const corner = at(0, 0),
          centre = image.width / 2,
          safe = 0.4 * image.width;
        for (let y = 0; y < image.height; ++y)
          for (let x = 0; x < image.width; ++x) {
            if (data[4 * (y * image.width + x) + 3] !== 255) opaque = false;
            if (Math.hypot(x + 0.5 - centre, y + 0.5 - centre) > safe && at(x, y) !== corner) plainOutside = false;
          }
        return {
          src,
          sizes,
          type: response.headers.get("content-type"),
          declared: type,
          purpose,
          size: `${image.width}x${image.height}`,
          opaque,
          plainOutside,
        };
      };
      return Promise.all(entries.map(read));
    },
    [...manifest.icons, ...manifest.screenshots].filter((entry) => entry.type === "image/png"),
  );
}

test("the manifest is complete, every image at its size, and Chromium offers the install", async () => {
  const site = await serveSite(copyOfSite());
  // A profile on disk: Chromium offers no install in a private one.
  const context = await chromium.launchPersistentContext(fs.mkdtempSync(path.join(scratch, "profile-")), {
    executablePath: chromiumPath(),
    args: QuietArguments,
  });
  try {
    const tab = context.pages()[0] ?? (await context.newPage());
    await tab.goto(siteUrl(site));
    await buildShown(tab);
    await controlled(tab);
    const cdp = await context.newCDPSession(tab);
    const { errors, data } = await cdp.send("Page.getAppManifest", {});
    assert.deepEqual(errors, []);
    const manifest = JSON.parse(data);
    assert.equal(manifest.id, "./");
    assert.deepEqual(manifest.categories, ["games"]);
    assert.ok(await tab.evaluate(() => document.querySelector('meta[name="description"]')?.content));
    const images = await imagesOf(tab, manifest);
    for (const image of images) {
      assert.equal(image.size, image.sizes, image.src);
      assert.equal(image.type, image.declared, image.src);
    }
    const maskable = images.filter((image) => image.purpose === "maskable");
    assert.equal(maskable.length, 1);
    assert.deepEqual([maskable[0].opaque, maskable[0].plainOutside], [true, true], "the maskable icon's safe zone");
    const any = images.find((image) => image.src === "icons/brikolo-512.png");
    assert.equal(any.opaque, false, "the icon for any shape keeps its transparent corners");
    assert.deepEqual(manifest.screenshots.map((s) => s.form_factor).sort(), ["narrow", "wide"]);
    const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
    assert.deepEqual(installabilityErrors, []);
  } finally {
    await context.close();
    site.close();
  }
});
