// The grid's geometry from its fields and columns, and the column layout it
// gives back to the column widgets (grids/model/grid_geometry.h holds the
// rules).
#include "grids/grid/custom_grid.h"

namespace vdo {

O_Grid_Geometry O_Custom_Grid::Grid_Geometry() const {
  O_Grid_Geometry g;
  const QRect client = contentsRect();
  g.client_left = client.left();
  g.client_top = client.top();
  g.actual_width = client.width();
  g.header_height = FHeader_Height;
  g.row_height = FRow_Height;
  g.footer_height = FFooter_Height;
  g.line_width = FLine_Width;
  g.max_lines = F_Max_Lines;
  g.height_in_rows = FHeight_In_Rows;
  g.footer_draw = FFooter_Draw == kLogicTrue;
  g.show_title = f_show_title == kLogicTrue;
  g.has_panel = F_Has_Panel == kLogicTrue;
  g.right_to_left = Direction() == 0;
  g.auto_adjust_multi_line = f_auto_adjust_multi_line == kLogicTrue;
  for (O_Column* column : FCols)
    g.cols.push_back({column->Line_No(), column->Col_Width(), column->Is_Hidden() != kLogicTrue,
                      column->Counter() == kLogicTrue, column->x(), column->width()});
  return g;
}

void O_Custom_Grid::Layout_Columns() {
  O_Grid_Geometry g = Grid_Geometry();
  F_Max_Lines = g.Calc_Max_Lines();
  g.max_lines = F_Max_Lines;
  int fixed = 0;
  const int fixed_count = g.Fixed_Col_Count(FFixed);
  if (fixed_count > 0) fixed = g.Layout_Fixed_Columns(fixed_count);
  FFirst_Visible_Col = std::max(FFirst_Visible_Col, std::max(fixed_count, 0));
  if (FFirst_Visible_Col >= columncount()) FFirst_Visible_Col = std::max(fixed_count, 0);
  FLast_Visible_Col = g.Layout_Columns_Forward(FFirst_Visible_Col, fixed);
  for (int i = 0; i < columncount(); ++i) {
    const Grid_Col_Geometry& c = g.cols[i];
    O_Column* column = get_column(i);
    column->setGeometry(c.left, g.Get_Header_Top(c.line_no), c.width, FRow_Height);
  }
}

int O_Custom_Grid::Get_data_Cell_Top(O_Column* column, int row) const {
  const O_Grid_Geometry g = Grid_Geometry();
  const int p = std::min(FHeight_In_Rows, Visible_Position(row));
  return g.Get_visible_Cell_Top(column != nullptr ? column->Line_No() : 1, p);
}

}  // namespace vdo
