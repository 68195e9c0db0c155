// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// The window's place on the work area: where it comes up, and that it stays
// where the player moves it.
#include "desktop.h"

#include "program_under_test.h"
#include "screen.h"
#include "x11_session.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

namespace {

// Where the window comes up on a work area that is not the whole screen: one
// a desktop announces without a window manager, or the one metacity keeps
// beside a dock. The frame is centred on that area; a frame larger than it
// starts at its left or top edge.
struct TPlacement {
  const char* Name;
  int Dpi = 96;
  bool Managed = false;
  const char* ScreenSize = "1280x1024";
  TArea Announced{}; // announced on the root window where it has a width; unmanaged only
  TArea Strut{};     // a dock's struts: left, top, right, bottom; managed only
  friend void PrintTo(const TPlacement& P, std::ostream* Out) { *Out << P.Name; }
};

class PlacementTest : public testing::TestWithParam<TPlacement> {
protected:
  PlacementTest()
      : Server(GetParam().Dpi, GetParam().ScreenSize),
        Manager(GetParam().Managed ? std::make_unique<TWindowManager>(Server.Name()) : nullptr),
        Dock(GetParam().Strut.Width + GetParam().Strut.Height + GetParam().Strut.Left + GetParam().Strut.Top >
                     0
                 ? std::make_unique<TDock>(Server.Name(), GetParam().Strut.Left, GetParam().Strut.Width,
                                           GetParam().Strut.Top, GetParam().Strut.Height)
                 : nullptr),
        Program(Start()), Window(Server.Name()) {}

  // The program, once the work area is what the row says.
  TProgram Start() {
    if (GetParam().Announced.Width > 0)
      AnnounceWorkArea(Server.Name(), GetParam().Announced);
    if (Dock) {
      TWindow Root(Server.Name());
      EXPECT_TRUE(WaitUntil(Patience, [&] {
        const TArea Area = Root.WorkArea();
        return Area.Left > 0 || Area.Top > 0;
      })) << "the manager keeps the dock's strips free";
    }
    return TProgram(ProgramUnderTest(), {"DISPLAY=" + Server.Name()}, ProgramLauncher());
  }

  TXServer Server;
  std::unique_ptr<TWindowManager> Manager;
  std::unique_ptr<TDock> Dock;
  TProgram Program;
  TWindow Window;
};

bool PlacedOn(const TArea& Frame, const TArea& Area) {
  auto Along = [](int Start, int Length, int AreaStart, int AreaLength) {
    return Length > AreaLength ? Start == AreaStart : Centred(Start, Length, AreaStart, AreaLength);
  };
  return Along(Frame.Left, Frame.Width, Area.Left, Area.Width) &&
         Along(Frame.Top, Frame.Height, Area.Top, Area.Height);
}

TEST_P(PlacementTest, TheFrameIsPlacedOnTheWorkAreaNotTheScreen) {
  ASSERT_TRUE(FindWindowOf(Program, Window));
  const TArea Area = Window.WorkArea();
  EXPECT_TRUE(Area.Left > 0 || Area.Top > 0) << "the case: a work area away from the screen's corner";
  TArea Frame{};
  EXPECT_TRUE(WaitUntil(
      Patience,
      [&] {
        Frame = Window.Frame();
        return (!GetParam().Managed || Frame.Height > Window.Height()) && PlacedOn(Frame, Area);
      },
      20))
      << "frame " << Describe(Frame) << " on the work area " << Describe(Area);
}

INSTANTIATE_TEST_SUITE_P(
    WorkAreas, PlacementTest,
    testing::Values(
        TPlacement{.Name = "Announced", .Announced = {200, 100, 800, 700}},
        // At 2x the frame is 746 wide: wider than the area.
        TPlacement{.Name = "NarrowerThanTheWindow",
                   .Dpi = 192,
                   .ScreenSize = "800x1000",
                   .Announced = {40, 0, 640, 1000}},
        TPlacement{.Name = "LowerThanTheWindow", .Dpi = 192, .Announced = {0, 150, 1280, 700}},
        // Larger than the area at 1x, which is the least: its top
        // left corner at the area's, not the screen's.
        TPlacement{
            .Name = "LargerThanTheAreaAt1x", .ScreenSize = "800x600", .Announced = {100, 80, 300, 300}},
        TPlacement{.Name = "BesideADockUnderMetacity", .Managed = true, .Strut = {200, 100, 0, 0}},
        // 1x: the framed window is some 480 high.
        TPlacement{.Name = "LowerThanTheWindowBelowADockUnderMetacity",
                   .Managed = true,
                   .ScreenSize = "1280x600",
                   .Strut = {0, 150, 0, 0}}),
    [](const testing::TestParamInfo<TPlacement>& Info) { return std::string(Info.param.Name); });

// A window the player has moved stays where it was put: it is centred once,
// when it comes up, not again at later moves.
class MovedWindowTest : public EndToEndTest, public testing::WithParamInterface<TDesktop> {
protected:
  MovedWindowTest() : EndToEndTest(GetParam()) {}
};

TEST_P(MovedWindowTest, StaysWhereThePlayerPutIt) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const TArea Area = Window.WorkArea();
  TArea Frame{};
  ASSERT_TRUE(WaitUntil(
      Patience,
      [&] {
        Frame = Window.Frame();
        return PlacedOn(Frame, Area) && (!GetParam().Managed || Frame.Height > Window.Height());
      },
      20))
      << "centred first: " << Describe(Frame);
  Window.MoveFrameTo(30, 40);
  EXPECT_TRUE(WaitUntil(
      Patience,
      [&] {
        Frame = Window.Frame();
        return Frame.Left == 30 && Frame.Top == 40;
      },
      20))
      << "moved to 30,40: " << Describe(Frame);
  SleepMs(1000); // nothing is to happen, so nothing can be waited for
  Frame = Window.Frame();
  EXPECT_TRUE(Frame.Left == 30 && Frame.Top == 40) << "still at 30,40: " << Describe(Frame);
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, MovedWindowTest,
    testing::Values(TDesktop{.Name = "Plain", .ScreenSize = "1280x1024"},
                    TDesktop{.Name = "Metacity", .Managed = true, .ScreenSize = "1280x1024"}),
    [](const testing::TestParamInfo<TDesktop>& Info) { return std::string(Info.param.Name); });

} // namespace
