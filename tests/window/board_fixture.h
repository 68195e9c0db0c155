// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// A TGBoard whose repaint requests are recorded, run on a fake clock, on
// whichever backend the test is built with.
#pragma once

#include "fake_clock.h"
#include "game_support.h"
#include "platform/application.h"
#include "platform/sysutils.h"
#include "ubrikolo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

class TObservedBoard : public TGBoard {
public:
  struct TPieceRepaint {
    std::uint32_t Tick;
    std::int32_t Row, Col;
  };

  void InvalidatePieceArea(std::int32_t Row, std::int32_t Col) override {
    PieceRepaints.push_back({GetTickCount(), Row, Col});
    TGBoard::InvalidatePieceArea(Row, Col);
  }
  void InvalidatePreview() override {
    ++PreviewRepaints;
    TGBoard::InvalidatePreview();
  }
  void InvalidateBoard() override {
    ++BoardRepaints;
    TGBoard::InvalidateBoard();
  }

  // The ticks at which the piece moved one row down.
  std::vector<std::uint32_t> DropTicks() const {
    std::vector<std::uint32_t> Ticks;
    for (std::size_t i = 1; i < PieceRepaints.size(); ++i)
      if (PieceRepaints[i].Row == PieceRepaints[i - 1].Row + 1 &&
          PieceRepaints[i].Col == PieceRepaints[i - 1].Col)
        Ticks.push_back(PieceRepaints[i].Tick);
    return Ticks;
  }

  std::vector<TPieceRepaint> PieceRepaints;
  int PreviewRepaints = 0;
  int BoardRepaints = 0;
};

// A way of closing the window, for a table of them.
struct TCloseCase {
  const char* Name;
  std::function<void(TObservedBoard&)> Close;
  friend void PrintTo(const TCloseCase& C, std::ostream* Out) { *Out << C.Name; }
};

class BoardTest : public testing::Test {
protected:
  explicit BoardTest(std::uint64_t StartMs = 0) : Clock(StartMs) {
    Clock.OnHorizon = [] {
      ADD_FAILURE() << "the game loop ran past the test's horizon";
      StopRequested = true;
    };
    SetClock(&Clock);
    StopRequested = false;
    Application.CreateForm(Board);
  }
  ~BoardTest() override { SetClock(nullptr); }

  // Delivers the start message and with it runs the game until its loop leaves.
  void RunGame() { Application.ProcessMessages(); }

  // The current piece as given, placed where its loop will next move it.
  void SetPiece(std::int32_t Shape, std::int32_t Rotation, std::int32_t Row, std::int32_t Col) {
    ::SetPiece(*Board, Shape, Rotation, Row, Col, 2);
  }
  void FillRow(std::int32_t Row, std::int32_t Except = -1) {
    for (std::int32_t Col = 0; Col < ColCount; ++Col)
      if (Col != Except)
        Board->Board(Row, Col) = 1;
  }
  std::int32_t CountBlocks() const { return ::CountBlocks(*Board); }
  // The bar stands upright on a full column: its first landing ends the game,
  // with room left and right for it to move and to turn.
  void EndAtFirstLanding() {
    for (std::int32_t Row = 0; Row < RowCount; ++Row)
      Board->Board(Row, 5) = 3;
    SetPiece(0, 0, -4, 5);
  }

  TFakeClock Clock;
  TObservedBoard* Board = nullptr;
};
