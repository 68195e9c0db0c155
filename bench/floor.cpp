// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// The floor beneath the page's start: the smallest program of the browser,
// built and linked as the game is and loaded as its page loads it
// (bench/floor.html), that draws one rectangle, red, over its canvas of the
// game's client area.
#include <emscripten.h>

namespace {

// NOLINTBEGIN: the page's script, in the program's own words.
EM_JS(void, FillCanvas, (), {
  const canvas = document.getElementById("canvas");
  const context = canvas.getContext("2d", {alpha : false});
  context.fillStyle = "#ff0000";
  context.fillRect(0, 0, canvas.width, canvas.height);
});
// NOLINTEND

} // namespace

int main() { FillCanvas(); }
