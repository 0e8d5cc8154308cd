// Saved grid contents on both engines (read back with plain SQL): gaps in
// the row numbers, unknown controls, the never-saved form that runs no
// query, a failing insert that keeps the old rows and fails the session,
// names holding quotes and Arabic; and the table transfers and the column
// builder without a database.
#include "grids/tools/grid_values.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/codec.h"
#include "core/data_table.h"
#include "core/field_list.h"
#include "core/session_info.h"
#include "data/db/faults.h"
#include "data/field_map.h"
#include "data/transactions.h"
#include "grids/columns/column.h"
#include "grids/columns/column_factory.h"
#include "grids/columns/edit_columns.h"
#include "grids/grid/custom_grid.h"
#include "kit/core_test_scope.h"
#include "kit/test_screen.h"
#include "session/session_db_fixture.h"

namespace vdo {
namespace {

using testing_session::Engine;

// The edit kinds registered for a test, the makers before put back.
struct Edit_Kinds {
  // Holds what Register_Column_Kind returned while nullptr was being put in, that is, the maker
  // each kind had until then.
  std::vector<std::pair<T_Control_Type, T_Column_Maker>> before;
  Edit_Kinds() {
    // The four kinds are emptied before Register_Edit_Columns runs. In the other order the list
    // would collect the edit makers themselves, and the destructor would leave them registered for
    // the tests that follow.
    for (T_Control_Type kind : {IS_EDIT, IS_TEXT_EDIT, IS_NUM_EDIT, IS_DATE_EDIT})
      before.emplace_back(kind, Register_Column_Kind(kind, nullptr));
    Register_Edit_Columns();
  }
  ~Edit_Kinds() {
    for (auto& [kind, maker] : before) Register_Column_Kind(kind, maker);
  }
};

// Text columns ITEM, NAME (two values) and QTY (one value each), bound to fields of their
// names, on a grid named LINES with one empty row.
void make_columns(O_Custom_Grid& grid) {
  // stored() filters on GRID_NAME = 'LINES', so this name and that query must change together.
  grid.SetName("LINES");
  for (const char* id : {"ITEM", "NAME", "QTY"}) {
    O_Column* column = grid.Add_column(id, IS_TEXT_EDIT);
    column->SetFld_Name_Arab(id);
    column->SetFld_Name_Latin(id);
    // NAME keeps an Arabic and a Latin value apart. ITEM and QTY hold one value for both, which is
    // why put_row sets just their Latin text and yet "A1" is stored as "ITEM:A1:A1".
    column->SetSingle_Value(std::string(id) == "NAME" ? kLogicFalse : kLogicTrue);
  }
  grid.Init_Data();
}

// "ITEM|NAME(first)|NAME(second)|QTY" per grid row.
std::vector<std::string> rows_of(O_Custom_Grid& grid) {
  // Grid rows count from 1. Empty rows are listed too, as "|||", so the size of the result is the
  // grid's row count.
  std::vector<std::string> out;
  O_Column* name = grid.get_column_by_id("NAME");
  for (int row = 1; row <= grid.Row_Count(); ++row)
    out.push_back(grid.get_column_by_id("ITEM")->Get_LText(row) + "|" + name->Get_AText(row) + "|" +
                  name->Get_LText(row) + "|" + grid.get_column_by_id("QTY")->Get_LText(row));
  return out;
}

// Fills one row, first adding empty rows until it exists. Writing row 3 of a one-row grid
// therefore leaves row 2 empty, which is how the gap in the first test is made.
void put_row(O_Custom_Grid& grid, int row, const std::string& item, const std::string& aname,
             const std::string& lname, const std::string& qty) {
  while (grid.Row_Count() < row) grid.Add_Empty_Row();
  grid.get_column_by_id("ITEM")->Set_LText(row, item);
  grid.get_column_by_id("NAME")->Set_AText(row, aname);
  grid.get_column_by_id("NAME")->Set_LText(row, lname);
  grid.get_column_by_id("QTY")->Set_LText(row, qty);
}

// Saves and loads go through the functions under test, while stored() reads the table with its own
// SELECT, so an error made alike in saving and loading would still show.
class Grid_Values_Test : public testing_session::Session_Db_Test {
 protected:
  void SetUp() override {
    Session_Db_Test::SetUp();
    // A fatal failure or a skip in the base SetUp returns from that function alone; without this
    // check the set-up would go on with an engine that is not there.
    if (HasFatalFailure() || IsSkipped()) return;
    table_ = sys_table("S_FORM_VALUES_TBL", "FORM_NAME");
    make_columns(grid_);
    // Names with quotes, a semicolon and Arabic, carrying the test's prefix.
    form_ = prefix_ + "F'\"" + Utf8_To_Cp1256("شاشة");
    // The quotes, the semicolon and the dashes all mean something in SQL, so the key comes back
    // unchanged just when it travels as a bound value.
    key_ = "K\"1';--" + Utf8_To_Cp1256("مفتاح");
  }

  // "ROW_NO:CTRL_NAME:CTRL_AVAL:CTRL_LVAL" per stored row of the key.
  std::vector<std::string> stored(const std::string& key) {
    // ROW_NO is text padded with zeros ("0001", "0003"), so sorting it as text gives the order of
    // the numbers. CTRL_NAME then puts ITEM, NAME and QTY in a fixed order that the expected lists
    // rely on.
    Sql_Statement sql("SELECT ROW_NO, CTRL_NAME, CTRL_AVAL, CTRL_LVAL FROM " + table_ +
                      " WHERE FORM_NAME = :F AND KEY_VAL = :K AND GRID_NAME = 'LINES' ORDER BY ROW_NO, CTRL_NAME");
    sql.bind_text("F", form_);
    sql.bind_text("K", key);
    Db_Result result;
    // An ASSERT macro returns without a value and so cannot be used in a function that returns a
    // vector; EXPECT records the failure and goes on.
    EXPECT_TRUE(setup_->select(sql, result)) << setup_->last_error().message;
    std::vector<std::string> out;
    for (result.first(); !result.eof(); result.next())
      out.push_back(result.value(0).text + ":" + result.value(1).text + ":" + result.value(2).text + ":" +
                    result.value(3).text);
    return out;
  }

  // Declared before the grid so that the makers are registered when SetUp adds columns, and are
  // put back after the grid is destroyed.
  Edit_Kinds kinds_;
  O_Custom_Grid grid_;
  std::string table_, form_, key_;
};

TEST_P(Grid_Values_Test, GapsCloseUpAndNamesRoundTrip) {
  const std::string arabic = Utf8_To_Cp1256("سكر أبيض");
  put_row(grid_, 1, "A1", arabic, "Sugar", "5");
  // The Arabic name is left empty beside a Latin one: it must be stored and loaded as empty, not
  // filled from the other language.
  put_row(grid_, 3, "C3", "", "it's \"x\"", "7");
  ASSERT_EQ(Save_Grid_Values(form_, key_, &grid_), 0);
  EXPECT_EQ(stored(key_), (std::vector<std::string>{"0001:ITEM:A1:A1", "0001:NAME:" + arabic + ":Sugar",
                                                    "0001:QTY:5:5", "0003:ITEM:C3:C3", "0003:NAME::it's \"x\"",
                                                    "0003:QTY:7:7"}))
      << "row 2 is empty: skipped, its number kept";
  EXPECT_EQ(Has_Extra_Data(form_), kLogicTrue);

  // A stored control the grid does not have is skipped on loading.
  Sql_Statement extra("INSERT INTO " + table_ +
                      " (S_SERIAL, COMP_NO, FORM_NAME, KEY_VAL, GRID_NAME, ROW_NO, CTRL_NAME, CTRL_AVAL, CTRL_LVAL)"
                      " VALUES (:S, :C, :F, :K, 'LINES', '0003', 'GONE', 'x', 'x')");
  extra.bind_text("S", prefix_ + "X");
  extra.bind_text("C", Get_Session_Comp_Id(id_));
  extra.bind_text("F", form_);
  extra.bind_text("K", key_);
  // GONE is stored on row 0003, which also holds C3, so the load has to pass over the one control
  // and still deliver the rest of that row.
  ASSERT_TRUE(setup_->execute(extra)) << setup_->last_error().message;

  O_Custom_Grid loaded;
  make_columns(loaded);
  // Content from before the load. It must be replaced: afterwards row 1 reads A1 and the count is
  // two, with no OLD row left over.
  put_row(loaded, 1, "OLD", "", "", "");
  ASSERT_EQ(Load_Grid_Values(form_, key_, &loaded), 0);
  const std::vector<std::string> rows = rows_of(loaded);
  // The stored numbers 0001 and 0003 become grid rows 1 and 2. ASSERT guards the indexing of
  // rows[1] below.
  ASSERT_EQ(rows.size(), 2u) << "two consecutive rows";
  EXPECT_EQ(rows[0], "A1|" + arabic + "|Sugar|5");
  EXPECT_EQ(rows[1], "C3||it's \"x\"|7");

  // Another key of the same screen is its own set.
  O_Custom_Grid other;
  make_columns(other);
  // A key with nothing stored is no error: the call returns 0 and the grid has its one empty row.
  ASSERT_EQ(Load_Grid_Values(form_, key_ + "2", &other), 0);
  EXPECT_EQ(other.Row_Count(), 1);
  EXPECT_EQ(other.Empty_Row(1), kLogicTrue);
}

TEST_P(Grid_Values_Test, NeverSavedFormRunsNoQuery) {
  put_row(grid_, 1, "KEEP", "", "", "");
  {
    // The trace lives in its own block, so the save and the load further down are not part of what
    // it collects.
    Db_Statement_Trace trace;
    EXPECT_EQ(Load_Grid_Values_If_Any(form_ + "NEVER", key_, &grid_), 0);
    EXPECT_TRUE(trace.statements().empty());
  }
  EXPECT_EQ(grid_.get_column_by_id("ITEM")->Get_LText(1), "KEEP") << "the grid is left as it was";
  ASSERT_EQ(Save_Grid_Values(form_, key_, &grid_), 0);
  O_Custom_Grid loaded;
  make_columns(loaded);
  // The same call on a form that has been saved must load; otherwise a function that did nothing
  // at all would pass the first half of this test.
  EXPECT_EQ(Load_Grid_Values_If_Any(form_, key_, &loaded), 0);
  EXPECT_EQ(loaded.get_column_by_id("ITEM")->Get_LText(1), "KEEP");
}

// Works in two passes: a good save is traced to learn the position of its second insert, then a
// save of the same shape is made to fail at that position. By then the delete and one insert have
// run, so there is something to roll back.
TEST_P(Grid_Values_Test, FailedInsertKeepsTheOldRows) {
  put_row(grid_, 1, "A1", "", "", "1");
  ASSERT_EQ(Save_Grid_Values(form_, key_, &grid_), 0);
  // Which statement is the second insert of a save of this shape.
  put_row(grid_, 1, "B1", "", "", "2");
  // Counts from 1; 0 means not found yet, which also ends the search loop and is refused by the
  // ASSERT after it.
  int nth = 0;
  {
    // The traced save overwrites existing rows, as the failing one will. The very first save had
    // no old rows to replace and is no sure model for the count.
    Db_Statement_Trace trace;
    ASSERT_EQ(Save_Grid_Values(form_, key_, &grid_), 0);
    int inserts = 0;
    // "nsert" and "NSERT" together match insert, Insert and INSERT. With a second insert as the
    // fifth statement, i is 4 and nth becomes 5.
    for (int i = 0; i < static_cast<int>(trace.statements().size()) && nth == 0; ++i)
      if (trace.statements()[i].find("nsert") != std::string::npos ||
          trace.statements()[i].find("NSERT") != std::string::npos)
        if (++inserts == 2) nth = i + 1;
  }
  ASSERT_GT(nth, 0);
  const std::vector<std::string> saved = stored(key_);
  // One grid row gives three stored rows: NAME is stored although both its values are empty,
  // because the row as a whole is not.
  ASSERT_EQ(saved.size(), 3u);

  put_row(grid_, 1, "C1", "", "", "3");
  {
    // nth was counted in traced statements and is used here as a count of prepares, so the two
    // must run in step. plan.hit() confirms that the fault was reached, and the block ends the
    // plan before stored() reads.
    Db_Fault_Plan plan(Db_Fault_Point::prepare, nth);
    EXPECT_NE(Save_Grid_Values(form_, key_, &grid_), 0);
    EXPECT_TRUE(plan.hit());
  }
  EXPECT_EQ(stored(key_), saved) << "the delete and the first insert rolled back";
  EXPECT_EQ(Get_Session_Error_No(id_), 0) << "cleared when the transaction ended";

  // Inside the caller's transaction the session's error number says so.
  ASSERT_EQ(Start_Session_Trans(id_), 0);
  {
    Db_Fault_Plan plan(Db_Fault_Point::prepare, nth);
    EXPECT_NE(Save_Grid_Values(form_, key_, &grid_), 0);
  }
  // Here the caller still holds the transaction, so the error number has to outlast the failed
  // save; it is what tells the caller's end that the work cannot stand.
  EXPECT_NE(Get_Session_Error_No(id_), 0);
  // Ending the transaction reports the failure too, and the rows of the B1 save are still the
  // stored ones.
  EXPECT_NE(End_Session_Trans(id_), 0);
  EXPECT_EQ(stored(key_), saved);
}

INSTANTIATE_TEST_SUITE_P(Engines, Grid_Values_Test, ::testing::Values(Engine::sqlite, Engine::mariadb),
                         test_engines::engine_name);

// ---- Without a database ------------------------------------------------------------

struct Grid_Transfer_Test : ::testing::Test {
  Core_Test_Scope scope;
  // Stands before the grid: members are built in this order, and make_columns needs the makers in
  // place.
  Edit_Kinds kinds;
  O_Custom_Grid grid;
  Grid_Transfer_Test() { make_columns(grid); }

  // A table of ITEM and QTY rows.
  static void fill(O_Data_Table& table, const std::vector<std::pair<std::string, std::string>>& rows) {
    table.Add_Column("ITEM", IS_TEXT, "ITEM");
    table.Add_Column("QTY", IS_TEXT, "QTY");
    for (const auto& [item, qty] : rows) {
      // Table rows count from 0 and grid rows from 1. Add_Empty_Row's result is one more than the
      // index of the new row, so the first row is filled at 0.
      const int at = table.Add_Empty_Row() - 1;
      table.Set_Cell_AsText("ITEM", at, item);
      table.Set_Cell_AsText("QTY", at, qty);
    }
  }
  // Leaves out empty rows, so a blank row in the grid does not disturb the comparisons or the
  // counts.
  std::vector<std::string> items() {
    std::vector<std::string> out;
    for (int row = 1; row <= grid.Row_Count(); ++row)
      if (grid.Empty_Row(row) == kLogicFalse)
        out.push_back(grid.Get_astext("ITEM", row) + ":" + grid.Get_astext("QTY", row));
    return out;
  }
};

TEST_F(Grid_Transfer_Test, AppendSkipsKeysTheGridHas) {
  put_row(grid, 1, "B", "", "", "9");
  O_Data_Table table;
  fill(table, {{"A", "1"}, {"B", "2"}, {"C", "3"}});
  // Index 2 is the last row, C. The append must start from the first row whatever the table's
  // cursor says, or A would be missing; afterwards the cursor is expected at 0.
  table.SetCurrent_Row(2);
  Append_Data_Table2Grid(grid.get_column_by_id("ITEM"), "ITEM", table, &grid);
  EXPECT_EQ(items(), (std::vector<std::string>{"B:9", "A:1", "C:3"}));
  EXPECT_EQ(table.Current_Row(), 0);
  // Without a key field every row goes in.
  Append_Data_Table2Grid(grid.get_column_by_id("ITEM"), " ", table, &grid);
  // The three rows already there plus all three of the table. A blank key field counts as none, so
  // A, B and C now appear twice.
  EXPECT_EQ(items().size(), 6u);
}

TEST_F(Grid_Transfer_Test, ImportDropsARowWhoseCellIsRefused) {
  grid.get_column_by_id("QTY")->SetOn_Valid([](O_Column* column, int row, T_Logic& ok) {
    if (column->Get_AsText(row) == "BAD") ok = kLogicFalse;
  });
  O_Data_Table table;
  // The refused row stands in the middle: its ITEM must go along with its QTY, and C must still be
  // imported after it.
  fill(table, {{"A", "1"}, {"B", "BAD"}, {"C", "3"}});
  Import_Data_Table2Grid(table, &grid);
  EXPECT_EQ(items(), (std::vector<std::string>{"A:1", "C:3"}));
  EXPECT_EQ(Is_Silent(), kLogicFalse) << "silent mode ends with the import";

  // Back into a table: one column per grid column, one row per filled row.
  O_Data_Table copy;
  Copy_Grid2Data_Table(&grid, copy);
  ASSERT_EQ(copy.Columns_Count(), 3);
  // Table columns count from 0, so item 1 is the second one. NAME is there although the imported
  // table had no such column, since the copy follows the grid's columns.
  EXPECT_EQ(copy.Get_Column_Item(1)->Id(), "NAME");
  ASSERT_EQ(copy.Rows_Count(), 2);
  EXPECT_EQ(copy.Get_Cell_AsText("ITEM", 1), "C");
}

TEST_F(Grid_Transfer_Test, ColumnsFromDescriptions) {
  // Columns: name, CTRL_TYPE, DATA_TYPE, WIDTH; whether the column is of
  // the expected class, its width.
  struct Case {
    const char* name;
    const char* ctrl_type;
    const char* data_type;
    const char* width;
    bool (*kind)(O_Column*);
    int col_width;
  };
  // An empty CTRL_TYPE leaves the choice to DATA_TYPE, while X1 has both and its CTRL_TYPE "N"
  // wins over "D". A width of "0" or "" gives 80; P1's "10" stays 10, so small widths are not
  // raised.
  const Case cases[] = {
      {"D1", "", "D", "0", [](O_Column* c) { return dynamic_cast<O_Date_Column*>(c) != nullptr; }, 80},
      {"N1", "", "N", "120", [](O_Column* c) { return dynamic_cast<O_Num_Column*>(c) != nullptr; }, 120},
      {"T1", "", "C", "", [](O_Column* c) { return dynamic_cast<O_ID_Column*>(c) != nullptr; }, 80},
      {"P1", "", "I", "10", [](O_Column* c) { return dynamic_cast<O_ID_Column*>(c) != nullptr; }, 10},
      {"X1", "N", "D", "30", [](O_Column* c) { return dynamic_cast<O_Num_Column*>(c) != nullptr; }, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    O_Flds description;
    description.Add_Text_Fld("CTRL_NAME", c.name);
    description.Add_Text_Fld("CTRL_TYPE", c.ctrl_type);
    description.Add_Text_Fld("DATA_TYPE", c.data_type);
    description.Add_Text_Fld("WIDTH", c.width);
    description.Add_Text_Fld("AFLD_NAME", std::string("F_") + c.name);
    description.Add_Text_Fld("ANAME", "a");
    description.Add_Text_Fld("LNAME", "l");
    // The name argument is empty here, so the column takes its name from CTRL_NAME. The second
    // call below passes the same name outright and gets nullptr.
    O_Column* column = Add_Grid_Column_From_Flds(&grid, "", description);
    ASSERT_NE(column, nullptr);
    EXPECT_TRUE(c.kind(column));
    EXPECT_EQ(column->Col_Width(), c.col_width);
    EXPECT_EQ(column->GetFld_Name_Latin(), std::string("F_") + c.name) << "the first-language field stands in";
    EXPECT_EQ(grid.get_column_by_id(c.name), column);
    EXPECT_EQ(Add_Grid_Column_From_Flds(&grid, c.name, description), nullptr) << "the name is taken";
  }
}

TEST_F(Grid_Transfer_Test, FullNameTakesTheScreensName) {
  Test_Screen screen;
  screen.setObjectName("F");
  auto* on_screen = new O_Custom_Grid(&screen);
  on_screen->SetName("G");
  EXPECT_EQ(Get_Grid_Full_Name(on_screen), "F_G");
  grid.SetName("G");
  // This grid was made without a parent, so there is no screen name to put in front.
  EXPECT_EQ(Get_Grid_Full_Name(&grid), "G");
}

}  // namespace
}  // namespace vdo
