// Connections on both engines: one test body per behaviour, run on a
// temporary SQLite file and on the MariaDB test server.
//
// The MariaDB server is named by VDO_TEST_MYSQL_HOST, _PORT, _USER,
// _PASSWORD and _DB (scripts/test.sh starts one and sets them). Without
// them the MariaDB cases are skipped, except under CI, where they fail.
#include "data/db/connection.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "core/text.h"
#include "data/db/faults.h"

namespace vdo {
namespace {

// The parameter each Db_Test runs with. SetUp, PrintTo and engine_name all treat whatever is not
// sqlite as MariaDB, so a third value would need a branch of its own in each of them.
enum class Engine { sqlite, mariadb };

// GoogleTest finds this function through the namespace of Engine, so it has to stay beside the
// enum; without it a failure would print the parameter as raw bytes or a number.
void PrintTo(Engine engine, std::ostream* os) { *os << (engine == Engine::sqlite ? "SQLite" : "MariaDB"); }

// getenv gives null for an unset variable, and a std::string must not be built from null. Unset
// and set-but-empty therefore look the same to callers, which test with empty().
std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// A new empty folder for the test's SQLite files.
std::filesystem::path make_temp_dir() {
  // mkdtemp overwrites the six X in place, so the template has to be a writable string, and dir
  // holds the real folder name afterwards.
  std::string dir = (std::filesystem::temp_directory_path() / "vdo_db_XXXXXX").string();
  // A failure comes back as an empty path. Callers assert that it is not empty before they build
  // file names on it.
  return mkdtemp(dir.data()) ? std::filesystem::path(dir) : std::filesystem::path();
}

// Becomes the last part of the test's name, as in OpensClosesAndReopens/SQLite. GoogleTest allows
// only letters, digits and underscores here, and the two names must differ.
std::string engine_name(const testing::TestParamInfo<Engine>& info) {
  return info.param == Engine::sqlite ? "SQLite" : "MariaDB";
}

// Gives each test an open connection db_ on the engine of its parameter. Tables made through
// create() are remembered in created_ and dropped by TearDown; params_ stays available for tests
// that open a second connection to the same database.
class Db_Test : public testing::TestWithParam<Engine> {
 protected:
  // The prefix is set first, then the parameters, then the connection is opened. FAIL, GTEST_SKIP
  // and a failed ASSERT return from here early: the test body does not run, but TearDown does,
  // possibly with db_ still null.
  void SetUp() override {
    // The name of a parameterised test ends in its engine, so the SQLite and MariaDB runs of one
    // body hash different texts and get different prefixes.
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    // Tests run in parallel processes against one server: each test's
    // tables carry a prefix of its own.
    const std::string full = std::string(test->test_suite_name()) + "." + test->name();
    // Eight hex digits and the closing NUL take 9 of the 16 bytes.
    char hex[16];
    // The mask keeps the low 32 bits of the hash, so %08X writes exactly eight digits, with
    // leading zeros where needed.
    snprintf(hex, sizeof hex, "%08X",
             static_cast<unsigned>(std::hash<std::string>{}(full) & 0xFFFFFFFFu));
    // Gives ten characters such as T0A1B2C3D_. The leading letter keeps a table name from starting
    // with a digit, and the upper-case form is what ListsTablesAndViews compares against after
    // Upper_Text.
    prefix_ = std::string("T") + hex + "_";

    if (GetParam() == Engine::sqlite) {
      dir_ = make_temp_dir();
      ASSERT_FALSE(dir_.empty());
      params_.driver = "SQLITE";
      params_.database = (dir_ / "test.db").string();
    } else {
      params_.driver = "MYSQL";
      params_.host = env("VDO_TEST_MYSQL_HOST");
      // The host alone decides whether a server counts as configured; the other variables are read
      // only after this check.
      if (params_.host.empty()) {
        if (!env("CI").empty())
          FAIL() << "MariaDB test server missing: VDO_TEST_MYSQL_HOST is not set under CI";
        GTEST_SKIP() << "MariaDB test server not configured (VDO_TEST_MYSQL_HOST unset); "
                        "scripts/test.sh starts one";
      }
      // atoi turns an unset or non-numeric port into 0 rather than failing here.
      params_.port = static_cast<unsigned>(std::atoi(env("VDO_TEST_MYSQL_PORT").c_str()));
      params_.user = env("VDO_TEST_MYSQL_USER");
      params_.password = env("VDO_TEST_MYSQL_PASSWORD");
      params_.database = env("VDO_TEST_MYSQL_DB");
    }
    db_ = make_db_connection(params_);
    // Fatal on purpose: the test bodies use db_ without checking that it is open.
    ASSERT_TRUE(db_->open()) << db_->last_error().message;
  }

  void TearDown() override {
    // db_ is null after a skip or an early failure in SetUp. If a test ends with its connection
    // closed, its MariaDB tables stay behind until create() drops them in a later run.
    if (db_ && db_->is_open()) {
      // created_ holds the newest entry first, so a view is dropped before the table it selects
      // from. The results are ignored, because a test may have dropped its table itself.
      for (const auto& [name, view] : created_)
        db_->execute(Sql_Statement((view ? "DROP VIEW IF EXISTS " : "DROP TABLE IF EXISTS ") + name));
    }
    // The connection goes before the folder, so the SQLite file is no longer in use when
    // remove_all deletes it.
    db_.reset();
    // dir_ stays empty on MariaDB, where there is no folder to delete.
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  // Creates a table (or view) named base with this test's prefix, dropping a
  // leftover of an earlier run first; returns its name.
  std::string create(const std::string& base, const std::string& body, bool view = false) {
    const std::string name = prefix_ + base;
    // The word carries its trailing blank because it is joined directly with IF EXISTS or with the
    // name.
    const std::string kind = view ? "VIEW " : "TABLE ";
    // The drop must use the same kind as the create, since DROP TABLE does not remove a view, nor
    // DROP VIEW a table.
    run("DROP " + kind + "IF EXISTS " + name);
    run("CREATE " + kind + name + (view ? " AS " : " ") + body);
    // Inserted at the front to keep the newest-first order that TearDown needs.
    created_.insert(created_.begin(), {name, view});
    return name;
  }

  // Runs a statement that must succeed on the test's connection.
  void run(const std::string& sql, Db_Connection* db = nullptr) {
    // A null db means the test's own connection; tests pass another one to act from outside.
    db = db ? db : db_.get();
    // A failure is recorded but does not stop the test, so later checks may fail as a consequence.
    // The first message is the one to read.
    EXPECT_TRUE(db->execute(Sql_Statement(sql))) << sql << ": " << db->last_error().message;
  }

  // All rows of a select, one text per row with "|" between values and
  // "<null>" for nulls.
  std::vector<std::string> rows_of(const std::string& sql, Db_Connection* db = nullptr) {
    db = db ? db : db_.get();
    Db_Result r;
    // ASSERT_TRUE cannot be used in a function that returns a value. After a failed select the
    // result is at its end, so the loop below adds nothing and the caller gets an empty list.
    EXPECT_TRUE(db->select(Sql_Statement(sql), r)) << sql << ": " << db->last_error().message;
    std::vector<std::string> out;
    for (r.first(); !r.eof(); r.next()) {
      std::string line;
      // A row of 2 and two empty texts gives "2||", and nulls in place of the texts give
      // "2|<null>|<null>". A value that itself contains "|" is not escaped, so expected texts
      // should avoid one where it would be ambiguous.
      for (int c = 0; c < static_cast<int>(r.columns().size()); ++c)
        line += (c ? "|" : "") + (r.value(c).is_null ? std::string("<null>") : r.value(c).text);
      out.push_back(line);
    }
    return out;
  }

  Connect_Params params_;
  std::unique_ptr<Db_Connection> db_;
  std::string prefix_;
  std::filesystem::path dir_;
  // Name and whether it is a view, newest first.
  std::vector<std::pair<std::string, bool>> created_;
};

INSTANTIATE_TEST_SUITE_P(Engines, Db_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         engine_name);

TEST_P(Db_Test, OpensClosesAndReopens) {
  EXPECT_TRUE(db_->is_open());
  // Opening twice must succeed and leave the connection usable: the create() that follows runs on
  // it.
  EXPECT_TRUE(db_->open()) << "opening an open connection";
  const std::string t = create("OC", "(K INTEGER)");
  db_->close();
  EXPECT_FALSE(db_->is_open());
  Db_Result r;
  // A select on a closed connection must fail with a connection error and must not open the
  // connection again by itself; the result stays inactive.
  EXPECT_FALSE(db_->select(Sql_Statement("SELECT K FROM " + t), r));
  EXPECT_EQ(db_->last_error().kind, Db_Error_Kind::connection);
  EXPECT_FALSE(r.active());
  ASSERT_TRUE(db_->open());
  EXPECT_TRUE(db_->select(Sql_Statement("SELECT K FROM " + t), r));
  // The error of the failed select above must be gone once a call succeeds.
  EXPECT_TRUE(db_->last_error().ok());
}

TEST_P(Db_Test, BoundValuesReadBackWithTheirColumnDescriptions) {
  const std::string t = create(
      "KINDS",
      "(C_TEXT VARCHAR(30) NOT NULL, C_INT INTEGER, C_NUM DOUBLE, C_DATE DATE, C_DT DATETIME, "
      "C_TIME TIME, C_BLOB BLOB, C_MEMO TEXT, C_BOOL BOOLEAN, C_REAL FLOAT)");
  Sql_Statement insert("INSERT INTO " + t +
                       " VALUES (:C_TEXT, :C_INT, :C_NUM, :C_DATE, :C_DT, :C_TIME, :C_BLOB, "
                       ":C_MEMO, :C_BOOL, :C_REAL)");
  // Column, bound text, expected kind and size; the value reads back as bound.
  struct Col { const char* name; std::string value; Column_Kind kind; int size; };
  // The order here must match the column order of the CREATE TABLE, because the loop below
  // compares r.columns()[i] with cols[i].
  const Col cols[] = {
      {"C_TEXT", "abc", Column_Kind::text, 30},
      {"C_INT", "-42", Column_Kind::integer, 0},
      {"C_NUM", "0.1", Column_Kind::floating, 0},
      {"C_DATE", "2025-01-01", Column_Kind::date, 0},
      {"C_DT", "2025-01-01 10:30:00", Column_Kind::datetime, 0},
      {"C_TIME", "10:30:00", Column_Kind::time, 0},
      {"C_BLOB", std::string("\0\xFF", 2), Column_Kind::blob, 0},
      {"C_MEMO", "line 1\r\nline 2", Column_Kind::memo, 0},
      {"C_BOOL", "1", Column_Kind::boolean, 0},
      {"C_REAL", "2.5", Column_Kind::floating, 0},
  };
  // Numbers, dates and the boolean are bound as text too, so the column's type decides how they
  // are stored. Only the blob goes through bind_blob; its two bytes are a NUL and 0xFF.
  for (const Col& c : cols) {
    EXPECT_TRUE(std::string(c.name) == "C_BLOB" ? insert.bind_blob(c.name, c.value)
                                                 : insert.bind_text(c.name, c.value));
  }
  ASSERT_TRUE(db_->execute(insert)) << db_->last_error().message;
  EXPECT_EQ(db_->rows_affected(), 1);

  Db_Result r;
  ASSERT_TRUE(db_->select(Sql_Statement("SELECT * FROM " + t), r)) << db_->last_error().message;
  // Fatal, because the loop indexes the result's columns by the length of cols.
  ASSERT_EQ(r.columns().size(), std::size(cols));
  ASSERT_EQ(r.record_count(), 1);
  for (std::size_t i = 0; i < std::size(cols); ++i) {
    const Column_Info& info = r.columns()[i];
    // Compared in upper case, so an engine that reports names in another letter case still passes.
    EXPECT_EQ(Upper_Text(info.name), cols[i].name);
    EXPECT_EQ(info.kind, cols[i].kind) << cols[i].name << " " << info.declared_type;
    EXPECT_EQ(info.size, cols[i].size) << cols[i].name;
    // Only C_TEXT, at index 0, is declared NOT NULL; the other columns must be reported as not
    // required.
    EXPECT_EQ(info.required, i == 0) << cols[i].name;
    EXPECT_FALSE(r.value(static_cast<int>(i)).is_null) << cols[i].name;
    EXPECT_EQ(r.value(static_cast<int>(i)).text, cols[i].value) << cols[i].name;
  }

  ASSERT_TRUE(db_->select(Sql_Statement("SELECT COUNT(*) AS N FROM " + t), r));
  // COUNT(*) has no declared column type to take the kind from, yet it must still be reported as
  // an integer.
  EXPECT_EQ(r.columns()[0].kind, Column_Kind::integer) << "a computed column";
  EXPECT_EQ(r.value("N").text, "1");
}

// A sink that reads rows where the engine holds them: each value as text,
// null flag and whole number, in column order, with "|" between columns.
class Fields_Sink : public Db_Row_Sink {
 public:
  // The engine must call this before the first row: count_ bounds the loops in fields() and is
  // also used there as an index just past the last column.
  void start(std::vector<Column_Info> columns) override { count_ = static_cast<int>(columns.size()); }
  // Since reads_fields() answers true, rows must arrive through fields(); a call here fails the
  // test.
  void row(Row&) override { ADD_FAILURE() << "the engine handed a whole row to a sink that reads fields"; }
  bool reads_fields() const override { return true; }
  void fields(Db_Row_Fields& row) override {
    std::string texts, wholes;
    // Every text read first, then read again: each stays valid until the
    // next row, and a column read twice reads the same.
    std::vector<std::string_view> views;
    // If text() reused one buffer for all columns, reading the later ones would overwrite the
    // earlier views, and the comparison in the next loop would show it.
    for (int c = 0; c < count_; ++c) views.push_back(row.text(c));
    for (int c = 0; c < count_; ++c) {
      EXPECT_EQ(views[static_cast<std::size_t>(c)], row.text(c)) << "column " << c;
      texts += (c ? "|" : "") + (row.is_null(c) ? std::string("<null>") : std::string(views[static_cast<std::size_t>(c)]));
      long long whole = 0;
      // whole() answers false when the value cannot be read as a whole number, and that is written
      // as "-". Nulls also give "-".
      wholes += (c ? "|" : "") + (row.whole(c, whole) ? std::to_string(whole) : std::string("-"));
    }
    // Indexes just outside the row, count_ and -1, must answer as null or empty text instead of
    // reading past the row.
    EXPECT_TRUE(row.is_null(count_)) << "a column the row does not have";
    EXPECT_EQ(row.text(-1), "");
    texts_.push_back(texts);
    wholes_.push_back(wholes);
  }
  std::vector<std::string> texts_, wholes_;

 private:
  int count_ = 0;
};

TEST_P(Db_Test, RowsReadWhereTheEngineHoldsThemGiveTheSameTexts) {
  std::string every_byte;
  // Covers the values 0 to 255, so the text includes a NUL, quotes, control characters and bytes
  // that are not valid UTF-8.
  for (int b = 0; b < 256; ++b) every_byte += static_cast<char>(b);
  const std::string t = create("FIELDS", "(ID INTEGER, V VARCHAR(300), N DOUBLE, I INTEGER, M TEXT, B BLOB)");
  // Text, number, integer (null when empty); the whole numbers read: the
  // integer columns', and numbers without fraction up to 2^53.
  struct Case { std::string v, n, i; const char* wholes; };
  // The expected string follows the select order ID, V, N, I, M, B. In the first case ID 0, N 3
  // and I -42 are whole and the texts are not, giving "0|-|3|-42|-|-". In the fourth, N is 10^16,
  // above 2^53 = 9007199254740992, so it gives "-" although it has no fraction.
  const std::vector<Case> cases = {
      {"D0001", "3", "-42", "0|-|3|-42|-|-"},
      {"\xC7\xE1\xD3\xE1\xC7\xE3 O'Neil", "2.5", "0", "1|-|-|0|-|-"},
      {every_byte, "-1000000", "", "2|-|-1000000|-|-|-"},
      {"", "10000000000000000", "2147483647", "3|-|-|2147483647|-|-"},
      {"x ", "0.1", "", "4|-|-|-|-|-"},
  };
  // :V stands in the text twice, so one bind fills both the VARCHAR and the TEXT column with the
  // same value.
  Sql_Statement insert("INSERT INTO " + t + " (ID, V, N, I, M, B) VALUES (:ID, :V, :N, :I, :V, :B)");
  for (std::size_t i = 0; i < cases.size(); ++i) {
    insert.bind_text("ID", std::to_string(i));
    insert.bind_text("V", cases[i].v);
    if (cases[i].n.empty()) insert.bind_null("N"); else insert.bind_text("N", cases[i].n);
    if (cases[i].i.empty()) insert.bind_null("I"); else insert.bind_text("I", cases[i].i);
    insert.bind_blob("B", cases[i].v);
    ASSERT_TRUE(db_->execute(insert)) << db_->last_error().message;
  }
  // The order by ID makes row i belong to cases[i] in the comparison of the whole numbers.
  const std::string select = "SELECT ID, V, N, I, M, B FROM " + t + " ORDER BY ID";
  Fields_Sink sink;
  ASSERT_TRUE(db_->select_rows(Sql_Statement(select), sink)) << db_->last_error().message;
  // The sink and rows_of join values in the same way, so equal lists mean that reading in place
  // and reading through a Db_Result give the same texts and nulls.
  EXPECT_EQ(sink.texts_, rows_of(select));
  ASSERT_EQ(sink.wholes_.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(sink.wholes_[i], cases[i].wholes) << i;
}

TEST_P(Db_Test, RowsAffectedCountsMatchedRowsOnly) {
  const std::string t = create("RA", "(K INTEGER, V VARCHAR(10))");
  run("INSERT INTO " + t + " VALUES (1, 'a')");
  run("INSERT INTO " + t + " VALUES (2, 'b')");
  struct Case { const char* sql; long long rows; };
  // The cases run in order on the same two rows. A MariaDB client by default counts only rows
  // whose values changed, which would give 0 for the first update; the connection has to report
  // matched rows on both engines.
  const Case cases[] = {
      {"UPDATE # SET V = 'a' WHERE K = 1", 1},  // a row matched but left unchanged counts
      {"UPDATE # SET V = 'z'", 2},
      {"DELETE FROM # WHERE K = 99", 0},
      {"CREATE INDEX #_I ON # (K)", 0},  // not the count of the statement before
      {"SELECT * FROM #", 0},
  };
  for (const Case& c : cases) {
    std::string sql = c.sql;
    // Replaces each # in turn, for example both in "CREATE INDEX #_I ON #". The loop ends because
    // the table name itself contains no #.
    for (std::size_t at; (at = sql.find('#')) != std::string::npos;) sql.replace(at, 1, t);
    EXPECT_TRUE(db_->execute(Sql_Statement(sql))) << sql << ": " << db_->last_error().message;
    EXPECT_EQ(db_->rows_affected(), c.rows) << sql;
  }
}

TEST_P(Db_Test, HostileValuesRoundTripByteForByte) {
  std::string every_byte;
  for (int b = 0; b < 256; ++b) every_byte += static_cast<char>(b);
  struct Case { const char* name; std::string value; };
  // Each value would change the statement, be cut short or be altered if it were pasted into the
  // SQL text, converted between character sets or trimmed. The longest has 256 bytes and fits the
  // VARCHAR(300).
  const std::vector<Case> cases = {
      {"single quote", "O'Neil"},
      {"double quote", "12\" pipe"},
      {"backslashes", "C:\\ERP\\"},
      {"semicolon", "a;b"},
      {"parameter lookalike", ":X"},
      {"comment lookalike", "-- not a comment /* nor this"},
      {"LIKE wild cards", "%_"},
      {"NUL byte", std::string("a\0b", 3)},
      {"Arabic cp1256", "\xC7\xE1\xD3\xE1\xC7\xE3 \xDA\xE1\xED\xDF\xE3"},
      {"trailing blank", "x "},
      {"every byte", every_byte},
  };
  const std::string t = create("HOSTILE", "(ID INTEGER, V VARCHAR(300), M TEXT, B BLOB)");
  // One bind of :V supplies both V and M, so the text and memo columns get identical bytes.
  Sql_Statement insert("INSERT INTO " + t + " (ID, V, M, B) VALUES (:ID, :V, :V, :B)");
  for (std::size_t i = 0; i < cases.size(); ++i) {
    insert.bind_text("ID", std::to_string(i));
    insert.bind_text("V", cases[i].value);
    insert.bind_blob("B", cases[i].value);
    EXPECT_TRUE(db_->execute(insert)) << cases[i].name << ": " << db_->last_error().message;
  }
  // The same statement object is bound again for each ID, so this also checks that a new value
  // replaces the one before.
  Sql_Statement select("SELECT V, M, B FROM " + t + " WHERE ID = :ID");
  for (std::size_t i = 0; i < cases.size(); ++i) {
    select.bind_text("ID", std::to_string(i));
    Db_Result r;
    ASSERT_TRUE(db_->select(select, r)) << db_->last_error().message;
    ASSERT_EQ(r.record_count(), 1) << cases[i].name;
    EXPECT_EQ(r.value("V").text, cases[i].value) << cases[i].name << " as text";
    EXPECT_EQ(r.value("M").text, cases[i].value) << cases[i].name << " as memo";
    EXPECT_EQ(r.value("B").text, cases[i].value) << cases[i].name << " as blob";
  }
}

TEST_P(Db_Test, ColonsInLiteralsAndCommentsReachTheDatabaseUntouched) {
  // :A and :B stand inside literals, :C in a block comment and :E in a line comment, so :D is the
  // only parameter.
  Sql_Statement st(
      "SELECT ':A' AS Q1, 'O''Neil :B' AS Q2, /* :C */ :D AS P -- :E\n");
  EXPECT_EQ(st.param_names(), std::vector<std::string>{"D"});
  st.bind_text("D", "d");
  Db_Result r;
  ASSERT_TRUE(db_->select(st, r)) << db_->last_error().message;
  EXPECT_EQ(r.value("Q1").text, ":A");
  // The doubled quote is SQL's escape for one quote, so the value comes back with a single one.
  EXPECT_EQ(r.value("Q2").text, "O'Neil :B");
  EXPECT_EQ(r.value("P").text, "d");
}

// LIKE tells letter cases apart on both engines (MariaDB columns made by the
// schema layer compare byte for byte; this raw table keeps the server's
// default, so its column is checked on SQLite only).
TEST_P(Db_Test, LikeRespectsLetterCase) {
  // A COUNT(*) without a table gives 1 when the condition holds and 0 when it does not. SQLite's
  // LIKE ignores the case of ASCII letters by default, so the 0 here depends on the connection
  // having changed that.
  EXPECT_EQ(rows_of("SELECT COUNT(*) WHERE 'abc' LIKE 'A%'"), std::vector<std::string>{"0"});
  EXPECT_EQ(rows_of("SELECT COUNT(*) WHERE 'Abc' LIKE 'A%'"), std::vector<std::string>{"1"});
  if (GetParam() != Engine::sqlite) return;
  const std::string t = create("LK", "(V VARCHAR(10))");
  run("INSERT INTO " + t + " VALUES ('abc'), ('Abc')");
  EXPECT_EQ(rows_of("SELECT V FROM " + t + " WHERE V LIKE 'A%'"), std::vector<std::string>{"Abc"});
}

TEST_P(Db_Test, NullIsNotEmptyText) {
  const std::string t = create("NE", "(ID INTEGER, V VARCHAR(10), B BLOB)");
  Sql_Statement insert("INSERT INTO " + t + " VALUES (:ID, :V, :B)");
  insert.bind_text("ID", "1");
  insert.bind_null("V");
  insert.bind_null("B");
  ASSERT_TRUE(db_->execute(insert)) << db_->last_error().message;
  insert.bind_text("ID", "2");
  insert.bind_text("V", "");
  // SQLite stores NULL when a blob is bound through a null pointer, so an empty value needs care
  // in the connection to stay empty instead of null.
  insert.bind_blob("B", "");
  // The same statement ran with nulls just before; the new binds must replace them, so the second
  // row reads "2||".
  ASSERT_TRUE(db_->execute(insert)) << db_->last_error().message;
  EXPECT_EQ(rows_of("SELECT ID, V, B FROM " + t + " ORDER BY ID"),
            (std::vector<std::string>{"1|<null>|<null>", "2||"}));
}

TEST_P(Db_Test, CommittedRowsAreSeenByAnotherConnectionRolledBackOnesNot) {
  const std::string t = create("TX", "(K INTEGER)");
  // A second connection to the same database, so its counts show what the first one has really
  // made visible.
  auto other = make_db_connection(params_);
  ASSERT_TRUE(other->open()) << other->last_error().message;
  const std::string count = "SELECT COUNT(*) FROM " + t;

  EXPECT_FALSE(db_->in_transaction());
  ASSERT_TRUE(db_->begin()) << db_->last_error().message;
  EXPECT_TRUE(db_->in_transaction());
  // The refused begin must not disturb the transaction already open: the insert and the commit
  // below still belong to it.
  EXPECT_FALSE(db_->begin()) << "transactions do not nest";
  EXPECT_EQ(db_->last_error().kind, Db_Error_Kind::other);
  run("INSERT INTO " + t + " VALUES (1)");
  // MariaDB sessions read uncommitted rows; SQLite readers see the last commit.
  EXPECT_EQ(rows_of(count, other.get()),
            std::vector<std::string>{GetParam() == Engine::mariadb ? "1" : "0"});
  ASSERT_TRUE(db_->commit()) << db_->last_error().message;
  EXPECT_FALSE(db_->in_transaction());
  EXPECT_EQ(rows_of(count, other.get()), std::vector<std::string>{"1"});

  ASSERT_TRUE(db_->begin());
  run("INSERT INTO " + t + " VALUES (2)");
  ASSERT_TRUE(db_->rollback()) << db_->last_error().message;
  // Counted on both connections: the 2 must be gone for the one that inserted it as well as for
  // the other.
  EXPECT_EQ(rows_of(count, other.get()), std::vector<std::string>{"1"});
  EXPECT_EQ(rows_of(count), std::vector<std::string>{"1"});

  // The rollback above already ended the transaction, so commit and rollback must both fail
  // instead of quietly succeeding.
  EXPECT_FALSE(db_->commit()) << "no transaction to commit";
  EXPECT_EQ(db_->last_error().kind, Db_Error_Kind::other);
  EXPECT_FALSE(db_->rollback()) << "no transaction to roll back";
}

// A transaction takes the write lock at its begin; reads never take it. On
// SQLite a second writer's begin waits for the first (the watch sees the
// wait begin and ends the first transaction there) and then goes on; a
// reader reads past the first writer without waiting. MariaDB locks rows:
// there nothing waits.
TEST_P(Db_Test, AWriterTakesTheWriteLockAtItsBeginAndReadersPassIt) {
  const std::string t = create("TXW", "(K INTEGER)");
  auto other = make_db_connection(params_);
  ASSERT_TRUE(other->open()) << other->last_error().message;
  ASSERT_TRUE(db_->begin()) << db_->last_error().message;
  // Without this callback the second begin on SQLite would wait for a transaction that only this
  // test can end.
  Db_Lock_Wait_Watch watch([&] { EXPECT_TRUE(db_->commit()) << db_->last_error().message; });
  // The table is still empty, because db_ has begun a transaction but written nothing. The read
  // must also leave the watch's count at 0.
  EXPECT_EQ(rows_of("SELECT COUNT(*) FROM " + t, other.get()), std::vector<std::string>{"0"});
  EXPECT_EQ(watch.waits(), 0) << "a read waits for no writer";

  ASSERT_TRUE(other->begin()) << other->last_error().message;
  EXPECT_EQ(watch.waits(), GetParam() == Engine::mariadb ? 0 : 1);
  EXPECT_TRUE(other->execute(Sql_Statement("INSERT INTO " + t + " VALUES (1)"))) << other->last_error().message;
  EXPECT_TRUE(other->commit()) << other->last_error().message;
  // On SQLite the callback has already committed this transaction. On MariaDB nothing waited, so
  // it is still open and is ended here.
  if (db_->in_transaction()) {
    EXPECT_TRUE(db_->commit());
  }
  EXPECT_EQ(rows_of("SELECT COUNT(*) FROM " + t), std::vector<std::string>{"1"});
}

// A failed statement keeps its own error; whether a transaction is still
// open is then what the server says, not its last OK reply: a refused insert
// leaves it open, a deadlock (which the server rolled back) does not.
TEST_P(Db_Test, FailedStatementInATransactionSaysWhetherItStillRuns) {
  if (GetParam() != Engine::mariadb) GTEST_SKIP() << "deadlocks are the server's";
  const std::string t = create("TXE", "(K INTEGER PRIMARY KEY, V INTEGER)");
  run("INSERT INTO " + t + " VALUES (1, 0), (2, 0)");
  ASSERT_TRUE(db_->begin()) << db_->last_error().message;
  EXPECT_FALSE(db_->execute(Sql_Statement("INSERT INTO " + t + " VALUES (1, 0)")));
  // 1062 is the server's code for a duplicate key. The insert is refused, but the transaction
  // begun above goes on and is the one used in the deadlock below.
  EXPECT_EQ(db_->last_error().native_code, 1062);
  EXPECT_TRUE(db_->in_transaction());

  // Each connection locks one row, then wants the other's.
  auto other = make_db_connection(params_);
  ASSERT_TRUE(other->open());
  ASSERT_TRUE(other->begin());
  // From here db_ holds the row K = 1 and other holds K = 2; each then asks for the row the other
  // holds.
  run("UPDATE " + t + " SET V = 1 WHERE K = 1");
  ASSERT_TRUE(other->execute(Sql_Statement("UPDATE " + t + " SET V = 2 WHERE K = 2")));
  bool other_ok = true;
  // This update blocks until the deadlock is resolved, so it needs a thread of its own; run on the
  // main thread, the second half of the cycle would never be sent.
  std::thread waiting([&] { other_ok = other->execute(Sql_Statement("UPDATE " + t + " SET V = 2 WHERE K = 1")); });
  // Whichever of the two asks second closes the cycle: the server picks a
  // victim at once.
  const bool mine_ok = db_->execute(Sql_Statement("UPDATE " + t + " SET V = 1 WHERE K = 2"));
  // other_ok and the error of other are written by the thread, so they may be read only after the
  // join.
  waiting.join();
  ASSERT_NE(mine_ok, other_ok) << "one of the two is the deadlock's victim";
  Db_Connection* victim = mine_ok ? other.get() : db_.get();
  Db_Connection* survivor = mine_ok ? db_.get() : other.get();
  // 1213 is the server's code for a deadlock.
  EXPECT_EQ(victim->last_error().native_code, 1213) << victim->last_error().message;
  EXPECT_FALSE(victim->in_transaction());
  EXPECT_TRUE(survivor->in_transaction());
  // The survivor still holds its row locks; ending its transaction releases them before TearDown
  // drops the table.
  EXPECT_TRUE(survivor->rollback());
}

TEST_P(Db_Test, RefusedStatementsSayTheDatabaseRefused) {
  const std::string t = create("REF", "(K INTEGER PRIMARY KEY)");
  run("INSERT INTO " + t + " VALUES (1)");
  // Statement, run as a select or executed, whether the database refused it
  // (else the call itself was wrong).
  struct Case { const char* name; std::string sql; bool select; bool refused; };
  // A case with refused true must carry an error from the engine; one with false must be turned
  // down as a wrong call. Those that contain a DELETE would empty the table if they were run,
  // which the check after the loop would notice.
  const Case cases[] = {
      {"missing table", "SELECT * FROM " + prefix_ + "NO_SUCH_TABLE", true, true},
      {"syntax error", "SELEC 1", true, true},
      {"duplicate key", "INSERT INTO " + t + " VALUES (1)", false, true},
      {"two statements in one text", "DELETE FROM " + t + "; DELETE FROM " + t, false, true},
      {"unbound parameter", "DELETE FROM " + t + " WHERE K = :K", false, false},
      {"NUL byte in the text", std::string("SELECT 1") + '\0' + "; DELETE FROM " + t, false, false},
      {"select of a statement without rows", "DELETE FROM " + t, true, false},
  };
  for (const Case& c : cases) {
    Db_Result r;
    EXPECT_FALSE(c.select ? db_->select(Sql_Statement(c.sql), r)
                          : db_->execute(Sql_Statement(c.sql))) << c.name;
    const Db_Error& e = db_->last_error();
    EXPECT_EQ(e.refused(), c.refused) << c.name << ": " << e.message;
    EXPECT_FALSE(e.message.empty()) << c.name;
    if (c.refused) {
      // Only a refusal is required to carry a native code; for a wrong call the test demands just
      // a message.
      EXPECT_NE(e.native_code, 0) << c.name;
    }
    // A failed call must leave the result inactive and at its end, so that a loop over it, as in
    // rows_of, does nothing.
    EXPECT_FALSE(r.active()) << c.name;
    EXPECT_TRUE(r.eof()) << c.name;
  }
  EXPECT_EQ(rows_of("SELECT K FROM " + t), std::vector<std::string>{"1"})
      << "no refused or wrong call changed the table";
  Sql_Statement unbound("SELECT K FROM " + t + " WHERE K = :K");
  Db_Result r;
  EXPECT_FALSE(db_->select(unbound, r));
  EXPECT_EQ(db_->last_error().message, "the parameter :K has no value");
}

TEST_P(Db_Test, ListsTablesAndViews) {
  const std::string t = create("LIST_T", "(K INTEGER)");
  const std::string v = create("LIST_V", "SELECT K FROM " + t, true);
  std::vector<std::string> names;
  ASSERT_TRUE(db_->table_names(names)) << db_->last_error().message;
  std::vector<std::string> mine;
  // The MariaDB database is shared with other tests, so only names that start with this test's
  // prefix are kept. rfind(prefix_, 0) looks at position 0 alone.
  for (const std::string& n : names)
    if (Upper_Text(n).rfind(prefix_, 0) == 0) mine.push_back(Upper_Text(n));
  // The names are kept in the order they were listed, so this also checks that LIST_T comes before
  // LIST_V and that views are listed along with tables.
  EXPECT_EQ(mine, (std::vector<std::string>{t, v}));
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
}

TEST_P(Db_Test, LocatesAndBookmarksFetchedRows) {
  const std::string t = create("NAV", "(ID INTEGER, NAME VARCHAR(10))");
  Sql_Statement insert("INSERT INTO " + t + " VALUES (:ID, :NAME)");
  for (const char* name : {"ALI", "ALIA", "BADR"}) {
    // The ID is the length of the name: 3 for ALI, 4 for both ALIA and BADR.
    insert.bind_text("ID", std::to_string(std::string(name).size()));
    insert.bind_text("NAME", name);
    ASSERT_TRUE(db_->execute(insert));
  }
  Db_Result r;
  ASSERT_TRUE(db_->select(Sql_Statement("SELECT ID, NAME FROM " + t + " ORDER BY NAME"), r));
  EXPECT_EQ(r.record_count(), 3);
  EXPECT_TRUE(r.bof());
  EXPECT_EQ(r.value("NAME").text, "ALI");
  // The last argument allows a match on the beginning of the value, so "BA" finds BADR, the third
  // row.
  ASSERT_TRUE(r.locate({"NAME"}, {"BA"}, true));
  const Db_Bookmark mark = r.bookmark();
  r.first();
  EXPECT_TRUE(r.go_to(mark));
  // ALIA has the ID 4 too, so this alone does not prove the row. The step below does: only from
  // BADR, the last row, does next() reach the end.
  EXPECT_EQ(r.value("ID").text, "4");
  r.next();
  EXPECT_TRUE(r.eof());
}

TEST_P(Db_Test, FailedConnectionsSaySoWithoutThePassword) {
  Connect_Params bad = params_;
  if (GetParam() == Engine::sqlite) {
    // SQLite creates a missing file but not a missing folder, so this path cannot be opened.
    bad.database = (dir_ / "no_such_folder" / "x.db").string();
  } else {
    // Everything else stays correct, so the server turns the login down; its message must not
    // repeat this text.
    bad.password = "Secret-Wrong-Pw";
  }
  auto db = make_db_connection(bad);
  EXPECT_FALSE(db->open());
  EXPECT_FALSE(db->is_open());
  EXPECT_EQ(db->last_error().kind, Db_Error_Kind::connection);
  EXPECT_FALSE(db->last_error().message.empty());
  EXPECT_EQ(db->last_error().message.find("Secret-Wrong-Pw"), std::string::npos);

  if (GetParam() == Engine::sqlite) {
    const auto junk = dir_ / "junk.db";
    // The temporary stream is destroyed at the end of the statement, so the text is written and
    // the file closed before it is opened as a database.
    std::ofstream(junk) << "this is not a database file, only some text to fill its header.";
    bad.database = junk.string();
    auto not_db = make_db_connection(bad);
    // SQLite does not read a file's header when it opens it, only at the first access. The
    // connection therefore has to touch the file within open() to report the failure here.
    EXPECT_FALSE(not_db->open());
    EXPECT_EQ(not_db->last_error().kind, Db_Error_Kind::connection);
  }
}

// A connection keeps the statements it prepared and runs a text again with
// new values; a kept statement follows schema changes made on the same or
// another connection, survives a failure, and is let go of at close.
TEST_P(Db_Test, StatementsRunAgainWithNewValuesAndFollowSchemaChanges) {
  const std::string t = create("KEPT", "(K INTEGER PRIMARY KEY, V VARCHAR(10))");
  auto other = make_db_connection(params_);
  ASSERT_TRUE(other->open()) << other->last_error().message;
  Sql_Statement insert("INSERT INTO " + t + " (K, V) VALUES (:K, :V)");
  // Runs the one insert text with new values and returns whether it succeeded. The row count must
  // be 0 after a failure, not the 1 left by the insert before.
  auto put = [&](int k, const std::string& v) {
    insert.bind_text("K", std::to_string(k));
    insert.bind_text("V", v);
    const bool ok = db_->execute(insert);
    EXPECT_EQ(db_->rows_affected(), ok ? 1 : 0) << k;
    return ok;
  };
  // SELECT * makes the kept statement depend on the table's columns, so a stale one would show in
  // the number or order of the values.
  const std::string by_key = "SELECT * FROM " + t + " WHERE K = 1";

  EXPECT_TRUE(put(1, "one"));
  EXPECT_TRUE(put(2, "\xC7\xE1"));
  EXPECT_FALSE(put(2, "again")) << "a duplicate key";
  EXPECT_TRUE(db_->last_error().refused()) << db_->last_error().message;
  EXPECT_TRUE(put(3, "three")) << "the text runs again after a failure: " << db_->last_error().message;
  EXPECT_EQ(rows_of("SELECT K, V FROM " + t + " ORDER BY K"),
            (std::vector<std::string>{"1|one", "2|\xC7\xE1", "3|three"}));
  EXPECT_EQ(rows_of(by_key), std::vector<std::string>{"1|one"});

  // Columns added on this connection and on another one.
  run("ALTER TABLE " + t + " ADD W VARCHAR(5)");
  // The select ran before with two columns; the same text must now give three, with null in the
  // new one.
  EXPECT_EQ(rows_of(by_key), std::vector<std::string>{"1|one|<null>"});
  run("ALTER TABLE " + t + " ADD X VARCHAR(5)", other.get());
  EXPECT_EQ(rows_of(by_key), std::vector<std::string>{"1|one|<null>|<null>"});
  EXPECT_TRUE(put(4, "four")) << db_->last_error().message;

  // The table made anew by another connection, with other columns.
  run("DROP TABLE " + t, other.get());
  // The new table has its columns in another order and no primary key. The insert names its
  // columns and still fits, while SELECT * must now read Y, V, K.
  run("CREATE TABLE " + t + " (Y VARCHAR(5), V VARCHAR(10), K INTEGER)", other.get());
  EXPECT_TRUE(put(1, "new")) << db_->last_error().message;
  EXPECT_EQ(rows_of(by_key), std::vector<std::string>{"<null>|new|1"});

  // Closed and opened again; then more texts than a connection keeps, and
  // the first of them again.
  db_->close();
  ASSERT_TRUE(db_->open()) << db_->last_error().message;
  EXPECT_TRUE(put(5, "five")) << db_->last_error().message;
  // Writes the values into the text, so these are 80 different statements, K from 10 to 89. They
  // are meant to push the insert used by put() out of the kept ones before it runs again.
  for (int k = 10; k < 90; ++k)
    run("INSERT INTO " + t + " (K, V) VALUES (" + std::to_string(k) + ", 'v" + std::to_string(k) + "')");
  EXPECT_TRUE(put(6, "six")) << db_->last_error().message;
  // The new table holds the rows 1, 5 and 6 from put() and the 80 from the loop, 83 in all.
  EXPECT_EQ(rows_of("SELECT COUNT(*) FROM " + t), std::vector<std::string>{"83"});
  EXPECT_EQ(rows_of("SELECT V FROM " + t + " WHERE K IN (5, 6, 89) ORDER BY K"),
            (std::vector<std::string>{"five", "six", "v89"}));
}

// SQLite only: a deferred foreign key makes COMMIT itself fail.
TEST(Db_Sqlite_Connection, FailedCommitRollsBackAndSaysWhy) {
  const std::filesystem::path dir = make_temp_dir();
  ASSERT_FALSE(dir.empty());
  {
    // The inner block destroys the connection before the folder is removed. The values are driver,
    // host, port, database, user and password, in that order.
    auto db = make_db_connection(Connect_Params{"SQLITE", "", 0, (dir / "fk.db").string(), "", ""});
    ASSERT_TRUE(db->open());
    for (const char* sql :
         {"PRAGMA foreign_keys = ON", "CREATE TABLE P (K INTEGER PRIMARY KEY)",
          "CREATE TABLE C (K INTEGER REFERENCES P (K) DEFERRABLE INITIALLY DEFERRED)"})
      ASSERT_TRUE(db->execute(Sql_Statement(sql))) << sql;
    ASSERT_TRUE(db->begin());
    // P has no row 7, but the deferred check lets the insert through and leaves the violation to
    // be found at commit.
    ASSERT_TRUE(db->execute(Sql_Statement("INSERT INTO C VALUES (7)")));
    EXPECT_FALSE(db->commit());
    EXPECT_TRUE(db->last_error().refused()) << db->last_error().message;
    // SQLite keeps the transaction open when a deferred key makes COMMIT fail. The connection has
    // to roll it back itself, and the count of 0 below shows that it did.
    EXPECT_FALSE(db->in_transaction());
    Db_Result r;
    ASSERT_TRUE(db->select(Sql_Statement("SELECT COUNT(*) FROM C"), r));
    EXPECT_EQ(r.value(0).text, "0");
  }
  std::filesystem::remove_all(dir);
}

// SQLite only: the kind and size of a column come from its declared type;
// "TEXT" with a length (as the schema writes sized text columns) is text,
// TEXT without one is memo.
TEST(Db_Sqlite_Connection, DeclaredTypesGiveKindAndSize) {
  const std::filesystem::path dir = make_temp_dir();
  ASSERT_FALSE(dir.empty());
  {
    auto db = make_db_connection(Connect_Params{"SQLITE", "", 0, (dir / "kinds.db").string(), "", ""});
    ASSERT_TRUE(db->open());
    // Column, declared type, expected kind and size.
    struct Case { const char* column; const char* declared; Column_Kind kind; int size; };
    const Case cases[] = {
        {"T_SIZED", "TEXT(40)", Column_Kind::text, 40},
        {"T_LOWER", "text(7)", Column_Kind::text, 7},
        {"T_PLAIN", "TEXT", Column_Kind::memo, 0},
        {"T_LONG", "LONGTEXT", Column_Kind::memo, 0},
        {"T_CLOB", "CLOB", Column_Kind::memo, 0},
        {"T_VARCHAR", "VARCHAR(30)", Column_Kind::text, 30},
        {"T_CHAR", "CHAR(2)", Column_Kind::text, 2},
        {"T_REAL", "REAL", Column_Kind::floating, 0},
    };
    std::string columns;
    // Builds "T_SIZED TEXT(40), T_LOWER text(7), ..." in the order of cases, which the checks by
    // index below rely on.
    for (const Case& c : cases) columns += std::string(columns.empty() ? "" : ", ") + c.column + " " + c.declared;
    ASSERT_TRUE(db->execute(Sql_Statement("CREATE TABLE KINDS (" + columns + ")"))) << db->last_error().message;
    Db_Result r;
    // The table has no rows, so kind and size have to come from the column descriptions alone.
    ASSERT_TRUE(db->select(Sql_Statement("SELECT * FROM KINDS"), r)) << db->last_error().message;
    ASSERT_EQ(r.columns().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      EXPECT_EQ(r.columns()[i].kind, cases[i].kind) << cases[i].declared;
      EXPECT_EQ(r.columns()[i].size, cases[i].size) << cases[i].declared;
    }
  }
  std::filesystem::remove_all(dir);
}

TEST_P(Db_Test, TheStatementTraceKeepsWhatRanInOrderOnTheConnectionsItWatches) {
  const std::string t = create("TRACED", "(K INTEGER, V VARCHAR(10))");
  auto other = make_db_connection(params_);
  ASSERT_TRUE(other->open()) << other->last_error().message;
  std::vector<std::string> all;
  {
    // Both traces are armed at once, and the inner one takes over. This one must stay empty,
    // although it names no connection.
    const Db_Statement_Trace everything;
    const Db_Statement_Trace mine(db_.get());  // the last armed counts
    Sql_Statement insert("INSERT INTO " + t + " (K, V) VALUES (:K, :V)");
    insert.bind_text("K", "1");
    insert.bind_text("V", "x");
    EXPECT_TRUE(db_->execute(insert));
    Db_Result r;
    // Runs on the connection that mine does not watch, so it must not appear in its list.
    EXPECT_TRUE(other->select(Sql_Statement("SELECT K FROM " + t), r));
    EXPECT_TRUE(db_->select_lazy(Sql_Statement("SELECT V FROM " + t + " WHERE K = 1"), r));
    // Refused before the engine: not traced.
    EXPECT_FALSE(db_->execute(Sql_Statement("SELECT :NOT_BOUND")));
    {
      // The plan makes the prepare fail, so the DELETE never runs and must not be traced. Its own
      // block ends the plan before the checks that follow.
      const Db_Fault_Plan refuse(Db_Fault_Point::prepare, 1);
      EXPECT_FALSE(db_->execute(Sql_Statement("DELETE FROM " + t)));
    }
    // The trace holds the text with its parameter names, not the bound values, and includes the
    // lazy select as well.
    EXPECT_EQ(mine.statements(),
              (std::vector<std::string>{"INSERT INTO " + t + " (K, V) VALUES (:K, :V)",
                                        "SELECT V FROM " + t + " WHERE K = 1"}));
    // Copied out here because the trace ends with this block.
    all = everything.statements();
  }
  EXPECT_TRUE(all.empty());  // only the last trace armed kept them
  Db_Result r;
  EXPECT_TRUE(db_->select(Sql_Statement("SELECT K FROM " + t), r));  // no trace armed: nothing kept
}

TEST(Db_Null_Connection, OtherDriversRefuseEverythingWithNoConnection) {
  // The lower-case "sqlite" is among the unknown drivers: names are compared with their letter
  // case, and only the exact "SQLITE" gives that engine.
  for (const char* driver : {"ORACLE", "MSSQL", "", "sqlite"}) {
    auto db = make_db_connection(Connect_Params{driver, "h", 1, "d", "u", "p"});
    // make_db_connection still returns an object for an unknown driver, so callers need no null
    // check: open, select, begin and table_names fail on it, and the error says there is no
    // driver.
    EXPECT_FALSE(db->open()) << driver;
    EXPECT_EQ(db->last_error().kind, Db_Error_Kind::no_driver) << driver;
    EXPECT_EQ(db->last_error().message, "no connection") << driver;
    Db_Result r;
    EXPECT_FALSE(db->select(Sql_Statement("SELECT 1"), r));
    EXPECT_EQ(db->last_error().message, "no connection");
    EXPECT_FALSE(db->begin());
    std::vector<std::string> names;
    EXPECT_FALSE(db->table_names(names));
    EXPECT_EQ(db->last_error().kind, Db_Error_Kind::no_driver);
    EXPECT_FALSE(db->is_open());
  }
}

}  // namespace
}  // namespace vdo
