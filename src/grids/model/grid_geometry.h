// The grid's geometry, apart from any widget: where the title and tool-bar
// bands, the header lines, the rows with their display lines and the footer
// lie, how many rows a height holds, and where each column sits in both
// writing directions. The grid fills one from its fields and columns, lays
// the columns out with it, and the editor and the painter read cell
// rectangles from it. All values are pixels in client coordinates.
//
// Vertical rules (a row has Max_Lines display lines; position 0 is the
// header, positions 1 .. Height_In_Rows the visible rows):
//   bands            title 25 when show_title, tool bar 22 when has_panel,
//                    both above the headers;
//   Total_Header_Height = (Header_Height + Line_Width) x Max_Lines, and the
//   same for Row_Block_Height (Row_Height) and Footer_Block_Height;
//   Get_Row_Top (p)  = top + bands (+ Total_Header_Height
//                      + Row_Block_Height x (p - 1) for p > 0);
//   a cell of line L at position p lies (L - 1) x (H + Line_Width) below
//   its row's top, H the header height at p = 0, else the row height;
//   the footer starts below the last visible row;
//   Height_For_Rows (n) = Get_Row_Top (n + 1) (+ Footer_Block_Height when
//   the footer is drawn); Rows_For_Height (h) the smallest n >= 1 whose
//   height reaches h.
//
// Horizontal rules: fixed columns (a leading counter and the first
// Fixed_Columns) sit side by side from the reading-side edge; the scrolling
// window fills the rest line by line from First_Visible_Col, each column
// cut to the room left, the last one stretched to the far edge. Right to
// left every left edge is mirrored inside the client width, so the first
// column sits at the right edge.
#pragma once

#include <vector>

namespace vdo {

// One column as the layout sees it; left and width are the layout's answer.
struct Grid_Col_Geometry {
  int line_no = 1;
  int col_width = 64;
  bool visible = true;
  bool counter = false;
  int left = 0;
  int width = 0;
};

struct Grid_Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool operator==(const Grid_Rect&) const = default;
};

class O_Grid_Geometry {
 public:
  static constexpr int kTitle_Band = 25;
  static constexpr int kPanel_Band = 22;

  // ---- Inputs
  int client_left = 0;
  int client_top = 0;
  int actual_width = 300;
  int header_height = 17;
  int row_height = 17;
  int footer_height = 17;
  int line_width = 1;
  int max_lines = 1;
  int height_in_rows = 5;
  bool footer_draw = false;
  bool show_title = false;
  bool has_panel = false;
  bool right_to_left = false;
  bool auto_adjust_multi_line = false;
  std::vector<Grid_Col_Geometry> cols;

  // ---- Vertical
  int Bands() const { return (show_title ? kTitle_Band : 0) + (has_panel ? kPanel_Band : 0); }
  int Total_Header_Height() const { return (header_height + line_width) * max_lines; }
  int Row_Block_Height() const { return (row_height + line_width) * max_lines; }
  int Footer_Block_Height() const { return (footer_height + line_width) * max_lines; }
  int Get_Row_Top(int p) const;
  int Get_Header_Top(int line_no) const;
  int Get_visible_Cell_Top(int line_no, int p) const;
  int Footer_Top(int line_no) const;
  int Height_For_Rows(int n) const;
  int Needed_Client_Height() const { return Height_For_Rows(height_in_rows); }
  int Rows_For_Height(int h) const;
  int Rows_Height() const { return Get_Row_Top(height_in_rows + 1) - Get_Row_Top(1); }

  // ---- Horizontal
  // Sum over the visible columns of the line of Col_Width + Line_Width; the
  // last column of the list adds its width only.
  int Line_Width_Of(int line) const;
  int Total_Columns_Width() const { return Line_Width_Of(1); }
  // 1, raised to the largest line of the visible columns.
  int Calc_Max_Lines() const;
  // -1 without columns; fixed_columns + 1 when the first column is a
  // visible counter; else fixed_columns.
  int Fixed_Col_Count(int fixed_columns) const;
  // Places the first count columns on line 1 side by side from the
  // reading-side edge; the width they take.
  int Layout_Fixed_Columns(int count);
  // Lays the scrolling window out from first_visible; the last visible
  // index (first_visible without columns).
  int Layout_Columns_Forward(int first_visible, int fixed_width);
  // Lays it out backwards so that last_visible is the last shown; the first
  // visible index (last_visible without columns).
  int Layout_Columns_Backward(int last_visible, int fixed_width);
  // With auto_adjust_multi_line and several lines: the k-th column of every
  // further line takes the left, width and wanted width of line 1's k-th.
  void Align_Line_Columns();

  // ---- Rectangles
  // The cell of column index at visible position p (0 the header line).
  Grid_Rect Cell_Rect(int index, int p) const;
  Grid_Rect Header_Rect(int index) const;
  Grid_Rect Footer_Rect(int index) const;
};

}  // namespace vdo
