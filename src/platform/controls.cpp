// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// What every backend's controls do alike: the state of each control, and the
// program's own shapes drawn on the device-pixel grid.
#include "platform/backend.h"

// Keeps the controls' state and reports its changes to the backend. Setters note the old bounds,
// store the new value and pass the old area on through Changed. A label's text is measured when
// first needed and the size kept until Relabel drops it.
void TCanvas::Rectangle(std::int32_t Left, std::int32_t Top, std::int32_t Right, std::int32_t Bottom) {
  if (Context.Painter == nullptr || Right <= Left || Bottom <= Top)
    return;
  const TRect Area = Context.Grid.Map(TRect{Left, Top, Right, Bottom});
  FillDeviceRect(Context, Area, Brush.Color);
  DrawBorder(Context, Area, Pen.Color, Pen.Color);
}

TRect TControl::Bounds() const {
  // While a label sizes itself, the stored size is ignored: at (10, 5) with a 30 by 12 text it
  // ends at (40, 17).
  if (ControlKind != TControlKind::Label || !static_cast<const TLabel&>(*this).AutoSize())
    return Place;
  const TSize Text = static_cast<const TLabel&>(*this).TextSize();
  return TRect{Place.Left, Place.Top, Place.Left + Text.Width, Place.Top + Text.Height};
}

void TControl::SetBounds(std::int32_t Left, std::int32_t Top, std::int32_t Width, std::int32_t Height) {
  const TRect Before = Bounds();
  Place = TRect{Left, Top, Left + Width, Top + Height};
  Changed(Before);
}

void TControl::SetPosition(std::int32_t Left, std::int32_t Top) {
  // Passes on the stored size, not the measured one, so a label that stops sizing itself still has
  // it.
  SetBounds(Left, Top, Place.Width(), Place.Height());
}

void TControl::Show() {
  Shown = true;
  Changed(Bounds());
}

void TControl::Hide() {
  Shown = false;
  Changed(Bounds());
}

void TControl::Changed(const TRect& Before) { ControlChanged(*this, Before); }

void TPaintBox::Repaint() { PaintNow(*this); }

void TPaintBox::Paint(const TDeviceContext& Dc) {
  Canvas.Context = Dc;
  Canvas.Brush.Color = Color;
  if (OnPaint)
    OnPaint(this);
  // Without a painter, Handle returns null and Rectangle draws nothing until the next paint event.
  Canvas.Context = TDeviceContext{};
}

void TLabel::SetCaption(std::string_view Text) {
  const TRect Before = Bounds();
  CaptionText = Text;
  Relabel(Before, TLabelChange::Caption);
}

void TLabel::SetColor(TColor Color) {
  const TRect Before = Bounds();
  Background = Color;
  Relabel(Before, TLabelChange::Color);
}

void TLabel::SetAutoSize(bool Value) {
  const TRect Before = Bounds();
  AutoSizing = Value;
  Changed(Before);
}

void TLabel::SetFont(const TFont& Font) {
  const TRect Before = Bounds();
  OwnFont = Font;
  Relabel(Before, TLabelChange::Font);
}

const TFont& TLabel::Font() const { return OwnFont ? *OwnFont : Owner().Font(); }

TSize TLabel::TextSize() const {
  if (!Measured)
    Measured = MeasureText(*this);
  return *Measured;
}

void TLabel::FormFontChanged() {
  if (OwnFont)
    return;
  // The form's font is already the new one, but a size measured earlier still gives the old area,
  // as Relabel drops it only afterwards.
  Relabel(Bounds(), TLabelChange::Font);
}

void TLabel::Relabel(const TRect& Before, TLabelChange What) {
  // Must come before both calls, or bounds asked for there would use the old size.
  Measured.reset();
  LabelChanged(*this, What);
  Changed(Before);
}

void TShape::Paint(TDeviceContext& Dc) const {
  DrawBorder(Dc, Dc.Grid.Map(TRect{0, 0, Width(), Height()}), PenColor, PenColor);
}
