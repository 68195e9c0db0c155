// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// Takes the README's screenshot from the real program's window on a private
// Xvfb, in the middle of a game that has already cleared rows, played
// through the X server by the player of tests/support/rows.h.
//
// A Windows program (PROGRAM.exe, named by BRIKOLO_PROGRAM_UNDER_TEST as well)
// runs under Wine.
//
// Usage: screenshot PROGRAM OUTPUT.png
#include "picture.h"
#include "program_under_test.h"
#include "rows.h"
#include "screen.h"
#include "x11_session.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: screenshot PROGRAM OUTPUT.png\n");
    return 2;
  }
  TXServer Server;
  TProgram Program(argv[1], {"DISPLAY=" + Server.Name()}, LauncherFor(argv[1]));
  TWindow Window(Server.Name());
  if (!Window.Find("Brikolo", StartPatience)) {
    std::fprintf(stderr, "screenshot: the window did not show\n");
    return 1;
  }
  std::string Failure;
  rows::PlayUntilRowsCleared(Window, 4, Failure);
  if (!Failure.empty()) {
    std::fprintf(stderr, "screenshot: %s\n", Failure.c_str());
    return 1;
  }
  // The next piece well inside the field, on its way down.
  SleepMs(6 * 401);
  const TPixels Shot = Window.Capture();
  if (!TScreen(Shot).Valid()) {
    std::fprintf(stderr, "screenshot: the window went before the picture\n");
    return 1;
  }
  if (!SavePicture(Shot, argv[2])) {
    std::fprintf(stderr, "screenshot: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
