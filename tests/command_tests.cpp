// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// Keys and menu commands in-process, on Qt's offscreen platform and a fake clock.
#include "board_fixture.h"

#include <QKeyEvent>
#include <QTest>

#include <ostream>
#include <string>

namespace {

class CommandTest : public BoardTest {
protected:
  // The bar stands upright on a full column: its first landing ends the game,
  // with room left and right for it to move and to turn.
  void EndAtFirstLanding() {
    for (std::int32_t Row = 0; Row < RowCount; ++Row)
      Board->Board(Row, 5) = 3;
    SetPiece(0, 0, -4, 5);
  }
};

struct TKeyCase {
  const char* Name;
  Qt::Key Key;
  Qt::KeyboardModifiers Modifiers = Qt::NoModifier;
  int Presses = 1; // auto-repeat: several key-downs for one held key
  std::int32_t WantRowStep = 0, WantColStep = 0, WantRotationStep = 0;
  friend void PrintTo(const TKeyCase& C, std::ostream* Out) { *Out << C.Name; }
};

class KeyTest : public CommandTest, public testing::WithParamInterface<TKeyCase> {};

TEST_P(KeyTest, ActsOncePerKeyDownWhateverTheModifiers) {
  const TKeyCase& C = GetParam();
  Clock.At(0, [&] { SetPiece(1, 0, 8, 4); });
  Clock.At(10, [&] {
    for (int i = 0; i < C.Presses; ++i) {
      QKeyEvent Press(QEvent::KeyPress, C.Key, C.Modifiers, QString(), i > 0);
      QApplication::sendEvent(Window(), &Press);
    }
    QKeyEvent Release(QEvent::KeyRelease, C.Key, C.Modifiers);
    QApplication::sendEvent(Window(), &Release);
  });
  Clock.At(20, [] { StopRequested = true; });
  RunGame();
  EXPECT_EQ(Board->PieceRow, 8 + C.WantRowStep);
  EXPECT_EQ(Board->PieceCol, 4 + C.WantColStep);
  EXPECT_EQ(Board->CurRotation, C.WantRotationStep);
  // The piece is written into the board at its first move; a refused or
  // ignored key writes nothing.
  const bool Moves = C.WantRowStep != 0 || C.WantColStep != 0 || C.WantRotationStep != 0;
  EXPECT_EQ(CountBlocks(), Moves ? 4 : 0);
  EXPECT_FALSE(Board->GameOver);
}

const TKeyCase KeyCases[] = {
    {.Name = "Left", .Key = Qt::Key_Left, .WantColStep = -1},
    {.Name = "Right", .Key = Qt::Key_Right, .WantColStep = 1},
    {.Name = "Down", .Key = Qt::Key_Down, .WantRowStep = 1},
    {.Name = "Space", .Key = Qt::Key_Space, .WantRotationStep = 1},
    {.Name = "ShiftLeft", .Key = Qt::Key_Left, .Modifiers = Qt::ShiftModifier, .WantColStep = -1},
    {.Name = "CtrlDown", .Key = Qt::Key_Down, .Modifiers = Qt::ControlModifier, .WantRowStep = 1},
    {.Name = "HeldRight", .Key = Qt::Key_Right, .Presses = 3, .WantColStep = 3},
    {.Name = "HeldSpace", .Key = Qt::Key_Space, .Presses = 2, .WantRotationStep = 2},
    {.Name = "Up", .Key = Qt::Key_Up},
    {.Name = "Enter", .Key = Qt::Key_Return},
    {.Name = "LetterA", .Key = Qt::Key_A},
    {.Name = "Digit", .Key = Qt::Key_5},
    {.Name = "F1", .Key = Qt::Key_F1},
};

INSTANTIATE_TEST_SUITE_P(Keys, KeyTest, testing::ValuesIn(KeyCases),
                         [](const testing::TestParamInfo<TKeyCase>& Info) {
                           return std::string(Info.param.Name);
                         });

TEST_F(CommandTest, KeysDoNothingAfterGameOver) {
  Clock.At(0, [&] { EndAtFirstLanding(); });
  RunGame();
  ASSERT_TRUE(Board->GameOver);
  const TBoard Before = Board->Board;
  const std::int32_t Row = Board->PieceRow, Col = Board->PieceCol, Rotation = Board->CurRotation;
  // Each of these would move or turn the bar in a running game.
  for (Qt::Key Key : {Qt::Key_Left, Qt::Key_Space, Qt::Key_Right, Qt::Key_Space, Qt::Key_Down})
    QTest::keyClick(Window(), Key);
  EXPECT_TRUE(Board->Board == Before) << "the board changed";
  EXPECT_EQ(Board->PieceRow, Row);
  EXPECT_EQ(Board->PieceCol, Col);
  EXPECT_EQ(Board->CurRotation, Rotation);
}

TEST_F(CommandTest, RestartEmptiesTheFieldAndZeroesTheCountersAtOnce) {
  Clock.At(0, [&] {
    Board->Board(19, 0) = 5;
    Board->Board(-1, 3) = 5;
    Board->Score = 120;
    Board->Lines = 4;
    Board->Level = 2;
    Board->DropDelay = 350;
    Board->L9->SetCaption("120");
    Board->L8->SetCaption("4");
    Board->L7->SetCaption("2");
  });
  std::uint64_t RestartAt = 0;
  Clock.At(1000, [&] {
    Board->M2C(Board);
    RestartAt = Clock.Elapsed();
    EXPECT_EQ(CountBlocks(), 0);
    EXPECT_EQ(Board->L9->Caption(), "0");
    EXPECT_EQ(Board->L8->Caption(), "0");
    EXPECT_EQ(Board->L7->Caption(), "0");
    EXPECT_TRUE(!Board->L4->Visible());
    EXPECT_EQ(Board->DropDelay, 400u);
    Board->PieceRepaints.clear();
  });
  Clock.At(2000, [] { StopRequested = true; });
  RunGame();
  ASSERT_FALSE(Board->PieceRepaints.empty());
  EXPECT_EQ(Board->PieceRepaints[0].Tick, RestartAt + 401) << "the new game's first drop";
  EXPECT_EQ(Board->PieceRepaints[0].Row, -3) << "from row -4";
}

// The menu bar takes its access keys once it is laid out, as shown.
TEST_F(CommandTest, AltNStartsANewGame) {
  Clock.At(0, [&] {
    Window()->show();
    Board->Board(19, 0) = 5;
    Board->L9->SetCaption("120");
  });
  Clock.At(1000, [&] {
    QTest::keyClick(Window(), Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(CountBlocks(), 0);
    EXPECT_EQ(Board->L9->Caption(), "0");
  });
  Clock.At(2000, [] { StopRequested = true; });
  RunGame();
}

// Keys already waiting when "Neustart" is clicked reach the window before the
// start message: they must not move the old game's piece into the new field.
TEST_F(CommandTest, KeysQueuedBehindARestartDoNothing) {
  Clock.At(0, [&] { SetPiece(0, 0, 10, 2); });
  Clock.At(100, [&] {
    for (Qt::Key Key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Left, Qt::Key_Space})
      QCoreApplication::postEvent(Window(), new QKeyEvent(QEvent::KeyPress, Key, Qt::NoModifier));
    // The click is handled before the keys that wait behind it.
    Board->M2C(Board);
  });
  Clock.At(100 + 401 + 50, [] { StopRequested = true; });
  RunGame();
  EXPECT_EQ(CountBlocks(), 4) << "only the new game's piece, after its first drop";
  EXPECT_TRUE(PieceWritten(*Board));
  EXPECT_EQ(Board->PieceRow, -3);
}

TEST_F(CommandTest, KeysWorkAgainOnceTheNewGameHasStarted) {
  Clock.At(100, [&] { Board->M2C(Board); });
  Clock.At(200, [&] {
    SetPiece(6, 0, 5, 5);
    QTest::keyClick(Window(), Qt::Key_Left);
  });
  Clock.At(300, [] { StopRequested = true; });
  RunGame();
  EXPECT_EQ(Board->PieceCol, 4);
}

struct TCloseCase {
  const char* Name;
  std::function<void(TObservedBoard&)> Close;
  friend void PrintTo(const TCloseCase& C, std::ostream* Out) { *Out << C.Name; }
};

class CloseTest : public CommandTest, public testing::WithParamInterface<TCloseCase> {};

TEST_P(CloseTest, EndsTheRunningGameAndClosesWithoutAsking) {
  Window()->show();
  Clock.At(500, [&] { GetParam().Close(*Board); });
  RunGame();
  EXPECT_TRUE(Board->GameOver);
  EXPECT_TRUE(StopRequested);
  EXPECT_FALSE(Window()->isVisible());
  EXPECT_EQ(Clock.Elapsed(), 500u);
}

INSTANTIATE_TEST_SUITE_P(
    Closes, CloseTest,
    testing::Values(TCloseCase{"MenuEnde", [](TObservedBoard& B) { NativeAction(*B.M1).trigger(); }},
                    TCloseCase{"WindowManager", [](TObservedBoard& B) { NativeWindow(B).close(); }},
                    TCloseCase{"RightAfterARestart",
                               [](TObservedBoard& B) {
                                 B.M2C(&B);
                                 B.M1C(&B);
                               }}),
    [](const testing::TestParamInfo<TCloseCase>& Info) { return std::string(Info.param.Name); });

class CloseAfterGameOverTest : public CommandTest, public testing::WithParamInterface<TCloseCase> {};

// After game over no loop runs; the program still ends by every way.
TEST_P(CloseAfterGameOverTest, ClosesTheWindow) {
  Window()->show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Window()));
  Clock.At(0, [&] { EndAtFirstLanding(); });
  RunGame();
  ASSERT_TRUE(Board->GameOver);
  ASSERT_TRUE(Window()->isVisible());
  GetParam().Close(*Board);
  EXPECT_TRUE(StopRequested);
  EXPECT_FALSE(Window()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Closes, CloseAfterGameOverTest,
    testing::Values(
        TCloseCase{"MenuEnde", [](TObservedBoard& B) { NativeAction(*B.M1).trigger(); }},
        TCloseCase{"Escape", [](TObservedBoard& B) { QTest::keyClick(&NativeWindow(B), Qt::Key_Escape); }},
        TCloseCase{"AltE",
                   [](TObservedBoard& B) { QTest::keyClick(&NativeWindow(B), Qt::Key_E, Qt::AltModifier); }},
        TCloseCase{"WindowManager", [](TObservedBoard& B) { NativeWindow(B).close(); }}),
    [](const testing::TestParamInfo<TCloseCase>& Info) { return std::string(Info.param.Name); });

// The captions' first letters are their access keys, underlined where the
// desktop shows them.
TEST_F(CommandTest, EscapeIsTheShortcutOfEnde) {
  EXPECT_EQ(NativeAction(*Board->M1).shortcut(), QKeySequence(Qt::Key_Escape));
  EXPECT_EQ(NativeAction(*Board->M1).text(), "&Ende");
  EXPECT_EQ(NativeAction(*Board->M2).text(), "&Neustart");
  EXPECT_TRUE(NativeAction(*Board->M2).shortcut().isEmpty());
  EXPECT_EQ(NativeMenu(*Board->MM1).actions(),
            (QList<QAction*>{&NativeAction(*Board->M1), &NativeAction(*Board->M2)}));
}

} // namespace
