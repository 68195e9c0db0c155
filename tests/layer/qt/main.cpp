// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// The main of the in-process window tests: one application object, set up the
// way the program sets up its own, on Qt's offscreen platform.
#include "platform/application.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // A private runtime folder, as a desktop session has one.
  char RuntimeDir[] = "/tmp/brikolo-test-XXXXXX";
  const bool OwnRuntimeDir = std::getenv("XDG_RUNTIME_DIR") == nullptr && mkdtemp(RuntimeDir) != nullptr;
  if (OwnRuntimeDir)
    setenv("XDG_RUNTIME_DIR", RuntimeDir, 1);
  Application.Initialize();
  const int Status = RUN_ALL_TESTS();
  Application.Shutdown();
  if (OwnRuntimeDir)
    rmdir(RuntimeDir);
  return Status;
}
