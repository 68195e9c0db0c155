// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// The processes a test starts beside itself (display servers, window
// managers, compositors, the program under test), and waiting for what they
// do. Every child has one owner, made as soon as the child exists, which ends
// it on every path out of the test: a start that fails half-way included.
#pragma once

#include <signal.h>
#include <spawn.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

void SleepMs(int Ms);

// Asks Done until it holds, PollMs apart, for at most TimeoutMs; whether it
// held. Done is always asked at least once.
bool WaitUntil(int TimeoutMs, const std::function<bool()>& Done, int PollMs = 5);

// A child process, ended and reaped when its owner goes.
class TChildProcess {
public:
  TChildProcess() = default;
  explicit TChildProcess(int Pid) : ProcessId(Pid) {}
  ~TChildProcess() { End(); }
  TChildProcess(TChildProcess&& Other) noexcept;
  TChildProcess& operator=(TChildProcess&& Other) noexcept;

  int Pid() const { return ProcessId; }
  // The exit status, once the process has ended within TimeoutMs; a death by
  // a signal is reported as 128 + the signal.
  std::optional<int> WaitForExit(int TimeoutMs);
  bool HasEnded() { return WaitForExit(0).has_value(); }
  // Whether the process, once ended, was ended by a signal (a crash among
  // them) rather than by exiting, whatever status it would have chosen.
  bool EndedBySignal() const { return KilledBy != 0; }
  // Sends Signal, and continues the process, should a test have stopped it;
  // one that is still there after a few seconds is killed. Returns once the
  // process has been reaped. A process that leads a group of its own takes
  // the group with it.
  void End(int Signal = SIGTERM);

private:
  friend TChildProcess SpawnSilenced(const std::vector<std::string>&, const std::vector<std::string>&, bool);
  int ProcessId = -1;
  bool LeadsGroup = false;
  std::optional<int> ExitStatus;
  int KilledBy = 0;
};

// Starts Arguments (looked up on PATH) with exactly Environment.
TChildProcess Spawn(const std::vector<std::string>& Arguments, const std::vector<std::string>& Environment,
                    const posix_spawn_file_actions_t* Actions = nullptr,
                    const posix_spawnattr_t* Attributes = nullptr);
// A server the test needs beside the program (a window manager, a
// compositor), with its output kept off the test's. With Group, it leads a
// process group of its own, and what it starts there (a session bus, and
// the services the bus starts) ends with it.
TChildProcess SpawnSilenced(const std::vector<std::string>& Arguments,
                            const std::vector<std::string>& Environment, bool Group = false);
// This process's environment without what would steer a child to a display.
std::vector<std::string> CleanEnvironment();

// A private runtime folder, as a desktop session gives one.
class TRuntimeDir {
public:
  TRuntimeDir();
  ~TRuntimeDir();
  TRuntimeDir(const TRuntimeDir&) = delete;
  TRuntimeDir& operator=(const TRuntimeDir&) = delete;
  const std::string& Path() const { return Folder; }

private:
  std::string Folder;
};

// The program under test, with the test's environment less whatever names a
// display, plus Environment; its standard error is kept.
class TProgram {
public:
  TProgram(const std::string& Path, const std::vector<std::string>& Environment);
  // Started through Launcher (a command and its arguments, before Path), and
  // with the descriptor Inherited, where one is given, as its descriptor 3.
  TProgram(const std::string& Path, const std::vector<std::string>& Environment,
           const std::vector<std::string>& Launcher, int Inherited = -1);
  // On the X server DisplayName, with a runtime folder of its own.
  TProgram(const std::string& Path, const std::string& DisplayName);
  ~TProgram() { Process.End(SIGKILL); }
  TProgram(const TProgram&) = delete;
  TProgram& operator=(const TProgram&) = delete;

  int Pid() const { return Process.Pid(); }
  std::optional<int> WaitForExit(int TimeoutMs) { return Process.WaitForExit(TimeoutMs); }
  bool EndedBySignal() const { return Process.EndedBySignal(); }
  std::string StandardError() const;

private:
  TRuntimeDir Scratch;
  TChildProcess Process;
};
