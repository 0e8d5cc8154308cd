// The multi-row update writer on a SQLite file and on the MariaDB test
// server, read back with plain SQL: keyed rows and their audit columns,
// a key met twice, hostile values, in-place numbers, the session's error
// number and a failing statement.
#include "data/multi_row_update.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/number.h"
#include "core/status.h"
#include "data/statements.h"
#include "statements_fixture.h"

namespace vdo {
namespace {

using testing_builders::Item_Rows_Test;
using testing_builders::Engine;

class Multi_Row_Update_Test : public Item_Rows_Test {
 protected:
  O_Table_Info* items() {
    return make_table("MU", {Text_Col("CODE", 20), Text_Col("NAME", 60), Num_Col("QTY")}, {"CODE"});
  }
};

struct Row {
  std::string code;
  std::string name;
  long double qty;
};

TEST_P(Multi_Row_Update_Test, KeyedRowsGetTheirValuesAndAuditColumnsAndTheLaterRowOfAKeyWins) {
  const O_Table_Info* table = items();
  for (const char* code : {"A", "B", "C", "D", "E"}) put_row(table, code, "old", 1);
  // Three rows to a statement: B meets its earlier row while it waits; Z has
  // no row and gets none; quotes, a backslash, a colon and Arabic letters
  // travel as bound values.
  const std::vector<Row> written = {{"A", "it's \\ :R0_V0", 2.5},
                                    {"B", "first", 3},
                                    {"B", "second", 4},
                                    {"Z", "nobody", 9},
                                    {"C", "\xC7\xE1\xD3\xE1\xC7\xE3", -7.25},
                                    {"E", "", 0}};
  O_Multi_Row_Update writer(kSession, table->Name(), 3);
  for (const Row& r : written) {
    O_Flds keys, set;
    keys.Add_Text_Fld("CODE", r.code);
    set.Add_Text_Fld("NAME", r.name);
    set.Add_Num_Fld("QTY", r.qty);
    ASSERT_EQ(writer.Add(keys, set), 0) << r.code;
  }
  ASSERT_EQ(writer.Flush(), 0);
  EXPECT_EQ(writer.Waiting(), 0);
  EXPECT_EQ(writer.Written(), 6);

  EXPECT_EQ(rows(table), 5);
  const struct {
    const char* code;
    std::string name;
    long double qty;
    const char* user;
  } expected[] = {{"A", "it's \\ :R0_V0", 2.5, "U7"},
                  {"B", "second", 4, "U7"},
                  {"C", "\xC7\xE1\xD3\xE1\xC7\xE3", -7.25, "U7"},
                  {"D", "old", 1, "OLD"},
                  {"E", "", 0, "U7"}};
  for (const auto& e : expected) {
    EXPECT_EQ(column_of(table, "NAME", e.code), e.name) << e.code;
    EXPECT_EQ(Text2Num(column_of(table, "QTY", e.code)), e.qty) << e.code;
    EXPECT_EQ(column_of(table, "LAST_USER", e.code), e.user) << e.code;
    EXPECT_EQ(column_of(table, "SENT", e.code), std::string(e.user) == "U7" ? "0" : "1") << e.code;
  }
  EXPECT_EQ(column_of(table, "LAST_DATE", "A"), "2024-03-15");
}

TEST_P(Multi_Row_Update_Test, TwoKeyColumnsOneANumberPickTheirRowsOnly) {
  const O_Table_Info* table =
      make_table("MK", {Text_Col("CODE", 20), Text_Col("NAME", 60), Num_Col("QTY"), Text_Col("NOTE", 60)}, {"CODE"});
  put_row(table, "A", "x", 1);
  put_row(table, "B", "x", 2);
  put_row(table, "C", "y", 1);
  // Each key column must meet its own value: (x, 2) is B alone, (y, 2) no row.
  O_Multi_Row_Update writer(kSession, table->Name(), 10);
  const struct {
    const char* name;
    long double qty;
    const char* note;
  } written[] = {{"x", 2, "second of x"}, {"y", 2, "nobody"}, {"y", 1, "first of y"}};
  for (const auto& w : written) {
    O_Flds keys, set;
    keys.Add_Text_Fld("NAME", w.name);
    keys.Add_Num_Fld("QTY", w.qty);
    set.Add_Text_Fld("NOTE", w.note);
    ASSERT_EQ(writer.Add(keys, set), 0) << w.note;
  }
  ASSERT_EQ(writer.Flush(), 0);
  EXPECT_EQ(column_of(table, "NOTE", "A"), "<null>");
  EXPECT_EQ(column_of(table, "NOTE", "B"), "second of x");
  EXPECT_EQ(column_of(table, "NOTE", "C"), "first of y");
  EXPECT_EQ(column_of(table, "LAST_USER", "A"), "OLD");
  EXPECT_EQ(column_of(table, "LAST_USER", "B"), "U7");
}

TEST_P(Multi_Row_Update_Test, ANumberAddedInPlaceAddsToEachRow) {
  const O_Table_Info* table = items();
  put_row(table, "A", "a", 1);
  put_row(table, "B", "b", 10);
  O_Multi_Row_Update writer(kSession, table->Name(), 10);
  for (const char* code : {"A", "B", "A"}) {
    O_Flds keys, set;
    keys.Add_Text_Fld("CODE", code);
    set.Add_Num_Fld_Op("QTY", 5, usAdd);
    ASSERT_EQ(writer.Add(keys, set), 0) << code;
  }
  ASSERT_EQ(writer.Flush(), 0);
  EXPECT_EQ(Text2Num(column_of(table, "QTY", "A")), 11);
  EXPECT_EQ(Text2Num(column_of(table, "QTY", "B")), 15);
}

TEST_P(Multi_Row_Update_Test, NothingIsWrittenUnderAnErrorNumberOrByAFailingStatement) {
  const O_Table_Info* table = items();
  put_row(table, "A", "kept", 1);
  put_row(table, "B", "kept", 1);
  {
    services_.error_no = -1054;
    O_Multi_Row_Update writer(kSession, table->Name(), 2);
    O_Flds keys, set;
    keys.Add_Text_Fld("CODE", "A");
    set.Add_Text_Fld("NAME", "x");
    EXPECT_EQ(writer.Add(keys, set), -1054);
    EXPECT_EQ(writer.Flush(), 0);
    services_.error_no = 0;
  }
  {
    // A column the table does not have: the statement holding the rows
    // fails, whichever call runs it, and neither row changes.
    O_Multi_Row_Update writer(kSession, table->Name(), 2);
    int failures = 0;
    for (const char* code : {"A", "B"}) {
      O_Flds keys, set;
      keys.Add_Text_Fld("CODE", code);
      set.Add_Text_Fld("NAME", "x");
      set.Add_Text_Fld("NO_SUCH_COLUMN", "x");
      failures += writer.Add(keys, set) != 0;
      services_.error_no = 0;  // the failed write set it; the next row tries
    }
    failures += writer.Flush() != 0;
    EXPECT_GE(failures, 1);
  }
  EXPECT_EQ(column_of(table, "NAME", "A"), "kept");
  EXPECT_EQ(column_of(table, "NAME", "B"), "kept");
}

INSTANTIATE_TEST_SUITE_P(Engines, Multi_Row_Update_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         test_engines::engine_name);

}  // namespace
}  // namespace vdo
