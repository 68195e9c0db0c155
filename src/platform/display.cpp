#include "platform/display.h"

#include <wayland-client.h>
#include <xcb/xcb.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

namespace {

// A server that accepts a connection and then never answers must not hold the
// program up for long: past this, it counts as not reachable.
constexpr auto Patience = std::chrono::seconds(3);

std::string Variable(const char* Name) {
  const char* Value = std::getenv(Name);
  return Value != nullptr ? Value : "";
}

// Through the library the toolkit connects with, so that both read DISPLAY
// and the authorisation alike; the connection is made only once the server
// has answered the handshake.
bool X11Reachable() {
  xcb_connection_t* Connection = xcb_connect(nullptr, nullptr);
  const bool Reached = xcb_connection_has_error(Connection) == 0;
  xcb_disconnect(Connection);
  return Reached;
}

bool WaylandReachable() {
  // An inherited socket can be taken up only once, by the toolkit.
  if (!Variable("WAYLAND_SOCKET").empty())
    return true;
  wl_display* Display = wl_display_connect(nullptr);
  if (Display == nullptr)
    return false;
  const bool Reached = wl_display_roundtrip(Display) >= 0;
  wl_display_disconnect(Display);
  return Reached;
}

bool PlatformReachable(std::string_view Platform) {
  if (Platform.starts_with("xcb"))
    return X11Reachable();
  if (Platform.starts_with("wayland"))
    return WaylandReachable();
  return true;
}

bool AnyPlatformReachable() {
  // QT_QPA_PLATFORM may list several platforms, separated by ';', tried in turn.
  const std::string Platforms = Variable("QT_QPA_PLATFORM");
  if (Platforms.empty())
    return X11Reachable() || WaylandReachable();
  std::string_view Rest = Platforms;
  while (!Rest.empty()) {
    const std::size_t End = Rest.find(';');
    if (PlatformReachable(Rest.substr(0, End)))
      return true;
    Rest = End == std::string_view::npos ? std::string_view{} : Rest.substr(End + 1);
  }
  return false;
}

} // namespace

bool DisplayReachable() {
  // The libraries wait for a silent server without end, so the probe runs in
  // a child process that is given up on after a while.
  const pid_t Probe = fork();
  if (Probe < 0)
    return AnyPlatformReachable();
  if (Probe == 0)
    _exit(AnyPlatformReachable() ? 0 : 1);
  const auto GiveUp = std::chrono::steady_clock::now() + Patience;
  int Status = 0;
  pid_t Done = 0;
  while (((Done = waitpid(Probe, &Status, WNOHANG)) == 0 || (Done < 0 && errno == EINTR)) &&
         std::chrono::steady_clock::now() < GiveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  if (Done <= 0) {
    kill(Probe, SIGKILL);
    waitpid(Probe, &Status, 0);
    return false;
  }
  return Done == Probe && WIFEXITED(Status) && WEXITSTATUS(Status) == 0;
}
