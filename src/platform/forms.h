// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// A form: a top-level window with a client area, a main menu, numbered
// window messages through an overridable window procedure, and the events
// of creation, closing and key presses.
#pragma once

#include "platform/controls.h"
#include "platform/graphics.h"
#include "platform/keys.h"

#include <QMainWindow>

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

class QCloseEvent;
class TForm;

using HWND = TForm*;

inline constexpr std::uint32_t WM_CLOSE = 16;
inline constexpr std::uint32_t WM_USER = 0x400;

struct TMessage {
  std::uint32_t Msg = 0;
  std::uintptr_t WParam = 0;
  std::intptr_t LParam = 0;
};

// Queues a message behind those already posted; the form's window procedure
// receives it when the event loop, or a pump of it, comes to it.
bool PostMessageA(HWND Window, std::uint32_t Msg, std::uintptr_t WParam, std::intptr_t LParam);
// Marks part of the client area for repainting. The paint never erases the
// background: the controls cover it.
bool InvalidateRect(HWND Window, const TRect* Rect, bool Erase);

using TKeyEvent = std::function<void(TObject* Sender, std::uint16_t& Key, TShiftState Shift)>;

class TForm : public QMainWindow {
public:
  TForm();

  HWND Handle() { return this; }
  QWidget* ClientArea() const { return Client; }

  void SetCaption(std::string_view Text);
  // A fixed client area below the menu bar: the window cannot be resized,
  // minimised or maximised.
  void SetFixedClientSize(std::int32_t Width, std::int32_t Height);
  void SetColor(TColor Color);
  // The font of the client area, inherited by its controls; the menu bar
  // keeps the desktop's own.
  void SetFont(const TFont& Font);
  void SetMenu(TMainMenu* Menu);
  // The images in a folder of the program's resources, one for each size;
  // with none there the default stays.
  void SetIcon(std::string_view ResourceFolder);
  // Centres the whole window, frame included, on the screen's available area.
  void CenterOnScreen();
  // The window's own size, menu bar and client area, in logical pixels.
  QSize WindowSize();

  // Every repaint of a Qt window is composed in its backing store and then
  // copied to the screen, which is what double buffering asks for.
  bool DoubleBuffered = false;

  TNotifyEvent OnCreate;
  TNotifyEvent OnClose;
  TKeyEvent OnKeyDown;

  // Runs the creation event; the application calls it right after construction.
  void Created();
  // Closes the window, running the close event first; closing is never refused.
  void Close();

protected:
  // The default processing: WM_CLOSE closes the window; others need nothing.
  virtual void WndProc(TMessage& Message);

  bool event(QEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

private:
  void PlaceFrame();
  // The window keeps its one size and its normal state, whoever asks for
  // another.
  void KeepFixed(const QEvent* Event);
  void TakeBack(const QEvent* Event);
  void FitDevicePixels();

  QSize FixedClient;
  std::optional<QPoint> OwnPlace;
  TColor Background = 0xFFFFFF;

  // Set before the client area is made: making it already sends events.
  bool AwaitingFrame = false;
  QWidget* Client;
  bool ClosingFromForm = false;
  QCloseEvent* RequestBeingHandled = nullptr;
};
