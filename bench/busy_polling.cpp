// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// Linked into the game: before the program starts, it replaces the clock with
// one whose wait returns at once, so the game loop polls without rest. The
// baseline of the idle-cost figure, never a setting of the program.
#include "platform/clock.h"

namespace {

class TNeverWaitingClock final : public TClock {
public:
  explicit TNeverWaitingClock(TClock& Real) : Real(Real) {}
  std::uint64_t Nanoseconds() override { return Real.Nanoseconds(); }
  void WaitMessage(std::uint32_t /*TimeoutMs*/) override {}

private:
  TClock& Real;
};

const bool Installed = [] {
  static TNeverWaitingClock NeverWaiting(Clock());
  SetClock(&NeverWaiting);
  return true;
}();

} // namespace
