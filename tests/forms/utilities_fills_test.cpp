// Lists and combos filled from table rows, on both engines: the grouped
// list shows each key once, as the engine's own GROUP BY gives it (read
// through the raw sqlite3 API on SQLite, the test's connection on MariaDB),
// texts join each language's name fields, filters bind their values, and
// names that are not plain names are refused before anything is read.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "controls/edits/combo_box.h"
#include "controls/edits/list_box.h"
#include "core/status.h"
#include "data/query.h"
#include "forms/item_db_fixture.h"
#include "forms/utilities/table_fills.h"

namespace vdo {
namespace {

// Builds a small real table with repeated keys for each test, fills lists and combos from it, and
// compares what the controls hold with the engine's own answer or with fixed values. SetUp makes
// the catalogue entry, the table and five rows. The helpers engine_groups() and shown() write a
// group and a list item in the same "key|first|second" form, so whole vectors can be compared.
// TearDown drops the table while the connection is still there, then frees the entry, then lets
// the base clean up.
class Table_Fills_Test : public Item_Db_Test {
 protected:
  void SetUp() override {
    Item_Db_Test::SetUp();
    // A fatal failure or a skip in the base ends only the base's SetUp, so this one has to stop by
    // itself. TearDown still runs afterwards and checks for members that were never set.
    if (HasFatalFailure() || IsSkipped()) return;
    const std::string name = "BG" + prefix_;
    groups_ = Create_Table_Info(name);
    groups_->SetModule_Id("DS");
    groups_->SetTable_Id(name);
    groups_->SetDB_Type(DATA_DB_TYPE);
    group_table_ = Build_Absolute_Table_Name(id_, groups_);
    // A table left over under this name would add its rows to the five below and upset the
    // expected counts.
    setup_->execute(Sql_Statement("DROP TABLE IF EXISTS " + group_table_));
    const Table_Schema schema{
        name, {Text_Col("GKEY", 20), Text_Col("A1", 20), Text_Col("A2", 20), Text_Col("L1", 20)}, {"GKEY"}};
    ASSERT_EQ(Apply_Table_Schema(*setup_, group_table_, Table_Schema_Columns(schema), {"GKEY"}), 0);
    // Columns: key, two first-language names, one second-language name.
    const std::vector<std::vector<std::string>> rows = {
        {"K2", "b", "y", "two"}, {"K1", "a", "x", "one"}, {"K2", "c", "z", "TWO"},
        {"K'3", "q\"uote", "w", "O'Neil"}, {"K1", "a", "x", "one"},
    };
    // The serials run from G1 to G5 and tell apart the second and fifth rows, which are equal in
    // all the other columns.
    int serial = 0;
    for (const auto& row : rows) {
      Sql_Statement insert("INSERT INTO " + group_table_ +
                           " (S_SERIAL, GKEY, A1, A2, L1) VALUES (:S, :K, :A1, :A2, :L1)");
      insert.bind_text("S", "G" + std::to_string(++serial));
      insert.bind_text("K", row[0]);
      insert.bind_text("A1", row[1]);
      insert.bind_text("A2", row[2]);
      insert.bind_text("L1", row[3]);
      ASSERT_TRUE(setup_->execute(insert)) << setup_->last_error().message;
    }
  }
  void TearDown() override {
    if (setup_ && !group_table_.empty()) setup_->execute(Sql_Statement("DROP TABLE IF EXISTS " + group_table_));
    if (groups_ != nullptr) Free_Table_Info(groups_);
    Item_Db_Test::TearDown();
  }

  // Key and texts per group as the engine itself groups them.
  std::vector<std::string> engine_groups() {
    // MAX works on each column alone, so K2 gets "c" and "z" from its later row. Whether "two" or
    // "TWO" wins depends on the collation, so the expected text is read from the engine instead of
    // being written out.
    const std::string sql = "SELECT GKEY, MAX(A1), MAX(A2), MAX(L1) FROM " + group_table_ +
                            " GROUP BY GKEY ORDER BY GKEY";
    std::vector<std::string> out;
    auto add = [&](const std::string& k, const std::string& a1, const std::string& a2, const std::string& l1) {
      // Two blanks follow each name, the last one included: K1 becomes "K1|a  x  |one  ".
      out.push_back(k + "|" + a1 + "  " + a2 + "  |" + l1 + "  ");
    };
    if (GetParam() == test_engines::Engine::sqlite) {
      sqlite3* raw = nullptr;
      EXPECT_EQ(sqlite3_open(record_.Sql_DB_Name.c_str(), &raw), SQLITE_OK);
      sqlite3_stmt* stmt = nullptr;
      EXPECT_EQ(sqlite3_prepare_v2(raw, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK);
      // The column pointer is valid only until the next step, so the text is copied at once. It
      // would be null for an SQL NULL, which the rows of SetUp do not contain.
      auto text = [&](int i) { return std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i))); };
      while (sqlite3_step(stmt) == SQLITE_ROW) add(text(0), text(1), text(2), text(3));
      // The statement goes first: sqlite3_close refuses with SQLITE_BUSY while a statement is
      // still open.
      sqlite3_finalize(stmt);
      sqlite3_close(raw);
    } else {
      Db_Result result;
      EXPECT_TRUE(setup_->select(Sql_Statement(sql), result));
      for (result.first(); !result.eof(); result.next())
        add(result.value(0).text, result.value(1).text, result.value(2).text, result.value(3).text);
    }
    return out;
  }

  static std::vector<std::string> shown(const O_PreListBox& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.Items_Count(); ++i) {
      EXPECT_EQ(list.Get_Buffer_Item(i), list.Get_Buffer_Latin_Item(i)) << "the key serves both languages";
      out.push_back(list.Get_Buffer_Item(i) + "|" + list.Get_AItem(i) + "|" + list.Get_LItem(i));
    }
    return out;
  }

  O_Table_Info* groups_ = nullptr;
  std::string group_table_;
};

// Every test of the suite runs once per engine; GetParam() also picks the branch in
// engine_groups().
INSTANTIATE_TEST_SUITE_P(Engines, Table_Fills_Test,
                         ::testing::Values(test_engines::Engine::sqlite, test_engines::Engine::mariadb),
                         test_engines::engine_name);

TEST_P(Table_Fills_Test, GroupedListShowsEachKeyOnceAsTheEngineGroupsIt) {
  O_ListBox list;
  list.Add_element("OLD", "OLD", "old", "old");
  ASSERT_EQ(Fill_ListBox_From_Table_Info(&list, groups_, "GKEY", "A1;A2", "L1", ""), 0);
  const std::vector<std::string> expected = engine_groups();
  // Two empty vectors would compare equal, so the count of keys (K1, K2 and K'3) is checked before
  // the comparison.
  ASSERT_EQ(expected.size(), 3u);
  EXPECT_EQ(shown(list), expected) << "the list was emptied first; two first-language values, one second";

  // The filter's value travels bound: a quote in it selects its own key.
  O_Query_Params params;
  params.Set_Text("K", "K'3");
  // The table name carries a leading "&" here and none in the combo test; both forms must be
  // accepted.
  ASSERT_EQ(Fill_ListBox_From_Table(&list, "&" + groups_->Name(), "GKEY", "A1", "L1", "GKEY = :K", &params), 0);
  EXPECT_EQ(shown(list), (std::vector<std::string>{"K'3|q\"uote  |O'Neil  "}));
}

TEST_P(Table_Fills_Test, NamesThatAreNotPlainNamesAreRefusedBeforeAnyRead) {
  // Columns: key field, first-language fields, table name; the status.
  struct Case {
    const char* what;
    std::string key, anames, table;
    int status;
  };
  const Case cases[] = {
      {"a key with a statement after it", "GKEY;drop", "A1", "", kErr_Sql_Exec},
      {"a name field with an expression", "GKEY", "A1) FROM X --", "", kErr_Sql_Exec},
      {"a key field left empty", "", "A1", "", kErr_Sql_Exec},
      {"a table that is no name", "GKEY", "A1", "BG X", kErr_No_Table},
      {"a table without catalogue entry", "GKEY", "A1", "NO_SUCH_TABLE", kErr_No_Table},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    O_ListBox list;
    list.Add_element("KEEP", "KEEP", "kept", "kept");
    // An empty table field sends the case through the ready groups_, so only the field names can
    // cause the refusal. With a table given, the field names are good and only the table lookup
    // can fail.
    const int rc = c.table.empty() ? Fill_ListBox_From_Table_Info(&list, groups_, c.key, c.anames, "L1", "")
                                   : Fill_ListBox_From_Table(&list, c.table, c.key, c.anames, "L1", "");
    EXPECT_EQ(rc, c.status);
    EXPECT_EQ(list.Items_Count(), 1) << "a refused call leaves the list as it was";
  }
}

TEST_P(Table_Fills_Test, ComboByTableNameListsEveryRowWithBothKeys) {
  O_ComboBox combo;
  // The two K1 rows drop out of the five, which leaves K2 twice and K'3 once. Grouping by key
  // would give two items instead of three.
  ASSERT_EQ(Fill_Combo_From_Table(&combo, groups_->Name(), "GKEY", "A1;A2", "L1", "GKEY <> \"K1\""), 0);
  ASSERT_EQ(combo.Items_Count(), 3) << "one item per row, not per key";
  for (int i = 0; i < combo.Items_Count(); ++i) {
    EXPECT_NE(combo.buffer_atext(i), "K1");
    EXPECT_EQ(combo.buffer_atext(i), combo.buffer_ltext(i));
  }
  EXPECT_EQ(Fill_Combo_From_Table(&combo, "NO_SUCH_TABLE", "GKEY", "A1", "L1", ""), kErr_No_Table);
}

}  // namespace
}  // namespace vdo
