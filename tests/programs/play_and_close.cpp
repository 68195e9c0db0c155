// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// Plays the game already running on DISPLAY for some seconds through the X
// server, then asks it to close as a window manager would. For runs under
// tools that make the program slow, such as Valgrind.
//
// Usage: play_and_close SECONDS
#include "x11_session.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  const char* Display = std::getenv("DISPLAY");
  if (argc != 2 || Display == nullptr) {
    std::fprintf(stderr, "usage: DISPLAY=... play_and_close SECONDS\n");
    return 2;
  }
  TWindow Window(Display);
  if (!Window.Find("Brikolo", 120000)) {
    std::fprintf(stderr, "play_and_close: no window titled Brikolo\n");
    return 1;
  }
  const char* Keys[] = {"Left", "space", "Right", "Down", "Down", "Left", "Down", "Right", "space", "Down"};
  const auto End = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[1]));
  for (int i = 0; std::chrono::steady_clock::now() < End; ++i) {
    Window.Key(Keys[i % 10]);
    SleepMs(150);
  }
  Window.RequestClose();
  return 0;
}
