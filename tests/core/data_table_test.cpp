// In-memory table: structure, cell conversions by column type, column
// lookup, accessors that add columns, rows and the packed cell storage.
#include "core/data_table.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace vdo {
namespace {

// A table with one column of the given type and one row holding `raw`.
struct one_cell {
  O_Data_Table t;
  // Column before row, so the new row gets a cell for it. Set_Data_value then places `raw` in the
  // cell as an O_Data_Value, around the typed Set_Cell_ writers, so a case can start from text
  // that does not suit its column, such as "abc" in a logic column.
  one_cell(T_Data_Type type, const std::string& raw) {
    t.Add_Column("C", type, "C");
    t.Add_Empty_Row();
    t.Set_Data_value("C", 0, O_Data_Value(raw));
  }
  // Gives the text held in the cell rather than the typed reading; a logic cell holding "abc"
  // reads as "1" through Get_Cell_AsText, which would hide what a writer really stored.
  std::string raw() { return t.Get_Data_value("C", 0).Value(); }
};

TEST(DataTable, NewTableIsEmpty) {
  O_Data_Table t;
  EXPECT_EQ(t.Columns_Count(), 0);
  EXPECT_EQ(t.Rows_Count(), 0);
  EXPECT_EQ(t.Current_Row(), 0);
  EXPECT_EQ(t.index_count(), 0);
}

// Each case gets a fresh one_cell, runs one writer on it and compares the raw text left behind.
// Where a write should take effect, `before` differs from `stored`, so a writer that did nothing
// would fail; where the cell must be left alone, the two are equal.
TEST(DataTable, WritersConvertByColumnType) {
  struct row {
    const char* name;
    T_Data_Type type;
    std::string before;
    std::function<void(O_Data_Table&)> write;
    std::string stored;
  };
  const std::vector<row> rows = {
      {"text into number column is stored unchecked", IS_NUMBER, "0",
       [](O_Data_Table& t) { t.Set_Cell_AsText("c", 0, "abc"); }, "abc"},
      {"number into date column is its Gregorian date", IS_DATE, "",
       [](O_Data_Table& t) { t.Set_Cell_AsNum("C", 0, 45000); }, "2023-03-15"},
      {"number into text column", IS_TEXT, "", [](O_Data_Table& t) { t.Set_Cell_AsNum("C", 0, 12.5); }, "12.5"},
      {"yes into logic column", IS_LOGIC, "0", [](O_Data_Table& t) { t.Set_Cell_AsText("C", 0, "yes"); }, "1"},
      {"-5 into logic column", IS_LOGIC, "1", [](O_Data_Table& t) { t.Set_Cell_AsText("C", 0, "-5"); }, "0"},
      {"0.5 into logic column", IS_LOGIC, "0", [](O_Data_Table& t) { t.Set_Cell_AsText("C", 0, "0.5"); }, "1"},
      {"logic into date column empties it", IS_DATE, "2020-01-01",
       [](O_Data_Table& t) { t.Set_Cell_AsLogic("C", 0, '1'); }, ""},
      {"date into logic column stores 0", IS_LOGIC, "1",
       [](O_Data_Table& t) { t.Set_Cell_AsDate("C", 0, "2020-01-01"); }, "0"},
      {"logic into number column goes through Text2Logic", IS_NUMBER, "5",
       [](O_Data_Table& t) { t.Set_Cell_AsLogic("C", 0, 'x'); }, "1"},
      {"logic into text column is the character", IS_TEXT, "", [](O_Data_Table& t) { t.Set_Cell_AsLogic("C", 0, 'x'); },
       "x"},
      {"number into memo column leaves it", IS_MEMO, "memo", [](O_Data_Table& t) { t.Set_Cell_AsNum("C", 0, 7); },
       "memo"},
      {"date into memo column is stored", IS_MEMO, "memo",
       [](O_Data_Table& t) { t.Set_Cell_AsDate("C", 0, "2020-01-01"); }, "2020-01-01"},
      {"text into image column leaves it", IS_IMAGE, "", [](O_Data_Table& t) { t.Set_Cell_AsText("C", 0, "x"); }, ""},
      {"boolean into logic column", IS_LOGIC, "0", [](O_Data_Table& t) { t.Set_Cell_Asboolean("C", 0, true); }, "1"},
      {"int into number column", IS_NUMBER, "0", [](O_Data_Table& t) { t.Set_Cell_AsInt("C", 0, -3); }, "-3"},
      {"missing column changes nothing", IS_TEXT, "keep", [](O_Data_Table& t) { t.Set_Cell_AsText("NOPE", 0, "x"); },
       "keep"},
      {"invalid row changes nothing", IS_TEXT, "keep", [](O_Data_Table& t) { t.Set_Cell_AsText("C", 1, "x"); }, "keep"},
  };
  for (const row& r : rows) {
    one_cell cell(r.type, r.before);
    r.write(cell.t);
    EXPECT_EQ(cell.raw(), r.stored) << r.name;
    // The Set_Cell_As writers do not add columns: after the write to "NOPE" the table must still
    // have just "C".
    EXPECT_EQ(cell.t.Columns_Count(), 1) << r.name;
  }
}

// One raw text is read in four ways, and the readings need not agree. "abc" in a logic column is
// '1' as logic and "1" as text, yet 0 as a number and empty as a date; "5" in a memo keeps its
// text but counts as 0.
TEST(DataTable, ReadersConvertByColumnType) {
  struct row {
    const char* name;
    T_Data_Type type;
    std::string raw;
    std::string text;
    long double num;
    std::string date;
    T_Logic logic;
  };
  const std::vector<row> rows = {
      {"text", IS_TEXT, "12", "12", 12, "12", '1'},
      {"abc in number column reads 0", IS_NUMBER, "abc", "abc", 0, "abc", '1'},
      {"memo", IS_MEMO, "5", "5", 0, "5", '0'},
      {"date reads its serial day", IS_DATE, "2023-03-15", "2023-03-15", 45000, "2023-03-15", '0'},
      {"empty date reads 0", IS_DATE, "", "", 0, "", '0'},
      {"logic text reads as 1 or 0", IS_LOGIC, "abc", "1", 0, "", '1'},
      {"image reads nothing", IS_IMAGE, "abc", "", 0, "", '0'},
  };
  for (const row& r : rows) {
    one_cell cell(r.type, r.raw);
    EXPECT_EQ(cell.t.Get_Cell_AsText("C", 0), r.text) << r.name;
    EXPECT_EQ(cell.t.Get_Cell_AsNum("C", 0), r.num) << r.name;
    EXPECT_EQ(cell.t.Get_Cell_AsDate("C", 0), r.date) << r.name;
    EXPECT_EQ(cell.t.Get_Cell_AsLogic("C", 0), r.logic) << r.name;
  }
  // O_Data_Value converts alike outside a table.
  O_Data_Value v("2023-03-15");
  EXPECT_EQ(v.Get_AsNum(IS_DATE), 45000);
  // Serial days map to consecutive dates: 45000 is 2023-03-15, so 45001 must be stored as the text
  // of the day after.
  v.Set_AsNum(IS_DATE, 45001);
  EXPECT_EQ(v.Value, "2023-03-16");
  EXPECT_EQ(O_Data_Value::Create_Value_With_Type(IS_LOGIC)->Value, "0");
}

TEST(DataTable, ReadersOfMissingColumnOrRowGiveEmptyValues) {
  O_Data_Table t;
  t.Add_num_Column("N");
  t.Add_Empty_Row();
  // Row 0 holds 5, so the 0 expected for row 1 below cannot come from a read that fell back to a
  // valid row.
  t.Set_Cell_AsNum("N", 0, 5);
  EXPECT_EQ(t.Get_Cell_AsText("X", 0), "");
  EXPECT_EQ(t.Get_Cell_AsNum("N", 1), 0);
  EXPECT_EQ(t.Get_Cell_AsLogic("N", -1), '0');
  EXPECT_FALSE(t.Get_Cell_Asboolean("X", 0));
  EXPECT_FALSE(t.Get_Data_value("N", 3));
  // Unlike Get_Data_value, whose result tests false here, Get_Cell_Value must still give an object
  // that can be dereferenced. Its type is text, not the number type of column N.
  EXPECT_EQ(t.Get_Cell_Value("N", 3)->Data_Type(), IS_TEXT);
  EXPECT_EQ(t.Columns_Count(), 1);
}

TEST(DataTable, NewColumnsGiveEveryRowADefaultCell) {
  O_Data_Table t;
  // Rows come first on purpose: each later Add_ call has to extend the three existing rows with a
  // default, "0" for number and logic, empty for text and date.
  for (int i = 0; i < 3; ++i) t.Add_Empty_Row();
  t.Add_num_Column("N");
  t.Add_text_Column("T");
  t.Add_logic_Column("L");
  t.Add_date_Column("D");
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(t.Get_Data_value("N", r).Value(), "0");
    EXPECT_EQ(t.Get_Data_value("T", r).Value(), "");
    EXPECT_EQ(t.Get_Data_value("L", r).Value(), "0");
    EXPECT_EQ(t.Get_Data_value("D", r).Value(), "");
  }
  // The return value is the new row count, not the index: the fourth row gives 4 and is addressed
  // as 3.
  EXPECT_EQ(t.Add_Empty_Row(), 4);
  EXPECT_EQ(t.Get_Data_value("N", 3).Value(), "0");
}

// Adding under an id that already exists gives back the same column object with its first data
// type. The caption is different: one passed in a later call does take effect.
TEST(DataTable, AddingAnExistingColumnReturnsItUntouched) {
  O_Data_Table t;
  // The id is trimmed and put in upper case when the column is added, and the field name follows
  // it, so "  qty " becomes "QTY" for both.
  O_Data_Column* a = t.Add_text_Column("  qty ");
  EXPECT_EQ(a->Id(), "QTY");
  EXPECT_EQ(a->Fld_Name(), "QTY");
  EXPECT_EQ(t.Add_num_Column("QTY"), a);
  EXPECT_EQ(a->Data_Type(), IS_TEXT);
  // IS_DATE is ignored and the column stays text, but its caption afterwards is "latin", a word
  // first passed in this call.
  EXPECT_EQ(t.Add_Column("qty", "arabic", "latin", IS_DATE, "X"), a);
  EXPECT_EQ(a->Caption().LText(), "latin");
  EXPECT_EQ(t.Add_Column_not_saved("Qty", IS_NUMBER, ""), a);
  EXPECT_EQ(a->saved(), '0');
  EXPECT_EQ(t.Columns_Count(), 1);
}

TEST(DataTable, LookupByIdOrFieldNameIgnoringCase) {
  O_Data_Table t;
  t.Add_Column("A", IS_TEXT, "B");                                     // column 0: id A, field name B
  EXPECT_EQ(t.Add_Column("b", IS_NUMBER, "C"), t.Get_Column_Item(0));  // "b" answers to column 0
  t.Add_Column("Q", IS_TEXT, "C")->SetId("B");                         // column 1: id B, field name C
  struct row {
    const char* id;
    int index;
  };
  // "b" matches column 0 by field name and column 1 by id. Index 0 is expected, so an id match has
  // no priority over a field name match in an earlier column.
  const std::vector<row> rows = {
      {"a", 0}, {"b", 0} /* lower index wins */, {"c", 1}, {" a", -1} /* not trimmed */, {"D", -1},
  };
  for (const row& r : rows) EXPECT_EQ(t.Get_Col_Index(r.id, true), r.index) << r.id;

  // The lookup follows renames and deletions.
  EXPECT_EQ(t.rename_column("a", "Z"), 0);
  EXPECT_EQ(t.Get_Col_Index("z"), 0);
  EXPECT_EQ(t.Get_Col_Index("b"), 0);  // field name B kept (it is not "a")
  t.Delete_Column_by_index(0);
  // Column 1 has moved down to index 0 and answers to "b" through its id, where a moment ago the
  // answer came from the deleted column's field name.
  EXPECT_EQ(t.Get_Col_Index("b"), 0);
  EXPECT_EQ(t.Get_Col_Index("z"), -1);
  t.Get_Column_Item(0)->SetFld_Name("NEW");
  EXPECT_EQ(t.Get_Col_Index("new"), 0);
  EXPECT_EQ(t.Get_Col_Index("c"), -1);
  // The column's own index must be renumbered too; it was 1 before the deletion.
  EXPECT_EQ(t.Get_Column_Item(0)->col_index(), 0);
}

// A read by id takes the column's type and id from the lookup's kept
// entries: they must follow a retyped, renamed or removed column, also when
// the read comes column after column (the next column tried first).
TEST(DataTable, ReadByIdFollowsColumnChanges) {
  O_Data_Table t;
  t.Add_text_Column("A");
  t.Add_text_Column("B");
  t.Add_text_Column("C");
  t.Add_Empty_Row();
  t.Set_Cell_AsText("A", 0, "x");
  t.Set_Cell_AsText("B", 0, "1");
  t.Set_Cell_AsText("C", 0, "c");
  EXPECT_EQ(t.Get_Cell_AsText("A", 0), "x");
  EXPECT_EQ(t.Get_Cell_AsText("B", 0), "1");
  t.Get_Column_Item(1)->SetData_Type(IS_DATE);  // kept as it is
  t.Get_Column_Item(2)->SetData_Type(IS_IMAGE);  // no text
  // Reading A, then B, then C walks the columns in order, the pattern in which the next column is
  // tried first, so a stale type kept for B or C would show here.
  EXPECT_EQ(t.Get_Cell_AsText("A", 0), "x");
  EXPECT_EQ(t.Get_Cell_AsText("B", 0), "1");
  EXPECT_EQ(t.Get_Cell_AsText("C", 0), "");
  // Retyping changes how a cell is read, not its bytes: C gave no text as an image, and "c" must
  // be readable again further down.
  t.Get_Column_Item(2)->SetData_Type(IS_TEXT);
  EXPECT_EQ(t.Get_Cell_AsText("A", 0), "x");
  EXPECT_EQ(t.rename_column_by_index(1, "Z"), 0);
  // Id and field name were both "B", and the rename changes a field name that equals the old id,
  // so neither still matches. A missing column reads as empty text.
  EXPECT_EQ(t.Get_Cell_AsText("B", 0), "");  // the old id answers no more
  EXPECT_EQ(t.Get_Cell_AsText("A", 0), "x");
  EXPECT_EQ(t.Get_Cell_AsText("Z", 0), "1");
  EXPECT_EQ(t.Get_Cell_AsText("C", 0), "c");
  // Z and C move from indexes 1 and 2 to 0 and 1, so positions kept by the lookup have to move
  // with them.
  t.Delete_Column_by_index(0);
  EXPECT_EQ(t.Get_Cell_AsText("Z", 0), "1");
  EXPECT_EQ(t.Get_Cell_AsText("C", 0), "c");
  EXPECT_EQ(t.Get_Cell_AsText("A", 0), "");
  t.Add_num_Column("A");  // appended while the lookup is kept
  EXPECT_EQ(t.Get_Cell_AsText("C", 0), "c");
  // The number default "0" shows that the new column was found; the removed A, or no column at
  // all, would read as empty.
  EXPECT_EQ(t.Get_Cell_AsText("A", 0), "0");
}

TEST(DataTable, RenameColumn) {
  O_Data_Table t;
  t.Add_num_Column("qty");
  // The column is found without regard to case, but the field name is replaced only if it equals
  // the passed old name exactly. Adding had made it "QTY", so passing "qty" leaves it.
  EXPECT_EQ(t.rename_column("qty", "AMOUNT"), 0);
  EXPECT_EQ(t.Get_Column_Item(0)->Id(), "AMOUNT");
  EXPECT_EQ(t.Get_Column_Item(0)->Fld_Name(), "QTY");  // "QTY" is not exactly "qty"
  EXPECT_EQ(t.rename_column("missing", "X"), -1);
  EXPECT_EQ(t.rename_column_by_index(5, "X"), -1);
  t.Add_text_Column("SAME");
  // By index, no old name is passed in. The field name "SAME" equals the column's id and is
  // replaced as well, with the case of the new name kept.
  EXPECT_EQ(t.rename_column_by_index(1, "other"), 0);
  EXPECT_EQ(t.Get_Column_Item(1)->Fld_Name(), "other");
}

// Two families of accessors differ here. Get_Cell_As and Set_Cell_As calls leave the columns
// alone, while the short forms such as Get_Num or Set_Logic add a missing column of their own
// type, even when only reading. Set_Cell_Value adds one with the type of the value passed, but
// Set_Current_value does not.
TEST(DataTable, WhichAccessorsAddAMissingColumn) {
  struct row {
    const char* name;
    std::function<void(O_Data_Table&)> access;
    int columns_after;
    // Checked only when a column is added; the IS_TEXT in the rows that expect no column is a
    // filler.
    T_Data_Type type;
  };
  const std::vector<row> rows = {
      {"Get_Cell_AsNum", [](O_Data_Table& t) { EXPECT_EQ(t.Get_Cell_AsNum("X", 0), 0); }, 0, IS_TEXT},
      {"Set_Cell_AsText", [](O_Data_Table& t) { t.Set_Cell_AsText("X", 0, "v"); }, 0, IS_TEXT},
      {"Get_Num", [](O_Data_Table& t) { EXPECT_EQ(t.Get_Num("X", 0), 0); }, 1, IS_NUMBER},
      {"Get_Text", [](O_Data_Table& t) { EXPECT_EQ(t.Get_Text("X", 0), ""); }, 1, IS_TEXT},
      {"Set_Int", [](O_Data_Table& t) { t.Set_Int("X", 0, 4); }, 1, IS_NUMBER},
      {"Get_Date", [](O_Data_Table& t) { EXPECT_EQ(t.Get_Date("X", 0), ""); }, 1, IS_DATE},
      {"Set_Logic", [](O_Data_Table& t) { t.Set_Logic("X", 0, '1'); }, 1, IS_LOGIC},
      {"Get_boolean", [](O_Data_Table& t) { EXPECT_FALSE(t.Get_boolean("X", 0)); }, 1, IS_LOGIC},
      {"Set_Cell_Value", [](O_Data_Table& t) { t.Set_Cell_Value("X", 0, *O_Value::Create_Num(2)); }, 1, IS_NUMBER},
      {"Set_Current_value", [](O_Data_Table& t) { t.Set_Current_value("X", *O_Value::Create_Num(2)); }, 0, IS_TEXT},
      {"get_text_param", [](O_Data_Table& t) { EXPECT_EQ(t.get_text_param("X", "P", 0), ""); }, 1, IS_TEXT},
  };
  for (const row& r : rows) {
    O_Data_Table t;
    // Row 0 must exist, because the accessors that add columns raise for an invalid row.
    t.Add_Empty_Row();
    r.access(t);
    ASSERT_EQ(t.Columns_Count(), r.columns_after) << r.name;
    if (r.columns_after == 1) {
      EXPECT_EQ(t.Get_Column_Item(0)->Id(), "X") << r.name;
      EXPECT_EQ(t.Get_Column_Item(0)->Data_Type(), r.type) << r.name;
    }
  }
  // An existing column keeps its type whatever the accessor.
  O_Data_Table t;
  t.Add_text_Column("X");
  t.Add_Empty_Row();
  // The text column now holds 3. Adding 2 and subtracting 1 each return the new total, 5 and then
  // 4, and the final 4 is what the cell stores as text.
  t.Set_Num("x", 0, 3);
  EXPECT_EQ(t.Get_Column_Item(0)->Data_Type(), IS_TEXT);
  EXPECT_EQ(t.add_Num("X", 0, 2), 5);
  EXPECT_EQ(t.subtract_Num("X", 0, 1), 4);
  EXPECT_EQ(t.Get_Cell_AsText("X", 0), "4");
}

// Index-based and column-adding accessors throw std::out_of_range for a bad row, unlike the
// Get_Cell_ readers, which give empty values. A caller that catches the exception may find the
// table changed, since the column is added first.
TEST(DataTable, AccessByIndexRaisesForInvalidRows) {
  O_Data_Table t;
  EXPECT_THROW(t.Get_Text("X", 0), std::out_of_range);
  EXPECT_EQ(t.Columns_Count(), 1);  // added before the row was addressed
  EXPECT_THROW(t.Get_Num("N", 0), std::out_of_range);
  EXPECT_THROW(t.Get_Value_astext(0, 0), std::out_of_range);
  // With no rows, only position 0 is open for insertion: an insert may go at the row count, which
  // appends, but not beyond it.
  EXPECT_THROW(t.Insert_Empty_Row(1), std::out_of_range);
  t.Add_Empty_Row();
  EXPECT_THROW(t.Set_Value_astext(0, 5, "x"), std::out_of_range);
  EXPECT_THROW(t.Swap_Rows(0, 1), std::out_of_range);
  EXPECT_THROW(t.Get_Column_Item(9), std::out_of_range);
  EXPECT_THROW(t.Empty_Row(1), std::out_of_range);
  EXPECT_EQ(t.Get_Text("X", 0), "");
}

TEST(DataTable, CellValuesAsObjects) {
  O_Data_Table t;
  t.Add_text_Column("T");
  t.Add_Column("M", IS_MEMO, "M");
  t.Add_Empty_Row();
  EXPECT_EQ(t.Set_Cell_Value("T", -1, *O_Value::Create_Num(5)), -1194);
  // The row is checked before the column is looked up or added, so the error code comes back and
  // "NEW" is not created, as the count of 2 confirms.
  EXPECT_EQ(t.Set_Cell_Value("NEW", -1, *O_Value::Create_Num(5)), -1194);
  EXPECT_EQ(t.Columns_Count(), 2);
  // A number value into a text column stores its text; a text value into a
  // number column stores the text unchanged.
  EXPECT_EQ(t.Set_Cell_Value("T", 0, *O_Value::Create_Num(2.5)), 0);
  EXPECT_EQ(t.Get_Cell_AsText("T", 0), "2.5");
  t.Add_num_Column("N");
  t.Set_Cell_Value("N", 0, *O_Value::Create_Text("abc"));
  EXPECT_EQ(t.Get_Cell_AsText("N", 0), "abc");
  // A memo value goes in through its raw text, and comes back so.
  O_Value memo(IS_MEMO);
  // The line break inside the text must survive the trip into the memo cell and back byte for
  // byte.
  memo.SetText("a\r\nb");
  t.Set_Cell_Value("M", 0, memo);
  auto back = t.Get_Cell_Value("M", 0);
  EXPECT_EQ(back->Data_Type(), IS_MEMO);
  EXPECT_EQ(back->Text(), "a\r\nb");
  // The cell object itself, not a copy.
  t.Get_Data_value("t", 0).Set_Value("direct");
  EXPECT_EQ(t.Get_Cell_AsText("T", 0), "direct");
  t.Set_Data_value_by_index(0, 0, O_Data_Value("by index"));
  EXPECT_EQ(t.Cell_Value(0, 0).Value(), "by index");
}

TEST(DataTable, CellReferencesNeverReachFreedMemory) {
  O_Data_Table t;
  t.Add_text_Column("C");
  t.Add_Empty_Row();
  // This handle is kept through row growth, row deletion and column deletion below. It has to look
  // its cell up by position at each use, since a stored address would dangle once the rows move.
  O_Data_Cell c = t.Get_Data_value("C", 0);
  for (int i = 0; i < 10; ++i) t.Add_Empty_Row();  // the rows move in memory
  ASSERT_TRUE(c);
  c.Set_Value("x");
  EXPECT_EQ(t.Get_Cell_AsText("C", 0), "x");
  EXPECT_EQ(c.Value(), "x");

  // The reference names its position: after a deletion before it, the cell
  // now standing there.
  t.Set_Cell_AsText("C", 1, "next");
  t.Delete_Record(0);
  EXPECT_EQ(c.Value(), "next");

  // A position no longer inside the table is no cell.
  O_Data_Cell last = t.Cell_Value(9, 0);
  t.Delete_Record(9);
  EXPECT_FALSE(last);
  EXPECT_EQ(last.Value(), "");
  // Writing through a handle with no cell is silently dropped: it neither throws nor adds a row.
  last.Set_Value("lost");
  EXPECT_EQ(t.Rows_Count(), 9);
  t.Delete_Column("C");
  EXPECT_FALSE(c);
  c.Set_Value("lost");
  EXPECT_EQ(c.Value(), "");
  // Position row 0, column 0 exists again, so `c` now names a cell of D. It must show the default,
  // not the "lost" written while there was no column.
  t.Add_text_Column("D");
  EXPECT_EQ(c.Value(), "") << "a new column's default cell";
  EXPECT_FALSE(O_Data_Cell());
}

TEST(DataTable, RowsKeepOneCellPerColumn) {
  // The table's rows and columns can be read but not changed around it.
  static_assert(std::is_const_v<std::remove_reference_t<decltype(std::declval<O_Data_Table&>().Rows())>>);
  static_assert(std::is_const_v<std::remove_reference_t<decltype(std::declval<O_Data_Table&>().Columns())>>);

  O_Data_Row two;
  two.append_cell("a");
  two.append_cell("b");
  O_Data_Row one;
  one.append_cell("c");
  O_Data_Row_List list;
  list.rows().push_back(two);
  // A replacement row must have as many cells as the row it replaces: one or none in place of two
  // is refused, and the old row stays whole, as the reads below confirm.
  EXPECT_THROW(list.Set_Item(0, one), std::out_of_range);
  EXPECT_THROW(list.Set_Item(0, O_Data_Row()), std::out_of_range);
  EXPECT_EQ(list.Get_Item(0)->count(), 2);
  EXPECT_EQ(list.Get_Item(0)->Get_Value(1), "b");
  O_Data_Row other;
  other.append_cell("x");
  other.append_cell("y");
  list.Set_Item(0, other);
  EXPECT_EQ(list.Get_Item(0)->Get_Value(1), "y");

  // Raw reads of a cell the row lacks give the empty text.
  EXPECT_EQ(one.cell(1), "");
  EXPECT_EQ(one.cell(-1), "");
  EXPECT_EQ(O_Data_Row().cell(0), "");
  EXPECT_EQ(one.cell(0), "c");
}

TEST(DataTable, ParametersInsideACell) {
  O_Data_Table t;
  t.Add_Empty_Row();
  // Column P does not exist yet and is added by this call. Each parameter is one NAME=value line
  // ended by CR LF, with the name in upper case; setting "a" again replaces its line, so only
  // "A=y" remains.
  t.set_text_param("P", "a", 0, "x");
  t.set_text_param("P", "a", 0, "y");
  EXPECT_EQ(t.Get_Cell_AsText("P", 0), "A=y\r\n");
  t.set_text_param("P", "b", 0, "z");
  EXPECT_EQ(t.get_text_param("p", "B", 0), "z");
  EXPECT_EQ(t.get_text_param("p", "a", 0), "y");
}

TEST(DataTable, ColumnOperations) {
  O_Data_Table t;
  for (int i = 0; i < 3; ++i) t.Add_Empty_Row();
  // Three rows of 2.5 make the sum 7.5, which also shows that the value reached the rows that
  // already existed.
  t.Add_num_Column_with_value("N", 2.5);
  EXPECT_EQ(t.Column_Sum("n"), 7.5);
  EXPECT_EQ(t.Column_Sum("missing"), 0);
  t.fill_text_column_with_value("L", "x");  // added as a text column
  EXPECT_EQ(t.Get_Cell_AsText("L", 2), "x");
  t.Add_logic_Column("B");
  t.fill_text_column_with_value("B", "yes");  // written by the column's type
  EXPECT_EQ(t.Get_Data_value("B", 1).Value(), "1");
  t.fill_num_column_with_value("N", 1);
  EXPECT_EQ(t.Column_Sum("N"), 3);
  // init_column_data ignores a missing column, whereas fill_text_column_with_value added "L"
  // above. The count stays at N, L and B.
  t.init_column_data("missing", "v");
  EXPECT_EQ(t.Columns_Count(), 3);
  EXPECT_EQ(t.Empty_col("missing"), '1');
  EXPECT_EQ(t.Empty_col("L"), '0');
  t.Clear_column_data("L");
  EXPECT_EQ(t.Empty_col("L"), '1');
  t.Clear_column_data("N");
  // Clearing restores the default of the column's type, "0" for a number, and the emptiness check
  // that follows counts that "0" as empty.
  EXPECT_EQ(t.Get_Data_value("N", 0).Value(), "0");
  EXPECT_EQ(t.Empty_col_value(0), '1');

  // Deleting an unknown column reports 0, the same as a real deletion, so the return value does
  // not tell whether anything was removed; rename_column gives -1 in that case.
  EXPECT_EQ(t.Delete_Column("nothing"), 0);
  EXPECT_EQ(t.Columns_Count(), 3);
  t.Set_Cell_AsText("L", 1, "keep");
  EXPECT_EQ(t.Delete_Column("n"), 0);
  EXPECT_EQ(t.Columns_Count(), 2);
  // L moves from index 1 to 0 when N goes, and its cell has to move with it in every row.
  EXPECT_EQ(t.Get_Cell_AsText("L", 1), "keep");
  EXPECT_EQ(t.Rows().Get_Item(1)->count(), 2);

  O_Data_Table no_rows;
  no_rows.Add_text_Column("A");
  EXPECT_EQ(no_rows.Delete_Column_by_index(0), 0);
  EXPECT_EQ(no_rows.Columns_Count(), 0);
  O_Data_Row_List empty_rows;
  // The row list itself reports -1 when it has no rows, but deleting a column from a table without
  // rows still succeeds with 0.
  EXPECT_EQ(empty_rows.Remove_Col_Data(0), -1);
}

TEST(DataTable, RowOperations) {
  O_Data_Table t;
  t.Add_text_Column("A");
  t.Add_num_Column("N");
  t.Add_date_Column("D");
  // Add_Empty_Row returns the count, so one less is the index of the new row. Column A ends up as
  // "0", "1", "2".
  for (int i = 0; i < 3; ++i) t.Set_Cell_AsText("A", t.Add_Empty_Row() - 1, std::to_string(i));
  // Cells that are "0", "" and "0000-00-00" make an empty row.
  t.Set_Cell_AsText("A", 1, "");
  t.Set_Cell_AsText("D", 1, "0000-00-00");
  EXPECT_EQ(t.Empty_Row(1), '1');
  EXPECT_EQ(t.Empty_Row(2), '0');
  O_Data_Table no_columns;
  // With no columns the answer is '1' before the row is checked, so row 7 does not throw here as
  // an invalid row does in a table with columns.
  EXPECT_EQ(no_columns.Empty_Row(7), '1');

  t.Insert_Empty_Row(0);
  EXPECT_EQ(t.Rows_Count(), 4);
  EXPECT_EQ(t.Get_Cell_AsText("A", 1), "0");
  // After the insertion column A reads "", "0", "", "2"; the swap of rows 1 and 3 makes it "",
  // "2", "", "0".
  t.Swap_Rows(1, 3);
  EXPECT_EQ(t.Get_Cell_AsText("A", 1), "2");
  t.SetCurrent_Row(3);
  t.Delete_Record(9);  // invalid: nothing
  t.Delete_Current_Record();
  EXPECT_EQ(t.Rows_Count(), 3);
  // Rows 0 to 2 remain, so the current row now lies one past the end. Code that deletes the
  // current record has to set a valid row itself before using it again.
  EXPECT_EQ(t.Current_Row(), 3);  // not adjusted
  t.SetCurrent_Row(5);            // ignored
  EXPECT_EQ(t.Current_Row(), 3);
  t.Clear_Rows();
  EXPECT_EQ(t.Rows_Count(), 0);
  EXPECT_EQ(t.Columns_Count(), 3);
  t.create_index("I", "A");
  t.Clear();
  EXPECT_EQ(t.Columns_Count(), 0);
  EXPECT_EQ(t.index_count(), 1);  // indexes stay
}

// Counts live instances, to see who frees attached buffers.
struct counted {
  // Goes up in the constructor and down in the destructor, so it returns to 0 only if each object
  // was deleted through its real type.
  static int live;
  counted() { ++live; }
  ~counted() { --live; }
};
int counted::live = 0;

// Whether a pointer of type T* can be attached to a row or column.
template <class T>
concept row_buffer_settable = requires(O_Data_Table& t, T* v) { t.set_Row_buffer(0, v); };
template <class T>
concept col_buffer_settable = requires(O_Data_Column& c, T* v) { c.Setcol_buffer(v); };
template <class T>
concept ref_buffer_settable = requires(T* v) { o_buffer_ref::of(v); };

// A void* (what Get_Row_buffer gives back) says nothing of how to free the
// object, so it cannot be attached: `delete` of a void* is undefined.
static_assert(row_buffer_settable<counted> && !row_buffer_settable<void>);
static_assert(col_buffer_settable<counted> && !col_buffer_settable<void>);
static_assert(ref_buffer_settable<counted> && !ref_buffer_settable<void>);

// The table does not own attached buffers by default: they outlive both Clear_Rows and the table,
// and the test must delete them. With the two free flags set, destroying the table deletes them
// instead, and the test must not.
TEST(DataTable, BuffersAreFreedOnlyOnDestructionUnderTheirFlags) {
  counted* kept_row = new counted;
  counted* kept_col = new counted;
  {
    O_Data_Table t;
    t.Add_text_Column("A")->Setcol_buffer(kept_col);
    t.Add_Empty_Row();
    t.set_Row_buffer(0, kept_row);
    EXPECT_EQ(t.Get_Row_buffer(0), kept_row);
    // An invalid row gives a null pointer here rather than an exception.
    EXPECT_EQ(t.Get_Row_buffer(1), nullptr);
    t.Clear_Rows();
  }
  EXPECT_EQ(counted::live, 2);  // no flag: the table freed neither
  delete kept_row;
  delete kept_col;
  {
    O_Data_Table t;
    t.Setfree_row_buffer(true);
    t.Setfree_col_buffer(true);
    t.Add_text_Column("A")->Setcol_buffer(new counted);
    t.Add_Empty_Row();
    t.set_Row_buffer(0, new counted);
    // Both objects are still alive while the table is; the count must drop to 0 only when the
    // scope ends.
    EXPECT_EQ(counted::live, 2);
  }
  EXPECT_EQ(counted::live, 0);
}

// Random writes of texts of every length, column additions and deletions,
// row insertions and deletions against a plain model: every cell keeps its
// bytes, zero bytes and Arabic bytes included.
TEST(DataTable, PackedRowsKeepEveryCell) {
  // A fixed seed makes each run take the same steps, so a failure can be repeated.
  std::mt19937 rng(7);
  auto random_text = [&] {
    // Lengths run from 0 to 39 and bytes over the full range from 0 to 255, so a cell's length
    // cannot be found by looking for a terminator.
    std::string s(rng() % 40, '\0');
    for (char& c : s) c = static_cast<char>(rng() % 256);
    return s;
  };
  O_Data_Table t;
  std::vector<std::vector<std::string>> model;
  // Only counts up, so a deleted column's name is not used again and every add makes a new column;
  // a repeated id would return the existing one and leave the model a column ahead.
  int next_col = 0;
  auto add_column = [&] {
    t.Add_text_Column("C" + std::to_string(next_col++));
    for (auto& r : model) r.push_back("");
  };
  for (int i = 0; i < 4; ++i) add_column();
  for (int step = 0; step < 4000; ++step) {
    // Out of 100: 70 writes, 15 row insertions, 7 row deletions, 4 column additions and 4 column
    // deletions. With no rows, a draw meant for a write falls through to the insertion, and one
    // meant for a row deletion adds a column.
    const unsigned op = rng() % 100;
    const int cols = t.Columns_Count();
    if (op < 70 && !model.empty() && cols > 0) {
      const int r = rng() % model.size();
      const int c = rng() % cols;
      const std::string s = random_text();
      t.Set_Value_astext(r, c, s);
      model[r][c] = s;
    } else if (op < 85) {
      // The range includes the row count itself, so an insertion can fall at the end. There, half
      // the draws use Add_Empty_Row and half Insert_Empty_Row, and both must match the same insert
      // in the model.
      const int at = rng() % (model.size() + 1);
      if (at == static_cast<int>(model.size()) && rng() % 2 == 0)
        t.Add_Empty_Row();  // with the room of the row before it
      else
        t.Insert_Empty_Row(at);
      model.insert(model.begin() + at, std::vector<std::string>(cols));
    } else if (op < 92 && !model.empty()) {
      const int r = rng() % model.size();
      t.Delete_Record(r);
      model.erase(model.begin() + r);
    } else if (op < 96) {
      add_column();
    } else if (cols > 1) {
      const int c = rng() % cols;
      t.Delete_Column_by_index(c);
      for (auto& r : model) r.erase(r.begin() + c);
    }
  }
  ASSERT_EQ(t.Rows_Count(), static_cast<int>(model.size()));
  for (int r = 0; r < t.Rows_Count(); ++r) {
    // Checked before the cells, so a row with a wrong number of cells is reported as such instead
    // of as a wrong text.
    ASSERT_EQ(t.Rows().Get_Item(r)->count(), t.Columns_Count());
    for (int c = 0; c < t.Columns_Count(); ++c) ASSERT_EQ(t.Get_Value_astext(r, c), model[r][c]) << r << "," << c;
  }
  // A cell copied from another cell of its own row.
  if (t.Rows_Count() > 0 && t.Columns_Count() > 1) {
    O_Data_Cell from = t.Cell_Value(0, 1);
    // Source and target share one row's packed storage, so the write may move the very bytes it
    // copies. Cell (0, 1) is read again afterwards through its handle and must equal the copy.
    t.Cell_Value(0, 0).Set_Value(t.Rows().Get_Item(0)->Get_Value(1));
    EXPECT_EQ(t.Get_Value_astext(0, 0), from.Value());
  }
}

}  // namespace
}  // namespace vdo
