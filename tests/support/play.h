// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// A player at the game's window: keys and clicks in, the window's pixels
// out, and what every real window must show for them, whatever shows it.
// W is the window as a test reaches it: TPixels Capture(), in device pixels
// with the menu bar above the client area; Key(KeySymName, Held = nullptr);
// Click(X, Y) in device pixels of the capture.
#pragma once

#include "game/game.h"
#include "screen.h"
#include "sharpness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace play {

// The rotations whose cells, moved to the top-left corner, look like Cells.
struct TPose {
  int Shape, Rotation, GridRow, GridCol;
};

inline TCells GridCells(int Shape, int Rotation, int Row, int Col) {
  TCells Cells;
  for (int i = 0; i < PreviewSize; ++i)
    for (int j = 0; j < PreviewSize; ++j)
      if (Shapes[Shape][Rotation][i][j] == 1)
        Cells.insert({Row + i, Col + j});
  return Cells;
}

inline std::vector<TPose> PosesOf(const TCells& Cells) {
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

inline bool EnteringOnly(const TCells& Cells) {
  return std::all_of(Cells.begin(), Cells.end(),
                     [](const TCell& C) { return C.first <= 3 && C.second >= 5; });
}

// What a turn shows: the next rotation in the piece's grid, where that fits
// in the field; none where it does not, and the turn is refused. Poses that
// look alike turn alike.
inline std::vector<TCells> Turned(const TCells& Cells) {
  std::vector<TCells> Next;
  for (const TPose& Pose : PosesOf(Cells)) {
    const TCells Grid =
        GridCells(Pose.Shape, (Pose.Rotation + 1) % RotationCount, Pose.GridRow, Pose.GridCol);
    if (MaxCol(Grid) < ColCount && MaxRow(Grid) < RowCount)
      Next.push_back(Grid);
  }
  return Next;
}

// The field and the next-piece box, in logical pixels.
inline constexpr TArea FieldBox{FieldLeft, FieldTop, 203, 403}, PreviewBox{256, 30, 67, 67};
// The bump edge's colours.
inline constexpr std::uint32_t Highlight = 0xFFFFFF, Shadow = 0xA0A0A0, DarkShadow = 0x696969,
                               Light = 0xE3E3E3;

template <typename W> class TPlayer {
  using TClock = std::chrono::steady_clock;

public:
  TPlayer(W& Window, double Factor) : Window(Window), Factor(Factor) {}

  TScreen Capture() { return TScreen(Window.Capture(), Factor); }

  // Captures until Wanted holds, at most Patience ms; returns the last capture.
  TScreen WaitFor(const std::function<bool(const TScreen&)>& Wanted, const char* What) {
    TScreen Screen(TPixels{}, Factor);
    if (!WaitUntil(Patience, [&] {
          Screen = Capture();
          return Screen.Valid() && Wanted(Screen);
        }))
      ADD_FAILURE() << "waited in vain for " << What;
    return Screen;
  }

  // Sends a key and waits until the piece shows in one of the Allowed
  // places, each also accepted as many rows lower as the game's drops may
  // have taken it since Since: one drop per delay gone by, and one more that
  // may have been due at the start. However long a key and a capture take,
  // that many and no more.
  TCells KeyAndExpect(const char* Key, const std::vector<TCells>& Allowed, const char* What,
                      TClock::time_point Since = TClock::now()) {
    Window.Key(Key);
    TScreen Screen = WaitFor(
        [&](const TScreen& S) {
          const TCells Now = Moving(S);
          const int Drops = DropsSince(Since);
          for (const TCells& A : Allowed)
            for (int Dropped = 0; Dropped <= Drops; ++Dropped)
              if (Now == Shifted(A, Dropped, 0))
                return true;
          return false;
        },
        What);
    return Moving(Screen);
  }

  // Sends a key the game must refuse: the piece stays where it is. That
  // shows nothing new to wait for, so two moves down follow it. Keys are
  // handled in order, and where a key and its capture take less than a
  // drop's delay, a drop alone cannot take the piece two rows in the time:
  // once it shows two rows lower, exactly above where it was, the refused key
  // has been handled and changed nothing. (Where they take longer, more drops
  // may come; a refused key that moved the piece after all shows at the next
  // step.)
  TCells KeyRefused(const char* Key, const TCells& Piece, const char* What) {
    const TClock::time_point Since = TClock::now();
    Window.Key(Key);
    Window.Key("Down");
    return KeyAndExpect("Down", {Shifted(Piece, 2, 0)}, What, Since);
  }

  // Moves to the left wall and a move refused there, then to the right wall
  // and a move refused there; the piece where it is then. Every step starts
  // from where the last one left the piece: after a failure there is nothing
  // sound to go on from.
  TCells ToBothWalls(TCells Piece) {
    while (!HasFailure() && MinCol(Piece) > 0)
      Piece = KeyAndExpect("Left", {Shifted(Piece, 0, -1)}, "a move left");
    if (!HasFailure())
      Piece = KeyRefused("Left", Piece, "a refused move left at the wall");
    while (!HasFailure() && MaxCol(Piece) < ColCount - 1)
      Piece = KeyAndExpect("Right", {Shifted(Piece, 0, 1)}, "a move right");
    if (!HasFailure())
      Piece = KeyRefused("Right", Piece, "a refused move right at the wall");
    return Piece;
  }

  // A click on "Neustart", or on "Ende", in the menu bar.
  void Restart() { ChooseItem(1); }
  void Ende() { ChooseItem(0); }
  void ChooseItem(std::size_t Item) {
    const std::vector<int> Items = Capture().MenuItems();
    ASSERT_EQ(Items.size(), 2u) << "the menu bar shows \"Ende\" and \"Neustart\"";
    Window.Click(Items[Item], Capture().MenuBarMiddle());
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

  // A whole game as a player plays it: the counters at 0, moves and refused
  // moves at both walls, turns and a refused one, moves down to a landing and
  // the next piece, a game played until "Spielende", keys that change nothing
  // after it, and "Neustart" after the game and in a running one. The
  // restarted game runs on at the end.
  void MovesTurnsDropsLosesAndRestarts() {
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

    // Each piece has only the time it takes to fall: the walls with the
    // first, down to its landing, and the turns with the next.
    Piece = ToBothWalls(Piece);
    ASSERT_FALSE(HasFailure());
    Piece = KeyAndExpect("Down", {Shifted(Piece, 1, 0)}, "a move down");
    while (!HasFailure() && MaxRow(Piece) < RowCount - 1)
      Piece = KeyAndExpect("Down", {Shifted(Piece, 1, 0)}, "a move down");
    ASSERT_FALSE(HasFailure());
    const TCells Landed = Piece;
    Window.Key("Down");
    WaitFor(
        [&](const TScreen& S) {
          const TCells Now = S.Occupied();
          TCells Rest;
          std::set_difference(Now.begin(), Now.end(), Landed.begin(), Landed.end(),
                              std::inserter(Rest, Rest.end()));
          return std::includes(Now.begin(), Now.end(), Landed.begin(), Landed.end()) && !Rest.empty() &&
                 EnteringOnly(Rest);
        },
        "the landed piece to stay and the next one to come");
    ASSERT_FALSE(HasFailure());
    Pile = Landed;
    Piece = Moving(WaitFor([&](const TScreen& S) { return Moving(S).size() == 4; }, "the next piece whole"));
    ASSERT_FALSE(HasFailure());

    auto Turn = [&](const TCells& Cells, const char* What) {
      const std::vector<TCells> Next = Turned(Cells);
      return Next.empty() ? KeyRefused("space", Cells, What) : KeyAndExpect("space", Next, What);
    };
    ASSERT_FALSE(PosesOf(Piece).empty()) << "the piece is one of the shapes";
    // Every shape but the square has a rotation that does not fit at the right
    // wall: turns there until one is refused.
    for (int i = 0; i < RotationCount && !HasFailure(); ++i) {
      while (!HasFailure() && MaxCol(Piece) < ColCount - 1)
        Piece = KeyAndExpect("Right", {Shifted(Piece, 0, 1)}, "a move right");
      const bool Refused = !HasFailure() && Turned(Piece).empty();
      if (!HasFailure())
        Piece = Turn(Piece, "a turn at the right wall");
      if (Refused)
        break;
    }
    for (int i = 0; i < 3 && !HasFailure() && MinCol(Piece) > 0; ++i)
      Piece = KeyAndExpect("Left", {Shifted(Piece, 0, -1)}, "a move left");
    ASSERT_FALSE(HasFailure());
    Piece = Turn(Piece, "a turn in the open");
    ASSERT_FALSE(HasFailure());
    Pile.clear();

    ASSERT_TRUE(PlayUntilGameOver(Window, Factor, 120000)) << "the game did not end";
    const TScreen Over = WaitFor([](const TScreen& S) { return S.HasText(NoticeLabel); }, "\"Spielende\"");
    for (const char* Key : {"Left", "Right", "Down", "space"})
      Window.Key(Key);
    SleepMs(600); // nothing is to happen, so nothing can be waited for
    EXPECT_EQ(Capture().Occupied(), Over.Occupied()) << "keys change nothing after the game has ended";

    ASSERT_NO_FATAL_FAILURE(Restart());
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
    ASSERT_NO_FATAL_FAILURE(Restart());
    WaitFor(
        [&](const TScreen& S) {
          return EnteringOnly(S.Occupied()) && S.Picture(ScoreLabel) == Zero && !S.HasText(NoticeLabel);
        },
        "an empty field after \"Neustart\" in a running game");
    WaitFor([](const TScreen& S) { return S.Occupied().size() == 4; }, "the restarted game's piece");
  }

  // The drawing at the factor: the field and the preview in the game's
  // colours alone, blocks alike, lines one width all round, whole factors
  // pixel for pixel; a move is a column's width; "Neustart" empties the
  // field. The new game runs on at the end.
  void DrawnSharplyAndPlayable() {
    const TScreen Shown =
        WaitFor([](const TScreen& S) { return S.Occupied().size() == 4; }, "the first piece");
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

    // Here the piece is read for where it is drawn, not for what a key did:
    // a capture of the whole window at 2x on a loaded machine may take longer
    // than a drop, so a second drop may come before it.
    TCells Now = Capture().Occupied();
    for (int Row = 0; Row < RowCount && !HasFailure() && !Now.empty() && MinRow(Now) < 5; ++Row)
      Now = KeyAndExpect("Down", {Shifted(Now, 1, 0), Shifted(Now, 2, 0)}, "a move down");
    ASSERT_NO_FATAL_FAILURE(Restart());
    WaitFor([](const TScreen& S) { return EnteringOnly(S.Occupied()); }, "an empty field after \"Neustart\"");
    WaitFor([](const TScreen& S) { return S.Occupied().size() == 4; }, "the new game's piece");
  }

private:
  static bool HasFailure() { return testing::Test::HasFailure(); }

  // The most drops a game in its first level makes from Since to now.
  static int DropsSince(TClock::time_point Since) {
    const auto Gone = std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - Since).count();
    return static_cast<int>(Gone / FirstDropDelay) + 1;
  }

  // What shows of the field but the pile the moving piece is played over;
  // nothing where the pile is not all there.
  TCells Moving(const TScreen& S) const {
    TCells Now = S.Occupied();
    if (!std::includes(Now.begin(), Now.end(), Pile.begin(), Pile.end()))
      return {};
    for (const TCell& C : Pile)
      Now.erase(C);
    return Now;
  }

  W& Window;
  double Factor;
  TCells Pile;
};

} // namespace play
