// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// The baseline of the Windows program's start-up and idle figures: an empty
// window of the game's shape, its client area below a menu bar of two items,
// made with the Windows API and started the same way.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace {

LRESULT CALLBACK Procedure(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (Msg == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(Window, Msg, WParam, LParam);
}

} // namespace

int WINAPI wWinMain(HINSTANCE Instance, HINSTANCE, PWSTR, int Show) {
  WNDCLASSEXW Class{};
  Class.cbSize = sizeof Class;
  Class.lpfnWndProc = Procedure;
  Class.hInstance = Instance;
  Class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  Class.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  Class.lpszClassName = L"EmptyWindow";
  RegisterClassExW(&Class);
  const HMENU Menu = CreateMenu();
  AppendMenuW(Menu, MF_STRING, 1, L"Ende");
  AppendMenuW(Menu, MF_STRING, 2, L"Neustart");
  constexpr DWORD Style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
  RECT Outer{0, 0, 373, 416};
  AdjustWindowRectEx(&Outer, Style, TRUE, 0);
  const HWND Window =
      CreateWindowExW(0, Class.lpszClassName, L"Brikolo", Style, CW_USEDEFAULT, CW_USEDEFAULT,
                      Outer.right - Outer.left, Outer.bottom - Outer.top, nullptr, Menu, Instance, nullptr);
  ShowWindow(Window, Show);
  MSG Message;
  while (GetMessageW(&Message, nullptr, 0, 0) > 0) {
    TranslateMessage(&Message);
    DispatchMessageW(&Message);
  }
  return static_cast<int>(Message.wParam);
}
