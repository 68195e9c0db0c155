// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
#include "ubrikolo.h"

int main() {
  Application.Initialize();
  Application.Title = "Brikolo";
  Application.CreateForm(GBoard);
  return Application.Run();
}
