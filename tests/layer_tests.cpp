// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// What every backend of the window layer draws and scales alike, on no
// toolkit: the device-pixel grid, the bump edge on it, the scale factor asked
// for, the factor at which the window fits a screen, and the menu's access
// keys.
#include "platform/controls.h"
#include "platform/graphics.h"
#include "platform/scaling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// A surface of device pixels that the fills land on.
struct TNativePainter {
  TNativePainter(int Width, int Height)
      : Width(Width), Height(Height), Pixels(static_cast<std::size_t>(Width * Height), Background) {}
  static constexpr TColor Background = 0x123456;
  TColor At(int X, int Y) const { return Pixels[static_cast<std::size_t>(Y * Width + X)]; }
  int Width, Height;
  std::vector<TColor> Pixels;
};

void FillDeviceRect(TDeviceContext& Dc, const TRect& Device, TColor Color) {
  TNativePainter& Surface = *Dc.Painter;
  for (int Y = std::max(0, Device.Top); Y < std::min(Surface.Height, Device.Bottom); ++Y)
    for (int X = std::max(0, Device.Left); X < std::min(Surface.Width, Device.Right); ++X)
      Surface.Pixels[static_cast<std::size_t>(Y * Surface.Width + X)] = Color;
}

namespace {

constexpr TColor Highlight = 0xFFFFFF, DarkShadow = 0x696969, Shadow = 0xA0A0A0, Light = 0xE3E3E3;

// The factors the desktops offer, with the offsets a paint box has in its
// window at them (the menu bar's height makes some fractional).
const double Factors[] = {1, 1.25, 1.5, 1.75, 2, 3};

TEST(DeviceGridTest, LinesAreTheFactorsWholePartWideAndNeighboursNeverCoverEachOther) {
  for (const double Factor : Factors)
    for (const double Origin : {0.0, 6 * Factor, 27.5}) {
      const TDeviceGrid Grid(Factor, Factor, Origin, Origin);
      EXPECT_EQ(Grid.Line(), std::max(1, static_cast<int>(std::floor(Factor)))) << Factor;
      for (int X = 0; X < 400; ++X) {
        const TRect Pixel = Grid.Map(TRect{X, X, X + 1, X + 1});
        const TRect Next = Grid.Map(TRect{X + 1, X + 1, X + 2, X + 2});
        ASSERT_EQ(Pixel.Width(), Grid.Line()) << "a one-pixel line at " << X << ", factor " << Factor;
        ASSERT_GE(Next.Left - Pixel.Left, Grid.Line())
            << "overlapping lines at " << X << ", factor " << Factor;
        ASSERT_EQ(Pixel.Left, std::lround(Origin + X * Factor)) << X << ", factor " << Factor;
      }
    }
}

// A factor computed from a density or a scale may arrive a hair below the
// whole number it stands for: its lines are that number wide all the same.
TEST(DeviceGridTest, AFactorAHairBelowAWholeOneDrawsItsLines) {
  for (const double Whole : {1.0, 2.0, 3.0}) {
    const TDeviceGrid Grid(Whole - 1e-9, Whole - 1e-9, 0, 0);
    EXPECT_EQ(Grid.Line(), static_cast<int>(Whole)) << Whole;
  }
  EXPECT_EQ(TDeviceGrid(1.99, 1.99, 0, 0).Line(), 1) << "a factor well below 2";
}

TEST(DeviceGridTest, AtAWholeFactorEveryLogicalPixelIsASquareOfThatSide) {
  const TDeviceGrid Grid(2, 2, 12, 12);
  EXPECT_EQ(Grid.Map(TRect{1, 1, 22, 22}), (TRect{14, 14, 56, 56}));
  EXPECT_EQ(Grid.Map(TRect{0, 0, 203, 403}), (TRect{12, 12, 418, 818}));
}

// The rings of a bump edge drawn on Surface at Device: for each ring, the
// widths of its four sides and the colour of each side, or what is wrong.
std::string EdgeDefects(const TNativePainter& Surface, const TRect& D, int Line) {
  std::ostringstream Defects;
  const struct {
    int Inset;
    TColor TopLeft, BottomRight;
  } Rings[] = {{0, Highlight, DarkShadow}, {Line, Shadow, Light}};
  for (const auto& Ring : Rings)
    for (int Step = 0; Step < Line; ++Step) {
      const int In = Ring.Inset + Step;
      const int MidX = (D.Left + D.Right) / 2, MidY = (D.Top + D.Bottom) / 2;
      const struct {
        int X, Y;
        TColor Want;
        const char* Side;
      } Probes[] = {{MidX, D.Top + In, Ring.TopLeft, "top"},
                    {D.Left + In, MidY, Ring.TopLeft, "left"},
                    {MidX, D.Bottom - 1 - In, Ring.BottomRight, "bottom"},
                    {D.Right - 1 - In, MidY, Ring.BottomRight, "right"}};
      for (const auto& P : Probes)
        if (Surface.At(P.X, P.Y) != P.Want)
          Defects << P.Side << " line " << In << " is " << std::hex << Surface.At(P.X, P.Y) << std::dec
                  << "; ";
    }
  // Right inside the rings the block's own fill shows.
  if (Surface.At(D.Left + 2 * Line, D.Top + 2 * Line) != TNativePainter::Background)
    Defects << "the rings are wider than two lines; ";
  return Defects.str();
}

TEST(BumpEdgeTest, TwoRingsOfOneLineWidthAllRoundAndEveryCellAlikeAtEveryFactor) {
  for (const double Factor : Factors) {
    const double Origin = 6 * Factor + 0.5 * (Factor - std::floor(Factor));
    TNativePainter Surface(static_cast<int>(std::ceil(240 * Factor)),
                           static_cast<int>(std::ceil(60 * Factor)));
    TDeviceContext Dc{&Surface, TDeviceGrid(Factor, Factor, Origin, Origin)};
    std::set<std::vector<TColor>> Looks;
    for (int Col = 0; Col < 10; ++Col) {
      TRect Cell{Col * 20 + 1, 1, Col * 20 + 22, 22};
      ASSERT_TRUE(DrawEdge(&Dc, Cell, EDGE_BUMP, BF_RECT | BF_SOFT));
      const TRect D = Dc.Grid.Map(Cell);
      EXPECT_EQ(EdgeDefects(Surface, D, Dc.Grid.Line()), "") << "cell " << Col << " at factor " << Factor;
      std::vector<TColor> Look;
      for (int Y = D.Top; Y < D.Bottom; ++Y)
        for (int X = D.Left; X < D.Right; ++X)
          Look.push_back(Surface.At(X, Y));
      Looks.insert(Look);
    }
    EXPECT_EQ(Looks.size(), 1u) << "blocks that differ at factor " << Factor;
  }
}

TEST(BumpEdgeTest, OnlyTheBumpAllRoundIsDrawnAndNothingWithoutAContext) {
  TNativePainter Surface(40, 40);
  TDeviceContext Dc{&Surface, TDeviceGrid()};
  TRect Cell{1, 1, 22, 22};
  EXPECT_FALSE(DrawEdge(nullptr, Cell, EDGE_BUMP, BF_RECT));
  EXPECT_FALSE(DrawEdge(&Dc, Cell, BDR_RAISEDOUTER, BF_RECT));
  EXPECT_FALSE(DrawEdge(&Dc, Cell, EDGE_BUMP, BF_LEFT | BF_TOP));
  TRect Empty{5, 5, 5, 9};
  EXPECT_FALSE(DrawEdge(&Dc, Empty, EDGE_BUMP, BF_RECT));
  for (const TColor Pixel : Surface.Pixels)
    ASSERT_EQ(Pixel, TNativePainter::Background) << "a refused edge drew";
}

TEST(RectTest, AnEmptyRectangleAddsNothingToAUnion) {
  const TRect Marker{-1, -1, -1, -1}, Cell{1, 1, 22, 22}, Other{181, 381, 202, 402};
  TRect U;
  SetRectEmpty(U);
  EXPECT_FALSE(UnionRect(U, U, Marker));
  EXPECT_EQ(U, TRect{});
  EXPECT_TRUE(UnionRect(U, U, Cell));
  EXPECT_EQ(U, Cell);
  EXPECT_TRUE(UnionRect(U, Other, U));
  EXPECT_EQ(U, (TRect{1, 1, 202, 402}));
  OffsetRect(U, 6, 6);
  EXPECT_EQ(U, (TRect{7, 7, 208, 408}));
}

// A scale factor asked for in the environment is taken only as a positive
// finite number up to the largest any screen can show the window at.
TEST(ScaleFactorTest, OnlyAPositiveFiniteFactorUpToTheLargestIsTaken) {
  struct TCase {
    const char* Text;
    std::optional<double> Factor;
  };
  const TCase Cases[] = {{"1.5", 1.5},           {"2", 2.0},
                         {"0.75", 0.75},         {"8", 8.0},
                         {"", std::nullopt},     {"abc", std::nullopt},
                         {"0", std::nullopt},    {"-2", std::nullopt},
                         {"inf", std::nullopt},  {"nan", std::nullopt},
                         {"1e10", std::nullopt}, {"8.01", std::nullopt},
                         {"1.5x", std::nullopt}, {"1e-320", std::nullopt}};
  for (const TCase& C : Cases)
    EXPECT_EQ(ParseScaleFactor(C.Text), C.Factor) << '"' << C.Text << '"';
}

// The window below its menu bar, in logical pixels, on screens' work areas in
// device pixels, bare and under a title bar 37 device pixels high.
TEST(FitTest, TheLargestQuarterStepThatFitsAndNeverLessThanOne) {
  constexpr TSize Window{373, 437};
  constexpr TFrameExtents Bare{}, Titled{0, 0, 37, 0};
  struct TCase {
    double Factor;
    TSize Area;
    TFrameExtents Frame;
    std::optional<double> Want;
  } Cases[] = {
      {1.5, {1366, 768}, Titled, std::nullopt}, // 560 x 656 and the title fit
      {2, {1280, 800}, Bare, 1.75},             // 874 rows do not; 765 do
      {2, {1280, 800}, Titled, 1.5},            // 765 + 37 do not; 656 + 37 do
      {2, {800, 400}, Titled, 1.0},             // nothing fits: the title stays in reach
      {1, {800, 400}, Titled, std::nullopt},    // never larger than asked for
      {1.3, {1024, 560}, Bare, 1.25},           // a factor between the steps
      {2, {746, 874}, Bare, std::nullopt},      // exactly the window's size: it fits
      {2, {746, 911}, Titled, std::nullopt},    // and with its title bar
      {2, {745, 874}, Bare, 1.75},              // a pixel too narrow
      {2, {746, 873}, Bare, 1.75},              // a pixel too low
  };
  for (const TCase& C : Cases)
    EXPECT_EQ(FactorToFit(C.Factor, Window, C.Area, C.Frame), C.Want)
        << C.Factor << " on " << C.Area.Width << " x " << C.Area.Height << ", title " << C.Frame.Top;
}

// On a work area away from the screen's corner: centred where the frame
// fits, at the area's left or top edge where it does not; and a frame that
// runs past the area moved back, its left and top edges first.
TEST(PlacementTest, TheFrameIsCentredOnTheWorkAreaOrKeptAtItsEdges) {
  const TRect Area{100, 80, 400, 380};
  struct TCentred {
    TSize Frame;
    TRect Want;
  } Centred[] = {
      {{100, 50}, {200, 205, 300, 255}},
      {{373, 437}, {100, 80, 473, 517}},  // larger both ways
      {{373, 100}, {100, 180, 473, 280}}, // wider only
      {{300, 300}, {100, 80, 400, 380}},  // exactly the area
  };
  for (const TCentred& C : Centred)
    EXPECT_EQ(FrameCentredOn(Area, C.Frame), C.Want) << C.Frame.Width << "x" << C.Frame.Height;
  struct TKept {
    TRect Frame, Want;
  } Kept[] = {
      {{150, 100, 250, 200}, {150, 100, 250, 200}}, // inside: stays
      {{350, 350, 450, 450}, {300, 280, 400, 380}}, // past the right and bottom
      {{50, 20, 150, 120}, {100, 80, 200, 180}},    // past the left and top
      {{0, 0, 500, 500}, {100, 80, 600, 580}},      // larger than the area
  };
  for (const TKept& K : Kept)
    EXPECT_EQ(FrameKeptOn(Area, K.Frame), K.Want) << K.Frame.Left << "," << K.Frame.Top;
}

// Each item takes the first letter or digit no item before it has, which
// Alt then chooses; the caption's own '&' is text.
TEST(AccessKeyTest, EachItemTakesItsFirstFreeLetter) {
  struct TCase {
    std::vector<const char*> Captions, Want;
  } Cases[] = {
      {{"Ende", "Neustart"}, {"&Ende", "&Neustart"}},
      {{"Ende", "eins", "Eis"}, {"&Ende", "e&ins", "Ei&s"}},
      {{"Über", "Ü"}, {"Ü&ber", "Ü"}},    // no key outside ASCII
      {{"A & B", "-"}, {"&A && B", "-"}}, // no key: the caption as it is
      {{"2 Spieler"}, {"&2 Spieler"}},
  };
  for (const TCase& C : Cases) {
    std::string Taken;
    for (std::size_t I = 0; I < C.Captions.size(); ++I)
      EXPECT_EQ(MarkAccessKey(C.Captions[I], Taken), C.Want[I]) << C.Captions[I];
  }
}

} // namespace
