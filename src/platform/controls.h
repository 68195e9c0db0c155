// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// The controls a form is built from: paint boxes with their canvas, labels,
// frame shapes, and the main menu with its items.
#pragma once

#include "platform/graphics.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

using TObject = QObject;
using TNotifyEvent = std::function<void(TObject* Sender)>;

struct TFont {
  std::string Name;
  std::int32_t PixelHeight = 12; // character height, without the internal leading
  bool Bold = false;
  TColor Color = 0x000000;
};
QFont ToQFont(const TFont& Font);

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
  HDC Handle() { return Context.Painter != nullptr ? &Context : nullptr; }

private:
  friend class TPaintBox;
  TDeviceContext Context;
};

class TPaintBox : public QWidget {
public:
  explicit TPaintBox(QWidget* Parent);

  TColor Color = 0xFFFFFF;
  TCanvas Canvas;
  TNotifyEvent OnPaint;

  // Paints at once, without waiting for the event loop.
  void Repaint();

protected:
  void paintEvent(QPaintEvent* Event) override;
};

class TLabel : public QLabel {
public:
  explicit TLabel(QWidget* Parent);

  // Lines may be separated by CR LF.
  void SetCaption(std::string_view Text);
  const std::string& Caption() const { return CaptionText; }
  // An opaque background; without one the parent shows through.
  void SetColor(TColor Color);
  // With AutoSize the label takes the size of its text.
  void SetAutoSize(bool Value);
  void SetFont(const TFont& Font);

private:
  void FitText();

  std::string CaptionText;
  bool AutoSize = true;
};

// A rectangle outline, one pixel wide, with a clear brush.
class TShape : public QWidget {
public:
  TShape(QWidget* Parent, TColor PenColor);

protected:
  void paintEvent(QPaintEvent* Event) override;

private:
  TColor PenColor;
};

// A virtual-key code and shift bits, as a menu item's shortcut.
using TShortCut = std::uint16_t;

class TMainMenu : public QMenuBar {
public:
  explicit TMainMenu(QWidget* Parent);
};

// An item directly on the menu bar.
class TMenuItem : public QAction {
public:
  TMenuItem(TMainMenu* Menu, std::string_view Caption, TShortCut ShortCut, TNotifyEvent OnClick);

  TNotifyEvent OnClick;
};
