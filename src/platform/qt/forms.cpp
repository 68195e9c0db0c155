// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
#include "platform/backend.h"
#include "platform/qt/display.h"
#include "platform/qt/native.h"
#include "platform/scaling.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLayout>
#include <QMargins>
#include <QResource>
#include <QScreen>
#include <QSysInfo>
#include <QWindow>

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

const QEvent::Type MessageEventType = static_cast<QEvent::Type>(QEvent::registerEventType());
// The window's own state and size, taken back on the next turn of the loop:
// the toolkit is still inside its handling of the change.
const QEvent::Type TakeBackStateType = static_cast<QEvent::Type>(QEvent::registerEventType());
const QEvent::Type TakeBackSizeType = static_cast<QEvent::Type>(QEvent::registerEventType());
const QEvent::Type RedrawTitleBarType = static_cast<QEvent::Type>(QEvent::registerEventType());
// The states the window refuses: it has one size.
constexpr Qt::WindowStates Refused = Qt::WindowMaximized | Qt::WindowFullScreen;

class TMessageEvent : public QEvent {
public:
  explicit TMessageEvent(const TMessage& Message) : QEvent(MessageEventType), Message(Message) {}
  TMessage Message;
};

} // namespace

// The form's window: its messages, its close requests and keys go to the
// form; its size, state and place it keeps itself.
class TQtForm final : public QMainWindow {
public:
  explicit TQtForm(TForm& Form);

  void SetFixedClientSize(QSize Size);
  // The icon made by the build, sent to the X server as the window shows.
  void UsePrebuiltX11Icon() { SendsPrebuiltX11Icon = true; }
  // Placed by its own size until a window manager has framed it, and then
  // again by its frame.
  void Place();
  void Close();

protected:
  bool event(QEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

private:
  // The window keeps its one size and its normal state, whoever asks for
  // another.
  void KeepFixed(const QEvent* Event);
  void TakeBack(const QEvent* Event);
  void RedrawTitleBar();
  void FitDevicePixels();

  TForm& Form;
  QSize FixedClient;
  std::optional<QPoint> OwnPlace;

  // Set before the client area is made: making it already sends events.
  bool AwaitingFrame = false;
  bool SendsPrebuiltX11Icon = false;
  bool ClosingFromForm = false;
  QCloseEvent* RequestBeingHandled = nullptr;
};

namespace {

TQtForm& WindowOf(const TForm& Form) { return static_cast<TQtForm&>(NativeWindow(Form)); }

} // namespace

bool PostToWindow(TForm& Form, const TMessage& Message) {
  QCoreApplication::postEvent(&NativeWindow(Form), new TMessageEvent(Message));
  return true;
}

bool InvalidateClient(TForm& Form, const TRect* Area) {
  if (Area == nullptr)
    NativeClient(Form).update();
  else
    NativeClient(Form).update(ToQRect(*Area));
  return true;
}

TForm::TForm() : Impl(std::make_unique<TImpl>()) { Impl->Window = std::make_unique<TQtForm>(*this); }

TForm::~TForm() = default;

void TForm::SetCaption(std::string_view Text) {
  NativeWindow(*this).setWindowTitle(QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size())));
}

void FormChanged(TForm& Form, TFormChange What) {
  switch (What) {
  case TFormChange::ClientSize:
    WindowOf(Form).SetFixedClientSize(QSize(Form.ClientSize().Width, Form.ClientSize().Height));
    break;
  case TFormChange::Color:
    SetWidgetColor(NativeClient(Form), QPalette::Window, Form.Color());
    break;
  case TFormChange::Font:
    SetWidgetFont(NativeClient(Form), Form.Font());
    break;
  case TFormChange::Menu:
    NativeWindow(Form).setMenuBar(&NativeMenu(*Form.Menu()));
    break;
  }
}

// The resource lives in a static library: nothing would keep it in the
// program without this reference.
void LoadIconResource() { Q_INIT_RESOURCE(icon); }

// The window icon as the X server takes it, made by the build and stored
// uncompressed: on X11 the window carries it from its first map with no
// picture decoded or converted on the way there. The build wrote the values
// little-endian, the order of the machines Debian builds for but one; there
// the values are sent as they lie in the program, read nowhere else.
const QString PrebuiltX11Icon = QStringLiteral(":/brikolo-x11/brikolo.window-icon");

void SendPrebuiltX11Icon(WId Window) {
  const QResource Icon(PrebuiltX11Icon);
  if (Icon.compressionAlgorithm() == QResource::NoCompression &&
      QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
    SetX11WindowIcon(Window, Icon.data(), static_cast<std::size_t>(Icon.size()) / 4);
    return;
  }
  const QByteArray Bytes = Icon.uncompressedData();
  std::vector<std::uint32_t> Values(static_cast<std::size_t>(Bytes.size()) / 4);
  const auto* Data = reinterpret_cast<const unsigned char*>(Bytes.constData());
  for (std::size_t i = 0; i < Values.size(); ++i)
    Values[i] = std::uint32_t{Data[4 * i]} | std::uint32_t{Data[4 * i + 1]} << 8 |
                std::uint32_t{Data[4 * i + 2]} << 16 | std::uint32_t{Data[4 * i + 3]} << 24;
  SetX11WindowIcon(Window, Values.data(), Values.size());
}

void TForm::SetIcon() {
  LoadIconResource();
  if (QGuiApplication::platformName() == QLatin1String("xcb") && QResource(PrebuiltX11Icon).isValid()) {
    WindowOf(*this).UsePrebuiltX11Icon();
    return;
  }
  // The icon theme's sizes, in the program's resources, so that a panel at
  // any scale finds a sharp one; where the toolkit draws the title bar, it
  // shows one of them there too.
  const QDir Folder(QStringLiteral(":/brikolo"));
  QIcon Icon;
  for (const QString& Name : Folder.entryList(QDir::Files))
    Icon.addFile(Folder.filePath(Name));
  if (!Icon.availableSizes().isEmpty())
    NativeWindow(*this).setWindowIcon(Icon);
}

void CloseWindow(TForm& Form) { WindowOf(Form).Close(); }

void PlaceOnScreen(TForm& Form) { WindowOf(Form).Place(); }

// The screen's available area and the frame, in logical pixels.
TRect WorkArea(const TForm& Form) {
  const QScreen* Screen = NativeWindow(Form).screen();
  if (Screen == nullptr)
    return FrameOf(Form);
  const QRect Available = Screen->availableGeometry();
  return TRect{Available.left(), Available.top(), Available.right() + 1, Available.bottom() + 1};
}

TRect FrameOf(const TForm& Form) {
  const QRect Frame = NativeWindow(Form).frameGeometry();
  return TRect{Frame.left(), Frame.top(), Frame.right() + 1, Frame.bottom() + 1};
}

void MoveFrame(TForm& Form, const TRect& Place) { NativeWindow(Form).move(Place.Left, Place.Top); }

TQtForm::TQtForm(TForm& Form) : Form(Form) {
  auto* Client = new QWidget(this);
  setCentralWidget(Client);
  Client->setAutoFillBackground(true);
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
}

void TQtForm::SetFixedClientSize(QSize Size) {
  FixedClient = Size;
  centralWidget()->setFixedSize(FixedClient);
  layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TQtForm::FitDevicePixels() {
  // A Wayland compositor resamples, and blurs, a buffer whose logical size
  // times a fractional scale is not whole: a few logical pixels more of the
  // form's grey make it whole.
  const QWindow* Native = windowHandle();
  if (Native == nullptr || !OnWayland())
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
  if (centralWidget()->size() != Wanted)
    centralWidget()->setFixedSize(Wanted);
}

void TQtForm::KeepFixed(const QEvent* Event) {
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
    // A size from outside is answered with the window's own: on Wayland at
    // once, but not while maximised or fullscreen, where weston ends a client
    // that leaves its size early; on X11 at the next turn of the loop, since a
    // window manager may answer a resize inside its own.
    if (minimumSize() != maximumSize() || AtOwnSize)
      break;
    if (OnWayland()) {
      if ((windowState() & Refused) == 0)
        resize(minimumSize());
    } else
      QCoreApplication::postEvent(this, new QEvent(TakeBackSizeType));
    break;
  default:
    break;
  }
  if (Event->type() == QEvent::Show) {
    const QColor Grey = ToQColor(Form.Color());
    SetX11Background(winId(), static_cast<unsigned>(Grey.rgb() & 0xFFFFFF));
    if (SendsPrebuiltX11Icon)
      SendPrebuiltX11Icon(winId());
  }
  if (Event->type() == QEvent::Show || Event->type() == QEvent::ScreenChangeInternal
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
      || Event->type() == QEvent::DevicePixelRatioChange
#endif
  )
    FitDevicePixels();
}

void TQtForm::Place() {
  adjustSize();
  CentreOnWorkArea(Form);
  AwaitingFrame = true;
}

void TQtForm::Close() {
  // Inside the window manager's close request Qt closes the window once the
  // request is accepted, and a second close() now would be ignored.
  if (RequestBeingHandled != nullptr) {
    RequestBeingHandled->accept();
    return;
  }
  ClosingFromForm = true;
  QWidget::close();
  ClosingFromForm = false;
}

void TQtForm::TakeBack(const QEvent* Event) {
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

void TQtForm::RedrawTitleBar() {
  const QWindow* Native = windowHandle();
  if (Native == nullptr || Native->frameMargins().isNull())
    return;
  // Setting the icon again marks Qt's own title bar for drawing, and in Qt 6.4
  // to 6.8 asks nothing of the compositor; the repaint takes a free buffer.
  setWindowIcon(windowIcon());
  update();
}

bool TQtForm::event(QEvent* Event) {
  if (Event->type() == MessageEventType) {
    Form.Dispatch(static_cast<TMessageEvent*>(Event)->Message);
    return true;
  }
  if (Event->type() == TakeBackStateType || Event->type() == TakeBackSizeType) {
    TakeBack(Event);
    return true;
  }
  if (Event->type() == RedrawTitleBarType) {
    RedrawTitleBar();
    return true;
  }
  const bool Handled = QMainWindow::event(Event);
  KeepFixed(Event);
  // On Wayland Qt may draw its title bar's new colours into a buffer the
  // compositor has already read, where they never show: drawn again after.
  if (Event->type() == QEvent::ActivationChange && OnWayland())
    QCoreApplication::postEvent(this, new QEvent(RedrawTitleBarType));
  // A window manager reparents the window into its frame, which moves it.
  if (Event->type() == QEvent::Move && AwaitingFrame && frameGeometry().size() != size()) {
    AwaitingFrame = false;
    CentreOnWorkArea(Form);
  }
  return Handled;
}

void TQtForm::closeEvent(QCloseEvent* Event) {
  if (ClosingFromForm) {
    Event->accept();
    return;
  }
  // A request from outside goes to the window procedure, which decides.
  Event->ignore();
  RequestBeingHandled = Event;
  Form.CloseRequested();
  RequestBeingHandled = nullptr;
}

void TQtForm::keyPressEvent(QKeyEvent* Event) {
  // A key the handler has consumed goes no further; any other goes on to Qt.
  if (Form.KeyDown(VirtualKeyFromQt(Event->key()), ShiftStateFromQt(Event->modifiers().toInt())))
    Event->accept();
  else
    QMainWindow::keyPressEvent(Event);
}
