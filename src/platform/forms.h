// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// A form: a top-level window with a client area, a main menu, numbered
// window messages through an overridable window procedure, and the events
// of creation, closing and key presses. It owns the controls made for it.
#pragma once

#include "platform/controls.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "platform/menu.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

inline constexpr std::uint32_t WM_CLOSE = 16;
inline constexpr std::uint32_t WM_USER = 0x400;

struct TMessage {
  std::uint32_t Msg = 0;
  std::uintptr_t WParam = 0;
  std::intptr_t LParam = 0;
};

// Queues a message behind those already posted; the form's window procedure
// receives it when the event loop, or a pump of it, comes to it.
bool PostMessageA(TForm* Window, std::uint32_t Msg, std::uintptr_t WParam, std::intptr_t LParam);
// Marks part of the client area for repainting. The paint never erases the
// background: the controls cover it.
bool InvalidateRect(TForm* Window, const TRect* Rect, bool Erase);

using TKeyEvent = std::function<void(TObject* Sender, std::uint16_t& Key, TShiftState Shift)>;

class TForm : public TObject {
public:
  TForm();
  ~TForm() override;

  TForm* Handle() { return this; }

  // Makes a control of this form, which owns it; drawn above those made before.
  template <typename C, typename... A> C* Make(A&&... Arguments) {
    auto Control = std::make_unique<C>(*this, std::forward<A>(Arguments)...);
    C* Made = Control.get();
    Components.push_back(std::move(Control));
    return Made;
  }

  void SetCaption(std::string_view Text);
  // A fixed client area below the menu bar: the window cannot be resized,
  // minimised or maximised.
  void SetFixedClientSize(std::int32_t Width, std::int32_t Height);
  TSize ClientSize() const { return Client; }
  void SetColor(TColor Color);
  TColor Color() const { return Background; }
  // The font of the client area, inherited by its controls; the menu bar
  // keeps the desktop's own.
  void SetFont(const TFont& Font);
  const TFont& Font() const { return ClientFont; }
  void SetMenu(TMainMenu& Menu);
  TMainMenu* Menu() const { return MainMenu; }
  // The program's icon, in every size it carries; without one the default stays.
  void SetIcon();
  // In creation order, which is drawing order.
  const std::vector<TControl*>& Controls() const { return Children; }

  // Every repaint is composed off screen and then copied to the screen,
  // without erasing the background first.
  bool DoubleBuffered = false;

  TNotifyEvent OnCreate;
  TNotifyEvent OnClose;
  TKeyEvent OnKeyDown;

  // Runs the creation event; the application calls it right after construction.
  void Created();
  // Closes the window, running the close event first; closing is never
  // refused, and closing the main form ends the application.
  void Close();

  // The backend's entries: a message taken from the queue; a key pressed
  // while the window has the focus, true where a handler consumed it by
  // zeroing it; and a request from outside to close (the close box, the
  // window manager), which the window procedure answers.
  void Dispatch(TMessage& Message) { WndProc(Message); }
  bool KeyDown(std::uint16_t Key, TShiftState Shift);
  void CloseRequested();

  struct TImpl;
  TImpl& Native() const { return *Impl; }

protected:
  // The default processing: WM_CLOSE closes the window; others need nothing.
  virtual void WndProc(TMessage& Message);

private:
  friend class TControl;

  // Declared first, so that the window goes before the controls it shows.
  std::vector<std::unique_ptr<TObject>> Components;
  std::vector<TControl*> Children;
  TSize Client;
  TColor Background = 0xFFFFFF;
  TFont ClientFont;
  TMainMenu* MainMenu = nullptr;
  std::unique_ptr<TImpl> Impl;
};
