// Statement builders on a real SQLite file and on the MariaDB test server,
// read back with plain SQL: audit columns, the row id rules, the session's
// error number, refused unbounded writes, conditions kept whole, row limits,
// update-or-insert, value lists, and hostile values that must round-trip
// byte for byte through every builder.
#include "data/statements.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/number.h"
#include "core/text.h"
#include "data/db/faults.h"
#include "data/record_reads.h"
#include "data/record_save.h"
#include "data/transactions.h"
#include "statements_fixture.h"

namespace vdo {
namespace {

using testing_builders::Item_Rows_Test;
using testing_builders::Engine;

class Statements_Test : public Item_Rows_Test {
 protected:
  // The table of most cases: CODE is its key.
  O_Table_Info* items() {
    return make_table("IT", {Text_Col("CODE", 20), Text_Col("NAME", 60), Num_Col("QTY"), Date_Col("DOC_DATE")},
                      {"CODE"});
  }
};

TEST_P(Statements_Test, InsertAddsAuditColumnsAndKeepsCallerValues) {
  const O_Table_Info* table = items();
  O_Flds rec;
  rec.Add_Text_Fld("CODE", "A1");
  rec.Add_Text_Fld("NAME", "First");
  rec.Add_Num_Fld("QTY", 2.5);
  rec.Add_Text_Fld("MODULE_ID", "ZZ");
  ASSERT_EQ(Add_Table_Rec(kSession, "DS", table->Name(), rec), 0);

  Db_Result row = select("SELECT * FROM " + physical(table));
  ASSERT_EQ(row.record_count(), 1);
  EXPECT_EQ(row.value("MODULE_ID").text, "ZZ");  // the caller's value stays
  EXPECT_EQ(row.value("COMP_ID").text, "01");
  EXPECT_EQ(row.value("USER_ID").text, "U7");
  EXPECT_EQ(row.value("LAST_USER").text, "U7");
  EXPECT_EQ(row.value("LAST_DATE").text, "2024-03-15");
  EXPECT_EQ(row.value("ADD_DATE").text, "2024-03-15");
  EXPECT_EQ(row.value("ADD_TIME").text.substr(0, 6), "10:20:");
  EXPECT_EQ(row.value("SENT").text, "0");
  EXPECT_EQ(Text2Num(row.value("QTY").text), 2.5L);
  // The caller's list keeps what was added; the row id is its first field.
  ASSERT_NE(rec.Get(0), nullptr);
  EXPECT_EQ(rec.Get(0)->Name(), "S_SERIAL");
  EXPECT_FALSE(Is_Empty_Text(row.value("S_SERIAL").text));
  EXPECT_EQ(row.value("S_SERIAL").text, rec.get_text("S_SERIAL"));
  EXPECT_EQ(rec.get_text("COMP_ID"), "01");
}

TEST_P(Statements_Test, AuditColumnsAndRowIdOfOneInsertShareOneMoment) {
  const O_Table_Info* table = items();
  // A clock that steps a whole day and second per reading, starting on the
  // last millisecond of a day: texts taken from separate readings differ.
  auto readings = std::make_shared<int>(0);
  Set_Clock_Source([readings] {
    const int n = (*readings)++;
    return T_Clock_Time{2024, 3, 15 + n, 23, 59, (59 + n) % 60, 999};
  });
  O_Flds rec;
  rec.Add_Text_Fld("CODE", "M1");
  ASSERT_EQ(Insert_Table_Rec(kSession, "DS", table->Name(), rec), 0);
  EXPECT_EQ(*readings, 1);
  EXPECT_EQ(column_of(table, "ADD_DATE", "M1"), "2024-03-15");
  EXPECT_EQ(column_of(table, "LAST_DATE", "M1"), "2024-03-15");
  EXPECT_EQ(column_of(table, "ADD_TIME", "M1"), "23:59:59");
  // The row id ends with the time part (23:59:59.999 in base 36) and the counter.
  const std::string id = column_of(table, "S_SERIAL", "M1");
  ASSERT_GE(id.size(), 8u);
  EXPECT_EQ(id.substr(id.size() - 8, 6), Time_Base36(T_Clock_Time{2024, 3, 15, 23, 59, 59, 999}));
  // The next insert reads the clock again.
  O_Flds next;
  next.Add_Text_Fld("CODE", "M2");
  ASSERT_EQ(Insert_Table_Rec(kSession, "DS", table->Name(), next), 0);
  EXPECT_EQ(column_of(table, "ADD_DATE", "M2"), "2024-03-16");
  EXPECT_EQ(column_of(table, "ADD_TIME", "M2"), "23:59:00");
}

// Writes of one shape run again from what the first one prepared; a table
// that now resolves elsewhere, and a kept statement the database refuses,
// behave as a fresh statement does.
TEST_P(Statements_Test, RepeatedWritesOfOneShapeFollowTheTableAndFailAsTheFirst) {
  O_Table_Info* table = items();
  const std::string first_physical = physical(table);
  auto insert = [&](const std::string& code) {
    O_Flds rec;
    rec.Add_Text_Fld("CODE", code);
    rec.Add_Num_Fld("QTY", 1.5);
    return Insert_Table_Rec(kSession, "DS", table->Name(), rec);
  };
  auto rename = [&](const std::string& code, const std::string& name) {
    O_Flds set;
    set.Add_Text_Fld("NAME", name);
    return Update_Table_Rec_By_Serial(kSession, table->Name(), set, column_of(table, "S_SERIAL", code));
  };
  for (const char* code : {"A", "B", "C"}) ASSERT_EQ(insert(code), 0) << code;
  for (const char* code : {"A", "B"}) ASSERT_EQ(rename(code, std::string("N") + code), 0) << code;
  EXPECT_EQ(column_of(table, "NAME", "B"), "NB");
  EXPECT_EQ(rows(table), 3);

  // The same catalogue entry under another module names another table.
  table->SetModule_Id("IC");
  const std::string second_physical = physical(table);
  ASSERT_NE(second_physical, first_physical);
  drop_later(second_physical);
  Table_Schema schema{table->Name(), {Text_Col("CODE", 20), Text_Col("NAME", 60), Num_Col("QTY"), Date_Col("DOC_DATE")},
                      {"CODE"}};
  ASSERT_EQ(Apply_Table_Schema(*setup_, second_physical, Table_Schema_Columns(schema), {"CODE"}), 0);
  db_->force_Read_Db_Tables();
  ASSERT_EQ(insert("D"), 0);
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + second_physical), 1);
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + first_physical), 3);
  table->SetModule_Id("DS");
  ASSERT_EQ(insert("E"), 0);
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + first_physical), 4);

  // A kept insert the database refuses fails as the first did, inside the
  // transaction that then rolls back.
  ASSERT_EQ(Start_Session_Trans(kSession), 0);
  ASSERT_EQ(insert("F"), 0);
  {
    const Db_Fault_Plan refuse(Db_Fault_Point::prepare, 1, Db_Fault_Effect::fail, db_->connection());
    EXPECT_EQ(insert("G"), kErr_Sql_Exec);
    EXPECT_TRUE(refuse.hit());
  }
  EXPECT_EQ(services_.error_no, kErr_Sql_Exec);
  EXPECT_EQ(End_Session_Trans(kSession), kErr_Sql_Exec);
  services_.error_no = 0;
  EXPECT_EQ(rows(table), 4);
  // A kept insert of a key already there, while the caller expects that:
  // the code-exists answer, no failed write.
  ASSERT_TRUE(setup_->execute(
      Sql_Statement("CREATE UNIQUE INDEX " + first_physical + "_U ON " + first_physical + " (CODE)")));
  {
    const Duplicate_Key_Expected expected;
    EXPECT_EQ(insert("A"), kErr_Code_Exists);
  }
  EXPECT_EQ(services_.error_no, 0);
  EXPECT_EQ(rows(table), 4);
  // An update by a row id that is gone: no row, as for a fresh statement.
  O_Flds set;
  set.Add_Text_Fld("NAME", "x");
  EXPECT_EQ(Update_Table_Rec_By_Serial(kSession, table->Name(), set, "GONE"), kErr_No_Data);
}

// Updates of one table and columns that differ in a number's operation or
// in a null value each write what their own fields say.
TEST_P(Statements_Test, RepeatedUpdatesFollowEachListsOperationAndNulls) {
  const O_Table_Info* table = items();
  put_row(table, "A", "old", 10);
  O_Flds keys;
  keys.Add_Text_Fld("CODE", "A");
  auto qty = [&](long double value, T_Update_State op) {
    O_Flds set;
    set.Add_Num_Fld_Op("QTY", value, op);
    EXPECT_EQ(Update_Table_Flds(kSession, table->Name(), &keys, "", set, nullptr, 0), 0);
    return Text2Num(column_of(table, "QTY", "A"));
  };
  EXPECT_EQ(qty(5, usAdd), 15);
  EXPECT_EQ(qty(5, usAdd), 20);
  EXPECT_EQ(qty(3, usReplace), 3);
  EXPECT_EQ(qty(2, usMultiply), 6);
  EXPECT_EQ(qty(1, usAdd), 7);
  auto name = [&](const char* value) {
    O_Flds set;
    O_Fld* fld = set.Add_Text_Fld("NAME", value == nullptr ? "" : value);
    if (value == nullptr) fld->SetValue(nullptr);
    EXPECT_EQ(Update_Table_Flds(kSession, table->Name(), &keys, "", set, nullptr, 0), 0);
    return count_of("SELECT COUNT(*) FROM " + physical(table) + " WHERE CODE = 'A' AND NAME IS NULL");
  };
  EXPECT_EQ(name("one"), 0);
  EXPECT_EQ(name(nullptr), 1);
  EXPECT_EQ(name("two"), 0);
  EXPECT_EQ(column_of(table, "NAME", "A"), "two");
}

TEST_P(Statements_Test, RowIdIsAddedFilledOrKept) {
  const O_Table_Info* table = items();
  struct Case {
    const char* code;
    bool has_field;
    const char* given;
  };
  const std::vector<Case> cases = {
      {"ABSENT", false, ""}, {"EMPTY", true, ""}, {"BLANK", true, "   "}, {"GIVEN", true, "MY-ID-1"}};
  std::set<std::string> ids;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    O_Flds rec;
    rec.Add_Text_Fld("CODE", c.code);
    if (c.has_field) rec.Add_Text_Fld("S_SERIAL", c.given);
    ASSERT_EQ(Insert_Table_Rec(kSession, "DS", table->Name(), rec), 0);
    const std::string stored = column_of(table, "S_SERIAL", c.code);
    if (std::string(c.code) == "GIVEN") {
      EXPECT_EQ(stored, "MY-ID-1");
    } else {
      EXPECT_FALSE(Is_Empty_Text(stored));
      EXPECT_EQ(stored, rec.get_text("S_SERIAL"));
    }
    if (!c.has_field) {
      EXPECT_EQ(rec.Get(0)->Name(), "S_SERIAL");
    }
    ids.insert(stored);
  }
  EXPECT_EQ(ids.size(), cases.size());
}

TEST_P(Statements_Test, UpdateAddsAuditColumnsToTheKeyedRowOnly) {
  const O_Table_Info* table = items();
  put_row(table, "A", "old", 1);
  put_row(table, "B", "old", 1);
  O_Flds keys, set;
  keys.Add_Text_Fld("CODE", "A");
  set.Add_Text_Fld("NAME", "new");
  ASSERT_EQ(Update_Table_By_Key_Flds(kSession, table->Name(), &keys, set), 0);

  EXPECT_EQ(column_of(table, "NAME", "A"), "new");
  EXPECT_EQ(column_of(table, "LAST_USER", "A"), "U7");
  EXPECT_EQ(column_of(table, "LAST_DATE", "A"), "2024-03-15");
  EXPECT_EQ(column_of(table, "SENT", "A"), "0");
  EXPECT_EQ(column_of(table, "NAME", "B"), "old");
  EXPECT_EQ(column_of(table, "LAST_USER", "B"), "OLD");
  EXPECT_EQ(set.get_text("LAST_USER"), "U7");  // the caller's list keeps them
}

TEST_P(Statements_Test, SessionErrorNumberStopsEveryWriteButValueLists) {
  const O_Table_Info* table = items();
  put_row(table, "A", "kept", 1);
  put_row(table, "B", "kept", 1);
  services_.error_no = -1054;

  O_Flds keys;
  keys.Add_Text_Fld("CODE", "A");
  const O_Flds* k = &keys;
  const std::string name = table->Name();
  struct Case {
    const char* what;
    std::function<int()> run;
  };
  const std::vector<Case> cases = {
      {"Add_Table_Rec", [&] { O_Flds r; r.Add_Text_Fld("CODE", "C"); return Add_Table_Rec(kSession, "DS", name, r); }},
      {"Insert_Table_Flds", [&] { O_Flds r; r.Add_Text_Fld("CODE", "C"); return Insert_Table_Flds(kSession, name, r); }},
      {"Update_Table_By_Key_Flds", [&] { O_Flds s; s.Add_Text_Fld("NAME", "x"); return Update_Table_By_Key_Flds(kSession, name, k, s); }},
      {"Update_Table_Where", [&] { O_Flds s; s.Add_Text_Fld("NAME", "x"); return Update_Table_Where(kSession, name, s, "QTY = 1"); }},
      {"Delete_Table_Recs", [&] { return Delete_Table_Recs(kSession, name, k, ""); }},
      {"Delete_All_Table_Recs", [&] { return Delete_All_Table_Recs(kSession, name); }},
      {"Delete_Rec_By_Serial", [&] { return Delete_Rec_By_Serial(kSession, table, "SER-A"); }},
      {"Save_Table_Rec", [&] { O_Flds d; d.Add_Text_Fld("NAME", "x"); return Save_Table_Rec(kSession, "DS", name, k, d); }},
      {"Update_Fld_Op", [&] { return Update_Fld_Op_By_Values(kSession, usAdd, name, "CODE", "A", "QTY", 5); }},
  };
  for (const Case& c : cases) EXPECT_EQ(c.run(), -1054) << c.what;
  EXPECT_EQ(rows(table), 2);
  EXPECT_EQ(column_of(table, "NAME", "A"), "kept");
  EXPECT_EQ(Text2Num(column_of(table, "QTY", "A")), 1);

  // The value-list statements and the reads run whatever the number.
  O_Flds row;
  EXPECT_EQ(Get_Table_Rec(kSession, name, k, &row, ""), 0);
  EXPECT_EQ(Set_Fld_By_Value_List(kSession, name, "CODE", {"B"}, "NAME", "listed", ""), 0);
  EXPECT_EQ(column_of(table, "NAME", "B"), "listed");
  TStringList values = {"A"};
  EXPECT_EQ(Delete_By_Value_List(kSession, name, "CODE", &values, ""), 0);
  EXPECT_EQ(rows(table), 1);
}

// A write that fails inside a session transaction makes the whole save roll
// back: a refused insert, or an update of a row that is gone.
TEST_P(Statements_Test, FailedWriteInsideASaveRollsItBack) {
  const O_Table_Info* table = items();
  const std::string name = table->Name();
  struct Case {
    const char* what;
    std::function<int()> fail;
    int status;
  };
  const std::vector<Case> cases = {
      {"refused insert",
       [&] { O_Flds r; r.Add_Text_Fld("NO_SUCH_COLUMN", "x"); return Insert_Table_Flds(kSession, name, r); },
       kErr_Sql_Exec},
      {"update of a gone row",
       [&] { O_Flds s; s.Add_Text_Fld("NAME", "x"); return Update_Table_Rec_By_Serial(kSession, name, s, "GONE"); },
       kErr_No_Data},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Start_Session_Trans(kSession), 0) << c.what;
    O_Flds good;
    good.Add_Text_Fld("CODE", "G");
    EXPECT_EQ(Insert_Table_Flds(kSession, name, good), 0) << c.what;
    EXPECT_EQ(c.fail(), c.status) << c.what;
    EXPECT_EQ(services_.error_no, c.status) << c.what;
    EXPECT_EQ(End_Session_Trans(kSession), c.status) << c.what;
    EXPECT_EQ(rows(table), 0) << c.what;
    services_.error_no = 0;
  }
  // Outside a transaction a failure leaves the session's number alone.
  O_Flds s;
  s.Add_Text_Fld("NAME", "x");
  EXPECT_EQ(Update_Table_Rec_By_Serial(kSession, name, s, "GONE"), kErr_No_Data);
  EXPECT_EQ(services_.error_no, 0);
}

// Every name a builder writes into the statement text is one name or
// nothing runs: a table argument or a key or value-list column that carries
// SQL of its own (an OR, a second column, a comment that swallows the
// builder's own WHERE) is refused, and the rows, read back through a
// connection of the test's own, stay as they were.
TEST_P(Statements_Test, NamesThatAreNotOneNameAreRefusedAndNothingRuns) {
  const O_Table_Info* table = items();
  put_row(table, "A", "first", 1);
  put_row(table, "B", "second", 2);
  const std::string name = table->Name();
  auto rows_text = [&] {
    std::string text;
    Db_Result r = select("SELECT CODE, NAME, QTY FROM " + physical(table) + " ORDER BY CODE");
    for (r.first(); !r.eof(); r.next())
      text += r.value(0).text + "|" + r.value(1).text + "|" + r.value(2).text + "\n";
    return text;
  };
  const std::string before = rows_text();

  const std::vector<std::string> hostile_tables = {
      name + " WHERE 1=1 /*", name + " --", name + "; DELETE FROM " + name, name + " A", "`" + name + "`",
      name + ")", "&" + name, "&" + name + " OR 1=1"};
  const std::vector<std::string> hostile_columns = {
      "CODE=CODE OR CODE", "NAME='x', QTY", "CODE) OR (1=1", "CODE /*", "CODE -- x", "`CODE`", "CODE'", "A.CODE"};
  const TStringList values = {"A"};

  struct Call {
    const char* builder;
    std::function<int(const std::string&)> run;
  };
  // Each builder with the hostile text as its table.
  const std::vector<Call> with_table = {
      {"Insert_Table_Flds", [&](const std::string& t) { O_Flds r; r.Add_Text_Fld("CODE", "N"); return Insert_Table_Flds(kSession, t, r); }},
      {"Update_Table_Where", [&](const std::string& t) { O_Flds s; s.Add_Text_Fld("NAME", "x"); return Update_Table_Where(kSession, t, s, "CODE='none'"); }},
      {"Update_Table_Flds", [&](const std::string& t) {
         O_Flds k, s; k.Add_Text_Fld("CODE", "none"); s.Add_Text_Fld("NAME", "x");
         return Update_Table_Flds(kSession, t, &k, "", s, nullptr, 0); }},
      {"Delete_Table_Where", [&](const std::string& t) { return Delete_Table_Where(kSession, t, "CODE='none'"); }},
      {"Delete_All_Table_Recs", [&](const std::string& t) { return Delete_All_Table_Recs(kSession, t); }},
      {"Delete_Table_Where_Lines", [&](const std::string& t) { TStringList l = {"CODE='none'"}; return Delete_Table_Where_Lines(kSession, t, &l); }},
      {"Delete_By_Value_List", [&](const std::string& t) { TStringList v = values; return Delete_By_Value_List(kSession, t, "CODE", &v, ""); }},
      {"Update_Table_By_Value_List", [&](const std::string& t) {
         O_Flds s; s.Add_Text_Fld("NAME", "x"); return Update_Table_By_Value_List(kSession, t, "CODE", {"none"}, s, ""); }},
      {"Set_Fld_By_Value_List", [&](const std::string& t) { return Set_Fld_By_Value_List(kSession, t, "CODE", {"none"}, "NAME", "x", ""); }},
      {"Save_Table_Rec", [&](const std::string& t) {
         O_Flds k, d; k.Add_Text_Fld("CODE", "none"); d.Add_Text_Fld("NAME", "x"); return Save_Table_Rec(kSession, "DS", t, &k, d); }},
      {"Open_Table_Select", [&](const std::string& t) {
         O_Query q; return Open_Table_Select(kSession, t, "", nullptr, "", "", kLogicFalse, kLogicFalse, q); }},
  };
  // Each value-list builder with the hostile text as one of its columns.
  const std::vector<Call> with_column = {
      {"Delete_By_Value_List field", [&](const std::string& c) { TStringList v = values; return Delete_By_Value_List(kSession, name, c, &v, ""); }},
      {"Update_Table_By_Value_List key", [&](const std::string& c) {
         O_Flds s; s.Add_Text_Fld("NAME", "x"); return Update_Table_By_Value_List(kSession, name, c, values, s, ""); }},
      {"Set_Fld_By_Value_List key", [&](const std::string& c) { return Set_Fld_By_Value_List(kSession, name, c, values, "NAME", "x", ""); }},
      {"Set_Fld_By_Value_List column", [&](const std::string& c) { return Set_Fld_By_Value_List(kSession, name, "CODE", values, c, "7", ""); }},
  };

  for (const Call& call : with_table)
    for (const std::string& hostile : hostile_tables)
      EXPECT_EQ(call.run(hostile), kErr_No_Table) << call.builder << " with table [" << hostile << "]";
  for (const Call& call : with_column)
    for (const std::string& hostile : hostile_columns)
      EXPECT_EQ(call.run(hostile), kErr_Sql_Exec) << call.builder << " with column [" << hostile << "]";
  EXPECT_EQ(services_.error_no, 0);
  EXPECT_EQ(rows_text(), before);
}

TEST_P(Statements_Test, UpdateOrDeleteWithoutKeyOrConditionIsRefused) {
  const O_Table_Info* table = items();
  put_row(table, "A", "kept", 1);
  put_row(table, "B", "kept", 1);
  const std::string name = table->Name();
  O_Flds empty_keys, set;
  set.Add_Text_Fld("NAME", "lost");
  EXPECT_EQ(Update_Table_Where(kSession, name, set, ""), kErr_Empty_Key);
  EXPECT_EQ(Update_Table_Where_Top(kSession, name, set, "  ", 1), kErr_Empty_Key);
  EXPECT_EQ(Update_Table_Recs(kSession, name, &empty_keys, set, ""), kErr_Empty_Key);
  EXPECT_EQ(Delete_Table_Where(kSession, name, " "), kErr_Empty_Key);
  EXPECT_EQ(Delete_Table_Recs(kSession, name, &empty_keys, ""), kErr_Empty_Key);
  EXPECT_EQ(Update_Fld_Op(kSession, usAdd, name, nullptr, *O_Fld::Create_Num("QTY", 1)), kErr_Empty_Key);
  EXPECT_EQ(rows(table), 2);
  EXPECT_EQ(column_of(table, "NAME", "A"), "kept");

  // The routine whose purpose is to empty a table does so.
  EXPECT_EQ(Delete_All_Table_Recs(kSession, name), 0);
  EXPECT_EQ(rows(table), 0);
}

TEST_P(Statements_Test, ConditionWithOrCannotWidenTheKey) {
  const O_Table_Info* table = items();
  put_row(table, "A", "a", 1);
  put_row(table, "B", "b", 1);
  put_row(table, "C", "c", 9);
  const std::string name = table->Name();

  O_Flds keys, set;
  keys.Add_Text_Fld("CODE", "C");
  set.Add_Text_Fld("NAME", "changed");
  ASSERT_EQ(Update_Table_Recs(kSession, name, &keys, set, "QTY = 9 OR QTY = 1"), 0);
  EXPECT_EQ(column_of(table, "NAME", "C"), "changed");
  EXPECT_EQ(column_of(table, "NAME", "A"), "a");
  EXPECT_EQ(column_of(table, "NAME", "B"), "b");

  O_Flds key_a;
  key_a.Add_Text_Fld("CODE", "A");
  ASSERT_EQ(Delete_Table_Recs(kSession, name, &key_a, "QTY < 0 OR QTY = 1"), 0);
  EXPECT_EQ(rows(table), 2);
  EXPECT_EQ(column_of(table, "NAME", "B"), "b");
}

TEST_P(Statements_Test, ConditionWhoseParenthesesDoNotBalanceIsRefused) {
  const O_Table_Info* table = items();
  put_row(table, "A", "a", 1);
  put_row(table, "B", "b", 1);
  const std::string name = table->Name();
  O_Flds key_a, set;
  key_a.Add_Text_Fld("CODE", "A");
  set.Add_Text_Fld("NAME", "changed");
  TStringList codes = {"A"};
  const std::string escapes = "1=1) OR (1=1";
  // Each builder that puts a caller's condition between parentheses.
  const std::vector<std::pair<const char*, std::function<int()>>> calls = {
      {"update by key", [&] { return Update_Table_Recs(kSession, name, &key_a, set, escapes); }},
      {"update where", [&] { return Update_Table_Where(kSession, name, set, escapes); }},
      {"delete by key", [&] { return Delete_Table_Recs(kSession, name, &key_a, escapes); }},
      {"delete where", [&] { return Delete_Table_Where(kSession, name, "CODE = 'A')"); }},
      {"delete by value list", [&] { return Delete_By_Value_List(kSession, name, "CODE", &codes, escapes); }},
      {"update by value list",
       [&] { return Update_Table_By_Value_List(kSession, name, "CODE", {"A"}, set, escapes); }},
      {"set by value list", [&] { return Set_Fld_By_Value_List(kSession, name, "CODE", {"A"}, "NAME", "x", escapes); }},
      {"and-joined condition",
       [&] { return Update_Table_Where(kSession, name, set, Add_And_Cond("CODE = 'A'", escapes)); }},
  };
  for (const auto& [what, call] : calls) EXPECT_EQ(call(), kErr_Sql_Exec) << what;
  O_Query q;
  EXPECT_EQ(Open_Table_Select(kSession, name, escapes, nullptr, "", "", kLogicFalse, kLogicFalse, q),
            kErr_Sql_Exec);
  EXPECT_EQ(rows(table), 2);
  EXPECT_EQ(column_of(table, "NAME", "A"), "a");
  EXPECT_EQ(column_of(table, "NAME", "B"), "b");

  // Parentheses inside literals do not count.
  EXPECT_EQ(Update_Table_Recs(kSession, name, &key_a, set, "NAME <> ')' OR NAME = '('"), 0);
  EXPECT_EQ(column_of(table, "NAME", "A"), "changed");
  EXPECT_EQ(column_of(table, "NAME", "B"), "b");
}

TEST_P(Statements_Test, TextLeftOpenByACommentNeverRuns) {
  // An open comment after the table would swallow the builder's own WHERE
  // on an engine that accepts it: the statement never reaches the engine.
  const O_Table_Info* table = items();
  put_row(table, "A", "a", 1);
  put_row(table, "B", "b", 1);
  EXPECT_LT(Delete_Table_Where(kSession, table->Name() + " WHERE 1=1 /*", "CODE = 'none'"), 0);
  EXPECT_EQ(rows(table), 2);
}

TEST_P(Statements_Test, RowLimitTouchesAtMostNRows) {
  const O_Table_Info* table = items();
  for (const char* code : {"A", "B", "C"}) put_row(table, code, "same", 1);
  const std::string name = table->Name();
  O_Flds set;
  set.Add_Text_Fld("NAME", "limited");
  ASSERT_EQ(Update_Table_Where_Top(kSession, name, set, "QTY = 1", 2), 0);
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical(table) + " WHERE NAME = 'limited'"), 2);

  O_Flds one;
  one.Add_Text_Fld("NAME", "by serial");
  ASSERT_EQ(Update_Table_Info_Rec_By_Serial(kSession, table, one, "SER-B"), 0);
  EXPECT_EQ(column_of(table, "NAME", "B"), "by serial");
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical(table) + " WHERE NAME = 'by serial'"), 1);

  // The row an update by serial was meant for is gone: that is no success.
  O_Flds lost;
  lost.Add_Text_Fld("NAME", "lost");
  EXPECT_EQ(Update_Table_Rec_By_Serial(kSession, name, lost, "SER-GONE"), kErr_No_Data);
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical(table) + " WHERE NAME = 'lost'"), 0);
}

TEST_P(Statements_Test, SaveUpdatesOrInsertsAndNeverInsertsAfterAFailedRead) {
  const O_Table_Info* table = items();
  const std::string name = table->Name();
  O_Flds keys, data;
  keys.Add_Text_Fld("CODE", "S");
  data.Add_Text_Fld("NAME", "one");
  ASSERT_EQ(Save_Table_Rec(kSession, "DS", name, &keys, data), 0);
  EXPECT_EQ(rows(table), 1);
  EXPECT_EQ(column_of(table, "USER_ID", "S"), "U7");  // inserted with audit columns

  O_Flds again;
  again.Add_Text_Fld("NAME", "two");
  ASSERT_EQ(Save_Table_Info_Rec(kSession, "DS", table, &keys, again), 0);
  EXPECT_EQ(rows(table), 1);
  EXPECT_EQ(column_of(table, "NAME", "S"), "two");

  // A lookup the database refuses is no "not found": nothing is inserted.
  O_Flds other_keys, other;
  other_keys.Add_Text_Fld("CODE", "T");
  other.Add_Text_Fld("NAME", "must not appear");
  const int refused = Save_Table_Rec_No_Std(kSession, "", name, &other_keys, other, "NO_SUCH_COLUMN = 1");
  EXPECT_NE(refused, 0);
  EXPECT_NE(refused, kErr_No_Data);
  EXPECT_EQ(rows(table), 1);
  EXPECT_FALSE(Load_Text_File(services_.path + "ERRLog.Log").empty());  // the query logged the refusal

  // A table that is not in the database: its status, nothing written.
  O_Table_Info* missing = Create_Table_Info(prefix_ + "MISSING");
  entries_.push_back(missing);
  missing->SetModule_Id("DS");
  missing->SetTable_Id(prefix_ + "MISSING");
  missing->SetDB_Type(DATA_DB_TYPE);
  EXPECT_EQ(Save_Table_Info_Rec(kSession, "DS", missing, &keys, data), kErr_No_Table);
  EXPECT_EQ(Save_Table_Info_Rec(kSession, "DS", nullptr, &keys, data), kErr_No_Table);
}

// Texts compare byte for byte on both engines, letter case and trailing
// blanks counting: a keyed read, the update-or-insert and MAX(code), on
// which numbering builds, answer alike.
TEST_P(Statements_Test, KeyedReadsSavesAndMaxCompareTextsAlikeOnBothEngines) {
  const O_Table_Info* table = items();
  put_row(table, "ADMIN", "first", 1);
  put_row(table, "B9", "second", 1);
  put_row(table, "b10", "third", 1);
  struct Case {
    const char* code;
    int status;
  };
  for (const Case& c : {Case{"ADMIN", 0}, Case{"admin", kErr_No_Data}, Case{"ADMIN ", kErr_No_Data}}) {
    O_Flds keys;
    keys.Add_Text_Fld("CODE", c.code);
    EXPECT_EQ(Get_Table_Rec(kSession, table->Name(), &keys, nullptr, ""), c.status) << "'" << c.code << "'";
  }
  O_Flds keys, data;
  keys.Add_Text_Fld("CODE", "admin");
  data.Add_Text_Fld("NAME", "new");
  ASSERT_EQ(Save_Table_Rec(kSession, "DS", table->Name(), &keys, data), 0);
  EXPECT_EQ(column_of(table, "NAME", "ADMIN"), "first") << "another code, not this row";
  EXPECT_EQ(rows(table), 4);
  EXPECT_EQ(value_of("SELECT MAX(CODE) FROM " + physical(table)), "b10");
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical(table) + " WHERE CODE > 'B9'"), 2);
}

// Number columns take a text that reads as a number and an empty number
// field as 0, and increment what they hold, alike on both engines.
TEST_P(Statements_Test, NumberColumnsTakeNumericTextsAndEmptyNumbers) {
  const O_Table_Info* table = items();
  O_Flds as_text;
  as_text.Add_Text_Fld("CODE", "N1");
  as_text.Add_Text_Fld("QTY", " 2.5 ");
  EXPECT_EQ(Add_Table_Rec(kSession, "DS", table->Name(), as_text), 0) << "a text that reads as a number";
  O_Flds empty;
  empty.Add_Text_Fld("CODE", "N2");
  std::unique_ptr<O_Fld> qty = O_Fld::Create("QTY", IS_NUMBER);
  qty->SetAsText("");
  empty.Add_Force(std::move(qty));
  EXPECT_EQ(Add_Table_Rec(kSession, "DS", table->Name(), empty), 0) << "an empty number";
  O_Flds keys, set;
  keys.Add_Text_Fld("CODE", "N1");
  set.Add_Num_Fld_Op("QTY", 1.5, usAdd);
  EXPECT_EQ(Update_Table_By_Key_Flds(kSession, table->Name(), &keys, set), 0) << "an increment";
  EXPECT_EQ(Text2Num(column_of(table, "QTY", "N1")), 4.0L);
  EXPECT_EQ(Text2Num(column_of(table, "QTY", "N2")), 0.0L);
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical(table) + " WHERE QTY < 100"), 2);
}

TEST_P(Statements_Test, ValueListStatements) {
  const O_Table_Info* table = items();
  put_row(table, "A", "a", 1);
  put_row(table, "B", "b", 2);
  put_row(table, "C", "c", 3);
  put_row(table, "D", "d", 4);
  const std::string name = table->Name();

  TStringList values = {" A ", "", "B\t"};
  ASSERT_EQ(Delete_By_Value_List(kSession, name, "CODE", &values, ""), 0);
  EXPECT_EQ(values, (TStringList{"A", "B"}));  // trimmed in place
  EXPECT_EQ(rows(table), 2);

  O_Flds set;
  set.Add_Text_Fld("NAME", "by list");
  ASSERT_EQ(Update_Table_By_Value_List(kSession, name, "CODE", {"C", "D"}, set, "QTY = 3"), 0);
  EXPECT_EQ(column_of(table, "NAME", "C"), "by list");
  EXPECT_EQ(column_of(table, "NAME", "D"), "d");

  ASSERT_EQ(Set_Fld_By_Value_List(kSession, name, "CODE", {"C", "D"}, "NAME", "set", "QTY = 4"), 0);
  EXPECT_EQ(column_of(table, "NAME", "C"), "by list");
  EXPECT_EQ(column_of(table, "NAME", "D"), "set");

  TStringList none = {" ", ""};
  EXPECT_EQ(Delete_By_Value_List(kSession, name, "CODE", &none, ""), 0);
  EXPECT_EQ(rows(table), 2);
}

TEST_P(Statements_Test, DeletesByKeySerialAndLines) {
  const O_Table_Info* table = items();
  for (const char* code : {"A", "B", "C", "D"}) put_row(table, code, "x", 1);
  const std::string name = table->Name();

  EXPECT_EQ(Delete_Rec_By_Serial(kSession, table, "  "), 0);  // nothing runs
  EXPECT_EQ(rows(table), 4);
  ASSERT_EQ(Delete_Rec_By_Serial(kSession, table, "SER-A"), 0);
  EXPECT_EQ(column_of(table, "NAME", "A"), "<none>");

  const TStringList lines = {"CODE = \"B\""};
  ASSERT_EQ(Delete_Table_Where_Lines(kSession, name, &lines), 0);
  EXPECT_EQ(Delete_Table_Info_Lines(kSession, table, nullptr), 0);
  EXPECT_EQ(Delete_Table_Where_Lines(kSession, prefix_ + "NO_ENTRY", &lines), kErr_No_Table);
  EXPECT_EQ(rows(table), 2);

  ASSERT_EQ(Delete_Table_Info_Where(kSession, table, "CODE = \"C\""), 0);
  EXPECT_EQ(rows(table), 1);
  EXPECT_EQ(Delete_Table_Where(kSession, "  ", "CODE = \"D\""), kErr_No_Table);
}

// Values that break SQL built by pasting: each must be stored, found by key
// and changed byte for byte by every builder.
TEST_P(Statements_Test, HostileValuesRoundTripThroughEveryBuilder) {
  const O_Table_Info* table = make_table("HV", {Text_Col("CODE", 40), Text_Col("NAME", 80), Memo_Col("NOTE")},
                                         {"CODE"});
  const std::string name = table->Name();
  // Fields keep bytes below 32 only when the application says so.
  Main_Data().Use_Non_Printable_Char = kLogicTrue;
  struct Case {
    const char* what;
    std::string value;
  };
  const std::vector<Case> cases = {
      {"single quote", "O'Neil"},
      {"double quote", "12\" pipe"},
      {"backslashes", "C:\\ERP\\"},
      {"semicolon", "a;b"},
      {"colon parameter", ":X"},
      {"comment", "--"},
      {"wild cards", "%_"},
      {"NUL byte", std::string("a\0b", 3)},
      {"Arabic", "\xC7\xE1\xDA\xD1\xC8\xED\xC9"},
  };
  // A value as one item of a ";"-text.
  auto item = [](const std::string& v) { return "\"" + Replace_All_Text(v, "\"", "\"\"") + "\""; };
  auto stored = [&](const std::string& serial, const char* column) {
    Db_Result r = select("SELECT " + std::string(column) + " FROM " + physical(table) + " WHERE S_SERIAL = '" +
                         serial + "'");
    return r.is_empty() ? std::string("<none>") : r.value(0).text;
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string& v = c.value;
    O_Flds rec;
    rec.Add_Text_Fld("CODE", v);
    rec.Add_Text_Fld("NAME", v);
    rec.Add_Memo_text_Fld("NOTE", v);
    ASSERT_EQ(Add_Table_Rec(kSession, "DS", name, rec), 0);
    const std::string serial = rec.get_text("S_SERIAL");
    EXPECT_EQ(stored(serial, "CODE"), v);
    EXPECT_EQ(stored(serial, "NAME"), v);
    EXPECT_EQ(stored(serial, "NOTE"), v);

    O_Flds keys;
    keys.Add_Text_Fld("CODE", v);
    O_Flds row;
    ASSERT_EQ(Get_Table_Rec(kSession, name, &keys, &row, ""), 0);
    EXPECT_EQ(row.get_text("NAME"), v);
    EXPECT_EQ(row.get_text("S_SERIAL"), serial);
    EXPECT_EQ(Get_Table_Fld_AsText(kSession, name, "CODE", item(v), "NAME"), v);

    O_Flds set;
    set.Add_Text_Fld("NAME", v + v);
    ASSERT_EQ(Update_Table_By_Key_Flds(kSession, name, &keys, set), 0);
    EXPECT_EQ(stored(serial, "NAME"), v + v);

    ASSERT_EQ(Set_Table_Fld_Value(kSession, name, "CODE", item(v), "NAME", v), 0);
    EXPECT_EQ(stored(serial, "NAME"), v);

    O_Flds data;
    data.Add_Text_Fld("NAME", "x" + v);
    ASSERT_EQ(Save_Table_Rec(kSession, "DS", name, &keys, data), 0);
    EXPECT_EQ(stored(serial, "NAME"), "x" + v);

    O_Flds by_list;
    by_list.Add_Text_Fld("NAME", v);
    ASSERT_EQ(Update_Table_By_Value_List(kSession, name, "CODE", {v}, by_list, ""), 0);
    EXPECT_EQ(stored(serial, "NAME"), v);
    ASSERT_EQ(Set_Fld_By_Value_List(kSession, name, "CODE", {v}, "NOTE", v + "!", ""), 0);
    EXPECT_EQ(stored(serial, "NOTE"), v + "!");
  }

  TStringList names;
  ASSERT_EQ(Load_Column_Values(kSession, name, "NAME", "", names), 0);
  std::multiset<std::string> loaded(names.begin(), names.end()), expected;
  for (const Case& c : cases) expected.insert(c.value);
  EXPECT_EQ(loaded, expected);

  // Deleting by key and by listed value finds each row and only it.
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    const int before = count_of("SELECT COUNT(*) FROM " + physical(table));
    if (i % 2 == 0) {
      O_Flds keys;
      keys.Add_Text_Fld("CODE", cases[i].value);
      ASSERT_EQ(Delete_Table_Recs(kSession, name, &keys, ""), 0);
    } else {
      TStringList values = {cases[i].value};
      ASSERT_EQ(Delete_By_Value_List(kSession, name, "CODE", &values, ""), 0);
    }
    EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical(table)), before - 1);
  }
}

// Inserts of one record shape run again with the values of each record; a
// field that refers to a parameter of the caller's takes the caller's value
// (its name written in any case); a refused insert logs the statement text
// line by line.
TEST_P(Statements_Test, InsertsOfOneShapeTakeEachRecordsValues) {
  const O_Table_Info* table = items();
  // Code, name, quantity; the name as stored (blanks only are written empty).
  struct Case { const char* code; std::string name; long double qty; std::string stored; };
  const std::vector<Case> cases = {
      {"R1", "first", 1, "first"},  {"R2", "   ", 2.5, ""},          {"R3", ":I_NAME", -3, ":I_NAME"},
      {"R4", "it's", 0, "it's"},    {"R5", "\xC7\xE1\xD3", 1e9, "\xC7\xE1\xD3"},
  };
  for (const Case& c : cases) {
    O_Flds rec;
    rec.Add_Text_Fld("CODE", c.code);
    rec.Add_Text_Fld("NAME", c.name);
    rec.Add_Num_Fld("QTY", c.qty);
    ASSERT_EQ(Insert_Table_Rec(kSession, "DS", table->Name(), rec), 0) << c.code;
  }
  for (const Case& c : cases) {
    EXPECT_EQ(column_of(table, "NAME", c.code), c.stored) << c.code;
    EXPECT_EQ(Text2Num(column_of(table, "QTY", c.code)), c.qty) << c.code;
  }

  for (const char* value : {"from the caller", "and again"}) {
    O_Flds rec;
    rec.Add_Text_Fld("CODE", std::string("P-") + value);
    rec.Add_Text_Fld("NAME", "ignored");
    rec.Fld_Is_Exist("NAME")->SetParam_Ref("given_Name");
    O_Query_Params params;
    params.Set_Text("GIVEN_NAME", value);
    ASSERT_EQ(Insert_Table_Flds_Params(kSession, table->Name(), rec, &params), 0) << value;
    EXPECT_EQ(column_of(table, "NAME", std::string("P-") + value), value);
  }
  EXPECT_EQ(rows(table), static_cast<int>(cases.size()) + 2);

  for (int run = 0; run < 2; ++run) {
    O_Flds rec;
    rec.Add_Text_Fld("CODE", "X");
    rec.Add_Text_Fld("NO_SUCH", "x");
    EXPECT_EQ(Insert_Table_Flds(kSession, table->Name(), rec), kErr_Sql_Exec) << run;
  }
  std::ifstream file(dir_ / "ERRLog.Log", std::ios::binary);
  const std::string log((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const std::string text = "\r\n( `CODE`\r\n,`NO_SUCH`\r\n)\r\n Values\r\n(\r\n:I_CODE\r\n,\r\n:I_NO_SUCH\r\n)\r\n";
  const std::size_t first = log.find(text);
  ASSERT_NE(first, std::string::npos) << log;
  EXPECT_NE(log.find(text, first + 1), std::string::npos) << "both refusals are logged alike";
}

TEST_P(Statements_Test, SelectBuilderReportsNoRowAndOrdersDescending) {
  const O_Table_Info* table = items();
  put_row(table, "A", "a", 1);
  put_row(table, "B", "b", 2);
  const std::string name = table->Name();

  O_Query query;
  EXPECT_EQ(Open_Table_Select(kSession, name, "QTY > 5", nullptr, "", "", kLogicFalse, kLogicFalse, query),
            kErr_No_Data);
  EXPECT_TRUE(query.Eof());
  ASSERT_EQ(Open_Table_Select(kSession, name, "", nullptr, "A.CODE, A.QTY", "A.CODE", kLogicTrue, kLogicFalse, query),
            0);
  EXPECT_EQ(query.AsText("CODE"), "B");
  EXPECT_EQ(query.RecordCount(), 2);
  ASSERT_EQ(Open_Table_Select(kSession, name, "", nullptr, "", "A.CODE", kLogicTrue, kLogicTrue, query), 0);
  EXPECT_EQ(query.RecordCount(), 1);  // the first row only, on every engine here
  EXPECT_EQ(Open_Table_Select(kSession, " ", "", nullptr, "", "", kLogicFalse, kLogicFalse, query),
            kErr_No_Table);

  EXPECT_EQ(Descending_Order_Text("DICT_ID,DICT_VAL DESC"), "DICT_ID Desc,DICT_VAL DESC");
  EXPECT_EQ(Descending_Order_Text("A.CTRL_NAME,,B desc"), "A.CTRL_NAME Desc,B desc");
  EXPECT_EQ(Add_And_Cond("A = 1 OR B = 2", "C = 3"), "(A = 1 OR B = 2) And (C = 3)");
  EXPECT_EQ(Add_And_Cond("", "C = 3"), "C = 3");
  EXPECT_EQ(Add_And_Cond("A = 1", " "), "A = 1");
}

INSTANTIATE_TEST_SUITE_P(Engines, Statements_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_builders::engine_name);

}  // namespace
}  // namespace vdo
