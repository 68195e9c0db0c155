// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// The tests' status, given to Node as the process's exit code before main
// returns: a main that returns after a wait has yielded to the page returns
// to no one who would pass its value on, and an exit from there ends in a
// promise that Node rejects.
#include <emscripten.h>
#include <gtest/gtest.h>

namespace {
// NOLINTNEXTLINE: the page's script, in the program's own words.
EM_JS(void, SetExitCode, (int Status), { process.exitCode = Status; });
} // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const int Status = RUN_ALL_TESTS();
  SetExitCode(Status);
  return Status;
}
