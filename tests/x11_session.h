// The real program on a private Xvfb, as a player meets it: key and mouse
// events through the X server (XTEST), pixels read back from the server.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TArea {
  int Left, Top, Width, Height;
};

struct TPixels {
  int Width = 0, Height = 0;
  std::vector<std::uint32_t> Rgb; // 0xRRGGBB, row-major
  std::uint32_t At(int X, int Y) const { return Rgb[static_cast<std::size_t>(Y) * Width + X]; }
};

// A private X server for one test, on a display number it picks itself, with
// a screen of Size ("WIDTHxHEIGHT") and, where Dpi is given, the desktop's
// Xft.dpi resource as a desktop at that density sets it.
class TXServer {
public:
  explicit TXServer(int Dpi = 0, const std::string& Size = "800x600");
  ~TXServer();
  TXServer(const TXServer&) = delete;
  TXServer& operator=(const TXServer&) = delete;
  const std::string& Name() const { return DisplayName; }

private:
  int Pid = -1;
  std::string DisplayName;
};

// Debian's metacity managing the display, started before the program. It
// frames windows with a title bar and answers the clients' requests.
class TWindowManager {
public:
  explicit TWindowManager(const std::string& DisplayName);
  ~TWindowManager();
  TWindowManager(const TWindowManager&) = delete;
  TWindowManager& operator=(const TWindowManager&) = delete;

private:
  int Pid = -1;
};

// A private runtime folder, as a desktop session gives one.
class TRuntimeDir {
public:
  TRuntimeDir();
  ~TRuntimeDir();
  TRuntimeDir(const TRuntimeDir&) = delete;
  TRuntimeDir& operator=(const TRuntimeDir&) = delete;
  const std::string& Path() const { return Folder; }

private:
  std::string Folder;
};

// The program under test, with the test's environment less whatever names a
// display, plus Environment; its standard error is kept.
class TProgram {
public:
  TProgram(const std::string& Path, const std::vector<std::string>& Environment);
  // On the X server DisplayName, with a runtime folder of its own.
  TProgram(const std::string& Path, const std::string& DisplayName);
  ~TProgram();
  TProgram(const TProgram&) = delete;
  TProgram& operator=(const TProgram&) = delete;

  int Pid() const { return ProcessId; }
  // The exit status, once the process has ended within TimeoutMs; a death by
  // a signal is reported as 128 + the signal.
  std::optional<int> WaitForExit(int TimeoutMs);
  // Whether the process, once ended, was ended by a signal (a crash among
  // them) rather than by exiting, whatever status it would have chosen.
  bool EndedBySignal() const { return KilledBy != 0; }
  std::string StandardError() const;

private:
  TRuntimeDir Scratch;
  int ProcessId = -1;
  std::optional<int> ExitStatus;
  int KilledBy = 0;
};

// weston on its headless backend, serving a socket in RuntimeDir, its
// output at the scale Scale.
class TWeston {
public:
  TWeston(const std::string& RuntimeDir, const std::string& Socket, int Scale = 1);
  ~TWeston();
  TWeston(const TWeston&) = delete;
  TWeston& operator=(const TWeston&) = delete;
  void Stop();

private:
  int Pid = -1;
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
  void Key(const char* KeySymName);
  void Click(int X, int Y); // window coordinates
  void RequestClose();      // WM_PROTOCOLS / WM_DELETE_WINDOW, as a window manager sends it

  // The window with its manager's frame (_NET_FRAME_EXTENTS; none without a
  // manager), in screen coordinates.
  TArea Frame();
  // The part of the screen for windows: the manager's _NET_WORKAREA, or the
  // whole screen.
  TArea WorkArea();
  // What the manager offers for the window (_NET_WM_ALLOWED_ACTIONS), by name.
  std::vector<std::string> AllowedActions();
  // Asks the manager to close the window (_NET_CLOSE_WINDOW to the root), as
  // its title bar's close button does.
  void ManagerClose();

private:
  struct TImpl;
  TImpl* Impl;
};

void SleepMs(int Ms);
