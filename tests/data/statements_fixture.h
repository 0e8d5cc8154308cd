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
#include "data/schema.h"
#include "data/table_info.h"
#include "data/table_names.h"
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

class Builder_Test : public ::testing::TestWithParam<Engine> {
 protected:
  static constexpr const char* kSession = "S1";

  void SetUp() override {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string full = std::string(test->test_suite_name()) + "." + test->name();
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(std::hash<std::string>{}(full) & 0xFFFFFFFFu));
    prefix_ = std::string("B") + hex;

    std::string dir = (std::filesystem::temp_directory_path() / "vdo_builders_XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    dir_ = dir;
    services_.path = dir_.string() + "/";

    T_DB_Data record;
    Connect_Params params;
    if (GetParam() == Engine::sqlite) {
      record.Driver_Name = "SQLITE";
      record.Sql_DB_Name = (dir_ / "builders.db").string();
      params = Connect_Params{"SQLITE", "", 0, record.Sql_DB_Name, "", ""};
    } else {
      VDO_SKIP_WITHOUT_MARIADB();
      test_engines::Fill_Mariadb_Record(record, params);
    }
    services_.driver = record.Driver_Name;
    setup_ = make_db_connection(params);
    ASSERT_TRUE(setup_->open()) << setup_->last_error().message;

    db_ = std::make_unique<O_DB_Info>();
    db_->Setsession_id(kSession);
    db_->assign_from_db_data(record);
    db_->SetDB_Type(DATA_DB_TYPE);
    services_.db = db_.get();

    previous_services_ = Register_Test_Services(&services_);
    previous_default_session_ = Default_Session_Id();
    Set_Default_Session_Id(kSession);
    previous_clock_ = Set_Clock_Source(pinned_clock());
    previous_printable_ = Main_Data().Use_Non_Printable_Char;
    // Every existence check asks the database: tables come and go per test.
    previous_single_session_ = Main_Data().single_session;
    Main_Data().single_session = false;
    registered_ = true;
  }

  void TearDown() override {
    if (registered_) {
      Main_Data().single_session = previous_single_session_;
      Main_Data().Use_Non_Printable_Char = previous_printable_;
      Set_Clock_Source(previous_clock_);
      Set_Default_Session_Id(previous_default_session_);
      Restore_Test_Services(previous_services_);
    }
    if (db_) db_->Close_DB();
    db_.reset();
    if (setup_ && setup_->is_open())
      for (const std::string& name : physical_)
        setup_->execute(Sql_Statement("DROP TABLE IF EXISTS " + name));
    setup_.reset();
    for (O_Table_Info* entry : entries_) Free_Table_Info(entry);
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  bool mariadb() const { return GetParam() == Engine::mariadb; }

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
    setup_->execute(Sql_Statement("DROP TABLE IF EXISTS " + physical));
    Table_Schema schema{entry->Name(), columns, key};
    EXPECT_EQ(Apply_Table_Schema(*setup_, physical, Table_Schema_Columns(schema), key), 0) << physical;
    physical_.push_back(physical);
    // The connection knows the tables it listed when it opened.
    if (db_->Connected()) db_->force_Read_Db_Tables();
    return entry;
  }

  // The physical name of an entry.
  static std::string physical(const O_Table_Info* entry) { return Build_Absolute_Table_Name(kSession, entry); }

  // Rows of plain SQL on the test's own connection.
  Db_Result select(const std::string& sql) {
    Db_Result result;
    EXPECT_TRUE(setup_->select(Sql_Statement(sql), result)) << sql << ": " << setup_->last_error().message;
    return result;
  }
  // The first column of the first row; "<null>" for a null value, "<none>"
  // without a row.
  std::string value_of(const std::string& sql) {
    Db_Result result = select(sql);
    if (result.is_empty()) return "<none>";
    return result.value(0).is_null ? "<null>" : result.value(0).text;
  }
  int count_of(const std::string& sql) { return std::atoi(value_of(sql).c_str()); }
  void run_setup(const std::string& sql) {
    EXPECT_TRUE(setup_->execute(Sql_Statement(sql))) << sql << ": " << setup_->last_error().message;
  }

  Builder_Session_Services services_;
  std::string prefix_;
  std::filesystem::path dir_;
  std::unique_ptr<Db_Connection> setup_;
  std::unique_ptr<O_DB_Info> db_;
  std::vector<O_Table_Info*> entries_;
  std::vector<std::string> physical_;
  Saved_Services previous_services_;
  std::string previous_default_session_;
  T_Clock_Source previous_clock_;
  T_Logic previous_printable_ = kLogicFalse;
  bool previous_single_session_ = true;
  bool registered_ = false;
};

}  // namespace vdo::testing_builders
