// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// Closes the real program a few hundred times, by Esc, by "Ende" and by the
// window manager's request, during a running game, right after a restart
// and after game over: every run must end with exit status 0. Then as many
// times on a Wayland compositor, by its close request, at once and while
// the game is under way: the toolkit's Wayland connection ends with it.
//
// Usage: close_storm PROGRAM RUNS
#include "screen.h"
#include "wayland_desktop.h"
#include "x11_session.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

enum TWay { ByEscape, ByEnde, ByWindowManager };
enum TWhen { WhileRunning, RightAfterRestart, AfterGameOver };
const char* const WayNames[] = {"Esc", "\"Ende\"", "the window manager's request"};
const char* const WhenNames[] = {"during a game", "right after \"Neustart\"", "after game over"};

// After the close: an empty string where the program ended with status 0,
// else what went wrong.
std::string HowItEnded(TProgram& Process) {
  const std::optional<int> Status = Process.WaitForExit(Patience);
  if (!Status)
    return "still running";
  if (*Status != 0)
    return "exit status " + std::to_string(*Status);
  return "";
}

// Returns an empty string on success, else what went wrong.
std::string OneRun(const TXServer& Server, const std::string& Program, TWay Way, TWhen When) {
  TProgram Process(Program, Server.Name());
  TWindow Window(Server.Name());
  if (!Window.Find("Brikolo", Patience))
    return "no window";
  const std::optional<TScreen> First = WaitForFirstPaint(Window);
  if (!First)
    return "no field and no menu bar with two items";
  const std::vector<int> Items = First->MenuItems();
  if (When == AfterGameOver) {
    if (!PlayUntilGameOver(Window))
      return "the game did not end";
  } else if (When == RightAfterRestart) {
    Window.Click(Items[1], First->MenuBarMiddle());
  }
  switch (Way) {
  case ByEscape:
    Window.Key("Escape");
    break;
  case ByEnde:
    Window.Click(Items[0], First->MenuBarMiddle());
    break;
  case ByWindowManager:
    Window.RequestClose();
    break;
  }
  return HowItEnded(Process);
}

// Returns an empty string on success, else what went wrong.
std::string OneWaylandRun(TSway& Sway, const std::string& Program, int WaitMs) {
  TProgram Process(Program, {"WAYLAND_DISPLAY=" + Sway.Socket(), "QT_QPA_PLATFORM=wayland"});
  const auto Shown = [&] { return !Sway.Window(AppId).isEmpty(); };
  if (!WaitUntil(Patience, Shown, 20))
    return "no window";
  SleepMs(WaitMs);
  Sway.Message({"[app_id=\"" + std::string(AppId) + "\"]", "kill"});
  return HowItEnded(Process);
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: close_storm PROGRAM RUNS\n");
    return 2;
  }
  const int Runs = std::atoi(argv[2]);
  TXServer Server;
  int Total = Runs, Failures = 0;
  for (int Run = 0; Run < Runs; ++Run) {
    const auto Way = static_cast<TWay>(Run % 3);
    const auto When = static_cast<TWhen>((Run / 3) % 3);
    const std::string Problem = OneRun(Server, argv[1], Way, When);
    if (!Problem.empty()) {
      ++Failures;
      std::printf("run %d, closed by %s %s: %s\n", Run, WayNames[Way], WhenNames[When], Problem.c_str());
    }
  }
  if (HaveTool("sway")) {
    TSway Sway("1920x1200", 1);
    Total += Runs;
    for (int Run = 0; Run < Runs; ++Run) {
      // From the moment the window shows to a few drops into the game.
      const int WaitMs = (Run % 7) * 150;
      const std::string Problem = OneWaylandRun(Sway, argv[1], WaitMs);
      if (!Problem.empty()) {
        ++Failures;
        std::printf("Wayland run %d, closed by sway %d ms after the window showed: %s\n", Run, WaitMs,
                    Problem.c_str());
      }
    }
  } else {
    std::printf("sway is not installed: no Wayland runs\n");
  }
  std::printf("%d passed, %d failed\n", Total - Failures, Failures);
  return Failures == 0 ? 0 : 1;
}
