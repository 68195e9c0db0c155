// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
#include "platform/backend.h"
#include "platform/null/native.h"

#include <chrono>
#include <thread>

namespace {

class TNullClock final : public TSteadyClock {
public:
  // Nothing comes from outside: only what the program queued itself wakes it.
  void WaitMessage(std::uint32_t TimeoutMs) override {
    if (Application.Native().Queue.Empty())
      std::this_thread::sleep_for(std::chrono::milliseconds(TimeoutMs));
  }
};

} // namespace

TClock& SystemClock() {
  static TNullClock Null;
  return Null;
}

void StartSystem() {}
void EndSystem() {}

// Only what the program queued itself can arrive.
bool AwaitInput() { return !Application.Native().Queue.Empty(); }
void TakeInput(TForm&) {}

void TApplication::ScaleTo(double Factor) { NullScreen().ScaledTo.push_back(Factor); }

void PostKey(TForm& Form, std::uint16_t Key, TShiftState Shift) {
  Application.Native().Queue.PostKey(Form, Key, Shift);
}
