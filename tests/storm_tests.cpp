// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// Far more input than a player gives: random keys of every kind mixed with
// automatic drops on a fake clock, and restarts by the ten thousand. After
// every event the game must still be consistent.
#include "board_fixture.h"

#include <QKeyEvent>
#include <QTest>

#include <random>

namespace {

class StormTest : public BoardTest {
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

TEST_F(StormTest, AHundredThousandRandomKeysAmongDropsKeepTheGameConsistent) {
  std::mt19937 Engine(4711);
  const Qt::Key Keys[] = {Qt::Key_Left,   Qt::Key_Right, Qt::Key_Down,   Qt::Key_Space, Qt::Key_Up,
                          Qt::Key_Return, Qt::Key_A,     Qt::Key_Z,      Qt::Key_5,     Qt::Key_F1,
                          Qt::Key_Tab,    Qt::Key_Shift, Qt::Key_PageUp, Qt::Key_Home,  Qt::Key_Delete};
  const Qt::KeyboardModifiers Modifiers[] = {Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier,
                                             Qt::AltModifier};
  constexpr std::int64_t Events = 100000;
  std::int64_t Sent = 0, Games = 1;
  std::uint64_t At = 0;
  std::function<void()> Next = [&] {
    ExpectConsistent(Sent);
    if (Sent == Events) {
      StopRequested = true;
      return;
    }
    QKeyEvent Press(QEvent::KeyPress, Keys[Engine() % std::size(Keys)], Modifiers[Engine() % 4], QString(),
                    Engine() % 5 == 0);
    QApplication::sendEvent(Window(), &Press);
    ++Sent;
    At += Engine() % 60; // drops fall due among the keys
    Clock.At(At, Next);
  };
  Clock.At(0, Next);
  while (Sent < Events && !testing::Test::HasFatalFailure()) {
    RunGame();
    if (Board->GameOver && Sent < Events) {
      ExpectConsistent(Sent);
      Board->M2C(Board);
      ++Games;
    }
  }
  EXPECT_EQ(Sent, Events);
  EXPECT_GT(Games, 1) << "the storm played whole games to their end";
}

// Restarts by the ten thousand, some during a game and some after it ended,
// with keys between them: one loop on the stack, and the last game plays.
// Unlike the loop test's restarts, which come several to a pass, these check
// the whole board after every one and reach games that have already ended.
TEST_F(StormTest, TenThousandRestartsDuringAndAfterGamesLeaveOneLoopAndAPlayingGame) {
  constexpr int Restarts = 10000;
  int Done = 0;
  std::uint64_t At = 0;
  std::function<void()> Next = [&] {
    ExpectConsistent(Done);
    if (Done == Restarts) {
      Board->PieceRepaints.clear();
      Clock.At(At + 1000, [] { StopRequested = true; });
      return;
    }
    if (Done % 7 == 0) // this game ends at its next landing
      for (std::int32_t Row = 0; Row < RowCount; ++Row)
        Board->Board(Row, Board->PieceCol) = 9;
    QTest::keyClick(Window(), Done % 2 == 0 ? Qt::Key_Down : Qt::Key_Left);
    Board->M2C(Board);
    QTest::keyClick(Window(), Qt::Key_Space);
    ++Done;
    At += 3 + Done % 5;
    Clock.At(At, Next);
  };
  Clock.At(1, Next);
  while (Done < Restarts && !testing::Test::HasFatalFailure())
    RunGame();
  RunGame(); // the last game, until its stop
  EXPECT_EQ(Done, Restarts);
  EXPECT_LT(Clock.StackSpread(), 64u * 1024) << "nested game loops";
  EXPECT_FALSE(Board->GameOver);
  EXPECT_EQ(Board->PieceRepaints.size(), 2u) << "the last game's piece falls";
  EXPECT_EQ(CountBlocks(), 4) << "no stray blocks";
}

} // namespace
