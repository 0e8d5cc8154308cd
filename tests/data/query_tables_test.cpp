// Query results into in-memory tables, on both engines: column types, rows,
// order and condition, empty and refused results, bound query fields, and
// the control attributes a screen applies per user with their duplicates
// pruned.
#include "data/query_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/query.h"
#include "dict_session_fixture.h"

namespace vdo {
namespace {

using testing_dict::Dict_Db_Test;
using testing_dict::Engine;
using testing_dict::engine_name;

class Query_Tables_Db_Test : public Dict_Db_Test {
 protected:
  // A table of the test's own with four rows; returns its catalogue name.
  std::string items() {
    O_Table_Info* entry = make_table("ITEMS", {Text_Col("CODE", 10), Num_Col("QTY"), Logic_Col("HELD"),
                                               Memo_Col("NOTE"), Date_Col("DAY")});
    run_setup("INSERT INTO " + physical(entry) +
              " (S_SERIAL, CODE, QTY, HELD, NOTE, DAY) VALUES "
              "('1', 'C3', 3, '0', 'third', '2024-03-01'), ('2', 'A1', 2.5, NULL, 'first\r\nline', '2024-01-01'), "
              "('3', 'B2', 7, '1', NULL, '2024-02-01'), ('4', 'D''4', 0, '0', '', '0000-00-00')");
    return entry->Name();
  }

  static TStringList column(O_Data_Table& table, const std::string& col) {
    TStringList values;
    for (int r = 0; r < table.Rows_Count(); ++r) values.push_back(table.Get_Cell_AsText(col, r));
    return values;
  }
};

TEST_P(Query_Tables_Db_Test, RowsAndColumnTypesOfATable) {
  const std::string name = items();
  O_Data_Table table;
  ASSERT_EQ(Load_Table2Data_Table(kSession, name, "CODE", "(HELD <\"1\" or HELD IS NULL)", table), 0);
  ASSERT_NE(table.Column("CODE"), nullptr);
  EXPECT_EQ(table.Column("CODE")->Data_Type(), IS_TEXT);
  EXPECT_EQ(table.Column("QTY")->Data_Type(), IS_NUMBER);
  EXPECT_EQ(table.Column("NOTE")->Data_Type(), IS_MEMO);
  EXPECT_EQ(table.Column("QTY")->Fld_Name(), "QTY");
  EXPECT_EQ(column(table, "CODE"), (TStringList{"A1", "C3", "D'4"}));
  EXPECT_EQ(table.Get_Cell_AsNum("QTY", 0), 2.5L);
  // A memo cell holds the field's lines, each ended by CR LF.
  EXPECT_EQ(table.Get_Cell_AsText("NOTE", 0), "first\r\nline\r\n");
  EXPECT_EQ(table.Current_Row(), 0);

  // A select of some columns with an alias.
  O_Data_Table some;
  ASSERT_EQ(Load_Select2Data_Table(kSession, "T", name, "CODE,T.QTY", "T.QTY DESC", "T.QTY > 2.6", some), 0);
  EXPECT_EQ(some.Columns_Count(), 2);
  EXPECT_EQ(column(some, "CODE"), (TStringList{"B2", "C3"}));
  O_Data_Table cols;
  ASSERT_EQ(Load_Table_Cols2Data_Table(kSession, name, "CODE", "", "  ", cols), 0);
  EXPECT_EQ(cols.Rows_Count(), 4);
}

TEST_P(Query_Tables_Db_Test, EmptyAndRefusedResults) {
  const std::string name = items();
  O_Data_Table table;
  table.Add_text_Column("OLD");
  table.Add_Empty_Row();
  ASSERT_EQ(Load_Table2Data_Table(kSession, name, "", "CODE = \"NONE\"", table), 0);
  EXPECT_EQ(table.Rows_Count(), 0);
  EXPECT_NE(table.Column("CODE"), nullptr);
  EXPECT_EQ(table.Column("OLD"), nullptr);

  // A refused select and a missing table leave the table as it was.
  table.Add_Empty_Row();
  EXPECT_NE(Load_Sql2Data_Table(kSession, {"select NO_SUCH_COLUMN from &" + name + " A"}, table), 0);
  EXPECT_EQ(Load_Table2Data_Table(kSession, prefix_ + "NO_TABLE", "", "", table), -1173);
  EXPECT_EQ(table.Rows_Count(), 1);
  EXPECT_NE(table.Column("CODE"), nullptr);

  O_Query inactive;
  Query2Data_Table(inactive, table);
  EXPECT_EQ(table.Rows_Count(), 1);
}

TEST_P(Query_Tables_Db_Test, QueryFieldsAreBound) {
  const std::string name = items();
  O_Flds values;
  values.Add_Text_Fld("WANTED", "D'4");
  O_Data_Table table;
  ASSERT_EQ(Load_Sql2Data_Table_Flds(kSession, {"select A.CODE from &" + name + " A", "where A.CODE = ##WANTED"},
                                     &values, table),
            0);
  EXPECT_EQ(column(table, "CODE"), (TStringList{"D'4"}));
  ASSERT_EQ(Load_Sql2Data_Table_DB(kSession, {"select A.CODE from &" + name + " A", "where A.QTY > 5"}, db_.get(),
                                   nullptr, table),
            0);
  EXPECT_EQ(column(table, "CODE"), (TStringList{"B2"}));
}

TEST_P(Query_Tables_Db_Test, ControlAttributesOfAScreenAndUser) {
  const std::string form = prefix_ + "F";
  O_Data_Table table;
  if (!mariadb()) {  // a new file has no attribute table: nothing happens
    table.Add_text_Column("KEEP");
    EXPECT_EQ(Load_Ctrl_Attrs(kSession, form, "U1", table), 0);
    EXPECT_NE(table.Column("KEEP"), nullptr);
  }
  const std::string attrs = ensure_sys_table("S_CTRL_ATTR_TBL", "FORM_NAME");
  auto row = [&](const std::string& serial, const std::string& comp, const std::string& ctrl, const std::string& user,
                 const std::string& changed) {
    run_setup("INSERT INTO " + attrs + " (S_SERIAL, COMP_ID, FORM_NAME, CTRL_NAME, USER_ID, CHANGED) VALUES ('" +
              prefix_ + serial + "', '" + comp + "', '" + form + "', '" + ctrl + "', '" + user + "', '" + changed +
              "')");
  };
  row("1", "01", "X", "U1", "1");
  row("2", "01", "X", "NO", "1");  // replaced by the user's row for this load
  row("3", "01", "Y", "NO", "1");
  row("4", "01", "Z", "U1", "1");
  row("5", "01", "Z", "U1", "1");  // a duplicate: one of the two goes
  row("6", "02", "W", "U1", "1");  // another company
  row("7", "01", "V", "U1", "0");  // not in force
  row("8", "01", "Q", "U2", "1");  // another user

  ASSERT_EQ(Load_Ctrl_Attrs(kSession, testing_dict::lower(form), "U1", table), 0);
  TStringList seen;
  for (int r = 0; r < table.Rows_Count(); ++r)
    seen.push_back(table.Get_Cell_AsText("CTRL_NAME", r) + "/" + table.Get_Cell_AsText("USER_ID", r));
  EXPECT_EQ(seen, (TStringList{"X/U1", "Y/NO", "Z/U1"}));
  const std::string where = " WHERE FORM_NAME = '" + form + "'";
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + attrs + where + " AND CTRL_NAME = 'Z'"), 1);
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + attrs + where + " AND CTRL_NAME = 'X'"), 2);

  // While the session's error number is set, nothing is deleted.
  row("9", "01", "Y", "NO", "1");
  dict_services_.error_no = -7;
  ASSERT_EQ(Load_Ctrl_Attrs(kSession, form, "U1", table), 0);
  EXPECT_EQ(table.Rows_Count(), 3);
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + attrs + where + " AND CTRL_NAME = 'Y'"), 2);
  dict_services_.error_no = 0;
}

INSTANTIATE_TEST_SUITE_P(Engines, Query_Tables_Db_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         engine_name);

}  // namespace
}  // namespace vdo
