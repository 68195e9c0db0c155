// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// The program on the Wayland compositors of the desktops, tested for real:
// sway at whole and fractional output scales, mutter's and weston's title
// bars under a real pointer. Where a compositor is missing the cases skip,
// unless BRIKOLO_WAYLAND_DESKTOPS=1 (set by `make wayland-desktops`) demands
// them.
#include "platform/qt/native.h"
#include "sharpness.h"
#include "wayland_desktop.h"

#include <QFileInfo>
#include <QJsonObject>
#include <QLibraryInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <numeric>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int Patience = 15000;

std::string ProgramUnderTest() {
  const char* Installed = std::getenv("BRIKOLO_PROGRAM_UNDER_TEST");
  return Installed != nullptr && *Installed != '\0' ? Installed : BRIKOLO_PROGRAM;
}

bool Demanded() {
  const char* Value = std::getenv("BRIKOLO_WAYLAND_DESKTOPS");
  return Value != nullptr && std::string(Value) == "1";
}

std::string MissingTools(const std::vector<std::string>& Tools) {
  std::string Missing;
  for (const std::string& Tool : Tools)
    if (!HaveTool(Tool))
      Missing += " " + Tool;
  return Missing;
}

// Skips the case where a tool it needs is missing, or fails it when the run
// demands the desktops.
#define NEEDS_TOOLS(...)                                                                                     \
  if (const std::string Missing = MissingTools({__VA_ARGS__}); Missing.empty()) {                            \
  } else if (Demanded()) {                                                                                   \
    FAIL() << "missing, though BRIKOLO_WAYLAND_DESKTOPS=1:" << Missing;                                      \
  } else                                                                                                     \
    GTEST_SKIP() << "not installed:" << Missing

// Qt draws at a compositor's fractional scale from 6.5 on; before, it takes
// the output's whole scale, which the compositor then resamples.
#define NEEDS_FRACTIONAL_SCALES(Scale)                                                                       \
  if (Scale != std::floor(Scale) && QT_VERSION < QT_VERSION_CHECK(6, 5, 0))                                  \
  GTEST_SKIP() << "Qt " << qVersion() << " has no fractional scales on Wayland"

std::string Joined(const std::vector<std::string>& Lines) {
  return std::accumulate(Lines.begin(), Lines.end(), std::string(),
                         [](std::string All, const std::string& Line) { return All + "\n  " + Line; });
}

std::string Sizes(const std::vector<TSize>& Committed) {
  std::ostringstream Out;
  for (const TSize& S : Committed)
    Out << " " << S.Width << "x" << S.Height;
  return Out.str();
}

int Device(double Logical, double Scale) { return static_cast<int>(std::lround(Logical * Scale)); }

// The part of Whole from (Left, Top), Width x Height device pixels.
TPixels Cropped(const TPixels& Whole, int Left, int Top, int Width, int Height) {
  TPixels Part;
  Part.Width = Width;
  Part.Height = Height;
  for (int y = Top; y < Top + Height; ++y)
    for (int x = Left; x < Left + Width; ++x)
      Part.Rgb.push_back(x < Whole.Width && y < Whole.Height ? Whole.At(x, y) : 0);
  return Part;
}

QJsonObject WaitForWindow(TSway& Sway, const std::function<bool(const QJsonObject&)>& Ready) {
  const auto End = std::chrono::steady_clock::now() + std::chrono::milliseconds(Patience);
  for (;;) {
    QJsonObject Node = Sway.Window(AppId);
    if ((!Node.isEmpty() && Ready(Node)) || std::chrono::steady_clock::now() > End)
      return Node;
    SleepMs(50);
  }
}

// The window's content in sway's logical coordinates: its node's rectangle
// less what sway draws around it.
TArea Content(const QJsonObject& Node) {
  const QJsonObject Rect = Node.value("rect").toObject(), Inner = Node.value("window_rect").toObject();
  return TArea{Rect.value("x").toInt() + Inner.value("x").toInt(),
               Rect.value("y").toInt() + Inner.value("y").toInt(), Inner.value("width").toInt(),
               Inner.value("height").toInt()};
}

// The device pixels sway shows a window's content in.
TSize BoxOf(const TArea& Window, double Scale) {
  return TSize{Device(Window.Left + Window.Width, Scale) - Device(Window.Left, Scale),
               Device(Window.Top + Window.Height, Scale) - Device(Window.Top, Scale)};
}

struct TScaleCase {
  double Scale;
  const char* Mode; // the output's size in device pixels: whole in logical pixels too, or grim resamples
};

void PrintTo(const TScaleCase& Case, std::ostream* Out) {
  *Out << "scale " << Case.Scale << " on " << Case.Mode;
}

class SwayScaleTest : public testing::TestWithParam<TScaleCase> {};

// At each position sway places the buffer in a box from round(x * s) to
// round((x + w) * s): only a buffer of exactly that size is shown unscaled.
// Odd positions are where a window whose size times the scale is not whole
// gets a box a pixel off.
TEST_P(SwayScaleTest, AtEveryPositionTheBufferFillsItsBoxAndTheDrawingIsSharp) {
  NEEDS_TOOLS("sway", "swaymsg", "grim", "setpriv");
  const double Scale = GetParam().Scale;
  NEEDS_FRACTIONAL_SCALES(Scale);
  TSway Sway(GetParam().Mode, Scale);
  TProgram Program(ProgramUnderTest(),
                   {"WAYLAND_DISPLAY=" + Sway.Socket(), "QT_QPA_PLATFORM=wayland", "WAYLAND_DEBUG=client"});
  ASSERT_FALSE(WaitForWindow(Sway, [](const QJsonObject&) { return true; }).isEmpty())
      << "no window: " << ReadSurfaceLog(Program.StandardError()).Rest;
  // The compositor's scale arrives after the first frame, and the window may
  // grow for it.
  WaitForWindow(Sway, [&](const QJsonObject& Node) {
    const TSurfaceLog Log = ReadSurfaceLog(Program.StandardError());
    return !Log.Committed.empty() && Log.Committed.back() == BoxOf(Content(Node), Scale);
  });

  struct TPosition {
    int X, Y;
  };
  for (const TPosition At :
       {TPosition{100, 100}, TPosition{101, 100}, TPosition{100, 57}, TPosition{333, 151}}) {
    SCOPED_TRACE("scale " + std::to_string(Scale) + ", window at " + std::to_string(At.X) + ", " +
                 std::to_string(At.Y));
    Sway.Message({"[app_id=\"" + std::string(AppId) + "\"]", "move", "position", std::to_string(At.X),
                  std::to_string(At.Y)});
    const TArea Window = Content(WaitForWindow(Sway, [&](const QJsonObject& Node) {
      return Content(Node).Left == At.X && Content(Node).Top == At.Y;
    }));
    ASSERT_EQ(Window.Left, At.X);
    ASSERT_EQ(Window.Top, At.Y);
    const TSize Box = BoxOf(Window, Scale);

    // The falling piece may still be partly above the field at first.
    std::optional<sharpness::TSharpness> Seen;
    const auto End = std::chrono::steady_clock::now() + std::chrono::milliseconds(Patience);
    do {
      SleepMs(100);
      Seen.emplace(Cropped(Sway.Screenshot(), Device(Window.Left, Scale), Device(Window.Top, Scale),
                           Box.Width, Box.Height),
                   Scale);
    } while (Seen->FieldCells().size() != 4 && std::chrono::steady_clock::now() < End);
    ASSERT_TRUE(Seen->Found()) << "no field in the window's box";
    EXPECT_EQ(Seen->FieldCells().size(), 4u) << "the falling piece's four cells";
    EXPECT_TRUE(Seen->ForeignColours().empty()) << Joined(Seen->ForeignColours());
    EXPECT_TRUE(Seen->UnequalCells().empty()) << Joined(Seen->UnequalCells());
    EXPECT_TRUE(Seen->UnevenLines().empty()) << Joined(Seen->UnevenLines());

    const TSurfaceLog Log = ReadSurfaceLog(Program.StandardError());
    ASSERT_FALSE(Log.Committed.empty());
    EXPECT_EQ(Log.Committed.back(), Box)
        << "buffer " << Log.Committed.back().Width << "x" << Log.Committed.back().Height << ", box "
        << Box.Width << "x" << Box.Height;
  }

  // What sway answered, for a run where the game does not end.
  const TToolRun Kill = Sway.Message({"[app_id=\"" + std::string(AppId) + "\"]", "kill"});
  const std::optional<int> Status = Program.WaitForExit(Patience);
  ASSERT_TRUE(Status.has_value()) << "the game did not end when sway closed its window; swaymsg ended with "
                                  << Kill.Exit << ", saying " << Kill.Output;
  EXPECT_EQ(*Status, 0);
  EXPECT_EQ(ReadSurfaceLog(Program.StandardError()).Rest, "");
}

INSTANTIATE_TEST_SUITE_P(OutputScales, SwayScaleTest,
                         testing::Values(TScaleCase{1, "1920x1200"}, TScaleCase{1.25, "1920x1200"},
                                         TScaleCase{1.5, "1920x1200"}, TScaleCase{1.75, "1960x1225"},
                                         TScaleCase{2, "1920x1200"}),
                         [](const testing::TestParamInfo<TScaleCase>& Info) {
                           return "Scale" + std::to_string(static_cast<int>(Info.param.Scale * 100));
                         });

class SwayLowOutputTest : public testing::TestWithParam<TScaleCase> {};

// sway offers a window taller than its output the output's height, min and
// max sizes notwithstanding: no frame of the game is smaller than its fixed
// size (at a fractional scale it may grow a little to fit device pixels).
TEST_P(SwayLowOutputTest, NoFrameIsSmallerThanTheFixedSize) {
  NEEDS_TOOLS("sway", "swaymsg", "setpriv");
  const double Scale = GetParam().Scale;
  NEEDS_FRACTIONAL_SCALES(Scale);
  TSway Sway(GetParam().Mode, Scale);
  TProgram Program(ProgramUnderTest(),
                   {"WAYLAND_DISPLAY=" + Sway.Socket(), "QT_QPA_PLATFORM=wayland", "WAYLAND_DEBUG=client"});
  ASSERT_FALSE(WaitForWindow(Sway, [](const QJsonObject&) { return true; }).isEmpty());
  SleepMs(1500);
  const TSurfaceLog Log = ReadSurfaceLog(Program.StandardError());
  ASSERT_TRUE(Log.MinSize.has_value() && Log.MaxSize.has_value());
  ASSERT_EQ(*Log.MinSize, *Log.MaxSize);
  const TSize Fixed{Device(Log.MinSize->Width, Scale), Device(Log.MinSize->Height, Scale)};
  ASSERT_FALSE(Log.Committed.empty());
  EXPECT_TRUE(std::all_of(Log.Committed.begin(), Log.Committed.end(),
                          [&](const TSize& S) { return S.Width >= Fixed.Width && S.Height >= Fixed.Height; }))
      << "buffers committed:" << Sizes(Log.Committed) << ", fixed size " << *Log.MinSize;
  EXPECT_EQ(Log.Rest, "");
}

INSTANTIATE_TEST_SUITE_P(LowOutputs, SwayLowOutputTest,
                         testing::Values(TScaleCase{1, "640x400"}, TScaleCase{1.5, "960x600"}),
                         [](const testing::TestParamInfo<TScaleCase>& Info) {
                           return "Scale" + std::to_string(static_cast<int>(Info.param.Scale * 100));
                         });

// The client area's top-left on a screen at scale 1, from the top line of the
// field's blue frame, at (2, 3) of the client area.
std::optional<TArea> FindClientArea(const TPixels& Screen) {
  for (int y = 0; y < Screen.Height; ++y)
    for (int x = 0; x + 211 <= Screen.Width; ++x) {
      int Run = 0;
      while (Run < 211 && Screen.At(x + Run, y) == sharpness::Blue)
        ++Run;
      if (Run == 211)
        return TArea{x - 2, y - 3, 373, 416};
      x += Run;
    }
  return std::nullopt;
}

std::optional<TArea> WaitForClientArea(TNestedCompositor& Compositor) {
  const auto End = std::chrono::steady_clock::now() + std::chrono::milliseconds(Patience);
  std::optional<TArea> Found;
  while (!(Found = FindClientArea(Compositor.Screenshot())) && std::chrono::steady_clock::now() < End)
    SleepMs(100);
  return Found;
}

// Near black, as Qt's title bars draw their buttons' symbols, and nothing
// else in the right part of the bar.
bool MarkDark(std::uint32_t P) { return (P >> 16) < 0x50 && (P >> 8 & 0xFF) < 0x50 && (P & 0xFF) < 0x50; }

// The buttons in the right part of the title bar above the menu bar, right
// to left: runs of columns holding near-black marks.
std::vector<TArea> TitleBarButtons(const TPixels& Screen, const TArea& Client, int MenuHeight) {
  const int Bottom = Client.Top - MenuHeight - 2, Top = Bottom - 22;
  const auto Dark = [&](int x, int y) { return MarkDark(Screen.At(x, y)); };
  std::vector<TArea> Buttons;
  int Gap = 99;
  for (int x = Client.Left + Client.Width - 1; x >= Client.Left + Client.Width - 100; --x) {
    int First = -1, Last = -1;
    for (int y = std::max(0, Top); y < Bottom; ++y)
      if (Dark(x, y)) {
        First = First < 0 ? y : First;
        Last = y;
      }
    if (First < 0) {
      ++Gap;
      continue;
    }
    if (Gap > 3)
      Buttons.push_back(TArea{x, First, 0, 0});
    TArea& B = Buttons.back();
    B.Width = B.Left - x + B.Width + 1;
    B.Left = x;
    B.Height = std::max(B.Top + B.Height, Last + 1) - std::min(B.Top, First);
    B.Top = std::min(B.Top, First);
    Gap = 0;
  }
  return Buttons;
}

bool SameAreas(const std::vector<TArea>& A, const std::vector<TArea>& B) {
  return std::equal(A.begin(), A.end(), B.begin(), B.end(), [](const TArea& X, const TArea& Y) {
    return X.Left == Y.Left && X.Top == Y.Top && X.Width == Y.Width && X.Height == Y.Height;
  });
}

// The title bar's buttons once its decoration is drawn and settled: the same
// buttons in two screenshots in a row. A loaded machine may show the window
// before the program has drawn its title bar, or while it draws it again
// after a configure.
std::vector<TArea> WaitForTitleBarButtons(TNestedCompositor& Compositor, const TArea& Client,
                                          int MenuHeight) {
  const auto End = std::chrono::steady_clock::now() + std::chrono::milliseconds(Patience);
  std::vector<TArea> Before;
  for (;;) {
    std::vector<TArea> Found = TitleBarButtons(Compositor.Screenshot(), Client, MenuHeight);
    if ((!Found.empty() && SameAreas(Found, Before)) || std::chrono::steady_clock::now() >= End)
      return Found;
    Before = std::move(Found);
    SleepMs(100);
  }
}

// What the compositor shows above the client area, its width and forty rows
// up, two device pixels to a character: '#' where a pixel is as dark as a
// button's mark, '+' where it is darker than mid-grey, '.' lighter. For a
// failure's message, where the title bar is not what the test expects.
std::string AboveClientArea(const TPixels& Screen, const TArea& Client) {
  std::ostringstream Out;
  Out << "the screen " << Screen.Width << "x" << Screen.Height << ", the client area at " << Client.Left
      << "," << Client.Top << "; above it:\n";
  for (int y = std::max(0, Client.Top - 40); y < Client.Top; ++y) {
    for (int x = Client.Left; x < Client.Left + Client.Width; x += 2) {
      const std::uint32_t P = Screen.At(x, y);
      const int Grey = static_cast<int>((P >> 16) + (P >> 8 & 0xFF) + (P & 0xFF)) / 3;
      Out << (P == NoPixel ? ' ' : MarkDark(P) ? '#' : Grey < 0x80 ? '+' : '.');
    }
    Out << "\n";
  }
  return Out.str();
}

void ClickMiddle(TNestedCompositor& Compositor, const TArea& A) {
  Compositor.Click(A.Left + A.Width / 2, A.Top + A.Height / 2);
}

class NestedDesktopTest : public testing::TestWithParam<TNestedCompositor::TKind> {};

// Where the compositor leaves the title bar to the program, Qt draws it.
// Outside GNOME the program chooses Qt's default title bar, with all three
// buttons: its maximise button asks to maximise, which a fixed-size window
// refuses; its close button, the rightmost, ends the game as "Ende" does.
// The bar's colours change once the window has the keyboard: a bar left in
// the inactive ones has no dark marks, and shows no button here.
TEST_P(NestedDesktopTest, ItsTitleBarKeepsTheSizeAndItsCloseButtonEndsTheGame) {
  const bool OnMutter = GetParam() == TNestedCompositor::Mutter;
  if (OnMutter) {
    NEEDS_TOOLS("mutter", "dbus-run-session", "Xvfb");
  } else {
    NEEDS_TOOLS("weston", "Xvfb");
  }
  TNestedCompositor Compositor(GetParam());
  TProgram Program(ProgramUnderTest(), {"WAYLAND_DISPLAY=" + Compositor.Socket(), "QT_QPA_PLATFORM=wayland",
                                        "WAYLAND_DEBUG=client"});
  std::optional<TArea> Client = WaitForClientArea(Compositor);
  ASSERT_TRUE(Client.has_value()) << "the game's window does not show: "
                                  << ReadSurfaceLog(Program.StandardError()).Rest;
  const TSurfaceLog First = ReadSurfaceLog(Program.StandardError());
  ASSERT_TRUE(First.MinSize.has_value() && !First.Committed.empty());
  const int MenuHeight = First.MinSize->Height - Client->Height;
  // A compositor that maximises the window anyway has it drawn at its size
  // until it has taken the state back: the window then has its own again.
  // It returns how often the window has asked to be maximised since it last
  // looked.
  int Asked = First.MaximiseRequests;
  const auto SizeKept = [&](const char* After) {
    SleepMs(1500);
    const TSurfaceLog Log = ReadSurfaceLog(Program.StandardError());
    EXPECT_EQ(Log.Committed.back(), First.Committed.front())
        << "after " << After << ", buffers committed:" << Sizes(Log.Committed);
    EXPECT_FALSE(Program.WaitForExit(0).has_value()) << "the game ended after " << After << ": " << Log.Rest;
    // The pointer stays where it clicked: a move now could drag the window
    // still, should the compositor not yet have ended the move a press on
    // the title bar begins.
    Client = WaitForClientArea(Compositor);
    const int Since = Log.MaximiseRequests - Asked;
    Asked = Log.MaximiseRequests;
    return Since;
  };

  // Qt's default title bar takes a double-click for two presses that begin a
  // move, and asks nothing more; adwaita's, on GNOME, asks to maximise.
  Compositor.Click(Client->Left + Client->Width / 2, Client->Top - MenuHeight - 12, 2);
  SizeKept("a double-click on the title bar");
  ASSERT_TRUE(Client.has_value()) << "the window has gone";
  std::vector<TArea> Buttons = WaitForTitleBarButtons(Compositor, *Client, MenuHeight);
  ASSERT_EQ(Buttons.size(), 3u) << "not the three buttons of Qt's title bar: "
                                << AboveClientArea(Compositor.Screenshot(), *Client);
  // Qt 6.4 keeps a fixed-size window at its size when the compositor
  // maximises it, against the protocol, and weston ends the program for that:
  // a fault of that Qt the program cannot mend.
  if (OnMutter || QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)) {
    ClickMiddle(Compositor, Buttons[1]);
    EXPECT_EQ(SizeKept("a click on the title bar's maximise button"), 1)
        << "requests to maximise, for one click on the maximise button";
    ASSERT_TRUE(Client.has_value()) << "the window has gone";
    Buttons = WaitForTitleBarButtons(Compositor, *Client, MenuHeight);
    ASSERT_FALSE(Buttons.empty());
  }
  ClickMiddle(Compositor, Buttons.front());
  const std::optional<int> Status = Program.WaitForExit(Patience);
  ASSERT_TRUE(Status.has_value()) << "the game did not end by its title bar's close button";
  EXPECT_EQ(*Status, 0);
  EXPECT_EQ(ReadSurfaceLog(Program.StandardError()).Rest, "");
}

INSTANTIATE_TEST_SUITE_P(Compositors, NestedDesktopTest,
                         testing::Values(TNestedCompositor::Mutter, TNestedCompositor::Weston),
                         [](const testing::TestParamInfo<TNestedCompositor::TKind>& Info) {
                           return Info.param == TNestedCompositor::Mutter ? "Mutter" : "Weston";
                         });

struct TDecorationCase {
  const char* Desktop; // XDG_CURRENT_DESKTOP, or none
  const char* Set;     // QT_WAYLAND_DECORATION as the user set it, or none
  const char* Chosen;  // what the program leaves for Qt, or none: Qt's default
  bool NeedsAdwaita;
};

void PrintTo(const TDecorationCase& Case, std::ostream* Out) {
  *Out << "desktop " << (Case.Desktop != nullptr ? Case.Desktop : "(none)") << ", set "
       << (Case.Set != nullptr ? Case.Set : "(none)");
}

class DecorationChoiceTest : public testing::TestWithParam<TDecorationCase> {};

TEST_P(DecorationChoiceTest, AdwaitaOnGnomeWhereInstalledQtsDefaultElsewhereTheUsersChoiceKept) {
  const TDecorationCase& Case = GetParam();
  if (Case.NeedsAdwaita && !QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                                              QStringLiteral("/wayland-decoration-client/libadwaita.so")))
    GTEST_SKIP() << "Qt " << qVersion() << " has no adwaita title bar plug-in";
  const auto Put = [](const char* Name, const char* Value) {
    if (Value != nullptr)
      setenv(Name, Value, 1);
    else
      unsetenv(Name);
  };
  Put("XDG_CURRENT_DESKTOP", Case.Desktop);
  Put("QT_WAYLAND_DECORATION", Case.Set);
  SetToolkitEnvironment();
  const char* Chosen = std::getenv("QT_WAYLAND_DECORATION");
  EXPECT_EQ(Chosen != nullptr ? std::string(Chosen) : "(none)",
            Case.Chosen != nullptr ? Case.Chosen : "(none)");
  unsetenv("XDG_CURRENT_DESKTOP");
  unsetenv("QT_WAYLAND_DECORATION");
}

INSTANTIATE_TEST_SUITE_P(Desktops, DecorationChoiceTest,
                         testing::Values(TDecorationCase{"GNOME", nullptr, "adwaita", true},
                                         TDecorationCase{"ubuntu:GNOME", nullptr, "adwaita", true},
                                         TDecorationCase{"GNOME-Classic:GNOME", "bradient", "bradient",
                                                         false},
                                         TDecorationCase{nullptr, nullptr, nullptr, false},
                                         TDecorationCase{"sway", nullptr, nullptr, false},
                                         TDecorationCase{"XFCE", "adwaita", "adwaita", false}));

} // namespace
