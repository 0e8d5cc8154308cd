// The module permission screens; see modules_perm.h.
#include "shell/users/modules_perm.h"

#include <string_view>

#include "controls/base/control.h"
#include "controls/edits/check_box.h"
#include "controls/edits/combo_box.h"
#include "controls/panels/buttons.h"
#include "core/codec.h"
#include "core/globals.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "forms/definitions/screen_definition.h"
#include "forms/screens/screen_class.h"
#include "forms/utilities/table_fills.h"
#include "modules/main_menu.h"
#include "modules/menu_store.h"
#include "modules/module_menus.h"
#include "modules/user_maintenance.h"
#include "session/users.h"
#include "shell/main_window/menu_tree.h"
#include "shell/security/menu_perm_tree.h"
#include "shell/security/perm_check_boxes.h"
#include "shell/security/perm_tree_edits.h"
#include "shell/startup/system_menu.h"

namespace vdo {

namespace embedded {
// Lets one user or group be given menu permissions for one module of one company. The id, company
// and module controls feed Refresh_Obj, which keeps F_User and the borrowed F_Module_Security in
// step with them. The load button then builds the menu, lays the stored permissions on it and
// fills the tree. Ticks in the boxes change the menu items behind the tree, and the save collects
// those items into f_main_menu_perm and writes them. F_Started links the steps: only a finished
// load sets it, Clear_Tree drops it, and without it the boxes, the two bulk buttons and the save
// do nothing.
extern const std::string_view shell_sec_modules_perm_json;
extern const std::string_view shell_user_modules_perm_json;
extern const std::string_view shell_group_modules_perm_json;
}  // namespace embedded

TSec_Modules_Perm::TSec_Modules_Perm() : F_Main_Menu(std::make_unique<o_main_menu>()) {}

// The tree is deleted by hand because members such as F_Main_Menu are destroyed before the base
// class. Left to its Qt parent, the tree would go later than the menu it points at.
TSec_Modules_Perm::~TSec_Modules_Perm() {
  // The tree points at the menu: it goes first.
  delete f_tree;
  f_tree = nullptr;
}

// F_Obj_Type must hold its final value by now, as it decides between O_Group and O_User. The
// object is made before the base Create because Refresh_Obj and the handlers dereference F_User
// without a null check.
void TSec_Modules_Perm::Create(QWidget* owner) {
  if (F_Obj_Type == "G")
    F_User = std::make_unique<O_Group>();
  else
    F_User = std::make_unique<O_User>();
  O_Security_PForm::Create(owner);
  f_tree = new O_Menu_Tree(this);
  f_tree->setObjectName("Menu_Tree");
  f_tree->setGeometry(12, 116, 440, 392);
  f_tree->SetSelected_Node_Color(kPerm_Tree_Chosen_Color);
  f_tree->OnChange = [this](O_TreeNode* node) { Menu_TreeChange(node); };
  // Makes one button to the right of the tree. The tree ends at x 452 (12 + 440) and the buttons
  // start at 464. Their tops 404, 440 and 476 are 36 apart, which leaves 8 between buttons 28
  // high. The click is a member pointer copied into the closure, so it stays valid after Create
  // returns.
  auto button = [this](const std::string& id, const char* atext, const char* ltext, int top,
                       void (TSec_Modules_Perm::*click)(QObject*)) {
    auto* made = new O_UserBtn(this);
    made->SetName(id);
    made->SetBtn_Id(id);
    made->Caption().Assign(Utf8_To_Cp1256(atext), ltext);
    made->setGeometry(464, top, 244, 28);
    made->SetOnClick([this, click](QObject* sender) { (this->*click)(sender); });
    made->SetLanguage(GetLanguage());
    return made;
  };
  f_load = button("load_perm_Btn", "تحميل الصلاحيات", "Load Perm.", 404, &TSec_Modules_Perm::load_perm_BtnClick);
  f_all = button("All_Perm", "&كل الصلاحيات", "&Full Permission", 440, &TSec_Modules_Perm::All_PermClick);
  f_none = button("No_Perm_btn", "&بدون صلاحيات", "&No Permission", 476, &TSec_Modules_Perm::No_Perm_btnClick);
}

const O_Form_Handlers& TSec_Modules_Perm::Form_Handlers() const {
  // Built once, on the first call, and shared by the user and the group screen. That works because
  // the entries are member pointers and not bound to one instance.
  static const O_Form_Handlers table = [] {
    using F = TSec_Modules_Perm;
    O_Form_Handlers t;
    t.Add("O_PFrmProp1StartForm", &F::O_PFrmProp1StartForm);
    t.Add("Save_User_Perm", &F::Save_User_Perm);
    t.Add("O_PFrmProp1Clear", &F::O_PFrmProp1Clear);
    t.Add("O_PFrmProp1After_Commit", &F::O_PFrmProp1After_Commit);
    t.Add("USER_IDValidate", &F::USER_IDValidate);
    t.Add("Comp_ListInitData", &F::Comp_ListInitData);
    t.Add("Comp_ListChangeValue", &F::Comp_ListChangeValue);
    t.Add("Module_ListInitData", &F::Module_ListInitData);
    t.Add("MODULE_LISTValidate", &F::MODULE_LISTValidate);
    t.Add("Module_ListChangeValue", &F::Module_ListChangeValue);
    t.Add("OBJ_TYPEInitData", &F::OBJ_TYPEInitData);
    // The names come from Perm_Boxes, so a box named "ABC" answers to "ABCValidate" and
    // "ABCChangeValue". A box added to that list is wired here without another edit.
    for (const O_Perm_Box& box : Perm_Boxes()) {
      t.Add(std::string(box.name) + "Validate", &F::Perm_CHKValidate);
      t.Add(std::string(box.name) + "ChangeValue", &F::Perm_CHKChangeValue);
    }
    return t;
  }();
  return table;
}

std::string TSec_Modules_Perm::Chosen_Comp() {
  const std::string comp = Combo_Value("Comp_List");
  return comp.empty() ? Get_Session_Comp_Id(Getsession_id()) : comp;
}

std::string TSec_Modules_Perm::Chosen_Module() {
  const std::string module = Combo_Value("Module_List");
  return module.empty() ? GetOwner_Module_Id() : module;
}

// F_User is reused, so session, id and company are all set again before the load, which reads them
// from the object. F_Module_Security is replaced with each call; don't keep an older copy of the
// pointer across it.
void TSec_Modules_Perm::Refresh_Obj() {
  F_User->Setsession_id(Getsession_id());
  F_User->SetId(Text("USER_ID"));
  F_User->SetComp_Id(Chosen_Comp());
  F_Module_Security = Load_Obj_Module_Security(*F_User, Chosen_Module());
}

// An object without settings for the module counts as normal. The load button makes the same
// choice when it falls back to utNORMAL_USER.
bool TSec_Modules_Perm::Obj_Not_Normal() const {
  return F_Module_Security != nullptr && F_Module_Security->User_Type() != utNORMAL_USER;
}

// The flag drops before the tree is emptied, so a change event raised by the clearing finds
// Current_Item null and touches no item.
void TSec_Modules_Perm::Clear_Tree() {
  F_Started = kLogicFalse;
  if (f_tree != nullptr) f_tree->Clear();
}

O_Menu_Item* TSec_Modules_Perm::Current_Item() {
  if (F_Started != kLogicTrue || f_tree == nullptr || !f_tree->Has_Nodes()) return nullptr;
  return Node_Menu_Item(f_tree->Current_Node());
}

// Without a current item the boxes keep what they last showed.
void TSec_Modules_Perm::Show_Current_Perms() {
  if (O_Menu_Item* item = Current_Item()) Show_Perm_Check_Boxes(*this, item->Access_Type(), item->Perm());
}

// ---------------------------------------------------------------------------
// Handlers

void TSec_Modules_Perm::O_PFrmProp1StartForm(QObject*) {
  if (O_Control* user = Ctrl("USER_ID")) {
    // The dictionary id differs between users and groups, so it is set before the control takes
    // its initial data.
    user->SetDict_ID(F_Sec_Dict_Id);
    user->Init_Data();
  }
  if (O_Control* type = Ctrl("OBJ_TYPE")) type->Init_Data();
  Comp_ListInitData(Ctrl("Comp_List"));
  Module_ListInitData(Ctrl("Module_List"));
  // The boxes stay display-only until a node is chosen.
  for (const O_Perm_Box& box : Perm_Boxes())
    if (auto* check = dynamic_cast<O_CHECKBOX*>(Get_Control(box.name))) check->Disable_Ctrl();
}

void TSec_Modules_Perm::OBJ_TYPEInitData(O_PreControl* sender) {
  if (auto* control = dynamic_cast<O_Control*>(sender)) control->SetAsText(F_Obj_Type);
}

void TSec_Modules_Perm::Comp_ListInitData(O_PreControl*) {
  O_PreComboBox* combo = Combo("Comp_List");
  if (combo == nullptr) return;
  Fill_Combo_From_Table(combo, "S_MASTER_COMP_TBL", "COMP_ID", "ANAME", "LNAME", "");
  Select_Value("Comp_List", Get_Session_Comp_Id(Getsession_id()));
  // With one company or none there is nothing to choose, so the list is locked.
  if (combo->Items_Count() < 2) combo->Disable_Ctrl();
}

void TSec_Modules_Perm::Module_ListInitData(O_PreControl*) {
  O_PreComboBox* combo = Combo("Module_List");
  if (combo == nullptr) return;
  // The condition is the screen's own text: no value of the user in it.
  Fill_Combo_From_Table(combo, "S_CONFIG_TBL", "MODULE_ID", "MODU_ANAME", "MODU_LNAME", "INSTALLED = '1'");
  Select_Value("Module_List", GetOwner_Module_Id());
  if (combo->Items_Count() < 2) combo->Disable_Ctrl();
}

void TSec_Modules_Perm::USER_IDValidate(O_PreControl* sender, T_Logic& ok) {
  auto* control = dynamic_cast<O_Control*>(sender);
  // An unchanged id returns before Clear_Tree, so merely leaving the field does not throw away a
  // loaded tree and its unsaved ticks.
  if (control == nullptr || control->Is_Value_Changed() != kLogicTrue) return;
  Clear_Tree();
  O_Control* name = Ctrl("USER_ID_NAME");
  if (name != nullptr) name->Init_Data();
  const std::string id = Text("USER_ID");
  if (id.empty()) return;
  // The main row of the type and id: an unknown id is refused.
  F_User->Setsession_id(Getsession_id());
  F_User->SetId(id);
  int rc = Load_Security_Obj(Getsession_id(), *F_User);
  // kErr_Invalid_Data is reported as it is; every other failure of the load is shown as
  // kErr_Code_Not_In_Master.
  if (rc != 0 && rc != kErr_Invalid_Data) rc = kErr_Code_Not_In_Master;
  if (rc != 0) {
    ok = Execute_Error(rc);
    return;
  }
  if (name != nullptr) {
    name->GetAValue()->SetAsText(F_User->Name().AText());
    name->GetLValue()->SetAsText(F_User->Name().LText());
    name->Buffer2Screen(name->GetLanguage());
  }
  // The load above ran with the id alone. This adds the chosen company and module, which the type
  // test below depends on.
  Refresh_Obj();
  // Only a warning here: the load refuses.
  if (Obj_Not_Normal()) Execute_Error(kErr_User_Security_High);
}

void TSec_Modules_Perm::Comp_ListChangeValue(O_PreControl*) {
  O_PreComboBox* combo = Combo("Comp_List");
  if (combo == nullptr || combo->Items_Count() == 0) return;
  // The tree shows the former company's permissions, and the save writes to the company chosen at
  // that moment. Keeping the tree would store one company's ticks under another.
  Clear_Tree();
  Refresh_Obj();
}

// Leaves the tree and the ok flag alone: an object that is not normal brings a warning, not a
// refusal.
void TSec_Modules_Perm::MODULE_LISTValidate(O_PreControl*, T_Logic&) {
  Refresh_Obj();
  if (Obj_Not_Normal()) Execute_Error(kErr_User_Security_High);
}

void TSec_Modules_Perm::Module_ListChangeValue(O_PreControl*) {
  O_PreComboBox* combo = Combo("Module_List");
  if (combo == nullptr || combo->Items_Count() == 0) return;
  Clear_Tree();
  Refresh_Obj();
  // The collected set belongs to one module, so it is emptied before it takes the new module id.
  f_main_menu_perm.clear_data();
  f_main_menu_perm.SetModule_Id(Chosen_Module());
}

void TSec_Modules_Perm::load_perm_BtnClick(QObject*) {
  // Clearing first means that each early return below leaves F_Started off, so a failed or refused
  // load can't be followed by a save.
  Clear_Tree();
  Refresh_Obj();
  if (Text("USER_ID").empty()) return;
  if (Obj_Not_Normal()) {
    Execute_Error(kErr_User_Security_High);
    return;
  }
  const std::string module = Chosen_Module();
  const std::string comp = Chosen_Comp();
  o_main_menu& menu = *F_Main_Menu;
  f_tree->SetMain_Menu(&menu);
  f_tree->Clear();
  menu.SetId(module);
  menu.Setsub_menu_id(Main_Data().sub_menu_id);
  menu.Setsession_id(Getsession_id());
  if (const int rc = Build_Module_Comp_Menu(module, comp, menu); rc != 0) {
    Execute_Error(rc);
    return;
  }
  // Added after the module's own menu and before the permissions are assigned, so the system items
  // receive the object's stored sets too.
  Build_System_Menu(menu);
  f_main_menu_perm.clear_data();
  f_main_menu_perm.SetModule_Id(module);
  // Past the refusal above this is utNORMAL_USER on both branches: either the settings say so or
  // there are none.
  const T_User_Type type = F_Module_Security != nullptr ? F_Module_Security->User_Type() : utNORMAL_USER;
  // The rows of the menu's company, which is the chosen one.
  Assign_Menu_User_Perms(false, F_Obj_Type, F_User->Id(), type, menu, &f_main_menu_perm);
  f_tree->User_Type = type;
  f_tree->Set_session_id(Getsession_id());
  f_tree->SetLanguage(GetLanguage());
  menu.SetLanguage(GetLanguage());
  menu.Refresh_Menu();
  // Set before the tree is filled, because a change event raised while filling reaches
  // Current_Item, which returns null until the flag is on.
  F_Started = kLogicTrue;
  f_tree->Load_Menu();
  // Called directly so that the boxes match the current node even when the filling raised no
  // change event.
  Show_Current_Perms();
}

void TSec_Modules_Perm::Menu_TreeChange(O_TreeNode*) { Show_Current_Perms(); }

void TSec_Modules_Perm::Perm_CHKValidate(O_PreControl* sender, T_Logic&) {
  auto* box = dynamic_cast<O_CHECKBOX*>(sender);
  O_Menu_Item* item = Current_Item();
  if (box == nullptr || item == nullptr) return;
  // Only a change from what the chosen item holds goes down the branch, so
  // a box left as it was never overwrites the flags of the items below.
  const T_Logic value = Bool2Logic(Trim_Text(box->AsText()) == "1");
  if (item->Perm().Get_Logic(Perm_Box_Kind(box->Ctrl_Name())) == value) return;
  Apply_Perm_Box(*this, box, *item, arWhole_Branch);
}

void TSec_Modules_Perm::All_PermClick(QObject*) {
  // The flag also vouches for the tree pointer, since only the load sets it and the load has
  // already used f_tree.
  if (F_Started == kLogicTrue) Set_Tree_Full_Permission(*f_tree);
}

void TSec_Modules_Perm::No_Perm_btnClick(QObject*) {
  if (F_Started == kLogicTrue) Set_Tree_No_Permission(*f_tree);
}

void TSec_Modules_Perm::Save_User_Perm(QObject*) {
  // Nothing is written unless a menu was loaded for the object.
  if (F_Started != kLogicTrue || f_tree == nullptr) return;
  const std::string module = Chosen_Module();
  // The module id is stamped again before collecting, so the set carries the module chosen at the
  // save.
  f_main_menu_perm.SetModule_Id(module);
  Collect_Tree_Perms(*f_tree, f_main_menu_perm);
  // The tree goes once its sets are collected, before the write. A second press therefore does
  // nothing until a new load, whether or not the write succeeds.
  Clear_Tree();
  // An empty list would replace every row of the object in the company.
  if (f_main_menu_perm.count() == 0) return;
  // The rows of the collected ids are replaced: an item left without a
  // flag loses its row. The type, id and chosen company are bound together.
  SetOp_error(Save_User_Menu_Perms(Getsession_id(), f_main_menu_perm, Chosen_Comp(), F_Obj_Type, F_User->Id()));
}

void TSec_Modules_Perm::O_PFrmProp1Clear(QObject*) {
  Clear_Tree();
  f_main_menu_perm.clear_data();
}

void TSec_Modules_Perm::O_PFrmProp1After_Commit(QObject*) { Do_Clear_Form(this); }

TUser_Modules_Perm::TUser_Modules_Perm() {
  F_Obj_Type = "U";
  F_Sec_Dict_Id = "S_USER";
}

// The base constructor only stores the defaults and reads neither field, so setting them in this
// body is early enough for Create.
TGroup_Modules_Perm::TGroup_Modules_Perm() {
  F_Obj_Type = "G";
  F_Sec_Dict_Id = "S_GROUP";
}

// The base screen gets a definition but no class, so only the user and the group screen are
// registered for creation.
void Register_Modules_Perm_Screens() {
  Register_Screen_Definition("TSec_Modules_Perm", "sec_modules_perm.json", embedded::shell_sec_modules_perm_json);
  Register_Screen_Definition("TUser_Modules_Perm", "user_modules_perm.json", embedded::shell_user_modules_perm_json);
  Register_Screen_Definition("TGroup_Modules_Perm", "group_modules_perm.json",
                             embedded::shell_group_modules_perm_json);
  Register_Screen_Class<TUser_Modules_Perm>("TUser_Modules_Perm");
  Register_Screen_Class<TGroup_Modules_Perm>("TGroup_Modules_Perm");
}

}  // namespace vdo
