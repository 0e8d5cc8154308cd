// In-memory table: rows to and from field lists, copies between tables,
// column texts as lists, and the table list by id and company.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/data_table.h"
#include "core/data_table_list.h"

namespace vdo {
namespace {

// Drives the in-memory table through its exchanges with field lists, with other tables and with
// plain text lists, then through the list that holds tables by id and company. Most tests build a
// small table, move its rows one way and read them back by column name, checking both the
// structure and the cells. The last test also follows ownership, because the table list works on
// raw pointers and only some of its calls free them.
std::vector<std::string> field_names(const O_Flds& f) {
  std::vector<std::string> out;
  for (int i = 0; i < f.count(); ++i) out.push_back(f.Get(i)->Name());
  return out;
}

TEST(DataTableFlds, RowsAsFieldLists) {
  O_Data_Table t;
  t.Add_Column("A", IS_TEXT, "A");
  // This column separates the two row exports: Row_As_Flds includes B, while Row_As_saved_Flds
  // leaves it out.
  t.Add_Column_not_saved("B", IS_NUMBER, "B");
  t.Add_date_Column("D");
  t.Add_logic_Column("L");
  t.Add_Empty_Row();
  t.Set_Cell_AsText("A", 0, "x");
  t.Set_Cell_AsNum("B", 0, 2.5);
  t.Set_Cell_AsDate("D", 0, "2023-03-15");
  t.Set_Cell_AsLogic("L", 0, '1');

  EXPECT_EQ(field_names(*t.Row_As_Flds(0)), (std::vector<std::string>{"A", "B", "D", "L"}));
  EXPECT_EQ(field_names(*t.Row_As_saved_Flds(0)), (std::vector<std::string>{"A", "D", "L"}));
  EXPECT_EQ(t.new_Row_Flds(0, 'x')->count(), 0);
  auto row = t.Row_As_Flds(0);
  EXPECT_EQ(row->Get(1)->Data_Type(), IS_NUMBER);
  EXPECT_EQ(row->get_num("B"), 2.5);
  EXPECT_EQ(row->get_date("D"), "2023-03-15");
  EXPECT_EQ(row->get_logic("L"), '1');
  // An invalid row gives the fields with their initial values.
  auto none = t.Row_As_Flds(-1);
  ASSERT_EQ(none->count(), 4);
  EXPECT_EQ(none->get_text("A"), "");
  EXPECT_EQ(none->get_num("B"), 0);
  // copy_Row2Flds frees what the list held.
  O_Flds target;
  target.Add_Text_Fld("OLD", "v");
  t.copy_Row2Flds(0, target);
  EXPECT_EQ(field_names(target), (std::vector<std::string>{"A", "B", "D", "L"}));
  EXPECT_EQ(t.Flds()->get_text("A"), "x");
  // columns_as_flds gives the same names but no cell values, so A reads as empty although row 0
  // holds "x".
  EXPECT_EQ(field_names(*t.columns_as_flds()), (std::vector<std::string>{"A", "B", "D", "L"}));
  EXPECT_EQ(t.columns_as_flds()->get_text("A"), "");

  // The column is found ignoring case, but the field carries the name as it was asked for, "a" and
  // not "A".
  auto fld = t.Get_Fld("a");
  ASSERT_NE(fld, nullptr);
  EXPECT_EQ(fld->Name(), "a");
  EXPECT_EQ(fld->AsText(), "x");
  EXPECT_EQ(t.Get_Fld("nothing"), nullptr);
}

TEST(DataTableFlds, RowsFromFieldLists) {
  O_Data_Table t;
  O_Flds rec;
  rec.Add_Text_Fld("name", "n1");
  rec.Add_Num_Fld("qty", 3);
  // Only columns come from this call, with their types taken from the fields; the first row is
  // added afterwards and so gets index 0.
  t.Create_Struct_From_Flds(rec);
  EXPECT_EQ(t.Get_Column_Item(1)->Data_Type(), IS_NUMBER);
  EXPECT_EQ(t.Add_Row_From_Flds(rec), 0);
  EXPECT_EQ(t.Get_Cell_AsNum("QTY", 0), 3);
  // Update adds missing columns, typed by the field's value.
  O_Flds more;
  more.Add_Date_Fld("when", "2020-02-02");
  t.Update_Row_With_Flds(0, more);
  EXPECT_EQ(t.Column("WHEN")->Data_Type(), IS_DATE);
  EXPECT_EQ(t.Get_Cell_AsDate("when", 0), "2020-02-02");
  t.Update_Row_With_Flds(5, rec);  // invalid row: nothing
  EXPECT_EQ(t.Rows_Count(), 1);
  // fill_row_from_flds adds columns even for an invalid row.
  O_Flds extra;
  extra.Add_Text_Fld("NOTE", "n");
  t.fill_row_from_flds(extra, 9);
  EXPECT_NE(t.Column("NOTE"), nullptr);
  t.fill_row_from_flds(extra, 0);
  EXPECT_EQ(t.Get_Cell_AsText("NOTE", 0), "n");
}

TEST(DataTableFlds, TablesAndFieldListLists) {
  O_Data_Table t;
  t.Add_text_Column("A");
  t.Add_Empty_Row();
  t.Add_Empty_Row();
  O_Flds_list list;
  // Each id is the given prefix, an underscore and the row number counted from 1; without a prefix
  // the id stays empty.
  t.fill_data_table2flds_list("ROW", list);
  ASSERT_EQ(list.count(), 2);
  EXPECT_EQ(list.Get(0)->id(), "ROW_1");
  EXPECT_EQ(list.Get(1)->id(), "ROW_2");
  EXPECT_EQ(t.data_table2flds_list()->Get(0)->id(), "");
  O_Data_Table no_columns;
  // A row without any column produces no field list at all, so the count is 0 and not 1.
  no_columns.Add_Empty_Row();
  EXPECT_EQ(no_columns.data_table2flds_list()->count(), 0);

  O_Flds_list rows;
  auto first = std::make_unique<O_Flds>();
  first->Add_Text_Fld("A", "1");
  auto second = std::make_unique<O_Flds>();
  second->Add_Text_Fld("A", "2");
  // N occurs only in the second list, so its column must be added for the first row too.
  second->Add_Num_Fld("N", 7);
  rows.Add(std::move(first));
  rows.Add(std::move(second));
  O_Data_Table built;
  built.flds_list2data_table(rows);
  ASSERT_EQ(built.Columns_Count(), 2);
  EXPECT_EQ(built.Get_Data_value("N", 0).Value(), "0");  // default text of the later column
  EXPECT_EQ(built.Get_Cell_AsNum("N", 1), 7);
  EXPECT_EQ(built.col_data_as_text_list("A"), (std::vector<std::string>{"1", "2"}));
}

TEST(DataTableFlds, CopiesBetweenTables) {
  O_Data_Table src;
  src.Add_text_Column("A");
  src.Add_num_Column("N");
  for (int i = 0; i < 3; ++i) {
    src.Add_Empty_Row();
    src.Set_Cell_AsText("A", i, "a" + std::to_string(i));
    src.Set_Cell_AsNum("N", i, i);
  }
  O_Data_Table dst;
  // This column and its row must disappear, since copy_from_table replaces both structure and
  // rows.
  dst.Add_text_Column("OTHER");
  dst.Add_Empty_Row();
  dst.copy_from_table(src);
  EXPECT_EQ(dst.Columns_Count(), 2);
  EXPECT_EQ(dst.col_data_as_text_list("A"), src.col_data_as_text_list("A"));
  dst.Set_Cell_AsText("A", 0, "changed");  // an independent copy
  EXPECT_EQ(src.Get_Cell_AsText("A", 0), "a0");

  // Texts move unchanged, even into a column of another type.
  O_Data_Table typed;
  typed.Add_logic_Column("A");
  typed.Add_num_Column("N");
  typed.Add_text_Column("EXTRA");
  typed.copy_data_from_table(src);
  EXPECT_EQ(typed.Get_Data_value("A", 1).Value(), "a1");
  EXPECT_EQ(typed.Rows().Get_Item(1)->count(), 3);  // the extra column got its cell
  O_Data_Table narrow;
  narrow.Add_text_Column("A");
  // The source has two columns and the target one: the copy throws, and the target must not be
  // left with a partly filled row.
  EXPECT_THROW(narrow.copy_data_from_table(src), std::out_of_range);
  EXPECT_EQ(narrow.Rows_Count(), 0);

  O_Data_Table appended;
  appended.Add_text_Column("A");
  // The result is the index of the new row, 0 here; source row 3 is past the last index, 2, so the
  // next call gives -1 and adds nothing.
  EXPECT_EQ(appended.Append_row_from_Data_Table(src, 2), 0);
  EXPECT_EQ(appended.Get_Cell_AsText("A", 0), "a2");
  EXPECT_EQ(appended.Append_row_from_Data_Table(src, 3), -1);
  EXPECT_EQ(appended.Rows_Count(), 1);
  // Adding the missing column N gives the row already present a "0", which is why the list below
  // starts with an extra "0" before 0, 1 and 2.
  appended.update_structure_from_table(src);
  EXPECT_EQ(appended.Columns_Count(), 2);
  appended.Append_from_Table(src);
  EXPECT_EQ(appended.col_data_as_text_list("N"), (std::vector<std::string>{"0", "0", "1", "2"}));

  O_Data_Table assigned;
  assigned.Add_text_Column("Z");
  // The copy runs from src into the argument, whose own column Z is lost.
  src.Assign2table(assigned);
  EXPECT_EQ(assigned.Columns_Count(), 2);
  EXPECT_EQ(assigned.Rows_Count(), 3);
}

TEST(DataTableFlds, AppendDataTableCopiesOnlyColumnsThisTableHas) {
  O_Data_Table from;
  from.Add_text_Column("A");
  from.Add_text_Column("C");
  for (int i = 0; i < 2; ++i) {
    from.Add_Empty_Row();
    from.Set_Cell_AsText("A", i, "a");
    from.Set_Cell_AsText("C", i, "c");
  }
  O_Data_Table into;
  into.Add_text_Column("A");
  // B exists only in the target and C only in the source: B gets its default "0" in each appended
  // row and C is dropped.
  into.Add_num_Column("B");
  into.Append_Data_Table(from);
  EXPECT_EQ(into.Columns_Count(), 2);
  EXPECT_EQ(into.col_data_as_text_list("A"), (std::vector<std::string>{"a", "a"}));
  EXPECT_EQ(into.col_data_as_text_list("B"), (std::vector<std::string>{"0", "0"}));
  // Appending moves the source's current row and leaves it past the last row, so callers cannot
  // count on their former position.
  EXPECT_EQ(from.Current_Row(), from.Rows_Count());
  // The rows to copy must be fixed beforehand: a loop that followed the growing count would never
  // end. Two rows become four.
  into.Append_Data_Table(into);  // onto itself: its rows once more
  EXPECT_EQ(into.Rows_Count(), 4);
}

TEST(DataTableFlds, ColumnTextsAsLists) {
  O_Data_Table t;
  t.Add_text_Column("C");
  // Add_Empty_Row returns the new row count, so one less is the index of the row just added.
  for (const char* s : {"a", "A", "b"}) t.Set_Cell_AsText("C", t.Add_Empty_Row() - 1, s);
  // Uniqueness ignores case and keeps the first spelling, so "a" stays and "A" is left out.
  EXPECT_EQ(t.col_data_as_unique_text_list("c"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(t.col_data_as_text_list("c"), (std::vector<std::string>{"a", "A", "b"}));
  TStringList kept = {"former"};
  // For an unknown column the output list is left as it was, not emptied.
  t.col_data2text_list("MISSING", kept);
  t.col_data2unique_text_list("MISSING", kept);
  EXPECT_EQ(kept, (TStringList{"former"}));
}

TEST(DataTableList, ByIdAndCompany) {
  o_data_table_list list;
  auto make = [](const char* id) {
    auto t = std::make_unique<O_Data_Table>();
    t->SetId(id);
    return t.release();  // handed to the list, which frees it on delete_free
  };
  O_Data_Table* abc = make("ABC");
  O_Data_Table* twin = make("ABC");
  EXPECT_EQ(list.add_data_table(abc), 0);
  // The id is already listed, so the table is refused with -1113; twin still belongs to the test
  // and is listed later under a company.
  EXPECT_EQ(list.add_data_table(twin), -1113);
  EXPECT_EQ(list.get_data_table("abc"), abc);
  {
    o_data_table_list other;
    // This table lives on the stack and is destroyed before the list, so the block relies on the
    // list's destructor leaving its tables alone.
    O_Data_Table lower;
    lower.SetId("abc");
    EXPECT_EQ(other.add_data_table(&lower), 0);
    EXPECT_EQ(other.get_data_table("abc"), nullptr);  // a lower-case id is never found
    EXPECT_EQ(other.count(), 1);
  }  // the list frees no table
  // Removing takes the table off the list without freeing it, which is why the test deletes abc
  // itself; a second removal finds nothing and gives -1225.
  EXPECT_EQ(list.remove_data_table("abc"), 0);
  EXPECT_EQ(list.remove_data_table("abc"), -1225);
  delete abc;

  EXPECT_EQ(list.add_comp_data_table("01", twin), 0);
  EXPECT_EQ(twin->comp_Id(), "01");
  O_Data_Table* other_company = make("ABC");
  // The same id may be listed once for each company, so only the next attempt under "02" is
  // refused.
  EXPECT_EQ(list.add_comp_data_table("02", other_company), 0);
  // A refused table stays with the caller, so the unique_ptr must keep owning it.
  std::unique_ptr<O_Data_Table> refused(make("ABC"));
  EXPECT_EQ(list.add_comp_data_table("02", refused.get()), -1113);
  EXPECT_EQ(list.get_comp_data_table("02", "abc"), other_company);
  EXPECT_EQ(list.get_comp_data_table("03", "abc"), nullptr);

  // Two tables are listed as "ABC" at this point; the earlier one, twin, is renamed, and the new
  // id is stored in upper case.
  EXPECT_EQ(list.rename_table("abc", "xyz"), 0);
  EXPECT_EQ(twin->Id(), "XYZ");
  EXPECT_EQ(list.rename_table("nothing", "q"), -1225);

  // Replacing with the very table listed keeps it alive and listed.
  list.replace_data_table(twin);
  EXPECT_EQ(list.get_data_table("xyz"), twin);
  O_Data_Table* fresh = make("XYZ");
  list.replace_data_table(fresh);  // frees twin
  EXPECT_EQ(list.get_data_table("xyz"), fresh);
  EXPECT_EQ(list.replace_comp_data_table("02", make("ABC")), 0);  // frees other_company

  EXPECT_EQ(list.delete_free_data_table("nothing"), -1225);
  EXPECT_EQ(list.delete_comp_data_table("09", "abc"), -1225);
  // The deletes take the last two tables off the list and free them, the replacement under "02"
  // and then fresh; the list's own destructor would not.
  EXPECT_EQ(list.delete_comp_data_table("02", "abc"), 0);
  EXPECT_EQ(list.delete_free_data_table("xyz"), 0);
  EXPECT_EQ(list.delete_free_data_table("abc"), -1225);
  EXPECT_EQ(list.count(), 0);
  EXPECT_THROW(list.Get_Item(0), std::out_of_range);
}

}  // namespace
}  // namespace vdo
