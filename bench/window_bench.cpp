// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// In-process figures of the real window on Qt's offscreen platform: what a
// repaint covers, what the paint handlers allocate (at 1x, and at 2x), how punctual the drops
// are on the real clock, whether storms of restarts and keys leave memory
// behind, and what a move costs at 1.5x beside 1x.
#include "report.h"
#include "ubrikolo.h"

#include "platform/clock.h"
#include "platform/qt/native.h"
#include "platform/sysutils.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QRegion>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <new>
#include <string>
#include <vector>

// Allocations are counted only while a paint handler runs.
namespace {
bool CountingAllocations = false;
long Allocations = 0;
} // namespace

void* operator new(std::size_t Size) {
  if (CountingAllocations)
    ++Allocations;
  if (void* Block = std::malloc(Size == 0 ? 1 : Size))
    return Block;
  throw std::bad_alloc();
}
// Out of line, so that the compiler does not pair the free with a new it
// cannot see and warn of a mismatch.
[[gnu::noinline]] void operator delete(void* Block) noexcept { std::free(Block); }
[[gnu::noinline]] void operator delete(void* Block, std::size_t) noexcept { std::free(Block); }

namespace {

class TBenchBoard : public TGBoard {
public:
  void InvalidatePieceArea(std::int32_t Row, std::int32_t Col) override {
    DropTicks.push_back(GetTickCount());
    TGBoard::InvalidatePieceArea(Row, Col);
  }
  std::vector<std::uint32_t> DropTicks;
};

// Sums the areas the client area was asked to repaint.
class TPaintedPixels : public QObject {
public:
  explicit TPaintedPixels(QWidget* Client) : Client(Client) { Client->installEventFilter(this); }
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Watched == Client && Event->type() == QEvent::Paint)
      for (const QRect& R : static_cast<QPaintEvent*>(Event)->region())
        Pixels += static_cast<long>(R.width()) * R.height();
    return false;
  }
  QWidget* Client;
  long Pixels = 0;
};

long ResidentKiB() {
  std::ifstream Status("/proc/self/statm");
  long Pages = 0, Resident = 0;
  Status >> Pages >> Resident;
  return Resident * 4;
}

// A clock whose waits advance fake time instantly: storms run at full speed.
class TInstantClock final : public TClock {
public:
  std::uint64_t Nanoseconds() override { return Now * 1'000'000; }
  void WaitMessage(std::uint32_t TimeoutMs) override {
    Now += TimeoutMs == 0 ? 0 : 1;
    if (Action)
      Action();
  }
  std::uint64_t Now = 0;
  std::function<void()> Action;
};

void Settle() {
  for (int i = 0; i < 3; ++i)
    QApplication::processEvents();
}

void RepaintCost(const std::string& Suffix) {
  TBenchBoard* Board = nullptr;
  Application.CreateForm(Board);
  Board->GameOver = true; // the loop leaves at once: the steps are driven here
  NativeWindow(*Board).show();
  Settle();
  Board->GameOver = false;
  Board->PB1->OnPaint = [Board](TObject* Sender) {
    CountingAllocations = true;
    Board->PB1Paint(Sender);
    CountingAllocations = false;
  };
  Board->PB2->OnPaint = [Board](TObject* Sender) {
    CountingAllocations = true;
    Board->PB2Paint(Sender);
    CountingAllocations = false;
  };
  const double Whole = 373.0 * 416.0;
  auto Painted = [&](const std::function<void()>& Step) {
    TPaintedPixels Meter(&NativeClient(*Board));
    Step();
    Settle();
    return static_cast<double>(Meter.Pixels);
  };
  Board->CurShape = 1;
  Board->CurColor = 4;
  Board->PieceRow = 8;
  Board->PieceCol = 4;
  Board->NextColor = 2;
  Report("pixels repainted per move" + Suffix, Painted([&] { Board->MovePiece(pmLeft); }), "px", Whole);
  // A landing: the refused drop, the clearing, the spawn and the preview.
  auto Landing = [&] {
    const TShapeCells& Cells = Shapes[Board->CurShape][Board->CurRotation];
    Board->ErasePiece(Cells, Board->PieceRow, Board->PieceCol);
    while (Board->CanPlace(Cells, Board->PieceRow + 1, Board->PieceCol))
      ++Board->PieceRow;
    Board->PlacePiece(Cells, Board->PieceRow, Board->PieceCol, true);
    Settle();
    return Painted([&] {
      Board->MovePiece(pmDown);
      Board->Land(Random);
    });
  };
  Report("pixels repainted per landing, no rows" + Suffix, Landing(), "px", Whole);
  for (std::int32_t Col = 1; Col < ColCount; ++Col)
    Board->Board(19, Col) = 3;
  Board->CurShape = 0;
  Board->CurRotation = 0;
  Board->PieceRow = 10;
  Board->PieceCol = 0;
  Report("pixels repainted per landing, one row" + Suffix, Landing(), "px", Whole);
  Report("pixels repainted per preview change" + Suffix, Painted([&] { Board->InvalidatePreview(); }), "px",
         Whole);

  for (std::int32_t Row = 0; Row < RowCount; ++Row)
    for (std::int32_t Col = 0; Col < ColCount; ++Col)
      Board->Board(Row, Col) = 1 + (Row + Col) % ColorCount;
  Board->PB1->Repaint(); // pens and brushes are made at their first use
  Board->PB2->Repaint();
  Allocations = 0;
  for (int i = 0; i < 100; ++i) {
    Board->PB1->Repaint();
    Board->PB2->Repaint();
  }
  Report("heap allocations in paint handlers, 200 paints of a full field" + Suffix,
         static_cast<double>(Allocations), "allocations", -1, "0");
}

// The time a move takes from the key's step to its pixels in the window's
// backing store, in microseconds: the piece area's repaint dominates it.
double MoveMicroseconds() {
  TBenchBoard* Board = nullptr;
  Application.CreateForm(Board);
  Board->GameOver = true; // the loop leaves at once: the steps are driven here
  NativeWindow(*Board).show();
  Settle();
  Board->CurShape = 1;
  Board->CurColor = 4;
  Board->PieceRow = 8;
  Board->PieceCol = 4;
  Board->PlacePiece(Shapes[1][0], 8, 4, true);
  Settle();
  constexpr int Moves = 2000;
  const auto Start = std::chrono::steady_clock::now();
  for (int i = 0; i < Moves; ++i) {
    Board->MovePiece(i % 2 == 0 ? pmLeft : pmRight);
    Settle();
  }
  const double Spent =
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - Start).count();
  Application.Shutdown();
  return Spent / Moves;
}

// The real clock, watched: the game is stopped once enough drops have come.
class TWatchingClock final : public TClock {
public:
  TWatchingClock(TClock& Real, TBenchBoard& Board, std::size_t Drops)
      : Real(Real), Board(Board), Drops(Drops) {}
  std::uint64_t Nanoseconds() override { return Real.Nanoseconds(); }
  void WaitMessage(std::uint32_t TimeoutMs) override {
    if (Board.DropTicks.size() >= Drops)
      StopRequested = true;
    Real.WaitMessage(TimeoutMs);
  }

private:
  TClock& Real;
  TBenchBoard& Board;
  std::size_t Drops;
};

// A drop falls due 401 ms after the tick of the one before (the tick the loop
// takes right after it); its lateness is how much later it comes.
void DropPunctuality() {
  TBenchBoard* Board = nullptr;
  Application.CreateForm(Board);
  NativeWindow(*Board).show();
  TWatchingClock Watching(Clock(), *Board, 41);
  SetClock(&Watching);
  Settle();
  SetClock(nullptr);
  std::vector<double> Late;
  for (std::size_t i = 1; i < Board->DropTicks.size(); ++i)
    Late.push_back(static_cast<double>(Board->DropTicks[i] - Board->DropTicks[i - 1]) - 401.0);
  if (Late.empty())
    return;
  std::sort(Late.begin(), Late.end());
  Report("drop lateness, median of " + std::to_string(Late.size()), Late[Late.size() / 2], "ms", -1,
         "<= 2 ms");
  Report("drop lateness, worst", Late.back(), "ms", -1, "<= 5 ms");
}

// Keys of every kind, a restart after every ten, on a clock that never waits.
void Storms() {
  TInstantClock Instant;
  SetClock(&Instant);
  TBenchBoard* Board = nullptr;
  Application.CreateForm(Board);
  const Qt::Key KeyTable[] = {Qt::Key_Left,  Qt::Key_Right, Qt::Key_Down,
                              Qt::Key_Space, Qt::Key_Up,    Qt::Key_A};
  long Restarts = 0, Keys = 0, RestartGoal = 0, KeyGoal = 0;
  Instant.Action = [&] {
    if (Keys < KeyGoal) {
      QKeyEvent Press(QEvent::KeyPress, KeyTable[Keys % 6], Qt::NoModifier);
      QApplication::sendEvent(&NativeWindow(*Board), &Press);
      ++Keys;
      if (Keys % 10 == 0 && Restarts < RestartGoal) {
        Board->M2C(Board);
        ++Restarts;
      }
    }
    if (Keys >= KeyGoal && Restarts >= RestartGoal)
      StopRequested = true;
  };
  auto Storm = [&](long MoreRestarts, long MoreKeys) {
    RestartGoal += MoreRestarts;
    KeyGoal += MoreKeys;
    Settle();
    while (Keys < KeyGoal || Restarts < RestartGoal) {
      Board->M2C(Board); // the game ended before the storm did
      ++Restarts;
      Settle();
    }
  };
  Storm(100, 1000); // warm-up: caches and pools fill once
  const long Before = ResidentKiB();
  Storm(10000, 100000);
  const long After = ResidentKiB();
  Instant.Action = nullptr;
  SetClock(nullptr);
  Report("resident memory after 10000 restarts and 100000 keys", static_cast<double>(After), "KiB",
         static_cast<double>(Before), "growth < 1 %");
}

} // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // With "2x" the window is drawn at twice the size and only the paint
  // figures are taken: the areas stay logical, the allocations none.
  const bool Twice = argc > 1 && std::string(argv[1]) == "2x";
  if (Twice)
    setenv("QT_SCALE_FACTOR", "2", 1);
  char RuntimeDir[] = "/tmp/brikolo-bench-XXXXXX";
  if (mkdtemp(RuntimeDir) != nullptr)
    setenv("XDG_RUNTIME_DIR", RuntimeDir, 1);
  Application.Initialize();
  RepaintCost(Twice ? " at 2x" : "");
  if (!Twice) {
    DropPunctuality();
    Storms();
    // A fractional factor beside 1x: the toolkit reads the factor only when
    // its application object is made.
    const double AtOne = MoveMicroseconds();
    setenv("QT_SCALE_FACTOR", "1.5", 1);
    Application.Initialize();
    Report("time per move, its repaint included, at 1.5x", MoveMicroseconds(), "us", AtOne, "beside 1x");
    unsetenv("QT_SCALE_FACTOR");
  }
  Application.Shutdown();
  rmdir(RuntimeDir);
  return 0;
}
