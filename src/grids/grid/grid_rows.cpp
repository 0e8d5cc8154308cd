// The grid's rows: row count, appending, row states, emptiness, the swap
// copy and the change tests.
#include "grids/grid/custom_grid.h"
#include "grids/columns/combo_column.h"

#include "core/lines.h"
#include "core/session_info.h"
#include "core/text.h"
#include "grids/model/row_rules.h"

namespace vdo {

// Row data lives in two parallel stores: the cells inside each column and the O_Row_Info entries
// of FRows_Info, with the row count read from the first column. Row numbers start at 1 while the
// info list is indexed from 0, so the accessors shift by one. Appending and swapping touch both
// stores in one call, since a mismatch would pair one row's cells with another row's state. The
// stop tests build on the active flag and the row mode, and emptiness is decided by an event, by
// the key columns or by chosen column positions, in that order.
int O_Custom_Grid::Row_Count() const {
  O_Column* first = FCols.Get_Item(0);
  return first != nullptr ? first->Cells_Count() : 0;
}

// An unknown column id makes the location invalid before the row number is looked at.
T_Logic O_Custom_Grid::Valid_Cell_Location(const std::string& col_id, int row) const {
  return get_column_by_id(col_id) != nullptr ? Valid_row_Location(row) : kLogicFalse;
}

// The clamped number is stored back, so asking also repairs FCurrent_Row after rows were removed.
// The lower bound is applied last: with no rows the count of 0 is raised to 1, so the answer is at
// least 1 even in an empty grid.
int O_Custom_Grid::Current_Row() {
  const int count = Row_Count();
  if (FCurrent_Row > count) FCurrent_Row = count;
  if (FCurrent_Row < 1) FCurrent_Row = 1;
  return FCurrent_Row;
}

// ---------------------------------------------------------------------------
// Appending

int O_Custom_Grid::Add_Empty_Row() {
  // A limit of 1 or less means no limit. At the limit nothing is added and the number of the
  // existing last row is returned; with a limit of 5 and 5 rows the answer is 5, the same as after
  // adding the fifth.
  if (F_Max_Entry_Lines > 1 && Row_Count() >= F_Max_Entry_Lines) return Row_Count();
  for (O_Column* column : FCols) column->Add_Empty_Cell();
  // Without columns Row_Count() stays 0, so no info is appended either and the two stores keep the
  // same length.
  if (columncount() > 0) {
    auto info = std::make_unique<O_Row_Info>();
    // The new row has a key before it has a record. When O_Grid inserts the row, this key becomes
    // its S_SERIAL unless the saved fields bring their own; loading a record replaces it.
    info->SetRow_Key(Get_Session_Unique_Id(session_id()));
    FRows_Info.append_new(std::move(info));
  }
  const int count = Row_Count();
  // A row added inside a window that is not full widens it: a document
  // loaded after a clear starts from a window of one row, and rows outside
  // the window are never repainted.
  if (count > FLast_Visible_Row && count <= Calc_Last_Visible_Row()) FLast_Visible_Row = count;
  Paint_Row(count);
  // The handler runs once the row is complete and painted. The count is read again for the return,
  // as the handler may itself add or remove rows.
  if (F_after_add_Row) {
    T_Logic ok = kLogicTrue;
    F_after_add_Row(count, this, ok);
  }
  return Row_Count();
}

int O_Custom_Grid::Get_New_Row() {
  // Reuses a blank last row instead of adding a second one. A grid with no rows answers 0 and gets
  // none, which is why Fill_Grid_From_Query calls Add_Empty_Row itself in that case.
  const int count = Row_Count();
  if (count == 0) return 0;
  if (Empty_Row(count) == kLogicTrue) return count;
  return Add_Empty_Row();
}

// ---------------------------------------------------------------------------
// Row states

O_Row_Info* O_Custom_Grid::Get_Row_Info(int row) const {
  return row >= 1 && row <= Row_Info_Count() ? FRows_Info.get_obj(row - 1) : nullptr;
}

std::unique_ptr<O_Row_Info> O_Custom_Grid::Set_Row_Info(int row, std::unique_ptr<O_Row_Info> info) {
  // For a row out of range the caller gets its own info back, so ownership is not lost; otherwise
  // the list takes it over.
  if (row < 1 || row > Row_Info_Count()) return info;
  return FRows_Info.Set_Row_Info(row - 1, std::move(info));
}

void O_Custom_Grid::Init_Row_Info(int row) {
  if (O_Row_Info* info = Get_Row_Info(row)) info->init();
}

void O_Custom_Grid::Init_Rows_Info() {
  for (int i = 0; i < FRows_Info.count(); ++i)
    if (O_Row_Info* info = FRows_Info.get_obj(i)) info->init();
}

void O_Custom_Grid::Delete_Row_Info(int row, T_Logic Rec_Exist) {
  if (row < 1 || row > Row_Info_Count()) return;
  std::unique_ptr<O_Row_Info> info = FRows_Info.Delete(row - 1);
  // An info kept here still holds the row key and the exist flag, from which
  // O_Grid::Delete_Deleted_Rows removes the record later. Any other info is destroyed on return.
  // The cells are not touched.
  if (Rec_Exist == kLogicTrue) FDeleted_Rows_Info.append_new(std::move(info));
}

O_Row_Info* O_Custom_Grid::Get_Deleted_Row_Info(int index) const {
  // The index counts from 0, unlike the row numbers.
  return index >= 0 && index < FDeleted_Rows_Info.count() ? FDeleted_Rows_Info.get_obj(index) : nullptr;
}

void O_Custom_Grid::Clear_Rows_Info() {
  FRows_Info.clear_data();
  Init_deleted_Data();
}

void O_Custom_Grid::Set_Row_Changed(int row, T_Logic on_off) {
  if (O_Row_Info* info = Row(row)) info->SetChanged(on_off);
}

T_Logic O_Custom_Grid::Get_Row_Changed(int row) const {
  O_Row_Info* info = Row(row);
  // A row without info counts as changed.
  return info != nullptr ? info->Changed() : kLogicTrue;
}

void O_Custom_Grid::Set_Grid_Data_Not_Changed() {
  for (int i = 0; i < FRows_Info.count(); ++i) FRows_Info.get_obj(i)->SetChanged(kLogicFalse);
}

T_Logic O_Custom_Grid::Grid_Data_Changed() const {
  // Reads the row flags, while Is_data_Changed asks the columns about their cells.
  for (int i = 0; i < FRows_Info.count(); ++i)
    if (FRows_Info.get_obj(i)->Changed() == kLogicTrue) return kLogicTrue;
  return kLogicFalse;
}

void O_Custom_Grid::Set_Active_Row(int row, T_Logic on_off) {
  O_Row_Info* info = Row(row);
  if (info == nullptr) return;
  info->SetActive(on_off);
  for (O_Column* column : FCols) column->Set_Active_Cell(row, on_off);
  // Deactivating the current row moves the cursor on, except from the last row. Inside the grid
  // this is a real move through Go_To_Location; outside it just the stored row number changes, to
  // the next editable row.
  if (on_off == kLogicFalse && row != Row_Count() && row == Current_Row()) {
    if (FIn_Grid == kLogicTrue)
      Go_To_Location(FCurrent_Col, row + 1);
    else
      FCurrent_Row = get_editable_row(row, 1);
  }
}

T_Logic O_Custom_Grid::Get_Active_Row(int row) const {
  O_Row_Info* info = Row(row);
  if (info == nullptr) return kLogicTrue;
  // Being active takes both the flag and a mode the cursor may stop in, so a hidden row is
  // inactive here even with its flag set.
  if (info->Active() == kLogicFalse) return kLogicFalse;
  return Row_Mode_Is_Stopped(row);
}

void O_Custom_Grid::set_Row_Mode(int row, T_Control_Mode mode) {
  if (O_Row_Info* info = Row(row)) info->SetRow_Mode(mode);
}

T_Control_Mode O_Custom_Grid::Get_Row_Mode(int row) const {
  O_Row_Info* info = Row(row);
  return info != nullptr ? info->Row_Mode() : CONTROL_IS_UNKNOWN;
}

T_Logic O_Custom_Grid::Row_Mode_Is_Stopped(int row) const {
  const T_Control_Mode mode = Get_Row_Mode(row);
  // Modes are excluded rather than listed, so CONTROL_IS_UNKNOWN, the answer for a row without
  // info, counts as stoppable.
  return mode != CONTROL_IS_DISPLAYED_NON_STOP && Row_Mode_Is_Hidden(row) == kLogicFalse ? kLogicTrue : kLogicFalse;
}

T_Logic O_Custom_Grid::Row_Mode_Is_Hidden(int row) const {
  const T_Control_Mode mode = Get_Row_Mode(row);
  return mode == CONTROL_IS_HIDDEN || mode == CONTROL_IS_ALWAYS_HIDDEN ? kLogicTrue : kLogicFalse;
}

void O_Custom_Grid::Hide_row(int row) {
  set_Row_Mode(row, CONTROL_IS_HIDDEN);
  update();
}

void O_Custom_Grid::show_row(int row) {
  // The mode from before hiding is not remembered: a CONTROL_IS_DISPLAYED_NON_STOP row that is
  // hidden and shown again comes back as edited.
  set_Row_Mode(row, CONTROL_IS_EDITED);
  update();
}

T_Logic O_Custom_Grid::Row_Can_Stopped(int row) const {
  if (Get_Active_Row(row) != kLogicTrue || Row_Is_Hidden(row) == kLogicTrue) return kLogicFalse;
  O_Column* current = get_column(FCurrent_Col);
  // The answer depends on the current column too: if that one is no tab stop, the row cannot be
  // stopped in.
  if (current != nullptr && current->Is_tab_Stop() != kLogicTrue) return kLogicFalse;
  return kLogicTrue;
}

T_Logic O_Custom_Grid::Col_Cell_Can_Stopped(O_Column* column, int row) const {
  if (Row_Can_Stopped(row) != kLogicTrue) return kLogicFalse;
  // The current column is skipped because Row_Can_Stopped has already tested its tab stop.
  if (column != nullptr && column != get_column(FCurrent_Col) && column->Is_tab_Stop() != kLogicTrue)
    return kLogicFalse;
  return kLogicTrue;
}

T_Logic O_Custom_Grid::Cell_Can_Stopped(int col_index, int row) const {
  O_Column* column = get_column(col_index);
  if (column == nullptr) return kLogicFalse;
  if (Col_Cell_Can_Stopped(column, row) != kLogicTrue) return kLogicFalse;
  return column->Get_Active_Cell(row);
}

int O_Custom_Grid::get_editable_row(int row, int step) const {
  return Next_Usable_Row(row, step, Row_Count(), [this](int r) {
    return Get_Active_Row(r) == kLogicTrue && Row_Mode_Is_Hidden(r) == kLogicFalse;
  });
}

T_Logic O_Custom_Grid::Has_Active_Row() const {
  // Tests the raw flag, so a displayed non-stop row counts here although Get_Active_Row rejects
  // it.
  for (int row = 1; row <= Row_Count(); ++row)
    if (Row_Mode_Is_Hidden(row) == kLogicFalse && Row(row)->Active() == kLogicTrue) return kLogicTrue;
  return kLogicFalse;
}

// ---------------------------------------------------------------------------
// Emptiness

T_Logic O_Custom_Grid::Empty_Row(int row) {
  if (Valid_row_Location(row) != kLogicTrue) return kLogicTrue;
  // A handler overrides the other tests, and one that leaves ok alone declares the row empty.
  if (F_empty_row_event) {
    T_Logic ok = kLogicTrue;
    F_empty_row_event(row, this, ok);
    return ok;
  }
  // Key columns decide only if at least one id names a column of the grid; otherwise the position
  // test below is used.
  if (!F_Row_Key_Col_Id.empty() && Rebuild_Key_Cols() > 0) return Empty_Key_Row(row);
  std::vector<bool> is_counter;
  for (O_Column* column : FCols) is_counter.push_back(column->Counter() == kLogicTrue);
  for (int at : Empty_Test_Positions(is_counter))
    if (get_column(at)->Empty_Cell(row) == kLogicFalse) return kLogicFalse;
  return kLogicTrue;
}

T_Logic O_Custom_Grid::Empty_Key_Row(int row) {
  // One empty key column makes the row empty. With no key columns the loop does not run and the
  // answer is false, so Build_Row_Save_Flds can call this for grids without row keys.
  Rebuild_Key_Cols();
  for (O_Column* column : FKey_Cols) {
    if (column->Ctrl_Type() == IS_COMBO_COLUMN) {
      // A zero or empty text, or one that is none of the column's keys.
      if (!Not_Zero_Text(column->Get_AsText(row))) return kLogicTrue;
      if (auto* combo = dynamic_cast<O_Combo_Column*>(column);
          combo != nullptr && combo->Get_Value_Index(GetLanguage(), combo->Get_Cell_Value(GetLanguage(), row).AsText()) < 0)
        return kLogicTrue;
    } else if (column->Empty_Cell(row) == kLogicTrue) {
      return kLogicTrue;
    }
  }
  return kLogicFalse;
}

int O_Custom_Grid::Rebuild_Key_Cols() {
  FKey_Cols.Clear();
  for (const std::string& id : Split_By_Semicolon(F_Row_Key_Col_Id))
    if (O_Column* column = get_column_by_id(id)) FKey_Cols.Add(column);
  return FKey_Cols.Col_Count();
}

// The last key column, as the latest Rebuild_Key_Cols left the list; nothing is rebuilt here.
O_Column* O_Custom_Grid::key_col() { return FKey_Cols.Get_Item(FKey_Cols.Col_Count() - 1); }

T_Logic O_Custom_Grid::Col_In_Key_Row(const std::string& col_id) const {
  return Key_Text_Names(F_Row_Key_Col_Id, col_id) ? kLogicTrue : kLogicFalse;
}

T_Logic O_Custom_Grid::Empty_Data() {
  // A grid with no rows is not "empty data" by this test; Save_Normal checks for zero rows
  // separately.
  return Row_Count() == 1 && Empty_Row(1) == kLogicTrue ? kLogicTrue : kLogicFalse;
}

// Just the last row is tested: of 5 rows with 2 and 5 blank, the answer is 4.
int O_Custom_Grid::non_empty_row_count() {
  const int count = Row_Count();
  return count > 0 && Empty_Row(count) == kLogicTrue ? count - 1 : count;
}

// ---------------------------------------------------------------------------
// Swap copy and change tests

void O_Custom_Grid::Init_Swap_Value() {
  for (O_Column* column : FCols) column->Init_Swap_Value();
  FSwap_Rows_Info.clear_data();
  FSwap_Rows_Info.Assign(FRows_Info);
}

void O_Custom_Grid::Swap() {
  for (O_Column* column : FCols) column->Swap();
  // Both lists are emptied into locals before either is refilled, so the infos change owner
  // without being copied or freed, and each side keeps its order.
  std::vector<std::unique_ptr<O_Row_Info>> current = FRows_Info.clear();
  std::vector<std::unique_ptr<O_Row_Info>> swapped = FSwap_Rows_Info.clear();
  for (auto& info : swapped) FRows_Info.append_new(std::move(info));
  for (auto& info : current) FSwap_Rows_Info.append_new(std::move(info));
}

int O_Custom_Grid::Swap_Row_Count() const {
  O_Column* last = FCols.Get_Item(FCols.Col_Count() - 1);
  return last != nullptr ? last->Swap_Cells_Count() : 0;
}

T_Logic O_Custom_Grid::Is_row_Changed(int row) {
  for (O_Column* column : FCols)
    if (column->Is_Value_Changed(row) == kLogicTrue) return kLogicTrue;
  return kLogicFalse;
}

T_Logic O_Custom_Grid::Is_swap_row_Changed(int row) {
  for (O_Column* column : FCols)
    if (column->Is_swap_Value_Changed(row) == kLogicTrue) return kLogicTrue;
  return kLogicFalse;
}

T_Logic O_Custom_Grid::Is_data_Changed() {
  for (int row = 1; row <= Row_Count(); ++row)
    if (Is_row_Changed(row) == kLogicTrue) return kLogicTrue;
  return kLogicFalse;
}

T_Logic O_Custom_Grid::Is_Value_Changed() {
  O_Column* current = FCurrent_Col >= 0 ? get_column(FCurrent_Col) : nullptr;
  return current != nullptr ? current->Is_Value_Changed(Current_Row()) : kLogicFalse;
}

void O_Custom_Grid::assign_Cells_Row_Old_Value(int row) {
  for (O_Column* column : FCols) column->assign_Old_Value_Cell(row);
}

}  // namespace vdo
