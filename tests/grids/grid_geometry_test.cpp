// The grid's geometry without a window: bands, rows of several display
// lines, heights and row counts, and the column lefts in both directions.
#include "grids/model/grid_geometry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vdo {
namespace {

O_Grid_Geometry three_columns(bool rtl) {
  O_Grid_Geometry g;
  g.actual_width = 300;
  g.right_to_left = rtl;
  g.cols = {{1, 100}, {1, 80}, {1, 60}};
  return g;
}

TEST(Grid_Geometry, VerticalRules) {
  struct Case {
    const char* name;
    bool title, panel;
    int lines;
    bool footer;
    int row_top_1, row_top_2, cell_top_line2_p1, footer_top, height_for_5;
  };
  // Heights 17, line width 1, 5 rows shown.
  const std::vector<Case> cases = {
      {"plain", false, false, 1, false, 18, 36, 0, 108, 108},
      {"title and tool bar put the headers at 47", true, true, 1, false, 65, 83, 0, 155, 155},
      {"two display lines use 36 a row", false, false, 2, false, 36, 72, 54, 216, 216},
      {"footer drawn", false, false, 1, true, 18, 36, 0, 108, 126},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    O_Grid_Geometry g;
    g.show_title = c.title, g.has_panel = c.panel, g.max_lines = c.lines, g.footer_draw = c.footer;
    EXPECT_EQ(g.Get_Row_Top(0), c.title ? 47 : 0);
    EXPECT_EQ(g.Get_Header_Top(1), g.Get_Row_Top(0));
    EXPECT_EQ(g.Get_Row_Top(1), c.row_top_1);
    EXPECT_EQ(g.Get_Row_Top(2), c.row_top_2);
    if (c.lines == 2) {
      EXPECT_EQ(g.Get_visible_Cell_Top(2, 1), c.cell_top_line2_p1);
    }
    EXPECT_EQ(g.Footer_Top(1), c.footer_top);
    EXPECT_EQ(g.Height_For_Rows(5), c.height_for_5);
    EXPECT_EQ(g.Needed_Client_Height(), c.height_for_5);
    // Rows_For_Height is the smallest n reaching the height.
    for (int n = 1; n <= 6; ++n) {
      EXPECT_EQ(g.Rows_For_Height(g.Height_For_Rows(n)), n);
      EXPECT_EQ(g.Rows_For_Height(g.Height_For_Rows(n) + 1), n + 1);
    }
  }
  O_Grid_Geometry two;
  two.max_lines = 2;
  EXPECT_EQ(two.Row_Block_Height(), 36);
  EXPECT_EQ(two.Rows_Height(), 5 * 36);
}

TEST(Grid_Geometry, ColumnsForwardInBothDirections) {
  // Left to right the columns sit side by side from the left edge and the
  // last one is stretched to the right edge; right to left the first sits at
  // the right edge and the last reaches the left edge.
  O_Grid_Geometry ltr = three_columns(false);
  EXPECT_EQ(ltr.Layout_Columns_Forward(0, 0), 2);
  EXPECT_EQ(ltr.cols[0].left, 0);
  EXPECT_EQ(ltr.cols[1].left, 101);
  EXPECT_EQ(ltr.cols[2].left, 182);
  EXPECT_EQ(ltr.cols[2].width, 117);  // the room left after its line

  O_Grid_Geometry rtl = three_columns(true);
  EXPECT_EQ(rtl.Layout_Columns_Forward(0, 0), 2);
  EXPECT_EQ(rtl.cols[0].left + rtl.cols[0].width, 300);
  EXPECT_EQ(rtl.cols[1].left + rtl.cols[1].width, 199);
  EXPECT_EQ(rtl.cols[2].left, 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(rtl.cols[i].width, ltr.cols[i].width) << i;

  // A window too narrow cuts the column that reaches the edge.
  O_Grid_Geometry narrow = three_columns(false);
  narrow.actual_width = 150;
  EXPECT_EQ(narrow.Layout_Columns_Forward(0, 0), 1);
  EXPECT_EQ(narrow.cols[1].width, 49);
}

TEST(Grid_Geometry, FixedCounterAndBackwardLayout) {
  O_Grid_Geometry g = three_columns(true);
  g.cols.insert(g.cols.begin(), Grid_Col_Geometry{1, 30, true, true});
  ASSERT_EQ(g.Fixed_Col_Count(0), 1);
  const int fixed = g.Layout_Fixed_Columns(g.Fixed_Col_Count(0));
  EXPECT_EQ(fixed, 31);
  EXPECT_EQ(g.cols[0].left, 270);  // the counter at the right edge
  EXPECT_EQ(g.Layout_Columns_Forward(1, fixed), 3);
  // Right to left the first scrolling column sits next to the counter.
  EXPECT_EQ(g.cols[1].left + g.cols[1].width, 300 - fixed);

  O_Grid_Geometry back = three_columns(false);
  back.actual_width = 150;
  EXPECT_EQ(back.Layout_Columns_Backward(2, 0), 0);
  EXPECT_EQ(back.cols[2].left, 90);
  EXPECT_EQ(back.cols[1].left + back.cols[1].width, 89);
  EXPECT_EQ(back.cols[0].width, 8);  // what is left of the window
}

TEST(Grid_Geometry, LineWidthsMaxLinesAndAlignedLines) {
  O_Grid_Geometry g;
  g.cols = {{1, 100}, {2, 50}, {1, 80}, {2, 40, false}, {2, 70}};
  EXPECT_EQ(g.Line_Width_Of(1), 101 + 81);
  EXPECT_EQ(g.Line_Width_Of(2), 51 + 70);  // the last column adds no line
  EXPECT_EQ(g.Calc_Max_Lines(), 2);
  g.max_lines = 2;
  g.auto_adjust_multi_line = true;
  g.Layout_Columns_Forward(0, 0);
  EXPECT_EQ(g.cols[1].left, g.cols[0].left);
  EXPECT_EQ(g.cols[4].left, g.cols[2].left);
  EXPECT_EQ(g.cols[4].width, g.cols[2].width);
  // A cell of line 2 lies one row line below line 1's.
  EXPECT_EQ(g.Cell_Rect(1, 1).top, g.Cell_Rect(0, 1).top + 18);
}

}  // namespace
}  // namespace vdo
