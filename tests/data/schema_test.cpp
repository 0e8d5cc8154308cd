// The schema: the declared tables made on an empty database of each engine,
// a second run that changes nothing, upgrades that add declared columns, and
// the column kinds the engines read back.
//
// The MariaDB server is named by VDO_TEST_MYSQL_HOST, _PORT, _USER,
// _PASSWORD and _DB (scripts/test.sh starts one). Without them the MariaDB
// cases are skipped, except under CI, where they fail. Tests of several
// processes share the server's database, so every table made there carries
// the test's own prefix.
#include "data/schema.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <barrier>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "catalogue_fixture.h"
#include "core/text.h"
#include "data/db/connection.h"
#include "data/table_info.h"
#include "data/table_names.h"

namespace vdo {
namespace {

// Test parameter of the suites here: it picks the driver in SetUp, and the expectations where the
// two engines carry out the same declaration with different statements.
enum class Engine { sqlite, mariadb };

// GoogleTest finds this overload through the enum's namespace and uses it to print the parameter
// in failure messages, so it has to stay beside Engine.
void PrintTo(Engine engine, std::ostream* os) { *os << (engine == Engine::sqlite ? "SQLite" : "MariaDB"); }

// getenv gives null for an unset variable, and a std::string must not be built from null. Unset
// and set-but-empty therefore read the same to the callers.
std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// Becomes the last part of the test name, as in
// Engines/Schema_Test.ColumnsReadBackAsTheirKinds/SQLite. GoogleTest takes only letters, digits
// and underscores there, and each parameter needs a different name.
std::string engine_name(const testing::TestParamInfo<Engine>& info) {
  return info.param == Engine::sqlite ? "SQLite" : "MariaDB";
}

// Gives each test an open connection to one engine and a table prefix of its own. A test must
// build every table name from prefix_, since the cleanup before and after it finds tables by that
// prefix alone.
class Schema_Test : public testing::TestWithParam<Engine> {
 protected:
  // A failed ASSERT, FAIL or GTEST_SKIP returns from here at once; GoogleTest then leaves out the
  // test body but still runs TearDown, which must cope with members that were never set.
  void SetUp() override {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    // The full name includes the engine suffix, so the two runs of one test get different
    // prefixes. It holds nothing that changes between runs, so a repeated run looks for the same
    // tables again.
    const std::string full = std::string(test->test_suite_name()) + "." + test->name();
    char hex[16];
    // The mask keeps 32 bits, so the text is exactly eight digits and fits the buffer with its
    // terminator. A hash ending in 000000AB gives the prefix S000000AB_, ten characters that are
    // valid in an unquoted table name.
    snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(std::hash<std::string>{}(full) & 0xFFFFFFFFu));
    prefix_ = std::string("S") + hex + "_";

    Connect_Params params;
    if (GetParam() == Engine::sqlite) {
      std::string dir = (std::filesystem::temp_directory_path() / "vdo_schema_XXXXXX").string();
      // mkdtemp writes the final name over the six X characters in place, which is why it gets the
      // string's own writable buffer. dir_ is set only after it succeeds, so TearDown never
      // removes a directory this test did not make.
      ASSERT_NE(mkdtemp(dir.data()), nullptr);
      dir_ = dir;
      params.driver = "SQLITE";
      params.database = (dir_ / "schema.db").string();
    } else {
      params.driver = "MYSQL";
      params.host = env("VDO_TEST_MYSQL_HOST");
      if (params.host.empty()) {
        // Any non-empty CI value turns the missing server into a failure, so that a broken CI
        // setup cannot pass as a row of skipped tests.
        if (!env("CI").empty()) FAIL() << "MariaDB test server missing: VDO_TEST_MYSQL_HOST is not set under CI";
        GTEST_SKIP() << "MariaDB test server not configured (VDO_TEST_MYSQL_HOST unset); scripts/test.sh starts one";
      }
      params.port = static_cast<unsigned>(std::atoi(env("VDO_TEST_MYSQL_PORT").c_str()));
      params.user = env("VDO_TEST_MYSQL_USER");
      params.password = env("VDO_TEST_MYSQL_PASSWORD");
      params.database = env("VDO_TEST_MYSQL_DB");
    }
    // Kept so that a test can open more connections to the same database, as the stations test
    // does.
    params_ = params;
    db_ = make_db_connection(params);
    ASSERT_TRUE(db_->open()) << db_->last_error().message;
    // A run that was killed before its TearDown leaves tables on the shared server. The prefix is
    // the same in the next run, so they are found and dropped here, and the test starts with none
    // of its own.
    drop_own_tables();
  }

  // The order matters: the tables are dropped while the connection is open, the connection is
  // released next, and only then does the directory with the SQLite file go. db_ is null when
  // SetUp stopped before making it.
  void TearDown() override {
    if (db_ && db_->is_open()) drop_own_tables();
    db_.reset();
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  // The tables of the database that carry this test's prefix.
  std::vector<std::string> own_tables() {
    std::vector<std::string> names, own;
    EXPECT_TRUE(db_->table_names(names)) << db_->last_error().message;
    // The comparison ignores case because a MariaDB server can be set to store table names in
    // lower case. For a name shorter than the prefix, substr returns the whole name, which then
    // does not match.
    for (const std::string& name : names)
      if (compare_no_case(name.substr(0, prefix_.size()), prefix_) == 0) own.push_back(name);
    return own;
  }
  void drop_own_tables() {
    for (const std::string& name : own_tables()) db_->execute(Sql_Statement("DROP TABLE " + name));
  }

  // The column names and kinds of a table, in the database's order.
  std::vector<Column_Info> columns_of(const std::string& table) {
    // The condition is false for every row, so the query returns no data but still describes its
    // columns. This reads the layout the same way on both engines, without their separate
    // catalogues.
    Db_Result r;
    EXPECT_TRUE(db_->select(Sql_Statement("SELECT * FROM " + table + " WHERE 1 = 0"), r))
        << db_->last_error().message;
    return r.columns();
  }

  Connect_Params params_;
  std::unique_ptr<Db_Connection> db_;
  // Begins every table name this test makes; own_tables selects by it.
  std::string prefix_;
  // Stays empty on MariaDB, which tells TearDown that there is no directory to remove.
  std::filesystem::path dir_;
};

INSTANTIATE_TEST_SUITE_P(Engines, Schema_Test, testing::Values(Engine::sqlite, Engine::mariadb), engine_name);

TEST_P(Schema_Test, MakesTheDeclaredSystemTablesOnceThenNothing) {
  std::vector<std::string> unresolved;
  // Declarations that resolve to one physical table come back as a single entry, so the counts
  // below are compared with tables.size() and not with the number of declarations.
  const std::vector<Physical_Table_Schema> tables = Group_Table_Schemas("", Table_Schemas(), &unresolved);
  // The text after << is evaluated only when the check fails, so front() is never called on an
  // empty vector. The later checks that print front() rely on the same thing.
  EXPECT_TRUE(unresolved.empty()) << unresolved.front();
  ASSERT_FALSE(tables.empty());
  ASSERT_TRUE(own_tables().empty());

  std::vector<std::string> ran;
  // Each call appends its statements to ran, so after the loop it holds those of all tables.
  // EXPECT keeps the loop going, so one failing table does not hide the others.
  for (const Physical_Table_Schema& t : tables)
    EXPECT_EQ(Apply_Table_Schema(*db_, prefix_ + t.name, t.columns, t.key, &ran), 0)
        << t.name << ": " << db_->last_error().message;
  const std::size_t with_key = std::count_if(tables.begin(), tables.end(),
                                             [](const Physical_Table_Schema& t) { return !t.key.empty(); });
  const std::size_t with_serial = std::count_if(tables.begin(), tables.end(), [](const Physical_Table_Schema& t) {
    return std::any_of(t.columns.begin(), t.columns.end(), [](const Schema_Column& c) { return c.name == "S_SERIAL"; });
  });
  EXPECT_EQ(with_serial, tables.size()) << "every declared table has its row id";
  // SQLite makes each index apart; a new MariaDB table carries them in its CREATE.
  const bool apart = GetParam() == Engine::sqlite;
  // With 10 tables of which 8 have a key, SQLite runs 10 + 8 + 10 = 28 statements and MariaDB 10.
  // The entries' own indexes are not passed to Apply_Table_Schema here, so they do not count.
  EXPECT_EQ(ran.size(), tables.size() + (apart ? with_key + with_serial : 0))
      << "one CREATE TABLE per table, on SQLite one CREATE INDEX per key and per row id";
  // On MariaDB the statement count says nothing about indexes, so they are looked up by name: the
  // table's name with _S for the row id and with _K for the key.
  if (!apart)
    for (const Physical_Table_Schema& t : tables) {
      std::vector<std::string> names;
      ASSERT_TRUE(Table_Index_Names(*db_, prefix_ + t.name, names)) << t.name;
      EXPECT_TRUE(std::any_of(names.begin(), names.end(),
                              [&](const std::string& n) { return compare_no_case(n, prefix_ + t.name + "_S") == 0; }))
          << t.name << " lacks its row id's index";
      if (!t.key.empty())
        EXPECT_TRUE(std::any_of(names.begin(), names.end(),
                                [&](const std::string& n) { return compare_no_case(n, prefix_ + t.name + "_K") == 0; }))
            << t.name << " lacks its key's index";
    }
  EXPECT_EQ(own_tables().size(), tables.size());

  std::vector<std::string> again;
  // Same arguments as in the first run. An empty list shows that what the database reports about
  // each table is recognised as matching its declaration; a type or name read back differently
  // would show up as a statement.
  for (const Physical_Table_Schema& t : tables)
    EXPECT_EQ(Apply_Table_Schema(*db_, prefix_ + t.name, t.columns, t.key, &again), 0) << t.name;
  EXPECT_TRUE(again.empty()) << again.front();

  // Every table begins with S_SERIAL and carries the audit columns.
  for (const Physical_Table_Schema& t : tables) {
    const std::vector<Column_Info> columns = columns_of(prefix_ + t.name);
    ASSERT_FALSE(columns.empty()) << t.name;
    EXPECT_EQ(Upper_Text(columns.front().name), "S_SERIAL") << t.name;
    for (const char* audit : {"MODULE_ID", "COMP_ID", "LAST_DATE", "USER_ID", "LAST_USER", "SENT", "ADD_TIME",
                              "ADD_DATE", "SITE_ID", "S_ACC_ID"})
      EXPECT_TRUE(std::any_of(columns.begin(), columns.end(),
                              [&](const Column_Info& c) { return compare_no_case(c.name, audit) == 0; }))
          << t.name << " lacks " << audit;
  }
}

TEST_P(Schema_Test, ColumnsReadBackAsTheirKinds) {
  const Table_Schema schema{"T_KINDS",
                            {Text_Col("CODE", 30), Num_Col("QTY"), Date_Col("DOC_DATE"), Logic_Col("FLAG"),
                             Memo_Col("NOTES"), Blob_Col("PICTURE"), Text_Col("NEEDED", 5, true)},
                            {"CODE"}};
  // The physical name is passed apart from the declaration, so T_KINDS never reaches the database.
  // Table_Schema_Columns puts S_SERIAL first and adds the audit columns, which is why the cases
  // include a column not declared above.
  const std::string table = prefix_ + "KINDS";
  ASSERT_EQ(Apply_Table_Schema(*db_, table, Table_Schema_Columns(schema), schema.key), 0)
      << db_->last_error().message;

  struct Case {
    const char* column;
    Column_Kind kind;
    int size;
    bool required;
  };
  // Dates and flags are expected as text of 10 and 1 characters, not as types of the engine. Size
  // is 0 for the kinds that have no declared length.
  const Case cases[] = {
      {"S_SERIAL", Column_Kind::text, 50, false}, {"CODE", Column_Kind::text, 30, false},
      {"QTY", Column_Kind::floating, 0, false},   {"DOC_DATE", Column_Kind::text, 10, false},
      {"FLAG", Column_Kind::text, 1, false},      {"NOTES", Column_Kind::memo, 0, false},
      {"PICTURE", Column_Kind::blob, 0, false},   {"NEEDED", Column_Kind::text, 5, true},
  };
  const std::vector<Column_Info> columns = columns_of(table);
  for (const Case& c : cases) {
    // Found by name and not by position, since the result also holds the audit columns, which have
    // no case here.
    auto at = std::find_if(columns.begin(), columns.end(),
                           [&](const Column_Info& i) { return compare_no_case(i.name, c.column) == 0; });
    ASSERT_NE(at, columns.end()) << c.column;
    EXPECT_EQ(at->kind, c.kind) << c.column << " " << at->declared_type;
    EXPECT_EQ(at->size, c.size) << c.column;
    EXPECT_EQ(at->required, c.required) << c.column;
  }

  // A Hijri day and an Arabic text are kept as written; a required column
  // left out takes its empty value.
  Sql_Statement insert("INSERT INTO " + table + " (CODE, DOC_DATE, QTY) VALUES (:C, :D, :Q)");
  // These four bytes are not valid UTF-8, so they come back equal only if nothing on the way to
  // the column and back converts or checks the text.
  insert.bind_text("C", "\xC8\xD1\xED\xCF");
  // The Gregorian calendar has no 30 February, so a real date type would refuse or change this
  // value; a text column of 10 keeps it.
  insert.bind_text("D", "1445-02-30");
  // Bound as text but stored as a floating number. 2.5 is exact in binary, so it reads back
  // without rounding digits.
  insert.bind_text("Q", "2.5");
  ASSERT_TRUE(db_->execute(insert)) << db_->last_error().message;
  Db_Result r;
  ASSERT_TRUE(db_->select(Sql_Statement("SELECT CODE, DOC_DATE, QTY, NEEDED FROM " + table), r));
  EXPECT_EQ(r.value("CODE").text, "\xC8\xD1\xED\xCF");
  EXPECT_EQ(r.value("DOC_DATE").text, "1445-02-30");
  EXPECT_EQ(r.value("QTY").text, "2.5");
  EXPECT_FALSE(r.value("NEEDED").is_null);
  EXPECT_EQ(r.value("NEEDED").text, "");
}

TEST_P(Schema_Test, AColumnAddedToADeclarationUpgradesTheTable) {
  Table_Schema schema{"T_GROWS", {Text_Col("CODE", 20)}, {"CODE"}};
  const std::string table = prefix_ + "GROWS";
  ASSERT_EQ(Apply_Table_Schema(*db_, table, Table_Schema_Columns(schema), schema.key), 0);
  ASSERT_TRUE(db_->execute(Sql_Statement("INSERT INTO " + table + " (CODE) VALUES ('K1')")));

  // One optional and one required column, because they fill existing rows differently: K1 gets
  // null in PRICE and an empty text in STATE.
  schema.columns.push_back(Num_Col("PRICE"));
  schema.columns.push_back(Text_Col("STATE", 2, true));
  std::vector<std::string> ran;
  ASSERT_EQ(Apply_Table_Schema(*db_, table, Table_Schema_Columns(schema), schema.key, &ran), 0)
      << db_->last_error().message;
  ASSERT_EQ(ran.size(), 2u) << "one ALTER TABLE per added column";
  EXPECT_NE(ran[0].find("ALTER TABLE"), std::string::npos);
  EXPECT_NE(ran[0].find("PRICE"), std::string::npos);
  EXPECT_NE(ran[1].find("STATE"), std::string::npos);

  Db_Result r;
  ASSERT_TRUE(db_->select(Sql_Statement("SELECT CODE, PRICE, STATE FROM " + table), r));
  ASSERT_EQ(r.record_count(), 1) << "the row stays";
  EXPECT_EQ(r.value("CODE").text, "K1");
  EXPECT_TRUE(r.value("PRICE").is_null);
  EXPECT_EQ(r.value("STATE").text, "") << "a required column added to rows takes its empty value";
  // An added text column compares bytes as they are, as the table's own do.
  ASSERT_TRUE(db_->execute(Sql_Statement("UPDATE " + table + " SET STATE = 'ab'")));
  Db_Result same;
  // The stored value is 'ab'. A collation that ignores case would match 'AB', and one that pads
  // with spaces would match 'ab ', so either would make the count 1.
  ASSERT_TRUE(db_->select(Sql_Statement("SELECT COUNT(*) FROM " + table + " WHERE STATE = 'AB' OR STATE = 'ab '"), same));
  EXPECT_EQ(same.value(0).text, "0");

  // Statements are appended, so without the clear the two ALTER TABLE texts would still be there
  // and the check for an empty list would fail.
  ran.clear();
  ASSERT_EQ(Apply_Table_Schema(*db_, table, Table_Schema_Columns(schema), schema.key, &ran), 0);
  EXPECT_TRUE(ran.empty());
}

// A unique key refuses a second row with the same key values, and the
// refusal reads as a duplicate key; a plain key takes both rows.
TEST_P(Schema_Test, AUniqueKeyRefusesASecondRowOfTheSameKey) {
  const Table_Schema schema{"T_UNIQUE", {Text_Col("GRP", 4), Text_Col("CODE", 20)}, {"GRP", "CODE"}};
  // Both rounds use the same declaration and differ only in the last argument, each on a table of
  // its own, so any difference in behaviour comes from that flag.
  for (const bool unique : {true, false}) {
    const std::string table = prefix_ + (unique ? "UNIQ" : "PLAIN");
    std::vector<std::string> ran;
    ASSERT_EQ(Apply_Table_Schema(*db_, table, Table_Schema_Columns(schema), schema.key, &ran, unique), 0);
    if (GetParam() == Engine::sqlite) {
      // In order: the CREATE TABLE, the key's index, the row id's index. rfind with position 0
      // looks only at the start of the text, so it works as a starts-with test.
      ASSERT_EQ(ran.size(), 3u);
      EXPECT_EQ(ran[1].rfind(unique ? "CREATE UNIQUE INDEX" : "CREATE INDEX", 0), 0u) << ran[1];
      EXPECT_EQ(ran[2].rfind("CREATE INDEX", 0), 0u) << "the row id's index is never unique: " << ran[2];
    } else {
      ASSERT_EQ(ran.size(), 1u) << "the indexes come with the CREATE";
      // The leading comma is part of the search on purpose: with it, the plain form cannot match
      // inside a UNIQUE KEY clause, where the word UNIQUE stands between the comma and KEY.
      const std::string key = (unique ? ", UNIQUE KEY `" : ", KEY `") + table + "_K`";
      EXPECT_NE(ran[0].find(key), std::string::npos) << ran[0];
      EXPECT_NE(ran[0].find(", KEY `" + table + "_S`"), std::string::npos) << "the row id's index is never unique";
    }
    const std::string insert = "INSERT INTO " + table + " (S_SERIAL, GRP, CODE) VALUES ";
    ASSERT_TRUE(db_->execute(Sql_Statement(insert + "('1', 'G1', 'K1')")));
    ASSERT_TRUE(db_->execute(Sql_Statement(insert + "('2', 'G2', 'K1')"))) << "another group";
    // The key is GRP and CODE together: G1/K1 and G2/K1 differ, and this third row repeats G1/K1.
    // S_SERIAL is different in each row, so only the key can cause a refusal.
    EXPECT_EQ(db_->execute(Sql_Statement(insert + "('3', 'G1', 'K1')")), !unique) << table;
    // The function gets only the connection, so it has to be asked before another statement runs
    // there. In the plain round the insert succeeded and the answer must be false.
    EXPECT_EQ(Is_Duplicate_Key_Refusal(*db_), unique) << table;
  }
  // Other refusals are no duplicate keys.
  EXPECT_FALSE(db_->execute(Sql_Statement("INSERT INTO " + prefix_ + "MISSING (CODE) VALUES ('K1')")));
  EXPECT_FALSE(Is_Duplicate_Key_Refusal(*db_));
}

// Stations that start together on one database all make and upgrade the
// same tables at the same moment: each one succeeds, and the tables end up
// whole, with every column and the key's index.
TEST_P(Schema_Test, StationsStartingTogetherAllSucceed) {
  constexpr int kStations = 6;
  const std::vector<Schema_Column> first = {Text_Col("CODE", 20), Num_Col("QTY")};
  // Extends first without changing its columns, so moving from one to the other only ever adds.
  // The required column and the memo column cover two kinds of added column.
  const std::vector<Schema_Column> later = {Text_Col("CODE", 20), Num_Col("QTY"), Text_Col("STATE", 2, true),
                                            Memo_Col("NOTES")};
  const std::vector<std::string> tables = {prefix_ + "RACE_A", prefix_ + "RACE_B", prefix_ + "RACE_C"};

  std::vector<std::unique_ptr<Db_Connection>> stations;
  for (int i = 0; i < kStations; ++i) {
    // Every station gets its own connection, opened before any thread starts. The threads then
    // share none, and the time spent connecting does not spread out their starts.
    stations.push_back(make_db_connection(params_));
    ASSERT_TRUE(stations.back()->open()) << stations.back()->last_error().message;
  }
  // Half the stations run the program that knows the first declaration
  // only, half the one that adds columns; each then upgrades to the later.
  std::vector<std::vector<std::string>> failures(kStations);
  // Holds each thread until all have arrived, so that their first statements overlap. The count
  // must equal the number of threads started, or they would wait forever.
  std::barrier start(kStations);
  std::vector<std::thread> threads;
  for (int i = 0; i < kStations; ++i) {
    threads.emplace_back([&, i] {
      Db_Connection& db = *stations[i];
      start.arrive_and_wait();
      // Stations 0, 2 and 4 apply first and then later; 1, 3 and 5 apply later twice. A station
      // that knows only two columns can thus meet a table that already has four, and must accept
      // it. Failures go into the thread's own slot of a vector sized beforehand, so no lock is
      // needed.
      for (const std::vector<Schema_Column>* declared : {i % 2 ? &later : &first, &later})
        for (const std::string& table : tables)
          if (int rc = Apply_Table_Schema(db, table, Table_Schema_Columns({table, *declared, {"CODE"}}), {"CODE"});
              rc != 0)
            failures[i].push_back(table + ": " + std::to_string(rc) + " " + db.last_error().message);
    });
  }
  // The slots in failures may be read only after every thread has ended.
  for (std::thread& t : threads) t.join();
  for (int i = 0; i < kStations; ++i) EXPECT_TRUE(failures[i].empty()) << "station " << i << ": " << failures[i].front();

  const std::vector<Schema_Column> whole = Table_Schema_Columns({"T_RACE", later, {"CODE"}});
  for (const std::string& table : tables) {
    const std::vector<Column_Info> columns = columns_of(table);
    // An equal count together with every name found below means that no column is missing and none
    // is left over.
    EXPECT_EQ(columns.size(), whole.size()) << table;
    for (const Schema_Column& c : whole)
      EXPECT_TRUE(std::any_of(columns.begin(), columns.end(),
                              [&](const Column_Info& i) { return compare_no_case(i.name, c.name) == 0; }))
          << table << " lacks " << c.name;
    for (const char* suffix : {"_K", "_S"}) {
      const std::string index = table + suffix;
      // STATISTICS has one row per column of an index, so DISTINCT is needed to count an index
      // over several columns once. sqlite_master has one row per index.
      const std::string index_query =
          GetParam() == Engine::sqlite
              ? "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = '" + index + "'"
              : "SELECT COUNT(DISTINCT INDEX_NAME) FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() "
                "AND TABLE_NAME = '" + table + "' AND INDEX_NAME = '" + index + "'";
      Db_Result r;
      ASSERT_TRUE(db_->select(Sql_Statement(index_query), r)) << db_->last_error().message;
      EXPECT_EQ(r.value(0).text, "1") << index;
    }
  }
}

TEST_P(Schema_Test, RefusesWhatItCannotDoSafely) {
  const Table_Schema schema{"T_REFUSED", {Text_Col("CODE", 20)}, {}};
  const std::vector<Schema_Column> columns = Table_Schema_Columns(schema);
  std::vector<std::string> ran;

  // MariaDB commits an open transaction by itself when a CREATE or ALTER runs, which would store
  // the caller's unfinished work. The call is therefore expected to refuse before running
  // anything.
  ASSERT_TRUE(db_->begin());
  EXPECT_EQ(Apply_Table_Schema(*db_, prefix_ + "REFUSED", columns, {}, &ran), kErr_Db_In_Progress);
  EXPECT_TRUE(db_->in_transaction()) << "the transaction is left as it was";
  ASSERT_TRUE(db_->rollback());

  // A name with a space and an empty name are both turned down before a statement is built, so
  // neither adds to ran.
  EXPECT_EQ(Apply_Table_Schema(*db_, prefix_ + "BAD NAME", columns, {}, &ran), kErr_No_Table);
  EXPECT_EQ(Apply_Table_Schema(*db_, "", columns, {}, &ran), kErr_No_Table);
  // The table name is valid here, so the CREATE is sent and the engine itself refuses the repeated
  // column. That gives the write error, and the one entry in ran.
  const std::vector<Schema_Column> bad = {Text_Col("CODE", 20), Text_Col("CODE", 20)};
  EXPECT_EQ(Apply_Table_Schema(*db_, prefix_ + "DUPLICATE", bad, {}, &ran), kErr_Db_Write);
  db_->close();
  EXPECT_EQ(Apply_Table_Schema(*db_, prefix_ + "REFUSED", columns, {}, &ran), kErr_No_Connection);
  // Opened again for TearDown, which drops the tables only over an open connection.
  ASSERT_TRUE(db_->open());
  EXPECT_EQ(ran.size(), 1u) << "only the refused statement ran";
}

TEST(Schema_Registry_Test, DeclarationsAndTheirColumns) {
  // The declaration is found whatever the case of the name: this asks in lower case, the next line
  // in upper case.
  ASSERT_NE(Find_Table_Schema("s_values_tbl"), nullptr);
  const std::vector<Schema_Column> columns = Table_Schema_Columns(*Find_Table_Schema("S_VALUES_TBL"));
  std::vector<std::string> names;
  for (const Schema_Column& c : columns) names.push_back(c.name);
  // The order is part of the check: the row id, then the declared columns, then the audit columns.
  const std::vector<std::string> expected = {"S_SERIAL",  "COMP_NO",   "DICT_ID", "DICT_VAL", "FLD_NAME",
                                             "FLD_VAL",   "MODULE_ID", "COMP_ID", "LAST_DATE", "USER_ID",
                                             "LAST_USER", "SENT",      "ADD_TIME", "ADD_DATE", "SITE_ID",
                                             "S_ACC_ID"};
  EXPECT_EQ(names, expected);

  // A declared audit column keeps its own declaration and place.
  const Table_Schema own{"T_OWN", {Text_Col("USER_ID", 8, true)}, {}};
  // Position 0 is S_SERIAL, so the declared USER_ID is at 1. It keeps its size of 8 and is not
  // added a second time with the audit columns.
  const std::vector<Schema_Column> own_columns = Table_Schema_Columns(own);
  EXPECT_EQ(own_columns[1].name, "USER_ID");
  EXPECT_EQ(own_columns[1].size, 8);
  EXPECT_EQ(std::count_if(own_columns.begin(), own_columns.end(),
                          [](const Schema_Column& c) { return c.name == "USER_ID"; }),
            1);

  struct Type_Case {
    Schema_Column column;
    const char* sqlite;
    const char* mariadb;
  };
  const Type_Case types[] = {
      {Text_Col("A", 40), "VARCHAR(40)", "VARCHAR(40)"}, {Num_Col("A"), "REAL", "DOUBLE"},
      {Date_Col("A"), "VARCHAR(10)", "VARCHAR(10)"},     {Logic_Col("A"), "VARCHAR(1)", "VARCHAR(1)"},
      {Memo_Col("A"), "TEXT", "LONGTEXT"},               {Blob_Col("A"), "BLOB", "LONGBLOB"},
  };
  for (const Type_Case& c : types) {
    // The second argument takes the same driver names that SetUp puts in Connect_Params.
    EXPECT_EQ(Schema_Column_Type(c.column, "SQLITE"), c.sqlite);
    EXPECT_EQ(Schema_Column_Type(c.column, "MYSQL"), c.mariadb);
  }
}

TEST(Schema_Registry_Test, NamesSharingOnePhysicalTableMakeOneTable) {
  O_Table_Info* users = Create_Table_Info("T_SCHEMA_USERS");
  O_Table_Info* groups = Create_Table_Info("T_SCHEMA_GROUPS");
  for (O_Table_Info* info : {users, groups}) {
    // Giving both names the same database type and table id makes them resolve to one physical
    // name, A00003Z1. T_SCHEMA_NOWHERE gets no table info, so it has no physical name and ends up
    // in unresolved.
    info->SetDB_Type(SYS_DB_TYPE);
    info->SetTable_Id("Z1");
  }
  const std::vector<Table_Schema> schemas = {
      {"T_SCHEMA_USERS", {Text_Col("USER_ID", 20), Text_Col("PASS", 20)}, {"USER_ID"}},
      {"T_SCHEMA_GROUPS", {Text_Col("USER_ID", 30), Text_Col("GROUP_NAME", 40)}, {"GROUP_NAME"}},
      {"T_SCHEMA_NOWHERE", {Text_Col("X", 1)}, {}},
  };
  std::vector<std::string> unresolved;
  const std::vector<Physical_Table_Schema> tables = Group_Table_Schemas("", schemas, &unresolved);
  // Freed before the first ASSERT, which could return early and leave the two infos behind for
  // later tests. After this only the number of infos is checked.
  Free_Table_Info(users);
  Free_Table_Info(groups);

  EXPECT_EQ(unresolved, std::vector<std::string>{"T_SCHEMA_NOWHERE"});
  ASSERT_EQ(tables.size(), 1u);
  EXPECT_EQ(tables[0].name, "A00003Z1");
  EXPECT_EQ(tables[0].infos.size(), 2u);
  // The first declaration also decides the key: GROUP_NAME, the key of the second, remains an
  // ordinary column of the shared table.
  EXPECT_EQ(tables[0].key, std::vector<std::string>{"USER_ID"});
  std::vector<std::string> names;
  for (const Schema_Column& c : tables[0].columns) names.push_back(c.name);
  EXPECT_EQ(names[1], "USER_ID");
  EXPECT_EQ(tables[0].columns[1].size, 20) << "the first declaration of a column wins";
  EXPECT_EQ(names[2], "PASS");
  EXPECT_NE(std::find(names.begin(), names.end(), "GROUP_NAME"), names.end());
}

// Two declarations on one physical table: a unique key or index over
// columns only one of them fills would refuse the second row of the other
// kind, so it is made plain; one both fill stays unique.
TEST(Schema_Registry_Test, ASharedTableKeepsOnlyTheUniqueKeysEveryDeclarationFills) {
  O_Table_Info* units = Create_Table_Info("T_SCHEMA_UNITS");
  O_Table_Info* groups = Create_Table_Info("T_SCHEMA_MERCH");
  for (O_Table_Info* info : {units, groups}) {
    info->SetDB_Type(SYS_DB_TYPE);
    // A table id other than the Z1 of the test before, so the two tests do not use the same
    // physical table.
    info->SetTable_Id("Z2");
  }
  Table_Schema unit{"T_SCHEMA_UNITS", {Text_Col("UNIT_ID", 20), Text_Col("GRP", 4)}, {"UNIT_ID"}, true};
  // Each index is its columns and whether it is unique. GRP is in both declarations and UNIT_ID
  // only in this one, so one index can stay unique and the other cannot.
  unit.indexes = {{{"UNIT_ID", "GRP"}, true}, {{"GRP"}, true}};
  Table_Schema group{"T_SCHEMA_MERCH", {Text_Col("MERCH_ID", 20), Text_Col("GRP", 4)}, {"MERCH_ID"}, true};
  group.indexes = {{{"MERCH_ID"}, true}, {{"UNIT_ID", "GRP"}, false}};
  const std::vector<Physical_Table_Schema> tables = Group_Table_Schemas("", {unit, group});
  Free_Table_Info(units);
  Free_Table_Info(groups);

  ASSERT_EQ(tables.size(), 1u);
  EXPECT_FALSE(tables[0].unique_key);
  // UNIT_ID with GRP is declared by both, unique in one, and becomes a single plain index because
  // the second declaration has no UNIT_ID. GRP is filled by both and stays unique. MERCH_ID
  // belongs to the second alone and becomes plain. The order is that of first appearance.
  const std::vector<Schema_Index> expected = {{{"UNIT_ID", "GRP"}, false}, {{"GRP"}, true}, {{"MERCH_ID"}, false}};
  EXPECT_EQ(tables[0].indexes, expected);

  // Index names: the table, the kind and the columns; a hash past 64
  // characters.
  EXPECT_EQ(Schema_Index_Name("ACC011AZ1", {{"SPONSOR_ID"}, false}), "ACC011AZ1_X_SPONSOR_ID");
  EXPECT_EQ(Schema_Index_Name("ACC011AZA1", {{"DISTR_ID", "PERIOD_NO"}, true}), "ACC011AZA1_U_DISTR_ID_PERIOD_NO");
  // Written out, the name would take 13 characters for ACC011AZA1_X_ and 27 + 1 + 27 for the
  // columns, 68 in all and over the limit of 64. The columns are replaced by eight hash
  // characters, which gives 21.
  const Schema_Index wide{{"A_VERY_LONG_COLUMN_NAME_ONE", "A_VERY_LONG_COLUMN_NAME_TWO"}, false};
  const std::string hashed = Schema_Index_Name("ACC011AZA1", wide);
  EXPECT_EQ(hashed.size(), std::string("ACC011AZA1_X_").size() + 8) << hashed;
  // The same index must get the same name each time, or it could not be recognised by name later.
  // The next check shows that the order of the columns counts too.
  EXPECT_EQ(hashed, Schema_Index_Name("ACC011AZA1", wide));
  EXPECT_NE(hashed, Schema_Index_Name("ACC011AZA1", {{"A_VERY_LONG_COLUMN_NAME_TWO", "A_VERY_LONG_COLUMN_NAME_ONE"}, false}));
}

// ---- The schema of a session: every declared table on its connection

class Schema_Session_Test : public testing_catalogue::Catalogue_Db_Test {};

// Real physical names: only on the test's own SQLite file, since tests of
// other processes share the MariaDB server's database.
INSTANTIATE_TEST_SUITE_P(SQLite, Schema_Session_Test, testing::Values(testing_catalogue::Engine::sqlite),
                         testing_catalogue::engine_name);

TEST_P(Schema_Session_Test, MakesEveryDeclaredTableOnItsConnectionOnce) {
  // Asked before the tables exist so that a negative answer can be kept; the same question after
  // the upgrade then shows that a stale one is not returned.
  EXPECT_EQ(Table_Info_Exist(kSession, "S_VALUES_TBL"), kErr_No_Table);
  std::vector<std::string> ran;
  ASSERT_EQ(Create_Or_Upgrade_Schema(kSession, &ran), 0);
  EXPECT_FALSE(ran.empty());

  // The answers kept before are dropped, and the connection sees the tables.
  EXPECT_EQ(Table_Info_Exist(kSession, "S_VALUES_TBL"), 0);
  EXPECT_EQ(Table_Info_Exist(kSession, "S_GRP_TBL"), 0) << "the users' table";
  EXPECT_EQ(Table_Info_Exist(kSession, "S_LOC_TBL"), 0);
  std::vector<std::string> names;
  ASSERT_TRUE(setup_->table_names(names));
  // Compared with the grouped tables, since several declared names can share one physical table.
  // Equality also shows that nothing else was made in the file.
  EXPECT_EQ(names.size(), Group_Table_Schemas(kSession, Table_Schemas()).size());

  std::vector<std::string> again;
  ASSERT_EQ(Create_Or_Upgrade_Schema(kSession, &again), 0);
  EXPECT_TRUE(again.empty()) << again.front();
}

// The session's call must refuse as a whole: no statement runs for any table, and the caller's
// transaction is still open and can be rolled back.
TEST_P(Schema_Session_Test, RefusedInsideATransaction) {
  ASSERT_EQ(db_->Open_DB(), 0);
  ASSERT_EQ(db_->Start_Transaction(), 0);
  std::vector<std::string> ran;
  EXPECT_EQ(Create_Or_Upgrade_Schema(kSession, &ran), kErr_Db_In_Progress);
  EXPECT_TRUE(ran.empty());
  EXPECT_TRUE(db_->In_Transaction());
  EXPECT_EQ(db_->Rollback_DB(), 0);
}

}  // namespace
}  // namespace vdo
