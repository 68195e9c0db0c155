// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// One native brush per colour, made on first use and kept for the program's
// life, so that a paint makes none.
#pragma once

#include "platform/graphics.h"

#include <deque>

template <typename TBrush> class TBrushCache {
public:
  // A deque never moves what it holds when it grows: a brush handed out stays
  // good while later colours are added, as a bump edge holds two at once.
  template <typename FMake> const TBrush& Of(TColor Color, FMake Make) {
    for (const TEntry& Entry : Made)
      if (Entry.Color == Color)
        return Entry.Brush;
    Made.push_back({Color, Make(Color)});
    return Made.back().Brush;
  }

private:
  struct TEntry {
    TColor Color;
    TBrush Brush;
  };
  std::deque<TEntry> Made;
};
