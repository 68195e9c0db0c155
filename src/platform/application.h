// The application object: the toolkit's set-up, the main form, and the
// message loop with its pumping.
#pragma once

#include "platform/forms.h"

#include <memory>
#include <string>

class QApplication;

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
  template <typename F> void CreateForm(F*& Reference) {
    auto Form = std::make_unique<F>();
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

  std::unique_ptr<QApplication> Toolkit;
  std::unique_ptr<TForm> Main;
};

extern TApplication Application;
