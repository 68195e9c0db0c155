// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
#include "platform/clock.h"
#include "platform/backend.h"

#include <chrono>

namespace {
// Hands out the program's clock: the replacement while one is set, else the backend's. The pointer
// is not owned, so a replacement must stay alive until it is unset.
TClock* Replaced = nullptr;
} // namespace

TClock& Clock() { return Replaced != nullptr ? *Replaced : SystemClock(); }

void SetClock(TClock* Replacement) { Replaced = Replacement; }

std::uint64_t TSteadyClock::Nanoseconds() {
  const auto Since = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(Since).count());
}
