// The group definition screen (see group_def_form.h).
#include "shell/users/group_def_form.h"

#include <QRadioButton>
#include <cstdlib>
#include <string_view>

#include "controls/base/control.h"
#include "controls/edits/radio_group.h"
#include "controls/panels/buttons.h"
#include "core/codec.h"
#include "core/field_list.h"
#include "core/globals.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/record_reads.h"
#include "data/sys_table_utils.h"
#include "forms/base/open_forms.h"
#include "forms/definitions/form_classes.h"
#include "forms/definitions/screen_definition.h"
#include "forms/editors/editor_kit.h"
#include "forms/screens/screen_class.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"
#include "modules/user_maintenance.h"
#include "session/stored_params.h"
#include "session/users.h"
#include "shell/users/config_form.h"

namespace vdo {

namespace embedded {
// Edits a security group: its main row, its settings per module, its menu permissions and its
// member grid. Validating the group id reads the stored group into f_group and the controls; the
// save copies the controls back into f_group and then writes main row, module row, permissions and
// members, stopping at the first failure. Permission edits wait in f_perm_lists until that save,
// while f_loaded and f_loaded_id tell whether the id on the screen has already been read. One
// clear routine resets all this state together, at the start, after a commit and after a refused
// group.
extern const std::string_view shell_group_def_form_json;
}  // namespace embedded

namespace {

constexpr const char* kGroup_User_Tbl = "S_USER_TBL";
// These numbers are the positions of the buttons in the USER_TYPE radio, so they must keep the
// radio's order; the loop in Group_Entry_Of_Type_Letter also counts on there being five, 0 to 4.
constexpr int kGroup_Admin_Entry = 0;
constexpr int kGroup_Super_Entry = 1;
constexpr int kGroup_Normal_Entry = 2;
constexpr int kGroup_Data_Entry = 3;
constexpr int kGroup_Output_Entry = 4;

}  // namespace

// Case and surrounding blanks do not matter, and M and S share one entry: " s " becomes "S" and
// gives 1. A letter that no entry answers to gives the normal entry, 2.
int Group_Entry_Of_Type_Letter(const std::string& letter) {
  const std::string l = Upper_Text(Trim_Text(letter));
  if (l == "M" || l == "S") return kGroup_Super_Entry;
  for (int entry = 0; entry < 5; ++entry)
    if (l == Type_Letter_Of_Entry(entry)) return entry;
  return kGroup_Normal_Entry;
}

// ---------------------------------------------------------------------------
// Creation

TGroup_Security_Form::TGroup_Security_Form() = default;

TGroup_Security_Form::~TGroup_Security_Form() = default;

void TGroup_Security_Form::Create(QWidget* owner) {
  O_DEForm::Create(owner);
  // The handlers use f_group without a null test, so one must exist from here on. It has no
  // session or company yet; New_Group, reached from the start handler through the clear, replaces
  // it with one that has both.
  f_group = std::make_unique<O_Group>();
  auto* grid = new O_Grid(this);
  grid->SetName("User_Grid");
  grid->SetTable_Info_Name("S_USER_GRP_TBL");
  grid->SetRow_Key_Col_Id("USER_ID");
  Add_Editor_Columns(grid, {
      {"USER_ID", IS_EDIT, "USER_ID", nullptr, "رقم المستخدم", "User ID", true, CONTROL_IS_EDITED, 120},
      {"USER_NAME", IS_TEXT_EDIT, "", nullptr, "إسم المستخدم", "User Name", false, CONTROL_IS_DISPLAYED, 240},
  });
  O_Column* user = grid->get_column_by_id("USER_ID");
  user->SetDict_ID("S_USER");
  user->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { User_ID_Valid(c, r, ok); });
  grid->SetKey_Flds_Event([this](O_Flds* flds) { User_GridKey_Flds_Event(flds); });
  Place_Editor_Grid(*this, grid, 12, 276, 420, 200);
  f_grid = grid;

  // The click handler captures the member pointer by value, because it runs long after this
  // lambda's arguments are gone. It can hold a plain `this` since the button is a child of the
  // screen and does not outlive it.
  const auto button = [this](const char* name, const char* atext, const char* ltext, int top,
                             void (TGroup_Security_Form::*click)(QObject*)) {
    auto* b = new O_UserBtn(this);
    b->SetName(name);
    b->SetBtn_Id(name);
    b->Caption().Assign(Utf8_To_Cp1256(atext), ltext);
    b->setGeometry(448, top, 200, 28);
    b->SetFlat(false);
    b->SetOnClick([this, click](QObject* sender) { (this->*click)(sender); });
    b->SetLanguage(GetLanguage());
    return b;
  };
  f_perm_btn = button("User_Perm_Btn", "صلاحيات المجموعة", "User Permission", 286,
                      &TGroup_Security_Form::Fire_Permission);
  f_config_btn = button("Advanced_Btn", "متقدم", "Advanced", 322, &TGroup_Security_Form::Advanced_BtnClick);
}

const O_Form_Handlers& TGroup_Security_Form::Form_Handlers() const {
  // Built at the first call and shared by every instance of the screen, which is why it holds
  // member pointers and not handlers bound to one object.
  static const O_Form_Handlers table = [] {
    using F = TGroup_Security_Form;
    O_Form_Handlers t;
    t.Add("O_DEFrmProp1StartForm", &F::O_DEFrmProp1StartForm);
    t.Add("Group_IDSearch_Query_Filter_Event", &F::Group_IDSearch_Query_Filter_Event);
    t.Add("valid_user", &F::valid_user);
    t.Add("get_user_Type", &F::get_user_Type);
    t.Add("Put_User_Type", &F::Put_User_Type);
    t.Add("USER_TYPEValidate", &F::USER_TYPEValidate);
    t.Add("User_Type_Changed", &F::User_Type_Changed);
    t.Add("Has_Config_CheckChangeValue", &F::Has_Config_CheckChangeValue);
    t.Add("ModulesValidate", &F::ModulesValidate);
    t.Add("INIT_Lang", &F::INIT_Lang);
    t.Add("OwnerInitData", &F::OwnerInitData);
    t.Add("OBJ_TYPEInitData", &F::OBJ_TYPEInitData);
    t.Add("Save_Sercurity", &F::Save_Sercurity);
    t.Add("O_DEFrmProp1After_Commit", &F::O_DEFrmProp1After_Commit);
    t.Add("O_DEFrmProp1Delete", &F::O_DEFrmProp1Delete);
    t.Add("O_DEFrmProp1Clear", &F::O_DEFrmProp1Clear);
    return t;
  }();
  return table;
}

// ---------------------------------------------------------------------------
// Small helpers

O_Control* TGroup_Security_Form::ctrl(const char* name) { return dynamic_cast<O_Control*>(Get_Control(name)); }

// A control that the definition lacks reads as an empty text, and put skips it in the same way. As
// a result checked answers false for a missing check box.
std::string TGroup_Security_Form::text(const char* name) {
  O_Control* c = ctrl(name);
  return c != nullptr ? Trim_Text(c->GetAsText()) : std::string();
}

void TGroup_Security_Form::put(const char* name, const std::string& value) {
  if (O_Control* c = ctrl(name)) c->SetAsText(value);
}

bool TGroup_Security_Form::checked(const char* name) { return text(name) == "1"; }

o_radiogroupbox* TGroup_Security_Form::Type_Radio() {
  return dynamic_cast<o_radiogroupbox*>(Get_Control("USER_TYPE"));
}

T_User_Type TGroup_Security_Form::Radio_User_Type() { return Letter2User_Type(Radio_Letter()); }

bool TGroup_Security_Form::Logged_In_Is_Admin() { return Current_User().Is_Admin() == kLogicTrue; }

// Replacing f_group destroys the old group together with the settings it owns, so
// f_module_security must be reset here or it would point at freed memory.
void TGroup_Security_Form::New_Group() {
  f_group = std::make_unique<O_Group>();
  f_group->Setsession_id(Getsession_id());
  f_group->SetComp_Id(Get_Session_Comp_Id(Getsession_id()));
  f_module_security = nullptr;
}

// Keeps the first error and ignores later ones. The save and the delete therefore set the error
// back to 0 before their work; otherwise a code left from an earlier attempt would hide the new
// one.
void TGroup_Security_Form::Fail(int error) {
  if (Op_error() == 0) SetOp_error(error);
}

// ---------------------------------------------------------------------------
// Start, choosing a group

void TGroup_Security_Form::O_DEFrmProp1StartForm(QObject*) {
  // Only the value "0" hides the two site controls; any other value leaves them as the definition
  // has them.
  if (Get_Session_Param_Text(Getsession_id(), "S_USE_SITE") == "0")
    for (const char* name : {"SITE_ID", "SITE_IS_PREFIX"})
      if (O_Control* c = ctrl(name)) c->SetCtrl_Mode(CONTROL_IS_ALWAYS_HIDDEN);
  Fill_Security_Modules(*this);
  O_DEFrmProp1Clear(this);
}

void TGroup_Security_Form::Group_IDSearch_Query_Filter_Event(O_PreControl*, O_Flds& Flds) {
  // Only groups are offered; the search binds the value.
  Flds.Add_Text_Fld("OBJ_TYPE", text("OBJ_TYPE"));
}

void TGroup_Security_Form::valid_user(O_PreControl*, T_Logic& OK) {
  // 1.
  Set_Data_Entry_Buttons(kLogicTrue);
  if (O_Control* type = ctrl("USER_TYPE")) type->Enable_Ctrl();
  const std::string id = text("Group_ID");
  // Leaving the id field again without changing it must not reload, since that would throw away
  // unsaved edits and the cached permission lists.
  if (f_loaded && id == f_loaded_id) return;
  // 2. The engine loads the record (its main letter into the radio).
  New_Group();
  // The cached lists belong to the group shown before and would otherwise be saved under the new
  // id.
  f_perm_lists.clear_data();
  // Stays false until the last step, so an id whose load failed or was refused is read again at
  // the next validation instead of passing as loaded.
  f_loaded = false;
  f_loaded_id.clear();
  if (const int rc = Valid_Id(ctrl("Group_ID")); rc != 0) {
    OK = Execute_Error(rc);
    return;
  }
  o_radiogroupbox* radio = Type_Radio();
  // The screen is emptied as well as the error shown, so nothing of a refused group stays visible
  // or can be saved.
  const auto refuse = [&] {
    OK = Execute_Error(kErr_User_Security_High);
    Clear_Form();
    O_DEFrmProp1Clear(this);
  };
  // Reads the radio anew at each call, because Show_Group may move it between the two checks. A
  // group with N in its main row but M in its module settings goes from entry 2 to entry 1, and
  // only the check in step 5 refuses it.
  const auto shows = [&](int a, int b) {
    const int entry = radio != nullptr ? radio->GetRadioChecked() : kGroup_Normal_Entry;
    return entry == a || entry == b;
  };
  // 3. Data entry and output groups are an administrator's.
  if (!Logged_In_Is_Admin() && shows(kGroup_Data_Entry, kGroup_Output_Entry)) return refuse();
  // 4.
  f_group->SetId(id);
  f_group->SetLocal_User_Type(Radio_User_Type());
  if (RecExist() == kLogicTrue) {
    O_Flds keys;
    // The object type is part of the key, as the id alone does not say whether the row is a
    // group's.
    keys.Add_Text_Fld("OBJ_TYPE", "G");
    keys.Add_Text_Fld("USER_ID", id);
    O_Flds row;
    if (const int rc = Get_Table_Rec(Getsession_id(), kGroup_User_Tbl, &keys, &row, ""); rc != 0) {
      OK = Execute_Error(rc);
      return;
    }
    // Rows owned by "S" keep their type and name locked. The other branch unlocks both controls
    // again when an ordinary group follows such a row.
    const bool system_row = Trim_Text(row.get_text("OWNER")) == "S";
    for (const char* name : {"USER_TYPE", "USER_NAME_Ctrl"})
      if (O_Control* c = ctrl(name)) {
        if (system_row) c->Disable_Ctrl();
        else c->Enable_Ctrl();
      }
    f_group->Fill_From_Flds(row);
    // Set again after the fill, so that the object carries the id typed on the screen whatever the
    // row put there.
    f_group->SetId(id);
    Show_Group();
    // The names are looked up only once the member rows are in the grid. Grid rows count from 1,
    // and rows without a user id are passed over.
    if (f_grid != nullptr && Fill_Grid(f_grid) == 0)
      for (int row_no = 1; row_no <= f_grid->Row_Count(); ++row_no)
        if (!Trim_Text(f_grid->Get_atext("USER_ID", row_no)).empty()) Show_User_Name(row_no);
  }
  // 5. Administrator and super-user groups too.
  if (!Logged_In_Is_Admin() && shows(kGroup_Admin_Entry, kGroup_Super_Entry)) return refuse();
  // Comes after the loading because it derives the check box and the buttons from the radio, which
  // has its final entry only now.
  User_Type_Changed(nullptr);
  f_loaded = true;
  f_loaded_id = id;
}

// Copies f_group to the controls. The type is set twice on purpose: first the group's own, then
// that of the chosen module's settings, which wins when there are any.
void TGroup_Security_Form::Show_Group() {
  if (O_Control* name = ctrl("USER_NAME_Ctrl")) {
    // Both language texts go into the control's values first; Buffer2Screen then shows the one for
    // the control's language.
    name->GetAValue()->SetAsText(f_group->Name().AText());
    name->GetLValue()->SetAsText(f_group->Name().LText());
    name->Buffer2Screen(name->GetLanguage());
  }
  put("START_LANG", Language2Lang_Text(f_group->Language()));
  put("Has_Config_Check", Logic2Text(f_group->Has_Defaults()));
  put("FOR_ALL_USERS", Logic2Text(f_group->for_all_users()));
  put("SITE_ID", f_group->Site_Id());
  put("SITE_IS_PREFIX", Logic2Text(f_group->Site_is_Prefix()));
  o_radiogroupbox* radio = Type_Radio();
  if (radio != nullptr) radio->SetRadioChecked(Entry_Of_User_Type(f_group->Local_User_Type()));
  f_module_security = Load_Obj_Module_Security(*f_group, Chosen_Module());
  if (radio != nullptr && f_module_security != nullptr)
    radio->SetRadioChecked(Group_Entry_Of_Type_Letter(User_Type2Letter(f_module_security->User_Type())));
  Has_Config_CheckChangeValue(nullptr);
}

// ---------------------------------------------------------------------------
// The type radio and the other controls

void TGroup_Security_Form::Put_User_Type(O_PreControl* Sender) {
  // The control's text holds the stored type letter at this point; it is turned into a radio
  // position here, the reverse of reading the letter from the radio.
  auto* radio = dynamic_cast<o_radiogroupbox*>(Sender);
  if (radio == nullptr) return;
  radio->SetRadioChecked(Group_Entry_Of_Type_Letter(radio->GetAText()));
}

void TGroup_Security_Form::USER_TYPEValidate(O_PreControl*, T_Logic&) {
  if (f_module_security != nullptr) f_module_security->SetUser_Type(Radio_User_Type());
}

void TGroup_Security_Form::User_Type_Changed(O_PreControl*) {
  // Of this radio's types only the administrator keeps settings of its own
  // and has no menu permissions.
  const bool own_settings = Radio_User_Type() >= utMODULE_SUPER_USER;
  // The comparison above depends on the order of the T_User_Type values, so a type added to that
  // enumeration must be placed with this test in mind.
  if (f_perm_btn != nullptr) f_perm_btn->SetEnabled(!own_settings);
  put("Has_Config_Check", own_settings ? "1" : "0");
  // Called directly, so that the Advanced button follows the check box whether or not setting its
  // text raises a change event.
  Has_Config_CheckChangeValue(nullptr);
}

void TGroup_Security_Form::Has_Config_CheckChangeValue(O_PreControl*) {
  if (f_config_btn != nullptr) f_config_btn->SetEnabled(checked("Has_Config_Check"));
}

void TGroup_Security_Form::ModulesValidate(O_PreControl*, T_Logic&) {
  const std::string module = Chosen_Module();
  // Validating the same module again keeps the settings in hand, with the changes made to them
  // since they were read.
  if (f_module_security != nullptr && f_module_security->Module_Id() == module) return;
  // Set before the test for a loaded group, so that a new group also works under the chosen
  // module.
  SetOwner_Module_Id(module);
  // A group not yet stored has no module row to read. Its settings are dropped here, and
  // Save_Sercurity takes them from the group object when they are needed.
  if (!f_loaded || RecExist() != kLogicTrue) {
    f_module_security = nullptr;
    return;
  }
  // The row is read into the group's settings first, so that Show_Group, which asks the group for
  // the same module, shows the stored type.
  if (O_Module_Security_Class* settings = Load_Obj_Module_Security(*f_group, module))
    Load_Module_Security_Row(*settings);
  Show_Group();
  User_Type_Changed(nullptr);
}

void TGroup_Security_Form::INIT_Lang(O_PreControl* Sender) { Init_Start_Lang(Sender); }

// Groups made on this screen get owner "U", unlike the "S" rows whose type and name valid_user
// locks.
void TGroup_Security_Form::OwnerInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText("U");
}

// The search filter binds this control's text, so the initial "G" is also what limits the search
// to groups.
void TGroup_Security_Form::OBJ_TYPEInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText("G");
}

// ---------------------------------------------------------------------------
// The members

void TGroup_Security_Form::User_ID_Valid(O_Column*, int Row_No, T_Logic& OK) {
  if (f_grid == nullptr) return;
  // Members are looked up as "U" objects, so the id of a group is not looked for as a user. A code
  // other than 0 refuses the cell through OK.
  if (const int rc = Check_Member_Row(Getsession_id(), *f_grid, "U", "USER_ID", "USER_NAME", Row_No); rc != 0)
    OK = Execute_Error(rc);
}

// Uses f_grid without a test; callers must make sure the grid exists, as valid_user does.
int TGroup_Security_Form::Show_User_Name(int row) {
  return Show_Member_Names(Getsession_id(), *f_grid, "U", "USER_ID", "USER_NAME", row);
}

void TGroup_Security_Form::User_GridKey_Flds_Event(O_Flds* Flds) {
  // The group id is read from the control when the grid asks for its keys, so the member rows
  // follow the id on the screen at that moment.
  if (Flds != nullptr) Flds->Add_Text_Fld("GROUP_ID", text("Group_ID"));
}

// ---------------------------------------------------------------------------
// Buttons

void TGroup_Security_Form::Fire_Permission(QObject*) {
  const std::string id = text("Group_ID");
  if (id.empty()) return;
  f_group->SetLocal_User_Type(Radio_User_Type());
  // The dialog works on f_perm_lists. The lists reach the tables only through Save_Sercurity, and
  // a clear before that discards them.
  Edit_Cached_Menu_Perms(*this, "G", id, f_perm_lists);
}

void TGroup_Security_Form::Advanced_BtnClick(QObject*) {
  if (text("Group_ID").empty()) return;
  TConfig_form* config = Open_Config_Form(Getsession_id());
  if (config == nullptr) return;
  f_module_security = Load_Obj_Module_Security(*f_group, Chosen_Module());
  if (f_module_security == nullptr) return;
  Load_Module_Security_Row(*f_module_security);
  // Only the settings are handed over, so the configuration screen keeps its own empty user. The
  // settings still belong to f_group, which must not be replaced while that screen is open.
  config->SetModule_Security(f_module_security);
  // The settings go back into the group's, written at its save.
  config->SetOnDoIt([config](QObject* sender) { config->Save_Config2User(sender); });
  config->Set_Lang(GetLanguage());
  // Modal: the settings given must outlive the screen.
  config->Show_Form(kLogicFalse, kLogicTrue);
}

// ---------------------------------------------------------------------------
// Save

void TGroup_Security_Form::Save_Sercurity(QObject*) {
  const std::string session = Getsession_id();
  const std::string comp = Get_Session_Comp_Id(session);
  const std::string module = Chosen_Module();
  const std::string id = text("Group_ID");
  const T_User_Type type = Radio_User_Type();
  // Administrator and super-user groups are an administrator's to make.
  if (!Logged_In_Is_Admin() && (type == utADMIN_USER || type == utMODULE_COMPANY_SUPER_USER))
    return Fail(kErr_User_Security_High);
  SetOp_error(0);
  // 1. The controls into the group object.
  f_group->Setsession_id(session);
  f_group->SetComp_Id(comp);
  f_group->SetId(id);
  if (O_Control* name = ctrl("USER_NAME_Ctrl")) f_group->Name().Assign(name->GetAText(), name->GetLText());
  // The control holds the language as a number in text form; an empty text counts as 0.
  f_group->SetLanguage(Lang_Number2Language(std::atoi(text("START_LANG").c_str())));
  f_group->SetLocal_User_Type(type);
  f_group->SetHas_Defaults(checked("Has_Config_Check") ? kLogicTrue : kLogicFalse);
  f_group->SetSite_Id(text("SITE_ID"));
  f_group->SetSite_is_Prefix(checked("SITE_IS_PREFIX") ? kLogicTrue : kLogicFalse);
  f_group->Setfor_all_users(checked("FOR_ALL_USERS") ? kLogicTrue : kLogicFalse);
  // Without a chosen module there are no settings, and the module row is left out of the save
  // below.
  O_Module_Security_Class* settings = module.empty() ? nullptr : Load_Obj_Module_Security(*f_group, module);
  // The administrator type is kept on the group object alone; every other type is also written
  // into the settings of the chosen module.
  if (settings != nullptr && type != utADMIN_USER) settings->SetUser_Type(type);
  f_module_security = settings;
  // 2. - 5. The main row, the module row, the permissions, the members:
  // the first failure stops the chain and rolls the save back.
  int rc = Save_Security_Obj(*f_group);
  if (rc == 0 && settings != nullptr) rc = Save_Module_Security(*settings);
  // Goes through all settings the group holds, not just the chosen module's, and removes the
  // stored menu permissions where the type is not normal. With one module normal and another
  // super-user, only the second loses its rows.
  const O_Module_Security_Class_list& all = f_group->Modules_Security();
  for (int i = 0; i < all.count() && rc == 0; ++i)
    if (const O_Module_Security_Class* each = all.get_item(i); each != nullptr && each->User_Type() != utNORMAL_USER)
      rc = Delete_User_Module_Perms(session, each->Module_Id(), comp, "G", id);
  // The old rows of the cached lists are deleted first and written back only for a normal group. A
  // group changed from normal to data entry thus loses them and gets no new ones.
  if (rc == 0) rc = Delete_Cached_Menu_Perms(session, f_perm_lists, comp, "G", id);
  if (rc == 0 && type == utNORMAL_USER) rc = Save_Cached_Menu_Perms(session, f_perm_lists, comp, "G", id);
  if (rc == 0 && f_grid != nullptr) rc = Save_Grid_Data(f_grid);
  if (rc != 0) {
    Set_Session_Error_No(session, rc);
    return Fail(rc);
  }
  // Reached only when every step succeeded; after a failure the screen still counts as changed.
  SetDataChanged(kLogicFalse);
}

// The clearing waits for the commit because it empties the group object and the permission lists.
// After a failed save the user's input is still there to correct.
void TGroup_Security_Form::O_DEFrmProp1After_Commit(QObject*) {
  Clear_Form();
  O_DEFrmProp1Clear(this);
}

// ---------------------------------------------------------------------------
// Delete, clear

void TGroup_Security_Form::O_DEFrmProp1Delete(QObject*) {
  const std::string session = Getsession_id();
  const std::string comp = Get_Session_Comp_Id(session);
  const std::string id = text("Group_ID");
  SetOp_error(0);
  // The object is given the session, company and id on the screen first, because the delete of the
  // main row works from the object and not from the controls.
  f_group->Setsession_id(session);
  f_group->SetComp_Id(comp);
  f_group->SetId(id);
  // 1. The main row and every dependent row of the group.
  int rc = Delete_Security_Obj(*f_group);
  // 2.
  if (rc == 0 && Radio_Letter() != "N") rc = Delete_User_Module_Perms(session, Chosen_Module(), comp, "G", id);
  // Runs for every type, whereas step 2 is left out for groups whose letter is N.
  if (rc == 0) rc = Delete_Cached_Menu_Perms(session, f_perm_lists, comp, "G", id);
  // 3.
  if (rc == 0) rc = Delete_Grids_Data();
  // Unlike the save, the delete shows the error itself before passing the code to the session and
  // to the form.
  if (rc != 0) {
    Execute_Error(rc);
    Set_Session_Error_No(session, rc);
    Fail(rc);
  }
}

void TGroup_Security_Form::O_DEFrmProp1Clear(QObject*) {
  if (o_radiogroupbox* radio = Type_Radio()) {
    const bool admin = Logged_In_Is_Admin();
    // Offers the two higher types only to an administrator, matching the check at the start of
    // Save_Sercurity. It is worked out at each clear from the user logged in then.
    for (int entry : {kGroup_Admin_Entry, kGroup_Super_Entry})
      if (QRadioButton* button = radio->Get_Rad(entry)) button->setEnabled(admin);
    radio->SetRadioChecked(kGroup_Normal_Entry);
  }
  f_perm_lists.clear_data();
  f_loaded = false;
  f_loaded_id.clear();
  New_Group();
  // Must follow the setting of the radio, which it reads. With the normal entry chosen, the
  // permission button is enabled, the check box becomes "0" and the Advanced button is disabled.
  User_Type_Changed(nullptr);
}

// Both registrations use the same name, which ties the embedded definition to the class that
// supplies its handlers.
void Register_Group_Security_Form_Screen() {
  Register_Screen_Definition("TGroup_Security_Form", "group_def_form.json", embedded::shell_group_def_form_json);
  Register_Screen_Class<TGroup_Security_Form>("TGroup_Security_Form");
}

}  // namespace vdo
