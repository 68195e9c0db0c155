// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// A game on the bare X server, played and ended: moves, turns, drops, a game
// lost and begun again, the menu's access keys, and every way of closing; a
// size given from outside taken back; and a window that has gone read as
// nothing.
#include "desktop.h"

#include "game/game.h"
#include "play.h"
#include "screen.h"
#include "x11_session.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using play::EnteringOnly;

TEST_F(EndToEndTest, APlayerMovesTurnsDropsLosesAndRestarts) {
  ASSERT_NO_FATAL_FAILURE(Start());
  Play.MovesTurnsDropsLosesAndRestarts();

  Window.Key("Escape");
  ExpectExit("Esc");
}

TEST_F(EndToEndTest, TheWindowManagersCloseRequestEndsARunningGame) {
  ASSERT_NO_FATAL_FAILURE(Start());
  WaitFor([](const TScreen& S) { return !S.Occupied().empty(); }, "a running game");
  Window.RequestClose();
  ExpectExit("WM_DELETE_WINDOW");
}

TEST_F(EndToEndTest, EndeEndsARunningGame) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(Play.Ende());
  ExpectExit("\"Ende\"");
}

// A size given from outside with no state, as a window manager may give one:
// the window takes its own back.
TEST_F(EndToEndTest, ASizeFromOutsideIsGivenBack) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const int Width = Window.Width(), Height = Window.Height();
  Window.Resize(Width + 200, Height + 100);
  EXPECT_TRUE(WaitUntil(
      Patience,
      [&] { return Window.Find("Brikolo", 0) && Window.Width() == Width && Window.Height() == Height; }))
      << "the window stays " << Window.Width() << "x" << Window.Height() << ", not " << Width << "x"
      << Height;
  EXPECT_TRUE(WaitForFirstPaint(Window, Factor)) << "the field drawn as before";
  Window.Key("Escape");
  ExpectExit("Esc");
}

// The menu's access keys, as a player reaches the menu bar from the
// keyboard: Alt+N for "Neustart" in a running game, Alt+E for "Ende".
TEST_F(EndToEndTest, AltNRestartsARunningGameAndAltEEndsIt) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const std::vector<std::uint32_t> Zero = Capture().Picture(ScoreLabel);
  for (int i = 0; i < 30; ++i)
    Window.Key("Down");
  WaitFor([](const TScreen& S) { return !S.Occupied().empty() && MaxRow(S.Occupied()) == RowCount - 1; },
          "a piece at the bottom");
  Window.Key("n", "Alt_L");
  WaitFor(
      [&](const TScreen& S) {
        return EnteringOnly(S.Occupied()) && S.Picture(ScoreLabel) == Zero && !S.HasText(NoticeLabel);
      },
      "an empty field after Alt+N");
  Window.Key("e", "Alt_L");
  ExpectExit("Alt+E");
}

// A window that goes while a test reads it fails the reading, not the test
// run: its capture shows no cells and no text, and no game over is seen.
TEST_F(EndToEndTest, AWindowThatHasGoneReadsAsNothing) {
  ASSERT_NO_FATAL_FAILURE(Start());
  kill(Program.Pid(), SIGKILL);
  ASSERT_TRUE(Program.WaitForExit(Patience).has_value());
  std::optional<TScreen> Gone;
  ASSERT_TRUE(WaitUntil(Patience, [&] { return !(Gone = Capture())->Valid(); })) << "the window stays";
  EXPECT_TRUE(Gone->Occupied().empty());
  EXPECT_FALSE(Gone->HasText(NoticeLabel));
  EXPECT_EQ(Gone->At(FieldLeft, FieldTop), NoPixel);
  EXPECT_FALSE(WaitForFirstPaint(Window, Factor, 100));
  EXPECT_FALSE(PlayUntilGameOver(Window, Factor, Patience));
}

} // namespace
