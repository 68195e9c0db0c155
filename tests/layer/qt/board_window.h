// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// The board on Qt's offscreen platform, with its window as Qt holds it for
// the toolkit's simulated input and for reading back what it drew.
#pragma once

#include "board_fixture.h"
#include "platform/qt/native.h"

class QtBoardTest : public BoardTest {
protected:
  QMainWindow* Window() const { return &NativeWindow(*Board); }
};
