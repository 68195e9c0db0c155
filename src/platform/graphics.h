// Colours, rectangles and the 3-D edge, in the window system's terms.
#pragma once

#include <cstdint>

class QBrush;
class QColor;
class QPainter;
class QRect;

// $00BBGGRR
using TColor = std::uint32_t;
QColor ToQColor(TColor Color);
// One brush per colour, made on first use and kept: a brush made from a bare
// colour allocates, and the paint handlers set one per block.
const QBrush& SolidBrush(TColor Color);

// Right and Bottom lie just outside the rectangle.
struct TRect {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;

  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  friend bool operator==(const TRect&, const TRect&) = default;
};
QRect ToQRect(const TRect& Rect);
// One-pixel lines along the inside of R: top and left first, so that the
// bottom and right colour owns the two corners they share.
void DrawBorder(QPainter& Painter, const QRect& R, TColor TopLeft, TColor BottomRight);

void SetRect(TRect& Rect, std::int32_t Left, std::int32_t Top, std::int32_t Right, std::int32_t Bottom);
void SetRectEmpty(TRect& Rect);
// Dest becomes the smallest rectangle holding both; an empty one adds nothing.
// Returns whether the result is non-empty.
bool UnionRect(TRect& Dest, const TRect& A, const TRect& B);
void OffsetRect(TRect& Rect, std::int32_t Dx, std::int32_t Dy);

// The device context is the painter of the paint event being handled.
using HDC = QPainter*;

inline constexpr std::uint32_t BDR_RAISEDOUTER = 0x1;
inline constexpr std::uint32_t BDR_SUNKENINNER = 0x8;
inline constexpr std::uint32_t EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;
inline constexpr std::uint32_t BF_LEFT = 0x1;
inline constexpr std::uint32_t BF_TOP = 0x2;
inline constexpr std::uint32_t BF_RIGHT = 0x4;
inline constexpr std::uint32_t BF_BOTTOM = 0x8;
inline constexpr std::uint32_t BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM;
inline constexpr std::uint32_t BF_SOFT = 0x1000;

// Draws a raised outer and a sunken inner one-pixel border along Rect's edges.
// Only EDGE_BUMP with BF_RECT (BF_SOFT changes nothing for it) is supported.
bool DrawEdge(HDC Dc, TRect& Rect, std::uint32_t Edge, std::uint32_t Flags);
