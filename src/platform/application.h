// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// The application object: the window system's set-up, the main form, and the
// message loop with its pumping.
#pragma once

#include "platform/forms.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class TApplication {
public:
  TApplication();
  ~TApplication();

  // Sets up the window system. Without a reachable display it says so in one
  // sentence on standard error and ends the process with status 1.
  void Initialize();
  // The text of the taskbar button.
  std::string Title;

  // Creates a form, which becomes the main form, and runs its creation event.
  // Where the desktop's factor would make the window larger than the screen
  // can hold, it is made again at the largest factor that fits.
  template <typename F> void CreateForm(F*& Reference) {
    auto Form = std::make_unique<F>();
    if (const std::optional<double> Fitting = FactorToFit(*Form)) {
      Form.reset();
      ScaleTo(*Fitting);
      Form = std::make_unique<F>();
    }
    Reference = Form.get();
    Main = std::move(Form);
    Reference->Created();
  }
  TForm* MainForm() const { return Main.get(); }

  // Shows the main form and handles messages until the application
  // terminates; returns the exit status.
  int Run();
  // Handles every message that is waiting, and returns without waiting.
  void ProcessMessages();
  // Returns once a message is waiting or TimeoutMs have passed.
  void WaitMessage(std::uint32_t TimeoutMs);
  void Terminate();
  // Destroys the main form and what the window system holds for the program.
  void Shutdown();

  struct TImpl;
  TImpl& Native() const { return *Impl; }

private:
  // The factor at which the form's window fits the screen, where the present
  // one is too large.
  std::optional<double> FactorToFit(TForm& Form) const;
  // Sets the window system up again, drawing at Factor.
  void ScaleTo(double Factor);

  std::unique_ptr<TImpl> Impl;
  std::unique_ptr<TForm> Main;
};

extern TApplication Application;
