// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
#include "platform/scaling.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

// Turns text into a checked scale factor, lowers a factor until the framed window fits, and places
// frames on a work area. FactorToFit tries its candidates through FitsAt. Both placement functions
// apply the left and top limits last, so those edges win when the frame is too large.
std::optional<double> ParseScaleFactor(const char* Text) {
  char* End = nullptr;
  // strtod sets errno on overflow but does not clear it, so a stale value would reject good text.
  errno = 0;
  const double Value = std::strtod(Text, &End);
  if (End == Text || *End != '\0' || errno != 0 || !std::isfinite(Value) || Value <= 0 ||
      Value > MaxScaleFactor)
    return std::nullopt;
  return Value;
}

bool FitsAt(double Factor, TSize Window, TSize Area, const TFrameExtents& Frame) {
  return std::ceil(Window.Width * Factor) + Frame.Left + Frame.Right <= Area.Width &&
         std::ceil(Window.Height * Factor) + Frame.Top + Frame.Bottom <= Area.Height;
}

std::optional<double> FactorToFit(double Factor, TSize Window, TSize Area, const TFrameExtents& Frame) {
  // From 1.6 the first try is ceil(6.4) - 1 = 6 quarters, 1.5; from 1.5 it is 5, 1.25.
  if (Factor <= 1 || FitsAt(Factor, Window, Area, Frame))
    return std::nullopt;
  // Counted in whole quarters, so that no step is missed by rounding.
  for (int Quarters = static_cast<int>(std::ceil(Factor * 4)) - 1; Quarters > 4; --Quarters)
    if (FitsAt(Quarters / 4.0, Window, Area, Frame))
      return Quarters / 4.0;
  // Returned untested, so the window may still overrun the area.
  return 1.0;
}

namespace {

TRect FrameAt(std::int32_t Left, std::int32_t Top, TSize Frame) {
  return TRect{Left, Top, Left + Frame.Width, Top + Frame.Height};
}

} // namespace

TRect FrameCentredOn(const TRect& Area, TSize Frame) {
  return FrameAt(std::max(Area.Left, Area.Left + (Area.Width() - Frame.Width) / 2),
                 std::max(Area.Top, Area.Top + (Area.Height() - Frame.Height) / 2), Frame);
}

TRect FrameKeptOn(const TRect& Area, const TRect& Frame) {
  const TSize Size{Frame.Width(), Frame.Height()};
  return FrameAt(std::max(Area.Left, std::min(Frame.Left, Area.Right - Size.Width)),
                 std::max(Area.Top, std::min(Frame.Top, Area.Bottom - Size.Height)), Size);
}
