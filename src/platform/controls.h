// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// The controls a form is built from: paint boxes with their canvas, labels,
// frame shapes, and the main menu with its items. Each is made by its form,
// which owns it; each holds its native side in the backend's TImpl.
#pragma once

#include "platform/graphics.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class TForm;
class TMainMenu;

class TObject {
public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

struct TFont {
  std::string Name;
  std::int32_t PixelHeight = 12; // character height, without the internal leading
  bool Bold = false;
  TColor Color = 0x000000;
};

// Holds the pen and brush colour between calls; draws only while a paint event
// of its paint box is being handled.
class TCanvas {
public:
  struct TPen {
    TColor Color = 0x000000;
  } Pen;
  struct TBrush {
    TColor Color = 0xFFFFFF;
  } Brush;

  // Fills (Left, Top, Right, Bottom), right and bottom exclusive, with the
  // brush and outlines it with a one-pixel pen line inside that area.
  void Rectangle(std::int32_t Left, std::int32_t Top, std::int32_t Right, std::int32_t Bottom);
  TDeviceContext* Handle() { return Context.Painter != nullptr ? &Context : nullptr; }

private:
  friend class TPaintBox;
  TDeviceContext Context;
};

// A control's place in its form's client area, and whether it shows.
class TControl : public TObject {
public:
  ~TControl() override;

  std::int32_t Left() const;
  std::int32_t Top() const;
  std::int32_t Width() const;
  std::int32_t Height() const;
  void SetBounds(std::int32_t Left, std::int32_t Top, std::int32_t Width, std::int32_t Height);
  // Keeps the size; a label that sizes itself to its text takes its place this way.
  void SetPosition(std::int32_t Left, std::int32_t Top);

  bool Visible() const;
  void Show();
  void Hide();

  // The backend's side of the control.
  struct TImpl;
  TImpl& Native() const { return *Impl; }

protected:
  TControl();

private:
  std::unique_ptr<TImpl> Impl;
};

class TPaintBox : public TControl {
public:
  explicit TPaintBox(TForm& Owner);

  TColor Color = 0xFFFFFF;
  TCanvas Canvas;
  TNotifyEvent OnPaint;

  // Paints at once, without waiting for the event loop.
  void Repaint();
  // The backend's paint event: the brush takes the box's colour and OnPaint
  // draws on Dc.
  void Paint(const TDeviceContext& Dc);
};

class TLabel : public TControl {
public:
  explicit TLabel(TForm& Owner);

  // Lines may be separated by CR LF.
  void SetCaption(std::string_view Text);
  const std::string& Caption() const { return CaptionText; }
  // An opaque background; without one the form shows through.
  void SetColor(TColor Color);
  // With AutoSize, as at first, the label takes the size of its text.
  void SetAutoSize(bool Value);
  void SetFont(const TFont& Font);

private:
  void FitText();

  std::string CaptionText;
  bool AutoSize = true;
};

// A rectangle outline, one pixel wide, with a clear brush.
class TShape : public TControl {
public:
  TShape(TForm& Owner, TColor PenColor);

  // The backend's paint event.
  void Paint(TDeviceContext& Dc) const;

private:
  TColor PenColor;
};

// The caption with its access key marked by a '&' before it, as both
// desktops mark it: its first letter or digit that is not in Taken, which
// then holds it too, so that Alt and that key choose the item. A '&' of the
// caption's own is doubled, which both show as one.
std::string MarkAccessKey(std::string_view Caption, std::string& Taken);

// A virtual-key code and shift bits, as a menu item's shortcut.
using TShortCut = std::uint16_t;

class TMainMenu : public TObject {
public:
  explicit TMainMenu(TForm& Owner);
  ~TMainMenu() override;

  // The caption as its item shows it, with an access key of its own.
  std::string WithAccessKey(std::string_view Caption) { return MarkAccessKey(Caption, AccessKeys); }

  struct TImpl;
  TImpl& Native() const { return *Impl; }

private:
  std::unique_ptr<TImpl> Impl;
  std::string AccessKeys;
};

// An item directly on the menu bar.
class TMenuItem : public TObject {
public:
  TMenuItem(TForm& Owner, TMainMenu& Menu, std::string_view Caption, TShortCut ShortCut,
            TNotifyEvent OnClick);
  ~TMenuItem() override;

  TNotifyEvent OnClick;
  // The backend's click, from the menu or the shortcut.
  void Click();

  struct TImpl;
  TImpl& Native() const { return *Impl; }

private:
  std::unique_ptr<TImpl> Impl;
};
