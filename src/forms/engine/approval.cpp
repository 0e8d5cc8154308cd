// Approval and close levels of the data-entry engine: the status read from
// a loaded record, the approval columns written with every saved row, and
// the close-level rule that makes a record closed above the user's level
// read-only.
//
// The levels come from the close-level answers (close_levels.h). Under the
// program's own answers every dictionary has 0 levels, so no approval rule
// is in force: nothing is read, written or switched here.
//
// Close-level rule (key validation of an existing record):
//   1. no approval rule: passes;
//   2. print off, back on only when the user's, the record's and the
//      dictionary's last level are one (a fully closed record is printed
//      by a user of the last level) and the user may print;
//   3. the user's level at least the record's: passes;
//   4. otherwise save, modify and delete off and -1127 shown when the
//      record reached the last level, else -1128; the record does not pass.
#include "core/enums.h"
#include "core/field_list.h"
#include "core/status.h"
#include "forms/engine/close_levels.h"
#include "forms/engine/data_form.h"

namespace vdo {

namespace {

bool Is_Trans_Type(t_dict_approve_type type) { return type == datTransOn || type == datTransOff; }

}  // namespace

void O_Form::Record_Approve_Status(const O_Flds& Flds) { fill_approve_status_from_flds(Flds); }

void O_Form::fill_approve_status_from_flds(const O_Flds& Flds) {
  f_approve_status = asnone;
  if (has_approve_rule())
    if (const O_Fld* fld = Flds.Fld_Is_Exist("S_APPROVED")) f_approve_status = Text2Approve_Status(fld->AsText());
  if (!Is_Trans_Type(f_org_dict_approve_type)) return;
  if (f_approve_status == asnotapproved) Settrans_dict_approve_type(datTransOn);
  else if (f_approve_status == asnone) Settrans_dict_approve_type(datTransOff);
}

void O_Form::set_approve_flds(O_Flds& flds) {
  if (!has_approve_rule()) return;
  if (Is_Trans_Type(f_org_dict_approve_type) &&
      (f_trans_dict_approve_type == datNone || f_trans_dict_approve_type == datTransOff)) {
    flds.Add_Text_Fld("S_APPROVED", "");
    flds.Add_Text_Fld("CLOSE_LEVEL", "");
    return;
  }
  if (F_RecExist != kLogicTrue) {
    add_approve_fld(asnotapproved, flds);
    add_close_level_fld(0, flds);
  } else {
    add_approve_fld(f_approve_status, flds);
    add_close_level_fld(F_record_Close_Level, flds);
  }
}

void O_Form::add_approve_fld(t_approve_status status, O_Flds& Flds) {
  Flds.Add_Text_Fld("S_APPROVED", Approve_Status2Text(status));
}

void O_Form::add_close_level_fld(int level, O_Flds& Flds) {
  Flds.Add_Text_Fld("CLOSE_LEVEL", std::to_string(level));
}

// The internal mail carries no approval notices in this system.
int O_Form::Send_Approval_Bareed() { return 0; }

void O_Form::Fill_User_Close_Level() {
  F_User_Close_Level = Close_Level_Answers().Get_User_Close_Level(Getsession_id(), FDict_ID);
}

int O_Form::Check_Record_Close_Level() {
  if (!has_approve_rule()) return 0;
  const bool last_level_user =
      F_User_Close_Level == F_record_Close_Level && F_record_Close_Level == F_Max_Close_Level;
  // The print permission still holds.
  const bool may_print = last_level_user && get_perm_item(ptPRN_PERM) == kLogicTrue;
  Set_Button_Status("SYS_BTN_PRINT", may_print ? kLogicTrue : kLogicFalse);
  if (F_User_Close_Level >= F_record_Close_Level) return 0;
  for (const char* id : {"SYS_BTN_DELETE", "SYS_BTN_SAVE", "SYS_BTN_MODIFY"}) Set_Button_Status(id, kLogicFalse);
  const int refusal = F_record_Close_Level >= F_Max_Close_Level ? kErr_Closed_By_Level : kErr_Not_Approved;
  Execute_Error(refusal);
  return refusal;
}

}  // namespace vdo
