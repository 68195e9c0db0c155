// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// The scale factor the window is drawn at: as the user asks for it, and as
// far as the screen can hold the window; and where the window goes on it.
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

// Where a frame of the size Frame goes on the work area Area: centred on it,
// and where it is wider or higher than the area, at the area's left or top
// edge, so that the title bar and the menu stay on the screen.
TRect FrameCentredOn(const TRect& Area, TSize Frame);
// The frame moved back inside the area as far as it fits, where it runs past
// it: its left and top edges first, for the same reason.
TRect FrameKeptOn(const TRect& Area, const TRect& Frame);
