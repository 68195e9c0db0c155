// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// Far more input than a player gives: random keys of every kind mixed with
// automatic drops on a fake clock. After every event the game must still be
// consistent.
#include "commands_fixture.h"

#include <functional>
#include <iterator>
#include <random>

namespace {

using StormTest = CommandTest;

TEST_F(StormTest, AHundredThousandRandomKeysAmongDropsKeepTheGameConsistent) {
  std::mt19937 Engine(4711);
  // The game's keys among return, letters, a digit, F1, tab, shift, page up,
  // home and delete, as the desktops code them.
  const std::uint16_t Keys[] = {VK_LEFT, VK_RIGHT, VK_DOWN, VK_SPACE, VK_UP, 13, 'A', 'Z',
                                '5',     112,      9,       16,       33,    36, 46};
  const TShiftState Modifiers[] = {0, ssShift, ssCtrl, ssAlt};
  constexpr std::int64_t Events = 100000;
  std::int64_t Sent = 0, Games = 1;
  std::uint64_t At = 0;
  std::function<void()> Next = [&] {
    ExpectConsistent(Sent);
    if (Sent == Events) {
      StopRequested = true;
      return;
    }
    // Straight to the form, past the menu's shortcuts: Alt and a letter
    // among them would otherwise end the program.
    Board->KeyDown(Keys[Engine() % std::size(Keys)], Modifiers[Engine() % 4]);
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

} // namespace
