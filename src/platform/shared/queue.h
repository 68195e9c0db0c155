// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// The message queue of a backend that keeps its own (queued_loop.h): posted
// messages and input in the order they arrived, and a pump that delivers
// only what was waiting when it began, as the desktops' pumps do, so that a
// game loop pumping inside a delivered message gets the rest itself.
#pragma once

#include "platform/forms.h"
#include "platform/keys.h"

#include <cstddef>
#include <cstdint>
#include <deque>

enum class TQueuedKind : std::uint8_t { Message, Key, Click, Rescale };

struct TQueued {
  TQueuedKind Kind = TQueuedKind::Message;
  TForm* Form = nullptr;
  TMessage Message;
  std::uint16_t Key = 0;
  TShiftState Shift = 0;
  // A click's menu item, by its place on the bar.
  std::size_t Item = 0;
  std::uint64_t Serial = 0;
};

class TMessageQueue {
public:
  void Push(TQueued Entry);
  // A posted message, and a key, for the form.
  void Post(TForm& Form, const TMessage& Message);
  void PostKey(TForm& Form, std::uint16_t Key, TShiftState Shift);
  // Hands each entry that waits now to Deliver, in order; what is queued
  // meanwhile waits for the next pump.
  template <typename F> void DeliverWaiting(F&& Deliver) {
    const std::uint64_t Last = Queued;
    while (!Entries.empty() && Entries.front().Serial <= Last) {
      const TQueued Next = Entries.front();
      Entries.pop_front();
      Deliver(Next);
    }
  }
  // A form that goes takes what was queued for it along.
  void Forget(const TForm& Form);
  void Clear() { Entries.clear(); }
  bool Empty() const { return Entries.empty(); }

private:
  std::deque<TQueued> Entries;
  std::uint64_t Queued = 0;
};

// The item whose shortcut Key is with no shift key held, if any.
TMenuItem* ShortCutItem(const TForm& Form, std::uint16_t Key, TShiftState Shift);
// A key as the desktops hand it on: with Alt alone to the item of that access
// key, to the item whose shortcut it is, or else to the form.
void DeliverKey(TForm& Form, std::uint16_t Key, TShiftState Shift);
