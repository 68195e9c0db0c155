// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// Run-time helpers: random numbers and decimal text.
#pragma once

#include <cstdint>
#include <string>

// Seeds the random numbers from the clock.
void Randomize();
// A uniformly distributed integer from 0 to Range - 1 (0 when Range < 1).
std::int32_t Random(std::int32_t Range);

std::string IntToStr(std::int64_t Value);
