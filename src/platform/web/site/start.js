// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// Starts the program and tells the player whatever keeps it from playing:
// a slow load, a file the server or the network did not deliver whole, a
// browser without WebAssembly, and a fault of the running game, which ends
// it and offers the page again rather than leaving it frozen.
"use strict";
var Module = (function () {
  // How long a load may take before the page says that it is loading.
  const LoadingAfter = 500; // ms
  const element = (id) => document.getElementById(id);
  const Unreached = "Das liegt am Server oder am Netz, nicht am Browser. Bitte laden Sie die Seite später neu.";
  let failed = false;

  function fault(text) {
    if (failed) return;
    failed = true;
    // A program that failed takes no more keys from the browser.
    if (Module.brikolo && Module.brikolo.stop) Module.brikolo.stop();
    for (const id of ["game", "touch", "loading", "ended"]) element(id).hidden = true;
    element("problem").textContent = text;
    element("fault").hidden = false;
    const reload = element("reload");
    reload.hidden = false;
    reload.addEventListener("click", () => location.reload());
    reload.focus();
  }

  function notLoaded(file, why) {
    fault(`Das Spiel konnte nicht geladen werden: ${why.replace("%s", `„${file}“`)} ${Unreached}`);
  }

  function ended() {
    fault("Im Spiel ist ein Fehler aufgetreten; es wurde beendet. Ein neues Spiel beginnt mit der Seite neu.");
  }

  // The program's files, named as the page links them.
  const wasmUrl = document.querySelector('link[rel="preload"][as="fetch"]').href;
  const scriptUrl = document.querySelector('link[rel="preload"][as="script"]').href;
  const nameOf = (url) => new URL(url).pathname.split("/").pop();

  // A file the browser could not fetch, or one cut short or broken, that
  // ran as a script: the program's own file.
  addEventListener(
    "error",
    (event) => {
      if (event.target instanceof HTMLScriptElement && event.target.src === scriptUrl)
        notLoaded(nameOf(scriptUrl), "Die Datei %s kam nicht an.");
      else if (event instanceof ErrorEvent && event.filename === scriptUrl && event.error instanceof SyntaxError)
        notLoaded(nameOf(scriptUrl), "Die Datei %s ist unvollständig oder beschädigt.");
      else if (event instanceof ErrorEvent) ended();
    },
    true,
  );
  addEventListener("unhandledrejection", ended);

  // Said once the load takes longer than a moment, gone once the game shows.
  const loading = setTimeout(() => {
    if (!failed) element("loading").hidden = false;
  }, LoadingAfter);
  new MutationObserver((changes, observer) => {
    if (element("game").hidden) return;
    clearTimeout(loading);
    element("loading").hidden = true;
    observer.disconnect();
  }).observe(element("game"), { attributes: true, attributeFilter: ["hidden"] });

  // The wasm's download starts now, beside the script's, from the preload.
  const canRun = typeof WebAssembly === "object" && typeof WebAssembly.instantiate === "function";
  const wasm = canRun ? fetch(wasmUrl, { credentials: "same-origin" }) : null;

  function instantiate(imports, receive) {
    const file = nameOf(wasmUrl);
    wasm
      .catch(() => Promise.reject({ unreached: "Die Datei %s kam nicht an." }))
      .then((response) => {
        if (!response.ok)
          return Promise.reject({ unreached: `Der Server lieferte die Datei %s nicht (${response.status}).` });
        return WebAssembly.instantiateStreaming
          ? WebAssembly.instantiateStreaming(response, imports)
          : response.arrayBuffer().then((bytes) => WebAssembly.instantiate(bytes, imports));
      })
      .then(
        (result) => receive(result.instance, result.module),
        (error) => {
          if (error && error.unreached) notLoaded(file, error.unreached);
          else if (error instanceof WebAssembly.CompileError || error instanceof WebAssembly.LinkError)
            notLoaded(file, "Die Datei %s ist unvollständig oder beschädigt.");
          else notLoaded(file, "Die Datei %s kam nicht ganz an.");
        },
      );
    return {};
  }

  // The page's elements are all there: this script comes after them.
  if (!canRun) fault("Dieser Browser kann das Spiel nicht ausführen: Ihm fehlt WebAssembly. Ein aktueller kann es.");

  // After one visit the game loads with the network gone; where the browser
  // keeps no worker, it loads with the network alone, as before.
  if ("serviceWorker" in navigator)
    addEventListener("load", () => {
      navigator.serviceWorker.register("service-worker.js", { scope: "./" }).catch((error) => {
        console.warn("Brikolo wird ohne Netz nicht spielen: " + error.message);
      });
    });

  return { instantiateWasm: instantiate, onAbort: ended };
})();
