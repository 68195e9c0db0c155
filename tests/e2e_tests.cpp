// The built program on its own Xvfb, played through the X server: real key
// presses and clicks in, the window's pixels out. Every check waits, within a
// generous bound, for what it expects to see.
#include "game/game.h"
#include "screen.h"
#include "sharpness.h"
#include "x11_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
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

// The rotations whose cells, moved to the top-left corner, look like Cells.
struct TPose {
  int Shape, Rotation, GridRow, GridCol;
};

TCells GridCells(int Shape, int Rotation, int Row, int Col) {
  TCells Cells;
  for (int i = 0; i < PreviewSize; ++i)
    for (int j = 0; j < PreviewSize; ++j)
      if (Shapes[Shape][Rotation][i][j] == 1)
        Cells.insert({Row + i, Col + j});
  return Cells;
}

std::vector<TPose> PosesOf(const TCells& Cells) {
  std::vector<TPose> Poses;
  for (int Shape = 0; Shape < ShapeCount; ++Shape)
    for (int Rotation = 0; Rotation < RotationCount; ++Rotation) {
      const TCells Grid = GridCells(Shape, Rotation, 0, 0);
      const int Row = MinRow(Cells) - MinRow(Grid), Col = MinCol(Cells) - MinCol(Grid);
      if (GridCells(Shape, Rotation, Row, Col) == Cells)
        Poses.push_back({Shape, Rotation, Row, Col});
    }
  return Poses;
}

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

class EndToEndTest : public testing::Test {
protected:
  explicit EndToEndTest(const TDesktop& Desktop = TDesktop{})
      : Server(Desktop.Dpi, Desktop.ScreenSize),
        Manager(Desktop.Managed ? std::make_unique<TWindowManager>(Server.Name()) : nullptr),
        Program(BRIKOLO_PROGRAM, ProgramEnvironment(Server, Desktop)), Window(Server.Name()),
        Factor(Desktop.Factor) {}

  TScreen Capture() { return TScreen(Window.Capture(), Factor); }

  // Captures until Wanted holds, at most Patience ms; returns the last capture.
  TScreen WaitFor(const std::function<bool(const TScreen&)>& Wanted, const char* What) {
    const auto End = std::chrono::steady_clock::now() + std::chrono::milliseconds(Patience);
    for (;;) {
      TScreen Screen = Capture();
      if (Screen.Valid() && Wanted(Screen))
        return Screen;
      if (std::chrono::steady_clock::now() > End) {
        ADD_FAILURE() << "waited in vain for " << What;
        return Screen;
      }
      SleepMs(5);
    }
  }

  // Sends a key and waits until the piece shows in one of the Allowed
  // places, each also accepted one row lower: a drop may come in between.
  TCells KeyAndExpect(const char* Key, const std::vector<TCells>& Allowed, const char* What) {
    Window.Key(Key);
    TScreen Screen = WaitFor(
        [&](const TScreen& S) {
          const TCells Now = S.Occupied();
          for (const TCells& A : Allowed)
            if (Now == A || Now == Shifted(A, 1, 0))
              return true;
          return false;
        },
        What);
    return Screen.Occupied();
  }

  void Start() {
    ASSERT_TRUE(Window.Find("Brikolo", Patience)) << "no window titled Brikolo";
    ASSERT_TRUE(WaitForFirstPaint(Window, Factor)) << "no field and no menu bar with two items";
  }

  void Restart() {
    const std::vector<int> Items = Capture().MenuItems();
    ASSERT_EQ(Items.size(), 2u) << "the menu bar shows \"Ende\" and \"Neustart\"";
    Window.Click(Items[1], Capture().MenuBarMiddle());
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
};

bool EnteringOnly(const TCells& Cells) {
  return std::all_of(Cells.begin(), Cells.end(),
                     [](const TCell& C) { return C.first <= 3 && C.second >= 5; });
}

TEST_F(EndToEndTest, APlayerMovesTurnsDropsLosesAndRestarts) {
  Start();
  const TScreen First = Capture();
  const std::vector<std::uint32_t> Zero = First.Picture(ScoreLabel);
  EXPECT_TRUE(First.HasText(ScoreLabel)) << "the score shows its 0";
  EXPECT_EQ(First.Picture(RowsLabel), Zero) << "the rows counter reads 0";
  EXPECT_EQ(First.Picture(LevelLabel), Zero) << "the level reads 0";
  EXPECT_FALSE(First.HasText(NoticeLabel)) << "the game-over notice is hidden";
  EXPECT_TRUE(EnteringOnly(First.Occupied())) << "the field is empty but for the entering piece";

  TCells Piece =
      WaitFor([](const TScreen& S) { return S.Occupied().size() == 4; }, "the first piece").Occupied();
  EXPECT_GE(MinCol(Piece), 5) << "the first piece enters at column 5 onwards";

  while (MinCol(Piece) > 0)
    Piece = KeyAndExpect("Left", {Shifted(Piece, 0, -1)}, "a move left");
  Piece = KeyAndExpect("Left", {Piece}, "a refused move left at the wall");
  while (MaxCol(Piece) < ColCount - 1)
    Piece = KeyAndExpect("Right", {Shifted(Piece, 0, 1)}, "a move right");
  Piece = KeyAndExpect("Right", {Piece}, "a refused move right at the wall");

  auto Turned = [](const TCells& Cells) {
    std::vector<TCells> Allowed;
    for (const TPose& Pose : PosesOf(Cells)) {
      const TCells Next =
          GridCells(Pose.Shape, (Pose.Rotation + 1) % RotationCount, Pose.GridRow, Pose.GridCol);
      const bool Fits = MaxCol(Next) < ColCount && MaxRow(Next) < RowCount;
      Allowed.push_back(Fits ? Next : Cells);
    }
    return Allowed;
  };
  ASSERT_FALSE(PosesOf(Piece).empty()) << "the piece is one of the shapes";
  Piece = KeyAndExpect("space", Turned(Piece), "a turn at the right wall");
  for (int i = 0; i < 3 && MinCol(Piece) > 0; ++i)
    Piece = KeyAndExpect("Left", {Shifted(Piece, 0, -1)}, "a move left");
  Piece = KeyAndExpect("space", Turned(Piece), "a turn in the open");
  Piece = KeyAndExpect("Down", {Shifted(Piece, 1, 0)}, "a move down");

  while (MaxRow(Piece) < RowCount - 1)
    Piece = KeyAndExpect("Down", {Shifted(Piece, 1, 0)}, "a move down");
  const TCells Landed = Piece;
  Window.Key("Down");
  const TScreen Next = WaitFor(
      [&](const TScreen& S) {
        const TCells Now = S.Occupied();
        TCells Rest;
        std::set_difference(Now.begin(), Now.end(), Landed.begin(), Landed.end(),
                            std::inserter(Rest, Rest.end()));
        return std::includes(Now.begin(), Now.end(), Landed.begin(), Landed.end()) && !Rest.empty() &&
               EnteringOnly(Rest);
      },
      "the landed piece to stay and the next one to come");

  ASSERT_TRUE(PlayUntilGameOver(Window, Factor, 120000)) << "the game did not end";
  const TScreen Over = WaitFor([](const TScreen& S) { return S.HasText(NoticeLabel); }, "\"Spielende\"");
  for (const char* Key : {"Left", "Right", "Down", "space"})
    Window.Key(Key);
  SleepMs(600); // nothing is to happen, so nothing can be waited for
  EXPECT_EQ(Capture().Occupied(), Over.Occupied()) << "keys change nothing after the game has ended";

  Restart();
  const TScreen Fresh = WaitFor(
      [&](const TScreen& S) {
        return !S.HasText(NoticeLabel) && EnteringOnly(S.Occupied()) && S.Picture(ScoreLabel) == Zero &&
               S.Picture(RowsLabel) == Zero && S.Picture(LevelLabel) == Zero;
      },
      "an empty field and zero counters after \"Neustart\"");
  WaitFor([](const TScreen& S) { return S.Occupied().size() == 4; }, "the new game's piece");

  // A pile at the bottom, then "Neustart" while the game runs.
  for (int i = 0; i < 30; ++i)
    Window.Key("Down");
  WaitFor([](const TScreen& S) { return !S.Occupied().empty() && MaxRow(S.Occupied()) == RowCount - 1; },
          "a piece at the bottom");
  Restart();
  WaitFor(
      [&](const TScreen& S) {
        return EnteringOnly(S.Occupied()) && S.Picture(ScoreLabel) == Zero && !S.HasText(NoticeLabel);
      },
      "an empty field after \"Neustart\" in a running game");
  WaitFor([](const TScreen& S) { return S.Occupied().size() == 4; }, "the restarted game's piece");

  Window.Key("Escape");
  ExpectExit("Esc");
}

TEST_F(EndToEndTest, TheWindowManagersCloseRequestEndsARunningGame) {
  Start();
  WaitFor([](const TScreen& S) { return !S.Occupied().empty(); }, "a running game");
  Window.RequestClose();
  ExpectExit("WM_DELETE_WINDOW");
}

TEST_F(EndToEndTest, EndeEndsARunningGame) {
  Start();
  const std::vector<int> Items = Capture().MenuItems();
  ASSERT_EQ(Items.size(), 2u);
  Window.Click(Items[0], Capture().MenuBarMiddle());
  ExpectExit("\"Ende\"");
}

// Centred within a pixel: the middles, doubled, differ by at most two. A
// window is placed in logical pixels, so at a fractional factor within one
// of those.
bool Centred(int Start, int Length, int AreaStart, int AreaLength, double Factor = 1) {
  return std::abs(2 * Start + Length - (2 * AreaStart + AreaLength)) <= 2 * std::ceil(Factor);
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
    const auto End = std::chrono::steady_clock::now() + std::chrono::milliseconds(Patience);
    TArea Frame = Window.Frame(), Area = Window.WorkArea();
    auto Placed = [&] {
      return Centred(Frame.Left, Frame.Width, Area.Left, Area.Width, Factor) &&
             Centred(Frame.Top, Frame.Height, Area.Top, Area.Height, Factor);
    };
    while (!Placed() && std::chrono::steady_clock::now() < End) {
      SleepMs(20);
      Frame = Window.Frame();
    }
    EXPECT_TRUE(Placed()) << "frame " << Describe(Frame) << " on the work area " << Describe(Area);
  }

  int Device(int Logical) const { return static_cast<int>(std::lround(Logical * Factor)); }
  // A whole factor N draws every logical pixel as N x N device pixels.
  int WholeScale() const { return std::floor(Factor) == Factor ? static_cast<int>(Factor) : 0; }

  // The leftmost device column of the field's interior that shows a block.
  int PieceLeft(const TScreen& S) const {
    for (int x = Device(FieldLeft + 1); x < Device(FieldLeft + 202); ++x)
      for (int y = FieldTop + 1; y < FieldTop + 402; ++y)
        if (S.Device(x, S.DeviceRow(y)) != 0x000000)
          return x;
    return -1;
  }
};

// The field and the next-piece box, in logical pixels.
constexpr TArea FieldBox{FieldLeft, FieldTop, 203, 403}, PreviewBox{256, 30, 67, 67};
constexpr std::uint32_t Highlight = 0xFFFFFF, Shadow = 0xA0A0A0, DarkShadow = 0x696969, Light = 0xE3E3E3;

TEST_P(DesktopTest, TheGameIsDrawnSharplyAtTheDesktopsFactorCentredAndPlayable) {
  Start();
  const TScreen First = Capture();
  EXPECT_LE(std::abs(Window.Width() - Device(373)), 1) << "the client area's width at " << Factor;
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

  const TScreen Shown = WaitFor([](const TScreen& S) { return S.Occupied().size() == 4; }, "the first piece");
  // At any factor: the field and the preview in the game's colours alone, the
  // piece's four blocks alike, and every line of the field, the preview and
  // the frames one width all round.
  const sharpness::TSharpness Sharp(Window.Capture(), Factor);
  ASSERT_TRUE(Sharp.Found()) << "the field's frame at the expected place";
  for (const auto& Faults : {Sharp.ForeignColours(), Sharp.UnequalCells(), Sharp.UnevenLines()})
    for (const std::string& Fault : Faults)
      ADD_FAILURE() << Fault;
  EXPECT_EQ(Sharp.FieldCells().size(), 4u) << "the falling piece's four blocks were compared";

  if (const int Scale = WholeScale(); Scale > 0) {
    // Every logical pixel of the field and the preview is one colour over its
    // square of device pixels: nothing is smeared between two.
    int Smeared = 0;
    for (const TArea& Box : {FieldBox, PreviewBox})
      for (int y = Box.Top; y < Box.Top + Box.Height; ++y)
        for (int x = Box.Left; x < Box.Left + Box.Width; ++x)
          for (int dy = 0; dy < Scale; ++dy)
            for (int dx = 0; dx < Scale; ++dx)
              Smeared += Shown.Device(x * Scale + dx, y * Scale + dy) != Shown.At(x, y) ? 1 : 0;
    EXPECT_EQ(Smeared, 0) << "device pixels that differ from their logical pixel";

    // The bump edges: the top-left cell's left side and its row's last cell's
    // right side, read across the cell's middle, each line Scale pixels wide.
    const TCells Piece = Shown.Occupied();
    const TCell TopLeft = *Piece.begin();
    const TCell RowEnd = *std::prev(Piece.lower_bound({TopLeft.first + 1, 0}));
    const int Middle = (FieldTop + TopLeft.first * Pitch + 11) * Scale;
    const int Left = (FieldLeft + TopLeft.second * Pitch + 1) * Scale;
    const int Right = (FieldLeft + RowEnd.second * Pitch + 21) * Scale;
    for (int d = 0; d < Scale; ++d) {
      EXPECT_EQ(Shown.Device(Left + d, Middle), Highlight) << d;
      EXPECT_EQ(Shown.Device(Left + Scale + d, Middle), Shadow) << d;
      EXPECT_EQ(Shown.Device(Right + d, Middle), DarkShadow) << d;
      EXPECT_EQ(Shown.Device(Right - Scale + d, Middle), Light) << d;
    }
    EXPECT_NE(Shown.Device(Left + 2 * Scale, Middle), Shadow) << "the block's fill follows the edge";
  }

  // A column is 20 logical pixels: that many times the factor on the screen.
  const int Before = PieceLeft(Shown);
  Window.Key("Left");
  const int Moved =
      PieceLeft(WaitFor([&](const TScreen& S) { return PieceLeft(S) != Before; }, "a move left"));
  EXPECT_EQ(Moved, Before - Device(Pitch));
  Window.Key("Right");
  EXPECT_EQ(PieceLeft(WaitFor([&](const TScreen& S) { return PieceLeft(S) != Moved; }, "a move right")),
            Before);

  TCells Now = Capture().Occupied();
  for (int Row = 0; Row < RowCount && !HasFailure() && !Now.empty() && MinRow(Now) < 5; ++Row)
    Now = KeyAndExpect("Down", {Shifted(Now, 1, 0)}, "a move down");
  Restart();
  WaitFor([](const TScreen& S) { return EnteringOnly(S.Occupied()); }, "an empty field after \"Neustart\"");
  WaitFor([](const TScreen& S) { return S.Occupied().size() == 4; }, "the new game's piece");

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
  ASSERT_TRUE(Window.Find("Brikolo", Patience)) << "no window titled Brikolo";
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
  const auto End = std::chrono::steady_clock::now() + std::chrono::milliseconds(Patience);
  TArea Frame = Window.Frame();
  while (!Placed(Frame) && std::chrono::steady_clock::now() < End) {
    SleepMs(20);
    Frame = Window.Frame();
  }
  EXPECT_TRUE(Placed(Frame)) << "frame " << Describe(Frame) << " on " << Describe(Area);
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
        TSmallScreen{{.Name = "Dpi192On1280x800", .Dpi = 192, .ScreenSize = "1280x800", .Factor = 1.75}},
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

} // namespace
