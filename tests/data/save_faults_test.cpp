// A save whose database call fails on the way: the commit refused, a
// statement failing after it ran, the connection lost between two
// statements or at the commit. Each is made to happen on purpose through the
// connection's fault plan; the save must report the failure and leave no row
// (read back through a connection of its own), and the next save must work.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/db/faults.h"
#include "data/statements.h"
#include "data/transactions.h"
#include "statements_fixture.h"

namespace vdo {
namespace {

using testing_builders::Builder_Test;
using testing_builders::Engine;

// The sessions under test read uncommitted rows; the test's own connection
// reads only committed ones, because the server rolls back a dropped or
// killed connection's work on its own time, after the client has gone.
class Committed_Reads_Test : public Builder_Test {
 protected:
  void SetUp() override {
    Builder_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    if (mariadb()) run_setup("SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED");
  }
};

class Save_Faults_Test : public Committed_Reads_Test {};

INSTANTIATE_TEST_SUITE_P(Engines, Save_Faults_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_builders::engine_name);

TEST_P(Save_Faults_Test, AFailedCallFailsTheSaveAndLeavesNoRow) {
  const O_Table_Info* table = make_table("SV", {Text_Col("CODE", 20), Text_Col("NAME", 60)}, {"CODE"});
  const std::string name = table->Name();
  const std::string count = "SELECT COUNT(*) FROM " + physical(table);
  Db_Connection* session_db = db_->connection();
  ASSERT_NE(session_db, nullptr);

  auto insert = [&](const std::string& code) {
    O_Flds rec;
    rec.Add_Text_Fld("CODE", code);
    rec.Add_Text_Fld("NAME", "saved");
    return Insert_Table_Flds(kSession, name, rec);
  };

  struct Case {
    const char* what;
    Db_Fault_Point point;
    Db_Fault_Effect effect;
  };
  // Each plan is armed after the save's first insert and hits the next call
  // at its point on the session's connection.
  const std::vector<Case> cases = {
      {"commit refused", Db_Fault_Point::commit, Db_Fault_Effect::fail},
      {"connection lost at the commit", Db_Fault_Point::commit, Db_Fault_Effect::drop},
      {"second statement refused before it runs", Db_Fault_Point::prepare, Db_Fault_Effect::fail},
      {"second statement fails after it ran", Db_Fault_Point::step, Db_Fault_Effect::fail},
      {"connection lost between the two statements", Db_Fault_Point::prepare, Db_Fault_Effect::drop},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Start_Session_Trans(kSession), 0) << c.what;
    ASSERT_EQ(insert("A"), 0) << c.what;
    int end = 0;
    {
      Db_Fault_Plan plan(c.point, 1, c.effect, session_db);
      const int second = insert("B");
      if (c.point != Db_Fault_Point::commit) {
        EXPECT_NE(second, 0) << c.what;
      }
      end = End_Session_Trans(kSession);
      EXPECT_TRUE(plan.hit()) << c.what;
    }
    EXPECT_LT(end, 0) << c.what << ": the save reports the failure";
    EXPECT_EQ(count_of(count), 0) << c.what << ": no row is left";
    EXPECT_EQ(services_.depth, 0) << c.what;
    services_.error_no = 0;

    // The connection serves the next save.
    ASSERT_EQ(Start_Session_Trans(kSession), 0) << c.what;
    ASSERT_EQ(insert("C"), 0) << c.what;
    ASSERT_EQ(End_Session_Trans(kSession), 0) << c.what;
    EXPECT_EQ(count_of(count), 1) << c.what;
    run_setup("DELETE FROM " + physical(table));
  }
}

// The server closes the session's connection (a KILL from another client
// stands in for a restart, a network drop or the idle timeout): the save
// running then fails and leaves no row, and the next save connects again.
class Lost_Connection_Test : public Committed_Reads_Test {};

INSTANTIATE_TEST_SUITE_P(MariaDB, Lost_Connection_Test, testing::Values(Engine::mariadb),
                         testing_builders::engine_name);

TEST_P(Lost_Connection_Test, TheNextSaveConnectsAgain) {
  const O_Table_Info* table = make_table("LC", {Text_Col("CODE", 20)}, {"CODE"});
  const std::string name = table->Name();
  const std::string count = "SELECT COUNT(*) FROM " + physical(table);
  auto insert = [&](const std::string& code) {
    O_Flds rec;
    rec.Add_Text_Fld("CODE", code);
    return Insert_Table_Flds(kSession, name, rec);
  };
  auto kill_session_connection = [&] {
    Db_Connection* db = db_->connection();
    ASSERT_NE(db, nullptr);
    Db_Result id;
    ASSERT_TRUE(db->select(Sql_Statement("SELECT CONNECTION_ID()"), id)) << db->last_error().message;
    run_setup("KILL CONNECTION " + id.value(0).text);
  };

  // Inside a save: the transaction stays failed and is rolled back.
  ASSERT_EQ(Start_Session_Trans(kSession), 0);
  ASSERT_EQ(insert("A"), 0);
  kill_session_connection();
  EXPECT_NE(insert("B"), 0);
  EXPECT_FALSE(db_->Connected()) << "a lost connection counts as closed";
  EXPECT_LT(End_Session_Trans(kSession), 0);
  EXPECT_EQ(count_of(count), 0);
  services_.error_no = 0;

  ASSERT_EQ(Start_Session_Trans(kSession), 0) << "the save after it connects again";
  ASSERT_EQ(insert("C"), 0);
  ASSERT_EQ(End_Session_Trans(kSession), 0);
  EXPECT_EQ(count_of(count), 1);

  // Outside a save: the write that finds the connection lost fails, the
  // next one connects again.
  kill_session_connection();
  EXPECT_NE(insert("D"), 0);
  EXPECT_EQ(insert("E"), 0);
  EXPECT_EQ(count_of(count), 2);
}

// The server rolls a dropped connection's transaction back after the client
// has gone. The session reads uncommitted rows, so when it connects again it
// must first wait for that rollback: else its first read would take the dead
// transaction's rows for stored ones.
TEST_P(Lost_Connection_Test, ConnectingAgainWaitsForTheDeadTransactionsRollback) {
  const O_Table_Info* table = make_table("LW", {Text_Col("CODE", 20)}, {"CODE"});
  const std::string name = table->Name();
  const Sql_Statement count("SELECT COUNT(*) FROM " + physical(table));
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(Start_Session_Trans(kSession), 0);
    O_Flds rec;
    rec.Add_Text_Fld("CODE", "first");
    ASSERT_EQ(Insert_Table_Flds(kSession, name, rec), 0);
    // Enough rows that the server's rollback takes longer than connecting.
    Db_Connection* writer = db_->connection();
    ASSERT_NE(writer, nullptr);
    ASSERT_TRUE(writer->execute(Sql_Statement(
        "INSERT INTO " + physical(table) +
        " (CODE) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000)"
        " SELECT CONCAT(a.i, '-', b.i) FROM n a, n b WHERE b.i <= 20")))
        << writer->last_error().message;
    {
      Db_Fault_Plan plan(Db_Fault_Point::commit, 1, Db_Fault_Effect::drop, db_->connection());
      EXPECT_LT(End_Session_Trans(kSession), 0);
      EXPECT_TRUE(plan.hit());
    }
    services_.error_no = 0;
    ASSERT_EQ(db_->Open_DB(), 0);
    Db_Connection* session_db = db_->connection();
    ASSERT_NE(session_db, nullptr);
    Db_Result seen;
    ASSERT_TRUE(session_db->select(count, seen)) << session_db->last_error().message;
    EXPECT_EQ(seen.value(0).text, "0") << "the session read the dropped transaction's rows";
  }
}

// The plan counts only its own connection's calls and hits only once.
TEST_P(Save_Faults_Test, APlanHitsItsConnectionOnce) {
  const O_Table_Info* table = make_table("PL", {Text_Col("CODE", 20)}, {"CODE"});
  const std::string insert = "INSERT INTO " + physical(table) + " (CODE) VALUES ('X')";
  Db_Connection* session_db = db_->connection();
  ASSERT_NE(session_db, nullptr);

  Db_Fault_Plan plan(Db_Fault_Point::prepare, 2, Db_Fault_Effect::fail, session_db);
  run_setup(insert);
  EXPECT_EQ(plan.seen(), 0) << "another connection's statement";
  EXPECT_TRUE(session_db->execute(Sql_Statement(insert)));
  EXPECT_FALSE(session_db->execute(Sql_Statement(insert)));
  EXPECT_TRUE(session_db->last_error().refused());
  EXPECT_TRUE(plan.hit());
  EXPECT_TRUE(session_db->execute(Sql_Statement(insert)));
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical(table)), 3);
}

}  // namespace
}  // namespace vdo
