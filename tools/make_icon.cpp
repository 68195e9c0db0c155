// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// Draws the application icon (icon_drawing.h) on a transparent background,
// as PNG files in 256 colours and as SVG.
//
// A program of the build machine in every build, the cross builds' too: it
// needs the standard library and zlib alone.
//
// Usage: make_icon OUTPUT_DIR SIZE... [--maskable SIZE...] [--ico SIZE...]
//   writes brikolo-SIZE.png and brikolo.svg; with --maskable also
//   brikolo-maskable-SIZE.png for the sizes that follow it, the icon an
//   installed web app may cut to any shape; with --ico also brikolo.ico, the
//   Windows icon, holding the sizes that follow it.
#include "icon_drawing.h"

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

std::string Name(TColour Colour) {
  char Text[8];
  std::snprintf(Text, sizeof Text, "#%02x%02x%02x", Colour.R, Colour.G, Colour.B);
  return Text;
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
    // Times the alpha's reciprocal in single precision, to the nearest, as
    // Qt's vector code does it; but for exact halves, which Qt rounds by the
    // processor's approximate reciprocal and so not alike on every machine.
    const float Inverse = A == 0 ? 0.0F : 255.0F / static_cast<float>(A);
    auto Channel = [Inverse](unsigned Value) {
      return std::min(255u, static_cast<unsigned>(std::lrint(static_cast<float>(Value) * Inverse)));
    };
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
        return std::abs(Alpha(P) - Alpha(Q)) + std::abs(Red(P) - Red(Q)) + std::abs(Green(P) - Green(Q)) +
               std::abs(Blue(P) - Blue(Q));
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
