// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// The Windows side of the layer: what each neutral class holds of the
// Windows API, and the helpers the backend's files share. Only the backend
// includes it.
#pragma once

#include "platform/application.h"
#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "platform/menu.h"

// After the layer's headers: the Windows API names the same messages, keys
// and edges by macros of the same values, which would otherwise replace the
// layer's own declarations of them.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TNativePainter {
  HDC Dc = nullptr;
};

// A control is an area of its form's client area that the form paints, in
// the order the controls were made. A label keeps its caption as the Windows
// API takes it, so that a paint converts nothing.
struct TControl::TImpl {
  std::wstring Text;
};

struct TMainMenu::TImpl {
  HMENU Menu = nullptr;
};

struct TFontHandle {
  TFont Font;
  HFONT Handle = nullptr;
};

struct TForm::TImpl {
  HWND Window = nullptr;
  HMENU Menu = nullptr;
  HACCEL Accelerators = nullptr;
  std::vector<ACCEL> ShortCuts;
  // The density of the window's monitor, and the icons made for it.
  UINT Dpi = USER_DEFAULT_SCREEN_DPI;
  HICON SmallIcon = nullptr, BigIcon = nullptr;
  // The whole window's one size, frame included, in device pixels.
  std::optional<POINT> OwnSize;
  // Device pixels to a logical pixel: the monitor's, or less where the window
  // would not fit its work area.
  double Factor = 1;
  // The fonts at the present factor, made once each.
  std::vector<TFontHandle> Fonts;
  // The off-screen image every paint is composed in before it is copied to
  // the window once.
  HDC Buffer = nullptr;
  HBITMAP Image = nullptr;
  HGDIOBJ FirstImage = nullptr;
  TSize ImageSize;
};

struct TApplication::TImpl {
  bool Terminated = false;
  int ExitCode = 0;
  // The factor at which the main window fits its monitor, where the
  // monitor's own would make it too large.
  std::optional<double> Factor;
};

// Where the window system, the window or what it draws with cannot be made:
// the one sentence in a message box, there being no standard error for a
// program of the desktop, and the end of the process with status 1.
[[noreturn]] void CannotStart();

// UTF-8, as the program's texts are written, to the Windows API's UTF-16.
std::wstring Widened(std::string_view Text);

// The window class every form is made of; registered once, before any form.
inline constexpr const wchar_t* FormClassName = L"BrikoloForm";
void RegisterFormClass();
inline constexpr DWORD FormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;

// The device pixels that the logical area Logical of the client area covers.
RECT DeviceCover(const TForm::TImpl& Form, const TRect& Logical);
// Marks the logical area of the client area for repainting.
void InvalidateLogical(const TForm::TImpl& Form, const TRect& Logical);
HFONT FontOf(TForm::TImpl& Form, const TFont& Font);
HBRUSH SolidBrush(TColor Color);
// Sets the window to the client size at the present factor.
void FitWindowToClient(TForm& Form);
// The factor below Factor at which the window, framed at its density, fits
// the monitor's work area; none where it fits at Factor.
std::optional<double> FactorToFitMonitor(const TForm& Form, double Factor, HMONITOR Monitor);
// Hands the message to the window's accelerators or to its window procedure.
void Deliver(MSG& Message);
