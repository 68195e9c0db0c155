// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// A capture of the window written as a PNG file, for a person to look at.
#pragma once

#include "x11_session.h"

#include <QImage>
#include <QString>

#include <string>

inline bool SavePicture(const TPixels& Pixels, const std::string& Path) {
  QImage Image(Pixels.Width, Pixels.Height, QImage::Format_RGB32);
  for (int Y = 0; Y < Pixels.Height; ++Y)
    for (int X = 0; X < Pixels.Width; ++X)
      Image.setPixel(X, Y, 0xFF000000u | Pixels.At(X, Y));
  return Image.save(QString::fromStdString(Path));
}
