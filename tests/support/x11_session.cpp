// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
#include "x11_session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <stdexcept>

namespace {

// The desktop's resources, where Qt and the toolkits read Xft.dpi: the
// RESOURCE_MANAGER property of the root window, as xrdb sets it.
void SetDpi(const std::string& DisplayName, int Dpi) {
  // The property must outlast this short connection. It does because the server runs with
  // -noreset; a server that resets when its last client leaves would drop it before the program
  // starts.
  Display* Connection = XOpenDisplay(DisplayName.c_str());
  if (Connection == nullptr)
    throw std::runtime_error("cannot open display " + DisplayName);
  const std::string Resources = "Xft.dpi:\t" + std::to_string(Dpi) + "\n";
  // Replaces the whole property, so Xft.dpi is then the only resource: a Dpi of 144 stores
  // "Xft.dpi:", a tab, "144" and a newline. XCloseDisplay sends the buffered request.
  XChangeProperty(Connection, DefaultRootWindow(Connection), XA_RESOURCE_MANAGER, XA_STRING, 8,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(Resources.data()),
                  static_cast<int>(Resources.size()));
  XCloseDisplay(Connection);
}

// A property of 32-bit items, at most Most of them; empty where the window
// has none.
std::vector<long> LongProperty(Display* Connection, Window W, const char* Name, Atom Type, long Most = 1024) {
  Atom ActualType = 0;
  int Format = 0;
  unsigned long Count = 0, Left = 0;
  unsigned char* Data = nullptr;
  std::vector<long> Result;
  if (XGetWindowProperty(Connection, W, XInternAtom(Connection, Name, False), 0, Most, False, Type,
                         &ActualType, &Format, &Count, &Left, &Data) == Success &&
      Data != nullptr) {
    if (Format == 32)
      Result.assign(reinterpret_cast<const long*>(Data), reinterpret_cast<const long*>(Data) + Count);
    XFree(Data);
  }
  return Result;
}

} // namespace

TXServer::TXServer(int Dpi, const std::string& Size) {
  int Pipe[2];
  if (pipe(Pipe) != 0)
    throw std::runtime_error("pipe");
  posix_spawn_file_actions_t Actions;
  posix_spawn_file_actions_init(&Actions);
  posix_spawn_file_actions_adddup2(&Actions, Pipe[1], 3);
  // Off the test's own output: a server left behind by a crashed test would
  // otherwise keep the test runner waiting for the end of that output.
  posix_spawn_file_actions_addopen(&Actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&Actions, 2, "/dev/null", O_WRONLY, 0);
  try {
    // -noreset: the server keeps its resources when its last client has gone.
    // -r: no auto-repeat. A key's press and release go in together, but a
    // loaded machine can hold the server between them past the repeat delay,
    // and one Left would then move the piece twice.
    Server =
        Spawn({"Xvfb", "-displayfd", "3", "-screen", "0", Size + "x24", "-nolisten", "tcp", "-noreset", "-r"},
              CleanEnvironment(), &Actions);
  } catch (...) {
    posix_spawn_file_actions_destroy(&Actions);
    close(Pipe[0]);
    close(Pipe[1]);
    throw;
  }
  posix_spawn_file_actions_destroy(&Actions);
  close(Pipe[1]);
  // The server writes its display number once it listens; it closes the pipe
  // without one when it cannot start.
  std::string Number;
  pollfd Wait{Pipe[0], POLLIN, 0};
  char C = 0;
  while (poll(&Wait, 1, 20000) == 1 && read(Pipe[0], &C, 1) == 1 && C != '\n')
    Number += C;
  close(Pipe[0]);
  if (Number.empty())
    throw std::runtime_error("Xvfb did not start");
  DisplayName = ":" + Number;
  if (Dpi > 0)
    SetDpi(DisplayName, Dpi);
}

// Starts the manager and blocks until it has announced itself, so a program started afterwards is
// managed from its first window on.
TWindowManager::TWindowManager(const std::string& DisplayName, const std::string& Name) {
  std::vector<std::string> Environment = CleanEnvironment();
  Environment.push_back("DISPLAY=" + DisplayName);
  // xfwm4 reads its settings from a daemon it reaches over a session bus: it
  // gets one of its own, which ends with it, the daemon the bus starts too.
  Manager = Name == "xfwm4"
                ? SpawnSilenced({"dbus-run-session", "--", Name, "--compositor=off"}, Environment, true)
                : SpawnSilenced({Name}, Environment);
  Display* Connection = XOpenDisplay(DisplayName.c_str());
  if (Connection == nullptr)
    throw std::runtime_error("cannot open display " + DisplayName);
  // A manager announces itself on the root window once it manages the screen.
  const bool Ready = WaitUntil(
      10000,
      [&] {
        // The manager's death also ends the wait, so Ready alone doesn't prove success; that is
        // why HasEnded is asked again below.
        return !LongProperty(Connection, DefaultRootWindow(Connection), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW)
                    .empty() ||
               Manager.HasEnded();
      },
      25);
  // Closed before the check, so the throw leaves no connection open.
  XCloseDisplay(Connection);
  if (!Ready || Manager.HasEnded())
    throw std::runtime_error(Name + " did not start");
}

// Keeps Xlib's types out of the header. Target is 0 until Find succeeds, so Find comes before the
// methods that act on the window. Width and Height hold the size Find saw.
struct TWindow::TImpl {
  Display* Connection = nullptr;
  Window Target = 0;
  int Width = 0, Height = 0;

  std::string Title(Window W) {
    XTextProperty Property;
    std::string Result;
    const Atom NetName = XInternAtom(Connection, "_NET_WM_NAME", False);
    // The second call runs only if the first finds no _NET_WM_NAME, so the older WM_NAME is a
    // fallback. With neither, the title is empty.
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
    // Depth-first search in which Under = 0 stands for the root. Depth goes from 0 to 2, so
    // windows up to three levels below the root are compared.
    Window Root = 0, Parent = 0, *Children = nullptr;
    unsigned Count = 0;
    Window Found = 0;
    if (XQueryTree(Connection, Under != 0 ? Under : DefaultRootWindow(Connection), &Root, &Parent, &Children,
                   &Count) == 0)
      return 0;
    for (unsigned i = 0; i < Count && Found == 0; ++i) {
      XWindowAttributes Attributes;
      // A window that has gone is skipped, and so is one that isn't viewable, with all it
      // contains: the children of an unmapped window can't be viewable either.
      if (XGetWindowAttributes(Connection, Children[i], &Attributes) == 0 ||
          Attributes.map_state != IsViewable)
        continue;
      // The width test passes over narrow windows with the same title; 300 itself is too narrow. A
      // window that doesn't match is still searched inside, as a manager's frame may hold the
      // wanted one.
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
// Xlib ignores the returned value. The failed request still shows in the result of calls that wait
// for a reply, such as XGetWindowAttributes returning 0, which the callers here test.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }
} // namespace

TWindow::TWindow(const std::string& DisplayName) : Impl(new TImpl) {
  // The handler is one per process, not per connection, so it also covers connections opened
  // elsewhere in the test.
  XSetErrorHandler(IgnoreXError);
  if (!WaitUntil(
          10000, [&] { return (Impl->Connection = XOpenDisplay(DisplayName.c_str())) != nullptr; }, 50)) {
    // A constructor that throws gets no destructor call, so Impl must be freed here.
    delete Impl;
    throw std::runtime_error("cannot open display " + DisplayName);
  }
}

TWindow::~TWindow() {
  XCloseDisplay(Impl->Connection);
  delete Impl;
}

// Repeats the search until the title appears or TimeoutMs runs out. When it returns false, the
// target of an earlier successful Find stays in place.
bool TWindow::Find(const std::string& Title, int TimeoutMs, int PollMs) {
  Window W = 0;
  const auto Found = [&] { return (W = Impl->Search(Title)) != 0; };
  if (!WaitUntil(TimeoutMs, Found, PollMs))
    return false;
  XWindowAttributes Attributes;
  if (XGetWindowAttributes(Impl->Connection, W, &Attributes) == 0)
    return false; // gone again since the search
  Impl->Target = W;
  Impl->Width = Attributes.width;
  Impl->Height = Attributes.height;
  // Without a window manager nobody else hands out the focus.
  XSetInputFocus(Impl->Connection, W, RevertToParent, CurrentTime);
  // Waits until the server has handled the focus request, so keys sent next go to this window.
  XSync(Impl->Connection, False);
  return true;
}

// The size recorded by the last successful Find; Resize doesn't update it, and Capture without
// arguments uses it as well.
int TWindow::Width() const { return Impl->Width; }
int TWindow::Height() const { return Impl->Height; }

TPixels TWindow::Capture() { return Capture(0, 0, Impl->Width, Impl->Height); }

TPixels TWindow::Capture(int Left, int Top, int Width, int Height) {
  TPixels Result;
  XImage* Image = XGetImage(Impl->Connection, Impl->Target, Left, Top, static_cast<unsigned>(Width),
                            static_cast<unsigned>(Height), AllPlanes, ZPixmap);
  // XGetImage fails when the window has gone or the rectangle reaches outside it. The caller then
  // gets a picture of 0 by 0 pixels, not an exception.
  if (Image == nullptr)
    return Result;
  Result.Width = Width;
  Result.Height = Height;
  Result.Rgb.resize(static_cast<std::size_t>(Width) * Height);
  // Xvfb's 24-bit visual keeps a pixel in 32 bits: read those directly.
  const bool Direct = Image->bits_per_pixel == 32 && Image->byte_order == LSBFirst;
  for (int y = 0; y < Height; ++y) {
    // Rows are stepped by bytes_per_line, not by Width times 4, because an image's rows may be
    // padded.
    const auto* Line = reinterpret_cast<const std::uint32_t*>(Image->data + static_cast<std::ptrdiff_t>(y) *
                                                                                Image->bytes_per_line);
    // The mask clears the byte above the colour: 0xFF102030 becomes 0x102030. So no captured pixel
    // can equal NoPixel.
    for (int x = 0; x < Width; ++x)
      Result.Rgb[static_cast<std::size_t>(y) * Width + x] =
          (Direct ? Line[x] : static_cast<std::uint32_t>(XGetPixel(Image, x, y))) & 0xFFFFFF;
  }
  // Frees the pixel data together with the image, so nothing may read Line after this.
  XDestroyImage(Image);
  return Result;
}

// XTEST keys go to whichever window has the focus, which Find sets. Only the key's code is sent,
// without Shift: "A" and "a" press the same key, and a capital needs Held, such as "Shift_L".
void TWindow::Key(const char* KeySymName, const char* Held) {
  const KeyCode Code = XKeysymToKeycode(Impl->Connection, XStringToKeysym(KeySymName));
  const KeyCode Modifier = Held != nullptr ? XKeysymToKeycode(Impl->Connection, XStringToKeysym(Held)) : 0;
  // The modifier goes down before the key and up after it, so both key events carry it. A Modifier
  // of 0 means none was named or the keyboard lacks it.
  if (Modifier != 0)
    XTestFakeKeyEvent(Impl->Connection, Modifier, True, CurrentTime);
  XTestFakeKeyEvent(Impl->Connection, Code, True, CurrentTime);
  XTestFakeKeyEvent(Impl->Connection, Code, False, CurrentTime);
  if (Modifier != 0)
    XTestFakeKeyEvent(Impl->Connection, Modifier, False, CurrentTime);
  XSync(Impl->Connection, False);
}

void TWindow::Click(int X, int Y) {
  int RootX = 0, RootY = 0;
  Window Child = 0;
  // XTEST moves the pointer in screen coordinates. For a window whose corner is at 100, 50, a
  // click at 10, 20 lands at 110, 70.
  XTranslateCoordinates(Impl->Connection, Impl->Target, DefaultRootWindow(Impl->Connection), X, Y, &RootX,
                        &RootY, &Child);
  XTestFakeMotionEvent(Impl->Connection, -1, RootX, RootY, CurrentTime);
  // Sends the motion now; left in Xlib's buffer, it would arrive together with the press and the
  // pause would achieve nothing.
  XSync(Impl->Connection, False);
  SleepMs(30); // let the menu bar see the pointer arrive before the press
  XTestFakeButtonEvent(Impl->Connection, 1, True, CurrentTime);
  XTestFakeButtonEvent(Impl->Connection, 1, False, CurrentTime);
  XSync(Impl->Connection, False);
}

void TWindow::Resize(int Width, int Height) {
  // Under a window manager the server redirects this request to the manager, which decides on the
  // final size.
  XResizeWindow(Impl->Connection, Impl->Target, static_cast<unsigned>(Width), static_cast<unsigned>(Height));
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
  // With an empty event mask the server delivers the event to the client that created the window,
  // so it reaches the program directly, without the manager. The program decides whether to close.
  XSendEvent(Impl->Connection, Impl->Target, False, NoEventMask, &Event);
  XSync(Impl->Connection, False);
}

// Adds the manager's borders to the window's present size, asked afresh. A window of 800x600 at 5,
// 30 with extents 5, 5, 30, 5 gives a frame at 0, 0 of 810x635.
TArea TWindow::Frame() {
  Display* C = Impl->Connection;
  XWindowAttributes Attributes;
  XGetWindowAttributes(C, Impl->Target, &Attributes);
  int X = 0, Y = 0;
  Window Child = 0;
  // Under a manager the window's own x and y are relative to its frame, so its origin is
  // translated to the root instead.
  XTranslateCoordinates(C, Impl->Target, DefaultRootWindow(C), 0, 0, &X, &Y, &Child);
  std::vector<long> Extents = LongProperty(C, Impl->Target, "_NET_FRAME_EXTENTS", XA_CARDINAL);
  // Fills missing extents with zeros; without a manager the frame is then the window itself.
  Extents.resize(4); // left, right, top, bottom
  return TArea{X - static_cast<int>(Extents[0]), Y - static_cast<int>(Extents[2]),
               Attributes.width + static_cast<int>(Extents[0] + Extents[1]),
               Attributes.height + static_cast<int>(Extents[2] + Extents[3])};
}

TArea TWindow::WorkArea() {
  Display* C = Impl->Connection;
  const std::vector<long> Area = LongProperty(C, DefaultRootWindow(C), "_NET_WORKAREA", XA_CARDINAL);
  // The property holds four numbers for each desktop; the first four, those of the first desktop,
  // are used.
  if (Area.size() >= 4)
    return TArea{static_cast<int>(Area[0]), static_cast<int>(Area[1]), static_cast<int>(Area[2]),
                 static_cast<int>(Area[3])};
  return TArea{0, 0, DisplayWidth(C, DefaultScreen(C)), DisplayHeight(C, DefaultScreen(C))};
}

std::vector<std::string> TWindow::AllowedActions() {
  std::vector<std::string> Names;
  // The property lists atoms, which are turned into names the tests can compare. Without the
  // property the list is empty.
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
  // Requests to a manager go to the root with these two masks, because the manager is the client
  // that selected them there; the window field says which window is meant. RequestClose, by
  // contrast, bypasses the manager.
  XSendEvent(Impl->Connection, DefaultRootWindow(Impl->Connection), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &Event);
  XSync(Impl->Connection, False);
}

void TWindow::RequestStates(const char* First, const char* Second) {
  Display* C = Impl->Connection;
  XEvent Event{};
  Event.xclient.type = ClientMessage;
  Event.xclient.window = Impl->Target;
  Event.xclient.message_type = XInternAtom(C, "_NET_WM_STATE", False);
  Event.xclient.format = 32;
  Event.xclient.data.l[0] = 1; // add
  Event.xclient.data.l[1] = static_cast<long>(XInternAtom(C, First, False));
  // One message carries up to two states, so a pair such as _NET_WM_STATE_MAXIMIZED_VERT and
  // _NET_WM_STATE_MAXIMIZED_HORZ is asked for at once. 0 means there is no second.
  Event.xclient.data.l[2] = Second != nullptr ? static_cast<long>(XInternAtom(C, Second, False)) : 0;
  Event.xclient.data.l[3] = 2; // source: a pager or taskbar, acting for the user
  XSendEvent(C, DefaultRootWindow(C), False, SubstructureRedirectMask | SubstructureNotifyMask, &Event);
  // Only ensures that the server has the message. The manager acts in its own time, so poll States
  // for the outcome.
  XSync(C, False);
}

std::vector<long> TWindow::Icon() {
  return LongProperty(Impl->Connection, Impl->Target, "_NET_WM_ICON", XA_CARDINAL, 1L << 22);
}

std::vector<std::string> TWindow::States() {
  std::vector<std::string> Names;
  for (const long State : LongProperty(Impl->Connection, Impl->Target, "_NET_WM_STATE", XA_ATOM))
    if (char* Name = XGetAtomName(Impl->Connection, static_cast<Atom>(State)); Name != nullptr) {
      Names.emplace_back(Name);
      XFree(Name);
    }
  return Names;
}

void TWindow::MoveFrameTo(int X, int Y) {
  Display* C = Impl->Connection;
  // The same announcement that TWindowManager waits for tells whether a manager runs. Without one
  // nobody would answer the message, so the window is moved directly.
  if (LongProperty(C, DefaultRootWindow(C), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty()) {
    XMoveWindow(C, Impl->Target, X, Y);
  } else {
    XEvent Event{};
    Event.xclient.type = ClientMessage;
    Event.xclient.window = Impl->Target;
    Event.xclient.message_type = XInternAtom(C, "_NET_MOVERESIZE_WINDOW", False);
    Event.xclient.format = 32;
    // North-west gravity (the frame's corner), x and y given, from a pager or
    // taskbar acting for the user.
    Event.xclient.data.l[0] = 1 | (1 << 8) | (1 << 9) | (2 << 12);
    Event.xclient.data.l[1] = X;
    Event.xclient.data.l[2] = Y;
    XSendEvent(C, DefaultRootWindow(C), False, SubstructureRedirectMask | SubstructureNotifyMask, &Event);
  }
  XSync(C, False);
}

void AnnounceWorkArea(const std::string& DisplayName, const TArea& Area) {
  Display* Connection = XOpenDisplay(DisplayName.c_str());
  if (Connection == nullptr)
    throw std::runtime_error("cannot open display " + DisplayName);
  // The array must be of long, as Xlib expects for format 32, so the int fields are widened here.
  const long Values[] = {Area.Left, Area.Top, Area.Width, Area.Height};
  XChangeProperty(Connection, DefaultRootWindow(Connection), XInternAtom(Connection, "_NET_WORKAREA", False),
                  XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(Values), 4);
  XCloseDisplay(Connection);
}

// The connection stays open for the dock's whole life, since the server destroys a client's
// windows when its connection closes.
struct TDock::TImpl {
  Display* Connection = nullptr;
  Window Strip = 0;
};

TDock::TDock(const std::string& DisplayName, int Left, int Right, int Top, int Bottom) : Impl(new TImpl) {
  Display* C = Impl->Connection = XOpenDisplay(DisplayName.c_str());
  if (C == nullptr) {
    delete Impl;
    throw std::runtime_error("cannot open display " + DisplayName);
  }
  // The dock's own window is small; what it reserves is its struts.
  Impl->Strip = XCreateSimpleWindow(C, DefaultRootWindow(C), 0, 0, 10, 10, 0, 0, 0);
  // Type and struts are set before the window is mapped, so a manager finds them when it first
  // handles the dock.
  const Atom Dock = XInternAtom(C, "_NET_WM_WINDOW_TYPE_DOCK", False);
  XChangeProperty(C, Impl->Strip, XInternAtom(C, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&Dock), 1);
  // The order is the one _NET_WM_STRUT prescribes; 0, 0, 0, 40 reserves 40 pixels along the bottom
  // edge.
  const long Strut[] = {Left, Right, Top, Bottom};
  XChangeProperty(C, Impl->Strip, XInternAtom(C, "_NET_WM_STRUT", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(Strut), 4);
  XMapWindow(C, Impl->Strip);
  XSync(C, False);
}

TDock::~TDock() {
  // Closing the connection also destroys Strip, and the reservation goes with it.
  XCloseDisplay(Impl->Connection);
  delete Impl;
}

struct TMapWatch::TImpl {
  Display* Connection = nullptr;
};

TMapWatch::TMapWatch(const std::string& DisplayName) : Impl(new TImpl) {
  Impl->Connection = XOpenDisplay(DisplayName.c_str());
  if (Impl->Connection == nullptr) {
    delete Impl;
    throw std::runtime_error("cannot open display " + DisplayName);
  }
  XSetErrorHandler(IgnoreXError);
  // Reports changes to direct children of the root only. Several clients may select this mask, so
  // the watch works beside a window manager.
  XSelectInput(Impl->Connection, DefaultRootWindow(Impl->Connection), SubstructureNotifyMask);
  // Once this returns, the selection is in force, so a program started afterwards can't map a
  // window unnoticed.
  XSync(Impl->Connection, False);
}

TMapWatch::~TMapWatch() {
  XCloseDisplay(Impl->Connection);
  delete Impl;
}

// The deadline is fixed once, so unrelated events don't extend it. Events read here are used up: a
// second call reports only later maps.
std::optional<std::chrono::steady_clock::time_point> TMapWatch::WaitForMap(int MinWidth, int TimeoutMs) {
  const auto End = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
  pollfd Wait{ConnectionNumber(Impl->Connection), POLLIN, 0};
  for (;;) {
    // Empties Xlib's own queue before polling: events already read from the socket wouldn't wake
    // poll. Even with a TimeoutMs of 0, maps that have already arrived are found.
    while (XPending(Impl->Connection) > 0) {
      XEvent Event;
      XNextEvent(Impl->Connection, &Event);
      if (Event.type != MapNotify)
        continue;
      // Read as it arrives: the window's size is asked after the time is taken.
      const auto Mapped = std::chrono::steady_clock::now();
      XWindowAttributes Attributes;
      // A window that has gone again, or is no wider than MinWidth, is passed over and the wait
      // goes on.
      if (XGetWindowAttributes(Impl->Connection, Event.xmap.window, &Attributes) != 0 &&
          Attributes.width > MinWidth)
        return Mapped;
    }
    const auto Left =
        std::chrono::duration_cast<std::chrono::milliseconds>(End - std::chrono::steady_clock::now());
    // Any traffic wakes poll, so the loop goes round and recomputes the time left. Less than a
    // millisecond rounds down to 0 and counts as expired; a poll error also yields no time.
    if (Left.count() <= 0 || poll(&Wait, 1, static_cast<int>(Left.count())) <= 0)
      return std::nullopt;
  }
}
