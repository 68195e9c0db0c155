// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// The application icon's picture: an orange three-dimensional eight-pointed
// star, drawn by the program's own antialiased rasteriser on the standard
// library alone.
//
// The star is a low pyramid: its centre stands raised above the eight tips
// and the eight valleys between them, and every point is two flat facets lit
// from the upper left. Small sizes get a darker outline so the shape holds.
//
// Each facet is filled and then outlined by a line of 0.6 pixels, and the
// star outlined: the pixels are those of a toolkit's raster painter drawing
// the same polygons with the same pens, integer for integer, but where the
// star's outline is wider than a pixel, whose round joins are rounder here.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

constexpr double OuterRadius = 0.48; // of the icon's side

// Fatter points at small sizes, where thin ones would blur into the background.
double InnerRadius(int Size);

struct TPoint {
  double X, Y;
};

using TPolygon = std::vector<TPoint>;

struct TColour {
  std::uint8_t R, G, B;
};

struct TFacet {
  TPolygon Corners; // in units of the icon's side, centre at (0.5, 0.5)
  TColour Colour;
};

std::vector<TFacet> Facets(double Inner);
// The star's outline, tips and valleys in turn from the top tip clockwise.
TPolygon Outline(double Inner);
TPolygon Placed(const TPolygon& Polygon, double Size, TPoint Origin = {0, 0});

// A region as closed polygons, filled by the non-zero rule.
class TRegion {
public:
  TRegion() = default;
  // One polygon, its edges in the order drawn, which the rounding of the
  // edges' pieces follows.
  explicit TRegion(TPolygon Polygon) { Polygons.push_back(std::move(Polygon)); }
  // Another polygon, turned the way of the others, so that where they
  // overlap the winding only grows: the region is their union.
  void Add(TPolygon Polygon);
  const std::vector<TPolygon>& Parts() const { return Polygons; }

private:
  std::vector<TPolygon> Polygons;
};

// An image of premultiplied red, green, blue and alpha, pixel (x, y) covering
// the square from (x, y) to (x + 1, y + 1).
struct TImage {
  int Width = 0, Height = 0;
  std::vector<std::uint8_t> Rgba;

  TImage(int Side, TColour Background, std::uint8_t Alpha)
      : Width(Side), Height(Side), Rgba(static_cast<std::size_t>(Side) * Side * 4) {
    for (std::size_t i = 0; i < Rgba.size(); i += 4) {
      Rgba[i] = Alpha ? Background.R : 0;
      Rgba[i + 1] = Alpha ? Background.G : 0;
      Rgba[i + 2] = Alpha ? Background.B : 0;
      Rgba[i + 3] = Alpha;
    }
  }
};

// A colour over the image in proportion to how much of each pixel the
// region covers.
void Fill(TImage& Image, const TRegion& Region, TColour Colour);
// A line of Width along the closed polygon, its corners rounded: up to a
// pixel wide a hairline, as much fainter as it is thinner.
void Stroke(TImage& Image, const TPolygon& Polygon, double Width, TColour Colour);
// The star over what the image holds, in a square of side Size at Left, Top.
void Paint(TImage& Image, double Left, double Top, int Size);
