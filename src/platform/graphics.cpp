// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
#include "platform/graphics.h"

#include <QBrush>
#include <QColor>
#include <QPainter>
#include <QRect>

#include <QTransform>

#include <algorithm>
#include <cmath>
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

TDeviceGrid::TDeviceGrid(QPainter& Painter) {
  // The mapping of a widget's painter only scales and translates.
  const QTransform ToDevice = Painter.deviceTransform();
  ScaleX = ToDevice.m11();
  ScaleY = ToDevice.m22();
  OriginX = ToDevice.dx();
  OriginY = ToDevice.dy();
  // Guarded against rounding below a whole factor: 2 may arrive as 1.9999999.
  LineWidth = std::max(1, static_cast<int>(std::floor(std::min(ScaleX, ScaleY) + 1e-6)));
  Painter.setWorldTransform(ToDevice.inverted());
}

QRect TDeviceGrid::Map(const QRect& R) const {
  const int Left = static_cast<int>(std::lround(OriginX + R.left() * ScaleX));
  const int Top = static_cast<int>(std::lround(OriginY + R.top() * ScaleY));
  const int Right = static_cast<int>(std::lround(OriginX + R.right() * ScaleX)) + LineWidth;
  const int Bottom = static_cast<int>(std::lround(OriginY + R.bottom() * ScaleY)) + LineWidth;
  return QRect(QPoint(Left, Top), QPoint(Right - 1, Bottom - 1));
}

void DrawBorder(QPainter& Painter, const QRect& D, int Line, TColor TopLeft, TColor BottomRight) {
  const QBrush& First = SolidBrush(TopLeft);
  const QBrush& Second = SolidBrush(BottomRight);
  Painter.fillRect(D.left(), D.top(), D.width(), Line, First);
  Painter.fillRect(D.left(), D.top(), Line, D.height(), First);
  Painter.fillRect(D.left(), D.bottom() + 1 - Line, D.width(), Line, Second);
  Painter.fillRect(D.right() + 1 - Line, D.top(), Line, D.height(), Second);
}

bool DrawEdge(HDC Dc, TRect& Rect, std::uint32_t Edge, std::uint32_t Flags) {
  if (Dc == nullptr || Dc->Painter == nullptr || Edge != EDGE_BUMP || (Flags & BF_RECT) != BF_RECT ||
      Rect.IsEmpty())
    return false;
  constexpr TColor Highlight = 0xFFFFFF, DarkShadow = 0x696969, Shadow = 0xA0A0A0, Light = 0xE3E3E3;
  const int Line = Dc->Grid.Line();
  const QRect Outer = Dc->Grid.Map(ToQRect(Rect));
  DrawBorder(*Dc->Painter, Outer, Line, Highlight, DarkShadow);
  // The inner border lies right inside the outer one, in device pixels.
  const QRect Inner = Outer.adjusted(Line, Line, -Line, -Line);
  if (!Inner.isEmpty())
    DrawBorder(*Dc->Painter, Inner, Line, Shadow, Light);
  return true;
}
