// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// Draws the application icon, an orange three-dimensional eight-pointed star
// on a transparent background, as PNG files in 256 colours and as SVG.
//
// The star is a low pyramid: its centre stands raised above the eight tips
// and the eight valleys between them, and every point is two flat facets lit
// from the upper left. Small sizes get a darker outline so the shape holds.
//
// Usage: make_icon OUTPUT_DIR SIZE... [--maskable SIZE...] [--ico SIZE...]
//   writes brikolo-SIZE.png and brikolo.svg; with --maskable also
//   brikolo-maskable-SIZE.png for the sizes that follow it, the icon an
//   installed web app may cut to any shape; with --ico also brikolo.ico, the
//   Windows icon, holding the sizes that follow it.
#include <QBuffer>
#include <QColor>
#include <QDataStream>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string_view>
#include <vector>

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr int Points = 8;
constexpr double OuterRadius = 0.48; // of the icon's side
constexpr double CentreHeight = 0.22;

// Fatter points at small sizes, where thin ones would blur into the background.
double InnerRadius(int Size) { return Size <= 24 ? 0.30 : 0.25; }

struct TFacet {
  QPolygonF Corners; // in units of the icon's side, centre at (0.5, 0.5)
  QColor Colour;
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

QPointF At(double Angle, double Radius) {
  return {0.5 + Radius * std::cos(Angle), 0.5 + Radius * std::sin(Angle)};
}

// Orange, from a deep burnt tone in shadow to a light one where lit.
QColor Shade(double Light) {
  const double T = std::clamp(Light, 0.0, 1.0);
  auto Mix = [T](double Dark, double Bright) {
    return static_cast<int>(std::lround(Dark + (Bright - Dark) * T));
  };
  return QColor(Mix(165, 255), Mix(60, 178), Mix(0, 60));
}

std::vector<TFacet> Facets(double Inner) {
  // Screen coordinates: y grows downwards, the light comes from the upper left.
  const TVector Light = Normalised({-0.6, -0.8, 1.2});
  std::vector<TFacet> Result;
  for (int k = 0; k < Points; ++k) {
    const double Tip = -Pi / 2 + k * 2 * Pi / Points;
    for (int Side : {-1, 1}) {
      const double Valley = Tip + Side * Pi / Points;
      const QPointF C(0.5, 0.5), T = At(Tip, OuterRadius), V = At(Valley, Inner);
      const TVector ToTip{T.x() - 0.5, T.y() - 0.5, -CentreHeight};
      const TVector ToValley{V.x() - 0.5, V.y() - 0.5, -CentreHeight};
      TVector Normal = Normalised(Cross(ToTip, ToValley));
      if (Normal.Z < 0)
        Normal = {-Normal.X, -Normal.Y, -Normal.Z};
      const double Lit = 0.15 + 0.85 * std::max(0.0, Dot(Normal, Light));
      Result.push_back({QPolygonF({C, T, V}), Shade(Lit)});
    }
  }
  return Result;
}

QPolygonF Outline(double Inner) {
  QPolygonF Star;
  for (int k = 0; k < 2 * Points; ++k)
    Star << At(-Pi / 2 + k * Pi / Points, k % 2 == 0 ? OuterRadius : Inner);
  return Star;
}

QPolygonF Scaled(const QPolygonF& Polygon, double Size) {
  QPolygonF Result;
  for (const QPointF& P : Polygon)
    Result << P * Size;
  return Result;
}

// 256 colours: the most frequent ones of the image (flat facets and their
// antialiased edges need few more), every pixel mapped to the nearest, with
// the transparency kept in the colour table. No dithering: it speckles.
QImage ToIndexed(const QImage& Image) {
  std::map<QRgb, int> Counts;
  for (int y = 0; y < Image.height(); ++y)
    for (int x = 0; x < Image.width(); ++x)
      ++Counts[Image.pixel(x, y)];
  std::vector<std::pair<int, QRgb>> ByFrequency;
  ByFrequency.reserve(Counts.size());
  for (const auto& [Colour, Count] : Counts)
    ByFrequency.emplace_back(Count, Colour);
  std::sort(ByFrequency.rbegin(), ByFrequency.rend());
  QList<QRgb> Table;
  for (std::size_t i = 0; i < ByFrequency.size() && i < 256; ++i)
    Table.push_back(ByFrequency[i].second);
  return Image.convertToFormat(QImage::Format_Indexed8, Table, Qt::ThresholdDither | Qt::AvoidDither);
}

// The star over what the image holds, in a square of side Size at Left, Top.
void Paint(QImage& Image, double Left, double Top, int Size) {
  QPainter Painter(&Image);
  Painter.setRenderHint(QPainter::Antialiasing);
  Painter.translate(Left, Top);
  for (const TFacet& Facet : Facets(InnerRadius(Size))) {
    Painter.setPen(QPen(Facet.Colour, 0.6)); // closes the hairline gaps between facets
    Painter.setBrush(Facet.Colour);
    Painter.drawPolygon(Scaled(Facet.Corners, Size));
  }
  const double Edge = std::max(1.0, Size / 40.0);
  Painter.setPen(QPen(QColor(110, 40, 0), Edge, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  Painter.setBrush(Qt::NoBrush);
  Painter.drawPolygon(Scaled(Outline(InnerRadius(Size)), Size));
}

QImage Draw(int Size) {
  QImage Image(Size, Size, QImage::Format_ARGB32_Premultiplied);
  Image.fill(Qt::transparent);
  Paint(Image, 0, 0, Size);
  return ToIndexed(Image.convertToFormat(QImage::Format_ARGB32));
}

// Opaque, on the page's own grey, and small enough that the whole star and
// its outline lie inside the circle of 40 % of the side about the centre,
// which every shape a launcher cuts keeps.
QImage DrawMaskable(int Size) {
  constexpr double SafeRadius = 0.40;
  constexpr double Margin = 0.02; // the outline's half width, its round tips and the antialiasing
  const int Star = static_cast<int>(std::floor(Size * (SafeRadius - Margin) / OuterRadius));
  QImage Image(Size, Size, QImage::Format_ARGB32_Premultiplied);
  Image.fill(QColor(0xf0, 0xf0, 0xf0));
  Paint(Image, (Size - Star) / 2.0, (Size - Star) / 2.0, Star);
  return ToIndexed(Image.convertToFormat(QImage::Format_ARGB32));
}

QString Svg() {
  constexpr double Size = 64;
  QString Text;
  QTextStream Out(&Text);
  Out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" viewBox=\"0 0 64 64\">\n";
  auto PointList = [](const QPolygonF& Polygon) {
    QString List;
    for (const QPointF& P : Polygon)
      List += QString::asprintf("%.2f,%.2f ", P.x(), P.y());
    return List.trimmed();
  };
  for (const TFacet& Facet : Facets(InnerRadius(64)))
    Out << "  <polygon points=\"" << PointList(Scaled(Facet.Corners, Size)) << "\" fill=\""
        << Facet.Colour.name() << "\" stroke=\"" << Facet.Colour.name() << "\" stroke-width=\"0.6\"/>\n";
  Out << "  <polygon points=\"" << PointList(Scaled(Outline(InnerRadius(64)), Size))
      << "\" fill=\"none\" stroke=\"#6e2800\" stroke-width=\"1.6\" stroke-linejoin=\"round\"/>\n"
      << "</svg>\n";
  return Text;
}

// A Windows icon file: a directory of images, each a PNG at 256 pixels and
// above, where Windows reads PNG, and below it a 32-bit device-independent
// bitmap with its transparency mask, which every Windows reads.
QByteArray Ico(const std::vector<int>& Sizes) {
  std::vector<QByteArray> Images;
  for (const int Size : Sizes) {
    const QImage Image = Draw(Size).convertToFormat(QImage::Format_ARGB32);
    QByteArray Data;
    if (Size >= 256) {
      QBuffer Buffer(&Data);
      Buffer.open(QIODevice::WriteOnly);
      Image.save(&Buffer, "PNG");
    } else {
      QDataStream Out(&Data, QIODevice::WriteOnly);
      Out.setByteOrder(QDataStream::LittleEndian);
      const int MaskRow = (Size + 31) / 32 * 4;
      // The header's height counts the colour rows and the mask's rows.
      Out << quint32(40) << qint32(Size) << qint32(2 * Size) << quint16(1) << quint16(32) << quint32(0)
          << quint32(Size * Size * 4 + MaskRow * Size) << qint32(0) << qint32(0) << quint32(0) << quint32(0);
      for (int y = Size - 1; y >= 0; --y) // bottom-up, blue green red alpha
        for (int x = 0; x < Size; ++x) {
          const QRgb P = Image.pixel(x, y);
          Out << quint8(qBlue(P)) << quint8(qGreen(P)) << quint8(qRed(P)) << quint8(qAlpha(P));
        }
      for (int y = Size - 1; y >= 0; --y)
        for (int Byte = 0; Byte < MaskRow; ++Byte) {
          quint8 Bits = 0;
          for (int Bit = 0; Bit < 8; ++Bit) {
            const int x = Byte * 8 + Bit;
            if (x < Size && qAlpha(Image.pixel(x, y)) == 0)
              Bits |= static_cast<quint8>(0x80 >> Bit);
          }
          Out << Bits;
        }
    }
    Images.push_back(Data);
  }
  QByteArray File;
  QDataStream Out(&File, QIODevice::WriteOnly);
  Out.setByteOrder(QDataStream::LittleEndian);
  Out << quint16(0) << quint16(1) << quint16(Sizes.size());
  quint32 Offset = 6 + 16 * static_cast<quint32>(Sizes.size());
  for (std::size_t i = 0; i < Sizes.size(); ++i) {
    const quint8 Side = Sizes[i] >= 256 ? 0 : static_cast<quint8>(Sizes[i]); // 0 stands for 256
    Out << Side << Side << quint8(0) << quint8(0) << quint16(1) << quint16(32) << quint32(Images[i].size())
        << Offset;
    Offset += static_cast<quint32>(Images[i].size());
  }
  for (const QByteArray& Image : Images)
    Out.writeRawData(Image.constData(), static_cast<int>(Image.size()));
  return File;
}

bool WriteFile(const QString& Path, const QByteArray& Data) {
  QFile File(Path);
  return File.open(QIODevice::WriteOnly) && File.write(Data) == Data.size();
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: make_icon OUTPUT_DIR SIZE... [--maskable SIZE...] [--ico SIZE...]\n");
    return 2;
  }
  const QString Dir = QString::fromLocal8Bit(argv[1]);
  std::vector<int> IcoSizes;
  enum class TKind { Plain, Maskable, Ico } Kind = TKind::Plain;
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
    const QString Name =
        QStringLiteral("%1/brikolo-%2%3.png").arg(Dir, Maskable ? "maskable-" : "").arg(Size);
    if (!(Maskable ? DrawMaskable(Size) : Draw(Size)).save(Name)) {
      std::fprintf(stderr, "make_icon: cannot write the %s pixel icon\n", argv[i]);
      return 1;
    }
  }
  if (!WriteFile(Dir + QStringLiteral("/brikolo.svg"), Svg().toUtf8())) {
    std::fprintf(stderr, "make_icon: cannot write brikolo.svg\n");
    return 1;
  }
  if (!IcoSizes.empty() && !WriteFile(Dir + QStringLiteral("/brikolo.ico"), Ico(IcoSizes))) {
    std::fprintf(stderr, "make_icon: cannot write brikolo.ico\n");
    return 1;
  }
  return 0;
}
