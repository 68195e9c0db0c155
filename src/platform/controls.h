// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// The controls a form is built from: paint boxes with their canvas, labels
// and frame shapes (the main menu is menu.h's). Each is made by its form,
// which owns it. Their state is the layer's; each holds its native side in
// the backend's TImpl.
#pragma once

#include "platform/graphics.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TForm;
// What of a label changed, for its backend: defined with the backend's entries.
enum class TLabelChange : std::uint8_t;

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

enum class TControlKind : std::uint8_t { PaintBox, Label, Shape };

// A control's place in its form's client area, and whether it shows. The
// state is the layer's own; the backend carries each change out.
class TControl : public TObject {
public:
  ~TControl() override;

  // In logical pixels of the client area; a label that sizes itself to its
  // text has its text's size.
  TRect Bounds() const;
  std::int32_t Left() const { return Place.Left; }
  std::int32_t Top() const { return Place.Top; }
  std::int32_t Width() const { return Bounds().Width(); }
  std::int32_t Height() const { return Bounds().Height(); }
  void SetBounds(std::int32_t Left, std::int32_t Top, std::int32_t Width, std::int32_t Height);
  // Keeps the size; a label that sizes itself to its text takes its place this way.
  void SetPosition(std::int32_t Left, std::int32_t Top);

  bool Visible() const { return Shown; }
  void Show();
  void Hide();

  TForm& Owner() const { return Form; }
  TControlKind Kind() const { return ControlKind; }

  // The backend's side of the control.
  struct TImpl;
  TImpl& Native() const { return *Impl; }

protected:
  TControl(TForm& Owner, TControlKind Kind);
  // Hands a change to the backend, with the area the control covered before it.
  void Changed(const TRect& Before);

private:
  TForm& Form;
  TControlKind ControlKind;
  TRect Place;
  bool Shown = true;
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
  const std::optional<TColor>& Color() const { return Background; }
  // With AutoSize, as at first, the label takes the size of its text.
  void SetAutoSize(bool Value);
  bool AutoSize() const { return AutoSizing; }
  // Without a font of its own the label has its form's.
  void SetFont(const TFont& Font);
  const TFont& Font() const;

  // The size of the text in whole logical pixels, measured by the backend
  // once for each text, font and scale.
  TSize TextSize() const;
  // The backend's, when the scale changes: the next size is measured anew.
  void ForgetTextSize() { Measured.reset(); }

private:
  friend class TForm;
  void Relabel(const TRect& Before, TLabelChange What);
  // The form's font has changed: a label without its own shows its text, and
  // takes its size, in it.
  void FormFontChanged();

  std::string CaptionText;
  std::optional<TColor> Background;
  std::optional<TFont> OwnFont;
  bool AutoSizing = true;
  mutable std::optional<TSize> Measured;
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
