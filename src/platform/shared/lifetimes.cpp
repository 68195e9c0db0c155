// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// The constructors and destructors that are alike in every backend. They
// make and destroy the backend's TImpl, which only its native.h completes:
// this file is compiled with each backend, whose folder is on its include
// path, so that "native.h" is that backend's.
#include "native.h"

#include "platform/backend.h"

TApplication::TApplication() : Impl(std::make_unique<TImpl>()) {}
TApplication::~TApplication() = default;

TControl::TControl(TForm& Owner, TControlKind Kind)
    : Form(Owner), ControlKind(Kind), Impl(std::make_unique<TImpl>()) {
  Owner.Children.push_back(this);
}

TControl::~TControl() = default;

TMainMenu::~TMainMenu() = default;
