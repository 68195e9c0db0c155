// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// Whether the game's own drawing is sharp at a scale factor, judged from the
// window's device pixels. A logical position X of the window lands at device
// pixel round(X * Factor), and a logical 1-px line is the factor's whole part
// (at least 1) device pixels wide everywhere. A blurred picture shows colours the game never
// draws; a line that falls between device pixels comes out wider on one side
// than on another; a block drawn at a fractional offset differs from its
// neighbours.
//
// The window's pixels: its top-left device pixel is the window's logical
// origin, with the menu bar above the client area. Each check gives a line of
// text per fault; none means sharp.
#pragma once

#include "game/game.h"
#include "program_under_test.h"
#include "x11_session.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace sharpness {

inline constexpr std::uint32_t Black = 0x000000, Red = 0xFF0000, Blue = 0x0000FF, Aqua = 0x00FFFF,
                               FormGrey = 0xF0F0F0;
// The bump edge's highlight, dark shadow, shadow and light.
inline constexpr std::uint32_t EdgeColours[] = {0xFFFFFF, 0x696969, 0xA0A0A0, 0xE3E3E3};

// The client area's layout in logical pixels.
struct TBox {
  int Left, Top, Width, Height;
};
inline constexpr TBox Field{6, 6, 203, 403}, Preview{256, 30, 67, 67};
inline constexpr int FieldPitch = 20, PreviewPitch = Preview.Width / PreviewSize;

// The colours drawn in the field and the preview: both backgrounds, their
// border, the blocks and their edges. Block colours are kept as $00BBGGRR.
inline std::set<std::uint32_t> GameColours() {
  std::set<std::uint32_t> Colours(std::begin(EdgeColours), std::end(EdgeColours));
  Colours.insert({Black, Red, Aqua});
  for (int i = 1; i <= ColorCount; ++i) {
    const std::uint32_t C = BlockColors[i];
    Colours.insert(((C & 0xFF) << 16) | (C & 0xFF00) | ((C >> 16) & 0xFF));
  }
  return Colours;
}

inline std::string Hex(std::uint32_t Rgb) {
  std::ostringstream Out;
  Out << '#' << std::hex << std::uppercase;
  Out.width(6);
  Out.fill('0');
  Out << Rgb;
  return Out.str();
}

class TSharpness {
public:
  // The client area's top is found from the field's blue frame, whose top
  // line lies 3 logical pixels into it, as its program lays it out (see
  // ClientStartsOnADeviceRow).
  TSharpness(TPixels Window, double Factor) : P(std::move(Window)), F(Factor) {
    const int X = Device(100);
    for (int Y = 0; Y < P.Height && !Origin; ++Y)
      if (P.At(X, Y) == Blue) {
        if (ClientStartsOnADeviceRow())
          Origin = Y - Device(3);
        for (int Menu = 0; Menu < 200 && !Origin; ++Menu)
          if (Device(Menu + 3) == Y)
            Origin = Menu * F;
      }
    if (Origin && (Row(416) > P.Height || Device(373) > P.Width))
      Origin.reset();
  }

  bool Found() const { return Origin.has_value(); }
  int LineWidth() const { return std::max(1, static_cast<int>(std::floor(F + 1e-6))); }
  int Device(double Logical) const { return static_cast<int>(std::lround(Logical * F)); }
  // The device row where the client area's logical row Logical starts.
  int Row(double Logical) const { return static_cast<int>(std::lround(Origin.value_or(0) + Logical * F)); }
  // Where a drawn area that ends before logical position Logical ends on the
  // device: its last logical pixel's start and one line's width on.
  int End(int Logical) const { return Device(Logical - 1) + LineWidth(); }
  int RowEnd(int Logical) const { return Row(Logical - 1) + LineWidth(); }
  // The device pixel under client position (X, Y), in logical pixels.
  std::uint32_t At(double X, double Y) const { return P.At(Device(X), Row(Y)); }

  // Pixels of the field and the preview in colours the game does not draw.
  std::vector<std::string> ForeignColours() const {
    if (!Found())
      return {NotFound};
    std::vector<std::string> Faults;
    const std::set<std::uint32_t> Allowed = GameColours();
    for (const auto& [Name, Box] : {std::pair{"field", Field}, std::pair{"preview", Preview}}) {
      int Count = 0;
      std::ostringstream First;
      for (int Y = Row(Box.Top); Y < RowEnd(Box.Top + Box.Height); ++Y)
        for (int X = Device(Box.Left); X < End(Box.Left + Box.Width); ++X)
          if (!Allowed.contains(P.At(X, Y)) && Count++ < 3)
            First << " " << Hex(P.At(X, Y)) << " at (" << X << ", " << Y << ")";
      if (Count > 0)
        Faults.push_back(std::string(Name) + ": " + std::to_string(Count) + " pixels in foreign colours," +
                         First.str());
    }
    return Faults;
  }

  // The occupied cells of the field, row by row; a cell is occupied where its
  // middle is not the background.
  std::vector<std::pair<int, int>> FieldCells() const {
    return Cells(Field, FieldPitch, RowCount, ColCount, Black);
  }
  std::vector<std::pair<int, int>> PreviewCells() const {
    return Cells(Preview, PreviewPitch, PreviewSize, PreviewSize, Aqua);
  }

  // Every occupied cell of the field, and of the preview, pixel for pixel the
  // same as the first. A block is one pixel wider than the pitch and the next
  // block overlaps its right and bottom edges: a pitch square from its
  // top-left is all its own.
  std::vector<std::string> UnequalCells() const {
    if (!Found())
      return {NotFound};
    std::vector<std::string> Faults;
    Compare("field", Field, FieldPitch, FieldCells(), Faults);
    Compare("preview", Preview, PreviewPitch, PreviewCells(), Faults);
    return Faults;
  }

  // The frames' blue lines and the field's and preview's red borders: along
  // each, across a strip that holds the line and form grey only, the line is
  // one run of LineWidth() device pixels and the rest is grey.
  std::vector<std::string> UnevenLines() const {
    struct TLine {
      const char* Name;
      std::uint32_t Colour;
      bool Vertical;
      int AcrossFrom, AcrossTo, AlongFrom, AlongTo; // logical, the ends exclusive
    };
    static constexpr TLine Lines[] = {
        {"field frame, left", Blue, true, 0, 6, 4, 411},
        {"field frame, right", Blue, true, 209, 215, 4, 411},
        {"field frame, top", Blue, false, 0, 6, 3, 212},
        {"field frame, bottom", Blue, false, 409, 416, 3, 212},
        {"panel frame, left", Blue, true, 213, 220, 4, 411},
        {"panel frame, right", Blue, true, 366, 373, 4, 411},
        {"panel frame, top", Blue, false, 0, 6, 216, 368},
        {"panel frame, bottom", Blue, false, 409, 416, 216, 368},
        {"field border, left", Red, true, 3, 7, 7, 408},
        {"field border, right", Red, true, 208, 212, 7, 408},
        {"field border, top", Red, false, 4, 7, 7, 208},
        {"field border, bottom", Red, false, 408, 411, 7, 208},
        {"preview border, left", Red, true, 250, 257, 31, 96},
        {"preview border, right", Red, true, 322, 330, 31, 96},
        {"preview border, top", Red, false, 28, 31, 257, 322},
        {"preview border, bottom", Red, false, 96, 104, 257, 322},
    };
    if (!Found())
      return {NotFound};
    std::vector<std::string> Faults;
    for (const TLine& Line : Lines) {
      std::set<int> Widths;
      std::string Stray;
      for (int Along = Along0(Line.Vertical, Line.AlongFrom); Along < Along0(Line.Vertical, Line.AlongTo);
           ++Along) {
        int First = -1, Last = -1, Count = 0;
        for (int Across = Across0(Line.Vertical, Line.AcrossFrom);
             Across < Across0(Line.Vertical, Line.AcrossTo - 1) + LineWidth(); ++Across) {
          const std::uint32_t Pixel = Line.Vertical ? P.At(Across, Along) : P.At(Along, Across);
          if (Pixel == Line.Colour) {
            First = First < 0 ? Across : First;
            Last = Across;
            ++Count;
          } else if (Pixel != FormGrey && Stray.empty()) {
            Stray = ", " + Hex(Pixel) + " beside it at device " + std::to_string(Across) + " across, " +
                    std::to_string(Along) + " along";
          }
        }
        // A run with a gap in it counts as no width at all.
        Widths.insert(Count > 0 && Last - First + 1 == Count ? Count : 0);
      }
      if (Widths != std::set<int>{LineWidth()} || !Stray.empty()) {
        std::string Seen;
        for (int W : Widths)
          Seen += " " + std::to_string(W);
        Faults.push_back(std::string(Line.Name) + ": widths" + Seen + " (want " +
                         std::to_string(LineWidth()) + ")" + Stray);
      }
    }
    return Faults;
  }

private:
  static constexpr const char* NotFound = "no blue frame of the field at this factor";

  // Device coordinates of a logical coordinate across or along a line: y is
  // the client area's, x the window's.
  int Across0(bool Vertical, int Logical) const { return Vertical ? Device(Logical) : Row(Logical); }
  int Along0(bool Vertical, int Logical) const { return Vertical ? Row(Logical) : Device(Logical); }

  std::vector<std::pair<int, int>> Cells(const TBox& Box, int Pitch, int Rows, int Cols,
                                         std::uint32_t Background) const {
    std::vector<std::pair<int, int>> Occupied;
    if (!Found())
      return Occupied;
    for (int Row = 0; Row < Rows; ++Row)
      for (int Col = 0; Col < Cols; ++Col)
        if (At(Box.Left + Col * Pitch + Pitch / 2 + 1, Box.Top + Row * Pitch + Pitch / 2 + 1) != Background)
          Occupied.emplace_back(Row, Col);
    return Occupied;
  }

  void Compare(const char* Name, const TBox& Box, int Pitch, const std::vector<std::pair<int, int>>& Occupied,
               std::vector<std::string>& Faults) const {
    const auto Square = [&](std::pair<int, int> Cell) {
      const int X0 = Device(Box.Left + Cell.second * Pitch + 1),
                X1 = Device(Box.Left + Cell.second * Pitch + 1 + Pitch);
      const int Y0 = Row(Box.Top + Cell.first * Pitch + 1),
                Y1 = Row(Box.Top + Cell.first * Pitch + 1 + Pitch);
      TPixels S;
      S.Width = X1 - X0;
      S.Height = Y1 - Y0;
      for (int Y = Y0; Y < Y1; ++Y)
        for (int X = X0; X < X1; ++X)
          S.Rgb.push_back(P.At(X, Y));
      return S;
    };
    if (Occupied.empty())
      return;
    const TPixels First = Square(Occupied.front());
    for (std::size_t i = 1; i < Occupied.size(); ++i) {
      const TPixels Other = Square(Occupied[i]);
      if (Other.Width != First.Width || Other.Height != First.Height || Other.Rgb != First.Rgb) {
        std::size_t Differ = 0;
        for (std::size_t k = 0; k < std::min(Other.Rgb.size(), First.Rgb.size()); ++k)
          Differ += Other.Rgb[k] != First.Rgb[k];
        Faults.push_back(std::string(Name) + " cell (" + std::to_string(Occupied[i].first) + ", " +
                         std::to_string(Occupied[i].second) + "): " + std::to_string(Other.Width) + " x " +
                         std::to_string(Other.Height) + ", " + std::to_string(Differ) +
                         " pixels unlike cell (" + std::to_string(Occupied.front().first) + ", " +
                         std::to_string(Occupied.front().second) + ")");
      }
    }
  }

  TPixels P;
  double F;
  std::optional<double> Origin; // the client area's top, in device pixels
};

} // namespace sharpness
