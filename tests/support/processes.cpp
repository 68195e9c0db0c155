// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
#include "processes.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <utility>

// Starts child processes for tests, waits for them, and ends and reaps them. Spawn hands the new
// pid to a TChildProcess, whose WaitForExit polls through WaitUntil and keeps the result, and
// whose End builds on that to signal, wait and then kill. TProgram joins a child to a scratch
// folder, which must exist before the start because it holds the child's stderr file.
extern char** environ;

void SleepMs(int Ms) { std::this_thread::sleep_for(std::chrono::milliseconds(Ms)); }

// The deadline is tested only after Done, so a timeout of 0 still asks once, which HasEnded relies
// on. A steady clock keeps changes of the system time out of the wait.
bool WaitUntil(int TimeoutMs, const std::function<bool()>& Done, int PollMs) {
  const auto End = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
  for (;;) {
    if (Done())
      return true;
    if (std::chrono::steady_clock::now() >= End)
      return false;
    SleepMs(PollMs);
  }
}

// Other is left with -1, which makes its destructor's End return at once instead of killing the
// child that moved here.
TChildProcess::TChildProcess(TChildProcess&& Other) noexcept
    : ProcessId(std::exchange(Other.ProcessId, -1)), LeadsGroup(Other.LeadsGroup),
      ExitStatus(Other.ExitStatus), KilledBy(Other.KilledBy) {}

TChildProcess& TChildProcess::operator=(TChildProcess&& Other) noexcept {
  if (this != &Other) {
    // The child held so far must be ended before its pid is overwritten, or nothing would reap it.
    End();
    ProcessId = std::exchange(Other.ProcessId, -1);
    LeadsGroup = Other.LeadsGroup;
    ExitStatus = Other.ExitStatus;
    KilledBy = Other.KilledBy;
  }
  return *this;
}

std::optional<int> TChildProcess::WaitForExit(int TimeoutMs) {
  // A pid can be reaped only once: asking again would fail with ECHILD and replace the real status
  // with -1.
  if (ProcessId <= 0 || ExitStatus)
    return ExitStatus;
  WaitUntil(
      TimeoutMs,
      [&] {
        int Raw = 0;
        const pid_t Done = waitpid(ProcessId, &Raw, WNOHANG);
        if (Done == ProcessId) {
          KilledBy = WIFSIGNALED(Raw) ? WTERMSIG(Raw) : 0;
          // Exit code 3 gives 3; death by SIGTERM (15) gives 143. KilledBy tells that apart from a
          // program that itself exits with 143.
          ExitStatus = WIFEXITED(Raw) ? WEXITSTATUS(Raw) : 128 + WTERMSIG(Raw);
        } else if (Done < 0 && errno == ECHILD) {
          // Reaped by the kernel already (a parent that ignores SIGCHLD): gone,
          // with no status to tell.
          ExitStatus = -1;
        }
        return ExitStatus.has_value();
      },
      10);
  return ExitStatus;
}

void TChildProcess::End(int Signal) {
  if (ProcessId <= 0)
    return;
  // A negative pid makes kill address the whole process group.
  const pid_t Target = LeadsGroup ? -ProcessId : ProcessId;
  if (!HasEnded()) {
    kill(Target, Signal);
    // A stopped process acts on a pending SIGTERM only once it is continued.
    kill(Target, SIGCONT);
    if (!WaitForExit(5000)) {
      kill(Target, SIGKILL);
      WaitForExit(60000);
    }
  }
  // What the leader started and left behind, should it have ended first.
  if (LeadsGroup)
    kill(Target, SIGKILL);
}

TChildProcess Spawn(const std::vector<std::string>& Arguments, const std::vector<std::string>& Environment,
                    const posix_spawn_file_actions_t* Actions, const posix_spawnattr_t* Attributes) {
  // Both arrays borrow the callers' strings and end in a null pointer, as posix_spawnp requires.
  // Arguments needs at least the program's name.
  std::vector<char*> Argv, Envp;
  for (const std::string& A : Arguments)
    Argv.push_back(const_cast<char*>(A.c_str()));
  Argv.push_back(nullptr);
  for (const std::string& E : Environment)
    Envp.push_back(const_cast<char*>(E.c_str()));
  Envp.push_back(nullptr);
  pid_t Pid = -1;
  if (posix_spawnp(&Pid, Argv[0], Actions, Attributes, Argv.data(), Envp.data()) != 0)
    throw std::runtime_error("cannot start " + Arguments[0]);
  return TChildProcess(Pid);
}

TChildProcess SpawnSilenced(const std::vector<std::string>& Arguments,
                            const std::vector<std::string>& Environment, bool Group) {
  posix_spawn_file_actions_t Actions;
  posix_spawn_file_actions_init(&Actions);
  posix_spawn_file_actions_addopen(&Actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&Actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t Attributes;
  posix_spawnattr_init(&Attributes);
  if (Group) {
    posix_spawnattr_setflags(&Attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 means a new group numbered like the child's pid, which is what lets End reach it
    // through -ProcessId.
    posix_spawnattr_setpgroup(&Attributes, 0);
  }
  try {
    TChildProcess Child = Spawn(Arguments, Environment, &Actions, &Attributes);
    Child.LeadsGroup = Group;
    posix_spawn_file_actions_destroy(&Actions);
    posix_spawnattr_destroy(&Attributes);
    return Child;
  } catch (...) {
    posix_spawn_file_actions_destroy(&Actions);
    posix_spawnattr_destroy(&Attributes);
    throw;
  }
}

std::vector<std::string> CleanEnvironment() {
  static constexpr std::string_view Dropped[] = {"DISPLAY=",         "WAYLAND_DISPLAY=", "WAYLAND_SOCKET=",
                                                 "QT_QPA_PLATFORM=", "XDG_RUNTIME_DIR=", "XDG_SESSION_TYPE="};
  std::vector<std::string> Result;
  for (char** E = environ; *E != nullptr; ++E) {
    const std::string_view Entry = *E;
    // The entries carry their equals sign, so "DISPLAY=:0" is dropped but a variable merely
    // beginning with DISPLAY stays.
    if (std::none_of(std::begin(Dropped), std::end(Dropped),
                     [&](std::string_view D) { return Entry.starts_with(D); }))
      Result.emplace_back(Entry);
  }
  return Result;
}

TRuntimeDir::TRuntimeDir() {
  // A writable array, since mkdtemp replaces the X's in place.
  char Template[] = "/tmp/brikolo-run-XXXXXX";
  if (mkdtemp(Template) == nullptr)
    throw std::runtime_error("mkdtemp");
  Folder = Template;
}

TRuntimeDir::~TRuntimeDir() {
  // With an error code, remove_all reports failure without throwing out of the destructor.
  std::error_code Ignored;
  std::filesystem::remove_all(Folder, Ignored);
}

TProgram::TProgram(const std::string& Path, const std::vector<std::string>& Environment)
    : TProgram(Path, Environment, {}) {}

TProgram::TProgram(const std::string& Path, const std::vector<std::string>& Environment,
                   const std::vector<std::string>& Launcher, int Inherited) {
  std::vector<std::string> Full = CleanEnvironment();
  Full.push_back("XDG_RUNTIME_DIR=" + Scratch.Path());
  for (const std::string& Entry : Environment) {
    // The name keeps its "=": "DISPLAY=:5" gives "DISPLAY=". Earlier entries of that name go
    // first, so the caller's value, even for XDG_RUNTIME_DIR, is the only one left.
    const std::string Name = Entry.substr(0, Entry.find('=') + 1);
    std::erase_if(Full, [&](const std::string& E) { return E.rfind(Name, 0) == 0; });
    Full.push_back(Entry);
  }
  posix_spawn_file_actions_t Actions;
  posix_spawn_file_actions_init(&Actions);
  const std::string ErrorFile = Scratch.Path() + "/stderr";
  posix_spawn_file_actions_addopen(&Actions, 2, ErrorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (Inherited >= 0)
    posix_spawn_file_actions_adddup2(&Actions, Inherited, 3);
  std::vector<std::string> Command = Launcher;
  // Path follows the launcher's own arguments; with an empty launcher it is itself the command.
  Command.push_back(Path);
  try {
    Process = Spawn(Command, Full, &Actions);
  } catch (...) {
    posix_spawn_file_actions_destroy(&Actions);
    throw;
  }
  posix_spawn_file_actions_destroy(&Actions);
}

TProgram::TProgram(const std::string& Path, const std::string& DisplayName)
    : TProgram(Path, std::vector<std::string>{"DISPLAY=" + DisplayName}) {}

// Reads the file afresh at each call, so a running program yields what it has written so far.
std::string TProgram::StandardError() const {
  std::ifstream In(Scratch.Path() + "/stderr");
  return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}
