// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// The window on the null backend, as its tests find it: a game that ends at
// its next landing, and the check that a game holds together.
#pragma once

#include "board_fixture.h"
#include "platform/null/native.h"

#include <gtest/gtest.h>

#include <cstdint>

class CommandTest : public BoardTest {
protected:
  // The state between two passes of the loop: landings are handled, the
  // hidden rows hold nothing but the moving piece, no row is full of settled
  // blocks, and every cell holds a colour or nothing.
  void ExpectConsistent(std::int64_t Event) {
    const TShapeCells& Cells = Shapes[Board->CurShape][Board->CurRotation];
    auto InPiece = [&](std::int32_t Row, std::int32_t Col) {
      const std::int32_t i = Row - Board->PieceRow, j = Col - Board->PieceCol;
      return i >= 0 && i < PreviewSize && j >= 0 && j < PreviewSize && Cells[i][j] == 1;
    };
    ASSERT_GE(Board->PieceRow, -HiddenRows) << Event;
    ASSERT_GE(Board->PieceCol, 0) << Event;
    for (std::int32_t Row = -HiddenRows; Row < RowCount; ++Row) {
      std::int32_t Settled = 0; // blocks that are not the moving piece's
      for (std::int32_t Col = 0; Col < ColCount; ++Col) {
        const std::int32_t Value = Board->Board(Row, Col);
        ASSERT_TRUE(Value >= 0 && Value <= ColorCount) << Event;
        if (Value == 0 || InPiece(Row, Col))
          continue;
        ++Settled;
        ASSERT_GE(Row, 0) << "a stray block in the hidden rows, event " << Event;
      }
      // A moving piece may complete a row it is passing through; settled
      // blocks alone never fill one.
      if (!Board->GameOver) {
        ASSERT_LT(Settled, ColCount) << "a full row left standing, event " << Event;
      }
    }
    if (!Board->GameOver) {
      ASSERT_FALSE(Board->Landed) << "a landing left unhandled, event " << Event;
    }
    ASSERT_EQ(Board->GameOver, Board->L4->Visible() && !StopRequested) << Event;
    ASSERT_TRUE(Board->DropDelay >= 25 && Board->DropDelay <= 400) << Event;
  }
};
