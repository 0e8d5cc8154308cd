// The record audit dialog of a data-entry screen ("TO_REC_DATA_FORM",
// Shift+Ctrl+F11 on a loaded record): who added and last changed the
// record and when, its company and module, its approval level and status
// under an approval rule, and its free parameter text. Read-only but for
// the parameter memo, which is never stored.
#pragma once

#include "core/enums.h"
#include "core/field_list.h"
#include "forms/engine/data_form.h"

namespace vdo {

class O_PreControl;

class TO_Rec_Data_Form : public O_Form {
 public:
  const O_Form_Handlers& Form_Handlers() const override;
  // The engine's creation, the title emptied, the close button.
  void Create(QWidget* owner) override;

  // The record's fields as loaded into the controls (field names in any
  // letter case); the user ids validated, which fills the user names (a
  // user that no longer exists leaves the name empty). The approval
  // controls only when the record is under an approval rule
  // (Max_Close_Level above 0).
  void load_from_flds(const O_Flds& flds, int Max_Close_Level, t_approve_status approve_status);

  void USER_IDValidate(O_PreControl* Sender, T_Logic& ok);
  void LAST_USERValidate(O_PreControl* Sender, T_Logic& ok);

 private:
  // The user's record into the name control; the control emptied when the
  // user does not exist.
  void Fill_User_Name(O_PreControl* Sender, const char* name_ctrl);
};

// The dialog of the screen's loaded record, shown modally and freed.
void Show_Rec_Data_Dialog(O_Form& form);

}  // namespace vdo
