// The grid under the mouse: which header or cell a point falls on, clicks
// (the current check cell toggles, any other stoppable cell becomes
// current), double clicks on headers and rows, sizing a column by its
// header's edge with the split cursor, and the cell hints as tool tips.
//
// Only a grid on a framework form acts on a press; it takes the focus
// first. A press on the header's sizing edge (left to right the last pixel
// of the header, right to left its second) starts sizing; the release
// gives the column its new width.
#include <QMouseEvent>

#include "controls/services/entry_checks.h"
#include "grids/grid/custom_grid.h"

namespace vdo {

O_Column* O_Custom_Grid::Header_Col_At(int x, int y) const {
  const O_Grid_Geometry g = Grid_Geometry();
  for (int i = 0; i < columncount(); ++i) {
    O_Column* column = get_column(i);
    if (column->Is_Hidden() == kLogicTrue || Col_Is_Shown(i) != kLogicTrue) continue;
    const Grid_Rect r = g.Header_Rect(i);
    if (x >= r.left && x <= r.right && y >= r.top && y < r.bottom) return column;
  }
  return nullptr;
}

T_Logic O_Custom_Grid::Cell_At(int x, int y, O_Column*& column, int& row) const {
  const O_Grid_Geometry g = Grid_Geometry();
  for (int i = 0; i < columncount(); ++i) {
    O_Column* c = get_column(i);
    if (c->Is_Hidden() == kLogicTrue || Col_Is_Shown(i) != kLogicTrue || c->Line_No() > F_Max_Lines) continue;
    const Grid_Col_Geometry& geo = g.cols[i];
    if (x < geo.left || x > geo.left + geo.width) continue;
    for (int p = 0; p <= FHeight_In_Rows; ++p) {
      const int top = g.Get_visible_Cell_Top(geo.line_no, p);
      const int h = p == 0 ? FHeader_Height : FRow_Height;
      if (y >= top && y <= top + h) {
        column = c;
        row = p == 0 ? 0 : Data_Row_Of_Visible(p);
        return kLogicTrue;
      }
    }
  }
  return kLogicFalse;
}

void O_Custom_Grid::Mouse_Click(int x, int y) {
  O_Column* column = nullptr;
  int row = 0;
  if (Cell_At(x, y, column, row) != kLogicTrue || row < 1) return;
  if (Row_Can_Stopped(row) != kLogicTrue) return;
  if (column == get_column(FCurrent_Col) && row == FCurrent_Row && column->Ctrl_Type() == IS_CHECK_COLUMN &&
      column->Edit_Control() != nullptr) {
    O_Control* edit = column->Edit_Control();
    edit->SetAsLogic(edit->GetAsLogic() == kLogicTrue ? kLogicFalse : kLogicTrue);
    column->Edit_Control_Changed();  // the cell takes the editor's value
  }
  Go_To(column->ID(), row);
}

void O_Custom_Grid::mousePressEvent(QMouseEvent* event) {
  if (Get_Parent_O_Form(this) == nullptr) return O_Control::mousePressEvent(event);
  Take_Focus();
  O_Control::mousePressEvent(event);
  const int x = event->position().toPoint().x(), y = event->position().toPoint().y();
  const bool twice = event->type() == QEvent::MouseButtonDblClick && event->button() == Qt::LeftButton;
  Mouse_Click(x, y);
  if (O_Column* header = Header_Col_At(x, y)) {
    const int edge = Direction() != 0 ? header->x() + header->width() - 1 : header->x() + 1;
    if (x == edge) F_Mouse_is_Sizing = kLogicTrue, F_Accessed_Col = header;
  }
  O_Column* column = nullptr;
  int row = 0;
  if (Cell_At(x, y, column, row) == kLogicTrue) {
    Do_onClick(column->ID(), row);
    if (twice) {
      if (row == 0) {
        Do_Header_DblClick(column);
      } else {
        Do_col_DblClick(column, row);
        Do_Row_DblClick(row);
      }
    }
  }
  FMoveing_Flag = kLogicFalse;
}

void O_Custom_Grid::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void O_Custom_Grid::mouseReleaseEvent(QMouseEvent* event) {
  O_Control::mouseReleaseEvent(event);
  if (F_Mouse_is_Sizing == kLogicTrue) Resize_Column(F_Accessed_Col, event->position().toPoint().x());
}

void O_Custom_Grid::mouseMoveEvent(QMouseEvent* event) {
  O_Control::mouseMoveEvent(event);
  const int x = event->position().toPoint().x(), y = event->position().toPoint().y();
  if (O_Column* header = Header_Col_At(x, y)) {
    const bool edge = Direction() != 0 ? x + 1 == header->x() + header->width() : x == header->x() + 1;
    const Qt::CursorShape shape = edge ? Qt::SplitHCursor : Qt::ArrowCursor;
    if (cursor().shape() != shape) setCursor(shape);
  }
  if (Ctrl_Type() == IS_GRID) Show_Cell_Hint(x, y);
}

void O_Custom_Grid::Resize_Column(O_Column* column, int x) {
  if (column != nullptr) {
    const int left = column->x(), right = column->x() + column->width();
    if (Direction() != 0) {
      if (x > left) column->SetCol_Width(x - left);
    } else if (x < right) {
      column->SetCol_Width(right - x);
    }
    FLast_Visible_Col = Layout_Columns_Forward();
    Adjust_Grid();
  }
  F_Mouse_is_Sizing = kLogicFalse;
  F_Accessed_Col = nullptr;
}

void O_Custom_Grid::Show_Cell_Hint(int x, int y) {
  O_Column* column = nullptr;
  int row = 0;
  if (Cell_At(x, y, column, row) != kLogicTrue) return;
  std::string hint;
  if (row == 0)
    hint = column->Hint().Get(GetLanguage());
  else if (Valid_row_Location(row) == kLogicTrue)
    hint = column->Get_Cell_Hint(GetLanguage(), row);
  else
    return;
  if (hint == f_hint) return;
  f_hint = hint;
  Hint().Put(GetLanguage(), hint);
}

// ---------------------------------------------------------------------------
// Events

void O_Custom_Grid::Do_onClick(const std::string& col_id, int row) {
  if (f_onclick_event) f_onclick_event(this, col_id, row);
}

void O_Custom_Grid::Do_on_select_row(int row) {
  if (f_on_select_row_event) f_on_select_row_event(this, columncount() > 0 ? get_column(0)->Ctrl_Name() : "", row);
}

void O_Custom_Grid::Do_Header_DblClick(O_Column* column) {
  if (F_On_Header_DblClick) F_On_Header_DblClick(column);
}

int O_Custom_Grid::Do_col_DblClick(O_Column* column, int row) {
  if (column == nullptr) return 0;
  column->do_DblClick(row);
  if (column->Counter() == kLogicTrue) {
    if (Is_Row_Marked(row) == -1)
      Mark_Row(row);
    else
      unMark_Row(row);
  }
  return 0;
}

}  // namespace vdo
