// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
#include "platform/clock.h"

namespace {
TClock* Replaced = nullptr;
} // namespace

TClock& Clock() { return Replaced != nullptr ? *Replaced : SystemClock(); }

void SetClock(TClock* Replacement) { Replaced = Replacement; }
