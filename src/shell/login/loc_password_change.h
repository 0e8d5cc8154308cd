// Changing the password of the session's data location (screen
// "CHANGE_LOC_PASSWORD_FORM", which the menu gate keeps for
// administrators): the old location password, then the new one twice.
// The new password is written (scrambled by the data-text routine) to the
// location's row, found by its bound id; the dialog closes only when that
// write succeeds. Every confirmation and the close write a transaction-log
// row: "06" for a success, "07" for a failure.
#pragma once

#include <string>

#include "core/types.h"
#include "shell/login/shell_dialog.h"

namespace vdo {

class O_PreControl;

class TCHANGE_Loc_Password_Form : public O_Shell_Dialog {
 public:
  void Start_Form(QObject* O) override;
  const O_Form_Handlers& Form_Handlers() const override;

  T_Logic Old_PasswordValidate();
  // "1" when the new password and its confirmation agree; counts, shows and
  // logs, and closes after the third failure.
  T_Logic Check_New_Loc_Password();
  void OK_BTNClick();
  void Canel_BtnClick();
  // The write's status.
  int Save_Loc_Password();

  T_Logic F_valid_path = '0';
  T_Logic F_valid_Old_Pass = '0';
  std::string f_path_id;
  int Tray_Times = 0;
  std::string Running_Password;  // scrambled, as stored

 protected:
  void After_Create_Form() override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void On_Old_Password(O_PreControl*, T_Logic& ok) { ok = Old_PasswordValidate(); }
  void On_Password_Pre(O_PreControl*, T_Logic& ok) { ok = F_valid_Old_Pass; }
  void Log(T_Logic result);
  void finish();
  bool f_closed_logged = false;
};

}  // namespace vdo
