// Validating a column's cell. `Validate_Cell` (row) answers "1" or "0" in
// these steps; the key text is the grid's Row_Key_Col_Id taken whole, so a
// key of several ";"-separated columns finds no key column and the steps
// that need one do not apply:
//   1. another column of a row whose key cell is empty passes unchecked;
//   2. the cell's text is adjusted to the format;
//   3. a changed value marks the cell, the screen's data (saved columns)
//      and, for the key column with Clear_Row_On_Change, empties the later
//      cells of the row; an unchanged value with Validate_On_Change_Only
//      passes at once;
//   4. No_Duplication: a non-empty value held by another non-empty row
//      fails with -1130 (a hash lookup, not a walk over the rows);
//   5. the row's dictionary; 6. the screen's foreign-key check;
//   7. the screen's On_Valid;
//   8. an emptied key cell above a filled one fails without a message;
//   9. on success a changed value fires the cell change and the totals,
//      and becomes the old value; 10. the answer.
// Messages go through `execute_error` (shown once, in the column's language).
#include "controls/base/qt_text.h"
#include "controls/services/entry_checks.h"
#include "controls/services/screen.h"
#include "core/status.h"
#include "core/text.h"
#include "data/dict.h"
#include "grids/columns/column.h"
#include "grids/grid/custom_grid.h"

namespace vdo {

T_Logic O_Column::Validate_Cell(int row) {
  T_Logic ok = kLogicTrue;
  O_Custom_Grid* grid = FParent_Grid;
  const std::string key = grid != nullptr ? grid->Row_Key_Col_Id() : std::string();
  O_Column* key_column = grid != nullptr && !key.empty() ? grid->Cols().Get_Col(key) : nullptr;
  // 1.
  if (key_column != nullptr && ID() != key && key_column->Empty_Cell(row) == kLogicTrue) return kLogicTrue;
  // 2.
  Adjust_Cell_Text(row);
  // 3.
  if (Is_Value_Changed(row) == kLogicTrue) {
    Set_Cell_Changed(row, kLogicTrue);
    if (Saved() == kLogicTrue && Get_Parent_O_Form(this) != nullptr)
      if (O_Screen_Services* screen = Get_Parent_preForm(this)) screen->SetDataChanged(kLogicTrue);
    if (key_column != nullptr && From_QString(objectName()) == key && key_column->Clear_Row_On_Change() == kLogicTrue)
      grid->Clear_Row_From_Col(Col_Order() + 1, row);
  } else if (F_Validate_On_Change_Only == kLogicTrue) {
    return kLogicTrue;
  }
  // 4.
  if (F_No_Duplication == kLogicTrue && Empty_Cell(row) == kLogicFalse && Duplicate_value(row) == kLogicTrue)
    ok = execute_error(kErr_Duplicated_Data);
  // 5.
  if (ok == kLogicTrue)
    if (O_Dict* dict = Get_cell_Dict(row)) ok = dict->DoValidate(Get_AsText(row));
  // 6.
  if (ok == kLogicTrue && (F_Validate_Foreign == kLogicTrue || f_valid_type == cvtforiegn))
    if (O_Entry_Services* form = Get_Parent_O_Form(this))
      ok = execute_error(form->Valid_Cell_Id(this, row, kLogicFalse, &f_ctrl_flds));
  // 7.
  if (ok == kLogicTrue && FOn_Valid) FOn_Valid(this, row, ok);
  // 8.
  if (ok == kLogicTrue && Upper_Text(From_QString(objectName())) == Upper_Text(key) && Empty_Cell(row) == kLogicTrue &&
      row < Cells_Count() && Empty_Cell(row + 1) == kLogicFalse)
    ok = kLogicFalse;
  // 9.
  if (ok == kLogicTrue) {
    if (Is_Value_Changed(row) == kLogicTrue) {
      Do_Cell_Change(row);
      Calc_Total();
      if (Is_Numeric()) Do_Change_Total();
    }
    assign_Old_Value_Cell(row);
  }
  return ok;
}

T_Logic O_Column::force_Validate_Cell(int row) {
  Clear_Old_Value_Cell(row);
  return Validate_Cell(row);
}

T_Logic O_Column::Validate_all_Cells() {
  for (int row = 1; row <= Cells_Count(); ++row) {
    if (Empty_Cell(row) == kLogicTrue) continue;
    if (force_Validate_Cell(row) != kLogicTrue) return kLogicFalse;
  }
  return kLogicTrue;
}

}  // namespace vdo
