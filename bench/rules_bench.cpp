// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// Time per call of the rules the game loop leans on, on realistic boards.
#include "game/game.h"
#include "game_support.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

enum TBoardKind { EmptyBoard, HalfFull, FourFullRows };

// Half full: the bottom ten rows each with one gap; four full rows: the
// bottom four complete, over a half-full rest.
void Fill(TGame& Game, TBoardKind Kind) {
  Game.EmptyBoard();
  if (Kind == EmptyBoard)
    return;
  for (std::int32_t Row = 10; Row < RowCount; ++Row)
    for (std::int32_t Col = 0; Col < ColCount; ++Col)
      if (Col != (Row * 3) % ColCount || (Kind == FourFullRows && Row >= 16))
        Game.Board(Row, Col) = 1 + (Row + Col) % ColorCount;
}

void BM_CanPlace(benchmark::State& State) {
  TNoOutputs Outputs;
  TGame Game(Outputs);
  Fill(Game, static_cast<TBoardKind>(State.range(0)));
  std::int32_t Row = 0;
  for (auto _ : State) {
    benchmark::DoNotOptimize(Game.CanPlace(Shapes[1][2], Row, 4));
    Row = (Row + 1) % 8;
  }
}

void BM_MovePiece(benchmark::State& State) {
  TNoOutputs Outputs;
  TGame Game(Outputs);
  Fill(Game, static_cast<TBoardKind>(State.range(0)));
  Game.CurShape = 5;
  Game.CurColor = 3;
  Game.PieceRow = 2;
  Game.PieceCol = 4;
  const TPieceMove Moves[] = {pmLeft, pmRotate, pmRight, pmRotate};
  std::size_t i = 0;
  for (auto _ : State) {
    Game.MovePiece(Moves[i++ % 4]);
    benchmark::DoNotOptimize(Game.Board);
  }
}

// Each call starts from a copy of the filled board (960 bytes, a few ns),
// which is cheaper and steadier than pausing the timer around a refill.
void BM_ClearFullRows(benchmark::State& State) {
  TNoOutputs Outputs;
  TGame Game(Outputs);
  Fill(Game, static_cast<TBoardKind>(State.range(0)));
  const TBoard Filled = Game.Board;
  for (auto _ : State) {
    Game.Board = Filled;
    benchmark::DoNotOptimize(Game.ClearFullRows());
  }
}

} // namespace

BENCHMARK(BM_CanPlace)->ArgName("board")->Arg(EmptyBoard)->Arg(HalfFull)->Arg(FourFullRows);
BENCHMARK(BM_MovePiece)->ArgName("board")->Arg(EmptyBoard)->Arg(HalfFull)->Arg(FourFullRows);
BENCHMARK(BM_ClearFullRows)->ArgName("board")->Arg(EmptyBoard)->Arg(HalfFull)->Arg(FourFullRows);
BENCHMARK_MAIN();
