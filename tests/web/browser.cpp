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
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr const char* EndedLine = "Das Spiel ist beendet.";
constexpr std::uint32_t PageGrey = 0xF0F0F0;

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

  // The loop has ended, nothing of the game shows, and the page says so;
  // the page's policy refused nothing on the way.
  void ExpectEnded(const char* How) {
    std::map<std::string, std::string> State;
    EXPECT_TRUE(WaitUntil(Patience, [&] { return (State = Page.State())["ended"] == "1"; }))
        << How << ": the page does not say that the game has ended";
    EXPECT_EQ(State["endedText"], EndedLine) << How;
    EXPECT_EQ(State["again"], "Neues Spiel") << How << ": the button that starts the page again";
    EXPECT_EQ(State["shown"], "0") << How << ": the game still shows";
    EXPECT_FALSE(Capture().Valid()) << How;
    EXPECT_EQ(State["violations"], "0")
        << How << ": the page's content policy refused something (the bridge's log)";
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

// "Ende" ends the game; the page's button starts it again.
TEST_F(BrowserTest, EndeEndsARunningGameAndThePagesButtonStartsItAgain) {
  ASSERT_NO_FATAL_FAILURE(Start());
  WaitFor([](const TScreen& S) { return !S.Occupied().empty(); }, "a running game");
  ASSERT_NO_FATAL_FAILURE(Play.Ende());
  ExpectEnded("\"Ende\"");
  EXPECT_EQ(Page.Focused(), "button:Neues Spiel") << "the button has the focus, for the keyboard's Enter";
  // The game's keys are the browser's again, to scroll with.
  Page.Key("Down");
  Page.Key("Left");
  std::string Keys;
  EXPECT_TRUE(WaitUntil(Patience,
                        [&] {
                          Keys = Page.State()["keys"];
                          return Keys.ends_with("ArrowDown:0,ArrowLeft:0");
                        }))
      << "the last keys, and whether the page kept them from the browser: " << Keys;
  Page.Key("Return");
  ASSERT_NO_FATAL_FAILURE(Start());
  WaitFor([](const TScreen& S) { return S.Occupied().size() == 4; }, "a new game's piece");
}

// The keyboard alone: Tab reaches the menu's items, with a focus ring, Enter
// chooses one, and the game's keys keep their meaning with an item focused;
// the space bar turns the piece and clicks nothing.
TEST_F(BrowserTest, AKeyboardAlonePlaysRestartsAndEnds) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const TScreen Unfocused =
      WaitFor([](const TScreen& S) { return S.Occupied().size() == 4; }, "the first piece");
  Page.Key("Tab");
  EXPECT_EQ(Page.Focused(), "menuitem:Ende");
  Page.Key("Tab");
  EXPECT_EQ(Page.Focused(), "menuitem:Neustart");
  const auto MenuBar = [](const TScreen& S) {
    std::vector<std::uint32_t> Pixels;
    for (int Y = 0; Y < S.MenuBarHeight(); ++Y)
      for (int X = 0; X < S.Width(); ++X)
        Pixels.push_back(S.Device(X, Y - S.MenuBarHeight()));
    return Pixels;
  };
  EXPECT_NE(MenuBar(Capture()), MenuBar(Unfocused)) << "no focus ring shows on the focused item";

  // A pile at the bottom, then "Neustart" by Enter empties the field.
  for (int i = 0; i < 30; ++i)
    Page.Key("Down");
  WaitFor([](const TScreen& S) { return !S.Occupied().empty() && MaxRow(S.Occupied()) == RowCount - 1; },
          "a piece at the bottom");
  Page.Key("Return");
  TCells Piece =
      WaitFor([](const TScreen& S) { return S.Occupied().size() == 4 && play::EnteringOnly(S.Occupied()); },
              "the new game's piece in an empty field after Enter on \"Neustart\"")
          .Occupied();
  Piece = Play.KeyAndExpect("Left", {Shifted(Piece, 0, -1)}, "a move left with \"Neustart\" focused");
  // Turned, or refused where the turn does not fit, and two rows down: not a
  // new game's piece at the top of an empty field.
  std::vector<TCells> Turned = play::Turned(Piece);
  if (Turned.empty())
    Turned.push_back(Piece);
  for (TCells& Cells : Turned)
    Cells = Shifted(Cells, 2, 0);
  Page.Key("space");
  Page.Key("Down");
  Play.KeyAndExpect("Down", Turned, "the piece turned by the space bar, with \"Neustart\" focused, and down");

  Page.Key("Tab", "Shift_L");
  EXPECT_EQ(Page.Focused(), "menuitem:Ende");
  Page.Key("Return");
  ExpectEnded("Enter on \"Ende\"");
}

// What a screen reader reads: a named application, the menu bar's two items,
// the field by name, and each counter with its heading, in the window's
// order; a polite live region tells the score and "Spielende".
TEST_F(BrowserTest, AScreenReaderReadsTheGameInTheWindowsOrder) {
  ASSERT_NO_FATAL_FAILURE(Start());
  WaitFor([](const TScreen& S) { return S.Occupied().size() == 4; }, "the first piece");
  EXPECT_EQ(Page.AccessibilityTree(),
            "application:Brikolo|menubar:Menü|menuitem:Ende|menuitem:Neustart|image:Spielfeld|"
            "StaticText:Nächster Stein|StaticText:Punkte: 0|StaticText:Linien: 0|StaticText:Spielstufe: 0|"
            "StaticText:Steuerung: Pfeiltasten links, rechts, abwärts Leertaste dreht das Einzelteil|"
            "live(polite):");
  ASSERT_TRUE(PlayUntilGameOver(Page, Factor)) << "the game did not end";
  WaitUntil(Patience, [&] { return Page.State()["news"] == "Spielende"; });
  EXPECT_EQ(Page.State()["news"], "Spielende") << "the live region's last word";
  EXPECT_NE(Page.AccessibilityTree().find("StaticText:Spielende|StaticText:Steuerung"), std::string::npos)
      << Page.AccessibilityTree();
}

// A page that is not seen does not play: hidden, the piece stands; shown
// again, it drops a row at a time, with no burst of the drops it missed.
TEST_F(BrowserTest, AHiddenPageStandsStillAndGoesOnWhereItStood) {
  ASSERT_NO_FATAL_FAILURE(Start());
  WaitFor([](const TScreen& S) { return S.Occupied().size() == 4; }, "the first piece");
  Page.SetHidden(true);
  const TCells Hidden = Capture().Occupied();
  SleepMs(3000); // seven drops' time, in which nothing is to happen
  EXPECT_EQ(Capture().Occupied(), Hidden) << "the piece dropped while the page was hidden";
  Page.SetHidden(false);
  const TCells Next =
      WaitFor([&](const TScreen& S) { return S.Occupied() != Hidden; }, "a drop once shown").Occupied();
  EXPECT_EQ(Next, Shifted(Hidden, 1, 0)) << "one row down, not a burst of the drops missed";
}

// Opened in the background, the game starts when the page first shows.
class BackgroundTest : public BrowserTest {
protected:
  BackgroundTest() : BrowserTest(1, {.Background = true}) {}
};

TEST_F(BackgroundTest, TheGameStartsWhenThePageFirstShows) {
  ASSERT_NO_FATAL_FAILURE(Start());
  // The first piece waits in the rows above the field for its first drops.
  const TCells First = Capture().Occupied();
  SleepMs(2000);
  EXPECT_EQ(Capture().Occupied(), First) << "the first game went on unseen";
  Page.SetHidden(false);
  WaitFor([&](const TScreen& S) { return S.Occupied() != First && play::EnteringOnly(S.Occupied()); },
          "the first drops once shown, near the top");
}

// The arrows and the space bar are the game's, and neither scroll nor reach
// the browser; every other key is the browser's, and moves nothing.
TEST_F(BrowserTest, EveryOtherKeyIsIgnoredAndKeptForTheBrowser) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const TCells Piece =
      WaitFor([](const TScreen& S) { return S.Occupied().size() == 4; }, "the first piece").Occupied();
  const std::vector<std::pair<const char*, const char*>> Others{
      {"a", nullptr},      {"Return", nullptr}, {"Tab", nullptr},      {"BackSpace", nullptr},
      {"1", nullptr},      {"Left", "Alt_L"},   {"Left", "Control_L"}, {"space", "Control_L"},
      {"Left", "Super_L"}, {"n", "Alt_L"},      {"e", "Alt_L"}};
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
    return std::count(Keys.begin(), Keys.end(), ',') == 23;
  });
  EXPECT_EQ(Keys,
            "KeyA:0,Enter:0,Tab:0,Backspace:0,Digit1:0,AltLeft:0,ArrowLeft:0,ControlLeft:0,ArrowLeft:0,"
            "ControlLeft:0,Space:0,MetaLeft:0,ArrowLeft:0,AltLeft:0,KeyN:0,AltLeft:0,KeyE:0,ArrowDown:1,"
            "ArrowDown:1,ArrowUp:1,Space:1,ArrowLeft:1,ArrowRight:1,ArrowDown:1")
      << "each key and whether the page kept it from the browser";
}

// The same checks as on the X11 desktops at each factor, one browser each.
class BrowserFactorTest : public BrowserTest, public testing::WithParamInterface<double> {
protected:
  BrowserFactorTest() : BrowserTest(GetParam()) {}
};

class BrowserPixelTest : public BrowserFactorTest {};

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

// The window is exactly its device pixels, every one of them drawn: the
// client area's last row and column are the form's, and around the window
// there is only the page.
TEST_P(BrowserPixelTest, EveryDevicePixelOfTheWindowIsDrawnAndThePageAroundIt) {
  ASSERT_NO_FATAL_FAILURE(Start());
  WaitFor([](const TScreen& S) { return S.Occupied().size() == 4; }, "the first piece");
  constexpr int Margin = 8;
  const TSurroundings Around = Page.CaptureAround(Margin);
  EXPECT_EQ(Around.Width, Play.Device(373)) << "the window's width in device pixels";
  EXPECT_EQ(Around.Height, Play.Device(435)) << "the window's height, its menu bar's included";
  int Strays = 0;
  std::ostringstream First;
  for (int Y = 0; Y < Around.Pixels.Height; ++Y)
    for (int X = 0; X < Around.Pixels.Width; ++X) {
      const bool Outside = X < Around.Left || X >= Around.Left + Around.Width || Y < Around.Top ||
                           Y >= Around.Top + Around.Height;
      const bool Edge = X == Around.Left + Around.Width - 1 || Y == Around.Top + Around.Height - 1;
      if ((Outside || Edge) && Around.Pixels.At(X, Y) != PageGrey && Strays++ < 5)
        First << " (" << X << ", " << Y << ") " << sharpness::Hex(Around.Pixels.At(X, Y)) << ";";
    }
  EXPECT_EQ(Strays, 0) << "pixels of the window's last row or column, or of the page around it, "
                          "unlike the form's grey (the window at "
                       << Around.Left << ", " << Around.Top << "):" << First.str();
}

// Outside the text, and the field and preview, whose pieces are chosen by
// chance: the Linux program's client area at the same factor, pixel for pixel.
TEST_P(BrowserPixelTest, OutsideTheTextTheClientAreaIsTheLinuxProgramsPixelForPixel) {
  ASSERT_NO_FATAL_FAILURE(Start());
  TXServer Server(static_cast<int>(std::lround(96 * Factor)), "1600x1600");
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
  ASSERT_EQ(Web.Width(), Linux->Width()) << "the windows' widths in device pixels";
  ASSERT_EQ(Web.Height() - Web.MenuBarHeight(), Linux->Height() - Linux->MenuBarHeight())
      << "the client areas' heights in device pixels";
  int Differ = 0;
  std::ostringstream First;
  for (int Y = 0; Y < Web.Height() - Web.MenuBarHeight(); ++Y)
    for (int X = 0; X < Web.Width(); ++X) {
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

INSTANTIATE_TEST_SUITE_P(Factors, BrowserFactorTest, testing::Values(1.0, 1.25, 1.5, 1.75, 2.0, 3.0),
                         FactorName);
// Where a cell is no whole number of device pixels, as at 2.625, blocks
// differ by where they fall, and only the pixels are compared.
INSTANTIATE_TEST_SUITE_P(Factors, BrowserPixelTest, testing::Values(1.0, 1.25, 1.5, 1.75, 2.0, 2.625, 3.0),
                         FactorName);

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

// A change of the ratio that leaves the viewport's size as it was, which no
// resize tells, as where a desktop keeps a window's size on a move between
// screens: each change is drawn at its ratio, not only the first.
TEST_F(BrowserTest, EachChangeOfTheRatioAloneIsDrawnAtTheNewRatio) {
  ASSERT_NO_FATAL_FAILURE(Start());
  WaitFor([](const TScreen& S) { return S.Occupied().size() == 4; }, "the first piece");
  for (const double Ratio : {2.0, 3.0}) {
    ASSERT_TRUE(Page.ChangeRatio(Ratio)) << Ratio;
    play::TPlayer<TBrowserPage>(Page, Ratio)
        .WaitFor([](const TScreen& S) { return S.FieldFramed() && S.Occupied().size() == 4; },
                 Ratio == 2 ? "the piece at a ratio of 2" : "the piece at a ratio of 3, after one of 2");
  }
  ASSERT_FALSE(HasFailure());
  play::TPlayer<TBrowserPage>(Page, 3).DrawnSharplyAndPlayable();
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

// The other engines, Firefox and WebKitGTK: the whole game with its rows
// cleared, and the drawing at 1 and 2.
std::string EngineName(const char* Engine) {
  std::string Name = Engine;
  Name[0] = static_cast<char>(std::toupper(Name[0]));
  return Name;
}

class EngineTest : public BrowserTest, public testing::WithParamInterface<const char*> {
protected:
  EngineTest() : BrowserTest(1, {.Engine = GetParam()}) {}
};

TEST_P(EngineTest, AWholeGameIsPlayedAndItsRowsCleared) {
  ASSERT_NO_FATAL_FAILURE(Start());
  Play.MovesTurnsDropsLosesAndRestarts();
  std::string Failure;
  EXPECT_GE(rows::PlayUntilRowsCleared(Page, 1, Failure), 1);
  EXPECT_EQ(Failure, "");
  Page.Key("Escape");
  ExpectEnded("Esc");
}

INSTANTIATE_TEST_SUITE_P(Engines, EngineTest, testing::Values("firefox", "webkit"),
                         [](const auto& Info) { return EngineName(Info.param); });

class EngineFactorTest : public BrowserTest,
                         public testing::WithParamInterface<std::tuple<const char*, double>> {
protected:
  EngineFactorTest() : BrowserTest(std::get<1>(GetParam()), {.Engine = std::get<0>(GetParam())}) {}
};

TEST_P(EngineFactorTest, TheGameIsDrawnSharplyAndPlayable) {
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_DOUBLE_EQ(std::stod(Page.State()["ratio"]), Factor) << "the browser's device pixel ratio";
  Play.DrawnSharplyAndPlayable();
}

INSTANTIATE_TEST_SUITE_P(Engines, EngineFactorTest,
                         testing::Combine(testing::Values("firefox", "webkit"), testing::Values(1.0, 2.0)),
                         [](const auto& Info) {
                           return EngineName(std::get<0>(Info.param)) + "AtFactor" +
                                  std::to_string(static_cast<int>(std::get<1>(Info.param)));
                         });

// The texts the game shows, measured as the page measures them, against
// their boxes in the page's layout: the same whole pixels in each engine, at
// whole factors and between them, where the layout and the canvas round
// apart.
class TextMeasureTest : public EngineFactorTest {};

TEST_P(TextMeasureTest, TheGamesTextsMeasureAsTheirBoxesInTheLayout) {
  ASSERT_NO_FATAL_FAILURE(Start());
  std::map<std::string, std::string> Measures = Page.Measures();
  EXPECT_GT(std::stoi(Measures["texts"]), 1000);
  EXPECT_EQ(Measures["differ"], "0") << "the first: " << Measures["first"];
}

INSTANTIATE_TEST_SUITE_P(Engines, TextMeasureTest,
                         testing::Values(std::make_tuple("chromium", 1.0), std::make_tuple("chromium", 1.75),
                                         std::make_tuple("chromium", 2.625), std::make_tuple("firefox", 1.0),
                                         std::make_tuple("firefox", 2.0), std::make_tuple("webkit", 1.0),
                                         std::make_tuple("webkit", 2.0)),
                         [](const auto& Info) {
                           return EngineName(std::get<0>(Info.param)) + "At" +
                                  FactorName(testing::TestParamInfo<double>(std::get<1>(Info.param), 0));
                         });

// A player's fingers at the page, in place of the keys a player at a
// keyboard presses: the touch controls, or the gestures on the field (a swipe
// a column or a row long, a tap to turn). A click is a tap.
class TFingers {
public:
  TFingers(TBrowserPage& Page, double Factor, double Ratio, bool Gestures)
      : Page(Page), Factor(Factor), Cell(Pitch * Factor / Ratio), Gestures(Gestures) {}

  TPixels Capture() { return Page.Capture(); }
  void Click(int X, int Y) { Page.Tap(X, Y); }
  void Key(const char* Name, const char* Held = nullptr) {
    ASSERT_EQ(Held, nullptr) << "no finger holds a key";
    const std::string Key = Name;
    if (!Gestures) {
      const std::map<std::string, std::string> Controls{
          {"Left", "Links"}, {"Right", "Rechts"}, {"Down", "Abwärts"}, {"space", "Drehen"}};
      ASSERT_TRUE(Controls.contains(Key)) << "no touch control for " << Key;
      Page.Press(Controls.at(Key));
      return;
    }
    // From the field's middle, in device pixels of the window.
    const int X = static_cast<int>(std::lround((FieldLeft + 100) * Factor));
    const int Y = static_cast<int>(std::lround((MenuRows + FieldTop + 200) * Factor));
    const double Swipe = 1.5 * Cell;
    if (Key == "space")
      Page.Tap(X, Y);
    else if (Key == "Left" || Key == "Right")
      Page.Swipe(X, Y, Key == "Left" ? -Swipe : Swipe, 0);
    else if (Key == "Down")
      Page.Swipe(X, Y, 0, Swipe);
    else
      ADD_FAILURE() << "no gesture for " << Key;
  }

private:
  static constexpr int MenuRows = 19;
  TBrowserPage& Page;
  double Factor;
  double Cell; // a field's cell, in CSS pixels
  bool Gestures;
};

// A phone or a tablet, upright or across: its viewport in CSS pixels, its
// ratio, the factor the game fits at, and how the player plays.
struct TTouchDevice {
  const char* Name;
  const char* Viewport;
  double Ratio, Factor;
  bool Upright, Gestures;
  // Whether the factor is whole, as the whole game's readings of the counters
  // need; at a fractional one their text falls on the device grid unlike.
  bool WholeGame() const { return std::floor(Factor) == Factor; }
  friend void PrintTo(const TTouchDevice& D, std::ostream* Out) { *Out << D.Name; }
};

// Whole ratios: Chromium resamples what it draws at an emulated fractional one.
constexpr TTouchDevice PhoneUprightByControls{"PhoneUprightByControls", "412x915", 3, 3, true, false},
    PhoneUprightByGestures{"PhoneUprightByGestures", "412x915", 3, 3, true, true},
    NarrowPhoneUprightByGestures{"NarrowPhoneUprightByGestures", "360x740", 3, 2.75, true, true},
    PhoneAcrossByGestures{"PhoneAcrossByGestures", "915x412", 3, 2.5, false, true},
    TabletUprightByControls{"TabletUprightByControls", "800x1280", 2, 2, true, false},
    TabletAcrossByGestures{"TabletAcrossByGestures", "1280x800", 2, 2, false, true};

class TouchTest : public testing::TestWithParam<TTouchDevice> {
protected:
  TouchTest()
      : Page(GetParam().Ratio, {.WindowSize = GetParam().Viewport, .Touch = true}),
        Fingers(Page, GetParam().Factor, GetParam().Ratio, GetParam().Gestures),
        Play(Fingers, GetParam().Factor) {}

  TBrowserPage Page;
  TFingers Fingers;
  play::TPlayer<TFingers> Play;
};

// Played by touch alone, as on a keyboard: moves, refusals, turns, drops, a
// row cleared, "Spielende" and "Neustart", with the controls in their place;
// at a fractional factor, moves and refusals at both walls and "Neustart".
TEST_P(TouchTest, AGameIsPlayedByTouchAlone) {
  ASSERT_TRUE(Page.Ready()) << Page.Failure();
  ASSERT_TRUE(WaitForFirstPaint(Page, GetParam().Factor)) << "no field and no menu bar with two items";
  std::map<std::string, std::string> Touch = Page.Touch();
  EXPECT_EQ(Touch["shown"], "1") << "the touch controls show on a touch screen";
  EXPECT_EQ(Touch["names"], "Links,Rechts,Abwärts,Drehen");
  EXPECT_GE(std::stod(Touch["smallest"]), 48) << "a control's side in CSS pixels";
  EXPECT_GE(std::stod(Touch["menuHit"]), 40)
      << "a menu item's hit area's height in CSS pixels, up from its foot and not into the field";
  EXPECT_EQ(Touch["apart"], "1") << "a control over the window";
  EXPECT_EQ(Touch["inside"], "1") << "the window and the controls inside the viewport";
  EXPECT_EQ(Touch["scrolls"], "0") << "the page scrolls";
  EXPECT_EQ(Touch[GetParam().Upright ? "below" : "beside"], "1")
      << "the controls " << (GetParam().Upright ? "below" : "beside") << " the window";

  if (const char* Folder = std::getenv("BRIKOLO_PICTURES"); Folder != nullptr)
    SavePicture(Page.CaptureAround(10000).Pixels, std::string(Folder) + "/touch-" + GetParam().Name + ".png");

  if (!GetParam().WholeGame()) {
    Play.ToBothWalls(
        Play.WaitFor([](const TScreen& S) { return S.Occupied().size() == 4; }, "the first piece")
            .Occupied());
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(Play.Restart());
    Play.WaitFor([](const TScreen& S) { return play::EnteringOnly(S.Occupied()); },
                 "an empty field after \"Neustart\"");
    return;
  }
  // From a game just begun, however long the first paint took to be seen.
  ASSERT_NO_FATAL_FAILURE(Play.Restart());
  Play.WaitFor([](const TScreen& S) { return play::EnteringOnly(S.Occupied()); }, "a new game");
  Play.MovesTurnsDropsLosesAndRestarts();
  std::string Failure;
  EXPECT_GE(rows::PlayUntilRowsCleared(Fingers, 1, Failure, 60, GetParam().Factor), 1);
  EXPECT_EQ(Failure, "");
}

INSTANTIATE_TEST_SUITE_P(Devices, TouchTest,
                         testing::Values(PhoneUprightByControls, PhoneUprightByGestures,
                                         NarrowPhoneUprightByGestures, PhoneAcrossByGestures,
                                         TabletUprightByControls, TabletAcrossByGestures),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// The devices played with the controls.
class HeldControlTest : public TouchTest {};

// A control held down repeats as a held key does.
TEST_P(HeldControlTest, AHeldControlRepeats) {
  ASSERT_TRUE(Page.Ready()) << Page.Failure();
  ASSERT_TRUE(WaitForFirstPaint(Page, GetParam().Factor));
  const TCells Piece =
      Play.WaitFor([](const TScreen& S) { return S.Occupied().size() == 4; }, "the first piece").Occupied();
  Page.Press("Links", 1500);
  Play.WaitFor([](const TScreen& S) { return !S.Occupied().empty() && MinCol(S.Occupied()) == 0; },
               "the piece at the left wall after \"Links\" held");
  EXPECT_GE(MinCol(Piece), 3) << "the piece entered far enough from the wall to tell";
  // Let go, the control presses no more: one press moves one column.
  Page.Press("Rechts");
  Play.WaitFor([](const TScreen& S) { return !S.Occupied().empty() && MinCol(S.Occupied()) == 1; },
               "the piece a column from the wall");
  SleepMs(600);
  EXPECT_EQ(MinCol(Play.Capture().Occupied()), 1) << "a control let go goes on pressing";
}

INSTANTIATE_TEST_SUITE_P(Devices, HeldControlTest,
                         testing::Values(PhoneUprightByControls, TabletUprightByControls),
                         [](const auto& Info) { return std::string(Info.param.Name); });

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
