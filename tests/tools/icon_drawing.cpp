// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// The icon generator's rasteriser beside Qt's raster painter: the same
// polygons with the same brushes and pens give the same premultiplied bytes.
#include "icon_drawing.h"

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygonF>

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>

namespace {

QPolygonF ToQPolygon(const TPolygon& Polygon) {
  QPolygonF Result;
  for (const TPoint& P : Polygon)
    Result << QPointF(P.X, P.Y);
  return Result;
}

QColor ToQColor(TColour Colour) { return QColor(Colour.R, Colour.G, Colour.B); }

// A picture both draw on: transparent on the left, a colour on the right,
// so that every edge is blended over nothing and over something.
constexpr int Side = 24;
constexpr TColour Ground{30, 144, 255};

TImage Ours() {
  TImage Image(Side, {0, 0, 0}, 0);
  TRegion Right(TPolygon{{Side / 2.0, 0}, {Side, 0}, {Side, Side}, {Side / 2.0, Side}});
  Fill(Image, Right, Ground);
  return Image;
}

QImage Theirs() {
  QImage Image(Side, Side, QImage::Format_ARGB32_Premultiplied);
  Image.fill(Qt::transparent);
  QPainter(&Image).fillRect(QRectF(Side / 2.0, 0, Side / 2.0, Side), ToQColor(Ground));
  return Image;
}

// Where the two differ, the first few places and values.
std::string Differences(const TImage& Mine, const QImage& Painted) {
  std::ostringstream Out;
  int Count = 0;
  for (int y = 0; y < Mine.Height; ++y)
    for (int x = 0; x < Mine.Width; ++x) {
      const QRgb Q = Painted.pixel(x, y);
      const std::uint8_t* M = &Mine.Rgba[(static_cast<std::size_t>(y) * Mine.Width + x) * 4];
      if (M[0] == qRed(Q) && M[1] == qGreen(Q) && M[2] == qBlue(Q) && M[3] == qAlpha(Q))
        continue;
      if (++Count <= 4)
        Out << " (" << x << "," << y << ") ours " << int{M[0]} << " " << int{M[1]} << " " << int{M[2]} << " "
            << int{M[3]} << ", Qt's " << qRed(Q) << " " << qGreen(Q) << " " << qBlue(Q) << " " << qAlpha(Q)
            << ";";
    }
  return Count == 0 ? std::string() : std::to_string(Count) + " pixels differ:" + Out.str();
}

enum class TDrawn { Filled, Line06, Line1 };

void DrawBoth(const TPolygon& Polygon, TDrawn How, TColour Colour, TImage& Mine, QImage& Painted) {
  QPainter Painter(&Painted);
  Painter.setRenderHint(QPainter::Antialiasing);
  if (How == TDrawn::Filled) {
    Fill(Mine, TRegion(Polygon), Colour);
    Painter.setPen(Qt::NoPen);
    Painter.setBrush(ToQColor(Colour));
  } else {
    const double Width = How == TDrawn::Line06 ? 0.6 : 1.0;
    Stroke(Mine, Polygon, Width, Colour);
    Painter.setPen(QPen(ToQColor(Colour), Width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    Painter.setBrush(Qt::NoBrush);
  }
  Painter.drawPolygon(ToQPolygon(Polygon));
}

TEST(IconDrawingTest, PolygonsFilledAndOutlinedUpToAPixelAreThePaintersBytes) {
  // Slivers, steep and flat edges, edges on the grid, a concave corner, a
  // side of no length, and then triangles anywhere.
  std::vector<TPolygon> Polygons = {
      {{2, 2}, {21.5, 3.25}, {3, 20}},
      {{1.1, 11.9}, {22.9, 12.1}, {22.9, 12.6}},
      {{12, 1}, {12.4, 23}, {11.7, 23}},
      {{4, 4}, {20, 4}, {20, 20}, {4, 20}},
      {{3.3, 3.7}, {19.1, 6.2}, {11.2, 10.4}, {20.6, 19.9}, {4.8, 16.1}},
      {{5.5, 5.5}, {18.25, 7.75}, {18.25, 7.75}, {9.125, 19.875}},
  };
  std::mt19937 Random(20260103);
  std::uniform_real_distribution<double> Anywhere(0.5, Side - 0.5);
  for (int i = 0; i < 40; ++i)
    Polygons.push_back({{Anywhere(Random), Anywhere(Random)},
                        {Anywhere(Random), Anywhere(Random)},
                        {Anywhere(Random), Anywhere(Random)}});
  for (std::size_t i = 0; i < Polygons.size(); ++i)
    for (const TDrawn How : {TDrawn::Filled, TDrawn::Line06, TDrawn::Line1}) {
      TImage Mine = Ours();
      QImage Painted = Theirs();
      DrawBoth(Polygons[i], How, {200, 90, 20}, Mine, Painted);
      // A second colour over the first, as the facets lie over each other.
      DrawBoth(Polygons[i], How, {110, 40, 0}, Mine, Painted);
      EXPECT_EQ(Differences(Mine, Painted), "") << "polygon " << i << ", drawn as " << static_cast<int>(How);
    }
}

// Up to 40 pixels the star's outline is a line of one pixel, and the whole
// icon is what the painter draws.
TEST(IconDrawingTest, TheIconUpTo40PixelsIsThePaintersBytes) {
  for (const int Size : {16, 22, 24, 32, 40}) {
    TImage Mine(Size, {0, 0, 0}, 0);
    Paint(Mine, 0, 0, Size);
    QImage Painted(Size, Size, QImage::Format_ARGB32_Premultiplied);
    Painted.fill(Qt::transparent);
    QPainter Painter(&Painted);
    Painter.setRenderHint(QPainter::Antialiasing);
    for (const TFacet& Facet : Facets(InnerRadius(Size))) {
      Painter.setPen(QPen(ToQColor(Facet.Colour), 0.6));
      Painter.setBrush(ToQColor(Facet.Colour));
      Painter.drawPolygon(ToQPolygon(Placed(Facet.Corners, Size)));
    }
    Painter.setPen(QPen(QColor(110, 40, 0), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    Painter.setBrush(Qt::NoBrush);
    Painter.drawPolygon(ToQPolygon(Placed(Outline(InnerRadius(Size)), Size)));
    Painter.end();
    EXPECT_EQ(Differences(Mine, Painted), "") << Size << " pixels";
  }
}

} // namespace
