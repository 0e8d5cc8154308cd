// The one way a dialog of the system is run modally. The program runs it
// with the dialog's own event loop (`exec`); a test registers a runner
// that shows the dialog, plays its scripted key and mouse events on it and
// closes it, so no test waits on a modal loop.
#pragma once

class QDialog;

namespace vdo {

class O_Modal_Runner {
 public:
  O_Modal_Runner() = default;
  O_Modal_Runner(const O_Modal_Runner&) = delete;
  O_Modal_Runner& operator=(const O_Modal_Runner&) = delete;
  virtual ~O_Modal_Runner() = default;

  // Runs the dialog until it closes and returns its result (the code given
  // to `done`; QDialog::Rejected when it was closed otherwise). The
  // default runs `exec`.
  virtual int Run(QDialog& dialog);
};

// Runs the dialog through the registered runner.
int Run_Modal(QDialog& dialog);
// Registers `runner` (not owned) and returns the one registered before
// (null for the default). Null goes back to the default.
O_Modal_Runner* Register_Modal_Runner(O_Modal_Runner* runner);

}  // namespace vdo
