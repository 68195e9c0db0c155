// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// Draws the application icon, an orange three-dimensional eight-pointed star
// on a transparent background, as PNG files in 256 colours and as SVG.
//
// The star is a low pyramid: its centre stands raised above the eight tips
// and the eight valleys between them, and every point is two flat facets lit
// from the upper left. Small sizes get a darker outline so the shape holds.
//
// A program of the build machine in every build, the cross builds' too: it
// needs the standard library and zlib alone, and draws with its own
// antialiased rasteriser.
//
// Usage: make_icon OUTPUT_DIR SIZE... [--maskable SIZE...] [--ico SIZE...]
//   writes brikolo-SIZE.png and brikolo.svg; with --maskable also
//   brikolo-maskable-SIZE.png for the sizes that follow it, the icon an
//   installed web app may cut to any shape; with --ico also brikolo.ico, the
//   Windows icon, holding the sizes that follow it.
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr int Points = 8;
constexpr double OuterRadius = 0.48; // of the icon's side
constexpr double CentreHeight = 0.22;

// Fatter points at small sizes, where thin ones would blur into the background.
double InnerRadius(int Size) { return Size <= 24 ? 0.30 : 0.25; }

struct TPoint {
  double X, Y;
};

TPoint operator+(TPoint A, TPoint B) { return {A.X + B.X, A.Y + B.Y}; }
TPoint operator*(TPoint A, double F) { return {A.X * F, A.Y * F}; }

using TPolygon = std::vector<TPoint>;

struct TColour {
  std::uint8_t R, G, B;
};

struct TFacet {
  TPolygon Corners; // in units of the icon's side, centre at (0.5, 0.5)
  TColour Colour;
};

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

std::string Name(TColour Colour) {
  char Text[8];
  std::snprintf(Text, sizeof Text, "#%02x%02x%02x", Colour.R, Colour.G, Colour.B);
  return Text;
}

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

TPolygon Placed(const TPolygon& Polygon, double Size, TPoint Origin = {0, 0}) {
  TPolygon Result;
  for (const TPoint& P : Polygon)
    Result.push_back(Origin + P * Size);
  return Result;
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

// A region as closed polygons, all turning the same way, so that where they
// overlap the winding only grows: filled by the non-zero rule, it is their
// union.
class TRegion {
public:
  void Add(TPolygon Polygon) {
    const double Area = SignedArea(Polygon);
    if (std::abs(Area) < 1e-12)
      return;
    if (Area < 0)
      std::reverse(Polygon.begin(), Polygon.end());
    Polygons.push_back(std::move(Polygon));
  }
  const std::vector<TPolygon>& Parts() const { return Polygons; }

private:
  std::vector<TPolygon> Polygons;
};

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

TRegion Filled(const TPolygon& Polygon) {
  TRegion Region;
  Region.Add(Polygon);
  return Region;
}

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

// The share of each pixel the region covers: sixteen rows of samples in each
// row of pixels, and along each of them the exact length inside, which keeps
// the nearly horizontal and the nearly vertical edges equally smooth.
std::vector<double> Coverage(const TRegion& Region, int Width, int Height) {
  constexpr int SubRows = 16;
  struct TEdge {
    TPoint A, B;
    int Winding;
  };
  std::vector<TEdge> Edges;
  double Top = Height, Bottom = 0;
  for (const TPolygon& Polygon : Region.Parts())
    for (std::size_t i = 0; i < Polygon.size(); ++i) {
      const TPoint A = Polygon[i], B = Polygon[(i + 1) % Polygon.size()];
      if (A.Y == B.Y)
        continue;
      Edges.push_back(A.Y < B.Y ? TEdge{A, B, 1} : TEdge{B, A, -1});
      Top = std::min(Top, std::min(A.Y, B.Y));
      Bottom = std::max(Bottom, std::max(A.Y, B.Y));
    }
  std::vector<double> Cover(static_cast<std::size_t>(Width) * Height, 0.0);
  std::vector<std::pair<double, int>> Crossings;
  const int FirstRow = std::max(0, static_cast<int>(std::floor(Top)));
  const int EndRow = std::min(Height, static_cast<int>(std::ceil(Bottom)) + 1);
  for (int Row = FirstRow; Row < EndRow; ++Row)
    for (int Sub = 0; Sub < SubRows; ++Sub) {
      const double Y = Row + (Sub + 0.5) / SubRows;
      Crossings.clear();
      for (const TEdge& Edge : Edges)
        if (Edge.A.Y <= Y && Y < Edge.B.Y)
          Crossings.emplace_back(Edge.A.X + (Y - Edge.A.Y) * (Edge.B.X - Edge.A.X) / (Edge.B.Y - Edge.A.Y),
                                 Edge.Winding);
      std::sort(Crossings.begin(), Crossings.end());
      double* Line = &Cover[static_cast<std::size_t>(Row) * Width];
      int Winding = 0;
      double Start = 0;
      for (const auto& [X, Turn] : Crossings) {
        const int Before = Winding;
        Winding += Turn;
        if (Before == 0 && Winding != 0) {
          Start = X;
          continue;
        }
        if (Before == 0 || Winding != 0)
          continue;
        // Inside from Start to X: each pixel gets its share of the length.
        const double Left = std::max(0.0, Start), Right = std::min<double>(Width, X);
        for (int Column = static_cast<int>(Left); Column < Width && Column < Right; ++Column)
          Line[Column] += (std::min<double>(Column + 1, Right) - std::max<double>(Column, Left)) / SubRows;
      }
    }
  return Cover;
}

// A line of a pixel or less along the closed polygon, drawn as the finest a
// screen shows: in each column a flat segment crosses (each row, for a steep
// one), one pixel's height about the line at the column's centre, shared
// between the two pixels it straddles. The columns are those whose centres
// lie on the segment or a quarter of a pixel past its ends, so that the two
// sides of a sharp corner both reach its pixel.
std::vector<double> Hairline(const TPolygon& Polygon, int Width, int Height) {
  std::vector<double> Cover(static_cast<std::size_t>(Width) * Height, 0.0);
  for (std::size_t i = 0; i < Polygon.size(); ++i) {
    TPoint A = Polygon[i], B = Polygon[(i + 1) % Polygon.size()];
    const bool Flat = std::abs(B.X - A.X) >= std::abs(B.Y - A.Y);
    if (!Flat) { // as a flat one, the axes swapped
      std::swap(A.X, A.Y);
      std::swap(B.X, B.Y);
    }
    if (B.X < A.X)
      std::swap(A, B);
    if (B.X == A.X)
      continue; // no length
    auto Put = [&](int Along, int Across, double Share) {
      const int x = Flat ? Along : Across, y = Flat ? Across : Along;
      if (x >= 0 && x < Width && y >= 0 && y < Height) {
        double& Pixel = Cover[static_cast<std::size_t>(y) * Width + x];
        Pixel = std::max(Pixel, Share);
      }
    };
    for (int Along = static_cast<int>(std::ceil(A.X - 0.75)); Along + 0.5 < B.X + 0.25; ++Along) {
      const double Top = A.Y + (Along + 0.5 - A.X) * (B.Y - A.Y) / (B.X - A.X) - 0.5;
      const int First = static_cast<int>(std::floor(Top));
      Put(Along, First, 1 - (Top - First));
      Put(Along, First + 1, Top - First);
    }
  }
  return Cover;
}

// A colour over the image in proportion to how much of each pixel it covers.
void Fill(TImage& Image, const std::vector<double>& Cover, TColour Colour, double Opacity = 1) {
  for (std::size_t i = 0; i < Cover.size(); ++i) {
    const int Alpha = static_cast<int>(std::lround(std::clamp(Cover[i], 0.0, 1.0) * Opacity * 255));
    if (Alpha == 0)
      continue;
    std::uint8_t* P = &Image.Rgba[i * 4];
    const int Source[4] = {Colour.R, Colour.G, Colour.B, 255};
    for (int c = 0; c < 4; ++c)
      P[c] = static_cast<std::uint8_t>((Source[c] * Alpha + P[c] * (255 - Alpha) + 127) / 255);
  }
}

// A line of Width along the closed polygon, its corners rounded: up to a
// pixel wide a hairline, as much fainter as it is thinner.
void Stroke(TImage& Image, const TPolygon& Polygon, double Width, TColour Colour) {
  if (Width <= 1)
    Fill(Image, Hairline(Polygon, Image.Width, Image.Height), Colour, std::floor(256 * Width) / 256);
  else
    Fill(Image, Coverage(RoundStroke(Polygon, Width), Image.Width, Image.Height), Colour);
}

// The star over what the image holds, in a square of side Size at Left, Top.
void Paint(TImage& Image, double Left, double Top, int Size) {
  const TPoint Origin{Left, Top};
  for (const TFacet& Facet : Facets(InnerRadius(Size))) {
    const TPolygon Corners = Placed(Facet.Corners, Size, Origin);
    Fill(Image, Coverage(Filled(Corners), Image.Width, Image.Height), Facet.Colour);
    Stroke(Image, Corners, 0.6, Facet.Colour); // closes the hairline gaps between facets
  }
  const double Edge = std::max(1.0, Size / 40.0);
  Stroke(Image, Placed(Outline(InnerRadius(Size)), Size, Origin), Edge, {110, 40, 0});
}

// A pixel as red, green, blue and alpha, not premultiplied.
using TPixel = std::uint32_t; // 0xAARRGGBB, as it sorts
std::uint8_t Alpha(TPixel P) { return P >> 24; }
std::uint8_t Red(TPixel P) { return (P >> 16) & 0xff; }
std::uint8_t Green(TPixel P) { return (P >> 8) & 0xff; }
std::uint8_t Blue(TPixel P) { return P & 0xff; }

std::vector<TPixel> Unpremultiplied(const TImage& Image) {
  std::vector<TPixel> Result;
  Result.reserve(Image.Rgba.size() / 4);
  for (std::size_t i = 0; i < Image.Rgba.size(); i += 4) {
    const unsigned A = Image.Rgba[i + 3];
    auto Channel = [A](unsigned Value) { return A == 0 ? 0u : std::min(255u, (Value * 255 + A / 2) / A); };
    Result.push_back(A << 24 | Channel(Image.Rgba[i]) << 16 | Channel(Image.Rgba[i + 1]) << 8 |
                     Channel(Image.Rgba[i + 2]));
  }
  return Result;
}

// An image in up to 256 colours, and the index of each pixel's.
struct TIndexed {
  int Side = 0;
  std::vector<TPixel> Table;
  std::vector<std::uint8_t> Indices;

  TPixel At(std::size_t i) const { return Table[Indices[i]]; }
};

// 256 colours: the most frequent ones of the image (flat facets and their
// antialiased edges need few more), every pixel mapped to the nearest, with
// the transparency kept in the colour table. No dithering: it speckles.
TIndexed ToIndexed(const TImage& Image) {
  const std::vector<TPixel> Pixels = Unpremultiplied(Image);
  std::map<TPixel, int> Counts;
  for (const TPixel P : Pixels)
    ++Counts[P];
  std::vector<std::pair<int, TPixel>> ByFrequency;
  ByFrequency.reserve(Counts.size());
  for (const auto& [Colour, Count] : Counts)
    ByFrequency.emplace_back(Count, Colour);
  std::sort(ByFrequency.rbegin(), ByFrequency.rend());
  TIndexed Result;
  Result.Side = Image.Width;
  for (std::size_t i = 0; i < ByFrequency.size() && i < 256; ++i)
    Result.Table.push_back(ByFrequency[i].second);
  std::map<TPixel, std::uint8_t> Nearest;
  for (std::size_t i = 0; i < Result.Table.size(); ++i)
    Nearest.emplace(Result.Table[i], static_cast<std::uint8_t>(i));
  Result.Indices.reserve(Pixels.size());
  for (const TPixel P : Pixels) {
    auto Found = Nearest.find(P);
    if (Found == Nearest.end()) {
      auto Distance = [P](TPixel Q) {
        auto Square = [](int D) { return D * D; };
        return Square(Alpha(P) - Alpha(Q)) + Square(Red(P) - Red(Q)) + Square(Green(P) - Green(Q)) +
               Square(Blue(P) - Blue(Q));
      };
      std::size_t Best = 0;
      for (std::size_t i = 1; i < Result.Table.size(); ++i)
        if (Distance(Result.Table[i]) < Distance(Result.Table[Best]))
          Best = i;
      Found = Nearest.emplace(P, static_cast<std::uint8_t>(Best)).first;
    }
    Result.Indices.push_back(Found->second);
  }
  return Result;
}

TIndexed Draw(int Size) {
  TImage Image(Size, {0, 0, 0}, 0);
  Paint(Image, 0, 0, Size);
  return ToIndexed(Image);
}

// Opaque, on the page's own grey, and small enough that the whole star and
// its outline lie inside the circle of 40 % of the side about the centre,
// which every shape a launcher cuts keeps.
TIndexed DrawMaskable(int Size) {
  constexpr double SafeRadius = 0.40;
  constexpr double Margin = 0.02; // the outline's half width, its round tips and the antialiasing
  const int Star = static_cast<int>(std::floor(Size * (SafeRadius - Margin) / OuterRadius));
  TImage Image(Size, {0xf0, 0xf0, 0xf0}, 255);
  Paint(Image, (Size - Star) / 2.0, (Size - Star) / 2.0, Star);
  return ToIndexed(Image);
}

std::string Svg() {
  constexpr double Size = 64;
  std::string Text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" viewBox=\"0 0 64 64\">\n";
  auto PointList = [](const TPolygon& Polygon) {
    std::string List;
    for (const TPoint& P : Polygon) {
      char Pair[64];
      std::snprintf(Pair, sizeof Pair, "%s%.2f,%.2f", List.empty() ? "" : " ", P.X, P.Y);
      List += Pair;
    }
    return List;
  };
  for (const TFacet& Facet : Facets(InnerRadius(64)))
    Text += "  <polygon points=\"" + PointList(Placed(Facet.Corners, Size)) + "\" fill=\"" +
            Name(Facet.Colour) + "\" stroke=\"" + Name(Facet.Colour) + "\" stroke-width=\"0.6\"/>\n";
  Text += "  <polygon points=\"" + PointList(Placed(Outline(InnerRadius(64)), Size)) +
          "\" fill=\"none\" stroke=\"#6e2800\" stroke-width=\"1.6\" stroke-linejoin=\"round\"/>\n"
          "</svg>\n";
  return Text;
}

using TBytes = std::string;

void Put16(TBytes& Out, std::uint32_t Value) {
  Out += static_cast<char>(Value & 0xff);
  Out += static_cast<char>(Value >> 8 & 0xff);
}

void Put32(TBytes& Out, std::uint32_t Value) {
  Put16(Out, Value & 0xffff);
  Put16(Out, Value >> 16);
}

void PutBigEndian32(TBytes& Out, std::uint32_t Value) {
  for (int Shift = 24; Shift >= 0; Shift -= 8)
    Out += static_cast<char>(Value >> Shift & 0xff);
}

// The rows with their filters, deflated as tightly as zlib can.
TBytes Deflated(const TBytes& Rows) {
  uLongf Length = compressBound(Rows.size());
  TBytes Result(Length, '\0');
  if (compress2(reinterpret_cast<Bytef*>(Result.data()), &Length, reinterpret_cast<const Bytef*>(Rows.data()),
                Rows.size(), 9) != Z_OK) {
    std::fprintf(stderr, "make_icon: zlib could not compress an image\n");
    std::exit(1);
  }
  Result.resize(Length);
  return Result;
}

// Each row unfiltered; or each with the filter whose bytes are smallest, the
// usual guess at what deflates best. Whichever of the two is smaller.
TBytes FilteredAndDeflated(const TBytes& Pixels, std::size_t RowBytes, std::size_t PixelBytes) {
  const std::size_t Rows = Pixels.size() / RowBytes;
  TBytes Plain, Adaptive;
  const TBytes Zeros(RowBytes, '\0');
  for (std::size_t y = 0; y < Rows; ++y) {
    const auto* Row = reinterpret_cast<const std::uint8_t*>(Pixels.data() + y * RowBytes);
    const auto* Above =
        reinterpret_cast<const std::uint8_t*>(y ? Pixels.data() + (y - 1) * RowBytes : Zeros.data());
    Plain += '\0';
    Plain.append(reinterpret_cast<const char*>(Row), RowBytes);
    TBytes Best;
    long BestSum = -1;
    for (int Type = 0; Type < 5; ++Type) {
      TBytes Line(1, static_cast<char>(Type));
      long Sum = 0;
      for (std::size_t x = 0; x < RowBytes; ++x) {
        const int A = x >= PixelBytes ? Row[x - PixelBytes] : 0, B = Above[x],
                  C = x >= PixelBytes ? Above[x - PixelBytes] : 0;
        int Predicted = 0;
        if (Type == 1)
          Predicted = A;
        else if (Type == 2)
          Predicted = B;
        else if (Type == 3)
          Predicted = (A + B) / 2;
        else if (Type == 4) {
          const int P = A + B - C, Pa = std::abs(P - A), Pb = std::abs(P - B), Pc = std::abs(P - C);
          Predicted = Pa <= Pb && Pa <= Pc ? A : Pb <= Pc ? B : C;
        }
        const auto Byte = static_cast<std::uint8_t>(Row[x] - Predicted);
        Line += static_cast<char>(Byte);
        Sum += Byte < 128 ? Byte : 256 - Byte;
      }
      if (BestSum < 0 || Sum < BestSum) {
        BestSum = Sum;
        Best = std::move(Line);
      }
    }
    Adaptive += Best;
  }
  TBytes A = Deflated(Plain), B = Deflated(Adaptive);
  return A.size() <= B.size() ? A : B;
}

void PutChunk(TBytes& Out, std::string_view Type, const TBytes& Data) {
  PutBigEndian32(Out, static_cast<std::uint32_t>(Data.size()));
  const TBytes Tagged = TBytes(Type) + Data;
  Out += Tagged;
  PutBigEndian32(Out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(Tagged.data()),
                                                       static_cast<uInt>(Tagged.size()))));
}

TBytes Png(int Side, int ColourType, const TBytes& Header, const TBytes& Pixels, std::size_t PixelBytes) {
  TBytes Out = "\x89PNG\r\n\x1a\n";
  TBytes Info;
  PutBigEndian32(Info, static_cast<std::uint32_t>(Side));
  PutBigEndian32(Info, static_cast<std::uint32_t>(Side));
  Info += static_cast<char>(8); // bits per sample
  Info += static_cast<char>(ColourType);
  Info += TBytes(3, '\0'); // deflate, the five filters, no interlace
  PutChunk(Out, "IHDR", Info);
  Out += Header;
  PutChunk(Out, "IDAT", FilteredAndDeflated(Pixels, Side * PixelBytes, PixelBytes));
  PutChunk(Out, "IEND", {});
  return Out;
}

// The colour table, with the opacity of its entries as far as the last that
// is not opaque; and a byte a pixel.
TBytes PalettePng(const TIndexed& Image) {
  TBytes Colours, Opacities, Header;
  std::size_t Translucent = 0;
  for (std::size_t i = 0; i < Image.Table.size(); ++i) {
    const TPixel P = Image.Table[i];
    Colours += {static_cast<char>(Red(P)), static_cast<char>(Green(P)), static_cast<char>(Blue(P))};
    Opacities += static_cast<char>(Alpha(P));
    if (Alpha(P) != 255)
      Translucent = i + 1;
  }
  PutChunk(Header, "PLTE", Colours);
  if (Translucent)
    PutChunk(Header, "tRNS", Opacities.substr(0, Translucent));
  const TBytes Pixels(Image.Indices.begin(), Image.Indices.end());
  return Png(Image.Side, 3, Header, Pixels, 1);
}

TBytes RgbaPng(const TIndexed& Image) {
  TBytes Pixels;
  for (std::size_t i = 0; i < Image.Indices.size(); ++i) {
    const TPixel P = Image.At(i);
    Pixels += {static_cast<char>(Red(P)), static_cast<char>(Green(P)), static_cast<char>(Blue(P)),
               static_cast<char>(Alpha(P))};
  }
  return Png(Image.Side, 6, {}, Pixels, 4);
}

// A Windows icon file: a directory of images, each a PNG at 256 pixels and
// above, where Windows reads PNG, and below it a 32-bit device-independent
// bitmap with its transparency mask, which every Windows reads.
TBytes Ico(const std::vector<int>& Sizes) {
  std::vector<TBytes> Images;
  for (const int Size : Sizes) {
    const TIndexed Image = Draw(Size);
    TBytes Data;
    if (Size >= 256) {
      Data = RgbaPng(Image);
    } else {
      const int MaskRow = (Size + 31) / 32 * 4;
      // The header's height counts the colour rows and the mask's rows.
      for (const std::uint32_t Field : {40, Size, 2 * Size})
        Put32(Data, Field);
      Put16(Data, 1);
      Put16(Data, 32);
      for (const std::uint32_t Field : {0, Size * Size * 4 + MaskRow * Size, 0, 0, 0, 0})
        Put32(Data, Field);
      for (int y = Size - 1; y >= 0; --y) // bottom-up, blue green red alpha
        for (int x = 0; x < Size; ++x) {
          const TPixel P = Image.At(static_cast<std::size_t>(y) * Size + x);
          Data += {static_cast<char>(Blue(P)), static_cast<char>(Green(P)), static_cast<char>(Red(P)),
                   static_cast<char>(Alpha(P))};
        }
      for (int y = Size - 1; y >= 0; --y)
        for (int Byte = 0; Byte < MaskRow; ++Byte) {
          std::uint8_t Bits = 0;
          for (int Bit = 0; Bit < 8; ++Bit) {
            const int x = Byte * 8 + Bit;
            if (x < Size && Alpha(Image.At(static_cast<std::size_t>(y) * Size + x)) == 0)
              Bits |= static_cast<std::uint8_t>(0x80 >> Bit);
          }
          Data += static_cast<char>(Bits);
        }
    }
    Images.push_back(Data);
  }
  TBytes File;
  Put16(File, 0);
  Put16(File, 1);
  Put16(File, static_cast<std::uint32_t>(Sizes.size()));
  std::uint32_t Offset = 6 + 16 * static_cast<std::uint32_t>(Sizes.size());
  for (std::size_t i = 0; i < Sizes.size(); ++i) {
    const char Side = static_cast<char>(Sizes[i] >= 256 ? 0 : Sizes[i]); // 0 stands for 256
    File += {Side, Side, 0, 0};
    Put16(File, 1);
    Put16(File, 32);
    Put32(File, static_cast<std::uint32_t>(Images[i].size()));
    Put32(File, Offset);
    Offset += static_cast<std::uint32_t>(Images[i].size());
  }
  for (const TBytes& Image : Images)
    File += Image;
  return File;
}

bool WriteFile(const std::string& Path, const TBytes& Data) {
  std::ofstream File(Path, std::ios::binary | std::ios::trunc);
  return File.write(Data.data(), static_cast<std::streamsize>(Data.size())) && File.flush();
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: make_icon OUTPUT_DIR SIZE... [--maskable SIZE...] [--ico SIZE...]\n");
    return 2;
  }
  const std::string Dir = argv[1];
  std::vector<int> IcoSizes;
  enum class TKind : std::uint8_t { Plain, Maskable, Ico } Kind = TKind::Plain;
  for (int i = 2; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--maskable" || std::string_view(argv[i]) == "--ico") {
      Kind = std::string_view(argv[i]) == "--ico" ? TKind::Ico : TKind::Maskable;
      continue;
    }
    // A Windows icon holds 256 pixels at most; an installed web app asks for 512.
    const int Size = std::atoi(argv[i]);
    if (Size < 8 || Size > (Kind == TKind::Ico ? 256 : 512)) {
      std::fprintf(stderr, "make_icon: no icon of %s pixels\n", argv[i]);
      return 2;
    }
    if (Kind == TKind::Ico) {
      IcoSizes.push_back(Size);
      continue;
    }
    const bool Maskable = Kind == TKind::Maskable;
    const std::string Name =
        Dir + "/brikolo-" + (Maskable ? "maskable-" : "") + std::to_string(Size) + ".png";
    if (!WriteFile(Name, PalettePng(Maskable ? DrawMaskable(Size) : Draw(Size)))) {
      std::fprintf(stderr, "make_icon: cannot write the %s pixel icon\n", argv[i]);
      return 1;
    }
  }
  if (!WriteFile(Dir + "/brikolo.svg", Svg())) {
    std::fprintf(stderr, "make_icon: cannot write brikolo.svg\n");
    return 1;
  }
  if (!IcoSizes.empty() && !WriteFile(Dir + "/brikolo.ico", Ico(IcoSizes))) {
    std::fprintf(stderr, "make_icon: cannot write brikolo.ico\n");
    return 1;
  }
  return 0;
}
