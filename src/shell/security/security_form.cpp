// The security screens' shared helpers (see security_form.h).
#include "shell/security/security_form.h"

#include "controls/base/control.h"
#include "controls/edits/combo_box.h"
#include "controls/panels/buttons.h"
#include "core/number.h"
#include "core/text.h"
#include "session/sys_params.h"

namespace vdo {

// Finds a security screen's controls by name and reads or writes them, keeping no state between
// calls. Each lookup ends in a dynamic_cast, so a missing name and a control of another kind both
// give null, which the helpers turn into an empty text, false or no action. The text helpers build
// on Ctrl and the list helpers on Combo, while Component walks the Qt children itself.
O_Control* O_Security_PForm::Ctrl(const std::string& name) { return dynamic_cast<O_Control*>(Get_Control(name)); }

QWidget* O_Security_PForm::Component(const std::string& name) {
  // Only the wanted name is put in upper case; Ctrl_Name() is compared as it stands.
  const std::string wanted = Upper_Text(name);
  for (QWidget* child : findChildren<QWidget*>())
    if (auto* control = dynamic_cast<O_abs_Control*>(child); control != nullptr && control->Ctrl_Name() == wanted)
      return control;
  return nullptr;
}

O_PreComboBox* O_Security_PForm::Combo(const std::string& name) {
  return dynamic_cast<O_PreComboBox*>(Get_Control(name));
}

std::string O_Security_PForm::Text(const std::string& name) {
  O_Control* control = Ctrl(name);
  return control != nullptr ? Trim_Text(control->AsText()) : std::string();
}

void O_Security_PForm::Put(const std::string& name, const std::string& text) {
  if (O_Control* control = Ctrl(name)) control->SetAsText(text);
}

void O_Security_PForm::Put_Texts(const std::string& name, const std::string& atext, const std::string& ltext) {
  Show_Texts(Ctrl(name), atext, ltext);
}

void Show_Texts(O_Control* control, const std::string& atext, const std::string& ltext) {
  if (control == nullptr) return;
  // Both language values are set before Buffer2Screen, so the screen is refreshed from the new
  // pair.
  control->GetAValue()->SetAsText(atext);
  control->GetLValue()->SetAsText(ltext);
  control->Buffer2Screen(control->GetLanguage());
}

std::string O_Security_PForm::Combo_Value(const std::string& name) {
  O_PreComboBox* combo = Combo(name);
  if (combo == nullptr) return "";
  const int index = combo->GetSelected_Item();
  // With 3 items, indexes 0 to 2 are read; -1 or 3 gives "".
  return index >= 0 && index < combo->Items_Count() ? Trim_Text(combo->buffer_atext(index)) : std::string();
}

bool O_Security_PForm::Select_Value(const std::string& name, const std::string& value) {
  O_PreComboBox* combo = Combo(name);
  if (combo == nullptr) return false;
  const int index = combo->Get_Value_Index(Get_First_Language(), value);
  // An unknown key leaves the present selection unchanged.
  if (index < 0) return false;
  combo->SetSelected_Item(index);
  return true;
}

bool O_Security_PForm::Process_Enabled() {
  o_button* button = Find_Form_Button(this, "SYS_BTN_PROCESS");
  // A screen without the button counts as disabled.
  return button != nullptr && button->Enabled();
}

void O_Security_PForm::Set_Process_Enabled(bool on) {
  Set_Button_Status("SYS_BTN_PROCESS", Bool2Logic(on));
}

}  // namespace vdo
