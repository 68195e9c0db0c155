// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// Reading the game's window from its pixels: the field's cells, the labels'
// pictures, the menu bar's captions. Coordinates are the client area's, in
// logical pixels; at factor f each is read at the device pixel where it
// starts, round(X * f) for logical window position X across, and down from
// where the client area starts as its program lays it out (see
// ClientStartsOnADeviceRow).
#pragma once

#include "game/game.h"
#include "program_under_test.h"
#include "x11_session.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <optional>
#include <set>
#include <utility>
#include <vector>

inline constexpr int ClientHeight = 416;
inline constexpr int FieldLeft = 6, FieldTop = 6, Pitch = 20;
inline constexpr int Patience = 15000; // ms: the machines are shared and may be loaded
// A start can take longer: under Wine, whose server starts again for each
// program, a loaded machine was seen to take more than Patience.
inline constexpr int StartPatience = 60000;

inline constexpr TArea ScoreLabel{248, 136, 87, 20}, RowsLabel{248, 187, 87, 20},
    LevelLabel{248, 240, 87, 20};
inline constexpr TArea NoticeLabel{257, 283, 90, 16};

using TCell = std::pair<int, int>; // row, column
using TCells = std::set<TCell>;

inline TCells Shifted(const TCells& Cells, int Rows, int Cols) {
  TCells Result;
  for (const auto& [Row, Col] : Cells)
    Result.insert({Row + Rows, Col + Cols});
  return Result;
}

inline int MinCol(const TCells& C) {
  return std::min_element(C.begin(), C.end(), [](auto& a, auto& b) { return a.second < b.second; })->second;
}
inline int MaxCol(const TCells& C) {
  return std::max_element(C.begin(), C.end(), [](auto& a, auto& b) { return a.second < b.second; })->second;
}
inline int MinRow(const TCells& C) { return C.begin()->first; }
inline int MaxRow(const TCells& C) { return C.rbegin()->first; }

class TScreen {
public:
  explicit TScreen(TPixels P, double Factor = 1)
      : P(std::move(P)), Factor(Factor), Origin(FindClientStart()),
        Top(static_cast<int>(std::lround(Origin))) {}

  // Whether this is a capture of the whole window. One of a window that has
  // gone is not, and every reading of it finds nothing: no cells, no text.
  bool Valid() const { return P.Width >= DeviceOf(373) - 1 && Top >= 0; }
  std::uint32_t At(int X, int Y) const { return P.At(DeviceOf(X), RowOf(Y)); } // client coordinates
  // A device pixel, in the client area's device coordinates.
  std::uint32_t Device(int X, int Y) const { return P.At(X, Top + Y); }
  // The device row, in those coordinates, where the client area's logical row Y starts.
  int DeviceRow(int Y) const { return RowOf(Y) - Top; }

  TCells Occupied() const {
    TCells Cells;
    if (!Valid())
      return Cells;
    for (int Row = 0; Row < RowCount; ++Row)
      for (int Col = 0; Col < ColCount; ++Col)
        if (At(FieldLeft + Col * Pitch + 11, FieldTop + Row * Pitch + 11) != 0x000000)
          Cells.insert({Row, Col});
    return Cells;
  }
  bool FieldFramed() const {
    return At(FieldLeft, FieldTop + 200) == 0xFF0000 && At(FieldLeft + 202, FieldTop + 200) == 0xFF0000 &&
           At(FieldLeft + 1, FieldTop + 1) == 0x000000;
  }
  std::vector<std::uint32_t> Picture(const TArea& A) const {
    std::vector<std::uint32_t> Pixels;
    for (int y = A.Top; y < A.Top + A.Height; ++y)
      for (int x = A.Left; x < A.Left + A.Width; ++x)
        Pixels.push_back(At(x, y));
    return Pixels;
  }
  bool HasText(const TArea& A) const {
    if (!Valid())
      return false;
    for (std::uint32_t Pixel : Picture(A))
      if (((Pixel >> 16) & 0xFF) < 0x80 && ((Pixel >> 8) & 0xFF) < 0x80 && (Pixel & 0xFF) < 0x80)
        return true;
    return false;
  }
  // The horizontal middles of the menu bar's captions, left to right, in
  // window coordinates.
  std::vector<int> MenuItems() const {
    std::vector<int> Middles;
    int Start = -1, LastDark = -10;
    // A window manager may make the window a device pixel wider than drawn.
    for (int x = 0; x < std::min(P.Width, DeviceOf(373)); ++x) {
      bool Dark = false;
      for (int y = 0; y < Top; ++y)
        Dark = Dark || (P.At(x, y) & 0xFF) < 0x70;
      if (Dark) {
        if (x - LastDark > 8) {
          if (Start >= 0)
            Middles.push_back((Start + LastDark) / 2);
          Start = x;
        }
        LastDark = x;
      }
    }
    if (Start >= 0)
      Middles.push_back((Start + LastDark) / 2);
    return Middles;
  }
  int MenuBarMiddle() const { return Top / 2; }
  int MenuBarHeight() const { return Top; }
  // The whole capture's size in device pixels, the menu bar's rows included.
  int Width() const { return P.Width; }
  int Height() const { return P.Height; }

private:
  int DeviceOf(int Logical) const { return static_cast<int>(std::lround(Logical * Factor)); }
  int RowOf(int Y) const { return static_cast<int>(std::lround(Origin + Y * Factor)); }
  // Where the field's blue frame shows, its top line is 3 logical pixels into
  // the client area. Before the first paint, and where a window manager gives
  // the window a device pixel more than its height, the height alone tells no
  // better than within a pixel. In device pixels; a menu bar a whole number
  // of logical pixels high.
  double FindClientStart() const {
    const int Guess = static_cast<int>(std::lround(P.Height / Factor)) - ClientHeight;
    const double ByHeight = ClientStartsOnADeviceRow() ? P.Height - DeviceOf(ClientHeight) : Guess * Factor;
    if (P.Width <= DeviceOf(100))
      return ByHeight;
    for (int Y = 0; Y < P.Height; ++Y)
      if (P.At(DeviceOf(100), Y) == 0x0000FF) {
        if (ClientStartsOnADeviceRow())
          return Y - DeviceOf(3);
        for (int Menu = 0; Menu <= Guess + 1; ++Menu)
          if (DeviceOf(Menu + 3) == Y)
            return Menu * Factor;
        break;
      }
    return ByHeight;
  }

  TPixels P;
  double Factor;
  double Origin; // where the client area starts, in device pixels
  int Top;       // the menu bar's height, in device pixels
};

// The window is viewable before its first paint has reached the screen: waits
// at most TimeoutMs until the field is framed and the menu bar shows its two
// items, and returns that capture.
template <typename W>
std::optional<TScreen> WaitForFirstPaint(W& Window, double Factor = 1, int TimeoutMs = Patience) {
  std::optional<TScreen> Painted;
  WaitUntil(TimeoutMs, [&] {
    TScreen Screen(Window.Capture(), Factor);
    if (Screen.Valid() && Screen.FieldFramed() && Screen.MenuItems().size() == 2)
      Painted = Screen;
    return Painted.has_value();
  });
  return Painted;
}

// Drops piece after piece until "Spielende" shows, at most TimeoutMs; whether
// it did. A window that goes meanwhile ends the game unseen.
//
// Twenty Downs at a time, and the next twenty once the window has shown some
// of them taken, or after a quarter of a second: a player who watches the
// piece fall. Not a stream without a pause, which no keyboard gives, and
// which holds a program whose toolkit turns every waiting X event into a
// message before it hands one on: Wine's X driver does, and the game under it
// waited for its next message as long as the stream went on.
template <typename W> bool PlayUntilGameOver(W& Window, double Factor = 1, int TimeoutMs = 4 * Patience) {
  constexpr auto UnseenPatience = std::chrono::milliseconds(250);
  bool Over = false, Gone = false;
  std::vector<std::uint32_t> SentOn; // the picture the last Downs were sent on
  auto SentAt = std::chrono::steady_clock::now();
  WaitUntil(TimeoutMs, [&] {
    TPixels Pixels = Window.Capture();
    const TScreen Screen(Pixels, Factor);
    Gone = !Screen.Valid();
    Over = Screen.HasText(NoticeLabel);
    if (Over || Gone)
      return true;
    if (Pixels.Rgb == SentOn && std::chrono::steady_clock::now() - SentAt < UnseenPatience)
      return false;
    for (int i = 0; i < 20; ++i)
      Window.Key("Down");
    SentOn = std::move(Pixels.Rgb);
    SentAt = std::chrono::steady_clock::now();
    return false;
  });
  return Over;
}
