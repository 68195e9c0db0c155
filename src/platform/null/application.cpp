// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/null/native.h"

#include <chrono>
#include <thread>

namespace {

// Runs the application without a window system, from a queue the program fills itself.
// PostToWindow and PostKey add entries, ProcessMessages hands them to Deliver and then paints the
// main form, and Run repeats this until termination or an empty queue. Posted and delivered
// messages are also recorded; keys are not.
class TNullClock final : public TClock {
public:
  std::uint64_t Nanoseconds() override { return SteadyNanoseconds(); }
  // Nothing comes from outside: only what the program queued itself wakes it.
  void WaitMessage(std::uint32_t TimeoutMs) override {
    // With something queued it returns at once; otherwise it sleeps for the full timeout.
    if (Application.Native().Queue.Empty())
      std::this_thread::sleep_for(std::chrono::milliseconds(TimeoutMs));
  }
};

void Deliver(const TQueued& Entry) {
  if (Entry.Kind == TQueuedKind::Key) {
    PressKey(*Entry.Form, Entry.Key, Entry.Shift);
    return;
  }
  // The window procedure may change its message, so it gets a copy, recorded beforehand as it was
  // queued.
  TMessage Message = Entry.Message;
  Recorded().Delivered.push_back(Message);
  Entry.Form->Dispatch(Message);
}

} // namespace

TClock& SystemClock() {
  static TNullClock Null;
  return Null;
}

TApplication::TApplication() : Impl(std::make_unique<TImpl>()) {}
TApplication::~TApplication() = default;

// Clears the flag of an earlier Terminate, which would keep Run from entering its loop.
void TApplication::Initialize() { Impl->Terminated = false; }

void TApplication::ScaleTo(double Factor) { NullScreen().ScaledTo.push_back(Factor); }

// Until the application terminates or nothing is left that could arrive.
int TApplication::Run() {
  if (Main)
    ShowForm(*Main);
  while (!Impl->Terminated && !Impl->Queue.Empty())
    ProcessMessages();
  Shutdown();
  return 0;
}

void TApplication::ProcessMessages() {
  // Messages go first, so that the areas they invalidate are joined into one paint.
  Impl->Queue.DeliverWaiting(Deliver);
  if (Main)
    PaintWaiting(*Main);
}

void TApplication::Terminate() { Impl->Terminated = true; }

void TApplication::Shutdown() {
  // The form goes while the queue still exists, because its destructor removes its own entries
  // from it.
  Main.reset();
  Impl->Queue.Clear();
}

bool PostToWindow(TForm& Form, const TMessage& Message) {
  Recorded().Posted.push_back(Message);
  Application.Native().Queue.Post(Form, Message);
  return true;
}

void PostKey(TForm& Form, std::uint16_t Key, TShiftState Shift) {
  Application.Native().Queue.PostKey(Form, Key, Shift);
}
