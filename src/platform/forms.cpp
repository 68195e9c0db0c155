// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
#include "platform/forms.h"

#include "platform/application.h"
#include "platform/display.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLayout>
#include <QMargins>
#include <QMenuBar>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

const QEvent::Type MessageEventType = static_cast<QEvent::Type>(QEvent::registerEventType());
// The window's own state and size, taken back on the next turn of the loop:
// the toolkit is still inside its handling of the change.
const QEvent::Type TakeBackStateType = static_cast<QEvent::Type>(QEvent::registerEventType());
const QEvent::Type TakeBackSizeType = static_cast<QEvent::Type>(QEvent::registerEventType());
// The states the window refuses: it has one size.
constexpr Qt::WindowStates Refused = Qt::WindowMaximized | Qt::WindowFullScreen;

class TMessageEvent : public QEvent {
public:
  explicit TMessageEvent(const TMessage& Message) : QEvent(MessageEventType), Message(Message) {}
  TMessage Message;
};

} // namespace

bool PostMessageA(HWND Window, std::uint32_t Msg, std::uintptr_t WParam, std::intptr_t LParam) {
  if (Window == nullptr)
    return false;
  QCoreApplication::postEvent(Window, new TMessageEvent(TMessage{Msg, WParam, LParam}));
  return true;
}

bool InvalidateRect(HWND Window, const TRect* Rect, bool /*Erase*/) {
  if (Window == nullptr)
    return false;
  if (Rect == nullptr)
    Window->ClientArea()->update();
  else if (!Rect->IsEmpty())
    Window->ClientArea()->update(ToQRect(*Rect));
  return true;
}

TForm::TForm() : Client(new QWidget(this)) {
  setCentralWidget(Client);
  Client->setAutoFillBackground(true);
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
}

void TForm::SetCaption(std::string_view Text) {
  setWindowTitle(QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size())));
}

void TForm::SetFixedClientSize(std::int32_t Width, std::int32_t Height) {
  FixedClient = QSize(Width, Height);
  Client->setFixedSize(FixedClient);
  layout()->setSizeConstraint(QLayout::SetFixedSize);
}

QSize TForm::WindowSize() {
  adjustSize();
  return size();
}

void TForm::FitDevicePixels() {
  // A Wayland compositor shows a window at a fractional scale by its logical
  // size: round(size x scale) device pixels, where the buffer drawn for it
  // holds exactly that many only if the product is whole. Otherwise it
  // resamples the buffer, and every line blurs. A few more logical pixels of
  // the form's grey make the product whole.
  const QWindow* Native = windowHandle();
  if (Native == nullptr || !QGuiApplication::platformName().startsWith(QStringLiteral("wayland")))
    return;
  const double Ratio = Native->devicePixelRatio();
  const QMargins Frame = Native->frameMargins();
  auto Whole = [Ratio](int Logical) {
    const double Device = Logical * Ratio;
    return std::abs(Device - std::round(Device)) < 1e-6;
  };
  // A scale of n/120, as compositors give it, needs a multiple of at most 120
  // logical pixels; past a dozen the grey would show more than the sharpness.
  constexpr int MostExtra = 11;
  auto Grown = [&](int Client, int Around) {
    for (int Extra = 0; Extra <= MostExtra; ++Extra)
      if (Whole(Client + Extra + Around))
        return Client + Extra;
    return Client;
  };
  const int MenuHeight = menuBar() != nullptr && menuBar()->isVisible() ? menuBar()->height() : 0;
  const QSize Wanted(Grown(FixedClient.width(), Frame.left() + Frame.right()),
                     Grown(FixedClient.height(), Frame.top() + Frame.bottom() + MenuHeight));
  if (Client->size() != Wanted)
    Client->setFixedSize(Wanted);
}

void TForm::KeepFixed(const QEvent* Event) {
  const bool AtOwnSize = minimumSize() == maximumSize() && size() == minimumSize();
  switch (Event->type()) {
  case QEvent::Move:
    if (AtOwnSize && (windowState() & Refused) == 0)
      OwnPlace = geometry().topLeft();
    break;
  case QEvent::WindowStateChange:
    if ((windowState() & Refused) != 0)
      QCoreApplication::postEvent(this, new QEvent(TakeBackStateType));
    break;
  case QEvent::Resize:
    // A size from the window manager or the compositor (a maximised or
    // fullscreen one, or one that fits a small output) is answered with the
    // window's own, at the place it had. A Wayland compositor's is answered
    // at once, before Qt draws a frame at it, except in a maximised or
    // fullscreen state: there the window must keep the size it was given
    // until the compositor has taken the state back, and weston ends a client
    // whose window leaves it earlier. An X11 window manager may answer a
    // resize inside its own with another: there the answer waits for the
    // next turn of the loop.
    if (minimumSize() != maximumSize() || AtOwnSize)
      break;
    if (QGuiApplication::platformName().startsWith(QStringLiteral("wayland"))) {
      if ((windowState() & Refused) == 0)
        resize(minimumSize());
    } else
      QCoreApplication::postEvent(this, new QEvent(TakeBackSizeType));
    break;
  default:
    break;
  }
  if (Event->type() == QEvent::Show) {
    const QColor Grey = ToQColor(Background);
    SetX11Background(winId(), static_cast<unsigned>(Grey.rgb() & 0xFFFFFF));
  }
  if (Event->type() == QEvent::Show || Event->type() == QEvent::ScreenChangeInternal
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
      || Event->type() == QEvent::DevicePixelRatioChange
#endif
  )
    FitDevicePixels();
}

void TForm::SetColor(TColor Color) {
  Background = Color;
  QPalette Colors = Client->palette();
  Colors.setColor(QPalette::Window, ToQColor(Color));
  Client->setPalette(Colors);
}

void TForm::SetFont(const TFont& Font) {
  Client->setFont(ToQFont(Font));
  QPalette Colors = Client->palette();
  Colors.setColor(QPalette::WindowText, ToQColor(Font.Color));
  Client->setPalette(Colors);
}

void TForm::SetMenu(TMainMenu* Menu) { setMenuBar(Menu); }

void TForm::SetIcon(std::string_view ResourceFolder) {
  const QDir Folder(QString::fromUtf8(ResourceFolder.data(), static_cast<qsizetype>(ResourceFolder.size())));
  QIcon Icon;
  for (const QString& Name : Folder.entryList(QDir::Files))
    Icon.addFile(Folder.filePath(Name));
  if (!Icon.availableSizes().isEmpty())
    setWindowIcon(Icon);
}

void TForm::CenterOnScreen() {
  adjustSize();
  PlaceFrame();
  // Until the window is mapped its frame is unknown, and the window is placed
  // by its own size; once a window manager has framed it, it is placed again.
  AwaitingFrame = true;
}

void TForm::PlaceFrame() {
  const QScreen* Screen = screen();
  if (Screen == nullptr)
    return;
  const QRect Available = Screen->availableGeometry();
  const QRect Frame(QPoint(0, 0), frameGeometry().size());
  QPoint Place = Available.center() - Frame.center();
  // A frame larger than the area starts at its top or left edge: the title
  // bar and the menu stay on the screen, the rest runs off the far side.
  Place.setX(std::max(Place.x(), Available.left()));
  Place.setY(std::max(Place.y(), Available.top()));
  move(Place);
}

void TForm::Created() {
  if (OnCreate)
    OnCreate(this);
}

void TForm::Close() {
  if (RequestBeingHandled != nullptr) {
    // Inside the window manager's close request: Qt closes the window once the
    // request is accepted, and a second close() now would be ignored.
    if (OnClose)
      OnClose(this);
    RequestBeingHandled->accept();
    return;
  }
  ClosingFromForm = true;
  QWidget::close();
  ClosingFromForm = false;
}

void TForm::WndProc(TMessage& Message) {
  if (Message.Msg == WM_CLOSE)
    Close();
}

void TForm::TakeBack(const QEvent* Event) {
  if (Event->type() == TakeBackStateType) {
    setWindowState(windowState() & ~Refused);
    X11LeaveFullscreenAndMaximised(winId());
  } else if (OwnPlace) {
    // The client area's place: the frame's extents may be unknown to the
    // toolkit just after a fullscreen state.
    setGeometry(QRect(*OwnPlace, minimumSize()));
  } else {
    resize(minimumSize());
  }
}

bool TForm::event(QEvent* Event) {
  if (Event->type() == MessageEventType) {
    WndProc(static_cast<TMessageEvent*>(Event)->Message);
    return true;
  }
  if (Event->type() == TakeBackStateType || Event->type() == TakeBackSizeType) {
    TakeBack(Event);
    return true;
  }
  const bool Handled = QMainWindow::event(Event);
  KeepFixed(Event);
  // A window manager reparents the window into its frame, which moves it.
  if (Event->type() == QEvent::Move && AwaitingFrame && frameGeometry().size() != size()) {
    AwaitingFrame = false;
    PlaceFrame();
  }
  return Handled;
}

void TForm::closeEvent(QCloseEvent* Event) {
  if (ClosingFromForm) {
    if (OnClose)
      OnClose(this);
    Event->accept();
  } else {
    // A request from outside arrives as WM_CLOSE; the window procedure decides.
    Event->ignore();
    RequestBeingHandled = Event;
    TMessage Message{WM_CLOSE, 0, 0};
    WndProc(Message);
    RequestBeingHandled = nullptr;
  }
  if (Event->isAccepted() && Application.MainForm() == this)
    Application.Terminate();
}

void TForm::keyPressEvent(QKeyEvent* Event) {
  const std::uint16_t Code = VirtualKeyFromQt(Event->key());
  std::uint16_t Key = Code;
  if (Code != 0 && OnKeyDown)
    OnKeyDown(this, Key, ShiftStateFromQt(Event->modifiers().toInt()));
  // A handler that zeroes the key has consumed it; any other goes on to Qt.
  if (Code != 0 && Key == 0)
    Event->accept();
  else
    QMainWindow::keyPressEvent(Event);
}
