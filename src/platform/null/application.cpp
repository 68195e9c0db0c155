// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/null/native.h"

#include <chrono>
#include <thread>

namespace {

class TNullClock final : public TClock {
public:
  std::uint64_t Nanoseconds() override { return SteadyNanoseconds(); }
  // Nothing comes from outside: only what the program queued itself wakes it.
  void WaitMessage(std::uint32_t TimeoutMs) override {
    if (Application.Native().Queue.empty())
      std::this_thread::sleep_for(std::chrono::milliseconds(TimeoutMs));
  }
};

void Deliver(const TQueued& Entry) {
  if (Entry.IsKey) {
    PressKey(*Entry.Form, Entry.Key, Entry.Shift);
    return;
  }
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

void TApplication::Initialize() { Impl->Terminated = false; }

void TApplication::ScaleTo(double Factor) { NullScreen().ScaledTo.push_back(Factor); }

void Enqueue(TQueued Entry) {
  TApplication::TImpl& App = Application.Native();
  Entry.Serial = ++App.Queued;
  App.Queue.push_back(Entry);
}

// Until the application terminates or nothing is left that could arrive.
int TApplication::Run() {
  if (Main)
    ShowForm(*Main);
  while (!Impl->Terminated && !Impl->Queue.empty())
    ProcessMessages();
  Shutdown();
  return 0;
}

// The messages waiting when it is called, not those queued while they are
// handled, as on the desktops; a game loop inside one pumps the rest itself.
void TApplication::ProcessMessages() {
  const std::uint64_t Last = Impl->Queued;
  while (!Impl->Queue.empty() && Impl->Queue.front().Serial <= Last) {
    const TQueued Next = Impl->Queue.front();
    Impl->Queue.pop_front();
    Deliver(Next);
  }
  if (Main)
    PaintWaiting(*Main);
}

void TApplication::Terminate() { Impl->Terminated = true; }

void TApplication::Shutdown() {
  Main.reset();
  Impl->Queue.clear();
}

bool PostToWindow(TForm& Form, const TMessage& Message) {
  Recorded().Posted.push_back(Message);
  TQueued Entry;
  Entry.Form = &Form;
  Entry.Message = Message;
  Enqueue(Entry);
  return true;
}

void PostKey(TForm& Form, std::uint16_t Key, TShiftState Shift) {
  TQueued Entry;
  Entry.Form = &Form;
  Entry.IsKey = true;
  Entry.Key = Key;
  Entry.Shift = Shift;
  Enqueue(Entry);
}
