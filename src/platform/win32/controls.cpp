// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
#include "platform/win32/native.h"

#include <cmath>

namespace {

void Adopt(TForm& Owner, TControl& Control, TControlKind Kind) {
  TControl::TImpl& Impl = Control.Native();
  Impl.Kind = Kind;
  Impl.Form = &Owner;
  Owner.Native().Controls.push_back(&Control);
}

TForm::TImpl& FormOf(const TControl& Control) { return Control.Native().Form->Native(); }

const TFont& FontOfLabel(const TControl& Label) {
  const TControl::TImpl& Impl = Label.Native();
  return Impl.Font ? *Impl.Font : Impl.Form->Native().Font;
}

// The size of the label's text in logical pixels, whole ones that hold it.
TSize TextSize(const TControl& Label) {
  std::optional<TSize>& Measured = Label.Native().TextSize;
  if (Measured)
    return *Measured;
  TForm::TImpl& Form = FormOf(Label);
  const std::wstring& Text = Label.Native().Text;
  RECT Area{0, 0, 0, 0};
  if (!Text.empty()) {
    HDC Screen = GetDC(nullptr);
    const HGDIOBJ Before = SelectObject(Screen, FontOf(Form, FontOfLabel(Label)));
    DrawTextW(Screen, Text.c_str(), static_cast<int>(Text.size()), &Area, DT_CALCRECT | DT_NOPREFIX);
    SelectObject(Screen, Before);
    ReleaseDC(nullptr, Screen);
  }
  Measured = TSize{static_cast<std::int32_t>(std::ceil(Area.right / Form.Factor - 1e-6)),
                   static_cast<std::int32_t>(std::ceil(Area.bottom / Form.Factor - 1e-6))};
  return *Measured;
}

} // namespace

TRect BoundsOf(const TControl& Control) {
  const TControl::TImpl& Impl = Control.Native();
  if (Impl.Kind != TControlKind::Label || !Impl.AutoSize)
    return Impl.Bounds;
  const TSize Size = TextSize(Control);
  return TRect{Impl.Bounds.Left, Impl.Bounds.Top, Impl.Bounds.Left + Size.Width,
               Impl.Bounds.Top + Size.Height};
}

void PaintLabel(const TControl& Label, TDeviceContext& Dc) {
  const TControl::TImpl& Impl = Label.Native();
  TForm::TImpl& Form = FormOf(Label);
  const RECT Cover = DeviceCover(Form, BoundsOf(Label));
  if (Impl.Background)
    FillDeviceRect(Dc, TRect{Cover.left, Cover.top, Cover.right, Cover.bottom}, *Impl.Background);
  if (Impl.Text.empty())
    return;
  HDC Device = Dc.Painter->Dc;
  const TFont& Font = FontOfLabel(Label);
  const HGDIOBJ Before = SelectObject(Device, FontOf(Form, Font));
  SetBkMode(Device, TRANSPARENT);
  SetTextColor(Device, static_cast<COLORREF>(Font.Color));
  RECT Area = Cover;
  DrawTextW(Device, Impl.Text.c_str(), static_cast<int>(Impl.Text.size()), &Area,
            DT_LEFT | DT_TOP | DT_NOPREFIX | DT_NOCLIP);
  SelectObject(Device, Before);
}

TControl::TControl() : Impl(std::make_unique<TImpl>()) {}
TControl::~TControl() = default;

std::int32_t TControl::Left() const { return Impl->Bounds.Left; }
std::int32_t TControl::Top() const { return Impl->Bounds.Top; }
std::int32_t TControl::Width() const { return BoundsOf(*this).Width(); }
std::int32_t TControl::Height() const { return BoundsOf(*this).Height(); }

void TControl::SetBounds(std::int32_t Left, std::int32_t Top, std::int32_t Width, std::int32_t Height) {
  const TForm::TImpl& Form = FormOf(*this);
  InvalidateLogical(Form, BoundsOf(*this));
  Impl->Bounds = TRect{Left, Top, Left + Width, Top + Height};
  InvalidateLogical(Form, BoundsOf(*this));
}

void TControl::SetPosition(std::int32_t Left, std::int32_t Top) {
  SetBounds(Left, Top, Impl->Bounds.Width(), Impl->Bounds.Height());
}

bool TControl::Visible() const { return Impl->Visible; }

void TControl::Show() {
  Impl->Visible = true;
  InvalidateLogical(FormOf(*this), BoundsOf(*this));
}

void TControl::Hide() {
  Impl->Visible = false;
  InvalidateLogical(FormOf(*this), BoundsOf(*this));
}

TPaintBox::TPaintBox(TForm& Owner) { Adopt(Owner, *this, TControlKind::PaintBox); }

void TPaintBox::Repaint() {
  const TForm::TImpl& Form = FormOf(*this);
  if (Form.Window == nullptr)
    return;
  const RECT Area = DeviceCover(Form, BoundsOf(*this));
  RedrawWindow(Form.Window, &Area, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

TLabel::TLabel(TForm& Owner) {
  Adopt(Owner, *this, TControlKind::Label);
  Native().AutoSize = AutoSize;
}

void TLabel::SetCaption(std::string_view Text) {
  InvalidateLogical(FormOf(*this), BoundsOf(*this));
  CaptionText = Text;
  // Lines separated by CR LF are lines to the Windows API as they are.
  Native().Text = Widened(Text);
  FitText();
}

void TLabel::SetColor(TColor Color) {
  Native().Background = Color;
  InvalidateLogical(FormOf(*this), BoundsOf(*this));
}

void TLabel::SetAutoSize(bool Value) {
  InvalidateLogical(FormOf(*this), BoundsOf(*this));
  AutoSize = Value;
  Native().AutoSize = Value;
  FitText();
}

void TLabel::SetFont(const TFont& Font) {
  InvalidateLogical(FormOf(*this), BoundsOf(*this));
  Native().Font = Font;
  FitText();
}

// The label's area follows its text: measured again when next asked for, and
// repainted.
void TLabel::FitText() {
  Native().TextSize.reset();
  InvalidateLogical(FormOf(*this), BoundsOf(*this));
}

TShape::TShape(TForm& Owner, TColor PenColor) : PenColor(PenColor) {
  Adopt(Owner, *this, TControlKind::Shape);
}

TMainMenu::TMainMenu(TForm&) : Impl(std::make_unique<TImpl>()) { Impl->Menu = CreateMenu(); }

TMainMenu::~TMainMenu() = default;

TMenuItem::TMenuItem(TForm& Owner, TMainMenu& Menu, std::string_view Caption, TShortCut ShortCut,
                     TNotifyEvent OnClick)
    : OnClick(std::move(OnClick)), Impl(std::make_unique<TImpl>()) {
  TForm::TImpl& Form = Owner.Native();
  Form.Items.push_back(this);
  Impl->Command = static_cast<WORD>(Form.Items.size());
  AppendMenuW(Menu.Native().Menu, MF_STRING, Impl->Command, Widened(Menu.WithAccessKey(Caption)).c_str());
  if (ShortCut != 0) {
    // A shortcut is a key of the window's accelerator table: it gives the
    // item's command, as a click on the item does.
    Form.ShortCuts.push_back(ACCEL{FVIRTKEY, static_cast<WORD>(ShortCut), Impl->Command});
    if (Form.Accelerators != nullptr)
      DestroyAcceleratorTable(Form.Accelerators);
    Form.Accelerators =
        CreateAcceleratorTableW(Form.ShortCuts.data(), static_cast<int>(Form.ShortCuts.size()));
  }
}

TMenuItem::~TMenuItem() = default;
