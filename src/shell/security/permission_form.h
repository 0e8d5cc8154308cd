// The menu-tree permission editor (screen "PERMISSION_FORM", class
// TPermission_Form): for one user or group and one module, the permissions
// of every item of the module's menu at once. The menu is shown as a tree
// (menu_perm_tree.h); the seven boxes show and change the current node's
// item; "Full Permission" and "No Permission" grant or remove everything;
// the process button ("Save") copies the items' sets into the caller's list
// of the module (`main_menu_perm`) and closes. Writing that list to the
// database is the caller's.
//
// Calling order of the user and group screens: create; owner module :=
// the module; `Start_Form`; the user id and names into USER_ID_CTRL and
// USER_NAME_CTRL; `Setsub_menu_id`, `obj_type`, `user_type`,
// `main_menu_perm` and the screen's menu id (the module id); the language;
// `Load_Tree` ("1" for the first module of the caller's list); show modal;
// free. `Show_Permission_Form` runs it.
//
// A box validated on the current node sets its kind on the node's item and
// on every item below that item (shown or not); checking grants Access on
// the node's item only. Saving gives Access to a parent item when one of
// its child nodes' items holds any permission, parent before children.
#pragma once

#include <memory>
#include <string>

#include "core/enums.h"
#include "shell/security/security_form.h"

namespace vdo {

class O_Main_Menu_Perm_list;
class O_Menu_Item;
class O_Menu_Tree;
class O_TreeNode;
class O_UserBtn;
class O_main_Menu_Perm;
class o_main_menu;

class TPermission_Form : public O_Security_PForm {
 public:
  TPermission_Form();
  ~TPermission_Form() override;

  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  O_main_Menu_Perm* main_menu_perm = nullptr;
  std::string obj_type = "U";
  T_User_Type user_type = utNORMAL_USER;
  T_Logic F_Started = kLogicFalse;
  // Falls back to the menu's sub-menu id when empty; writing sets both.
  std::string sub_menu_id() const;
  void Setsub_menu_id(const std::string& id);
  // The screen's menu id; the security screens give the module id.
  std::string menu_id;

  O_Menu_Tree* Menu_Tree() const { return f_tree; }
  o_main_menu* Menu() const { return f_from_main_menu.get(); }
  O_UserBtn* All_Perm() const { return f_all; }
  O_UserBtn* No_Perm_btn() const { return f_none; }

  // Builds the module's menu (and the common module's, and with "1" the
  // system tools menu), applies `main_menu_perm` and fills the tree. 0 or
  // the build's status.
  int Load_Tree(T_Logic With_sys_Menus);
  void Set_Full_Permissin();
  void Set_no_Permissin();
  // The current node's item, null for none.
  O_Menu_Item* Current_Item();
  // The boxes show the current node's item (once started).
  void Show_Current_Perms();

  // ---- Handlers
  void O_PFrmProp1StartForm(QObject* sender);
  void Save_User_Perm(QObject* sender);
  void All_PermClick(QObject* sender) { (void)sender, Set_Full_Permissin(); }
  void No_Perm_btnClick(QObject* sender) { (void)sender, Set_no_Permissin(); }
  // The seven validation handlers share one body.
  void Perm_CHKValidate(O_PreControl* sender, T_Logic& ok);
  void ADD_CHKChangeValue(O_PreControl* sender) { (void)sender; }

 private:
  std::unique_ptr<o_main_menu> f_from_main_menu;
  std::string f_sub_menu_id;
  O_Menu_Tree* f_tree = nullptr;
  O_UserBtn* f_all = nullptr;
  O_UserBtn* f_none = nullptr;
};

// Runs the editor in the calling order above, modal, on the session and
// language; the caller's list of the module is created and added to
// `lists` when missing. `first_module` "1" adds the system tools menu.
void Show_Permission_Form(const std::string& session_id, const std::string& module_id, const std::string& user_id,
                          const std::string& user_aname, const std::string& user_lname, const std::string& obj_type,
                          T_User_Type user_type, O_Main_Menu_Perm_list& lists, T_Logic first_module,
                          T_Language language);

}  // namespace vdo
