// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// What every backend draws alike: the device-pixel grid, the bump edge on
// it, rectangles, and the brushes a paint uses. The fills land on the null
// backend, which records them.
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/null/native.h"
#include "platform/shared/brushes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr TColor Highlight = 0xFFFFFF, DarkShadow = 0x696969, Shadow = 0xA0A0A0, Light = 0xE3E3E3;

// A surface of device pixels: what the recorded fills cover, in order, over
// a background of its own.
class TSurface {
public:
  static constexpr TColor Background = 0x123456;
  TSurface(int Width, int Height)
      : Width(Width), Height(Height), Pixels(static_cast<std::size_t>(Width * Height), Background) {
    ForgetRecorded();
  }
  // A context whose fills the surface takes in once they are drawn.
  TDeviceContext Context(const TDeviceGrid& Grid) { return TDeviceContext{&Painter, Grid}; }
  TColor At(int X, int Y) {
    Take();
    return Pixels[static_cast<std::size_t>(Y * Width + X)];
  }
  const std::vector<TColor>& All() {
    Take();
    return Pixels;
  }

private:
  void Take() {
    for (const TNullFill& Fill : Recorded().Fills)
      for (int Y = std::max(0, Fill.Device.Top); Y < std::min(Height, Fill.Device.Bottom); ++Y)
        for (int X = std::max(0, Fill.Device.Left); X < std::min(Width, Fill.Device.Right); ++X)
          Pixels[static_cast<std::size_t>(Y * Width + X)] = Fill.Color;
    Recorded().Fills.clear();
  }
  int Width, Height;
  std::vector<TColor> Pixels;
  TNativePainter Painter{Recorded()};
};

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

// A repaint of neighbouring areas reaches every device pixel once: an area's
// cover starts where its first pixel starts and ends where the pixel past it
// starts, however wide a line is.
TEST(DeviceGridTest, TheCoversOfNeighbouringAreasMeetWithoutAGapOrAnOverlap) {
  for (const double Factor : Factors)
    for (const double Origin : {0.0, 6 * Factor, 27.5}) {
      const TDeviceGrid Grid(Factor, Factor, Origin, Origin);
      const auto Start = [&](int X) { return Grid.Map(TRect{X, X, X + 1, X + 1}).Left; };
      for (int X = 0; X < 400; ++X)
        ASSERT_EQ(Grid.Cover(TRect{X, X, X + 1, X + 1}),
                  (TRect{Start(X), Start(X), Start(X + 1), Start(X + 1)}))
            << "pixel " << X << ", factor " << Factor;
      EXPECT_EQ(Grid.Cover(TRect{3, 5, 11, 18}), (TRect{Start(3), Start(5), Start(11), Start(18)})) << Factor;
    }
}

// A label with a background of its own paints all its area's device pixels,
// up to where the pixel past it starts, and its text is drawn inside that,
// in its font.
TEST(LabelPaintTest, TheBackgroundAndTheTextCoverTheLabelsWholeArea) {
  TForm Form;
  TLabel& Label = *Form.Make<TLabel>();
  Label.SetAutoSize(false);
  Label.SetBounds(0, 0, 11, 7);
  Label.SetColor(0x00FF00);
  Label.SetCaption("0");
  Label.SetFont(TFont{"Verdana", 20, true, 0x0000FF});
  for (const double Factor : Factors) {
    const double Origin = 6 * Factor + 0.5 * (Factor - std::floor(Factor));
    TSurface Surface(200, 200);
    TDeviceContext Dc = Surface.Context(TDeviceGrid(Factor, Factor, Origin, Origin));
    PaintControl(Label, Dc);
    const auto Device = [&](int Logical) { return static_cast<int>(std::lround(Origin + Logical * Factor)); };
    const TRect Area{Device(0), Device(0), Device(11), Device(7)};
    ASSERT_EQ(Recorded().Texts.size(), 1u) << Factor;
    const TNullText& Text = Recorded().Texts[0];
    EXPECT_EQ(Text.Device, Area) << "the text's area at factor " << Factor;
    EXPECT_EQ(Text.Caption, "0");
    EXPECT_EQ(std::make_tuple(Text.Font.PixelHeight, Text.Font.Bold, Text.Font.Color),
              std::make_tuple(20, true, 0x0000FFu))
        << "the label's own font";
    for (int Y = Area.Top - 1; Y <= Area.Bottom; ++Y)
      for (int X = Area.Left - 1; X <= Area.Right; ++X) {
        const bool Inside = X >= Area.Left && X < Area.Right && Y >= Area.Top && Y < Area.Bottom;
        ASSERT_EQ(Surface.At(X, Y), Inside ? 0x00FF00 : TSurface::Background)
            << "device pixel " << X << ", " << Y << " at factor " << Factor;
      }
  }
}

// The rings of a bump edge drawn on Surface at Device: for each ring, the
// widths of its four sides and the colour of each side, or what is wrong.
std::string EdgeDefects(TSurface& Surface, const TRect& D, int Line) {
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
  if (Surface.At(D.Left + 2 * Line, D.Top + 2 * Line) != TSurface::Background)
    Defects << "the rings are wider than two lines; ";
  return Defects.str();
}

TEST(BumpEdgeTest, TwoRingsOfOneLineWidthAllRoundAndEveryCellAlikeAtEveryFactor) {
  for (const double Factor : Factors) {
    const double Origin = 6 * Factor + 0.5 * (Factor - std::floor(Factor));
    TSurface Surface(static_cast<int>(std::ceil(240 * Factor)), static_cast<int>(std::ceil(60 * Factor)));
    TDeviceContext Dc = Surface.Context(TDeviceGrid(Factor, Factor, Origin, Origin));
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
  TSurface Surface(40, 40);
  TDeviceContext Dc = Surface.Context(TDeviceGrid());
  TRect Cell{1, 1, 22, 22};
  EXPECT_FALSE(DrawEdge(nullptr, Cell, EDGE_BUMP, BF_RECT));
  EXPECT_FALSE(DrawEdge(&Dc, Cell, BDR_RAISEDOUTER, BF_RECT));
  EXPECT_FALSE(DrawEdge(&Dc, Cell, EDGE_BUMP, BF_LEFT | BF_TOP));
  TRect Empty{5, 5, 5, 9};
  EXPECT_FALSE(DrawEdge(&Dc, Empty, EDGE_BUMP, BF_RECT));
  for (const TColor Pixel : Surface.All())
    ASSERT_EQ(Pixel, TSurface::Background) << "a refused edge drew";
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

// The drawing code holds brushes by reference, two at once for a bump edge,
// while it asks for more: one handed out stays good however many colours are
// made after it, and each colour is made once. Under the asan preset a brush
// that has moved is a read after free.
TEST(BrushCacheTest, ABrushStaysGoodWhileAHundredMoreColoursAreMade) {
  TBrushCache<std::string> Brushes;
  int Made = 0;
  auto Make = [&](TColor Color) {
    ++Made;
    return "brush " + std::to_string(Color);
  };
  const std::string& First = Brushes.Of(0x123456, Make);
  for (TColor Color = 0; Color < 100; ++Color)
    Brushes.Of(0x654300 + Color, Make);
  EXPECT_EQ(First, "brush " + std::to_string(0x123456));
  EXPECT_EQ(&Brushes.Of(0x123456, Make), &First) << "one brush for one colour";
  EXPECT_EQ(Made, 101);
}

} // namespace
