// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// The real program on a private Xvfb, as a player meets it: key and mouse
// events through the X server (XTEST), pixels read back from the server.
#pragma once

#include "processes.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TArea {
  int Left, Top, Width, Height;
};

// What a pixel outside a capture reads as: no colour of a 24-bit screen. A
// capture of a window that has gone is empty, and every pixel reads so.
inline constexpr std::uint32_t NoPixel = 0xFF000000;

struct TPixels {
  int Width = 0, Height = 0;
  std::vector<std::uint32_t> Rgb; // 0xRRGGBB, row-major
  std::uint32_t At(int X, int Y) const {
    return X >= 0 && Y >= 0 && X < Width && Y < Height ? Rgb[static_cast<std::size_t>(Y) * Width + X]
                                                       : NoPixel;
  }
};

// A private X server for one test, on a display number it picks itself, with
// a screen of Size ("WIDTHxHEIGHT") and, where Dpi is given, the desktop's
// Xft.dpi resource as a desktop at that density sets it.
class TXServer {
public:
  explicit TXServer(int Dpi = 0, const std::string& Size = "800x600");
  const std::string& Name() const { return DisplayName; }
  int Pid() const { return Server.Pid(); }

private:
  TChildProcess Server;
  std::string DisplayName;
};

// A window manager on the display, started before the program: Debian's
// metacity, or the one called Name. It frames windows with a title bar and
// answers the clients' requests.
class TWindowManager {
public:
  explicit TWindowManager(const std::string& DisplayName, const std::string& Name = "metacity");

private:
  TChildProcess Manager;
};

// Announces Area as the part of the screen for windows (_NET_WORKAREA on the
// root window), as a desktop without a window manager may.
void AnnounceWorkArea(const std::string& DisplayName, const TArea& Area);

// A dock, as a panel is: a window at the screen's edges that reserves strips
// there for itself (_NET_WM_STRUT), which a window manager keeps free.
class TDock {
public:
  TDock(const std::string& DisplayName, int Left, int Right, int Top, int Bottom);
  ~TDock();
  TDock(const TDock&) = delete;
  TDock& operator=(const TDock&) = delete;

private:
  struct TImpl;
  TImpl* Impl;
};

// The program's main window, seen through a connection of the test's own.
class TWindow {
public:
  explicit TWindow(const std::string& DisplayName);
  ~TWindow();
  TWindow(const TWindow&) = delete;
  TWindow& operator=(const TWindow&) = delete;

  // Finds the mapped top-level window titled Title and gives it the focus.
  bool Find(const std::string& Title, int TimeoutMs, int PollMs = 20);
  TPixels Capture();
  // A part of the window only: cheaper, for tight polling.
  TPixels Capture(int Left, int Top, int Width, int Height);
  int Width() const;
  int Height() const;
  // Presses and releases the key, with the key Held (a modifier) held down
  // around it where one is named.
  void Key(const char* KeySymName, const char* Held = nullptr);
  void Click(int X, int Y); // window coordinates
  void RequestClose();      // WM_PROTOCOLS / WM_DELETE_WINDOW, as a window manager sends it
  // Resizes the window from outside, as a window manager may, with no state
  // that goes with the size.
  void Resize(int Width, int Height);

  // The window with its manager's frame (_NET_FRAME_EXTENTS; none without a
  // manager), in screen coordinates.
  TArea Frame();
  // The part of the screen for windows: the manager's _NET_WORKAREA, or the
  // whole screen.
  TArea WorkArea();
  // What the manager offers for the window (_NET_WM_ALLOWED_ACTIONS), by name.
  std::vector<std::string> AllowedActions();
  // Puts the window's frame at X, Y on the screen, as a player who drags it
  // there: through the manager (_NET_MOVERESIZE_WINDOW) where one runs.
  void MoveFrameTo(int X, int Y);
  // Asks the manager to close the window (_NET_CLOSE_WINDOW to the root), as
  // its title bar's close button does.
  void ManagerClose();
  // Asks the manager to add states to the window (_NET_WM_STATE to the root,
  // as a pager or a key binding does), and the states it has, by name.
  void RequestStates(const char* First, const char* Second = nullptr);
  std::vector<std::string> States();
  // The window's icon as it carries it (_NET_WM_ICON): for each picture its
  // width, its height and its ARGB pixels; empty where it has none.
  std::vector<long> Icon();

private:
  struct TImpl;
  TImpl* Impl;
};

// The maps of top-level windows as the server reports them to a client that
// watches the root window from before the program starts: the moment a window
// becomes viewable, read without polling the server.
class TMapWatch {
public:
  explicit TMapWatch(const std::string& DisplayName);
  ~TMapWatch();
  TMapWatch(const TMapWatch&) = delete;
  TMapWatch& operator=(const TMapWatch&) = delete;

  // When the first window wider than MinWidth was mapped since the watch
  // began, or none within TimeoutMs.
  std::optional<std::chrono::steady_clock::time_point> WaitForMap(int MinWidth, int TimeoutMs);

private:
  struct TImpl;
  TImpl* Impl;
};
