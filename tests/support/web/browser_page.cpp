// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
#include "browser_page.h"

#include <QByteArray>
#include <QImage>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

// Drives a browser page through a child process, the bridge, over two pipes: commands go to its
// standard input as lines, and a one-line answer comes back for each. The constructor spawns it
// and reads its greeting, which decides whether the page counts as loaded. From then on the public
// calls build a command, pass it through Ask and turn the answer into pixels, a map, a bool or
// plain text. They share the two streams, so commands and answers must stay in step, one at a
// time.
std::string SiteDir() {
  const char* Named = std::getenv("BRIKOLO_SITE");
  // An empty variable counts as unset.
  return Named != nullptr && *Named != '\0' ? Named : BRIKOLO_SITE;
}

std::string Number(double Value) {
  std::ostringstream Out;
  Out << Value;
  return Out.str();
}

} // namespace

TBrowserPage::TBrowserPage(double Factor, const TPageOpening& How) {
  // A bridge that has gone answers nothing, and fails the test that asked.
  signal(SIGPIPE, SIG_IGN);
  int In[2], Out[2];
  // Close-on-exec keeps the child from inheriting these four descriptors; only the copies made
  // below as 0 and 1 survive. Were In[1] to leak into the bridge, it would hold its own input open
  // and never see it end.
  if (pipe2(In, O_CLOEXEC) != 0 || pipe2(Out, O_CLOEXEC) != 0)
    throw std::runtime_error("no pipe to the browser's bridge");
  posix_spawn_file_actions_t Actions;
  posix_spawn_file_actions_init(&Actions);
  posix_spawn_file_actions_adddup2(&Actions, In[0], 0);
  posix_spawn_file_actions_adddup2(&Actions, Out[1], 1);
  std::vector<std::string> Arguments{"node", BRIKOLO_BRIDGE, SiteDir(), Number(Factor), How.WindowSize};
  std::string Modes;
  // Joins the modes with commas into one argument: App and Touch together give "app,touch". With
  // none set, the argument is left out.
  const auto Mode = [&](const std::string& M) { Modes += (Modes.empty() ? "" : ",") + M; };
  if (How.Engine != "chromium")
    Mode(How.Engine);
  if (How.App)
    Mode("app");
  if (How.SecondScreen > 0)
    Mode("second=" + Number(How.SecondScreen));
  if (How.Touch)
    Mode("touch");
  if (How.Background)
    Mode("background");
  if (!Modes.empty())
    Arguments.push_back(Modes);
  // Node finds playwright-core beside the bridge; the environment is the test's.
  std::vector<std::string> Environment;
  for (char** Variable = environ; *Variable != nullptr; ++Variable)
    Environment.emplace_back(*Variable);
  Bridge = Spawn(Arguments, Environment, &Actions);
  posix_spawn_file_actions_destroy(&Actions);
  // The child's ends must go here too: while this process held Out[1], reading from a bridge that
  // has died would block instead of meeting the end of file.
  close(In[0]);
  close(Out[1]);
  ToBridge = fdopen(In[1], "w");
  FromBridge = fdopen(Out[0], "r");
  // An empty command sends nothing and just reads the line the bridge writes unasked at its start.
  const std::string First = Ask("");
  Loaded = First.rfind("ready ", 0) == 0;
  if (!Loaded)
    Said = First.empty() ? "the bridge ended without a word" : First;
}

// The bridge ends the browser and itself once its input ends.
TBrowserPage::~TBrowserPage() {
  // Closing its input is what tells the bridge to end, so this comes before the wait; its output
  // stays open until the wait is over.
  if (ToBridge != nullptr)
    std::fclose(ToBridge);
  Bridge.WaitForExit(10000);
  if (FromBridge != nullptr)
    std::fclose(FromBridge);
}

// Blocks until a whole line or the end of file. Callers with no use for the answer still read it
// here, or the next command would get it. A failed write or a bridge that has ended gives an empty
// string.
std::string TBrowserPage::Ask(const std::string& Command) {
  if (!Command.empty() && (std::fputs((Command + "\n").c_str(), ToBridge) < 0 || std::fflush(ToBridge) != 0))
    return "";
  std::string Line;
  for (int C; (C = std::fgetc(FromBridge)) != EOF && C != '\n';)
    Line += static_cast<char>(C);
  return Line;
}

TPixels TBrowserPage::Capture() {
  std::istringstream Answer(Ask("capture"));
  int Width = 0, Height = 0, Left = 0, Top = 0;
  std::string Png;
  // An empty answer leaves the sizes at 0, and Decode then returns an empty picture.
  Answer >> Width >> Height >> Left >> Top >> Png;
  return Decode(Png, Left, Top, Width, Height);
}

TSurroundings TBrowserPage::CaptureAround(int Margin) {
  std::istringstream Answer(Ask("capture " + std::to_string(Margin)));
  int Width = 0, Height = 0, Left = 0, Top = 0;
  std::string Png;
  TSurroundings Around;
  Answer >> Width >> Height >> Left >> Top >> Png >> Around.Left >> Around.Top >> Around.Width >>
      Around.Height;
  Around.Pixels = Decode(Png, Left, Top, Width, Height);
  return Around;
}

TPixels TBrowserPage::Decode(const std::string& Png, int Left, int Top, int Width, int Height) {
  TPixels Pixels;
  if (Width <= 0 || Height <= 0)
    return Pixels;
  // The rectangle cuts the wanted part out of the decoded picture. Data that is no PNG gives a
  // null image, and so a picture of size 0 by 0.
  const QImage Image = QImage::fromData(QByteArray::fromBase64(QByteArray::fromStdString(Png)), "PNG")
                           .convertToFormat(QImage::Format_RGB32)
                           .copy(Left, Top, Width, Height);
  Pixels.Width = Image.width();
  Pixels.Height = Image.height();
  Pixels.Rgb.reserve(static_cast<std::size_t>(Pixels.Width) * Pixels.Height);
  for (int Y = 0; Y < Image.height(); ++Y) {
    const auto* Row = reinterpret_cast<const QRgb*>(Image.constScanLine(Y));
    // Format_RGB32 keeps 0xFF in the top byte; without the mask, red would read 0xFFFF0000 and not
    // equal 0xFF0000.
    for (int X = 0; X < Image.width(); ++X)
      Pixels.Rgb.push_back(Row[X] & 0xFFFFFF);
  }
  return Pixels;
}

void TBrowserPage::Key(const char* KeySymName, const char* Held) {
  Ask(std::string("key ") + KeySymName + (Held != nullptr ? std::string(" ") + Held : std::string()));
}

void TBrowserPage::Click(int X, int Y) { Ask("click " + std::to_string(X) + " " + std::to_string(Y)); }

std::map<std::string, std::string> TBrowserPage::State() { return Values(Ask("state")); }

std::map<std::string, std::string> TBrowserPage::Touch() { return Values(Ask("touch")); }

std::map<std::string, std::string> TBrowserPage::Measures() { return Values(Ask("measures")); }

std::map<std::string, std::string> TBrowserPage::Values(const std::string& Line) {
  std::map<std::string, std::string> Found;
  std::istringstream Answer(Line);
  // Texts come quoted, and may hold spaces.
  std::string Word, Pending;
  // Words are gathered until they make a whole pair: for a="x y" b=1, the word a="x waits for y",
  // is stored as x y without its quotes, and b=1 follows. The first equals sign splits the pair, a
  // run of spaces within quotes shrinks to one, and a pair left unfinished at the end is dropped.
  while (Answer >> Word) {
    Pending = Pending.empty() ? Word : Pending + " " + Word;
    const std::size_t Is = Pending.find('=');
    if (Is == std::string::npos)
      continue;
    const std::string Value = Pending.substr(Is + 1);
    if (!Value.empty() && Value.front() == '"' && (Value.size() < 2 || Value.back() != '"'))
      continue;
    Found[Pending.substr(0, Is)] =
        Value.size() >= 2 && Value.front() == '"' ? Value.substr(1, Value.size() - 2) : Value;
    Pending.clear();
  }
  return Found;
}

// Anything but "ok", the empty answer of a bridge that has gone included, counts as failure.
bool TBrowserPage::MoveToSecondScreen() { return Ask("move") == "ok"; }

bool TBrowserPage::ChangeRatio(double Ratio) { return Ask("ratio " + Number(Ratio)) == "ok"; }

bool TBrowserPage::ReloadOffline() { return Ask("offline") == "ok"; }

std::string TBrowserPage::InstallabilityErrors() { return Ask("installable"); }

void TBrowserPage::Tap(int X, int Y) { Ask("tap " + std::to_string(X) + " " + std::to_string(Y)); }

void TBrowserPage::Swipe(int X, int Y, double Dx, double Dy) {
  Ask("swipe " + std::to_string(X) + " " + std::to_string(Y) + " " + Number(Dx) + " " + Number(Dy));
}

void TBrowserPage::Press(const std::string& Control, int Ms) {
  Ask("press " + Control + " " + std::to_string(Ms));
}

void TBrowserPage::SetHidden(bool Hidden) { Ask(Hidden ? "hide" : "show"); }

std::string TBrowserPage::Focused() { return Ask("focus"); }

std::string TBrowserPage::AccessibilityTree() { return Ask("tree"); }
