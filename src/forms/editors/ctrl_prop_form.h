// The control-properties dialog ("O_CTRL_PROP_FORM"): one row of
// S_CTRL_ATTR_TBL for one control of one screen, in the session's company,
// for one user or all users ("NO"): captions, mode ("", "D", "H"), default
// value and whether it is forced, saving with the dictionary transactions,
// and in S_PARAM the transaction-log flag and, for one user only, the
// search status ("SEARCH", "SINGLE", "NONE").
//
// Choosing a user loads his row (a missing row keeps the shown values);
// the process button updates the row of the key, else inserts it, inside
// the process transaction, with CHANGED "1"; after the commit the dialog
// closes. A company, screen, control or user id holding a control
// character is refused with kErr_Invalid_Data and nothing is written.
#pragma once

#include <string>

#include "forms/screens/p_form.h"

namespace vdo {

class O_CustomControl;

class To_ctrl_prop_form : public O_PForm {
 public:
  const O_Form_Handlers& Form_Handlers() const override;

  // The control being tailored and the component name of its screen.
  O_CustomControl* f_ctrl = nullptr;
  std::string f_form_name;

  // The row of the shown key into the controls: 0 (also for no row), or
  // the read's status.
  int Load_Prop_Row();
  // Writes the row; 0 or the write's status.
  int Save_Prop_Row();
  // The user id of the key: the USER_ID control, "NO" when empty.
  std::string Key_User_Id();

  // ---- Handlers
  void OnStartForm(QObject* sender);
  void OnDoIt(QObject* sender);
  void After_Commit(QObject* sender);
  void USER_IDValidate(O_PreControl* sender, T_Logic& ok);
  void SEARCH_STATUSPreValidate(O_PreControl* sender, T_Logic& ok);

 private:
  // The key fields of the row.
  void Key_Flds(O_Flds& keys);
};

// Opens the dialog for the control, modally, on the screen that holds it;
// nothing for a control outside any screen.
void Show_Ctrl_Prop_Form(O_CustomControl* control);

// Registers the dialog's definition and class; again changes nothing.
void Register_Ctrl_Prop_Screen();

}  // namespace vdo
