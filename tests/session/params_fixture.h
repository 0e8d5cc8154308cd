// What the stored-parameter and password tests share: one fake session "P1"
// (a company and a user each test may change, an error number, a data
// folder for its error log) whose every table is served by one connection
// of the engine under test; a clock pinned to 2024-03-15 that moves one
// millisecond per reading; and S_PARAM_TBL made from its declaration under
// a table id of the test's own, so that tests running in parallel against
// the MariaDB server never see each other's rows. Rows are written and read
// from outside through a plain connection of the test's own.
//
// Engines: a temporary SQLite file, and the MariaDB test server named by
// VDO_TEST_MYSQL_HOST, _PORT, _USER, _PASSWORD and _DB (scripts/test.sh
// starts one). Without that server the MariaDB cases are skipped, except
// under CI, where they fail.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "core/globals.h"
#include "core/lines.h"
#include "core/session_info.h"
#include "data/db/connection.h"
#include "data/db_info.h"
#include "data/schema.h"
#include "data/table_info.h"
#include "data/table_names.h"
#include "data/test_engines.h"
#include "kit/engine_fixture.h"
#include "kit/test_services.h"
#include "session/stored_params.h"

namespace vdo::testing_params {

using test_engines::Engine;
using test_engines::engine_name;

class Params_Session : public Test_Services {
 public:
  static bool known(const std::string& id) { return id == "P1"; }
  std::string Get_Session_Comp_Id(const std::string& id) override { return known(id) ? comp : ""; }
  std::string Get_Session_User_Id(const std::string& id) override { return known(id) ? user : ""; }
  std::string Get_Session_Native_Driver(const std::string& id) override {
    return known(id) ? driver : Test_Services::Get_Session_Native_Driver(id);
  }
  std::string Get_Session_Path(const std::string& id) override { return known(id) ? path : ""; }
  int Get_Session_Error_No(const std::string& id) override { return known(id) ? error_no : 0; }
  void Set_Session_Error_No(const std::string& id, int no) override {
    if (known(id)) error_no = no;
  }
  O_DB_Info* Get_Session_DB_Info(const std::string& id, const std::string&, const std::string&,
                                 T_DB_TYPE) override {
    return known(id) ? db : nullptr;
  }

  std::string comp = "001";
  std::string user = "U1";
  std::string driver;
  std::string path;
  int error_no = 0;
  O_DB_Info* db = nullptr;
};

// 2024-03-15 10:20:30, one millisecond later at every reading.
inline T_Clock_Source moving_clock() {
  auto ms = std::make_shared<long>(0);
  return [ms]() {
    const long now = (*ms)++;
    T_Clock_Time t;
    t.Year = 2024;
    t.Month = 3;
    t.Day = 15;
    t.Hour = 10;
    t.Minute = 20 + static_cast<int>(now / 60000 % 30);
    t.Second = static_cast<int>(now / 1000 % 60);
    t.Millisecond = static_cast<int>(now % 1000);
    return t;
  };
}

class Params_Db_Test : public Engine_Fixture {
 protected:
  static constexpr const char* kSession = "P1";

  // The prefix ("2P" and the test's hash) is also the parameter table's id.
  Params_Db_Test() : Engine_Fixture("2P", "params.db", "vdo_params") {}

  void SetUp() override {
    Engine_Fixture::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    session_.path = dir_.string() + "/";

    db_ = std::make_unique<O_DB_Info>();
    db_->Setsession_id(kSession);
    db_->assign_from_db_data(record_);
    db_->SetDB_Type(SYS_DB_TYPE);
    session_.driver = record_.Driver_Name;
    session_.db = db_.get();
    previous_services_ = Register_Test_Services(&session_);
    previous_default_ = Default_Session_Id();
    Set_Default_Session_Id(kSession);
    previous_clock_ = Set_Clock_Source(moving_clock());
    registered_ = true;

    Register_Params_Schema();
    info_ = Find_Table_Info_By_Name("S_PARAM_TBL");
    ASSERT_NE(info_, nullptr);
    previous_table_id_ = info_->Table_Id();
    info_->SetTable_Id(prefix_);
    info_->SetTable_Is_Exist(ltNon);
    table_ = Build_Absolute_Table_Name(kSession, info_);
    ASSERT_FALSE(table_.empty());
    drop_later(table_);
    const Table_Schema* schema = Find_Table_Schema("S_PARAM_TBL");
    ASSERT_NE(schema, nullptr);
    ASSERT_EQ(Apply_Table_Schema(*setup_, table_, Table_Schema_Columns(*schema), schema->key), 0)
        << setup_->last_error().message;
  }

  void TearDown() override {
    if (registered_) {
      Set_Clock_Source(previous_clock_);
      Set_Default_Session_Id(previous_default_);
      Restore_Test_Services(previous_services_);
    }
    if (info_ != nullptr) {
      info_->SetTable_Id(previous_table_id_);
      info_->SetTable_Is_Exist(ltNon);
    }
    if (db_) db_->Close_DB();
    db_.reset();
    Engine_Fixture::TearDown();
  }

  void run(const std::string& sql) { run_setup(sql); }

  // A row written from outside (values bound, texts cp1256).
  void put(const std::string& comp, const std::string& user, const std::string& id, const std::string& value,
           const std::string& memo = "") {
    Sql_Statement insert("INSERT INTO " + table_ +
                         " (S_SERIAL, COMP_NO, USER_NO, PARAM_ID, PARAM_VAL, S_PARAM, MODULE_ID)"
                         " VALUES (:S, :C, :U, :I, :V, :M, 'T')");
    insert.bind_text("S", "R" + std::to_string(++rows_put_));
    insert.bind_text("C", comp);
    insert.bind_text("U", user);
    insert.bind_text("I", id);
    insert.bind_text("V", value);
    insert.bind_text("M", memo);
    EXPECT_TRUE(setup_->execute(insert)) << setup_->last_error().message;
  }

  // The column of the one row of the company, user and id; "<none>"
  // without a row, "<null>" for a null value.
  std::string stored(const std::string& column, const std::string& comp, const std::string& user,
                     const std::string& id) {
    Sql_Statement select("SELECT " + column + " FROM " + table_ +
                         " WHERE COMP_NO = :C AND USER_NO = :U AND PARAM_ID = :I");
    select.bind_text("C", comp);
    select.bind_text("U", user);
    select.bind_text("I", id);
    Db_Result result;
    EXPECT_TRUE(setup_->select(select, result)) << setup_->last_error().message;
    if (result.is_empty()) return "<none>";
    return result.value(0).is_null ? "<null>" : result.value(0).text;
  }

  int count(const std::string& where = "1 = 1") {
    Db_Result result;
    EXPECT_TRUE(setup_->select(Sql_Statement("SELECT COUNT(*) FROM " + table_ + " WHERE " + where), result))
        << setup_->last_error().message;
    return result.is_empty() ? -1 : std::atoi(result.value(0).text.c_str());
  }

  // Makes every insert of the id fail on the database.
  void refuse_inserts_of(const std::string& id) {
    const std::string trigger = table_ + "_NO";
    if (mariadb()) {
      run("CREATE TRIGGER " + trigger + " BEFORE INSERT ON " + table_ + " FOR EACH ROW BEGIN IF NEW.PARAM_ID = '" +
          id + "' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'; END IF; END");
    } else {
      run("CREATE TRIGGER " + trigger + " BEFORE INSERT ON " + table_ + " FOR EACH ROW WHEN NEW.PARAM_ID = '" +
          id + "' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }
  }

  // The session's error log ("" when nothing was logged).
  std::string error_log() {
    std::string text;
    for (const std::string& line : Load_Text_File(session_.path + "ERRLog.Log")) text += line + "\n";
    return text;
  }

  Params_Session session_;
  std::unique_ptr<O_DB_Info> db_;
  Saved_Services previous_services_;
  std::string previous_default_;
  T_Clock_Source previous_clock_;
  bool registered_ = false;
  O_Table_Info* info_ = nullptr;
  std::string previous_table_id_;
  std::string table_;
  int rows_put_ = 0;
};

}  // namespace vdo::testing_params
