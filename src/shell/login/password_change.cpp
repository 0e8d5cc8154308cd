// The password rules, the change dialog and its drivers.
#include "shell/login/password_change.h"

#include <QCloseEvent>
#include <memory>

#include "controls/base/pre_control.h"
#include "core/codec.h"
#include "core/globals.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/transactions.h"
#include "forms/definitions/form_classes.h"
#include "modules/user_maintenance.h"
#include "session/basic_session.h"
#include "session/passwords.h"
#include "session/scramble.h"
#include "session/stored_params.h"
#include "session/trans_log.h"
#include "session/users.h"

namespace vdo {

// The numbers are passed on as read, so zero and negative values are left to the code that uses
// them. The compound rule is on for "1" alone, after trimming: " 1 " turns it on, while "Y" or an
// empty text leaves it off.
T_Password_Rules Read_Password_Rules(const std::string& session_id) {
  T_Password_Rules rules;
  rules.min_length = Get_Param_Int(session_id, "S_PASSWORD_LEN");
  rules.compound = Trim_Text(Get_Param_Text_Without_User(session_id, "S_PASSWORD_COMPOUND")) == "1" ? kLogicTrue
                                                                                                    : kLogicFalse;
  rules.days = Get_Param_Int(session_id, "S_PASSWORD_DAYS");
  rules.old_times = Get_Param_Int(session_id, "S_OLD_PASSWORD_TIMES");
  return rules;
}

int Check_New_Password(const T_Password_Rules& rules, const TStringList& old_passwords,
                       const std::string& password) {
  // History is compared with the text exactly as typed, while the length and character rules see
  // it trimmed. With a minimum of 6, "abc" followed by four blanks counts as three characters and
  // fails.
  if (const int rc = Check_Password_History(password, old_passwords); rc != 0) return rc;
  return Check_Password_Text(Trim_Text(password), rules.min_length, rules.compound);
}

void Log_Password_Change(const std::string& session_id, const std::string& module_id, const std::string& user_id,
                         T_Logic result, const std::string& aname, const std::string& lname) {
  O_Flds flds;
  flds.Add_Text_Fld("MODULE_ID", module_id);
  flds.Add_Text_Fld("USER_ID", user_id);
  flds.Add_Text_Fld("LAST_USER", user_id);
  flds.Add_Text_Fld("OP_CATEGORY", "0");
  flds.Add_Text_Fld("FORM_ANAME", aname);
  flds.Add_Text_Fld("FORM_LNAME", lname);
  // Any result other than kLogicTrue is written as "07", so a caller needs no separate value for a
  // cancelled attempt.
  Add_Op_Type_Flds(result == kLogicTrue ? "06" : "07", flds);
  flds.Add_Text_Fld("DICT_ID", "");
  flds.Add_Text_Fld("DICT_VAL", "");
  Write_Trans_Log(session_id, module_id, flds);
}

// ---------------------------------------------------------------------------
// The dialog

void TCHANGE_Password_Form::After_Create_Form() {
  O_Shell_Dialog::After_Create_Form();
  // The id must equal f_accept_id of the base, which is "OK_BTN" by default: F2 clicks the button
  // by that id, and a click on an unknown id does nothing.
  Add_Button("OK_BTN", Utf8_To_Cp1256("&موافق (F2)"), "&Accept (F2)", 170, 120, [this] { OK_BTNClick(); });
  Add_Button("Canel_Btn", Utf8_To_Cp1256("&إلغاء"), "C&ancel", 290, 120, [this] { Canel_BtnClick(); });
}

const O_Form_Handlers& TCHANGE_Password_Form::Form_Handlers() const {
  // Built on the first call and shared by all instances, which works because the table holds
  // member pointers and no state of one dialog.
  static const O_Form_Handlers table = [] {
    O_Form_Handlers t;
    t.Add("Old_PasswordValidate", &TCHANGE_Password_Form::On_Old_Password);
    t.Add("PASSWORDPreValidate", &TCHANGE_Password_Form::On_Password_Pre);
    t.Add("Confirm_PASSWORDPreValidate", &TCHANGE_Password_Form::On_Password_Pre);
    t.Add("PASSWORDValidate", &TCHANGE_Password_Form::On_Password);
    t.Add("CONFIRM_PASSWORDValidate", &TCHANGE_Password_Form::On_Confirm);
    return t;
  }();
  return table;
}

// Must come before Start_Form, which looks at the flag to decide whether to take the user and
// password from the session instead.
void TCHANGE_Password_Form::Set_Login_Change(const std::string& user_id, const std::string& typed_password) {
  f_login_change = true;
  Running_User = user_id;
  Running_Password = typed_password;
}

void TCHANGE_Password_Form::Start_Form(QObject* O) {
  O_Shell_Dialog::Start_Form(O);
  Tray_Times = 0;
  F_valid_User = kLogicFalse;
  F_valid_Old_Pass = kLogicFalse;
  f_closed_logged = false;
  const std::string session = Getsession_id();
  if (!f_login_change) {
    Running_User = Get_Session_User_Id(session);
    Running_Password = Main_Data().Password;
  }
  rules = Read_Password_Rules(session);
  f_old_passwords.clear();
  // The history is read once per run and reused by each check of the new password. With a count of
  // 0 or less nothing is read and the list stays empty.
  if (rules.old_times > 0) Get_Old_Passwords(session, Running_User, rules.old_times, f_old_passwords);
}

T_Logic TCHANGE_Password_Form::Old_PasswordValidate() {
  // Cleared before the comparison, so a wrong entry after a right one closes the new-password
  // fields again: PASSWORDPreValidate returns this flag. The comparison is exact, blanks and case
  // included.
  F_valid_Old_Pass = kLogicFalse;
  if (Field_Text("Old_Password") == Running_Password) F_valid_Old_Pass = kLogicTrue;
  else Execute_Error(kErr_Password_Not_Correct);
  return F_valid_Old_Pass;
}

T_Logic TCHANGE_Password_Form::PASSWORDValidate() {
  // The status goes through Execute_Error even when it is 0, since its answer is the result that
  // OK_BTNClick compares with kLogicTrue.
  return Execute_Error(Check_New_Password(rules, f_old_passwords, Field_Text("PASSWORD")));
}

T_Logic TCHANGE_Password_Form::Check_Confirm() {
  const std::string password = Field_Text("PASSWORD");
  int rc = 0;
  if (password != Field_Text("Confirm_PASSWORD") || password == Field_Text("Old_Password") ||
      Is_Empty_Text(Trim_Text(password))) {
    // The count runs for the whole dialog and a later success does not reset it. Failures one and
    // two leave the dialog open; the third makes it 3, which is above 2, so a second "07" row is
    // written for the close and the dialog ends.
    ++Tray_Times;
    rc = kErr_Password_Not_Correct;
  }
  Execute_Error(rc);
  Log(rc == 0 ? kLogicTrue : kLogicFalse);
  if (Tray_Times > 2) {
    Log(kLogicFalse);
    f_closed_logged = true;
    Close_Dialog();
  }
  return rc == 0 ? kLogicTrue : kLogicFalse;
}

void TCHANGE_Password_Form::OK_BTNClick() {
  // Every check again: the old password, the rules, the confirmation.
  if (Old_PasswordValidate() != kLogicTrue) return;
  if (PASSWORDValidate() != kLogicTrue) return;
  if (Check_Confirm() != kLogicTrue) return;
  // A failed save logs "07" and leaves the dialog open with its fields, so the user can try again
  // or cancel.
  if (const int rc = Save_New_Password(); rc != 0) {
    F_valid_User = kLogicFalse;
    Execute_Error(rc);
    Log(kLogicFalse);
    return;
  }
  F_valid_User = kLogicTrue;
  // An accepted change leaves two "06" rows, one from Check_Confirm for the confirmation and this
  // one for the close.
  Log(kLogicTrue);
  f_closed_logged = true;
  Close_Dialog();
}

void TCHANGE_Password_Form::Canel_BtnClick() {
  F_valid_User = kLogicFalse;
  Log(kLogicFalse);
  f_closed_logged = true;
  Close_Dialog();
}

int TCHANGE_Password_Form::Save_New_Password() {
  const std::string session = Getsession_id();
  const std::string password = Field_Text("PASSWORD");
  if (const int rc = Start_Session_Trans(session); rc != 0) {
    // A nested level that could not start still ends, for the outer save.
    End_Session_Trans(session);
    return rc;
  }
  // The password and its date are written inside one transaction. If either fails, the method
  // leaves before the copies in memory are touched, so they still match the old password.
  int rc = Save_User_Password(session, Running_User, password);
  // The password date is the day of the change; it moves with the password.
  if (rc == 0) rc = Set_Password_Date(session, Running_User, Field_Text("Old_Password"), password, rules.days);
  if (rc != 0) {
    Close_Session_Trans(session);
    return rc;
  }
  // The end of the transaction can fail as well, so its status is checked before anything in
  // memory changes.
  if (const int ended = End_Session_Trans(session); ended != 0) return ended;
  // A change forced by the log-in may concern a user id other than the current user object's,
  // which then keeps its own password.
  if (Current_User().Id() == Running_User) Current_User().SetPassword(password);
  // Start_Form takes this value as the old password of the next change; without the update, a
  // second change in the same run would refuse the correct one.
  Main_Data().Password = password;
  Set_Session_User_Password(session, password);
  return 0;
}

void TCHANGE_Password_Form::Log(T_Logic result) {
  Log_Password_Change(Getsession_id(), Main_Module_Id(), Running_User, result, Title().AText(), Title().LText());
}

void TCHANGE_Password_Form::closeEvent(QCloseEvent* event) {
  // Covers a close from the window frame, where the dialog is still visible and no button has
  // logged. F_valid_User is still false there, so the row is "07". The buttons set f_closed_logged
  // first, which prevents a second row.
  if (!f_closed_logged && isVisible()) {
    Log(F_valid_User);
    f_closed_logged = true;
  }
  O_Shell_Dialog::closeEvent(event);
}

// ---------------------------------------------------------------------------
// Drivers

namespace {

// Both pointers are given or both are null: typed is dereferenced on the strength of the test on
// user_id.
T_Logic run_change(const std::string& session_id, const std::string* user_id, const std::string* typed) {
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TCHANGE_PASSWORD_FORM", nullptr, session_id);
  auto* form = dynamic_cast<TCHANGE_Password_Form*>(made.get());
  // Also reached when no form could be created, since a dynamic_cast of null gives null; the
  // caller then sees the same answer as for a cancelled change.
  if (form == nullptr) return kLogicFalse;
  if (user_id != nullptr) form->Set_Login_Change(*user_id, *typed);
  form->Set_Lang(Main_Data().Current_Language);
  form->Start_Form(form);
  form->Show_Form(kLogicFalse, kLogicTrue);
  return form->F_valid_User;
}

}  // namespace

T_Logic Run_Change_Password(const std::string& session_id) { return run_change(session_id, nullptr, nullptr); }

T_Logic Run_Login_Change_Password(const std::string& session_id, const std::string& user_id,
                                  const std::string& typed_password) {
  return run_change(session_id, &user_id, &typed_password);
}

}  // namespace vdo
