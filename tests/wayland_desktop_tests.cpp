// The program on the Wayland compositors of the desktops, tested for real:
// sway at whole and fractional output scales, mutter's and weston's title
// bars under a real pointer. Where a compositor is missing the cases skip,
// unless BRIKOLO_WAYLAND_DESKTOPS=1 (set by `make wayland-desktops`) demands
// them.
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
constexpr const char* AppId = "org.brikolo.Brikolo";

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
  TSway Sway(GetParam().Mode, Scale);
  TProgram Program(ProgramUnderTest(),
                   {"WAYLAND_DISPLAY=" + Sway.Socket(), "QT_QPA_PLATFORM=wayland", "WAYLAND_DEBUG=client"});
  ASSERT_FALSE(WaitForWindow(Sway, [](const QJsonObject&) { return true; }).isEmpty())
      << "no window: " << ReadSurfaceLog(Program.StandardError()).Rest;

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
    const TSize Box{Device(Window.Left + Window.Width, Scale) - Device(Window.Left, Scale),
                    Device(Window.Top + Window.Height, Scale) - Device(Window.Top, Scale)};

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

  // Every frame shown at the one right size, the first among them.
  const TSurfaceLog Log = ReadSurfaceLog(Program.StandardError());
  EXPECT_TRUE(std::all_of(Log.Committed.begin(), Log.Committed.end(),
                          [&](const TSize& S) { return S == Log.Committed.back(); }))
      << "buffers committed:" << Sizes(Log.Committed);
  Sway.Message({"[app_id=\"" + std::string(AppId) + "\"]", "kill"});
  const std::optional<int> Status = Program.WaitForExit(Patience);
  ASSERT_TRUE(Status.has_value()) << "the game did not end when sway closed its window";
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
// max sizes notwithstanding: the game keeps its fixed size, every frame.
TEST_P(SwayLowOutputTest, TheWindowKeepsItsFixedSize) {
  NEEDS_TOOLS("sway", "swaymsg", "setpriv");
  const double Scale = GetParam().Scale;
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
  for (const TSize& S : Log.Committed)
    EXPECT_EQ(S, Fixed) << "buffers committed:" << Sizes(Log.Committed) << ", fixed size "
                        << Log.MinSize->Width << "x" << Log.MinSize->Height;
  EXPECT_EQ(Log.Rest, "");
}

INSTANTIATE_TEST_SUITE_P(LowOutputs, SwayLowOutputTest,
                         testing::Values(TScaleCase{1, "640x400"}, TScaleCase{1.5, "960x600"}),
                         [](const testing::TestParamInfo<TScaleCase>& Info) {
                           return "Scale" + std::to_string(static_cast<int>(Info.param.Scale * 100));
                         });

} // namespace
