#include "platform/display.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

std::string Variable(const char* Name) {
  const char* Value = std::getenv(Name);
  return Value != nullptr ? Value : "";
}

bool ConnectUnix(const std::string& Path, bool Abstract) {
  sockaddr_un Address{};
  Address.sun_family = AF_UNIX;
  const std::size_t Offset = Abstract ? 1 : 0;
  if (Path.size() + Offset >= sizeof Address.sun_path)
    return false;
  std::memcpy(Address.sun_path + Offset, Path.data(), Path.size());
  const int Socket = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (Socket < 0)
    return false;
  const auto Length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + Offset + Path.size());
  const bool Connected = connect(Socket, reinterpret_cast<const sockaddr*>(&Address), Length) == 0;
  close(Socket);
  return Connected;
}

bool ConnectTcp(const std::string& Host, int Port) {
  addrinfo Hints{};
  Hints.ai_socktype = SOCK_STREAM;
  addrinfo* Found = nullptr;
  if (getaddrinfo(Host.c_str(), std::to_string(Port).c_str(), &Hints, &Found) != 0)
    return false;
  bool Connected = false;
  for (const addrinfo* A = Found; A != nullptr && !Connected; A = A->ai_next) {
    const int Socket = socket(A->ai_family, A->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, A->ai_protocol);
    if (Socket < 0)
      continue;
    if (connect(Socket, A->ai_addr, A->ai_addrlen) == 0) {
      Connected = true;
    } else if (errno == EINPROGRESS) {
      pollfd Wait{Socket, POLLOUT, 0};
      int Error = 0;
      socklen_t Size = sizeof Error;
      Connected = poll(&Wait, 1, 3000) == 1 && getsockopt(Socket, SOL_SOCKET, SO_ERROR, &Error, &Size) == 0 &&
                  Error == 0;
    }
    close(Socket);
  }
  freeaddrinfo(Found);
  return Connected;
}

// DISPLAY is [host]:number[.screen]; without a host (or with "unix") the
// server listens on a local socket, abstract or in /tmp/.X11-unix.
bool X11Reachable() {
  const std::string Name = Variable("DISPLAY");
  const std::size_t Colon = Name.rfind(':');
  if (Colon == std::string::npos)
    return false;
  const std::string Host = Name.substr(0, Colon);
  const std::string Number = Name.substr(Colon + 1, Name.find('.', Colon) - Colon - 1);
  if (Number.empty() || Number.find_first_not_of("0123456789") != std::string::npos)
    return false;
  if (Host.empty() || Host == "unix") {
    const std::string Path = "/tmp/.X11-unix/X" + Number;
    return ConnectUnix(Path, true) || ConnectUnix(Path, false);
  }
  return ConnectTcp(Host, 6000 + std::atoi(Number.c_str()));
}

// WAYLAND_DISPLAY names a socket in XDG_RUNTIME_DIR, or is a path of its own.
bool WaylandReachable() {
  if (!Variable("WAYLAND_SOCKET").empty())
    return true;
  std::string Name = Variable("WAYLAND_DISPLAY");
  if (Name.empty())
    return false;
  if (Name.front() != '/') {
    const std::string RuntimeDir = Variable("XDG_RUNTIME_DIR");
    if (RuntimeDir.empty())
      return false;
    Name = RuntimeDir + "/" + Name;
  }
  return ConnectUnix(Name, false);
}

bool PlatformReachable(std::string_view Platform) {
  if (Platform.starts_with("xcb"))
    return X11Reachable();
  if (Platform.starts_with("wayland"))
    return WaylandReachable();
  return true;
}

} // namespace

bool DisplayReachable() {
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
