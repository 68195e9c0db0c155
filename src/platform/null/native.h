// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// The null side of the layer: no window system at all. It draws nothing and
// records what it was asked, and takes input as the tests hand it over, so
// that the window, its loop and its commands run the same on every build.
#pragma once

#include "platform/application.h"
#include "platform/backend.h"
#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/graphics.h"
#include "platform/menu.h"
#include "platform/shared/queued_loop.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TNullFill {
  TRect Device;
  TColor Color;
  friend bool operator==(const TNullFill&, const TNullFill&) = default;
};

struct TNullText {
  std::string Caption;
  TRect Device;
  TFont Font;
};

// What the backend was asked since it last forgot.
struct TNullRecord {
  // The program's repaint requests in logical pixels; all of the client area
  // where it named none.
  std::vector<TRect> Invalidated;
  // What the last paint drew, in device pixels, and how many paints there were.
  std::vector<TNullFill> Fills;
  std::vector<TNullText> Texts;
  int Paints = 0;
};

TNullRecord& Recorded();
void ForgetRecorded();

// Input as the desktop hands it on. A key chooses a menu item where it is the
// item's shortcut, or with Alt alone its access key; any other goes to the form.
void PressKey(TForm& Form, std::uint16_t Key, TShiftState Shift = 0);
// The same key, queued behind the messages that wait.
void PostKey(TForm& Form, std::uint16_t Key, TShiftState Shift = 0);
// The close box.
void RequestClose(TForm& Form);
// ShowForm (queued_loop.h) shows a form as Run does.
bool IsShown(const TForm& Form);

// The screen the backend reports, which a test may set: at first none, as
// where the desktop sizes and places windows itself, and no frame.
struct TNullScreen {
  std::optional<TScreenFacts> Facts;
  TFrameExtents Frame;
  TRect WorkArea;
  // What the layer asked of it: the factors to draw at, and the frame.
  std::vector<double> ScaledTo;
  int FramesAsked = 0;
};
TNullScreen& NullScreen();

struct TNativePainter {
  TNullRecord& Record;
};

struct TControl::TImpl {};
struct TMainMenu::TImpl {};

struct TForm::TImpl : TQueuedForm {
  std::string Caption;
  // The frame's top left corner on the screen.
  std::int32_t Left = 0, Top = 0;
};
