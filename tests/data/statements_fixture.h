// What the statement-builder and record-read tests share: one fake session
// "S1" (company "01", user "U7", an error number, a transaction depth, a
// data folder for its error log, system parameters) whose every table is
// served by one connection of the engine under test, a pinned clock, and
// tables of the test's own made through the schema declarations and read
// back with plain SQL on a connection of their own.
//
// Engines: a temporary SQLite file, and the MariaDB test server named by
// VDO_TEST_MYSQL_HOST, _PORT, _USER, _PASSWORD and _DB (scripts/test.sh
// starts one). Without that server the MariaDB cases are skipped, except
// under CI, where they fail. Tests of several processes share the server's
// database, so every table carries the test's own prefix.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/globals.h"
#include "data/db/connection.h"
#include "data/db_info.h"
#include "test_engines.h"
#include "core/field_list.h"
#include "data/schema.h"
#include "data/statements.h"
#include "data/table_info.h"
#include "data/table_names.h"
#include "kit/engine_fixture.h"
#include "kit/test_scope.h"
#include "kit/test_services.h"

namespace vdo::testing_builders {

using test_engines::Engine;
using test_engines::engine_name;
using test_engines::env;

// The session "S1"; every other id is unknown.
class Builder_Session_Services : public Test_Services {
 public:
  std::string driver;
  std::string path;
  int error_no = 0;
  int depth = 0;
  O_DB_Info* db = nullptr;
  std::map<std::string, std::string> params;

  static bool known(const std::string& id) { return id == "S1"; }

  std::string Get_Session_Comp_Id(const std::string& id) override { return known(id) ? "01" : ""; }
  std::string Get_Session_User_Id(const std::string& id) override { return known(id) ? "U7" : ""; }
  std::string Get_Session_Native_Driver(const std::string& id) override {
    return known(id) ? driver : Test_Services::Get_Session_Native_Driver(id);
  }
  std::string Get_Session_Path(const std::string& id) override { return known(id) ? path : ""; }
  int Get_Session_Error_No(const std::string& id) override { return known(id) ? error_no : 0; }
  void Set_Session_Error_No(const std::string& id, int no) override {
    if (known(id)) error_no = no;
  }
  int Session_In_Transaction(const std::string& id) override { return known(id) ? depth : 0; }
  void Set_Session_Trans_Depth(const std::string& id, int d) override {
    if (known(id)) depth = d;
  }
  std::vector<O_DB_Info*> Get_Session_Trans_DB_Infos(const std::string& id) override {
    return known(id) && db != nullptr ? std::vector<O_DB_Info*>{db} : std::vector<O_DB_Info*>{};
  }
  O_DB_Info* Get_Session_DB_Info(const std::string& id, const std::string&, const std::string&,
                                 T_DB_TYPE) override {
    return known(id) ? db : nullptr;
  }
  std::string Get_Main_Param_Text(const std::string& id, const std::string& param_id) override {
    auto it = params.find(param_id);
    return it != params.end() ? it->second : Test_Services::Get_Main_Param_Text(id, param_id);
  }
};

// A clock pinned to 2024-03-15 10:20:30 that moves one millisecond per
// reading, so that ids made one after the other differ.
inline T_Clock_Source pinned_clock() {
  auto ms = std::make_shared<long>(0);
  return [ms]() {
    T_Clock_Time t;
    t.Year = 2024;
    t.Month = 3;
    t.Day = 15;
    const long now = (*ms)++;
    t.Hour = 10;
    t.Minute = 20 + static_cast<int>(now / 60000 % 30);
    t.Second = static_cast<int>(now / 1000 % 60);
    t.Millisecond = static_cast<int>(now % 1000);
    return t;
  };
}

class Builder_Test : public Engine_Fixture {
 protected:
  static constexpr const char* kSession = "S1";

  Builder_Test() : Engine_Fixture("B", "builders.db", "vdo_builders") {}

  void SetUp() override {
    Engine_Fixture::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    services_.path = dir_.string() + "/";
    services_.driver = record_.Driver_Name;

    db_ = std::make_unique<O_DB_Info>();
    db_->Setsession_id(kSession);
    db_->assign_from_db_data(record_);
    db_->SetDB_Type(DATA_DB_TYPE);
    services_.db = db_.get();

    scope_ = std::make_unique<Test_Scope>();
    Register_Test_Services(&services_);
    Set_Default_Session_Id(kSession);
    Set_Clock_Source(pinned_clock());
    // Every existence check asks the database: tables come and go per test.
    Main_Data().single_session = false;
  }

  void TearDown() override {
    scope_.reset();
    if (db_) db_->Close_DB();
    db_.reset();
    Engine_Fixture::TearDown();
    for (O_Table_Info* entry : entries_) Free_Table_Info(entry);
  }

  // A catalogue entry of the test's own (module DS, a data table) and its
  // physical table, made from the columns (with S_SERIAL and the audit
  // columns of every table). Returns the entry; its catalogue name is
  // prefix + base.
  O_Table_Info* make_table(const std::string& base, const std::vector<Schema_Column>& columns,
                           const std::vector<std::string>& key = {}) {
    O_Table_Info* entry = Create_Table_Info(prefix_ + base);
    entries_.push_back(entry);
    entry->SetModule_Id("DS");
    entry->SetTable_Id(prefix_ + base);
    entry->SetDB_Type(DATA_DB_TYPE);
    const std::string physical = Build_Absolute_Table_Name(kSession, entry);
    drop_later(physical);
    Table_Schema schema{entry->Name(), columns, key};
    EXPECT_EQ(Apply_Table_Schema(*setup_, physical, Table_Schema_Columns(schema), key), 0) << physical;
    // The connection knows the tables it listed when it opened.
    if (db_->Connected()) db_->force_Read_Db_Tables();
    return entry;
  }

  // The physical name of an entry.
  static std::string physical(const O_Table_Info* entry) { return Build_Absolute_Table_Name(kSession, entry); }

  Builder_Session_Services services_;
  std::unique_ptr<O_DB_Info> db_;
  std::vector<O_Table_Info*> entries_;
  std::unique_ptr<Test_Scope> scope_;
};

// The writers' tests over a table of items keyed by CODE, with NAME and QTY
// (the test makes the table): rows put as an older program left them, and
// read back by code.
class Item_Rows_Test : public Builder_Test {
 protected:
  // Inserts a row with old audit columns (user "OLD", 2000-01-01, sent).
  void put_row(const O_Table_Info* table, const std::string& code, const std::string& name, long double qty) {
    O_Flds rec;
    rec.Add_Text_Fld("S_SERIAL", "SER-" + code);
    rec.Add_Text_Fld("CODE", code);
    rec.Add_Text_Fld("NAME", name);
    rec.Add_Num_Fld("QTY", qty);
    rec.Add_Text_Fld("LAST_USER", "OLD");
    rec.Add_Text_Fld("LAST_DATE", "2000-01-01");
    rec.Add_Text_Fld("SENT", "1");
    ASSERT_EQ(Insert_Table_Flds(kSession, table->Name(), rec), 0) << code;
  }
  std::string column_of(const O_Table_Info* table, const std::string& column, const std::string& code) {
    return value_of("SELECT " + column + " FROM " + physical(table) + " WHERE CODE = '" + code + "'");
  }
  int rows(const O_Table_Info* table) { return count_of("SELECT COUNT(*) FROM " + physical(table)); }
};

}  // namespace vdo::testing_builders
