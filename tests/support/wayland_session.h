// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// A Wayland compositor of the test's own for the program.
#pragma once

#include "processes.h"

#include <string>

// weston on its headless backend, serving a socket in RuntimeDir, its
// output at the scale Scale.
class TWeston {
public:
  TWeston(const std::string& RuntimeDir, const std::string& Socket, int Scale = 1);
  void Stop() { Compositor.End(); }
  int Pid() const { return Compositor.Pid(); }

private:
  TChildProcess Compositor;
};
