// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// Run-time helpers: the tick count, random numbers and decimal text.
#pragma once

#include <cstdint>
#include <string>

// Milliseconds of the clock, truncated to 32 bits: wraps about every 49.7 days.
std::uint32_t GetTickCount();

// Seeds the random numbers from the clock.
void Randomize();
// A uniformly distributed integer from 0 to Range - 1 (0 when Range < 1).
std::int32_t Random(std::int32_t Range);

std::string IntToStr(std::int64_t Value);
