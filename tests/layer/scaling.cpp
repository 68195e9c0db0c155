// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// The scale factor the window is drawn at, as asked for and as far as the
// screen holds the window, and where its frame goes on the work area.
#include "platform/scaling.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// A scale factor asked for in the environment is taken only as a positive
// finite number up to the largest any screen can show the window at.
TEST(ScaleFactorTest, OnlyAPositiveFiniteFactorUpToTheLargestIsTaken) {
  struct TCase {
    const char* Text;
    std::optional<double> Factor;
  };
  const TCase Cases[] = {{"1.5", 1.5},           {"2", 2.0},
                         {"0.75", 0.75},         {"8", 8.0},
                         {"", std::nullopt},     {"abc", std::nullopt},
                         {"0", std::nullopt},    {"-2", std::nullopt},
                         {"inf", std::nullopt},  {"nan", std::nullopt},
                         {"1e10", std::nullopt}, {"8.01", std::nullopt},
                         {"1.5x", std::nullopt}, {"1e-320", std::nullopt}};
  for (const TCase& C : Cases)
    EXPECT_EQ(ParseScaleFactor(C.Text), C.Factor) << '"' << C.Text << '"';
}

// The window below its menu bar, in logical pixels, on screens' work areas in
// device pixels, bare and under a title bar 37 device pixels high.
TEST(FitTest, TheLargestQuarterStepThatFitsAndNeverLessThanOne) {
  constexpr TSize Window{373, 437};
  constexpr TFrameExtents Bare{}, Titled{0, 0, 37, 0};
  struct TCase {
    double Factor;
    TSize Area;
    TFrameExtents Frame;
    std::optional<double> Want;
  } Cases[] = {
      {1.5, {1366, 768}, Titled, std::nullopt}, // 560 x 656 and the title fit
      {2, {1280, 800}, Bare, 1.75},             // 874 rows do not; 765 do
      {2, {1280, 800}, Titled, 1.5},            // 765 + 37 do not; 656 + 37 do
      {2, {800, 400}, Titled, 1.0},             // nothing fits: the title stays in reach
      {1, {800, 400}, Titled, std::nullopt},    // never larger than asked for
      {1.3, {1024, 560}, Bare, 1.25},           // a factor between the steps
      {2, {746, 874}, Bare, std::nullopt},      // exactly the window's size: it fits
      {2, {746, 911}, Titled, std::nullopt},    // and with its title bar
      {2, {745, 874}, Bare, 1.75},              // a pixel too narrow
      {2, {746, 873}, Bare, 1.75},              // a pixel too low
      {1.25, {467, 547}, Bare, std::nullopt},   // 466.25 x 546.25: whole pixels hold it
      {1.25, {466, 547}, Bare, 1.0},            // a quarter pixel too narrow
      {1.25, {467, 546}, Bare, 1.0},            // a quarter pixel too low
  };
  for (const TCase& C : Cases)
    EXPECT_EQ(FactorToFit(C.Factor, Window, C.Area, C.Frame), C.Want)
        << C.Factor << " on " << C.Area.Width << " x " << C.Area.Height << ", title " << C.Frame.Top;
}

// On a work area away from the screen's corner: centred where the frame
// fits, at the area's left or top edge where it does not; and a frame that
// runs past the area moved back, its left and top edges first.
TEST(PlacementTest, TheFrameIsCentredOnTheWorkAreaOrKeptAtItsEdges) {
  const TRect Area{100, 80, 400, 380};
  struct TCentred {
    TSize Frame;
    TRect Want;
  } Centred[] = {
      {{100, 50}, {200, 205, 300, 255}},
      {{373, 437}, {100, 80, 473, 517}},  // larger both ways
      {{373, 100}, {100, 180, 473, 280}}, // wider only
      {{300, 300}, {100, 80, 400, 380}},  // exactly the area
  };
  for (const TCentred& C : Centred)
    EXPECT_EQ(FrameCentredOn(Area, C.Frame), C.Want) << C.Frame.Width << "x" << C.Frame.Height;
  struct TKept {
    TRect Frame, Want;
  } Kept[] = {
      {{150, 100, 250, 200}, {150, 100, 250, 200}}, // inside: stays
      {{350, 350, 450, 450}, {300, 280, 400, 380}}, // past the right and bottom
      {{50, 20, 150, 120}, {100, 80, 200, 180}},    // past the left and top
      {{0, 0, 500, 500}, {100, 80, 600, 580}},      // larger than the area
  };
  for (const TKept& K : Kept)
    EXPECT_EQ(FrameKeptOn(Area, K.Frame), K.Want) << K.Frame.Left << "," << K.Frame.Top;
}

} // namespace
