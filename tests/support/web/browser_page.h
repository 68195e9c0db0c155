// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// The browser's page as a window the real-window tests drive: the site served
// on this machine and opened in Debian's Chromium, headless, at one device
// scale factor, through bridge.mjs beside it. Keys and clicks go in as a
// player's do, and the window, its menu bar above its client area, comes
// out in device pixels.
#pragma once

#include "processes.h"
#include "x11_session.h"

#include <cstdio>
#include <map>
#include <string>

// How the page is opened: in a window of the browser, as an installed app's
// window, or on the first of two screens, the second at another ratio; on a
// touch screen, whose viewport WindowSize gives in CSS pixels; in the
// background, hidden until it is shown. In Chromium, or in "firefox" or
// "webkit".
struct TPageOpening {
  std::string Engine = "chromium";
  std::string WindowSize = "900x900";
  bool App = false;
  double SecondScreen = 0;
  bool Touch = false;
  bool Background = false;
};

// A capture of the window with some of the page around it, and where in it
// the window lies, in device pixels.
struct TSurroundings {
  TPixels Pixels;
  int Left = 0, Top = 0, Width = 0, Height = 0;
};

class TBrowserPage {
public:
  // The site BRIKOLO_SITE names, or the one built beside the tests.
  explicit TBrowserPage(double Factor, const TPageOpening& How = TPageOpening{});
  ~TBrowserPage();
  TBrowserPage(const TBrowserPage&) = delete;
  TBrowserPage& operator=(const TBrowserPage&) = delete;

  // Whether the page loaded and shows the game; else what went wrong.
  bool Ready() const { return Loaded; }
  const std::string& Failure() const { return Said; }

  TPixels Capture();
  // X keysym names, as the X11 tests send them.
  void Key(const char* KeySymName, const char* Held = nullptr);
  void Click(int X, int Y); // device pixels of the capture
  // The page's state by name: ended, endedText, shown, title, ratio, keys,
  // closed, the window's place and size in CSS pixels, and violations, what
  // the page's content policy refused, as the browser reported it.
  std::map<std::string, std::string> State();
  // The window moves to the second screen while the page plays.
  bool MoveToSecondScreen();
  // The page is drawn at another ratio with its viewport's size unchanged.
  bool ChangeRatio(double Ratio);
  // After this visit, with the server gone, the page loaded again.
  bool ReloadOffline();
  // The reasons Chromium gives for not offering an install; "none".
  std::string InstallabilityErrors();

  // The window and Margin CSS pixels of the page around it.
  TSurroundings CaptureAround(int Margin);
  // A finger: a tap at device pixels of the capture, a swipe from there by
  // CSS pixels, a touch control held by its accessible name.
  void Tap(int X, int Y);
  void Swipe(int X, int Y, double Dx, double Dy);
  void Press(const std::string& Control, int Ms = 0);
  // The touch controls as laid out, by name (see bridge.mjs).
  std::map<std::string, std::string> Touch();
  // The game's texts as the page measures them against their boxes in its
  // layout: texts, how many differ, and the first that does.
  std::map<std::string, std::string> Measures();
  void SetHidden(bool Hidden);
  // The focused element as role:text, or "none".
  std::string Focused();
  // The accessibility tree as role:name|..., in its order.
  std::string AccessibilityTree();

private:
  std::string Ask(const std::string& Command);
  static std::map<std::string, std::string> Values(const std::string& Answer);
  TPixels Decode(const std::string& Png, int Left, int Top, int Width, int Height);

  TChildProcess Bridge;
  std::FILE* ToBridge = nullptr;
  std::FILE* FromBridge = nullptr;
  bool Loaded = false;
  std::string Said;
};
