// The shell dialogs' base: fields by name, buttons, closing, F2.
#include "shell/login/shell_dialog.h"

#include "controls/base/control.h"
#include "controls/panels/buttons.h"
#include "controls/services/key_table.h"
#include "core/enums.h"
#include "core/value.h"
#include "forms/utilities/dialog_buttons.h"

namespace vdo {

std::string O_Shell_Dialog::Field_Text(const std::string& name) {
  auto* control = dynamic_cast<O_Control*>(Get_Control(name));
  // A name that matches no data control reads the same as an empty field, so a misspelt name shows
  // up as a failed check and not as an error.
  if (control == nullptr) return "";
  control->DoScreen2Buffer();
  return control->AsText();
}

void O_Shell_Dialog::Set_Field_Text(const std::string& name, const std::string& text) {
  auto* control = dynamic_cast<O_Control*>(Get_Control(name));
  if (control == nullptr) return;
  control->SetAsText(text);
  control->DoBuffer2Screen(control->GetLanguage());
}

O_UserBtn* O_Shell_Dialog::Add_Button(const std::string& id, const std::string& atext, const std::string& ltext,
                                      int left, int top, std::function<void()> click) {
  return Add_Dialog_Button(this, id, atext, ltext, left, top, std::move(click));
}

O_UserBtn* O_Shell_Dialog::Button(const std::string& id) {
  return dynamic_cast<O_UserBtn*>(Find_Form_Button(this, id));
}

void O_Shell_Dialog::Click(const std::string& id) {
  if (O_UserBtn* button = Button(id)) button->Click_Button();
}

void O_Shell_Dialog::Close_Dialog() {
  // The dialog is hidden, not destroyed, so its driver can still read the outcome from the form's
  // fields after the modal run.
  Set_Modal_Result(0);
  hide();
}

void O_Shell_Dialog::KeysHandling(QObject* Sender, T_Virtual_Key& Key) {
  o_preForm::KeysHandling(Sender, Key);
  // The base handles the key first and may change it. Only F2 without modifiers counts, and the
  // key is zeroed before the click so that later handlers do not act on it while the accept action
  // runs or closes the dialog.
  if (Key.key == key::kF2 && Key.shift == kShiftNone) {
    Key.key = 0;
    Click(f_accept_id);
  }
}

}  // namespace vdo
