// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// What every backend's controls do alike: they draw the program's own shapes
// on the device-pixel grid.
#include "platform/controls.h"

void TCanvas::Rectangle(std::int32_t Left, std::int32_t Top, std::int32_t Right, std::int32_t Bottom) {
  if (Context.Painter == nullptr || Right <= Left || Bottom <= Top)
    return;
  const TRect Area = Context.Grid.Map(TRect{Left, Top, Right, Bottom});
  FillDeviceRect(Context, Area, Brush.Color);
  DrawBorder(Context, Area, Pen.Color, Pen.Color);
}

void TPaintBox::Paint(const TDeviceContext& Dc) {
  Canvas.Context = Dc;
  Canvas.Brush.Color = Color;
  if (OnPaint)
    OnPaint(this);
  Canvas.Context = TDeviceContext{};
}

void TShape::Paint(TDeviceContext& Dc) const {
  DrawBorder(Dc, Dc.Grid.Map(TRect{0, 0, Width(), Height()}), PenColor, PenColor);
}

void TMenuItem::Click() {
  if (OnClick)
    OnClick(this);
}
