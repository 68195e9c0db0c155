// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
#include "platform/scaling.h"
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

// The frame moved to the neutral rule's place for it.
void MoveFrame(HWND Window, const RECT& Frame, const TRect& Place) {
  if (Place.Left != Frame.left || Place.Top != Frame.top)
    SetWindowPos(Window, nullptr, Place.Left, Place.Top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void KeepInWorkArea(HWND Window, const RECT& Work) {
  RECT Frame;
  GetWindowRect(Window, &Frame);
  MoveFrame(Window, Frame, FrameKeptOn(ToRect(Work), ToRect(Frame)));
}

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

void PaintControl(TControl& Control, HDC Dc, const TForm::TImpl& Form) {
  TNativePainter Surface{Dc};
  const TRect Bounds = BoundsOf(Control);
  TDeviceContext Context{
      &Surface, TDeviceGrid(Form.Factor, Form.Factor, Bounds.Left * Form.Factor, Bounds.Top * Form.Factor)};
  switch (Control.Native().Kind) {
  case TControlKind::PaintBox:
    static_cast<TPaintBox&>(Control).Paint(Context);
    break;
  case TControlKind::Shape:
    static_cast<const TShape&>(Control).Paint(Context);
    break;
  case TControlKind::Label:
    PaintLabel(Control, Context);
    break;
  }
}

// Double buffered: the invalid part of the client area is composed in the
// off-screen image, every control that meets it in creation order over the
// form's colour, and copied to the window once. The background is never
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
  IntersectClipRect(Dc, Area.left, Area.top, Area.right, Area.bottom);
  FillRect(Dc, &Area, SolidBrush(Form.Background));
  for (TControl* Control : Form.Controls) {
    RECT Cover = DeviceCover(Form, BoundsOf(*Control)), Meets;
    if (!Control->Visible() || !IntersectRect(&Meets, &Cover, &Area))
      continue;
    const int Saved = SaveDC(Dc);
    IntersectClipRect(Dc, Meets.left, Meets.top, Meets.right, Meets.bottom);
    PaintControl(*Control, Dc, Form);
    RestoreDC(Dc, Saved);
  }
  BitBlt(Screen, Area.left, Area.top, Area.right - Area.left, Area.bottom - Area.top, Dc, Area.left, Area.top,
         SRCCOPY);
  EndPaint(Form.Window, &Paint);
}

// The fonts, and the sizes of the texts drawn in them, are the present
// factor's.
void DropFonts(TForm::TImpl& Form) {
  for (const TFontHandle& Made : Form.Fonts)
    DeleteObject(Made.Handle);
  Form.Fonts.clear();
  for (TControl* Control : Form.Controls)
    Control->Native().TextSize.reset();
}

// The monitor changed its scale, or the window moved to a monitor of another:
// everything is laid out again at the new density, at the place the system
// suggests, and at the monitor's factor where the window fits its work area
// at that factor, or else the largest quarter step below it that fits, as
// at the start.
void ChangeScale(TForm::TImpl& Form, UINT Dpi, const RECT& Suggested) {
  Form.Dpi = Dpi;
  const HMONITOR Monitor = MonitorFromRect(&Suggested, MONITOR_DEFAULTTONEAREST);
  const double Monitors = FactorOfDpi(Dpi);
  Form.Factor = FactorToFitMonitor(Form, Monitors, Monitor).value_or(Monitors);
  DropFonts(Form);
  LoadIcons(Form);
  SetWindowPos(Form.Window, nullptr, Suggested.left, Suggested.top, Suggested.right - Suggested.left,
               Suggested.bottom - Suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  FitWindowToClient(Form);
  KeepInWorkArea(Form.Window, WorkArea(Monitor));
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
  case WM_CLOSE: {
    // The close box, the system menu and Alt+F4: the form's window procedure
    // decides, and closes the form itself.
    TMessage Message{WM_CLOSE, WParam, LParam};
    Form->Dispatch(Message);
    return 0;
  }
  case WM_ERASEBKGND:
    return 1;
  case WM_PAINT:
    Paint(*Form);
    return 0;
  case WM_KEYDOWN: {
    auto Key = static_cast<std::uint16_t>(WParam);
    Form->KeyDown(Key, ShiftState());
    if (Key == 0)
      return 0;
    break;
  }
  case WM_COMMAND: {
    const std::vector<TMenuItem*>& Items = Form->Native().Items;
    const WORD Command = LOWORD(WParam);
    if (LParam == 0 && Command >= 1 && Command <= Items.size()) {
      Items[Command - 1]->Click();
      return 0;
    }
    break;
  }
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
    ChangeScale(Form->Native(), HIWORD(WParam), *reinterpret_cast<const RECT*>(LParam));
    return 0;
  case WM_SETTINGCHANGE:
  case WM_THEMECHANGED:
    // The frame or the menu bar may have grown or shrunk with the system's
    // metrics: the window is framed again around its one client size.
    if (Form->Native().OwnSize)
      FitWindowToClient(Form->Native());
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

bool PostMessageA(TForm* Window, std::uint32_t Msg, std::uintptr_t WParam, std::intptr_t LParam) {
  return Window != nullptr && ::PostMessageW(Window->Native().Window, Msg, WParam, LParam) != FALSE;
}

bool InvalidateRect(TForm* Window, const TRect* Rect, bool Erase) {
  if (Window == nullptr)
    return false;
  const TForm::TImpl& Form = Window->Native();
  if (Rect == nullptr)
    return ::InvalidateRect(Form.Window, nullptr, Erase) != FALSE;
  if (!Rect->IsEmpty()) {
    const RECT Area = DeviceCover(Form, *Rect);
    return ::InvalidateRect(Form.Window, &Area, Erase) != FALSE;
  }
  return true;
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
  DropFonts(*Impl);
  for (const HICON Icon : {Impl->SmallIcon, Impl->BigIcon})
    if (Icon != nullptr)
      DestroyIcon(Icon);
}

void TForm::SetCaption(std::string_view Text) { SetWindowTextW(Impl->Window, Widened(Text).c_str()); }

void TForm::SetFixedClientSize(std::int32_t Width, std::int32_t Height) {
  Impl->Client = TSize{Width, Height};
  FitWindowToClient(*Impl);
}

void TForm::SetColor(TColor Color) { Impl->Background = Color; }

void TForm::SetFont(const TFont& Font) { Impl->Font = Font; }

void TForm::SetMenu(TMainMenu& Menu) {
  Impl->Menu = Menu.Native().Menu;
  ::SetMenu(Impl->Window, Impl->Menu);
  FitWindowToClient(*Impl);
}

void TForm::SetIcon() { LoadIcons(*Impl); }

void TForm::Close() {
  // Closing is never refused: the close event runs, the window goes, and the
  // application ends with its main form.
  if (OnClose)
    OnClose(this);
  ShowWindow(Impl->Window, SW_HIDE);
  if (Application.MainForm() == this)
    Application.Terminate();
}

void FitWindowToClient(TForm::TImpl& Form) {
  const LONG Width = std::lround(Form.Client.Width * Form.Factor);
  const LONG Height = std::lround(Form.Client.Height * Form.Factor);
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

std::optional<double> FactorToFitMonitor(const TForm::TImpl& Form, double Factor, HMONITOR Monitor) {
  const RECT Work = WorkArea(Monitor);
  return ::FactorToFit(Factor, Form.Client, TSize{Work.right - Work.left, Work.bottom - Work.top},
                       FrameAtDpi(Form));
}

void CenterOnWorkArea(TForm& Owner) {
  const HWND Window = Owner.Native().Window;
  const RECT Work = WorkArea(MonitorFromWindow(Window, MONITOR_DEFAULTTOPRIMARY));
  RECT Frame;
  GetWindowRect(Window, &Frame);
  MoveFrame(Window, Frame,
            FrameCentredOn(ToRect(Work), TSize{Frame.right - Frame.left, Frame.bottom - Frame.top}));
}
