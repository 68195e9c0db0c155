// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// Set-ups and checks on a game's plain data, for the rules' tests, the
// fuzzer, the benchmarks and the window tests alike: no toolkit, no test
// framework.
#pragma once

#include "game/game.h"

#include <cstdint>

// Display outputs that ask for no repaint: for driving the rules alone.
class TNoOutputs : public TDisplayOutputs {
public:
  void InvalidatePieceArea(std::int32_t, std::int32_t) override {}
  void InvalidatePreview() override {}
  void InvalidateBoard() override {}
};

// The moving piece as given, not yet written into the board: where the next
// move will write it.
inline void SetPiece(TGame& Game, std::int32_t Shape, std::int32_t Rotation, std::int32_t Row,
                     std::int32_t Col, std::int32_t Color) {
  Game.CurShape = Shape;
  Game.CurRotation = Rotation;
  Game.CurColor = Color;
  Game.PieceRow = Row;
  Game.PieceCol = Col;
}

// Every cell of the board that holds something, the hidden rows included.
inline std::int32_t CountBlocks(const TGame& Game) {
  std::int32_t Blocks = 0;
  for (std::int32_t Row = -HiddenRows; Row < RowCount; ++Row)
    for (std::int32_t Col = 0; Col < ColCount; ++Col)
      Blocks += Game.Board(Row, Col) != 0 ? 1 : 0;
  return Blocks;
}

// Whether every cell of the moving piece lies on the board and holds the
// piece's colour.
inline bool PieceWritten(const TGame& Game) {
  const TShapeCells& Cells = Shapes[Game.CurShape][Game.CurRotation];
  for (std::int32_t i = 0; i < PreviewSize; ++i)
    for (std::int32_t j = 0; j < PreviewSize; ++j) {
      if (Cells[i][j] == 0)
        continue;
      const std::int32_t Row = Game.PieceRow + i, Col = Game.PieceCol + j;
      if (Row < -HiddenRows || Row >= RowCount || Col < 0 || Col >= ColCount ||
          Game.Board(Row, Col) != Game.CurColor)
        return false;
    }
  return true;
}
