// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// Closes the real program a few hundred times, by Esc, by "Ende" and by the
// window manager's request, during a running game, right after a restart
// and after game over: every run must end with exit status 0.
//
// Usage: close_storm PROGRAM RUNS
#include "screen.h"
#include "x11_session.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

enum TWay { ByEscape, ByEnde, ByWindowManager };
enum TWhen { WhileRunning, RightAfterRestart, AfterGameOver };
const char* const WayNames[] = {"Esc", "\"Ende\"", "the window manager's request"};
const char* const WhenNames[] = {"during a game", "right after \"Neustart\"", "after game over"};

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
  const std::optional<int> Status = Process.WaitForExit(Patience);
  if (!Status)
    return "still running";
  if (*Status != 0)
    return "exit status " + std::to_string(*Status);
  return "";
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: close_storm PROGRAM RUNS\n");
    return 2;
  }
  const int Runs = std::atoi(argv[2]);
  TXServer Server;
  int Failures = 0;
  for (int Run = 0; Run < Runs; ++Run) {
    const auto Way = static_cast<TWay>(Run % 3);
    const auto When = static_cast<TWhen>((Run / 3) % 3);
    const std::string Problem = OneRun(Server, argv[1], Way, When);
    if (!Problem.empty()) {
      ++Failures;
      std::printf("run %d, closed by %s %s: %s\n", Run, WayNames[Way], WhenNames[When], Problem.c_str());
    }
  }
  std::printf("%d passed, %d failed\n", Runs - Failures, Failures);
  return Failures == 0 ? 0 : 1;
}
