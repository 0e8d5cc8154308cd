// Record reads, increments and column upgrades on a real SQLite file and on
// the MariaDB test server, checked against plain SQL.
#include "data/record_reads.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/number.h"
#include "core/lines.h"
#include "core/text.h"
#include "data/statements.h"
#include "statements_fixture.h"

namespace vdo {
namespace {

using testing_builders::Builder_Test;
using testing_builders::Engine;

// The tests build tables through the fixture, fill them with plain INSERTs, call the function
// under test with kSession, and read the outcome back either through the library's own readers or
// with a direct SELECT. docs() gives the reading tests one small set of four rows, and their
// expected values all follow from it. The increment and upgrade tests build tables of their own,
// because they change rows or columns. The upgrade test also steers the shared services_ object,
// setting a parameter and a transaction depth and putting both back before its next step. Every
// Record_Reads_Test case runs once on each engine, while the system table upgrade runs on SQLite
// alone.
class Record_Reads_Test : public Builder_Test {
 protected:
  // Documents: CODE, DOC_DATE, DOC_NO, QTY, FLAG.
  O_Table_Info* docs() {
    O_Table_Info* table = make_table("DOC", {Text_Col("CODE", 20), Date_Col("DOC_DATE"), Text_Col("DOC_NO", 10),
                                             Num_Col("QTY"), Logic_Col("FLAG"), Text_Col("NAME", 30)},
                                     {"CODE"});
    // Two of the X rows share the date 2024-02-01, so only DOC_NO can decide between them. Sorting
    // by DOC_DATE, DOC_NO gives 2, 1, 3, while sorting by DOC_NO alone gives 1, 2, 3, so a test
    // can tell which order was used.
    put(table, "X", "2024-01-05", "2", "1", "1");
    put(table, "X", "2024-02-01", "1", "2.5", "0");
    put(table, "X", "2024-02-01", "3", "4", "0");
    put(table, "Y", "2024-05-01", "1", "NULL", "1");
    return table;
  }

  // Pastes qty without quotes, so "NULL" becomes a real SQL NULL; the other values are quoted as
  // text. NAME is not in the column list and stays NULL.
  void put(const O_Table_Info* table, const std::string& code, const std::string& date, const std::string& no,
           const std::string& qty, const std::string& flag) {
    // The serial is code, number and date joined, such as "Y12024-05-01" for the Y row. The read
    // by serial further down spells out that value, so the order of the parts must not change here
    // alone.
    run_setup("INSERT INTO " + physical(table) + " (S_SERIAL, CODE, DOC_DATE, DOC_NO, QTY, FLAG) VALUES ('" +
              code + no + date + "', '" + code + "', '" + date + "', '" + no + "', " + qty + ", '" + flag + "')");
  }

  // The error log of the session; empty when nothing was logged.
  TStringList error_log() { return Load_Text_File(services_.path + "ERRLog.Log"); }
};

TEST_P(Record_Reads_Test, FirstLastAndNextRecords) {
  const O_Table_Info* table = docs();
  const std::string name = table->Name();

  O_Flds last;
  // Two rows have the latest date, with DOC_NO 1 and 3; the second order column makes 3 the last
  // one.
  ASSERT_EQ(Get_Last_Rec_By_Values(kSession, name, "CODE", "X", &last, "DOC_DATE,DOC_NO", ""), 0);
  EXPECT_EQ(last.get_text("DOC_DATE"), "2024-02-01");
  EXPECT_EQ(last.get_text("DOC_NO"), "3");

  O_Flds first;
  first.Add_Text_Fld("DOC_NO", "kept");  // a field already there keeps its value
  // The first row by date has DOC_NO 2, but the field list already holds "kept" under that name.
  // Only the columns not yet in the list are filled from the row.
  ASSERT_EQ(Get_First_Rec_By_Values(kSession, name, "CODE", "X", &first, "DOC_DATE,DOC_NO", ""), 0);
  EXPECT_EQ(first.get_text("DOC_DATE"), "2024-01-05");
  EXPECT_EQ(first.get_text("DOC_NO"), "kept");

  O_Flds cols;
  // QTY < 3 leaves the rows with DOC_NO 2 (QTY 1) and 1 (QTY 2.5), and the last of them by DOC_NO
  // is 2. Only the column asked for lands in the list, although the condition uses QTY.
  ASSERT_EQ(Get_Last_Rec_Cols_By_Values(kSession, name, "DOC_NO", "CODE", "X", &cols, "DOC_NO", "QTY < 3"), 0);
  EXPECT_EQ(cols.get_text("DOC_NO"), "2");
  EXPECT_EQ(cols.Fld_Is_Exist("QTY"), nullptr);

  // No key: the first row of the table (with the condition).
  O_Flds any;
  EXPECT_EQ(Get_Table_Rec_By_Values(kSession, name, "", "", &any, "CODE = \"Y\""), 0);
  EXPECT_EQ(any.get_text("CODE"), "Y");
  EXPECT_EQ(Get_Table_Rec_By_Values(kSession, name, "CODE", "Z", nullptr, ""), kErr_No_Data);
  // Key columns and key values are two parallel lists split at semicolons, here CODE = X and
  // DOC_NO = 3. With a null field list the return code alone tells whether the row exists.
  EXPECT_EQ(Get_Table_Rec_By_Values(kSession, name, "CODE;DOC_NO", "X;3", nullptr, ""), 0);

  // The next record after (X, 1) by CODE, DOC_NO.
  O_Flds keys, next;
  keys.Add_Text_Fld("CODE", "X");
  keys.Add_Text_Fld("DOC_NO", "1");
  ASSERT_EQ(Get_Rec_By_Key_Compare(kSession, table, keys, &next, ">", "", ""), 0);
  EXPECT_EQ(next.get_text("DOC_NO"), "2");
  // The row (Y, 1) would follow (X, 3) if the pair were compared as a whole. No data is expected
  // instead: CODE has to stay equal, and only DOC_NO, the last key, moves on.
  O_Flds end_keys;
  end_keys.Add_Text_Fld("CODE", "X");
  end_keys.Add_Text_Fld("DOC_NO", "3");
  EXPECT_EQ(Get_Rec_By_Key_Compare(kSession, table, end_keys, nullptr, ">", "", ""), kErr_No_Data);

  O_Flds by_serial;
  ASSERT_EQ(Get_Rec_By_Serial(kSession, table, "Y12024-05-01", &by_serial), 0);
  EXPECT_EQ(by_serial.get_text("CODE"), "Y");

  // A null table and a blank name both end in the same error code, before any row is looked for.
  EXPECT_EQ(Get_Table_Info_Rec(kSession, nullptr, nullptr, nullptr, ""), kErr_No_Table);
  EXPECT_EQ(Get_Table_Rec(kSession, " ", nullptr, nullptr, ""), kErr_No_Table);
}

TEST_P(Record_Reads_Test, OneColumnReadersGiveNeutralValuesForMissingRows) {
  const O_Table_Info* table = docs();
  const std::string name = table->Name();
  // CODE alone would match three X rows, so DOC_NO is added to the key to pin down a single one.
  EXPECT_EQ(Get_Table_Fld_AsText(kSession, name, "CODE;DOC_NO", "X;2", "DOC_DATE"), "2024-01-05");
  EXPECT_EQ(Get_Table_Info_Fld_AsNum(kSession, table, "CODE;DOC_NO", "X;1", "QTY"), 2.5L);
  EXPECT_EQ(Get_Table_Info_Fld_AsDate(kSession, table, "CODE", "Y", "DOC_DATE"), "2024-05-01");
  EXPECT_EQ(Get_Table_Fld_AsLogic(kSession, name, "CODE", "Y", "FLAG"), kLogicTrue);

  // The value for a missing row equals a stored 0, false or empty text. A caller who must tell the
  // two apart needs a reader that returns an error code, such as Get_Table_Rec_By_Values.
  EXPECT_EQ(Get_Table_Info_Fld_AsNum(kSession, table, "CODE", "NONE", "QTY"), 0);
  EXPECT_EQ(Get_Table_Fld_AsLogic(kSession, name, "CODE", "NONE", "FLAG"), kLogicFalse);
  EXPECT_EQ(Get_Table_Info_Fld_AsText(kSession, table, "CODE", "NONE", "NAME"), "");

  // The returned field carries the type and value of the column but an empty name, so it can't be
  // found by column name if it is put in a field list.
  const std::unique_ptr<O_Fld> fld = Get_Table_Fld_Value(kSession, name, "CODE;DOC_NO", "X;3", "QTY", "");
  EXPECT_EQ(fld->Name(), "");
  EXPECT_EQ(fld->Data_Type(), IS_NUMBER);
  EXPECT_EQ(fld->AsNum(), 4);
  // Even without a column name a field object comes back, so the result can be used without a null
  // check.
  EXPECT_EQ(Get_Table_Fld_Value(kSession, name, "CODE", "X", "", "")->AsText(), "");
}

TEST_P(Record_Reads_Test, IncrementsCountANullColumnAsZero) {
  const O_Table_Info* table = make_table("INC", {Text_Col("CODE", 10), Num_Col("QTY"), Text_Col("NAME", 20)},
                                         {"CODE"});
  const std::string name = table->Name();
  const std::string t = physical(table);
  struct Case {
    const char* what;
    T_Update_State op;
    const char* start;  // SQL value of QTY before
    long double by;
    long double expected;
  };
  // In SQL, NULL + 2 stays NULL, so the null cases prove that the column is read as 0 first: 0 + 2
  // = 2 and 0 - 3 = -3. Dividing 10 by 4 must give 2.5, which an integer division would cut to 2.
  const std::vector<Case> cases = {
      {"add to null", usAdd, "NULL", 2, 2},      {"add", usAdd, "10", 2, 12},
      {"subtract from null", usSubtract, "NULL", 3, -3}, {"multiply", usMultiply, "10", 3, 30},
      {"divide", usDivid, "10", 4, 2.5},         {"replace", usReplace, "10", 7, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts again from two fresh rows, so no result carries over. The OTHER row must
    // still hold 10 afterwards, which shows that the key limits the update.
    run_setup("DELETE FROM " + t);
    run_setup("INSERT INTO " + t + " (S_SERIAL, CODE, QTY) VALUES ('1', 'K', " + c.start + ")");
    run_setup("INSERT INTO " + t + " (S_SERIAL, CODE, QTY) VALUES ('2', 'OTHER', 10)");
    ASSERT_EQ(Update_Fld_Op_By_Values(kSession, c.op, name, "CODE", "K", "QTY", c.by), 0);
    EXPECT_EQ(Text2Num(value_of("SELECT QTY FROM " + t + " WHERE CODE = 'K'")), c.expected);
    EXPECT_EQ(Text2Num(value_of("SELECT QTY FROM " + t + " WHERE CODE = 'OTHER'")), 10);
  }

  O_Flds keys;
  keys.Add_Text_Fld("CODE", "K");
  // The last case of the loop left K at 7, so the QTY = 7 half of the condition holds and adding 1
  // gives 8. Moving or reordering the cases above changes this start value.
  ASSERT_EQ(Update_Table_Fld_Op(kSession, usAdd, name, &keys, "QTY > 100 OR QTY = 7",
                                *O_Fld::Create_Num("QTY", 1)),
            0);
  EXPECT_EQ(Text2Num(value_of("SELECT QTY FROM " + t + " WHERE CODE = 'K'")), 8);
  // The apostrophe has to reach the column unchanged; pasted raw into a quoted literal, it would
  // end the text early.
  ASSERT_EQ(Set_Table_Info_Fld_Value(kSession, table, "CODE", "K", "NAME", "it's"), 0);
  EXPECT_EQ(value_of("SELECT NAME FROM " + t + " WHERE CODE = 'K'"), "it's");
  EXPECT_EQ(value_of("SELECT NAME FROM " + t + " WHERE CODE = 'OTHER'"), "<null>");
  EXPECT_EQ(Update_Table_Info_Fld_Op_By_Values(kSession, usAdd, nullptr, "CODE", "K", "QTY", 1),
            kErr_No_Table);

  // The rows an update touched, when asked: a row whose value does not
  // change counts, a key of no row counts none (and is no failure).
  const struct {
    const char* code;
    long double by;
    long long rows;
  } touched[] = {{"K", 1, 1}, {"K", 0, 1}, {"NONE", 1, 0}};
  // K goes from 8 to 9, then adding 0 leaves it at 9 and must still count as one row. MariaDB by
  // default reports only rows whose values really changed, so this case would give 0 there if that
  // number were passed on as it is.
  for (const auto& c : touched) {
    O_Flds key;
    key.Add_Text_Fld("CODE", c.code);
    // Starting at -1 makes a count that was never written differ from a count of 0.
    long long rows = -1;
    EXPECT_EQ(Update_Table_Info_Fld_Op(kSession, usAdd, table, &key, *O_Fld::Create_Num("QTY", c.by), &rows), 0);
    EXPECT_EQ(rows, c.rows) << c.code << " + " << static_cast<double>(c.by);
  }
  // The count is set to 0 even when the call fails for want of a table, so the caller never reads
  // its old value.
  long long none = -1;
  EXPECT_EQ(Update_Table_Info_Fld_Op(kSession, usAdd, nullptr, &keys, *O_Fld::Create_Num("QTY", 1), &none),
            kErr_No_Table);
  EXPECT_EQ(none, 0);
}

TEST_P(Record_Reads_Test, OpenedResultsCountsAndColumnLists) {
  const O_Table_Info* table = docs();
  const std::string name = table->Name();

  // Without a query the select only tells whether a row matches.
  O_Flds keys;
  keys.Add_Text_Fld("CODE", "X");
  EXPECT_EQ(Open_Table_Select_By_Key_Flds(kSession, name, &keys, nullptr, kLogicFalse, "", nullptr), 0);
  EXPECT_EQ(Open_Table_Select_By_Key_Flds(kSession, name, &keys, nullptr, kLogicFalse, "QTY > 10", nullptr),
            kErr_No_Data);

  O_Query query;
  O_Flds order;
  order.Add_Text_Fld("doc_date", "");
  order.Add_Text_Fld("DOC_NO", "");
  // Names come out in upper case, and each one after the first carries a leading comma, so the
  // lines join directly into a column list.
  EXPECT_EQ(Flds2Col_Lines(order), (TStringList{"DOC_DATE", ",DOC_NO"}));
  // The kLogicTrue argument turns the order round for both columns. The later date comes first
  // with DOC_NO 3 then 1, and the earlier date with 2 follows. Reversing only DOC_DATE would give
  // 1, 3, 2.
  ASSERT_EQ(Open_Select_By_Key_Flds(kSession, table, &keys, &order, kLogicTrue, "", &query), 0);
  std::vector<std::string> seen;
  for (; !query.Eof(); query.Next()) seen.push_back(query.AsText("DOC_NO"));
  EXPECT_EQ(seen, (std::vector<std::string>{"3", "1", "2"}));

  TStringList codes = {"before"};
  // The values are appended behind what the list already holds, and the date shared by two rows
  // appears twice: one entry per row, not per distinct value.
  ASSERT_EQ(Load_Column_Values(kSession, name, "DOC_DATE", "CODE = \"X\"", codes), 0);
  EXPECT_EQ(codes, (TStringList{"before", "2024-01-05", "2024-02-01", "2024-02-01"}));
  EXPECT_EQ(Load_Column_Values(kSession, name, "DOC_DATE", "CODE = \"Q\"", codes), -1);

  std::unique_ptr<O_Query> all = Open_Table_Info_Query(kSession, table, "CODE = \"X\"", "DOC_NO");
  ASSERT_TRUE(all->Active());
  EXPECT_EQ(all->RecordCount(), 3);
  // An unknown table name still yields a query object. It is inactive and already at its end, so a
  // loop over it simply does not run.
  std::unique_ptr<O_Query> none = Open_Named_Table_Info_Query(kSession, prefix_ + "NO_ENTRY", "", "");
  EXPECT_FALSE(none->Active());
  EXPECT_TRUE(none->Eof());

  EXPECT_EQ(Count_Table_Info_Recs(kSession, table, ""), 4);
  // The Y row is left out because its QTY is NULL, and NULL > 3 is not true; the three X rows
  // match by CODE.
  EXPECT_EQ(Count_Table_Info_Recs(kSession, table, "CODE = \"X\" OR QTY > 3"), 3);
  EXPECT_EQ(Count_Table_Info_Recs(kSession, nullptr, ""), 0);
  EXPECT_EQ(Check_Table_Exist(kSession, name), 0);
  EXPECT_EQ(Check_Table_Exist(kSession, prefix_ + "NO_ENTRY"), -1060);

  // This table is described but never created in the database. Counting it gives 0, just as for an
  // empty table, so only Check_Table_Exist shows the difference. A name without any description
  // gives -1060 instead.
  O_Table_Info* missing = Create_Table_Info(prefix_ + "MISSING");
  entries_.push_back(missing);
  missing->SetModule_Id("DS");
  missing->SetTable_Id(prefix_ + "MISSING");
  missing->SetDB_Type(DATA_DB_TYPE);
  EXPECT_EQ(Count_Table_Info_Recs(kSession, missing, ""), 0);
  EXPECT_EQ(Check_Table_Exist(kSession, missing->Name()), kErr_No_Table);

  O_Flds defs;
  ASSERT_EQ(Get_Table_Info_Def_Flds(kSession, table, &defs), kLogicTrue);
  ASSERT_GE(defs.count(), 6);
  // S_SERIAL comes first although docs() does not list it, since make_table adds it to the table
  // by itself.
  EXPECT_EQ(Upper_Text(defs.Get(0)->Name()), "S_SERIAL");
  EXPECT_EQ(Data_Type(defs.Fld_Is_Exist("QTY")), IS_NUMBER);
  EXPECT_EQ(Data_Type(defs.Fld_Is_Exist("CODE")), IS_TEXT);
  EXPECT_EQ(defs.Fld_Is_Exist("CODE")->Size(), 20);
  EXPECT_EQ(Get_Table_Info_Def_Flds(kSession, missing, &defs), kLogicFalse);
}

TEST_P(Record_Reads_Test, MissingColumnsAreAddedOnceAndOnlyOutsideImplicitCommits) {
  const O_Table_Info* table = make_table("UPG", {Text_Col("CODE", 10), Text_Col("XCODE", 10)});
  const std::string t = physical(table);
  run_setup("INSERT INTO " + t + " (S_SERIAL, CODE) VALUES ('1', 'A')");

  TStringList names = {"code", "NEW_TEXT", "XCODE", "NOPE"};
  // The call edits the list it is given: names found, in any case, are taken out, and the missing
  // ones stay in their order. It returns true only when nothing is left, so a list has to be
  // filled again before it is reused.
  EXPECT_EQ(All_Columns_Exist(kSession, table, names), kLogicFalse);
  EXPECT_EQ(names, (TStringList{"NEW_TEXT", "NOPE"}));

  // A definition holds name, type letter and size, split at semicolons. XCODE is already in the
  // table and has to be skipped while the other two are added.
  const TStringList defs = {"XCODE;C;10", "NEW_TEXT;C;30", "NEW_NUM;N;10"};
  ASSERT_EQ(Add_Missing_Columns(kSession, table, &defs), 0);
  Db_Result row = select("SELECT NEW_TEXT, NEW_NUM FROM " + t);
  ASSERT_EQ(row.record_count(), 1);
  EXPECT_TRUE(row.value("NEW_TEXT").is_null);

  // Twice: nothing runs, nothing is refused (and so nothing logged).
  ASSERT_EQ(Add_Missing_Columns(kSession, table, &defs), 0);
  EXPECT_TRUE(error_log().empty()) << Join_List_Text(error_log(), "\n");
  TStringList all = {"NEW_TEXT", "NEW_NUM", "XCODE"};
  EXPECT_EQ(All_Columns_Exist(kSession, table, all), kLogicTrue);
  EXPECT_TRUE(all.empty());

  ASSERT_EQ(Add_Table_Column(kSession, table, "ONE_MORE", IS_TEXT, 12), 0);
  EXPECT_EQ(value_of("SELECT ONE_MORE FROM " + t), "<null>");

  // A missing column is added by its own definition, not by the first one
  // whose text contains its name (that would add XCODE again).
  const TStringList near = {"XCODE;C;10", "XCO;C;5"};
  ASSERT_EQ(Add_Missing_Columns_Named(kSession, table->Name(), &near), 0);
  EXPECT_EQ(value_of("SELECT XCO FROM " + t), "<null>");
  EXPECT_TRUE(error_log().empty()) << Join_List_Text(error_log(), "\n");

  // While the installation replicates, nothing is added.
  services_.params["_REPLICATION"] = "1";
  const TStringList replicated = {"REPL_COL;C;5"};
  EXPECT_EQ(Add_Missing_Columns(kSession, table, &replicated), 0);
  services_.params.erase("_REPLICATION");
  TStringList repl = {"REPL_COL"};
  EXPECT_EQ(All_Columns_Exist(kSession, table, repl), kLogicFalse);

  // Inside a session transaction nothing runs on either engine (MariaDB
  // would commit the transaction implicitly) and the log says why; the
  // next call outside the transaction adds the column.
  services_.depth = 1;
  const TStringList in_trans = {"TRANS_COL;C;5"};
  EXPECT_EQ(Add_Missing_Columns(kSession, table, &in_trans), kErr_Db_In_Progress);
  services_.depth = 0;
  // The probe's connection joined the (pretended) transaction: end it.
  if (services_.db->In_Transaction()) services_.db->Rollback_DB();
  TStringList trans = {"TRANS_COL"};
  EXPECT_EQ(All_Columns_Exist(kSession, table, trans), kLogicFalse);
  EXPECT_NE(Join_List_Text(error_log(), "\n").find("TRANS_COL not added inside a transaction"), std::string::npos);
  ASSERT_EQ(Add_Missing_Columns(kSession, table, &in_trans), 0);
  trans = {"TRANS_COL"};
  EXPECT_EQ(All_Columns_Exist(kSession, table, trans), kLogicTrue);

  // A name that is not a plain identifier is never pasted into the
  // statement; the plain names beside it are still added.
  const TStringList hostile = {"A`B);C;5", "BAD NAME;C;5", "GOOD_ONE;C;5"};
  ASSERT_EQ(Add_Missing_Columns(kSession, table, &hostile), 0);
  EXPECT_EQ(value_of("SELECT GOOD_ONE FROM " + t), "<null>");
  EXPECT_EQ(value_of("SELECT CODE FROM " + t), "A");
  EXPECT_NE(Join_List_Text(error_log(), "\n").find("column \"BAD NAME\" not added"), std::string::npos);

  EXPECT_EQ(Add_Missing_Columns(kSession, nullptr, &defs), kErr_No_Table);
  EXPECT_EQ(Add_Missing_Columns_Named(kSession, prefix_ + "NO_ENTRY", &defs), kErr_No_Table);
}

TEST_P(Record_Reads_Test, PostedValueNeedsReplication) {
  T_Logic posted = kLogicTrue;
  // Without replication the call returns -1 and leaves the output alone. Starting from true makes
  // a reset to false visible.
  EXPECT_EQ(Get_Dict_Value_Posted(kSession, "ITEMS", "A1", posted), -1);
  EXPECT_EQ(posted, kLogicTrue);
}

INSTANTIATE_TEST_SUITE_P(Engines, Record_Reads_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_builders::engine_name);

// The system tables are shared by every test on the MariaDB server, so their
// upgrade is shown on a SQLite file of its own.
class Upgrade_System_Tables_Test : public Builder_Test {};

TEST_P(Upgrade_System_Tables_Test, AddsTheLaterColumnsOfTheTablesPresent) {
  const O_Table_Info* loc = Get_Table_Info(kSession, "S_LOC_TBL");
  const O_Table_Info* dict = Get_Table_Info(kSession, "S_DICT_TBL");
  ASSERT_NE(loc, nullptr);
  ASSERT_NE(dict, nullptr);
  const std::string loc_name = physical(loc);
  const std::string dict_name = physical(dict);
  drop_later(loc_name);
  drop_later(dict_name);
  // Both tables are created with only two columns each, so the columns checked below can only come
  // from the upgrade.
  run_setup("CREATE TABLE " + loc_name + " (S_SERIAL VARCHAR(50), LOC_ID VARCHAR(10))");
  run_setup("CREATE TABLE " + dict_name + " (S_SERIAL VARCHAR(50), DICT_ID VARCHAR(30))");

  EXPECT_EQ(Upgrade_System_Tables(kSession), 0);
  TStringList loc_cols = {"PATH_CODE", "PATH_ORDER"};
  EXPECT_EQ(All_Columns_Exist(kSession, loc, loc_cols), kLogicTrue);
  TStringList dict_cols = {"S_PARAM"};
  EXPECT_EQ(All_Columns_Exist(kSession, dict, dict_cols), kLogicTrue);

  // A second run finds everything in place and refuses nothing.
  EXPECT_EQ(Upgrade_System_Tables(kSession), 0);
  EXPECT_TRUE(Load_Text_File(services_.path + "ERRLog.Log").empty());
}

INSTANTIATE_TEST_SUITE_P(SQLite, Upgrade_System_Tables_Test, testing::Values(Engine::sqlite),
                         testing_builders::engine_name);

}  // namespace
}  // namespace vdo
