// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
#include "platform/shared/queue.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

// The letter or digit after the caption's single '&'.
char AccessKeyOf(const std::string& Caption) {
  // The bound leaves out the last character, so a caption that is empty or ends in a lone '&' has
  // no access key.
  for (std::size_t i = 0; i + 1 < Caption.size(); ++i) {
    if (Caption[i] != '&')
      continue;
    if (Caption[i + 1] != '&')
      return static_cast<char>(std::toupper(static_cast<unsigned char>(Caption[i + 1])));
    // Steps over both halves of a doubled '&': in "A&&&B" the pair is passed and the third '&'
    // marks B.
    ++i;
  }
  return 0;
}

// With Alt alone, the item whose access key Key is.
TMenuItem* AccessKeyItem(const TForm& Form, std::uint16_t Key, TShiftState Shift) {
  // Key 0 is refused because AccessKeyOf gives 0 for a caption without a mark, which would
  // otherwise match.
  if (Form.Menu() == nullptr || Key == 0 || Shift != ssAlt)
    return nullptr;
  for (TMenuItem* Item : Form.Menu()->Items())
    if (AccessKeyOf(Item->Caption) == Key)
      return Item;
  return nullptr;
}

} // namespace

void TMessageQueue::Push(TQueued Entry) {
  // Serials rise from 1 in queue order; DeliverWaiting notes the last one as it starts and stops
  // at the first entry beyond it.
  Entry.Serial = ++Queued;
  Entries.push_back(Entry);
}

void TMessageQueue::Post(TForm& Form, const TMessage& Message) {
  TQueued Entry;
  Entry.Form = &Form;
  Entry.Message = Message;
  Push(Entry);
}

void TMessageQueue::PostKey(TForm& Form, std::uint16_t Key, TShiftState Shift) {
  TQueued Entry;
  Entry.Kind = TQueuedKind::Key;
  Entry.Form = &Form;
  Entry.Key = Key;
  Entry.Shift = Shift;
  Push(Entry);
}

// Entries hold bare pointers to their form, so a form must be forgotten before it is gone.
void TMessageQueue::Forget(const TForm& Form) {
  std::erase_if(Entries, [&Form](const TQueued& Entry) { return Entry.Form == &Form; });
}

TMenuItem* ShortCutItem(const TForm& Form, std::uint16_t Key, TShiftState Shift) {
  if (Form.Menu() == nullptr || Key == 0 || Shift != 0)
    return nullptr;
  for (TMenuItem* Item : Form.Menu()->Items())
    if (Item->ShortCut == Key)
      return Item;
  return nullptr;
}

// A menu item that takes the key keeps it from the form's KeyDown.
void DeliverKey(TForm& Form, std::uint16_t Key, TShiftState Shift) {
  if (TMenuItem* Item = AccessKeyItem(Form, Key, Shift))
    Item->Click();
  else if (TMenuItem* Item = ShortCutItem(Form, Key, Shift))
    Item->Click();
  else
    Form.KeyDown(Key, Shift);
}
