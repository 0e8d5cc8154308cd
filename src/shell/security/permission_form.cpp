// The menu-tree permission editor (see permission_form.h).
#include "shell/security/permission_form.h"

#include <functional>

#include "controls/base/control.h"
#include "controls/edits/check_box.h"
#include "controls/panels/buttons.h"
#include "core/codec.h"
#include "core/globals.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/text.h"
#include "forms/screens/screen_class.h"
#include "modules/main_menu.h"
#include "modules/module_menus.h"
#include "session/perms.h"
#include "shell/main_window/menu_tree.h"
#include "shell/security/menu_perm_tree.h"
#include "shell/security/perm_check_boxes.h"
#include "shell/security/perm_tree_edits.h"
#include "shell/startup/system_menu.h"

namespace vdo {

// Lets a user edit the permissions of a module's menu on a tree, with seven boxes for the current
// node and two buttons for the whole tree. Load_Tree builds a private menu, lays the stored
// permissions over it and fills the tree. Edits then stay in that menu's items until
// Save_User_Perm collects them into main_menu_perm, which the form does not own. The opener at the
// end shows the order needed: start, set the ids, types and permission list, load the tree, show.
TPermission_Form::TPermission_Form() : f_from_main_menu(std::make_unique<o_main_menu>()) {}

// The tree is a child widget, which Qt would otherwise delete in the base destructor, after
// f_from_main_menu is already gone. Deleting it here also takes it off the form's list of
// children, so it is not deleted twice.
TPermission_Form::~TPermission_Form() {
  // The tree points at the menu: it goes first.
  delete f_tree;
  f_tree = nullptr;
}

void TPermission_Form::Create(QWidget* owner) {
  O_Security_PForm::Create(owner);
  f_tree = new O_Menu_Tree(this);
  f_tree->setGeometry(12, 84, 408, 370);
  f_tree->OnChange = [this](O_TreeNode*) { Show_Current_Perms(); };
  auto button = [this](const std::string& id, const char* atext, const char* ltext, int top,
                       std::function<void()> click) {
    auto* made = new O_UserBtn(this);
    made->SetName(id);
    made->SetBtn_Id(id);
    // The Arabic literal is UTF-8 in the source and is converted to code page 1256; the second
    // caption goes in as it is.
    made->Caption().Assign(Utf8_To_Cp1256(atext), ltext);
    made->setGeometry(432, top, 196, 28);
    // The callback is moved into the button's own lambda, because `click` ends with this call.
    made->SetOnClick([click = std::move(click)](QObject*) { click(); });
    made->SetLanguage(GetLanguage());
    return made;
  };
  f_all = button("All_Perm", "&كل الصلاحيات", "&Full Permission", 364, [this] { Set_Full_Permissin(); });
  f_none = button("No_Perm_btn", "&بدون صلاحيات", "&No Permission", 398, [this] { Set_no_Permissin(); });
}

const O_Form_Handlers& TPermission_Form::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TPermission_Form;
    O_Form_Handlers t;
    t.Add("O_PFrmProp1StartForm", &F::O_PFrmProp1StartForm);
    t.Add("Save_User_Perm", &F::Save_User_Perm);
    t.Add("All_PermClick", &F::All_PermClick);
    t.Add("No_Perm_btnClick", &F::No_Perm_btnClick);
    t.Add("ADD_CHKChangeValue", &F::ADD_CHKChangeValue);
    for (const O_Perm_Box& box : Perm_Boxes()) t.Add(std::string(box.name) + "Validate", &F::Perm_CHKValidate);
    return t;
  }();
  return table;
}

// The form's own id wins; the menu's is used only while none has been set here.
std::string TPermission_Form::sub_menu_id() const {
  return f_sub_menu_id.empty() ? f_from_main_menu->sub_menu_id() : f_sub_menu_id;
}

void TPermission_Form::Setsub_menu_id(const std::string& id) {
  f_sub_menu_id = id;
  f_from_main_menu->Setsub_menu_id(id);
}

// Rebuilds menu and tree from nothing. Returns 0 when done, also without a tree, or the error code
// of the module's menu build, in which case the tree has been emptied and stays so.
int TPermission_Form::Load_Tree(T_Logic With_sys_Menus) {
  if (f_tree == nullptr) return 0;
  // The menu is attached before the Clear, which then empties the menu too; otherwise a second
  // load would add its items to the old ones.
  f_tree->SetMain_Menu(f_from_main_menu.get());
  f_tree->Clear();
  o_main_menu& menu = *f_from_main_menu;
  menu.SetId(menu_id);
  menu.Setsub_menu_id(sub_menu_id());
  menu.Setsession_id(Getsession_id());
  const std::string comp = Get_Session_Comp_Id(Getsession_id());
  // The module of the permission list comes first, so the menu matches the sets laid over it; the
  // form's owner module serves only without a list.
  const std::string module = main_menu_perm != nullptr ? main_menu_perm->Module_Id() : GetOwner_Module_Id();
  if (const int rc = Build_Module_Comp_Menu(module, comp, menu); rc != 0) return rc;
  // The common module's entries, then, for the first module, the tools menu.
  Load_Module_Menu_Rows("00", comp, menu);
  if (With_sys_Menus == kLogicTrue) Build_System_Menu(menu);
  // Comes after all the menu sources have been read, so that the common and tools entries are
  // there when the permissions are assigned.
  menu.Assign_Perm(false, user_type, main_menu_perm);
  // The tree's right-button push-down applies sets by this user type.
  f_tree->User_Type = user_type;
  f_tree->Set_session_id(Getsession_id());
  f_tree->SetLanguage(GetLanguage());
  menu.SetLanguage(GetLanguage());
  menu.Refresh_Menu();
  // Last, because the nodes are made from the menu as it stands now; items added afterwards would
  // not appear.
  f_tree->Load_Menu();
  return 0;
}

O_Menu_Item* TPermission_Form::Current_Item() {
  return f_tree != nullptr && f_tree->Has_Nodes() ? Node_Menu_Item(f_tree->Current_Node()) : nullptr;
}

void TPermission_Form::Show_Current_Perms() {
  // Loading the tree fires OnChange as well; until the start handler has set F_Started the boxes
  // are left alone.
  if (F_Started != kLogicTrue) return;
  if (O_Menu_Item* item = Current_Item()) Show_Perm_Check_Boxes(*this, item->Access_Type(), item->Perm());
}

void TPermission_Form::Set_Full_Permissin() {
  if (f_tree == nullptr) return;
  Set_Tree_Full_Permission(*f_tree);
  // The boxes show only the current item, so they are filled again after an edit of the whole
  // tree.
  Show_Current_Perms();
}

void TPermission_Form::Set_no_Permissin() {
  if (f_tree == nullptr) return;
  Set_Tree_No_Permission(*f_tree);
  Show_Current_Perms();
}

// ---------------------------------------------------------------------------
// Handlers

void TPermission_Form::O_PFrmProp1StartForm(QObject*) {
  F_Started = kLogicTrue;
  if (f_tree == nullptr) return;
  f_tree->SetSelected_Node_Color(kPerm_Tree_Chosen_Color);
  // Fired by hand because a node that became current before F_Started was set has not been shown
  // in the boxes. On an empty tree Show_Current_Perms finds no item and does nothing.
  if (f_tree->OnChange) f_tree->OnChange(f_tree->Current_Node());
}

void TPermission_Form::Perm_CHKValidate(O_PreControl* sender, T_Logic&) {
  O_Menu_Item* item = Current_Item();
  if (item == nullptr || F_Started != kLogicTrue) return;
  // arTop_Item: a ticked kind goes down the whole branch, but Access is added only to the chosen
  // item.
  Apply_Perm_Box(*this, dynamic_cast<O_CHECKBOX*>(sender), *item, arTop_Item);
}

void TPermission_Form::Save_User_Perm(QObject*) {
  // Copies the sets into the caller's list in memory; nothing is written to the database here.
  // Closing the form without this handler skips the collection.
  if (f_tree != nullptr && main_menu_perm != nullptr) Collect_Tree_Perms(*f_tree, *main_menu_perm);
  close();
}

// ---------------------------------------------------------------------------
// Opener

void Show_Permission_Form(const std::string& session_id, const std::string& module_id, const std::string& user_id,
                          const std::string& user_aname, const std::string& user_lname, const std::string& obj_type,
                          T_User_Type user_type, O_Main_Menu_Perm_list& lists, T_Logic first_module,
                          T_Language language) {
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TPermission_Form", nullptr, session_id);
  auto* form = dynamic_cast<TPermission_Form*>(made.get());
  if (form == nullptr) return;
  form->SetOwner_Module_Id(module_id);
  // Started here, before the fields are filled, and shown below with kLogicFalse so that it is not
  // started again over them.
  form->Start_Form(form);
  form->Put("USER_ID_CTRL", user_id);
  if (O_Control* name = form->Ctrl("USER_NAME_CTRL")) {
    name->GetAValue()->SetAsText(user_aname);
    name->GetLValue()->SetAsText(user_lname);
    name->Buffer2Screen(name->GetLanguage());
  }
  form->Setsub_menu_id(Main_Data().sub_menu_id);
  form->obj_type = obj_type;
  form->user_type = user_type;
  O_main_Menu_Perm* perms = lists.Get_by_module_id(module_id);
  if (perms == nullptr) {
    auto list = std::make_unique<O_main_Menu_Perm>();
    // The id is stored trimmed and in upper case: " gl " becomes "GL".
    list->SetModule_Id(Upper_Text(Trim_Text(module_id)));
    // The pointer is taken before ownership moves to `lists`. The list outlives the form, so the
    // caller still has the collected sets after the form is freed.
    perms = list.get();
    lists.add(std::move(list));
  }
  form->main_menu_perm = perms;
  form->menu_id = module_id;
  // Must precede Load_Tree, which hands the form's language to the tree and the menu.
  form->Set_Lang(language);
  // On a failed load the form is freed without being shown; a list newly added above stays in
  // `lists`.
  if (form->Load_Tree(first_module) != 0) return;
  form->Show_Form(kLogicFalse, kLogicTrue);
}

}  // namespace vdo
