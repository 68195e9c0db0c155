#include "platform/forms.h"

#include "platform/application.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLayout>
#include <QScreen>

namespace {

const QEvent::Type MessageEventType = static_cast<QEvent::Type>(QEvent::registerEventType());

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
  Client->setFixedSize(Width, Height);
  layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TForm::SetColor(TColor Color) {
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

void TForm::SetIcon(std::string_view ResourcePath) {
  const QIcon Icon(QString::fromUtf8(ResourcePath.data(), static_cast<qsizetype>(ResourcePath.size())));
  if (!Icon.availableSizes().isEmpty())
    setWindowIcon(Icon);
}

void TForm::CenterOnScreen() {
  adjustSize();
  if (const QScreen* Screen = screen())
    move(Screen->availableGeometry().center() - rect().center());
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

bool TForm::event(QEvent* Event) {
  if (Event->type() == MessageEventType) {
    WndProc(static_cast<TMessageEvent*>(Event)->Message);
    return true;
  }
  return QMainWindow::event(Event);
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
