// Changing one's own password: the installation's password rules, the
// change dialog (screen "CHANGE_PASSWORD_FORM") and its driver.
//
// Rules (system parameters, read when the dialog starts):
//   S_PASSWORD_LEN        minimum length (0 or less: none)
//   S_PASSWORD_COMPOUND   "1": a letter (a byte above 128 counts as one), a
//                         digit and another character
//   S_PASSWORD_DAYS       days a password stays valid (0 or less: forever)
//   S_OLD_PASSWORD_TIMES  how many earlier passwords a new one must differ from
//
// The dialog checks the old password against the one the user logged in with
// (or, forced by the log-in, the one just typed there), applies the history
// and text rules to the new one, asks for a confirmation (equal, different
// from the old one, not blank: else -1084; three failures close it), and on
// accept runs every check again. Only a write that succeeds changes
// anything: the new password (coded) with the must-change mark cleared in
// one statement, then the password in the user object, the application data
// and the session, and the password date (the day of the change). A failed
// write shows its error and keeps the old password everywhere. Every
// confirmation and the close write a transaction-log row: "06" for a
// success, "07" for a failure.
#pragma once

#include <string>
#include <vector>

#include "core/lines.h"
#include "core/types.h"
#include "shell/login/shell_dialog.h"

namespace vdo {

struct T_Password_Rules {
  int min_length = 0;
  T_Logic compound = '0';
  int days = 0;
  int old_times = 0;
};

// The rules of the session's parameters; the defaults without them.
T_Password_Rules Read_Password_Rules(const std::string& session_id);
// 0, -1074 (used before), -1076 (too short) or -1077 (not compound), in this
// order of checks.
int Check_New_Password(const T_Password_Rules& rules, const TStringList& old_passwords,
                       const std::string& password);
// One S_TRANS_LOG_TBL row of a password-change attempt under the module:
// "06" when `result` is "1", else "07"; the form's captions as FORM_ANAME /
// FORM_LNAME.
void Log_Password_Change(const std::string& session_id, const std::string& module_id, const std::string& user_id,
                         T_Logic result, const std::string& aname, const std::string& lname);

class O_PreControl;

class TCHANGE_Password_Form : public O_Shell_Dialog {
 public:
  // The session's user and the application data's password are taken at
  // start; `Set_Login_Change` replaces them for a change the log-in forces.
  void Set_Login_Change(const std::string& user_id, const std::string& typed_password);

  void Start_Form(QObject* O) override;
  const O_Form_Handlers& Form_Handlers() const override;

  // Handlers, named as the screen's controls call them.
  T_Logic Old_PasswordValidate();
  T_Logic PASSWORDPreValidate() { return F_valid_Old_Pass; }
  T_Logic PASSWORDValidate();
  T_Logic CONFIRM_PASSWORDValidate() { return Check_Confirm(); }
  // "1" when the confirmation passed; counts, shows and logs.
  T_Logic Check_Confirm();
  void OK_BTNClick();
  void Canel_BtnClick();
  // Writes the new password; the write's status (0: taken everywhere).
  int Save_New_Password();

  T_Logic F_valid_User = '0';
  T_Logic F_valid_Old_Pass = '0';
  int Tray_Times = 0;
  T_Password_Rules rules;
  TStringList f_old_passwords;
  std::string Running_User;
  std::string Running_Password;

 protected:
  void After_Create_Form() override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // The controls' events, bound by the definition.
  void On_Old_Password(O_PreControl*, T_Logic& ok) { ok = Old_PasswordValidate(); }
  void On_Password_Pre(O_PreControl*, T_Logic& ok) { ok = PASSWORDPreValidate(); }
  void On_Password(O_PreControl*, T_Logic& ok) { ok = PASSWORDValidate(); }
  void On_Confirm(O_PreControl*, T_Logic& ok) { ok = CONFIRM_PASSWORDValidate(); }
  void Log(T_Logic result);
  bool f_login_change = false;
  bool f_closed_logged = false;
};

// Runs the dialog for the session's user, modal, in the current language:
// "1" when the password was changed.
T_Logic Run_Change_Password(const std::string& session_id);
// The same for a change the log-in forces: the user id typed there, the old
// password the one typed there.
T_Logic Run_Login_Change_Password(const std::string& session_id, const std::string& user_id,
                                  const std::string& typed_password);

}  // namespace vdo
