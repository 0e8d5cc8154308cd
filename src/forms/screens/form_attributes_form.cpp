// The screen-attributes dialog (see form_attributes_form.h).
#include "forms/screens/form_attributes_form.h"

#include <QPrinterInfo>

#include "controls/base/control.h"
#include "controls/base/qt_text.h"
#include "controls/edits/check_box.h"
#include "controls/edits/combo_box.h"
#include "core/codec.h"
#include "core/field_list.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/field_map.h"
#include "data/record_reads.h"
#include "data/record_save.h"
#include "forms/definitions/screen_definition.h"
#include "forms/screens/screen_class.h"
#include "session/platform.h"

namespace vdo::embedded {
// Declared extern because a const object at namespace scope would otherwise be local to this file.
// The definition text itself is handed over in `Register_Form_Attributes_Screen`.
extern const std::string_view forms_form_attributes_json;
}  // namespace vdo::embedded

namespace vdo {

namespace {

// Its rows are addressed by COMP_ID, FORM_NAME and USER_ID. `Load_Attr_Row` and `Save_Attr_Row`
// must build the same three keys, or a saved row would not be found again.
constexpr const char* kTable = "S_FORM_ATTR_TBL";
// The settings on the "Basics_Page" panel: saved as fields of the row.
constexpr const char* kChecks[] = {"PRN_ADD", "PRN_MOD", "CONFIRM_PRINT"};

}  // namespace

// The table is built on the first call and then shared by all dialogs of this class. It holds
// member pointers rather than bound objects, so it carries no state of a single dialog. The
// strings are the names the handlers are looked up by, so renaming a method here must leave its
// string alone.
const O_Form_Handlers& TForm_Attrubutes::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    O_Form_Handlers t;
    t.Add("O_PFrmProp1StartForm", &TForm_Attrubutes::O_PFrmProp1StartForm);
    t.Add("O_PFrmProp1DoIt", &TForm_Attrubutes::O_PFrmProp1DoIt);
    t.Add("COMPANY_IDInitData", &TForm_Attrubutes::COMPANY_IDInitData);
    t.Add("FORM_NAMEInitData", &TForm_Attrubutes::FORM_NAMEInitData);
    t.Add("MACHINE_NAMEInitData", &TForm_Attrubutes::MACHINE_NAMEInitData);
    t.Add("USER_IDPreValidate", &TForm_Attrubutes::USER_IDPreValidate);
    t.Add("USER_IDValidate", &TForm_Attrubutes::USER_IDValidate);
    t.Add("By_Machine_NameChangeValue", &TForm_Attrubutes::By_Machine_NameChangeValue);
    return t;
  }();
  return table;
}

// The parent, the upper-case name and the session are set before the base start, so that handlers
// run from it already find them: Frm_Name is part of the row's key and the session gives the
// company. Without a parent form the name stays empty and the dialog counts as not opened for a
// data-entry screen.
void TForm_Attrubutes::Start_Form(QObject* O) {
  f_related_form = dynamic_cast<O_Form*>(Form_Parent());
  if (f_related_form != nullptr) {
    Frm_Name = Upper_Text(f_related_form->Form_Name());
    Setsession_id(f_related_form->Getsession_id());
  }
  O_PForm::Start_Form(O);
}

// ---------------------------------------------------------------------------
// Handlers

void TForm_Attrubutes::O_PFrmProp1StartForm(QObject*) {
  if (auto* printers = dynamic_cast<O_PreComboBox*>(Get_Control("DEFAULT_PRINTER"))) {
    printers->clear_Lists();
    // The empty entry must be added first: `Load_Attr_Row` falls back to index 0 for a missing row
    // or an unlisted printer, and that has to mean the current printer.
    printers->Add_raw_Item("", "", Utf8_To_Cp1256("الطابعة الحالية"), "Default Printer");
    printers->Add_raw_Item("NO", "NO", Utf8_To_Cp1256("الإختيار عند الطباعة"), "Choose on Printing");
    for (const QString& name : QPrinterInfo::availablePrinterNames()) {
      const std::string printer = From_QString(name);
      printers->Add_raw_Item(printer, printer, printer, printer);
    }
    printers->Refresh_Lists();
  }
  const bool data_entry = f_related_form != nullptr && f_related_form->form_data().Form_Type == ftDE_Form;
  if (!data_entry) set_action_ctrl_list({"PRN_ADD", "PRN_MOD", "CONFIRM_PRINT", "S_SAVE_TRANS_LOG"}, catVisible,
                                        kLogicFalse);
  // Loaded last, since the stored printer can be selected only once the list is filled.
  Load_Attr_Row();
}

void TForm_Attrubutes::O_PFrmProp1DoIt(QObject*) {
  // A failed write returns before the clearing, so the user's entries stay on the dialog.
  if (const int rc = Save_Attr_Row(); rc != 0) {
    Execute_Error(rc);
    return;
  }
  Do_Clear_Form(this);
}

void TForm_Attrubutes::COMPANY_IDInitData(O_PreControl* sender) {
  if (auto* control = dynamic_cast<O_Control*>(sender)) control->SetAsText(Get_Session_Comp_Id(Getsession_id()));
}

void TForm_Attrubutes::FORM_NAMEInitData(O_PreControl* sender) {
  if (auto* control = dynamic_cast<O_Control*>(sender)) control->SetAsText(Frm_Name);
}

void TForm_Attrubutes::MACHINE_NAMEInitData(O_PreControl* sender) {
  if (auto* control = dynamic_cast<O_Control*>(sender)) control->SetAsText(Get_Computer_Name());
}

void TForm_Attrubutes::USER_IDPreValidate(O_PreControl*, T_Logic& ok) {
  // The machine name is no user code.
  if (By_Machine()) ok = kLogicFalse;
}

void TForm_Attrubutes::USER_IDValidate(O_PreControl* sender, T_Logic& ok) {
  auto* control = dynamic_cast<O_Control*>(sender);
  // In machine mode the control holds a computer name, which must not be looked up in S_USER_TBL.
  // An unchanged value also stops here, as reloading the row would overwrite settings the user has
  // edited but not yet saved.
  if (control == nullptr || By_Machine() || control->Is_Value_Changed() != kLogicTrue) return;
  auto* name = dynamic_cast<O_Control*>(Get_Control("USER_NAME_CTRL"));
  const std::string user = Trim_Text(control->GetAsText());
  if (!user.empty()) {
    O_Flds keys;
    keys.Add_Text_Fld("USER_ID", user);
    O_Flds row;
    const int rc = Get_Table_Rec(Getsession_id(), "S_USER_TBL", &keys, &row, "");
    if (rc != 0) {
      Execute_Error(rc);
      // An unknown user is refused before the reload, so the settings on the dialog stay as they
      // were.
      ok = kLogicFalse;
      return;
    }
    if (name != nullptr) name->SetAsText(GetLanguage() == LATIN ? row.AsText("LNAME") : row.AsText("ANAME"));
  } else if (name != nullptr) {
    name->Init_Data();
  }
  // Reached for a found user and for an emptied field alike; the empty one loads the row stored
  // under "NO".
  Load_Attr_Row();
}

void TForm_Attrubutes::By_Machine_NameChangeValue(O_PreControl*) {
  auto* user = dynamic_cast<O_Control*>(Get_Control("USER_ID"));
  if (user == nullptr) return;
  if (By_Machine()) {
    user->SetAsText(Get_Computer_Name());
    // Loaded here directly because `USER_IDValidate` returns early while the machine box is
    // ticked.
    Load_Attr_Row();
  } else {
    user->Init_Data();
  }
}

// ---------------------------------------------------------------------------
// The row

bool TForm_Attrubutes::By_Machine() const {
  // A definition without this box counts as unticked, so the key is then a user's.
  auto* box = dynamic_cast<O_CHECKBOX*>(const_cast<TForm_Attrubutes*>(this)->Get_Control("BY_MACHINE_NAME"));
  return box != nullptr && box->Checked();
}

std::string TForm_Attrubutes::Key_User_Id() {
  auto* user = dynamic_cast<O_Control*>(Get_Control("USER_ID"));
  const std::string id = user != nullptr ? Trim_Text(user->GetAsText()) : std::string();
  // A blank field gives "NO", so the row for all users has a non-empty key. In machine mode the
  // control holds the computer name, and that becomes the key.
  return id.empty() ? "NO" : id;
}

int TForm_Attrubutes::Load_Attr_Row() {
  O_Flds keys;
  keys.Add_Text_Fld("COMP_ID", Get_Session_Comp_Id(Getsession_id()));
  keys.Add_Text_Fld("FORM_NAME", Frm_Name);
  keys.Add_Text_Fld("USER_ID", Key_User_Id());
  O_Flds row;
  const int rc = Get_Table_Rec(Getsession_id(), kTable, &keys, &row, "");
  auto* printers = dynamic_cast<O_PreComboBox*>(Get_Control("DEFAULT_PRINTER"));
  auto* log = dynamic_cast<O_CHECKBOX*>(Get_Control("S_SAVE_TRANS_LOG"));
  // Any failure resets the settings before returning, so that those of the previous key are not
  // shown under the new one. A missing row is normal for a key not yet saved and is answered with
  // 0.
  if (rc != 0) {
    for (const char* id : kChecks)
      if (auto* box = dynamic_cast<O_CHECKBOX*>(Get_Control(id))) box->SetChecked(false);
    if (log != nullptr) log->SetChecked(false);
    if (printers != nullptr) printers->SetSelected_Item(0);
    return rc == kErr_No_Data ? 0 : rc;
  }
  for (const char* id : kChecks)
    if (auto* box = dynamic_cast<O_CHECKBOX*>(Get_Control(id))) box->SetChecked(row.AsLogic(id) == kLogicTrue);
  if (printers != nullptr) {
    // Looked up in the same language that `Save_Attr_Row` takes the key from. A stored printer
    // that is not in this machine's list gives a negative index and so selects entry 0.
    const int index = printers->Get_Value_Index(ARABIC, row.AsText("DEFAULT_PRINTER"));
    printers->SetSelected_Item(index < 0 ? 0 : index);
  }
  if (log != nullptr) log->SetChecked(row.get_logic_param("S_PARAM", "S_SAVE_TRANS_LOG") == kLogicTrue);
  return 0;
}

int TForm_Attrubutes::Save_Attr_Row() {
  const std::string session = Getsession_id();
  O_Flds keys;
  keys.Add_Text_Fld("COMP_ID", Get_Session_Comp_Id(session));
  keys.Add_Text_Fld("FORM_NAME", Frm_Name);
  keys.Add_Text_Fld("USER_ID", Key_User_Id());
  O_Flds data;
  // A box the dialog does not have adds no field, instead of being written as "0".
  for (const char* id : kChecks)
    if (auto* box = dynamic_cast<O_CHECKBOX*>(Get_Control(id))) data.Add_Text_Fld(id, box->Checked() ? "1" : "0");
  if (auto* printers = dynamic_cast<O_PreComboBox*>(Get_Control("DEFAULT_PRINTER"))) {
    const int index = printers->GetSelected_Item();
    // No selection is stored as an empty text, the same as the current printer.
    data.Add_Text_Fld("DEFAULT_PRINTER", index >= 0 ? printers->Lang_Key(ARABIC, index) : std::string());
  }
  // Added only for a machine row; for a user's row the field is not part of the write.
  if (By_Machine()) data.Add_Text_Fld("REC_OWNER", "1");
  const bool data_entry = f_related_form != nullptr && f_related_form->form_data().Form_Type == ftDE_Form;
  if (data_entry) {
    // The stored sub-parameters are kept; the log setting follows the box
    // both ways, so that unchecking it takes effect.
    O_Flds stored;
    std::string params;
    if (Get_Table_Rec_Cols(session, kTable, &keys, &stored, "", "S_PARAM") == 0) params = stored.AsText("S_PARAM");
    // Must come before `put_logic_param`, which sets one sub-parameter inside this field; the
    // others survive only because the stored text is already there.
    data.Add_Text_Fld("S_PARAM", params);
    auto* log = dynamic_cast<O_CHECKBOX*>(Get_Control("S_SAVE_TRANS_LOG"));
    data.put_logic_param("S_PARAM", "S_SAVE_TRANS_LOG", log != nullptr && log->Checked() ? kLogicTrue : kLogicFalse);
  }
  const int rc = Save_Table_Rec(session, GetOwner_Module_Id(), kTable, &keys, data);
  // Only after a successful write, so a screen is not listed because of a row that failed to save.
  if (rc == 0) Add_Form_Attr_Form(Frm_Name);
  return rc;
}

// ---------------------------------------------------------------------------
// Registration

void Register_Form_Attributes_Screen() {
  Register_Forms_Control_Classes();
  // The check lets this run again, or after another library has registered the same control class.
  if (!Control_Class_Exists("O_ComboBox"))
    Register_Control_Class("O_ComboBox", [](QWidget* parent) { return new O_ComboBox(parent); });
  Register_Screen_Definition("TFORM_ATTRUBUTES", "form_attributes.json", embedded::forms_form_attributes_json);
  // The class derives from `O_PForm`, so it is registered as fkProcess.
  Register_Screen_Class<TForm_Attrubutes>("TFORM_ATTRUBUTES");
}

}  // namespace vdo
