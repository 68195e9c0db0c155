// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
#include "wayland_desktop.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <stdexcept>

// Starts Wayland compositors and helper tools and turns what they give back into plain values:
// pictures into TPixels, a tool's output into TToolRun, a client's protocol log into TSurfaceLog.
// TSway runs a headless compositor, finds its two sockets, and then works through swaymsg and
// grim, each started by RunTool. TNestedCompositor runs mutter or weston as a window on an X
// server and works from the X side, reading the root window and sending pointer input through
// XTest. Both constructors return only once the sockets are there, and throw std::runtime_error if
// they are not.
extern char** environ;

namespace {

// This process's environment with the entries of More put over it. Name keeps its "=", so
// "DISPLAY=:5" replaces "DISPLAY=:0" but leaves "DISPLAYS=1" alone. Each entry needs that "=":
// without it Name is empty, matches everything gathered so far and erases it.
std::vector<std::string> WithEnvironment(const std::vector<std::string>& More) {
  std::vector<std::string> Result;
  for (char** E = environ; *E != nullptr; ++E)
    Result.emplace_back(*E);
  for (const std::string& Entry : More) {
    const std::string Name = Entry.substr(0, Entry.find('=') + 1);
    std::erase_if(Result, [&](const std::string& E) { return E.rfind(Name, 0) == 0; });
    Result.push_back(Entry);
  }
  return Result;
}

// Counts its sleeps, not the clock, so a loaded machine can make it wait longer than TimeoutMs.
// The check after the loop lets a path that appears during the last sleep count.
bool WaitFor(const std::string& Path, int TimeoutMs) {
  for (int Waited = 0; !std::filesystem::exists(Path) && Waited < TimeoutMs; Waited += 25)
    SleepMs(25);
  return std::filesystem::exists(Path);
}

TPixels FromImage(const QImage& Image) {
  TPixels P;
  // One fixed 32-bit format lets each scan line be read as QRgb, whatever the file held. The mask
  // below then drops the alpha byte, so 0xFF00FFFF is stored as 0x00FFFF. A null image ends up as
  // 0 x 0 with no pixels.
  const QImage Rgb = Image.convertToFormat(QImage::Format_RGB32);
  P.Width = Rgb.width();
  P.Height = Rgb.height();
  P.Rgb.reserve(static_cast<std::size_t>(P.Width) * P.Height);
  for (int y = 0; y < P.Height; ++y) {
    const auto* Line = reinterpret_cast<const QRgb*>(Rgb.constScanLine(y));
    for (int x = 0; x < P.Width; ++x)
      P.Rgb.push_back(Line[x] & 0xFFFFFF);
  }
  return P;
}

// Where the window's node lies in sway's tree: among the floating nodes of
// a workspace, for a window of a fixed size.
QJsonObject FindApp(const QJsonObject& Node, const QString& AppId) {
  if (Node.value("app_id").toString() == AppId)
    return Node;
  // A missing key reads as an empty array, which ends the recursion at the leaves. The first
  // match, depth first, wins.
  for (const char* Children : {"nodes", "floating_nodes"})
    for (const QJsonValue& Child : Node.value(Children).toArray())
      if (QJsonObject Found = FindApp(Child.toObject(), AppId); !Found.isEmpty())
        return Found;
  return {};
}

} // namespace

bool HaveTool(const std::string& Name) {
  const char* Path = std::getenv("PATH");
  // An unset PATH finds nothing. Empty entries, which a shell takes for the current folder, are
  // passed over.
  std::istringstream Folders(Path != nullptr ? Path : "");
  for (std::string Folder; std::getline(Folders, Folder, ':');)
    if (!Folder.empty() && access((Folder + "/" + Name).c_str(), X_OK) == 0)
      return true;
  return false;
}

TToolRun RunTool(const std::vector<std::string>& Arguments, const std::vector<std::string>& Environment,
                 int TimeoutMs) {
  TRuntimeDir Scratch;
  // Output goes to a file and not a pipe: nobody reads while the tool runs, and a full pipe would
  // block it until the timeout.
  const std::string Output = Scratch.Path() + "/out";
  posix_spawn_file_actions_t Actions;
  posix_spawn_file_actions_init(&Actions);
  posix_spawn_file_actions_addopen(&Actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&Actions, 1, Output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&Actions, 2, "/dev/null", O_WRONLY, 0);
  TToolRun Result;
  {
    // Tool's scope closes before the file is read, so a tool that outlasts TimeoutMs has been
    // ended by then. Its Exit is -1.
    TChildProcess Tool = Spawn(Arguments, WithEnvironment(Environment), &Actions);
    posix_spawn_file_actions_destroy(&Actions);
    Result.Exit = Tool.WaitForExit(TimeoutMs).value_or(-1);
  }
  std::ifstream In(Output);
  Result.Output.assign(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
  return Result;
}

TSurfaceLog ReadSurfaceLog(const std::string& StandardError) {
  // libwayland writes an object as interface@id, Qt 6.8's own log as
  // interface#id.
  static const std::regex Protocol(R"(^\[ *[0-9]+\.[0-9]+\] )");
  // "-> " marks a request the client sends. Only the preferred_scale pattern goes without it,
  // being an event from the compositor.
  static const std::regex Toplevel(
      R"(-> xdg_wm_base[@#]\d+\.get_xdg_surface\(new id xdg_surface[@#]\d+, wl_surface[@#](\d+)\))");
  static const std::regex Buffer(
      R"(-> wl_shm_pool[@#]\d+\.create_buffer\(new id wl_buffer[@#](\d+), -?\d+, (\d+), (\d+),)");
  static const std::regex Attach(R"(-> wl_surface[@#](\d+)\.attach\(wl_buffer[@#](\d+),)");
  static const std::regex Commit(R"(-> wl_surface[@#](\d+)\.commit\(\))");
  static const std::regex Limit(R"(-> xdg_toplevel[@#]\d+\.set_(min|max)_size\((\d+), (\d+)\))");
  static const std::regex Destination(R"(-> wp_viewport[@#]\d+\.set_destination\((-?\d+), (-?\d+)\))");
  static const std::regex Scale(R"(wp_fractional_scale_v1[@#]\d+\.preferred_scale\((\d+)\))");
  static const std::regex Maximise(R"(-> xdg_toplevel[@#]\d+\.set_maximized\(\))");
  TSurfaceLog Log;
  // Sizes by buffer id, joined to the surface in three steps: create_buffer with id 12, 373 and
  // 436 stores 373 x 436 under "12", attaching buffer 12 to Surface copies that to Attached, and
  // the commit appends it to Committed.
  std::map<std::string, TSize> Buffers;
  std::string Surface;
  std::optional<TSize> Attached;
  std::istringstream Lines(StandardError);
  for (std::string Line; std::getline(Lines, Line);) {
    std::smatch M;
    if (!std::regex_search(Line, Protocol)) {
      Log.Rest += Line + "\n";
    } else if (std::regex_search(Line, M, Toplevel)) {
      // Only the first surface given an xdg role is followed; attaches and commits of others, such
      // as a cursor's or a popup's, do not count.
      if (Surface.empty())
        Surface = M[1];
    } else if (std::regex_search(Line, M, Buffer)) {
      // Ids are reused once a buffer is destroyed, so a later create_buffer must overwrite the
      // older size.
      Buffers[M[1]] = TSize{std::stoi(M[2]), std::stoi(M[3])};
    } else if (std::regex_search(Line, M, Attach)) {
      if (M[1] == Surface)
        Attached = Buffers[M[2]];
    } else if (std::regex_search(Line, M, Commit)) {
      // A commit without a fresh attach adds no size, which is why Attached is cleared after each
      // commit of Surface.
      if (M[1] == Surface && Attached)
        Log.Committed.push_back(*Attached);
      if (M[1] == Surface)
        Attached.reset();
    } else if (std::regex_search(Line, M, Limit)) {
      // The first minimum and the first maximum are kept, whereas Destination and PreferredScale
      // below keep the last value seen.
      if (std::optional<TSize>& Limit = M[1] == "min" ? Log.MinSize : Log.MaxSize; !Limit)
        Limit = TSize{std::stoi(M[2]), std::stoi(M[3])};
    } else if (std::regex_search(Line, M, Destination)) {
      Log.Destination = TSize{std::stoi(M[1]), std::stoi(M[2])};
    } else if (std::regex_search(Line, M, Scale)) {
      // Kept as sent, in 120ths: 180 stands for a scale of 1.5.
      Log.PreferredScale = std::stoi(M[1]);
    } else if (std::regex_search(Line, Maximise)) {
      ++Log.MaximiseRequests;
    }
  }
  return Log;
}

TSway::TSway(const std::string& Mode, double Scale) {
  std::ostringstream Config;
  Config << "output HEADLESS-1 mode " << Mode << " scale " << Scale << "\n"
         << "default_border none\ndefault_floating_border none\nxwayland disable\n";
  std::ofstream(Runtime.Path() + "/config") << Config.str();
  std::vector<std::string> Command;
  // Under root, sway runs as nobody, who must own the runtime folder to create sockets in it.
  if (getuid() == 0) {
    const passwd* Nobody = getpwnam("nobody");
    if (Nobody == nullptr || chown(Runtime.Path().c_str(), Nobody->pw_uid, Nobody->pw_gid) != 0)
      throw std::runtime_error("cannot hand the runtime folder to nobody");
    Command = {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"};
  }
  Command.insert(Command.end(), {"sway", "--config", Runtime.Path() + "/config"});
  const char* Path = std::getenv("PATH");
  // The list is passed without WithEnvironment, so the caller's own DISPLAY or WAYLAND_DISPLAY is
  // not handed on. The headless backend and pixman need neither a screen nor a GPU.
  Process = SpawnSilenced(Command, {"PATH=" + std::string(Path != nullptr ? Path : "/usr/bin:/bin"),
                                    "XDG_RUNTIME_DIR=" + Runtime.Path(), "WLR_BACKENDS=headless",
                                    "WLR_RENDERER=pixman", "WLR_LIBINPUT_NO_DEVICES=1"});
  // sway names its sockets itself: the first Wayland socket and its own.
  const auto End = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while ((SocketPath.empty() || IpcPath.empty()) && std::chrono::steady_clock::now() < End) {
    for (const auto& Entry : std::filesystem::directory_iterator(Runtime.Path())) {
      const std::string Name = Entry.path().filename();
      // The socket test matters: a lock file such as "wayland-1.lock" has the same prefix.
      if (Entry.is_socket() && Name.starts_with("wayland-"))
        SocketPath = Entry.path();
      if (Entry.is_socket() && Name.starts_with("sway-ipc."))
        IpcPath = Entry.path();
    }
    SleepMs(25);
  }
  if (SocketPath.empty() || IpcPath.empty())
    throw std::runtime_error("sway did not start");
}

TToolRun TSway::Message(const std::vector<std::string>& Arguments) {
  // Naming the socket addresses this instance, not a sway session the tests may be running in.
  std::vector<std::string> Command{"swaymsg", "--socket", IpcPath};
  Command.insert(Command.end(), Arguments.begin(), Arguments.end());
  return RunTool(Command);
}

QJsonObject TSway::Window(const std::string& AppId) {
  // Output that is no JSON parses to an empty object, so a failed swaymsg looks the same as a
  // window that is not there: an empty result.
  const TToolRun Tree = Message({"-t", "get_tree"});
  return FindApp(QJsonDocument::fromJson(QByteArray::fromStdString(Tree.Output)).object(),
                 QString::fromStdString(AppId));
}

TPixels TSway::Screenshot() {
  TRuntimeDir Scratch;
  const std::string File = Scratch.Path() + "/shot.ppm";
  // WAYLAND_DISPLAY may hold an absolute path, so grim finds the socket without this instance's
  // XDG_RUNTIME_DIR.
  const TToolRun Grim = RunTool({"grim", "-t", "ppm", File}, {"WAYLAND_DISPLAY=" + SocketPath});
  if (Grim.Exit != 0)
    throw std::runtime_error("grim failed");
  return FromImage(QImage(QString::fromStdString(File)));
}

struct TNestedCompositor::TPointer {
  Display* Connection = nullptr;
  bool Entered = false;
};

TNestedCompositor::TNestedCompositor(TKind Kind) : Pointer(new TPointer) {
  const std::string Name = "brikolo-nested";
  // Both programs are told this name, so the path is known beforehand and its appearance shows
  // that the compositor serves.
  SocketPath = Runtime.Path() + "/" + Name;
  std::vector<std::string> Command;
  if (Kind == Mutter)
    Command = {"dbus-run-session",         "--", "mutter", "--wayland", "--nested", "--no-x11",
               "--wayland-display=" + Name};
  else {
    // No panel: weston puts a window it has maximised and given back above
    // the panel's bottom edge, its title bar under the panel.
    std::ofstream(Runtime.Path() + "/weston.ini") << "[shell]\npanel-position=none\n";
    Command = {"weston",
               "--backend=x11-backend.so",
               "--config=" + Runtime.Path() + "/weston.ini",
               "--socket=" + Name,
               "--idle-time=0",
               "--width=800",
               "--height=600"};
  }
  // mutter's session bus, and what the bus starts, end with it.
  Process = SpawnSilenced(Command,
                          WithEnvironment({"DISPLAY=" + Server.Name(), "XDG_RUNTIME_DIR=" + Runtime.Path(),
                                           "WAYLAND_DISPLAY=", "XDG_SESSION_TYPE="}),
                          Kind == Mutter);
  Pointer->Connection = XOpenDisplay(Server.Name().c_str());
  if (!WaitFor(SocketPath, 20000) || Pointer->Connection == nullptr)
    throw std::runtime_error(Kind == Mutter ? "mutter did not start" : "weston did not start");
}

TNestedCompositor::~TNestedCompositor() {
  // The body runs before the members are destroyed, so the connection closes while Server still
  // exists.
  if (Pointer->Connection != nullptr)
    XCloseDisplay(Pointer->Connection);
  delete Pointer;
}

TPixels TNestedCompositor::Screenshot() {
  Display* C = Pointer->Connection;
  const int Width = DisplayWidth(C, DefaultScreen(C)), Height = DisplayHeight(C, DefaultScreen(C));
  // Reads the whole X screen, so pixel positions here are the ones MoveTo and Click take.
  XImage* Image = XGetImage(C, DefaultRootWindow(C), 0, 0, static_cast<unsigned>(Width),
                            static_cast<unsigned>(Height), AllPlanes, ZPixmap);
  TPixels P;
  // No image gives an empty TPixels, where TSway::Screenshot throws.
  if (Image == nullptr)
    return P;
  P.Width = Width;
  P.Height = Height;
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x)
      P.Rgb.push_back(static_cast<std::uint32_t>(XGetPixel(Image, x, y)) & 0xFFFFFF);
  XDestroyImage(Image);
  return P;
}

void TNestedCompositor::MoveTo(int X, int Y) {
  Display* C = Pointer->Connection;
  // The first time from outside the compositor's window into it: a
  // compositor learns of the pointer when it enters.
  if (!Pointer->Entered)
    XTestFakeMotionEvent(C, -1, DisplayWidth(C, DefaultScreen(C)) - 1, DisplayHeight(C, DefaultScreen(C)) - 1,
                         CurrentTime);
  // Xlib buffers requests: the sync gets the corner motion to the server before the pause, so that
  // the motion below arrives as a separate step.
  XSync(C, False);
  SleepMs(200);
  Pointer->Entered = true;
  XTestFakeMotionEvent(C, -1, X, Y, CurrentTime);
  XSync(C, False);
  // Gives the compositor and its client time to react before the caller clicks or captures.
  SleepMs(200);
}

// Each press is held for 50 ms and followed by a 100 ms pause, so presses come about 150 ms apart
// and Times = 2 can pass for a double click. With Times = 0 the pointer only moves.
void TNestedCompositor::Click(int X, int Y, int Times) {
  MoveTo(X, Y);
  for (int i = 0; i < Times; ++i) {
    XTestFakeButtonEvent(Pointer->Connection, 1, True, CurrentTime);
    XSync(Pointer->Connection, False);
    SleepMs(50);
    XTestFakeButtonEvent(Pointer->Connection, 1, False, CurrentTime);
    XSync(Pointer->Connection, False);
    SleepMs(100);
  }
}
