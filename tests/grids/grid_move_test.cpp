// The table-bound grid's cursor: row steps with appending and the full
// grid, Tab through a row, paging, top and bottom, the marks, deleting the
// last row and the switch between several display lines and one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/services/key_table.h"
#include "core/globals.h"
#include "grids/grid/table_grid.h"
#include "kit/core_test_scope.h"
#include "kit/message_recorder.h"
#include "kit/test_screen.h"

namespace vdo {
namespace {

// Each test starts from one grid with edit columns A and B, both in memory only: no table is
// bound. The member order matters, since `grid` is built with the address of `screen`, and the
// screen has to exist by then.
struct Move_Grid : ::testing::Test {
  Core_Test_Scope scope;
  Message_Recorder messages;
  Test_Screen screen;
  O_Grid* grid = new O_Grid(&screen);

  Move_Grid() {
    Main_Data().env_type = etdesktop;
    grid->setObjectName("LINES");
    grid->SetCtrl_Mode(CONTROL_IS_EDITED);
    screen.add(grid);
    for (const char* id : {"A", "B"}) grid->Add_column(id, IS_EDIT);
  }
  // n rows, each filled.
  static void fill(O_Grid* g, int n) {
    for (int i = 0; i < n; ++i) {
      // The texts are built from the row number that Add_Empty_Row returns, so "a3" stands in row
      // 3. The grid begins without rows, which is why filled(3) gives exactly rows 1 to 3.
      const int row = g->Add_Empty_Row();
      g->Set_astext("A", row, "a" + std::to_string(row));
      g->Set_astext("B", row, "b" + std::to_string(row));
    }
  }
  void filled(int n) { fill(grid, n); }
  bool key(int k, T_Shift_State shift = kShiftNone) { return grid->Handle_The_Key(k, shift); }
};

TEST_F(Move_Grid, TabThroughTheLastRowAppendsOne) {
  grid->SetAppend(kLogicTrue);
  filled(1);
  // Columns count from 0 and rows from 1, so this is column A of row 1.
  grid->Go_To_Location(0, 1);
  EXPECT_TRUE(key(key::kTab));
  EXPECT_EQ(grid->Current_Col(), 1);
  // B is the last tab stop and row 1 the last row, so this Tab has nowhere to go but a new row 2,
  // where it starts again at column 0.
  EXPECT_TRUE(key(key::kTab));
  EXPECT_EQ(grid->Row_Count(), 2);
  EXPECT_EQ(grid->Current_Row(), 2);
  EXPECT_EQ(grid->Current_Col(), 0);
  // Shift+Tab goes back to the last tab stop of the row above.
  EXPECT_TRUE(key(key::kTab, kShiftShift));
  EXPECT_EQ(grid->Current_Row(), 1);
  EXPECT_EQ(grid->Current_Col(), 1);
}

TEST_F(Move_Grid, DownAtTheEnd) {
  // Columns: Append, Max_Entry_Lines, rows filled; the answer, Hit_Bottom,
  // rows afterwards.
  struct Case {
    const char* name;
    T_Logic append;
    int max_entry, rows;
    T_Logic answer, hit_bottom;
    int rows_after;
  };
  const Case cases[] = {
      {"no appending: blocked at the bottom", kLogicFalse, 0, 3, kLogicFalse, kLogicTrue, 3},
      {"appending: a new row", kLogicTrue, 0, 3, kLogicTrue, kLogicFalse, 4},
      {"ten of ten rows: full", kLogicTrue, 10, 10, kLogicFalse, kLogicTrue, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case gets its own screen and grid, so the rows, the limit and Hit_Bottom of one case
    // cannot reach the next.
    Test_Screen s;
    auto* g = new O_Grid(&s);
    for (const char* id : {"A", "B"}) g->Add_column(id, IS_EDIT);
    g->SetAppend(c.append);
    g->SetMax_Entry_Lines(c.max_entry);
    fill(g, c.rows);
    g->Go_To_Location(0, c.rows);
    ASSERT_EQ(g->Current_Row(), c.rows);
    EXPECT_EQ(g->Move_Down_Step(), c.answer);
    EXPECT_EQ(g->Hit_Bottom(), c.hit_bottom);
    EXPECT_EQ(g->Row_Count(), c.rows_after);
  }
}

TEST_F(Move_Grid, DownSkipsInactiveAndHiddenRowsAndUpLeavesAtTheTop) {
  filled(5);
  grid->Set_Active_Row(2, kLogicFalse);
  grid->Hide_row(3);
  grid->Go_To_Location(0, 1);
  // Row 2 is inactive and row 3 hidden, so one step down from row 1 lands on row 4, and one step
  // up returns from 4 to 1.
  EXPECT_EQ(grid->Move_Down_Step(), kLogicTrue);
  EXPECT_EQ(grid->Current_Row(), 4);
  EXPECT_EQ(grid->Move_Up_Step(), kLogicTrue);
  EXPECT_EQ(grid->Current_Row(), 1);
  EXPECT_EQ(grid->Move_Up_Step(), kLogicFalse);
  EXPECT_EQ(grid->Hit_Top(), kLogicTrue);
  EXPECT_EQ(grid->In_Grid(), kLogicFalse);
}

TEST_F(Move_Grid, PagingTopAndBottomKeepTheWindowOnTheCursor) {
  grid->SetHeight_In_Rows(5);
  filled(23);
  grid->Go_To_Location(0, 2);
  // A page is the five rows shown: the window 1 to 5 becomes 6 to 10 and the cursor goes from 2 to
  // 2 + 5 = 7.
  EXPECT_EQ(grid->Move_PgDn(), kLogicTrue);
  EXPECT_EQ(grid->First_Visible_Row(), 6);
  EXPECT_EQ(grid->Current_Row(), 7);  // the same place in the window
  grid->Move_Bottom();
  EXPECT_EQ(grid->Current_Row(), 23);
  EXPECT_EQ(grid->Last_Visible_Row(), 23);
  EXPECT_EQ(grid->First_Visible_Row(), 19);
  // The window 19 to 23 moves up by five to 14 to 18, and the cursor from 23 to 18.
  grid->Move_PgUp();
  EXPECT_EQ(grid->First_Visible_Row(), 14);
  EXPECT_EQ(grid->Current_Row(), 18);
  grid->Move_Top();
  EXPECT_EQ(grid->Current_Row(), 1);
  EXPECT_EQ(grid->First_Visible_Row(), 1);
  // Moving the cursor into the window from below scrolls it.
  grid->Go_To_Location(1, 12);
  EXPECT_EQ(grid->Current_Col(), 1);
  EXPECT_LE(grid->First_Visible_Row(), 12);
  EXPECT_GE(grid->Calc_Last_Visible_Row(), 12);
}

TEST_F(Move_Grid, MarksAndDeletingTheCurrentLastRow) {
  filled(3);
  grid->Mark_Row(2);
  // The answer is no truth value: marked row 2 answers 2, and an unmarked row answers -1, which a
  // plain if would take as true.
  EXPECT_EQ(grid->Is_Row_Marked(2), 2);
  EXPECT_EQ(grid->Is_Row_Marked(1), -1);
  grid->unMark_Row(2);
  EXPECT_EQ(grid->Is_Row_Marked(2), -1);
  grid->Go_To_Location(0, 3);
  grid->Set_In_Grid(kLogicTrue);
  grid->Force_Delete_Row(3);
  EXPECT_EQ(grid->Row_Count(), 2);
  EXPECT_EQ(grid->Current_Row(), 2);
  EXPECT_EQ(grid->In_Grid(), kLogicTrue);  // moved off the row, still inside
}

TEST_F(Move_Grid, SwitchingDisplayLinesKeepsTheHeightInPixels) {
  // Columns: lines, rows, footer; rows on one line, rows back.
  struct Case {
    const char* name;
    int lines, rows;
    T_Logic footer;
    int one_line, back;
  };
  // Header, rows and footer each take as many text lines as the grid has display lines. Two lines
  // with 6 rows fill (1 + 6) * 2 = 14; less one header line that leaves 13 rows. Three lines with
  // 5 rows and a footer fill 7 * 3 = 21; less header and footer, 19.
  const Case cases[] = {
      {"2 lines, 6 rows, no footer", 2, 6, kLogicFalse, 13, 6},
      {"3 lines, 5 rows, footer", 3, 5, kLogicTrue, 19, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Test_Screen s;
    auto* g = new O_Grid(&s);
    for (int line = 1; line <= c.lines; ++line) {
      O_Column* column = g->Add_column("L" + std::to_string(line), IS_EDIT);
      column->SetLine_No(line);
      column->Loaded();
    }
    g->SetFooter_Draw(c.footer);
    g->SetHeight_In_Rows(c.rows);
    g->Loaded();
    ASSERT_EQ(g->Max_Lines(), c.lines);
    g->Switch_Grid_Line_No();
    EXPECT_EQ(g->Max_Lines(), 1);
    EXPECT_EQ(g->Height_In_Rows(), c.one_line);
    // The switch overwrites the column's own line number, yet the second switch must bring back 2,
    // so the grid has to keep the old numbers in between.
    EXPECT_EQ(g->get_column_by_id("L2")->Line_No(), 1);
    g->Switch_Grid_Line_No();
    EXPECT_EQ(g->Max_Lines(), c.lines);
    EXPECT_EQ(g->Height_In_Rows(), c.back);
    EXPECT_EQ(g->get_column_by_id("L2")->Line_No(), 2);
  }
}

}  // namespace
}  // namespace vdo
