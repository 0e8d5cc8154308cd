// The query object on both engines: table macros, query-field tokens and
// parameters, company filters, refused statements, the dialect rules run on
// real servers, typed reads, locate and bookmarks, the read-only rule.
//
// Each test body runs on a temporary SQLite file and on the MariaDB test
// server (VDO_TEST_MYSQL_*; skipped without it outside CI, failed under CI).
#include "data/query.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "core/globals.h"
#include "core/text.h"
#include "data/db_info.h"
#include "data/table_info.h"
#include "data/table_names.h"
#include "kit/test_services.h"

namespace vdo {
namespace {

// Runs O_Query against real engines and checks the rows, the prepared text, the status codes and
// the error log it yields. The Query_Test fixture builds a connection for the engine under test,
// registers a Test_Session that hands that connection to the query code, and fills two small
// tables that the expected results are worked out from. Test bodies write SQL with & table names,
// while the fixture's own setup goes straight to the connection. Session services and the
// multi-company flags are process-wide, so TearDown has to put them back. The two Query_Params
// tests at the end need no database.
enum class Engine { sqlite, mariadb };

// An unset variable and an empty one both give "", so callers need a single empty() test.
std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// GoogleTest appends this text to each test's name, so it must be unique per engine and hold no
// blanks or punctuation.
std::string engine_name(const testing::TestParamInfo<Engine>& info) {
  return info.param == Engine::sqlite ? "SQLite" : "MariaDB";
}

// The session of the tests: company "001", every table on the test
// connection, the error log kept in memory.
class Test_Session : public Test_Services {
 public:
  // Not owned: SetUp points it at the fixture's db_, which must outlive the registration of this
  // session.
  O_DB_Info* db = nullptr;
  // Answers S_READ_ONLY and no other parameter; a test sets it to "1" to act as a read-only
  // installation.
  std::string read_only = "0";
  std::string native_driver = "MSSQL";
  // One element per logging call, however many lines the call brings, so size() counts failures
  // logged and not lines.
  std::vector<TStringList> log;

  std::string Get_Session_Comp_Id(const std::string&) override { return "001"; }
  std::string Get_Session_Native_Driver(const std::string&) override { return native_driver; }
  std::string Get_Main_Param_Text(const std::string& session_id, const std::string& param_id) override {
    if (param_id == "S_READ_ONLY") return read_only;
    return O_Session_Info::Get_Main_Param_Text(session_id, param_id);
  }
  int Write_Err_Log_Entry(const std::string&, const TStringList& lines) override {
    log.push_back(lines);
    return 0;
  }
  // The arguments are ignored: whatever table, company or database type is asked for, the answer
  // is the one test connection.
  O_DB_Info* Get_Session_DB_Info(const std::string&, const std::string&, const std::string&, T_DB_TYPE) override {
    return db;
  }

  // The log entries joined into one text each.
  std::string log_text() const {
    std::string text;
    for (const TStringList& entry : log) text += Join_List_Text(entry, "\n") + "\n----\n";
    return text;
  }
};

// Every test starts from the same six rows: ITEMS a, b, c, d and PRICES a, b. A change to them
// shifts expected values throughout the tests below.
class Query_Test : public testing::TestWithParam<Engine> {
 protected:
  // Can leave early by a failure or a skip. GoogleTest then omits the test body but still calls
  // TearDown, which therefore checks how far the setup came.
  void SetUp() override {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    char hex[16];
    // The low 24 bits of the hash give exactly six hex digits, zeros in front included (0x1A2B
    // becomes 001A2B). The test name carries the engine's suffix, so the two engines hash
    // different texts, and a later run of the same program gets the same tag again.
    snprintf(hex, sizeof hex, "%06X",
             static_cast<unsigned>(std::hash<std::string>{}(std::string(test->test_suite_name()) + "." +
                                                            test->name()) &
                                   0xFFFFFFu));
    tag_ = hex;

    db_ = std::make_unique<O_DB_Info>();
    if (GetParam() == Engine::sqlite) {
      // mkdtemp overwrites the X's in place and so needs a writable buffer. dir_ is set after it
      // succeeds, so TearDown has no directory to remove when it fails.
      std::string dir = (std::filesystem::temp_directory_path() / "vdo_query_XXXXXX").string();
      ASSERT_NE(mkdtemp(dir.data()), nullptr);
      dir_ = dir;
      db_->SetDriver_Name("SQLITE");
      db_->SetSQL_DB_Name((dir_ / "query.db").string());
    } else {
      // Without a server the test is skipped on a developer's machine but fails under CI, where a
      // silent skip would hide that half of the runs did not happen. Both macros return from SetUp
      // here, before anything is registered.
      if (env("VDO_TEST_MYSQL_HOST").empty()) {
        if (!env("CI").empty()) FAIL() << "MariaDB test server missing: VDO_TEST_MYSQL_HOST is not set under CI";
        GTEST_SKIP() << "MariaDB test server not configured (VDO_TEST_MYSQL_HOST unset); scripts/test.sh starts one";
      }
      db_->SetDriver_Name("MYSQL");
      db_->SetServer_Name(env("VDO_TEST_MYSQL_HOST") + ":" + env("VDO_TEST_MYSQL_PORT"));
      db_->SetSQL_DB_Name(env("VDO_TEST_MYSQL_DB"));
      db_->SetUser_Name(env("VDO_TEST_MYSQL_USER"));
      db_->SetPassword(env("VDO_TEST_MYSQL_PASSWORD"));
    }
    session_.db = db_.get();
    // The services in force before are kept for TearDown; registered_ records that there is
    // something to restore, since SetUp may have returned above.
    previous_ = Register_Test_Services(&session_);
    registered_ = true;
    ASSERT_EQ(db_->Open_DB(), 0);

    items_ = add_table("ITEMS", "I",
                       "(K VARCHAR(10), NAME VARCHAR(60), QTY DOUBLE, NOTE VARCHAR(20), COMP_ID VARCHAR(3))");
    prices_ = add_table("PRICES", "P", "(K VARCHAR(10), QTY DOUBLE, COMP_ID VARCHAR(3))");
    // Sent straight to the connection, so this is plain SQL with no macros and no company filter.
    // Row c alone belongs to company 002, d has a quote in its name, and a and c have a null NOTE;
    // later tests lean on each of these.
    run("insert into " + items_phys_ +
        " (K, NAME, QTY, NOTE, COMP_ID) values ('a', 'abc', 1, NULL, '001'), ('b', 'abd', 2, 'n', '001'),"
        " ('c', 'xyz', 3, NULL, '002'), ('d', 'ab''d', 4, 'm', '001')");
    // The price of b belongs to company 002, so a count filtered to company 001 gives 1 instead of
    // 2. Rows c and d have no price, which the join tests use.
    run("insert into " + prices_phys_ + " (K, QTY, COMP_ID) values ('a', 10, '001'), ('b', 20, '002')");
    // Must follow both add_table calls: they create the tables on the raw connection, without
    // going through O_DB_Info.
    db_->force_Read_Db_Tables();
    // Tests compare log.size() with exact numbers, so whatever the setup logged must not count.
    session_.log.clear();
  }

  // The order matters: tables are dropped while the connection is open, the services are restored
  // before db_ goes, because session_ holds a raw pointer to it, and the SQLite directory is
  // removed after the connection object is gone.
  void TearDown() override {
    if (db_ && db_->Connected()) {
      // An empty name means that SetUp ended before that table was added.
      for (const std::string& name : {items_phys_, prices_phys_})
        if (!name.empty()) run("DROP TABLE IF EXISTS " + name);
    }
    for (O_Table_Info* info : infos_) Free_Table_Info(info);
    // Reset here as well as in the tests, because a failing ASSERT leaves a test before its own
    // reset and the next test in this process would run with the filter on.
    Main_Data().is_multi_comp = false;
    Main_Data().is_multi_account = false;
    if (registered_) Restore_Test_Services(previous_);
    db_.reset();
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  // A catalogue entry "Q<tag>_<name>" and its physical table; returns the
  // entry's name.
  std::string add_table(const std::string& name, const std::string& id, const std::string& columns) {
    O_Table_Info* info = Create_Table_Info("Q" + tag_ + "_" + name);
    info->SetModule_Id("ST");
    info->SetDB_Type(DATA_DB_TYPE);
    // The id is a letter plus the tag, for example "I" + tag_ for ITEMS; the dictionary test
    // further down builds the same id by hand.
    info->SetTable_Id(id + tag_);
    infos_.push_back(info);
    // Asked for after module, type and id are set on the entry, since the entry is what the name
    // is built from.
    const std::string phys = Build_Absolute_Table_Name("", info);
    (name == "ITEMS" ? items_phys_ : prices_phys_) = phys;
    // The tag is the same on each run, so a table left by a run that died would make the CREATE
    // fail.
    run("DROP TABLE IF EXISTS " + phys);
    run("CREATE TABLE " + phys + " " + columns);
    return info->Name();
  }

  // ASSERT returns from this helper and not from its caller: a test body goes on after a failed
  // statement, though it is marked as failed.
  void run(const std::string& sql) {
    Db_Connection* connection = db_->connection();
    ASSERT_NE(connection, nullptr);
    ASSERT_TRUE(connection->execute(Sql_Statement(sql))) << sql << ": " << connection->last_error().message;
  }

  // The texts of one column over all rows of an opened query.
  static std::string column(O_Query& q, const std::string& name) {
    // Walks the query from its first row to its end and leaves it there, so a caller must call
    // First() before reading a row again. No rows give "". A comma is added only once the text is
    // non-empty, so an empty first value leaves no trace: "" and "x" give "x".
    std::string out;
    for (q.First(); !q.Eof(); q.Next()) out += (out.empty() ? "" : ",") + q.AsText(name);
    return out;
  }

  // Opens the lines on a new query and gives one column of its rows.
  std::string select(const TStringList& lines, const std::string& name, int* status = nullptr) {
    // Without a status pointer a failed open fails the test and prints the log. With one the
    // caller judges the code itself, and the rows are read all the same; a refused query is at its
    // end, so the text is "".
    O_Query q;
    q.SetSQL(lines);
    const int rc = q.Open_Query("");
    if (status) *status = rc;
    else EXPECT_EQ(rc, 0) << session_.log_text();
    return column(q, name);
  }

  std::string tag_;
  std::filesystem::path dir_;
  std::unique_ptr<O_DB_Info> db_;
  Test_Session session_;
  Saved_Services previous_;
  bool registered_ = false;
  // Entries made by add_table, handed to Free_Table_Info in TearDown.
  std::vector<O_Table_Info*> infos_;
  // Catalogue names, written after & in query texts. The _phys_ names below are the real tables,
  // for SQL sent through run() and for comparing prepared text.
  std::string items_;
  std::string prices_;
  std::string items_phys_;
  std::string prices_phys_;
};

TEST_P(Query_Test, Table_Macros_Expand_To_Physical_Names) {
  O_Query q;
  // The & inside the quoted "x&y" must not be taken for a table. In the last line the macro stands
  // between two single-quoted texts, and the line is expected back as written.
  q.SetSQL({"select &" + items_ + ".K", "from &" + items_, "where &" + items_ + ".NAME <> \"x&y\"",
            "and K = 'q' or &" + items_ + ".K = 'z'"});
  // Loading and preparing without opening gives the final text for comparison and runs nothing.
  q.Load_Process_Sql();
  ASSERT_EQ(q.Prepare_Sql(true), 0);
  // Neutral SQL quotes texts with double quotes. SQLite reads those as identifiers first, so it
  // gets single quotes; MariaDB takes them as they are.
  const std::string literal = GetParam() == Engine::mariadb ? "\"x&y\"" : "'x&y'";
  // An expanded name gets a blank on each side, which is why the column follows as " .K".
  const TStringList expected = {"select  " + items_phys_ + " .K", "from  " + items_phys_ + " ",
                                "where  " + items_phys_ + " .NAME <> " + literal,
                                "and K = 'q' or &" + items_ + ".K = 'z'"};
  EXPECT_EQ(q.Process_Sql(), expected);
  // One entry, although the text names the table several times.
  ASSERT_EQ(q.Tables_Alias().size(), 1u);
  EXPECT_EQ(q.Tables_Alias()[0].Alias, "");
  EXPECT_EQ(q.DB_Info(), db_.get());

  // QTY < 4 drops row d, whose quantity is 4, leaving a, b and c.
  EXPECT_EQ(select({"select A.K, A.NAME", "from &" + items_ + " A", "where A.NAME <> \"a&b\" and A.QTY < 4",
                    "order by A.K"},
                   "K"),
            "a,b,c");
}

TEST_P(Query_Test, Missing_Table_Fails_Preparation_And_Is_Logged) {
  O_Query q;
  q.SetSQL({"select A.K", "from &NO_SUCH_TABLE_" + tag_ + " A"});
  EXPECT_EQ(q.Open_Query(""), kErr_No_Table);
  // A failed query stands at its end, so a loop over its rows runs zero times instead of failing.
  EXPECT_TRUE(q.Eof());
  EXPECT_FALSE(q.Active());
  ASSERT_EQ(session_.log.size(), 1u);
  EXPECT_NE(session_.log_text().find("Error in prepare query"), std::string::npos);
  EXPECT_NE(session_.log_text().find("&NO_SUCH_TABLE_" + tag_ + " A"), std::string::npos);

  // The same object runs the next text.
  q.SetSQL({"select A.K from &" + items_ + " A where A.K = \"b\""});
  EXPECT_EQ(q.Open_Query(""), 0);
  EXPECT_EQ(column(q, "K"), "b");
}

TEST_P(Query_Test, Refused_Select_Reads_Empty_With_A_Negative_Status) {
  int rc = 0;
  // Column K is asked of a query that never opened, so the text is empty and the status is what
  // tells refusal from no rows.
  EXPECT_EQ(select({"select A.NO_SUCH_COLUMN from &" + items_ + " A"}, "K", &rc), "");
  EXPECT_EQ(rc, kErr_Sql_Exec);
  ASSERT_EQ(session_.log.size(), 1u);
  // The log holds the prepared text. Two blanks stand before the alias: one from the expanded
  // name, one from the source line.
  EXPECT_NE(session_.log_text().find("select A.NO_SUCH_COLUMN from  " + items_phys_ + "  A"), std::string::npos);

  // No rows is not a failure.
  O_Query q;
  q.SetSQL({"select A.K from &" + items_ + " A where A.K = \"none\""});
  EXPECT_EQ(q.Open_Query(""), 0);
  EXPECT_TRUE(q.Active());
  EXPECT_TRUE(q.IsEmpty());
  EXPECT_EQ(q.Empty_Query(), kLogicTrue);
  // Still the one entry of the refused select: an empty result is not logged.
  EXPECT_EQ(session_.log.size(), 1u);
}

TEST_P(Query_Test, Tokens_And_Parameters_Bind_Values) {
  // Holds both kinds of quotes, a comment start, a percent sign, a parameter look-alike, a
  // backslash and two bytes above 0x7F. Pasted into the text it would break the statement; bound
  // as a value it must come back unchanged.
  const std::string awkward = "it's \"q\"; -- 50% :x \\ \xC7\xE1";
  {
    O_Query insert;
    insert.SetSQL({"insert into &" + items_ + " (K, NAME, QTY, COMP_ID)", "values (##K, ##NAME, ##QTY, \"001\")"});
    insert.Query_Flds().Add_Text_Fld("K", "e");
    insert.Query_Flds().Add_Text_Fld("NAME", awkward);
    insert.Query_Flds().Add_Num_Fld("QTY", 5);
    ASSERT_EQ(insert.Exec_Query(""), 0) << session_.log_text();
    EXPECT_EQ(insert.Rows_Affected(), 1);
  }
  O_Query q;
  // Both notations take their value from the query fields, and the case of the name does not
  // matter: :min_qty finds MIN_QTY. The new row has QTY 5 and the bound is 5, so >= keeps it.
  q.SetSQL({"select A.K, A.NAME from &" + items_ + " A", "where A.NAME = ##NAME and A.QTY >= :min_qty",
            "order by A.K"});
  q.Query_Flds().Add_Text_Fld("NAME", awkward);
  q.Query_Flds().Add_Num_Fld("MIN_QTY", 5);
  ASSERT_EQ(q.Open_Query(""), 0) << session_.log_text();
  EXPECT_EQ(column(q, "K"), "e");
  // column() left the query past its last row.
  q.First();
  EXPECT_EQ(q.AsText("NAME"), awkward);

  // A query field holding ":" + its own name defers to Params; "~" pastes
  // SQL text; a "##" value on a LIKE line turns "***" into "%".
  O_Query p;
  // The pattern ab*** becomes ab% and matches a (abc), b (abd) and d (ab'd). SKIP takes "a" from
  // Params and removes the first, and the pasted order gives d before b.
  p.SetSQL({"select A.K from &" + items_ + " A", "where A.K <> :SKIP and A.NAME like ##PAT", "order by ~ORDER_COL"});
  p.Query_Flds().Add_Text_Fld("SKIP", ":SKIP");
  p.Query_Flds().Add_Text_Fld("PAT", "ab***");
  p.Query_Flds().Add_Text_Fld("ORDER_COL", "A.K desc");
  p.Params().Set_Text("skip", "a");
  ASSERT_EQ(p.Open_Query(""), 0) << session_.log_text();
  EXPECT_EQ(column(p, "K"), "d,b");
}

// A "~" token inside a quoted literal stays inside it: a value that closes
// the literal and adds a condition neither widens a delete nor a select.
TEST_P(Query_Test, Text_Token_Inside_A_Literal_Stays_In_It) {
  const std::string t = "&" + items_;
  {
    O_Query del;
    del.SetSQL({"Delete From " + t + " Where K = \"~CODE\""});
    // Pasted as it is, this would read K = "Z" Or "1"="1" and delete all four rows. Kept inside
    // the literal it is one odd key that matches none.
    del.Query_Flds().Add_Text_Fld("CODE", "Z\" Or \"1\"=\"1");
    ASSERT_EQ(del.Exec_Query(""), 0) << session_.log_text();
    EXPECT_EQ(del.Rows_Affected(), 0);
  }
  EXPECT_EQ(select({"select A.K from " + t + " A order by A.K"}, "K"), "a,b,c,d");
  O_Query q;
  // The same value goes into a literal of each quote style. Its single quote would end the first
  // one if it were not escaped to suit.
  q.SetSQL({"select A.K from " + t + " A where A.NAME = '~N' or A.NAME = \"~N\" order by A.K"});
  q.Query_Flds().Add_Text_Fld("N", "ab'd");
  ASSERT_EQ(q.Open_Query(""), 0) << session_.log_text();
  EXPECT_EQ(column(q, "K"), "d");
}

TEST_P(Query_Test, Company_Filter_Is_Spliced_In_Place) {
  Main_Data().is_multi_comp = true;
  struct Case {
    const char* name;
    TStringList lines;
    std::string expected;  // K of the rows
  };
  const std::string t = "&" + items_;
  // Row c is of company 002 and must vanish in each case. In the second, a filter put in front
  // without parentheses would bind to K = "a" alone and let c through by the OR. In the last, the
  // largest key among a, b and d is d.
  const Case cases[] = {
      {"before ORDER", {"select A.K from " + t + " A order by A.K"}, "a,b,d"},
      {"after WHERE, OR kept inside", {"select A.K from " + t + " A", "where A.K = \"a\" or A.K = \"c\"", "order by A.K"},
       "a"},
      {"at the end", {"select A.K", "from " + t + " As A"}, "a,b,d"},
      {"before GROUP", {"select max(A.K) as K from " + t + " A group by A.COMP_ID"}, "d"},
  };
  for (const Case& c : cases) {
    O_Query q;
    q.SetSQL(c.lines);
    ASSERT_EQ(q.Open_Query(""), 0) << c.name << "\n" << session_.log_text();
    EXPECT_EQ(column(q, "K"), c.expected) << c.name;
  }

  // The rest of the line stays byte for byte: a parameter and a literal with
  // two blanks survive.
  O_Query q;
  // Prepared but not opened, to compare the text itself: the filter goes right after WHERE and the
  // old condition is wrapped in parentheses.
  q.SetSQL({"select A.K from " + t + " A where A.NAME >= :FROM_NAME and A.NAME <> \"a  b\" order by A.K"});
  q.Params().Set_Text("FROM_NAME", "abd");
  q.Load_Process_Sql();
  ASSERT_EQ(q.Prepare_Sql(true), 0);
  const std::string literal = GetParam() == Engine::mariadb ? "\"a  b\"" : "'a  b'";
  EXPECT_EQ(q.Process_Sql(),
            TStringList{"select A.K from  " + items_phys_ + "  A where A.COMP_ID = :QRY_COMP_1 and (A.NAME >= "
                        ":FROM_NAME and A.NAME <> " + literal + ") order by A.K"});

  // With accounts too, each alias gets both conditions.
  Main_Data().is_multi_account = true;
  // Not opened, because ITEMS has no S_ACC_ID column. The parameter numbers run on across both
  // kinds of filter: account 1, then company 2.
  O_Query both;
  both.SetSQL({"select A.K from " + t + " A order by A.K"});
  both.Load_Process_Sql();
  ASSERT_EQ(both.Prepare_Sql(true), 0);
  EXPECT_EQ(both.Process_Sql(), TStringList{"select A.K from  " + items_phys_ +
                                            "  A where A.S_ACC_ID = :QRY_ACC_1 and A.COMP_ID = :QRY_COMP_2 "
                                            "order by A.K"});
  // Must be off before the statements below, which do run and would ask for that missing column.
  Main_Data().is_multi_account = false;

  // An insert gets no filter.
  O_Query insert;
  // Writes a row of company 002 while the session is in 001; the check for "c,z" further down
  // shows that it was stored so.
  insert.SetSQL({"insert into " + t + " (K, COMP_ID) values (\"z\", \"002\")"});
  ASSERT_EQ(insert.Exec_Query(""), 0) << session_.log_text();
  // A sub-select gets its own table's filter; the statement keeps its own.
  for (const char* code : {"c", "a"}) {
    // For c the update's own filter leaves no row. For a the sub-select counts one price of
    // company 001, where an unfiltered count would give 2. Row a already has QTY 1, so the
    // expected 1 is a count of rows matched, not of values changed.
    O_Query update;
    update.SetSQL({"Update " + t + " Set QTY = (Select Count(*) From &" + prices_ + " Where QTY > 0)",
                   "Where K = ##CODE"});
    update.Query_Flds().Add_Text_Fld("CODE", code);
    ASSERT_EQ(update.Exec_Query(""), 0) << session_.log_text();
    EXPECT_EQ(update.Rows_Affected(), code[0] == 'a' ? 1 : 0) << code;
  }
  EXPECT_EQ(select({"select A.QTY from " + t + " A where A.K = \"a\" or A.K = \"c\""}, "QTY"), "1");
  // Nor does a change of the table's shape; a delete does.
  O_Query alter;
  // A WHERE added to this statement would make it invalid SQL.
  alter.SetSQL({"alter table " + t + " add EXTRA varchar(5)"});
  ASSERT_EQ(alter.Exec_Query(""), 0) << session_.log_text();
  O_Query del;
  del.SetSQL({"delete from " + t + " where K = \"c\""});
  ASSERT_EQ(del.Exec_Query(""), 0) << session_.log_text();
  EXPECT_EQ(del.Rows_Affected(), 0);
  // With the filter off the rows of company 002 can be seen: c outlived the delete and kept QTY 3
  // through the update.
  Main_Data().is_multi_comp = false;
  EXPECT_EQ(select({"select A.K, A.EXTRA from " + t + " A where A.COMP_ID = \"002\" order by A.K"}, "K"), "c,z");
  EXPECT_EQ(select({"select A.QTY from " + t + " A where A.K = \"c\""}, "QTY"), "3");
}

TEST_P(Query_Test, Company_Filter_Reaches_Common_Table_Expressions) {
  Main_Data().is_multi_comp = true;
  const std::string t = "&" + items_;
  struct Case {
    const char* name;
    TStringList lines;
    std::string expected;  // K of the rows
  };
  // In the first case X is no catalogue table, so the filter can only go inside the expression. In
  // the second, QTY > 1 gives b, c and d, and the filter takes c away. In the third, the ) within
  // quotes must not count as the end of the expression, or the filter would land in the wrong
  // place.
  const Case cases[] = {
      {"the table of a common table expression",
       {"with X as (select B.K, B.COMP_ID from " + t + " B)", "select K, COMP_ID from X order by K"}, "a,b,d"},
      {"one line: the expression's table and the statement's, each at its own depth",
       {"with X as (select B.K from " + t + " B where B.QTY > 1) select A.K from " + t +
        " A where A.K in (select K from X) order by A.K"},
       "b,d"},
      {"two expressions, a parenthesis in a literal",
       {"WITH X AS (SELECT B.K FROM " + t + " B WHERE B.NAME <> ')'),", "Y AS (SELECT C.K FROM " + t + " C)",
        "SELECT X.K FROM X JOIN Y ON Y.K = X.K ORDER BY X.K"},
       "a,b,d"},
  };
  for (const Case& c : cases) {
    O_Query q;
    q.SetSQL(c.lines);
    ASSERT_EQ(q.Open_Query(""), 0) << c.name << "\n" << session_.log_text();
    EXPECT_EQ(column(q, "K"), c.expected) << c.name;
  }
}

TEST_P(Query_Test, Caller_Condition_With_Unbalanced_Parentheses_Is_Refused) {
  // Each of the caller's condition lists goes between parentheses of its
  // own; one that closes them would pass every row.
  TStringList escapes = {"A.K = \"a\") OR (1=1"};
  // The parenthesis here is inside a literal and closes nothing, so this list must be accepted.
  TStringList balanced = {"A.K = \"a\" OR A.NAME = \")\""};
  for (const bool report : {false, true}) {
    // The same text is tried through both ways a caller can add conditions. Between parentheses it
    // would read (A.K = "a") OR (1=1).
    O_Query q;
    q.SetSQL({"select A.K from &" + items_ + " A where A.QTY > 0 order by A.K"});
    if (report) q.SetExtra_Rep_Filter(&escapes);
    else q.SetExtra_Where(&escapes);
    EXPECT_EQ(q.Open_Query(""), kErr_Sql_Exec) << report;
    EXPECT_FALSE(q.Active()) << report;
  }
  O_Query q;
  q.SetSQL({"select A.K from &" + items_ + " A where A.QTY > 1 order by A.K"});
  q.SetExtra_Where(&balanced);
  ASSERT_EQ(q.Open_Query(""), 0) << session_.log_text();
  // Opened, not refused: QTY > 1 excludes a, and no name equals ")".
  EXPECT_EQ(column(q, "K"), "");

  // A statement left open by a comment never reaches the engine.
  O_Query open_comment;
  // A comment running to the end would swallow the second line and leave "where 1=1", which
  // deletes the whole table; the select afterwards shows all four rows still there.
  open_comment.SetSQL({"delete from &" + items_ + " where 1=1 /*", "and K = \"none\""});
  EXPECT_EQ(open_comment.Exec_Query(""), kErr_Sql_Exec);
  EXPECT_EQ(select({"select A.K from &" + items_ + " A order by A.K"}, "K"), "a,b,c,d");
}

TEST_P(Query_Test, Report_Filter_Lines_Are_Added) {
  O_Query q;
  q.SetSQL({"select A.K from &" + items_ + " A", "where A.QTY < 4", "order by A.K"});
  // The added condition must join the existing WHERE and stay ahead of ORDER BY: QTY < 4 gives a,
  // b, c, and the filter line takes a away.
  q.Obj_Where() = {"A.K <> \"a\""};
  ASSERT_EQ(q.Open_Query(""), 0) << session_.log_text();
  EXPECT_EQ(column(q, "K"), "b,c");
}

// A dictionary line links a second table by column names; a name that is
// no plain name matches no row instead of reaching the text or being left
// out (which would widen the report).
TEST_P(Query_Test, Report_Filter_Link_Takes_Plain_Names_Only) {
  // Stands in for the dictionary: it adds no filter of its own and answers every table request
  // with the fields set by the test, so the link is all that varies between cases.
  struct Dict : O_Query_Dict_Services {
    std::string table_name, table_id, code_fld, link;
    Sql_Lines Dict_Filter(const std::string&, const std::string&, const std::string&) override { return {}; }
    bool Comp_Dict_Table(const std::string&, const std::string&, Dict_Table& table) override {
      table = Dict_Table{table_name, table_id, code_fld};
      return true;
    }
    std::string Dict_Link_Fld(const std::string&, const std::string&, const std::string&) override { return link; }
  } dict;
  dict.table_name = items_;
  dict.table_id = "I" + tag_;
  // dict is a local, so the previous services must be back before the test returns. The loop uses
  // EXPECT throughout; a failing ASSERT there would leave a pointer to a dead object registered.
  O_Query_Dict_Services* previous = Register_Query_Dict_Services(&dict);
  struct Case {
    const char* name;
    std::string code_fld, link, expected;
  };
  // Linked by K, the rows with a price remain: a and b. The other two cases open with status 0 but
  // match nothing, where a pasted "or (1=1" or a dropped link would bring rows of the unlinked
  // product.
  const Case cases[] = {
      {"plain names", "K", "K", "a,b"},
      {"link with a condition", "K", "K) or (1=1", ""},
      {"empty code column", "", "K", ""},
  };
  for (const Case& c : cases) {
    dict.code_fld = c.code_fld;
    dict.link = c.link;
    O_Query q;
    q.SetSQL({"select A.K from &" + items_ + " A, &" + prices_ + " B", "order by A.K"});
    q.Obj_Where() = {"##D1%%^^" + prices_ + "@@"};
    EXPECT_EQ(q.Open_Query(""), 0) << c.name << "\n" << session_.log_text();
    EXPECT_EQ(column(q, "K"), c.expected) << c.name;
  }
  Register_Query_Dict_Services(previous);
}

TEST_P(Query_Test, Join_Model_Expands_At_Its_Mark) {
  auto pair = std::make_unique<O_2Joined_Tables>();
  pair->Table1_Name = items_;
  pair->Table1_Alias = "A";
  pair->Flds1_Name = "K";
  pair->Table2_Name = prices_;
  pair->Table2_Alias = "B";
  pair->Flds2_Name = "K";
  O_Query q;
  // The query takes ownership of the pair.
  q.Joined_Tables().Add(std::move(pair));
  q.SetSQL({"select A.K, B.QTY as PRICE", "from ^JOIN_TABLES", "order by A.K"});
  ASSERT_EQ(q.Open_Query(""), 0) << session_.log_text();
  // Rows c and d have no price and still appear, so the join keeps all rows of the first table.
  EXPECT_EQ(column(q, "PRICE"), "10,20,0,0");  // a null number reads 0
}

// The same neutral statements give the same rows on both engines.
TEST_P(Query_Test, Dialect_Rules_Run_On_The_Engine) {
  const std::string t = "&" + items_;
  // TOP stands after SELECT in the neutral form, while both engines limit rows at the end of the
  // statement.
  EXPECT_EQ(select({"select top 2 A.K from " + t + " A order by A.K desc"}, "K"), "d,c");
  EXPECT_EQ(select({"select A.K, isnull(A.NOTE, \"-\") as N", "from " + t + " A order by A.K"}, "N"), "-,n,-,m");
  EXPECT_EQ(select({"select A.K, len(A.NAME) as L from " + t + " A where A.K in (\"a\", \"d\") order by A.K"}, "L"),
            "3,4");
  // In MariaDB's default mode || is a logical OR and would give a number, not the joined text.
  EXPECT_EQ(select({"select A.K || \"-\" || A.NAME as KN", "from " + t + " A where A.K = \"d\""}, "KN"), "d-ab'd");
  // The row limit belongs to the sub-select: the largest quantity is 4, that of d.
  EXPECT_EQ(select({"select A.K from " + t + " A", "where A.QTY = (select top 1 B.QTY from " + t +
                    " B where B.K <> \"x\" order by B.QTY desc)"},
                   "K"),
            "d");

  O_Query update_top;
  // Three rows belong to company 001 and one may change. Which one is left open, so only the count
  // is checked.
  update_top.SetSQL({"Update top(1) " + t + " set NOTE = \"once\" where COMP_ID = \"001\""});
  ASSERT_EQ(update_top.Exec_Query(""), 0) << session_.log_text();
  EXPECT_EQ(update_top.Rows_Affected(), 1);

  O_Query update_from;
  // Rows a and b have a price: 1 + 10 = 11 and 2 + 20 = 22. Rows c and d find no partner and must
  // keep 3 and 4, not turn null.
  update_from.SetSQL({"UPDATE A", "set QTY = B.QTY + isnull(A.QTY, 0)", "from " + t + " A", "  ,&" + prices_ + " B",
                      "where A.K = B.K"});
  ASSERT_EQ(update_from.Exec_Query(""), 0) << session_.log_text();
  EXPECT_EQ(select({"select A.QTY from " + t + " A order by A.K"}, "QTY"), "11,22,3,4");

  // The neutral INSERT ... SELECT: no INTO, the select in parentheses.
  O_Query insert_select;
  // The two groups give 3 * 2 = 6 for c and 4 * 2 = 8 for d, from quantities the update above left
  // alone.
  insert_select.SetSQL({"Insert &" + prices_ + " (K,QTY,COMP_ID)", "   ( Select A.K,SUM( A.QTY * 2 ),\"009\"",
                        "     From " + t + " A", "     Where A.K in (\"c\",\"d\")", "     GROUP BY A.K )"});
  ASSERT_EQ(insert_select.Exec_Query(""), 0) << session_.log_text();
  EXPECT_EQ(insert_select.Rows_Affected(), 2);
  EXPECT_EQ(select({"select B.QTY from &" + prices_ + " B where B.COMP_ID = \"009\" order by B.K"}, "QTY"), "6,8");

  O_Query outer;
  // The old outer-join mark is refused rather than run as some other join, and the log has to show
  // the mark.
  outer.SetSQL({"select A.K from " + t + " A, &" + prices_ + " B where A.K =* B.K"});
  EXPECT_EQ(outer.Open_Query(""), kErr_Sql_Exec);
  EXPECT_NE(session_.log_text().find("=*"), std::string::npos);
}

TEST_P(Query_Test, Typed_Reads_And_Field_Lists) {
  O_Query q;
  // The id reappears as the table name of the field list, also for a query that failed.
  q.SetId("Q1");
  q.SetSQL({"select A.K, A.QTY, A.NOTE from &" + items_ + " A where A.K = \"b\""});
  ASSERT_EQ(q.Open_Query(""), 0);
  EXPECT_EQ(q.AsText("k"), "b");
  EXPECT_EQ(q.AsNum("QTY"), 2);
  EXPECT_EQ(q.AsInt("QTY"), 2);
  // A column that is not in the result reads as empty, 0 or false; Fld_is_Exist is the way to tell
  // it from a real empty value.
  EXPECT_EQ(q.AsText("MISSING"), "");
  EXPECT_EQ(q.AsNum("MISSING"), 0);
  EXPECT_EQ(q.AsLogic("MISSING"), kLogicFalse);
  EXPECT_EQ(q.Fld_is_Exist("MISSING"), nullptr);
  const std::unique_ptr<O_Flds> flds = q.GetFlds();
  EXPECT_EQ(flds->Table_Name(), "Q1");
  ASSERT_EQ(flds->count(), 3);
  EXPECT_EQ(flds->AsText("NOTE"), "n");
  const std::unique_ptr<O_Flds> defs = q.FieldDefs2flds();
  ASSERT_EQ(defs->count(), 3);
  // Index 1 is the second column, QTY: field positions count from 0.
  EXPECT_EQ(defs->Get(1)->Data_Type(), IS_NUMBER);

  O_Query failed;
  failed.SetId("Q2");
  failed.SetSQL({"select nothing from &" + items_ + " A"});
  EXPECT_EQ(failed.Open_Query(""), kErr_Sql_Exec);
  const std::unique_ptr<O_Flds> none = failed.GetFlds();
  EXPECT_EQ(none->count(), 0);
  EXPECT_EQ(none->Table_Name(), "Q2");
}

TEST_P(Query_Test, Stored_Text_Is_The_Column_Byte_For_Byte) {
  run("update " + items_phys_ + " set NOTE = ' a\tb\r\n' where K = 'b'");
  O_Query q;
  q.SetSQL({"select A.K, A.NOTE from &" + items_ + " A order by A.K"});
  ASSERT_EQ(q.Open_Query(""), 0);
  EXPECT_EQ(q.Stored_Text("NOTE"), "");  // null
  q.Next();
  EXPECT_EQ(q.Stored_Text("note"), " a\tb\r\n");
  // The trimmed read also drops the tab inside the text, so " a", tab, "b" and the line end come
  // out as "ab"; Stored_Text keeps every byte.
  EXPECT_EQ(q.AsText_trim("NOTE"), "ab");
  EXPECT_EQ(q.Stored_Text("MISSING"), "");
}

TEST_P(Query_Test, Locate_And_Bookmarks) {
  O_Query q;
  q.SetSQL({"select A.K, A.NAME, A.COMP_ID from &" + items_ + " A order by A.K"});
  ASSERT_EQ(q.Open_Query(""), 0);
  EXPECT_EQ(q.RecordCount(), 4);
  // The last argument chooses whole values (false) or beginnings (true).
  EXPECT_TRUE(q.Locate("K", "c", kLogicFalse));
  EXPECT_EQ(q.AsText("NAME"), "xyz");
  // A failed search leaves the query on the row it was on, here c.
  EXPECT_FALSE(q.Locate("K", "C", kLogicFalse));  // case counts
  EXPECT_EQ(q.AsText("K"), "c");
  // Names and values are split at the semicolon and paired in order. The partial "ab" fits abc,
  // abd and ab'd; the first row, a, wins.
  EXPECT_TRUE(q.Locate("NAME;COMP_ID", "ab;001", kLogicTrue));
  EXPECT_EQ(q.AsText("K"), "a");
  EXPECT_TRUE(q.search_fld("NAME", "ab'd", kLogicFalse));
  EXPECT_EQ(q.AsText("K"), "d");

  q.Locate("K", "b", kLogicFalse);
  // The mark carries the field values of row b as well as its place.
  std::unique_ptr<O_Rec_Location> mark = q.GetBookmark();
  EXPECT_EQ(mark->Flds().AsText("NAME"), "abd");
  q.Last();
  O_Rec_Location copy;
  q.copy_Bookmark(*mark, copy);
  EXPECT_EQ(q.AsText("K"), "d");  // the query stays where it was
  EXPECT_TRUE(q.compareBookmarks(*mark, copy));
  EXPECT_EQ(copy.Flds().AsText("NAME"), "abd");
  EXPECT_TRUE(q.GoToBookMark(copy));
  EXPECT_EQ(q.AsText("K"), "b");

  // Opening again makes earlier marks invalid, even though the rows are the same.
  ASSERT_EQ(q.Open_Query(""), 0);
  EXPECT_FALSE(q.Bookmarkvalid(*mark));
  // Empties the mark's contents; the object itself still belongs to the unique_ptr.
  q.freeBookmark(*mark);
  EXPECT_EQ(mark->Flds().count(), 0);
}

TEST_P(Query_Test, Read_Only_Installation_Skips_Statements) {
  session_.read_only = "1";
  O_Query q;
  q.SetSQL({"delete from &" + items_});
  // The status is 0 as for a statement that ran, so a caller cannot tell from it that the delete
  // was skipped.
  EXPECT_EQ(q.Exec_Query(""), 0);
  session_.read_only = "0";
  EXPECT_EQ(select({"select A.K from &" + items_ + " A order by A.K"}, "K"), "a,b,c,d");
}

// A text prepared once runs again with other values, on another query
// object; a text the dialect rules refuse is refused, and logged, each time.
TEST_P(Query_Test, Prepared_Texts_Run_Again_The_Same_Way) {
  const TStringList lines = {"select A.K from &" + items_ + " A", "where A.QTY > :MIN and A.NAME like ##PAT",
                             "order by A.K"};
  // Lower bound, pattern, keys selected.
  struct Case { const char* min; const char* pattern; const char* keys; };
  // Bounds and patterns work out as: above 0 with ab% gives a, b, d; above 1 drops a, whose
  // quantity is 1; x% gives c; above 9 leaves nothing. Values kept from an earlier run would show
  // up as the wrong keys.
  const Case cases[] = {{"0", "ab***", "a,b,d"}, {"1", "ab***", "b,d"}, {"0", "x***", "c"}, {"9", "***", ""}};
  for (const Case& c : cases) {
    O_Query q;
    q.SetSQL(lines);
    q.Params().Set_Text("min", c.min);
    q.Query_Flds().Add_Text_Fld("PAT", c.pattern);
    ASSERT_EQ(q.Open_Query(""), 0) << session_.log_text();
    EXPECT_EQ(column(q, "K"), c.keys) << c.min << " " << c.pattern;
  }

  // The second refusal must behave like the first: the same code and one more, identical log
  // entry.
  for (int run = 0; run < 2; ++run) {
    O_Query outer;
    outer.SetSQL({"select A.K from &" + items_ + " A, &" + prices_ + " B where A.K *= B.K"});
    EXPECT_EQ(outer.Open_Query(""), kErr_Sql_Exec) << run;
  }
  ASSERT_EQ(session_.log.size(), 2u);
  EXPECT_EQ(session_.log[0], session_.log[1]);
  EXPECT_NE(session_.log_text().find("outer-join mark"), std::string::npos) << session_.log_text();
}

// Parameter values by name: the case of a name does not count, a name set
// again keeps its place, and names asked in the order they were set are
// found from a hint.
TEST(Query_Params, NamesIgnoreCaseAndKeepTheirPlace) {
  O_Query_Params params;
  params.Set_Text("Code", "a");
  params.Set_Null("QTY");
  params.Set_Blob("pic", "\x01\xFF");
  // Replaces the value of "Code" and adds none, so the count stays 3.
  params.Set_Text("CODE", "b");
  EXPECT_EQ(params.Count(), 3);
  ASSERT_NE(params.Find("code"), nullptr);
  EXPECT_EQ(params.Find("code")->bytes, "b");
  EXPECT_EQ(params.Find("qty")->type, Param_Value::Type::null);
  EXPECT_EQ(params.Find("PIC")->type, Param_Value::Type::blob);
  EXPECT_EQ(params.Find("CODES"), nullptr);

  // Name asked, hint before, value found ("<none>" for none), hint after.
  struct Case { const char* name; int hint; std::string value; int after; };
  // The hint is a 0-based position to try first. A hit anywhere sets it to the position after the
  // one found: PIC is at 2, so 3 comes back from a hint of 2 and from 7 alike.
  const Case cases[] = {
      {"cOdE", 0, "b", 1},          // the hint is right
      {"PIC", 2, "\x01\xFF", 3},   // the hint is right
      {"code", 2, "b", 1},          // the hint is wrong
      {"PIC", 7, "\x01\xFF", 3},   // the hint is past the end
      {"NONE", 1, "<none>", 1},     // no such name: the hint stays
  };
  for (const Case& c : cases) {
    int hint = c.hint;
    const Param_Value* value = params.find_hinted(c.name, hint);
    EXPECT_EQ(value != nullptr ? value->bytes : "<none>", c.value) << c.name << " from " << c.hint;
    EXPECT_EQ(hint, c.after) << c.name << " from " << c.hint;
  }

  // Values of generated lines: set in order, a later one of a name winning.
  Sql_Params values(4);
  values[0].name = "code";
  values[0].value = "c";
  values[1].name = "I_PIC";
  // The length is given because the first byte is NUL, which would otherwise end the text at once.
  values[1].value = std::string("\0\xFF", 2);
  // The image type is what makes the value a blob when it is stored.
  values[1].data_type = IS_IMAGE;
  values[2].name = "I_NOTE";
  values[2].is_null = true;
  values[3].name = "I_PIC";
  values[3].value = "last";
  values[3].data_type = IS_IMAGE;
  params.Set_All(std::move(values));
  // Three names were there; "code" replaces one, and I_PIC, given twice, and I_NOTE add two.
  EXPECT_EQ(params.Count(), 5);
  EXPECT_EQ(params.Find("CODE")->bytes, "c");
  EXPECT_EQ(params.Find("i_pic")->type, Param_Value::Type::blob);
  EXPECT_EQ(params.Find("i_pic")->bytes, "last");
  EXPECT_EQ(params.Find("I_NOTE")->type, Param_Value::Type::null);

  params.Clear();
  EXPECT_EQ(params.Count(), 0);
  EXPECT_EQ(params.Find("code"), nullptr);
}

// Many values (a statement writing many rows): past the point where names
// are found through a hash, the same answers, also after a clear.
TEST(Query_Params, ManyNamesAreFoundAsFew) {
  O_Query_Params params;
  // The second round fills the same object after Clear(), so a name index that kept old positions
  // would give wrong answers here.
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 300; ++i) params.Set_Text("R" + std::to_string(i) + "_code", std::to_string(i));
    // Rewrites every seventh name in another case: R14 becomes "again", while R1 and R5 keep their
    // numbers until Set_All changes R5.
    for (int i = 0; i < 300; i += 7) params.Set_Text("r" + std::to_string(i) + "_CODE", "again");
    Sql_Params more(2);
    more[0].name = "R5_CODE";
    more[0].value = "all";
    more[1].name = "R300_CODE";
    more[1].is_null = true;
    params.Set_All(std::move(more));
    // 300 names from the loop plus R300; all the other writes hit names already there.
    EXPECT_EQ(params.Count(), 301);
    EXPECT_EQ(params.Find("r1_code")->bytes, "1");
    EXPECT_EQ(params.Find("R14_Code")->bytes, "again");
    EXPECT_EQ(params.Find("R5_CODE")->bytes, "all");
    EXPECT_EQ(params.Find("R300_CODE")->type, Param_Value::Type::null);
    EXPECT_EQ(params.Find("R301_CODE"), nullptr);
    // A wrong hint at 0 must still lead to position 299, and the hint then moves on to 300.
    int hint = 0;
    EXPECT_EQ(params.find_hinted("R299_CODE", hint)->bytes, "299");
    EXPECT_EQ(hint, 300);
    params.Clear();
    EXPECT_EQ(params.Find("R1_CODE"), nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, Query_Test, testing::Values(Engine::sqlite, Engine::mariadb), engine_name);

}  // namespace
}  // namespace vdo
