// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// The built program on its own Xvfb, played through the X server: real key
// presses and clicks in, the window's pixels out. Every check waits, within a
// generous bound, for what it expects to see.
#include "game/game.h"
#include "play.h"
#include "program_under_test.h"
#include "screen.h"
#include "sharpness.h"
#include "x11_session.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using play::EnteringOnly;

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

std::vector<std::string> ProgramEnvironment(const TXServer& Server, const TDesktop& Desktop) {
  std::vector<std::string> Environment{"DISPLAY=" + Server.Name()};
  if (Desktop.Variable != nullptr)
    Environment.emplace_back(Desktop.Variable);
  return Environment;
}

// What a test that waited in vain for the program's window tells of it.
std::string ProgramState(TProgram& Program) {
  const std::optional<int> Status = Program.WaitForExit(0);
  const std::string Said = Program.StandardError();
  return (Status ? "the program ended with status " + std::to_string(*Status) : "the program still runs") +
         (Said.empty() ? ", saying nothing" : ", saying: " + Said);
}

// Waits for the program's window, at most StartPatience, and no longer than
// the program lasts; where it does not show, says what the program did.
testing::AssertionResult FindWindowOf(TProgram& Program, TWindow& Window) {
  bool Found = false;
  WaitUntil(
      StartPatience,
      [&] { return (Found = Window.Find("Brikolo", 0)) || Program.WaitForExit(0).has_value(); }, 20);
  if (Found)
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << "no window titled Brikolo; " << ProgramState(Program);
}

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

// Centred within a pixel: the middles, doubled, differ by at most two. A
// window is placed in logical pixels, so at a fractional factor within one
// of those; and within Off device pixels more where its program places it by
// a frame other than the one shown.
bool Centred(int Start, int Length, int AreaStart, int AreaLength, double Factor = 1, int Off = 0) {
  return std::abs(2 * Start + Length - (2 * AreaStart + AreaLength)) <= 2 * std::ceil(Factor) + 2 * Off;
}

std::string Describe(const TArea& A) {
  return std::to_string(A.Width) + "x" + std::to_string(A.Height) + " at " + std::to_string(A.Left) + "," +
         std::to_string(A.Top);
}

class DesktopTest : public EndToEndTest, public testing::WithParamInterface<TDesktop> {
protected:
  DesktopTest() : EndToEndTest(GetParam()) {}

  // Waits until the whole window, frame included, is centred on the work area.
  void ExpectCentred() {
    const TArea Area = Window.WorkArea();
    TArea Frame{};
    EXPECT_TRUE(WaitUntil(
        Patience,
        [&] {
          Frame = Window.Frame();
          return Centred(Frame.Left, Frame.Width, Area.Left, Area.Width, Factor) &&
                 Centred(Frame.Top, Frame.Height, Area.Top, Area.Height, Factor, TitleBarOffCentre(Factor));
        },
        20))
        << "frame " << Describe(Frame) << " on the work area " << Describe(Area);
  }
};

TEST_P(DesktopTest, TheGameIsDrawnSharplyAtTheDesktopsFactorCentredAndPlayable) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const TScreen First = Capture();
  EXPECT_LE(std::abs(Window.Width() - Play.Device(373)), 1) << "the client area's width at " << Factor;
  EXPECT_GT(First.MenuBarHeight(), 0) << "the menu bar above the client area";
  ExpectCentred();
  if (GetParam().Managed) {
    EXPECT_GT(Window.Frame().Height, Window.Height()) << "the manager gives the window a title bar";
    const std::vector<std::string> Actions = Window.AllowedActions();
    auto Offered = [&](const char* Action) {
      return std::find(Actions.begin(), Actions.end(), Action) != Actions.end();
    };
    EXPECT_TRUE(Offered("_NET_WM_ACTION_MOVE") && Offered("_NET_WM_ACTION_CLOSE"));
    for (const char* Refused :
         {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT",
          "_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_FULLSCREEN"})
      EXPECT_FALSE(Offered(Refused)) << Refused;
  }

  Play.DrawnSharplyAndPlayable();

  if (GetParam().Managed)
    Window.ManagerClose();
  else
    Window.RequestClose();
  ExpectExit(GetParam().Managed ? "the manager's close" : "WM_DELETE_WINDOW");
}

// Xft.dpi over 96 is the factor, and so is QT_SCALE_FACTOR.
INSTANTIATE_TEST_SUITE_P(
    Desktops, DesktopTest,
    testing::Values(
        TDesktop{.Name = "Dpi96", .Dpi = 96, .ScreenSize = "1280x1024", .Factor = 1},
        TDesktop{.Name = "Dpi120", .Dpi = 120, .ScreenSize = "1280x1024", .Factor = 1.25},
        TDesktop{.Name = "Dpi144", .Dpi = 144, .ScreenSize = "1280x1024", .Factor = 1.5},
        TDesktop{.Name = "Dpi168", .Dpi = 168, .ScreenSize = "1280x1024", .Factor = 1.75},
        TDesktop{.Name = "Dpi192", .Dpi = 192, .ScreenSize = "1280x1024", .Factor = 2},
        TDesktop{.Name = "ScaleFactor1_5",
                 .ScreenSize = "1280x1024",
                 .Variable = "QT_SCALE_FACTOR=1.5",
                 .Factor = 1.5},
        // Not a factor at all, or one no screen could show the window at.
        TDesktop{.Name = "ScaleFactorHuge",
                 .ScreenSize = "1280x1024",
                 .Variable = "QT_SCALE_FACTOR=1e10",
                 .Factor = 1},
        TDesktop{.Name = "ScaleFactorNotANumber",
                 .ScreenSize = "1280x1024",
                 .Variable = "QT_SCALE_FACTOR=abc",
                 .Factor = 1},
        TDesktop{
            .Name = "Dpi96UnderMetacity", .Dpi = 96, .Managed = true, .ScreenSize = "1280x1024", .Factor = 1},
        TDesktop{.Name = "Dpi120UnderMetacity",
                 .Dpi = 120,
                 .Managed = true,
                 .ScreenSize = "1280x1024",
                 .Factor = 1.25},
        TDesktop{.Name = "Dpi144UnderMetacity",
                 .Dpi = 144,
                 .Managed = true,
                 .ScreenSize = "1280x1024",
                 .Factor = 1.5},
        TDesktop{.Name = "Dpi168UnderMetacity",
                 .Dpi = 168,
                 .Managed = true,
                 .ScreenSize = "1280x1024",
                 .Factor = 1.75},
        TDesktop{.Name = "Dpi192UnderMetacity",
                 .Dpi = 192,
                 .Managed = true,
                 .ScreenSize = "1280x1024",
                 .Factor = 2}),
    [](const testing::TestParamInfo<TDesktop>& Info) { return std::string(Info.param.Name); });

struct TSmallScreen {
  TDesktop Desktop;
  // Whether the whole framed window can fit the work area at some factor
  // of at least 1; the desktop's Factor is then the one it fits at.
  bool CanFit = true;
  friend void PrintTo(const TSmallScreen& S, std::ostream* Out) { *Out << S.Desktop.Name; }
};

class SmallScreenTest : public EndToEndTest, public testing::WithParamInterface<TSmallScreen> {
protected:
  SmallScreenTest() : EndToEndTest(GetParam().Desktop) {}
};

// Where the desktop's factor would make the window taller than the screen,
// the largest factor at which the whole window fits. Where not even 1 does,
// its title bar and menu stay on the screen, at the top, centred across.
TEST_P(SmallScreenTest, TheWholeWindowLiesOnTheScreenOrItsTopDoes) {
  ASSERT_TRUE(FindWindowOf(Program, Window));
  const TArea Area = Window.WorkArea();
  const bool Managed = GetParam().Desktop.Managed;
  auto Inside = [&](const TArea& Frame) {
    return Frame.Left >= Area.Left && Frame.Top >= Area.Top &&
           Frame.Left + Frame.Width <= Area.Left + Area.Width &&
           Frame.Top + Frame.Height <= Area.Top + Area.Height;
  };
  auto Placed = [&](const TArea& Frame) {
    return (!Managed || Frame.Height > Window.Height()) &&
           (GetParam().CanFit
                ? Inside(Frame)
                : Frame.Top == Area.Top && Centred(Frame.Left, Frame.Width, Area.Left, Area.Width));
  };
  TArea Frame{};
  const bool WasPlaced = WaitUntil(
      Patience,
      [&] {
        Frame = Window.Frame();
        return Placed(Frame);
      },
      20);
  EXPECT_TRUE(WasPlaced) << "frame " << Describe(Frame) << " on " << Describe(Area);
  EXPECT_LE(std::abs(Window.Width() - static_cast<int>(std::lround(373 * Factor))), 1)
      << "drawn at " << Factor;
  // Only what lies on the screen can be read back.
  if (GetParam().CanFit)
    ASSERT_TRUE(WaitForFirstPaint(Window, Factor)) << "the whole field drawn";
  else
    EXPECT_GT(Frame.Height, Area.Height) << "the case: a window taller than the work area even at 1x";
  if (Managed)
    Window.ManagerClose();
  else
    Window.RequestClose();
  ExpectExit("a close request");
}

INSTANTIATE_TEST_SUITE_P(
    Screens, SmallScreenTest,
    testing::Values(
        TSmallScreen{{.Name = "Dpi144On1366x768", .Dpi = 144, .ScreenSize = "1366x768", .Factor = 1.5}},
        TSmallScreen{{.Name = "Dpi144On1366x768UnderMetacity",
                      .Dpi = 144,
                      .Managed = true,
                      .ScreenSize = "1366x768",
                      .Factor = 1.5}},
        // The toolkit's messages, once its application object has been made
        // again at the factor that fits, still reach standard error.
        TSmallScreen{{.Name = "Dpi192On1280x800",
                      .Dpi = 192,
                      .ScreenSize = "1280x800",
                      .Variable = "QT_LOGGING_RULES=qt.qpa.xcb.debug=true",
                      .Factor = 1.75}},
        TSmallScreen{{.Name = "Dpi192On1280x800UnderMetacity",
                      .Dpi = 192,
                      .Managed = true,
                      .ScreenSize = "1280x800",
                      .Factor = 1.5}},
        TSmallScreen{{.Name = "Dpi96On800x400", .Dpi = 96, .ScreenSize = "800x400", .Factor = 1}, false},
        TSmallScreen{{.Name = "Dpi96On800x400UnderMetacity",
                      .Dpi = 96,
                      .Managed = true,
                      .ScreenSize = "800x400",
                      .Factor = 1},
                     false}),
    [](const testing::TestParamInfo<TSmallScreen>& Info) { return std::string(Info.param.Desktop.Name); });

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
