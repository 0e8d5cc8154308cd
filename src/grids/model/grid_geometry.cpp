// The grid's geometry: the rules of the header.
#include "grids/model/grid_geometry.h"

#include <algorithm>

namespace vdo {

int O_Grid_Geometry::Get_Row_Top(int p) const {
  int top = client_top + Bands();
  // With the default sizes and no bands, position 0 lies at 0, position 1 at 18 below the header,
  // and position 2 at 36.
  if (p > 0) top += Total_Header_Height() + Row_Block_Height() * (p - 1);
  return top;
}

int O_Grid_Geometry::Get_Header_Top(int line_no) const {
  return client_top + Bands() + (line_no - 1) * (header_height + line_width);
}

int O_Grid_Geometry::Get_visible_Cell_Top(int line_no, int p) const {
  const int h = p == 0 ? header_height : row_height;
  return Get_Row_Top(p) + (line_no - 1) * (h + line_width);
}

int O_Grid_Geometry::Footer_Top(int line_no) const {
  // The position after the last visible row is where the footer begins, so its top moves with
  // height_in_rows.
  return Get_Row_Top(height_in_rows + 1) + (line_no - 1) * (footer_height + line_width);
}

int O_Grid_Geometry::Height_For_Rows(int n) const {
  return Get_Row_Top(n + 1) + (footer_draw ? Footer_Block_Height() : 0);
}

int O_Grid_Geometry::Rows_For_Height(int h) const {
  // The height grows by one row block per row: the first n reaching h.
  const int one = Height_For_Rows(1);
  // Leaving here for a row block of zero or less also keeps the division below from dividing by
  // zero.
  if (one >= h || Row_Block_Height() <= 0) return 1;
  // Rounds up to whole rows. With the defaults one row needs 36 pixels, so h = 60 gives 1 + (24 +
  // 17) / 18 = 3; two rows would reach only 54.
  return 1 + (h - one + Row_Block_Height() - 1) / Row_Block_Height();
}

int O_Grid_Geometry::Line_Width_Of(int line) const {
  int width = 0;
  const int last = static_cast<int>(cols.size()) - 1;
  for (int i = 0; i <= last; ++i) {
    const Grid_Col_Geometry& c = cols[i];
    if (!c.visible || c.line_no != line) continue;
    // The line is left out only after the last column of the whole list, so a line that ends
    // earlier in the list still counts its closing one.
    width += c.col_width + (i == last ? 0 : line_width);
  }
  return width;
}

int O_Grid_Geometry::Calc_Max_Lines() const {
  int lines = 1;
  for (const Grid_Col_Geometry& c : cols)
    if (c.visible) lines = std::max(lines, c.line_no);
  return lines;
}

int O_Grid_Geometry::Fixed_Col_Count(int fixed_columns) const {
  if (cols.empty()) return -1;
  return cols[0].visible && cols[0].counter ? fixed_columns + 1 : fixed_columns;
}

int O_Grid_Geometry::Layout_Fixed_Columns(int count) {
  int s = 0;
  for (int i = 0; i < count && i < static_cast<int>(cols.size()); ++i) {
    Grid_Col_Geometry& c = cols[i];
    // A column on another line is skipped but still uses up one of the count.
    if (c.line_no != 1) continue;
    c.width = c.col_width;
    // At width 300 with two columns of 64, the left edges are 0 and 65, or 236 and 171 when
    // mirrored.
    c.left = right_to_left ? client_left + actual_width - s - c.col_width : client_left + s;
    s += c.col_width + line_width;
  }
  return s;
}

int O_Grid_Geometry::Layout_Columns_Forward(int first_visible, int fixed_width) {
  if (cols.empty()) return first_visible;
  int answer = first_visible;
  const int count = static_cast<int>(cols.size());
  for (int line = 1; line <= max_lines; ++line) {
    // f is the room still free on this line; it starts afresh for each line, to the right of the
    // fixed columns or, mirrored, to their left.
    int f = actual_width - fixed_width;
    int last_placed = -1;
    for (int i = std::max(first_visible, 0); i < count; ++i) {
      // Raised before the test for visibility and line, so a hidden column or one of another line
      // also counts while room is left.
      if (f > 0) answer = std::max(answer, i);
      Grid_Col_Geometry& c = cols[i];
      if (!c.visible || c.line_no != line) continue;
      c.width = std::max(0, std::min(c.col_width, f));
      c.left = right_to_left ? client_left + f - c.width : client_left + actual_width - f;
      // Takes off the wanted width, not the cut one, so f falls below zero after a cut and later
      // columns of the line get width 0. Three columns of 128 in 300 get widths 128, 128 and 42.
      f -= c.col_width + line_width;
      last_placed = i;
    }
    // Room left over goes to the last column placed on the line, but a counter keeps its width.
    if (f > 0 && last_placed >= 0 && !cols[last_placed].counter) {
      Grid_Col_Geometry& c = cols[last_placed];
      c.width += f;
      if (right_to_left) c.left = client_left;
    }
  }
  Align_Line_Columns();
  return answer;
}

int O_Grid_Geometry::Layout_Columns_Backward(int last_visible, int fixed_width) {
  if (cols.empty()) return last_visible;
  int answer = last_visible;
  for (int line = max_lines; line >= 1; --line) {
    // w is the far end of the room still free, measured from the reading-side edge; it shrinks
    // towards fixed_width as columns are placed from last to first.
    int w = actual_width;
    for (int i = std::min(last_visible, static_cast<int>(cols.size()) - 1); i >= 0; --i) {
      if (line == 1 && fixed_width >= w) break;
      Grid_Col_Geometry& c = cols[i];
      if (!c.visible || c.line_no != line) continue;
      c.width = std::max(0, std::min(c.col_width, w - fixed_width));
      c.left = right_to_left ? client_left + actual_width - w : client_left + w - c.width;
      // Takes off the cut width, so a cut column brings w below fixed_width. Six columns of 64 in
      // 300 with nothing fixed: index 5 lies at 236, index 2 at 41, index 1 is cut to 40 at 0, and
      // the answer is 1.
      w -= c.width + line_width;
      if (line == 1) answer = i;
    }
  }
  Align_Line_Columns();
  return answer;
}

void O_Grid_Geometry::Align_Line_Columns() {
  if (!auto_adjust_multi_line || max_lines <= 1) return;
  std::vector<std::vector<int>> per_line(max_lines + 1);
  for (int i = 0; i < static_cast<int>(cols.size()); ++i) {
    const Grid_Col_Geometry& c = cols[i];
    // The range test keeps the line number inside per_line, whose slot 0 stays unused. Counters
    // take no part in the pairing.
    if (c.visible && !c.counter && c.line_no >= 1 && c.line_no <= max_lines) per_line[c.line_no].push_back(i);
  }
  for (int line = 2; line <= max_lines; ++line)
    for (std::size_t k = 0; k < per_line[line].size() && k < per_line[1].size(); ++k) {
      const Grid_Col_Geometry& first = cols[per_line[1][k]];
      Grid_Col_Geometry& c = cols[per_line[line][k]];
      c.left = first.left, c.width = first.width, c.col_width = first.col_width;
    }
}

Grid_Rect O_Grid_Geometry::Cell_Rect(int index, int p) const {
  if (index < 0 || index >= static_cast<int>(cols.size())) return {};
  const Grid_Col_Geometry& c = cols[index];
  const int top = Get_visible_Cell_Top(c.line_no, p);
  int bottom = top + (p == 0 ? header_height : row_height);
  // A counter spans every display line of its row.
  if (c.counter && p > 0) bottom = top + Row_Block_Height() - 1;
  return {c.left, top, c.left + c.width, bottom};
}

Grid_Rect O_Grid_Geometry::Header_Rect(int index) const {
  if (index < 0 || index >= static_cast<int>(cols.size())) return {};
  const Grid_Col_Geometry& c = cols[index];
  const int top = Get_Header_Top(c.line_no);
  // A counter's header spans all header lines without the closing line pixel: two lines of 17 give
  // 36 - 1 = 35.
  const int bottom = c.counter ? Get_Header_Top(1) + Total_Header_Height() - 1 : top + header_height;
  return {c.left, top, c.left + c.width, bottom};
}

Grid_Rect O_Grid_Geometry::Footer_Rect(int index) const {
  if (index < 0 || index >= static_cast<int>(cols.size())) return {};
  const Grid_Col_Geometry& c = cols[index];
  const int top = Footer_Top(c.line_no);
  // One pixel wider than the column's header and cell rectangles.
  return {c.left, top, c.left + c.width + 1, top + footer_height};
}

}  // namespace vdo
