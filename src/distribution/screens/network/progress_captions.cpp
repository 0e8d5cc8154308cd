// The network screens' progress captions.
#include "distribution/screens/network/progress_captions.h"

#include "controls/base/control.h"
#include "core/types.h"
#include "forms/engine/data_form.h"

namespace vdo {

// Shows a run's two caption lines on a form and redraws them at once. The constructor registers
// the object as the network progress panel and keeps the one it displaced; the destructor puts
// that one back, so nested objects must end in reverse order. The form is held by reference and
// must outlive the object.
O_Caption_Progress::O_Caption_Progress(O_Form& form) : f_form(form), f_previous(Register_Network_Progress(this)) {}

O_Caption_Progress::~O_Caption_Progress() { Register_Network_Progress(f_previous); }

void O_Caption_Progress::show(const char* control, const std::string& atext, const std::string& ltext) {
  auto* display = dynamic_cast<O_Control*>(f_form.Get_Control(control));
  if (display == nullptr) return;
  display->SetAsText(f_form.GetLanguage() == ARABIC ? atext : ltext);
  display->repaint();
}

void O_Caption_Progress::Show_Process_Caption(const std::string& atext, const std::string& ltext) {
  show("PROCESS_CAPTION", atext, ltext);
  // The second line belongs to the step before, so a new first line clears it.
  show("PROCESS_CAPTION2", "", "");
}

void O_Caption_Progress::Show_Process_Caption2(const std::string& atext, const std::string& ltext) {
  show("PROCESS_CAPTION2", atext, ltext);
}

void O_Caption_Progress::End_Process() {
  show("PROCESS_CAPTION", "", "");
  show("PROCESS_CAPTION2", "", "");
}

}  // namespace vdo
