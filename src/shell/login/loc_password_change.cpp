// The location password change dialog.
#include "shell/login/loc_password_change.h"

#include <QCloseEvent>

#include "controls/panels/buttons.h"
#include "core/codec.h"
#include "core/globals.h"
#include "core/session_info.h"
#include "core/status.h"
#include "data/record_reads.h"
#include "data/statements.h"
#include "session/basic_session.h"
#include "session/scramble.h"
#include "shell/login/password_change.h"

namespace vdo {

const O_Form_Handlers& TCHANGE_Loc_Password_Form::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    O_Form_Handlers t;
    t.Add("Old_PasswordValidate", &TCHANGE_Loc_Password_Form::On_Old_Password);
    // The new password field is held back until the old password has been accepted: its handler
    // simply answers with `F_valid_Old_Pass`.
    t.Add("PASSWORDPreValidate", &TCHANGE_Loc_Password_Form::On_Password_Pre);
    return t;
  }();
  return table;
}

void TCHANGE_Loc_Password_Form::After_Create_Form() {
  O_Shell_Dialog::After_Create_Form();
  Add_Button("OK_BTN", Utf8_To_Cp1256("&موافق (F2)"), "&Accept (F2)", 170, 116, [this] { OK_BTNClick(); });
  Add_Button("Canel_Btn", Utf8_To_Cp1256("&إلغاء"), "C&ancel", 290, 116, [this] { Canel_BtnClick(); });
}

void TCHANGE_Loc_Password_Form::Start_Form(QObject* O) {
  O_Shell_Dialog::Start_Form(O);
  // Count and flags are reset on every start, so an earlier run neither uses up tries nor leaves
  // an accepted old password behind.
  Tray_Times = 0;
  F_valid_path = kLogicFalse;
  F_valid_Old_Pass = kLogicFalse;
  f_closed_logged = false;
  // The location is the one the session was opened with, not one typed here. The id is kept in the
  // form so that the later write goes to the row that was read.
  f_path_id = Get_Session_Path_Id(Getsession_id());
  O_Flds keys;
  keys.Add_Text_Fld("PATH_ID", f_path_id);
  O_Flds row;
  // An empty id skips the lookup and counts as not found.
  const bool found = !f_path_id.empty() && Get_Table_Rec(Getsession_id(), "S_LOC_TBL", &keys, &row, "") == 0;
  if (found) Running_Password = row.get_text("PATH_PASS");
  // Without a row there is no old password to compare and nothing to update, so the OK button is
  // switched off.
  if (O_UserBtn* ok = Button("OK_BTN")) ok->SetEnabled(found);
}

T_Logic TCHANGE_Loc_Password_Form::Old_PasswordValidate() {
  // Cleared before the comparison, so a wrong second try withdraws an earlier success and closes
  // the new password field again.
  F_valid_Old_Pass = kLogicFalse;
  if (Code_Data_Text(Field_Text("Old_Password")) == Running_Password) F_valid_Old_Pass = kLogicTrue;
  else Execute_Error(kErr_Password_Not_Correct);
  return F_valid_Old_Pass;
}

T_Logic TCHANGE_Loc_Password_Form::Check_New_Loc_Password() {
  F_valid_path = kLogicFalse;
  int rc = 0;
  // Only a mismatch between the two new entries is counted here; a wrong old password does not
  // raise `Tray_Times`.
  if (Field_Text("PASSWORD") != Field_Text("Confirm_PASSWORD")) {
    ++Tray_Times;
    rc = kErr_Password_Not_Correct;
  } else {
    F_valid_path = kLogicTrue;
  }
  Execute_Error(rc);
  Log(F_valid_path);
  // The third mismatch makes the count 3 and ends the dialog. finish() writes the closing row in
  // addition to the one just logged for this try.
  if (Tray_Times > 2) finish();
  return F_valid_path;
}

void TCHANGE_Loc_Password_Form::OK_BTNClick() {
  // The old password is checked again on accept, because the field may have changed since it was
  // last validated. Nothing is written until both checks pass.
  if (Old_PasswordValidate() != kLogicTrue) return;
  if (Check_New_Loc_Password() != kLogicTrue) return;
  if (const int rc = Save_Loc_Password(); rc != 0) {
    // The flag was set when the two entries agreed, so it has to be taken back when the write
    // fails; otherwise the closing row would report a success. The dialog stays open for another
    // try.
    F_valid_path = kLogicFalse;
    Execute_Error(rc);
    Log(kLogicFalse);
    return;
  }
  finish();
}

void TCHANGE_Loc_Password_Form::Canel_BtnClick() {
  F_valid_path = kLogicFalse;
  finish();
}

int TCHANGE_Loc_Password_Form::Save_Loc_Password() {
  O_Flds keys;
  keys.Add_Text_Fld("PATH_ID", f_path_id);
  O_Flds set;
  set.Add_Text_Fld("PATH_PASS", Code_Data_Text(Field_Text("PASSWORD")));
  // The setting belongs to the application data, not to this form, so it is switched on just for
  // this one write of scrambled text and put back whether the write succeeds or not.
  const T_Logic before = Main_Data().Use_Non_Printable_Char;
  Main_Data().Use_Non_Printable_Char = kLogicTrue;
  const int rc = Update_Table_By_Key_Flds(Getsession_id(), "S_LOC_TBL", &keys, set);
  Main_Data().Use_Non_Printable_Char = before;
  // Follows the row only after a successful write, so the old-password check keeps comparing with
  // what is really stored.
  if (rc == 0) Running_Password = set.get_text("PATH_PASS");
  return rc;
}

void TCHANGE_Loc_Password_Form::Log(T_Logic result) {
  // The owner's module is logged when the form has one, else the main module.
  Log_Password_Change(Getsession_id(), GetOwner_Module_Id().empty() ? Main_Module_Id() : GetOwner_Module_Id(),
                      Get_Session_User_Id(Getsession_id()), result, Title().AText(), Title().LText());
}

void TCHANGE_Loc_Password_Form::finish() {
  Log(F_valid_path);
  // Set before closing, because closing can reach closeEvent, which would otherwise write a second
  // closing row.
  f_closed_logged = true;
  Close_Dialog();
}

void TCHANGE_Loc_Password_Form::closeEvent(QCloseEvent* event) {
  // Covers a window closed without the buttons, which has not gone through finish(). The base
  // class still handles the event in either case.
  if (!f_closed_logged && isVisible()) {
    Log(F_valid_path);
    f_closed_logged = true;
  }
  O_Shell_Dialog::closeEvent(event);
}

}  // namespace vdo
