// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// The page's functions as the program calls them, declared once: each is
// defined by the script library library.js, which hands it on to page.js's
// function of the same purpose. A name missing in the library fails the
// link; the page's names are checked against the library's by the web
// tests (page_names.test.mjs).
#pragma once

#include <cstdint>

extern "C" {

// The page listens for input, which it queues as Key, Click and Rescale
// entries of these kinds; and at the end it stops, and says that the game
// has ended.
void PageStart(int KeyKind, int ClickKind, int RescaleKind);
void PageEnd();
// The game's time in ms, which stands still while the page is hidden.
double PageNow();
// Yields to the browser until the first input, or Ms unless it is negative.
void PageWait(double Ms);
// The next input's kind, 0 for none, and its two values in Values[0..1].
int PageTake(int* Values);

// A label's element: made, numbered from 1; its text, whether it has a box
// of its own, its font, and its place in logical pixels.
int PageLabel();
void PageLabelText(int Id, const char* Text);
void PageLabelBoxed(int Id, bool Boxed);
void PageLabelFont(int Id, int Size, bool Bold, std::uint32_t Color);
void PageLabelPlace(int Id, int Left, int Top, int Width, int Height, bool Shown);
// The text's size in CSS pixels at a logical pixel's CSS size of 1, in Box[0..1].
void PageMeasure(const char* Text, int Size, bool Bold, double* Box);
void PageMenuItem(const char* Caption);

// The device pixels per CSS pixel; the viewport the window may take, in CSS
// pixels, in Size[0..1].
double PageRatio();
void PageViewport(double* Size);
void PageTitle(const char* Text);
void PageBackground(std::uint32_t Color);
// The window's place and size in device pixels, Unit the CSS pixels of a
// logical one.
void PageLayout(double Unit, int Left, int Top, int Menu, int Width, int Height);
// The canvas, in device pixels: a clip until the next unclip, and a fill.
void PageClip(int Left, int Top, int Width, int Height);
void PageUnclip();
void PageFill(int Left, int Top, int Width, int Height, std::uint32_t Color);

} // extern "C"
