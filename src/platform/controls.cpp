// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
#include "platform/controls.h"

#include "platform/keys.h"

#include <QBrush>
#include <QPainter>

namespace {

QString CaptionForQt(std::string_view Text) {
  QString Caption = QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
  Caption.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return Caption;
}

} // namespace

QFont ToQFont(const TFont& Font) {
  QFont Result(QString::fromStdString(Font.Name));
  Result.setPixelSize(Font.PixelHeight);
  Result.setBold(Font.Bold);
  return Result;
}

void TCanvas::Rectangle(std::int32_t Left, std::int32_t Top, std::int32_t Right, std::int32_t Bottom) {
  if (Context.Painter == nullptr || Right <= Left || Bottom <= Top)
    return;
  const QRect Area = Context.Grid.Map(QRect(Left, Top, Right - Left, Bottom - Top));
  Context.Painter->fillRect(Area, SolidBrush(Brush.Color));
  DrawBorder(*Context.Painter, Area, Context.Grid.Line(), Pen.Color, Pen.Color);
}

// Not marked opaque: Qt leaves opaque children out when their parent's area
// is invalidated, and the repaint requests name areas of the client area.
TPaintBox::TPaintBox(QWidget* Parent) : QWidget(Parent) {}

void TPaintBox::Repaint() { repaint(); }

void TPaintBox::paintEvent(QPaintEvent*) {
  QPainter Painter(this);
  Canvas.Context = TDeviceContext{&Painter, TDeviceGrid(Painter)};
  Canvas.Brush.Color = Color;
  if (OnPaint)
    OnPaint(this);
  Canvas.Context = TDeviceContext{};
}

TLabel::TLabel(QWidget* Parent) : QLabel(Parent) {
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setTextFormat(Qt::PlainText);
  setMargin(0);
}

void TLabel::SetCaption(std::string_view Text) {
  CaptionText = Text;
  setText(CaptionForQt(Text));
  FitText();
}

void TLabel::SetColor(TColor Color) {
  QPalette Colors = palette();
  Colors.setColor(QPalette::Window, ToQColor(Color));
  setPalette(Colors);
  setAutoFillBackground(true);
}

void TLabel::SetAutoSize(bool Value) {
  AutoSize = Value;
  FitText();
}

void TLabel::SetFont(const TFont& Font) {
  setFont(ToQFont(Font));
  QPalette Colors = palette();
  Colors.setColor(QPalette::WindowText, ToQColor(Font.Color));
  setPalette(Colors);
  FitText();
}

void TLabel::FitText() {
  if (AutoSize)
    adjustSize();
}

TShape::TShape(QWidget* Parent, TColor PenColor) : QWidget(Parent), PenColor(PenColor) {}

void TShape::paintEvent(QPaintEvent*) {
  QPainter Painter(this);
  const TDeviceGrid Grid(Painter);
  DrawBorder(Painter, Grid.Map(rect()), Grid.Line(), PenColor, PenColor);
}

TMainMenu::TMainMenu(QWidget* Parent) : QMenuBar(Parent) {
  // Always inside the window, never moved to a desktop's global menu.
  setNativeMenuBar(false);
}

TMenuItem::TMenuItem(TMainMenu* Menu, std::string_view Caption, TShortCut ShortCut, TNotifyEvent OnClick)
    : QAction(CaptionForQt(Caption), Menu), OnClick(std::move(OnClick)) {
  if (const int Key = QtKeyFromVirtualKey(ShortCut); Key != 0)
    setShortcut(QKeySequence(Key));
  connect(this, &QAction::triggered, this, [this] {
    if (this->OnClick)
      this->OnClick(this);
  });
  Menu->addAction(this);
}
