// What the tests of a started session on a database share: the session
// subsystem started in a temporary program folder (session_fixture.h), the
// default session's system connection on the engine under test (a
// temporary SQLite file, or the MariaDB test server), a plain connection of
// the test's own to make tables and rows, and a prefix of the test's own for
// the ids its rows carry: the tests of one program share its MariaDB
// database (data/own_test_database.h), so rows whose key holds it are
// deleted afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/globals.h"
#include "data/db/connection.h"
#include "data/db_info.h"
#include "data/schema.h"
#include "data/table_info.h"
#include "data/table_names.h"
#include "data/test_engines.h"
#include "session/session.h"
#include "session_fixture.h"

namespace vdo::testing_session {

using test_engines::Engine;

// A letter and the running test's name hashed into six hex digits (company
// ids hold ten characters).
inline std::string Test_Prefix(const char* letter) {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string full = std::string(test->test_suite_name()) + "." + test->name();
  char hex[16];
  std::snprintf(hex, sizeof hex, "%06X", static_cast<unsigned>(std::hash<std::string>{}(full) & 0xFFFFFFu));
  return std::string(letter) + hex;
}

class Session_Db_Test : public Session_Test, public ::testing::WithParamInterface<Engine> {
 protected:
  void SetUp() override {
    Session_Test::SetUp();
    if (HasFatalFailure()) return;
    previous_dbe_ = Main_Data().DBE();
    if (GetParam() == Engine::sqlite) {
      record_.Driver_Name = "SQLITE";
      record_.Sql_DB_Name = folder_ + "system.db";
      params_ = Connect_Params{"SQLITE", "", 0, record_.Sql_DB_Name, "", ""};
    } else {
      VDO_SKIP_WITHOUT_MARIADB();
      test_engines::Fill_Mariadb_Record(record_, params_);
    }
    setup_ = make_db_connection(params_);
    ASSERT_TRUE(setup_->open()) << setup_->last_error().message;

    id_ = Default_Session_Id();
    session_ = Default_Session();
    // Read from the data path already: no configuration file is looked for.
    record_.DB_Path = session_->path();
    session_->sys_db_info()->assign_from_db_data(record_);
    prefix_ = Test_Prefix("C");
  }

  void TearDown() override {
    if (setup_ && setup_->is_open()) {
      for (const auto& [table, column] : cleanups_) {
        Sql_Statement del("DELETE FROM " + table + " WHERE " + column + " LIKE :P");
        del.bind_text("P", "%" + prefix_ + "%");
        setup_->execute(del);
      }
    }
    setup_.reset();
    for (const std::string& name : made_)
      if (O_Table_Info* info = Find_Table_Info_By_Name(name)) info->SetTable_Is_Exist(ltNon);
    Session_Test::TearDown();
    Main_Data().Set_DBE(previous_dbe_);
  }

  // Makes or completes the system table from its declaration, with its key
  // and indexes as the program makes them, and forgets what was known of its
  // existence; its rows whose `column` holds the prefix are deleted
  // afterwards. Returns its physical name.
  std::string sys_table(const std::string& name, const std::string& column) {
    O_Table_Info* info = Find_Table_Info_By_Name(name);
    const Table_Schema* schema = Find_Table_Schema(name);
    EXPECT_NE(info, nullptr) << name;
    EXPECT_NE(schema, nullptr) << name;
    if (info == nullptr || schema == nullptr) return "";
    const std::string physical = Build_Absolute_Table_Name(id_, info);
    EXPECT_EQ(Apply_Table_Schema(*setup_, physical, Table_Schema_Columns(*schema), schema->key, nullptr,
                                 schema->unique_key, schema->indexes),
              0)
        << physical;
    info->SetTable_Is_Exist(ltNon);
    if (session_->sys_db_info()->Connected()) session_->sys_db_info()->force_Read_Db_Tables();
    cleanups_.emplace_back(physical, column);
    made_.push_back(name);
    return physical;
  }

  T_DB_Data record_;
  Connect_Params params_;
  std::unique_ptr<Db_Connection> setup_;
  std::string id_;
  o_session* session_ = nullptr;
  std::string prefix_;
  std::vector<std::pair<std::string, std::string>> cleanups_;
  std::vector<std::string> made_;
  T_DBE previous_dbe_ = dbeFDAC;
};

}  // namespace vdo::testing_session
