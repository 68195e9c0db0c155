// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// Whole-process figures of the real program on a private Xvfb: start-up time
// and peak memory beside an empty Qt window, the drop interval seen on
// screen, the latency from a key press to the moved piece's pixels (at 1x,
// and at 1.5x and 2x beside it), and the time from a close request to the process's
// exit.
//
// A Windows program (PROGRAM.exe) and its empty window run under Wine, and
// its figures are named so.
//
// Usage: session_bench PROGRAM EMPTY_WINDOW
#include "program_under_test.h"
#include "report.h"
#include "x11_session.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using TClockType = std::chrono::steady_clock;

// What the figures' names end in: nothing, or which program they are of.
std::string Of;

void Print(const std::string& Figure, double Value, const std::string& Unit, double Baseline = -1,
           const std::string& Goal = "") {
  Report(Figure + Of, Value, Unit, Baseline, Goal);
}

TProgram Start(const std::string& Program, const TXServer& Server) {
  return TProgram(Program, {"DISPLAY=" + Server.Name()}, LauncherFor(Program));
}

double MsSince(TClockType::time_point Start) {
  return std::chrono::duration<double, std::milli>(TClockType::now() - Start).count();
}

double Median(std::vector<double> Values) {
  if (Values.empty())
    CouldNotMeasure("a median of no samples");
  std::sort(Values.begin(), Values.end());
  return Values[Values.size() / 2];
}

double Percentile(std::vector<double> Values, double Share) {
  if (Values.empty())
    CouldNotMeasure("a percentile of no samples");
  std::sort(Values.begin(), Values.end());
  return Values[std::min(Values.size() - 1, static_cast<std::size_t>(Share * Values.size()))];
}

long PeakResidentKiB(int Pid) {
  std::ifstream Status("/proc/" + std::to_string(Pid) + "/status");
  std::string Key;
  long Value = 0;
  while (Status >> Key)
    if (Key == "VmHWM:" && Status >> Value)
      return Value;
  CouldNotMeasure("the peak memory of process " + std::to_string(Pid));
}

// The processor time of a process's threads so far, in ms, as the
// scheduler counts it: a figure that the machine's load distorts far less
// than the wall clock's.
double ProcessorMs(int Pid) {
  double Nanoseconds = 0;
  std::error_code Error;
  for (const auto& Task :
       std::filesystem::directory_iterator("/proc/" + std::to_string(Pid) + "/task", Error)) {
    std::ifstream Stat(Task.path() / "schedstat");
    double OnProcessor = 0;
    if (Stat >> OnProcessor)
      Nanoseconds += OnProcessor;
  }
  return Nanoseconds / 1e6;
}

struct TStart {
  double ViewableMs;
  double ProcessorMs; // up to the map
  long PeakKiB;
  double CloseToExitMs;
};

// From the spawn to the map of the program's window, as the X server reports
// it: a watch that polls the server would load it, and the program with it.
TStart StartAndClose(const TXServer& Server, const std::string& Program) {
  TMapWatch Watch(Server.Name());
  const auto Spawned = TClockType::now();
  TProgram Process = Start(Program, Server);
  const std::optional<TClockType::time_point> Mapped = Watch.WaitForMap(100, 20000);
  TWindow Window(Server.Name());
  TStart Result{};
  if (!Mapped || !Window.Find("Brikolo", 20000))
    CouldNotMeasure("the start of " + Program + ": no window titled Brikolo");
  Result.ViewableMs = std::chrono::duration<double, std::milli>(*Mapped - Spawned).count();
  Result.ProcessorMs = ProcessorMs(Process.Pid());
  SleepMs(1500); // a running game, not only its first frame
  Result.PeakKiB = PeakResidentKiB(Process.Pid());
  const auto Asked = TClockType::now();
  Window.RequestClose();
  Process.WaitForExit(10000);
  Result.CloseToExitMs = MsSince(Asked);
  return Result;
}

// The field's cells, read from a capture of the client area's field.
constexpr int FieldLeft = 6, FieldTop = 6, FieldWidth = 203, FieldHeight = 403;
constexpr int Rows = 20, Cols = 10;

// Logical pixel X at a factor: where it starts on the device.
int Device(int X, double Factor) { return static_cast<int>(std::lround(X * Factor)); }

// A cell's middle, in device pixels from the field's corner.
int Middle(int Cell, double Factor) { return Device(Cell * 20 + 11, Factor); }

std::vector<bool> Cells(const TPixels& Field, double Factor = 1) {
  std::vector<bool> On;
  for (int Row = 0; Row < Rows && Middle(Row, Factor) < Field.Height; ++Row)
    for (int Col = 0; Col < Cols; ++Col)
      On.push_back(Field.At(Middle(Col, Factor), Middle(Row, Factor)) != 0);
  return On;
}

int TopRow(const std::vector<bool>& On) {
  for (std::size_t i = 0; i < On.size(); ++i)
    if (On[i])
      return static_cast<int>(i / Cols);
  return -1;
}

struct TLatency {
  std::vector<double> Latency, Reading;
  // Presses whose move was not seen, by what was seen instead: kept apart
  // from the latencies, never averaged in.
  std::map<std::string, int> GivenUp;
};

// Left and right in turn while a piece falls, on a window drawn at Factor
// device pixels to a logical pixel. Each press starts from one capture of the
// field: the falling piece is what it shows beside the pieces that have come
// to rest, and keys are pressed only while that piece shows whole and can
// still fall. Then only the pixel row through the centres of the piece's top
// cells is polled, so that reading the screen costs little beside what is
// measured, until it shows the piece moved, or something else.
TLatency KeyLatency(TWindow& Window, double Factor) {
  const int ClientTop = Window.Height() - Device(416, Factor);
  const int Left = Device(FieldLeft, Factor), Top = ClientTop + Device(FieldTop, Factor);
  auto Field = [&] {
    return Cells(Window.Capture(Left, Top, Device(FieldWidth, Factor), Device(FieldHeight, Factor)), Factor);
  };
  auto Line = [&](int Row) {
    TPixels Pixels = Window.Capture(Left, Top + Middle(Row, Factor), Device(FieldWidth, Factor), 1);
    std::vector<bool> On;
    for (int Col = 0; Col < Cols; ++Col)
      On.push_back(Pixels.At(Middle(Col, Factor), 0) != 0);
    return On;
  };
  TLatency Result;
  std::vector<bool> Settled(Rows * Cols, false);
  int Step = -1;
  const auto Deadline = TClockType::now() + std::chrono::seconds(30);
  for (int Press = 0; Press < 100 && TClockType::now() < Deadline;) {
    const std::vector<bool> Now = Field();
    if (Now.size() != Settled.size())
      CouldNotMeasure("the field at " + std::to_string(Factor) + "x: the window has gone");
    std::vector<int> Piece;
    for (std::size_t i = 0; i < Now.size(); ++i)
      if (Now[i] && !Settled[i])
        Piece.push_back(static_cast<int>(i));
    if (Piece.size() != 4) {
      SleepMs(2); // still in the hidden rows
      continue;
    }
    auto Free = [&](int Row, int Col) {
      return Row < Rows && Col >= 0 && Col < Cols && !Settled[static_cast<std::size_t>(Row * Cols + Col)];
    };
    if (!std::all_of(Piece.begin(), Piece.end(), [&](int i) { return Free(i / Cols + 1, i % Cols); })) {
      // At rest: it lands at the next drop, and the next piece is the one to follow.
      for (int i : Piece)
        Settled[static_cast<std::size_t>(i)] = true;
      continue;
    }
    if (!std::all_of(Piece.begin(), Piece.end(), [&](int i) { return Free(i / Cols, i % Cols + Step); }))
      Step = -Step; // a wall or a resting piece beside it
    const int Row = Piece.front() / Cols;
    std::vector<bool> Before(Now.begin() + Row * Cols, Now.begin() + (Row + 1) * Cols), Moved(Cols, false);
    for (int Col = 0; Col < Cols; ++Col)
      Moved[static_cast<std::size_t>(Col)] = Settled[static_cast<std::size_t>(Row * Cols + Col)];
    for (int i : Piece)
      if (i / Cols == Row)
        Moved[static_cast<std::size_t>(i % Cols + Step)] = true;

    const auto Read = TClockType::now();
    const std::vector<bool> Unmoved = Line(Row);
    const double ReadMs = MsSince(Read);
    if (Unmoved != Before)
      continue; // a drop came since the capture
    const auto Sent = TClockType::now();
    Window.Key(Step < 0 ? "Left" : "Right");
    ++Press;
    std::vector<bool> Seen = Before;
    while ((Seen = Line(Row)) == Before && MsSince(Sent) < 1000) {
    }
    if (Seen == Moved) {
      Result.Latency.push_back(MsSince(Sent));
      Result.Reading.push_back(ReadMs);
    } else if (Seen == Before) {
      ++Result.GivenUp["no change within 1000 ms"];
    } else {
      ++Result.GivenUp["the row changed otherwise (a drop)"];
    }
    Step = -Step;
    SleepMs(3);
  }
  return Result;
}

// The presses given up, as one line of the table, with what was seen.
void ReportGivenUp(const std::string& Where, const TLatency& Keys) {
  int Count = 0;
  std::string Seen;
  for (const auto& [What, Times] : Keys.GivenUp) {
    Count += Times;
    Seen += (Seen.empty() ? "" : "; ") + std::to_string(Times) + " x " + What;
  }
  Print("key presses given up" + Where + ", of " + std::to_string(Count + Keys.Latency.size()), Count, "", -1,
        Seen.empty() ? "none" : Seen);
}

// Returns the key latency at 1x, the baseline of the same figure at 2x.
TLatency InPlay(const TXServer& Server, const std::string& Program) {
  TProgram Process = Start(Program, Server);
  TWindow Window(Server.Name());
  if (!Window.Find("Brikolo", 20000))
    CouldNotMeasure("the game in play: no window titled Brikolo");
  const TLatency Keys = KeyLatency(Window, 1);
  ReportGivenUp("", Keys);
  Print("key press to moved piece on screen, median of " + std::to_string(Keys.Latency.size()),
        Median(Keys.Latency), "ms", Median(Keys.Reading), "<= 5 ms (baseline: one read of the screen)");
  Print("key press to moved piece on screen, 99th percentile", Percentile(Keys.Latency, 0.99), "ms", -1,
        "<= 16 ms");
  const int ClientTop = Window.Height() - 416;
  auto Field = [&] {
    return Cells(Window.Capture(FieldLeft, ClientTop + FieldTop, FieldWidth, FieldHeight));
  };

  // Drop intervals as the screen shows them: the top row of the falling piece.
  std::vector<double> Intervals;
  int Row = TopRow(Field());
  auto Last = TClockType::now();
  const auto End = TClockType::now() + std::chrono::seconds(30);
  while (Intervals.size() < 40 && TClockType::now() < End) {
    const int Now = TopRow(Field());
    if (Now == Row + 1) {
      Intervals.push_back(MsSince(Last));
      Last = TClockType::now();
    } else if (Now != Row) {
      Last = TClockType::now(); // a new piece: its interval starts afresh
    }
    Row = Now;
  }
  if (Intervals.size() > 1)
    Intervals.erase(Intervals.begin()); // the first started at an unknown time
  Print("drop interval on screen, median of " + std::to_string(Intervals.size()), Median(Intervals), "ms",
        401, "401 ms due");
  return Keys;
}

// The same key presses on a denser desktop (Xft.dpi 144 or 192), where the
// window is drawn at 1.5x or 2x, beside the figures at 1x.
void InPlayAt(int Dpi, const char* Label, const std::string& Program, const TLatency& Single) {
  const TXServer Dense(Dpi, "1280x1024");
  TProgram Process = Start(Program, Dense);
  TWindow Window(Dense.Name());
  const std::string At = std::string(" at ") + Label;
  if (!Window.Find("Brikolo", 20000))
    CouldNotMeasure("the game" + At + ": no window titled Brikolo");
  const TLatency Keys = KeyLatency(Window, Dpi / 96.0);
  ReportGivenUp(At, Keys);
  Print("key press to moved piece on screen" + At + ", median of " + std::to_string(Keys.Latency.size()),
        Median(Keys.Latency), "ms", Median(Single.Latency), "beside 1x");
  Print("key press to moved piece on screen" + At + ", 99th percentile", Percentile(Keys.Latency, 0.99), "ms",
        Percentile(Single.Latency, 0.99), "beside 1x");
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: session_bench PROGRAM EMPTY_WINDOW\n");
    return 2;
  }
  if (std::string_view(argv[1]).ends_with(".exe"))
    Of = ", Windows program under Wine";
  TXServer Server;
  std::vector<double> GameStart, EmptyStart, GameProcessor, EmptyProcessor, GameMemory, EmptyMemory,
      CloseToExit;
  for (int Run = 0; Run < 7; ++Run) {
    const TStart Game = StartAndClose(Server, argv[1]);
    const TStart Empty = StartAndClose(Server, argv[2]);
    GameStart.push_back(Game.ViewableMs);
    EmptyStart.push_back(Empty.ViewableMs);
    GameProcessor.push_back(Game.ProcessorMs);
    EmptyProcessor.push_back(Empty.ProcessorMs);
    GameMemory.push_back(static_cast<double>(Game.PeakKiB));
    EmptyMemory.push_back(static_cast<double>(Empty.PeakKiB));
    CloseToExit.push_back(Game.CloseToExitMs);
  }
  Print("start to viewable window, median of 7", Median(GameStart), "ms", Median(EmptyStart),
        "<= 1.05x empty window");
  // Under Wine the process started is Wine's, not the program's alone.
  if (Of.empty())
    Print("processor time up to the window's map, median of 7", Median(GameProcessor), "ms",
          Median(EmptyProcessor), "<= 1.05x empty window");
  Print("peak resident memory, median of 7", Median(GameMemory), "KiB", Median(EmptyMemory),
        "<= 1.10x empty window");
  Print("close request to exit, median of 7", Median(CloseToExit), "ms", -1, "well under 1000 ms");
  const TLatency Single = InPlay(Server, argv[1]);
  InPlayAt(144, "1.5x", argv[1], Single);
  InPlayAt(192, "2x", argv[1], Single);
  return 0;
}
