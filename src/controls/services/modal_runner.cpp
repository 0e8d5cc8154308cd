// The modal runner's default and registry.
#include "controls/services/modal_runner.h"

#include <QDialog>

namespace vdo {

namespace {

// Run_Modal sends a dialog to the runner held in one static pointer, which Register_Modal_Runner
// swaps; while that pointer is null, a function-local default runs the dialog's own exec loop.
O_Modal_Runner*& registered() {
  static O_Modal_Runner* runner = nullptr;
  return runner;
}

}  // namespace

int O_Modal_Runner::Run(QDialog& dialog) { return dialog.exec(); }

int Run_Modal(QDialog& dialog) {
  static O_Modal_Runner defaults;
  O_Modal_Runner* runner = registered();
  return (runner != nullptr ? runner : &defaults)->Run(dialog);
}

O_Modal_Runner* Register_Modal_Runner(O_Modal_Runner* runner) {
  O_Modal_Runner* previous = registered();
  registered() = runner;
  return previous;
}

}  // namespace vdo
