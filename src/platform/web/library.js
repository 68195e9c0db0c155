// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// The page's functions as the program imports them (page.h declares them),
// linked into the program by emscripten. Each calls page.js's function at
// the moment of the call, so that the page may wrap one while the game runs.
mergeInto(LibraryManager.library, {
  PageStart: function (key, click, rescale) {
    Module.brikolo.start({ Key: key, Click: click, Rescale: rescale });
  },
  PageEnd: function () {
    Module.brikolo.end();
  },
  PageNow: function () {
    return Module.brikolo.now();
  },
  // The one call that yields to the browser: an import the build names to
  // Asyncify (web.cmake), and marks here for the emscriptens that read it.
  PageWait__deps: ["$Asyncify"],
  PageWait__async: true,
  PageWait: function (ms) {
    return Asyncify.handleAsync(() => Module.brikolo.wait(ms));
  },
  PageTake: function (values) {
    const e = Module.brikolo.take();
    HEAP32[values >> 2] = e.a;
    HEAP32[(values >> 2) + 1] = e.b;
    return e.kind;
  },
  PageLabel: function () {
    return Module.brikolo.label();
  },
  PageLabelText: function (id, text) {
    Module.brikolo.labelText(id, UTF8ToString(text));
  },
  PageLabelBoxed: function (id, boxed) {
    Module.brikolo.labelBoxed(id, boxed);
  },
  PageLabelFont: function (id, size, bold, color) {
    Module.brikolo.labelFont(id, size, bold, color);
  },
  PageLabelPlace: function (id, left, top, width, height, shown) {
    Module.brikolo.labelPlace(id, left, top, width, height, shown);
  },
  PageMeasure: function (text, size, bold, box) {
    const b = Module.brikolo.measureText(UTF8ToString(text), size, bold);
    HEAPF64[box >> 3] = b[0];
    HEAPF64[(box >> 3) + 1] = b[1];
  },
  PageMenuItem: function (caption) {
    Module.brikolo.addMenuItem(UTF8ToString(caption));
  },
  PageRatio: function () {
    return Module.brikolo.ratio();
  },
  PageViewport: function (size) {
    const v = Module.brikolo.viewport();
    HEAPF64[size >> 3] = v[0];
    HEAPF64[(size >> 3) + 1] = v[1];
  },
  PageTitle: function (text) {
    Module.brikolo.title(UTF8ToString(text));
  },
  PageBackground: function (color) {
    Module.brikolo.background(color);
  },
  PageLayout: function (unit, left, top, menu, width, height) {
    Module.brikolo.layout(unit, left, top, menu, width, height);
  },
  PageClip: function (left, top, width, height) {
    Module.brikolo.clip(left, top, width, height);
  },
  PageUnclip: function () {
    Module.brikolo.unclip();
  },
  PageFill: function (left, top, width, height, color) {
    Module.brikolo.fill(left, top, width, height, color);
  },
});
