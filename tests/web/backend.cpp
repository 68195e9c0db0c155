// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// The web backend in-process under Node, on a page that records what it was
// asked (page_stub.js): the one wait, the paint of what was invalidated, the
// page's input, the factor, and the end of the loop.
#include "platform/backend.h"
#include "platform/web/native.h"

#include <emscripten.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace {

// NOLINTBEGIN: the stub page, in the test's own words.
EM_JS(void, StubScreen, (double Ratio, double Width, double Height), {
  const s = Module.brikolo.stub;
  s.ratio = Ratio;
  s.width = Width;
  s.height = Height;
});
EM_JS(void, StubForget, (), { Module.brikolo.stub.forget(); });
EM_JS(int, StubWaits, (), { return Module.brikolo.stub.waits.length; });
EM_JS(int, StubFills, (), { return Module.brikolo.stub.fills.length; });
EM_JS(void, StubQueue, (int Kind, int A, int B),
      { Module.brikolo.stub.queue.push({kind : Kind, a : A, b : B}); });
EM_JS(void, StubQueueWhileWaiting, (int Kind, int A, int B),
      { Module.brikolo.stub.whileWaiting.push({kind : Kind, a : A, b : B}); });
EM_JS(double, StubWait, (int I), { return Module.brikolo.stub.waits[I]; });
EM_JS(bool, StubEnded, (), { return Module.brikolo.stub.ended; });
EM_JS(double, StubUnit, (), {
  const l = Module.brikolo.stub.layouts;
  return l.length > 0 ? l[l.length - 1][0] : 0;
});
// Whether every fill lies inside the first clip, which must be Left, Top,
// Width, Height.
EM_JS(bool, StubPaintedOnlyIn, (int Left, int Top, int Width, int Height), {
  const s = Module.brikolo.stub;
  if (s.clips.length == 0 || s.fills.length == 0)
    return false;
  const c = s.clips[0];
  if (c[0] != Left || c[1] != Top || c[2] != Width || c[3] != Height)
    return false;
  return s.fills.every(function(f) {
    return f[0] >= Left && f[1] >= Top && f[0] + f[2] <= Left + Width && f[1] + f[3] <= Top + Height;
  });
});
// NOLINTEND

constexpr int KeyInput = static_cast<int>(TQueuedKind::Key),
              ClickInput = static_cast<int>(TQueuedKind::Click);

class TTestForm : public TForm {
public:
  TTestForm() {
    SetFixedClientSize(373, 416);
    Box = Make<TPaintBox>();
    Box->SetBounds(6, 6, 203, 403);
    Menu = Make<TMainMenu>();
    Make<TMenuItem>(*Menu, "Ende", VK_ESCAPE, [this](TObject*) { Seen.emplace_back("Ende"); });
    Make<TMenuItem>(*Menu, "Neustart", 0, [this](TObject*) { Seen.emplace_back("Neustart"); });
    SetMenu(*Menu);
    OnKeyDown = [this](TObject*, std::uint16_t& Key, TShiftState Shift) {
      Seen.push_back(std::to_string(Key) + (Shift != 0 ? "+shift" : ""));
    };
  }
  TPaintBox* Box;
  TMainMenu* Menu;
  std::vector<std::string> Seen;
};

class WebLayerTest : public testing::Test {
protected:
  void SetUp() override {
    StubScreen(1.5, 900, 900);
    Application.Initialize();
    Application.CreateForm(Form);
    // Shown as the application's loop shows it before it waits.
    Form->Native().Shown = true;
    LayOut(*Form);
  }
  void TearDown() override { Application.Shutdown(); }

  TTestForm* Form = nullptr;
};

TEST_F(WebLayerTest, TheWaitReturnsAtOnceWhileAPaintWaitsAndWaitsItsTimeOnlyOtherwise) {
  StubForget();
  Application.WaitMessage(500);
  EXPECT_EQ(StubWaits(), 0) << "the first paint waited for the wait's end";
  Application.ProcessMessages();
  EXPECT_GT(StubFills(), 0) << "the whole client area painted";
  StubForget();
  Application.WaitMessage(5);
  EXPECT_EQ(StubWaits(), 1) << "nothing to paint: the wait yields to the page";
  // What a drop changes is painted before the next wait, not after it.
  const TRect Moved{20, 20, 40, 40};
  InvalidateRect(Form, &Moved, false);
  StubForget();
  Application.WaitMessage(500);
  EXPECT_EQ(StubWaits(), 0);
}

TEST_F(WebLayerTest, OnlyTheInvalidatedAreaIsPaintedInDevicePixels) {
  Application.ProcessMessages();
  StubForget();
  const TRect Area{10, 10, 20, 20};
  InvalidateRect(Form, &Area, false);
  Application.ProcessMessages();
  // At 1.5 below a menu bar of 19 logical pixels, on a canvas that starts on
  // device row 29 of the window: logical row 10 of the client area starts at
  // round(28.5 + 15) = 44 of the window, as on the desktops, 15 of the canvas.
  EXPECT_TRUE(StubPaintedOnlyIn(15, 15, 15, 15)) << "a paint outside the invalidated area";
  StubForget();
  Application.ProcessMessages();
  EXPECT_EQ(StubFills(), 0) << "a pump with nothing invalid paints nothing";
}

TEST_F(WebLayerTest, ThePagesInputReachesTheFormInOrderAndItsMenuByShortcutAndClick) {
  StubQueue(KeyInput, VK_LEFT, 0);
  StubQueue(KeyInput, VK_SPACE, 1);
  StubQueue(ClickInput, 1, 0);
  StubQueue(KeyInput, VK_ESCAPE, 0);
  StubQueue(ClickInput, 7, 0); // no such item
  Application.ProcessMessages();
  EXPECT_EQ(Form->Seen, (std::vector<std::string>{"37", "32+shift", "Neustart", "Ende"}));
}

struct TFitCase {
  const char* Name;
  double Ratio, Width, Height; // the page's, in CSS pixels
  double Factor;
  friend void PrintTo(const TFitCase& C, std::ostream* Out) { *Out << C.Name; }
};

class FitTest : public WebLayerTest, public testing::WithParamInterface<TFitCase> {};

// The browser's ratio where the viewport holds the game at it; else the
// largest quarter step that fits, never below one device pixel per pixel.
TEST_P(FitTest, TheFactorIsTheRatioOrTheLargestQuarterStepThatFits) {
  const TFitCase& Case = GetParam();
  StubScreen(Case.Ratio, Case.Width, Case.Height);
  StubForget();
  LayOut(*Form);
  EXPECT_DOUBLE_EQ(Form->Native().Factor, Case.Factor);
  EXPECT_DOUBLE_EQ(StubUnit(), Case.Factor / Case.Ratio) << "a logical pixel's CSS size";
}

INSTANTIATE_TEST_SUITE_P(
    Pages, FitTest,
    testing::Values(TFitCase{"AtOne", 1, 900, 900, 1}, TFitCase{"AtOneAndAHalf", 1.5, 900, 900, 1.5},
                    TFitCase{"AtTwo", 2, 900, 900, 2}, TFitCase{"SmallAtTwo", 2, 560, 433, 1.75},
                    TFitCase{"TinyAtTwo", 2, 200, 200, 1}, TFitCase{"ZoomedOut", 0.8, 900, 900, 1},
                    // 652.5 device rows hold 652 whole ones, and the game needs 653.
                    TFitCase{"HalfARowShortAtOneAndAHalf", 1.5, 900, 435, 1.25}),
    [](const auto& Info) { return std::string(Info.param.Name); });

class RunTest : public testing::Test {};

// The loop ends with the main form, and then the page is told: nothing of
// the program listens or waits any more.
TEST_F(RunTest, TheLoopEndsWithTheMainFormAndThePageIsToldOnlyThen) {
  StubForget();
  Application.Initialize();
  TTestForm* Form = nullptr;
  Application.CreateForm(Form);
  Form->OnCreate = nullptr;
  PostMessageA(Form, WM_CLOSE, 0, 0);
  EXPECT_FALSE(StubEnded());
  EXPECT_EQ(Application.Run(), 0);
  EXPECT_TRUE(StubEnded());
  EXPECT_EQ(Application.MainForm(), nullptr);
}

// With nothing to paint and no drop due, the loop waits for the page's next
// input and for nothing else: the page wakes it for no timer.
TEST_F(RunTest, TheLoopWaitsForTheNextInputWithNoTimeout) {
  StubForget();
  Application.Initialize();
  TTestForm* Form = nullptr;
  Application.CreateForm(Form);
  Form->OnKeyDown = [Form](TObject*, std::uint16_t&, TShiftState) { Form->Close(); };
  StubQueueWhileWaiting(KeyInput, VK_LEFT, 0);
  EXPECT_EQ(Application.Run(), 0);
  ASSERT_EQ(StubWaits(), 1) << "the first paint waited, or the key did not end the loop";
  EXPECT_LT(StubWait(0), 0) << "a timeout of " << StubWait(0) << " ms";
}

} // namespace
