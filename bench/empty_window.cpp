// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// The baseline of the start-up and memory figures: an empty Qt window of the
// game's size, with a menu bar of two items, started the same way.
#include <QAction>
#include <QApplication>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>

#include <cstdlib>

int main() {
  setenv("QT_NO_GLIB", "1", 1);
  setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
  int Count = 1;
  char Name[] = "empty_window";
  char* Arguments[] = {Name, nullptr};
  QApplication App(Count, Arguments);
  QMainWindow Window;
  Window.setWindowTitle("Brikolo");
  auto* Client = new QWidget(&Window);
  Client->setFixedSize(373, 416);
  Window.setCentralWidget(Client);
  auto* Menu = new QMenuBar(&Window);
  Menu->setNativeMenuBar(false);
  Menu->addAction(new QAction("Ende", Menu));
  Menu->addAction(new QAction("Neustart", Menu));
  Window.setMenuBar(Menu);
  Window.layout()->setSizeConstraint(QLayout::SetFixedSize);
  Window.show();
  return QApplication::exec();
}
