// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// The program on the display servers a desktop may run: X11 (Xvfb) and
// Wayland (weston's headless backend), each with a private runtime folder.
#include "wayland_session.h"
#include "x11_session.h"

#include <QImage>
#include <QString>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int Patience = 15000;

// The program built here or, to check an installed copy the same way, the one
// that BRIKOLO_PROGRAM_UNDER_TEST names.
std::string ProgramUnderTest() {
  const char* Installed = std::getenv("BRIKOLO_PROGRAM_UNDER_TEST");
  return Installed != nullptr && *Installed != '\0' ? Installed : BRIKOLO_PROGRAM;
}

TEST(DisplayServerTest, OnX11ItRunsQuietlyAndEndsByTheWindowManagersRequest) {
  TXServer Server;
  TProgram Program(ProgramUnderTest(), Server.Name());
  TWindow Window(Server.Name());
  ASSERT_TRUE(Window.Find("Brikolo", Patience));
  SleepMs(2000);
  EXPECT_FALSE(Program.WaitForExit(0).has_value()) << "the game keeps running";
  Window.RequestClose();
  const std::optional<int> Status = Program.WaitForExit(Patience);
  ASSERT_TRUE(Status.has_value());
  EXPECT_EQ(*Status, 0);
  EXPECT_EQ(Program.StandardError(), "");
}

// On X11 the window carries the icon as drawn at every size of the icon
// theme, for a panel or a window manager at any scale to take the one that
// fits: each picture as the build's PNG decodes, and every size once.
TEST(DisplayServerTest, OnX11TheWindowCarriesTheIconAtEverySizeAsDrawn) {
  TXServer Server;
  TProgram Program(ProgramUnderTest(), Server.Name());
  TWindow Window(Server.Name());
  ASSERT_TRUE(Window.Find("Brikolo", Patience));
  const std::vector<long> Icon = Window.Icon();
  std::vector<int> Sizes;
  for (std::size_t At = 0; At + 2 <= Icon.size();) {
    const long Width = Icon[At], Height = Icon[At + 1];
    ASSERT_EQ(Width, Height);
    ASSERT_LE(At + 2 + static_cast<std::size_t>(Width * Height), Icon.size()) << "a picture cut short";
    const QString File = QStringLiteral(BRIKOLO_ICON_DIR "/brikolo-%1.png").arg(Width);
    const QImage Drawn = QImage(File).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(Drawn.width(), Width) << File.toStdString() << " is no picture of this size";
    int Differing = 0;
    for (int Y = 0; Y < Height; ++Y)
      for (int X = 0; X < Width; ++X)
        Differing += static_cast<std::uint32_t>(Icon[At + 2 + Y * Width + X]) != Drawn.pixel(X, Y);
    EXPECT_EQ(Differing, 0) << "pixels of the " << Width << "-pixel icon";
    Sizes.push_back(static_cast<int>(Width));
    At += 2 + static_cast<std::size_t>(Width * Height);
  }
  std::sort(Sizes.begin(), Sizes.end());
  EXPECT_EQ(Sizes, (std::vector<int>{BRIKOLO_ICON_SIZES}));
}

// What the program itself wrote on standard error, without the protocol
// log that WAYLAND_DEBUG adds, whose every line begins with its time.
std::string OwnLines(const std::string& Error) {
  std::string Own;
  std::size_t Start = 0;
  while (Start < Error.size()) {
    const std::size_t End = std::min(Error.find('\n', Start), Error.size());
    if (Error[Start] != '[')
      Own += Error.substr(Start, End + 1 - Start);
    Start = End + 1;
  }
  return Own;
}

// Waits until the Wayland client's log shows its toplevel titled Brikolo and
// a commit of its surface.
bool ShownOnWayland(TProgram& Program) {
  auto Shown = [&] {
    const std::string Log = Program.StandardError();
    return Log.find("set_title(\"Brikolo\")") != std::string::npos &&
           Log.find(".commit()") != std::string::npos;
  };
  return WaitUntil(Patience, [&] { return Shown() || Program.WaitForExit(0).has_value(); }) && Shown();
}

// At output scale 1, and at 2 as on a screen of twice the density.
class WaylandTest : public testing::TestWithParam<int> {};

TEST_P(WaylandTest, ItRunsQuietlyAndEndsWithoutACrashWhenTheCompositorGoes) {
  TRuntimeDir Runtime;
  TWeston Compositor(Runtime.Path(), "brikolo-test", GetParam());
  TProgram Program(ProgramUnderTest(), {"XDG_RUNTIME_DIR=" + Runtime.Path(), "WAYLAND_DISPLAY=brikolo-test",
                                        "QT_QPA_PLATFORM=wayland", "WAYLAND_DEBUG=client"});
  ASSERT_TRUE(ShownOnWayland(Program)) << OwnLines(Program.StandardError());
  EXPECT_FALSE(Program.WaitForExit(0).has_value()) << "the game keeps running";
  EXPECT_EQ(OwnLines(Program.StandardError()), "");
  Compositor.Stop();
  const std::optional<int> Status = Program.WaitForExit(Patience);
  ASSERT_TRUE(Status.has_value());
  // Said in the program's own words, and ended by the program, not a signal.
  EXPECT_FALSE(Program.EndedBySignal()) << "status " << *Status;
  EXPECT_EQ(*Status, 1);
  EXPECT_EQ(OwnLines(Program.StandardError()),
            "Brikolo: die Verbindung zur grafischen Anzeige ist abgebrochen.\n");
}

// As in a Wayland session without X11: only WAYLAND_DISPLAY names a display.
TEST(DisplayServerTest, WithOnlyAWaylandDisplayNamedItStartsOnWayland) {
  TRuntimeDir Runtime;
  TWeston Compositor(Runtime.Path(), "brikolo-test");
  TProgram Program(ProgramUnderTest(), {"XDG_RUNTIME_DIR=" + Runtime.Path(), "WAYLAND_DISPLAY=brikolo-test",
                                        "WAYLAND_DEBUG=client"});
  ASSERT_TRUE(ShownOnWayland(Program)) << OwnLines(Program.StandardError());
  EXPECT_FALSE(Program.WaitForExit(0).has_value()) << "the game keeps running";
  EXPECT_EQ(OwnLines(Program.StandardError()), "");
}

INSTANTIATE_TEST_SUITE_P(OutputScales, WaylandTest, testing::Values(1, 2),
                         [](const testing::TestParamInfo<int>& Info) {
                           return "Scale" + std::to_string(Info.param);
                         });

// How the program meets the displays a desktop offers: it starts wherever the
// toolkit can, says in one sentence where it can use none, and ends when its
// display goes while it runs.
enum class TOutcome {
  OnX11,         // a mapped window proves it
  OnWayland,     // the client's first commit and its title, in WAYLAND_DEBUG
  Offscreen,     // its window's backing store, in the toolkit's own log
  NoDisplay,     // the sentence alone on standard error, and status 1
  DisplayDies,   // started on X11, then the server is killed
  CompositorDies // started on Wayland, then the compositor is killed
};

struct TStartCase {
  const char* Name;
  bool XServer = false;          // a working Xvfb
  bool SilentX = false;          // an Xvfb stopped: it accepts and never answers
  const char* Display = nullptr; // DISPLAY, where no server of the test's names it
  bool Compositor = false;       // weston
  bool SilentCompositor = false;
  bool HandedSocket = false; // WAYLAND_SOCKET: a connection a launcher made
  std::vector<std::string> Variables = {};
  bool IgnoreChildren = false; // started with SIGCHLD ignored, as some launchers pass it on
  TOutcome Outcome = TOutcome::OnX11;
  friend void PrintTo(const TStartCase& C, std::ostream* Out) { *Out << C.Name; }
};

const std::string NoDisplaySentence = "Brikolo: keine grafische Anzeige gefunden (X11 oder Wayland).\n";

class StartUpTest : public testing::TestWithParam<TStartCase> {
protected:
  std::vector<std::string> Environment() {
    const TStartCase& C = GetParam();
    std::vector<std::string> E{"XDG_RUNTIME_DIR=" + Runtime.Path()};
    if (C.XServer || C.SilentX) {
      Server = std::make_unique<TXServer>();
      E.push_back("DISPLAY=" + Server->Name());
      if (C.SilentX)
        kill(Server->Pid(), SIGSTOP);
    } else if (C.Display != nullptr) {
      E.push_back(std::string("DISPLAY=") + C.Display);
    }
    if (C.Compositor || C.SilentCompositor) {
      Compositor = std::make_unique<TWeston>(Runtime.Path(), "brikolo-test");
      if (C.HandedSocket)
        Socket = Connect(Runtime.Path() + "/brikolo-test");
      else
        E.push_back("WAYLAND_DISPLAY=brikolo-test");
      if (C.SilentCompositor)
        kill(Compositor->Pid(), SIGSTOP);
    }
    if (Socket >= 0)
      E.push_back("WAYLAND_SOCKET=3");
    if (C.Outcome == TOutcome::OnWayland || C.Outcome == TOutcome::CompositorDies)
      E.push_back("WAYLAND_DEBUG=client");
    if (C.Outcome == TOutcome::Offscreen)
      E.push_back("QT_LOGGING_RULES=qt.qpa.backingstore.debug=true");
    E.insert(E.end(), C.Variables.begin(), C.Variables.end());
    return E;
  }

  static int Connect(const std::string& Path) {
    const int Fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un Address{};
    Address.sun_family = AF_UNIX;
    std::strncpy(Address.sun_path, Path.c_str(), sizeof Address.sun_path - 1);
    if (Fd >= 0 && connect(Fd, reinterpret_cast<const sockaddr*>(&Address), sizeof Address) != 0) {
      close(Fd);
      return -1;
    }
    return Fd;
  }

  // Waits until What shows on the program's standard error.
  bool Says(TProgram& Program, const std::string& What) {
    return WaitUntil(Patience,
                     [&] {
                       return Program.StandardError().find(What) != std::string::npos ||
                              Program.WaitForExit(0).has_value();
                     }) &&
           Program.StandardError().find(What) != std::string::npos;
  }

  ~StartUpTest() override {
    if (Socket >= 0)
      close(Socket);
  }

  TRuntimeDir Runtime;
  std::unique_ptr<TXServer> Server;
  std::unique_ptr<TWeston> Compositor;
  int Socket = -1;
};

TEST_P(StartUpTest, ItStartsWhereTheToolkitCanAndSaysSoWhereItCannot) {
  const TStartCase& C = GetParam();
  const std::vector<std::string> Launcher =
      C.IgnoreChildren ? std::vector<std::string>{"env", "--ignore-signal=CHLD"} : std::vector<std::string>{};
  // The servers first: the socket a launcher hands over is connected there.
  const std::vector<std::string> Variables = Environment();
  TProgram Program(ProgramUnderTest(), Variables, Launcher, Socket);
  // Bounds that only keep a hang from hanging the run; each is well above
  // what the program takes.
  constexpr int GivesUpWithin = 10000, EndsWithin = 10000;
  switch (C.Outcome) {
  case TOutcome::NoDisplay: {
    const std::optional<int> Status = Program.WaitForExit(GivesUpWithin);
    ASSERT_TRUE(Status.has_value()) << "still running: " << Program.StandardError();
    EXPECT_FALSE(Program.EndedBySignal());
    EXPECT_EQ(*Status, 1);
    EXPECT_EQ(Program.StandardError(), NoDisplaySentence);
    return;
  }
  case TOutcome::OnX11:
  case TOutcome::DisplayDies: {
    TWindow Window(Server->Name());
    ASSERT_TRUE(Window.Find("Brikolo", Patience)) << "no window: " << Program.StandardError();
    break;
  }
  case TOutcome::OnWayland:
  case TOutcome::CompositorDies:
    ASSERT_TRUE(ShownOnWayland(Program))
        << "no toplevel titled Brikolo committed: " << OwnLines(Program.StandardError());
    break;
  case TOutcome::Offscreen:
    EXPECT_TRUE(Says(Program, "qt.qpa.backingstore")) << "no backing store: " << Program.StandardError();
    break;
  }
  EXPECT_FALSE(Program.WaitForExit(0).has_value()) << "ended: " << Program.StandardError();
  if (C.Outcome == TOutcome::DisplayDies || C.Outcome == TOutcome::CompositorDies) {
    kill(C.Outcome == TOutcome::DisplayDies ? Server->Pid() : Compositor->Pid(), SIGKILL);
    const std::optional<int> Status = Program.WaitForExit(EndsWithin);
    ASSERT_TRUE(Status.has_value()) << "still running after its display went";
    EXPECT_FALSE(Program.EndedBySignal()) << "status " << *Status << ": " << Program.StandardError();
    EXPECT_NE(*Status, 0);
    EXPECT_NE(
        Program.StandardError().find("Brikolo: die Verbindung zur grafischen Anzeige ist abgebrochen.\n"),
        std::string::npos)
        << Program.StandardError().substr(0, 2000);
  } else if (C.Outcome == TOutcome::OnX11) {
    EXPECT_EQ(Program.StandardError(), "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, StartUpTest,
    testing::Values(
        TStartCase{.Name = "NoDisplayNamed", .Outcome = TOutcome::NoDisplay},
        TStartCase{.Name = "Refused", .Display = ":4711", .Outcome = TOutcome::NoDisplay},
        TStartCase{.Name = "RefusedOnAHost", .Display = "127.0.0.1:4711", .Outcome = TOutcome::NoDisplay},
        TStartCase{.Name = "Malformed", .Display = "nonsense", .Outcome = TOutcome::NoDisplay},
        TStartCase{.Name = "SilentX", .SilentX = true, .Outcome = TOutcome::NoDisplay},
        TStartCase{.Name = "SilentCompositor",
                   .SilentCompositor = true,
                   .Variables = {"QT_QPA_PLATFORM=wayland"},
                   .Outcome = TOutcome::NoDisplay},
        TStartCase{.Name = "WaylandWithoutCompositor",
                   .Variables = {"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=brikolo-none"},
                   .Outcome = TOutcome::NoDisplay},
        TStartCase{.Name = "NoUsablePlatform",
                   .XServer = true,
                   .Variables = {"QT_QPA_PLATFORM=nonesuch"},
                   .Outcome = TOutcome::NoDisplay},
        TStartCase{.Name = "ChildrenIgnored", .XServer = true, .IgnoreChildren = true},
        TStartCase{.Name = "WaylandSessionWithSilentX",
                   .SilentX = true,
                   .Compositor = true,
                   .Variables = {"XDG_SESSION_TYPE=wayland"},
                   .Outcome = TOutcome::OnWayland},
        TStartCase{.Name = "HandedSocketWithSilentX",
                   .SilentX = true,
                   .Compositor = true,
                   .HandedSocket = true,
                   .Outcome = TOutcome::OnWayland},
        TStartCase{.Name = "WaylandThenX11WithOnlyX",
                   .XServer = true,
                   .Variables = {"QT_QPA_PLATFORM=wayland;xcb", "WAYLAND_DISPLAY=brikolo-none"}},
        TStartCase{
            .Name = "Offscreen", .Variables = {"QT_QPA_PLATFORM=offscreen"}, .Outcome = TOutcome::Offscreen},
        TStartCase{.Name = "XServerKilled", .XServer = true, .Outcome = TOutcome::DisplayDies},
        TStartCase{.Name = "CompositorKilled",
                   .Compositor = true,
                   .Variables = {"QT_QPA_PLATFORM=wayland"},
                   .Outcome = TOutcome::CompositorDies}),
    [](const testing::TestParamInfo<TStartCase>& Info) { return std::string(Info.param.Name); });

} // namespace
