#include "platform/application.h"

#include "platform/clock.h"
#include "platform/display.h"

#include <QApplication>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

TApplication Application;

void SetToolkitEnvironment() {
  // Qt's default dispatcher is built on glib, which does not dispatch a source
  // from inside its own dispatch: a game loop that pumps inside the handling
  // of a posted message could then stop receiving posted events, paints
  // among them. Qt's own dispatcher handles such nested pumping.
  setenv("QT_NO_GLIB", "1", 1);
  // The window's layout is in pixels and must not be scaled for pixel density.
  setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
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
