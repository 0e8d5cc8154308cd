// The base of the shell's small dialogs (log-in, password change, data
// location): a screen built from its definition, whose buttons are made
// here (buttons are drawn controls, not data controls a definition names),
// whose field texts are read and written by control name, which closes its
// modal run with a result, and on which F2 clicks the accept button.
#pragma once

#include <functional>
#include <string>

#include "forms/base/pre_form.h"

namespace vdo {

class O_CustomControl;
class O_UserBtn;

class O_Shell_Dialog : public o_preForm {
 public:
  // The control's text as typed (taken from the screen first); "" without
  // the control.
  std::string Field_Text(const std::string& name);
  // Shows the text in the control (its value and its screen).
  void Set_Field_Text(const std::string& name, const std::string& text);
  O_CustomControl* Field(const std::string& name) { return Get_Control(name); }

  // A button of the dialog at the position (left-to-right coordinates; a
  // switch to a right-to-left language mirrors it), its click running
  // `click`.
  O_UserBtn* Add_Button(const std::string& id, const std::string& atext, const std::string& ltext, int left,
                        int top, std::function<void()> click);
  O_UserBtn* Button(const std::string& id);
  // Clicks the button as the user would (its guarded click).
  void Click(const std::string& id);

  // Ends the modal run (when there is one) and hides the dialog.
  void Close_Dialog();

  // F2 (key code 113) clicks the accept button.
  void KeysHandling(QObject* Sender, T_Virtual_Key& Key) override;

 protected:
  std::string f_accept_id = "OK_BTN";
};

}  // namespace vdo
