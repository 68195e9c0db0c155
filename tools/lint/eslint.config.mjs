// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// The JavaScript's checks, each file with the globals of the place it runs in.
// make format-check runs it from the top of the tree with the files named.
import js from "@eslint/js";
import globals from "globals";

// What emscripten's runtime gives the code it links in.
const emscripten = {
  Module: "writable",
  HEAP8: "readonly",
  HEAPU8: "readonly",
  HEAP16: "readonly",
  HEAPU16: "readonly",
  HEAP32: "readonly",
  HEAPU32: "readonly",
  HEAPF32: "readonly",
  HEAPF64: "readonly",
  UTF8ToString: "readonly",
  stringToUTF8: "readonly",
  lengthBytesUTF8: "readonly",
};

export default [
  js.configs.recommended,
  { linterOptions: { reportUnusedDisableDirectives: "error" } },
  // The page's side of the window layer, run by emscripten before the program
  // (--pre-js); and its stand-in for the tests under Node.
  {
    files: ["src/platform/web/page.js"],
    languageOptions: { sourceType: "script", globals: { ...globals.browser, ...emscripten } },
  },
  {
    files: ["tests/web/page_stub.js"],
    languageOptions: { sourceType: "script", globals: { ...globals.node, ...emscripten } },
  },
  // A library of emscripten's: its functions are copied into the program's
  // script, where the runtime's names are in scope.
  {
    files: ["src/platform/web/library.js"],
    languageOptions: {
      sourceType: "script",
      globals: { ...emscripten, mergeInto: "readonly", LibraryManager: "readonly", Asyncify: "readonly" },
    },
  },
  // The pages' own classic scripts.
  {
    files: ["src/platform/web/site/start.js", "bench/blank.js", "bench/floor-start.js"],
    languageOptions: { sourceType: "script", globals: globals.browser },
  },
  {
    files: ["src/platform/web/site/service-worker.js"],
    languageOptions: { sourceType: "script", globals: globals.serviceworker },
  },
  // Node's modules: the tools and the tests; and the drivers of the browsers,
  // whose callbacks handed to a browser run in the page.
  {
    files: ["**/*.mjs"],
    languageOptions: { sourceType: "module", globals: globals.node },
  },
  {
    files: ["tests/web/site.test.mjs", "tests/support/web/*.mjs", "bench/web.mjs"],
    languageOptions: { globals: { ...globals.browser, Module: "readonly" } },
  },
];
