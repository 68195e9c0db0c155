// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// The rules through their public verbs, on plain data.
#include "game/game.h"
#include "game_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

// One repaint request in a form that whole lists can be compared by. Row and Col matter for
// "piece"; "preview" and "board" leave them at 0, so a bare {"board"} equals a recorded one.
struct TRepaint {
  std::string What;
  std::int32_t Row = 0;
  std::int32_t Col = 0;
  friend bool operator==(const TRepaint&, const TRepaint&) = default;
};

// Appends every request to Calls in the order it comes. Tests compare the whole list, so a
// missing, repeated or extra repaint fails as much as one at the wrong place.
class TRecordingOutputs : public TDisplayOutputs {
public:
  void InvalidatePieceArea(std::int32_t Row, std::int32_t Col) override {
    Calls.push_back({"piece", Row, Col});
  }
  void InvalidatePreview() override { Calls.push_back({"preview"}); }
  void InvalidateBoard() override { Calls.push_back({"board"}); }
  std::vector<TRepaint> Calls;
};

class GameTest : public testing::Test {
protected:
  GameTest() { Game.ResetFields(6, 6); }

  // Sets the moving piece, in colour 3, without writing it to the board: a test that needs its
  // blocks there before the first move calls PlacePiece as well. The 3 is what later checks look
  // for in the cells.
  void Piece(std::int32_t Shape, std::int32_t Rotation, std::int32_t Row, std::int32_t Col) {
    SetPiece(Game, Shape, Rotation, Row, Col, 3);
  }
  void FillRow(std::int32_t Row, std::int32_t Color = 1) {
    for (std::int32_t Col = 0; Col < ColCount; ++Col)
      Game.Board(Row, Col) = Color;
  }
  // The leading :: reaches the helper of the same name outside the class; without it the lookup
  // would stop at this member, which takes no argument.
  std::int32_t CountBlocks() const { return ::CountBlocks(Game); }
  bool PieceWritten() const { return ::PieceWritten(Game); }

  // Declared before Game because members are initialised in that order and Game is built from it.
  TRecordingOutputs Outputs;
  TGame Game{Outputs};
};

// Computes the expected next rotation independently of the shape table: turn the grid, then push
// the result into the top left corner, since a turn alone can leave empty rows or columns there.
TShapeCells QuarterTurnCounterClockwiseToCorner(const TShapeCells& Cells) {
  TShapeCells Turned{};
  // In a grid of four, cell (0,0) goes to (3,0) and (0,3) goes to (0,0): the top row becomes the
  // left column, read from the bottom up.
  for (std::int32_t i = 0; i < PreviewSize; ++i)
    for (std::int32_t j = 0; j < PreviewSize; ++j)
      Turned[PreviewSize - 1 - j][i] = Cells[i][j];
  // Both start one past the last index, so the first occupied cell replaces them. For an empty
  // grid they stay there, the copy below does not run, and an empty grid is returned.
  std::int32_t Top = PreviewSize, Left = PreviewSize;
  for (std::int32_t i = 0; i < PreviewSize; ++i)
    for (std::int32_t j = 0; j < PreviewSize; ++j)
      if (Turned[i][j] != 0) {
        Top = std::min(Top, i);
        Left = std::min(Left, j);
      }
  TShapeCells Moved{};
  for (std::int32_t i = Top; i < PreviewSize; ++i)
    for (std::int32_t j = Left; j < PreviewSize; ++j)
      Moved[i - Top][j - Left] = Turned[i][j];
  return Moved;
}

// A block in grid column 0 means that a piece whose grid stands at field column 0 touches the left
// wall, with no gap the player cannot close.
TEST(ShapesTest, EveryGridHasFourCellsOfOnesAndTouchesTheLeftColumn) {
  for (std::int32_t Shape = 0; Shape < ShapeCount; ++Shape)
    for (std::int32_t Rotation = 0; Rotation < RotationCount; ++Rotation) {
      std::int32_t Occupied = 0, InLeftColumn = 0;
      for (std::int32_t i = 0; i < PreviewSize; ++i)
        for (std::int32_t j = 0; j < PreviewSize; ++j) {
          const std::int16_t Cell = Shapes[Shape][Rotation][i][j];
          // Checked before the cell is added: the sums count blocks only as long as each cell is 0
          // or 1.
          ASSERT_TRUE(Cell == 0 || Cell == 1) << Shape << "/" << Rotation;
          Occupied += Cell;
          InLeftColumn += j == 0 ? Cell : 0;
        }
      EXPECT_EQ(Occupied, 4) << Shape << "/" << Rotation;
      EXPECT_GT(InLeftColumn, 0) << Shape << "/" << Rotation;
    }
}

// The bar, shape 0, is left out because its rotation 3 lies in grid row 1, while the helper would
// push it up to row 0. The square, shape 6, is held to a stricter rule in the next test. The
// modulo lets rotation 3 lead back to 0.
TEST(ShapesTest, NextRotationIsAQuarterTurnCounterClockwiseForShapesOneToFive) {
  for (std::int32_t Shape = 1; Shape <= 5; ++Shape)
    for (std::int32_t Rotation = 0; Rotation < RotationCount; ++Rotation)
      EXPECT_EQ(QuarterTurnCounterClockwiseToCorner(Shapes[Shape][Rotation]),
                Shapes[Shape][(Rotation + 1) % RotationCount])
          << Shape << "/" << Rotation;
}

// These cells are the bar's only ones, since the first test allows four blocks to a grid. The row
// of rotation 3 matters to play: an upright bar at row 5 turned from rotation 2 comes to lie in
// row 6, not 5.
TEST(ShapesTest, BarLiesInGridRowOneInRotationThreeAndTheSquareNeverChanges) {
  const TShapeCells& Vertical = Shapes[0][0];
  EXPECT_EQ(Shapes[0][2], Vertical);
  for (std::int32_t i = 0; i < PreviewSize; ++i) {
    EXPECT_EQ(Vertical[i][0], 1);
    EXPECT_EQ(Shapes[0][1][0][i], 1);
    EXPECT_EQ(Shapes[0][3][1][i], 1);
  }
  for (std::int32_t Rotation = 1; Rotation < RotationCount; ++Rotation)
    EXPECT_EQ(Shapes[6][Rotation], Shapes[6][0]);
}

TEST_F(GameTest, ResetPutsThePieceFrameIntoTheHiddenRowsAndLeavesTheBoard) {
  // Every field set here differs from what the reset should give, so a field it forgot would show.
  Game.Board(19, 0) = 7;
  Game.Score = 120;
  Game.GameOver = Game.Landed = true;
  Game.DropDelay = 25;
  Game.ResetFields(11, 12);
  EXPECT_EQ(Game.BoardLeft, 11);
  EXPECT_EQ(Game.BoardTop, 12);
  // Four rows above the field, so that a grid of four rows covers -4 to -1 and nothing of a new
  // piece is visible yet.
  EXPECT_EQ(Game.PieceRow, -4);
  EXPECT_EQ(Game.PieceCol, 5);
  EXPECT_EQ(Game.Score, 0);
  EXPECT_EQ(Game.DropDelay, 400u);
  EXPECT_FALSE(Game.GameOver);
  EXPECT_FALSE(Game.Landed);
  // The reset keeps the settled blocks. A new game therefore needs EmptyBoard as well, as the
  // random games below do it.
  EXPECT_EQ(Game.Board(19, 0), 7);
  Game.EmptyBoard();
  EXPECT_EQ(CountBlocks(), 0);
}

TEST_F(GameTest, CanPlaceRefusesFramesAboveTheHiddenRowsOrLeftOfTheField) {
  EXPECT_TRUE(Game.CanPlace(Shapes[0][1], -4, 0));
  EXPECT_FALSE(Game.CanPlace(Shapes[0][1], -5, 0));
  // Rotation 3 of the bar has an empty grid row 0, still refused above row -4.
  EXPECT_FALSE(Game.CanPlace(Shapes[0][3], -5, 0));
  EXPECT_FALSE(Game.CanPlace(Shapes[0][1], 0, -1));
  // The upright bar covers rows 16 to 19 in the last column, which just fits. One row lower it
  // would need row 20, and the flat bar at column 7 would need column 10.
  EXPECT_TRUE(Game.CanPlace(Shapes[0][0], 16, 9));
  EXPECT_FALSE(Game.CanPlace(Shapes[0][0], 17, 9));
  EXPECT_FALSE(Game.CanPlace(Shapes[0][1], 0, 7));
  // The upright bar at row -4 covers -4 to -1, so a block in hidden row -2 is in its way.
  Game.Board(-2, 3) = 1;
  EXPECT_FALSE(Game.CanPlace(Shapes[0][0], -4, 3));
}

struct TCell {
  std::int32_t Row, Col;
};

// Where the piece's grid is and how it is turned.
struct TPlace {
  std::int32_t Row, Col, Rotation;
};

// One move from a known place. The cases name their members, and such initialisers must follow the
// order of declaration, so Block stays between Move and Want. A refused move has Want equal to
// From; only a refused move down also sets WantLanded.
struct TMoveCase {
  const char* Name;
  std::int32_t Shape;
  TPlace From;
  TPieceMove Move;
  std::optional<TCell> Block = std::nullopt; // a settled block in the way
  TPlace Want;
  bool WantLanded = false;
  friend void PrintTo(const TMoveCase& C, std::ostream* Out) { *Out << C.Name; }
};

// Takes the parameter through WithParamInterface because GameTest already derives from
// testing::Test; TestWithParam would bring in a second one.
class MoveTest : public GameTest, public testing::WithParamInterface<TMoveCase> {};

// For example, the upright bar at column 7 would need columns 7 to 10 once turned, so the turn is
// refused and the piece stays as it was. The flat bar in row 19 cannot go down: it keeps its place
// and Landed becomes true.
TEST_P(MoveTest, MovesOrRefusesAndLeavesThePieceWrittenWithARepaint) {
  const TMoveCase& C = GetParam();
  Piece(C.Shape, C.From.Rotation, C.From.Row, C.From.Col);
  if (C.Block)
    Game.Board(C.Block->Row, C.Block->Col) = 9;
  // Writes the piece without a repaint, which gives the board a game has between two moves and
  // leaves Calls empty. The count must follow this line, or the piece's four blocks would seem to
  // come from the move.
  Game.PlacePiece(Shapes[C.Shape][C.From.Rotation], C.From.Row, C.From.Col, false);
  const std::int32_t Before = CountBlocks();

  Game.MovePiece(C.Move);

  EXPECT_EQ(Game.PieceRow, C.Want.Row);
  EXPECT_EQ(Game.PieceCol, C.Want.Col);
  EXPECT_EQ(Game.CurRotation, C.Want.Rotation);
  EXPECT_EQ(Game.Landed, C.WantLanded);
  EXPECT_TRUE(PieceWritten());
  // An erase that missed a cell, or a piece written over the block, would change the count.
  EXPECT_EQ(CountBlocks(), Before);
  // Exactly one request, at the place the piece ends up in, and a refused move asks for it too.
  EXPECT_EQ(Outputs.Calls, (std::vector<TRepaint>{{"piece", C.Want.Row, C.Want.Col}}));
}

// From and Want: the grid's row, column and rotation.
const TMoveCase MoveCases[] = {
    {.Name = "SpawnDropsIntoRowMinusThree",
     .Shape = 2,
     .From = {-4, 5, 0},
     .Move = pmDown,
     .Want = {-3, 5, 0}},
    {.Name = "BarMovesRight", .Shape = 0, .From = {-4, 5, 1}, .Move = pmRight, .Want = {-4, 6, 1}},
    {.Name = "BarRefusedAtRightWall", .Shape = 0, .From = {-4, 6, 1}, .Move = pmRight, .Want = {-4, 6, 1}},
    {.Name = "LeftRefusedAtColumnZero", .Shape = 3, .From = {5, 0, 1}, .Move = pmLeft, .Want = {5, 0, 1}},
    {.Name = "LeftRefusedByABlock",
     .Shape = 6,
     .From = {5, 3, 0},
     .Move = pmLeft,
     .Block = TCell{6, 2},
     .Want = {5, 3, 0}},
    {.Name = "BottomRowLands",
     .Shape = 0,
     .From = {19, 2, 1},
     .Move = pmDown,
     .Want = {19, 2, 1},
     .WantLanded = true},
    {.Name = "BlockBelowLands",
     .Shape = 6,
     .From = {10, 4, 0},
     .Move = pmDown,
     .Block = TCell{12, 5},
     .Want = {10, 4, 0},
     .WantLanded = true},
    {.Name = "BarTurnsIntoGridRowOne", .Shape = 0, .From = {5, 3, 2}, .Move = pmRotate, .Want = {5, 3, 3}},
    {.Name = "BarTurnsBackUpright", .Shape = 0, .From = {5, 3, 3}, .Move = pmRotate, .Want = {5, 3, 0}},
    {.Name = "SquareTurnAdvancesRotation",
     .Shape = 6,
     .From = {18, 8, 3},
     .Move = pmRotate,
     .Want = {18, 8, 0}},
    {.Name = "TurnIntoRightWallRefused", .Shape = 0, .From = {5, 7, 0}, .Move = pmRotate, .Want = {5, 7, 0}},
    {.Name = "TurnBelowBottomRefused", .Shape = 0, .From = {19, 0, 1}, .Move = pmRotate, .Want = {19, 0, 1}},
    {.Name = "TurnOntoABlockRefused",
     .Shape = 1,
     .From = {5, 3, 0},
     .Move = pmRotate,
     .Block = TCell{5, 5},
     .Want = {5, 3, 0}},
    {.Name = "HiddenRowsTakePartInCollisions",
     .Shape = 0,
     .From = {-4, 4, 0},
     .Move = pmLeft,
     .Block = TCell{-1, 3},
     .Want = {-4, 4, 0}},
};

// Googletest makes each test's name from the case's Name, so the names must be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Moves, MoveTest, testing::ValuesIn(MoveCases),
                         [](const testing::TestParamInfo<TMoveCase>& Info) {
                           return std::string(Info.param.Name);
                         });

// The upright bar drops from row -4 to -3 and so covers rows -3 to 0, across the border of the
// hidden rows. The move left must then clear all four cells of column 5, three of them hidden.
TEST_F(GameTest, HiddenRowCellsAreWrittenAndErasedLikeAnyOther) {
  Piece(0, 0, -4, 5);
  Game.MovePiece(pmDown);
  EXPECT_EQ(Game.Board(-3, 5), 3);
  EXPECT_EQ(Game.Board(0, 5), 3);
  Game.MovePiece(pmLeft);
  for (std::int32_t Row = -3; Row <= 0; ++Row) {
    EXPECT_EQ(Game.Board(Row, 5), 0);
    EXPECT_EQ(Game.Board(Row, 4), 3);
  }
}

TEST_F(GameTest, PlaceSkipsCellsBelowAndRightOfTheFieldAndRepaintsOnlyWhenAsked) {
  Game.CurColor = 5;
  // The flat bar would cover columns 8 to 11; 10 and 11 do not exist, so two blocks are written.
  Game.PlacePiece(Shapes[0][1], 19, 8, false);
  EXPECT_TRUE(Outputs.Calls.empty());
  EXPECT_EQ(Game.Board(19, 8), 5);
  EXPECT_EQ(Game.Board(19, 9), 5);
  EXPECT_EQ(CountBlocks(), 2);
  Game.PlacePiece(Shapes[0][0], 18, 0, true);
  EXPECT_EQ(CountBlocks(), 4);
  EXPECT_EQ(Outputs.Calls, (std::vector<TRepaint>{{"piece", 18, 0}}));
  // Erasing takes away the two cells that were on the field and asks for no repaint: the single
  // call is still the one from placing.
  Game.ErasePiece(Shapes[0][0], 18, 0);
  EXPECT_EQ(CountBlocks(), 2);
  EXPECT_EQ(Outputs.Calls.size(), 1u);

  // The upright bar at row 18 reaches two rows below the field: those cells
  // are skipped, and nothing of the game beside the board changes.
  Game.CurRotation = 3;
  // Everything in the game beside the board, as one list to compare. The 64-bit elements hold the
  // signed fields and the unsigned delay alike without loss.
  const auto State = [&] {
    return std::vector<std::int64_t>{Game.PieceCol, Game.PieceRow,  Game.BoardLeft,    Game.BoardTop,
                                     Game.Score,    Game.Lines,     Game.Level,        Game.DropDelay,
                                     Game.Landed,   Game.GameOver,  Game.CurShape,     Game.CurRotation,
                                     Game.CurColor, Game.NextShape, Game.NextRotation, Game.NextColor};
  };
  const std::vector<std::int64_t> Before = State();
  Game.PlacePiece(Shapes[0][0], 18, 3, false);
  EXPECT_EQ(Game.Board(18, 3), 5);
  EXPECT_EQ(Game.Board(19, 3), 5);
  EXPECT_EQ(CountBlocks(), 4);
  EXPECT_EQ(State(), Before);
}

// MovePiece does not stop at Landed: until the caller settles the piece with Land, it can still be
// slid sideways. Here the square stands on the floor at row 18 and goes from column 5 to 4.
TEST_F(GameTest, ALeftMoveAfterLandingStillApplies) {
  Piece(6, 0, 18, 5);
  Game.MovePiece(pmDown);
  ASSERT_TRUE(Game.Landed);
  Game.MovePiece(pmLeft);
  EXPECT_EQ(Game.PieceCol, 4);
  EXPECT_TRUE(PieceWritten());
}

TEST_F(GameTest, NoFullRowsClearsNothingAndAsksNoRepaint) {
  for (std::int32_t Col = 0; Col < ColCount - 1; ++Col)
    Game.Board(19, Col) = 2;
  Game.Board(0, 4) = 6;
  EXPECT_EQ(Game.ClearFullRows(), 0);
  // Nine blocks in the row with a gap and one in row 0 make ten, which equals ColCount; no row is
  // full.
  EXPECT_EQ(CountBlocks(), ColCount);
  EXPECT_EQ(Game.Board(0, 4), 6);
  EXPECT_TRUE(Outputs.Calls.empty());
}

struct TClearCase {
  const char* Name;
  std::vector<std::int32_t> FullRows;
  std::int32_t Removed;
  friend void PrintTo(const TClearCase& C, std::ostream* Out) { *Out << C.Name; }
};

class ClearTest : public GameTest, public testing::WithParamInterface<TClearCase> {};

// Every row not full is given a marker that names it, so that where each one
// went shows; full rows are removed and the rest fall by the full rows below.
TEST_P(ClearTest, RemovesFullRowsAndDropsTheOthersInOrder) {
  const TClearCase& C = GetParam();
  auto IsFull = [&](std::int32_t Row) {
    return std::find(C.FullRows.begin(), C.FullRows.end(), Row) != C.FullRows.end();
  };
  std::vector<std::int32_t> Kept; // rows not full, bottom up
  for (std::int32_t Row = RowCount - 1; Row >= 0; --Row) {
    if (IsFull(Row)) {
      FillRow(Row, 4);
      continue;
    }
    // Column and colour together name the row. Rows 9 and 19 share column 9 but have colours 1 and
    // 2, as rows ten apart differ by one in the remainder by nine.
    Game.Board(Row, Row % ColCount) = 1 + Row % 9;
    if (Row >= 10)
      Game.Board(Row, (Row + 5) % ColCount) = 10; // some rows with two blocks
    Kept.push_back(Row);
  }
  const std::int32_t Before = CountBlocks();

  EXPECT_EQ(Game.ClearFullRows(), C.Removed);

  EXPECT_EQ(CountBlocks(), Before - C.Removed * ColCount);
  // The k-th kept row from the bottom must end k rows above the floor. With rows 17 and 19 full,
  // 18 goes to 19, 16 to 18 and 15 to 17.
  for (std::size_t k = 0; k < Kept.size(); ++k) {
    const std::int32_t From = Kept[k], To = RowCount - 1 - static_cast<std::int32_t>(k);
    EXPECT_EQ(Game.Board(To, From % ColCount), 1 + From % 9) << "row " << From << " to " << To;
  }
  // As many rows as were removed must be empty at the top, or a row that fell has left a copy
  // behind.
  for (std::int32_t Row = 0; Row < C.Removed; ++Row)
    for (std::int32_t Col = 0; Col < ColCount; ++Col)
      EXPECT_EQ(Game.Board(Row, Col), 0) << Row;
  // One request for the whole board, however many rows went.
  EXPECT_EQ(Outputs.Calls, (std::vector<TRepaint>{{"board"}}));
}

INSTANTIATE_TEST_SUITE_P(Clears, ClearTest,
                         testing::Values(TClearCase{"GapBetween", {17, 19}, 2}, TClearCase{"TopRow", {0}, 1},
                                         TClearCase{"FourAtTheBottom", {16, 17, 18, 19}, 4},
                                         TClearCase{"Scattered", {0, 5, 11, 19}, 4}),
                         [](const testing::TestParamInfo<TClearCase>& Info) {
                           return std::string(Info.param.Name);
                         });

// The bar stands in rows 0 to 3 and fills the gap in row 3, so the piece itself reaches the top
// row that has to be emptied. Of 14 blocks ten go; the bar's other three and the 8 each fall by
// one row.
TEST_F(GameTest, AVerticalBarCompletingRowThreeDuplicatesNoBlock) {
  for (std::int32_t Col = 1; Col < ColCount; ++Col)
    Game.Board(3, Col) = 2;
  Game.Board(2, 5) = 8;
  Piece(0, 0, 0, 0);
  Game.PlacePiece(Shapes[0][0], 0, 0, false);
  EXPECT_EQ(Game.ClearFullRows(), 1);
  EXPECT_EQ(CountBlocks(), 4);
  for (std::int32_t Col = 0; Col < ColCount; ++Col)
    EXPECT_EQ(Game.Board(0, Col), 0);
  EXPECT_EQ(Game.Board(1, 0), 3);
  EXPECT_EQ(Game.Board(2, 0), 3);
  EXPECT_EQ(Game.Board(3, 0), 3);
  EXPECT_EQ(Game.Board(3, 5), 8);
}

// The state before a landing, the rows it removed and the state wanted after. The cases give 10,
// 40, 70 and 100 points for one to four rows; a level is due once the score reaches 500 times the
// next level, exactly 500 included, and shortens the delay by 25.
struct TScoreCase {
  const char* Name;
  std::int32_t Score, Level;
  std::uint32_t Delay;
  std::int32_t Removed;
  std::int32_t WantScore, WantLevel;
  std::uint32_t WantDelay;
  friend void PrintTo(const TScoreCase& C, std::ostream* Out) { *Out << C.Name; }
};

class ScoreTest : public GameTest, public testing::WithParamInterface<TScoreCase> {};

// From 1400 at level 0, four rows give 1500, enough for level 3, yet the level becomes 1 and the
// delay 375: one landing raises it by one at most.
TEST_P(ScoreTest, AddsPointsRowsAndAtMostOneLevel) {
  const TScoreCase& C = GetParam();
  Game.Score = C.Score;
  Game.Level = C.Level;
  Game.DropDelay = C.Delay;
  // Not 0, so that adding the rows can be told from merely storing them.
  Game.Lines = 7;
  Game.ApplyScore(C.Removed);
  EXPECT_EQ(Game.Score, C.WantScore);
  EXPECT_EQ(Game.Lines, 7 + C.Removed);
  EXPECT_EQ(Game.Level, C.WantLevel);
  EXPECT_EQ(Game.DropDelay, C.WantDelay);
}

const TScoreCase ScoreCases[] = {
    {.Name = "OneRow",
     .Score = 0,
     .Level = 0,
     .Delay = 400,
     .Removed = 1,
     .WantScore = 10,
     .WantLevel = 0,
     .WantDelay = 400},
    {.Name = "TwoRows",
     .Score = 0,
     .Level = 0,
     .Delay = 400,
     .Removed = 2,
     .WantScore = 40,
     .WantLevel = 0,
     .WantDelay = 400},
    {.Name = "ThreeRows",
     .Score = 0,
     .Level = 0,
     .Delay = 400,
     .Removed = 3,
     .WantScore = 70,
     .WantLevel = 0,
     .WantDelay = 400},
    {.Name = "FourRows",
     .Score = 0,
     .Level = 0,
     .Delay = 400,
     .Removed = 4,
     .WantScore = 100,
     .WantLevel = 0,
     .WantDelay = 400},
    {.Name = "ToLevelOne",
     .Score = 490,
     .Level = 0,
     .Delay = 400,
     .Removed = 1,
     .WantScore = 500,
     .WantLevel = 1,
     .WantDelay = 375},
    {.Name = "ToLevelTwo",
     .Score = 960,
     .Level = 1,
     .Delay = 375,
     .Removed = 4,
     .WantScore = 1060,
     .WantLevel = 2,
     .WantDelay = 350},
    {.Name = "FarPastTwoThresholdsStillOneLevel",
     .Score = 1400,
     .Level = 0,
     .Delay = 400,
     .Removed = 4,
     .WantScore = 1500,
     .WantLevel = 1,
     .WantDelay = 375},
    {.Name = "AtTheShortestDelay",
     .Score = 7900,
     .Level = 15,
     .Delay = 25,
     .Removed = 4,
     .WantScore = 8000,
     .WantLevel = 16,
     .WantDelay = 25},
};

INSTANTIATE_TEST_SUITE_P(Scores, ScoreTest, testing::ValuesIn(ScoreCases),
                         [](const testing::TestParamInfo<TScoreCase>& Info) {
                           return std::string(Info.param.Name);
                         });

TEST_F(GameTest, DelayRunsDownInStepsOfTwentyFiveAndStaysAtTwentyFive) {
  std::uint32_t Previous = Game.DropDelay;
  for (std::int32_t Landing = 0; Landing < 200; ++Landing) {
    Game.ApplyScore(4);
    // Worked out in signed numbers: from level 17 on the difference is negative, -600 at level 40,
    // and max then gives 25. Unsigned it would wrap to a huge delay.
    const std::int32_t Expected = std::max(25, 400 - 25 * Game.Level);
    EXPECT_EQ(Game.DropDelay, static_cast<std::uint32_t>(Expected));
    EXPECT_LE(Game.DropDelay, Previous);
    Previous = Game.DropDelay;
  }
  EXPECT_EQ(Game.Score, 200 * 100);
  // Each landing gives 100 points, so a level comes every fifth one: 20000 points make 40 levels,
  // though the delay has been at its least since level 15.
  EXPECT_EQ(Game.Level, 40);
  EXPECT_EQ(Game.DropDelay, 25u);
}

TEST_F(GameTest, SpawnTakesOverTheNextPieceAndChoosesAnotherRepaintingOnlyThePreview) {
  // Two pieces, each drawn as shape, rotation and colour less one: 9 becomes colour 10, as 0
  // stands for an empty cell. Scripted reads on without a bound, so a script must hold a value for
  // every draw, and Drawn goes back to 0 with a new one.
  std::vector<std::int32_t> Script = {6, 3, 9, 2, 1, 4};
  std::size_t Drawn = 0;
  std::vector<std::int32_t> Ranges;
  auto Scripted = [&](std::int32_t Range) {
    Ranges.push_back(Range);
    return Script[Drawn++];
  };
  Game.ChooseCurrentPiece(Scripted);
  EXPECT_TRUE(Outputs.Calls.empty()) << "the moving piece is drawn by its first move";
  Game.ChooseNextPiece(Scripted);
  EXPECT_EQ(Outputs.Calls, (std::vector<TRepaint>{{"preview"}})) << "the next piece shows in the preview";
  EXPECT_EQ(Ranges, (std::vector<std::int32_t>{7, 4, 10, 7, 4, 10}));
  EXPECT_EQ(Game.CurShape, 6);
  EXPECT_EQ(Game.CurRotation, 3);
  EXPECT_EQ(Game.CurColor, 10);
  EXPECT_EQ(Game.NextColor, 5);

  Script = {0, 1, 0};
  Drawn = 0;
  Outputs.Calls.clear();
  // A used place and a landed piece, so that the return to row -4, column 5 and not landed shows.
  Game.PieceRow = 12;
  Game.PieceCol = 2;
  Game.Landed = true;
  Game.SpawnNextPiece(Scripted);
  EXPECT_EQ(Game.PieceRow, -4);
  EXPECT_EQ(Game.PieceCol, 5);
  EXPECT_FALSE(Game.Landed);
  // Shape 2, rotation 1 and colour 5 are the second half of the first script, drawn earlier for
  // the next piece; the new script supplies its successor.
  EXPECT_EQ(Game.CurShape, 2);
  EXPECT_EQ(Game.CurRotation, 1);
  EXPECT_EQ(Game.CurColor, 5);
  EXPECT_EQ(Game.NextShape, 0);
  EXPECT_EQ(Game.NextRotation, 1);
  EXPECT_EQ(Game.NextColor, 1);
  // The spawn writes nothing to the board; the piece's first move does.
  EXPECT_EQ(CountBlocks(), 0);
  EXPECT_EQ(Outputs.Calls, (std::vector<TRepaint>{{"preview"}})) << "once, for the new next piece";
}

// Long random games through the same steps the game loop takes; after every
// step the board holds only colours, and blocks come only from placing a
// piece and go only by clearing rows.
TEST_F(GameTest, RandomGamesKeepTheBoardConsistent) {
  // The fixed seed makes a failing step repeatable with the same standard library. The
  // distribution's results are not fixed by the standard, so another library may play other games.
  std::mt19937 Engine(20261216);
  auto Random = [&](std::int32_t Range) {
    return std::uniform_int_distribution<std::int32_t>(0, Range - 1)(Engine);
  };
  std::int32_t Games = 0, Cleared = 0;
  // Blocks on the board without the four of the moving piece. It is kept by arithmetic alone,
  // apart from the board, which is what makes comparing the two a check.
  std::int32_t Settled = 0;
  auto NewGame = [&] {
    Game.ResetFields(6, 6);
    Game.EmptyBoard();
    Game.ChooseCurrentPiece(Random);
    Game.ChooseNextPiece(Random);
    Settled = 0;
    ++Games;
  };
  NewGame();
  for (std::int32_t Step = 0; Step < 300000; ++Step) {
    const std::int32_t ScoreBefore = Game.Score, LinesBefore = Game.Lines, LevelBefore = Game.Level;
    Game.MovePiece(static_cast<TPieceMove>(Random(4)));
    ASSERT_EQ(CountBlocks(), Settled + 4) << Step;
    ASSERT_TRUE(PieceWritten()) << Step;
    if (Game.Landed) {
      // Read before Land, which brings in the next piece at row -4 and would make this true every
      // time. A piece whose grid starts above row 0 when it lands ends the game.
      const bool Above = Game.PieceRow < 0;
      const TLanding Landing = Game.Land(Random);
      ASSERT_EQ(Landing.GameOver, Above) << Step;
      ASSERT_EQ(Game.GameOver, Above) << Step;
      if (Landing.GameOver) {
        // The last piece stays on the board and no row is cleared.
        ASSERT_EQ(CountBlocks(), Settled + 4) << Step;
        NewGame();
        // Skips the checks below: the new game's score, rows and level start over and would fall
        // short of the values read before.
        continue;
      }
      Cleared += Landing.Removed;
      // A landing that removes one row changes the count by 4 - 10 = -6.
      Settled += 4 - Landing.Removed * ColCount;
      ASSERT_EQ(CountBlocks(), Settled) << Step;
      ASSERT_FALSE(Game.Landed) << Step;
    }
    for (std::int32_t Row = -HiddenRows; Row < RowCount; ++Row)
      for (std::int32_t Col = 0; Col < ColCount; ++Col)
        ASSERT_TRUE(Game.Board(Row, Col) >= 0 && Game.Board(Row, Col) <= ColorCount);
    ASSERT_GE(Game.Score, ScoreBefore);
    ASSERT_GE(Game.Lines, LinesBefore);
    ASSERT_GE(Game.Level, LevelBefore);
    ASSERT_TRUE(Game.DropDelay >= 25 && Game.DropDelay <= 400);
  }
  // Guards against an empty success: the run must have gone through game overs, and below through
  // cleared rows, for the checks on them to mean something.
  EXPECT_GT(Games, 10);
  EXPECT_GT(Cleared, 0);
}

} // namespace
