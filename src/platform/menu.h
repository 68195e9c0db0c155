// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// The main menu of a form and the items on its bar, with their access keys
// and shortcuts. Each is made by its form, which owns it; the bar holds its
// native side in the backend's TImpl.
#pragma once

#include "platform/controls.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TMenuItem;

// The caption with its access key marked by a '&' before it, as both
// desktops mark it: its first letter or digit that is not in Taken, which
// then holds it too, so that Alt and that key choose the item. A '&' of the
// caption's own is doubled, which both show as one.
std::string MarkAccessKey(std::string_view Caption, std::string& Taken);

// A virtual-key code and shift bits, as a menu item's shortcut.
using TShortCut = std::uint16_t;

class TMainMenu : public TObject {
public:
  explicit TMainMenu(TForm& Owner);
  ~TMainMenu() override;

  // The caption as its item shows it, with an access key of its own.
  std::string WithAccessKey(std::string_view Caption) { return MarkAccessKey(Caption, AccessKeys); }
  // In the order they were made, which is their order on the bar.
  const std::vector<TMenuItem*>& Items() const { return MenuItems; }

  struct TImpl;
  TImpl& Native() const { return *Impl; }

private:
  friend class TMenuItem;
  std::unique_ptr<TImpl> Impl;
  std::string AccessKeys;
  std::vector<TMenuItem*> MenuItems;
};

// An item directly on the menu bar.
class TMenuItem : public TObject {
public:
  TMenuItem(TForm& Owner, TMainMenu& Menu, std::string_view Caption, TShortCut ShortCut,
            TNotifyEvent OnClick);

  TNotifyEvent OnClick;
  // The caption with its access key marked, and the shortcut, as the item shows them.
  const std::string Caption;
  const TShortCut ShortCut;
  // The menu it stands on, and its place there, from 0.
  TMainMenu& Menu() const { return Bar; }
  std::size_t Place() const { return Index; }
  // The backend's click, from the menu or the shortcut.
  void Click();

private:
  TMainMenu& Bar;
  std::size_t Index;
};
