// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// The program on the Wayland compositors of the desktops: sway on its
// headless backend at fractional output scales, read back with grim; mutter
// and weston nested in a private Xvfb, whose pointer clicks their title bars.
#pragma once

#include "platform/graphics.h"
#include "x11_session.h"

#include <QJsonObject>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

// The app id the program gives its window, by which sway finds it.
inline constexpr const char* AppId = "org.brikolo.Brikolo";

// Whether a program of that name is on the PATH.
bool HaveTool(const std::string& Name);

struct TToolRun {
  int Exit = -1;
  std::string Output; // its standard output
};
// Runs a tool to its end, at most TimeoutMs, with this process's environment
// plus Environment.
TToolRun RunTool(const std::vector<std::string>& Arguments, const std::vector<std::string>& Environment = {},
                 int TimeoutMs = 20000);

inline std::ostream& operator<<(std::ostream& Out, const TSize& S) {
  return Out << S.Width << "x" << S.Height;
}

// What the program asked of the compositor for its main window, read from its
// standard error under WAYLAND_DEBUG=client.
struct TSurfaceLog {
  std::vector<TSize> Committed; // the buffers committed to the window's surface, in order
  // The window's own limits, as first asked: a title bar that Qt draws
  // itself is added to them later.
  std::optional<TSize> MinSize, MaxSize;
  std::optional<TSize> Destination;  // the last size the viewport was given, in logical pixels
  std::optional<int> PreferredScale; // the last fractional scale offered, in 120ths
  int MaximiseRequests = 0;          // how often the window asked to be maximised
  std::string Rest;                  // the lines that are not the protocol's
};
TSurfaceLog ReadSurfaceLog(const std::string& StandardError);

// sway 1.10 on its headless backend with one output of Mode ("WIDTHxHEIGHT"
// device pixels) at Scale. sway does not run as root: started by root it runs
// as nobody, in a runtime folder that user owns.
class TSway {
public:
  TSway(const std::string& Mode, double Scale);
  TSway(const TSway&) = delete;
  TSway& operator=(const TSway&) = delete;

  // For the program's WAYLAND_DISPLAY: the socket's full path.
  const std::string& Socket() const { return SocketPath; }
  // swaymsg with these arguments; its output.
  TToolRun Message(const std::vector<std::string>& Arguments);
  // The tree's node of the window of that app id; empty while there is none.
  QJsonObject Window(const std::string& AppId);
  // The output as grim takes it, in device pixels.
  TPixels Screenshot();

private:
  TRuntimeDir Runtime;
  TChildProcess Process;
  std::string SocketPath, IpcPath;
};

// A compositor that shows its output as a window on a private Xvfb and reads
// that server's pointer: the real pointer a test needs for title bars.
class TNestedCompositor {
public:
  enum TKind { Mutter, Weston };
  explicit TNestedCompositor(TKind Kind);
  ~TNestedCompositor();
  TNestedCompositor(const TNestedCompositor&) = delete;
  TNestedCompositor& operator=(const TNestedCompositor&) = delete;

  const std::string& Socket() const { return SocketPath; }
  // The X screen, where the compositor's window shows its output.
  TPixels Screenshot();
  void MoveTo(int X, int Y);
  void Click(int X, int Y, int Times = 1);

private:
  TXServer Server{0, "1024x768"};
  TRuntimeDir Runtime;
  TChildProcess Process;
  std::string SocketPath;
  struct TPointer;
  TPointer* Pointer = nullptr;
};
