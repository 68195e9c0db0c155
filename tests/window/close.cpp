// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// "Ende", Esc, Alt+E and the close box: during a game and after it, each
// ends the game and the program without asking.
#include "commands_fixture.h"

#include <functional>
#include <ostream>
#include <string>

namespace {

class CloseTest : public CommandTest, public testing::WithParamInterface<TCloseCase> {};

TEST_P(CloseTest, EndsTheRunningGameAndClosesWithoutAsking) {
  ShowForm(*Board);
  Clock.At(500, [&] { GetParam().Close(*Board); });
  RunGame();
  EXPECT_TRUE(Board->GameOver);
  EXPECT_TRUE(StopRequested);
  EXPECT_FALSE(IsShown(*Board));
  EXPECT_EQ(Clock.Elapsed(), 500u);
}

INSTANTIATE_TEST_SUITE_P(
    Closes, CloseTest,
    testing::Values(TCloseCase{"MenuEnde", [](TObservedBoard& B) { B.M1->Click(); }},
                    TCloseCase{"WindowManager", [](TObservedBoard& B) { RequestClose(B); }},
                    TCloseCase{"RightAfterARestart",
                               [](TObservedBoard& B) {
                                 B.M2C(&B);
                                 B.M1C(&B);
                               }}),
    [](const testing::TestParamInfo<TCloseCase>& Info) { return std::string(Info.param.Name); });

class CloseAfterGameOverTest : public CommandTest, public testing::WithParamInterface<TCloseCase> {};

// After game over no loop runs; the program still ends by every way.
TEST_P(CloseAfterGameOverTest, ClosesTheWindow) {
  ShowForm(*Board);
  Clock.At(0, [&] { EndAtFirstLanding(); });
  RunGame();
  ASSERT_TRUE(Board->GameOver);
  ASSERT_TRUE(IsShown(*Board));
  GetParam().Close(*Board);
  EXPECT_TRUE(StopRequested);
  EXPECT_FALSE(IsShown(*Board));
}

INSTANTIATE_TEST_SUITE_P(
    Closes, CloseAfterGameOverTest,
    testing::Values(TCloseCase{"MenuEnde", [](TObservedBoard& B) { B.M1->Click(); }},
                    TCloseCase{"Escape", [](TObservedBoard& B) { PressKey(B, VK_ESCAPE); }},
                    TCloseCase{"AltE", [](TObservedBoard& B) { PressKey(B, 'E', ssAlt); }},
                    TCloseCase{"WindowManager", [](TObservedBoard& B) { RequestClose(B); }}),
    [](const testing::TestParamInfo<TCloseCase>& Info) { return std::string(Info.param.Name); });

} // namespace
