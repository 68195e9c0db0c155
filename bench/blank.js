// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// The blank page's canvas: the game's client area in device pixels, red, in
// the middle of the page, blue in a corner at every other key.
"use strict";
const canvas = document.getElementById("canvas");
for (const element of [document.documentElement, document.body])
  Object.assign(element.style, { margin: "0", height: "100%", background: "#f0f0f0" });
Object.assign(canvas.style, { position: "absolute", left: "50%", top: "50%", transform: "translate(-50%, -50%)" });
canvas.width = Math.round(373 * devicePixelRatio);
canvas.height = Math.round(416 * devicePixelRatio);
canvas.style.width = canvas.width / devicePixelRatio + "px";
canvas.style.height = canvas.height / devicePixelRatio + "px";
const context = canvas.getContext("2d", { alpha: false });
context.fillStyle = "#ff0000";
context.fillRect(0, 0, canvas.width, canvas.height);
let shade = 0;
addEventListener("keydown", (event) => {
  event.preventDefault();
  shade = (shade + 1) % 2;
  context.fillStyle = shade ? "#0000ff" : "#ff0000";
  context.fillRect(0, 0, 40, 40);
});
