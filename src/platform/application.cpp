// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
#include "platform/backend.h"
#include "platform/clock.h"

// Decides whether a new form must be made again at another factor, and passes waits on to the
// replaceable clock.
TApplication Application;

std::optional<double> TApplication::FactorToFit(TForm& Form) const {
  const std::optional<TScreenFacts> Facts = ScreenFacts(Form);
  if (!Facts || Facts->Factor <= 1 || FitsAt(Facts->Factor, Facts->Window, Facts->Area, Facts->MostFrame))
    return std::nullopt;
  // The leading :: reaches the free function, which the member of the same name would otherwise
  // hide.
  return ::FactorToFit(Facts->Factor, Facts->Window, Facts->Area, FrameExtents(Form));
}

void TApplication::WaitMessage(std::uint32_t TimeoutMs) { Clock().WaitMessage(TimeoutMs); }
