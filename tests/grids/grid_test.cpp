// The grid's model: rows and their states, the counter column, deleted
// cells, totals, emptiness, typed cell access, the column errors, and the
// one shared answer for unknown columns.
#include "grids/grid/custom_grid.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "controls/base/event_guard.h"
#include "controls/services/process.h"
#include "core/field_list.h"
#include "modules/popup_menu.h"
#include "grids/columns/column.h"
#include "grids/columns/column_factory.h"
#include "kit/core_test_scope.h"
#include "kit/core_test_services.h"
#include "kit/message_recorder.h"
#include "session/sys_params.h"

namespace vdo {
namespace {

// A grid with the given text columns, "C1".."Cn".
struct Grid_Fixture : ::testing::Test {
  // Declared before the grid, so it is constructed first and destroyed last: the grid lives wholly
  // inside the test scope.
  Core_Test_Scope scope;
  O_Custom_Grid grid;

  O_Column* add_text(const std::string& id) { return grid.Add_column(id, IS_TEXT_EDIT); }
  // The counter flag goes on before SetParent because attaching is where the grid refuses a second
  // counter column; set later, the flag would miss that check.
  O_Column* add_counter(const std::string& id) {
    auto* column = new O_Column(&grid);
    column->SetCounter(kLogicTrue);
    column->SetParent(&grid);
    column->SetID(id);
    return column;
  }
  O_Column* add_number(const std::string& id, int decimals) {
    O_Column* column = grid.Add_column(id, IS_NUM_EDIT);
    column->SetData_Type(IS_NUMBER);
    column->SetDecimals(decimals);
    return column;
  }
  // Rows count from 1, so the loop runs through Cells_Count() itself; the returned vector is
  // 0-based, with row 1 at index 0.
  std::vector<std::string> texts(O_Column* column) {
    std::vector<std::string> all;
    for (int row = 1; row <= column->Cells_Count(); ++row) all.push_back(column->Get_AsText(row));
    return all;
  }
};

TEST_F(Grid_Fixture, CounterNumbersRowsThroughAppendInsertAndDelete) {
  O_Column* counter = add_counter("NO");
  O_Column* item = add_text("ITEM");
  for (int i = 0; i < 3; ++i) grid.Add_Empty_Row();
  EXPECT_EQ(texts(counter), (std::vector<std::string>{"0001", "0002", "0003"}));

  // A row inserted at 2 (cells and row state, as the grid's insert does).
  grid.Set_Grid_Data_Not_Changed();
  // Inserting a row takes two steps: a cell in each column, then a row state. Cells are addressed
  // by 1-based row and Rows_Info by 0-based index, so row 2 pairs with index 1. Leaving out either
  // step would put cells and states out of line.
  for (O_Column* column : grid.Cols()) column->Insert_Empty_Cell(2);
  grid.Rows_Info().insert(1, std::make_unique<O_Row_Info>());  // a new state is changed
  EXPECT_EQ(texts(counter), (std::vector<std::string>{"0001", "0002", "0003", "0004"}));
  const std::vector<T_Logic> changed{grid.Get_Row_Changed(1), grid.Get_Row_Changed(2), grid.Get_Row_Changed(3),
                                     grid.Get_Row_Changed(4)};
  // Only row 1 stays unchanged. Rows 3 and 4 were merely pushed down by the insert, yet they count
  // as changed along with the new row 2.
  EXPECT_EQ(changed, (std::vector<T_Logic>{'0', '1', '1', '1'}));

  // Marks row 3 so that the delete of row 1 can be followed: the text must then be read at row 2,
  // while the counter starts again from 0001 without a gap.
  item->Set_AsText(3, "third");
  for (O_Column* column : grid.Cols()) column->Delete_Cell(1, kLogicFalse);
  grid.Delete_Row_Info(1, kLogicFalse);
  EXPECT_EQ(texts(counter), (std::vector<std::string>{"0001", "0002", "0003"}));
  EXPECT_EQ(item->Get_AsText(2), "third");
  EXPECT_EQ(grid.Row_Count(), 3);
  EXPECT_EQ(grid.Row_Info_Count(), 3);
}

TEST_F(Grid_Fixture, DeletedRowsKeepTheirCellsOnlyWhenTheRecordExists) {
  O_Column* item = add_text("ITEM");
  for (int i = 0; i < 3; ++i) grid.Add_Empty_Row();
  item->Set_AsText(1, "saved");
  item->Set_AsText(2, "new");
  // The second argument tells whether the record already exists, and so whether the cell is kept
  // in the deleted list. Removing row 1 moves "new" up from row 2, which is why the next delete
  // names row 1 again.
  item->Delete_Cell(1, kLogicTrue);  // an existing row
  ASSERT_EQ(item->Deleted_Cells_Count(), 1);
  ASSERT_NE(item->Get_Deleted_Cell_Value(LATIN, 0), nullptr);
  EXPECT_EQ(item->Get_Deleted_Cell_Value(LATIN, 0)->AsText(), "saved");
  // A deleted cell no longer reaches the column: writing it changes no row.
  grid.Set_Grid_Data_Not_Changed();
  item->Get_Deleted_Cell_Value(LATIN, 0)->SetAsText("late");
  EXPECT_EQ(grid.Grid_Data_Changed(), '0');

  item->Delete_Cell(1, kLogicFalse);  // the new row: freed (ASan watches)
  EXPECT_EQ(item->Deleted_Cells_Count(), 1);
  EXPECT_EQ(item->Cells_Count(), 1);
  // Deleted cells are indexed from 0. Only the first delete kept its cell, so index 1 is past the
  // end and answers null.
  EXPECT_EQ(item->Get_Deleted_Cell_Value(LATIN, 1), nullptr);
}

TEST_F(Grid_Fixture, TotalIgnoresHiddenRowsAndIsRounded) {
  O_Column* amount = add_number("AMOUNT", 2);
  amount->SetSummed(kLogicTrue);
  for (int i = 0; i < 3; ++i) grid.Add_Empty_Row();
  // Making row 3 current keeps rows 1 and 2 out of that rounding, so they hold the full 1.333 the
  // sums below depend on.
  grid.Go_To_Location(0, 3);  // the current row's number is kept rounded to the decimals
  amount->Set_AsNum(1, 1.333L);
  amount->Set_AsNum(2, 1.333L);
  amount->Set_AsNum(3, 5);
  grid.Hide_row(3);
  // The sum is rounded once, at the end: 1.333 + 1.333 = 2.666 gives 2.67. Rounding each number
  // first would give 1.33 + 1.33 = 2.66. The 5 in hidden row 3 is left out.
  EXPECT_DOUBLE_EQ(amount->Summed_Value(), 2.67);
  // A change is summed the next time the total is read.
  grid.show_row(3);
  amount->Set_AsNum(3, 1);
  // Row 3 is shown again and now holds 1, so 2.666 + 1 = 3.666 reads as 3.67.
  EXPECT_DOUBLE_EQ(grid.Column_Total("AMOUNT"), 3.67);
  // Deleting a shown row takes its number off the total.
  amount->Delete_Cell(3, kLogicFalse);
  EXPECT_DOUBLE_EQ(amount->Summed_Value(), 2.67);
}

// Which cells are filled, by column position, and whether the row is empty.
struct Empty_Case {
  const char* name;
  bool counter_first;           // a counter column at position 0
  std::string key_ids;          // Row_Key_Col_Id
  // Positions are 0-based and include the counter: with counter_first, position 5 is C5, without
  // it C6.
  std::vector<int> filled;      // positions of the non-empty cells
  T_Logic empty;
};

// Without a usable key, a filled cell at position 4 makes the row non-empty and one at position 5
// does not. With key columns only those decide, and one empty key is enough to make the row empty:
// key C3 with C1 and C2 filled still answers '1'.
TEST(Grid_Empty_Row, Table) {
  const std::vector<Empty_Case> cases{
      {"nothing filled", false, "", {}, '1'},
      {"first column filled", false, "", {0}, '0'},
      {"fifth column filled", false, "", {4}, '0'},
      {"only the sixth column filled", false, "", {5}, '1'},
      {"counter first: position 5 is the fifth data column, not tested", true, "", {5}, '1'},
      {"counter first: position 4 tested", true, "", {4}, '0'},
      {"one key column empty", false, "C3", {0, 1}, '1'},
      {"one key column filled", false, "C3", {2}, '0'},
      {"two keys, one empty", false, "C1; C2", {0}, '1'},
      {"two keys, both filled", false, "C1;C2", {0, 1}, '0'},
      {"key naming no column: the plain rule", false, "NONE", {1}, '0'},
  };
  for (const Empty_Case& c : cases) {
    // Scope and grid are built anew for each case, so no columns, keys or rows carry over from the
    // case before.
    Core_Test_Scope scope;
    O_Custom_Grid grid;
    std::vector<O_Column*> cols;
    if (c.counter_first) {
      // Attached before C1 to C6 are added, so the counter takes position 0 and moves each data
      // column one place on.
      auto* counter = new O_Column(&grid);
      counter->SetCounter(kLogicTrue);
      counter->SetParent(&grid);
    }
    for (int i = 1; i <= 6; ++i) grid.Add_column("C" + std::to_string(i), IS_TEXT_EDIT);
    grid.SetRow_Key_Col_Id(c.key_ids);
    grid.Add_Empty_Row();
    for (int at : c.filled) grid.get_column(at)->Set_AsText(1, "x");
    EXPECT_EQ(grid.Empty_Row(1), c.empty) << c.name;
    // The grid has just this one row, so the answer for the whole data must equal the answer for
    // the row.
    EXPECT_EQ(grid.Empty_Data(), c.empty) << c.name;
  }
}

TEST_F(Grid_Fixture, KeyColumnTextAndGridsWithoutColumns) {
  EXPECT_EQ(grid.Row_Count(), 0);
  // A grid without columns does not count as empty, and it takes no rows: both ways of adding one
  // answer 0 and leave no row state behind. The current row still reads as 1.
  EXPECT_EQ(grid.Empty_Data(), '0');
  EXPECT_EQ(grid.Current_Row(), 1);
  EXPECT_EQ(grid.Add_Empty_Row(), 0);
  EXPECT_EQ(grid.Row_Info_Count(), 0);
  EXPECT_EQ(grid.Get_New_Row(), 0);

  grid.SetRow_Key_Col_Id("ITEM_ID;STORE_ID");
  EXPECT_EQ(grid.Col_In_Key_Row("item"), '1');  // a part of an id, any case
  EXPECT_EQ(grid.Col_In_Key_Row("STORE_ID"), '1');
  EXPECT_EQ(grid.Col_In_Key_Row("QTY"), '0');
}

TEST_F(Grid_Fixture, RowsAppendedWithKeysAndLimits) {
  O_Column* item = add_text("ITEM");
  std::vector<int> added;
  // Records the number of each row the grid reports as added, including the one Init_Data makes by
  // itself.
  grid.Setafter_add_Row([&](int row, O_Custom_Grid* g, T_Logic&) {
    EXPECT_EQ(g, &grid);
    added.push_back(row);
  });
  grid.Init_Data();
  ASSERT_EQ(grid.Row_Count(), 1);
  const std::string first_key = grid.Get_Row_Info(1)->Row_Key();
  EXPECT_FALSE(first_key.empty());
  EXPECT_EQ(grid.Get_New_Row(), 1);  // the last row is empty: it serves
  item->Set_AsText(1, "a");
  EXPECT_EQ(grid.Get_New_Row(), 2);
  EXPECT_NE(grid.Get_Row_Info(2)->Row_Key(), first_key);
  // Row 1 comes from Init_Data and row 2 from the second Get_New_Row. The first Get_New_Row reused
  // the empty row 1, so it reported nothing.
  EXPECT_EQ(added, (std::vector<int>{1, 2}));

  // The grid holds two rows here, so one more fits; the next call answers the last row, 3, without
  // adding.
  grid.SetMax_Entry_Lines(3);
  EXPECT_EQ(grid.Add_Empty_Row(), 3);
  EXPECT_EQ(grid.Add_Empty_Row(), 3);  // full: nothing added
  grid.SetMax_Entry_Lines(1);          // 1 is no limit
  EXPECT_EQ(grid.Add_Empty_Row(), 4);

  grid.Init_Data();  // a clear leaves one new empty row
  EXPECT_EQ(grid.Row_Count(), 1);
  EXPECT_EQ(grid.Row_Info_Count(), 1);
  // The row left after a clear is a new one with its own key, although it has number 1 again.
  EXPECT_NE(grid.Get_Row_Info(1)->Row_Key(), first_key);
}

TEST_F(Grid_Fixture, RowStatesAndEditableRows) {
  add_text("ITEM");
  for (int i = 0; i < 4; ++i) grid.Add_Empty_Row();
  // A display-only row is inactive but not hidden ("00"), while the hidden row 3 is both inactive
  // and hidden ("01").
  grid.set_Row_Mode(2, CONTROL_IS_DISPLAYED_NON_STOP);
  grid.Hide_row(3);
  // row: active test, hidden test (bad rows answer '1' and '0')
  const std::vector<std::pair<int, std::string>> states{{0, "10"}, {1, "10"}, {2, "00"}, {3, "01"}, {5, "10"}};
  for (const auto& [row, expected] : states) {
    EXPECT_EQ(std::string({grid.Get_Active_Row(row), grid.Row_Mode_Is_Hidden(row)}), expected) << row;
  }
  EXPECT_EQ(grid.Get_Row_Mode(9), CONTROL_IS_UNKNOWN);
  // The second argument is the step. From row 1 forwards the search passes display-only row 2 and
  // hidden row 3 and stops at 4; backwards from 4 it passes them again and reaches 1. Step 0
  // answers the starting row, and running off the end gives -1.
  EXPECT_EQ(grid.get_editable_row(1, 1), 4);
  EXPECT_EQ(grid.get_editable_row(4, -1), 1);
  EXPECT_EQ(grid.get_editable_row(1, 0), 1);
  EXPECT_EQ(grid.get_editable_row(4, 1), -1);

  // Deactivating the current row outside the grid with no editable row after
  // it: the current row becomes -1, read as 1.
  grid.Go_To_Location(0, 1);
  // Row 4 was the last editable row after row 1; with it inactive, deactivating row 1 leaves the
  // search nothing to find.
  grid.Set_Active_Row(4, kLogicFalse);
  grid.Go_To_Location(0, 1);
  grid.Set_Active_Row(1, kLogicFalse);
  EXPECT_EQ(grid.Current_Row(), 1);
}

TEST_F(Grid_Fixture, TypedAccessLanguagesAndBadRows) {
  O_Column* single = add_text("SINGLE");
  O_Column* both = add_text("BOTH");
  both->SetSingle_Value(kLogicFalse);
  O_Column* qty = add_number("QTY", 0);
  grid.Add_Empty_Row();
  grid.Add_Empty_Row();

  // A column holds a single value unless told otherwise, so text written as Arabic is read back as
  // Latin. BOTH has that switched off and keeps the two texts apart.
  single->Set_AText(1, "one");
  EXPECT_EQ(single->Get_LText(1), "one");
  both->Set_AText(1, "arab");
  both->Set_LText(1, "latin");
  EXPECT_EQ(both->Get_AText(1), "arab");
  EXPECT_EQ(both->Get_LText(1), "latin");
  EXPECT_EQ(both->Get_ACell_Val(1).AsText(), "arab");
  EXPECT_EQ(both->Get_LCell_Val(1).AsText(), "latin");

  // Bad rows read the initial value and drop writes.
  for (int bad : {0, 3, -1}) {
    // With two rows, 3 is the first number past the end and 0 the last before the start.
    qty->Set_AsNum(bad, 7);
    EXPECT_EQ(qty->Get_AsNum(bad), 0) << bad;
    single->Set_AsText(bad, "lost");
    EXPECT_EQ(single->Get_AsText(bad), "") << bad;
    EXPECT_EQ(grid.Get_astext("SINGLE", bad), "") << bad;
  }
  // Row 2 was never written, so an empty text shows that the dropped writes did not land on a
  // neighbouring row.
  EXPECT_EQ(single->Get_AsText(2), "");

  // Unknown columns: neutral answers.
  EXPECT_EQ(grid.Get_astext("NONE", 1), "");
  EXPECT_EQ(grid.Get_asnum("NONE", 1), 0);
  EXPECT_EQ(grid.Get_asdate("NONE", 1), "0000-00-00");
  EXPECT_EQ(grid.Get_aslogic("NONE", 1), '0');
  grid.Set_astext("NONE", 1, "x");
  grid.Set_asnum("qty", 2, 12);  // ids are found in any case
  EXPECT_EQ(qty->Get_AsNum(2), 12);

  // Text_Value_Order counts the occurrences above.
  single->Set_AsText(1, "same");
  single->Set_AsText(2, "same");
  grid.Add_Empty_Row();
  single->Set_AsText(3, "same");
  // The row itself is counted: rows 1 to 3 all hold "same", so row 3 is the third and row 1 the
  // first. Get_Text_Index answers the first row that matches.
  EXPECT_EQ(single->Text_Value_Order(3), 3);
  EXPECT_EQ(single->Text_Value_Order(1), 1);
  EXPECT_EQ(single->Get_Text_Index("same"), 1);
}

TEST_F(Grid_Fixture, FillFromFieldsTakesSubParameters) {
  O_Column* param = add_text("PARAM");
  param->SetFld_Name("S_PARAM");
  // The field name picks S_PARAM and the master name picks one line inside its text, so COLOR
  // yields "red" from "COLOR=red". PLAIN has no master name and takes its field's text whole.
  param->SetMaster_FldName("COLOR");
  O_Column* plain = add_text("PLAIN");
  plain->SetFld_Name("ITEM_NAME");
  grid.Add_Empty_Row();

  O_Flds flds;
  flds.Add_Text_Fld("S_PARAM", "COLOR=red\r\nSIZE=9\r\n");
  flds.Add_Text_Fld("COLOR", "blue");  // named after the sub-parameter: ignored
  flds.Add_Text_Fld("PARAM", "ignored too");
  flds.Add_Text_Fld("ITEM_NAME", "pen");
  EXPECT_EQ(param->Fill_From_Flds(1, &flds), 0);
  EXPECT_EQ(plain->Fill_From_Flds(1, &flds), 0);
  EXPECT_EQ(param->Get_AsText(1), "red");
  EXPECT_EQ(plain->Get_AsText(1), "pen");
}

TEST_F(Grid_Fixture, ACellChangeMarksItsRowAndFiresOnce) {
  O_Column* item = add_text("ITEM");
  for (int i = 0; i < 5; ++i) grid.Add_Empty_Row();
  // Clears the marks left by adding the rows, so the flags read below come from the steps that
  // follow.
  grid.Set_Grid_Data_Not_Changed();
  std::vector<int> rows;
  item->SetOnCellChange([&](O_Column* col, int row) {
    EXPECT_EQ(col, item);
    rows.push_back(row);
  });
  item->Set_AsText(4, "x");
  // The cell and its row state go in separate calls. Both are needed, or the state of old row 4
  // would not move to 3 with its cell.
  item->Delete_Cell(1, kLogicFalse);  // row 4 moves up to 3
  grid.Delete_Row_Info(1, kLogicFalse);
  item->Set_AsText(3, "y");
  // One call for each write and none for the delete. The moved cell reports the row it stands on
  // now, 3, not the row it was created on.
  EXPECT_EQ(rows, (std::vector<int>{4, 3}));
  EXPECT_EQ(grid.Get_Row_Changed(3), '1');
  EXPECT_EQ(grid.Get_Row_Changed(2), '0');
  item->Assign_Value2cell_No_Event(*O_Value::Create_Text("quiet"), 2);
  EXPECT_EQ(rows.size(), 2u);
  EXPECT_EQ(item->Get_AsText(2), "quiet");
}

TEST_F(Grid_Fixture, ShiftingCellsKeepsTheEdgeRows) {
  O_Column* item = add_text("ITEM");
  for (int i = 0; i < 3; ++i) grid.Add_Empty_Row();
  const auto fill = [&] {
    for (int row = 1; row <= 3; ++row) item->Set_AsText(row, std::string(1, static_cast<char>('a' + row - 1)));
  };
  fill();
  // a, b, c becomes a, a, b: the last value drops out. Shifting up does the reverse, so the first
  // value is the one lost.
  item->Shift_Cells_Down();  // row 1 keeps its value
  EXPECT_EQ(texts(item), (std::vector<std::string>{"a", "a", "b"}));
  fill();
  item->Shift_Cells_Up();  // the last row keeps its value
  EXPECT_EQ(texts(item), (std::vector<std::string>{"b", "c", "c"}));
  // Row 2 moved by 5 would be row 7, and the grid has three.
  item->Shift_Cell_Down_By_Step(2, 5);  // no such target: nothing
  item->Set_AsText(1, "code  ");
  item->Adjust_Cell_Text(1);
  EXPECT_EQ(item->Get_AsText(1), "code");
}

TEST_F(Grid_Fixture, SwapCopyRestoresRowsAndStates) {
  O_Column* item = add_text("ITEM");
  grid.Add_Empty_Row();
  item->Set_AsText(1, "loaded");
  // The copy must be taken before the edit and the added row, since Swap brings back the grid as
  // it stood at this point.
  grid.Init_Swap_Value();
  item->Set_AsText(1, "edited");
  grid.Add_Empty_Row();
  EXPECT_EQ(item->Is_swap_Value_Changed(1), '1');
  EXPECT_EQ(item->Is_Org_Value_Changed(2), '1');  // added since the copy
  // Puts back the rows as well as the values: row 2 had no counterpart in the copy, so both its
  // cell and its row state go.
  grid.Swap();
  EXPECT_EQ(grid.Row_Count(), 1);
  EXPECT_EQ(grid.Row_Info_Count(), 1);
  EXPECT_EQ(item->Get_AsText(1), "loaded");
  // The restored cells report their changes again.
  grid.Set_Grid_Data_Not_Changed();
  item->Set_AsText(1, "again");
  EXPECT_EQ(grid.Get_Row_Changed(1), '1');
}

TEST_F(Grid_Fixture, ColumnsMustSitOnAGridAndOneCounterAtMost) {
  add_counter("NO");
  auto* second = new O_Column(&grid);
  second->SetCounter(kLogicTrue);
  // Caught by hand instead of with EXPECT_THROW so that the message text can be checked too.
  try {
    second->SetParent(&grid);
    ADD_FAILURE() << "a second counter column was accepted";
  } catch (const EInvalid_Grid_Operation& e) {
    EXPECT_STREQ(e.what(), "Two Counter Columns Are Not Allowed");
  }
  // The refused column was not added, even though it was created with this grid as its owner.
  EXPECT_EQ(grid.columncount(), 1);
  QWidget not_a_grid;
  O_Column loose;
  EXPECT_THROW(loose.SetParent(&not_a_grid), EInvalid_Grid_Operation);
  try {
    loose.SetParent(&not_a_grid);
  } catch (const EInvalid_Grid_Operation& e) {
    EXPECT_STREQ(e.what(), "Column Must Be Created on Grid");
  }
  EXPECT_EQ(loose.Parent_Grid(), nullptr);
}

// A control whose key handler puts a second counter column on its grid.
class Adding_Control : public O_abs_Control {
 public:
  O_Custom_Grid* grid = nullptr;
  int pressed = 0;

 protected:
  void keyPressEvent(QKeyEvent*) override {
    // Counted before the column is attached, because SetParent throws when the grid already has a
    // counter and nothing after it would run.
    ++pressed;
    auto* column = new O_Column(grid);
    column->SetCounter(kLogicTrue);
    column->SetParent(grid);
  }
};

TEST_F(Grid_Fixture, ASecondCounterInAnEventHandlerLeavesTheProgramRunning) {
  struct Log : Core_Test_Services {
    std::vector<TStringList> entries;
    int Write_Err_Log_Entry(const std::string&, const TStringList& lines) override {
      entries.push_back(lines);
      return 0;
    }
  } log;
  // The log has to be in place before the first key press, as the entries are read from it
  // afterwards.
  Register_Core_Test_Services(&log);
  Main_Data().env_type = etdesktop;
  Message_Recorder messages;
  add_counter("NO");
  Adding_Control control;
  control.grid = &grid;
  QTest::keyClick(&control, Qt::Key_F9);
  // The first press already threw inside the handler; a second one that arrives and is logged as
  // well shows that the control still gets its events.
  QTest::keyClick(&control, Qt::Key_F9);
  EXPECT_EQ(control.pressed, 2);
  ASSERT_EQ(log.entries.size(), 2u);
  EXPECT_NE(log.entries[0][0].find("Two Counter Columns Are Not Allowed"), std::string::npos);
  EXPECT_EQ(grid.columncount(), 1);
}

TEST_F(Grid_Fixture, UnknownColumnValueIsOneSharedUnknownValue) {
  add_text("ITEM");
  grid.Add_Empty_Row();
  O_Value* first = &grid.Get_Cell_Value("NONE", 1);
  for (int i = 0; i < 100000; ++i) {
    // Seven different unknown ids take turns and must all give the same object. Each round writes
    // a text into it, and the next round must find it untyped again, so a caller's write does not
    // stick.
    O_Value& value = grid.Get_Cell_Value("NONE" + std::to_string(i % 7), 1);
    ASSERT_EQ(&value, first);
    ASSERT_EQ(value.Data_Type(), IS_UNKNOWN);
    value.SetAsText("written by a caller");
  }
  EXPECT_EQ(grid.Get_Cell_Value("NONE", 1).AsText(), "");
  // Access by position follows the same rule: the grid has one column, so position 5 names none.
  EXPECT_EQ(&grid.Get_Cell_Item(5, 1), first);
}

TEST_F(Grid_Fixture, FactoryMakesPlainColumnsUntilKindsRegister) {
  EXPECT_EQ(Column_Kind_Of(IS_GRID), IS_EDIT);  // any other type: the ID column
  EXPECT_EQ(Column_Kind_Of(IS_BUTTON), IS_BTN_COLUMN);
  int made = 0;
  // Registering returns the maker used before, which is put back below. The new maker refers to
  // the local "made", so it must not stay registered once the test ends.
  T_Column_Maker before = Register_Column_Kind(IS_CHECK, [&](QWidget* owner) {
    ++made;
    return new O_Column(owner);
  });
  O_Column* check = grid.Add_column("DONE", IS_CHECK);
  O_Column* id = grid.Add_column("ANY", IS_GRID);
  Register_Column_Kind(IS_CHECK, before);
  // Only the IS_CHECK column went through the maker; IS_GRID falls back to the kind IS_EDIT.
  EXPECT_EQ(made, 1);
  EXPECT_EQ(check->ID(), "DONE");
  EXPECT_EQ(id->Parent_Grid(), &grid);
  EXPECT_EQ(grid.Col_Index_By_Id("ANY"), 1);
}

TEST_F(Grid_Fixture, LanguageSwitchSwapsAlignmentsButKeepsNumbersRight) {
  O_Column* text = add_text("NAME");
  O_Column* amount = add_number("AMOUNT", 2);
  amount->SetCell_Alignment(taRightJustify);
  // Setting Latin first makes the step to Arabic a real change of language, whichever one the grid
  // started with.
  grid.SetLanguage(LATIN);
  grid.SetLanguage(ARABIC);
  ASSERT_EQ(text->Direction(), 0);  // Arabic reads right to left
  EXPECT_EQ(text->Cell_Alignment(), taRightJustify);
  // The number was right-aligned before the switch, so a plain swap would have turned it left.
  EXPECT_EQ(amount->Cell_Alignment(), taRightJustify);
  EXPECT_EQ(text->Header_Alignment(), text->Cell_Alignment());
}

TEST_F(Grid_Fixture, SecurityItemOpensTheGridsSecurityScreen) {
  struct Recorder : O_Process_Services {
    std::vector<QWidget*> shown;
    void Show_Grid_Ctrl_Security(QWidget* g) override { shown.push_back(g); }
  } recorder;
  // The recorder is local to the test, so the earlier services are kept and registered again
  // before it goes away.
  O_Process_Services* before = Register_Process_Services(&recorder);
  // A name without a menu item answers as allowed, not as forbidden.
  EXPECT_EQ(grid.Popup_Item_Allowed("DELETE_ROW"), '1');  // no such item
  grid.Add_Grid_Security_Menu();
  o_popup_menu_item* item = grid.APopUpMenu()->Get_Menu_By_Name("grid_security");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->lcaption(), "Grid Secrity");
  EXPECT_EQ(grid.Popup_Item_Allowed("GRID_SECURITY"), item->is_allowed());
  item->Click();
  Register_Process_Services(before);
  // One click opens the screen once, and it is handed this very grid.
  EXPECT_EQ(recorder.shown, (std::vector<QWidget*>{&grid}));
}

TEST_F(Grid_Fixture, GrabsInBothLanguages) {
  add_counter("NO");
  add_text("ITEM");
  grid.Init_Data();
  // Saving a picture does not create missing folders, so the folder must exist first.
  QDir().mkpath(VDO_GRIDS_GRAB_DIR);
  for (T_Language language : {LATIN, ARABIC}) {
    grid.SetLanguage(language);
    const QString name = QString(VDO_GRIDS_GRAB_DIR) + (language == LATIN ? "/grid_en.png" : "/grid_ar.png");
    // Checks only that each picture could be written; what it shows is not compared. The same grid
    // serves both languages, so the second picture shows it after a switch.
    EXPECT_TRUE(grid.grab().save(name));
  }
}

}  // namespace
}  // namespace vdo
