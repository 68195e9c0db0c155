#include "platform/application.h"

#include "platform/clock.h"
#include "platform/display.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

TApplication Application;

void SetToolkitEnvironment() {
  // Qt's default dispatcher is built on glib, which does not dispatch a source
  // from inside its own dispatch: a game loop that pumps inside the handling
  // of a posted message could then stop receiving posted events, paints
  // among them. Qt's own dispatcher handles such nested pumping.
  setenv("QT_NO_GLIB", "1", 1);
  // The layout is in pixels, which become logical pixels: at a whole factor N
  // each is drawn as N x N device pixels, and lines and edges stay sharp. A
  // fraction would smear them, so a factor asked for here is rounded too.
  if (const char* Asked = std::getenv("QT_SCALE_FACTOR"); Asked != nullptr && *Asked != '\0') {
    const double Factor = std::max(1.0, std::round(std::atof(Asked)));
    setenv("QT_SCALE_FACTOR", std::to_string(static_cast<int>(Factor)).c_str(), 1);
  }
  // Where the compositor leaves the title bar to the program, Qt draws it
  // with a plug-in. Its default one offers maximise for every window, and from
  // Qt 6.8 on a maximised window takes the compositor's size even when its
  // own is fixed. The plug-in Qt ships from 6.8 on shows the buttons the
  // desktop's layout names (GNOME's: close alone) and none where no layout is
  // published: a missing button rather than a wrong size.
  const QString Decoration = QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                             QStringLiteral("/wayland-decoration-client/libadwaita.so");
  if (QFileInfo::exists(Decoration))
    setenv("QT_WAYLAND_DECORATION", "adwaita", 0);
}

TApplication::TApplication() = default;
TApplication::~TApplication() = default;

void TApplication::Initialize() {
  SetToolkitEnvironment();
  if (!DisplayReachable()) {
    std::fputs("Brikolo: keine grafische Anzeige gefunden (X11 oder Wayland).\n", stderr);
    std::exit(1);
  }
  // The toolkit is handed the program's name and nothing else.
  static int ArgumentCount = 1;
  static char ProgramName[] = "brikolo";
  static char* Arguments[] = {ProgramName, nullptr};
  // The desktop's factor (X11's Xft.dpi, a Wayland output's scale) in whole
  // numbers as well: 1.25 gives 1, 1.5 and 1.75 give 2.
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
  Toolkit = std::make_unique<QApplication>(ArgumentCount, Arguments);
  // Lets taskbars and Wayland compositors match the window to its desktop entry.
  QGuiApplication::setDesktopFileName(QStringLiteral(BRIKOLO_APP_ID));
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
