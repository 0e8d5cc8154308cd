// The spreadsheet family of net-bonus changes (see bonus_sheet_forms.h).
#include "distribution/screens/bonus/bonus_sheet_forms.h"

#include <string_view>
#include <vector>

#include "controls/base/control.h"
#include "controls/services/file_dialogs.h"
#include "core/codec.h"
#include "core/decimal.h"
#include "core/status.h"
#include "core/session_info.h"
#include "core/text.h"
#include "data/transactions.h"
#include "forms/editors/editor_kit.h"
#include "forms/screens/screen_class.h"
#include "forms/utilities/dialog_buttons.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"
#include "grids/tools/excel_transfer.h"
#include "session/message_boxes.h"

namespace vdo {

namespace embedded {
// Carries bonus changes from a workbook to the database for four screens that share one form and
// differ by kind. A load fills `f_loaded` and cleans it; the rows are then either copied into the
// grid to wait for the process button, or applied at once in a transaction of their own. Both
// routes end in `apply_loaded`, which takes its rows from `f_loaded`, not from the grid. The
// table's columns must therefore be set for the kind before a read, and the table is emptied after
// a commit so that one sheet is not applied twice.
extern const std::string_view distr_p_ds_distr_bonus_stop_json;
extern const std::string_view distr_p_ds_distr_bonus_remove_json;
extern const std::string_view distr_p_ds_distr_bonus_modify_json;
extern const std::string_view distr_p_ds_distr_bonus_add_json;
}  // namespace embedded

namespace {

std::string control_text(O_Form& form, const char* name) {
  return Control_Text(dynamic_cast<O_Control*>(form.Get_Control(name)));
}

// The zero date and a missing control both come back as empty text, so callers have one form of
// "no date" to handle.
std::string control_date(O_Form& form, const char* name) {
  auto* control = dynamic_cast<O_Control*>(form.Get_Control(name));
  if (control == nullptr) return "";
  const std::string date = control->GetAsDate();
  return date == "0000-00-00" ? std::string() : date;
}

}  // namespace

void TP_DS_Bonus_Sheet_Form::Create(QWidget* owner) {
  O_PForm::Create(owner);
  auto* grid = new O_Grid(this);
  grid->SetName("DISTR_GRID");
  grid->Setno_saved2table(kLogicTrue);
  const T_Control_Mode E = CONTROL_IS_EDITED, D = CONTROL_IS_DISPLAYED;
  std::vector<Editor_Column> columns = {
      {"COUNTER", IS_COUNTER_COLUMN, "", nullptr, "م", "No", false, D, 40},
      {"DISTR_ID", IS_EDIT, "DISTR_ID", nullptr, "رقم العضو", "Distr Id", false, E, 110},
  };
  // The ids added here must match the loaded table's column ids for this kind, since
  // `copy_into_grid` pairs the two by id and passes over a column the grid lacks.
  switch (f_kind) {
    case T_Bonus_Sheet::stop:
      columns.push_back({"STOP_RESON", IS_EDIT, "STOP_RESON", nullptr, "سبب الإيقاف", "Stop Reason", false, E, 300});
      break;
    case T_Bonus_Sheet::remove:
      break;
    case T_Bonus_Sheet::modify:
      columns.push_back({"BONUS_AMOUNT", IS_NUM_EDIT, "BONUS_AMOUNT", nullptr, "العمولة", "Bonus Amount", false, E, 120});
      break;
    case T_Bonus_Sheet::add:
      columns.push_back({"BONUS_AMOUNT", IS_NUM_EDIT, "BONUS_AMOUNT", nullptr, "العمولة", "Bonus Amount", false, E, 120});
      columns.push_back({"NOTES", IS_EDIT, "NOTES", nullptr, "ملاحظات", "Notes", false, E, 250});
      break;
  }
  Add_Editor_Columns(grid, columns);
  // Must come before the loop below, in which the columns read their dictionaries.
  grid->get_column_by_id("DISTR_ID")->SetDict_ID("DS_DISTR");
  Place_Editor_Grid(*this, grid, 12, 148, 596, 316);
  for (int i = 0; i < grid->columncount(); ++i) grid->get_column(i)->Load_From_Dict();
  f_grid = grid;
  Set_Bonus_Sheet_Columns(f_kind, f_loaded);
}

const O_Form_Handlers& TP_DS_Bonus_Sheet_Form::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TP_DS_Bonus_Sheet_Form;
    O_Form_Handlers t;
    t.Add("O_PFrmProp1StartForm", &F::O_PFrmProp1StartForm);
    t.Add("O_PFrmProp1DoIt", &F::O_PFrmProp1DoIt);
    t.Add("O_PFrmProp1After_Commit", &F::O_PFrmProp1After_Commit);
    t.Add("O_PFrmProp1After_Rollback", &F::O_PFrmProp1After_Rollback);
    return t;
  }();
  return table;
}

void TP_DS_Bonus_Sheet_Form::O_PFrmProp1StartForm(QObject*) {
  Add_Dialog_Button(this, "Load_Btn", Utf8_To_Cp1256("تحميل من إكسل"), "Load From Excel", 12, 48,
                    [this] { Load_BtnClick(); });
  if (auto* type = dynamic_cast<O_Control*>(Get_Control("BONUS_TYPE")); type != nullptr) type->SetAsText("1");
}

// Read from the controls each time the sheet is applied, so a month, type or expiry date changed
// after loading is the one used.
T_Bonus_Sheet_Header TP_DS_Bonus_Sheet_Form::header() {
  return {control_date(*this, "BONUS_MONTH"), control_text(*this, "BONUS_TYPE"), control_date(*this, "EXP_DATE")};
}

int TP_DS_Bonus_Sheet_Form::apply_loaded() {
  return Apply_Bonus_Sheet(Getsession_id(), f_kind, header(), f_loaded);
}

void TP_DS_Bonus_Sheet_Form::clear_loaded() {
  // Setting the columns again also drops the loaded rows and leaves the table ready for the next
  // read.
  Set_Bonus_Sheet_Columns(f_kind, f_loaded);
  f_grid->Init_Data();
}

void TP_DS_Bonus_Sheet_Form::copy_into_grid() {
  f_grid->Init_Data();
  // Negative for the kinds without an amount column (stop and remove); their rows are then copied
  // unfiltered.
  const int amount_col = f_loaded.Get_Col_Index("BONUS_AMOUNT");
  int row = 0;
  for (int r = 0; r < f_loaded.Rows_Count(); ++r) {
    if (amount_col >= 0) {
      Decimal amount;
      // Skipped before `row` advances, so the grid has no gaps: amounts "50", "abc", "70" fill
      // grid rows 1 and 2. The row stays in `f_loaded`.
      if (Text2Dec(Trim_Text(std::string(f_loaded.raw_cell(r, amount_col))), amount) != 0) continue;
    }
    ++row;
    while (f_grid->Row_Count() < row) f_grid->Add_Empty_Row();
    for (int c = 0; c < f_loaded.Columns_Count(); ++c) {
      const std::string id = f_loaded.Get_Column_Item(c)->Id();
      if (f_grid->get_column_by_id(id) != nullptr) f_grid->Set_astext(id, row, std::string(f_loaded.raw_cell(r, c)));
    }
  }
}

void TP_DS_Bonus_Sheet_Form::Load_BtnClick() {
  const std::string path = File_Dialogs().Open_File_Name(this, GetLanguage(), "excel files (*.Xls*)");
  // A cancelled dialog leaves an earlier load as it was.
  if (path.empty()) return;
  Load_Sheet_File(path);
}

int TP_DS_Bonus_Sheet_Form::Load_Sheet_File(const std::string& path) {
  // Empties the table first, so a second workbook replaces the first instead of adding to it.
  Set_Bonus_Sheet_Columns(f_kind, f_loaded);
  if (const int rc = Load_Excel2Data_Table(path, &f_loaded); rc != 0) {
    // Clears whatever a failed read may have left, and the grid with it, so the process button
    // finds no rows.
    clear_loaded();
    Show_Message(GetLanguage(), Utf8_To_Cp1256(kSheet_Not_Loaded_AText), kSheet_Not_Loaded_LText);
    return rc;
  }
  O_Column* id = f_grid->get_column_by_id("DISTR_ID");
  // The format of the cell in row 1 stands for the whole column; without the column null is
  // passed.
  Clean_Bonus_Sheet(f_loaded, id != nullptr ? &id->Get_Cell_format(1) : nullptr);
  auto* with_loading = dynamic_cast<O_Control*>(Get_Control("SAVE_WITH_LOADING"));
  // A screen without this control behaves as if the box were unchecked.
  if (with_loading == nullptr || with_loading->GetAsLogic() != kLogicTrue) {
    copy_into_grid();
    Show_Message(GetLanguage(), Utf8_To_Cp1256("تم التحميل بنجاح"), "Successfull Loading");
    return 0;
  }
  // Applied at once, committed or rolled back on its own.
  const std::string session = Getsession_id();
  int rc = Start_Session_Trans(session);
  // If the transaction did not start, nothing is applied and there is none to end.
  if (rc == 0) {
    rc = apply_loaded();
    // The failure must be on the session before the transaction ends, because that decides between
    // commit and rollback. An error number already set is kept.
    if (rc != 0 && Get_Session_Error_No(session) == 0) Set_Session_Error_No(session, rc);
    const int ended = End_Session_Trans(session);
    // The first failure wins: a failed change keeps its own status, while a change that worked
    // still reports a failed end.
    if (rc == 0) rc = ended;
  }
  // After a failure the rows stay in `f_loaded`, so the process button can still apply them.
  if (rc == 0) clear_loaded();
  Show_Message_No(GetLanguage(), rc == 0 ? kMsg_Operation_Done : kMsg_Operation_Not_Done);
  return rc;
}

void TP_DS_Bonus_Sheet_Form::O_PFrmProp1DoIt(QObject*) {
  if (f_loaded.Rows_Count() == 0) return;
  // Hands the failure to the surrounding process, which owns the transaction here; this method
  // neither commits nor rolls back.
  if (const int rc = apply_loaded(); rc != 0) SetOp_error(rc);
}

void TP_DS_Bonus_Sheet_Form::O_PFrmProp1After_Commit(QObject*) {
  // A second press of the process button then finds no rows and changes nothing.
  clear_loaded();
  Show_Message_No(GetLanguage(), kMsg_Operation_Done);
}

// The loaded rows and the grid are kept, so the process can be run again without reading the
// workbook anew.
void TP_DS_Bonus_Sheet_Form::O_PFrmProp1After_Rollback(QObject*) {
  Show_Message_No(GetLanguage(), kMsg_Operation_Not_Done);
}

// Each class fixes its kind in its default constructor, so registration needs just the class, its
// definition's name and the embedded text.
void Register_Bonus_Sheet_Screens() {
  Register_Screen<TP_DS_DISTR_BONUS_STOP>("TP_DS_DISTR_BONUS_STOP", "p_ds_distr_bonus_stop.json",
                                          embedded::distr_p_ds_distr_bonus_stop_json);
  Register_Screen<TP_DS_DISTR_BONUS_REMOVE>("TP_DS_DISTR_BONUS_REMOVE", "p_ds_distr_bonus_remove.json",
                                            embedded::distr_p_ds_distr_bonus_remove_json);
  Register_Screen<TP_DS_DISTR_BONUS_MODIFY>("TP_DS_DISTR_BONUS_MODIFY", "p_ds_distr_bonus_modify.json",
                                            embedded::distr_p_ds_distr_bonus_modify_json);
  Register_Screen<TP_DS_DISTR_BONUS_ADD>("TP_DS_DISTR_BONUS_ADD", "p_ds_distr_bonus_add.json",
                                         embedded::distr_p_ds_distr_bonus_add_json);
}

}  // namespace vdo
