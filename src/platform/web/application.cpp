// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// The loop on the browser. The program runs from its own loop, as on the
// desktops; its one wait yields to the browser until the next drop falls due
// or the first input arrives, whichever comes first.
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/web/native.h"
#include "platform/web/page.h"

#include <cmath>
#include <limits>

namespace {

class TPageClock final : public TClock {
public:
  // The game's time, which stands still while the page is hidden: a game in
  // a tab in the background does not go on by itself.
  std::uint64_t Nanoseconds() override { return static_cast<std::uint64_t>(std::llround(PageNow() * 1e6)); }
  // A paint that waits wakes it, as a desktop's paint message does: what a
  // drop or a landing changed is on screen by the next frame, not the next drop.
  void WaitMessage(std::uint32_t TimeoutMs) override {
    const TForm* Main = Application.MainForm();
    if (Application.Native().Queue.Empty() && (Main == nullptr || Main->Native().Invalid.IsEmpty()))
      PageWait(TimeoutMs == std::numeric_limits<std::uint32_t>::max() ? -1.0 : TimeoutMs);
  }
};

} // namespace

// Takes what the page queued into the queue, behind what the program posted.
void TakeInput(TForm& Form) {
  TMessageQueue& Queue = Application.Native().Queue;
  for (;;) {
    int Values[2] = {0, 0};
    const int Kind = PageTake(Values);
    if (Kind == 0)
      return;
    TQueued Entry;
    Entry.Form = &Form;
    Entry.Kind = static_cast<TQueuedKind>(Kind);
    Entry.Key = static_cast<std::uint16_t>(Values[0]);
    Entry.Shift = static_cast<TShiftState>(Values[1]);
    Entry.Item = static_cast<std::size_t>(Values[0]);
    Queue.Push(Entry);
  }
}

TClock& SystemClock() {
  static TPageClock Page;
  return Page;
}

// The kinds of the input the page queues are the queue's own.
void StartSystem() {
  PageStart(static_cast<int>(TQueuedKind::Key), static_cast<int>(TQueuedKind::Click),
            static_cast<int>(TQueuedKind::Rescale));
}

// What the page holds for the program goes too: its listeners, its wait, and
// the game from the page, which says that it has ended.
void EndSystem() { PageEnd(); }

bool AwaitInput() {
  Clock().WaitMessage(std::numeric_limits<std::uint32_t>::max());
  return true;
}

// Never asked for: the page fits the form itself at every layout (FactorNow).
void TApplication::ScaleTo(double) {}
