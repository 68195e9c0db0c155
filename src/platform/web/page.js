// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// The page's side of the window layer, run before the program starts. It
// owns the canvas and the DOM elements of the labels and the menu bar, and
// queues input for the program; it never calls into the program, which only
// ever runs from its own loop: a callback only queues and wakes the wait.
Module["brikolo"] = (function () {
  "use strict";
  // The kinds of input the program takes, which it hands over at the start.
  let Kind = null;
  // The keys the game acts on, as virtual-key codes. Every other key is the
  // browser's.
  const Keys = { ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39, ArrowDown: 40, " ": 32, Escape: 27 };
  const Shift = 1;
  // The keys the field's gestures stand for.
  const Left = Keys.ArrowLeft,
    Right = Keys.ArrowRight,
    Down = Keys.ArrowDown,
    Turn = Keys[" "];
  // A control held down repeats as a held key does: once at once, then again
  // after a pause, then steadily.
  const RepeatDelay = 400; // ms
  const RepeatEvery = 60; // ms
  // A touch on the field that lifts soon without going far is a tap.
  const TapSlop = 10; // CSS pixels
  const TapTime = 500; // ms
  // A swipe moves the piece a column or a row per cell it crosses.
  const CellPitch = 20; // logical pixels
  // Between the touch controls and the window, in CSS pixels; and how high a
  // finger's hit area on a menu item reaches, up from the bar's foot, into
  // room kept free above the window so that it covers nothing of the field.
  const ControlsGap = 8,
    MenuReach = 40;
  // A counter is read with the heading straight above it, at most this far.
  const HeadingReach = 20; // logical pixels
  // Texts of these characters, in the page's font or a font of the same
  // metrics, take the font's line height: a character of another font, which
  // may be higher, and every other text, are measured by the DOM.
  const PlainText = /^[\n\x20-\x7e\xa0-\xac\xae-\xff]*$/;
  // Lines measured at once, and the samples whose widths in the layout the
  // canvas's must match: the page's letters, digits, umlauts and pairs that
  // kern.
  const MeasuredLines = 6;
  const Samples = ["Nächster Stein", "Punkte: 0123456789", "Wolke AV To Ta Wa, Äpfel über Öl, ß"];
  // A float's error in the layout's widths, in CSS pixels.
  const LayoutNoise = 1 / 1024;

  const page = {};
  const queue = [];
  let wake = null;
  let timer = 0;
  let ratioQuery = null;
  // A logical pixel's CSS size, and the room the touch controls take.
  let unit = 1;
  let reserve = { left: 0, top: 0, right: 0, bottom: 0 };
  // The game's clock stands still while the page is hidden.
  let hiddenSince = -1,
    hiddenFor = 0;
  let swipe = null;
  // What lets go of every control held down.
  const releases = [];
  // Each label: its element, text, place in logical pixels, whether it shows
  // and whether it has a background of its own, as a counter's box has.
  const labels = [null];
  let readingDue = false;
  const colours = new Map();
  // The texts' sizes by ratio, font and text, and the fonts' by ratio and
  // font; the canvas that measures, in the page's font family.
  const measured = new Map(),
    fonts = new Map();
  let measuring = null,
    family = "";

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

  function stopTimer() {
    if (timer) {
      clearTimeout(timer);
      timer = 0;
    }
  }

  function wakeUp() {
    stopTimer();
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

  function pressKey(key) {
    push({ kind: Kind.Key, a: key, b: 0 });
  }

  function onKey(event) {
    if (event.ctrlKey || event.altKey || event.metaKey || event.isComposing) return;
    const key = Keys[event.key];
    if (key === undefined) return;
    // Neither a scroll nor a click of whatever has the focus.
    event.preventDefault();
    push({ kind: Kind.Key, a: key, b: event.shiftKey ? Shift : 0 });
  }

  function onVisibility() {
    const now = performance.now();
    if (document.visibilityState === "hidden") {
      if (hiddenSince < 0) hiddenSince = now;
      // Nothing held goes on pressing, nor any swipe moving.
      letGo();
      // The wait goes on until the page shows again.
      stopTimer();
    } else if (hiddenSince >= 0) {
      hiddenFor += now - hiddenSince;
      hiddenSince = -1;
      wakeUp();
    }
  }

  // The touch controls show from the first touch on, where the primary
  // pointer is not coarse already; the window makes room for them.
  function usingTouch() {
    if (!page.touch.hidden) return;
    document.documentElement.classList.add("touch");
    page.touch.hidden = false;
    onRescale();
  }

  // The finger's moves and lift reach the element it went down on, wherever
  // it goes.
  function capture(element, event) {
    if (element.setPointerCapture) element.setPointerCapture(event.pointerId);
  }

  function letGo() {
    for (const release of releases) release();
    swipe = null;
  }

  function holdable(button) {
    // The key the control stands for, by the name the keyboard gives it.
    const key = Keys[button.dataset.key];
    let delay = 0,
      repeat = 0;
    const release = () => {
      clearTimeout(delay);
      clearInterval(repeat);
      delay = repeat = 0;
      button.classList.remove("held");
    };
    releases.push(release);
    button.addEventListener("pointerdown", (event) => {
      if (event.button !== 0) return;
      event.preventDefault();
      release();
      button.classList.add("held");
      pressKey(key);
      delay = setTimeout(() => (repeat = setInterval(() => pressKey(key), RepeatEvery)), RepeatDelay);
      capture(button, event);
    });
    for (const type of ["pointerup", "pointercancel", "lostpointercapture"]) button.addEventListener(type, release);
    // No focus, so that no key goes to the control.
    button.addEventListener("mousedown", (event) => event.preventDefault());
    // A screen reader's or a switch's activation comes without a pointer.
    button.addEventListener("click", (event) => {
      if (event.detail === 0) pressKey(key);
    });
  }

  function onFieldDown(event) {
    if (event.pointerType === "mouse" || swipe) return;
    usingTouch();
    event.preventDefault();
    capture(page.client, event);
    swipe = {
      id: event.pointerId,
      x: event.clientX,
      y: event.clientY,
      fromX: event.clientX,
      fromY: event.clientY,
      since: event.timeStamp,
      moved: false,
    };
  }

  function onFieldMove(event) {
    if (!swipe || event.pointerId !== swipe.id) return;
    const cell = CellPitch * unit;
    for (; event.clientX - swipe.x >= cell; swipe.x += cell, swipe.moved = true) pressKey(Right);
    for (; swipe.x - event.clientX >= cell; swipe.x -= cell, swipe.moved = true) pressKey(Left);
    for (; event.clientY - swipe.y >= cell; swipe.y += cell, swipe.moved = true) pressKey(Down);
    // Up moves nothing: rows down count from the highest point.
    swipe.y = Math.min(swipe.y, event.clientY);
  }

  function onFieldUp(event) {
    if (!swipe || event.pointerId !== swipe.id) return;
    const far = Math.hypot(event.clientX - swipe.fromX, event.clientY - swipe.fromY);
    if (event.type === "pointerup" && !swipe.moved && far < TapSlop && event.timeStamp - swipe.since < TapTime)
      pressKey(Turn);
    swipe = null;
  }

  // The labels as a screen reader reads them: in the window's order, top to
  // bottom, then left to right, each counter with its heading; a change of a
  // counter's value, and a label that shows again, told politely.
  function readLater() {
    if (readingDue) return;
    readingDue = true;
    queueMicrotask(read);
  }

  function headingOf(value, shown) {
    let best = null;
    for (const h of shown) {
      const below = value.top - (h.top + h.height);
      const across = h.left < value.left + value.width && value.left < h.left + h.width;
      if (!h.boxed && below >= 0 && below <= HeadingReach && across && (!best || h.top > best.top)) best = h;
    }
    return best;
  }

  function read() {
    readingDue = false;
    const shown = labels.filter((l) => l && l.shown && l.text !== "");
    const headings = new Set();
    const items = [];
    for (const l of shown) {
      const heading = l.boxed ? headingOf(l, shown) : null;
      if (heading) headings.add(heading);
      items.push({ label: l, at: heading || l, text: (heading ? heading.text + ": " : "") + l.text });
    }
    const reading = items
      .filter((item) => !headings.has(item.label))
      .sort((a, b) => a.at.top - b.at.top || a.at.left - b.at.left);
    const news = [];
    for (const item of reading) {
      const l = item.label;
      const text = item.text.replace(/\s*\n\s*/g, " ").trim();
      if ((l.spoken !== undefined && l.spoken !== text && l.boxed) || l.wasHidden) news.push(text);
      l.spoken = text;
    }
    for (const l of shown) l.wasHidden = false;
    const lines = page.reading.children;
    while (lines.length > reading.length) page.reading.lastChild.remove();
    while (lines.length < reading.length) page.reading.appendChild(document.createElement("p"));
    reading.forEach((item, i) => {
      if (lines[i].textContent !== item.label.spoken) lines[i].textContent = item.label.spoken;
    });
    if (news.length > 0) page.news.textContent = news.join(", ");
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

  page.start = function (kinds) {
    Kind = kinds;
    page.canvas = element("canvas");
    page.context = page.canvas.getContext("2d", { alpha: false });
    page.menu = element("menu");
    page.client = element("client");
    page.game = element("game");
    page.measure = element("measure");
    page.reading = element("reading");
    page.news = element("news");
    page.touch = element("touch");
    addEventListener("keydown", onKey);
    addEventListener("resize", onRescale);
    document.addEventListener("visibilitychange", onVisibility);
    watchRatio();
    // A page opened in the background starts its game when it first shows.
    onVisibility();
    for (const button of page.touch.querySelectorAll("button")) holdable(button);
    page.client.addEventListener("pointerdown", onFieldDown);
    page.client.addEventListener("pointermove", onFieldMove);
    page.client.addEventListener("pointerup", onFieldUp);
    page.client.addEventListener("pointercancel", onFieldUp);
    page.client.addEventListener("lostpointercapture", onFieldUp);
    if (matchMedia("(pointer: coarse)").matches) usingTouch();
  };

  page.ratio = function () {
    return devicePixelRatio;
  };

  // What the window may take of the page, in CSS pixels: all of it but the
  // touch controls' room, below it upright and on both sides across.
  page.viewport = function () {
    const width = document.documentElement.clientWidth,
      height = document.documentElement.clientHeight;
    reserve = { left: 0, top: 0, right: 0, bottom: 0 };
    if (!page.touch.hidden) {
      reserve.top = MenuReach;
      const upright = width <= height;
      page.touch.className = upright ? "upright" : "across";
      const [first, second] = page.touch.children;
      // On whole device pixels, where the window is placed from.
      const whole = (css) => Math.ceil(css * devicePixelRatio) / devicePixelRatio;
      if (upright) reserve.bottom = whole(height - first.getBoundingClientRect().top + ControlsGap);
      else {
        reserve.left = whole(first.getBoundingClientRect().right + ControlsGap);
        reserve.right = whole(width - second.getBoundingClientRect().left + ControlsGap);
      }
    }
    return [Math.max(0, width - reserve.left - reserve.right), Math.max(0, height - reserve.top - reserve.bottom)];
  };

  // The game's time in ms, which stands still while the page is hidden.
  page.now = function () {
    const now = performance.now();
    return now - hiddenFor - (hiddenSince >= 0 ? now - hiddenSince : 0);
  };

  // Resolves at the first input, or after ms where ms is not negative and
  // the page shows; a hidden page waits until it shows again.
  page.wait = function (ms) {
    if (queue.length > 0) return Promise.resolve();
    return new Promise((resolve) => {
      wake = resolve;
      if (ms >= 0 && hiddenSince < 0) timer = setTimeout(wakeUp, ms);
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
  page.layout = function (cssUnit, left, top, menu, width, height) {
    const ratio = devicePixelRatio;
    const style = page.game.style;
    unit = cssUnit;
    style.setProperty("--unit", unit + "px");
    style.left = reserve.left + left / ratio + "px";
    style.top = reserve.top + top / ratio + "px";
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
    // Reached with Tab, chosen with Enter; the game's keys stay the game's.
    item.tabIndex = 0;
    const choose = () => push({ kind: Kind.Click, a: index, b: 0 });
    item.addEventListener("keydown", (event) => {
      if (event.key !== "Enter" || event.ctrlKey || event.altKey || event.metaKey || event.shiftKey) return;
      event.preventDefault();
      // A held Enter chooses once.
      if (event.repeat) return;
      choose();
    });
    // A click leaves the focus where it was, so that no key goes to the item.
    item.addEventListener("mousedown", (event) => event.preventDefault());
    item.addEventListener("click", choose);
    page.menu.appendChild(item);
  };

  page.label = function () {
    const element = document.createElement("div");
    element.className = "label";
    // Read in the window's order, with its heading: see read().
    element.setAttribute("aria-hidden", "true");
    page.client.appendChild(element);
    labels.push({ element: element, text: "", left: 0, top: 0, width: 0, height: 0, shown: false, boxed: false });
    return labels.length - 1;
  };

  page.labelText = function (id, text) {
    labels[id].element.textContent = text;
    labels[id].text = text;
    readLater();
  };

  page.labelBoxed = function (id, boxed) {
    labels[id].boxed = boxed;
    readLater();
  };

  page.labelFont = function (id, size, bold, bgr) {
    const style = labels[id].element.style;
    style.setProperty("--size", String(size));
    style.fontWeight = bold ? "bold" : "normal";
    style.color = cssColour(bgr);
  };

  // In logical pixels.
  page.labelPlace = function (id, left, top, width, height, shown) {
    const label = labels[id];
    const style = label.element.style;
    style.setProperty("--left", String(left));
    style.setProperty("--top", String(top));
    style.setProperty("--width", String(width));
    style.setProperty("--height", String(height));
    label.element.hidden = !shown;
    if (shown && label.placed && !label.shown) label.wasHidden = true;
    Object.assign(label, { left: left, top: top, width: width, height: height, shown: shown, placed: true });
    readLater();
  };

  // The text's size in CSS pixels at a logical pixel's CSS size of 1, as
  // the page's layout gives it, which each of the DOM's answers would run
  // anew: a text's width comes from the canvas's metrics where they are sure
  // to round up to the same whole pixel, and its height from lines measured
  // once for each font, in one layout; the DOM gives whatever else.
  page.measureText = function (text, size, bold) {
    bold = Boolean(bold);
    const key = devicePixelRatio + " " + size + " " + bold + " " + text;
    let box = measured.get(key);
    if (!box) {
      box = text === "" ? [0, 0] : measuredByFont(text, size, bold) || measuredByLayout(text, size, bold);
      measured.set(key, box);
    }
    return box;
  };

  function measuredByLayout(text, size, bold) {
    const style = page.measure.style;
    style.fontSize = size + "px";
    style.fontWeight = bold ? "bold" : "normal";
    page.measure.textContent = text;
    const box = page.measure.getBoundingClientRect();
    return [box.width, box.height];
  }

  function measuredByFont(text, size, bold) {
    const lines = text.split("\n");
    if (!PlainText.test(text) || lines.length > MeasuredLines || lines.includes("")) return null;
    const font = fontOf(size, bold);
    if (!font.scale) return null;
    measuring.font = font.css;
    let width = 0;
    for (const line of lines) width = Math.max(width, measuring.measureText(line).width / font.scale);
    // The layout's width is the canvas's rounded up to its own grid, on
    // which whole pixels lie, give or take a float's error: the same whole
    // pixel unless the width falls just short of one or just past it.
    const above = width - (Math.ceil(width) - 1);
    if (above <= LayoutNoise || (above > 1 - layoutSlack() && above < 1)) return null;
    return [width, font.heights[lines.length - 1]];
  }

  // How far the layout's width may lie above the canvas's: twice its grid's
  // step, a 64th of a device pixel or of a CSS pixel, whichever is larger.
  function layoutSlack() {
    return 1 / (32 * Math.min(1, devicePixelRatio));
  }

  // A size's two weights, laid out once at the present ratio: the height of
  // each count of lines, and the samples' widths, which tell whether the
  // canvas's metrics at the CSS size, or at the device's, are the layout's.
  function fontOf(size, bold) {
    const key = (weight) => devicePixelRatio + " " + size + " " + weight;
    if (fonts.has(key(bold))) return fonts.get(key(bold));
    if (!family) {
      family = getComputedStyle(page.measure).fontFamily;
      measuring = document.createElement("canvas").getContext("2d");
    }
    const probe = (text, weight) => {
      const span = page.measure.cloneNode(false);
      span.removeAttribute("id");
      span.style.fontSize = size + "px";
      span.style.fontWeight = weight ? "bold" : "normal";
      span.textContent = text;
      page.measure.after(span);
      return span;
    };
    const laidOut = [bold, !bold].map((weight) => ({
      weight: weight,
      lines: Array.from({ length: MeasuredLines }, (_, n) => probe("x" + "\nx".repeat(n), weight)),
      samples: Samples.map((sample) => probe(sample, weight)),
    }));
    // Every box read before any probe goes, which would lay out anew.
    for (const font of laidOut) {
      font.heights = font.lines.map((span) => span.getBoundingClientRect().height);
      font.widths = font.samples.map((span) => span.getBoundingClientRect().width);
    }
    for (const font of laidOut) {
      const weight = font.weight,
        widths = font.widths;
      const css = (scale) => (weight ? "bold " : "normal ") + size * scale + "px " + family;
      const agrees = (scale) => {
        measuring.font = css(scale);
        return Samples.every((sample, i) => {
          const off = widths[i] - measuring.measureText(sample).width / scale;
          return off >= -LayoutNoise && off <= layoutSlack();
        });
      };
      const scale = [1, devicePixelRatio].find(agrees) || 0;
      fonts.set(key(weight), { heights: font.heights, scale: scale, css: scale ? css(scale) : "" });
      for (const span of [...font.lines, ...font.samples]) span.remove();
    }
    return fonts.get(key(bold));
  }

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
    letGo();
    // A program that fails may stop before the page has started.
    if (page.touch) page.touch.hidden = true;
    removeEventListener("keydown", onKey);
    removeEventListener("resize", onRescale);
    document.removeEventListener("visibilitychange", onVisibility);
    if (ratioQuery) ratioQuery.removeEventListener("change", onRescale);
    wakeUp();
    queue.length = 0;
  };

  // The program has ended: the page says so and offers itself again. An
  // installed app's window, which a page may close, closes.
  page.end = function () {
    page.stop();
    page.game.hidden = true;
    element("ended").hidden = false;
    const again = element("again");
    again.addEventListener("click", () => location.reload());
    again.focus();
    if (matchMedia("(display-mode: standalone)").matches || matchMedia("(display-mode: minimal-ui)").matches)
      window.close();
  };

  return page;
})();
