// Session transactions through the started session subsystem, on both
// engines: a nested save whose failed write rolls every level back while a
// clean one commits; a forced connection that alone begins and ends, the
// error number left to its save; every level closed at once; a listed
// connection without a driver given the system connection's record. Rows
// are written through the statement builders (the session answers company,
// driver, connection, depth and error number) and read back on a plain
// connection of the test's own.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/field_list.h"
#include "core/globals.h"
#include "core/session_info.h"
#include "data/db/connection.h"
#include "data/db_info.h"
#include "data/schema.h"
#include "data/session_connections.h"
#include "data/session_records.h"
#include "data/session_trans.h"
#include "data/statements.h"
#include "data/table_info.h"
#include "data/table_names.h"
#include "data/test_engines.h"
#include "data/transactions.h"
#include "session/captions.h"
#include "session/session.h"
#include "session_fixture.h"

namespace vdo {
namespace {

using test_engines::Engine;

class Session_Trans_Test : public testing_session::Session_Test, public ::testing::WithParamInterface<Engine> {
 protected:
  void SetUp() override {
    Session_Test::SetUp();
    if (HasFatalFailure()) return;
    if (GetParam() == Engine::sqlite) {
      record_.Driver_Name = "SQLITE";
      record_.Sql_DB_Name = folder_ + "session.db";
      params_ = Connect_Params{"SQLITE", "", 0, record_.Sql_DB_Name, "", ""};
    } else {
      VDO_SKIP_WITHOUT_MARIADB();
      test_engines::Fill_Mariadb_Record(record_, params_);
    }
    reader_ = make_db_connection(params_);
    ASSERT_TRUE(reader_->open()) << reader_->last_error().message;

    id_ = Default_Session_Id();
    session_ = Default_Session();
    session_->sys_db_info()->assign_from_db_data(record_);
    ASSERT_EQ(Session_Connections().Get_Session_DB_Info(id_, "00", "000", SYS_DB_TYPE), session_->sys_db_info());

    // A data table of the test's own: processes share the MariaDB database.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08X",
                  static_cast<unsigned>(std::hash<std::string>{}(std::string(test->name())) & 0xFFFFFFFFu));
    entry_ = Create_Table_Info(std::string("ST") + hex);
    entry_->SetModule_Id("DS");
    entry_->SetTable_Id(std::string("ST") + hex);
    entry_->SetDB_Type(DATA_DB_TYPE);
    physical_ = Build_Absolute_Table_Name(id_, entry_);
    reader_->execute(Sql_Statement("DROP TABLE IF EXISTS " + physical_));
    Table_Schema schema{entry_->Name(), {Num_Col("K")}, {}};
    ASSERT_EQ(Apply_Table_Schema(*reader_, physical_, Table_Schema_Columns(schema), {}), 0) << physical_;
  }

  void TearDown() override {
    if (reader_ && reader_->is_open() && !physical_.empty())
      reader_->execute(Sql_Statement("DROP TABLE IF EXISTS " + physical_));
    reader_.reset();
    if (entry_ != nullptr) Free_Table_Info(entry_);
    Session_Test::TearDown();
  }

  int insert(int k, const char* column = "K") {
    O_Flds rec;
    rec.Add_Num_Fld(column, k);
    return Insert_Table_Flds(id_, entry_->Name(), rec);
  }

  // The K values committed, in order, as another connection sees them.
  std::vector<int> committed() {
    Db_Result result;
    EXPECT_TRUE(reader_->select(Sql_Statement("SELECT K FROM " + physical_ + " ORDER BY K"), result))
        << reader_->last_error().message;
    std::vector<int> rows;
    for (result.first(); !result.eof(); result.next()) rows.push_back(std::atoi(result.value(0).text.c_str()));
    return rows;
  }

  // A record the database refuses: a file in a missing folder, a wrong
  // password.
  T_DB_Data refused_record() const {
    T_DB_Data bad = record_;
    if (GetParam() == Engine::mariadb)
      bad.Password = "Wrong-Secret-9";
    else
      bad.Sql_DB_Name = folder_ + "no_such_folder/x.db";
    return bad;
  }

  T_DB_Data record_;
  Connect_Params params_;
  std::unique_ptr<Db_Connection> reader_;
  std::string id_;
  o_session* session_ = nullptr;
  O_Table_Info* entry_ = nullptr;
  std::string physical_;
};

INSTANTIATE_TEST_SUITE_P(Engines, Session_Trans_Test, ::testing::Values(Engine::sqlite, Engine::mariadb),
                         test_engines::engine_name);

TEST_P(Session_Trans_Test, AFailedWriteRollsTheNestedSaveBackAndACleanOneCommits) {
  ASSERT_EQ(Start_Session_Trans(id_), 0);
  EXPECT_EQ(insert(1), 0);
  ASSERT_EQ(Start_Session_Trans(id_), 0);
  const int failed = insert(2, "NO_SUCH_COLUMN");
  ASSERT_NE(failed, 0);
  EXPECT_EQ(Get_Session_Error_No(id_), failed);
  EXPECT_EQ(insert(3), failed) << "no write once the error number is set";

  O_DB_Info* data = Session_Connections().Get_Session_DB_Info(id_, "DS", "001", DATA_DB_TYPE);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(End_Session_Trans(id_), failed);
  EXPECT_EQ(Session_In_Transaction(id_), 1);
  EXPECT_TRUE(data->In_Transaction()) << "nothing ended at depth 1";
  EXPECT_TRUE(session_->sys_db_info()->In_Transaction());

  EXPECT_EQ(End_Session_Trans(id_), failed);
  EXPECT_EQ(Session_In_Transaction(id_), 0);
  EXPECT_EQ(Get_Session_Error_No(id_), 0);
  EXPECT_FALSE(data->In_Transaction());
  EXPECT_EQ(committed(), std::vector<int>{}) << "everything rolled back";

  ASSERT_EQ(Start_Session_Trans(id_), 0);
  EXPECT_EQ(insert(4), 0);
  EXPECT_EQ(End_Session_Trans(id_), 0);
  EXPECT_EQ(committed(), std::vector<int>{4});
}

TEST_P(Session_Trans_Test, AForcedConnectionAloneBeginsAndEndsAndTheErrorNumberStays) {
  // The system connection would refuse to start: the start must not try.
  session_->sys_db_info()->assign_from_db_data(refused_record());
  O_DB_Info forced;
  forced.Setsession_id(id_);
  forced.assign_from_db_data(record_);
  Set_Session_Force_DB_Info(id_, &forced);

  // Whether the save fails; what the end returns; the error number after
  // it; the rows committed after it.
  struct Case {
    const char* name;
    bool fail;
    std::vector<int> rows;
  };
  const std::vector<Case> cases = {{"clean save commits", false, {1}}, {"failed save rolls back", true, {1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Start_Session_Trans(id_), 0);
    EXPECT_EQ(session_->sys_db_info()->DB_FDAC(), nullptr) << "the system connection was not started";
    EXPECT_TRUE(forced.In_Transaction());
    EXPECT_EQ(insert(c.fail ? 2 : 1), 0);
    const int error_no = c.fail ? insert(9, "NO_SUCH_COLUMN") : 0;
    if (c.fail) {
      EXPECT_NE(error_no, 0);
    }
    EXPECT_EQ(End_Session_Trans(id_), error_no);
    EXPECT_EQ(Session_In_Transaction(id_), 0);
    EXPECT_EQ(Get_Session_Error_No(id_), error_no) << "left to the save that forced the connection";
    EXPECT_FALSE(forced.In_Transaction());
    EXPECT_EQ(committed(), c.rows);
  }
  Clear_Session_Force_DB_Info(id_);
  forced.Close_DB();
}

TEST_P(Session_Trans_Test, CloseEndsEveryLevelAndAConnectionWithoutDriverTakesTheSystemRecord) {
  T_DB_Data unnamed;
  unnamed.Sql_DB_Name = "unnamed";
  O_DB_Info* bare = Session_Connections().Get_DB_Info_By_DB_Data(id_, unnamed);
  ASSERT_NE(bare, nullptr);
  for (int level = 1; level <= 3; ++level) ASSERT_EQ(Start_Session_Trans(id_), 0);
  EXPECT_EQ(Session_In_Transaction(id_), 3);
  EXPECT_EQ(bare->Driver_Name(), record_.Driver_Name);
  EXPECT_EQ(bare->SQL_DB_Name(), record_.Sql_DB_Name);
  EXPECT_TRUE(bare->In_Transaction());
  EXPECT_EQ(insert(3), 0);

  EXPECT_EQ(Close_Session_Trans(id_), 0);
  EXPECT_EQ(Session_In_Transaction(id_), 0);
  EXPECT_FALSE(bare->In_Transaction());
  EXPECT_EQ(committed(), std::vector<int>{3});

  // Closing with an error rolls every level back.
  for (int level = 1; level <= 3; ++level) ASSERT_EQ(Start_Session_Trans(id_), 0);
  EXPECT_EQ(insert(4), 0);
  Set_Session_Error_No(id_, -1054);
  EXPECT_EQ(Close_Session_Trans(id_), -1054);
  EXPECT_EQ(Get_Session_Error_No(id_), 0);
  EXPECT_EQ(committed(), std::vector<int>{3});
}

// A session whose system connection has no record reads the connection
// file of its data path when a transaction starts: a file naming SQLITE
// switches to the SQLite engine, whose connections open.
using Session_Config_Test = testing_session::Session_Test;

TEST_F(Session_Config_Test, ATransactionStartReadsTheConnectionFileOfAnEmptySystemConnection) {
  {
    std::ofstream file(folder_ + "orvaneini.cfg", std::ios::binary);
    file << "[MAIN]\r\nDRIVER=SQLITE\r\nDATABASE=" << folder_ << "config.db\r\n";
  }
  const std::string id = Default_Session_Id();
  o_session* session = Default_Session();
  session->sys_db_info()->assign_from_db_data(T_DB_Data{});

  EXPECT_EQ(Start_Session_Trans(id), 0);
  EXPECT_EQ(session->sys_db_info()->Driver_Name(), "SQLITE");
  EXPECT_TRUE(session->sys_db_info()->In_Transaction());
  EXPECT_EQ(End_Session_Trans(id), 0);
  EXPECT_TRUE(std::filesystem::exists(folder_ + "config.db"));
  Main_Data().Set_DBE(dbeFDAC);
}

// The lower layers' caption questions reach the caption store once the
// subsystem is started: the first default registered is what they read.
TEST_F(Session_Config_Test, CaptionQuestionsOfTheLowerLayersReachTheCaptionStore) {
  EXPECT_EQ(Get_Caption_AText("S_TEST_WIRED_CAPTION", "first"), "first");
  EXPECT_EQ(Session_Records().Get_Caption_AText("S_TEST_WIRED_CAPTION", "second"), "first");
}

}  // namespace
}  // namespace vdo
