// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
#include "platform/backend.h"
#include "platform/null/native.h"

#include <algorithm>

TPaintBox::TPaintBox(TForm& Owner) : TControl(Owner, TControlKind::PaintBox) {}

TLabel::TLabel(TForm& Owner) : TControl(Owner, TControlKind::Label) {}

// Nothing to refresh here: measuring and drawing read the label's text and font anew.
void LabelChanged(TLabel&, TLabelChange) {}

// Every character half the font's height wide, every line its height: a
// size that grows with the text, which is all a test can ask of no font.
TSize MeasureText(const TLabel& Label) {
  const std::string& Text = Label.Caption();
  std::int32_t Lines = Text.empty() ? 0 : 1, Longest = 0, Line = 0;
  for (std::size_t i = 0; i < Text.size(); ++i) {
    // A carriage return and line feed make one break, and the extra step skips the second byte. At
    // the last byte compare sees a shorter piece and does not match.
    if (Text.compare(i, 2, "\r\n") == 0) {
      ++Lines;
      Line = 0;
      ++i;
    } else if ((static_cast<unsigned char>(Text[i]) & 0xC0) != 0x80) {
      Longest = std::max(Longest, ++Line);
    }
  }
  const std::int32_t Height = Label.Font().PixelHeight;
  // Half the height is rounded up: "ab\r\nc" at height 13 measures 2 * 7 = 14 wide and 2 * 13 = 26
  // high.
  return TSize{Longest * ((Height + 1) / 2), Lines * Height};
}

void DrawLabelText(const TLabel& Label, TDeviceContext& Dc, const TRect& Device) {
  Dc.Painter->Record.Texts.push_back(TNullText{Label.Caption(), Device, Label.Font()});
}

TShape::TShape(TForm& Owner, TColor PenColor) : TControl(Owner, TControlKind::Shape), PenColor(PenColor) {}

TMainMenu::TMainMenu(TForm&) : Impl(std::make_unique<TImpl>()) {}

void AddMenuItem(TForm&, TMenuItem&) {}

void FillDeviceRect(TDeviceContext& Dc, const TRect& Device, TColor Color) {
  if (!Device.IsEmpty())
    Dc.Painter->Record.Fills.push_back(TNullFill{Device, Color});
}

// Nothing is drawn, so nothing is clipped: the record holds every fill asked for.
void PushClip(TDeviceContext&, const TRect&) {}
void PopClip(TDeviceContext&) {}
