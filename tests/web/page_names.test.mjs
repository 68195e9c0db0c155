// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// The names that tie the program to its page, checked where the link cannot:
// the page's functions that the script library calls at run time, against
// page.js, the site's start script and the tests' stub page; and the
// library's functions against those page.h declares.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";
import vm from "node:vm";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const read = (file) => fs.readFileSync(path.join(root, file), "utf8");
const web = "src/platform/web/";

// The functions of Module.brikolo as a script defines them; defining them
// touches nothing of a page.
function pageFunctions(file) {
  const context = { Module: {} };
  vm.runInNewContext(read(file), context, { filename: file });
  const page = context.Module.brikolo;
  return new Set(Object.keys(page).filter((name) => typeof page[name] === "function"));
}

// The script library's functions, without emscripten's settings of them.
function libraryFunctions() {
  let library = null;
  const context = { LibraryManager: { library: {} }, mergeInto: (into, entries) => (library = entries) };
  vm.runInNewContext(read(web + "library.js"), context, { filename: "library.js" });
  return Object.fromEntries(Object.entries(library).filter(([name]) => !name.includes("__")));
}

const calledIn = (text) => new Set([...text.matchAll(/Module\.brikolo\.(\w+)/g)].map((m) => m[1]));
const page = pageFunctions(web + "page.js");
const stub = pageFunctions("tests/web/page_stub.js");
const library = libraryFunctions();
const byLibrary = new Set(Object.values(library).flatMap((f) => [...calledIn(String(f))]));
const bySite = calledIn(read(web + "site/start.js"));

test("every function the library calls is the page's and the stub page's", () => {
  assert.ok(byLibrary.size > 0, "no call found in the library");
  for (const name of byLibrary) {
    assert.ok(page.has(name), `the library calls ${name}, which page.js lacks`);
    assert.ok(stub.has(name), `the library calls ${name}, which the stub page lacks`);
  }
});

test("every function of the page is called, and the stub page has none the page lacks", () => {
  for (const name of page)
    assert.ok(byLibrary.has(name) || bySite.has(name), `page.js defines ${name}, which nothing calls`);
  for (const name of stub) assert.ok(page.has(name), `the stub page defines ${name}, which page.js lacks`);
});

test("page.h declares the library's functions, and only those", () => {
  const block = read(web + "page.h").match(/extern "C" \{([\s\S]*)\}/)[1];
  const declared = [...block.matchAll(/^[\w:\s*]+?\b(\w+)\(/gm)].map((m) => m[1]).sort();
  assert.deepEqual(declared, Object.keys(library).sort());
});
