// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
#include "platform/backend.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace {

class TToolkitClock final : public TSteadyClock {
public:
  // Sleeps in the event dispatcher until an event arrives or the timer fires.
  void WaitMessage(std::uint32_t TimeoutMs) override {
    QCoreApplication* App = QCoreApplication::instance();
    if (TimeoutMs == 0 || App == nullptr)
      return;
    if (WakeUp.isNull()) {
      // Owned by the application object, so it never outlives it.
      WakeUp = new QTimer(App);
      WakeUp->setSingleShot(true);
      WakeUp->setTimerType(Qt::PreciseTimer);
    }
    WakeUp->start(static_cast<int>(TimeoutMs));
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    WakeUp->stop();
  }

private:
  QPointer<QTimer> WakeUp;
};

} // namespace

TClock& SystemClock() {
  static TToolkitClock Toolkit;
  return Toolkit;
}
