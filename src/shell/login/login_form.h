// Logging in: the log-in dialog (screen "PASSWORD_USER_FORM") and its
// driver, and putting a user into the session.
//
// The dialog asks for a user id and a password and lets the user choose the
// company. An empty id is refused (-1082), an unknown one too (-1225); the
// id only ever reaches SQL bound. On accept the typed password is compared
// first (-1084 for a wrong one, counted: the third closes the dialog), so a
// wrong password learns nothing more; then a held user is refused (-1168);
// then a password that must change (the must-change mark, whatever
// S_PASSWORD_DAYS says) or has expired (S_PASSWORD_DAYS after the day of the
// last change) opens the change dialog with the typed password as the old
// one: the log-in succeeds only when the change does, else -1075. Every
// accept writes one transaction-log row: "01" accepted, "02" refused. Only
// an accepted log-in puts user, password and company into the session.
#pragma once

#include <string>

#include "core/types.h"
#include "shell/login/shell_dialog.h"

namespace vdo {

class O_PreControl;

class TPassword_User_Form : public O_Shell_Dialog {
 public:
  void Start_Form(QObject* O) override;
  const O_Form_Handlers& Form_Handlers() const override;

  // The company list: the module's companies, else every listed company;
  // the first selected; disabled with at most one entry.
  void Load_Comp_List();
  // The user-id check: -1082 for an empty id, else `Check_User`; the
  // number shown; "1" when 0.
  T_Logic Valid_User_Id();
  // 0, or -1225 when no user row has the id. Fills the name and keeps the
  // stored password aside.
  int Check_User(const std::string& user_id);
  // Accept: the id again, then `Check_Password`, then the company; closes on
  // success.
  void Do_Login();
  void OK_BTNClick() { Do_Login(); }
  void Canel_BtnClick();
  // The checks after the id (password, held, must-change or expiry); "1"
  // when accepted. Shows and logs the outcome.
  T_Logic Check_Password();
  // -1075 when the user must change the password or it has expired, else 0.
  int Check_Password_Expiry(const std::string& user_id);
  void Set_Running_Comp();
  void Log_Login(T_Logic result);

  T_Logic F_valid_User = '0';
  int F_check_status = 0;
  int Tray_Times = 0;
  std::string Running_Comp_Id;
  std::string Running_Module_Id;

 protected:
  void After_Create_Form() override;

 private:
  void On_User_Id(O_PreControl*, T_Logic& ok) { ok = Valid_User_Id(); }
  void On_Comp_Change(O_PreControl*) { Set_Running_Comp(); }
  std::string f_stored_password;  // coded, as the user row holds it
  std::string f_checked_user;
};

// 0 when a user was logged in or none had to be (the session's active
// company needs no password); -1 when the user cancelled; -1082 when the
// dialog closed without an accepted password.
int Run_Login_Form(const std::string& session_id);
// Puts the user (empty: the administrator with the lowest id), password and
// company into the session and the application data, and loads the
// session's user. 0.
int Set_Session_Login(const std::string& session_id, const std::string& user_id, const std::string& password,
                      const std::string& comp_id);

}  // namespace vdo
