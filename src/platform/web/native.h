// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// The browser's side of the layer: one canvas for what the program draws
// itself, in device pixels, and DOM elements for the text and the menu bar.
// The page's script (page.js) holds the elements; the C++ side tells it what
// to show and where, and drains the input it queued.
#pragma once

#include "platform/application.h"
#include "platform/backend.h"
#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/graphics.h"
#include "platform/menu.h"
#include "platform/shared/queued_loop.h"

#include <cstdint>

// Fills go straight to the page's one canvas.
struct TNativePainter {};

struct TControl::TImpl {
  // The label's element, numbered by the page's script; 0 for none.
  int Element = 0;
};

struct TMainMenu::TImpl {};

struct TForm::TImpl : TQueuedForm {
  // The factor the form is laid out at: device pixels per logical pixel.
  double Factor = 1;
  // The frame's top left corner in the page, in device pixels.
  std::int32_t Left = 0, Top = 0;
};

// The menu bar's height in logical pixels, as the Linux program's in the
// same font.
inline constexpr std::int32_t MenuBarHeight = 19;
