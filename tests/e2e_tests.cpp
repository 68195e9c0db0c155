// The built program on its own Xvfb, played through the X server: real key
// presses and clicks in, the window's pixels out. Every check waits, within a
// generous bound, for what it expects to see.
#include "game/game.h"
#include "screen.h"
#include "x11_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <set>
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

class EndToEndTest : public testing::Test {
protected:
  EndToEndTest() : Program(BRIKOLO_PROGRAM, Server.Name()), Window(Server.Name()) {}

  TScreen Capture() { return TScreen(Window.Capture()); }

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
    WaitFor([](const TScreen& S) { return S.FieldFramed(); }, "the field");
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
  TProgram Program;
  TWindow Window;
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

  const auto End = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (!Capture().HasText(NoticeLabel) && std::chrono::steady_clock::now() < End)
    for (int i = 0; i < 20; ++i)
      Window.Key("Down");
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

} // namespace
