// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
#include "platform/backend.h"
#include "platform/web/native.h"
#include "platform/web/page.h"

#include <cmath>
#include <string>

namespace {

// The page breaks lines at LF alone.
std::string CaptionForPage(const std::string& Text) {
  std::string Page;
  for (std::size_t i = 0; i < Text.size(); ++i)
    if (Text.compare(i, 2, "\r\n") != 0)
      Page += Text[i];
  return Page;
}

// The caption as the bar shows it: without the access key's mark, and a
// doubled '&' as one. The browser keeps Alt and its letters for itself.
std::string Unmarked(const std::string& Caption) {
  std::string Shown;
  for (std::size_t i = 0; i < Caption.size(); ++i) {
    if (Caption[i] == '&' && i + 1 < Caption.size())
      ++i;
    Shown += Caption[i];
  }
  return Shown;
}

void InvalidateBoth(TControl& Control, const TRect& Before) {
  InvalidateClient(Control.Owner(), &Before);
  const TRect Now = Control.Bounds();
  InvalidateClient(Control.Owner(), &Now);
}

} // namespace

void ControlChanged(TControl& Control, const TRect& Before) {
  if (const int Element = Control.Native().Element; Element != 0) {
    const TRect Now = Control.Bounds();
    PageLabelPlace(Element, Now.Left, Now.Top, Now.Width(), Now.Height(), Control.Visible());
  }
  InvalidateBoth(Control, Before);
}

TPaintBox::TPaintBox(TForm& Owner) : TControl(Owner, TControlKind::PaintBox) {}

TLabel::TLabel(TForm& Owner) : TControl(Owner, TControlKind::Label) {
  Native().Element = PageLabel();
  LabelChanged(*this, TLabelChange::Font);
}

void LabelChanged(TLabel& Label, TLabelChange What) {
  const int Element = Label.Native().Element;
  switch (What) {
  case TLabelChange::Caption:
    PageLabelText(Element, CaptionForPage(Label.Caption()).c_str());
    break;
  case TLabelChange::Font: {
    const TFont& Font = Label.Font();
    PageLabelFont(Element, Font.PixelHeight, Font.Bold, Font.Color);
    break;
  }
  case TLabelChange::Color:
    // The background is the canvas's, painted with the form; a label with
    // one of its own is a value, read with its heading.
    PageLabelBoxed(Element, Label.Color().has_value());
    break;
  }
}

// In the font at its pixel height, as the page lays the text out.
TSize MeasureText(const TLabel& Label) {
  const TFont& Font = Label.Font();
  double Box[2] = {0, 0};
  PageMeasure(CaptionForPage(Label.Caption()).c_str(), Font.PixelHeight, Font.Bold, Box);
  return TSize{static_cast<std::int32_t>(std::ceil(Box[0])), static_cast<std::int32_t>(std::ceil(Box[1]))};
}

// The text is the page's own element, above the canvas.
void DrawLabelText(const TLabel&, TDeviceContext&, const TRect&) {}

TShape::TShape(TForm& Owner, TColor PenColor) : TControl(Owner, TControlKind::Shape), PenColor(PenColor) {}

TMainMenu::TMainMenu(TForm&) : Impl(std::make_unique<TImpl>()) {}

void AddMenuItem(TForm&, TMenuItem& Item) { PageMenuItem(Unmarked(Item.Caption).c_str()); }
