// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// The browser's page in Debian's Chromium, headless, played as the X11 tests
// play the Linux program: the same player, the same readings of the window's
// pixels, real key presses and clicks through the browser. Each factor has a
// browser of its own, started at that device scale factor.
#include "browser_page.h"
#include "picture.h"
#include "play.h"
#include "program_under_test.h"
#include "rows.h"
#include "screen.h"
#include "sharpness.h"
#include "x11_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char* EndedLine = "Das Spiel ist beendet: zum neuen Spiel die Seite neu laden.";

class BrowserTest : public testing::Test {
protected:
  explicit BrowserTest(double Factor = 1, const TPageOpening& How = {}) : Page(Factor, How), Factor(Factor) {}

  void Start() {
    ASSERT_TRUE(Page.Ready()) << Page.Failure();
    ASSERT_TRUE(WaitForFirstPaint(Page, Factor)) << "no field and no menu bar with two items";
  }

  TScreen Capture() { return Play.Capture(); }
  TScreen WaitFor(const std::function<bool(const TScreen&)>& Wanted, const char* What) {
    return Play.WaitFor(Wanted, What);
  }

  // The loop has ended, nothing of the game shows, and the page says so.
  void ExpectEnded(const char* How) {
    std::map<std::string, std::string> State;
    EXPECT_TRUE(WaitUntil(Patience, [&] { return (State = Page.State())["ended"] == "1"; }))
        << How << ": the page does not say that the game has ended";
    EXPECT_EQ(State["endedText"], EndedLine) << How;
    EXPECT_EQ(State["shown"], "0") << How << ": the game still shows";
    EXPECT_FALSE(Capture().Valid()) << How;
  }

  TBrowserPage Page;
  double Factor;
  play::TPlayer<TBrowserPage> Play{Page, Factor};
};

TEST_F(BrowserTest, APlayerMovesTurnsDropsLosesAndRestarts) {
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_EQ(Page.State()["title"], "Brikolo");
  Play.MovesTurnsDropsLosesAndRestarts();
  Page.Key("Escape");
  ExpectEnded("Esc");
}

// Played as a player would until a row goes: the counters count.
TEST_F(BrowserTest, RowsAreClearedAndTheCountersCount) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const TScreen First = Capture();
  const std::vector<std::uint32_t> Zero = First.Picture(RowsLabel);
  ASSERT_EQ(First.Picture(ScoreLabel), Zero) << "the score reads 0";
  std::string Failure;
  EXPECT_GE(rows::PlayUntilRowsCleared(Page, 1, Failure), 1);
  EXPECT_EQ(Failure, "");
  WaitFor([&](const TScreen& S) { return S.Picture(RowsLabel) != Zero && S.Picture(ScoreLabel) != Zero; },
          "the rows counter and the score past 0");
  Page.Key("Escape");
  ExpectEnded("Esc");
}

TEST_F(BrowserTest, EndeEndsARunningGame) {
  ASSERT_NO_FATAL_FAILURE(Start());
  WaitFor([](const TScreen& S) { return !S.Occupied().empty(); }, "a running game");
  ASSERT_NO_FATAL_FAILURE(Play.Ende());
  ExpectEnded("\"Ende\"");
}

// The arrows and the space bar are the game's, and neither scroll nor reach
// the browser; every other key is the browser's, and moves nothing.
TEST_F(BrowserTest, EveryOtherKeyIsIgnoredAndKeptForTheBrowser) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const TCells Piece =
      WaitFor([](const TScreen& S) { return S.Occupied().size() == 4; }, "the first piece").Occupied();
  const std::vector<std::pair<const char*, const char*>> Others{
      {"a", nullptr}, {"Return", nullptr}, {"Tab", nullptr},      {"BackSpace", nullptr},
      {"1", nullptr}, {"Left", "Alt_L"},   {"Left", "Control_L"}, {"space", "Control_L"},
      {"n", "Alt_L"}, {"e", "Alt_L"}};
  for (const auto& [Key, Held] : Others)
    Page.Key(Key, Held);
  // Keys are handled in order: once two moves down after them show, they
  // have been handled, and only those and the drops have moved the piece.
  Page.Key("Down");
  Page.Key("Down");
  WaitFor(
      [&](const TScreen& S) {
        for (int Rows = 2; Rows < RowCount; ++Rows)
          if (S.Occupied() == Shifted(Piece, Rows, 0))
            return true;
        return false;
      },
      "the piece straight below where it was, after two moves down");
  for (const char* Key : {"Up", "space", "Left", "Right", "Down"})
    Page.Key(Key);
  std::string Keys;
  WaitUntil(Patience, [&] {
    Keys = Page.State()["keys"];
    return std::count(Keys.begin(), Keys.end(), ',') == 21;
  });
  EXPECT_EQ(Keys, "KeyA:0,Enter:0,Tab:0,Backspace:0,Digit1:0,AltLeft:0,ArrowLeft:0,ControlLeft:0,ArrowLeft:0,"
                  "ControlLeft:0,Space:0,AltLeft:0,KeyN:0,AltLeft:0,KeyE:0,ArrowDown:1,ArrowDown:1,ArrowUp:1,"
                  "Space:1,ArrowLeft:1,ArrowRight:1,ArrowDown:1")
      << "each key and whether the page kept it from the browser";
}

// The same checks as on the X11 desktops at each factor, one browser each.
class BrowserFactorTest : public BrowserTest, public testing::WithParamInterface<double> {
protected:
  BrowserFactorTest() : BrowserTest(GetParam()) {}
};

std::string FactorName(const testing::TestParamInfo<double>& Info) {
  std::string Name = "Factor" + std::to_string(Info.param);
  Name.erase(Name.find_last_not_of('0') + 1);
  if (Name.back() == '.')
    Name.pop_back();
  for (char& C : Name)
    C = C == '.' ? '_' : C;
  return Name;
}

TEST_P(BrowserFactorTest, TheGameIsDrawnSharplyCentredAndPlayable) {
  ASSERT_NO_FATAL_FAILURE(Start());
  std::map<std::string, std::string> State = Page.State();
  EXPECT_DOUBLE_EQ(std::stod(State["ratio"]), GetParam()) << "the browser's device pixel ratio";
  // The window is its one size in CSS pixels, centred in the page.
  const double Width = std::stod(State["gameWidth"]), Height = std::stod(State["gameHeight"]);
  EXPECT_NEAR(Width, 373, 1);
  EXPECT_NEAR(std::stod(State["left"]) * 2 + Width, std::stod(State["width"]), 2) << "centred across";
  EXPECT_NEAR(std::stod(State["top"]) * 2 + Height, std::stod(State["height"]), 2) << "centred down";
  EXPECT_GT(Capture().MenuBarHeight(), 0) << "the menu bar above the client area";
  Play.DrawnSharplyAndPlayable();
}

// Outside the text, and the field and preview, whose pieces are chosen by
// chance: the Linux program's client area at the same factor, pixel for pixel.
TEST_P(BrowserFactorTest, OutsideTheTextTheClientAreaIsTheLinuxProgramsPixelForPixel) {
  ASSERT_NO_FATAL_FAILURE(Start());
  TXServer Server(static_cast<int>(std::lround(96 * Factor)), "1280x1024");
  TProgram Program(ProgramUnderTest(), Server.Name());
  TWindow Window(Server.Name());
  ASSERT_TRUE(WaitUntil(StartPatience, [&] { return Window.Find("Brikolo", 0); })) << "the Linux program";
  const std::optional<TScreen> Linux = WaitForFirstPaint(Window, Factor);
  ASSERT_TRUE(Linux.has_value());
  const TScreen Web = Capture();
  if (const char* Folder = std::getenv("BRIKOLO_PICTURES"); Folder != nullptr) {
    const std::string Factor = FactorName(testing::TestParamInfo<double>(GetParam(), 0));
    SavePicture(Page.Capture(), std::string(Folder) + "/page-" + Factor + ".png");
    SavePicture(Window.Capture(), std::string(Folder) + "/linux-" + Factor + ".png");
  }

  // In logical pixels of the client area: the labels' text, and the field's
  // and the preview's insides.
  constexpr TArea Masked[] = {{244, 9, 122, 18},   {243, 112, 60, 18}, {243, 164, 60, 18}, {243, 217, 80, 18},
                              {224, 326, 145, 86}, {248, 136, 40, 20}, {248, 187, 40, 20}, {248, 240, 40, 20},
                              {7, 7, 201, 401},    {257, 31, 65, 65}};
  const auto Device = [&](int Logical) { return Play.Device(Logical); };
  int Differ = 0;
  std::ostringstream First;
  for (int Y = 0; Y < Device(416); ++Y)
    for (int X = 0; X < Device(373); ++X) {
      bool Skipped = false;
      for (const TArea& M : Masked)
        Skipped = Skipped || (X >= Device(M.Left) && X < Device(M.Left + M.Width) &&
                              Y >= Web.DeviceRow(M.Top) && Y < Web.DeviceRow(M.Top + M.Height));
      if (Skipped || Web.Device(X, Y) == Linux->Device(X, Y))
        continue;
      if (Differ++ < 5)
        First << " (" << X << ", " << Y << ") " << sharpness::Hex(Web.Device(X, Y)) << " against "
              << sharpness::Hex(Linux->Device(X, Y)) << ";";
    }
  EXPECT_EQ(Differ, 0) << "device pixels unlike the Linux program's:" << First.str() << " (menu bars "
                       << Web.MenuBarHeight() << " and " << Linux->MenuBarHeight() << " device pixels high)";
}

INSTANTIATE_TEST_SUITE_P(Factors, BrowserFactorTest, testing::Values(1.0, 1.25, 1.5, 1.75, 2.0), FactorName);

// A change of the ratio while the game runs, as a move to a screen of
// another density gives it: the next paint is at the new ratio, and sharp.
class RatioChangeTest : public BrowserTest {
protected:
  RatioChangeTest() : BrowserTest(1, {.SecondScreen = 2}) {}
};

TEST_F(RatioChangeTest, TheNextPaintIsSharpAtTheNewRatio) {
  ASSERT_NO_FATAL_FAILURE(Start());
  WaitFor([](const TScreen& S) { return S.Occupied().size() == 4; }, "the first piece");
  ASSERT_TRUE(Page.MoveToSecondScreen()) << "the window on the second screen";
  play::TPlayer<TBrowserPage> AtTwo(Page, 2);
  AtTwo.WaitFor([](const TScreen& S) { return S.FieldFramed() && S.Occupied().size() == 4; },
                "the piece at the new ratio");
  AtTwo.DrawnSharplyAndPlayable();
}

// A viewport too small for the game at the ratio: the largest quarter step
// that fits, here 1.75 at a ratio of 2, as on a desktop's small screen.
class SmallViewportTest : public BrowserTest {
protected:
  SmallViewportTest() : BrowserTest(2, {.WindowSize = "560x520"}) {}
};

TEST_F(SmallViewportTest, TheGameIsDrawnAtTheLargestQuarterStepThatFits) {
  ASSERT_TRUE(Page.Ready()) << Page.Failure();
  play::TPlayer<TBrowserPage> Fitted(Page, 1.75);
  ASSERT_TRUE(WaitForFirstPaint(Page, 1.75));
  Fitted.DrawnSharplyAndPlayable();
}

// After one visit, with the network gone, the page loads again and plays.
TEST_F(BrowserTest, AfterOneVisitItLoadsAndPlaysOffline) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(Page.ReloadOffline()) << "no reload without the server";
  ASSERT_NO_FATAL_FAILURE(Start());
  Play.DrawnSharplyAndPlayable();
}

// Chromium offers to install it; the installed app's window closes on "Ende".
class AppWindowTest : public BrowserTest {
protected:
  AppWindowTest() : BrowserTest(1, {.App = true}) {}
};

TEST_F(AppWindowTest, ChromiumOffersTheInstallAndEndeClosesTheAppsWindow) {
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_EQ(Page.InstallabilityErrors(), "none");
  ASSERT_NO_FATAL_FAILURE(Play.Ende());
  EXPECT_TRUE(WaitUntil(Patience, [&] { return Page.State()["closed"] == "1"; })) << "the app's window stays";
}

} // namespace
