// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
#include "platform/backend.h"

// Carries out a form's setters, closing and key handling on top of functions the backend supplies.
// A setter stores its value before it calls FormChanged, so that a backend reading the form there
// finds the new state. A request to close runs from CloseRequested through Dispatch and WndProc to
// Close, which lets an override of WndProc see it first.
bool PostMessageA(TForm* Window, std::uint32_t Msg, std::uintptr_t WParam, std::intptr_t LParam) {
  return Window != nullptr && PostToWindow(*Window, TMessage{Msg, WParam, LParam});
}

bool InvalidateRect(TForm* Window, const TRect* Rect, bool /*Erase*/) {
  if (Window == nullptr)
    return false;
  // An empty rectangle adds nothing to what waits for the paint.
  if (Rect != nullptr && Rect->IsEmpty())
    return true;
  return InvalidateClient(*Window, Rect);
}

void TForm::SetFixedClientSize(std::int32_t Width, std::int32_t Height) {
  Client = TSize{Width, Height};
  FormChanged(*this, TFormChange::ClientSize);
}

void TForm::SetColor(TColor Color) {
  Background = Color;
  FormChanged(*this, TFormChange::Color);
}

void TForm::SetFont(const TFont& Font) {
  ClientFont = Font;
  FormChanged(*this, TFormChange::Font);
  // Told only after ClientFont is stored, so a label that looks up the form's font finds the new
  // one.
  for (TControl* Control : Children)
    if (Control->Kind() == TControlKind::Label)
      static_cast<TLabel*>(Control)->FormFontChanged();
}

void TForm::SetMenu(TMainMenu& Menu) {
  MainMenu = &Menu;
  FormChanged(*this, TFormChange::Menu);
}

void TForm::Created() {
  if (OnCreate)
    OnCreate(this);
}

void TForm::Close() {
  if (OnClose)
    OnClose(this);
  CloseWindow(*this);
  if (Application.MainForm() == this)
    Application.Terminate();
}

bool TForm::KeyDown(std::uint16_t Key, TShiftState Shift) {
  if (Key == 0 || !OnKeyDown)
    return false;
  // The handler changes this function's own copy of Key. A zero left there means consumed, which
  // is why a zero on entry is turned away above.
  OnKeyDown(this, Key, Shift);
  return Key == 0;
}

void TForm::CloseRequested() {
  TMessage Message{WM_CLOSE, 0, 0};
  Dispatch(Message);
}

void TForm::WndProc(TMessage& Message) {
  if (Message.Msg == WM_CLOSE)
    Close();
}

void CentreOnWorkArea(TForm& Form) {
  const TRect Frame = FrameOf(Form);
  MoveFrame(Form, FrameCentredOn(WorkArea(Form), TSize{Frame.Width(), Frame.Height()}));
}

void KeepOnWorkArea(TForm& Form, const TRect& Area) { MoveFrame(Form, FrameKeptOn(Area, FrameOf(Form))); }
