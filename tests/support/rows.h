// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// A player that clears rows, on any window that shows the game at 1x (see
// play.h for what W is). The game is played like a player would: the next
// piece is read from the preview box, its best place is worked out with the
// game's own rules on the field read back from the screen, and the keys that
// take it there are sent.
#pragma once

#include "game_support.h"
#include "screen.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

namespace rows {

constexpr int PreviewLeft = 256, PreviewTop = 30, PreviewPitch = 16;
constexpr std::uint32_t EdgeShadow = 0xA0A0A0; // the inner left line of every drawn cell

struct TPiece {
  std::int32_t Shape, Rotation;
};

// The piece the preview box shows, matched against the shape table; identical
// grids of different rotations behave alike, so the first match will do.
inline std::optional<TPiece> NextPiece(const TScreen& Screen) {
  TShapeCells Seen{};
  for (int i = 0; i < PreviewSize; ++i)
    for (int j = 0; j < PreviewSize; ++j)
      Seen[i][j] =
          Screen.At(PreviewLeft + j * PreviewPitch + 2, PreviewTop + i * PreviewPitch + 9) == EdgeShadow;
  for (std::int32_t Shape = 0; Shape < ShapeCount; ++Shape)
    for (std::int32_t Rotation = 0; Rotation < RotationCount; ++Rotation)
      if (Shapes[Shape][Rotation] == Seen)
        return TPiece{Shape, Rotation};
  return std::nullopt;
}

// A plan for one piece: how often to turn it at its spawn place, and the
// column to take it to before it drops.
struct TPlan {
  int Turns = 0;
  std::int32_t Col = SpawnCol;
};

// The usual measures of a field, weighed: rows removed are good, height,
// holes and unevenness are bad.
inline double Rating(const TGame& Game, std::int32_t Removed) {
  std::int32_t Heights[ColCount] = {};
  std::int32_t Holes = 0;
  for (std::int32_t Col = 0; Col < ColCount; ++Col) {
    bool Covered = false;
    for (std::int32_t Row = 0; Row < RowCount; ++Row) {
      if (Game.Board(Row, Col) != 0) {
        if (!Covered)
          Heights[Col] = RowCount - Row;
        Covered = true;
      } else if (Covered) {
        ++Holes;
      }
    }
  }
  double Height = 0, Unevenness = 0;
  for (std::int32_t Col = 0; Col < ColCount; ++Col) {
    Height += Heights[Col];
    if (Col > 0)
      Unevenness += std::abs(Heights[Col] - Heights[Col - 1]);
  }
  return 0.76 * Removed - 0.51 * Height - 0.36 * Holes - 0.18 * Unevenness;
}

// Tries every turn and column from the spawn place, as the game would allow
// the moves one by one, on the field the screen shows.
inline TPlan BestPlan(const TCells& Settled, const TPiece& Piece) {
  TNoOutputs Outputs;
  TPlan Best;
  double BestRating = -1e9;
  for (int Turns = 0; Turns < RotationCount; ++Turns)
    for (std::int32_t Col = 0; Col < ColCount; ++Col) {
      TGame Game(Outputs);
      for (const auto& [Row, C] : Settled)
        Game.Board(Row, C) = 1;
      SetPiece(Game, Piece.Shape, Piece.Rotation, SpawnRow, SpawnCol, 2);
      for (int i = 0; i < Turns; ++i)
        Game.MovePiece(pmRotate);
      while (Game.PieceCol != Col) {
        const std::int32_t Was = Game.PieceCol;
        Game.MovePiece(Col < Game.PieceCol ? pmLeft : pmRight);
        if (Game.PieceCol == Was)
          break;
      }
      if (Game.PieceCol != Col || Game.CurRotation != (Piece.Rotation + Turns) % RotationCount)
        continue;
      while (!Game.Landed)
        Game.MovePiece(pmDown);
      if (Game.PieceRow < 0)
        continue; // this place would end the game
      const std::int32_t Removed = Game.ClearFullRows();
      if (const double R = Rating(Game, Removed); R > BestRating) {
        BestRating = R;
        Best = {Turns, Col};
      }
    }
  return Best;
}

// Drops the moving piece row by row until the next one has come in, seen by
// the preview changing; a few keys are sent at a time so that none reaches
// the next piece. The window is drawn at Factor.
template <typename W>
bool DropUntilTheNextPieceComes(W& Window, const std::optional<TPiece>& Shown, double Factor = 1) {
  // From the spawn row no piece takes more than this many rows to land; a
  // next piece just like the last leaves the preview as it was.
  constexpr int MostDowns = RowCount + 2;
  int Downs = 0;
  bool Came = false, Gone = false;
  WaitUntil(
      Patience,
      [&] {
        if (Downs++ == MostDowns)
          return Came = true;
        Window.Key("Down");
        SleepMs(40);
        const TScreen Screen(Window.Capture(), Factor);
        const std::optional<TPiece> Now = NextPiece(Screen);
        Gone = !Screen.Valid();
        Came = Now && (!Shown || Now->Shape != Shown->Shape || Now->Rotation != Shown->Rotation);
        return Came || Gone;
      },
      0);
  return Came;
}

// Plays piece after piece, at most Pieces of them, until RowsWanted rows
// have been cleared; how many were. Where it could not go on, or cleared
// none, Failure says why. The window is drawn at Factor.
template <typename W>
int PlayUntilRowsCleared(W& Window, int RowsWanted, std::string& Failure, int Pieces = 60,
                         double Factor = 1) {
  std::optional<TPiece> Next;
  const auto Shown = [&] { return (Next = NextPiece(TScreen(Window.Capture(), Factor))).has_value(); };
  WaitUntil(Patience, Shown, 20);
  // The first piece is unknown until it shows; it is simply dropped.
  if (!Next || !DropUntilTheNextPieceComes(Window, Next, Factor)) {
    Failure = "no next piece in the preview box";
    return 0;
  }
  int Cleared = 0;
  for (int Piece = 0; Piece < Pieces && Cleared < RowsWanted; ++Piece) {
    const TPiece Current = *Next;
    const TScreen Screen(Window.Capture(), Factor);
    if (!Screen.Valid()) {
      Failure = "the window went after " + std::to_string(Piece) + " pieces";
      return Cleared;
    }
    Next = NextPiece(Screen);
    if (!Next) {
      Failure = "the preview box went blank after " + std::to_string(Piece) + " pieces";
      return Cleared;
    }
    // The new piece is still in the hidden rows: what shows has settled.
    const TCells Settled = Screen.Occupied();
    const TPlan Plan = BestPlan(Settled, Current);
    for (int i = 0; i < Plan.Turns; ++i)
      Window.Key("space");
    for (std::int32_t Col = SpawnCol; Col != Plan.Col; Col += Plan.Col < SpawnCol ? -1 : 1)
      Window.Key(Plan.Col < SpawnCol ? "Left" : "Right");
    if (!DropUntilTheNextPieceComes(Window, Next, Factor)) {
      Failure = "the game ended or stopped after " + std::to_string(Piece) + " pieces";
      return Cleared;
    }
    SleepMs(40);
    const TCells After = TScreen(Window.Capture(), Factor).Occupied();
    if (After.size() < Settled.size() + 4)
      Cleared += static_cast<int>(Settled.size() + 4 - After.size()) / ColCount;
  }
  if (Cleared == 0)
    Failure = "no row was cleared";
  return Cleared;
}

} // namespace rows
