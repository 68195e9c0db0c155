// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
#include "platform/backend.h"
#include "platform/win32/native.h"

// The desktop is always there, and the program's manifest has made it aware
// of each monitor's scale: the forms take it from their monitor. What is left
// is the window class every form is made of.
void TApplication::Initialize() { RegisterFormClass(); }

void CannotStart() {
  constexpr char Sentence[] = "Brikolo: das Spielfenster lässt sich nicht öffnen.";
  // A console that started the program, or a test's pipe, reads it too.
  if (const HANDLE Error = GetStdHandle(STD_ERROR_HANDLE);
      Error != nullptr && Error != INVALID_HANDLE_VALUE) {
    DWORD Written = 0;
    WriteFile(Error, Sentence, sizeof Sentence - 1, &Written, nullptr);
    WriteFile(Error, "\n", 1, &Written, nullptr);
  }
  MessageBoxW(nullptr, Widened(Sentence).c_str(), L"Brikolo", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
  ExitProcess(1);
}

void TApplication::ScaleTo(double Factor) { Impl->Factor = Factor; }

void Deliver(MSG& Message) {
  const TForm* Main = Application.MainForm();
  if (Main != nullptr && Main->Native().Accelerators != nullptr &&
      TranslateAcceleratorW(Main->Native().Window, Main->Native().Accelerators, &Message) != 0)
    return;
  TranslateMessage(&Message);
  DispatchMessageW(&Message);
}

int TApplication::Run() {
  if (Main) {
    CentreOnWorkArea(*Main);
    ShowWindow(Main->Native().Window, SW_SHOWNORMAL);
    UpdateWindow(Main->Native().Window);
  }
  MSG Message;
  while (!Impl->Terminated) {
    const BOOL Got = GetMessageW(&Message, nullptr, 0, 0);
    if (Got <= 0) {
      Impl->ExitCode = Got == 0 ? static_cast<int>(Message.wParam) : 1;
      break;
    }
    Deliver(Message);
    // The paint, as in ProcessMessages: after a game has ended, keys go on
    // arriving, and the window must still show "Spielende".
    if (Main)
      UpdateWindow(Main->Native().Window);
  }
  Shutdown();
  return Impl->ExitCode;
}

// The messages waiting when it is called, or input faster than it is handled
// would hold the game loop in its pump; then the paint, which the system
// makes only once nothing waits, or a stream of keys would show no move.
void TApplication::ProcessMessages() {
  const DWORD Called = GetTickCount();
  MSG Message;
  while (PeekMessageW(&Message, nullptr, 0, 0, PM_REMOVE)) {
    // The end of the application, met while a game loop pumps: the loop
    // leaves, and the application's own loop ends when it is back.
    if (Message.message == WM_QUIT) {
      Impl->Terminated = true;
      Impl->ExitCode = static_cast<int>(Message.wParam);
      return;
    }
    Deliver(Message);
    if (static_cast<LONG>(Message.time - Called) > 0)
      break;
  }
  if (Main)
    UpdateWindow(Main->Native().Window);
}

void TApplication::Terminate() { PostQuitMessage(0); }

void TApplication::Shutdown() { Main.reset(); }
