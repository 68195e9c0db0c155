// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// Compiled with each backend that keeps its own queue, whose folder is on its
// include path, so that "native.h" is that backend's.
#include "platform/shared/queued_loop.h"

#include "native.h"

namespace {

TRect WholeClient(const TForm& Form) {
  return TRect{0, 0, Form.ClientSize().Width, Form.ClientSize().Height};
}

void Deliver(const TQueued& Entry) {
  TForm& Form = *Entry.Form;
  switch (Entry.Kind) {
  case TQueuedKind::Message: {
    TMessage Message = Entry.Message;
    Form.Dispatch(Message);
    break;
  }
  case TQueuedKind::Key:
    DeliverKey(Form, Entry.Key, Entry.Shift);
    break;
  case TQueuedKind::Click:
    if (Form.Menu() != nullptr && Entry.Item < Form.Menu()->Items().size())
      Form.Menu()->Items()[Entry.Item]->Click();
    break;
  case TQueuedKind::Rescale:
    LayOut(Form);
    break;
  }
}

} // namespace

void TApplication::Initialize() {
  Impl->Terminated = false;
  StartSystem();
}

// Until the application terminates or nothing is left that could arrive.
int TApplication::Run() {
  if (Main)
    ShowForm(*Main);
  while (!Impl->Terminated && AwaitInput())
    ProcessMessages();
  Shutdown();
  return 0;
}

void TApplication::ProcessMessages() {
  if (Main)
    TakeInput(*Main);
  Impl->Queue.DeliverWaiting(Deliver);
  if (Main)
    PaintWaiting(*Main);
}

void TApplication::Terminate() { Impl->Terminated = true; }

void TApplication::Shutdown() {
  Main.reset();
  Impl->Queue.Clear();
  EndSystem();
}

TForm::TForm() : Impl(std::make_unique<TImpl>()) {}

// What was queued for the form goes with it, as its window's messages do.
TForm::~TForm() { Application.Native().Queue.Forget(*this); }

bool PostToWindow(TForm& Form, const TMessage& Message) {
  Application.Native().Queue.Post(Form, Message);
  return true;
}

void AddToPaint(TForm& Form, const TRect& Area) {
  TRect& Invalid = Form.Native().Invalid;
  UnionRect(Invalid, Invalid, Area);
}

void ShowForm(TForm& Form) {
  Form.Native().Shown = true;
  LayOut(Form);
  AddToPaint(Form, WholeClient(Form));
}

void PaintWaiting(TForm& Form) {
  TQueuedForm& Native = Form.Native();
  const TRect Area = Native.Invalid;
  if (Area.IsEmpty() || !Native.Shown)
    return;
  SetRectEmpty(Native.Invalid);
  PaintArea(Form, Area);
}

void PaintNow(TPaintBox& Box) {
  AddToPaint(Box.Owner(), Box.Bounds());
  PaintWaiting(Box.Owner());
}

void CloseWindow(TForm& Form) { Form.Native().Shown = false; }
