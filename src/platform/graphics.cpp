#include "platform/graphics.h"

#include <QBrush>
#include <QColor>
#include <QPainter>
#include <QRect>

#include <algorithm>
#include <deque>

QColor ToQColor(TColor Color) {
  return QColor(static_cast<int>(Color & 0xFF), static_cast<int>((Color >> 8) & 0xFF),
                static_cast<int>((Color >> 16) & 0xFF));
}

QRect ToQRect(const TRect& Rect) {
  return QRect(Rect.Left, Rect.Top, Rect.Right - Rect.Left, Rect.Bottom - Rect.Top);
}

void SetRect(TRect& Rect, std::int32_t Left, std::int32_t Top, std::int32_t Right, std::int32_t Bottom) {
  Rect = TRect{Left, Top, Right, Bottom};
}

void SetRectEmpty(TRect& Rect) { Rect = TRect{}; }

bool UnionRect(TRect& Dest, const TRect& A, const TRect& B) {
  if (A.IsEmpty())
    Dest = B;
  else if (B.IsEmpty())
    Dest = A;
  else
    Dest = TRect{std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
                 std::max(A.Bottom, B.Bottom)};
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

const QBrush& SolidBrush(TColor Color) {
  struct TEntry {
    TColor Color;
    QBrush Brush;
  };
  // A deque never moves what it holds when it grows, so a reference handed
  // out earlier stays good while a later colour is added.
  static std::deque<TEntry> Made;
  for (const TEntry& Entry : Made)
    if (Entry.Color == Color)
      return Entry.Brush;
  Made.push_back({Color, QBrush(ToQColor(Color))});
  return Made.back().Brush;
}

void DrawBorder(QPainter& Painter, const QRect& R, TColor TopLeft, TColor BottomRight) {
  const QBrush& First = SolidBrush(TopLeft);
  const QBrush& Second = SolidBrush(BottomRight);
  Painter.fillRect(R.left(), R.top(), R.width(), 1, First);
  Painter.fillRect(R.left(), R.top(), 1, R.height(), First);
  Painter.fillRect(R.left(), R.bottom(), R.width(), 1, Second);
  Painter.fillRect(R.right(), R.top(), 1, R.height(), Second);
}

bool DrawEdge(HDC Dc, TRect& Rect, std::uint32_t Edge, std::uint32_t Flags) {
  if (Dc == nullptr || Edge != EDGE_BUMP || (Flags & BF_RECT) != BF_RECT || Rect.IsEmpty())
    return false;
  constexpr TColor Highlight = 0xFFFFFF, DarkShadow = 0x696969, Shadow = 0xA0A0A0, Light = 0xE3E3E3;
  const QRect Outer = ToQRect(Rect);
  DrawBorder(*Dc, Outer, Highlight, DarkShadow);
  const QRect Inner = Outer.adjusted(1, 1, -1, -1);
  if (!Inner.isEmpty())
    DrawBorder(*Dc, Inner, Shadow, Light);
  return true;
}
