// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// What the layer decides for every backend, seen on the null one: a
// control's state, the repaint requests it passes on, the routing of keys
// and of closing, the frame's place and the fit to a small screen.
#include "platform/null/native.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A form that notes the program's own messages as they reach it.
class TNotingForm : public TForm {
public:
  std::vector<std::uint32_t> Messages;

protected:
  void WndProc(TMessage& Message) override {
    if (Message.Msg >= WM_USER)
      Messages.push_back(Message.Msg);
    TForm::WndProc(Message);
  }
};

class LayerTest : public testing::Test {
protected:
  LayerTest() {
    Application.Initialize();
    NullScreen() = TNullScreen{};
    ForgetRecorded();
    Application.CreateForm(Form);
    Form->SetFixedClientSize(373, 416);
    Form->SetFont(TFont{"Verdana", 12, true, 0});
  }
  ~LayerTest() override {
    Application.Shutdown();
    NullScreen() = TNullScreen{};
  }

  TNotingForm* Form = nullptr;
};

// The null backend measures every character half the font's height wide.
TEST_F(LayerTest, ALabelTakesTheSizeOfItsTextInItsFontUntilItsSizeIsFixed) {
  TLabel& Label = *Form->Make<TLabel>();
  EXPECT_FALSE(Label.Color()) << "transparent at first";
  Label.SetPosition(10, 20);
  Label.SetCaption("Punkte");
  EXPECT_EQ(Label.Bounds(), (TRect{10, 20, 46, 32}));
  Label.SetCaption("Zwei\r\nZeilen");
  EXPECT_EQ(Label.Bounds(), (TRect{10, 20, 46, 44})) << "two lines of six";
  EXPECT_EQ(&Label.Font(), &Form->Font()) << "the form's font until it has its own";
  Form->SetFont(TFont{"Verdana", 24, true, 0});
  EXPECT_EQ(Label.Bounds(), (TRect{10, 20, 82, 68})) << "measured again in the form's new font";
  Label.SetFont(TFont{"Verdana", 20, false, 0});
  EXPECT_EQ(Label.Bounds(), (TRect{10, 20, 70, 60}));
  EXPECT_EQ(Form->Font().PixelHeight, 24) << "the label's own font is its own";

  Label.SetAutoSize(false);
  Label.SetBounds(5, 6, 87, 20);
  Label.SetCaption("eine viel längere Zeile");
  EXPECT_EQ(Label.Bounds(), (TRect{5, 6, 92, 26})) << "a fixed size stays";
  Label.SetColor(0xFFFFFF);
  EXPECT_EQ(Label.Color(), 0xFFFFFFu);
  Label.SetAutoSize(true);
  EXPECT_EQ(Label.Bounds(), (TRect{5, 6, 235, 26})) << "the text's size again, at the same place";
}

// A control that moves, or shows or hides, is painted again where it was
// and where it is; the program's own repaint requests are its alone.
TEST_F(LayerTest, AChangedControlIsPaintedWhereItWasAndWhereItIs) {
  TShape& Frame = *Form->Make<TShape>(0x0000FF);
  Frame.SetBounds(10, 10, 20, 20);
  constexpr TColor FarPen = 0x00FF00;
  Form->Make<TShape>(FarPen)->SetBounds(300, 300, 20, 20);
  ShowForm(*Form);
  Application.ProcessMessages();
  const int Paints = Recorded().Paints;
  Frame.SetBounds(100, 50, 20, 20);
  Application.ProcessMessages();
  ASSERT_EQ(Recorded().Paints, Paints + 1);
  EXPECT_EQ(Recorded().Fills.front(), (TNullFill{TRect{10, 10, 120, 70}, Form->Color()}))
      << "the form's colour over both areas first";
  EXPECT_TRUE(std::none_of(Recorded().Fills.begin(), Recorded().Fills.end(), [](const TNullFill& Fill) {
    return Fill.Color == FarPen;
  })) << "a control away from the area is drawn";
  Frame.Hide();
  EXPECT_FALSE(Frame.Visible());
  Application.ProcessMessages();
  EXPECT_EQ(Recorded().Fills, (std::vector<TNullFill>{{TRect{100, 50, 120, 70}, Form->Color()}}))
      << "a hidden control is not drawn";
  EXPECT_TRUE(Recorded().Invalidated.empty());
}

TEST_F(LayerTest, ARepaintRequestForNoWindowFailsAndAnEmptyOneAsksForNothing) {
  const TRect Empty{5, 5, 5, 9}, Area{1, 2, 3, 4};
  EXPECT_FALSE(InvalidateRect(nullptr, &Area, false));
  EXPECT_TRUE(InvalidateRect(Form, &Empty, false));
  EXPECT_TRUE(Recorded().Invalidated.empty()) << "an empty rectangle reached the backend";
  EXPECT_TRUE(InvalidateRect(Form, nullptr, false));
  EXPECT_TRUE(InvalidateRect(Form, &Area, false));
  EXPECT_EQ(Recorded().Invalidated, (std::vector<TRect>{TRect{0, 0, 373, 416}, Area}));
  EXPECT_FALSE(PostMessageA(nullptr, WM_USER, 0, 0));
}

// A form is painted only while it shows, at first all of it over its colour:
// neither a pump nor a paint box's repaint paints it before it shows or once
// it has closed.
TEST_F(LayerTest, AFormIsPaintedOnlyWhileItShows) {
  TPaintBox& Box = *Form->Make<TPaintBox>();
  Box.SetBounds(10, 10, 20, 20);
  int BoxPaints = 0;
  Box.OnPaint = [&](TObject*) { ++BoxPaints; };
  Application.ProcessMessages();
  Box.Repaint();
  EXPECT_EQ(Recorded().Paints, 0) << "a form painted before it shows";
  ShowForm(*Form);
  Application.ProcessMessages();
  ASSERT_EQ(Recorded().Paints, 1);
  EXPECT_EQ(Recorded().Fills.front(), (TNullFill{TRect{0, 0, 373, 416}, Form->Color()}));
  Form->Close();
  InvalidateRect(Form, nullptr, false);
  Application.ProcessMessages();
  Box.Repaint();
  EXPECT_EQ(Recorded().Paints, 1) << "a closed form painted";
  EXPECT_EQ(BoxPaints, 1);
}

// What the messages of a pump change is painted as the pump ends, after
// them, and a paint box's own repaint comes at once; keys and messages come
// in the order they were queued, and what their handlers queue waits for the
// next pump.
TEST_F(LayerTest, APumpPaintsWhatItsMessagesChangedAndARepaintPaintsAtOnce) {
  TLabel& Label = *Form->Make<TLabel>();
  Label.SetCaption("0");
  TPaintBox& Box = *Form->Make<TPaintBox>();
  Box.SetBounds(100, 10, 20, 20);
  std::vector<std::string> Seen;
  Box.OnPaint = [&](TObject*) { Seen.emplace_back("box painted"); };
  Form->OnKeyDown = [&](TObject*, std::uint16_t& Key, TShiftState) {
    Seen.push_back((Key == VK_LEFT ? "left after " : "right after ") + std::to_string(Form->Messages.size()));
    Label.SetCaption(Key == VK_LEFT ? "1" : "2");
    PostMessageA(Form, WM_USER + Key, 0, 0);
  };
  ShowForm(*Form);
  Application.ProcessMessages();
  Seen.clear();
  PostKey(*Form, VK_RIGHT);
  PostMessageA(Form, WM_USER, 0, 0);
  PostKey(*Form, VK_LEFT);
  const int Paints = Recorded().Paints;
  Application.ProcessMessages();
  EXPECT_EQ(Recorded().Paints, Paints + 1);
  ASSERT_EQ(Recorded().Texts.size(), 1u);
  EXPECT_EQ(Recorded().Texts[0].Caption, "1") << "the paint came before the keys of its pump";
  EXPECT_EQ(Seen, (std::vector<std::string>{"right after 0", "left after 1"}))
      << "keys and messages out of order";
  EXPECT_EQ(Form->Messages.size(), 1u) << "what the keys' handlers queued came in their pump";
  Seen.clear();
  Box.Repaint();
  EXPECT_EQ(Seen, (std::vector<std::string>{"box painted"})) << "a paint box's repaint waited for a pump";
  EXPECT_EQ(Recorded().Paints, Paints + 2);
}

// A form that goes, the main one too, takes what was queued for it along,
// and leaves what waits for the others.
TEST_F(LayerTest, AFormThatGoesTakesItsMessagesAndKeysAlong) {
  PostMessageA(Form, WM_USER + 1, 0, 0);
  PostKey(*Form, VK_LEFT);
  {
    TForm Other;
    PostMessageA(&Other, WM_USER + 2, 0, 0);
  }
  TNotingForm* Next = nullptr;
  PostMessageA(Form, WM_USER + 3, 0, 0);
  Application.CreateForm(Next);
  // Delivered, they would reach forms that have gone.
  ASSERT_TRUE(Application.Native().Queue.Empty()) << "what was queued for the forms that went is left";
  PostMessageA(Next, WM_USER + 4, 0, 0);
  Application.ProcessMessages();
  EXPECT_EQ(Next->Messages, (std::vector<std::uint32_t>{WM_USER + 4}));
}

// A key reaches the form's handler, which consumes it by zeroing it; a key
// without a code reaches nothing.
TEST_F(LayerTest, AKeyIsConsumedOnlyWhereTheHandlerZeroesIt) {
  EXPECT_FALSE(Form->KeyDown(VK_LEFT, 0)) << "no handler";
  std::vector<std::uint16_t> Seen;
  Form->OnKeyDown = [&](TObject*, std::uint16_t& Key, TShiftState) {
    Seen.push_back(Key);
    if (Key == VK_SPACE)
      Key = 0;
  };
  EXPECT_FALSE(Form->KeyDown(VK_LEFT, ssShift));
  EXPECT_TRUE(Form->KeyDown(VK_SPACE, 0));
  EXPECT_FALSE(Form->KeyDown(0, 0));
  EXPECT_EQ(Seen, (std::vector<std::uint16_t>{VK_LEFT, VK_SPACE}));
}

// A menu item takes its shortcut only with no shift key held, and its access
// key only with Alt alone; every other key goes to the form.
TEST_F(LayerTest, AKeyChoosesAMenuItemByItsShortcutAloneOrByAltAndItsAccessKey) {
  std::vector<std::string> Seen;
  TMainMenu& Menu = *Form->Make<TMainMenu>();
  Form->Make<TMenuItem>(Menu, "Ende", VK_ESCAPE, [&](TObject*) { Seen.emplace_back("Ende"); });
  Form->Make<TMenuItem>(Menu, "Neustart", 0, [&](TObject*) { Seen.emplace_back("Neustart"); });
  Form->SetMenu(Menu);
  Form->OnKeyDown = [&](TObject*, std::uint16_t&, TShiftState) { Seen.emplace_back("form"); };
  struct TCase {
    std::uint16_t Key;
    TShiftState Shift;
    const char* Want;
  } Cases[] = {
      {VK_ESCAPE, 0, "Ende"},
      {VK_ESCAPE, ssShift, "form"},
      {VK_ESCAPE, ssCtrl, "form"},
      {VK_ESCAPE, ssAlt, "form"},
      {'E', ssAlt, "Ende"},
      {'N', ssAlt, "Neustart"},
      {'E', 0, "form"},
      {'E', ssAlt | ssShift, "form"},
      {'E', ssAlt | ssCtrl, "form"},
      {'X', ssAlt, "form"},
      {'N', ssAlt | ssCtrl | ssShift, "form"},
  };
  for (const TCase& C : Cases) {
    Seen.clear();
    PressKey(*Form, C.Key, C.Shift);
    EXPECT_EQ(Seen, (std::vector<std::string>{C.Want})) << C.Key << " with shift state " << int{C.Shift};
  }
}

// Closing runs the close event first and is never refused; the main form's
// close, by the program or from outside, ends the application, another's not.
TEST_F(LayerTest, ClosingTheMainFormEndsTheApplicationAndNoOtherDoes) {
  std::vector<const char*> Closed;
  TForm Other;
  Other.OnClose = [&](TObject*) { Closed.push_back("other"); };
  ShowForm(Other);
  Other.Close();
  EXPECT_FALSE(IsShown(Other));
  EXPECT_FALSE(Application.Native().Terminated);

  Form->OnClose = [&](TObject*) { Closed.push_back(IsShown(*Form) ? "main, shown" : "main, gone"); };
  ShowForm(*Form);
  RequestClose(*Form);
  EXPECT_FALSE(IsShown(*Form));
  EXPECT_TRUE(Application.Native().Terminated);
  EXPECT_EQ(Closed, (std::vector<const char*>{"other", "main, shown"}));
}

// Centred on the work area, frame included; moved back inside it where it
// runs past, its left and top edges first.
TEST_F(LayerTest, TheFrameIsCentredOnTheWorkAreaAndKeptInsideIt) {
  NullScreen().WorkArea = TRect{100, 50, 1380, 1050};
  NullScreen().Frame = TFrameExtents{4, 4, 30, 4};
  CentreOnWorkArea(*Form);
  EXPECT_EQ(FrameOf(*Form), (TRect{549, 325, 930, 775}));
  MoveFrame(*Form, TRect{1200, 900, 1581, 1350});
  KeepOnWorkArea(*Form, NullScreen().WorkArea);
  EXPECT_EQ(FrameOf(*Form), (TRect{999, 600, 1380, 1050}));
}

struct TFitCase {
  const char* Name;
  std::optional<TScreenFacts> Facts;
  std::vector<double> WantScaledTo;
  int WantFramesAsked;
  friend void PrintTo(const TFitCase& C, std::ostream* Out) { *Out << C.Name; }
};

class FitTest : public LayerTest, public testing::WithParamInterface<TFitCase> {};

// A form that notes, as it is made and as it goes, how often the window
// system had been set up again by then.
class TNotedForm : public TForm {
public:
  TNotedForm() { Lives.push_back("made after " + std::to_string(NullScreen().ScaledTo.size())); }
  ~TNotedForm() override { Lives.push_back("gone after " + std::to_string(NullScreen().ScaledTo.size())); }
  static inline std::vector<std::string> Lives;
};

// The form is made again at the largest factor that fits, from what the
// backend reports, the first one gone before the window system is set up
// again; the frame is asked for only where a generous one would not fit.
TEST_P(FitTest, TheFormIsMadeAgainAtTheFactorThatFits) {
  const TFitCase& C = GetParam();
  NullScreen().Facts = C.Facts;
  NullScreen().Frame = TFrameExtents{2, 2, 30, 2};
  TNotedForm::Lives.clear();
  TNotedForm* Fitted = nullptr;
  Application.CreateForm(Fitted);
  EXPECT_EQ(Application.MainForm(), Fitted);
  EXPECT_EQ(NullScreen().ScaledTo, C.WantScaledTo);
  EXPECT_EQ(NullScreen().FramesAsked, C.WantFramesAsked);
  const std::vector<std::string> Made{"made after 0"},
      MadeAgain{"made after 0", "gone after 0", "made after 1"};
  EXPECT_EQ(TNotedForm::Lives, C.WantScaledTo.empty() ? Made : MadeAgain);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, FitTest,
    testing::Values(
        TFitCase{"SmallScreenAt2", TScreenFacts{2, {373, 437}, {1366, 768}, {64, 64, 128, 64}}, {1.5}, 1},
        TFitCase{"LargeScreenAt2", TScreenFacts{2, {373, 437}, {3840, 2160}, {64, 64, 128, 64}}, {}, 0},
        TFitCase{"SmallScreenAt1", TScreenFacts{1, {373, 437}, {640, 400}, {64, 64, 128, 64}}, {}, 0},
        TFitCase{"NoScreenToAsk", std::nullopt, {}, 0}),
    [](const testing::TestParamInfo<TFitCase>& Info) { return std::string(Info.param.Name); });

} // namespace
