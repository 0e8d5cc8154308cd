// The user definition screen (see user_def_form.h).
#include "shell/users/user_def_form.h"

#include <QRadioButton>
#include <string_view>

#include "controls/base/control.h"
#include "controls/edits/combo_box.h"
#include "controls/edits/radio_group.h"
#include "controls/panels/buttons.h"
#include "controls/services/styles.h"
#include "core/codec.h"
#include "core/field_list.h"
#include "core/globals.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/query.h"
#include "data/record_reads.h"
#include "data/record_save.h"
#include "data/sys_table_utils.h"
#include "forms/base/open_forms.h"
#include "forms/definitions/form_classes.h"
#include "forms/definitions/screen_definition.h"
#include "forms/editors/editor_kit.h"
#include "forms/screens/screen_class.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"
#include "modules/menu_store.h"
#include "modules/user_maintenance.h"
#include "session/companies.h"
#include "session/passwords.h"
#include "session/scramble.h"
#include "session/stored_params.h"
#include "session/users.h"
#include "shell/login/password_change.h"
#include "shell/security/close_level.h"
#include "shell/security/permission_form.h"
#include "shell/users/config_form.h"

namespace vdo {

namespace embedded {
// Defines, changes and deletes one user together with his groups, approval levels, module settings
// and menu permissions. Choosing an id runs valid_user, which makes a fresh f_user, fills the
// controls and remembers the loaded owner, type entry and password. The later handlers compare
// against those values to decide what may change. Permissions and approval levels edited through
// the buttons wait in f_perm_lists and the sub-form until the save writes them. The save copies
// the controls into f_user and then writes table by table; the password steps after it still need
// the loaded values, and the clear after the commit drops them.
extern const std::string_view shell_user_def_form_json;
}  // namespace embedded

namespace {

constexpr const char* kUser_Tbl = "S_USER_TBL";
constexpr const char* kModule_Comp_User_Tbl = "S_MODULE_COMP_USER_TBL";
// Goes into the company argument of Save_Param for the style, where the alarm setting passes the
// session's company.
constexpr const char* kAll = "NO";
// These three are positions in the radio and must agree with the letters A, C and N in
// Type_Letter_Of_Entry.
constexpr int kAdmin_Entry = 0;
constexpr int kSuper_Entry = 1;
constexpr int kNormal_Entry = 2;

}  // namespace

// The inverse of Type_Letter_Of_Entry, tolerant of case and blanks: " c " becomes "C" and gives
// entry 1, while an unknown letter gives the normal entry.
int Entry_Of_Type_Letter(const std::string& letter) {
  const std::string l = Upper_Text(Trim_Text(letter));
  for (int entry = 0; entry < 5; ++entry)
    if (l == Type_Letter_Of_Entry(entry)) return entry;
  return kNormal_Entry;
}

// Refuses a change that would leave no administrator. If U1 is the only one, turning U1 into "N"
// or deleting him sets edited_is_admin without another and gives kErr_System_Record. With U1 and
// U2 stored, either may go. A user who is no administrator always passes, and a failed query
// returns its own error, so the callers refuse then too.
int Check_Keeps_Admin(const std::string& session_id, const std::string& user_id, bool deleting,
                      const std::string& new_letter) {
  // Someone who is to be an administrator after the save can't lower their number, so no query is
  // needed.
  if (!deleting && Upper_Text(Trim_Text(new_letter)) == "A") return 0;
  O_Query query;
  query.SQL() = {"Select A.USER_ID", "From &S_USER_TBL A", "Where A.OBJ_TYPE = \"U\" And A.USER_TYPE = \"A\""};
  if (const int rc = query.Open_Query(session_id); rc != 0) return rc;
  bool edited_is_admin = false;
  bool another = false;
  for (; !query.Eof(); query.Next()) {
    if (query.AsText("USER_ID") == user_id) edited_is_admin = true;
    else another = true;
  }
  return edited_is_admin && !another ? kErr_System_Record : 0;
}

// ---------------------------------------------------------------------------
// Creation

TSecurity_Form::TSecurity_Form() = default;

TSecurity_Form::~TSecurity_Form() = default;

void TSecurity_Form::Create(QWidget* owner) {
  O_DEForm::Create(owner);
  // Made here because Is_Logged_In_User and the handlers use f_user without a null check. It is
  // replaced, never left null, by valid_user and the clear.
  f_user = std::make_unique<O_User>();
  auto* grid = new O_Grid(this);
  grid->SetName("User_Grid");
  grid->SetTable_Info_Name("S_USER_GRP_TBL");
  grid->SetRow_Key_Col_Id("GROUP_ID");
  // Only the group id is typed. The name column is display-only and is filled by
  // Show_Member_Names.
  Add_Editor_Columns(grid, {
      {"GROUP_ID", IS_EDIT, "GROUP_ID", nullptr, "رقم المجموعة", "Group ID", true, CONTROL_IS_EDITED, 120},
      {"GROUP_NAME", IS_TEXT_EDIT, "", nullptr, "إسم المجموعة", "Group Name", false, CONTROL_IS_DISPLAYED, 240},
  });
  O_Column* group = grid->get_column_by_id("GROUP_ID");
  group->SetDict_ID("S_GROUP");
  group->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { Group_Id_Valid(c, r, ok); });
  // The grid's columns hold no user id, so this event supplies it as part of the key; otherwise
  // the rows would not be tied to the user on the screen.
  grid->SetKey_Flds_Event([this](O_Flds* flds) { User_GridKey_Flds_Event(flds); });
  Place_Editor_Grid(*this, grid, 12, 330, 420, 190);
  f_grid = grid;

  // Makes one button of the column beside the grid. Tops 340, 376 and 412 leave 8 between buttons
  // 28 high.
  const auto button = [this](const char* name, const char* atext, const char* ltext, int top,
                             void (TSecurity_Form::*click)(QObject*)) {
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
  f_perm_btn = button("User_Perm_Btn", "صلاحيات المستخدم", "User Permission", 340, &TSecurity_Form::Fire_Permission);
  f_config_btn = button("Advanced_Btn", "بيانات التهيئة", "Configuration Data", 376, &TSecurity_Form::Fire_config);
  f_approval_btn = button("User_approval_Btn", "مستويات الإعتماد", "User Approval Levels", 412,
                          &TSecurity_Form::User_approval_BtnClick);
}

const O_Form_Handlers& TSecurity_Form::Form_Handlers() const {
  // One table for all instances, built on the first call; it holds member pointers only.
  static const O_Form_Handlers table = [] {
    using F = TSecurity_Form;
    O_Form_Handlers t;
    t.Add("O_DEFrmProp1StartForm", &F::O_DEFrmProp1StartForm);
    t.Add("valid_user", &F::valid_user);
    t.Add("code_password", &F::code_password);
    t.Add("Validate_pass", &F::Validate_pass);
    t.Add("get_user_Type", &F::get_user_Type);
    t.Add("Put_User_Type", &F::Put_User_Type);
    t.Add("USER_TYPEValidate", &F::USER_TYPEValidate);
    t.Add("User_Type_Changed", &F::User_Type_Changed);
    t.Add("INIT_Lang", &F::INIT_Lang);
    t.Add("OwnerInitData", &F::OwnerInitData);
    t.Add("OBJ_TYPEInitData", &F::OBJ_TYPEInitData);
    t.Add("ModulesValidate", &F::ModulesValidate);
    t.Add("Has_Config_Changed", &F::Has_Config_Changed);
    t.Add("SITE_IS_PREFIXChangeValue", &F::SITE_IS_PREFIXChangeValue);
    t.Add("Save_Sercurity", &F::Save_Sercurity);
    t.Add("O_DEFrmProp1Before_Save", &F::O_DEFrmProp1Before_Save);
    t.Add("O_DEFrmProp1After_Save", &F::O_DEFrmProp1After_Save);
    t.Add("O_DEFrmProp1After_Commit", &F::O_DEFrmProp1After_Commit);
    t.Add("O_DEFrmProp1Delete", &F::O_DEFrmProp1Delete);
    t.Add("O_DEFrmProp1Clear", &F::O_DEFrmProp1Clear);
    t.Add("O_DEFrmProp1CloseForm", &F::O_DEFrmProp1CloseForm);
    return t;
  }();
  return table;
}

// ---------------------------------------------------------------------------
// Small helpers

O_Control* TSecurity_Form::ctrl(const char* name) { return dynamic_cast<O_Control*>(Get_Control(name)); }

// A missing control and an empty one both give an empty text, so callers can't tell them apart.
std::string TSecurity_Form::text(const char* name) {
  O_Control* c = ctrl(name);
  return c != nullptr ? Trim_Text(c->GetAsText()) : std::string();
}

// A control that the screen definition lacks is passed over silently.
void TSecurity_Form::put(const char* name, const std::string& value) {
  if (O_Control* c = ctrl(name)) c->SetAsText(value);
}

bool TSecurity_Form::checked(const char* name) { return text(name) == "1"; }

O_PreComboBox* TSecurity_Form::combo(const char* name) { return dynamic_cast<O_PreComboBox*>(Get_Control(name)); }

o_radiogroupbox* TSecurity_Form::Type_Radio() { return dynamic_cast<o_radiogroupbox*>(Get_Control("USER_TYPE")); }

std::string TSecurity_Form::Chosen_Module() { return Chosen_Security_Module(*this); }

std::string TSecurity_Form::Radio_Letter() { return Type_Radio_Letter(Type_Radio()); }

T_User_Type TSecurity_Form::Radio_User_Type() { return Letter2User_Type(Radio_Letter()); }

// Compares with the id in f_user, not with the USER_ID control, so it speaks of the user last
// accepted by valid_user. An empty session user matches nobody.
bool TSecurity_Form::Is_Logged_In_User() {
  const std::string logged = Trim_Text(Get_Session_User_Id(Getsession_id()));
  return !logged.empty() && logged == Trim_Text(f_user->Id());
}

bool TSecurity_Form::Logged_In_Is_Admin() { return Current_User().Is_Admin() == kLogicTrue; }

// Keeps the first error: a later call does not replace a code already set. Save_Sercurity and the
// delete therefore reset it to 0 before they write.
void TSecurity_Form::Fail(int error) {
  if (Op_error() == 0) SetOp_error(error);
}

void TSecurity_Form::Fill_Styles() {
  O_PreComboBox* styles = combo("user_Style");
  if (styles == nullptr) return;
  styles->SetItems_Count(0);
  TStringList names;
  Get_Style_Names(names);
  for (const std::string& name : names) styles->Add_Item(name, name, name, name);
  // No style is chosen at first. The save writes a style only for an index of 0 or more, so an
  // untouched list leaves the stored one alone.
  styles->SetSelected_Item(-1);
}

void TSecurity_Form::Show_Module_Security() {
  // Settings already held by the user object come first, so values edited but not yet saved are
  // not read over from the tables.
  f_module_security = f_user->get_Module_Security(Chosen_Module());
  if (f_module_security == nullptr) f_module_security = Load_Obj_Module_Security(*f_user, Chosen_Module());
  if (f_module_security == nullptr) return;
  T_User_Type shown = f_module_security->User_Type();
  // A super type kept in the main row outranks a lesser module type.
  if (shown != utADMIN_USER && f_user->Local_User_Type() >= utMODULE_COMPANY_SUPER_USER)
    shown = f_user->Local_User_Type();
  if (o_radiogroupbox* radio = Type_Radio()) radio->SetRadioChecked(Entry_Of_User_Type(shown));
  if (O_Control* close = ctrl("Close_Date"))
    close->SetAsDate(f_module_security->Close_Date().empty() ? "0000-00-00" : f_module_security->Close_Date());
}

// ---------------------------------------------------------------------------
// Start, choosing a user

void TSecurity_Form::O_DEFrmProp1StartForm(QObject*) {
  const std::string session = Getsession_id();
  // 1. The password rules.
  const T_Password_Rules rules = Read_Password_Rules(session);
  f_min_password_len = rules.min_length;
  f_password_compound = rules.compound;
  f_password_days = rules.days;
  f_old_password_times = rules.old_times;
  // 2. Without sites the two site controls go for good.
  if (Get_Session_Param_Text(session, "S_USE_SITE") == "0")
    for (const char* name : {"SITE_ID", "SITE_IS_PREFIX"})
      if (O_Control* c = ctrl(name)) c->SetCtrl_Mode(CONTROL_IS_ALWAYS_HIDDEN);
  // 3. The modules.
  Fill_Security_Modules(*this);
  // 4. The approval-level sub-form on the user id and module controls; the
  // style names.
  if (std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TUser_Close_Level", nullptr, session)) {
    // The cast is tested before release, so a form of another class stays with the unique_ptr and
    // is destroyed. After release, f_user_level_form owns it.
    if (auto* level = dynamic_cast<TUser_Close_Level*>(made.get())) {
      made.release();
      f_user_level_form.reset(level);
      level->SetOwner_Module_Id(Chosen_Module());
      level->Start_Form(level);
      // The sub-form gets pointers to this screen's own controls, so it follows the id and module
      // shown here without being handed them again.
      level->Owner_User_Id_Ctrl = ctrl("USER_ID");
      level->Owner_Module_Id_Ctrl = ctrl("Modules");
      level->Fill_Dict_Items(Chosen_Module());
    }
  }
  Fill_Styles();
  f_user->Setsession_id(session);
  f_user->SetComp_Id(Get_Session_Comp_Id(session));
  // Comes last, so the screen starts in the same empty state as after a clear, with the type radio
  // and buttons set to match.
  O_DEFrmProp1Clear(this);
}

void TSecurity_Form::valid_user(O_PreControl*, T_Logic& OK) {
  const std::string session = Getsession_id();
  // 1.
  Set_Data_Entry_Buttons(kLogicTrue);
  // An earlier system row or the logged-in user's own record may have left the radio disabled.
  if (O_Control* type = ctrl("USER_TYPE")) type->Enable_Ctrl();
  const std::string id = text("USER_ID");
  // Validating the id already loaded must not reload it, or the edits made since would be lost.
  if (f_loaded && id == f_loaded_id) return;
  // 2. The previous passwords.
  Get_Old_Passwords(session, id, f_old_password_times, f_old_passwords);
  // 3. A fresh user object; the edited permission lists are forgotten.
  f_user = std::make_unique<O_User>();
  f_user->Setsession_id(session);
  f_user->SetComp_Id(Get_Session_Comp_Id(session));
  f_module_security = nullptr;
  f_perm_lists.clear_data();
  // Stays off until the end of the method. After any early return the same id is loaded again at
  // the next validation.
  f_loaded = false;
  f_loaded_id.clear();
  f_loaded_letter.clear();
  f_loaded_owner.clear();
  f_loaded_password.clear();
  // 4. A stored password may hold non-printable characters.
  const Non_Printable_Scope non_printable;
  // 5. The engine loads the record when it exists.
  if (const int rc = Valid_Id(ctrl("USER_ID")); rc != 0) {
    OK = Execute_Error(rc);
    return;
  }
  // 6.
  f_user->SetId(id);
  if (RecExist() == kLogicTrue) {
    O_Flds keys;
    keys.Add_Text_Fld("OBJ_TYPE", "U");
    keys.Add_Text_Fld("USER_ID", id);
    O_Flds row;
    // The row is read once more on its own because the raw type letter, the owner and the stored
    // password are needed as they stand in the table.
    if (const int rc = Get_Table_Rec(session, kUser_Tbl, &keys, &row, ""); rc != 0) {
      OK = Execute_Error(rc);
      return;
    }
    f_loaded_letter = Upper_Text(Trim_Text(row.get_text("USER_TYPE")));
    f_loaded_owner = Trim_Text(row.get_text("OWNER"));
    // Not trimmed, unlike its neighbours: blanks may belong to the stored text, which is decoded
    // later.
    f_loaded_password = row.get_text("USER_WORD");
    // a. A system row keeps its name and type and is not deleted here.
    const bool system_row = f_loaded_owner == "S";
    for (const char* name : {"USER_TYPE", "USER_NAME_Ctrl"})
      if (O_Control* c = ctrl(name)) {
        // Both branches are needed, as the controls keep the state the previous user left them in.
        if (system_row) c->Disable_Ctrl();
        else c->Enable_Ctrl();
      }
    Set_Button_Status("SYS_BTN_DELETE", system_row ? kLogicFalse : kLogicTrue);
    // b. The object from the row, its module-company row.
    f_user->Fill_From_Flds(row);
    // The id is set again after the row was copied in, so the object carries the id as typed in
    // the control.
    f_user->SetId(id);
    put("EXPAIR_PASSWORD", Logic2Text(f_user->password_has_expire()));
    Load_User_Module_Comp(*f_user, Chosen_Module());
    // c. The object shown.
    if (O_Control* name = ctrl("USER_NAME_Ctrl")) {
      name->GetAValue()->SetAsText(f_user->Name().AText());
      name->GetLValue()->SetAsText(f_user->Name().LText());
      name->Buffer2Screen(name->GetLanguage());
    }
    put("PASSWORD", f_user->Password());
    // The confirmation gets the same text, so a save that leaves the password alone passes the
    // comparison.
    put("Valid_Password", f_user->Password());
    put("OLD_PASSWORD", f_loaded_password);
    put("START_LANG", Language2Lang_Text(f_user->Language()));
    put("HELD", Logic2Text(f_user->Held()));
    put("Has_Config_Check", Logic2Text(f_user->Has_Defaults()));
    put("SITE_ID", f_user->Site_Id());
    put("SITE_IS_PREFIX", Logic2Text(f_user->Site_is_Prefix()));
    // The filled rows carry the group ids; the names are looked up row by row afterwards, and
    // blank rows are skipped.
    if (f_grid != nullptr && Fill_Grid(f_grid) == 0)
      for (int row = 1; row <= f_grid->Row_Count(); ++row)
        if (!Trim_Text(f_grid->Get_atext("GROUP_ID", row)).empty()) Show_Group_Name(row);
    // Sets the radio, which User_Type_Changed on the next line reads.
    Show_Module_Security();
    User_Type_Changed(nullptr);
    Has_Config_Changed(nullptr);
    // Recorded after the radio shows the outcome of module and main row types. The save returns to
    // this entry when the type may not change.
    f_loaded_entry = Type_Radio() != nullptr ? Type_Radio()->GetRadioChecked() : kNormal_Entry;
    // d. Only an administrator opens an administrator or super user.
    if (!Logged_In_Is_Admin() && (f_loaded_entry == kAdmin_Entry || f_loaded_entry == kSuper_Entry)) {
      OK = Execute_Error(kErr_User_Security_High);
      // Everything was already filled in by now, so the refused user's data has to be taken off
      // the screen again.
      Clear_Form();
      O_DEFrmProp1Clear(this);
      return;
    }
    // e. Nobody changes his own type.
    if (Is_Logged_In_User())
      if (O_Control* type = ctrl("USER_TYPE")) type->Disable_Ctrl();
    // f. The user's style.
    const std::string style = Trim_Text(Get_Param_Text(session, id, "_USER_STYLE"));
    if (O_PreComboBox* styles = combo("user_Style"))
      styles->SetSelected_Item(style.empty() ? -1 : styles->Get_Value_Index(Get_First_Language(), style));
  } else if (o_radiogroupbox* radio = Type_Radio()) {
    // A new user starts as a normal user.
    radio->SetRadioChecked(kNormal_Entry);
  }
  // 7.
  put("S_CHECK_ALARM", Logic2Text(Get_Param_Logic(session, id, "_USE_ALARM")));
  // Only a complete load gets here, which is what lets the early return at the top trust the flag.
  f_loaded = true;
  f_loaded_id = id;
  if (f_user_level_form) f_user_level_form->Load_Levels();
}

// ---------------------------------------------------------------------------
// Passwords

void TSecurity_Form::code_password(O_PreControl*, T_Logic& OK) {
  O_Control* password = ctrl("PASSWORD");
  if (password == nullptr) return;
  const std::string typed = password->GetAsText();
  // History first, then length and composition; only the first failure is reported.
  int rc = Check_Password_History(typed, f_old_passwords);
  if (rc == 0) rc = Check_Password_Text(typed, f_min_password_len, f_password_compound);
  if (rc != 0) OK = Execute_Error(rc);
}

void TSecurity_Form::Validate_pass(O_PreControl*, T_Logic& OK) {
  O_Control* password = ctrl("PASSWORD");
  O_Control* confirmation = ctrl("Valid_Password");
  if (password == nullptr || confirmation == nullptr) return;
  // Compared without trimming, so a blank at the end counts as a difference. The save repeats this
  // test.
  if (confirmation->GetAsText() != password->GetAsText()) OK = Execute_Error(kErr_Password_Not_Matched);
}

// ---------------------------------------------------------------------------
// The type radio

void TSecurity_Form::get_user_Type(O_PreControl* Sender) { Get_Type_Radio_Letter(Sender); }

// The counterpart of get_user_Type: the letter in the radio's text chooses the entry, and an
// unknown letter checks the normal one.
void TSecurity_Form::Put_User_Type(O_PreControl* Sender) {
  auto* radio = dynamic_cast<o_radiogroupbox*>(Sender);
  if (radio == nullptr) return;
  radio->SetRadioChecked(Entry_Of_Type_Letter(radio->GetAText()));
}

void TSecurity_Form::USER_TYPEValidate(O_PreControl*, T_Logic&) {
  // Keeps the settings in step with the radio, so the configuration screen opened before a save
  // sees the new type. Without settings there is nothing to do here, as the save sets the type
  // itself.
  if (f_module_security != nullptr) f_module_security->SetUser_Type(Radio_User_Type());
}

void TSecurity_Form::User_Type_Changed(O_PreControl*) {
  const T_User_Type type = Radio_User_Type();
  // Menu permissions are kept per item for normal users only; for other types the save deletes
  // them.
  if (f_perm_btn != nullptr) f_perm_btn->SetEnabled(type == utNORMAL_USER);
  // Of this radio's types only the administrator keeps settings of its own.
  put("Has_Config_Check", type >= utMODULE_SUPER_USER ? "1" : "0");
  Has_Config_Changed(nullptr);
}

// ---------------------------------------------------------------------------
// Initial data and the other controls

void TSecurity_Form::INIT_Lang(O_PreControl* Sender) { Init_Start_Lang(Sender); }

void TSecurity_Form::OwnerInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText("U");
}

void TSecurity_Form::OBJ_TYPEInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText("U");
}

void TSecurity_Form::ModulesValidate(O_PreControl*, T_Logic&) {
  const std::string module = Chosen_Module();
  // Same module as the settings in hand: nothing is reloaded, so edits to them survive leaving the
  // list.
  if (f_module_security != nullptr && f_module_security->Module_Id() == module) return;
  SetOwner_Module_Id(module);
  if (f_loaded && RecExist() == kLogicTrue) {
    Load_User_Module_Comp(*f_user, module);
    Show_Module_Security();
    User_Type_Changed(nullptr);
  } else {
    // The settings in hand belong to the former module. For a user not yet stored they are
    // dropped, and Fire_config loads them when needed.
    f_module_security = nullptr;
  }
  if (f_user_level_form) {
    // Module first, then its items, then the levels, so that the levels are read for the new
    // module.
    f_user_level_form->SetOwner_Module_Id(module);
    f_user_level_form->Fill_Dict_Items(module);
    f_user_level_form->Load_Levels();
  }
}

void TSecurity_Form::Has_Config_Changed(O_PreControl*) {
  if (f_config_btn != nullptr) f_config_btn->SetEnabled(checked("Has_Config_Check"));
}

void TSecurity_Form::SITE_IS_PREFIXChangeValue(O_PreControl*) {
  O_Control* site = ctrl("SITE_ID");
  // Without sites the control was hidden for good at the start; changing its mode here would bring
  // it back.
  if (site == nullptr || site->GetCtrl_Mode() == CONTROL_IS_ALWAYS_HIDDEN) return;
  if (checked("SITE_IS_PREFIX")) {
    site->Enable_Ctrl();
  } else {
    // The text is emptied as well as locked, so the save does not store a site the user can no
    // longer see as editable.
    site->SetAsText("");
    site->SetCtrl_Mode(CONTROL_IS_DISPLAYED);
  }
}

void TSecurity_Form::Group_Id_Valid(O_Column*, int Row_No, T_Logic& OK) {
  if (f_grid == nullptr) return;
  if (const int rc = Check_Member_Row(Getsession_id(), *f_grid, "G", "GROUP_ID", "GROUP_NAME", Row_No); rc != 0)
    OK = Execute_Error(rc);
}

int TSecurity_Form::Show_Group_Name(int row) {
  return Show_Member_Names(Getsession_id(), *f_grid, "G", "GROUP_ID", "GROUP_NAME", row);
}

void TSecurity_Form::User_GridKey_Flds_Event(O_Flds* Flds) {
  if (Flds != nullptr) Flds->Add_Text_Fld("USER_ID", text("USER_ID"));
}

// ---------------------------------------------------------------------------
// Buttons

void TSecurity_Form::Fire_Permission(QObject*) {
  const std::string id = text("USER_ID");
  if (id.empty()) return;
  // The type on the radio may not be saved yet, so it is handed to the user object before the
  // permission screen opens.
  f_user->SetLocal_User_Type(Radio_User_Type());
  // Changes only f_perm_lists. The tables are written by Save_Sercurity, and the clear or another
  // user forgets the edits.
  Edit_Cached_Menu_Perms(*this, "U", id, f_perm_lists);
}

void TSecurity_Form::Fire_config(QObject*) {
  if (text("USER_ID").empty()) return;
  TConfig_form* config = Open_Config_Form(Getsession_id());
  if (config == nullptr) return;
  // Settings may be missing for a new user or after a module change, so they are loaded on demand.
  if (f_module_security == nullptr) f_module_security = Load_Obj_Module_Security(*f_user, Chosen_Module());
  config->SetUser(f_user.get());
  config->SetModule_Security(f_module_security);
  config->SetOwner_Module_Id(Chosen_Module());
  config->Set_Lang(GetLanguage());
  // Modal: the user and settings given must outlive the screen.
  config->Show_Form(kLogicFalse, kLogicTrue);
}

// The same sub-form is shown each time, and it may be used long after its creation, so session,
// language and module are passed again. Its levels are written by Save_Levels in the main save.
void TSecurity_Form::User_approval_BtnClick(QObject*) {
  if (!f_user_level_form) return;
  f_user_level_form->Setsession_id(Getsession_id());
  f_user_level_form->Set_Lang(GetLanguage());
  f_user_level_form->SetOwner_Module_Id(Chosen_Module());
  f_user_level_form->Show_Form(kLogicFalse, kLogicTrue);
}

// ---------------------------------------------------------------------------
// Save

void TSecurity_Form::O_DEFrmProp1Before_Save(T_Logic&) {
  // Runs before the save reads the controls, so with sites switched off no leftover site value
  // reaches the user object.
  if (Get_Session_Param_Text(Getsession_id(), "S_USE_SITE") == "0") {
    put("SITE_ID", "");
    put("SITE_IS_PREFIX", "0");
  }
}

void TSecurity_Form::Save_Sercurity(QObject*) {
  const std::string session = Getsession_id();
  const std::string comp = Get_Session_Comp_Id(session);
  const std::string module = Chosen_Module();
  const std::string id = text("USER_ID");
  O_Control* password = ctrl("PASSWORD");
  O_Control* confirmation = ctrl("Valid_Password");
  const std::string typed = password != nullptr ? password->GetAsText() : std::string();
  // Nothing is written unless the confirmation matches and a new password
  // keeps the rules.
  if (confirmation == nullptr || confirmation->GetAsText() != typed) return Fail(kErr_Password_Not_Matched);
  const std::string loaded_plain = Decode_Password(f_loaded_password);
  // An unchanged password skips the checks. After_Save puts each new password into the history, so
  // the current one would otherwise be refused as already used.
  if (typed != loaded_plain) {
    int rc = Check_Password_History(typed, f_old_passwords);
    if (rc == 0) rc = Check_Password_Text(typed, f_min_password_len, f_password_compound);
    if (rc != 0) return Fail(rc);
  }
  // The type: a system row and the logged-in user keep theirs; only an
  // administrator makes administrators and super users; the table keeps an
  // administrator.
  const bool system_row = f_loaded_owner == "S";
  // Decided from the loaded values, whatever the radio shows now. Is_Logged_In_User needs the id
  // still in f_user from the load, so this comes before the object is filled.
  const bool keeps_type = RecExist() == kLogicTrue && (system_row || Is_Logged_In_User());
  const std::string letter = keeps_type ? Type_Letter_Of_Entry(f_loaded_entry) : Radio_Letter();
  // Applies to a kept letter too: someone who is no administrator can't save an administrator or
  // super user, even unchanged.
  if (!Logged_In_Is_Admin() && (letter == "A" || letter == "C")) return Fail(kErr_User_Security_High);
  if (const int rc = Check_Keeps_Admin(session, id, false, letter); rc != 0) return Fail(rc);
  const T_User_Type type = Letter2User_Type(letter);
  const bool admin = type == utADMIN_USER;

  // 1. The controls into the user object.
  SetOp_error(0);
  f_user->Setsession_id(session);
  f_user->SetComp_Id(comp);
  f_user->SetId(id);
  // A system row's name control is disabled, and the name from the load stays in the object.
  if (!(system_row && RecExist() == kLogicTrue))
    if (O_Control* name = ctrl("USER_NAME_Ctrl")) f_user->Name().Assign(name->GetAText(), name->GetLText());
  f_user->SetOwner(f_loaded_owner);
  f_user->SetPassword(typed);
  f_user->SetLocal_User_Type(type);
  f_user->SetLanguage(Lang_Number2Language(std::atoi(text("START_LANG").c_str())));
  f_user->SetHas_Defaults(checked("Has_Config_Check") ? kLogicTrue : kLogicFalse);
  f_user->SetSite_Id(text("SITE_ID"));
  f_user->SetSite_is_Prefix(checked("SITE_IS_PREFIX") ? kLogicTrue : kLogicFalse);
  f_user->SetHeld(checked("HELD") ? kLogicTrue : kLogicFalse);
  f_user->Setpassword_has_expire(checked("EXPAIR_PASSWORD") ? kLogicTrue : kLogicFalse);
  O_Control* close_date = ctrl("Close_Date");
  std::string close = close_date != nullptr ? Trim_Text(close_date->GetAsDate()) : std::string();
  // The screen's zero date means no close date; this undoes what Show_Module_Security put in.
  if (close == "0000-00-00") close.clear();
  O_Module_Security_Class* settings = nullptr;
  // Settings stay null for an administrator or without a module, and step 3 then writes no module
  // row. New settings are created inside f_user, so the pointer lives only as long as that object.
  if (!admin && !module.empty()) {
    settings = f_user->get_Module_Security(module);
    if (settings == nullptr) settings = &O_Module_Security_Class::Create(*f_user, module);
    settings->SetClose_Date(close);
    settings->SetUser_Type(type);
    f_module_security = settings;
  }
  // 2. An administrator starts afresh: main row and every dependent row.
  int rc = 0;
  if (admin) rc = Delete_Security_Obj(*f_user);
  // 3. The main row, the module row.
  if (rc == 0) rc = Save_Security_Obj(*f_user);
  if (rc == 0 && settings != nullptr) rc = Save_Module_Security(*settings);
  // 4. A normal user's main row holds "N".
  const auto main_row_normal = [&] {
    O_Flds keys;
    keys.Add_Text_Fld("OBJ_TYPE", "U");
    keys.Add_Text_Fld("USER_ID", id);
    // Replaces the one field USER_TYPE and leaves the rest of the main row as just saved.
    const std::unique_ptr<O_Fld> fld = O_Fld::Create_Text("USER_TYPE", "N");
    return Update_Fld_Op(session, usReplace, kUser_Tbl, &keys, *fld);
  };
  if (rc == 0 && type == utNORMAL_USER) rc = main_row_normal();
  // 5. The groups and the approval levels.
  if (rc == 0 && f_grid != nullptr) rc = Save_Grid_Data(f_grid);
  if (rc == 0 && f_user_level_form) rc = f_user_level_form->Save_Levels();
  // 6. The module-company row.
  if (rc == 0 && Check_Table_Exist(session, kModule_Comp_User_Tbl) == 0) {
    O_Flds keys;
    keys.Add_Text_Fld("MODULE_ID", module);
    keys.Add_Text_Fld("COMP_ID", comp);
    keys.Add_Text_Fld("USER_ID", id);
    O_Flds data;
    data.Add_Date_Fld("CLOSE_DATE", close);
    data.Add_Num_Fld("LANGUAGE", std::atoi(text("START_LANG").c_str()));
    rc = Save_Table_Rec(session, "00", kModule_Comp_User_Tbl, &keys, data);
    // Here each type but the administrator ends with "N" in the main row. For a super, data entry
    // or query user with a module, the real type is the one in the module settings saved in step
    // 3.
    if (rc == 0 && !admin) rc = main_row_normal();
  }
  if (rc != 0) {
    Set_Session_Error_No(session, rc);
    return Fail(rc);
  }
  // 7. Menu permissions: none kept past a normal user's.
  if (letter != "N") rc = Delete_User_Module_Perms(session, module, comp, "U", id);
  // Only lists opened since the load are written; modules never opened keep their rows.
  if (rc == 0 && type == utNORMAL_USER) rc = Save_Cached_Menu_Perms(session, f_perm_lists, comp, "U", id);
  if (rc != 0) return Fail(rc);
  // 8. The user's parameters.
  rc = Save_Param(session, "00", comp, id, "_USE_ALARM", checked("S_CHECK_ALARM") ? "1" : "0");
  if (rc == 0 && Is_Logged_In_User())
    if (O_Module_Security_Class* own = Current_User().get_Module_Security(module)) own->SetClose_Date(close);
  O_PreComboBox* styles = combo("user_Style");
  if (rc == 0 && styles != nullptr && styles->GetSelected_Item() >= 0) {
    const std::string style = Trim_Text(styles->buffer_atext(styles->GetSelected_Item()));
    rc = Save_Param(session, "00", kAll, id, "_USER_STYLE", style);
    // A change to one's own style takes effect at once instead of at the next start.
    if (rc == 0 && Is_Logged_In_User()) Set_Active_Style(style);
  }
  if (rc != 0) return Fail(rc);
  // Reached only when all steps succeeded; after a failure the screen still counts as changed.
  SetDataChanged(kLogicFalse);
}

// Compares the password from the load with the one the save put into f_user. It has to run before
// After_Commit, whose clear drops both.
void TSecurity_Form::O_DEFrmProp1After_Save(T_Logic& OK) {
  const std::string session = Getsession_id();
  const std::string id = Trim_Text(f_user->Id());
  const std::string loaded = Decode_Password(f_loaded_password);
  const std::string typed = f_user->Password();
  // 1. A new password restarts its period.
  int rc = Set_Password_Date(session, id, loaded, typed, f_password_days);
  // 2. A new password joins the history.
  if (rc == 0 && typed != loaded) rc = Add_Old_Password(session, id, f_old_password_times, typed);
  if (rc != 0) {
    SetOp_error(rc);
    OK = kLogicFalse;
  }
}

void TSecurity_Form::O_DEFrmProp1After_Commit(QObject*) {
  // The controls are emptied first; the second call then resets the loaded values, the user object
  // and the radio.
  Clear_Form();
  O_DEFrmProp1Clear(this);
}

// ---------------------------------------------------------------------------
// Delete, clear, close

void TSecurity_Form::O_DEFrmProp1Delete(QObject*) {
  const std::string session = Getsession_id();
  const std::string comp = Get_Session_Comp_Id(session);
  const std::string id = text("USER_ID");
  SetOp_error(0);
  // A system row, the logged-in user and the last administrator stay.
  int refusal = f_loaded_owner == "S" || Is_Logged_In_User() ? kErr_System_Record : 0;
  if (refusal == 0) refusal = Check_Keeps_Admin(session, id, true, "");
  if (refusal != 0) {
    Execute_Error(refusal);
    // The error is shown and also stored, so the caller sees that the delete was refused.
    return Fail(refusal);
  }
  // 1.
  f_user->Setsession_id(session);
  f_user->SetComp_Id(comp);
  f_user->SetId(id);
  int rc = Delete_Security_Obj(*f_user);
  // 2.
  if (rc == 0 && Radio_Letter() != "N") rc = Delete_User_Module_Perms(session, Chosen_Module(), comp, "U", id);
  // Runs for every type, since permissions may have been opened in this session for modules other
  // than the chosen one.
  if (rc == 0) rc = Delete_Cached_Menu_Perms(session, f_perm_lists, comp, "U", id);
  // 3.
  if (rc == 0) rc = Delete_Grids_Data();
  if (rc == 0 && f_user_level_form) rc = f_user_level_form->Delete_Grids_Data();
  if (rc != 0) {
    Execute_Error(rc);
    Fail(rc);
  }
}

void TSecurity_Form::O_DEFrmProp1Clear(QObject*) {
  if (o_radiogroupbox* radio = Type_Radio()) {
    const bool admin = Logged_In_Is_Admin();
    // Renewed at each clear: the administrator and super user entries can be picked only by an
    // administrator.
    for (int entry : {kAdmin_Entry, kSuper_Entry})
      if (QRadioButton* button = radio->Get_Rad(entry)) button->setEnabled(admin);
    radio->SetRadioChecked(kNormal_Entry);
  }
  f_perm_lists.clear_data();
  f_loaded = false;
  f_loaded_id.clear();
  f_loaded_letter.clear();
  f_loaded_owner.clear();
  f_loaded_password.clear();
  // Dropped before f_user is replaced, because the settings belong to the old user object and the
  // pointer would outlive them.
  f_module_security = nullptr;
  f_user = std::make_unique<O_User>();
  f_user->Setsession_id(Getsession_id());
  f_user->SetComp_Id(Get_Session_Comp_Id(Getsession_id()));
  // Brings the permission and configuration buttons in line with the normal type just chosen.
  User_Type_Changed(nullptr);
}

void TSecurity_Form::O_DEFrmProp1CloseForm(QObject*) { clear_footer_panel_labels(); }

void Register_Security_Form_Screen() {
  // The definition and the class are registered under the same name, "TSecurity_Form".
  Register_Screen_Definition("TSecurity_Form", "user_def_form.json", embedded::shell_user_def_form_json);
  Register_Screen_Class<TSecurity_Form>("TSecurity_Form");
}

}  // namespace vdo
