// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// The one clock of the program: the tick count, the seed of the random
// numbers, and the wait of the game loop all come from it, so that a test
// can replace it and run the real loop on fake time.
#pragma once

#include <cstdint>

class TClock {
public:
  virtual ~TClock() = default;
  // Nanoseconds on a monotonic scale with an arbitrary origin.
  virtual std::uint64_t Nanoseconds() = 0;
  // Returns once a message is waiting or TimeoutMs have passed. It may handle
  // the messages that woke it; the caller processes whatever is left.
  virtual void WaitMessage(std::uint32_t TimeoutMs) = 0;
};

TClock& Clock();
// Replaces the clock; nullptr brings back the window system's (SystemClock,
// a backend's).
void SetClock(TClock* Replacement);
// The standard library's monotonic clock, for a backend without one of its
// own; the wait is the backend's.
class TSteadyClock : public TClock {
public:
  std::uint64_t Nanoseconds() override;
};
