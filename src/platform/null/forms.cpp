// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
#include "platform/backend.h"
#include "platform/null/native.h"

#include <algorithm>
#include <cctype>

namespace {

// Keeps a form's window state in memory and paints into a record. Changes to the form or its
// controls widen one Invalid rectangle, which PaintWaiting takes, clears and redraws once the form
// is shown. Keys try the menu's access keys before the form. The frame is worked out from a stored
// corner, the client size and the extents set in NullScreen.
TRect WholeClient(const TForm& Form) {
  return TRect{0, 0, Form.ClientSize().Width, Form.ClientSize().Height};
}

void AddToPaint(TForm& Form, const TRect& Area) {
  TRect& Invalid = Form.Native().Invalid;
  UnionRect(Invalid, Invalid, Area);
}

// The letter or digit after the caption's single '&'.
char AccessKeyOf(const std::string& Caption) {
  for (std::size_t i = 0; i + 1 < Caption.size(); ++i) {
    if (Caption[i] != '&')
      continue;
    // Upper case, to compare equal with the key code of a letter.
    if (Caption[i + 1] != '&')
      return static_cast<char>(std::toupper(static_cast<unsigned char>(Caption[i + 1])));
    // A doubled '&' is a literal one, so its second half is skipped too: "R&&D &Go" gives 'G',
    // where otherwise the D would be taken.
    ++i;
  }
  return 0;
}

// With Alt alone, the item whose access key Key is.
TMenuItem* AccessKeyItem(const TForm& Form, std::uint16_t Key, TShiftState Shift) {
  // Key 0 is refused because AccessKeyOf returns 0 for a caption without a mark, which would then
  // match. Alt together with Ctrl or Shift does not count.
  if (Form.Menu() == nullptr || Key == 0 || Shift != ssAlt)
    return nullptr;
  for (TMenuItem* Item : Form.Menu()->Items())
    if (AccessKeyOf(Item->Caption) == Key)
      return Item;
  return nullptr;
}

} // namespace

TNullRecord& Recorded() {
  static TNullRecord Record;
  return Record;
}

// Assigns into the one static record, so references from Recorded stay valid but see it emptied.
void ForgetRecorded() { Recorded() = TNullRecord{}; }

TForm::TForm() : Impl(std::make_unique<TImpl>()) {}

// What was queued for the form goes with it, as its window's messages do.
TForm::~TForm() { Application.Native().Queue.Forget(*this); }

void TForm::SetCaption(std::string_view Text) { Impl->Caption = Text; }

void TForm::SetIcon() {}

// Whatever changed, the whole client area is repainted, at the size the form has by now.
void FormChanged(TForm& Form, TFormChange) { AddToPaint(Form, WholeClient(Form)); }

bool InvalidateClient(TForm& Form, const TRect* Area) {
  const TRect Asked = Area != nullptr ? *Area : WholeClient(Form);
  Recorded().Invalidated.push_back(Asked);
  AddToPaint(Form, Asked);
  return true;
}

// Both places are needed: a control that moved or shrank uncovers part of its old bounds.
void ControlChanged(TControl& Control, const TRect& Before) {
  AddToPaint(Control.Owner(), Before);
  AddToPaint(Control.Owner(), Control.Bounds());
}

// At one device pixel to a logical one, every control that meets the area in
// creation order over the form's colour.
void PaintWaiting(TForm& Form) {
  const TRect Area = Form.Native().Invalid;
  if (Area.IsEmpty() || !Form.Native().Shown)
    return;
  // Cleared before drawing, so that an area invalidated during the paint waits for the next one
  // instead of being lost.
  SetRectEmpty(Form.Native().Invalid);
  TNullRecord& Record = Recorded();
  Record.Fills.clear();
  Record.Texts.clear();
  ++Record.Paints;
  TNativePainter Surface{Record};
  TDeviceContext Whole{&Surface, TDeviceGrid()};
  FillDeviceRect(Whole, Area, Form.Color());
  for (TControl* Control : Form.Controls()) {
    const TRect Bounds = Control->Bounds();
    // Right and Bottom are exclusive, so a control that merely touches the area is left out.
    if (!Control->Visible() || Bounds.Right <= Area.Left || Bounds.Left >= Area.Right ||
        Bounds.Bottom <= Area.Top || Bounds.Top >= Area.Bottom)
      continue;
    // The origin is the control's corner, which lets it draw from 0, 0.
    TDeviceContext Dc{&Surface, TDeviceGrid(1, 1, Bounds.Left, Bounds.Top)};
    PaintControl(*Control, Dc);
  }
}

void PressKey(TForm& Form, std::uint16_t Key, TShiftState Shift) {
  if (TMenuItem* Item = AccessKeyItem(Form, Key, Shift))
    Item->Click();
  else
    DeliverKey(Form, Key, Shift);
}

void RequestClose(TForm& Form) { Form.CloseRequested(); }

void ShowForm(TForm& Form) {
  Form.Native().Shown = true;
  AddToPaint(Form, WholeClient(Form));
}

bool IsShown(const TForm& Form) { return Form.Native().Shown; }

// Only hides the form; the object lives on, and PaintWaiting draws nothing for it until it is
// shown again.
void CloseWindow(TForm& Form) { Form.Native().Shown = false; }

TNullScreen& NullScreen() {
  static TNullScreen Screen;
  return Screen;
}

TRect FrameOf(const TForm& Form) {
  const TFrameExtents& Frame = NullScreen().Frame;
  const TForm::TImpl& Native = Form.Native();
  // With the corner at 10, a client 300 wide and 4 of frame on either side, Right is 10 + 4 + 300
  // + 4 = 318.
  return TRect{Native.Left, Native.Top, Native.Left + Frame.Left + Form.ClientSize().Width + Frame.Right,
               Native.Top + Frame.Top + Form.ClientSize().Height + Frame.Bottom};
}

// Without a work area of its own the screen holds the frame where it is.
TRect WorkArea(const TForm& Form) {
  // Centring a frame within itself leaves it in place.
  return NullScreen().WorkArea.IsEmpty() ? FrameOf(Form) : NullScreen().WorkArea;
}

// Place's size is not used, as FrameOf derives it from the client size.
void MoveFrame(TForm& Form, const TRect& Place) {
  Form.Native().Left = Place.Left;
  Form.Native().Top = Place.Top;
}

std::optional<TScreenFacts> ScreenFacts(TForm&) { return NullScreen().Facts; }

TFrameExtents FrameExtents(const TForm&) {
  // Counted so that a test can tell whether the frame was asked for.
  ++NullScreen().FramesAsked;
  return NullScreen().Frame;
}
