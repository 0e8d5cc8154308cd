// What the fiscal-period and operation-log tests share: the session "S1" of
// the dictionary fixture (every table on one connection of the engine under
// test), whose company and user carry the test's own prefix, so that rows
// in the system tables the MariaDB server shares between tests are the
// test's own and are taken away afterwards; the periods and the log state of
// that session forgotten before and after each test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "data/dict_session_fixture.h"
#include "data/schema.h"
#include "session/periods.h"
#include "session/trans_log.h"

namespace vdo::testing_periods {

using testing_dict::Engine;
using testing_dict::engine_name;

class Periods_Log_Test : public testing_dict::Dict_Db_Test {
 protected:
  void SetUp() override {
    Register_Periods_Schema();
    Register_Trans_Log_Schema();
    Dict_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    dict_services_.comp = prefix_;
    Free_Session_Periods(kSession);
    Forget_Trans_Log_Session(kSession);
  }

  void TearDown() override {
    Free_Session_Periods(kSession);
    Forget_Trans_Log_Session(kSession);
    Dict_Db_Test::TearDown();
  }

  // The company of the session: the test's prefix.
  const std::string& comp() const { return prefix_; }
  // The session's user (rows the log writes carry it).
  std::string user() const { return dict_services_.user; }

  // Makes or upgrades the system table from its declaration; rows whose
  // `column` begins with the test's prefix are removed before and after.
  std::string sys_table_of_test(const std::string& name, const std::string& column) {
    if (const Table_Schema* schema = Find_Table_Schema(name)) {
      EXPECT_EQ(Apply_Table_Schema(*setup_, sys_table(name), Table_Schema_Columns(*schema), schema->key), 0) << name;
    }
    return ensure_sys_table(name, column);
  }
};

}  // namespace vdo::testing_periods
