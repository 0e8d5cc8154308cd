// Setting, clearing and validating a screen's control by its name, for
// screen code that works on controls it names.
#include "controls/base/control.h"
#include "forms/engine/data_form.h"

namespace vdo {

// Returns 0 when the name gives no O_Control, the same answer as a valid value, so a caller can't
// tell a missing control from success.
int O_Form::set_ctrl_value(const std::string& ctrl_name, const std::string& ctrl_value, bool assign_if_empty_only) {
  auto* control = dynamic_cast<O_Control*>(Get_Control(ctrl_name));
  if (control == nullptr) return 0;
  // With assign_if_empty_only, a control that already holds data keeps it; the validation below
  // still runs on what it holds.
  if (!assign_if_empty_only || control->Empty_Data() == kLogicTrue) control->SetAsText(ctrl_value);
  return control->DoValidate() == kLogicTrue ? 0 : -1;
}

int O_Form::set_form_ctrl_value(const std::string& form_ctrl_name, O_CustomControl* ctrl,
                                bool assign_if_empty_only) {
  auto* source = dynamic_cast<O_Control*>(ctrl);
  // An empty source ends here with 0, so it never blanks the target and the target isn't validated
  // either.
  if (source == nullptr || source->Empty_Data() == kLogicTrue) return 0;
  return set_ctrl_value(form_ctrl_name, source->GetAsText(), assign_if_empty_only);
}

void O_Form::clear_ctrl_by_name(const std::string& form_ctrl_name) {
  if (O_CustomControl* control = Get_Control(form_ctrl_name)) control->Init_Data();
}

// Checks the value as it stands and assigns nothing; a missing control counts as valid.
int O_Form::valid_ctrl_by_name(const std::string& form_ctrl_name) {
  O_CustomControl* control = Get_Control(form_ctrl_name);
  if (control == nullptr) return 0;
  return control->DoValidate() == kLogicTrue ? 0 : -1;
}

}  // namespace vdo
