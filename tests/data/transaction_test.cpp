// Transactions on both engines: nested session saves that commit once at
// depth 0 and roll back everything when the session's error number is set,
// a failed start that leaves no transaction behind, a connection that joins a
// running transaction when it opens, and commit and rollback outside a
// transaction. Rows are counted through a connection of another session,
// which never shares the saving session's driver connection.
#include "data/transactions.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "data/db_info.h"
#include "db_info_fixture.h"

namespace vdo {
namespace {

using testing_db::Engine;
using testing_db::Engine_Test;

class Transaction_Test : public Engine_Test {
 protected:
  void SetUp() override {
    Engine_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    table_ = create_table("TX", "(K INTEGER)");
    reader_ = make_info("S2", record_);
    ASSERT_EQ(reader_->Open_DB(), 0);
  }

  // The session's error log entries whose detail line is the text.
  int logged(const std::string& session_id, const std::string& detail) {
    int n = 0;
    for (const std::string& line : log_lines(session_id)) n += line == detail;
    return n;
  }

  void insert(O_DB_Info& info, int k) {
    EXPECT_TRUE(run(info, "INSERT INTO " + table_ + " VALUES (" + std::to_string(k) + ")"))
        << info.connection()->last_error().message;
  }

  std::string table_;
  std::unique_ptr<O_DB_Info> reader_;
};

INSTANTIATE_TEST_SUITE_P(Engines, Transaction_Test, ::testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_db::engine_name);

TEST_P(Transaction_Test, NestedSavesCommitOnceAtDepthZeroAndAnErrorRollsAllBack) {
  // Where the error number is set (0: nowhere); what the inner and the outer
  // end return; the rows left.
  struct Case {
    const char* name;
    int error_before_inner;
    int error_inside_inner;
    int inner_end;
    int outer_end;
    int rows;
  };
  const std::vector<Case> cases = {
      {"no error: committed at depth 0", 0, 0, 0, 0, 2},
      {"error set inside the inner save", 0, -1225, -1225, -1225, 0},
      {"error of the outer save survives the inner start", -1225, 0, -1225, -1225, 0},
  };
  // The system and a module connection with equal records share one driver
  // connection: one transaction, ended once.
  auto sys = make_info("S1", record_, SYS_DB_TYPE);
  auto data = make_info("S1", record_, DATA_DB_TYPE);
  session("S1").connections = {sys.get(), data.get()};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(run(*reader_, "DELETE FROM " + table_));
    ASSERT_EQ(Start_Session_Trans("S1"), 0);
    EXPECT_TRUE(sys->In_Transaction());
    EXPECT_TRUE(data->In_Transaction());
    EXPECT_EQ(sys->DB_FDAC(), data->DB_FDAC());
    insert(*data, 1);
    if (c.error_before_inner != 0) Set_Session_Error_No("S1", c.error_before_inner);

    ASSERT_EQ(Start_Session_Trans("S1"), 0);
    EXPECT_EQ(Session_In_Transaction("S1"), 2);
    insert(*sys, 2);
    if (c.error_inside_inner != 0) Set_Session_Error_No("S1", c.error_inside_inner);
    EXPECT_EQ(End_Session_Trans("S1"), c.inner_end);
    EXPECT_EQ(Session_In_Transaction("S1"), 1);
    EXPECT_TRUE(data->In_Transaction()) << "the inner end commits nothing";

    EXPECT_EQ(End_Session_Trans("S1"), c.outer_end);
    EXPECT_EQ(Session_In_Transaction("S1"), 0);
    EXPECT_EQ(Get_Session_Error_No("S1"), 0);
    EXPECT_FALSE(data->In_Transaction());
    EXPECT_TRUE(data->Connected()) << "reopened after the end";
    EXPECT_EQ(count_rows(*reader_, table_), c.rows);
  }
  EXPECT_TRUE(log_lines("S1").empty()) << "nothing to log";
}

// An outermost start whose second connection cannot begin: the first one
// rolls back and the depth is 0 again, so nothing is left running whether
// or not the caller ends it; the error number holds the failure (every
// statement of the session is refused) until the end or the next start.
TEST_P(Transaction_Test, AFailedStartLeavesNoTransactionAndTheErrorNumberForItsCaller) {
  auto sys = make_info("S1", record_, SYS_DB_TYPE);
  auto refused = make_info("S1", refused_record(), DATA_DB_TYPE);
  session("S1").connections = {sys.get(), refused.get()};
  EXPECT_EQ(Start_Session_Trans("S1"), -1051);
  EXPECT_EQ(Get_Session_Error_No("S1"), -1051);
  EXPECT_EQ(logged("S1", "start trans. for closed db "), 1);
  EXPECT_EQ(Session_In_Transaction("S1"), 0);
  EXPECT_FALSE(sys->In_Transaction());
  EXPECT_EQ(End_Session_Trans("S1"), -1051);
  EXPECT_EQ(Session_In_Transaction("S1"), 0);
  EXPECT_EQ(Get_Session_Error_No("S1"), 0);

  // The next start of the session, on the connection that could begin,
  // saves as usual.
  session("S1").connections = {sys.get()};
  ASSERT_EQ(Start_Session_Trans("S1"), 0);
  insert(*sys, 1);
  EXPECT_EQ(End_Session_Trans("S1"), 0);
  EXPECT_EQ(count_rows(*reader_, table_), 1);

  // Outside a session transaction a failed start leaves the error number
  // alone: nothing is running that could roll back.
  EXPECT_EQ(refused->Start_Transaction(), -1051);
  EXPECT_EQ(Get_Session_Error_No("S1"), 0);
}

TEST_P(Transaction_Test, AConnectionOpenedInsideASessionTransactionJoinsIt) {
  ASSERT_EQ(Start_Session_Trans("S1"), 0);
  auto late = make_info("S1", record_);
  ASSERT_EQ(late->Open_DB(), 0);
  EXPECT_TRUE(late->In_Transaction()) << "before its first statement";
  session("S1").connections = {late.get()};
  insert(*late, 1);
  EXPECT_EQ(End_Session_Trans("S1"), 0);
  EXPECT_FALSE(late->In_Transaction());
  EXPECT_EQ(count_rows(*reader_, table_), 1);
}

TEST_P(Transaction_Test, CommitAndRollbackOutsideATransaction) {
  // Operation, DB type, whether the object was opened; status; detail line
  // logged (empty: nothing logged).
  enum class Op { commit, rollback, end };
  struct Case {
    const char* name;
    Op op;
    T_DB_TYPE type;
    bool open;
    int rc;
    std::string detail;
  };
  const std::vector<Case> cases = {
      {"commit on a module database", Op::commit, DATA_DB_TYPE, true, -1052, "commit not in trans. db "},
      {"commit on the system database", Op::commit, SYS_DB_TYPE, true, -1052, ""},
      {"rollback on a module database", Op::rollback, DATA_DB_TYPE, true, -1054, "rollback not in trans. db "},
      {"rollback on the system database", Op::rollback, SYS_DB_TYPE, true, -1054, ""},
      {"end without a transaction", Op::end, DATA_DB_TYPE, true, 0, ""},
      {"commit never opened", Op::commit, SYS_DB_TYPE, false, -1055, "commit for non exist db "},
      {"rollback never opened", Op::rollback, SYS_DB_TYPE, false, -1055, "rollback for non exist db "},
      {"end never opened", Op::end, DATA_DB_TYPE, false, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(session("S1").path + "ERRLog.Log");
    auto a = make_info("S1", record_, c.type);
    if (c.open) {
      ASSERT_EQ(a->Open_DB(), 0);
    }
    const int rc = c.op == Op::commit ? a->Commit_DB() : c.op == Op::rollback ? a->Rollback_DB() : a->end_Transaction();
    EXPECT_EQ(rc, c.rc);
    const TStringList lines = log_lines("S1");
    if (c.detail.empty()) {
      EXPECT_TRUE(lines.empty());
    } else {
      ASSERT_EQ(lines.size(), 5u);
      EXPECT_EQ(lines[3], c.detail);
    }
  }
}

TEST_P(Transaction_Test, AStartedTransactionCommitsAndRollsBack) {
  auto a = make_info("S1", record_);
  for (bool commit : {false, true}) {
    SCOPED_TRACE(commit ? "commit" : "rollback");
    EXPECT_EQ(a->Start_Transaction(), 0);
    EXPECT_EQ(a->Start_Transaction(), 0) << "never nests";
    insert(*a, 1);
    EXPECT_EQ(commit ? a->Commit_DB() : a->Rollback_DB(), 0);
    EXPECT_FALSE(a->In_Transaction());
    EXPECT_TRUE(a->Connected());
    EXPECT_EQ(count_rows(*reader_, table_), commit ? 1 : 0);
  }
}

// A refresh ends what a close ends (MariaDB connects again; SQLite renews
// its handle in place): an open transaction is rolled back, and the
// connection stays open and writes again, its kept statements included.
TEST_P(Transaction_Test, ARefreshRollsBackAndTheConnectionWritesOn) {
  auto a = make_info("S1", record_);
  ASSERT_EQ(a->Start_Transaction(), 0);
  insert(*a, 1);
  EXPECT_EQ(a->refresh_DB(), 0);
  EXPECT_FALSE(a->In_Transaction());
  EXPECT_TRUE(a->Connected());
  EXPECT_EQ(count_rows(*reader_, table_), 0);
  EXPECT_EQ(a->Commit_DB(), -1052) << "nothing left to commit";
  insert(*a, 1);
  EXPECT_EQ(count_rows(*reader_, table_), 1);
}

// The engine ends a transaction by itself: MariaDB commits it at a schema
// statement (as it rolls it back at a deadlock, or loses it with the
// connection); on SQLite a COMMIT run on the driver connection stands in for
// it. Found when the next statement joins the session's transaction or when
// the session ends, the loss fails the save, and what followed is rolled
// back instead of being written outside any transaction.
TEST_P(Transaction_Test, ATransactionTheEngineEndedFailsTheSave) {
  int ddl_tables = 0;
  auto end_behind_the_back = [&](O_DB_Info& info) {
    if (mariadb()) {
      const std::string ddl_table = prefix_ + "TX_DDL" + std::to_string(++ddl_tables);
      tables_.push_back(ddl_table);
      EXPECT_TRUE(run(info, "CREATE TABLE " + ddl_table + " (K INTEGER)"));
    } else {
      EXPECT_TRUE(info.connection()->execute(Sql_Statement("COMMIT")));
    }
    EXPECT_TRUE(info.Transaction_Lost());
  };
  auto sys = make_info("S1", record_, SYS_DB_TYPE);
  auto data = make_info("S1", record_, DATA_DB_TYPE);
  session("S1").connections = {sys.get(), data.get()};

  {
    SCOPED_TRACE("found by the next statement");
    ASSERT_EQ(Start_Session_Trans("S1"), 0);
    insert(*data, 1);
    end_behind_the_back(*data);
    insert(*data, 2);  // joins a new transaction, which the end rolls back
    EXPECT_EQ(Get_Session_Error_No("S1"), -1052);
    EXPECT_TRUE(data->In_Transaction());
    EXPECT_EQ(End_Session_Trans("S1"), -1052);
    EXPECT_EQ(count_rows(*reader_, table_), 1) << "the row before the loss was committed by the engine";
    EXPECT_EQ(logged("S1", "transaction ended by the database before its end: its changes may be committed or lost "),
              1);
  }
  ASSERT_TRUE(run(*reader_, "DELETE FROM " + table_));
  std::filesystem::remove(session("S1").path + "ERRLog.Log");
  {
    SCOPED_TRACE("found at the end");
    ASSERT_EQ(Start_Session_Trans("S1"), 0);
    insert(*sys, 1);
    end_behind_the_back(*sys);
    EXPECT_EQ(End_Session_Trans("S1"), -1052);
    EXPECT_EQ(Get_Session_Error_No("S1"), 0);
    EXPECT_FALSE(data->Transaction_Lost());
    EXPECT_EQ(logged("S1", "transaction ended by the database before its end: its changes may be committed or lost "),
              1);
  }
  {
    SCOPED_TRACE("the next save is sound again");
    ASSERT_EQ(Start_Session_Trans("S1"), 0);
    insert(*data, 3);
    EXPECT_EQ(End_Session_Trans("S1"), 0);
    EXPECT_EQ(count_rows(*reader_, table_), 2);
  }
}

// Tasks left for after the outermost commit: they run once, in order, after
// the commit (the rows already visible to another session), not at a nested
// end, and never after a rollback; outside a transaction a task runs at once.
TEST_P(Transaction_Test, TasksLeftForTheCommitRunAfterItAndNeverAfterARollback) {
  auto data = make_info("S1", record_, DATA_DB_TYPE);
  session("S1").connections = {data.get()};
  std::vector<std::string> ran;
  const auto task = [&](const std::string& name) {
    return [&, name] {
      EXPECT_EQ(Session_In_Transaction("S1"), 0) << name;
      ran.push_back(name + ":" + std::to_string(count_rows(*reader_, table_)));
    };
  };
  struct Case {
    const char* name;
    int error;  // set before the outer end (0: none)
    std::vector<std::string> ran;
  };
  const std::vector<Case> cases = {
      {"committed: both tasks, in order, after the commit", 0, {"outer:1", "inner:1"}},
      {"rolled back: none", -1225, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ran.clear();
    ASSERT_TRUE(run(*reader_, "DELETE FROM " + table_));
    ASSERT_EQ(Start_Session_Trans("S1"), 0);
    insert(*data, 1);
    After_Session_Commit("S1", task("outer"));
    ASSERT_EQ(Start_Session_Trans("S1"), 0);
    After_Session_Commit("S1", task("inner"));
    End_Session_Trans("S1");
    EXPECT_TRUE(ran.empty()) << "a nested end runs nothing";
    if (c.error != 0) Set_Session_Error_No("S1", c.error);
    End_Session_Trans("S1");
    EXPECT_EQ(ran, c.ran);
  }
  ran.clear();
  After_Session_Commit("S1", task("alone"));
  EXPECT_EQ(ran, std::vector<std::string>{"alone:0"}) << "outside a transaction: at once";
  // A rolled-back transaction's tasks do not reach the next one.
  ran.clear();
  ASSERT_EQ(Start_Session_Trans("S1"), 0);
  EXPECT_EQ(End_Session_Trans("S1"), 0);
  EXPECT_TRUE(ran.empty());
}

// SQLite only: a deferred foreign key makes the commit itself fail.
class Transaction_Sqlite_Test : public Transaction_Test {};

INSTANTIATE_TEST_SUITE_P(Engines, Transaction_Sqlite_Test, ::testing::Values(Engine::sqlite),
                         testing_db::engine_name);

TEST_P(Transaction_Sqlite_Test, AFailedCommitStillReopensAndSaysSo) {
  create_table("P", "(K INTEGER PRIMARY KEY)");
  const std::string child = create_table("C", "(K INTEGER REFERENCES " + prefix_ + "P (K) DEFERRABLE INITIALLY DEFERRED)");
  auto a = make_info("S1", record_);
  ASSERT_TRUE(run(*a, "PRAGMA foreign_keys = ON"));
  ASSERT_EQ(a->Start_Transaction(), 0);
  ASSERT_TRUE(run(*a, "INSERT INTO " + child + " VALUES (7)"));
  EXPECT_EQ(a->Commit_DB(), -1052);
  EXPECT_TRUE(a->Connected());
  EXPECT_FALSE(a->In_Transaction());
  EXPECT_EQ(count_rows(*a, child), 0);
  const TStringList lines = log_lines("S1");
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[2].rfind("commit Db error : Driver =<SQLITE>", 0), 0u) << lines[2];
}

// SQLite: two records of one session that reach one file by different
// paths, users and servers share its driver connection, so a save writing
// through both is one transaction and never waits for its own lock.
TEST_P(Transaction_Sqlite_Test, RecordsOfOneFileShareOneTransaction) {
  T_DB_Data other = record_;
  const std::filesystem::path file = record_.Sql_DB_Name;
  std::filesystem::create_directory(dir_ / "sub");
  other.Sql_DB_Name = (file.parent_path() / "sub" / ".." / file.filename()).string();
  other.User_Name = "another";
  other.Password = "";
  other.Server_Name = "somewhere";
  auto sys = make_info("S1", record_, SYS_DB_TYPE);
  auto data = make_info("S1", other, DATA_DB_TYPE);
  session("S1").connections = {sys.get(), data.get()};
  ASSERT_EQ(Start_Session_Trans("S1"), 0);
  EXPECT_EQ(sys->DB_FDAC(), data->DB_FDAC());
  insert(*sys, 1);
  insert(*data, 2);
  EXPECT_EQ(End_Session_Trans("S1"), 0);
  EXPECT_EQ(count_rows(*reader_, table_), 2);
}

// SQLite: a connection whose transaction the engine ended makes the whole
// save roll back, also on the connections ended before it.
TEST_P(Transaction_Sqlite_Test, ALossFoundAtTheEndRollsTheOtherConnectionsBack) {
  T_DB_Data second = record_;
  second.Sql_DB_Name = (dir_ / "second.db").string();
  auto sys = make_info("S1", record_, SYS_DB_TYPE);
  auto data = make_info("S1", second, DATA_DB_TYPE);
  ASSERT_TRUE(run(*data, "CREATE TABLE " + table_ + " (K INTEGER)"));
  session("S1").connections = {sys.get(), data.get()};
  ASSERT_EQ(Start_Session_Trans("S1"), 0);
  ASSERT_NE(sys->DB_FDAC(), data->DB_FDAC());
  insert(*sys, 1);
  insert(*data, 2);
  EXPECT_TRUE(data->connection()->execute(Sql_Statement("ROLLBACK")));
  EXPECT_EQ(End_Session_Trans("S1"), -1052);
  EXPECT_EQ(count_rows(*reader_, table_), 0) << "the first connection rolled back too";
}

}  // namespace
}  // namespace vdo
