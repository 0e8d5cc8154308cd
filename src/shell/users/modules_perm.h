// The module permission screens: the menu permissions of one user or one
// group for one module of one company, the module's menu shown as a tree.
//
// `TSec_Modules_Perm` is the process screen both derive from;
// `TUser_Modules_Perm` ("USER_MODULES_PERM", object type "U", dictionary
// S_USER) and `TGroup_Modules_Perm` ("GROUP_MODULES_PERM", "G", S_GROUP)
// set the object type and dictionary before the base is built, and are
// what the tools menu opens (administrators only, through the menu gate).
//
// The chosen company ("Comp_List") decides everything: the object's module
// settings, the menu built, the rows read and the rows written. Every
// statement binds the object type and the id together, so a group and a
// user of the same id never touch each other's rows.
//
// Order of use: choose the id (USER_IDValidate), company and module;
// "Load Perm." builds the module's menu (with the program's tools menu)
// and applies the object's stored sets; only a normal user or group gets
// a tree (-1280 otherwise). A box ticked on a node sets its kind, with
// Access, on the node's item and on every item below it; unticking clears
// the kind only. The process button collects every item's set (a parent
// of permitted children gets Access) and replaces the object's rows of
// those menu ids in one transaction: an item without any flag loses its
// row. Nothing is written when no tree was loaded.
#pragma once

#include <memory>
#include <string>

#include "core/enums.h"
#include "session/perms.h"
#include "shell/security/security_form.h"

namespace vdo {

class O_Menu_Item;
class O_Menu_Tree;
class O_Module_Security_Class;
class O_Security_Class;
class O_TreeNode;
class O_UserBtn;
class o_main_menu;

class TSec_Modules_Perm : public O_Security_PForm {
 public:
  TSec_Modules_Perm();
  ~TSec_Modules_Perm() override;

  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  // Set by the derived screen before `Create`.
  std::string F_Obj_Type = "U";
  std::string F_Sec_Dict_Id = "S_USER";
  // The user or group shown (an O_User or an O_Group by the type).
  std::unique_ptr<O_Security_Class> F_User;
  // Its settings of the chosen module (owned by F_User).
  O_Module_Security_Class* F_Module_Security = nullptr;
  std::unique_ptr<o_main_menu> F_Main_Menu;
  O_main_Menu_Perm f_main_menu_perm;
  // kLogicTrue once a menu was loaded into the tree.
  T_Logic F_Started = kLogicFalse;

  O_Menu_Tree* Menu_Tree() const { return f_tree; }
  O_UserBtn* load_perm_Btn() const { return f_load; }
  O_UserBtn* All_Perm() const { return f_all; }
  O_UserBtn* No_Perm_btn() const { return f_none; }

  // The chosen company (the session's without a choice) and module (the
  // screen's owner module without one).
  std::string Chosen_Comp();
  std::string Chosen_Module();
  // The object takes USER_ID and the chosen company, and its settings of
  // the chosen module are loaded.
  void Refresh_Obj();
  // Whether the object's type in the chosen module is not normal.
  bool Obj_Not_Normal() const;
  // Empties the tree; a save needs a new load after it.
  void Clear_Tree();
  // The chosen node's item; null without a loaded tree.
  O_Menu_Item* Current_Item();
  // The boxes follow the chosen node's item (once loaded).
  void Show_Current_Perms();

  // ---- Handlers
  void O_PFrmProp1StartForm(QObject* sender);
  void Save_User_Perm(QObject* sender);
  void O_PFrmProp1Clear(QObject* sender);
  void O_PFrmProp1After_Commit(QObject* sender);
  void USER_IDValidate(O_PreControl* sender, T_Logic& ok);
  void Comp_ListInitData(O_PreControl* sender);
  void Comp_ListChangeValue(O_PreControl* sender);
  void Module_ListInitData(O_PreControl* sender);
  void MODULE_LISTValidate(O_PreControl* sender, T_Logic& ok);
  void Module_ListChangeValue(O_PreControl* sender);
  void OBJ_TYPEInitData(O_PreControl* sender);
  // The seven boxes' validations share one body; their changes do nothing.
  void Perm_CHKValidate(O_PreControl* sender, T_Logic& ok);
  void Perm_CHKChangeValue(O_PreControl* sender) { (void)sender; }
  void load_perm_BtnClick(QObject* sender);
  void All_PermClick(QObject* sender);
  void No_Perm_btnClick(QObject* sender);
  void Menu_TreeChange(O_TreeNode* node);

 private:
  O_Menu_Tree* f_tree = nullptr;
  O_UserBtn* f_load = nullptr;
  O_UserBtn* f_all = nullptr;
  O_UserBtn* f_none = nullptr;
};

class TUser_Modules_Perm : public TSec_Modules_Perm {
 public:
  TUser_Modules_Perm();
};

class TGroup_Modules_Perm : public TSec_Modules_Perm {
 public:
  TGroup_Modules_Perm();
};

// Registers the three screens' definitions and the two screens' classes.
void Register_Modules_Perm_Screens();

}  // namespace vdo
