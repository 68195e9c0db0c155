// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// The scale factor the window is drawn at: as the user asks for it, and as
// far as the screen can hold the window.
#pragma once

#include "platform/graphics.h"

#include <optional>

// The largest scale factor the program accepts; a window drawn larger would
// not fit any screen.
inline constexpr double MaxScaleFactor = 8;
// A scale factor as a text gives it: a positive finite number up to the
// largest, or none.
std::optional<double> ParseScaleFactor(const char* Text);

// In device pixels: what the desktop adds around a window.
struct TFrameExtents {
  int Left = 0, Right = 0, Top = 0, Bottom = 0;
};

// Whether a window of Window logical pixels, drawn at Factor and framed by
// Frame, fits an Area of device pixels.
bool FitsAt(double Factor, TSize Window, TSize Area, const TFrameExtents& Frame);
// None where the window fits at Factor; else the largest quarter step below
// it that fits, where lines and blocks come out alike, and never less than 1.
std::optional<double> FactorToFit(double Factor, TSize Window, TSize Area, const TFrameExtents& Frame);
