// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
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

TControl::TControl() : Impl(std::make_unique<TImpl>()) {}
TControl::~TControl() = default;

std::int32_t TControl::Left() const { return Impl->Widget->x(); }
std::int32_t TControl::Top() const { return Impl->Widget->y(); }
std::int32_t TControl::Width() const { return Impl->Widget->width(); }
std::int32_t TControl::Height() const { return Impl->Widget->height(); }

void TControl::SetBounds(std::int32_t Left, std::int32_t Top, std::int32_t Width, std::int32_t Height) {
  Impl->Widget->setGeometry(Left, Top, Width, Height);
}

void TControl::SetPosition(std::int32_t Left, std::int32_t Top) { Impl->Widget->move(Left, Top); }

// Shown with its form unless hidden itself.
bool TControl::Visible() const { return !Impl->Widget->isHidden(); }
void TControl::Show() { Impl->Widget->show(); }
void TControl::Hide() { Impl->Widget->hide(); }

// Not marked opaque: Qt leaves opaque children out when their parent's area
// is invalidated, and the repaint requests name areas of the client area.
TPaintBox::TPaintBox(TForm& Owner) {
  Native().Widget = new TPaintedWidget<TPaintBox>(*this, &NativeClient(Owner));
}

void TPaintBox::Repaint() { Native().Widget->repaint(); }

TLabel::TLabel(TForm& Owner) {
  auto* Label = new QLabel(&NativeClient(Owner));
  Label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Label->setTextFormat(Qt::PlainText);
  Label->setMargin(0);
  Native().Widget = Label;
}

void TLabel::SetCaption(std::string_view Text) {
  CaptionText = Text;
  NativeLabel(*this).setText(CaptionForQt(Text));
  FitText();
}

void TLabel::SetColor(TColor Color) {
  SetWidgetColor(NativeLabel(*this), QPalette::Window, Color);
  NativeLabel(*this).setAutoFillBackground(true);
}

void TLabel::SetAutoSize(bool Value) {
  AutoSize = Value;
  FitText();
}

void TLabel::SetFont(const TFont& Font) {
  SetWidgetFont(NativeLabel(*this), Font);
  FitText();
}

void TLabel::FitText() {
  if (AutoSize)
    NativeLabel(*this).adjustSize();
}

TShape::TShape(TForm& Owner, TColor PenColor) : PenColor(PenColor) {
  Native().Widget = new TPaintedWidget<TShape>(*this, &NativeClient(Owner));
}

TMainMenu::TMainMenu(TForm& Owner) : Impl(std::make_unique<TImpl>()) {
  Impl->Bar = new QMenuBar(&NativeWindow(Owner));
  // Always inside the window, never moved to a desktop's global menu.
  Impl->Bar->setNativeMenuBar(false);
}

TMainMenu::~TMainMenu() = default;

TMenuItem::TMenuItem(TForm&, TMainMenu& Menu, std::string_view Caption, TShortCut ShortCut,
                     TNotifyEvent OnClick)
    : OnClick(std::move(OnClick)), Impl(std::make_unique<TImpl>()) {
  QMenuBar& Bar = NativeMenu(Menu);
  Impl->Action = new QAction(CaptionForQt(Menu.WithAccessKey(Caption)), &Bar);
  if (const int Key = QtKeyFromVirtualKey(ShortCut); Key != 0)
    Impl->Action->setShortcut(QKeySequence(Key));
  QObject::connect(Impl->Action, &QAction::triggered, Impl->Action, [this] { Click(); });
  Bar.addAction(Impl->Action);
}

TMenuItem::~TMenuItem() = default;
