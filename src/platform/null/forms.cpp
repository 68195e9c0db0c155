// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
#include "platform/backend.h"
#include "platform/null/native.h"

namespace {

// Plays the window's part without a window system. Changes to a form or its controls and requests
// to repaint go to AddToPaint; PaintArea runs the shared ComposePaint on a painter that writes
// into the record. The geometry functions answer from the form's stored corner and from the values
// set in NullScreen. The record and the screen are single objects for the whole process, shared by
// all forms.
TRect WholeClient(const TForm& Form) {
  return TRect{0, 0, Form.ClientSize().Width, Form.ClientSize().Height};
}

} // namespace

TNullRecord& Recorded() {
  static TNullRecord Record;
  return Record;
}

// NullScreen is left as it is, so its settings and counts outlast this.
void ForgetRecorded() { Recorded() = TNullRecord{}; }

void TForm::SetCaption(std::string_view Text) { Impl->Caption = Text; }

void TForm::SetIcon() {}

// Repaints the client area for every kind of change, but leaves Invalidated alone, which only
// InvalidateClient fills.
void FormChanged(TForm& Form, TFormChange) { AddToPaint(Form, WholeClient(Form)); }

bool InvalidateClient(TForm& Form, const TRect* Area) {
  const TRect Asked = Area != nullptr ? *Area : WholeClient(Form);
  Recorded().Invalidated.push_back(Asked);
  AddToPaint(Form, Asked);
  return true;
}

void ControlChanged(TControl& Control, const TRect& Before) {
  // The old place needs repainting too, or a control that moved or shrank would stay visible
  // there.
  AddToPaint(Control.Owner(), Before);
  AddToPaint(Control.Owner(), Control.Bounds());
}

// At one device pixel to a logical one.
void PaintArea(TForm& Form, const TRect& Area) {
  TNullRecord& Record = Recorded();
  // Fills and texts are dropped before each paint, while Paints keeps counting until
  // ForgetRecorded.
  Record.Fills.clear();
  Record.Texts.clear();
  ++Record.Paints;
  TNativePainter Surface{Record};
  ComposePaint(Form, Surface, TDeviceGrid(), Area);
}

void LayOut(TForm&) {}

void PressKey(TForm& Form, std::uint16_t Key, TShiftState Shift) { DeliverKey(Form, Key, Shift); }

void RequestClose(TForm& Form) { Form.CloseRequested(); }

bool IsShown(const TForm& Form) { return Form.Native().Shown; }

TNullScreen& NullScreen() {
  static TNullScreen Screen;
  return Screen;
}

// With the corner at (10,20), a 300 by 200 client and extents of 4 left, 30 top, 4 right and 4
// bottom, the frame is (10,20,318,254).
TRect FrameOf(const TForm& Form) {
  const TFrameExtents& Frame = NullScreen().Frame;
  const TForm::TImpl& Native = Form.Native();
  return TRect{Native.Left, Native.Top, Native.Left + Frame.Left + Form.ClientSize().Width + Frame.Right,
               Native.Top + Frame.Top + Form.ClientSize().Height + Frame.Bottom};
}

// Without a work area of its own the screen holds the frame where it is.
TRect WorkArea(const TForm& Form) {
  return NullScreen().WorkArea.IsEmpty() ? FrameOf(Form) : NullScreen().WorkArea;
}

// Only the corner is taken from Place; the size still follows from the client size and the
// extents.
void MoveFrame(TForm& Form, const TRect& Place) {
  Form.Native().Left = Place.Left;
  Form.Native().Top = Place.Top;
}

std::optional<TScreenFacts> ScreenFacts(TForm&) { return NullScreen().Facts; }

TFrameExtents FrameExtents(const TForm&) {
  ++NullScreen().FramesAsked;
  return NullScreen().Frame;
}
