// The program on the display servers a desktop may run: X11 (Xvfb) and
// Wayland (weston's headless backend), each with a private runtime folder.
#include "wayland_session.h"
#include "x11_session.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

constexpr int Patience = 15000;

// The program built here or, to check an installed copy the same way, the one
// that BRIKOLO_PROGRAM_UNDER_TEST names.
std::string ProgramUnderTest() {
  const char* Installed = std::getenv("BRIKOLO_PROGRAM_UNDER_TEST");
  return Installed != nullptr && *Installed != '\0' ? Installed : BRIKOLO_PROGRAM;
}

TEST(DisplayServerTest, OnX11ItRunsQuietlyAndEndsByTheWindowManagersRequest) {
  TXServer Server;
  TProgram Program(ProgramUnderTest(), Server.Name());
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
  TProgram Program(ProgramUnderTest(), {"XDG_RUNTIME_DIR=" + Runtime.Path(), "WAYLAND_DISPLAY=brikolo-test",
                                        "QT_QPA_PLATFORM=wayland"});
  SleepMs(3000);
  EXPECT_FALSE(Program.WaitForExit(0).has_value()) << "the game keeps running: " << Program.StandardError();
  EXPECT_EQ(Program.StandardError(), "");
  Compositor.Stop();
  const std::optional<int> Status = Program.WaitForExit(Patience);
  ASSERT_TRUE(Status.has_value());
  // The toolkit ends the program itself when its compositor has gone, with a
  // status of its own choosing: 1 from Qt 6.4, 255 from Qt 6.8. A signal, a
  // crash's among them, is never that.
  EXPECT_FALSE(Program.EndedBySignal()) << "status " << *Status << ": " << Program.StandardError();
  EXPECT_TRUE(*Status == 0 || *Status == 1 || *Status == 255)
      << "status " << *Status << ": " << Program.StandardError();
}

// As in a Wayland session without X11: only WAYLAND_DISPLAY names a display.
TEST(DisplayServerTest, WithOnlyAWaylandDisplayNamedItStartsOnWayland) {
  TRuntimeDir Runtime;
  TWeston Compositor(Runtime.Path(), "brikolo-test");
  TProgram Program(ProgramUnderTest(), {"XDG_RUNTIME_DIR=" + Runtime.Path(), "WAYLAND_DISPLAY=brikolo-test"});
  SleepMs(3000);
  EXPECT_FALSE(Program.WaitForExit(0).has_value()) << "the game keeps running: " << Program.StandardError();
  EXPECT_EQ(Program.StandardError(), "");
}

INSTANTIATE_TEST_SUITE_P(OutputScales, WaylandTest, testing::Values(1, 2),
                         [](const testing::TestParamInfo<int>& Info) {
                           return "Scale" + std::to_string(Info.param);
                         });

} // namespace
