// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// The page's side of the layer under Node, for the web backend's own tests:
// it records what the program asked of the page and hands it the input a
// test queues, with the ratio and the viewport a test sets.
Module["brikolo"] = (function () {
  "use strict";
  const stub = { ratio: 1, width: 900, height: 900, queue: [], labels: [null] };
  stub.forget = function () {
    stub.waits = [];
    stub.fills = [];
    stub.clips = [];
    stub.layouts = [];
    stub.ended = false;
    // Input that arrives while the program waits, as a player's does.
    stub.whileWaiting = [];
  };
  stub.forget();
  return {
    stub: stub,
    start: function (kinds) {
      stub.kinds = kinds;
    },
    ratio: function () {
      return stub.ratio;
    },
    now: function () {
      return performance.now();
    },
    viewport: function () {
      return [stub.width, stub.height];
    },
    // A test never waits for ever: what it waits for is queued already.
    wait: function (ms) {
      stub.waits.push(ms);
      stub.queue.push.apply(stub.queue, stub.whileWaiting.splice(0));
      if (stub.queue.length > 0) return Promise.resolve();
      return new Promise(function (resolve) {
        setTimeout(resolve, Math.max(ms, 0));
      });
    },
    take: function () {
      return stub.queue.shift() || { kind: 0, a: 0, b: 0 };
    },
    title: function () {},
    background: function () {},
    layout: function () {
      stub.layouts.push(Array.prototype.slice.call(arguments));
    },
    addMenuItem: function () {},
    label: function () {
      stub.labels.push({});
      return stub.labels.length - 1;
    },
    labelText: function () {},
    labelBoxed: function () {},
    labelFont: function () {},
    labelPlace: function () {},
    measureText: function (text, size) {
      const lines = text.split("\n");
      return [
        (Math.max.apply(
          null,
          lines.map(function (l) {
            return l.length;
          }),
        ) *
          size) /
          2,
        lines.length * size,
      ];
    },
    clip: function () {
      stub.clips.push(Array.prototype.slice.call(arguments));
    },
    unclip: function () {},
    fill: function () {
      stub.fills.push(Array.prototype.slice.call(arguments));
    },
    end: function () {
      stub.ended = true;
    },
  };
})();
