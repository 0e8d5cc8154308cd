// The progress panel of the network maintenance screens: the two captions
// of a run (network_progress.h) shown in the screen's display controls
// PROCESS_CAPTION and PROCESS_CAPTION2, in the screen's language, for the
// length of one run; the panel registered before is put back after.
#pragma once

#include <string>

#include "distribution/network/network_progress.h"

namespace vdo {

class O_Form;

class O_Caption_Progress : public O_Network_Progress {
 public:
  explicit O_Caption_Progress(O_Form& form);
  ~O_Caption_Progress() override;
  O_Caption_Progress(const O_Caption_Progress&) = delete;
  O_Caption_Progress& operator=(const O_Caption_Progress&) = delete;

  void Show_Process_Caption(const std::string& atext, const std::string& ltext) override;
  void Show_Process_Caption2(const std::string& atext, const std::string& ltext) override;
  void End_Process() override;

 private:
  void show(const char* control, const std::string& atext, const std::string& ltext);
  O_Form& f_form;
  O_Network_Progress* f_previous;
};

}  // namespace vdo
