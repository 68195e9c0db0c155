// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// The built program on its own Xvfb, played through the X server: real key
// presses and clicks in, the window's pixels out. Every check waits, within a
// generous bound, for what it expects to see. What the X11 desktops' tests
// share: the desktop a program starts on, the wait for its window, and the
// fixture that starts it there.
#pragma once

#include "play.h"
#include "program_under_test.h"
#include "screen.h"
#include "x11_session.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// The desktop the program starts on.
struct TDesktop {
  const char* Name = "Plain";
  int Dpi = 0; // the Xft.dpi resource; none where 0
  bool Managed = false;
  const char* ScreenSize = "800x600";
  const char* Variable = nullptr; // one more variable in the program's environment
  double Factor = 1;              // device pixels to a logical pixel, as the program should draw
  friend void PrintTo(const TDesktop& D, std::ostream* Out) { *Out << D.Name; }
};

inline std::vector<std::string> ProgramEnvironment(const TXServer& Server, const TDesktop& Desktop) {
  std::vector<std::string> Environment{"DISPLAY=" + Server.Name()};
  if (Desktop.Variable != nullptr)
    Environment.emplace_back(Desktop.Variable);
  return Environment;
}

// What a test that waited in vain for the program's window tells of it.
inline std::string ProgramState(TProgram& Program) {
  const std::optional<int> Status = Program.WaitForExit(0);
  const std::string Said = Program.StandardError();
  return (Status ? "the program ended with status " + std::to_string(*Status) : "the program still runs") +
         (Said.empty() ? ", saying nothing" : ", saying: " + Said);
}

// Waits for the program's window, at most StartPatience, and no longer than
// the program lasts; where it does not show, says what the program did.
inline testing::AssertionResult FindWindowOf(TProgram& Program, TWindow& Window) {
  bool Found = false;
  WaitUntil(
      StartPatience,
      [&] { return (Found = Window.Find("Brikolo", 0)) || Program.WaitForExit(0).has_value(); }, 20);
  if (Found)
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << "no window titled Brikolo; " << ProgramState(Program);
}

// The program started on a desktop of its own, with a player at its window.
class EndToEndTest : public testing::Test {
protected:
  explicit EndToEndTest(const TDesktop& Desktop = TDesktop{})
      : Server(Desktop.Dpi, Desktop.ScreenSize),
        Manager(Desktop.Managed ? std::make_unique<TWindowManager>(Server.Name()) : nullptr),
        Program(ProgramUnderTest(), ProgramEnvironment(Server, Desktop), ProgramLauncher()),
        Window(Server.Name()), Factor(Desktop.Factor) {}

  TScreen Capture() { return Play.Capture(); }

  TScreen WaitFor(const std::function<bool(const TScreen&)>& Wanted, const char* What) {
    return Play.WaitFor(Wanted, What);
  }
  void Restart() { Play.Restart(); }

  // Every caller asserts that no fatal failure came of it: a start that failed
  // ends the test at once, with what was seen, and nothing reads the garbage
  // of a window that is not there.
  void Start() {
    ASSERT_TRUE(FindWindowOf(Program, Window));
    ASSERT_TRUE(WaitForFirstPaint(Window, Factor))
        << "no field and no menu bar with two items; " << ProgramState(Program);
  }

  void ExpectExit(const char* How) {
    const std::optional<int> Status = Program.WaitForExit(Patience);
    ASSERT_TRUE(Status.has_value()) << How << ": the program did not end";
    EXPECT_EQ(*Status, 0) << How;
  }

  TXServer Server;
  std::unique_ptr<TWindowManager> Manager;
  TProgram Program;
  TWindow Window;
  double Factor;
  play::TPlayer<TWindow> Play{Window, Factor};
};

// Centred within a pixel: the middles, doubled, differ by at most two. A
// window is placed in logical pixels, so at a fractional factor within one
// of those; and within Off device pixels more where its program places it by
// a frame other than the one shown.
inline bool Centred(int Start, int Length, int AreaStart, int AreaLength, double Factor = 1, int Off = 0) {
  return std::abs(2 * Start + Length - (2 * AreaStart + AreaLength)) <= 2 * std::ceil(Factor) + 2 * Off;
}

inline std::string Describe(const TArea& A) {
  return std::to_string(A.Width) + "x" + std::to_string(A.Height) + " at " + std::to_string(A.Left) + "," +
         std::to_string(A.Top);
}
