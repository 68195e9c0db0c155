// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
#include "platform/backend.h"
#include "platform/win32/native.h"

namespace {

class TSystemClock final : public TClock {
public:
  // The system's tick count: its milliseconds truncated to 32 bits are
  // GetTickCount's own.
  std::uint64_t Nanoseconds() override { return GetTickCount64() * 1'000'000; }

  // Sleeps until input or a posted message arrives, or the time is up.
  void WaitMessage(std::uint32_t TimeoutMs) override {
    if (TimeoutMs > 0)
      MsgWaitForMultipleObjectsEx(0, nullptr, TimeoutMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
};

} // namespace

TClock& SystemClock() {
  static TSystemClock System;
  return System;
}
