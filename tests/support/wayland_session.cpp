// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
#include "wayland_session.h"

#include <filesystem>
#include <stdexcept>

// Starts weston and returns only once its socket file exists in RuntimeDir, so a client started
// next can connect; a timeout of 10 s throws.
TWeston::TWeston(const std::string& RuntimeDir, const std::string& Socket, int Scale) {
  std::vector<std::string> Environment = CleanEnvironment();
  Environment.push_back("XDG_RUNTIME_DIR=" + RuntimeDir);
  Compositor = SpawnSilenced({"weston", "--backend=headless-backend.so", "--socket=" + Socket,
                              "--idle-time=0", "--scale=" + std::to_string(Scale)},
                             Environment);
  const std::string Path = RuntimeDir + "/" + Socket;
  // The wait also stops when weston ends early, so the second HasEnded tells that from success.
  if (!WaitUntil(
          10000, [&] { return std::filesystem::exists(Path) || Compositor.HasEnded(); }, 25) ||
      Compositor.HasEnded())
    throw std::runtime_error("weston did not start");
}
