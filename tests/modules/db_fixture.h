// What the database tests of the module library share: the default session
// "MD1" served by one connection of the engine under test (a temporary
// SQLite file, or the MariaDB test server), and tables of the test's own,
// named with a prefix made from the test's name so that tests running in
// parallel against one server never meet. Tables made are dropped after.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/session_info.h"
#include "data/db/connection.h"
#include "data/db_info.h"
#include "data/table_info.h"
#include "data/table_names.h"
#include "data/test_engines.h"
#include "kit/engine_fixture.h"
#include "kit/test_services.h"

namespace vdo::testing_modules {

using test_engines::Engine;

class One_Connection_Session : public Test_Services {
 public:
  std::string Get_Session_Native_Driver(const std::string& id) override {
    return id == "MD1" ? driver : O_Session_Info::Get_Session_Native_Driver(id);
  }
  O_DB_Info* Get_Session_DB_Info(const std::string& id, const std::string&, const std::string&, T_DB_TYPE) override {
    return id == "MD1" ? db : nullptr;
  }
  std::string Get_Session_Comp_Id(const std::string& id) override { return id == "MD1" ? comp : ""; }
  std::string driver;
  std::string comp = "01";
  O_DB_Info* db = nullptr;
};

class Modules_Db_Test : public Engine_Fixture {
 protected:
  static constexpr const char* kSession = "MD1";

  Modules_Db_Test() : Engine_Fixture("M", "modules.db", "vdo_modules") {}

  void SetUp() override {
    Engine_Fixture::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    db_ = std::make_unique<O_DB_Info>();
    db_->Setsession_id(kSession);
    db_->assign_from_db_data(record_);
    session_.driver = record_.Driver_Name;
    session_.db = db_.get();
    previous_services_ = Register_Test_Services(&session_);
    previous_default_ = Default_Session_Id();
    Set_Default_Session_Id(kSession);
    registered_ = true;
  }

  void TearDown() override {
    if (registered_) {
      Restore_Test_Services(previous_services_);
      Set_Default_Session_Id(previous_default_);
    }
    for (O_Table_Info* info : infos_) Free_Table_Info(info);
    if (db_) db_->Close_DB();
    db_.reset();
    Engine_Fixture::TearDown();
  }

  void run(const std::string& sql) { run_setup(sql); }

  // A catalogue entry named prefix + base whose table (same name) is made
  // with the column definitions; both go away after the test.
  O_Table_Info* make_table(const std::string& base, const std::string& columns) {
    O_Table_Info* info = Create_Table_Info(prefix_ + base);
    infos_.push_back(info);
    info->SetTable_Id(prefix_ + base);
    const std::string physical = Build_Absolute_Table_Name(kSession, info);
    drop_later(physical);
    run("CREATE TABLE " + physical + " (" + columns + ")");
    return info;
  }

  std::string physical(const O_Table_Info* info) const { return Build_Absolute_Table_Name(kSession, info); }

  One_Connection_Session session_;
  Saved_Services previous_services_;
  std::string previous_default_;
  bool registered_ = false;
  std::vector<O_Table_Info*> infos_;
  std::unique_ptr<O_DB_Info> db_;
};

}  // namespace vdo::testing_modules
