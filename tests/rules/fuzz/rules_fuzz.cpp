// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// Drives the rules with arbitrary sequences of moves, landings, clears and
// spawns, the way the game loop strings them together, and checks the
// invariants after every step. Every input byte is one step; the random
// numbers of the spawns come from the input too.
#include "game/game.h"
#include "game_support.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void Require(bool Holds) {
  if (!Holds)
    std::abort();
}

class TInput {
public:
  TInput(const std::uint8_t* Data, std::size_t Size) : Data(Data), Size(Size) {}
  bool Empty() const { return Position >= Size; }
  std::uint8_t Next() { return Position < Size ? Data[Position++] : 0; }
  // Random(k) as the loop asks for it, answered from the input.
  std::int32_t Below(std::int32_t Range) { return Next() % Range; }

private:
  const std::uint8_t* Data;
  std::size_t Size;
  std::size_t Position = 0;
};

// The board holds nothing but colours.
void RequireOnlyColours(const TGame& Game) {
  for (std::int32_t Row = -HiddenRows; Row < RowCount; ++Row)
    for (std::int32_t Col = 0; Col < ColCount; ++Col)
      Require(Game.Board(Row, Col) >= 0 && Game.Board(Row, Col) <= ColorCount);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  TInput Input(Data, Size);
  auto Random = [&Input](std::int32_t Range) { return Input.Below(Range); };
  TNoOutputs Outputs;
  TGame Game(Outputs);

  auto NewGame = [&] {
    Game.ResetFields(6, 6);
    Game.EmptyBoard();
    Game.ChooseCurrentPiece(Random);
    Game.ChooseNextPiece(Random);
  };
  NewGame();
  std::int32_t Settled = 0;
  while (!Input.Empty()) {
    const std::uint8_t Step = Input.Next();
    if (Step == 0xFF) { // a restart
      NewGame();
      Settled = 0;
      continue;
    }
    const std::int32_t Score = Game.Score, Lines = Game.Lines, Level = Game.Level;
    Game.MovePiece(static_cast<TPieceMove>(Step % 4));
    Require(PieceWritten(Game));
    RequireOnlyColours(Game);
    Require(CountBlocks(Game) == Settled + 4);
    if (Game.Landed) {
      const TLanding Landing = Game.Land(Random);
      if (Landing.GameOver) { // the next game starts afresh
        Require(Game.GameOver && CountBlocks(Game) == Settled + 4);
        NewGame();
        Settled = 0;
        continue;
      }
      Require(Landing.Removed >= 0 && Landing.Removed <= 4 && !Game.Landed);
      Settled += 4 - Landing.Removed * ColCount;
      Require(CountBlocks(Game) == Settled);
      for (std::int32_t Row = -HiddenRows; Row < 0; ++Row)
        for (std::int32_t Col = 0; Col < ColCount; ++Col)
          Require(Game.Board(Row, Col) == 0);
    }
    Require(Game.Score >= Score && Game.Lines >= Lines && Game.Level >= Level);
    Require(Game.DropDelay >= 25 && Game.DropDelay <= 400);
    Require(Game.CurShape >= 0 && Game.CurShape < ShapeCount && Game.CurColor >= 1 &&
            Game.CurColor <= ColorCount);
  }
  return 0;
}
