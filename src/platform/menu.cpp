// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// What every backend's menus do alike: the items' access keys, their places
// on the bar, and their clicks.
#include "platform/menu.h"
#include "platform/backend.h"

#include <cctype>

std::string MarkAccessKey(std::string_view Caption, std::string& Taken) {
  std::string Marked;
  bool Chosen = false;
  for (const char C : Caption) {
    // Letters and digits of ASCII only: keys that every layout reaches with
    // Alt, one byte each in UTF-8. Taken in lower case, as Alt takes them.
    const auto Byte = static_cast<unsigned char>(C);
    const auto Key = static_cast<char>(std::tolower(Byte));
    if (!Chosen && Byte < 0x80 && std::isalnum(Byte) != 0 && Taken.find(Key) == std::string::npos) {
      Marked += '&';
      Taken += Key;
      Chosen = true;
    }
    Marked += C;
    if (C == '&')
      Marked += '&';
  }
  return Marked;
}

TMenuItem::TMenuItem(TForm& Owner, TMainMenu& Menu, std::string_view Caption, TShortCut ShortCut,
                     TNotifyEvent OnClick)
    : OnClick(std::move(OnClick)), Caption(Menu.WithAccessKey(Caption)), ShortCut(ShortCut), Bar(Menu),
      Index(Menu.MenuItems.size()) {
  Menu.MenuItems.push_back(this);
  AddMenuItem(Owner, *this);
}

void TMenuItem::Click() {
  if (OnClick)
    OnClick(this);
}
