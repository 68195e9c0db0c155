// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
#include "platform/forms.h"

void TForm::Created() {
  if (OnCreate)
    OnCreate(this);
}

void TForm::KeyDown(std::uint16_t& Key, TShiftState Shift) {
  if (OnKeyDown)
    OnKeyDown(this, Key, Shift);
}

void TForm::WndProc(TMessage& Message) {
  if (Message.Msg == WM_CLOSE)
    Close();
}
