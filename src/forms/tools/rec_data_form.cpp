// The record audit dialog (see rec_data_form.h).
#include "forms/tools/rec_data_form.h"

#include <memory>

#include "controls/base/control.h"
#include "core/codec.h"
#include "core/text.h"
#include "forms/definitions/form_classes.h"
#include "forms/screens/de_form.h"
#include "forms/utilities/dialog_buttons.h"

namespace vdo {

// Shows who added and last changed a record, and when, along with its company, module and closing
// state. Show_Rec_Data_Dialog creates and starts the dialog, then load_from_flds copies the form's
// current fields into the controls. The table here ties two handler names to the validate methods
// of the user ids; both pass their control to Fill_User_Name, which looks up the user and fills
// the name beside the id. The table is built once and shared by all dialogs, and its names have to
// match those the form's definition uses.
const O_Form_Handlers& TO_Rec_Data_Form::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    O_Form_Handlers t;
    t.Add("USER_IDValidate", &TO_Rec_Data_Form::USER_IDValidate);
    t.Add("LAST_USERValidate", &TO_Rec_Data_Form::LAST_USERValidate);
    return t;
  }();
  return table;
}

void TO_Rec_Data_Form::Create(QWidget* owner) {
  O_Form::Create(owner);
  Title().Assign("", "");
  Add_Dialog_Button(this, "O_USERBTN1", Utf8_To_Cp1256("أغل&اق"), "Clo&se", 8, 380, [this] { close(); });
}

void TO_Rec_Data_Form::Fill_User_Name(O_PreControl* Sender, const char* name_ctrl) {
  // The name follows the user's record; a user that is gone leaves it empty
  // without refusing anything.
  O_Flds row;
  // The lookup puts the user's record into row, from which the name is filled below.
  const int rc = Valid_Foreign_Id(dynamic_cast<O_CustomControl*>(Sender), kLogicFalse, &row);
  auto* name = dynamic_cast<O_Control*>(Get_Control(name_ctrl));
  if (name == nullptr) return;
  // Emptied before the status is looked at, so that the name of an earlier user cannot stay beside
  // an id that was not found.
  name->Init_Data();
  if (rc == 0 && row.count() > 0) Fill_Control_From_Flds(name, &row);
}

void TO_Rec_Data_Form::USER_IDValidate(O_PreControl* Sender, T_Logic& ok) {
  (void)ok;
  Fill_User_Name(Sender, "ADD_USER_NAME");
}

void TO_Rec_Data_Form::LAST_USERValidate(O_PreControl* Sender, T_Logic& ok) {
  (void)ok;
  Fill_User_Name(Sender, "LAST_USER_NAME");
}

void TO_Rec_Data_Form::load_from_flds(const O_Flds& flds, int Max_Close_Level, t_approve_status approve_status) {
  // A field the record does not have gives an empty text, so tables without some of the audit
  // fields can be shown too.
  const auto text = [&](const char* name) {
    const O_Fld* fld = flds.Fld_By_Name(name);
    return fld != nullptr ? fld->AsText() : std::string();
  };
  // A control the definition lacks is skipped. Some controls are named differently from their
  // field, such as COMP_NO for COMP_ID.
  const auto put = [&](const char* ctrl, const std::string& value) {
    if (auto* control = dynamic_cast<O_Control*>(Get_Control(ctrl))) control->SetAsText(value);
  };
  if (auto* date = dynamic_cast<O_Control*>(Get_Control("ADD_DATE"))) date->SetAsDate(text("ADD_DATE"));
  if (auto* date = dynamic_cast<O_Control*>(Get_Control("LAST_DATE"))) date->SetAsDate(text("LAST_DATE"));
  put("ADD_TIME", text("ADD_TIME"));
  set_ctrl_value("USER_ID", text("USER_ID"), false);
  set_ctrl_value("LAST_USER", text("LAST_USER"), false);
  put("COMP_NO", text("COMP_ID"));
  put("MODULE_NO", text("MODULE_ID"));
  put("S_PARAM_CTRL", text("S_PARAM"));
  // Closing data is filled only for a form with closing levels. With a maximum of 3 and a
  // CLOSE_LEVEL of 1 the dialog shows 1, 3 and the approval text; with 0 these three controls are
  // left alone.
  if (Max_Close_Level > 0) {
    put("CLOSE_LEVEL", text("CLOSE_LEVEL"));
    if (auto* max = dynamic_cast<O_Control*>(Get_Control("MAX_CLOSE_LEVEL"))) max->SetAsInt(Max_Close_Level);
    put("S_APPROVED", Approve_Status2Text(approve_status));
  }
}

void Show_Rec_Data_Dialog(O_Form& form) {
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TO_REC_DATA_FORM", nullptr, form.Getsession_id());
  auto* dialog = dynamic_cast<TO_Rec_Data_Form*>(made.get());
  if (dialog == nullptr) return;
  // Started before it is filled: the start clears the controls.
  dialog->Start_Form(dialog);
  dialog->Set_Lang(form.GetLanguage());
  dialog->load_from_flds(form.Current_Flds(), form.Max_Close_Level(), form.approve_status());
  dialog->Show_Form(kLogicFalse, kLogicTrue);
}

void O_DEForm::Show_Rec_Data_Form() { Show_Rec_Data_Dialog(*this); }

}  // namespace vdo
