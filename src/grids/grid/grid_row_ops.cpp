// The user's row operations: inserting, deleting, clearing the grid and
// removing empty rows, with the screen's vetoes and the two questions.
// Refusing a question or a veto leaves grid and data unchanged. Appending
// and inserting stop silently at Max_Entry_Lines (above 1).
#include "core/session_info.h"
#include "grids/grid/custom_grid.h"
#include "session/message_boxes.h"

namespace vdo {

namespace {

// The answer starts as true, so an event without a handler means consent; a handler refuses by
// changing ok.
T_Logic Ask(const T_Row_Event& event, int row, O_Custom_Grid* grid) {
  T_Logic ok = kLogicTrue;
  if (event) event(row, grid, ok);
  return ok;
}

}  // namespace

// Returns a row number in every case, so the result alone does not tell whether a row was
// inserted.
int O_Custom_Grid::Insert_Empty_Row(int row) {
  // A limit of 1 or less means no limit here. With a limit of 10 and ten rows, nothing is
  // inserted.
  if (F_Max_Entry_Lines > 1 && F_Max_Entry_Lines == Row_Count()) return row;
  // A blank row just above is reused: inserting at 5 while row 4 is empty returns 4.
  if (row > 1 && Empty_Row(row - 1) == kLogicTrue) return row - 1;
  if (Row_Count() > row + 1 && Empty_Row(row + 1) == kLogicTrue) return row;
  if (Ask(F_On_Insert_Row, row, this) != kLogicTrue) return row;
  return force_Insert_Empty_Row(row);
}

// Asks no handler and checks no limit; a row outside the grid becomes an append.
int O_Custom_Grid::force_Insert_Empty_Row(int row) {
  if (Valid_row_Location(row) != kLogicTrue) return Add_Empty_Row();
  for (O_Column* column : FCols) column->Insert_Empty_Cell(row);
  // Rows count from 1 but this list from 0, so row 3 goes in at index 2. Cells and row records
  // must be inserted together, or later rows would pair with the wrong record.
  FRows_Info.insert_new(row - 1, std::make_unique<O_Row_Info>());
  Adjust_ScrollIng();
  FPaint_Data_Flag = kLogicTrue;
  return row;
}

T_Logic O_Custom_Grid::Can_Append_Row() {
  if (FAppend != kLogicTrue) return FAppend;
  // The handler gets the number of the present last row, not of the row to come.
  return Ask(F_On_Append_Row, Row_Count(), this);
}

void O_Custom_Grid::Insert_Current_Row_By_Key() {
  if (Empty_Data() == kLogicTrue) return;
  if (Valid_Current_Cell() != kLogicTrue) return;
  if (Ask(F_On_Insert_Row, Current_Row(), this) != kLogicTrue) return;
  if (FAppend == kLogicFalse) return;
  Insert_Empty_Row(Current_Row());
  FPaint_Data_Flag = kLogicTrue;
  Go_To_Location(FCurrent_Col, Current_Row());
  Flush_Paint();
}

void O_Custom_Grid::Insert_Current_Row(O_PreControl* sender) {
  (void)sender;
  Insert_Current_Row_By_Key();
  // Serves flags still pending when the call above returned early; after a full run they are
  // already cleared.
  Flush_Paint();
}

T_Logic O_Custom_Grid::Delete_Row_Allowed() const {
  // The grid's own item is "_GRID_DELETE_ROW"; a screen may add "DELETE_ROW".
  if (Popup_Item_Allowed("_GRID_DELETE_ROW") != kLogicTrue) return kLogicFalse;
  return Popup_Item_Allowed("DELETE_ROW");
}

void O_Custom_Grid::Delete_Current_Row_By_Key() {
  if (Delete_Row_Allowed() != kLogicTrue || Empty_Data() == kLogicTrue || FAppend == kLogicFalse) return;
  const int row = Current_Row();
  // The handler is asked before the user, so a vetoed deletion never shows the question.
  if (Ask(F_Before_Delete_Row, row, this) != kLogicTrue) return;
  if (Confirm_Caption_Message(GetLanguage(), "S_CONFIRM_DEL", "هل أنت متأكد   ?", "Are You Sure ?") != kLogicTrue)
    return;
  Delete_Row(row);
  FPaint_Data_Flag = kLogicTrue;
  // Deleting row 7 of 7 leaves six rows, and the minimum moves the cursor to row 6.
  Go_To_Row(FCurrent_Col, std::min(row, Row_Count()));
  Flush_Paint();
}

void O_Custom_Grid::Delete_Current_Row(O_PreControl* sender) {
  (void)sender;
  Delete_Current_Row_By_Key();
  Flush_Paint();
}

// The veto and the follow-up belong to this path only; bulk removal calls Force_Delete_Row
// directly and skips both.
void O_Custom_Grid::Delete_Row(int row) {
  if (Ask(F_On_Delete_Row, row, this) != kLogicTrue) return;
  Force_Delete_Row(row);
  Do_After_Delete_Row();
}

void O_Custom_Grid::Force_Delete_Row(int row) {
  if (Valid_row_Location(row) != kLogicTrue) return;
  O_Row_Info* info = Get_Row_Info(row);
  // Read before Delete_Row_Info removes the record, since the columns and the row list must get
  // the same value.
  const T_Logic exist = info != nullptr ? info->Exist() : kLogicFalse;
  for (O_Column* column : FCols) {
    column->Delete_Cell(row, exist);
    Paint_Cell(column, row);
  }
  Delete_Row_Info(row, exist);
  // Keeps the grid from being left without a row to type in.
  if (Row_Count() == 0 || (row > 1 && Get_Active_Row(row - 1) == kLogicFalse)) Add_Empty_Row();
  if (row <= FLast_Visible_Row + 1) FPaint_Data_Flag = kLogicTrue;
  if (Is_Active_Control() == kLogicTrue && row == FCurrent_Row) {
    PreValid_Cell(Current_Col_Id(), Current_Row());
    Go_To_Location(FCurrent_Col, Current_Row());
  }
  Flush_Paint();
}

void O_Custom_Grid::Delete_Rows_data() {
  const int count = Row_Count();
  // The count is taken once and walked downwards, so the empty row that Force_Delete_Row may add
  // does not prolong the loop.
  for (int row = count; row >= 1; --row) Force_Delete_Row(row);
  if (Is_Active_Control() == kLogicTrue) Go_To_Row(First_Tab_Col(), Row_Count());
}

void O_Custom_Grid::Delete_grid_data() {
  T_Logic ok = kLogicTrue;
  // One veto covers the whole clearing; the rows are not asked about singly.
  if (F_Before_Clear_Data) F_Before_Clear_Data(this, ok);
  if (ok == kLogicTrue) Delete_Rows_data();
}

void O_Custom_Grid::Do_Clear_Grid(O_PreControl* sender) {
  (void)sender;
  if (Empty_Data() == kLogicTrue) return;
  if (Confirm_Caption_Message(GetLanguage(), "S_CONFIRM_DEL_GRID", "هل تريد مسح بيانات الجدول ؟",
                              "Do you want to remove Grid Data ?") != kLogicTrue)
    return;
  Delete_grid_data();
  Go_To_Location(FFirst_Visible_Col, FFirst_Visible_Row);
}

void O_Custom_Grid::Clear_grid_data(O_PreControl* sender) { Do_Clear_Grid(sender); }

void O_Custom_Grid::Remove_Empty_Rows() {
  // Going from the bottom up, a deletion shifts only rows already checked.
  for (int row = Row_Count(); row >= 1; --row)
    if (Empty_Row(row) == kLogicTrue) Force_Delete_Row(row);
}

}  // namespace vdo
