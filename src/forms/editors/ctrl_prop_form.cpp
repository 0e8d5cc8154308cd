// The control-properties dialog (see ctrl_prop_form.h).
#include "forms/editors/ctrl_prop_form.h"

#include <memory>

#include "controls/base/control.h"
#include "controls/edits/check_box.h"
#include "controls/edits/combo_box.h"
#include "controls/services/screen.h"
#include "core/codec.h"
#include "core/field_list.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/record_reads.h"
#include "data/record_save.h"
#include "forms/definitions/form_classes.h"
#include "forms/definitions/screen_definition.h"
#include "forms/editors/editor_kit.h"
#include "forms/screens/screen_class.h"

namespace vdo::embedded {
// Runs a dialog that edits the stored properties of one control, held as a row of S_CTRL_ATTR_TBL.
// Register_Ctrl_Prop_Screen must have run first, because Show_Ctrl_Prop_Form creates the dialog by
// its registered name, then sets f_ctrl and f_form_name and shows it. Those two fields, the
// session's COMP_ID and the user entered in the dialog make up the key that loading and saving
// share. Validating a changed user loads a row, OnDoIt saves one and After_Commit hides the
// dialog.
extern const std::string_view forms_ctrl_prop_form_json;
}  // namespace vdo::embedded

namespace vdo {

namespace {

constexpr const char* kTable = "S_CTRL_ATTR_TBL";
// Each string is both a check box's id and its column in the table, so loading and saving can run
// over the same list.
constexpr const char* kChecks[] = {"FORCE_DEFAULT", "SAVE2DICT_TRANS"};

O_CHECKBOX* check_box(o_preForm& form, const char* id) { return dynamic_cast<O_CHECKBOX*>(form.Get_Control(id)); }

}  // namespace

const O_Form_Handlers& To_ctrl_prop_form::Form_Handlers() const {
  // Built once and shared by the dialogs of this class. The definition's handler names are looked
  // up by these strings, so renaming one here without the definition makes the load fail.
  static const O_Form_Handlers table = [] {
    using F = To_ctrl_prop_form;
    O_Form_Handlers t;
    t.Add("OnStartForm", &F::OnStartForm);
    t.Add("OnDoIt", &F::OnDoIt);
    t.Add("After_Commit", &F::After_Commit);
    t.Add("USER_IDValidate", &F::USER_IDValidate);
    t.Add("SEARCH_STATUSPreValidate", &F::SEARCH_STATUSPreValidate);
    return t;
  }();
  return table;
}

std::string To_ctrl_prop_form::Key_User_Id() {
  const std::string id = Control_Text(dynamic_cast<O_Control*>(Get_Control("USER_ID")));
  // With no user entered, the row is kept under the key value "NO", for loading and saving alike.
  return id.empty() ? "NO" : id;
}

void To_ctrl_prop_form::Key_Flds(O_Flds& keys) {
  keys.Add_Text_Fld("COMP_ID", Get_Session_Comp_Id(Getsession_id()));
  keys.Add_Text_Fld("FORM_NAME", Upper_Text(f_form_name));
  keys.Add_Text_Fld("CTRL_NAME", f_ctrl != nullptr ? f_ctrl->Ctrl_Name() : std::string());
  keys.Add_Text_Fld("USER_ID", Key_User_Id());
}

// ---------------------------------------------------------------------------
// The row

int To_ctrl_prop_form::Load_Prop_Row() {
  O_Flds keys;
  Key_Flds(keys);
  if (const int rc = Check_Key_Flds(keys); rc != 0) return rc;
  O_Flds row;
  const int rc = Get_Table_Rec(Getsession_id(), kTable, &keys, &row, "");
  // Having no row yet is not an error: the answer is 0 and the controls are left as they are.
  if (rc != 0) return rc == kErr_No_Data ? 0 : rc;
  if (auto* caption = dynamic_cast<O_Control*>(Get_Control("CTRL_CAPTION"))) {
    caption->SetAText(row.AsText("CTRL_ACAPTION"));
    caption->SetLText(row.AsText("CTRL_LCAPTION"));
  }
  if (auto* mode = dynamic_cast<O_Control*>(Get_Control("CTRL_MODE"))) mode->SetAsText(Trim_Text(row.AsText("CTRL_MODE")));
  if (auto* value = dynamic_cast<O_Control*>(Get_Control("DEFAULT_VALUE"))) value->SetAsText(row.AsText("DEFAULT_VALUE"));
  for (const char* id : kChecks)
    if (O_CHECKBOX* box = check_box(*this, id)) box->SetChecked(row.AsLogic(id) == kLogicTrue);
  // Not a column of its own but a named value inside the S_PARAM field, as Save_Prop_Row writes
  // it.
  if (auto* search = dynamic_cast<O_Control*>(Get_Control("SEARCH_STATUS")))
    search->SetAsText(row.get_text_param("S_PARAM", "SEARCH_STATUS"));
  // Runs after the values are set, so that what is on the screen matches them in the language of
  // each control.
  for (O_CustomControl* control : Get_Controls())
    if (auto* shown = dynamic_cast<O_Control*>(control)) shown->DoBuffer2Screen(shown->GetLanguage());
  return 0;
}

int To_ctrl_prop_form::Save_Prop_Row() {
  O_Flds keys;
  Key_Flds(keys);
  if (const int rc = Check_Key_Flds(keys); rc != 0) return rc;
  O_Flds data;
  if (auto* caption = dynamic_cast<O_Control*>(Get_Control("CTRL_CAPTION"))) {
    data.Add_Text_Fld("CTRL_ACAPTION", caption->GetAText());
    data.Add_Text_Fld("CTRL_LCAPTION", caption->GetLText());
  }
  data.Add_Text_Fld("CTRL_MODE", Control_Text(dynamic_cast<O_Control*>(Get_Control("CTRL_MODE"))));
  data.Add_Text_Fld("DEFAULT_VALUE", Control_Text(dynamic_cast<O_Control*>(Get_Control("DEFAULT_VALUE"))));
  for (const char* id : kChecks) {
    O_CHECKBOX* box = check_box(*this, id);
    // A box that is not on the screen is saved as "0", the same as an unchecked one.
    data.Add_Text_Fld(id, box != nullptr && box->Checked() ? "1" : "0");
  }
  data.Add_Text_Fld("CHANGED", "1");
  // The field has to be there before the put calls below, which write their named values into it.
  data.Add_Text_Fld("S_PARAM", "");
  O_CHECKBOX* log = check_box(*this, "SAVE_TRANS_LOG");
  data.put_logic_param("S_PARAM", "S_SAVE_TRANS_LOG", log != nullptr && log->Checked() ? kLogicTrue : kLogicFalse);
  const std::string user = Control_Text(dynamic_cast<O_Control*>(Get_Control("USER_ID")));
  // Tests the box itself and not Key_User_Id, which is never empty. Without a user no search
  // status is stored, in step with SEARCH_STATUSPreValidate, which refuses the field then.
  if (!user.empty())
    data.put_text_param("S_PARAM", "SEARCH_STATUS",
                        Control_Text(dynamic_cast<O_Control*>(Get_Control("SEARCH_STATUS"))));
  return Save_Table_Rec(Getsession_id(), GetOwner_Module_Id(), kTable, &keys, data);
}

// ---------------------------------------------------------------------------
// Handlers

void To_ctrl_prop_form::OnStartForm(QObject*) {
  auto* search = dynamic_cast<O_PreComboBox*>(Get_Control("SEARCH_STATUS"));
  if (search == nullptr) return;
  search->clear_Lists();
  search->Caption().Assign("", "");
  // The code in the first arguments is what ends up in S_PARAM, so changing it would no longer
  // match saved rows; the two captions are for display.
  search->Add_raw_Item("SEARCH", "SEARCH", Utf8_To_Cp1256("بحث عادي"), "Normal Search");
  search->Add_raw_Item("SINGLE", "SINGLE", Utf8_To_Cp1256("بحث مفرد"), "Single Search");
  search->Add_raw_Item("NONE", "NONE", Utf8_To_Cp1256("بدون بحث"), "No Search");
  search->Refresh_Lists();
}

void To_ctrl_prop_form::OnDoIt(QObject*) { SetOp_error(Save_Prop_Row()); }

void To_ctrl_prop_form::After_Commit(QObject*) {
  // Shown modally: the run ends.
  Set_Modal_Result(0);
  hide();
}

void To_ctrl_prop_form::USER_IDValidate(O_PreControl* sender, T_Logic& ok) {
  auto* control = dynamic_cast<O_Control*>(sender);
  // An unchanged user leaves ok as it came and loads nothing, so entries not yet saved are not
  // overwritten by the stored row.
  if (control == nullptr || control->Is_Value_Changed() != kLogicTrue) return;
  O_Flds row;
  ok = Validate_Obj_Code(*this, control, dynamic_cast<O_Control*>(Get_Control("USER_NAME")), row);
  // The row is read once the code is accepted, as the user is part of its key. A failed read is
  // reported but does not turn ok back to false.
  if (ok == kLogicTrue) Execute_Error(Load_Prop_Row());
}

void To_ctrl_prop_form::SEARCH_STATUSPreValidate(O_PreControl*, T_Logic& ok) {
  if (Control_Text(dynamic_cast<O_Control*>(Get_Control("USER_ID"))).empty()) ok = kLogicFalse;
}

// ---------------------------------------------------------------------------
// Opening

void Show_Ctrl_Prop_Form(O_CustomControl* control) {
  if (control == nullptr) return;
  auto* screen = dynamic_cast<o_preForm*>(Get_Parent_Form(control));
  if (screen == nullptr) return;
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TO_CTRL_PROP_FORM", nullptr, screen->Getsession_id());
  // Null both when the screen was not made and when it is of another class; nothing is shown in
  // either case.
  auto* dialog = dynamic_cast<To_ctrl_prop_form*>(made.get());
  if (dialog == nullptr) return;
  dialog->Setsession_id(screen->Getsession_id());
  // Opened from the control, never from a menu that would give rights.
  dialog->set_full_permission();
  // Key_Flds reads these two, so they must be set before the dialog is shown; the control has to
  // stay alive while it is open.
  dialog->f_ctrl = control;
  dialog->f_form_name = screen->Form_Name();
  dialog->Set_Lang(control->GetLanguage());
  dialog->Title().Assign(Utf8_To_Cp1256("مواصفات الحقل ") + control->Caption().AText(),
                         "Ctrl Properties  " + control->Caption().LText());
  dialog->Title_Changed();
  // The dialog belongs to the local pointer and is freed on return, which is why it has to be
  // shown modally.
  dialog->Show_Form(kLogicTrue, kLogicTrue);
}

// ---------------------------------------------------------------------------
// Registration

void Register_Ctrl_Prop_Screen() {
  Register_Forms_Control_Classes();
  // The name must be the same in both registries: Create_Registered_Form takes the factory from
  // one and sets the definition name if the other knows it too.
  Register_Screen_Definition("TO_CTRL_PROP_FORM", "ctrl_prop_form.json", embedded::forms_ctrl_prop_form_json);
  Register_Screen_Class<To_ctrl_prop_form>("TO_CTRL_PROP_FORM");
}

}  // namespace vdo
