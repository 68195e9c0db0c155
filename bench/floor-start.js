// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// The floor's start, as the game's page starts the game: the wasm's download
// begins at once, from the preload, and is compiled as it streams in.
"use strict";
/* exported Module -- emscripten's script reads the page's global of that name */
var Module = (function () {
  const wasm = fetch(document.querySelector('link[rel="preload"][as="fetch"]').href, { credentials: "same-origin" });
  function instantiate(imports, receive) {
    WebAssembly.instantiateStreaming(wasm, imports).then((result) => receive(result.instance, result.module));
    return {};
  }
  return { instantiateWasm: instantiate };
})();
