// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
#include "platform/backend.h"
#include "platform/qt/native.h"
#include "platform/shared/brushes.h"

#include <QTransform>

// Converts the program's neutral colours, rectangles and fonts to Qt's, for widget palettes and
// for painting. A painted widget calls DeviceGridOf first, which leaves the painter working in
// device pixels, the unit FillDeviceRect expects. Colours carry red in the lowest byte, so
// 0x0000FF is red.
QColor ToQColor(TColor Color) {
  return QColor(static_cast<int>(Color & 0xFF), static_cast<int>((Color >> 8) & 0xFF),
                static_cast<int>((Color >> 16) & 0xFF));
}

QRect ToQRect(const TRect& Rect) { return QRect(Rect.Left, Rect.Top, Rect.Width(), Rect.Height()); }

QFont ToQFont(const TFont& Font) {
  QFont Result(QString::fromStdString(Font.Name));
  // Sized in pixels rather than points, so the screen's DPI does not change the height.
  Result.setPixelSize(Font.PixelHeight);
  Result.setBold(Font.Bold);
  return Result;
}

void SetWidgetColor(QWidget& Widget, QPalette::ColorRole Role, TColor Color) {
  // Changes one role in a copy of the palette, so colours set earlier for other roles stay.
  QPalette Colors = Widget.palette();
  Colors.setColor(Role, ToQColor(Color));
  Widget.setPalette(Colors);
}

void SetWidgetFont(QWidget& Widget, const TFont& Font) {
  Widget.setFont(ToQFont(Font));
  SetWidgetColor(Widget, QPalette::WindowText, Font.Color);
}

const QBrush& SolidBrush(TColor Color) {
  static TBrushCache<QBrush> Made;
  return Made.Of(Color, [](TColor C) { return QBrush(ToQColor(C)); });
}

TDeviceGrid DeviceGridOf(QPainter& Painter) {
  // The mapping of a widget's painter only scales and translates.
  const QTransform ToDevice = Painter.deviceTransform();
  // Cancels the widget's scaling: at a factor of 1.5, logical 10 is device 15, and drawing at 15
  // now lands there. A second call on the same painter would report a scale of 1.
  Painter.setWorldTransform(ToDevice.inverted());
  return TDeviceGrid(ToDevice.m11(), ToDevice.m22(), ToDevice.dx(), ToDevice.dy());
}

void FillDeviceRect(TDeviceContext& Dc, const TRect& Device, TColor Color) {
  if (Device.IsEmpty())
    return;
  Dc.Painter->Painter.fillRect(Device.Left, Device.Top, Device.Width(), Device.Height(), SolidBrush(Color));
}

// Qt composes the form's widgets itself: nothing here asks for a clip.
void PushClip(TDeviceContext&, const TRect&) {}
void PopClip(TDeviceContext&) {}
