// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
#include "platform/backend.h"
#include "platform/win32/native.h"

#include <algorithm>
#include <cmath>

namespace {

TShiftState ShiftState() {
  TShiftState State = 0;
  if (GetKeyState(VK_SHIFT) < 0)
    State |= ssShift;
  if (GetKeyState(VK_MENU) < 0)
    State |= ssAlt;
  if (GetKeyState(VK_CONTROL) < 0)
    State |= ssCtrl;
  return State;
}

double FactorOfDpi(UINT Dpi) { return static_cast<double>(Dpi) / USER_DEFAULT_SCREEN_DPI; }

RECT WorkArea(HMONITOR Monitor) {
  MONITORINFO Info{};
  Info.cbSize = sizeof Info;
  GetMonitorInfoW(Monitor, &Info);
  return Info.rcWork;
}

// The frame, title bar and menu bar as the system draws them at the window's
// density, whatever factor the client area is drawn at.
TFrameExtents FrameAtDpi(const TForm::TImpl& Form) {
  RECT Frame{0, 0, 0, 0};
  AdjustWindowRectExForDpi(&Frame, FormStyle, Form.Menu != nullptr, 0, Form.Dpi);
  return TFrameExtents{-Frame.left, Frame.right, -Frame.top, Frame.bottom};
}

// The icon at the sizes the title bar and the task switcher ask for at the
// window's density; those of the last density are freed once replaced.
void LoadIcons(TForm::TImpl& Form) {
  const HINSTANCE Program = GetModuleHandleW(nullptr);
  auto Load = [&](int Metric) {
    const int Side = GetSystemMetricsForDpi(Metric, Form.Dpi);
    return static_cast<HICON>(LoadImageW(Program, MAKEINTRESOURCEW(1), IMAGE_ICON, Side, Side, 0));
  };
  const HICON Small = Load(SM_CXSMICON), Big = Load(SM_CXICON);
  SendMessageW(Form.Window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(Small));
  SendMessageW(Form.Window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(Big));
  for (const HICON Old : {Form.SmallIcon, Form.BigIcon})
    if (Old != nullptr)
      DestroyIcon(Old);
  Form.SmallIcon = Small;
  Form.BigIcon = Big;
}

TRect ToRect(const RECT& R) { return TRect{R.left, R.top, R.right, R.bottom}; }

// The off-screen image at the client area's size, made again only when that
// size changes.
HDC OffScreen(TForm::TImpl& Form, HDC Screen, TSize Size) {
  if (Form.Buffer != nullptr && Form.ImageSize == Size)
    return Form.Buffer;
  if (Form.Buffer == nullptr)
    Form.Buffer = CreateCompatibleDC(Screen);
  else
    DeleteObject(SelectObject(Form.Buffer, Form.FirstImage));
  Form.Image = CreateCompatibleBitmap(Screen, Size.Width, Size.Height);
  if (Form.Buffer == nullptr || Form.Image == nullptr)
    CannotStart();
  Form.FirstImage = SelectObject(Form.Buffer, Form.Image);
  Form.ImageSize = Size;
  return Form.Buffer;
}

// Double buffered: the invalid part of the client area is composed in the
// off-screen image and copied to the window once. The background is never
// erased on its own.
void Paint(TForm& Owner) {
  TForm::TImpl& Form = Owner.Native();
  PAINTSTRUCT Paint;
  HDC Screen = BeginPaint(Form.Window, &Paint);
  RECT Client;
  GetClientRect(Form.Window, &Client);
  HDC Dc = OffScreen(Form, Screen, TSize{Client.right, Client.bottom});
  const RECT& Area = Paint.rcPaint;
  SelectClipRgn(Dc, nullptr);
  TNativePainter Surface{Dc};
  ComposePaint(Owner, Surface, TDeviceGrid(Form.Factor, Form.Factor, 0, 0), ToRect(Area));
  BitBlt(Screen, Area.left, Area.top, Area.right - Area.left, Area.bottom - Area.top, Dc, Area.left, Area.top,
         SRCCOPY);
  EndPaint(Form.Window, &Paint);
}

// The fonts, and the sizes of the texts drawn in them, are the present
// factor's.
void DropFonts(TForm& Owner) {
  TForm::TImpl& Form = Owner.Native();
  for (const TFontHandle& Made : Form.Fonts)
    DeleteObject(Made.Handle);
  Form.Fonts.clear();
  for (TControl* Control : Owner.Controls())
    if (Control->Kind() == TControlKind::Label)
      static_cast<TLabel*>(Control)->ForgetTextSize();
}

// A new density, of the monitor or of another one: laid out again at the
// place the system suggests, at the largest factor that fits, as at start.
void ChangeScale(TForm& Owner, UINT Dpi, const RECT& Suggested) {
  TForm::TImpl& Form = Owner.Native();
  Form.Dpi = Dpi;
  const HMONITOR Monitor = MonitorFromRect(&Suggested, MONITOR_DEFAULTTONEAREST);
  const double Monitors = FactorOfDpi(Dpi);
  Form.Factor = FactorToFitMonitor(Owner, Monitors, Monitor).value_or(Monitors);
  DropFonts(Owner);
  LoadIcons(Form);
  SetWindowPos(Form.Window, nullptr, Suggested.left, Suggested.top, Suggested.right - Suggested.left,
               Suggested.bottom - Suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  FitWindowToClient(Owner);
  // On the new monitor, whose work area the window may not yet mostly cover.
  KeepOnWorkArea(Owner, ToRect(WorkArea(Monitor)));
  ::InvalidateRect(Form.Window, nullptr, FALSE);
}

LRESULT CALLBACK FormProcedure(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (Msg == WM_NCCREATE)
    SetWindowLongPtrW(Window, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(LParam)->lpCreateParams));
  auto* Form = reinterpret_cast<TForm*>(GetWindowLongPtrW(Window, GWLP_USERDATA));
  if (Form == nullptr)
    return DefWindowProcW(Window, Msg, WParam, LParam);
  switch (Msg) {
  case WM_CLOSE:
    // The close box, the system menu and Alt+F4.
    Form->CloseRequested();
    return 0;
  case WM_ERASEBKGND:
    return 1;
  case WM_PAINT:
    Paint(*Form);
    return 0;
  case WM_KEYDOWN:
    if (Form->KeyDown(static_cast<std::uint16_t>(WParam), ShiftState()))
      return 0;
    break;
  case WM_COMMAND:
    if (const TMainMenu* Menu = Form->Menu();
        Menu != nullptr && LParam == 0 && LOWORD(WParam) >= 1 && LOWORD(WParam) <= Menu->Items().size()) {
      Menu->Items()[LOWORD(WParam) - 1]->Click();
      return 0;
    }
    break;
  case WM_GETMINMAXINFO:
    // One size in every state: the window's own is the least and the most.
    if (const std::optional<POINT>& Size = Form->Native().OwnSize) {
      auto* Limits = reinterpret_cast<MINMAXINFO*>(LParam);
      Limits->ptMinTrackSize = Limits->ptMaxTrackSize = Limits->ptMaxSize = *Size;
      return 0;
    }
    break;
  case WM_SYSCOMMAND:
    if ((WParam & 0xFFF0) == SC_MAXIMIZE || (WParam & 0xFFF0) == SC_SIZE)
      return 0;
    break;
  case WM_DPICHANGED:
    ChangeScale(*Form, HIWORD(WParam), *reinterpret_cast<const RECT*>(LParam));
    return 0;
  case WM_SETTINGCHANGE:
  case WM_THEMECHANGED:
    // The frame or the menu bar may have grown or shrunk with the system's
    // metrics: the window is framed again around its one client size.
    if (Form->Native().OwnSize)
      FitWindowToClient(*Form);
    break;
  default:
    if (Msg >= WM_USER && Msg <= 0x7FFF) {
      TMessage Message{Msg, WParam, LParam};
      Form->Dispatch(Message);
      return 0;
    }
    break;
  }
  return DefWindowProcW(Window, Msg, WParam, LParam);
}

} // namespace

void RegisterFormClass() {
  static bool Registered = false;
  if (Registered)
    return;
  WNDCLASSEXW Class{};
  Class.cbSize = sizeof Class;
  Class.lpfnWndProc = FormProcedure;
  Class.hInstance = GetModuleHandleW(nullptr);
  Class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  Class.hIcon = LoadIconW(Class.hInstance, MAKEINTRESOURCEW(1));
  Class.lpszClassName = FormClassName;
  if (RegisterClassExW(&Class) == 0)
    CannotStart();
  Registered = true;
}

bool PostToWindow(TForm& Form, const TMessage& Message) {
  return ::PostMessageW(Form.Native().Window, Message.Msg, Message.WParam, Message.LParam) != FALSE;
}

bool InvalidateClient(TForm& Form, const TRect* Area) {
  const TForm::TImpl& Native = Form.Native();
  if (Area == nullptr)
    return ::InvalidateRect(Native.Window, nullptr, FALSE) != FALSE;
  const RECT Device = DeviceCover(Native, *Area);
  return ::InvalidateRect(Native.Window, &Device, FALSE) != FALSE;
}

TForm::TForm() : Impl(std::make_unique<TImpl>()) {
  Impl->Window = CreateWindowExW(0, FormClassName, L"", FormStyle, CW_USEDEFAULT, CW_USEDEFAULT, 100, 100,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), this);
  if (Impl->Window == nullptr)
    CannotStart();
  Impl->Dpi = GetDpiForWindow(Impl->Window);
  Impl->Factor = FactorOfDpi(Impl->Dpi);
  if (const std::optional<double> Fitting = Application.Native().Factor)
    Impl->Factor = std::min(Impl->Factor, *Fitting);
}

TForm::~TForm() {
  if (Impl->Window != nullptr) {
    SetWindowLongPtrW(Impl->Window, GWLP_USERDATA, 0);
    DestroyWindow(Impl->Window);
  }
  if (Impl->Accelerators != nullptr)
    DestroyAcceleratorTable(Impl->Accelerators);
  if (Impl->Buffer != nullptr) {
    DeleteObject(SelectObject(Impl->Buffer, Impl->FirstImage));
    DeleteDC(Impl->Buffer);
  }
  DropFonts(*this);
  for (const HICON Icon : {Impl->SmallIcon, Impl->BigIcon})
    if (Icon != nullptr)
      DestroyIcon(Icon);
}

void TForm::SetCaption(std::string_view Text) { SetWindowTextW(Impl->Window, Widened(Text).c_str()); }

void FormChanged(TForm& Form, TFormChange What) {
  switch (What) {
  case TFormChange::Menu:
    Form.Native().Menu = Form.Menu()->Native().Menu;
    ::SetMenu(Form.Native().Window, Form.Native().Menu);
    [[fallthrough]];
  case TFormChange::ClientSize:
    FitWindowToClient(Form);
    break;
  case TFormChange::Color:
  case TFormChange::Font:
    // Drawn with them at the next paint.
    break;
  }
}

void TForm::SetIcon() { LoadIcons(*Impl); }

void CloseWindow(TForm& Form) { ShowWindow(Form.Native().Window, SW_HIDE); }

void FitWindowToClient(TForm& Owner) {
  TForm::TImpl& Form = Owner.Native();
  const LONG Width = std::lround(Owner.ClientSize().Width * Form.Factor);
  const LONG Height = std::lround(Owner.ClientSize().Height * Form.Factor);
  RECT Outer{0, 0, Width, Height};
  AdjustWindowRectExForDpi(&Outer, FormStyle, Form.Menu != nullptr, 0, Form.Dpi);
  auto Resize = [&](POINT Size) {
    Form.OwnSize = Size;
    SetWindowPos(Form.Window, nullptr, 0, 0, Size.x, Size.y, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  };
  Resize(POINT{Outer.right - Outer.left, Outer.bottom - Outer.top});
  // A menu bar that the system lays out taller than one line asks for more.
  RECT Client;
  GetClientRect(Form.Window, &Client);
  if (Client.right != Width || Client.bottom != Height)
    Resize(POINT{Form.OwnSize->x + Width - Client.right, Form.OwnSize->y + Height - Client.bottom});
}

std::optional<double> FactorToFitMonitor(const TForm& Form, double Factor, HMONITOR Monitor) {
  const RECT Work = WorkArea(Monitor);
  return ::FactorToFit(Factor, Form.ClientSize(), TSize{Work.right - Work.left, Work.bottom - Work.top},
                       FrameAtDpi(Form.Native()));
}

// The monitor's work area and the frame, in device pixels.
TRect WorkArea(const TForm& Form) {
  return ToRect(WorkArea(MonitorFromWindow(Form.Native().Window, MONITOR_DEFAULTTOPRIMARY)));
}

TRect FrameOf(const TForm& Form) {
  RECT Frame;
  GetWindowRect(Form.Native().Window, &Frame);
  return ToRect(Frame);
}

void MoveFrame(TForm& Form, const TRect& Place) {
  if (Place != FrameOf(Form))
    SetWindowPos(Form.Native().Window, nullptr, Place.Left, Place.Top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The client area is the form's own size; the work area is the monitor's.
std::optional<TScreenFacts> ScreenFacts(TForm& Form) {
  const RECT Work = WorkArea(MonitorFromWindow(Form.Native().Window, MONITOR_DEFAULTTOPRIMARY));
  const TFrameExtents Frame = FrameAtDpi(Form.Native());
  return TScreenFacts{.Factor = Form.Native().Factor,
                      .Window = Form.ClientSize(),
                      .Area = TSize{Work.right - Work.left, Work.bottom - Work.top},
                      .MostFrame = Frame};
}

TFrameExtents FrameExtents(const TForm& Form) { return FrameAtDpi(Form.Native()); }
