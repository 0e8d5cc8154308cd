// What the catalogue, naming and schema tests share: a fake session "C1"
// (company "001", consolidated company "099") whose tables are all served
// by one connection of the engine under test, and a plain connection of
// the test's own to look at the database from outside.
//
// Engines: a temporary SQLite file, and the MariaDB test server named by
// VDO_TEST_MYSQL_HOST, _PORT, _USER, _PASSWORD and _DB (scripts/test.sh
// starts one). Without that server the MariaDB cases are skipped, except
// under CI, where they fail. Tests of several processes share the server's
// database: tables made there carry the test's own table ids.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/predicates.h"
#include "data/db/connection.h"
#include "data/db_info.h"
#include "test_engines.h"
#include "data/table_info.h"
#include "kit/engine_fixture.h"
#include "kit/test_scope.h"
#include "kit/test_services.h"

namespace vdo::testing_catalogue {

using test_engines::Engine;
using test_engines::engine_name;
using test_engines::env;

// The session "C1"; every other id is unknown.
class Catalogue_Session : public Test_Services {
 public:
  static bool known(const std::string& id) { return id == "C1"; }
  std::string Get_Session_Comp_Id(const std::string& id) override { return known(id) ? comp : ""; }
  std::string Get_Session_Consolid_Comp_Id(const std::string& id) override { return known(id) ? "099" : ""; }
  std::string Get_Session_Native_Driver(const std::string& id) override {
    return known(id) ? driver : Test_Services::Get_Session_Native_Driver(id);
  }
  O_DB_Info* Get_Session_DB_Info(const std::string& id, const std::string&, const std::string&,
                                 T_DB_TYPE) override {
    return known(id) ? db : nullptr;
  }
  O_DB_Info* Get_DB_Info_By_DB_Data(const std::string& id, const T_DB_Data&) override {
    return known(id) ? own_db : nullptr;
  }

  std::string comp = "001";
  std::string driver;
  O_DB_Info* db = nullptr;      // every table's connection
  O_DB_Info* own_db = nullptr;  // the connection of a table's own record
};

class Catalogue_Db_Test : public Engine_Fixture {
 protected:
  static constexpr const char* kSession = "C1";

  Catalogue_Db_Test() : Engine_Fixture("Q", "catalogue.db", "vdo_catalogue") {}

  void SetUp() override {
    Engine_Fixture::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    id_ = prefix_;
    db_ = std::make_unique<O_DB_Info>();
    db_->Setsession_id(kSession);
    db_->assign_from_db_data(record_);
    session_.driver = record_.Driver_Name;
    session_.db = db_.get();
    scope_ = std::make_unique<Test_Scope>();
    Register_Test_Services(&session_);
  }

  void TearDown() override {
    scope_.reset();
    // Existence answers belong to this test's database.
    const O_Tables_Info& catalogue = Tables_Info();
    for (int i = 0; i < catalogue.count(); ++i)
      if (const O_Table_Info* info = catalogue.Get_table(i)) info->SetTable_Is_Exist(ltNon);
    if (db_) db_->Close_DB();
    db_.reset();
    Engine_Fixture::TearDown();
    for (O_Table_Info* info : entries_) Free_Table_Info(info);
  }

  // A catalogue entry of the test's own: a DATA table of module ZQ whose id
  // carries the test's id (so its physical name is AZQ011 + that id).
  O_Table_Info* make_entry(const std::string& base) {
    O_Table_Info* info = Create_Table_Info("T_" + id_ + "_" + base);
    info->SetModule_Id("ZQ");
    info->SetDB_Type(DATA_DB_TYPE);
    info->SetTable_Id(id_ + base);
    entries_.push_back(info);
    return info;
  }

  // Makes a physical table from outside the session's connection.
  void make_table(const std::string& name) {
    drop_later(name);
    ASSERT_TRUE(setup_->execute(Sql_Statement("CREATE TABLE " + name + " (S_SERIAL VARCHAR(50))")))
        << setup_->last_error().message;
  }
  void run(const std::string& sql) {
    EXPECT_TRUE(setup_->execute(Sql_Statement(sql))) << sql << ": " << setup_->last_error().message;
  }

  Catalogue_Session session_;
  std::unique_ptr<O_DB_Info> db_;
  std::string id_;
  std::vector<O_Table_Info*> entries_;
  std::unique_ptr<Test_Scope> scope_;
};

}  // namespace vdo::testing_catalogue
