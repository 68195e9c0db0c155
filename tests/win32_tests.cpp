// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// The game's window on the Windows backend, in-process, where the tests from
// outside cannot reach: a move to a monitor of another scale, which Wine's one
// monitor never makes. The system's message is sent as the system sends it.
#include "platform/win32/native.h"
#include "ubrikolo.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class ScaleChangeTest : public testing::Test {
protected:
  void SetUp() override {
    Application.Initialize();
    Application.CreateForm(GBoard);
    // Shown and painted as the application's loop does before it waits.
    ShowWindow(Window(), SW_SHOWNORMAL);
    UpdateWindow(Window());
  }
  void TearDown() override { Application.Shutdown(); }

  static TForm::TImpl& Form() { return GBoard->Native(); }
  static HWND Window() { return Form().Window; }
  static RECT ClientArea() {
    RECT Client;
    GetClientRect(Window(), &Client);
    return Client;
  }
};

// Every font the window draws with since the change is at the new factor.
void ExpectFontsAt(const TForm::TImpl& Form, double Factor) {
  for (const TFontHandle& Made : Form.Fonts) {
    LOGFONTW Font{};
    ASSERT_NE(GetObjectW(Made.Handle, sizeof Font, &Font), 0);
    EXPECT_EQ(Font.lfHeight, -std::lround(Made.Font.PixelHeight * Factor)) << "a font of the old scale";
  }
}

TEST_F(ScaleChangeTest, TheWindowLaysItselfOutAgainAtTheSuggestedPlaceAndTheNewFactor) {
  const double Before = Form().Factor;
  // To 1.5x from anywhere else, and to 2x from 1.5x.
  const UINT Dpi = Before == 1.5 ? 192 : 144;
  const double After = Dpi / 96.0;
  const LONG Width = std::lround(Form().Client.Width * After);
  const LONG Height = std::lround(Form().Client.Height * After);

  // The system suggests the window's rectangle at the new scale, frame and
  // menu bar included, where the window is to go.
  RECT Suggested{40, 30, 40 + Width, 30 + Height};
  AdjustWindowRectExForDpi(&Suggested, FormStyle, TRUE, 0, Dpi);
  OffsetRect(&Suggested, 40 - Suggested.left, 30 - Suggested.top);
  SendMessageW(Window(), WM_DPICHANGED, MAKEWPARAM(Dpi, Dpi), reinterpret_cast<LPARAM>(&Suggested));
  UpdateWindow(Window());

  EXPECT_EQ(Form().Factor, After);
  const RECT Client = ClientArea();
  EXPECT_EQ(Client.right, Width) << "the client area's width at the new factor";
  EXPECT_EQ(Client.bottom, Height) << "the client area's height at the new factor";
  RECT Frame;
  GetWindowRect(Window(), &Frame);
  EXPECT_EQ(Frame.left, 40) << "the window where the system suggests";
  EXPECT_EQ(Frame.top, 30) << "the window where the system suggests";
  EXPECT_EQ(Form().ImageSize.Width, Width) << "the paint's image at the old size";
  EXPECT_EQ(Form().ImageSize.Height, Height) << "the paint's image at the old size";
  ASSERT_FALSE(Form().Fonts.empty()) << "the paint at the new scale drew no text";
  ExpectFontsAt(Form(), After);

  // The window keeps its one size: the least and the most it may take.
  MINMAXINFO Limits{};
  SendMessageW(Window(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&Limits));
  EXPECT_EQ(Limits.ptMinTrackSize.x, Frame.right - Frame.left);
  EXPECT_EQ(Limits.ptMaxTrackSize.y, Frame.bottom - Frame.top);
}

} // namespace
