// The current cell of the grid and the windows onto it: the rows shown
// (hidden rows take no place), the scrolling columns shown beside the fixed
// ones, and the two scroll bars that follow the current cell.
//
// The current row changes in one place, `Set_Current_Row`: an inactive row
// gives the next active one; the same row only refreshes its old values;
// otherwise On_Change_Row, the row, the window following it, the columns'
// edit controls, the old and new rows repainted, the related screen
// controls, the bar, and on_select_row_event. Visible positions count from
// 1 at the top of the window, 0 being the header.
//
// The scroll bars act through the move machine (`Move`) and only on a grid
// that lies on a framework form and holds (or takes) the focus; the thumbs
// move nothing, and after every action the bars show the current cell again.
#include <QApplication>
#include <QScrollBar>

#include "controls/services/entry_checks.h"
#include "controls/services/screen.h"
#include "grids/grid/custom_grid.h"

namespace vdo {

// ---------------------------------------------------------------------------
// Tab stops

int O_Custom_Grid::First_Tab_Col() {
  for (int i = 0; i < columncount(); ++i)
    if (get_column(i)->Is_Tab_Stop() == kLogicTrue) return i;
  return 0;
}

int O_Custom_Grid::Last_Tab_Col() {
  for (int i = columncount() - 1; i >= 0; --i)
    if (get_column(i)->Is_Tab_Stop() == kLogicTrue) return i;
  return -1;
}

int O_Custom_Grid::Next_Tab_Col(int col) {
  const int n = columncount();
  for (int k = 1; k <= n; ++k) {
    const int i = (col + k) % n;
    if (i >= 0 && get_column(i)->Is_Tab_Stop() == kLogicTrue) return i;
  }
  return -1;
}

int O_Custom_Grid::Prev_Tab_Col(int col) {
  const int n = columncount();
  for (int k = 1; k <= n; ++k) {
    const int i = ((col - k) % n + n) % n;
    if (get_column(i)->Is_Tab_Stop() == kLogicTrue) return i;
  }
  return -1;
}

// ---------------------------------------------------------------------------
// The current cell

int O_Custom_Grid::Next_Active_Row(int row) const {
  for (int r = row + 1; r <= Row_Count(); ++r)
    if (Get_Active_Row(r) == kLogicTrue) return r;
  return -1;
}

void O_Custom_Grid::Set_Current_Row(int row) {
  // 1, 2.
  if (Valid_row_Location(row) != kLogicTrue) return;
  if (Get_Active_Row(row) == kLogicFalse) {
    row = Next_Active_Row(row);
    if (row < 1) return;
  }
  // 3.
  if (row == FCurrent_Row) {
    assign_Cells_Row_Old_Value(row);
    return;
  }
  // 4.
  if (F_On_Change_Row) F_On_Change_Row(FCurrent_Row, row, this);
  const int old = FCurrent_Row;
  FCurrent_Row = row;
  // 5.
  const int last = Calc_Last_Visible_Row();
  if (row > last)
    SetFirst_Visible_Row(FFirst_Visible_Row + (row - last));
  else if (row < FFirst_Visible_Row)
    SetFirst_Visible_Row(row);
  // 6.
  if (Row_Is_Hidden(row) != kLogicTrue)
    for (O_Column* column : FCols) column->Copy_Value_From_Cell2Control(row);
  assign_Cells_Row_Old_Value(row);
  // 7.
  Paint_Row(old);
  Paint_Row(row);
  Display_Related_Form_Controls(row);
  if (f_vbar != nullptr && f_vbar->minimum() > 0) f_vbar->setValue(f_vbar->minimum() + row - 1);
  // 8.
  Do_on_select_row(row);
}

void O_Custom_Grid::Set_Current_Col(int col) {
  if (col < 0 || col >= columncount() || col == FCurrent_Col) return;
  if (F_On_Change_Col) F_On_Change_Col(Col_Id_By_Index(FCurrent_Col), Col_Id_By_Index(col), this);
  FCurrent_Col = col;
  Paint_Row(FCurrent_Row);
  if (Col_Is_Shown(col) != kLogicTrue) FPaint_Grid_Flag = kLogicTrue;
  Adjust_Horizontal_ScrollBar();
}

T_Logic O_Custom_Grid::Col_Is_Shown(int col) const {
  if (col >= FFirst_Visible_Col && col <= FLast_Visible_Col) return kLogicTrue;
  return col >= 0 && col < Fixed_Col_Count() ? kLogicTrue : kLogicFalse;
}

void O_Custom_Grid::Go_To_Location(int col, int row) {
  if (col < 0 || Valid_row_Location(row) != kLogicTrue) return;
  // The editing code moves column and row together through this hook.
  Set_Current_Col(col);
  if (row == FCurrent_Row && Get_Active_Row(row) == kLogicTrue) return;
  const int old = FCurrent_Row;
  Set_Current_Row(row);
  Paint_Row(old);
  Paint_Row(FCurrent_Row);
}

T_Logic O_Custom_Grid::Go_To_next_Location(int col, int row) {
  (void)col;
  const int next = get_editable_row(row, 1);
  if (next < 1) return kLogicFalse;
  Go_To_Location(FCurrent_Col, next);
  return kLogicTrue;
}

T_Logic O_Custom_Grid::Go_To_prev_Location(int col, int row) {
  (void)col;
  const int prev = get_editable_row(row, -1);
  if (prev < 1) return kLogicFalse;
  Go_To_Location(FCurrent_Col, prev);
  return kLogicTrue;
}

// ---------------------------------------------------------------------------
// The vertical window

int O_Custom_Grid::Get_hidden_rows_count(int from, int to) const {
  int n = 0;
  for (int r = std::max(from, 1); r <= std::min(to, Row_Count()); ++r) n += Row_Is_Hidden(r) == kLogicTrue;
  return n;
}

int O_Custom_Grid::Visible_Row_Order(int row) const {
  if (row < FFirst_Visible_Row) return 1;
  return row - FFirst_Visible_Row - Get_hidden_rows_count(FFirst_Visible_Row, row) + 1;
}

int O_Custom_Grid::Data_Row_Of_Visible(int p) const {
  int shown = 0;
  for (int r = FFirst_Visible_Row;; ++r) {
    if (r > Row_Count() || Row_Is_Hidden(r) != kLogicTrue) ++shown;
    if (shown >= p) return r;
  }
}

int O_Custom_Grid::height_in_rows_with_hidden() const {
  return Data_Row_Of_Visible(FHeight_In_Rows) - FFirst_Visible_Row + 1;
}

int O_Custom_Grid::Visible_Row_After(int row, int n) const {
  if (n <= 0 && Row_Is_Hidden(row) != kLogicTrue) return row;
  int last = row, count = 0;
  for (int r = row + 1; r <= Row_Count(); ++r) {
    if (Row_Is_Hidden(r) == kLogicTrue) continue;
    last = r;
    if (++count >= n) return r;
  }
  return last;
}

int O_Custom_Grid::Visible_Row_Before(int row, int n) const {
  if (n <= 0 && Row_Is_Hidden(row) != kLogicTrue) return row;
  int last = row, count = 0;
  for (int r = row - 1; r >= 1; --r) {
    if (Row_Is_Hidden(r) == kLogicTrue) continue;
    last = r;
    if (++count >= n) return r;
  }
  return last;
}

void O_Custom_Grid::SetFirst_Visible_Row(int v) {
  if (v == FFirst_Visible_Row) return;
  FFirst_Visible_Row = v;
  FLast_Visible_Row = std::min(Visible_Row_After(v, FHeight_In_Rows - 1), std::max(Row_Count(), 1));
  FPaint_Data_Flag = kLogicTrue;
  update(Data_Rect());
}

void O_Custom_Grid::Set_Last_Visible_Row(int v) {
  if (v == FLast_Visible_Row) return;
  FLast_Visible_Row = v;
  FFirst_Visible_Row = Visible_Row_Before(v, FHeight_In_Rows - 1);
  FPaint_Data_Flag = kLogicTrue;
}

// ---------------------------------------------------------------------------
// The horizontal window

int O_Custom_Grid::First_Scroll_Col() const {
  for (int i = std::max(Fixed_Col_Count(), 0); i < columncount(); ++i)
    if (get_column(i)->Is_Hidden() != kLogicTrue) return i;
  return 0;
}

void O_Custom_Grid::Set_First_Visible_Col(int index) {
  if (F_Grid_Scroll_Horizontal != kLogicTrue) return;
  if (columncount() > 0 && index >= Fixed_Col_Count()) {
    FFirst_Visible_Col = index;
    FLast_Visible_Col = Layout_Columns_Forward();
    if (index == 0) FMin_Last_Visible_Col = FLast_Visible_Col;
  }
  FPaint_Grid_Flag = kLogicTrue;
}

void O_Custom_Grid::Set_Last_Visible_Col(int index) {
  if (F_Grid_Scroll_Horizontal != kLogicTrue || columncount() == 0) return;
  FLast_Visible_Col = std::min(std::max(index, FMin_Last_Visible_Col), columncount() - 1);
  FFirst_Visible_Col = Layout_Columns_Backward();
  FPaint_Grid_Flag = kLogicTrue;
}

// ---------------------------------------------------------------------------
// Scroll bars

namespace {

// 1 .. n for two items or more, 1 .. 2 for one, 0 .. 1 for none.
void set_range(QScrollBar* bar, int n) {
  if (n >= 2)
    bar->setRange(1, n);
  else if (n == 1)
    bar->setRange(1, 2);
  else
    bar->setRange(0, 1);
}

}  // namespace

void O_Custom_Grid::Set_Scroll_Ranges() {
  if (f_vbar == nullptr) return;
  int shown = 0;
  for (O_Column* column : FCols) shown += column->Is_Hidden() != kLogicTrue;
  set_range(f_hbar, shown);
  set_range(f_vbar, Row_Count());
  f_vbar->setPageStep(std::max(1, FHeight_In_Rows));
}

void O_Custom_Grid::Adjust_ScrollIng() {
  if (f_vbar == nullptr) return;
  Set_Scroll_Ranges();
  if (f_vbar->minimum() > 0) f_vbar->setValue(f_vbar->minimum() + FCurrent_Row - 1);
  Adjust_Horizontal_ScrollBar();
}

void O_Custom_Grid::Adjust_Horizontal_ScrollBar() {
  if (f_hbar == nullptr || f_hbar->minimum() <= 0) return;
  f_hbar->setValue(Direction() != 0 ? f_hbar->minimum() + FCurrent_Col : f_hbar->maximum() - FCurrent_Col);
}

bool O_Custom_Grid::Holds_Focus() const {
  QWidget* form = Get_Parent_Form(const_cast<O_Custom_Grid*>(this));
  QWidget* focused = form != nullptr ? form->focusWidget() : QApplication::focusWidget();
  return focused != nullptr && (focused == this || isAncestorOf(focused));
}

bool O_Custom_Grid::Take_Focus() {
  if (!Holds_Focus()) setFocus(Qt::MouseFocusReason);
  return Holds_Focus();
}

void O_Custom_Grid::Scroll_Bar_Action(bool vertical, int action) {
  if (Get_Parent_O_Form(this) == nullptr) return;
  T_Key_Action move = kaNon;
  const bool ltr = Direction() != 0;
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
      move = vertical ? kaUP : (ltr ? kaPREV : kaNEXT);
      break;
    case QAbstractSlider::SliderSingleStepAdd:
      move = vertical ? kaDOWN : (ltr ? kaNEXT : kaPREV);
      break;
    case QAbstractSlider::SliderPageStepSub:
      move = vertical ? kaPGUP : (ltr ? kaPREV : kaNEXT);
      break;
    case QAbstractSlider::SliderPageStepAdd:
      move = vertical ? kaPGDN : (ltr ? kaNEXT : kaPREV);
      break;
    case QAbstractSlider::SliderToMinimum:
      if (!vertical) move = ltr ? kaPREV : kaNEXT;
      break;
    case QAbstractSlider::SliderToMaximum:
      if (!vertical) move = ltr ? kaNEXT : kaPREV;
      break;
    default:  // the thumbs move nothing
      break;
  }
  if (move != kaNon && Take_Focus()) Move(move);
  // The bar shows the current cell, not its own step.
  QScrollBar* bar = vertical ? f_vbar : f_hbar;
  Adjust_ScrollIng();
  if (action != QAbstractSlider::SliderMove) bar->setSliderPosition(bar->value());
}

}  // namespace vdo
