// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// A clock for the real game loop on fake time: waiting advances the time to
// the deadline, or to the next scripted action, and runs that action.
#pragma once

#include "platform/clock.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>

class TFakeClock final : public TClock {
public:
  // A bound on the fake time a test may run for, so a loop that never ends
  // fails the test instead of hanging it.
  static constexpr std::uint64_t Horizon = 10ull * 3600 * 1000;

  explicit TFakeClock(std::uint64_t StartMs = 0) : NowMs(StartMs), StartMs(StartMs) {}

  std::uint64_t Nanoseconds() override { return NowMs * 1'000'000; }

  void WaitMessage(std::uint32_t TimeoutMs) override {
    NoteStackDepth();
    const std::uint64_t Deadline = NowMs + TimeoutMs;
    if (!Script.empty() && Script.begin()->first <= Deadline) {
      auto Next = Script.begin();
      NowMs = std::max(NowMs, Next->first);
      auto Action = std::move(Next->second);
      Script.erase(Next);
      Action();
    } else {
      NowMs = Deadline;
    }
    if (NowMs - StartMs > Horizon)
      OnHorizon();
  }

  // Runs Action when the fake time reaches AtMs (milliseconds from the start).
  void At(std::uint64_t AtMs, std::function<void()> Action) {
    Script.emplace(StartMs + AtMs, std::move(Action));
  }
  std::uint64_t Elapsed() const { return NowMs - StartMs; }

  // How far apart, in bytes, the shallowest and the deepest stack frame of a
  // wait lie: nested game loops make it grow.
  std::uintptr_t StackSpread() const { return Deepest == 0 ? 0 : Shallowest - Deepest; }

  std::function<void()> OnHorizon = [] {};

private:
  void NoteStackDepth() {
    const auto Frame = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    Deepest = Deepest == 0 ? Frame : std::min(Deepest, Frame);
    Shallowest = std::max(Shallowest, Frame);
  }

  std::uintptr_t Deepest = 0;
  std::uintptr_t Shallowest = 0;
  std::uint64_t NowMs;
  std::uint64_t StartMs;
  std::multimap<std::uint64_t, std::function<void()>> Script;
};
