// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// The servers the real-window tests start beside the program: each ends with
// its owner, on every path, a start that fails half-way included.
#include "processes.h"
#include "wayland_session.h"
#include "x11_session.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The processes this test has started and not yet reaped, zombies included.
std::string Children() {
  std::ifstream In("/proc/self/task/" + std::to_string(gettid()) + "/children");
  return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

struct TFailedStart {
  const char* Name;
  std::function<void(const TXServer&, const TRuntimeDir&)> Start;
  friend void PrintTo(const TFailedStart& F, std::ostream* Out) { *Out << F.Name; }
};

class FailedStartTest : public testing::TestWithParam<TFailedStart> {};

TEST_P(FailedStartTest, IsReportedAndLeavesNoProcessBehind) {
  const TXServer Server;
  const TRuntimeDir Runtime;
  const std::string Before = Children();
  EXPECT_THROW(GetParam().Start(Server, Runtime), std::runtime_error);
  EXPECT_EQ(Children(), Before);
}

INSTANTIATE_TEST_SUITE_P(
    Servers, FailedStartTest,
    testing::Values(TFailedStart{"AnXServerThatRefusesItsScreen",
                                 [](const TXServer&, const TRuntimeDir&) { TXServer(0, "bogus"); }},
                    // Runs, but never manages the screen: the wait for it gives up.
                    TFailedStart{"AWindowManagerThatNeverManages",
                                 [](const TXServer& Server, const TRuntimeDir&) {
                                   TWindowManager(Server.Name(), "yes");
                                 }},
                    TFailedStart{"AWindowManagerThatEndsAtOnce",
                                 [](const TXServer& Server, const TRuntimeDir&) {
                                   TWindowManager(Server.Name(), "false");
                                 }},
                    TFailedStart{"AWindowManagerThatIsNotThere",
                                 [](const TXServer& Server, const TRuntimeDir&) {
                                   TWindowManager(Server.Name(), "no-such-window-manager");
                                 }},
                    // A socket name weston cannot bind: it ends before it serves.
                    TFailedStart{"ACompositorThatCannotServe",
                                 [](const TXServer&, const TRuntimeDir& Runtime) {
                                   TWeston(Runtime.Path(), "no/such/folder/socket");
                                 }}),
    [](const testing::TestParamInfo<TFailedStart>& Info) { return std::string(Info.param.Name); });

// The processes, other than this one, that have DISPLAY=DisplayName in their
// environment: those started for a display, and those they started.
std::vector<std::string> ProcessesFor(const std::string& DisplayName) {
  const std::string Wanted = "DISPLAY=" + DisplayName;
  std::vector<std::string> Found;
  for (const auto& Entry : std::filesystem::directory_iterator("/proc")) {
    const std::string Pid = Entry.path().filename();
    if (Pid.find_first_not_of("0123456789") != std::string::npos || Pid == std::to_string(getpid()))
      continue;
    std::ifstream In(Entry.path() / "environ");
    for (std::string Variable; std::getline(In, Variable, '\0');)
      if (Variable == Wanted) {
        std::ifstream Name(Entry.path() / "comm");
        std::string Command;
        std::getline(Name, Command);
        Found.push_back(Pid + " " + Command);
      }
  }
  return Found;
}

// xfwm4 runs on a session bus of its own, whose daemon starts a settings
// daemon for it: all of them end with the manager's owner.
// Those of another test, or of another root on the same machine, whose
// display had the same number, were there before and do not count.
TEST(WindowManagerTest, AManagerOnASessionBusOfItsOwnLeavesNoProcessBehind) {
  const TXServer Server;
  const std::vector<std::string> Before = ProcessesFor(Server.Name());
  const auto Started = [&] {
    std::vector<std::string> Now = ProcessesFor(Server.Name());
    std::erase_if(Now, [&](const std::string& P) {
      return std::find(Before.begin(), Before.end(), P) != Before.end();
    });
    return Now;
  };
  {
    const TWindowManager Manager(Server.Name(), "xfwm4");
    ASSERT_FALSE(Started().empty()) << "no process found for the display";
  }
  std::vector<std::string> Left;
  EXPECT_TRUE(WaitUntil(
      5000, [&] { return (Left = Started()).empty(); }, 50))
      << "left behind: " << testing::PrintToString(Left);
}

// A test may stop a server to see how the program meets one that never
// answers; its owner still ends it, through the server's own handler.
TEST(ChildProcessTest, AStoppedChildIsContinuedAndEndsByItsOwnHandler) {
  TChildProcess Child =
      Spawn({"sh", "-c", "trap 'exit 3' TERM; while :; do sleep 0.05; done"}, CleanEnvironment());
  SleepMs(200); // the shell sets its handler first
  kill(Child.Pid(), SIGSTOP);
  Child.End();
  ASSERT_TRUE(Child.WaitForExit(0).has_value());
  EXPECT_EQ(*Child.WaitForExit(0), 3);
  EXPECT_FALSE(Child.EndedBySignal());
}

} // namespace
