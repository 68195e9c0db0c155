// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// The program the real-window tests start: the one built beside them, or the
// one BRIKOLO_PROGRAM_UNDER_TEST names, to check an installed copy or the
// Windows program the same way. A Windows program, one whose name ends in
// .exe, runs under Wine through tests/support/wine/run.
#pragma once

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

inline const char* NamedProgramUnderTest() {
  const char* Named = std::getenv("BRIKOLO_PROGRAM_UNDER_TEST");
  return Named != nullptr && *Named != '\0' ? Named : nullptr;
}

inline bool WindowsProgramUnderTest() {
  const char* Named = NamedProgramUnderTest();
  return Named != nullptr && std::string_view(Named).ends_with(".exe");
}

// What starts the program at Path, before its path: nothing, or, for a
// Windows program, Wine.
inline std::vector<std::string> LauncherFor(std::string_view Path) {
  if (!Path.ends_with(".exe"))
    return {};
  return {(std::filesystem::path(__FILE__).parent_path() / "wine" / "run").string()};
}

inline std::vector<std::string> ProgramLauncher() {
  const char* Named = NamedProgramUnderTest();
  return LauncherFor(Named != nullptr ? Named : "");
}

#ifdef BRIKOLO_PROGRAM
inline std::string ProgramUnderTest() {
  const char* Named = NamedProgramUnderTest();
  return Named != nullptr ? Named : BRIKOLO_PROGRAM;
}
#endif

// How the program under test lays its client area below its menu bar. The
// Linux program's menu bar is a whole number of logical pixels high, so at a
// fractional factor its client area may begin inside a device pixel, and a
// logical row Y of the window starts at round((menu + Y) x factor). The
// Windows program's menu bar is as high as the system draws it, in device
// pixels, and its client area begins on a whole device row. This is the one
// way the tests read the two programs differently.
inline bool ClientStartsOnADeviceRow() { return WindowsProgramUnderTest(); }

// Wine lays the Windows program's window out with a title bar of its own
// metrics, which a bare X server does not show and a window manager replaces
// with its own: the window is centred as Windows sees it, which is up to a
// title bar's height off centre as the X server shows it. In device pixels.
inline int TitleBarOffCentre(double Factor) {
  return WindowsProgramUnderTest() ? static_cast<int>(std::lround(24 * Factor)) : 0;
}
