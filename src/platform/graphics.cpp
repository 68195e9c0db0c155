// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
#include "platform/graphics.h"
#include "platform/backend.h"

#include <algorithm>
#include <cmath>

// Computes on rectangles, rounds logical coordinates to device pixels and builds borders out of
// filled strips. DrawEdge takes a logical rectangle, maps it once through the context's grid and
// passes device rectangles to DrawBorder, which hands its strips to the backend's FillDeviceRect.
// The line width set in the grid's constructor is shared by Map and both borders, so the strips
// fit the edges that Map computes.
void SetRect(TRect& Rect, std::int32_t Left, std::int32_t Top, std::int32_t Right, std::int32_t Bottom) {
  Rect = TRect{Left, Top, Right, Bottom};
}

void SetRectEmpty(TRect& Rect) { Rect = TRect{}; }

bool UnionRect(TRect& Dest, const TRect& A, const TRect& B) {
  // An empty rectangle can still carry coordinates, so it is kept out of the minimum and maximum:
  // joining (0,0,0,0) with (50,50,60,60) would otherwise give (0,0,60,60).
  if (A.IsEmpty())
    Dest = B;
  else if (B.IsEmpty())
    Dest = A;
  else
    Dest = TRect{std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
                 std::max(A.Bottom, B.Bottom)};
  // True only when both inputs were empty; leftover coordinates are then replaced by zeros.
  if (Dest.IsEmpty()) {
    SetRectEmpty(Dest);
    return false;
  }
  return true;
}

void OffsetRect(TRect& Rect, std::int32_t Dx, std::int32_t Dy) {
  Rect.Left += Dx;
  Rect.Right += Dx;
  Rect.Top += Dy;
  Rect.Bottom += Dy;
}

TDeviceGrid::TDeviceGrid(double ScaleX, double ScaleY, double OriginX, double OriginY)
    : ScaleX(ScaleX), ScaleY(ScaleY), OriginX(OriginX), OriginY(OriginY),
      // Guarded against rounding below a whole factor: 2 may arrive as 1.9999999.
      LineWidth(std::max(1, static_cast<int>(std::floor(std::min(ScaleX, ScaleY) + 1e-6)))) {}

namespace {

// Rounds the whole position, so errors don't add up along an axis: at scale 1.5 and origin 0,
// pixels 0 to 3 start at 0, 2, 3 and 5.
std::int32_t Start(double Origin, double Scale, std::int32_t Logical) {
  return static_cast<std::int32_t>(std::lround(Origin + Logical * Scale));
}

} // namespace

// At scale 1.5 and origin 0, with a line width of 1, an R from 0 to 3 ends at 4 here (pixel 2
// starts at 3, plus the line), but at 5 in Cover.
TRect TDeviceGrid::Map(const TRect& R) const {
  return TRect{Start(OriginX, ScaleX, R.Left), Start(OriginY, ScaleY, R.Top),
               Start(OriginX, ScaleX, R.Right - 1) + LineWidth,
               Start(OriginY, ScaleY, R.Bottom - 1) + LineWidth};
}

TRect TDeviceGrid::Cover(const TRect& R) const {
  return TRect{Start(OriginX, ScaleX, R.Left), Start(OriginY, ScaleY, R.Top), Start(OriginX, ScaleX, R.Right),
               Start(OriginY, ScaleY, R.Bottom)};
}

void DrawBorder(TDeviceContext& Dc, const TRect& D, TColor TopLeft, TColor BottomRight) {
  const int Line = Dc.Grid.Line();
  FillDeviceRect(Dc, TRect{D.Left, D.Top, D.Right, D.Top + Line}, TopLeft);
  FillDeviceRect(Dc, TRect{D.Left, D.Top, D.Left + Line, D.Bottom}, TopLeft);
  FillDeviceRect(Dc, TRect{D.Left, D.Bottom - Line, D.Right, D.Bottom}, BottomRight);
  FillDeviceRect(Dc, TRect{D.Right - Line, D.Top, D.Right, D.Bottom}, BottomRight);
}

bool DrawEdge(TDeviceContext* Dc, TRect& Rect, std::uint32_t Edge, std::uint32_t Flags) {
  if (Dc == nullptr || Dc->Painter == nullptr || Edge != EDGE_BUMP || (Flags & BF_RECT) != BF_RECT ||
      Rect.IsEmpty())
    return false;
  constexpr TColor Highlight = 0xFFFFFF, DarkShadow = 0x696969, Shadow = 0xA0A0A0, Light = 0xE3E3E3;
  const int Line = Dc->Grid.Line();
  const TRect Outer = Dc->Grid.Map(Rect);
  DrawBorder(*Dc, Outer, Highlight, DarkShadow);
  // The inner border lies right inside the outer one, in device pixels.
  const TRect Inner{Outer.Left + Line, Outer.Top + Line, Outer.Right - Line, Outer.Bottom - Line};
  // An outer area at most two lines wide or high leaves no room for the inner border.
  if (!Inner.IsEmpty())
    DrawBorder(*Dc, Inner, Shadow, Light);
  return true;
}
