// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
#include "platform/qt/display.h"

#include <QApplication>
#include <QByteArray>
#include <QGuiApplication>
#include <QString>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <signal.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr char NoDisplay[] = "Brikolo: keine grafische Anzeige gefunden (X11 oder Wayland).\n";
constexpr char DisplayGone[] = "Brikolo: die Verbindung zur grafischen Anzeige ist abgebrochen.\n";

[[noreturn]] void GiveUp() {
  // Only what a signal handler may call: the watchdog ends the process this way too.
  const ssize_t Written = write(STDERR_FILENO, NoDisplay, sizeof NoDisplay - 1);
  static_cast<void>(Written);
  _exit(1);
}

// A server that accepts the connection and then never answers holds the
// toolkit in a read without end. Such a wait costs no processor time, which
// tells it from a start that is merely slow (under a memory checker, say):
// after a while, a half-second in which the process used next to no
// processor time ends it.
constexpr timeval WatchStart{3, 500'000}, WatchEvery{0, 500'000};
constexpr long IdleNanoseconds = 5'000'000;
volatile sig_atomic_t Watching = 0;
long LastBusy = 0;

long ProcessorNanoseconds() {
  timespec Used{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &Used);
  return Used.tv_sec * 1'000'000'000L + Used.tv_nsec;
}

void Watchdog(int) {
  if (Watching == 0)
    return;
  const long Busy = ProcessorNanoseconds();
  if (Busy - LastBusy < IdleNanoseconds)
    GiveUp();
  LastBusy = Busy;
}

void Watch(bool On) {
  Watching = On ? 1 : 0;
  if (On) {
    struct sigaction Action = {};
    Action.sa_handler = Watchdog;
    sigemptyset(&Action.sa_mask);
    Action.sa_flags = SA_RESTART;
    sigaction(SIGALRM, &Action, nullptr);
    LastBusy = ProcessorNanoseconds();
  }
  const itimerval Timer = On ? itimerval{WatchEvery, WatchStart} : itimerval{timeval{0, 0}, timeval{0, 0}};
  setitimer(ITIMER_REAL, &Timer, nullptr);
  if (!On)
    signal(SIGALRM, SIG_DFL);
}

// While the toolkit looks for a platform it reports every one it could not
// use. Those reports are no news once it has found one, and where it finds
// none the player is told in one sentence.
QtMessageHandler ToolkitHandler = nullptr;

void WhileOpening(QtMsgType Type, const QMessageLogContext&, const QString&) {
  if (Type == QtFatalMsg)
    GiveUp();
}

// A display server that goes ends the program at once, in its own words: it
// has nothing to save, and the toolkit's teardown would run on a broken
// connection. Qt 6.8's warning of its own stale fractional scale on Wayland,
// after a frame already drawn at the new one, is not passed on.
void WhileRunning(QtMsgType Type, const QMessageLogContext& Context, const QString& Message) {
  if (Type == QtWarningMsg &&
      Message.startsWith(QLatin1String("The cached device pixel ratio value was stale")))
    return;
  if (Message.contains(QStringLiteral("connection broke"))) {
    // The Wayland plug-in's event thread and the main thread may both find
    // the broken connection at once. The first says so and ends the process;
    // the other waits for that end rather than say it twice, or end the
    // process before the sentence is written.
    static std::atomic_flag Said; // clear, since C++20
    if (Said.test_and_set())
      for (;;)
        pause();
    const ssize_t Written = write(STDERR_FILENO, DisplayGone, sizeof DisplayGone - 1);
    static_cast<void>(Written);
    _exit(1);
  }
  ToolkitHandler(Type, Context, Message);
}

} // namespace

bool OnWayland() { return QGuiApplication::platformName().startsWith(QStringLiteral("wayland")); }

std::unique_ptr<QApplication> OpenDisplay(int& ArgumentCount, char** Arguments) {
  // Made a second time, at another factor, the handler before ours is
  // still the toolkit's.
  const QtMessageHandler Before = qInstallMessageHandler(WhileOpening);
  if (ToolkitHandler == nullptr)
    ToolkitHandler = Before;
  Watch(true);
  auto Toolkit = std::make_unique<QApplication>(ArgumentCount, Arguments);
  Watch(false);
  qInstallMessageHandler(WhileRunning);
  return Toolkit;
}

namespace {

xcb_atom_t Atom(xcb_connection_t* Connection, const char* Name) {
  xcb_intern_atom_reply_t* Reply = xcb_intern_atom_reply(
      Connection, xcb_intern_atom(Connection, 0, static_cast<std::uint16_t>(std::strlen(Name)), Name),
      nullptr);
  const xcb_atom_t Result = Reply != nullptr ? Reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(Reply);
  return Result;
}

// Up to Count 32-bit values of a property; fewer where it has fewer.
std::vector<std::uint32_t> Cardinals(xcb_connection_t* Connection, xcb_window_t Window, xcb_atom_t Property,
                                     xcb_atom_t Type, std::uint32_t Count) {
  std::vector<std::uint32_t> Values;
  xcb_get_property_reply_t* Reply = xcb_get_property_reply(
      Connection, xcb_get_property(Connection, 0, Window, Property, Type, 0, Count), nullptr);
  if (Reply != nullptr && Reply->format == 32) {
    const auto* Data = static_cast<const std::uint32_t*>(xcb_get_property_value(Reply));
    Values.assign(Data, Data + xcb_get_property_value_length(Reply) / 4);
  }
  std::free(Reply);
  return Values;
}

} // namespace

TFrameExtents X11FrameExtents() {
  TFrameExtents Extents;
  xcb_connection_t* Connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(Connection) != 0) {
    xcb_disconnect(Connection);
    return Extents;
  }
  const xcb_window_t Root = xcb_setup_roots_iterator(xcb_get_setup(Connection)).data->root;
  // A manager that follows the desktop's conventions says, when asked, what
  // frame it will put around a window before that window is shown.
  if (!Cardinals(Connection, Root, Atom(Connection, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 1)
           .empty()) {
    const xcb_window_t Probe = xcb_generate_id(Connection);
    xcb_create_window(Connection, XCB_COPY_FROM_PARENT, Probe, Root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_client_message_event_t Request{};
    Request.response_type = XCB_CLIENT_MESSAGE;
    Request.format = 32;
    Request.window = Probe;
    Request.type = Atom(Connection, "_NET_REQUEST_FRAME_EXTENTS");
    xcb_send_event(Connection, 0, Root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&Request));
    xcb_flush(Connection);
    const xcb_atom_t FrameExtents = Atom(Connection, "_NET_FRAME_EXTENTS");
    const auto Until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    std::vector<std::uint32_t> Values;
    while ((Values = Cardinals(Connection, Probe, FrameExtents, XCB_ATOM_CARDINAL, 4)).size() < 4 &&
           std::chrono::steady_clock::now() < Until)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (Values.size() == 4)
      Extents = TFrameExtents{static_cast<int>(Values[0]), static_cast<int>(Values[1]),
                              static_cast<int>(Values[2]), static_cast<int>(Values[3])};
    xcb_destroy_window(Connection, Probe);
  }
  xcb_disconnect(Connection);
  return Extents;
}

namespace {

// The toolkit's own connection to the X server; none on other platforms.
xcb_connection_t* ToolkitX11() {
  const auto* X11 =
      qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return X11 != nullptr ? X11->connection() : nullptr;
}

} // namespace

void SetX11Background(unsigned long long WindowId, unsigned Rgb) {
  xcb_connection_t* Connection = ToolkitX11();
  if (Connection == nullptr)
    return;
  // The toolkit's windows have a true-colour visual, whose pixel is the colour.
  const std::uint32_t Pixel = Rgb;
  xcb_change_window_attributes(Connection, static_cast<xcb_window_t>(WindowId), XCB_CW_BACK_PIXEL, &Pixel);
  xcb_flush(Connection);
}

void SetX11WindowIcon(unsigned long long WindowId, const void* Values, std::size_t Count) {
  xcb_connection_t* Connection = ToolkitX11();
  // A request of the core protocol holds at most this many values.
  if (Connection == nullptr || Count == 0 || Count > xcb_get_maximum_request_length(Connection) - 6)
    return;
  xcb_change_property(Connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(WindowId),
                      Atom(Connection, "_NET_WM_ICON"), XCB_ATOM_CARDINAL, 32,
                      static_cast<std::uint32_t>(Count), Values);
  xcb_flush(Connection);
}

void X11LeaveFullscreenAndMaximised(unsigned long long WindowId) {
  xcb_connection_t* Connection = ToolkitX11();
  if (Connection == nullptr)
    return;
  const xcb_window_t Root = xcb_setup_roots_iterator(xcb_get_setup(Connection)).data->root;
  auto Remove = [&](const char* First, const char* Second) {
    xcb_client_message_event_t Request{};
    Request.response_type = XCB_CLIENT_MESSAGE;
    Request.format = 32;
    Request.window = static_cast<xcb_window_t>(WindowId);
    Request.type = Atom(Connection, "_NET_WM_STATE");
    Request.data.data32[0] = 0; // remove
    Request.data.data32[1] = Atom(Connection, First);
    Request.data.data32[2] = Second != nullptr ? Atom(Connection, Second) : 0;
    Request.data.data32[3] = 1; // from the application itself
    xcb_send_event(Connection, 0, Root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&Request));
  };
  Remove("_NET_WM_STATE_FULLSCREEN", nullptr);
  Remove("_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ");
  xcb_flush(Connection);
}
