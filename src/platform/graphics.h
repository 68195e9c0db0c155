// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// Colours, rectangles, the device-pixel grid of a paint, and the 3-D edge, in
// the window system's terms.
#pragma once

#include <cstdint>

// $00BBGGRR
using TColor = std::uint32_t;

// Right and Bottom lie just outside the rectangle.
struct TRect {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;

  std::int32_t Width() const { return Right - Left; }
  std::int32_t Height() const { return Bottom - Top; }
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  friend bool operator==(const TRect&, const TRect&) = default;
};

struct TSize {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  friend bool operator==(const TSize&, const TSize&) = default;
};

void SetRect(TRect& Rect, std::int32_t Left, std::int32_t Top, std::int32_t Right, std::int32_t Bottom);
void SetRectEmpty(TRect& Rect);
// Dest becomes the smallest rectangle holding both; an empty one adds nothing.
// Returns whether the result is non-empty.
bool UnionRect(TRect& Dest, const TRect& A, const TRect& B);
void OffsetRect(TRect& Rect, std::int32_t Dx, std::int32_t Dy);

// Where a paint's logical pixels fall on the device, so that what the program
// draws itself stays sharp at any scale factor. Logical pixel X of the window
// starts at device pixel round(Origin + X * Scale); a line one logical pixel
// wide is Line() device pixels wide everywhere, the whole part of the factor,
// so that two neighbouring lines never cover each other. At a whole factor N
// each logical pixel is exactly N x N device pixels.
class TDeviceGrid {
public:
  TDeviceGrid() = default;
  // The paint's mapping from logical to device pixels: device = Origin +
  // logical * Scale, along each axis.
  TDeviceGrid(double ScaleX, double ScaleY, double OriginX, double OriginY);

  // The device pixels of the logical rectangle R: from the start of its first
  // pixel to the end of the line drawn on its last.
  TRect Map(const TRect& R) const;
  // The device pixels the logical area R covers, from the start of its first
  // pixel to the start of the one past it: what a repaint of R must reach.
  TRect Cover(const TRect& R) const;
  // The same mapping with its origin at the logical point (Left, Top).
  TDeviceGrid From(std::int32_t Left, std::int32_t Top) const {
    return TDeviceGrid(ScaleX, ScaleY, OriginX + Left * ScaleX, OriginY + Top * ScaleY);
  }
  int Line() const { return LineWidth; }

private:
  double ScaleX = 1, ScaleY = 1, OriginX = 0, OriginY = 0;
  int LineWidth = 1;
};

// The backend's surface of the paint being handled (backend.h).
struct TNativePainter;

// What a device context holds: the surface of the paint being handled and the
// grid it draws on.
struct TDeviceContext {
  TNativePainter* Painter = nullptr;
  TDeviceGrid Grid;
};

// Lines of the grid's line width along the inside of the device area Device:
// top and left first, so that the bottom and right colour owns the two
// corners they share.
void DrawBorder(TDeviceContext& Dc, const TRect& Device, TColor TopLeft, TColor BottomRight);

inline constexpr std::uint32_t BDR_RAISEDOUTER = 0x1;
inline constexpr std::uint32_t BDR_SUNKENINNER = 0x8;
inline constexpr std::uint32_t EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;
inline constexpr std::uint32_t BF_LEFT = 0x1;
inline constexpr std::uint32_t BF_TOP = 0x2;
inline constexpr std::uint32_t BF_RIGHT = 0x4;
inline constexpr std::uint32_t BF_BOTTOM = 0x8;
inline constexpr std::uint32_t BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM;
inline constexpr std::uint32_t BF_SOFT = 0x1000;

// Draws a raised outer and a sunken inner one-line border along Rect's edges.
// Only EDGE_BUMP with BF_RECT (BF_SOFT changes nothing for it) is supported.
bool DrawEdge(TDeviceContext* Dc, TRect& Rect, std::uint32_t Edge, std::uint32_t Flags);
