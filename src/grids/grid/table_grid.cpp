// The table-bound grid's movement (grids/grid/table_grid.h).
#include "grids/grid/table_grid.h"

namespace vdo {

namespace {

// Runs a step that only has to take the cursor off a row: the grid is not
// left for it.
template <class F>
void keeping_inside(T_Logic& in_grid, T_Logic& hit_top, F step) {
  // The step writes to these flags through the members the references name, so copies are taken
  // before it runs and put back after. `FHit_Bottom` is not kept.
  const T_Logic in = in_grid, top = hit_top;
  step();
  in_grid = in, hit_top = top;
}

}  // namespace

O_Grid::O_Grid(QWidget* parent) : O_Custom_Grid(parent) {
  Init_Ctrl_Type();
  FAppend = kLogicTrue;
  Build_Popup_Menu();
}

// ---------------------------------------------------------------------------
// Tab stops

T_Logic O_Grid::Cell_Is_Tab_Stop(int col) {
  // The question is put to the cell in the current row, not to the column as a whole, so the tab
  // stops found below can change when the row changes.
  O_Column* column = get_column(col);
  return column != nullptr ? column->Is_Cell_Tab_Stop(Current_Row()) : kLogicFalse;
}

int O_Grid::First_Tab_Col() {
  for (int i = 0; i < columncount(); ++i)
    if (Cell_Is_Tab_Stop(i) == kLogicTrue) return i;
  return -1;
}

int O_Grid::Last_Tab_Col() {
  for (int i = columncount() - 1; i >= 0; --i)
    if (Cell_Is_Tab_Stop(i) == kLogicTrue) return i;
  return -1;
}

// Searches right of `col`, then wraps from column 0 up to `col` itself, so a lone tab stop is its
// own successor. With stops at 0 and 2 of four columns, 2 tries 3 and then gives 0. The answer is
// -1 when there is no stop in the row.
int O_Grid::Next_Tab_Col(int col) {
  for (int i = col + 1; i < columncount(); ++i)
    if (Cell_Is_Tab_Stop(i) == kLogicTrue) return i;
  for (int i = 0; i <= col && i < columncount(); ++i)
    if (Cell_Is_Tab_Stop(i) == kLogicTrue) return i;
  return -1;
}

int O_Grid::Prev_Tab_Col(int col) {
  // The minimum keeps a `col` beyond the end in range: with four columns, 9 starts the search at
  // 3.
  for (int i = std::min(col, columncount()) - 1; i >= 0; --i)
    if (Cell_Is_Tab_Stop(i) == kLogicTrue) return i;
  for (int i = columncount() - 1; i >= col && i >= 0; --i)
    if (Cell_Is_Tab_Stop(i) == kLogicTrue) return i;
  return -1;
}

int O_Grid::First_Row() {
  for (int row = 1; row <= Row_Count(); ++row)
    if (Row_Can_Stopped(row) == kLogicTrue && Row_Is_Hidden(row) != kLogicTrue) return row;
  // One past the end means that no row qualifies; the paging methods pass the result through
  // `Valid_row_Location` before using it.
  return Row_Count() + 1;
}

// ---------------------------------------------------------------------------
// Row steps

int O_Grid::Last_Step_Row() const {
  const int n = Row_Count();
  // Gives the last row if it is shown, otherwise the one before it: with row 5 of 5 hidden the
  // answer is 4. Starting from `n - 1` lets row `n` itself be counted.
  return n >= 2 ? Visible_Row_After(n - 1, 1) : n;
}

void O_Grid::Follow_Current_Row_Down() {
  if (FCurrent_Row <= FLast_Visible_Row) return;
  const int hidden = Get_hidden_rows_count(FFirst_Visible_Row, FCurrent_Row);
  // The new top leaves the current row at the bottom of the window. With no hidden rows, a height
  // of 5 and a top of 1, row 6 gives 6 - 0 - 5 = 1, and the next shown row, 2, becomes the top:
  // rows 2 to 6.
  if (FCurrent_Row - FFirst_Visible_Row - hidden >= FHeight_In_Rows)
    SetFirst_Visible_Row(Visible_Row_After(FCurrent_Row - hidden - FHeight_In_Rows, 1));
}

// Above the last step row, looks for the next row that can be stopped on and appends one if there
// is none; on the last step row, appends below a filled row. Where appending is not possible it
// sets `FHit_Bottom` and clears `FIn_Grid`, or returns false if `Can_Append_Row` refuses.
T_Logic O_Grid::Move_Down_Step() {
  FHit_Bottom = kLogicFalse;
  const int last = Last_Step_Row();
  const int current = Current_Row();
  T_Logic answer = kLogicTrue;
  if (current < last) {
    int found = -1;
    for (int row = current + 1; row <= last && found < 0; ++row)
      if (Row_Can_Stopped(row) == kLogicTrue) found = row;
    if (found < 0) {
      if (FAppend == kLogicTrue) {
        if (Can_Append_Row() != kLogicTrue) return kLogicFalse;
        found = Add_Empty_Row();
        FPaint_Data_Flag = kLogicTrue;
      } else {
        FHit_Bottom = kLogicTrue;
        FIn_Grid = kLogicFalse;
      }
    }
    // The row found may be hidden, as the search does not ask for that. Counting from `found - 1`
    // keeps a shown row and slides from a hidden one to the next shown: 4 stays 4, or becomes 5
    // when 4 is hidden.
    if (found > 0) Set_Current_Row(Visible_Row_After(found - 1, 1));
  } else if (Empty_Row(current) != kLogicTrue && FAppend == kLogicTrue) {
    // A limit of 0 or 1 does not count as a limit here. With a limit of 10, the step down from row
    // 10 is refused.
    if (F_Max_Entry_Lines > 1 && last == F_Max_Entry_Lines) {
      // The grid is full.
      FHit_Bottom = kLogicTrue;
      FIn_Grid = kLogicFalse;
      return kLogicFalse;
    }
    if (Can_Append_Row() != kLogicTrue) {
      if (last == current) Go_Out();
      return kLogicFalse;
    }
    const int row = Add_Empty_Row();
    FPaint_Data_Flag = kLogicTrue;
    Set_Current_Row(row);
  } else {
    // Reached when the last row is still empty or rows are not appended, so no second empty row is
    // added under an empty one.
    FHit_Bottom = kLogicTrue;
    FIn_Grid = kLogicFalse;
    answer = kLogicFalse;
  }
  Follow_Current_Row_Down();
  return answer;
}

T_Logic O_Grid::Move_Up_Step() {
  FHit_Top = kLogicFalse;
  FIn_Grid = kLogicTrue;
  const int current = Current_Row();
  if (current == First_Row()) {
    // Rows above the first stop cannot take the cursor, so the window alone moves up to show them:
    // with the cursor and the top both on row 3, the top becomes 2.
    if (current > 1 && FFirst_Visible_Row > 1) SetFirst_Visible_Row(FFirst_Visible_Row - 1);
    FHit_Top = kLogicTrue;
    FIn_Grid = kLogicFalse;
    Flush_Paint();
    return kLogicFalse;
  }
  for (int row = current - 1; row >= 1; --row) {
    if (Row_Can_Stopped(row) != kLogicTrue) continue;
    Set_Current_Row(row);
    if (row < FFirst_Visible_Row) SetFirst_Visible_Row(row);
    Flush_Paint();
    return kLogicTrue;
  }
  return kLogicFalse;
}

// ---------------------------------------------------------------------------
// Column steps

T_Logic O_Grid::Move_Next() {
  const int next = Next_Tab_Col(FCurrent_Col);
  const int end = Last_Tab_Col();
  if (next < 0) return kLogicTrue;
  if (FCurrent_Col != end) {
    Set_Current_Col(next);
    O_Column* column = get_column(next);
    // A last column that is only partly displayed also counts as out of view and is brought in
    // fully.
    if (next > FLast_Visible_Col || (next == FLast_Visible_Col && column->Full_Displayed() != kLogicTrue))
      Set_Last_Visible_Col(next);
  } else if (Move_Down_Step() == kLogicTrue) {
    // Asked again after the row step because the tab stops depend on the current row; `next` was
    // found for the old row and serves only as a fallback.
    const int first = First_Tab_Col();
    Set_Current_Col(first >= 0 ? first : next);
    // The step down can slide from a hidden row to a shown one that cannot be stopped on, so the
    // move carries on from there.
    if (Row_Can_Stopped(FCurrent_Row) != kLogicTrue) Move_Next();
    Set_First_Visible_Col(First_Scroll_Col());
  }
  return kLogicTrue;
}

T_Logic O_Grid::Move_Prev() {
  const int prev = Prev_Tab_Col(FCurrent_Col);
  const int first = First_Tab_Col();
  if (prev < 0) return kLogicTrue;
  if (FCurrent_Col != first) {
    Set_Current_Col(prev);
    // Fixed columns are shown wherever the window stands, so only a scrolling column moves it.
    if (prev < FFirst_Visible_Col && prev >= Fixed_Col_Count()) Set_First_Visible_Col(prev);
  } else if (Move_Up_Step() == kLogicTrue) {
    const int last = Last_Tab_Col();
    Set_Current_Col(last >= 0 ? last : prev);
    if (Row_Can_Stopped(FCurrent_Row) != kLogicTrue) Move_Prev();
    Set_Last_Visible_Col(FCurrent_Col);
  }
  return kLogicTrue;
}

// ---------------------------------------------------------------------------
// Paging, top and bottom, home and end

T_Logic O_Grid::Move_PgUp() {
  if (FFirst_Visible_Row <= 1) {
    const int row = First_Row();
    if (Valid_row_Location(row) == kLogicTrue && PreValid_Cell(Current_Col_Id(), row) == kLogicTrue)
      Set_Current_Row(row);
  } else {
    // The cursor's place on the screen is taken before the window moves and turned back into a row
    // afterwards. With a height of 10, a top of 11 and the cursor on 13, the place is 3; the top
    // becomes 1 and the cursor goes to row 3.
    const int position = Visible_Row_Order(Current_Row());
    SetFirst_Visible_Row(std::max(1, Visible_Row_Before(FFirst_Visible_Row, FHeight_In_Rows)));
    const int row = Data_Row_Of_Visible(position);
    Set_Current_Row(Valid_row_Location(row) == kLogicTrue ? row : First_Row());
  }
  Flush_Paint();
  return kLogicTrue;
}

T_Logic O_Grid::Move_PgDn() {
  if (FLast_Visible_Row < Row_Count()) {
    const int position = Visible_Row_Order(Current_Row());
    SetFirst_Visible_Row(Visible_Row_After(FFirst_Visible_Row, FHeight_In_Rows));
    // `Data_Row_Of_Visible` counts places below the last row too, hence the minimum. With 25 rows,
    // a height of 10, a top of 11 and the cursor on 18, the place is 8; from the new top 21 that
    // is row 28, cut to 25.
    Set_Current_Row(std::min(Data_Row_Of_Visible(position), Row_Count()));
    Flush_Paint();
  } else {
    Set_Current_Row(std::min(FLast_Visible_Row, Row_Count()));
  }
  return kLogicTrue;
}

T_Logic O_Grid::Move_Top() {
  const int row = First_Row();
  if (Valid_row_Location(row) == kLogicTrue) {
    Set_Current_Row(row);
    // `Set_Current_Row` scrolls only for a row outside the window, and not at all for the row it
    // is already on, so the top is set explicitly.
    SetFirst_Visible_Row(row);
  }
  Flush_Paint();
  return kLogicTrue;
}

T_Logic O_Grid::Move_Bottom() {
  // A count of 0 gives the last row itself if shown, otherwise the nearest shown row above: 8 when
  // rows 9 and 10 of 10 are hidden.
  const int row = Visible_Row_Before(Row_Count(), 0);
  if (Valid_row_Location(row) == kLogicTrue) {
    Set_Current_Row(row);
    if (row > FLast_Visible_Row) Set_Last_Visible_Row(row);
  }
  Flush_Paint();
  return kLogicTrue;
}

void O_Grid::Move_Home() {
  Set_First_Visible_Col(First_Scroll_Col());
  Set_Current_Col(First_Tab_Col());
  Flush_Paint();
}

void O_Grid::Move_End() {
  // Without a tab stop this is -1: `Set_Last_Visible_Col` raises it to `FMin_Last_Visible_Col`,
  // and `Set_Current_Col` ignores it.
  const int last = Last_Tab_Col();
  Set_Last_Visible_Col(last);
  Set_Current_Col(last);
  Flush_Paint();
}

// ---------------------------------------------------------------------------
// Going to a cell

void O_Grid::Go_To_Location(int col, int row) {
  const bool non_stop = GetCtrl_Mode() == CONTROL_IS_DISPLAYED_NON_STOP;
  // 1, 2.
  if (non_stop) O_Custom_Grid::Go_To_Location(col, row);
  if (Has_Active_Row() != kLogicTrue) return;
  // 3.
  if (col >= columncount()) col = 0, ++row;
  if (row > Row_Count()) {
    // A place below the last row asks for a new one, which is refused while the last row is still
    // empty.
    if (Row_Count() < 1 || Empty_Row(Row_Count()) == kLogicTrue || FAppend != kLogicTrue) return;
    row = Add_Empty_Row();
    if (row < Row_Count() || Valid_row_Location(row) != kLogicTrue) return;
  }
  // 4.
  if (!non_stop) {
    if (Get_Active_Row(row) != kLogicTrue) {
      Go_To_next_Location(col, row);
      return;
    }
    // Tries the cells to the right in turn; past the last column, step 3 carries on in the next
    // row. With four columns, (3, 2) leads to (4, 2), which becomes (0, 3).
    if (Cell_Can_Stopped(col, row) != kLogicTrue) {
      if (col >= 0) Go_To_Location(col + 1, row);
      return;
    }
  }
  // 5.
  if (FIn_Grid == kLogicTrue && col == FCurrent_Col && row == FCurrent_Row) {
    After_Move();
    return;
  }
  // 6.
  if (col < 0 || col >= columncount() || Valid_row_Location(row) != kLogicTrue) return;
  if (!non_stop) {
    if (get_column(col)->Is_Cell_Tab_Stop(row) != kLogicTrue) return;
    FIn_Grid = kLogicTrue;
    // The cell being left is checked before the one being entered. If either refuses, the cursor
    // stays where it was, but `FIn_Grid` is already set.
    if (Valid_Current_Cell() != kLogicTrue) return;
    if (PreValid_Cell(Col_Id_By_Index(col), row) != kLogicTrue) return;
  }
  Go_To_Row(col, row);
  // 7.
  Display_Related_Form_Controls(FCurrent_Row);
}

void O_Grid::Go_To_Row(int col, int row) {
  Set_Current_Col(col);
  Set_Current_Row(row);
  // An inactive last row has no active row after it, so `Set_Current_Row` did nothing. A row is
  // appended and the move starts again there; `added > row` ends the recursion if none was added.
  if (Get_Active_Row(row) == kLogicFalse && row == Row_Count()) {
    const int added = Add_Empty_Row();
    if (added > row) return Go_To_Row(col, added);
  }
  if (row < FFirst_Visible_Row)
    SetFirst_Visible_Row(row);
  else if (row > Calc_Last_Visible_Row())
    Set_Last_Visible_Row(row);
  if (Col_Is_Shown(col) != kLogicTrue) {
    if (col < FFirst_Visible_Col)
      Set_First_Visible_Col(col);
    else
      Set_Last_Visible_Col(col);
  }
  Flush_Paint();
  After_Move();
  Display_Related_Form_Controls(row);
}

void O_Grid::After_Move() {
  if (O_Column* column = get_column(FCurrent_Col)) column->Set_Col_Focused();
}

// ---------------------------------------------------------------------------
// One line or several

void O_Grid::Switch_Grid_Line_No() {
  const int old = F_Max_Lines;
  // The columns re-sort as their lines change: walk a copy of the list.
  const std::vector<O_Column*> columns(FCols.begin(), FCols.end());
  if (F_Max_Lines == 1) {
    if (F_Org_Max_Lines <= 1) return;
    F_Max_Lines = F_Org_Max_Lines;
    for (O_Column* column : columns) column->SetLine_No(column->Org_Line_No()), column->SetOrder(column->Org_Order());
  } else {
    for (O_Column* column : columns)
      if (Is_Ctrl_Mode_Hidden(column->GetCtrl_Mode()) != kLogicTrue) column->SetLine_No(1);
    F_Max_Lines = 1;
  }
  const int k = FFooter_Draw == kLogicTrue ? 2 : 1;
  // The header, and the footer if drawn, take as many lines as a row, so `k` is added before
  // scaling and removed after. Eight rows of three lines with a header become (8 + 1) * 3 / 1 - 1
  // = 26 rows of one line, and (26 + 1) * 1 / 3 - 1 gives 8 again.
  FHeight_In_Rows = (FHeight_In_Rows + k) * old / F_Max_Lines - k;
  const int col = FCurrent_Col, row = FCurrent_Row;
  Adjust_Grid();
  Go_To_Location(col, row);
}

// ---------------------------------------------------------------------------
// Marks and deletes

void O_Grid::Mark_Row(int row) {
  if (O_Row_Info* info = Row(row)) info->Setmarked(kLogicTrue), Paint_Row(row);
}

void O_Grid::unMark_Row(int row) {
  if (O_Row_Info* info = Row(row)) info->Setmarked(kLogicFalse), Paint_Row(row);
}

int O_Grid::Is_Row_Marked(int row) {
  O_Row_Info* info = Row(row);
  // Answers with the row number rather than a flag; a row not marked here is left to the base
  // class.
  return info != nullptr && info->marked() == kLogicTrue ? row : O_Custom_Grid::Is_Row_Marked(row);
}

void O_Grid::Delete_Row(int row) {
  if (Valid_row_Location(row) != kLogicTrue || Delete_Row_Allowed() != kLogicTrue) return;
  if (Row_Count() == 1) {
    if (FLast_Visible_Row < Row_Count()) FPaint_Data_Flag = kLogicTrue;
  } else if (row == Row_Count()) {
    // The cursor leaves the last row before that row goes. The step may report the top of the grid
    // as hit, which must not count as leaving it.
    keeping_inside(FIn_Grid, FHit_Top, [this] { Move_Up_Step(); });
  }
  O_Custom_Grid::Delete_Row(row);
}

void O_Grid::Force_Delete_Row(int row) {
  // Unlike `Delete_Row`, this does not ask `Delete_Row_Allowed`, and it steps up only when the
  // cursor is on the last row being deleted.
  if (Valid_row_Location(row) != kLogicTrue) return;
  if (Row_Count() == 1) {
    if (FLast_Visible_Row < Row_Count()) FPaint_Data_Flag = kLogicTrue;
  } else if (row == Row_Count() && row == FCurrent_Row) {
    keeping_inside(FIn_Grid, FHit_Top, [this] { Move_Up_Step(); });
  }
  O_Custom_Grid::Force_Delete_Row(row);
}

void O_Grid::Do_After_Delete_Row() {
  if (F_After_Delete_Row) F_After_Delete_Row(this);
}

}  // namespace vdo
