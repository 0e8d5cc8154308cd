// The SMS gateway definition's editor (see sms_config_form.h).
#include "shell/config/sms_config_form.h"

#include "controls/base/control.h"
#include "controls/edits/check_box.h"
#include "controls/panels/buttons.h"
#include "core/codec.h"
#include "core/text.h"
#include "forms/definitions/form_classes.h"
#include "forms/editors/editor_kit.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"
#include "session/platform.h"
#include "shell/config/sms_definition.h"

namespace vdo {

// Shows the process-wide SMS definition in a small form and writes it back. The start handler
// reloads the definition from its file and spreads it over the named controls and the grid, one
// parameter a row. The save button does the reverse: it rebuilds the definition from the screen,
// stores it and closes only when the file was written. The named controls come from the form
// itself and are looked up by text, while the grid and the save button are made in Create, which
// must therefore run before the start handler.
void TO_SMS_Config_Form::Create(QWidget* owner) {
  O_Form::Create(owner);
  auto* grid = new O_Grid(this);
  grid->SetName("PARAMS_GRID");
  Add_Editor_Columns(grid, {
      {"COUNTER", IS_COUNTER_COLUMN, "", nullptr, "م", "No", false, CONTROL_IS_DISPLAYED, 40},
      {"PARAMS", IS_EDIT, "", nullptr, "SMS Parameters", "SMS Parameters", false, CONTROL_IS_EDITED, 520},
  });
  grid->get_column_by_id("PARAMS")->SetClear_Empty_Cell(kLogicFalse);
  // One handler serves the whole grid; the single text controls get the same one in the start
  // handler.
  grid->SetOnEnter([this](O_PreControl*) { latin_keyboard(); });
  Place_Editor_Grid(*this, grid, 12, 140, 596, 260);
  f_grid = grid;
  auto* save = new O_UserBtn(this);
  save->SetName("SAVE_BTB");
  save->SetBtn_Id("SAVE_BTB");
  // The Arabic caption is a UTF-8 literal in the source and is converted to cp1256 before it is
  // assigned; the Latin one is plain ASCII.
  save->Caption().Assign(Utf8_To_Cp1256("&حفظ"), "S&ave");
  save->setGeometry(12, 412, 120, 28);
  save->SetFlat(false);
  save->SetOnClick([this](QObject*) { SAVE_BTBClick(); });
}

// Only the start handler is bound by name; the save button is wired directly in Create.
const O_Form_Handlers& TO_SMS_Config_Form::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    O_Form_Handlers t;
    t.Add("O_IFFrmProp1StartForm", &TO_SMS_Config_Form::O_IFFrmProp1StartForm);
    return t;
  }();
  return table;
}

// On a left-to-right screen the keyboard is left as the user has it.
void TO_SMS_Config_Form::latin_keyboard() {
  if (right2left()) Set_Keyboard_Language(LATIN);
}

void TO_SMS_Config_Form::O_IFFrmProp1StartForm(QObject*) {
  O_SMS& sms = SMS_Definition();
  // Reads the file again at each start, so values left in the shared object by an earlier save
  // that failed don't show up here.
  sms.Load_From_Ini(Getsession_id());
  // A control the form doesn't have, or one of another class, is skipped without an error.
  const auto put = [this](const char* name, const std::string& text) {
    if (auto* c = dynamic_cast<O_Control*>(Get_Control(name))) {
      c->SetAsText(text);
      c->SetOnEnter([this](O_PreControl*) { latin_keyboard(); });
    }
  };
  put("URL", sms.F_URL);
  put("MESSAGE_PARAM_NAME", sms.F_Message_Param_Name);
  put("NUMBER_PARAM_NAME", sms.F_To_Param_Name);
  // The box takes a checked state and no text, which is why it doesn't go through put.
  if (auto* encoded = dynamic_cast<O_CHECKBOX*>(Get_Control("MSG_ENCODED")))
    encoded->SetChecked(sms.F_Message_Encoded == kLogicTrue);
  f_grid->Init_Data();
  for (std::size_t i = 0; i < sms.Params.size(); ++i) {
    // Parameter 0 goes to row 1. With three parameters, rows 1 to 3 are filled, and rows are added
    // only when the grid has too few.
    const int row = static_cast<int>(i) + 1;
    if (row > f_grid->Row_Count()) f_grid->Add_Empty_Row();
    f_grid->Set_astext("PARAMS", row, sms.Params[i]);
  }
  // Gives the user a blank row to type a further parameter into; left empty, it is dropped when
  // saving.
  f_grid->Add_Empty_Row();
  f_grid->update();
}

// Rebuilds the shared definition from the screen, writes it, and closes on success. On failure the
// form stays open with its contents, so the user can try again.
int TO_SMS_Config_Form::SAVE_BTBClick() {
  O_SMS& sms = SMS_Definition();
  // Needed because Add appends: without it a second try after a failed write would store each
  // parameter twice.
  sms.Clear();
  // A missing control reads as an empty text, so the field is written empty.
  const auto text = [this](const char* name) {
    auto* c = dynamic_cast<O_Control*>(Get_Control(name));
    return c != nullptr ? Trim_Text(c->GetAsText()) : std::string();
  };
  sms.F_URL = text("URL");
  sms.F_Message_Param_Name = text("MESSAGE_PARAM_NAME");
  sms.F_To_Param_Name = text("NUMBER_PARAM_NAME");
  auto* encoded = dynamic_cast<O_CHECKBOX*>(Get_Control("MSG_ENCODED"));
  sms.F_Message_Encoded = encoded != nullptr && encoded->Checked() ? kLogicTrue : kLogicFalse;
  // Blank rows are dropped and the rest move up: rows "a", "" and "b" are stored as parameters 1
  // and 2.
  for (int row = 1; row <= f_grid->Row_Count(); ++row) {
    // A parameter holds up to 100 characters.
    const std::string param = Trim_Text(f_grid->Get_astext("PARAMS", row)).substr(0, 100);
    if (!param.empty()) sms.Add(param);
  }
  // The write has to succeed before the close; closing first would lose what was typed when the
  // file can't be written.
  if (const int rc = sms.Save2Ini(Getsession_id()); rc != 0) {
    Execute_Error(rc);
    return rc;
  }
  close();
  return 0;
}

// The form is freed when the function returns, after Show_Form; if it can't be created, nothing
// happens.
void Show_SMS_Config(const std::string& session_id) {
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TO_SMS_Config_Form", nullptr, session_id);
  auto* form = dynamic_cast<TO_SMS_Config_Form*>(made.get());
  if (form == nullptr) return;
  form->Start_Form(form);
  form->Show_Form(kLogicFalse, kLogicTrue);
}

}  // namespace vdo
