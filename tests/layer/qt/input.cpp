// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// Input as Qt hands it to the window: keys as virtual-key codes with their
// shift state, the menu's items with their access keys and shortcut, and
// the window manager's close request.
#include "board_window.h"

#include <QKeyEvent>
#include <QTest>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using InputTest = QtBoardTest;

// What the form receives of Qt's key events: the code the desktops give the
// key and the modifiers held, or nothing for a key without a code.
TEST_F(InputTest, KeysReachTheFormAsVirtualKeysWithTheirShiftState) {
  struct TReceived {
    std::uint16_t Key;
    TShiftState Shift;
    bool operator==(const TReceived&) const = default;
  };
  std::vector<TReceived> Received;
  Board->OnKeyDown = [&](TObject*, std::uint16_t& Key, TShiftState Shift) {
    Received.push_back({Key, Shift});
  };
  const struct {
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
  } Sent[] = {{Qt::Key_Left, Qt::NoModifier},      {Qt::Key_Right, Qt::ShiftModifier},
              {Qt::Key_Down, Qt::ControlModifier}, {Qt::Key_Up, Qt::AltModifier},
              {Qt::Key_Space, Qt::NoModifier},     {Qt::Key_Return, Qt::NoModifier},
              {Qt::Key_A, Qt::NoModifier},         {Qt::Key_5, Qt::ShiftModifier | Qt::ControlModifier},
              {Qt::Key_F1, Qt::NoModifier},        {Qt::Key_Home, Qt::NoModifier}};
  for (const auto& S : Sent) {
    QKeyEvent Press(QEvent::KeyPress, S.Key, S.Modifiers);
    QApplication::sendEvent(Window(), &Press);
  }
  EXPECT_EQ(Received, (std::vector<TReceived>{{VK_LEFT, 0},
                                              {VK_RIGHT, ssShift},
                                              {VK_DOWN, ssCtrl},
                                              {VK_UP, ssAlt},
                                              {VK_SPACE, 0},
                                              {13, 0},
                                              {'A', 0},
                                              {'5', ssShift | ssCtrl}}))
      << "F1 and Home have no code here, and reach the form as nothing";
}

// The menu bar takes its access keys once it is laid out, as shown.
TEST_F(InputTest, AltNStartsANewGame) {
  Clock.At(0, [&] {
    Window()->show();
    Board->Board(19, 0) = 5;
    Board->L9->SetCaption("120");
  });
  Clock.At(1000, [&] {
    QTest::keyClick(Window(), Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(CountBlocks(), 0);
    EXPECT_EQ(Board->L9->Caption(), "0");
  });
  Clock.At(2000, [] { StopRequested = true; });
  RunGame();
}

class CloseAfterGameOverTest : public InputTest, public testing::WithParamInterface<TCloseCase> {};

// Each way of closing reaches the form through Qt: the menu's action, its
// shortcut and access key, and the window manager's request.
TEST_P(CloseAfterGameOverTest, ClosesTheWindow) {
  Window()->show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Window()));
  Clock.At(0, [&] { EndAtFirstLanding(); });
  RunGame();
  ASSERT_TRUE(Board->GameOver);
  ASSERT_TRUE(Window()->isVisible());
  GetParam().Close(*Board);
  EXPECT_TRUE(StopRequested);
  EXPECT_FALSE(Window()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Closes, CloseAfterGameOverTest,
    testing::Values(
        TCloseCase{"MenuEnde", [](TObservedBoard& B) { NativeAction(*B.M1).trigger(); }},
        TCloseCase{"Escape", [](TObservedBoard& B) { QTest::keyClick(&NativeWindow(B), Qt::Key_Escape); }},
        TCloseCase{"AltE",
                   [](TObservedBoard& B) { QTest::keyClick(&NativeWindow(B), Qt::Key_E, Qt::AltModifier); }},
        TCloseCase{"WindowManager", [](TObservedBoard& B) { NativeWindow(B).close(); }}),
    [](const testing::TestParamInfo<TCloseCase>& Info) { return std::string(Info.param.Name); });

// The captions' first letters are their access keys, underlined where the
// desktop shows them.
TEST_F(InputTest, EscapeIsTheShortcutOfEnde) {
  EXPECT_EQ(NativeAction(*Board->M1).shortcut(), QKeySequence(Qt::Key_Escape));
  EXPECT_EQ(NativeAction(*Board->M1).text(), "&Ende");
  EXPECT_EQ(NativeAction(*Board->M2).text(), "&Neustart");
  EXPECT_TRUE(NativeAction(*Board->M2).shortcut().isEmpty());
  EXPECT_EQ(NativeMenu(*Board->MM1).actions(),
            (QList<QAction*>{&NativeAction(*Board->M1), &NativeAction(*Board->M2)}));
}

} // namespace
