// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
#include "platform/backend.h"
#include "platform/shared/brushes.h"
#include "platform/win32/native.h"

#include <cmath>

// Converts text to UTF-16 and supplies the brushes, fonts, clips and repaint areas that the
// Windows backend draws with. Brushes are cached by colour for the whole process, fonts per form
// because their height follows the form's factor. Fills and clips take device pixels, while
// invalidation takes logical ones and converts them first. A brush or font that cannot be made
// ends the process.
std::wstring Widened(std::string_view Text) {
  if (Text.empty())
    return {};
  const int Size = static_cast<int>(Text.size());
  // The first call only counts UTF-16 units; with an explicit length no terminator is counted.
  // "Nächster Stein" is 15 bytes and gives 14 units.
  std::wstring Wide(static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, Text.data(), Size, nullptr, 0)),
                    L'\0');
  MultiByteToWideChar(CP_UTF8, 0, Text.data(), Size, Wide.data(), static_cast<int>(Wide.size()));
  return Wide;
}

// The program's colours are the Windows API's own: $00BBGGRR is a COLORREF.
HBRUSH SolidBrush(TColor Color) {
  static TBrushCache<HBRUSH> Made;
  return Made.Of(Color, [](TColor C) {
    const HBRUSH Brush = CreateSolidBrush(static_cast<COLORREF>(C));
    if (Brush == nullptr)
      CannotStart();
    return Brush;
  });
}

void FillDeviceRect(TDeviceContext& Dc, const TRect& Device, TColor Color) {
  if (Device.IsEmpty())
    return;
  const RECT Area{Device.Left, Device.Top, Device.Right, Device.Bottom};
  FillRect(Dc.Painter->Dc, &Area, SolidBrush(Color));
}

void PushClip(TDeviceContext& Dc, const TRect& Device) {
  // Saved before the clip narrows, so that PopClip can widen it again; the calls must pair up and
  // nest.
  SaveDC(Dc.Painter->Dc);
  IntersectClipRect(Dc.Painter->Dc, Device.Left, Device.Top, Device.Right, Device.Bottom);
}

// Undoes the latest save whole: objects and colours selected since PushClip revert too.
void PopClip(TDeviceContext& Dc) { RestoreDC(Dc.Painter->Dc, -1); }

RECT DeviceCover(const TForm::TImpl& Form, const TRect& Logical) {
  // The same grid as Paint composes with, so an invalidated area matches the pixels drawn.
  const TRect Device = TDeviceGrid(Form.Factor, Form.Factor, 0, 0).Cover(Logical);
  return RECT{Device.Left, Device.Top, Device.Right, Device.Bottom};
}

void InvalidateLogical(const TForm::TImpl& Form, const TRect& Logical) {
  if (Form.Window == nullptr || Logical.IsEmpty())
    return;
  const RECT Area = DeviceCover(Form, Logical);
  ::InvalidateRect(Form.Window, &Area, FALSE);
}

HFONT FontOf(TForm::TImpl& Form, const TFont& Font) {
  // Colour is not compared: DrawLabelText sets it on the device context, so fonts differing only
  // in colour share a handle.
  for (const TFontHandle& Made : Form.Fonts)
    if (Made.Font.Name == Font.Name && Made.Font.PixelHeight == Font.PixelHeight &&
        Made.Font.Bold == Font.Bold)
      return Made.Handle;
  // A negative height asks for the character height, without the internal
  // leading, as the font's size is given.
  const HFONT Handle =
      CreateFontW(-static_cast<int>(std::lround(Font.PixelHeight * Form.Factor)), 0, 0, 0,
                  Font.Bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, Widened(Font.Name).c_str());
  if (Handle == nullptr)
    CannotStart();
  // The form owns the handle, and DropFonts deletes it when the factor changes: 12 pixels at
  // factor 1.5 were made as -18.
  Form.Fonts.push_back({Font, Handle});
  return Handle;
}
