// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
#include "platform/backend.h"
#include "platform/win32/native.h"

#include <cmath>

// The form paints its controls: what a change touches is painted again.
void ControlChanged(TControl& Control, const TRect& Before) {
  const TForm::TImpl& Form = Control.Owner().Native();
  InvalidateLogical(Form, Before);
  InvalidateLogical(Form, Control.Bounds());
}

void LabelChanged(TLabel& Label, TLabelChange What) {
  if (What == TLabelChange::Caption)
    Label.Native().Text = Widened(Label.Caption());
}

// Whole logical pixels that hold the text as the Windows API lays it out at
// the present factor. Lines separated by CR LF are lines to it as they are.
TSize MeasureText(const TLabel& Label) {
  TForm::TImpl& Form = Label.Owner().Native();
  const std::wstring& Text = Label.Native().Text;
  RECT Area{0, 0, 0, 0};
  if (!Text.empty()) {
    HDC Screen = GetDC(nullptr);
    const HGDIOBJ Before = SelectObject(Screen, FontOf(Form, Label.Font()));
    DrawTextW(Screen, Text.c_str(), static_cast<int>(Text.size()), &Area, DT_CALCRECT | DT_NOPREFIX);
    SelectObject(Screen, Before);
    ReleaseDC(nullptr, Screen);
  }
  return TSize{static_cast<std::int32_t>(std::ceil(Area.right / Form.Factor - 1e-6)),
               static_cast<std::int32_t>(std::ceil(Area.bottom / Form.Factor - 1e-6))};
}

void DrawLabelText(const TLabel& Label, TDeviceContext& Dc, const TRect& Device) {
  HDC Surface = Dc.Painter->Dc;
  const std::wstring& Text = Label.Native().Text;
  const HGDIOBJ Before = SelectObject(Surface, FontOf(Label.Owner().Native(), Label.Font()));
  SetBkMode(Surface, TRANSPARENT);
  SetTextColor(Surface, static_cast<COLORREF>(Label.Font().Color));
  RECT Area{Device.Left, Device.Top, Device.Right, Device.Bottom};
  DrawTextW(Surface, Text.c_str(), static_cast<int>(Text.size()), &Area,
            DT_LEFT | DT_TOP | DT_NOPREFIX | DT_NOCLIP);
  SelectObject(Surface, Before);
}

TPaintBox::TPaintBox(TForm& Owner) : TControl(Owner, TControlKind::PaintBox) {}

void PaintNow(TPaintBox& Box) {
  const TForm::TImpl& Form = Box.Owner().Native();
  if (Form.Window == nullptr)
    return;
  const RECT Area = DeviceCover(Form, Box.Bounds());
  RedrawWindow(Form.Window, &Area, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

TLabel::TLabel(TForm& Owner) : TControl(Owner, TControlKind::Label) {}

TShape::TShape(TForm& Owner, TColor PenColor) : TControl(Owner, TControlKind::Shape), PenColor(PenColor) {}

TMainMenu::TMainMenu(TForm&) : Impl(std::make_unique<TImpl>()) { Impl->Menu = CreateMenu(); }

// An item's command is its place on the menu bar plus one.
void AddMenuItem(TForm& Owner, TMenuItem& Item) {
  const auto Command = static_cast<WORD>(Item.Place() + 1);
  AppendMenuW(Item.Menu().Native().Menu, MF_STRING, Command, Widened(Item.Caption).c_str());
  if (Item.ShortCut == 0)
    return;
  // A shortcut is a key of the window's accelerator table: it gives the
  // item's command, as a click on the item does.
  TForm::TImpl& Form = Owner.Native();
  Form.ShortCuts.push_back(ACCEL{FVIRTKEY, static_cast<WORD>(Item.ShortCut), Command});
  if (Form.Accelerators != nullptr)
    DestroyAcceleratorTable(Form.Accelerators);
  Form.Accelerators = CreateAcceleratorTableW(Form.ShortCuts.data(), static_cast<int>(Form.ShortCuts.size()));
}
