// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// The keys of the game: what each moves or turns, once per key-down whatever
// the modifiers, and what is ignored.
#include "commands_fixture.h"

#include <ostream>
#include <string>

namespace {

using AfterGameOverTest = CommandTest;

// Keys the game has no use for, as the desktops code them.
constexpr std::uint16_t VkReturn = 13, VkF1 = 112;

struct TKeyCase {
  const char* Name;
  std::uint16_t Key;
  TShiftState Shift = 0;
  int Presses = 1; // auto-repeat: several key-downs for one held key
  std::int32_t WantRowStep = 0, WantColStep = 0, WantRotationStep = 0;
  friend void PrintTo(const TKeyCase& C, std::ostream* Out) { *Out << C.Name; }
};

class KeyTest : public CommandTest, public testing::WithParamInterface<TKeyCase> {};

TEST_P(KeyTest, ActsOncePerKeyDownWhateverTheModifiers) {
  const TKeyCase& C = GetParam();
  Clock.At(0, [&] { SetPiece(1, 0, 8, 4); });
  Clock.At(10, [&] {
    for (int i = 0; i < C.Presses; ++i)
      PressKey(*Board, C.Key, C.Shift);
  });
  Clock.At(20, [] { StopRequested = true; });
  RunGame();
  EXPECT_EQ(Board->PieceRow, 8 + C.WantRowStep);
  EXPECT_EQ(Board->PieceCol, 4 + C.WantColStep);
  EXPECT_EQ(Board->CurRotation, C.WantRotationStep);
  // The piece is written into the board at its first move; a refused or
  // ignored key writes nothing.
  const bool Moves = C.WantRowStep != 0 || C.WantColStep != 0 || C.WantRotationStep != 0;
  EXPECT_EQ(CountBlocks(), Moves ? 4 : 0);
  EXPECT_FALSE(Board->GameOver);
}

const TKeyCase KeyCases[] = {
    {.Name = "Left", .Key = VK_LEFT, .WantColStep = -1},
    {.Name = "Right", .Key = VK_RIGHT, .WantColStep = 1},
    {.Name = "Down", .Key = VK_DOWN, .WantRowStep = 1},
    {.Name = "Space", .Key = VK_SPACE, .WantRotationStep = 1},
    {.Name = "ShiftLeft", .Key = VK_LEFT, .Shift = ssShift, .WantColStep = -1},
    {.Name = "CtrlDown", .Key = VK_DOWN, .Shift = ssCtrl, .WantRowStep = 1},
    {.Name = "HeldRight", .Key = VK_RIGHT, .Presses = 3, .WantColStep = 3},
    {.Name = "HeldSpace", .Key = VK_SPACE, .Presses = 2, .WantRotationStep = 2},
    {.Name = "Up", .Key = VK_UP},
    {.Name = "Enter", .Key = VkReturn},
    {.Name = "LetterA", .Key = 'A'},
    {.Name = "Digit", .Key = '5'},
    {.Name = "F1", .Key = VkF1},
};

INSTANTIATE_TEST_SUITE_P(Keys, KeyTest, testing::ValuesIn(KeyCases),
                         [](const testing::TestParamInfo<TKeyCase>& Info) {
                           return std::string(Info.param.Name);
                         });

TEST_F(AfterGameOverTest, KeysDoNothing) {
  Clock.At(0, [&] { EndAtFirstLanding(); });
  RunGame();
  ASSERT_TRUE(Board->GameOver);
  const TBoard Before = Board->Board;
  const std::int32_t Row = Board->PieceRow, Col = Board->PieceCol, Rotation = Board->CurRotation;
  // Each of these would move or turn the bar in a running game.
  for (const std::uint16_t Key : {VK_LEFT, VK_SPACE, VK_RIGHT, VK_SPACE, VK_DOWN})
    PressKey(*Board, Key);
  EXPECT_TRUE(Board->Board == Before) << "the board changed";
  EXPECT_EQ(Board->PieceRow, Row);
  EXPECT_EQ(Board->PieceCol, Col);
  EXPECT_EQ(Board->CurRotation, Rotation);
}

} // namespace
