// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
#include "platform/backend.h"
#include "platform/qt/display.h"
#include "platform/qt/native.h"
#include "platform/scaling.h"

#include <QByteArray>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QScreen>
#include <QSize>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

// XDG_CURRENT_DESKTOP names the desktop and those it derives from, separated
// by colons ("ubuntu:GNOME").
bool OnGnome() {
  const char* Desktops = std::getenv("XDG_CURRENT_DESKTOP");
  return Desktops != nullptr &&
         QString::fromLocal8Bit(Desktops).split(QLatin1Char(':')).contains(QStringLiteral("GNOME"));
}

// The toolkit is handed the program's name and nothing else.
int ArgumentCount = 1;
char ProgramName[] = "brikolo";
char* Arguments[] = {ProgramName, nullptr};

void MakeToolkit(TApplication::TImpl& Impl) {
  Impl.Toolkit = OpenDisplay(ArgumentCount, Arguments);
  // Lets taskbars and Wayland compositors match the window to its desktop entry.
  QGuiApplication::setDesktopFileName(QStringLiteral(BRIKOLO_APP_ID));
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
  // Where the compositor leaves the title bar to the program, Qt's adwaita
  // plug-in (from 6.8) looks like GNOME's own on GNOME; elsewhere it would
  // show no button at all, not even close, and Qt's default one stays.
  const QString Decoration = QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                             QStringLiteral("/wayland-decoration-client/libadwaita.so");
  if (OnGnome() && QFileInfo::exists(Decoration))
    setenv("QT_WAYLAND_DECORATION", "adwaita", 0);
}

void TApplication::Initialize() {
  SetToolkitEnvironment();
  // The desktop's factor as it is (X11's Xft.dpi, a Wayland compositor's
  // fractional scale, QT_SCALE_FACTOR): what the program draws itself lands on
  // whole device pixels at any of them.
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
  MakeToolkit(*Impl);
}

std::optional<TScreenFacts> ScreenFacts(TForm& Form) {
  // A Wayland compositor places and sizes windows itself; on X11 the program
  // chooses, and a window that runs off the screen hides the field's bottom.
  const QScreen* Screen = QGuiApplication::primaryScreen();
  if (QGuiApplication::platformName() != QStringLiteral("xcb") || Screen == nullptr)
    return std::nullopt;
  QMainWindow& Window = NativeWindow(Form);
  Window.adjustSize();
  const double Factor = Screen->devicePixelRatio();
  const QSize Available = Screen->availableGeometry().size() * Factor;
  // Asking the window manager for its frame takes a moment: only where the
  // window comes near the edge. Its title bar is never this tall.
  return TScreenFacts{.Factor = Factor,
                      .Window = TSize{Window.width(), Window.height()},
                      .Area = TSize{Available.width(), Available.height()},
                      .MostFrame = TFrameExtents{64, 64, 128, 64}};
}

TFrameExtents FrameExtents(const TForm&) { return X11FrameExtents(); }

void TApplication::ScaleTo(double Factor) {
  const double Now = QGuiApplication::primaryScreen()->devicePixelRatio();
  const char* Variable = std::getenv("QT_SCALE_FACTOR");
  const double Asked = Variable != nullptr ? ParseScaleFactor(Variable).value_or(1.0) : 1.0;
  // The toolkit multiplies the desktop's factor by the one asked for; it
  // reads that only when its application object is made.
  Impl->Toolkit.reset();
  setenv("QT_SCALE_FACTOR", QByteArray::number(Asked * Factor / Now, 'g', 17).constData(), 1);
  MakeToolkit(*Impl);
}

int TApplication::Run() {
  QGuiApplication::setApplicationDisplayName(QString::fromStdString(Title));
  if (Main) {
    PlaceOnScreen(*Main);
    NativeWindow(*Main).show();
  }
  const int Status = QApplication::exec();
  if (OnWayland()) {
    // Qt's Wayland client can hang for good in the teardown of its
    // connection: the main thread waits for the toolkit's event thread to
    // finish, while that thread waits in wl_display_read_events for a read
    // that will never be made. It happens in a few closes in a hundred. The
    // window goes as always; the compositor frees whatever else the program
    // held on it when the connection closes with the process.
    Main.reset();
    std::fflush(nullptr);
    std::_Exit(Status);
  }
  Shutdown();
  return Status;
}

void TApplication::ProcessMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void TApplication::Terminate() { QCoreApplication::exit(0); }

void TApplication::Shutdown() {
  Main.reset();
  Impl->Toolkit.reset();
}
