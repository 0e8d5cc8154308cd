// The per-user printer settings of a screen (see form_printers_form.h).
#include "distribution/screens/documents/form_printers_form.h"

#include <string_view>
#include <vector>

#include "controls/base/control.h"
#include "controls/edits/check_box.h"
#include "controls/edits/combo_box.h"
#include "core/codec.h"
#include "core/field_list.h"
#include "core/globals.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/record_reads.h"
#include "distribution/documents/branch_stock.h"
#include "forms/base/report_services.h"
#include "forms/definitions/form_classes.h"
#include "forms/screens/screen_class.h"
#include "session/platform.h"
#include "session/stored_params.h"
#include "session/users.h"

namespace vdo::embedded {
// Declared `extern` because a namespace-scope constant would otherwise have internal linkage;
// Register_Form_Printers_Screen passes it on as the screen's definition.
extern const std::string_view distr_p_ds_form_printers_json;
}  // namespace vdo::embedded

namespace vdo {
namespace {

// Used both to register the screen and to create it in Open_Form_Printers, so the two cannot drift
// apart.
constexpr const char* kClass = "TP_DS_Form_Printers";
// Each name does double duty: it is the check box's control name and the field name in
// S_FORM_ATTR_TBL. Load_Settings and Save_Settings both loop over this list, so a new flag needs a
// box and a column of the same name.
constexpr const char* kChecks[] = {"PRN_ADD", "PRN_MOD", "CONFIRM_PRINT"};

O_PreComboBox* combo(U_Abs_form& form, const char* name) {
  return dynamic_cast<O_PreComboBox*>(form.Get_Control(name));
}

// The list's key of the selected item ("" for the current printer).
std::string selected_printer(O_PreComboBox* list) {
  // Index 0 is the current-printer entry that O_PFrmProp1StartForm adds first, and it is stored as
  // an empty name. A negative index or a missing list gives the same result.
  if (list == nullptr) return "";
  const int index = list->GetSelected_Item();
  return index > 0 ? list->Lang_Key(ARABIC, index) : std::string();
}

// The inverse of selected_printer. An empty name selects entry 0, and so does a stored name that
// is not in the list, where the lookup gives a negative index.
void select_printer(O_PreComboBox* list, const std::string& name) {
  if (list == nullptr) return;
  const int index = name.empty() ? 0 : list->Get_Value_Index(ARABIC, name);
  list->SetSelected_Item(index < 0 ? 0 : index);
}

}  // namespace

const O_Form_Handlers& TP_DS_Form_Printers::Form_Handlers() const {
  // Built once, on the first call, and shared by all instances. That works because the entries are
  // member pointers, not pointers bound to one form.
  static const O_Form_Handlers table = [] {
    using F = TP_DS_Form_Printers;
    O_Form_Handlers t;
    t.Add("O_PFrmProp1StartForm", &F::O_PFrmProp1StartForm);
    t.Add("O_PFrmProp1DoIt", &F::O_PFrmProp1DoIt);
    t.Add("COMPANY_IDInitData", &F::COMPANY_IDInitData);
    t.Add("FORM_NAMEInitData", &F::FORM_NAMEInitData);
    t.Add("MACHINE_NAMEInitData", &F::MACHINE_NAMEInitData);
    t.Add("USER_IDPreValidate", &F::USER_IDPreValidate);
    t.Add("USER_IDValidate", &F::USER_IDValidate);
    t.Add("By_Machine_NameValidate", &F::By_Machine_NameValidate);
    t.Add("By_Machine_NameChangeValue", &F::By_Machine_NameChangeValue);
    return t;
  }();
  return table;
}

// ---------------------------------------------------------------------------
// Handlers

void TP_DS_Form_Printers::O_PFrmProp1StartForm(QObject* Sender) {
  (void)Sender;
  // A system screen: no per-user form attributes of its own.
  SetSystem_Form(kLogicTrue);
  const std::vector<std::string> printers = Output_Services().Printer_Names();
  for (const char* name : {"DEFAULT_PRINTER", "OTHER_PRINTER"}) {
    O_PreComboBox* list = combo(*this, name);
    if (list == nullptr) continue;
    list->clear_Lists();
    // Must be added before the printers: selected_printer and select_printer both rely on this
    // entry being index 0.
    list->Add_raw_Item("", "", Utf8_To_Cp1256("الطابعة الحالية"), "Default Printer");
    // The printer name fills every argument, key included, so Lang_Key returns the name itself
    // whichever language is asked for.
    for (const std::string& printer : printers) list->Add_raw_Item(printer, printer, printer, printer);
    list->Refresh_Lists();
    list->SetSelected_Item(0);
  }
}

void TP_DS_Form_Printers::O_PFrmProp1DoIt(QObject* Sender) {
  (void)Sender;
  // On failure the error is shown and the form is left uncleared, so the user's choices stay on
  // screen for another try.
  if (const int rc = Save_Settings(); rc != 0) {
    Execute_Error(rc);
    return;
  }
  Do_Clear_Form(this);
}

void TP_DS_Form_Printers::COMPANY_IDInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText(Get_Session_Comp_Id(Getsession_id()));
}

void TP_DS_Form_Printers::FORM_NAMEInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText(Frm_Name);
}

void TP_DS_Form_Printers::MACHINE_NAMEInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText(Get_Computer_Name());
}

void TP_DS_Form_Printers::USER_IDPreValidate(O_PreControl* Sender, T_Logic& OK) {
  (void)Sender;
  // The user can be chosen only by an administrator, and not while settings go by machine, since
  // USER_ID then holds the computer name. Otherwise OK keeps the value it came with.
  if (Current_User().Is_Admin() != kLogicTrue || By_Machine()) OK = kLogicFalse;
}

void TP_DS_Form_Printers::USER_IDValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* control = dynamic_cast<O_Control*>(Sender);
  // By machine, USER_ID is a computer name, which must not be looked up in S_USER_TBL.
  if (control == nullptr || By_Machine()) return;
  const std::string user = Trim_Text(control->GetAsText());
  auto* name = dynamic_cast<O_Control*>(Get_Control("USER_NAME"));
  if (!user.empty()) {
    O_Flds keys, row;
    keys.Add_Text_Fld("USER_ID", user);
    if (const int rc = Get_Table_Rec(Getsession_id(), "S_USER_TBL", &keys, &row, ""); rc != 0) {
      // An unknown user is reported as a code missing from the master; other statuses pass through
      // unchanged. Returning here skips Load_Settings, so the settings shown are not replaced.
      OK = Execute_Error(rc == kErr_No_Data ? kErr_Code_Not_In_Master : rc);
      return;
    }
    if (name != nullptr) name->SetAsText(GetLanguage() == LATIN ? row.AsText("LNAME") : row.AsText("ANAME"));
  } else if (name != nullptr) {
    name->SetAsText("");
  }
  // Also reached with an empty user, after the name has been blanked; Owner_Id then decides whose
  // settings are read.
  Load_Settings();
}

void TP_DS_Form_Printers::By_Machine_NameValidate(O_PreControl* Sender, T_Logic& OK) {
  (void)Sender, (void)OK;
  if (By_Machine()) Load_Settings();
}

void TP_DS_Form_Printers::By_Machine_NameChangeValue(O_PreControl* Sender) {
  (void)Sender;
  auto* user = dynamic_cast<O_Control*>(Get_Control("USER_ID"));
  if (user == nullptr) return;
  // Must come before Load_Settings, which reads USER_ID back through Owner_Id. Unticking the box
  // blanks the field.
  user->SetAsText(By_Machine() ? Get_Computer_Name() : std::string());
  if (By_Machine()) Load_Settings();
}

// ---------------------------------------------------------------------------
// The settings

bool TP_DS_Form_Printers::By_Machine() {
  auto* box = dynamic_cast<O_CHECKBOX*>(Get_Control("BY_MACHINE_NAME"));
  return box != nullptr && box->Checked();
}

// Load_Settings and Save_Settings both take the owner from here, so what is saved under a key is
// read back under the same key. A missing USER_ID control counts as empty text.
std::string TP_DS_Form_Printers::Owner_Id() {
  auto* user = dynamic_cast<O_Control*>(Get_Control("USER_ID"));
  const std::string session = Getsession_id();
  return Form_Printer_Owner_Id(Current_User().Is_Admin() == kLogicTrue, By_Machine(),
                               user != nullptr ? user->GetAsText() : std::string(), Get_Session_User_Id(session));
}

int TP_DS_Form_Printers::Load_Settings() {
  const std::string session = Getsession_id();
  const std::string owner = Owner_Id();
  O_Flds keys, row;
  keys.Add_Text_Fld("COMP_ID", Get_Session_Comp_Id(session));
  keys.Add_Text_Fld("FORM_NAME", Frm_Name);
  keys.Add_Text_Fld("USER_ID", owner);
  const int rc = Get_Table_Rec(session, "S_FORM_ATTR_TBL", &keys, &row, "");
  // Having no stored row is normal and shows blank settings: boxes unticked and both lists on
  // entry 0. Any other status returns before a control is touched.
  if (rc != 0 && rc != kErr_No_Data) return rc;
  const bool found = rc == 0;
  for (const char* id : kChecks)
    if (auto* box = dynamic_cast<O_CHECKBOX*>(Get_Control(id))) box->SetChecked(found && row.AsLogic(id) == kLogicTrue);
  select_printer(combo(*this, "DEFAULT_PRINTER"), found ? Trim_Text(row.AsText("DEFAULT_PRINTER")) : "");
  // This printer comes from the owner's stored parameter, not from the S_FORM_ATTR_TBL row. It is
  // read only when that row exists and the caller gave a parameter name.
  select_printer(combo(*this, "OTHER_PRINTER"),
                 found && !Printer_Param_Name.empty() ? Trim_Text(Read_Param_Text(session, owner, Printer_Param_Name))
                                                      : "");
  return 0;
}

int TP_DS_Form_Printers::Save_Settings() {
  O_Flds values;
  // A box absent from the form adds no field, rather than a "0".
  for (const char* id : kChecks)
    if (auto* box = dynamic_cast<O_CHECKBOX*>(Get_Control(id))) values.Add_Text_Fld(id, box->Checked() ? "1" : "0");
  values.Add_Text_Fld("DEFAULT_PRINTER", selected_printer(combo(*this, "DEFAULT_PRINTER")));
  // A screen without an owner module saves under "SA".
  const std::string module = GetOwner_Module_Id().empty() ? "SA" : GetOwner_Module_Id();
  return Save_Form_Printers(Getsession_id(), module, Frm_Name, Owner_Id(), By_Machine(), values, Printer_Param_Name,
                            selected_printer(combo(*this, "OTHER_PRINTER")));
}

// ---------------------------------------------------------------------------

std::unique_ptr<TP_DS_Form_Printers> Open_Form_Printers(const std::string& session_id, const std::string& frm_name,
                                                        const std::string& printer_param_name,
                                                        const std::string& other_printer_caption) {
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form(kClass, nullptr, session_id);
  // Until the release below, both pointers hold the same object, so nothing may return or throw
  // between a successful cast and that release. If the cast fails, `form` is null and `made` still
  // deletes the object.
  std::unique_ptr<TP_DS_Form_Printers> form(dynamic_cast<TP_DS_Form_Printers*>(made.get()));
  if (!form) return nullptr;
  made.release();
  // Both names are set before Start_Form so that handlers run during the start, such as
  // FORM_NAMEInitData, can already read them.
  form->Frm_Name = frm_name;
  form->Printer_Param_Name = printer_param_name;
  form->Start_Form(form.get());
  if (auto* other = dynamic_cast<O_PreControl*>(form->Get_Control("OTHER_PRINTER"))) {
    other->Caption().SetAText(other_printer_caption);
    other->Set_Caption_Text();
  }
  return form;
}

int Show_Form_Printers(const std::string& session_id, const std::string& frm_name,
                       const std::string& printer_param_name, const std::string& other_printer_caption) {
  // The form belongs to this call and is destroyed on return. The result is 0 even when no form
  // could be created, so it does not tell the caller whether the screen was shown.
  std::unique_ptr<TP_DS_Form_Printers> form =
      Open_Form_Printers(session_id, frm_name, printer_param_name, other_printer_caption);
  if (form) form->Show_Form(kLogicFalse, kLogicTrue);
  return 0;
}

void Register_Form_Printers_Screen() {
  Register_Forms_Control_Classes();
  // Checked after the common registration so that an existing "O_ComboBox" class is kept rather
  // than registered twice.
  if (!Control_Class_Exists("O_ComboBox"))
    Register_Control_Class("O_ComboBox", [](QWidget* parent) { return new O_ComboBox(parent); });
  Register_Screen<TP_DS_Form_Printers>(kClass, "p_ds_form_printers.json", embedded::distr_p_ds_form_printers_json);
}

}  // namespace vdo
