// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// TGBoard: the one window of the game. It holds the game, builds its
// controls, runs the game loop and draws the field and the next piece.
#pragma once

#include "game/game.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/menu.h"

#include <cstdint>

class TGBoard : public TForm, private TDisplayOutputs, public TGame {
public:
  TGBoard();

  // Controls in creation order, which is also their drawing order.
  TShape* S6;
  TShape* S2;
  TShape* S4;
  TLabel* L9;
  TShape* S1;
  TPaintBox* PB1;
  TLabel* L1;
  TLabel* L2;
  TPaintBox* PB2;
  TLabel* L5;
  TShape* S5;
  TLabel* L8;
  TLabel* L6;
  TLabel* L7;
  TLabel* L4;
  TLabel* L3;
  TMainMenu* MM1;
  TMenuItem* M1;
  TMenuItem* M2;

  void FormCreate(TObject* Sender);
  void FormClose(TObject* Sender);
  void FormKeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  void M1C(TObject* Sender);
  void M2C(TObject* Sender);

  // Runs one game, from choosing its pieces to its end, inside the handling
  // of WM_STARTGAME: it never returns to the application's message loop while
  // the game runs, but pumps the waiting messages itself on every pass, so
  // keys, menu commands and paints are all handled from inside it. A restart
  // posts a new start message from there; WndProc holds it until this loop has
  // left and starts the next game at the same depth, so that one loop at most
  // is ever on the stack (see StartPending, LoopRunning and StartHeld below).
  void GameLoop();

  void CellRect(std::int32_t Row, std::int32_t Col, TRect& R) const;
  void PreviewCellRect(std::int32_t Row, std::int32_t Col, TRect& R) const;
  void PB1Paint(TObject* Sender);
  void PB2Paint(TObject* Sender);
  void InvalidatePieceArea(std::int32_t Row, std::int32_t Col) override;
  void InvalidatePreview() override;
  void InvalidateBoard() override;

protected:
  void WndProc(TMessage& Message) override;

private:
  void CreateControls();
  void Reset();
  void ShowCounters();
  void PostStart();
  std::uint32_t MillisecondsUntilDrop(std::uint32_t DropTimerStart) const;

  // A start message is on its way and no game has taken it up yet. Keys do
  // nothing meanwhile: waiting input is handled before the posted message,
  // and would otherwise move the previous game's piece into the new field.
  bool StartPending = false;
  // A game loop is on the stack; a start message arriving now is held until
  // it has left, so every game runs at the depth of the first.
  bool LoopRunning = false;
  bool StartHeld = false;
};

extern TGBoard* GBoard;
