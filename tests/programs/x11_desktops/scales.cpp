// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// The program at every desktop scale, bare and under metacity: drawn sharply
// at the factor that Xft.dpi or QT_SCALE_FACTOR asks for, centred on the
// work area, playable, and closed by a close request; under a manager,
// framed with a title bar and offered only a move and a close.
#include "desktop.h"

#include "program_under_test.h"
#include "screen.h"
#include "x11_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class DesktopTest : public EndToEndTest, public testing::WithParamInterface<TDesktop> {
protected:
  DesktopTest() : EndToEndTest(GetParam()) {}

  // Waits until the whole window, frame included, is centred on the work area.
  void ExpectCentred() {
    const TArea Area = Window.WorkArea();
    TArea Frame{};
    EXPECT_TRUE(WaitUntil(
        Patience,
        [&] {
          Frame = Window.Frame();
          return Centred(Frame.Left, Frame.Width, Area.Left, Area.Width, Factor) &&
                 Centred(Frame.Top, Frame.Height, Area.Top, Area.Height, Factor, TitleBarOffCentre(Factor));
        },
        20))
        << "frame " << Describe(Frame) << " on the work area " << Describe(Area);
  }
};

TEST_P(DesktopTest, TheGameIsDrawnSharplyAtTheDesktopsFactorCentredAndPlayable) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const TScreen First = Capture();
  EXPECT_LE(std::abs(Window.Width() - Play.Device(373)), 1) << "the client area's width at " << Factor;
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

  Play.DrawnSharplyAndPlayable();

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
        // Not a factor at all, or one no screen could show the window at.
        TDesktop{.Name = "ScaleFactorHuge",
                 .ScreenSize = "1280x1024",
                 .Variable = "QT_SCALE_FACTOR=1e10",
                 .Factor = 1},
        TDesktop{.Name = "ScaleFactorNotANumber",
                 .ScreenSize = "1280x1024",
                 .Variable = "QT_SCALE_FACTOR=abc",
                 .Factor = 1},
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

} // namespace
