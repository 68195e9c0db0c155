// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
#include "platform/backend.h"
#include "platform/web/native.h"
#include "platform/web/page.h"

#include <algorithm>
#include <cmath>

namespace {

// The device pixels per CSS pixel the browser draws at now.
double DevicePixelRatio() {
  const double Ratio = PageRatio();
  return std::isfinite(Ratio) && Ratio > 0 ? Ratio : 1;
}

TRect WholeClient(const TForm& Form) {
  return TRect{0, 0, Form.ClientSize().Width, Form.ClientSize().Height};
}

// The menu bar's device rows: those of its logical ones.
std::int32_t MenuDevice(const TForm& Form) {
  if (Form.Menu() == nullptr)
    return 0;
  const double F = Form.Native().Factor;
  return TDeviceGrid(F, F, 0, 0).Cover(TRect{0, 0, 1, MenuBarHeight}).Bottom;
}

// The device grid of the canvas. As on the desktops, logical row Y of the
// window, the menu bar's first one being 0, starts at device row
// round(Y x factor); the canvas begins at the menu bar's last device row,
// which a fractional factor may put half a device pixel before the client
// area's first logical one.
TDeviceGrid ClientGrid(const TForm& Form) {
  const double F = Form.Native().Factor;
  const double Phase = (Form.Menu() != nullptr ? MenuBarHeight * F : 0) - MenuDevice(Form);
  return TDeviceGrid(F, F, 0, Phase);
}

// The client area and the menu bar above it, in logical pixels.
TSize WindowSize(const TForm& Form) {
  return TSize{Form.ClientSize().Width,
               Form.ClientSize().Height + (Form.Menu() != nullptr ? MenuBarHeight : 0)};
}

TSize ViewportDevice() {
  double Css[2] = {0, 0};
  PageViewport(Css);
  const double Ratio = DevicePixelRatio();
  return TSize{static_cast<std::int32_t>(std::floor(Css[0] * Ratio)),
               static_cast<std::int32_t>(std::floor(Css[1] * Ratio))};
}

// From the canvas's first device row, the menu bar's end, to the client
// area's last: where a fractional factor puts the client area's first logical
// row half a device pixel into the menu bar, that half row is the bar's.
TSize ClientDevice(const TForm& Form) {
  const TRect Cover = ClientGrid(Form).Cover(WholeClient(Form));
  return TSize{Cover.Right, Cover.Bottom};
}

void ApplyLayout(const TForm& Form) {
  const TForm::TImpl& Native = Form.Native();
  const TSize Client = ClientDevice(Form);
  PageLayout(Native.Factor / DevicePixelRatio(), Native.Left, Native.Top, MenuDevice(Form), Client.Width,
             Client.Height);
}

// Never below one device pixel per logical one: a smaller page scrolls.
double FactorNow(const TForm& Form) {
  const double Natural = std::clamp(DevicePixelRatio(), 1.0, MaxScaleFactor);
  return FactorToFit(Natural, WindowSize(Form), ViewportDevice(), TFrameExtents{}).value_or(Natural);
}

} // namespace

// At the factor the form is drawn at now: the browser's, at least 1, or the
// largest quarter step below it at which the page holds the form; centred in
// the page and all of it painted anew.
void LayOut(TForm& Form) {
  TForm::TImpl& Native = Form.Native();
  if (!Native.Shown)
    return;
  // The labels' places and fonts follow the factor in the page's style.
  Native.Factor = FactorNow(Form);
  CentreOnWorkArea(Form);
  // A canvas laid out anew may have lost what it held.
  AddToPaint(Form, WholeClient(Form));
}

void TForm::SetCaption(std::string_view Text) { PageTitle(std::string(Text).c_str()); }

// The page names its icons itself, for the tab and for the installed app.
void TForm::SetIcon() {}

void FormChanged(TForm& Form, TFormChange What) {
  if (What == TFormChange::Color)
    PageBackground(Form.Color());
  if (What == TFormChange::ClientSize || What == TFormChange::Menu)
    LayOut(Form);
  AddToPaint(Form, WholeClient(Form));
}

bool InvalidateClient(TForm& Form, const TRect* Area) {
  AddToPaint(Form, Area != nullptr ? *Area : WholeClient(Form));
  return true;
}

// The labels' text is the page's own, above the canvas.
void PaintArea(TForm& Form, const TRect& Area) {
  const TDeviceGrid Client = ClientGrid(Form);
  TNativePainter Surface;
  ComposePaint(Form, Surface, Client, Client.Cover(Area));
}

void FillDeviceRect(TDeviceContext&, const TRect& Device, TColor Color) {
  if (!Device.IsEmpty())
    PageFill(Device.Left, Device.Top, Device.Width(), Device.Height(), Color);
}

void PushClip(TDeviceContext&, const TRect& Device) {
  PageClip(Device.Left, Device.Top, Device.Width(), Device.Height());
}

void PopClip(TDeviceContext&) { PageUnclip(); }

// The page's viewport, in device pixels.
TRect WorkArea(const TForm&) {
  const TSize Viewport = ViewportDevice();
  return TRect{0, 0, Viewport.Width, Viewport.Height};
}

TRect FrameOf(const TForm& Form) {
  const TForm::TImpl& Native = Form.Native();
  const TSize Client = ClientDevice(Form);
  return TRect{Native.Left, Native.Top, Native.Left + Client.Width,
               Native.Top + MenuDevice(Form) + Client.Height};
}

void MoveFrame(TForm& Form, const TRect& Place) {
  Form.Native().Left = Place.Left;
  Form.Native().Top = Place.Top;
  ApplyLayout(Form);
}

// The page fits the form itself at every layout: its viewport changes while
// the game runs.
std::optional<TScreenFacts> ScreenFacts(TForm&) { return std::nullopt; }

TFrameExtents FrameExtents(const TForm&) { return TFrameExtents{}; }
