// Finding columns in a grid's list: by id or component name (trimmed, any
// case), by exact id, and the counter column kept first.
#include "grids/columns/column_list.h"

#include <gtest/gtest.h>

#include <memory>

#include "grids/columns/column.h"
#include "grids/grid/custom_grid.h"
#include "kit/core_test_scope.h"

namespace vdo {
namespace {

TEST(Column_List, FindAndInsertTable) {
  Core_Test_Scope scope;
  O_Custom_Grid grid;
  O_Column* qty = grid.Add_column("QTY", IS_NUM_EDIT);
  O_Column* named = grid.Add_column("PRICE", IS_NUM_EDIT);
  named->SetName("Unit_Price");
  O_Columns& cols = grid.Cols();

  // id asked, column found (nullptr: none)
  struct Case {
    const char* id;
    O_Column* get_col;
    int get_index;
  } cases[] = {
      {"QTY", qty, 0},
      {" qty\t", qty, -1},           // Get_Col trims and ignores case; Get_Index is exact
      {"unit_price", named, -1},     // the component name, any case
      {"PRICE", named, 1},
      {"", nullptr, -1},
      {"QT", nullptr, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cols.Get_Col(c.id), c.get_col) << c.id;
    EXPECT_EQ(cols.Get_Index(c.id), c.get_index) << c.id;
  }
  EXPECT_EQ(cols.Get_Item(-1), nullptr);
  EXPECT_EQ(cols.Get_Item(cols.Col_Count()), nullptr);

  // A counter column goes first and Insert (0, c) keeps it there.
  auto* counter = new O_Column(&grid);
  counter->SetCounter(kLogicTrue);
  counter->SetParent(&grid);
  counter->SetID("NO");
  EXPECT_EQ(cols.Get_Item(0), counter);
  auto* late = new O_Column(&grid);
  late->SetParent(&grid);
  cols.ReInsert(0, late);
  EXPECT_EQ(cols.Get_Item(0), counter);
  EXPECT_EQ(cols.Get_Item(1), late);
}

}  // namespace
}  // namespace vdo
