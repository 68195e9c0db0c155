// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// A screen too small for the window at the desktop's factor: the window is
// drawn at the largest factor at which it fits, or where not even 1 does, its
// title bar and menu stay on the screen.
#include "desktop.h"

#include "screen.h"
#include "x11_session.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>

namespace {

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

} // namespace
