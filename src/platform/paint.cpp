// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// The paint of a form whose backend paints its controls itself: how each
// control looks, and how a form's area is composed of them.
#include "platform/backend.h"

#include <algorithm>

// Composes a paint from back to front: ComposePaint fills the area with the form's colour, then
// goes through the controls in creation order, clipping to each visible one that meets the area
// and calling PaintControl with a grid that starts at its corner. Paint boxes and shapes paint
// themselves; labels are drawn here.
void PaintControl(TControl& Control, TDeviceContext& Dc) {
  switch (Control.Kind()) {
  case TControlKind::PaintBox:
    static_cast<TPaintBox&>(Control).Paint(Dc);
    break;
  case TControlKind::Shape:
    static_cast<const TShape&>(Control).Paint(Dc);
    break;
  case TControlKind::Label: {
    const auto& Label = static_cast<const TLabel&>(Control);
    const TRect Area = Dc.Grid.Cover(TRect{0, 0, Label.Width(), Label.Height()});
    if (const std::optional<TColor> Background = Label.Color(); Background.has_value())
      FillDeviceRect(Dc, Area, *Background);
    if (!Label.Caption().empty())
      DrawLabelText(Label, Dc, Area);
    break;
  }
  }
}

void ComposePaint(TForm& Form, TNativePainter& Surface, const TDeviceGrid& Client, const TRect& Device) {
  TDeviceContext Whole{&Surface, Client};
  PushClip(Whole, Device);
  FillDeviceRect(Whole, Device, Form.Color());
  for (TControl* Control : Form.Controls()) {
    const TRect Bounds = Control->Bounds();
    const TRect Cover = Client.Cover(Bounds);
    // Without overlap an edge pair crosses or touches, which makes Meets empty and skips the
    // control.
    const TRect Meets{std::max(Cover.Left, Device.Left), std::max(Cover.Top, Device.Top),
                      std::min(Cover.Right, Device.Right), std::min(Cover.Bottom, Device.Bottom)};
    if (!Control->Visible() || Meets.IsEmpty())
      continue;
    PushClip(Whole, Meets);
    // The moved origin stays unrounded, so control and form pixels coincide: at scale 1.5, pixel 1
    // of a control at 1 starts at 3, as the form's pixel 2 does.
    TDeviceContext Dc{&Surface, Client.From(Bounds.Left, Bounds.Top)};
    PaintControl(*Control, Dc);
    PopClip(Whole);
  }
  PopClip(Whole);
}
