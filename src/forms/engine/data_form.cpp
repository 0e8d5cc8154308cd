// The data-entry engine: creation, activation, record state, approval
// state, form parameters and the small operations other work calls.
#include "forms/engine/data_form.h"

#include <algorithm>
#include <vector>

#include "controls/base/caption_control.h"
#include "controls/base/control.h"
#include "core/codec.h"
#include "core/lines.h"
#include "core/session_info.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "data/record_reads.h"
#include "forms/base/form_prop.h"
#include "forms/engine/close_levels.h"
#include "forms/layout/ctrl_load_list.h"
#include "grids/grid/custom_grid.h"
#include "modules/fld_trans.h"
#include "modules/popup_menu.h"
#include "modules/user_maintenance.h"
#include "session/perms.h"

namespace vdo {

namespace {

O_Close_Level_Answers g_default_answers;
// Only points at the answers and doesn't own them: whoever sets them must keep them alive until
// others take their place.
O_Close_Level_Answers* g_answers = nullptr;

// A scope that keeps an operation in the form state.
class State_Scope {
 public:
  // The operation is taken out of the form state by the destructor, so each way out of the
  // enclosing block, an early return included, leaves the state without it.
  State_Scope(o_Abs_form& form, T_Form_Operation op) : form_(form), op_(op) { form_.Add_Form_State(op_); }
  ~State_Scope() { form_.Remove_Form_State(op_); }
  State_Scope(const State_Scope&) = delete;
  State_Scope& operator=(const State_Scope&) = delete;

 private:
  o_Abs_form& form_;
  T_Form_Operation op_;
};

// The text split at ";" (k separators give k + 1 parts); none for "".
TStringList Param_Parts(const std::string& text) {
  TStringList parts;
  if (text.empty()) return parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(';', start);
    parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return parts;
}

}  // namespace

O_Close_Level_Answers& Close_Level_Answers() { return g_answers != nullptr ? *g_answers : g_default_answers; }

// The previous pointer is null when the program's own answers were in force, so passing the
// returned value back in restores the earlier state in both cases.
O_Close_Level_Answers* Set_Close_Level_Answers(O_Close_Level_Answers* answers) {
  O_Close_Level_Answers* previous = g_answers;
  g_answers = answers;
  return previous;
}

O_Form::O_Form() = default;
O_Form::~O_Form() = default;

// ---------------------------------------------------------------------------
// Creation

void O_Form::Create(QWidget* owner) {
  // These three are set ahead of the base creation, so code running inside it already sees them;
  // the fields below are set after it and so replace whatever it left in them.
  F_Not_Main_Dict_Form = kLogicFalse;
  F_Navigate_with_Posted = kLogicTrue;
  F_Check_System_Rec = kLogicTrue;
  O_MedForm::Create(owner);
  F_RecExist = kLogicFalse;
  F_Has_Transaction = kLogicFalse;
  F_Load_From_Template = kLogicFalse;
  F_Op_Error = 0;
  F_Save_Try_Times = 1;
  F_edit_with_Posted = kLogicFalse;
  F_Disp_Key_On_Save = kLogicTrue;
  F_Menu_Active = true;
  F_record_Close_Level = 0;
  F_Current_Flds = std::make_unique<O_Flds>();
  F_Use_Distr = kLogicFalse;
  f_update_by_key = kLogicFalse;
  form_data().Form_Type = ftO_Form;
  std::vector<O_IFFrmProp*> props;
  if (auto* prop = dynamic_cast<O_IFFrmProp*>(Form_Prop())) props.push_back(prop);
  // The form's own property object comes first in the list. It may be one of the children as well,
  // and the search keeps it from being applied twice.
  for (QObject* object : children())
    if (auto* child = dynamic_cast<O_IFFrmProp*>(object);
        child != nullptr && std::find(props.begin(), props.end(), child) == props.end())
      props.push_back(child);
  for (O_IFFrmProp* prop : props) {
    // The screen base took the menu id (a lone character 0 names none).
    SetMaster_Table_Info(prop->Master_Table_Info());
    // Each property object overwrites the dictionary id and the print events of the one before, so
    // with several of them the last child's values stay.
    FDict_ID = prop->Dict_ID();
    F_Prn_Ev = prop->F_Prn_Ev;
    f_before_print_event = prop->f_before_print_event;
    f_after_print_event = prop->f_after_print_event;
    Take_Cycle_Events(*prop);
  }
  Adjust_Slave_Ctrls();
  // Loops over a copy of the control list, so a control that changes the form's list while loading
  // can't invalidate the iteration.
  for (O_CustomControl* control : std::vector<O_CustomControl*>(Get_Controls())) control->Load_From_Dict();
  F_DB_In_Process = kLogicFalse;
  if (F_System_Form != kLogicTrue) Load_Form_Attributes(Form_Name());
  Loaded();
}

void O_Form::Loaded() {
  // A form embedded in another widget keeps its flags. For a window, Qt hides the widget when its
  // flags change, so this has to run before the form is shown.
  if (!isWindow()) return;
  setWindowFlags((windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)) |
                 Qt::WindowSystemMenuHint);
}

// ---------------------------------------------------------------------------
// Start and activation

void O_Form::Start_Form(QObject* O) {
  O_MedForm::Start_Form(O);
  Read_Load_Rules();
}

// The order matters: rights are assigned before the buttons are set from them, approval data is
// read before the status text that shows it, and controls are created before they are adjusted.
// Control security comes last, when the controls it restricts are in place.
int O_Form::Activate_Form() {
  State_Scope starting(*this, foStart);
  if (f_force_load_perm) {
    auto perms = O_Perms::CreateNormal(FAType);
    T_User_Type user_type = utNORMAL_USER;
    const std::string session = Getsession_id();
    // Only a result of 0 applies the rights that were read; with another result the form keeps the
    // rights it had.
    if (Get_User_Form_Perm(session, Get_Session_User_Id(session), GetOwner_Module_Id(), Comp_Id(), Form_Name(), Id(),
                           FDict_ID, user_type, *perms) == 0)
      assign_perm(*perms);
  }
  Do_Clear_Form(this);
  Assign_Form_Params();
  Adjust_Dict_By_Master();
  const int result = O_MedForm::Activate_Form();
  init_approve_data();
  Edit_Buttons_Status();
  Create_Main_Controls();
  Adjust_Main_Controls();
  if (!f_no_form_security) Apply_Form_Ctrl_Security();
  return result;
}

// ---------------------------------------------------------------------------
// Master table and dictionary

O_Table_Info* O_Form::Master_Table_Info() {
  // Looked up on first need: a table info already set wins, then the one of the form's dictionary,
  // which is stored for later calls. Failing both, the search result is returned without being
  // stored here.
  if (F_Master_Table_Info == nullptr && !FDict_ID.empty())
    if (O_Dict* dict = Get_Comp_Dict_With_Table(Getsession_id(), Comp_Id(), FDict_ID))
      if (dict->Table_Info() != nullptr) SetMaster_Table_Info(dict->Table_Info());
  if (F_Master_Table_Info == nullptr) return Find_Master_Table_Info();
  return F_Master_Table_Info;
}

O_Table_Info* O_Form::Find_Master_Table_Info() {
  O_Table_Info* found = O_MedForm::Find_Master_Table_Info();
  if (found != nullptr || FDict_ID.empty()) return found;
  O_Dict* dict = Get_Comp_Dict_With_Table(Getsession_id(), Comp_Id(), FDict_ID);
  if (dict == nullptr || dict->master_Table_Info_Name().empty()) return nullptr;
  // The base search failed without this name, so the name from the dictionary is stored first and
  // the same search is then run a second time.
  F_Master_Table_Info_name = dict->master_Table_Info_Name();
  return O_MedForm::Find_Master_Table_Info();
}

// The form's own dictionary id goes first; when it is empty or finds nothing, the key control's
// dictionary stands in. The result is null when there is no key control, so callers must check it.
O_Dict* O_Form::form_dict() {
  if (!FDict_ID.empty())
    if (O_Dict* dict = get_dict(FDict_ID)) return dict;
  O_Control* key = Key_Control();
  return key != nullptr ? key->GetDictionary() : nullptr;
}

void O_Form::SetFire_Mode(T_Form_Fire_Mode mode) {
  O_MedForm::SetFire_Mode(mode);
  if (mode == ffmSlave) Hide_Button("SYS_BTN_CLEAR_FORM");
}

// ---------------------------------------------------------------------------
// Key controls

O_Control* O_Form::Get_Key_Control(int Cont_Key_Order) {
  // A control with the right key order that is no O_Control is passed over and the search goes on,
  // so the first data control of that order is returned.
  for (O_CustomControl* control : Get_Controls())
    if (control->Tbl_Key_Order() == Cont_Key_Order)
      if (auto* data = dynamic_cast<O_Control*>(control)) return data;
  return nullptr;
}

T_Logic O_Form::Is_Key_Control(const O_CustomControl* Cont) {
  // The null test is needed because Key_Control() may be null too: without it, a null control on a
  // form without a key would compare equal and count as the key.
  return Cont != nullptr && Cont == Key_Control() ? kLogicTrue : kLogicFalse;
}

// ---------------------------------------------------------------------------
// Record state

void O_Form::SetRecExist(T_Logic v) {
  F_RecExist = v;
  Edit_Buttons_Status();
  Status_Text();
}

// Save and Modify exclude each other: a new record can only be saved, given the add right, and an
// existing one only modified, given the update right. Delete needs both the right and an existing
// record.
void O_Form::Edit_Buttons_Status() {
  const bool exists = F_RecExist == kLogicTrue;
  Set_Button_Status("SYS_BTN_DELETE", get_perm_item(ptDEL_PERM) == kLogicTrue && exists ? kLogicTrue : kLogicFalse);
  if (!exists) {
    // With no record on screen the stored key is dropped, so SetRecExist(kLogicFalse) also forgets
    // which record was shown.
    F_Record_Key.clear();
    Set_Button_Status("SYS_BTN_MODIFY", kLogicFalse);
    Set_Button_Status("SYS_BTN_SAVE", get_perm_item(ptADD_PERM));
  } else {
    Set_Button_Status("SYS_BTN_SAVE", kLogicFalse);
    Set_Button_Status("SYS_BTN_MODIFY", get_perm_item(ptUPD_PERM));
  }
  Status_Text();
}

// Only forms of type ftDE_Form show this text; Create sets ftO_Form, so another type must be set
// afterwards for it to appear. With an approval rule, a record at level 1 of 3 gives "1/3".
void O_Form::Status_Text() {
  if (form_data().Form_Type != ftDE_Form) return;
  std::string s;
  if (has_approve_rule()) s = std::to_string(F_record_Close_Level) + "/" + std::to_string(F_Max_Close_Level);
  const bool trans = f_trans_dict_approve_type == datTransOn || f_trans_dict_approve_type == datTransOff;
  const std::string prefix = f_trans_dict_approve_type == datTransOn ? "On-" : "Off-";
  if (F_RecExist != kLogicTrue) {
    // A new record takes the prefix whenever there are levels, such as "New Record On-0/3". An
    // existing one takes it only at level 0, so "Exist Record 1/3" has none.
    if (trans && F_Max_Close_Level > 0) s = prefix + s;
    set_footer_panel_label_text(Utf8_To_Cp1256("سجل جديد ") + s, "New Record " + s);
  } else {
    if (has_approve_rule() && F_record_Close_Level == 0 && trans) s = prefix + s;
    set_footer_panel_label_text(Utf8_To_Cp1256("سجل موجود ") + s, "Exist Record " + s);
  }
}

void O_Form::assign_perm(const O_Perms& p) {
  O_MedForm::assign_perm(p);
  // Setting the same record state again changes no data; it recomputes the buttons, which depend
  // on the rights just assigned.
  SetRecExist(F_RecExist);
}

// ---------------------------------------------------------------------------
// Approval state

bool O_Form::is_approved() const {
  // Without an approval rule each record counts as approved; with one, a status of asnone still
  // does, and only the other statuses besides asapproved hold the record back.
  if (!has_approve_rule()) return true;
  return f_approve_status == asnone || f_approve_status == asapproved;
}

void O_Form::init_approve_data() {
  O_Close_Level_Answers& answers = Close_Level_Answers();
  // The maximum level has to be known before Settrans_dict_approve_type runs below, since that
  // compares the record's level with it and refreshes the status text.
  F_Max_Close_Level = answers.Get_Dict_Max_Close_Level(Getsession_id(), FDict_ID);
  F_User_approve_type = answers.Get_User_Approve_Type(Getsession_id(), FDict_ID);
  Fill_User_Close_Level();
  if (O_Dict* dict = form_dict()) {
    f_org_dict_approve_type = dict->approve_type;
    Settrans_dict_approve_type(dict->approve_type);
  }
}

void O_Form::Settrans_dict_approve_type(t_dict_approve_type v) {
  f_trans_dict_approve_type = v;
  Status_Text();
  const bool recompute = has_approve_rule() && (v == datApprove || v == datTransOn) &&
                         (f_approve_status == asnone || f_approve_status == asnotapproved);
  // The levels must be equal for approval: starting from asnone with type datApprove, a record at
  // level 2 of 2 becomes asapproved and one at 1 of 2 asnotapproved.
  if (!recompute) f_approve_status = asnone;
  else f_approve_status = F_record_Close_Level == F_Max_Close_Level ? asapproved : asnotapproved;
}

void O_Form::Approve_Level_Btn_Status() {
  const bool trans = f_org_dict_approve_type == datTransOn || f_org_dict_approve_type == datTransOff;
  // Goes by the dictionary's original type, which Settrans_dict_approve_type doesn't change, and
  // turns the button off once the record has reached level 1.
  const bool on = has_approve_rule() && F_RecExist == kLogicTrue && trans && F_record_Close_Level < 1;
  Set_Button_Status("SYS_BTN_APPROVE_LEVEL", on ? kLogicTrue : kLogicFalse);
}

// ---------------------------------------------------------------------------
// Form parameters

void O_Form::Assign_Data_From_Text(const std::string& Data) {
  const TStringList parts = Param_Parts(Data);
  std::vector<O_CustomControl*> assigned;
  // Parts are taken in pairs: "F1;10;F2" assigns 10 to the control of F1 and ignores F2, which has
  // no value. Names are matched against the Arabic field names, whatever the form's language.
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    auto* control = dynamic_cast<O_Control*>(Get_Control_By_Fld_Name(ARABIC, parts[i]));
    if (control == nullptr) continue;
    control->SetAsText(parts[i + 1]);
    assigned.push_back(control);
  }
  // Validation waits until all values are in, so a check that reads another control of the same
  // text sees its new value and not the old one.
  for (O_CustomControl* control : assigned) control->DoValidate();
}

std::string O_Form::Get_Value_From_Param(const std::string& Fld_Name) const {
  const TStringList parts = Param_Parts(Form_Param());
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2)
    if (parts[i] == Fld_Name) return parts[i + 1];
  return "";
}

void O_Form::Assign_Form_Param(const std::string& Control_Id) {
  auto* control = dynamic_cast<O_MedControl*>(Get_Control(Control_Id));
  if (control == nullptr) return;
  control->Get_Buffer(GetLanguage())->SetAsText(Form_Param());
  control->DoScreen2Buffer();
}

// ---------------------------------------------------------------------------
// Small operations

std::unique_ptr<O_Flds> O_Form::Get_Controls_as_Flds(const std::string& Ctrl_Names) {
  auto flds = std::make_unique<O_Flds>();
  for (const std::string& name : Param_Parts(Ctrl_Names)) {
    auto* control = dynamic_cast<O_MedControl*>(Get_Control(name));
    if (control != nullptr) flds->Add_Fld(name, control->Get_Buffer(GetLanguage()));
    else flds->Add_Text_Fld(name, "");
  }
  return flds;
}

int O_Form::Flds_Saved_With_Table(O_Flds& aflds) {
  const T_Language language = GetLanguage();
  for (O_CustomControl* control : std::vector<O_CustomControl*>(Get_Controls())) {
    auto* basic = dynamic_cast<O_Basic_Control*>(control);
    if (basic == nullptr || basic->Saved2Table() != kLogicTrue) continue;
    // Brings what is on screen into the buffer first, because the field added below is built from
    // the buffer and would otherwise carry an older value.
    basic->DoScreen2Buffer();
    const std::string name = language == ARABIC ? basic->GetFld_Name_Arab() : basic->GetFld_Name_Latin();
    // A field the caller has already put in the list stays as it is; the control only fills in
    // names that are absent.
    if (aflds.Fld_Is_Exist(name) == nullptr) aflds.Add_Fld(name, basic->Get_Buffer(language));
  }
  return 0;
}

O_Control* O_Form::Get_Date_Ctrl() {
  if (F_Date_Ctrl_Id.empty()) return nullptr;
  return dynamic_cast<O_Control*>(Get_Control(F_Date_Ctrl_Id));
}

void O_Form::Init_New_Form_data() {
  SetRecExist(kLogicFalse);
  // Runs after the record state is reset, which has already cleared the stored key and set the
  // buttons for a new record.
  for (O_CustomControl* control : std::vector<O_CustomControl*>(Get_Controls()))
    if (auto* grid = dynamic_cast<O_Custom_Grid*>(control)) grid->Init_Rows_Info();
}

void O_Form::DoSaved_Flds_Event(O_Flds& Flds) {
  if (!F_Saved_Flds_Event) return;
  // The event fills a list of its own, which is then merged by name. It can therefore add fields
  // but not replace one already in Flds, and of two added fields with the same name the first is
  // kept.
  O_Flds added;
  F_Saved_Flds_Event(added);
  for (int i = 0; i < added.count(); ++i)
    if (O_Fld* fld = added.Get(i); fld != nullptr && Flds.Fld_Is_Exist(fld->Name()) == nullptr)
      Flds.Add_Fld(fld->Name(), fld->Value());
}

int O_Form::do_after_template_load() {
  if (F_After_template_load) F_After_template_load(this);
  return 0;
}

void O_Form::Record_Info2Params(const O_Flds& Flds) {
  for (const char* name : {"MODULE_ID", "COMP_ID", "S_SERIAL", "USER_ID", "ADD_DATE", "LAST_DATE", "ADD_TIME",
                           "LAST_TIME"}) {
    const O_Fld* fld = Flds.Fld_Is_Exist(name);
    // A field absent from the record is written as empty text, so the parameter doesn't keep the
    // value of the record shown before.
    form_param_list().set_param(name, fld != nullptr ? fld->AsText() : std::string());
  }
}

void O_Form::Clear_Record_Info() { form_param_list().Clear(); }

std::string O_Form::Get_DE_Grid_Ini_File_Name() {
  // The name is built from the session's path and the form name, so forms with different names in
  // one session keep separate grid settings.
  return Get_Session_Path(Getsession_id()) + "ini/" + Form_Name() + "_DE_GRID.ini";
}

}  // namespace vdo
