// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// What the window asks to have repainted, and what it draws where: the
// controls as laid out, and the areas a move, a landing or a cleared row
// names.
#include "commands_fixture.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <vector>

namespace {

class RepaintTest : public CommandTest {
protected:
  RepaintTest() {
    Board->GameOver = true; // the game loop leaves at once
    // GameOver must be set before this: handling the messages below would otherwise enter the game
    // loop, and the constructor would not return while a game runs.
    ShowForm(*Board);
    Application.ProcessMessages();
  }
  std::vector<TRect> RepaintedAfter(const std::function<void()>& Request) {
    // Clearing the record first keeps out rectangles left from showing the form or from an earlier
    // call in the same test.
    ForgetRecorded();
    Request();
    Application.ProcessMessages();
    return Recorded().Invalidated;
  }
};

// From row -4 the area spans rows -5 to -1, with the same reach of one row up and three down as in
// the next test, so it ends above row 0.
TEST_F(RepaintTest, APieceInTheHiddenRowsRequestsNothing) {
  EXPECT_TRUE(RepaintedAfter([&] { Board->InvalidatePieceArea(-4, 5); }).empty());
}

// Counted from the field's corner at 6, column c starts at 1 + 20 * c and ends at 2 + 20 * (c +
// 1): column 7 gives 141, column 10 gives 222. Rows follow the same rule, 4 to 8 giving 81 and
// 182.
TEST_F(RepaintTest, APieceAtColumnEightReachesOneRectanglePastTheField) {
  // Rows 4 to 8 and columns 7 to 10: column 10 lies just right of the field.
  EXPECT_EQ(RepaintedAfter([&] { Board->InvalidatePieceArea(5, 8); }),
            (std::vector<TRect>{TRect{6 + 141, 6 + 81, 6 + 222, 6 + 182}}));
}

// One rectangle covers the old and the new place: its left edge 21 is column 1, one left of the
// new column 2, and its right edge 142 ends column 6, three right of the old column 3.
TEST_F(RepaintTest, AMoveRepaintsTheCellsAroundThePieceOnly) {
  Board->GameOver = false;
  Board->CurShape = 6;
  Board->CurColor = 2;
  Board->PieceRow = 10;
  Board->PieceCol = 3;
  EXPECT_EQ(RepaintedAfter([&] { Board->MovePiece(pmLeft); }),
            (std::vector<TRect>{TRect{6 + 21, 6 + 181, 6 + 142, 6 + 282}}));
}

TEST_F(RepaintTest, ARowRemovalRepaintsTheWholeFieldAndTheSpawnThePreview) {
  for (std::int32_t Col = 0; Col < ColCount; ++Col)
    Board->Board(19, Col) = 1;
  // Only the last row is full, yet the request spans all 10 columns and 20 rows: 10 * 20 + 3 = 203
  // pixels across and 20 * 20 + 3 = 403 down.
  EXPECT_EQ(RepaintedAfter([&] { Board->ClearFullRows(); }), (std::vector<TRect>{TRect{6, 6, 209, 409}}));
  EXPECT_EQ(RepaintedAfter([&] { Board->InvalidatePreview(); }),
            (std::vector<TRect>{TRect{256, 30, 323, 97}}));
}

// The first paint: every frame and label of the layout where it stands, the
// labels with their captions in their fonts, and "Spielende" not yet.
TEST_F(RepaintTest, FramesAndLabelsStandAsLaidOut) {
  InvalidateRect(Board, nullptr, false);
  Application.ProcessMessages();
  struct TFrameCase {
    const char* Name;
    decltype(&TGBoard::S1) Frame;
    TRect Place;
  };
  const TFrameCase Frames[] = {
      {.Name = "S6, level", .Frame = &TGBoard::S6, .Place = {244, 237, 338, 262}},
      {.Name = "S2, side panel", .Frame = &TGBoard::S2, .Place = {215, 3, 369, 412}},
      {.Name = "S4, score", .Frame = &TGBoard::S4, .Place = {244, 133, 338, 158}},
      {.Name = "S1, field", .Frame = &TGBoard::S1, .Place = {2, 3, 213, 412}},
      {.Name = "S5, rows", .Frame = &TGBoard::S5, .Place = {244, 184, 338, 209}},
  };
  for (const TFrameCase& F : Frames)
    EXPECT_EQ((Board->*F.Frame)->Bounds(), F.Place) << F.Name;

  struct TLabelCase {
    const char* Name;
    decltype(&TGBoard::L9) Label;
    std::int32_t Left, Top;
    const char* Caption;
    bool Bold;
  };
  const TLabelCase Labels[] = {
      {.Name = "L9, score", .Label = &TGBoard::L9, .Left = 248, .Top = 136, .Caption = "0", .Bold = true},
      {.Name = "L1",
       .Label = &TGBoard::L1,
       .Left = 244,
       .Top = 11,
       .Caption = "Nächster Stein",
       .Bold = true},
      {.Name = "L2", .Label = &TGBoard::L2, .Left = 243, .Top = 114, .Caption = "Punkte", .Bold = true},
      {.Name = "L5", .Label = &TGBoard::L5, .Left = 243, .Top = 166, .Caption = "Linien", .Bold = true},
      {.Name = "L8, rows", .Label = &TGBoard::L8, .Left = 248, .Top = 187, .Caption = "0", .Bold = true},
      {.Name = "L6", .Label = &TGBoard::L6, .Left = 243, .Top = 219, .Caption = "Spielstufe", .Bold = true},
      {.Name = "L7, level", .Label = &TGBoard::L7, .Left = 248, .Top = 240, .Caption = "0", .Bold = true},
      {.Name = "L3",
       .Label = &TGBoard::L3,
       .Left = 224,
       .Top = 328,
       .Caption =
           "Steuerung:\r\nPfeiltasten links, \r\nrechts, abwärts\r\nLeertaste dreht das \r\nEinzelteil",
       .Bold = false},
  };
  const std::vector<TNullText>& Drawn = Recorded().Texts;
  for (const TLabelCase& L : Labels) {
    const TLabel& Label = *(Board->*L.Label);
    EXPECT_EQ(Label.Left(), L.Left) << L.Name;
    EXPECT_EQ(Label.Top(), L.Top) << L.Name;
    EXPECT_EQ(Label.Caption(), L.Caption) << L.Name;
    // Texts are matched by position, so the table need not follow the order of drawing.
    const auto Text = std::find_if(Drawn.begin(), Drawn.end(), [&](const TNullText& T) {
      return T.Device.Left == L.Left && T.Device.Top == L.Top;
    });
    // Fatal, because the checks after it dereference Text, which must not be the end iterator.
    ASSERT_NE(Text, Drawn.end()) << L.Name << " was not drawn";
    EXPECT_EQ(Text->Caption, L.Caption) << L.Name;
    EXPECT_EQ(Text->Font.Name, "Verdana") << L.Name;
    EXPECT_EQ(Text->Font.PixelHeight, 12) << L.Name;
    EXPECT_EQ(Text->Font.Bold, L.Bold) << L.Name;
  }
  // L4 stays out of the table because each row there must have been drawn; while hidden it is
  // checked through its own properties.
  EXPECT_EQ(Board->L4->Caption(), "Spielende");
  EXPECT_EQ(Board->L4->Left(), 257);
  EXPECT_EQ(Board->L4->Top(), 283);
  EXPECT_FALSE(Board->L4->Visible());
  EXPECT_EQ(Drawn.size(), std::size(Labels)) << "a hidden label drew its text";
}

} // namespace
