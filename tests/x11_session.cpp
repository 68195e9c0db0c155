/*
 * Runs a program as a child process on a private X server or a headless compositor, and acts as
 * its user and window manager over a separate Xlib connection. The classes that own a process
 * start it in the constructor through Spawn, and signal and reap it when they go. The X server
 * comes first, since the manager, the program and the window connection all need its display name.
 * TWindow::Find must then succeed before the calls that act on the window, because it sets the
 * target, the size and the focus they rely on.
 */
#include "x11_session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <thread>

// POSIX leaves the declaration of this variable to the program that uses it.
extern char** environ;

void SleepMs(int Ms) { std::this_thread::sleep_for(std::chrono::milliseconds(Ms)); }

namespace {

// Starts Arguments[0], looked up through PATH, with exactly the given Environment, and returns
// without waiting for it. The caller owns the process and has to reap it. Arguments must not be
// empty.
int Spawn(const std::vector<std::string>& Arguments, const std::vector<std::string>& Environment,
          const posix_spawn_file_actions_t* Actions) {
  // These pointers refer to the caller's strings, which outlive the call. The casts only satisfy
  // the signature of posix_spawnp, which does not write to them; both arrays must end in a null
  // pointer.
  std::vector<char*> Argv, Envp;
  for (const std::string& A : Arguments)
    Argv.push_back(const_cast<char*>(A.c_str()));
  Argv.push_back(nullptr);
  for (const std::string& E : Environment)
    Envp.push_back(const_cast<char*>(E.c_str()));
  Envp.push_back(nullptr);
  pid_t Pid = -1;
  // posix_spawnp returns the error number itself, so anything but 0 is a failure.
  if (posix_spawnp(&Pid, Argv[0], Actions, nullptr, Argv.data(), Envp.data()) != 0)
    throw std::runtime_error("cannot start " + Arguments[0]);
  return Pid;
}

// A server the test needs beside the program (a window manager, a
// compositor), with its output kept off the test's.
int SpawnSilenced(const std::vector<std::string>& Arguments, const std::vector<std::string>& Environment) {
  // File actions run in the child alone, so the test's own output stays where it is.
  posix_spawn_file_actions_t Actions;
  posix_spawn_file_actions_init(&Actions);
  posix_spawn_file_actions_addopen(&Actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&Actions, 2, "/dev/null", O_WRONLY, 0);
  const int Pid = Spawn(Arguments, Environment, &Actions);
  posix_spawn_file_actions_destroy(&Actions);
  return Pid;
}

// This process's environment without what would steer the child elsewhere.
std::vector<std::string> CleanEnvironment() {
  // The '=' makes each prefix match a whole variable name. "DISPLAY=" therefore does not cover
  // WAYLAND_DISPLAY, which has its own entry.
  static constexpr std::string_view Dropped[] = {"DISPLAY=",         "WAYLAND_DISPLAY=", "WAYLAND_SOCKET=",
                                                 "QT_QPA_PLATFORM=", "XDG_RUNTIME_DIR=", "XDG_SESSION_TYPE="};
  std::vector<std::string> Result;
  for (char** E = environ; *E != nullptr; ++E) {
    const std::string_view Entry = *E;
    if (std::none_of(std::begin(Dropped), std::end(Dropped),
                     [&](std::string_view D) { return Entry.starts_with(D); }))
      Result.emplace_back(Entry);
  }
  return Result;
}

// The desktop's resources, where Qt and the toolkits read Xft.dpi: the
// RESOURCE_MANAGER property of the root window, as xrdb sets it.
void SetDpi(const std::string& DisplayName, int Dpi) {
  Display* Connection = XOpenDisplay(DisplayName.c_str());
  if (Connection == nullptr)
    throw std::runtime_error("cannot open display " + DisplayName);
  // For a Dpi of 144 this is "Xft.dpi:", a tab, "144" and a newline. It replaces whatever the
  // property held before.
  const std::string Resources = "Xft.dpi:\t" + std::to_string(Dpi) + "\n";
  XChangeProperty(Connection, DefaultRootWindow(Connection), XA_RESOURCE_MANAGER, XA_STRING, 8,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(Resources.data()),
                  static_cast<int>(Resources.size()));
  // Closing also sends the buffered request. The property belongs to the root window and outlasts
  // this connection, provided the server does not reset when its last client leaves; hence
  // -noreset in TXServer.
  XCloseDisplay(Connection);
}

// A property of 32-bit items; empty where the window has none.
std::vector<long> LongProperty(Display* Connection, Window W, const char* Name, Atom Type) {
  Atom ActualType = 0;
  int Format = 0;
  unsigned long Count = 0, Left = 0;
  unsigned char* Data = nullptr;
  std::vector<long> Result;
  // The length 1024 counts 32-bit units, so at most 1024 items are read. A missing property,
  // another type and a window that has gone all end in an empty result.
  if (XGetWindowProperty(Connection, W, XInternAtom(Connection, Name, False), 0, 1024, False, Type,
                         &ActualType, &Format, &Count, &Left, &Data) == Success &&
      Data != nullptr) {
    // Xlib hands out 32-bit items as an array of long, even where long has 64 bits, so the data
    // must not be read as 32-bit integers.
    if (Format == 32)
      Result.assign(reinterpret_cast<const long*>(Data), reinterpret_cast<const long*>(Data) + Count);
    XFree(Data);
  }
  return Result;
}

} // namespace

// Xvfb picks a free display number and writes it, with a newline, to the descriptor named by
// -displayfd. The constructor returns only after reading it, so Name() is usable at once.
TXServer::TXServer(int Dpi, const std::string& Size) {
  int Pipe[2];
  if (pipe(Pipe) != 0)
    throw std::runtime_error("pipe");
  posix_spawn_file_actions_t Actions;
  posix_spawn_file_actions_init(&Actions);
  // The pipe's write end becomes descriptor 3 in the child, the number passed to -displayfd.
  posix_spawn_file_actions_adddup2(&Actions, Pipe[1], 3);
  // Off the test's own output: a server left behind by a crashed test would
  // otherwise keep the test runner waiting for the end of that output.
  posix_spawn_file_actions_addopen(&Actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&Actions, 2, "/dev/null", O_WRONLY, 0);
  // -noreset: the server keeps its resources when its last client has gone.
  Pid = Spawn({"Xvfb", "-displayfd", "3", "-screen", "0", Size + "x24", "-nolisten", "tcp", "-noreset"},
              CleanEnvironment(), &Actions);
  posix_spawn_file_actions_destroy(&Actions);
  // With the test's copy of the write end closed, a server that dies ends the pipe, and the loop
  // below stops at once instead of waiting out its timeout.
  close(Pipe[1]);
  std::string Number;
  pollfd Wait{Pipe[0], POLLIN, 0};
  char C = 0;
  // The 20 seconds apply to each byte. Reading "99" and a newline leaves "99", which makes the
  // display name ":99".
  while (poll(&Wait, 1, 20000) == 1 && read(Pipe[0], &C, 1) == 1 && C != '\n')
    Number += C;
  close(Pipe[0]);
  if (Number.empty())
    throw std::runtime_error("Xvfb did not start");
  DisplayName = ":" + Number;
  if (Dpi > 0)
    SetDpi(DisplayName, Dpi);
}

TXServer::~TXServer() {
  if (Pid > 0) {
    // SIGTERM lets the server remove its lock file and socket; waiting for it leaves no zombie.
    kill(Pid, SIGTERM);
    waitpid(Pid, nullptr, 0);
  }
}

TWindowManager::TWindowManager(const std::string& DisplayName) {
  std::vector<std::string> Environment = CleanEnvironment();
  Environment.push_back("DISPLAY=" + DisplayName);
  Pid = SpawnSilenced({"metacity"}, Environment);
  // A manager announces itself on the root window once it manages the screen.
  Display* Connection = XOpenDisplay(DisplayName.c_str());
  bool Ready = false;
  // Up to 400 tries 25 ms apart, about 10 seconds. Without a connection the loop is skipped, and
  // Ready stays false for the same exception.
  for (int Try = 0; Connection != nullptr && Try < 400 && !Ready; ++Try) {
    Ready = !LongProperty(Connection, DefaultRootWindow(Connection), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW)
                 .empty();
    if (!Ready)
      SleepMs(25);
  }
  if (Connection != nullptr)
    XCloseDisplay(Connection);
  if (!Ready)
    throw std::runtime_error("metacity did not start");
}

// Pid needs no check here: Spawn throws when it fails, so a constructed object has a process.
TWindowManager::~TWindowManager() {
  kill(Pid, SIGTERM);
  waitpid(Pid, nullptr, 0);
}

TRuntimeDir::TRuntimeDir() {
  // mkdtemp writes the final name over the X's, so this must be a writable array. The folder it
  // creates is open to its owner only, as a runtime folder has to be.
  char Template[] = "/tmp/brikolo-run-XXXXXX";
  if (mkdtemp(Template) == nullptr)
    throw std::runtime_error("mkdtemp");
  Folder = Template;
}

TRuntimeDir::~TRuntimeDir() {
  std::error_code Ignored;
  // The overload with an error code does not throw for a file it cannot remove, which matters in a
  // destructor.
  std::filesystem::remove_all(Folder, Ignored);
}

TProgram::TProgram(const std::string& Path, const std::vector<std::string>& Environment) {
  std::vector<std::string> Full = CleanEnvironment();
  Full.push_back("XDG_RUNTIME_DIR=" + Scratch.Path());
  for (const std::string& Entry : Environment) {
    // The name keeps its '=', as in "DISPLAY=". Every entry must contain one: otherwise npos + 1
    // gives 0, the name is empty and the next step erases all of Full.
    const std::string Name = Entry.substr(0, Entry.find('=') + 1);
    // The old entry is removed because a lookup may return the first of two equal names. A caller
    // can thus replace XDG_RUNTIME_DIR, for instance with the folder of a compositor, while
    // standard error still goes to Scratch.
    std::erase_if(Full, [&](const std::string& E) { return E.rfind(Name, 0) == 0; });
    Full.push_back(Entry);
  }
  posix_spawn_file_actions_t Actions;
  posix_spawn_file_actions_init(&Actions);
  const std::string ErrorFile = Scratch.Path() + "/stderr";
  posix_spawn_file_actions_addopen(&Actions, 2, ErrorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ProcessId = Spawn({Path}, Full, &Actions);
  posix_spawn_file_actions_destroy(&Actions);
}

TProgram::TProgram(const std::string& Path, const std::string& DisplayName)
    : TProgram(Path, std::vector<std::string>{"DISPLAY=" + DisplayName}) {}

TProgram::~TProgram() {
  // A set ExitStatus means the process was already reaped and its number may belong to another
  // one. SIGKILL cannot be ignored, so the wait ends even for a hung program. Scratch is removed
  // only after this body.
  if (!ExitStatus) {
    kill(ProcessId, SIGKILL);
    waitpid(ProcessId, nullptr, 0);
  }
}

std::string TProgram::StandardError() const {
  // Reads the file afresh on each call, so a running program's output so far can be read too.
  std::ifstream In(Scratch.Path() + "/stderr");
  return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

TWeston::TWeston(const std::string& RuntimeDir, const std::string& Socket, int Scale) {
  std::vector<std::string> Environment = CleanEnvironment();
  Environment.push_back("XDG_RUNTIME_DIR=" + RuntimeDir);
  Pid = SpawnSilenced({"weston", "--backend=headless-backend.so", "--socket=" + Socket, "--idle-time=0",
                       "--scale=" + std::to_string(Scale)},
                      Environment);
  const std::string Path = RuntimeDir + "/" + Socket;
  // The socket file serves as the sign of readiness, for up to about 10 seconds. Socket must be a
  // new name in RuntimeDir, as an existing file would end the wait at once.
  for (int Try = 0; Try < 400 && !std::filesystem::exists(Path); ++Try)
    SleepMs(25);
  if (!std::filesystem::exists(Path))
    throw std::runtime_error("weston did not start");
}

TWeston::~TWeston() { Stop(); }

void TWeston::Stop() {
  // Stop may run twice, by hand and from the destructor. The check also keeps -1 away from kill,
  // where it would address every process the test may signal.
  if (Pid > 0) {
    kill(Pid, SIGTERM);
    waitpid(Pid, nullptr, 0);
    Pid = -1;
  }
}

std::optional<int> TProgram::WaitForExit(int TimeoutMs) {
  const auto End = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
  // A process can be reaped only once, so later calls return the stored status. The state is read
  // before the clock, so even a timeout of 0 looks once.
  while (!ExitStatus) {
    int Raw = 0;
    const pid_t Done = waitpid(ProcessId, &Raw, WNOHANG);
    if (Done == ProcessId) {
      // Kept apart from the status, which can be ambiguous: death by signal 11 gives 128 + 11 =
      // 139, and a program may also exit with 139 by itself.
      KilledBy = WIFSIGNALED(Raw) ? WTERMSIG(Raw) : 0;
      ExitStatus = WIFEXITED(Raw) ? WEXITSTATUS(Raw) : 128 + WTERMSIG(Raw);
    } else if (std::chrono::steady_clock::now() > End) {
      break;
    } else {
      SleepMs(10);
    }
  }
  return ExitStatus;
}

// Keeps the Xlib types out of the header. Target is 0 until Find succeeds; Width and Height are
// the size at that moment and do not follow a later resize.
struct TWindow::TImpl {
  Display* Connection = nullptr;
  Window Target = 0;
  int Width = 0, Height = 0;

  std::string Title(Window W) {
    XTextProperty Property;
    std::string Result;
    const Atom NetName = XInternAtom(Connection, "_NET_WM_NAME", False);
    // The UTF-8 title is preferred, and WM_NAME is read only where it is missing. The bytes are
    // returned unconverted.
    if (XGetTextProperty(Connection, W, &Property, NetName) != 0 ||
        XGetTextProperty(Connection, W, &Property, XA_WM_NAME) != 0) {
      if (Property.value != nullptr)
        Result.assign(reinterpret_cast<char*>(Property.value), Property.nitems);
      XFree(Property.value);
    }
    return Result;
  }

  // Searches the top-level windows and, under a manager, those inside its frames.
  Window Search(const std::string& Wanted, Window Under = 0, int Depth = 0) {
    Window Root = 0, Parent = 0, *Children = nullptr;
    unsigned Count = 0;
    Window Found = 0;
    if (XQueryTree(Connection, Under != 0 ? Under : DefaultRootWindow(Connection), &Root, &Parent, &Children,
                   &Count) == 0)
      return 0;
    for (unsigned i = 0; i < Count && Found == 0; ++i) {
      XWindowAttributes Attributes;
      // Skips windows that vanished since the query and those not on screen, along with everything
      // inside them.
      if (XGetWindowAttributes(Connection, Children[i], &Attributes) == 0 ||
          Attributes.map_state != IsViewable)
        continue;
      // A window 300 pixels wide or less is passed over even with the right title, but its
      // children are still searched, down to the third level below the root.
      if (Attributes.width > 300 && Title(Children[i]) == Wanted)
        Found = Children[i];
      else if (Depth < 2)
        Found = Search(Wanted, Children[i], Depth + 1);
    }
    if (Children != nullptr)
      XFree(Children);
    return Found;
  }
};

// Windows come and go while a test looks through them: a request about one
// that has just gone fails, and that is no fault of the test. Xlib's own
// handler would end the process.
namespace {
// With this handler the failed call simply returns its error value, which the callers test.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }
} // namespace

TWindow::TWindow(const std::string& DisplayName) : Impl(new TImpl) {
  // The handler applies to the whole process, not to one connection, and stays in place after this
  // object is gone.
  XSetErrorHandler(IgnoreXError);
  for (int Try = 0; Try < 200 && Impl->Connection == nullptr; ++Try) {
    Impl->Connection = XOpenDisplay(DisplayName.c_str());
    if (Impl->Connection == nullptr)
      SleepMs(50);
  }
  if (Impl->Connection == nullptr)
    throw std::runtime_error("cannot open display " + DisplayName);
}

TWindow::~TWindow() {
  XCloseDisplay(Impl->Connection);
  delete Impl;
}

bool TWindow::Find(const std::string& Title, int TimeoutMs, int PollMs) {
  const auto End = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
  // The clock is checked before the search, so a timeout of 0 returns false without looking. A
  // failed search leaves an earlier target in place.
  while (std::chrono::steady_clock::now() < End) {
    if (const Window W = Impl->Search(Title); W != 0) {
      XWindowAttributes Attributes;
      XGetWindowAttributes(Impl->Connection, W, &Attributes);
      Impl->Target = W;
      Impl->Width = Attributes.width;
      Impl->Height = Attributes.height;
      // Without a window manager nobody else hands out the focus.
      XSetInputFocus(Impl->Connection, W, RevertToParent, CurrentTime);
      // Waits until the server has handled the focus request, so that a following Key reaches this
      // window.
      XSync(Impl->Connection, False);
      return true;
    }
    SleepMs(PollMs);
  }
  return false;
}

int TWindow::Width() const { return Impl->Width; }
int TWindow::Height() const { return Impl->Height; }

TPixels TWindow::Capture() { return Capture(0, 0, Impl->Width, Impl->Height); }

TPixels TWindow::Capture(int Left, int Top, int Width, int Height) {
  TPixels Result;
  // The rectangle must lie within the window. On failure the result has size 0 and no pixels, so
  // callers need to check it before using At.
  XImage* Image = XGetImage(Impl->Connection, Impl->Target, Left, Top, static_cast<unsigned>(Width),
                            static_cast<unsigned>(Height), AllPlanes, ZPixmap);
  if (Image == nullptr)
    return Result;
  Result.Width = Width;
  Result.Height = Height;
  Result.Rgb.resize(static_cast<std::size_t>(Width) * Height);
  // Xvfb's 24-bit visual keeps a pixel in 32 bits: read those directly.
  const bool Direct = Image->bits_per_pixel == 32 && Image->byte_order == LSBFirst;
  for (int y = 0; y < Height; ++y) {
    // Rows are addressed through bytes_per_line, since a row may carry padding; the mask below
    // drops the unused top byte of a pixel.
    const auto* Line = reinterpret_cast<const std::uint32_t*>(Image->data + static_cast<std::ptrdiff_t>(y) *
                                                                                Image->bytes_per_line);
    for (int x = 0; x < Width; ++x)
      Result.Rgb[static_cast<std::size_t>(y) * Width + x] =
          (Direct ? Line[x] : static_cast<std::uint32_t>(XGetPixel(Image, x, y))) & 0xFFFFFF;
  }
  XDestroyImage(Image);
  return Result;
}

void TWindow::Key(const char* KeySymName) {
  // Takes X keysym names such as "Left" or "space". No modifier is pressed, so "A" and "a" press
  // the same key.
  const KeyCode Code = XKeysymToKeycode(Impl->Connection, XStringToKeysym(KeySymName));
  XTestFakeKeyEvent(Impl->Connection, Code, True, CurrentTime);
  XTestFakeKeyEvent(Impl->Connection, Code, False, CurrentTime);
  XSync(Impl->Connection, False);
}

void TWindow::Click(int X, int Y) {
  int RootX = 0, RootY = 0;
  Window Child = 0;
  // XTEST moves the pointer in screen coordinates: with the window at (100, 50), a click at (10,
  // 20) goes to (110, 70).
  XTranslateCoordinates(Impl->Connection, Impl->Target, DefaultRootWindow(Impl->Connection), X, Y, &RootX,
                        &RootY, &Child);
  XTestFakeMotionEvent(Impl->Connection, -1, RootX, RootY, CurrentTime);
  XSync(Impl->Connection, False);
  SleepMs(30); // let the menu bar see the pointer arrive before the press
  XTestFakeButtonEvent(Impl->Connection, 1, True, CurrentTime);
  XTestFakeButtonEvent(Impl->Connection, 1, False, CurrentTime);
  XSync(Impl->Connection, False);
}

void TWindow::RequestClose() {
  XEvent Event{};
  Event.xclient.type = ClientMessage;
  Event.xclient.window = Impl->Target;
  Event.xclient.message_type = XInternAtom(Impl->Connection, "WM_PROTOCOLS", False);
  Event.xclient.format = 32;
  Event.xclient.data.l[0] = static_cast<long>(XInternAtom(Impl->Connection, "WM_DELETE_WINDOW", False));
  Event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the event goes straight to the client that created the window, so
  // this works without a manager.
  XSendEvent(Impl->Connection, Impl->Target, False, NoEventMask, &Event);
  XSync(Impl->Connection, False);
}

TArea TWindow::Frame() {
  Display* C = Impl->Connection;
  XWindowAttributes Attributes;
  XGetWindowAttributes(C, Impl->Target, &Attributes);
  int X = 0, Y = 0;
  Window Child = 0;
  XTranslateCoordinates(C, Impl->Target, DefaultRootWindow(C), 0, 0, &X, &Y, &Child);
  std::vector<long> Extents = LongProperty(C, Impl->Target, "_NET_FRAME_EXTENTS", XA_CARDINAL);
  // Without the property this pads with zeros, and the frame equals the window. With extents 5, 5,
  // 25, 5, a 400x300 window at (105, 130) gives a 410x330 frame at (100, 105).
  Extents.resize(4); // left, right, top, bottom
  return TArea{X - static_cast<int>(Extents[0]), Y - static_cast<int>(Extents[2]),
               Attributes.width + static_cast<int>(Extents[0] + Extents[1]),
               Attributes.height + static_cast<int>(Extents[2] + Extents[3])};
}

TArea TWindow::WorkArea() {
  Display* C = Impl->Connection;
  const std::vector<long> Area = LongProperty(C, DefaultRootWindow(C), "_NET_WORKAREA", XA_CARDINAL);
  // The property holds four numbers per desktop; the first four belong to the first desktop.
  if (Area.size() >= 4)
    return TArea{static_cast<int>(Area[0]), static_cast<int>(Area[1]), static_cast<int>(Area[2]),
                 static_cast<int>(Area[3])};
  return TArea{0, 0, DisplayWidth(C, DefaultScreen(C)), DisplayHeight(C, DefaultScreen(C))};
}

std::vector<std::string> TWindow::AllowedActions() {
  std::vector<std::string> Names;
  // Empty where no manager has set the property. Each name is allocated by Xlib and freed after
  // copying.
  for (const long Action : LongProperty(Impl->Connection, Impl->Target, "_NET_WM_ALLOWED_ACTIONS", XA_ATOM))
    if (char* Name = XGetAtomName(Impl->Connection, static_cast<Atom>(Action)); Name != nullptr) {
      Names.emplace_back(Name);
      XFree(Name);
    }
  return Names;
}

void TWindow::ManagerClose() {
  XEvent Event{};
  Event.xclient.type = ClientMessage;
  Event.xclient.window = Impl->Target;
  Event.xclient.message_type = XInternAtom(Impl->Connection, "_NET_CLOSE_WINDOW", False);
  Event.xclient.format = 32;
  Event.xclient.data.l[0] = CurrentTime;
  Event.xclient.data.l[1] = 2; // source: a pager or taskbar, acting for the user
  // Sent to the root with these masks, the event reaches the window manager; xclient.window tells
  // it which window is meant.
  XSendEvent(Impl->Connection, DefaultRootWindow(Impl->Connection), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &Event);
  XSync(Impl->Connection, False);
}
