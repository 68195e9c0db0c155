// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// The installed game as a player meets it, on a private Xvfb: it comes up,
// a piece moves and drops at the keys, "Neustart" empties the field and
// begins again, and Esc ends it with status 0 and nothing on standard error.
// Built and run by the autopkgtest against /usr/games/brikolo.
#include "screen.h"

#include <cstdio>
#include <functional>
#include <string>

namespace {

int Failures = 0;

void Check(bool Holds, const std::string& What) {
  std::printf("%s %s\n", Holds ? "ok  " : "FAIL", What.c_str());
  Failures += Holds ? 0 : 1;
}

// Captures until Wanted holds, at most Patience ms; whether it did.
bool WaitFor(TWindow& Window, const std::function<bool(const TScreen&)>& Wanted) {
  return WaitUntil(Patience, [&] {
    const TScreen Screen(Window.Capture());
    return Screen.Valid() && Wanted(Screen);
  });
}

bool Entering(const TCells& Cells) {
  return std::all_of(Cells.begin(), Cells.end(),
                     [](const TCell& C) { return C.first <= 3 && C.second >= 5; });
}

} // namespace

int main(int Argc, char** Argv) {
  const std::string Program = Argc > 1 ? Argv[1] : "/usr/games/brikolo";
  TXServer Server;
  TProgram Game(Program, Server.Name());
  TWindow Window(Server.Name());
  Check(Window.Find("Brikolo", Patience), "a window titled Brikolo");
  const std::optional<TScreen> First = WaitForFirstPaint(Window);
  Check(First.has_value(), "the field framed and the menu bar's two items drawn");
  if (Failures > 0)
    return 1;
  const std::vector<std::uint32_t> Zero = First->Picture(ScoreLabel);

  TCells Piece;
  Check(WaitFor(Window,
                [&](const TScreen& S) {
                  Piece = S.Occupied();
                  return Piece.size() == 4;
                }),
        "the first piece");
  // Left until the wall: each press moves the piece one column (a drop may
  // come in between, so a row lower is accepted too).
  while (!Piece.empty() && MinCol(Piece) > 0) {
    const TCells Moved = Shifted(Piece, 0, -1);
    Window.Key("Left");
    const bool Seen = WaitFor(Window, [&](const TScreen& S) {
      const TCells Now = S.Occupied();
      if (Now != Moved && Now != Shifted(Moved, 1, 0))
        return false;
      Piece = Now;
      return true;
    });
    if (!Seen) {
      Check(false, "the piece moves left at the key");
      break;
    }
  }
  Check(!Piece.empty() && MinCol(Piece) == 0, "the piece moved left to the wall");
  for (int i = 0; i < RowCount + 4; ++i)
    Window.Key("Down");
  Check(WaitFor(Window,
                [](const TScreen& S) {
                  const TCells Now = S.Occupied();
                  return !Now.empty() && MaxRow(Now) == RowCount - 1 && MinCol(Now) == 0;
                }),
        "the piece dropped to the bottom at the left wall");

  const std::vector<int> Items = TScreen(Window.Capture()).MenuItems();
  Check(Items.size() == 2, "the menu bar shows \"Ende\" and \"Neustart\"");
  if (Items.size() == 2) {
    Window.Click(Items[1], TScreen(Window.Capture()).MenuBarMiddle());
    Check(WaitFor(Window,
                  [&](const TScreen& S) {
                    return Entering(S.Occupied()) && S.Picture(ScoreLabel) == Zero && !S.HasText(NoticeLabel);
                  }),
          "\"Neustart\" empties the field and sets the score to 0");
    Check(WaitFor(Window, [](const TScreen& S) { return S.Occupied().size() == 4; }), "the new game's piece");
  }

  Window.Key("Escape");
  const std::optional<int> Status = Game.WaitForExit(Patience);
  Check(Status.has_value(), "Esc ends the program");
  Check(Status.value_or(-1) == 0, "with status 0 (" + std::to_string(Status.value_or(-1)) + ")");
  const std::string Errors = Game.StandardError();
  Check(Errors.empty(), "nothing on standard error" + (Errors.empty() ? "" : ": " + Errors));
  std::printf("%d failed\n", Failures);
  return Failures == 0 ? 0 : 1;
}
