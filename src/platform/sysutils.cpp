// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
#include "platform/sysutils.h"

#include "platform/clock.h"

#include <random>

namespace {
// Keeps the one engine that Randomize seeds and Random draws from; until Randomize runs, it has
// its default seed and gives the same sequence in every run. Seed and tick count both come from
// Clock().
std::mt19937_64& Generator() {
  static std::mt19937_64 Engine;
  return Engine;
}
} // namespace

std::uint32_t GetTickCount() { return static_cast<std::uint32_t>(Clock().Nanoseconds() / 1'000'000); }

void Randomize() { Generator().seed(Clock().Nanoseconds()); }

std::int32_t Random(std::int32_t Range) {
  if (Range < 1)
    return 0;
  return std::uniform_int_distribution<std::int32_t>(0, Range - 1)(Generator());
}

std::string IntToStr(std::int64_t Value) { return std::to_string(Value); }
