// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// The game's window on the Windows backend, in-process, where the tests from
// outside cannot reach: a move to a monitor of another scale, which Wine's one
// monitor never makes, a change of the system's metrics, a window the system
// refuses, the refusals, the placement, the pump and the composed image. The
// system's messages are sent as the system sends them.
#include "platform/backend.h"
#include "platform/win32/native.h"
#include "ubrikolo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

class ScaleChangeTest : public testing::Test {
protected:
  void SetUp() override {
    Application.Initialize();
    Application.CreateForm(GBoard);
    // Shown and painted as the application's loop does before it waits.
    ShowWindow(Window(), SW_SHOWNORMAL);
    UpdateWindow(Window());
  }
  void TearDown() override { Application.Shutdown(); }

  static TForm::TImpl& Form() { return GBoard->Native(); }
  static HWND Window() { return Form().Window; }
  static RECT ClientArea() {
    RECT Client;
    GetClientRect(Window(), &Client);
    return Client;
  }
};

// The side of an icon's image, in device pixels.
int IconSide(HICON Icon) {
  ICONINFO Info{};
  if (Icon == nullptr || GetIconInfo(Icon, &Info) == 0)
    return 0;
  BITMAP Image{};
  GetObjectW(Info.hbmColor != nullptr ? Info.hbmColor : Info.hbmMask, sizeof Image, &Image);
  DeleteObject(Info.hbmColor);
  DeleteObject(Info.hbmMask);
  return Image.bmWidth;
}

// The system suggests the window's rectangle at the new density, frame and
// menu bar included, where the window is to go: at Left, Top.
RECT SuggestedAt(const TForm& Form, UINT Dpi, LONG Left, LONG Top) {
  const double Factor = Dpi / 96.0;
  RECT Suggested{0, 0, std::lround(Form.ClientSize().Width * Factor),
                 std::lround(Form.ClientSize().Height * Factor)};
  AdjustWindowRectExForDpi(&Suggested, FormStyle, TRUE, 0, Dpi);
  OffsetRect(&Suggested, Left - Suggested.left, Top - Suggested.top);
  return Suggested;
}

void SendDpiChange(HWND Window, UINT Dpi, RECT Suggested) {
  SendMessageW(Window, WM_DPICHANGED, MAKEWPARAM(Dpi, Dpi), reinterpret_cast<LPARAM>(&Suggested));
  UpdateWindow(Window);
}

// Every font the window draws with since the change is at the new factor.
void ExpectFontsAt(const TForm::TImpl& Form, double Factor) {
  for (const TFontHandle& Made : Form.Fonts) {
    LOGFONTW Font{};
    ASSERT_NE(GetObjectW(Made.Handle, sizeof Font, &Font), 0);
    EXPECT_EQ(Font.lfHeight, -std::lround(Made.Font.PixelHeight * Factor)) << "a font of the old scale";
  }
}

TEST_F(ScaleChangeTest, TheWindowLaysItselfOutAgainAtTheSuggestedPlaceAndTheNewFactor) {
  const double Before = Form().Factor;
  // To 1.5x from anywhere else, and to 2x from 1.5x.
  const UINT Dpi = Before == 1.5 ? 192 : 144;
  const double After = Dpi / 96.0;
  const LONG Width = std::lround(GBoard->ClientSize().Width * After);
  const LONG Height = std::lround(GBoard->ClientSize().Height * After);

  const HICON OldSmall = Form().SmallIcon, OldBig = Form().BigIcon;
  SendDpiChange(Window(), Dpi, SuggestedAt(*GBoard, Dpi, 40, 30));

  EXPECT_EQ(Form().Factor, After);
  const RECT Client = ClientArea();
  EXPECT_EQ(Client.right, Width) << "the client area's width at the new factor";
  EXPECT_EQ(Client.bottom, Height) << "the client area's height at the new factor";
  RECT Frame;
  GetWindowRect(Window(), &Frame);
  EXPECT_EQ(Frame.left, 40) << "the window where the system suggests";
  EXPECT_EQ(Frame.top, 30) << "the window where the system suggests";
  EXPECT_EQ(Form().ImageSize.Width, Width) << "the paint's image at the old size";
  EXPECT_EQ(Form().ImageSize.Height, Height) << "the paint's image at the old size";
  ASSERT_FALSE(Form().Fonts.empty()) << "the paint at the new scale drew no text";
  ExpectFontsAt(Form(), After);

  // The window keeps its one size: the least and the most it may take.
  MINMAXINFO Limits{};
  SendMessageW(Window(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&Limits));
  EXPECT_EQ(Limits.ptMinTrackSize.x, Frame.right - Frame.left);
  EXPECT_EQ(Limits.ptMaxTrackSize.y, Frame.bottom - Frame.top);

  // The title bar's and the task switcher's icons at the new density; those
  // of the old one freed.
  const auto Icon = [&](WPARAM Which) {
    return reinterpret_cast<HICON>(SendMessageW(Window(), WM_GETICON, Which, 0));
  };
  EXPECT_EQ(IconSide(Icon(ICON_SMALL)), GetSystemMetricsForDpi(SM_CXSMICON, Dpi));
  EXPECT_EQ(IconSide(Icon(ICON_BIG)), GetSystemMetricsForDpi(SM_CXICON, Dpi));
  EXPECT_EQ(IconSide(OldSmall), 0) << "the old density's small icon is kept";
  EXPECT_EQ(IconSide(OldBig), 0) << "the old density's large icon is kept";
}

// The form's own icons go with it.
TEST_F(ScaleChangeTest, TheIconsGoWithTheWindow) {
  const HICON Small = Form().SmallIcon, Big = Form().BigIcon;
  ASSERT_NE(IconSide(Small), 0);
  ASSERT_NE(IconSide(Big), 0);
  Application.Shutdown();
  EXPECT_EQ(IconSide(Small), 0);
  EXPECT_EQ(IconSide(Big), 0);
}

// A menu bar drawn taller, as a larger menu font in the system's settings
// makes it: the system frames the window again, and the window keeps its
// client area at its one size.
TEST_F(ScaleChangeTest, AChangeOfTheSystemsMetricsKeepsTheClientSize) {
  const RECT Before = ClientArea();
  NONCLIENTMETRICSW Metrics{};
  Metrics.cbSize = sizeof Metrics;
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof Metrics, &Metrics, 0));
  const NONCLIENTMETRICSW Saved = Metrics;
  Metrics.iMenuHeight *= 2;
  Metrics.lfMenuFont.lfHeight *= 2;
  ASSERT_TRUE(SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, sizeof Metrics, &Metrics, 0));
  DrawMenuBar(Window());
  SetWindowPos(Window(), nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  const RECT Squeezed = ClientArea();
  SendMessageW(Window(), WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS, 0);
  const RECT After = ClientArea();
  SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, sizeof Saved, const_cast<NONCLIENTMETRICSW*>(&Saved), 0);
  ASSERT_LT(Squeezed.bottom, Before.bottom) << "the taller menu bar took nothing of the client area";
  EXPECT_EQ(After.right, Before.right);
  EXPECT_EQ(After.bottom, Before.bottom);
}

// On a screen of 1024 x 768 (win32_tests_small_screen): at 192 dpi the
// window would not fit at 2x, nor at 1.75x; it takes 1.5x, inside the work
// area, with the icons of 192 dpi.
TEST_F(ScaleChangeTest, SmallScreenTheLargestFactorThatFitsTheNewMonitor) {
  MONITORINFO Monitor{};
  Monitor.cbSize = sizeof Monitor;
  GetMonitorInfoW(MonitorFromWindow(Window(), MONITOR_DEFAULTTOPRIMARY), &Monitor);
  ASSERT_EQ(Monitor.rcMonitor.bottom - Monitor.rcMonitor.top, 768) << "run on a screen 768 pixels high";
  const RECT& Work = Monitor.rcWork;
  // Where the system suggests it, the smaller window would still run off
  // the bottom of the screen.
  SendDpiChange(Window(), 192, SuggestedAt(*GBoard, 192, Work.left + 300, Work.top + 200));
  EXPECT_EQ(Form().Factor, 1.5);
  const RECT Client = ClientArea();
  EXPECT_EQ(Client.right, std::lround(GBoard->ClientSize().Width * 1.5));
  EXPECT_EQ(Client.bottom, std::lround(GBoard->ClientSize().Height * 1.5));
  RECT Frame;
  GetWindowRect(Window(), &Frame);
  EXPECT_TRUE(Frame.left >= Work.left && Frame.top >= Work.top && Frame.right <= Work.right &&
              Frame.bottom <= Work.bottom)
      << "the frame " << Frame.left << "," << Frame.top << " to " << Frame.right << "," << Frame.bottom
      << " outside the work area";
  ExpectFontsAt(Form(), 1.5);
  const auto Small = reinterpret_cast<HICON>(SendMessageW(Window(), WM_GETICON, ICON_SMALL, 0));
  EXPECT_EQ(IconSide(Small), GetSystemMetricsForDpi(SM_CXSMICON, 192));
}

// The system's maximise, from the system menu or a double-click on the
// title bar: refused, the window at its one size.
TEST_F(ScaleChangeTest, AMaximiseIsRefused) {
  RECT Before, After;
  GetWindowRect(Window(), &Before);
  SendMessageW(Window(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  GetWindowRect(Window(), &After);
  EXPECT_FALSE(IsZoomed(Window()));
  EXPECT_TRUE(EqualRect(&Before, &After)) << "the window's rectangle changed";
}

// The first paint, read from the image it was composed in: each control in
// its colour where it stands, the counters on white, not on the form's grey.
TEST_F(ScaleChangeTest, ControlsShowTheirColoursWhereTheyStand) {
  struct TProbe {
    int X, Y;
    COLORREF Want;
    const char* What;
  };
  const double F = Form().Factor;
  for (const TProbe& P :
       {TProbe{330, 150, RGB(255, 255, 255), "score"}, TProbe{330, 200, RGB(255, 255, 255), "rows"},
        TProbe{330, 255, RGB(255, 255, 255), "level"}, TProbe{100, 200, RGB(0, 0, 0), "field"},
        TProbe{290, 60, RGB(0, 255, 255), "preview"}, TProbe{1, 1, RGB(0xF0, 0xF0, 0xF0), "window"}})
    EXPECT_EQ(GetPixel(Form().Buffer, std::lround(P.X * F), std::lround(P.Y * F)), P.Want) << P.What;
}

// Centred on the work area, or, where the window is larger than the area,
// with its top left corner at the area's: the title bar and the menu stay
// on the screen.
TEST(PlacementTest, AWindowIsCentredOnTheWorkAreaOrStartsAtItsCorner) {
  Application.Initialize();
  MONITORINFO Monitor{};
  Monitor.cbSize = sizeof Monitor;
  GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &Monitor);
  const RECT& Work = Monitor.rcWork;
  for (const TSize Client : {TSize{373, 416}, TSize{3000, 2500}}) {
    TForm Form;
    Form.SetFixedClientSize(Client.Width, Client.Height);
    CentreOnWorkArea(Form);
    RECT Frame;
    GetWindowRect(Form.Native().Window, &Frame);
    const LONG Width = Frame.right - Frame.left, Height = Frame.bottom - Frame.top;
    const LONG WorkWidth = Work.right - Work.left, WorkHeight = Work.bottom - Work.top;
    EXPECT_EQ(Frame.left, Width > WorkWidth ? Work.left : Work.left + (WorkWidth - Width) / 2)
        << Client.Width;
    EXPECT_EQ(Frame.top, Height > WorkHeight ? Work.top : Work.top + (WorkHeight - Height) / 2)
        << Client.Height;
  }
}

// A form that answers each of its messages by posting the next: a stream of
// posted messages, as long as the test lets it run.
class TStreamForm : public TForm {
public:
  int Handled = 0;
  static constexpr int Length = 1000;

protected:
  void WndProc(TMessage& Message) override {
    if (Message.Msg != WM_USER + 1) {
      TForm::WndProc(Message);
      return;
    }
    ++Handled;
    Sleep(1);
    if (Handled < Length)
      PostMessageA(this, WM_USER + 1, 0, 0);
  }
};

// Under the stream a pump returns once it has handled what was waiting when
// it was called, and leaves the window painted: the game loop it serves
// must go on, and show what it did.
TEST(PumpTest, UnderAStreamOfPostedMessagesThePumpReturnsAndPaints) {
  Application.Initialize();
  TStreamForm* Stream = nullptr;
  Application.CreateForm(Stream);
  const HWND Window = Stream->Native().Window;
  ShowWindow(Window, SW_SHOWNOACTIVATE);
  UpdateWindow(Window);
  PostMessageA(Stream, WM_USER + 1, 0, 0);
  ::InvalidateRect(Window, nullptr, FALSE);
  Application.ProcessMessages();
  EXPECT_LT(Stream->Handled, TStreamForm::Length) << "the pump took the whole stream";
  RECT Unpainted;
  EXPECT_FALSE(GetUpdateRect(Window, &Unpainted, FALSE)) << "the window left unpainted";
  Application.Shutdown();
}

// A window the system refuses to make: the one sentence in a message box,
// and status 1, not a process without a window. The child refuses the form's
// window through a hook, as the system may, and reads the message box's text
// to its standard error before it answers it.
LRESULT CALLBACK Refusing(int Code, WPARAM WParam, LPARAM LParam) {
  if (Code == HCBT_CREATEWND) {
    const LPCWSTR Class = reinterpret_cast<CBT_CREATEWNDW*>(LParam)->lpcs->lpszClass;
    if (HIWORD(reinterpret_cast<ULONG_PTR>(Class)) != 0 && std::wstring(Class) == FormClassName)
      return 1;
  }
  if (Code == HCBT_ACTIVATE) {
    const auto Box = reinterpret_cast<HWND>(WParam);
    EnumChildWindows(
        Box,
        [](HWND Child, LPARAM) -> BOOL {
          wchar_t Text[256];
          const int Length = GetWindowTextW(Child, Text, 256);
          char Narrow[512];
          const int Size =
              WideCharToMultiByte(CP_UTF8, 0, Text, Length, Narrow, sizeof Narrow, nullptr, nullptr);
          std::fprintf(stderr, "box: %.*s\n", Size, Narrow);
          return TRUE;
        },
        0);
    std::fflush(stderr);
    PostMessageW(Box, WM_COMMAND, IDOK, 0);
  }
  return CallNextHookEx(nullptr, Code, WParam, LParam);
}

TEST(StartFailureDeathTest, AWindowTheSystemRefusesIsToldInAMessageBoxAndEndsWithStatus1) {
  EXPECT_EXIT(
      {
        SetWindowsHookExW(WH_CBT, Refusing, nullptr, GetCurrentThreadId());
        Application.Initialize();
        Application.CreateForm(GBoard);
        std::fprintf(stderr, "the form was made\n");
        std::exit(0);
      },
      testing::ExitedWithCode(1), "box: Brikolo: das Spielfenster l.*sst sich nicht .*ffnen\\.");
}

} // namespace
