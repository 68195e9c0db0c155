// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// The real game loop on fake time: drops, landings, the end of a game.
#include "board_fixture.h"
#include "platform/null/native.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

using LoopTest = BoardTest;

TEST_F(LoopTest, DropsComeAtTheFirstTickPastTheDelayAndKeepTheirRhythm) {
  Clock.At(0, [&] { SetPiece(0, 0, -4, 5); });
  Clock.At(400 * 6 + 50, [] { StopRequested = true; });
  RunGame();
  EXPECT_FALSE(Board->GameOver);
  EXPECT_EQ(Board->DropTicks(), (std::vector<std::uint32_t>{802, 1203, 1604, 2005, 2406}));
  ASSERT_GE(Board->PieceRepaints.size(), 1u);
  EXPECT_EQ(Board->PieceRepaints[0].Tick, 401u) << "the first drop writes the piece at row -3";
  EXPECT_EQ(Board->PieceRepaints[0].Row, -3);
}

// The loop wakes for messages too, not only for its timer: woken at exactly
// the delay it lets the piece be, and drops it at the tick after.
TEST_F(LoopTest, AWakeAtExactlyTheDelayBringsNoDropYet) {
  Clock.At(0, [&] { SetPiece(0, 0, -4, 5); });
  Clock.At(400, [] {});
  Clock.At(450, [] { StopRequested = true; });
  RunGame();
  std::vector<std::uint32_t> Moves;
  for (const auto& Repaint : Board->PieceRepaints)
    Moves.push_back(Repaint.Tick);
  EXPECT_EQ(Moves, (std::vector<std::uint32_t>{401}));
}

TEST_F(LoopTest, DropsFollowTheDelayAfterALevelChange) {
  Clock.At(0, [&] {
    FillRow(19, 0);
    Board->Score = 490;
    SetPiece(0, 0, 15, 0); // lands in column 0 and completes row 19
  });
  Clock.At(3000, [] { StopRequested = true; });
  RunGame();
  EXPECT_EQ(Board->Score, 500);
  EXPECT_EQ(Board->Level, 1);
  EXPECT_EQ(Board->DropDelay, 375u);
  EXPECT_EQ(Board->L9->Caption(), "500");
  EXPECT_EQ(Board->L8->Caption(), "1");
  EXPECT_EQ(Board->L7->Caption(), "1");
  EXPECT_EQ(Board->BoardRepaints, 1);
  // Row 16 at 401, the landing at 802, then the next piece every 376 ms.
  const std::vector<std::uint32_t> Drops = Board->DropTicks();
  ASSERT_GE(Drops.size(), 3u);
  EXPECT_EQ(Drops[0], 802u + 2 * 376);
  EXPECT_EQ(Drops[1], 802u + 3 * 376);
  EXPECT_EQ(Drops[2], 802u + 4 * 376);
}

TEST_F(LoopTest, AKeyDownDoesNotResetTheDropTimer) {
  Clock.At(0, [&] { SetPiece(6, 0, 2, 4); });
  Clock.At(600, [&] { PressKey(*Board, VK_DOWN); });
  Clock.At(1300, [] { StopRequested = true; });
  RunGame();
  std::vector<std::uint32_t> Moves;
  for (const auto& Repaint : Board->PieceRepaints)
    Moves.push_back(Repaint.Tick);
  EXPECT_EQ(Moves, (std::vector<std::uint32_t>{401, 600, 802, 1203}));
  EXPECT_EQ(Board->PieceRow, 6);
}

TEST_F(LoopTest, ALandingAboveTheFieldEndsTheGameAndClearsNothing) {
  Clock.At(0, [&] {
    FillRow(19);
    for (std::int32_t Row = 0; Row < RowCount; ++Row)
      Board->Board(Row, 5) = 3;
    SetPiece(0, 0, -4, 5);
  });
  RunGame();
  EXPECT_TRUE(Board->GameOver);
  EXPECT_FALSE(!Board->L4->Visible());
  EXPECT_EQ(Clock.Elapsed(), 401u);
  EXPECT_EQ(Board->Board(19, 0), 1) << "the full row stays";
  EXPECT_EQ(Board->Board(-1, 5), 2) << "the piece stays where it came to rest";
  EXPECT_EQ(Board->L9->Caption(), "0");
}

// Whether a landing ends the game depends on the row of the piece's grid, not
// on where its cells are: the bar lying flat in rotation 3 has its cells in
// the grid's second row, so with its grid at row -1 all of them show in row 0.
struct TLandingRowCase {
  const char* Name;
  std::int32_t Shape, Rotation, GridRow;
  bool WantGameOver;
  friend void PrintTo(const TLandingRowCase& C, std::ostream* Out) { *Out << C.Name; }
};

class LandingRowTest : public LoopTest, public testing::WithParamInterface<TLandingRowCase> {};

TEST_P(LandingRowTest, EndsTheGameExactlyWhenTheGridStartsAboveTheField) {
  const TLandingRowCase& C = GetParam();
  const TShapeCells& Cells = Shapes[C.Shape][C.Rotation];
  Clock.At(0, [&] {
    // A floor right under the piece, one column short of a full row.
    std::int32_t Lowest = 0;
    for (std::int32_t i = 0; i < PreviewSize; ++i)
      for (std::int32_t j = 0; j < PreviewSize; ++j)
        if (Cells[i][j] == 1)
          Lowest = std::max(Lowest, i);
    FillRow(C.GridRow + Lowest + 1, ColCount - 1);
    SetPiece(C.Shape, C.Rotation, C.GridRow, 0);
  });
  Clock.At(600, [] { StopRequested = true; });
  RunGame();
  EXPECT_EQ(Board->GameOver, C.WantGameOver);
  EXPECT_EQ(!Board->L4->Visible(), !C.WantGameOver);
  for (std::int32_t i = 0; i < PreviewSize; ++i)
    for (std::int32_t j = 0; j < PreviewSize; ++j)
      if (Cells[i][j] == 1) {
        EXPECT_EQ(Board->Board(C.GridRow + i, j), 2) << "the piece rests where it landed";
      }
  EXPECT_EQ(Board->PieceRow, C.WantGameOver ? C.GridRow : SpawnRow);
}

INSTANTIATE_TEST_SUITE_P(Landings, LandingRowTest,
                         testing::Values(TLandingRowCase{.Name = "FlatBarWithItsGridAtRowMinus1",
                                                         .Shape = 0,
                                                         .Rotation = 3,
                                                         .GridRow = -1,
                                                         .WantGameOver = true},
                                         TLandingRowCase{.Name = "FlatBarWithItsGridAtRow0",
                                                         .Shape = 0,
                                                         .Rotation = 3,
                                                         .GridRow = 0,
                                                         .WantGameOver = false},
                                         TLandingRowCase{.Name = "SquareWithItsGridAtRowMinus1",
                                                         .Shape = 6,
                                                         .Rotation = 0,
                                                         .GridRow = -1,
                                                         .WantGameOver = true},
                                         TLandingRowCase{.Name = "SquareWithItsGridAtRow0",
                                                         .Shape = 6,
                                                         .Rotation = 0,
                                                         .GridRow = 0,
                                                         .WantGameOver = false}),
                         [](const testing::TestParamInfo<TLandingRowCase>& Info) {
                           return std::string(Info.param.Name);
                         });

// A down key that lands the piece and a left key waiting behind it are
// handled in one pumping pass: the left move still applies to the landed
// piece, which is then fixed where it stands.
TEST_F(LoopTest, ALeftKeyInThePassOfTheLandingMovesTheLandedPiece) {
  Clock.At(0, [&] { SetPiece(6, 0, 18, 4); });
  Clock.At(100, [&] {
    for (const std::uint16_t Key : {VK_DOWN, VK_LEFT})
      PostKey(*Board, Key);
  });
  Clock.At(150, [] { StopRequested = true; });
  RunGame();
  EXPECT_EQ(CountBlocks(), 4);
  for (std::int32_t Row : {18, 19})
    for (std::int32_t Col : {3, 4})
      EXPECT_EQ(Board->Board(Row, Col), 2) << Row << ", " << Col;
  EXPECT_EQ(Board->PieceRow, SpawnRow) << "the landing was handled and the next piece came in";
  EXPECT_FALSE(Board->GameOver);
}

TEST_F(LoopTest, ALandingWithoutFullRowsSpawnsAndRepaintsThePreviewOnly) {
  Clock.At(0, [&] {
    SetPiece(6, 0, 18, 0);
    Board->NextShape = 3;
    Board->NextRotation = 1;
    Board->NextColor = 7;
    Board->Score = 30;
    Board->L9->SetCaption("30");
  });
  Clock.At(500, [] { StopRequested = true; });
  RunGame();
  EXPECT_EQ(Board->CurShape, 3);
  EXPECT_EQ(Board->CurRotation, 1);
  EXPECT_EQ(Board->CurColor, 7);
  EXPECT_EQ(Board->PieceRow, -4);
  EXPECT_EQ(Board->PieceCol, 5);
  EXPECT_EQ(Board->PreviewRepaints, 2) << "once at the start, once at the landing";
  EXPECT_EQ(Board->BoardRepaints, 0);
  EXPECT_EQ(Board->L9->Caption(), "30");
  EXPECT_EQ(Board->Board(19, 1), 2);
}

TEST_F(LoopTest, ARaisedStopLeavesTheLoopAtItsNextCheck) {
  Clock.At(50, [] { StopRequested = true; });
  RunGame();
  EXPECT_EQ(Clock.Elapsed(), 50u);
  EXPECT_FALSE(Board->GameOver);
  EXPECT_TRUE(Board->PieceRepaints.empty());
}

class WrappingLoopTest : public BoardTest {
protected:
  // 250 ms before the 32-bit tick count wraps.
  WrappingLoopTest() : BoardTest((1ull << 32) - 250) {}
};

TEST_F(WrappingLoopTest, TheDropTimerKeepsItsRhythmAcrossTheWrap) {
  Clock.At(0, [&] { SetPiece(0, 0, 0, 0); });
  Clock.At(2050, [] { StopRequested = true; });
  RunGame();
  std::vector<std::uint32_t> Moves;
  for (const auto& Repaint : Board->PieceRepaints)
    Moves.push_back(Repaint.Tick);
  const std::uint32_t Start = static_cast<std::uint32_t>(-250);
  EXPECT_EQ(Moves,
            (std::vector<std::uint32_t>{Start + 401, Start + 802, Start + 1203, Start + 1604, Start + 2005}));
}

} // namespace
