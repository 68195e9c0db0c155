// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// The application object: the toolkit's set-up, the main form, and the
// message loop with its pumping.
#pragma once

#include "platform/forms.h"

#include <memory>
#include <optional>
#include <string>

class QApplication;
class QSize;

// The largest scale factor the program accepts; a window drawn larger would
// not fit any screen.
inline constexpr double MaxScaleFactor = 8;
// A scale factor as QT_SCALE_FACTOR gives it: a positive finite number up to
// the largest, or none.
std::optional<double> ParseScaleFactor(const char* Text);

// Steers the toolkit through its own environment variables; must run before
// the application object exists. Initialize calls it, and so does every test
// that makes its own.
void SetToolkitEnvironment();

class TApplication {
public:
  TApplication();
  ~TApplication();

  // Sets up the toolkit. Without a reachable display it says so in one
  // sentence on standard error and ends the process with status 1.
  void Initialize();
  // The text of the taskbar button.
  std::string Title;

  // Creates a form, which becomes the main form, and runs its creation event.
  // Where the desktop's factor would make the window larger than the screen
  // can hold, it is made again at the largest factor that fits.
  template <typename F> void CreateForm(F*& Reference) {
    auto Form = std::make_unique<F>();
    if (const std::optional<double> Fitting = FactorToFit(Form->WindowSize())) {
      Form.reset();
      ScaleTo(*Fitting);
      Form = std::make_unique<F>();
    }
    Reference = Form.get();
    Adopt(std::move(Form));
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
  // Destroys the main form and the toolkit's application object.
  void Shutdown();

private:
  void Adopt(std::unique_ptr<TForm> Form);
  // The factor at which a window of this logical size fits the screen, where
  // the present one is too large.
  std::optional<double> FactorToFit(const QSize& Window) const;
  // Makes the toolkit's application object again, drawing at Factor.
  void ScaleTo(double Factor);
  void MakeToolkit();

  std::unique_ptr<QApplication> Toolkit;
  std::unique_ptr<TForm> Main;
};

extern TApplication Application;
