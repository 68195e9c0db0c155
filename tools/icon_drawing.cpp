// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
#include "icon_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <tuple>

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr int Points = 8;
constexpr double CentreHeight = 0.22;

TPoint operator+(TPoint A, TPoint B) { return {A.X + B.X, A.Y + B.Y}; }
TPoint operator*(TPoint A, double F) { return {A.X * F, A.Y * F}; }

struct TVector {
  double X, Y, Z;
};

TVector Cross(const TVector& A, const TVector& B) {
  return {A.Y * B.Z - A.Z * B.Y, A.Z * B.X - A.X * B.Z, A.X * B.Y - A.Y * B.X};
}

double Dot(const TVector& A, const TVector& B) { return A.X * B.X + A.Y * B.Y + A.Z * B.Z; }

TVector Normalised(const TVector& V) {
  const double Length = std::sqrt(Dot(V, V));
  return {V.X / Length, V.Y / Length, V.Z / Length};
}

TPoint At(double Angle, double Radius) {
  return {0.5 + Radius * std::cos(Angle), 0.5 + Radius * std::sin(Angle)};
}

// Orange, from a deep burnt tone in shadow to a light one where lit.
TColour Shade(double Light) {
  const double T = std::clamp(Light, 0.0, 1.0);
  auto Mix = [T](double Dark, double Bright) {
    return static_cast<std::uint8_t>(std::lround(Dark + (Bright - Dark) * T));
  };
  return {Mix(165, 255), Mix(60, 178), Mix(0, 60)};
}

double SignedArea(const TPolygon& Polygon) {
  double Twice = 0;
  for (std::size_t i = 0; i < Polygon.size(); ++i) {
    const TPoint& A = Polygon[i];
    const TPoint& B = Polygon[(i + 1) % Polygon.size()];
    Twice += A.X * B.Y - B.X * A.Y;
  }
  return Twice / 2;
}

// The points within Half of the segment from A to B: a band with a half disc
// at either end. The arcs are fine enough that no pixel sees their corners.
TPolygon Capsule(TPoint A, TPoint B, double Half) {
  constexpr int Steps = 48; // per half turn
  const double Angle = std::atan2(B.Y - A.Y, B.X - A.X);
  TPolygon Result;
  for (int i = 0; i <= Steps; ++i) {
    const double Turn = Angle - Pi / 2 + i * Pi / Steps;
    Result.push_back({B.X + Half * std::cos(Turn), B.Y + Half * std::sin(Turn)});
  }
  for (int i = 0; i <= Steps; ++i) {
    const double Turn = Angle + Pi / 2 + i * Pi / Steps;
    Result.push_back({A.X + Half * std::cos(Turn), A.Y + Half * std::sin(Turn)});
  }
  return Result;
}

// The line of Width along the closed polygon, its corners rounded.
TRegion RoundStroke(const TPolygon& Polygon, double Width) {
  TRegion Region;
  for (std::size_t i = 0; i < Polygon.size(); ++i)
    Region.Add(Capsule(Polygon[i], Polygon[(i + 1) % Polygon.size()], Width / 2));
  return Region;
}

// The exact share of each pixel a region covers, on a grid of 256ths of a
// pixel: every edge leaves in each pixel it crosses how far it runs down the
// pixel (its cover) and twice the area it leaves to its right (its area),
// and a sweep along each row sums the covers from the left. Divisions are
// carried with their remainders, so that the pieces of an edge add up to it
// exactly.
class TCells {
public:
  explicit TCells(const TRegion& Region) {
    for (const TPolygon& Polygon : Region.Parts()) {
      MoveTo(Fixed(Polygon[0]));
      for (std::size_t i = 1; i <= Polygon.size(); ++i)
        LineTo(Fixed(Polygon[i % Polygon.size()]));
    }
    Flush();
  }

  // Each run of pixels a row has at one share: Run(X, Y, Length, Share of 255).
  template <typename TRun> void Sweep(TRun&& Run) const {
    int Row = 0, Next = 0;
    std::int64_t Cover = 0;
    bool First = true;
    for (const auto& [Place, Cell] : Cells) {
      const auto [Y, X] = Place;
      if (First || Y != Row) {
        Row = Y;
        Cover = 0;
        Next = X;
        First = false;
      }
      auto Share = [&](std::int64_t Area, int At, int Length) {
        const std::int64_t Of255 = std::min<std::int64_t>(std::abs(Area >> 9), 255);
        if (Of255 != 0)
          Run(At, Row, Length, static_cast<int>(Of255));
      };
      if (X > Next && Cover != 0)
        Share(Cover * 2 * One, Next, X - Next);
      Cover += Cell.Cover;
      if (const std::int64_t Area = Cover * 2 * One - Cell.Area; Area != 0 && X >= 0)
        Share(Area, X, 1);
      Next = X + 1;
    }
  }

private:
  static constexpr int One = 256; // a pixel
  struct TPlace {
    std::int64_t X, Y;
  };
  struct TCell {
    std::int64_t Area = 0;
    int Cover = 0;
  };

  // To 64ths of a pixel, the nearest, then to the grid.
  static TPlace Fixed(TPoint P) { return {std::lround(P.X * 64) * 4, std::lround(P.Y * 64) * 4}; }
  static int Whole(std::int64_t V) { return static_cast<int>(V >> 8); }
  static int Part(std::int64_t V) { return static_cast<int>(V & (One - 1)); }

  // Q / D as floor, and the remainder, non-negative.
  static std::pair<std::int64_t, std::int64_t> Divided(std::int64_t Q, std::int64_t D) {
    std::int64_t Quotient = Q / D, Remainder = Q % D;
    if (Remainder < 0) {
      --Quotient;
      Remainder += D;
    }
    return {Quotient, Remainder};
  }

  // The steps of an edge across whole pixels, each what its share of the
  // edge's run gives as a whole number, and one more where the remainders,
  // the first piece's among them, have added up to a whole one: together
  // they are the run exactly.
  class TSteps {
  public:
    TSteps(std::int64_t Run, std::int64_t Across, std::int64_t FirstRemainder)
        : Across(Across), Carried(FirstRemainder - Across) {
      std::tie(Lift, Rest) = Divided(Run, Across);
    }
    std::int64_t Next() {
      Carried += Rest;
      if (Carried < 0)
        return Lift;
      Carried -= Across;
      return Lift + 1;
    }

  private:
    std::int64_t Across, Carried, Lift = 0, Rest = 0;
  };

  void Flush() {
    if (Area != 0 || Cover != 0) {
      TCell& Cell = Cells[{CellY, CellX}];
      Cell.Area += Area;
      Cell.Cover += Cover;
    }
    Area = 0;
    Cover = 0;
  }

  void SetCell(int X, int Y) {
    if (X == CellX && Y == CellY)
      return;
    Flush();
    CellX = X;
    CellY = Y;
  }

  void Add(std::int64_t AreaPart, std::int64_t CoverPart) {
    Area += AreaPart;
    Cover += static_cast<int>(CoverPart);
  }

  void MoveTo(TPlace To) {
    Flush();
    CellX = Whole(To.X);
    CellY = Whole(To.Y);
    At = To;
  }

  // Within the row Y, from (X1, Y1) to (X2, Y2), the heights in the row.
  void InRow(int Y, std::int64_t X1, int Y1, std::int64_t X2, int Y2) {
    int Column1 = Whole(X1);
    const int Column2 = Whole(X2);
    const int Part1 = Part(X1), Part2 = Part(X2);
    if (Y1 == Y2) {
      SetCell(Column2, Y);
      return;
    }
    if (Column1 == Column2) {
      Add(std::int64_t{Part1 + Part2} * (Y2 - Y1), Y2 - Y1);
      return;
    }
    std::int64_t Dx = X2 - X1;
    std::int64_t Lead = std::int64_t{One - Part1} * (Y2 - Y1);
    int Entry = One, Step = 1;
    if (Dx < 0) {
      Lead = std::int64_t{Part1} * (Y2 - Y1);
      Entry = 0;
      Step = -1;
      Dx = -Dx;
    }
    auto [Delta, Mod] = Divided(Lead, Dx);
    Add((Part1 + Entry) * Delta, Delta);
    Column1 += Step;
    SetCell(Column1, Y);
    Y1 += static_cast<int>(Delta);
    if (Column1 != Column2) {
      TSteps Run(std::int64_t{One} * (Y2 - Y1 + Delta), Dx, Mod);
      while (Column1 != Column2) {
        Delta = Run.Next();
        Add(One * Delta, Delta);
        Y1 += static_cast<int>(Delta);
        Column1 += Step;
        SetCell(Column1, Y);
      }
    }
    Add(std::int64_t{Part2 + One - Entry} * (Y2 - Y1), Y2 - Y1);
  }

  void LineTo(TPlace To) {
    const std::int64_t X1 = At.X, Y1 = At.Y;
    int Row1 = Whole(Y1);
    const int Row2 = Whole(To.Y);
    const int Part1 = Part(Y1), Part2 = Part(To.Y);
    At = To;
    if (Row1 == Row2) {
      InRow(Row1, X1, Part1, To.X, Part2);
      return;
    }
    const std::int64_t Dx = To.X - X1;
    std::int64_t Dy = To.Y - Y1;
    int Entry = One, Step = 1;
    if (Dy < 0) {
      Entry = 0;
      Step = -1;
    }
    if (Dx == 0) { // straight down or up: a column of the same area
      const int Column = Whole(X1);
      const std::int64_t TwiceLeft = std::int64_t{Part(X1)} * 2;
      std::int64_t Delta = Entry - Part1;
      Add(TwiceLeft * Delta, Delta);
      Row1 += Step;
      SetCell(Column, Row1);
      Delta = 2 * Entry - One;
      while (Row1 != Row2) {
        Add(TwiceLeft * Delta, Delta);
        Row1 += Step;
        SetCell(Column, Row1);
      }
      Delta = Part2 - One + Entry;
      Add(TwiceLeft * Delta, Delta);
      return;
    }
    std::int64_t Lead = std::int64_t{One - Part1} * Dx;
    if (Dy < 0) {
      Lead = std::int64_t{Part1} * Dx;
      Dy = -Dy;
    }
    auto [Delta, Mod] = Divided(Lead, Dy);
    std::int64_t X = X1 + Delta;
    InRow(Row1, X1, Part1, X, Entry);
    Row1 += Step;
    SetCell(Whole(X), Row1);
    if (Row1 != Row2) {
      TSteps Run(std::int64_t{One} * Dx, Dy, Mod);
      while (Row1 != Row2) {
        Delta = Run.Next();
        const std::int64_t X2 = X + Delta;
        InRow(Row1, X, One - Entry, X2, Entry);
        X = X2;
        Row1 += Step;
        SetCell(Whole(X), Row1);
      }
    }
    InRow(Row1, X, One - Entry, To.X, Part2);
  }

  std::map<std::pair<int, int>, TCell> Cells; // by row, then column
  TPlace At{0, 0};
  int CellX = 0, CellY = 0;
  std::int64_t Area = 0;
  int Cover = 0;
};

// A share of a channel, rounded as an 8-bit blend rounds it.
unsigned ByteMul(unsigned Value, unsigned Share) {
  const unsigned Product = Value * Share;
  return (Product + (Product >> 8) + 0x80) >> 8;
}

// Colour over the pixel at Coverage of 255.
void Blend(TImage& Image, int X, int Y, TColour Colour, int Coverage) {
  if (X < 0 || X >= Image.Width || Y < 0 || Y >= Image.Height || Coverage <= 0)
    return;
  std::uint8_t* P = &Image.Rgba[(static_cast<std::size_t>(Y) * Image.Width + X) * 4];
  const unsigned Source[4] = {Colour.R, Colour.G, Colour.B, 255};
  const auto Share = static_cast<unsigned>(Coverage);
  for (int c = 0; c < 4; ++c)
    P[c] = static_cast<std::uint8_t>(ByteMul(Source[c], Share) + ByteMul(P[c], 255 - Share));
}

// A line of a pixel or less along the closed polygon, the finest a screen
// shows, each side drawn over what the one before it drew, its ends cut
// down to 64ths of a pixel. In each column a flat side crosses (each row, for a steep one), a
// pixel's height about the side at the column's centre is shared between the
// two pixels it straddles, in proportion to how much of the column the side
// spans; a side's end shares its pixel with the next side's start.
void Hairline(TImage& Image, const TPolygon& Polygon, int Opacity, TColour Colour) {
  for (std::size_t i = 0; i < Polygon.size(); ++i) {
    const TPoint A = Polygon[i], B = Polygon[(i + 1) % Polygon.size()];
    int Along1 = static_cast<int>(A.X * 64), Across1 = static_cast<int>(A.Y * 64);
    int Along2 = static_cast<int>(B.X * 64), Across2 = static_cast<int>(B.Y * 64);
    const bool Flat = std::abs(Along2 - Along1) >= std::abs(Across2 - Across1);
    if (!Flat) { // as a flat one, the axes swapped
      std::swap(Along1, Across1);
      std::swap(Along2, Across2);
    }
    if (Along2 < Along1) {
      std::swap(Along1, Along2);
      std::swap(Across1, Across2);
    }
    if (Along2 == Along1)
      continue; // no length
    // The side's height in 65536ths of a pixel, from a column's centre to the next.
    const std::int64_t Slope = (std::int64_t{Across2 - Across1} << 16) / (Along2 - Along1);
    std::int64_t Across = (std::int64_t{Across1} << 10) - ((((Along1 & 63) - 32) * Slope) >> 6) - (32 << 10);
    for (int Column = Along1 >> 6; Column * 64 < Along2; ++Column, Across += Slope) {
      const int Spanned = std::min(Along2, (Column + 1) * 64) - std::max(Along1, Column * 64);
      const int Row = static_cast<int>(Across >> 16), Lower = static_cast<int>((Across >> 8) & 0xff);
      const int Upper = (((255 - Lower) * Spanned) >> 6) * Opacity >> 8,
                Below = ((Lower * Spanned) >> 6) * Opacity >> 8;
      Blend(Image, Flat ? Column : Row, Flat ? Row : Column, Colour, Upper);
      Blend(Image, Flat ? Column : Row + 1, Flat ? Row + 1 : Column, Colour, Below);
    }
  }
}

} // namespace

double InnerRadius(int Size) { return Size <= 24 ? 0.30 : 0.25; }

std::vector<TFacet> Facets(double Inner) {
  // Screen coordinates: y grows downwards, the light comes from the upper left.
  const TVector Light = Normalised({-0.6, -0.8, 1.2});
  std::vector<TFacet> Result;
  for (int k = 0; k < Points; ++k) {
    const double Tip = -Pi / 2 + k * 2 * Pi / Points;
    for (int Side : {-1, 1}) {
      const double Valley = Tip + Side * Pi / Points;
      const TPoint C{0.5, 0.5}, T = At(Tip, OuterRadius), V = At(Valley, Inner);
      const TVector ToTip{T.X - 0.5, T.Y - 0.5, -CentreHeight};
      const TVector ToValley{V.X - 0.5, V.Y - 0.5, -CentreHeight};
      TVector Normal = Normalised(Cross(ToTip, ToValley));
      if (Normal.Z < 0)
        Normal = {-Normal.X, -Normal.Y, -Normal.Z};
      const double Lit = 0.15 + 0.85 * std::max(0.0, Dot(Normal, Light));
      Result.push_back({{C, T, V}, Shade(Lit)});
    }
  }
  return Result;
}

TPolygon Outline(double Inner) {
  TPolygon Star;
  for (int k = 0; k < 2 * Points; ++k)
    Star.push_back(At(-Pi / 2 + k * Pi / Points, k % 2 == 0 ? OuterRadius : Inner));
  return Star;
}

TPolygon Placed(const TPolygon& Polygon, double Size, TPoint Origin) {
  TPolygon Result;
  for (const TPoint& P : Polygon)
    Result.push_back(Origin + P * Size);
  return Result;
}
void TRegion::Add(TPolygon Polygon) {
  const double Area = SignedArea(Polygon);
  if (std::abs(Area) < 1e-12)
    return;
  if (Area < 0)
    std::reverse(Polygon.begin(), Polygon.end());
  Polygons.push_back(std::move(Polygon));
}

void Fill(TImage& Image, const TRegion& Region, TColour Colour) {
  TCells(Region).Sweep([&Image, Colour](int X, int Y, int Length, int Share) {
    for (int i = 0; i < Length; ++i)
      Blend(Image, X + i, Y, Colour, Share);
  });
}

void Stroke(TImage& Image, const TPolygon& Polygon, double Width, TColour Colour) {
  if (Width <= 1)
    Hairline(Image, Polygon, static_cast<int>(256 * Width), Colour);
  else
    Fill(Image, RoundStroke(Polygon, Width), Colour);
}

void Paint(TImage& Image, double Left, double Top, int Size) {
  const TPoint Origin{Left, Top};
  for (const TFacet& Facet : Facets(InnerRadius(Size))) {
    const TPolygon Corners = Placed(Facet.Corners, Size, Origin);
    Fill(Image, TRegion(Corners), Facet.Colour);
    Stroke(Image, Corners, 0.6, Facet.Colour); // closes the hairline gaps between facets
  }
  const double Edge = std::max(1.0, Size / 40.0);
  Stroke(Image, Placed(Outline(InnerRadius(Size)), Size, Origin), Edge, {110, 40, 0});
}
