// Query results into in-memory tables, on both engines: column types, rows,
// order and condition, empty and refused results, bound query fields, and
// the control attributes a screen applies per user with their duplicates
// pruned.
#include "data/query_tables.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/number.h"
#include "data/db/faults.h"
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

// The load packs each row as the connection reads it; every cell must be
// what the field-by-field copy of an open query gives: texts with blanks
// around them, control and NUL bytes and Arabic letters, null values,
// numbers of every size, flags, long memo texts, dates, a computed column,
// names given twice; also into a table that already had columns and rows.
TEST_P(Query_Tables_Db_Test, LoadGivesTheCellsOfTheCopyOfAnOpenQuery) {
  O_Table_Info* entry =
      make_table("MIX", {Text_Col("T", 60), Num_Col("N"), Logic_Col("L"), Memo_Col("M"), Date_Col("D")});
  Sql_Statement insert("INSERT INTO " + physical(entry) +
                       " (S_SERIAL, T, N, L, M, D) VALUES (:S, :T, :N, :L, :M, :D)");
  std::mt19937 rng(36);
  auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  auto text = [&](std::size_t length, std::string_view letters) {
    std::string t;
    for (std::size_t i = 0; i < length; ++i) t += letters[pick(static_cast<int>(letters.size()))];
    return t;
  };
  const std::string_view plain("ab Z9 \xC7\xE1");
  const std::string_view controls("ab Z9 \t\x01\x1f\xC7\xE1\r\n\0", 14);
  for (int r = 0; r < 300; ++r) {
    auto bind = [&](const std::string& name, const std::string& value, bool null) {
      ASSERT_TRUE(null ? insert.bind_null(name) : insert.bind_text(name, value));
    };
    bind("S", std::to_string(1000 + r), false);
    bind("T", text(pick(40), pick(2) == 0 ? plain : controls), pick(10) == 0);
    long double n = 0;
    std::string number;
    switch (pick(8)) {
      case 0: n = pick(2000001) - 1000000; break;
      case 1: n = (pick(2000001) - 1000000) / 100.0L; break;
      case 2: n = pick(1000) * 1e-7L; break;
      case 3: n = pick(1000) * 1e13L; break;
      case 4: n = static_cast<long double>(rng()) / 7.0L; break;
      case 5:  // whole numbers of 14 to 19 digits, kept whole by SQLite
        number = std::to_string(10000000000000LL * (1 + pick(9)) + rng());
        number += std::string(pick(6), '7');
        break;
      case 6: {  // a number column holding a text that is no number (SQLite keeps it)
        const bool first = pick(2) == 0;
        if (!mariadb()) number = first ? "12abc" : "1.2.3";
        break;
      }
      default: n = 0; break;
    }
    bind("N", number.empty() ? Num2Text(n) : number, pick(12) == 0);
    const char* flags[] = {"1", "0", "", "x"};
    bind("L", flags[pick(4)], pick(8) == 0);
    bind("M", text(r == 7 ? 60000 : pick(300), "ab c\r\n"), r != 7 && pick(10) == 0);
    const char* days[] = {"2024-03-01", "0000-00-00", ""};
    bind("D", days[pick(3)], pick(10) == 0);
    ASSERT_TRUE(setup_->execute(insert)) << setup_->last_error().message;
  }
  const TStringList lines = {"select A.T, A.N, A.L, A.M, A.D, A.N as T, A.D as d, A.N * 2 as TWICE, A.S_SERIAL",
                             "from &" + entry->Name() + " A", "order by A.S_SERIAL"};

  O_Query query;
  query.SQL() = lines;
  ASSERT_EQ(query.Open_Query(kSession), 0);
  O_Data_Table copied;
  Query2Data_Table(query, copied);
  ASSERT_EQ(copied.Rows_Count(), 300);

  O_Data_Table loaded;
  loaded.Add_text_Column("OLD");
  loaded.Add_Empty_Row();
  loaded.Add_Empty_Row();
  for (int pass = 0; pass < 2; ++pass) {  // into a table with rows, then again over the load
    ASSERT_EQ(Load_Sql2Data_Table(kSession, lines, loaded), 0);
    ASSERT_EQ(loaded.Columns_Count(), copied.Columns_Count());
    for (int c = 0; c < copied.Columns_Count(); ++c) {
      EXPECT_EQ(loaded.Get_Column_Item(c)->Id(), copied.Get_Column_Item(c)->Id());
      EXPECT_EQ(loaded.Get_Column_Item(c)->Data_Type(), copied.Get_Column_Item(c)->Data_Type());
    }
    ASSERT_EQ(loaded.Rows_Count(), copied.Rows_Count());
    int differences = 0;
    for (int r = 0; r < copied.Rows_Count(); ++r)
      for (int c = 0; c < copied.Columns_Count(); ++c)
        if (loaded.raw_cell(r, c) != copied.raw_cell(r, c) && ++differences <= 5)
          ADD_FAILURE() << "row " << r << " column " << copied.Get_Column_Item(c)->Id() << ": \""
                        << loaded.raw_cell(r, c) << "\" instead of \"" << copied.raw_cell(r, c) << "\"";
    EXPECT_EQ(differences, 0);
    EXPECT_EQ(loaded.Current_Row(), 0);
  }
  // The long memo came through whole (each line ended by CR LF).
  EXPECT_GT(loaded.raw_cell(7, loaded.Get_Col_Index("M")).size(), 60000u);
}

// A select that fails after the connection handed out its rows leaves the
// table as it was.
TEST_P(Query_Tables_Db_Test, LoadFailingAfterItsRowsLeavesTheTable) {
  const std::string name = items();
  O_Data_Table table;
  table.Add_text_Column("OLD");
  table.Add_Empty_Row();
  table.Set_Cell_AsText("OLD", 0, "kept");
  Db_Fault_Plan fault(Db_Fault_Point::step, 1);
  EXPECT_NE(Load_Table2Data_Table(kSession, name, "", "", table), 0);
  EXPECT_TRUE(fault.hit());
  ASSERT_EQ(table.Columns_Count(), 1);
  ASSERT_EQ(table.Rows_Count(), 1);
  EXPECT_EQ(table.Get_Cell_AsText("OLD", 0), "kept");
}

INSTANTIATE_TEST_SUITE_P(Engines, Query_Tables_Db_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         engine_name);

}  // namespace
}  // namespace vdo
