// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
#include "platform/application.h"

#include "platform/clock.h"
#include "platform/display.h"

#include <QScreen>
#include <QSize>

#include <QApplication>
#include <QByteArray>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QString>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

TApplication Application;

std::optional<double> ParseScaleFactor(const char* Text) {
  char* End = nullptr;
  errno = 0;
  const double Value = std::strtod(Text, &End);
  if (End == Text || *End != '\0' || errno != 0 || !std::isfinite(Value) || Value <= 0 ||
      Value > MaxScaleFactor)
    return std::nullopt;
  return Value;
}

namespace {

// XDG_CURRENT_DESKTOP names the desktop and those it derives from, separated
// by colons ("ubuntu:GNOME").
bool OnGnome() {
  const char* Desktops = std::getenv("XDG_CURRENT_DESKTOP");
  return Desktops != nullptr &&
         QString::fromLocal8Bit(Desktops).split(QLatin1Char(':')).contains(QStringLiteral("GNOME"));
}

} // namespace

void SetToolkitEnvironment() {
  // Qt's default dispatcher is built on glib, which does not dispatch a source
  // from inside its own dispatch: a game loop that pumps inside the handling
  // of a posted message could then stop receiving posted events, paints
  // among them. Qt's own dispatcher handles such nested pumping.
  setenv("QT_NO_GLIB", "1", 1);
  // A launcher that hands over a Wayland connection means the program to use
  // it; the toolkit would try X11 first, where a silent server can hold it.
  if (std::getenv("WAYLAND_SOCKET") != nullptr)
    setenv("QT_QPA_PLATFORM", "wayland;xcb", 0);
  // The layout is in pixels, which become logical pixels drawn at the
  // desktop's own factor. A factor asked for that is no positive finite
  // number, or larger than any screen can show the window at, counts as none.
  if (const char* Asked = std::getenv("QT_SCALE_FACTOR"); Asked != nullptr) {
    const std::optional<double> Factor = ParseScaleFactor(Asked);
    setenv("QT_SCALE_FACTOR", Factor ? Asked : "1", 1);
  }
  // Where the compositor leaves the title bar to the program, Qt draws it
  // with a plug-in. The one Qt ships from 6.8 on looks like GNOME's own and
  // shows the buttons that GNOME's settings name, read through its desktop
  // portal (close alone by default); where no desktop publishes them it shows
  // no button at all, not even close. Elsewhere Qt's default one: close,
  // minimise and maximise, which the window refuses.
  const QString Decoration = QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                             QStringLiteral("/wayland-decoration-client/libadwaita.so");
  if (OnGnome() && QFileInfo::exists(Decoration))
    setenv("QT_WAYLAND_DECORATION", "adwaita", 0);
}

TApplication::TApplication() = default;
TApplication::~TApplication() = default;

namespace {

// The toolkit is handed the program's name and nothing else.
int ArgumentCount = 1;
char ProgramName[] = "brikolo";
char* Arguments[] = {ProgramName, nullptr};

} // namespace

void TApplication::Initialize() {
  SetToolkitEnvironment();
  // The desktop's factor as it is (X11's Xft.dpi, a Wayland compositor's
  // fractional scale, QT_SCALE_FACTOR): what the program draws itself lands on
  // whole device pixels at any of them.
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
  MakeToolkit();
}

void TApplication::MakeToolkit() {
  Toolkit = OpenDisplay(ArgumentCount, Arguments);
  // Lets taskbars and Wayland compositors match the window to its desktop entry.
  QGuiApplication::setDesktopFileName(QStringLiteral(BRIKOLO_APP_ID));
}

std::optional<double> TApplication::FactorToFit(const QSize& Window) const {
  // A Wayland compositor places and sizes windows itself; on X11 the program
  // chooses, and a window that runs off the screen hides the field's bottom.
  if (QGuiApplication::platformName() != QStringLiteral("xcb"))
    return std::nullopt;
  const QScreen* Screen = QGuiApplication::primaryScreen();
  if (Screen == nullptr)
    return std::nullopt;
  const double Factor = Screen->devicePixelRatio();
  if (Factor <= 1)
    return std::nullopt;
  const QSize Area = Screen->availableGeometry().size() * Factor;
  auto Fits = [&](double At, const TFrameExtents& Frame) {
    return std::ceil(Window.width() * At) + Frame.Left + Frame.Right <= Area.width() &&
           std::ceil(Window.height() * At) + Frame.Top + Frame.Bottom <= Area.height();
  };
  // Asking the window manager for its frame takes a moment: only where the
  // window comes near the edge. Its title bar is never this tall.
  constexpr TFrameExtents Ample{64, 64, 128, 64};
  if (Fits(Factor, Ample))
    return std::nullopt;
  const TFrameExtents Frame = X11FrameExtents();
  if (Fits(Factor, Frame))
    return std::nullopt;
  // The largest quarter step below, where lines and blocks come out alike.
  for (int Quarters = static_cast<int>(std::ceil(Factor * 4)) - 1; Quarters > 4; --Quarters)
    if (Fits(Quarters / 4.0, Frame))
      return Quarters / 4.0;
  return 1.0;
}

void TApplication::ScaleTo(double Factor) {
  const double Now = QGuiApplication::primaryScreen()->devicePixelRatio();
  const char* Variable = std::getenv("QT_SCALE_FACTOR");
  const double Asked = Variable != nullptr ? ParseScaleFactor(Variable).value_or(1.0) : 1.0;
  // The toolkit multiplies the desktop's factor by the one asked for; it
  // reads that only when its application object is made.
  Toolkit.reset();
  setenv("QT_SCALE_FACTOR", QByteArray::number(Asked * Factor / Now, 'g', 17).constData(), 1);
  MakeToolkit();
}

void TApplication::Adopt(std::unique_ptr<TForm> Form) { Main = std::move(Form); }

int TApplication::Run() {
  QGuiApplication::setApplicationDisplayName(QString::fromStdString(Title));
  if (Main) {
    Main->CenterOnScreen();
    Main->show();
  }
  const int Status = QApplication::exec();
  Shutdown();
  return Status;
}

void TApplication::ProcessMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void TApplication::WaitMessage(std::uint32_t TimeoutMs) { Clock().WaitMessage(TimeoutMs); }

void TApplication::Terminate() { QCoreApplication::exit(0); }

void TApplication::Shutdown() {
  Main.reset();
  Toolkit.reset();
}
