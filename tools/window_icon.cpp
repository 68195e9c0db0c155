// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// Turns the icon's PNG files into the window icon as an X window carries it
// (_NET_WM_ICON): for each picture its width, its height and its pixels, row
// by row, each a 32-bit ARGB value, unpremultiplied. The program hands these
// to the X server as they stand, with no picture to decode at its start.
// The values are written little-endian; the program turns them into its own
// order where that is another.
//
// Usage: window_icon OUTPUT PNG...
#include <QFile>
#include <QImage>

#include <cstdint>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: window_icon OUTPUT PNG...\n");
    return 2;
  }
  QByteArray Data;
  auto Put = [&Data](std::uint32_t Value) {
    for (int Shift = 0; Shift < 32; Shift += 8)
      Data.append(static_cast<char>((Value >> Shift) & 0xFF));
  };
  for (int i = 2; i < argc; ++i) {
    const QImage Image = QImage(QString::fromLocal8Bit(argv[i])).convertToFormat(QImage::Format_ARGB32);
    if (Image.isNull()) {
      std::fprintf(stderr, "window_icon: cannot read %s\n", argv[i]);
      return 1;
    }
    Put(static_cast<std::uint32_t>(Image.width()));
    Put(static_cast<std::uint32_t>(Image.height()));
    for (int Y = 0; Y < Image.height(); ++Y) {
      const auto* Row = reinterpret_cast<const QRgb*>(Image.constScanLine(Y));
      for (int X = 0; X < Image.width(); ++X)
        Put(Row[X]);
    }
  }
  QFile File(QString::fromLocal8Bit(argv[1]));
  if (!File.open(QIODevice::WriteOnly) || File.write(Data) != Data.size()) {
    std::fprintf(stderr, "window_icon: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
