// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// "Neustart": during a game and after one, several in one pass and by the
// ten thousand; the new game starts clean and at the depth of the first.
#include "commands_fixture.h"

#include <functional>
#include <vector>

namespace {

using RestartTest = CommandTest;

TEST_F(RestartTest, RestartEmptiesTheFieldAndZeroesTheCountersAtOnce) {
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

// Keys already waiting when "Neustart" is clicked reach the window before the
// start message: they must not move the old game's piece into the new field.
TEST_F(RestartTest, KeysQueuedBehindARestartDoNothing) {
  Clock.At(0, [&] { SetPiece(0, 0, 10, 2); });
  Clock.At(100, [&] {
    for (const std::uint16_t Key : {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_LEFT, VK_SPACE})
      PostKey(*Board, Key);
    // The click is handled before the keys that wait behind it.
    Board->M2C(Board);
  });
  Clock.At(100 + 401 + 50, [] { StopRequested = true; });
  RunGame();
  EXPECT_EQ(CountBlocks(), 4) << "only the new game's piece, after its first drop";
  EXPECT_TRUE(PieceWritten(*Board));
  EXPECT_EQ(Board->PieceRow, -3);
}

TEST_F(RestartTest, KeysWorkAgainOnceTheNewGameHasStarted) {
  Clock.At(100, [&] { Board->M2C(Board); });
  Clock.At(200, [&] {
    SetPiece(6, 0, 5, 5);
    PressKey(*Board, VK_LEFT);
  });
  Clock.At(300, [] { StopRequested = true; });
  RunGame();
  EXPECT_EQ(Board->PieceCol, 4);
}

// Restarts from inside the running loop, one or several in one pass, ten
// thousand times: every game runs at the depth of the first, and the last
// one plays on. What this holds is the nesting alone; the test below drives
// restarts with keys and finished games between them and checks the board.
TEST_F(RestartTest, RestartsKeepOneLoopOnTheStackAndTheLastGamePlays) {
  constexpr int Restarts = 10000;
  int Done = 0;
  std::uint64_t LastRestart = 0;
  for (int i = 0; i < Restarts;) {
    const int InThisPass = 1 + i % 3;
    LastRestart = 10 + 7ull * static_cast<std::uint64_t>(i);
    Clock.At(LastRestart, [&, InThisPass] {
      for (int k = 0; k < InThisPass; ++k)
        Board->M2C(Board);
      Done += InThisPass;
    });
    i += InThisPass;
  }
  Clock.At(LastRestart + 5, [&] {
    Board->PieceRepaints.clear();
    Board->Board(5, 0) = 4; // no restart may empty the board after this
  });
  Clock.At(LastRestart + 2000, [] { StopRequested = true; });
  RunGame();
  EXPECT_GE(Done, Restarts);
  EXPECT_LT(Clock.StackSpread(), 64u * 1024) << "nested game loops";
  EXPECT_EQ(Board->DropTicks().size(), 3u) << "the last game's piece falls every 401 ms";
  EXPECT_EQ(Board->Board(5, 0), 4);
}

// Three restarts in one pass, during a game and after one has ended: one new
// game starts, and once it is over no start message is left to begin another.
TEST_F(RestartTest, NoStartMessageIsLeftOverAfterSeveralRestartsInOnePass) {
  auto RestartThrice = [&] {
    for (int i = 0; i < 3; ++i)
      Board->M2C(Board);
  };
  auto ExpectNoFurtherGame = [&](const char* When) {
    ASSERT_TRUE(Board->GameOver) << When;
    const std::int32_t Blocks = CountBlocks();
    Clock.At(Clock.Elapsed() + 10, [] {});
    for (int i = 0; i < 20; ++i)
      Application.ProcessMessages();
    EXPECT_TRUE(Board->GameOver) << When;
    EXPECT_EQ(CountBlocks(), Blocks) << When << ": another game started on the finished board";
  };

  // Every game loop asks for the preview once as it starts; the landing that
  // ends a game asks for none.
  Clock.At(100, RestartThrice);
  Clock.At(150, [&] { EndAtFirstLanding(); });
  RunGame();
  EXPECT_EQ(Board->PreviewRepaints, 2) << "the first game and one restarted game";
  ExpectNoFurtherGame("during a game");

  RestartThrice();
  Clock.At(Clock.Elapsed() + 50, [&] { EndAtFirstLanding(); });
  RunGame();
  EXPECT_EQ(Board->PreviewRepaints, 3) << "one more game";
  ExpectNoFurtherGame("after game over");
}

// Restarts by the ten thousand, some during a game and some after it ended,
// with keys between them: one loop on the stack, and the last game plays.
// Unlike those above, which come several to a pass, these check the whole
// board after every one and reach games that have already ended.
TEST_F(RestartTest, TenThousandRestartsDuringAndAfterGamesLeaveOneLoopAndAPlayingGame) {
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
    PressKey(*Board, Done % 2 == 0 ? VK_DOWN : VK_LEFT);
    Board->M2C(Board);
    PressKey(*Board, VK_SPACE);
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
