// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// What each backend does for the layer's neutral code: only what the window
// system alone can do. The layer decides; a backend carries it out. Each
// backend defines every one of these; the window code never calls them.
#pragma once

#include "platform/application.h"
#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/graphics.h"
#include "platform/scaling.h"

#include <optional>

enum class TLabelChange : std::uint8_t { Caption, Color, Font };
enum class TFormChange : std::uint8_t { ClientSize, Color, Font, Menu };

// The form's state has changed; the layer holds it already.
void FormChanged(TForm& Form, TFormChange What);
// The control's bounds or visibility may have changed; Before is the area it
// covered until now, in logical pixels.
void ControlChanged(TControl& Control, const TRect& Before);
// The label's caption, colour or font has changed; its bounds follow.
void LabelChanged(TLabel& Label, TLabelChange What);
// The size of the label's text in whole logical pixels, in its font.
TSize MeasureText(const TLabel& Label);
// Paints the paint box now, not at the next turn of the loop.
void PaintNow(TPaintBox& Box);
// Where the backend's form paints its controls itself: the caption drawn
// inside Device, device pixels of Dc.
void DrawLabelText(const TLabel& Label, TDeviceContext& Dc, const TRect& Device);

// Puts the item on its menu's bar, with its shortcut.
void AddMenuItem(TForm& Owner, TMenuItem& Item);

// Queues the message for the form's window procedure.
bool PostToWindow(TForm& Form, const TMessage& Message);
// Marks the logical area of the client area for repainting; nullptr is all of it.
bool InvalidateClient(TForm& Form, const TRect* Area);
// The window goes; the close event has run.
void CloseWindow(TForm& Form);

// The work area the form's frame belongs on, and the frame, both in the same
// pixels; and the move of the frame to its place.
TRect WorkArea(const TForm& Form);
TRect FrameOf(const TForm& Form);
void MoveFrame(TForm& Form, const TRect& Place);

// What the fit to a small screen is decided from, none where the desktop
// sizes windows itself: the factor, the window in logical pixels, the work
// area in device pixels, and a frame at least as large as the real one,
// with which a window that fits needs no asking for the real one.
struct TScreenFacts {
  double Factor = 1;
  TSize Window, Area;
  TFrameExtents MostFrame;
};
std::optional<TScreenFacts> ScreenFacts(TForm& Form);
TFrameExtents FrameExtents(const TForm& Form);

// The neutral parts a backend calls back into.
// Centres the form's frame on its work area, or keeps it inside Area: the
// work area of a monitor it is moving to.
void CentreOnWorkArea(TForm& Form);
void KeepOnWorkArea(TForm& Form, const TRect& Area);
// Paints a control on Dc, whose grid starts at the control's top left: for
// a backend whose form paints its controls itself.
void PaintControl(TControl& Control, TDeviceContext& Dc);
