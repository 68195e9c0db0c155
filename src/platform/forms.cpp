#include "platform/forms.h"

#include "platform/application.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QIcon>
#include <QKeyEvent>
#include <QLayout>
#include <QScreen>

#include <algorithm>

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

bool TForm::event(QEvent* Event) {
  if (Event->type() == MessageEventType) {
    WndProc(static_cast<TMessageEvent*>(Event)->Message);
    return true;
  }
  const bool Handled = QMainWindow::event(Event);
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
