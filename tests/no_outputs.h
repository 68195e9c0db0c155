// Display outputs that ask for no repaint: for driving the rules alone.
#pragma once

#include "game/game.h"

class TNoOutputs : public TDisplayOutputs {
public:
  void InvalidatePieceArea(std::int32_t, std::int32_t) override {}
  void InvalidatePreview() override {}
  void InvalidateBoard() override {}
};
