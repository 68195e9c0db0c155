// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// Takes the screenshots the site's manifest shows where it offers the
// install: the whole page on a phone held upright, with the controls for a
// finger, and in a desktop browser's window, each in the middle of a game
// that has already cleared rows, played in Debian's Chromium by the player
// of tests/support/rows.h.
//
// Usage: web_screenshots SITE_DIR OUTPUT_DIR
//   writes OUTPUT_DIR/narrow.png and OUTPUT_DIR/wide.png
#include "browser_page.h"
#include "picture.h"
#include "rows.h"
#include "screen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct TShot {
  const char* Name;
  TPageOpening How;
  int Width, Height; // the picture, as the manifest gives it
};

bool Take(const TShot& Shot, const std::string& Dir) {
  TBrowserPage Page(1, Shot.How);
  if (!Page.Ready() || !WaitForFirstPaint(Page, 1)) {
    std::fprintf(stderr, "web_screenshots: %s: the page did not show the game: %s\n", Shot.Name,
                 Page.Failure().c_str());
    return false;
  }
  std::string Failure;
  rows::PlayUntilRowsCleared(Page, 3, Failure);
  if (!Failure.empty()) {
    std::fprintf(stderr, "web_screenshots: %s: %s\n", Shot.Name, Failure.c_str());
    return false;
  }
  // The next piece well inside the field, on its way down.
  SleepMs(6 * 401);
  // As far around the window as the viewport goes, the whole page, cut to
  // the picture's size about the window: a desktop browser's frame takes
  // some of its window's height, and how much differs between versions.
  const TSurroundings Around = Page.CaptureAround(100000);
  const TPixels& Whole = Around.Pixels;
  if (Whole.Width < Shot.Width || Whole.Height < Shot.Height) {
    std::fprintf(stderr, "web_screenshots: %s: the page is %dx%d, smaller than %dx%d\n", Shot.Name,
                 Whole.Width, Whole.Height, Shot.Width, Shot.Height);
    return false;
  }
  const auto Start = [](int Window, int Extent, int Cut, int Whole) {
    return std::clamp(Window + Extent / 2 - Cut / 2, 0, Whole - Cut);
  };
  const int Left = Start(Around.Left, Around.Width, Shot.Width, Whole.Width);
  const int Top = Start(Around.Top, Around.Height, Shot.Height, Whole.Height);
  TPixels Picture;
  Picture.Width = Shot.Width;
  Picture.Height = Shot.Height;
  for (int Y = Top; Y < Top + Shot.Height; ++Y)
    for (int X = Left; X < Left + Shot.Width; ++X)
      Picture.Rgb.push_back(Whole.Rgb[static_cast<std::size_t>(Y) * Whole.Width + X]);
  const std::string Path = Dir + "/" + Shot.Name + ".png";
  if (!SavePicture(Picture, Path)) {
    std::fprintf(stderr, "web_screenshots: cannot write %s\n", Path.c_str());
    return false;
  }
  return true;
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: web_screenshots SITE_DIR OUTPUT_DIR\n");
    return 2;
  }
  setenv("BRIKOLO_SITE", argv[1], 1);
  TPageOpening Phone;
  Phone.WindowSize = "412x915";
  Phone.Touch = true;
  TPageOpening Desktop;
  Desktop.WindowSize = "1280x900";
  for (const TShot& Shot : {TShot{"narrow", Phone, 412, 915}, TShot{"wide", Desktop, 1280, 720}})
    if (!Take(Shot, argv[2]))
      return 1;
  return 0;
}
