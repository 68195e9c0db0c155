// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
#include "platform/backend.h"
#include "platform/qt/native.h"

#include <QKeySequence>
#include <QPaintEvent>

namespace {

QString CaptionForQt(std::string_view Text) {
  QString Caption = QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
  Caption.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return Caption;
}

// A widget whose paint event draws its neutral control on the device grid.
template <typename C> class TPaintedWidget final : public QWidget {
public:
  TPaintedWidget(C& Control, QWidget* Parent) : QWidget(Parent), Control(Control) {}

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter Painter(this);
    TNativePainter Surface{Painter};
    TDeviceContext Dc{&Surface, DeviceGridOf(Painter)};
    Control.Paint(Dc);
  }

private:
  C& Control;
};

} // namespace

void ControlChanged(TControl& Control, const TRect&) {
  QWidget& Widget = NativeWidget(Control);
  Widget.setGeometry(ToQRect(Control.Bounds()));
  if (Widget.isHidden() == Control.Visible())
    Widget.setVisible(Control.Visible());
}

// Not marked opaque: Qt leaves opaque children out when their parent's area
// is invalidated, and the repaint requests name areas of the client area.
TPaintBox::TPaintBox(TForm& Owner) : TControl(Owner, TControlKind::PaintBox) {
  Native().Widget = new TPaintedWidget<TPaintBox>(*this, &NativeClient(Owner));
}

void PaintNow(TPaintBox& Box) { NativeWidget(Box).repaint(); }

TLabel::TLabel(TForm& Owner) : TControl(Owner, TControlKind::Label) {
  auto* Label = new QLabel(&NativeClient(Owner));
  Label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Label->setTextFormat(Qt::PlainText);
  Label->setMargin(0);
  Native().Widget = Label;
}

void LabelChanged(TLabel& Label, TLabelChange What) {
  QLabel& Shown = NativeLabel(Label);
  switch (What) {
  case TLabelChange::Caption:
    Shown.setText(CaptionForQt(Label.Caption()));
    break;
  case TLabelChange::Color:
    if (const std::optional<TColor> Background = Label.Color(); Background.has_value()) {
      SetWidgetColor(Shown, QPalette::Window, *Background);
      Shown.setAutoFillBackground(true);
    }
    break;
  case TLabelChange::Font:
    SetWidgetFont(Shown, Label.Font());
    break;
  }
}

// A label's size as Qt lays it out for the text, in the font it resolves.
TSize MeasureText(const TLabel& Label) {
  QLabel& Shown = NativeLabel(Label);
  Shown.ensurePolished();
  const QSize Size = Shown.sizeHint();
  return TSize{Size.width(), Size.height()};
}

// Qt draws the labels' texts itself.
void DrawLabelText(const TLabel&, TDeviceContext&, const TRect&) {}

TShape::TShape(TForm& Owner, TColor PenColor) : TControl(Owner, TControlKind::Shape), PenColor(PenColor) {
  Native().Widget = new TPaintedWidget<TShape>(*this, &NativeClient(Owner));
}

TMainMenu::TMainMenu(TForm& Owner) : Impl(std::make_unique<TImpl>()) {
  Impl->Bar = new QMenuBar(&NativeWindow(Owner));
  // Always inside the window, never moved to a desktop's global menu.
  Impl->Bar->setNativeMenuBar(false);
}

void AddMenuItem(TForm&, TMenuItem& Item) {
  QMenuBar& Bar = NativeMenu(Item.Menu());
  auto* Action = new QAction(CaptionForQt(Item.Caption), &Bar);
  if (const int Key = QtKeyFromVirtualKey(Item.ShortCut); Key != 0)
    Action->setShortcut(QKeySequence(Key));
  QObject::connect(Action, &QAction::triggered, Action, [&Item] { Item.Click(); });
  Bar.addAction(Action);
  Item.Menu().Native().Actions.push_back(Action);
}
