// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
#include "game/game.h"

#include <algorithm>

bool StopRequested = false;

namespace {

// A shape's grid drawn as four rows of four characters, top row first:
// '#' an occupied cell, '.' a free one.
constexpr TShapeCells Grid(const char (&Picture)[PreviewSize * PreviewSize + 1]) {
  TShapeCells Cells{};
  for (std::int32_t i = 0; i < PreviewSize; ++i)
    for (std::int32_t j = 0; j < PreviewSize; ++j)
      Cells[i][j] = Picture[i * PreviewSize + j] == '#' ? 1 : 0;
  return Cells;
}

} // namespace

// clang-format off
const std::array<std::array<TShapeCells, RotationCount>, ShapeCount> Shapes = {{
  {Grid("#..." "#..." "#..." "#..."), Grid("####" "...." "...." "...."),
   Grid("#..." "#..." "#..." "#..."), Grid("...." "####" "...." "....")},
  {Grid("#..." "#..." "##.." "...."), Grid("..#." "###." "...." "...."),
   Grid("##.." ".#.." ".#.." "...."), Grid("###." "#..." "...." "....")},
  {Grid(".#.." ".#.." "##.." "...."), Grid("###." "..#." "...." "...."),
   Grid("##.." "#..." "#..." "...."), Grid("#..." "###." "...." "....")},
  {Grid("#..." "##.." ".#.." "...."), Grid(".##." "##.." "...." "...."),
   Grid("#..." "##.." ".#.." "...."), Grid(".##." "##.." "...." "....")},
  {Grid(".#.." "##.." "#..." "...."), Grid("##.." ".##." "...." "...."),
   Grid(".#.." "##.." "#..." "...."), Grid("##.." ".##." "...." "....")},
  {Grid(".#.." "###." "...." "...."), Grid(".#.." "##.." ".#.." "...."),
   Grid("###." ".#.." "...." "...."), Grid("#..." "##.." "#..." "....")},
  {Grid("##.." "##.." "...." "...."), Grid("##.." "##.." "...." "...."),
   Grid("##.." "##.." "...." "...."), Grid("##.." "##.." "...." "....")},
}};
// clang-format on

const std::array<std::uint32_t, ColorCount + 1> BlockColors = {
    0x000000, // index 0 names no colour
    0x0000FF, // red
    0x00FFFF, // yellow
    0x808000, // teal
    0xFF0000, // blue
    0x800080, // purple
    0x00FF00, // lime
    0xFF00FF, // fuchsia
    0xFFFF00, // aqua
    0x000080, // maroon
    0xC0C0C0, // silver
};

// The field's position first, then the piece at its spawn place, the counters,
// the delay of the first level and the two flags. The board and the pieces'
// shapes and colours are left as they are: a new game loop chooses the pieces,
// and a restart empties the board itself.
void TGame::ResetFields(std::int32_t FieldLeft, std::int32_t FieldTop) {
  BoardLeft = FieldLeft;
  BoardTop = FieldTop;
  ToSpawnPosition();
  Score = 0;
  Lines = 0;
  Level = 0;
  DropDelay = FirstDropDelay;
  GameOver = false;
  Landed = false;
}

void TGame::EmptyBoard() { Board = TBoard{}; }

bool TGame::CanPlace(const TShapeCells& Cells, std::int32_t Row, std::int32_t Col) const {
  // Only the top and left bounds are tested here; the others per cell below.
  if (Row < SpawnRow || Col < 0)
    return false;
  for (std::int32_t i = 0; i < PreviewSize; ++i)
    for (std::int32_t j = 0; j < PreviewSize; ++j) {
      if (Cells[i][j] == 0)
        continue;
      const bool Inside = Row + i < RowCount && Col + j < ColCount;
      if (!Inside || Board(Row + i, Col + j) != 0)
        return false;
    }
  return true;
}

void TGame::PlacePiece(const TShapeCells& Cells, std::int32_t Row, std::int32_t Col, bool Redraw) {
  for (std::int32_t i = 0; i < PreviewSize; ++i)
    for (std::int32_t j = 0; j < PreviewSize; ++j)
      if (Row + i < RowCount && Col + j < ColCount && Cells[i][j] == 1)
        Board(Row + i, Col + j) = CurColor;
  if (Redraw)
    Outputs.InvalidatePieceArea(Row, Col);
}

void TGame::ErasePiece(const TShapeCells& Cells, std::int32_t Row, std::int32_t Col) {
  for (std::int32_t i = 0; i < PreviewSize; ++i)
    for (std::int32_t j = 0; j < PreviewSize; ++j)
      if (Row + i < RowCount && Col + j < ColCount && Cells[i][j] == 1)
        Board(Row + i, Col + j) = 0;
}

void TGame::MovePiece(TPieceMove Move) {
  const TShapeCells* Cells = &Shapes[CurShape][CurRotation];
  ErasePiece(*Cells, PieceRow, PieceCol);
  switch (Move) {
  case pmLeft:
    if (CanPlace(*Cells, PieceRow, PieceCol - 1))
      --PieceCol;
    break;
  case pmRight:
    if (CanPlace(*Cells, PieceRow, PieceCol + 1))
      ++PieceCol;
    break;
  case pmDown:
    if (CanPlace(*Cells, PieceRow + 1, PieceCol))
      ++PieceRow;
    else
      Landed = true;
    break;
  case pmRotate: {
    const std::int32_t Turned = (CurRotation + 1) % RotationCount;
    if (CanPlace(Shapes[CurShape][Turned], PieceRow, PieceCol)) {
      CurRotation = Turned;
      Cells = &Shapes[CurShape][Turned];
    }
    break;
  }
  }
  PlacePiece(*Cells, PieceRow, PieceCol, true);
}

// Compacts the visible rows from the bottom up: every row that is not full is
// copied down over the full ones, and the rows freed at the top are emptied.
// The hidden rows take no part. They are empty whenever this runs: every piece
// that has come to rest lies wholly in the visible rows, since one that lands
// with the top of its grid above row 0 ends the game before rows are cleared.
std::int32_t TGame::ClearFullRows() {
  std::int32_t Removed = 0;
  std::int32_t Write = RowCount - 1;
  for (std::int32_t Read = RowCount - 1; Read >= 0; --Read) {
    std::int32_t Filled = 0;
    for (std::int32_t Col = 0; Col < ColCount; ++Col)
      Filled += Board(Read, Col) > 0 ? 1 : 0;
    if (Filled == ColCount) {
      ++Removed;
      continue;
    }
    for (std::int32_t Col = 0; Col < ColCount; ++Col)
      Board(Write, Col) = Board(Read, Col);
    --Write;
  }
  for (std::int32_t Row = Write; Row >= 0; --Row)
    for (std::int32_t Col = 0; Col < ColCount; ++Col)
      Board(Row, Col) = 0;
  if (Removed > 0)
    Outputs.InvalidateBoard();
  return Removed;
}

void TGame::ApplyScore(std::int32_t Removed) {
  Score += Removed * PointsPerRow + (Removed - 1) * BonusPerExtraRow;
  Lines += Removed;
  if ((Level + 1) * PointsPerLevel <= Score) {
    ++Level;
    DropDelay = std::max(ShortestDropDelay, DropDelay - DropDelayStep);
  }
}
