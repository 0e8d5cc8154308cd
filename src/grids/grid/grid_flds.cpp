// Grid rows as field lists: a row to fields and back, the fields saved with
// every row, the retrieve, save and delete protocols with their events
// (the table-bound grid supplies the statements through Retrieve_Normal,
// Save_Normal and Delete_Normal), in-memory table copies, and the searches
// and sums over rows. Protocols answer 0 or a message number: -1192 a grid
// saved to disk without a table, -2 a veto of On_Save or After_Save; a
// session error number set meanwhile replaces the answer.
#include "controls/base/qt_text.h"
#include "controls/services/entry_checks.h"
#include "controls/services/screen.h"
#include "core/data_table.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/table_info.h"
#include "data/table_info_entry.h"
#include "grids/columns/edit_columns.h"
#include "grids/grid/custom_grid.h"
#include "session/message_boxes.h"
#include "session/sys_params.h"

namespace vdo {

namespace {

// An unset event counts as consent, because ok starts true and only a handler can change it.
T_Logic Fire(const T_Grid_Event& event, O_Custom_Grid* grid) {
  T_Logic ok = kLogicTrue;
  if (event) event(grid, ok);
  return ok;
}

}  // namespace

// ---------------------------------------------------------------------------
// Rows as field lists

std::unique_ptr<O_Flds> O_Custom_Grid::Columns2Flds(int row) {
  // An invalid row gives a null pointer, not an empty list, so callers must test the result.
  // Row2Flds does the same.
  if (Valid_row_Location(row) != kLogicTrue) return nullptr;
  auto flds = std::make_unique<O_Flds>();
  // Fields are named after the upper-cased object name and carry only the value in the grid's
  // current language, whereas Row2Flds uses the column's field names and both languages.
  for (O_Column* column : FCols)
    flds->Add_Fld(Upper_Text(From_QString(column->objectName())), &column->Get_Cell_Value(GetLanguage(), row));
  return flds;
}

// Builds the list in column order. An ordinary column gives its Arab-named field the
// first-language value and, unless it is Single, its Latin-named field the second-language value.
// With Saved_Only true, columns that are not saved are left out.
std::unique_ptr<O_Flds> O_Custom_Grid::Row2Flds(int row, T_Logic Saved_Only) {
  if (Valid_row_Location(row) != kLogicTrue) return nullptr;
  auto flds = std::make_unique<O_Flds>();
  for (O_Column* column : FCols) {
    if (Saved_Only == kLogicTrue && column->Saved() != kLogicTrue) continue;
    const std::string name = column->GetFld_Name_Arab();
    const std::string master = column->GetMaster_FldName_Arab();
    const std::string master_l = column->GetMaster_FldName_Latin();
    // Columns named S_PARAM that have a master field name share one S_PARAM field, each stored in
    // it as a text parameter under its master name. With master name COLOR and cell text red, the
    // field gets parameter COLOR with text red. An S_PARAM column without any master name is added
    // as an ordinary field.
    if (Upper_Text(name) != "S_PARAM" || (master.empty() && master_l.empty())) {
      flds->Add_Fld(name, &column->Get_Cell_Value(Get_First_Language(), row));
      if (!column->Single()) flds->Add_Fld(column->GetFld_Name_Latin(), &column->Get_Cell_Value(Get_Second_Language(), row));
    } else {
      if (!master.empty()) flds->put_text_param("S_PARAM", master, column->Get_AsText(row));
      if (!column->Single() && !master_l.empty()) flds->put_text_param("S_PARAM", master_l, column->Get_LText(row));
    }
  }
  return flds;
}

// Marks the row as existing only when the list holds a non-empty S_SERIAL, which becomes the row
// key. On -1 the row info stays as it was.
int O_Custom_Grid::set_row_exist_by_flds(int row, const O_Flds* flds) {
  if (flds == nullptr) return -1;
  O_Fld* serial = flds->Fld_By_Name("S_SERIAL");
  if (serial == nullptr || serial->Value() == nullptr || Is_Empty_Text(serial->Value()->AsText())) return -1;
  O_Row_Info* info = Get_Row_Info(row);
  if (info == nullptr) return -1;
  info->SetRow_Key(serial->Value()->AsText());
  info->SetExist(kLogicTrue);
  return 0;
}

int O_Custom_Grid::Fill_Row_From_Flds(int row, const O_Flds* flds, T_Logic With_Non_Saved) {
  // The answer is ignored on purpose of the flow below: a list without a serial still fills the
  // cells, and the row's key and exist flag are left alone.
  set_row_exist_by_flds(row, flds);
  for (O_Column* column : FCols) {
    const bool external = column->Is_External_Ctrl();
    const std::string master_id = column->Master_Col_Id();
    // An external control without a master column takes nothing from the list.
    if (external && master_id.empty()) continue;
    if (external || !master_id.empty()) {
      O_Column* master = get_column_by_id(master_id);
      // An unsaved column under a Multi_Dict master is not filled from the row's own fields; only
      // the With_Non_Saved pass below handles it.
      if (master != nullptr && master->Multi_Dict() == kLogicTrue && column->Saved() != kLogicTrue) continue;
    }
    column->Fill_From_Flds(row, flds, 0);
  }
  // This needs a second loop: a master may stand after its dependent columns, so all direct fills
  // must be done before values are derived from masters.
  if (With_Non_Saved == kLogicTrue)
    for (O_Column* column : FCols) Fill_Non_Saved_Columns_By_Master_Column(column, row);
  // Old values are taken last, so they include what both passes put into the row.
  assign_Cells_Row_Old_Value(row);
  return 0;
}

// Unlike Fill_Row_From_Flds, this skips no column, leaves the row key and exist flag alone, takes
// no old values, and passes 1 instead of 0 to Fill_From_Flds.
void O_Custom_Grid::Fill_Columns_Direct(int row, const O_Flds* flds) {
  for (O_Column* column : FCols) column->Fill_From_Flds(row, flds, 1);
}

void O_Custom_Grid::Fill_Related_Columns(O_Column* sender, int row, const O_Flds* flds) {
  if (sender == nullptr) return;
  const std::string id = Upper_Text(sender->ID());
  for (O_Column* column : FCols) {
    if (Upper_Text(column->Master_Col_Id()) != id) continue;
    // Each dependent cell is initialised before its fill, so the fill does not start from the
    // value of an earlier choice. The form control is refreshed last because it shows the cell's
    // new value.
    column->Init_Cell(row);
    column->Fill_From_Flds(row, flds, 1);
    Display_Related_Form_Control(column, row);
  }
}

void O_Custom_Grid::Display_Related_Form_Control(O_Column* column, int row) {
  const std::string id = Trim_Text(column->Related_Control_Id());
  if (id.empty()) return;
  O_Screen_Services* screen = Get_Parent_preForm(this);
  if (screen == nullptr) return;
  auto* control = dynamic_cast<O_MedControl*>(screen->Get_Control(id));
  if (control == nullptr) return;
  // While the grid is not the active control, the related control is reset and the cell value is
  // not shown.
  if (Is_Active_Control() != kLogicTrue) {
    control->Init_Data();
    return;
  }
  // The value goes into the buffer of the grid's language, but the screen is redrawn in the
  // control's own language.
  if (O_Value* buffer = control->Get_Buffer(GetLanguage())) buffer->Assign_Value(&column->Get_Cell_Val(row));
  control->Buffer2Screen(control->GetLanguage());
}

void O_Custom_Grid::Display_Related_Form_Controls(int row) {
  for (O_Column* column : FCols) Display_Related_Form_Control(column, row);
}

// ---------------------------------------------------------------------------
// Fields saved with every row

std::unique_ptr<O_Flds> O_Custom_Grid::Key_Flds() {
  auto flds = std::make_unique<O_Flds>();
  // A key event replaces the form's keys entirely; the two are not merged. The result is never
  // null, but it is empty when there is neither an event nor a form with keys.
  if (F_Key_Flds_Event) {
    F_Key_Flds_Event(flds.get());
  } else if (O_Entry_Services* form = Get_Parent_O_Form(this)) {
    if (auto keys = form->Form_Key_Flds()) flds->Add_Flds(*keys);
  }
  return flds;
}

std::unique_ptr<O_Flds> O_Custom_Grid::Get_Saved_Flds() {
  auto flds = std::make_unique<O_Flds>();
  if (F_Saved_Flds_Event) F_Saved_Flds_Event(flds.get());
  if (O_Entry_Services* form = Get_Parent_O_Form(this)) {
    O_Flds saved;
    // The f_no_saved2table flag holds back only the form's fields saved with the table; the
    // approve fields and the keys are still added.
    if (f_no_saved2table != kLogicTrue) form->Flds_Saved_With_Table(saved);
    form->set_approve_flds(saved);
    flds->Add_Flds(saved);
  }
  if (auto keys = Key_Flds()) flds->Add_Flds(*keys);
  return flds;
}

void O_Custom_Grid::do_Saved_Row_Flds_Event(int row, O_Flds& flds) {
  if (!F_Saved_Row_Flds_Event) return;
  O_Flds added;
  F_Saved_Row_Flds_Event(&added, row);
  flds.Add_Flds(added);
}

// ---------------------------------------------------------------------------
// Protocols

O_Table_Info* O_Custom_Grid::GetTable_Info() {
  // An attached table info wins over the name and refreshes it, so the stored name follows the
  // attached object. Otherwise the name is looked up for this session, and an empty name gives
  // null.
  if (F_Table_Info != nullptr) {
    F_Table_Info_name = F_Table_Info->Name();
    return F_Table_Info;
  }
  return F_Table_Info_name.empty() ? nullptr : Get_Table_Info(session_id(), F_Table_Info_name);
}

int O_Custom_Grid::Retrieve_Grid() {
  // The data and the SQL order are cleared before F_Before_Retrieve is asked, so a veto answers 0
  // and leaves the grid initialised, not with its former rows.
  Init_Data();
  F_Retrieve_SQL_Order.clear();
  if (Fire(F_Before_Retrieve, this) != kLogicTrue) return 0;
  std::unique_ptr<O_Flds> keys = Key_Flds();
  int answer = 0;
  // A handler takes the place of Retrieve_Normal. Its ok is not read, so the answer is then 0.
  if (F_On_Retrieve) {
    T_Logic ok = kLogicTrue;
    F_On_Retrieve(this, ok);
  } else {
    answer = Retrieve_Normal();
  }
  // Runs even when Retrieve_Normal gave a message number, and its consent is not read.
  Fire(F_After_Retrieve, this);
  // The rows as loaded and filled, drawn once.
  FPaint_Data_Flag = kLogicTrue;
  Flush_Paint();
  return answer;
}

int O_Custom_Grid::Save_Grid() {
  if (F_Saved2Disk && GetTable_Info() == nullptr) return kErr_No_Grid_Table;
  // A veto here answers 0, which callers cannot tell from a finished save.
  if (Fire(F_Before_Save, this) != kLogicTrue) return 0;
  int answer = 0;
  if (F_On_Save)
    answer = Fire(F_On_Save, this) != kLogicTrue ? -2 : 0;
  else
    answer = Save_Normal();
  // The session error is read after either way of saving, since a handler can only say yes or no.
  // If it vetoes and also sets session error -1400, the answer -2 becomes -1400.
  if (int err = Get_Session_Error_No(session_id()); err != 0) answer = err;
  // F_After_Save runs only after a save that answered 0. Its own veto or session error can still
  // turn the result into a failure.
  if (answer != 0) return answer;
  answer = Fire(F_After_Save, this) != kLogicTrue ? -2 : 0;
  if (int err = Get_Session_Error_No(session_id()); err != 0) answer = err;
  return answer;
}

int O_Custom_Grid::Delete_Grid() {
  if (Fire(F_Before_Delete, this) != kLogicTrue) return 0;
  int answer = 0;
  // The handler's consent is not read, so only Delete_Normal can give a non-zero answer.
  // F_After_Delete fires in both cases, even after a failed delete.
  if (F_On_Delete)
    Fire(F_On_Delete, this);
  else
    answer = Delete_Normal();
  Fire(F_After_Delete, this);
  return answer;
}

int O_Custom_Grid::Do_Row_DblClick(int row) {
  T_Logic ok = kLogicTrue;
  if (F_On_Row_DblClick) F_On_Row_DblClick(row, this, ok);
  return ok == kLogicTrue ? 0 : -2;
}

T_Logic O_Custom_Grid::Is_grid_Has_Saved_Columns() {
  for (O_Column* column : FCols)
    if (column->Saved() == kLogicTrue) return kLogicTrue;
  return kLogicFalse;
}

int O_Custom_Grid::Check_Grid_saved_Data() {
  // A grid with no saved column needs no table, so it passes. Unlike Save_Grid, which only returns
  // the number, this check also shows the message itself.
  if (Is_grid_Has_Saved_Columns() != kLogicTrue || GetTable_Info() != nullptr) return 0;
  const std::string text = "Table Info Not Exist in Grid " + From_QString(objectName());
  Show_Message(GetLanguage(), text, text);
  return kErr_No_Grid_Table;
}

// ---------------------------------------------------------------------------
// Calculated columns

void O_Custom_Grid::Set_Col_Parse_Exp(O_Column* column) {
  auto* number = dynamic_cast<O_Num_Column*>(column);
  if (number == nullptr) return;
  // The expression must be set before Parse_Exp is read; a null result then means there are no
  // operands to register with the form.
  number->Set_Parse_Exp();
  if (number->Parse_Exp() == nullptr) return;
  if (O_Entry_Services* form = Get_Parent_O_Form(this))
    form->Add_Calc_Operand_List(Upper_Text(number->ID()), number->Parse_Exp()->Operand_List());
}

void O_Custom_Grid::Adjust_Main_Columns() {
  for (O_Column* column : FCols) Set_Col_Parse_Exp(column);
}

// ---------------------------------------------------------------------------
// In-memory tables

void O_Custom_Grid::copy_grid2data_table(O_Data_Table& table) {
  const std::string name = From_QString(objectName());
  for (int row = 1; row <= Row_Count(); ++row) {
    if (Empty_Row(row) == kLogicTrue) continue;
    // Grid rows count from 1 and table rows from 0, hence the minus one: an answer of 3 means
    // index 2.
    const int at = table.Add_Empty_Row() - 1;
    // The grid's object name tags the row, so several grids can share one table and
    // copy_data_table2grid can pick out its own rows.
    table.Set_Text("ROW_TYPE", at, name);
    for (O_Column* column : FCols) {
      const std::string col = From_QString(column->objectName());
      if (column->Data_Type() == IS_NUMBER)
        table.Set_Num(col, at, column->Get_AsNum(row));
      else
        table.Set_Text(col, at, column->Get_AsText(row));
    }
  }
}

void O_Custom_Grid::copy_data_table2grid(O_Data_Table& table) {
  const std::string name = From_QString(objectName());
  if (table.Get_Col_Index("ROW_TYPE") < 0) return;
  for (int at = 0; at < table.Rows_Count(); ++at) {
    if (table.Get_Text("ROW_TYPE", at) != name) continue;
    // The grid is not cleared first, so rows it already holds stay.
    const int row = Row_Count() == 0 ? Add_Empty_Row() : Get_New_Row();
    for (int c = 0; c < table.Columns_Count(); ++c) {
      O_Data_Column* source = table.Get_Column_Item(c);
      if (source == nullptr || Upper_Text(source->Id()) == "ROW_TYPE") continue;
      // Columns were written under their object names but are looked up here by id, so a column
      // comes back only if get_column_by_id finds that name. Others are skipped.
      O_Column* column = get_column_by_id(source->Id());
      if (column == nullptr) continue;
      // The table column's type decides how the value is read, not the grid column's type.
      if (source->Data_Type() == IS_NUMBER)
        column->Set_AsNum(row, table.Get_Num(source->Id(), at));
      else
        column->Set_AsText(row, table.Get_Text(source->Id(), at));
      column->assign_Old_Value_Cell(row);
    }
  }
}

// ---------------------------------------------------------------------------
// Searches and sums

int O_Custom_Grid::Get_Columns_Index(const std::string& columns, const std::string& values) {
  std::unique_ptr<O_Flds> pairs = Values_Text2Flds(columns, values);
  // No conditions means no match, not the first row.
  if (!pairs || pairs->count() == 0) return -1;
  std::vector<std::pair<O_Column*, std::string>> wanted;
  for (int i = 0; i < pairs->count(); ++i) {
    O_Fld* fld = pairs->Get(i);
    O_Column* column = get_column_by_id(fld->Name());
    // One unknown column fails the whole search, while get_column_sum_data just drops such a
    // condition.
    if (column == nullptr) return -1;
    wanted.emplace_back(column, fld->Value() != nullptr ? fld->Value()->AsText() : "");
  }
  // Answers the first row that meets all conditions. For A=1 and B=2 over rows (1,3) and (1,2),
  // row 1 fails on B and the answer is 2.
  for (int row = 1; row <= Row_Count(); ++row) {
    bool all = true;
    for (auto& [column, value] : wanted)
      if (!Same_Value_Text(column->Get_AsText(row), value)) {
        all = false;
        break;
      }
    if (all) return row;
  }
  return -1;
}

double O_Custom_Grid::get_column_sum(const std::string& col_id, const std::string& columns, const std::string& values) {
  if (get_column_by_id(col_id) == nullptr) return 0;
  std::unique_ptr<O_Flds> pairs = Values_Text2Flds(columns, values);
  // A null or empty list sets no condition, so the whole column is summed.
  return get_column_sum_data(col_id, pairs.get());
}

double O_Custom_Grid::get_column_sum_data(const std::string& col_id, const O_Flds* flds) {
  O_Column* summed = get_column_by_id(col_id);
  if (summed == nullptr) return 0;
  std::vector<std::pair<O_Column*, std::string>> wanted;
  if (flds != nullptr)
    for (int i = 0; i < flds->count(); ++i) {
      O_Fld* fld = flds->Get(i);
      // A condition on an unknown column is dropped, which widens the sum. With amounts 10, 20, 5
      // and TYPE values X, X, Y, the condition TYPE=X gives 30; if the grid has no TYPE column,
      // the result is 35.
      if (O_Column* column = get_column_by_id(fld->Name()))
        wanted.emplace_back(column, fld->Value() != nullptr ? fld->Value()->AsText() : "");
    }
  long double sum = 0;
  for (int row = 1; row <= Row_Count(); ++row) {
    bool all = true;
    for (auto& [column, value] : wanted)
      if (column->Get_AsText(row) != value) {
        all = false;
        break;
      }
    if (all) sum += summed->Get_AsNum(row);
  }
  return static_cast<double>(sum);
}

}  // namespace vdo
