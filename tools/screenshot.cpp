// Takes the README's screenshot from the real program's window on a private
// Xvfb, after a few pieces have been played through the X server.
//
// Usage: screenshot PROGRAM OUTPUT.png
#include "x11_session.h"

#include <QImage>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: screenshot PROGRAM OUTPUT.png\n");
    return 2;
  }
  TXServer Server;
  TProgram Program(argv[1], Server.Name());
  TWindow Window(Server.Name());
  if (!Window.Find("Brikolo", 20000)) {
    std::fprintf(stderr, "screenshot: the window did not show\n");
    return 1;
  }
  // Pieces sent to both sides and down, so the picture shows a game in play.
  const int Shifts[] = {-5, 3, -3, 1, -1, 4, -4, 2};
  for (int Piece = 0; Piece < 8; ++Piece) {
    SleepMs(1000); // the next piece enters the field
    if (Piece % 3 == 1)
      Window.Key("space");
    for (int i = 0; i < (Shifts[Piece] < 0 ? -Shifts[Piece] : Shifts[Piece]); ++i)
      Window.Key(Shifts[Piece] < 0 ? "Left" : "Right");
    for (int i = 0; i < 24; ++i)
      Window.Key("Down");
  }
  SleepMs(1500);
  const TPixels Pixels = Window.Capture();
  QImage Image(Pixels.Width, Pixels.Height, QImage::Format_RGB32);
  for (int y = 0; y < Pixels.Height; ++y)
    for (int x = 0; x < Pixels.Width; ++x)
      Image.setPixel(x, y, 0xFF000000u | Pixels.At(x, y));
  if (!Image.save(QString::fromLocal8Bit(argv[2]))) {
    std::fprintf(stderr, "screenshot: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
