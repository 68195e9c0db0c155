// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// A window manager's request to make the window fullscreen or maximised: the
// window takes back its own size and place.
#include "desktop.h"

#include "program_under_test.h"
#include "screen.h"
#include "x11_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct TStateRequest {
  const char* Name;
  const char* Manager;
  const char* First;
  const char* Second = nullptr;
  friend void PrintTo(const TStateRequest& R, std::ostream* Out) { *Out << R.Name; }
};

class WindowStateTest : public testing::TestWithParam<TStateRequest> {};

// Some managers obey a fullscreen or maximise request even for a window of
// fixed size; the game then takes back its own size and place at once.
TEST_P(WindowStateTest, AManagersRequestLeavesTheWindowAtItsSizeAndPlace) {
  TXServer Server(96, "1920x1080");
  TWindowManager Manager(Server.Name(), GetParam().Manager);
  TProgram Program(ProgramUnderTest(), {"DISPLAY=" + Server.Name()}, ProgramLauncher());
  TWindow Window(Server.Name());
  ASSERT_TRUE(FindWindowOf(Program, Window));
  ASSERT_TRUE(WaitForFirstPaint(Window)) << "no field and no menu bar with two items";
  // Its own place first: once the manager has framed it, it is centred again.
  const TArea Area = Window.WorkArea();
  TArea Before{};
  ASSERT_TRUE(WaitUntil(
      Patience,
      [&] {
        Before = Window.Frame();
        return Centred(Before.Left, Before.Width, Area.Left, Area.Width) &&
               Centred(Before.Top, Before.Height, Area.Top, Area.Height);
      },
      20))
      << "frame " << Describe(Before) << " on " << Describe(Area);
  Window.RequestStates(GetParam().First, GetParam().Second);
  // The manager's answer, whatever it is, comes within this; then it must
  // have been undone.
  SleepMs(1000);
  auto Refused = [&](const std::string& State) {
    return State == "_NET_WM_STATE_FULLSCREEN" || State.starts_with("_NET_WM_STATE_MAXIMIZED");
  };
  TArea After{};
  std::vector<std::string> States;
  const bool Kept = WaitUntil(
      Patience,
      [&] {
        After = Window.Frame();
        States = Window.States();
        return After.Left == Before.Left && After.Top == Before.Top && After.Width == Before.Width &&
               After.Height == Before.Height && std::none_of(States.begin(), States.end(), Refused);
      },
      20);
  std::string Named;
  for (const std::string& State : States)
    Named += " " + State;
  EXPECT_TRUE(Kept) << "frame " << Describe(After) << " after " << Describe(Before) << ", states" << Named;
  EXPECT_TRUE(WaitForFirstPaint(Window)) << "the field drawn as before";
  Window.ManagerClose();
  const std::optional<int> Status = Program.WaitForExit(Patience);
  ASSERT_TRUE(Status.has_value()) << "the manager's close: the program did not end";
  EXPECT_EQ(*Status, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Managers, WindowStateTest,
    testing::Values(TStateRequest{"FullscreenUnderXfwm4", "xfwm4", "_NET_WM_STATE_FULLSCREEN"},
                    TStateRequest{"FullscreenUnderMetacity", "metacity", "_NET_WM_STATE_FULLSCREEN"},
                    TStateRequest{"MaximisedUnderXfwm4", "xfwm4", "_NET_WM_STATE_MAXIMIZED_VERT",
                                  "_NET_WM_STATE_MAXIMIZED_HORZ"}),
    [](const testing::TestParamInfo<TStateRequest>& Info) { return std::string(Info.param.Name); });

} // namespace
