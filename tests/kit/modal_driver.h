// A modal runner for tests: a dialog run through `Run_Modal` is shown, the
// next scripted step plays its key and mouse events on it, and a dialog
// the step left open is rejected. Nothing waits on a modal event loop.
// Registered for its lifetime; the previous runner is put back when it
// goes.
#pragma once

#include <QDialog>
#include <deque>
#include <functional>
#include <utility>

#include "controls/services/modal_runner.h"

namespace vdo {

class Modal_Driver : public O_Modal_Runner {
 public:
  using Step = std::function<void(QDialog& dialog)>;

  Modal_Driver() : previous_(Register_Modal_Runner(this)) {}
  ~Modal_Driver() override { Register_Modal_Runner(previous_); }

  // The step for the next dialog run; dialogs without a step are rejected
  // as they open.
  void then(Step step) { steps_.push_back(std::move(step)); }

  int Run(QDialog& dialog) override {
    ++runs;
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    if (!steps_.empty()) {
      Step step = std::move(steps_.front());
      steps_.pop_front();
      step(dialog);
    }
    if (dialog.isVisible()) dialog.reject();
    return dialog.result();
  }

  int runs = 0;

 private:
  O_Modal_Runner* previous_;
  std::deque<Step> steps_;
};

}  // namespace vdo
