// The program on the display servers a desktop may run: X11 (Xvfb) and
// Wayland (weston's headless backend), each with a private runtime folder.
#include "x11_session.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int Patience = 15000;

TEST(DisplayServerTest, OnX11ItRunsQuietlyAndEndsByTheWindowManagersRequest) {
  TXServer Server;
  TProgram Program(BRIKOLO_PROGRAM, Server.Name());
  TWindow Window(Server.Name());
  ASSERT_TRUE(Window.Find("Brikolo", Patience));
  SleepMs(2000);
  EXPECT_FALSE(Program.WaitForExit(0).has_value()) << "the game keeps running";
  Window.RequestClose();
  const std::optional<int> Status = Program.WaitForExit(Patience);
  ASSERT_TRUE(Status.has_value());
  EXPECT_EQ(*Status, 0);
  EXPECT_EQ(Program.StandardError(), "");
}

// At output scale 1, and at 2 as on a screen of twice the density.
class WaylandTest : public testing::TestWithParam<int> {};

TEST_P(WaylandTest, ItRunsQuietlyAndEndsWithoutACrashWhenTheCompositorGoes) {
  TRuntimeDir Runtime;
  TWeston Compositor(Runtime.Path(), "brikolo-test", GetParam());
  TProgram Program(BRIKOLO_PROGRAM, {"XDG_RUNTIME_DIR=" + Runtime.Path(), "WAYLAND_DISPLAY=brikolo-test",
                                     "QT_QPA_PLATFORM=wayland"});
  SleepMs(3000);
  EXPECT_FALSE(Program.WaitForExit(0).has_value()) << "the game keeps running: " << Program.StandardError();
  EXPECT_EQ(Program.StandardError(), "");
  Compositor.Stop();
  const std::optional<int> Status = Program.WaitForExit(Patience);
  ASSERT_TRUE(Status.has_value());
  // The toolkit ends the program itself when its compositor has gone.
  EXPECT_TRUE(*Status == 0 || *Status == 1) << "status " << *Status << ": " << Program.StandardError();
}

INSTANTIATE_TEST_SUITE_P(OutputScales, WaylandTest, testing::Values(1, 2),
                         [](const testing::TestParamInfo<int>& Info) {
                           return "Scale" + std::to_string(Info.param);
                         });

} // namespace
