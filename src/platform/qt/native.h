// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// The Qt side of the layer: what each neutral class holds of Qt, and the
// conversions between the window system's values and Qt's. The backend and
// the tests that look at the widgets include it; the window code never does.
#pragma once

#include "platform/application.h"
#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "platform/menu.h"

#include <QAction>
#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QFont>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPalette>
#include <QRect>
#include <QWidget>

#include <memory>
#include <vector>

// Widgets are owned by the form's window, as Qt's parents own their children.
struct TControl::TImpl {
  QWidget* Widget = nullptr;
};

struct TMainMenu::TImpl {
  QMenuBar* Bar = nullptr;
  std::vector<QAction*> Actions; // an item's at its place
};

// The client area is the window's central widget.
struct TForm::TImpl {
  std::unique_ptr<QMainWindow> Window;
};

struct TApplication::TImpl {
  std::unique_ptr<QApplication> Toolkit;
};

struct TNativePainter {
  QPainter& Painter;
};

inline QMainWindow& NativeWindow(const TForm& Form) { return *Form.Native().Window; }
inline QWidget& NativeClient(const TForm& Form) { return *Form.Native().Window->centralWidget(); }
inline QWidget& NativeWidget(const TControl& Control) { return *Control.Native().Widget; }
inline QLabel& NativeLabel(const TLabel& Label) { return static_cast<QLabel&>(NativeWidget(Label)); }
inline QMenuBar& NativeMenu(const TMainMenu& Menu) { return *Menu.Native().Bar; }
inline QAction& NativeAction(const TMenuItem& Item) { return *Item.Menu().Native().Actions[Item.Place()]; }

QColor ToQColor(TColor Color);
QRect ToQRect(const TRect& Rect);
QFont ToQFont(const TFont& Font);
void SetWidgetColor(QWidget& Widget, QPalette::ColorRole Role, TColor Color);
// The font and its colour, which the widget's children inherit.
void SetWidgetFont(QWidget& Widget, const TFont& Font);
// A brush made from a bare colour allocates, and the paint handlers set one
// per block: one is kept for each colour.
const QBrush& SolidBrush(TColor Color);
// The device context of a paint on Painter: the grid of the painter's mapping
// to the device, after which the painter draws in device pixels.
TDeviceGrid DeviceGridOf(QPainter& Painter);

// Centres the form's whole window, frame included, on the screen's
// available area, once now and once more when a window manager has framed it.
void PlaceOnScreen(TForm& Form);

// 0 for a key that has no virtual-key code here.
std::uint16_t VirtualKeyFromQt(int QtKey);
int QtKeyFromVirtualKey(std::uint16_t VirtualKey);
TShiftState ShiftStateFromQt(unsigned Modifiers);

// Steers the toolkit through its own environment variables; must run before
// the application object exists. Initialize calls it, and so does every test
// that makes its own.
void SetToolkitEnvironment();
