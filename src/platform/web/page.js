// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// The page's side of the window layer, run before the program starts. It
// owns the canvas and the DOM elements of the labels and the menu bar, and
// queues input for the program; it never calls into the program, which only
// ever runs from its own loop: a callback only queues and wakes the wait.
Module["brikolo"] = (function () {
  "use strict";
  const Kind = { Key: 1, Click: 2, Rescale: 3 };
  // The keys the game acts on, as virtual-key codes. Every other key is the
  // browser's.
  const Keys = { ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39, ArrowDown: 40, " ": 32, Escape: 27 };
  const Shift = 1;

  const page = {};
  const queue = [];
  let wake = null;
  let timer = 0;
  let ratioQuery = null;
  const labels = [null];
  const colours = new Map();

  function element(id) {
    return document.getElementById(id);
  }

  function cssColour(bgr) {
    let text = colours.get(bgr);
    if (text === undefined) {
      const rgb = ((bgr & 0xff) << 16) | (bgr & 0xff00) | ((bgr >> 16) & 0xff);
      text = "#" + rgb.toString(16).padStart(6, "0");
      colours.set(bgr, text);
    }
    return text;
  }

  function wakeUp() {
    if (timer) {
      clearTimeout(timer);
      timer = 0;
    }
    if (wake) {
      const resolve = wake;
      wake = null;
      resolve();
    }
  }

  function push(entry) {
    // One rescale waiting is as good as many.
    if (entry.kind === Kind.Rescale && queue.some((e) => e.kind === Kind.Rescale)) return;
    queue.push(entry);
    wakeUp();
  }

  function onKey(event) {
    if (event.ctrlKey || event.altKey || event.metaKey || event.isComposing) return;
    const key = Keys[event.key];
    if (key === undefined) return;
    // Neither a scroll nor a click of whatever has the focus.
    event.preventDefault();
    push({ kind: Kind.Key, a: key, b: event.shiftKey ? Shift : 0 });
  }

  function onRescale() {
    watchRatio();
    push({ kind: Kind.Rescale, a: 0, b: 0 });
  }

  // A zoom or a move to another screen changes the ratio without resizing
  // the page's viewport in device pixels: a query of the present ratio tells.
  function watchRatio() {
    if (ratioQuery) ratioQuery.removeEventListener("change", onRescale);
    ratioQuery = matchMedia("(resolution: " + devicePixelRatio + "dppx)");
    ratioQuery.addEventListener("change", onRescale);
  }

  page.start = function () {
    page.canvas = element("canvas");
    page.context = page.canvas.getContext("2d", { alpha: false });
    page.menu = element("menu");
    page.client = element("client");
    page.game = element("game");
    page.measure = element("measure");
    addEventListener("keydown", onKey);
    addEventListener("resize", onRescale);
    watchRatio();
  };

  page.ratio = function () {
    return devicePixelRatio;
  };

  page.viewport = function () {
    return [document.documentElement.clientWidth, document.documentElement.clientHeight];
  };

  // Resolves at the first input, or after ms where ms is not negative.
  page.wait = function (ms) {
    if (queue.length > 0) return Promise.resolve();
    return new Promise((resolve) => {
      wake = resolve;
      if (ms >= 0) timer = setTimeout(wakeUp, ms);
    });
  };

  // The next input: its kind, or 0 for none, and its two values.
  page.take = function () {
    return queue.shift() || { kind: 0, a: 0, b: 0 };
  };

  page.title = function (text) {
    document.title = text;
  };

  page.background = function (bgr) {
    document.documentElement.style.background = cssColour(bgr);
    page.game.style.background = cssColour(bgr);
  };

  // Everything in device pixels but unit, the CSS pixels of a logical one.
  page.layout = function (unit, left, top, menu, width, height) {
    const ratio = devicePixelRatio;
    const style = page.game.style;
    style.setProperty("--unit", unit + "px");
    style.left = left / ratio + "px";
    style.top = top / ratio + "px";
    page.menu.style.height = menu / ratio + "px";
    page.canvas.style.width = width / ratio + "px";
    page.canvas.style.height = height / ratio + "px";
    page.client.style.width = width / ratio + "px";
    page.client.style.height = height / ratio + "px";
    if (page.canvas.width !== width) page.canvas.width = width;
    if (page.canvas.height !== height) page.canvas.height = height;
    page.game.hidden = false;
  };

  page.addMenuItem = function (caption) {
    const index = page.menu.children.length;
    const item = document.createElement("span");
    item.setAttribute("role", "menuitem");
    item.textContent = caption;
    // A click leaves the focus where it was, so that no key goes to the item.
    item.addEventListener("mousedown", (event) => event.preventDefault());
    item.addEventListener("click", () => push({ kind: Kind.Click, a: index, b: 0 }));
    page.menu.appendChild(item);
  };

  page.label = function () {
    const label = document.createElement("div");
    label.className = "label";
    page.client.appendChild(label);
    labels.push(label);
    return labels.length - 1;
  };

  page.labelText = function (id, text) {
    labels[id].textContent = text;
  };

  page.labelFont = function (id, size, bold, bgr) {
    const style = labels[id].style;
    style.setProperty("--size", String(size));
    style.fontWeight = bold ? "bold" : "normal";
    style.color = cssColour(bgr);
  };

  // In logical pixels.
  page.labelPlace = function (id, left, top, width, height, shown) {
    const style = labels[id].style;
    style.setProperty("--left", String(left));
    style.setProperty("--top", String(top));
    style.setProperty("--width", String(width));
    style.setProperty("--height", String(height));
    labels[id].hidden = !shown;
  };

  // The text's size in CSS pixels at a logical pixel's CSS size of 1.
  page.measureText = function (text, size, bold) {
    const style = page.measure.style;
    style.fontSize = size + "px";
    style.fontWeight = bold ? "bold" : "normal";
    page.measure.textContent = text;
    const box = page.measure.getBoundingClientRect();
    return [box.width, box.height];
  };

  page.clip = function (left, top, width, height) {
    const c = page.context;
    c.save();
    c.beginPath();
    c.rect(left, top, width, height);
    c.clip();
  };

  page.unclip = function () {
    page.context.restore();
  };

  page.fill = function (left, top, width, height, bgr) {
    const c = page.context;
    c.fillStyle = cssColour(bgr);
    c.fillRect(left, top, width, height);
  };

  // Nothing of the page listens or waits for the program any more.
  page.stop = function () {
    removeEventListener("keydown", onKey);
    removeEventListener("resize", onRescale);
    if (ratioQuery) ratioQuery.removeEventListener("change", onRescale);
    wakeUp();
    queue.length = 0;
  };

  // The program has ended. An installed app's window, which a page may
  // close, closes.
  page.end = function () {
    page.stop();
    page.game.hidden = true;
    element("ended").hidden = false;
    if (matchMedia("(display-mode: standalone)").matches || matchMedia("(display-mode: minimal-ui)").matches)
      window.close();
  };

  return page;
})();
