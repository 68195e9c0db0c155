// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// Everything a backend provides for the layer's neutral code: only what the
// window system alone can do. The layer decides; a backend carries it out.
// The window code never calls any of it. A backend is the files of one
// folder beside this header; docs/backends.md tells how one is written, in
// which order, and which tests hold it to this list.
//
// THE BACKEND'S OWN TYPES, defined in its native.h:
//   struct TApplication::TImpl  what the application holds of the window system
//   struct TForm::TImpl         the form's window and what its paint needs
//   struct TControl::TImpl      a control's native side, if it has one
//   struct TMainMenu::TImpl     the menu bar's native side, if it has one
//   struct TNativePainter       the surface a paint draws on (graphics.h)
// The layer compiles the members that are alike in every backend with the
// backend's native.h, where these are complete: the constructors and
// destructors of TApplication, TControl and TMainMenu (shared/lifetimes.cpp).
//
// THE MEMBERS OF THE LAYER'S CLASSES A BACKEND DEFINES:
//   TApplication::Initialize()       sets the window system up, or says in one
//                                    sentence that it cannot and exits with 1
//   TApplication::ScaleTo(Factor)    sets it up again to draw at Factor
//   TApplication::Run()              shows the main form, runs the loop until
//                                    Terminate, calls Shutdown, returns the status
//   TApplication::ProcessMessages()  delivers what waits now, then paints
//   TApplication::Terminate()        ends Run's loop, also from inside a pump
//   TApplication::Shutdown()         destroys the main form and lets go of the
//                                    window system
//   TForm::TForm(), ~TForm()         makes and destroys the form's window
//   TForm::SetCaption(Text)          the window's title
//   TForm::SetIcon()                 the program's icon on the window
//   TPaintBox::TPaintBox(Owner)      constructors of the controls: each calls
//   TLabel::TLabel(Owner)            TControl's with its kind and makes the
//   TShape::TShape(Owner, Pen)       native side its kind needs
//   TMainMenu::TMainMenu(Owner)      the menu bar's native side
// A backend that keeps its own queue of messages, as the null one and the
// browser's do, has TApplication::TImpl, the application's members but
// ScaleTo, the form's constructor and destructor, PostToWindow, PaintNow and
// CloseWindow from shared/queued_loop.h, and defines what that lists instead.
//
// THE FREE FUNCTIONS, declared below.
#pragma once

#include "platform/application.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/graphics.h"
#include "platform/menu.h"
#include "platform/scaling.h"

#include <optional>

enum class TLabelChange : std::uint8_t { Caption, Color, Font };
enum class TFormChange : std::uint8_t { ClientSize, Color, Font, Menu };

// The real clock, which waits in the window system's event loop.
TClock& SystemClock();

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

// Fills an area given in device pixels: all a backend draws for the program's
// own shapes, so that every backend draws them alike.
void FillDeviceRect(TDeviceContext& Dc, const TRect& Device, TColor Color);
// Where the backend's form paints its controls itself: the caption drawn
// inside Device, device pixels of Dc; else nothing.
void DrawLabelText(const TLabel& Label, TDeviceContext& Dc, const TRect& Device);
// Narrows what Dc's surface draws on to the device area Device, until the
// matching PopClip; for ComposePaint. A backend whose toolkit composes the
// form's controls itself never meets them and does nothing.
void PushClip(TDeviceContext& Dc, const TRect& Device);
void PopClip(TDeviceContext& Dc);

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

// THE NEUTRAL PARTS A BACKEND CALLS BACK INTO.
// Centres the form's frame on its work area, or keeps it inside Area: the
// work area of a monitor it is moving to.
void CentreOnWorkArea(TForm& Form);
void KeepOnWorkArea(TForm& Form, const TRect& Area);
// Paints a control on Dc, whose grid starts at the control's top left: for
// a backend whose form paints its controls itself.
void PaintControl(TControl& Control, TDeviceContext& Dc);
// The paint of a form that paints its controls itself: the device area
// Device of Surface, whose grid Client maps the client area's logical pixels,
// filled with the form's colour, and then every visible control that meets
// it, in creation order, each clipped to what it covers of the area.
void ComposePaint(TForm& Form, TNativePainter& Surface, const TDeviceGrid& Client, const TRect& Device);
