// The operation-log row of a data-entry screen's save, delete, process or
// print: the screen's names, the operation's type ("10" add, "11" modify,
// "15" delete, "16" process, "18" print), the record's key and dictionary,
// written by the session's log writer inside the operation's transaction.
// Operations in `trans_log_prevent_state` write no row.
#include <memory>
#include <string>

#include "controls/base/control.h"
#include "core/enums.h"
#include "forms/engine/data_form.h"
#include "session/sys_params.h"
#include "session/trans_log.h"

namespace vdo {

int O_Form::Write_Trans_Log(T_Form_Operation op) { return Write_Trans_Log_Flds(op, nullptr); }

int O_Form::Write_Trans_Log_Flds(T_Form_Operation op, const O_Flds* extra) {
  if (f_trans_log_prevent_state.count(op) != 0) return 0;
  O_Flds flds;
  flds.Add_Text_Fld("OP_CATEGORY", "0");
  flds.Add_Text_Fld("FORM_ANAME", Title().AText());
  flds.Add_Text_Fld("FORM_LNAME", Title().LText());
  if (extra != nullptr) flds.Add_Flds(*extra);
  Add_Form_Op_Flds(op, F_RecExist, flds);
  std::string dict_id;
  const std::unique_ptr<O_Controls> keys = Form_Key_Controls();
  const int count = keys->count();
  if (count > 0) {
    O_CustomControl* last = keys->Get_Index(count - 1);
    if (auto* control = dynamic_cast<O_Control*>(last)) flds.Add_Text_Fld("DICT_VAL", control->AsText());
    if (count >= 2)
      if (auto* control = dynamic_cast<O_Control*>(keys->Get_Index(count - 2)))
        flds.Add_Text_Fld("DICT_VAL_TYPE", control->AsText());
    dict_id = last->GetDict_ID();
  }
  flds.Add_Text_Fld("DICT_ID", dict_id.empty() ? FDict_ID : dict_id);
  int r = vdo::Write_Trans_Log(Getsession_id(), GetOwner_Module_Id(), flds);
  if (F_RecExist == kLogicTrue) {
    if (Main_Sys_Params().Form_Trans_Log() == kLogicTrue) F_Save_changes = ctAll;
    // The change log of the record (its serial, key and operation) writes
    // nothing yet; a failed log row stays the answer.
  }
  return r;
}

void O_Form::prevent_trans_log_state(const T_Form_state& form_state) {
  f_trans_log_prevent_state.insert(form_state.begin(), form_state.end());
}

}  // namespace vdo
