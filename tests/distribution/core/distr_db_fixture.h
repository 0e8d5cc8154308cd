// What the database tests of the distribution core share: the session "DS1"
// served by one connection of the engine under test (a temporary SQLite
// file, or the MariaDB test server), with the distribution schema declared.
//
// The distribution tables carry their real physical names, which hold the
// session's company. Tests run in parallel against one MariaDB database, so
// every test names a company of its own (`use_company`) before it makes
// tables; the company's tables are dropped when the test ends.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/obj_list.h"
#include "core/session_info.h"
#include "data/db/connection.h"
#include "data/db_info.h"
#include "data/dict_list.h"
#include "data/schema.h"
#include "data/table_info.h"
#include "data/table_names.h"
#include "data/test_engines.h"
#include "distribution/core/ds_schema.h"
#include "kit/engine_fixture.h"
#include "kit/test_services.h"

namespace vdo::testing_distr {

using test_engines::Engine;
using test_engines::engine_name;

class Distr_Session : public Test_Services {
 public:
  static bool known(const std::string& id) { return id == "DS1"; }
  // A station's connection (a child process's own, `Pay_Db_Test`) is
  // named "DS1-S" + n: it ends its transactions by the session's error
  // number, as a real session's connection does.
  static bool station_of(const std::string& id) { return id.rfind("DS1-S", 0) == 0; }
  std::string Get_Session_Native_Driver(const std::string& id) override {
    return known(id) ? driver : O_Session_Info::Get_Session_Native_Driver(id);
  }
  O_DB_Info* Get_Session_DB_Info(const std::string& id, const std::string&, const std::string&, T_DB_TYPE) override {
    return known(id) ? db : nullptr;
  }
  std::string Get_Session_Comp_Id(const std::string& id) override { return known(id) ? comp : ""; }
  std::string Get_Session_Consolid_Comp_Id(const std::string& id) override { return known(id) ? "099" : ""; }
  std::string Get_Session_User_Id(const std::string& id) override { return known(id) ? user : ""; }
  o_comp_dict_lists* Get_Session_Dict_Lists(const std::string& id) override {
    return known(id) ? lists.get() : nullptr;
  }
  // With `keep_error_no` the session keeps its error number, as a real
  // session does for its transactions; else it answers as an unknown one.
  int Get_Session_Error_No(const std::string& id) override {
    return (known(id) || station_of(id)) && keep_error_no ? error_no : O_Session_Info::Get_Session_Error_No(id);
  }
  void Set_Session_Error_No(const std::string& id, int value) override {
    if ((known(id) || station_of(id)) && keep_error_no) error_no = value;
  }
  std::string Get_Session_Path(const std::string& id) override {
    return known(id) && !path.empty() ? path : O_Session_Info::Get_Session_Path(id);
  }
  // With `keep_transactions` the session keeps its transaction depth and
  // its transactions cover its connection, as a real session's do; else it
  // answers as an unknown one.
  int Session_In_Transaction(const std::string& id) override {
    return known(id) && keep_transactions ? depth : O_Session_Trans_State::Session_In_Transaction(id);
  }
  void Set_Session_Trans_Depth(const std::string& id, int value) override {
    if (known(id) && keep_transactions) depth = value;
    else O_Session_Trans_State::Set_Session_Trans_Depth(id, value);
  }
  std::vector<O_DB_Info*> Get_Session_Trans_DB_Infos(const std::string& id) override {
    if (known(id) && keep_transactions && db != nullptr) return {db};
    return O_Session_Trans_State::Get_Session_Trans_DB_Infos(id);
  }
  std::unique_ptr<o_comp_dict_lists> lists = std::make_unique<o_comp_dict_lists>("DS1");
  bool keep_transactions = false;
  int depth = 0;
  std::string path;  // the data folder; the default answer when empty
  bool keep_error_no = false;
  int error_no = 0;
  std::string driver;
  std::string comp;
  std::string user = "U1";
  O_DB_Info* db = nullptr;
};

// A session transaction over the test's one connection.
class One_Connection_Trans : public O_Session_Trans_State {
 public:
  int Session_In_Transaction(const std::string&) override { return depth; }
  void Set_Session_Trans_Depth(const std::string&, int d) override { depth = d; }
  std::vector<O_DB_Info*> Get_Session_Trans_DB_Infos(const std::string&) override { return {db}; }
  int depth = 0;
  O_DB_Info* db = nullptr;
};

class Distr_Db_Test : public Engine_Fixture {
 protected:
  static constexpr const char* kSession = "DS1";

  Distr_Db_Test() : Engine_Fixture("D", "distr.db", "vdo_distr") {}

  void SetUp() override {
    Engine_Fixture::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    Register_Distr_Schema();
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
    // Existence answers belong to this test's database.
    const O_Tables_Info& catalogue = Tables_Info();
    for (int i = 0; i < catalogue.count(); ++i)
      if (const O_Table_Info* info = catalogue.Get_table(i)) info->SetTable_Is_Exist(ltNon);
    if (db_) db_->Close_DB();
    db_.reset();
    Engine_Fixture::TearDown();
  }

  // The test's own company: its distribution tables are dropped now (a
  // leftover of an earlier run) and when the test ends.
  void use_company(const std::string& comp) {
    session_.comp = comp;
    for (const Physical_Table_Schema& table : distr_tables()) drop_later(table.name);
  }

  // The physical tables of the company's declared data tables (the
  // distribution tables and the neighbours' columns they read).
  std::vector<Physical_Table_Schema> distr_tables() {
    EXPECT_FALSE(session_.comp.empty()) << "use_company first";
    std::vector<Table_Schema> data;
    for (const Table_Schema& schema : Table_Schemas()) {
      const O_Table_Info* info = Find_Table_Info_By_Name(schema.table);
      if (info != nullptr && info->DB_Type() == DATA_DB_TYPE) data.push_back(schema);
    }
    return Group_Table_Schemas(kSession, data);
  }

  // Makes or upgrades every such table on the test's connection; the
  // statements run are appended to `ran`. The first failing status.
  int make_schema(std::vector<std::string>* ran = nullptr) { return make_schema_on(*setup_, ran); }
  int make_schema_on(Db_Connection& db, std::vector<std::string>* ran) {
    int status = 0;
    for (const Physical_Table_Schema& t : distr_tables())
      if (int rc = Apply_Table_Schema(db, t.name, t.columns, t.key, ran, t.unique_key, t.indexes); rc != 0 && status == 0)
        status = rc;
    return status;
  }

  std::string physical(const std::string& name) const {
    return Build_Absolute_Table_Name(kSession, Find_Table_Info_By_Name(name));
  }

  std::vector<std::string> index_names(const std::string& physical_name) {
    std::vector<std::string> names;
    EXPECT_TRUE(Table_Index_Names(*setup_, physical_name, names)) << setup_->last_error().message;
    return names;
  }
  static bool has_index(const std::vector<std::string>& names, const std::string& name) {
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return compare_no_case(n, name) == 0; });
  }

  Distr_Session session_;
  Saved_Services previous_services_;
  std::string previous_default_;
  bool registered_ = false;
  std::unique_ptr<O_DB_Info> db_;
};

// The same with session transactions over the test's connection and the
// session keeping its error number, as a real session does.
class Distr_Trans_Db_Test : public Distr_Db_Test {
 protected:
  void SetUp() override {
    Distr_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    trans_.db = db_.get();
    session_.keep_error_no = true;
    previous_trans_ = Register_Session_Trans_State(&trans_);
    registered_trans_ = true;
  }
  void TearDown() override {
    if (registered_trans_) Register_Session_Trans_State(previous_trans_);
    Distr_Db_Test::TearDown();
  }

  One_Connection_Trans trans_;
  O_Session_Trans_State* previous_trans_ = nullptr;
  bool registered_trans_ = false;
};

}  // namespace vdo::testing_distr
