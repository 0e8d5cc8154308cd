// The user definition screen `TSecurity_Form` ("SECURITY_FORM"): the
// administrator defines who may log in. A data-entry screen on S_USER_TBL
// (dictionary S_USER, key OBJ_TYPE "U" and USER_ID) whose save handler
// writes the user through the security objects instead of the engine's
// record save: the main row, the settings of the chosen module, the
// module-company row, the groups grid, the approval levels of the embedded
// sub-form, the edited menu permissions and a few user parameters, all in
// the engine's one transaction.
//
// The type radio shows entries 0 to 4 as "Administrator", "Super User",
// "Normal User", "Data Entry", "Output User" and reads and writes them as
// the letters A, C, N, I, O (types 6, 3, 0, 1, 2); any other letter shows
// as "Normal User".
//
// Password rules (system parameters, read at start): S_PASSWORD_LEN (the
// text as typed, untrimmed, at least that long: else -1076),
// S_PASSWORD_COMPOUND ("1": a letter, a digit and another character in the
// trimmed text: else -1077), S_OLD_PASSWORD_TIMES (a password kept in the
// user's history is refused with -1074; a new one is appended, the oldest
// dropping out) and S_PASSWORD_DAYS (a new password restarts its period).
// A confirmation that differs gives -1086. Passwords are held plain in the
// user object only; the row keeps the suite's coded form; neither is logged.
//
// Who may do what:
//   - only an administrator opens an administrator or super-user record
//     (-1280, the record not taken); for anyone else the two entries stay
//     disabled on a cleared screen;
//   - a row with OWNER "S" keeps its name and type and cannot be deleted;
//   - the logged-in user cannot change his own type nor delete himself;
//   - the table is never left without an administrator: deleting the last
//     one, or saving it as another type, is refused with -1164 and nothing
//     is written (the next start would otherwise make "001" again with an
//     empty password).
//
// Ownership: the screen owns its user object, the permission lists edited
// since the record was loaded and the approval-level sub-form. The
// configuration screen it opens is shown modally, so the user and settings
// it is given outlive it.
//
// The modules list, the radio read as letters and the permission cache are
// the ones the group screen uses (shell/users/security_screen_kit.h).
#pragma once

#include <memory>
#include <string>

#include "core/enums.h"
#include "core/lines.h"
#include "core/types.h"
#include "forms/screens/de_form.h"
#include "session/perms.h"
#include "shell/users/security_screen_kit.h"

namespace vdo {

class O_Column;
class O_Control;
class O_Grid;
class O_Module_Security_Class;
class O_PreComboBox;
class O_User;
class O_UserBtn;
class TUser_Close_Level;
class o_radiogroupbox;

// The entry of a type letter on this screen: A 0, C 1, N 2, I 3, O 4; 2
// for any other.
int Entry_Of_Type_Letter(const std::string& letter);

// 0 when S_USER_TBL keeps an administrator once the user "U" of the id is
// deleted (`deleting`) or saved with the type letter; kErr_System_Record
// when that user is stored as the last administrator; the read's status
// when the table cannot be read.
int Check_Keeps_Admin(const std::string& session_id, const std::string& user_id, bool deleting,
                      const std::string& new_letter);

class TSecurity_Form : public O_DEForm {
 public:
  TSecurity_Form();
  ~TSecurity_Form() override;

  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  // ---- State
  O_User* F_User() const { return f_user.get(); }
  O_Module_Security_Class* F_Module_Security_Class() const { return f_module_security; }
  TUser_Close_Level* F_User_Level_Form() const { return f_user_level_form.get(); }
  O_Main_Menu_Perm_list& f_modules_main_menu_perm() { return f_perm_lists; }
  int f_min_password_len = 0;
  T_Logic f_password_compound = kLogicFalse;
  int f_password_days = 0;
  int f_old_password_times = 0;
  TStringList f_old_passwords;

  O_Grid* User_Grid() const { return f_grid; }
  O_UserBtn* User_Perm_Btn() const { return f_perm_btn; }
  O_UserBtn* Advanced_Btn() const { return f_config_btn; }
  O_UserBtn* User_approval_Btn() const { return f_approval_btn; }
  o_radiogroupbox* Type_Radio();
  // The chosen module; the owner module without a choice.
  std::string Chosen_Module();
  // The radio's letter (A, C, N, I, O) and user type.
  std::string Radio_Letter();
  T_User_Type Radio_User_Type();

  // ---- Handlers
  void O_DEFrmProp1StartForm(QObject* Sender);
  void valid_user(O_PreControl* Sender, T_Logic& OK);
  void code_password(O_PreControl* Sender, T_Logic& OK);
  void Validate_pass(O_PreControl* Sender, T_Logic& OK);
  void get_user_Type(O_PreControl* Sender);
  void Put_User_Type(O_PreControl* Sender);
  void USER_TYPEValidate(O_PreControl* Sender, T_Logic& OK);
  void User_Type_Changed(O_PreControl* Sender);
  void INIT_Lang(O_PreControl* Sender);
  void OwnerInitData(O_PreControl* Sender);
  void OBJ_TYPEInitData(O_PreControl* Sender);
  void ModulesValidate(O_PreControl* Sender, T_Logic& OK);
  void Has_Config_Changed(O_PreControl* Sender);
  void SITE_IS_PREFIXChangeValue(O_PreControl* Sender);
  void Group_Id_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void User_GridKey_Flds_Event(O_Flds* Flds);
  void Fire_Permission(QObject* Sender);
  void Fire_config(QObject* Sender);
  void User_approval_BtnClick(QObject* Sender);
  void Save_Sercurity(QObject* Sender);
  void O_DEFrmProp1Before_Save(T_Logic& OK);
  void O_DEFrmProp1After_Save(T_Logic& OK);
  void O_DEFrmProp1After_Commit(QObject* Sender);
  void O_DEFrmProp1Delete(QObject* Sender);
  void O_DEFrmProp1Clear(QObject* Sender);
  void O_DEFrmProp1CloseForm(QObject* Sender);

 private:
  O_Control* ctrl(const char* name);
  std::string text(const char* name);
  void put(const char* name, const std::string& value);
  bool checked(const char* name);
  O_PreComboBox* combo(const char* name);
  // The group's names into the row's name cell; kErr_Code_Not_In_Master
  // for an id that is no group.
  int Show_Group_Name(int row);
  void Fill_Styles();
  // Step 6c of choosing a user for the chosen module: its settings, the
  // radio and the close date.
  void Show_Module_Security();
  // The logged-in user is the edited one.
  bool Is_Logged_In_User();
  bool Logged_In_Is_Admin();
  // Fails the save or delete with the number (shown by the engine).
  void Fail(int error);

  std::unique_ptr<O_User> f_user;
  O_Module_Security_Class* f_module_security = nullptr;
  std::unique_ptr<TUser_Close_Level> f_user_level_form;
  O_Main_Menu_Perm_list f_perm_lists;
  O_Grid* f_grid = nullptr;
  O_UserBtn* f_perm_btn = nullptr;
  O_UserBtn* f_config_btn = nullptr;
  O_UserBtn* f_approval_btn = nullptr;
  // The id last chosen, the loaded type letter, radio entry and OWNER (kept
  // for the save's rules), and the coded password loaded with the record.
  std::string f_loaded_id;
  std::string f_loaded_letter;
  std::string f_loaded_owner;
  std::string f_loaded_password;
  int f_loaded_entry = 2;
  bool f_loaded = false;
};

// Registers the screen's definition and class.
void Register_Security_Form_Screen();

}  // namespace vdo
