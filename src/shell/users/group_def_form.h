// The group definition screen `TGroup_Security_Form` (menu
// "GROUP_SECURITY_FORM", form id "SECURITY_FORM", dictionary S_GROUP): the
// administrator defines user groups. A group is a row of S_USER_TBL with
// OBJ_TYPE "G" and no password; it has a type per module, a start language,
// a site, own settings, the flag "For All Users" (GROUPS), its members
// (S_USER_GRP_TBL rows keyed by GROUP_ID) and menu permissions per module.
//
// The type radio is the user screen's (A, C, N, I, O for entries 0 to 4);
// a stored M or S (module or company super user) shows as "Super User".
// Only an administrator opens any group: anyone else is refused (-1280,
// the record not taken) a group whose main type is Data Entry or Output
// User, and one whose type in the chosen module is Administrator or Super
// User; for him those two radio entries stay disabled.
//
// The save writes, in the engine's one transaction, the main row, the
// module row, the permission rows (a group that is not normal in a module
// keeps none there) and the members; the first failed write stops the
// chain and rolls the whole save back. Deleting the group removes its main,
// module, permission, module-company and membership rows; rows of a user
// that happens to have the group's id are never touched (every statement
// names OBJ_TYPE "G").
#pragma once

#include <memory>
#include <string>

#include "core/enums.h"
#include "core/types.h"
#include "forms/screens/de_form.h"
#include "session/perms.h"
#include "shell/users/security_screen_kit.h"

namespace vdo {

class O_Column;
class O_Control;
class O_Flds;
class O_Grid;
class O_Group;
class O_Module_Security_Class;
class O_UserBtn;
class o_radiogroupbox;

// The entry of a type letter on the group screen: A 0; M, S or C 1; N 2;
// I 3; O 4; 2 for any other.
int Group_Entry_Of_Type_Letter(const std::string& letter);

class TGroup_Security_Form : public O_DEForm {
 public:
  TGroup_Security_Form();
  ~TGroup_Security_Form() override;

  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  // ---- State
  O_Group* F_Group() const { return f_group.get(); }
  O_Module_Security_Class* F_Module_Security_Class() const { return f_module_security; }
  O_Main_Menu_Perm_list& f_modules_main_menu_perm() { return f_perm_lists; }

  O_Grid* User_Grid() const { return f_grid; }
  O_UserBtn* User_Perm_Btn() const { return f_perm_btn; }
  O_UserBtn* Advanced_Btn() const { return f_config_btn; }
  o_radiogroupbox* Type_Radio();
  std::string Chosen_Module() { return Chosen_Security_Module(*this); }
  std::string Radio_Letter() { return Type_Radio_Letter(Type_Radio()); }
  T_User_Type Radio_User_Type();

  // ---- Handlers
  void O_DEFrmProp1StartForm(QObject* Sender);
  void Group_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds);
  void valid_user(O_PreControl* Sender, T_Logic& OK);
  void get_user_Type(O_PreControl* Sender) { Get_Type_Radio_Letter(Sender); }
  void Put_User_Type(O_PreControl* Sender);
  void USER_TYPEValidate(O_PreControl* Sender, T_Logic& OK);
  void User_Type_Changed(O_PreControl* Sender);
  void Has_Config_CheckChangeValue(O_PreControl* Sender);
  void ModulesValidate(O_PreControl* Sender, T_Logic& OK);
  void User_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void User_GridKey_Flds_Event(O_Flds* Flds);
  void Fire_Permission(QObject* Sender);
  void Advanced_BtnClick(QObject* Sender);
  void INIT_Lang(O_PreControl* Sender);
  void OwnerInitData(O_PreControl* Sender);
  void OBJ_TYPEInitData(O_PreControl* Sender);
  void Save_Sercurity(QObject* Sender);
  void O_DEFrmProp1After_Commit(QObject* Sender);
  void O_DEFrmProp1Delete(QObject* Sender);
  void O_DEFrmProp1Clear(QObject* Sender);

 private:
  O_Control* ctrl(const char* name);
  std::string text(const char* name);
  void put(const char* name, const std::string& value);
  bool checked(const char* name);
  // The user's names into the row's name cell; kErr_Code_Not_In_Master for
  // an id that is no user.
  int Show_User_Name(int row);
  // Step 4 of choosing a group: the loaded group shown, its settings of the
  // chosen module taken and the radio set from their type.
  void Show_Group();
  bool Logged_In_Is_Admin();
  // A fresh group object for the screen's session and company.
  void New_Group();
  // Fails the save or delete with the number (shown by the engine).
  void Fail(int error);

  std::unique_ptr<O_Group> f_group;
  O_Module_Security_Class* f_module_security = nullptr;
  O_Main_Menu_Perm_list f_perm_lists;
  O_Grid* f_grid = nullptr;
  O_UserBtn* f_perm_btn = nullptr;
  O_UserBtn* f_config_btn = nullptr;
  std::string f_loaded_id;
  bool f_loaded = false;
};

// Registers the screen's definition and class.
void Register_Group_Security_Form_Screen();

}  // namespace vdo
