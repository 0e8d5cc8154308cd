// What the connection and transaction tests share: two fake sessions "S1"
// and "S2" (each with a data folder holding its error log, an error number,
// a transaction depth and the connections its transaction covers), and a
// connection record for each engine: a temporary SQLite file, and the
// MariaDB test server named by VDO_TEST_MYSQL_HOST, _PORT, _USER, _PASSWORD
// and _DB. Without that server the MariaDB cases are skipped, except under
// CI, where they fail.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/lines.h"
#include "data/db/connection.h"
#include "data/db_info.h"
#include "kit/test_services.h"
#include "test_engines.h"

namespace vdo::testing_db {

using test_engines::Engine;
using test_engines::engine_name;
using test_engines::env;

// The text with A to Z lower-cased (tests spell names in another case).
inline std::string lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

struct Fake_Session {
  std::string path;
  int error_no = 0;
  int depth = 0;
  std::vector<O_DB_Info*> connections;
};

class Fake_Session_Services : public Test_Services {
 public:
  std::map<std::string, Fake_Session> sessions;
  std::string main_path;

  Fake_Session* find(const std::string& id) {
    auto it = sessions.find(id);
    return it == sessions.end() ? nullptr : &it->second;
  }
  std::string Get_Session_Comp_Id(const std::string& id) override { return find(id) ? "01" : ""; }
  std::string Get_Session_User_Id(const std::string& id) override { return find(id) ? "U1" : ""; }
  std::string Get_Session_Path(const std::string& id) override { return find(id) ? find(id)->path : ""; }
  std::string Get_Main_Path() override {
    return main_path.empty() ? O_Session_Info::Get_Main_Path() : main_path;
  }
  int Get_Session_Error_No(const std::string& id) override { return find(id) ? find(id)->error_no : 0; }
  void Set_Session_Error_No(const std::string& id, int no) override {
    if (Fake_Session* s = find(id)) s->error_no = no;
  }
  int Session_In_Transaction(const std::string& id) override { return find(id) ? find(id)->depth : 0; }
  void Set_Session_Trans_Depth(const std::string& id, int depth) override {
    if (Fake_Session* s = find(id)) s->depth = depth;
  }
  std::vector<O_DB_Info*> Get_Session_Trans_DB_Infos(const std::string& id) override {
    return find(id) ? find(id)->connections : std::vector<O_DB_Info*>{};
  }
};

// Sessions S1 and S2 in a temporary folder, multi-session mode, engine FDAC;
// everything put back afterwards.
class Session_Test_Base : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string dir = (std::filesystem::temp_directory_path() / "vdo_dbinfo_XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    dir_ = dir;
    for (const char* id : {"S1", "S2"}) {
      std::filesystem::create_directory(dir_ / id);
      services_.sessions[id].path = (dir_ / id).string() + "/";
    }
    previous_services_ = Register_Test_Services(&services_);
    previous_single_session_ = Main_Data().single_session;
    Main_Data().single_session = false;
    Main_Data().Set_DBE(dbeFDAC);
  }

  void TearDown() override {
    Main_Data().Set_DBE(dbeFDAC);
    Main_Data().single_session = previous_single_session_;
    Restore_Test_Services(previous_services_);
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  Fake_Session& session(const std::string& id) { return services_.sessions[id]; }

  // The lines of the session's error log; none when nothing was logged.
  TStringList log_lines(const std::string& id) { return Load_Text_File(session(id).path + "ERRLog.Log"); }

  // A new connection object of the session holding the record.
  static std::unique_ptr<O_DB_Info> make_info(const std::string& session_id, const T_DB_Data& record,
                                              T_DB_TYPE type = DATA_DB_TYPE) {
    auto info = std::make_unique<O_DB_Info>();
    info->Setsession_id(session_id);
    info->assign_from_db_data(record);
    info->SetDB_Type(type);
    return info;
  }

  Fake_Session_Services services_;
  std::filesystem::path dir_;
  Saved_Services previous_services_;
  bool previous_single_session_ = true;
};

// The base with a connection record of the engine under test, a table
// prefix of the test's own (tests run in parallel against one server), and
// tables made and dropped through a connection of their own.
class Engine_Test : public Session_Test_Base, public ::testing::WithParamInterface<Engine> {
 protected:
  void SetUp() override {
    Session_Test_Base::SetUp();
    if (HasFatalFailure()) return;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string full = std::string(test->test_suite_name()) + "." + test->name();
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(std::hash<std::string>{}(full) & 0xFFFFFFFFu));
    prefix_ = std::string("D") + hex + "_";

    if (GetParam() == Engine::sqlite) {
      record_.Driver_Name = "SQLITE";
      record_.Sql_DB_Name = (dir_ / "test.db").string();
      record_.User_Name = "u1";
      record_.Password = "Pw-Secret";
      params_ = Connect_Params{"SQLITE", "", 0, record_.Sql_DB_Name, "", ""};
    } else {
      VDO_SKIP_WITHOUT_MARIADB();
      test_engines::Fill_Mariadb_Record(record_, params_);
    }
    setup_ = make_db_connection(params_);
    ASSERT_TRUE(setup_->open()) << setup_->last_error().message;
    if (GetParam() == Engine::mariadb) run_setup("SET SESSION lock_wait_timeout = 10");
  }

  void TearDown() override {
    if (setup_ && setup_->is_open())
      for (const std::string& name : tables_) run_setup("DROP TABLE IF EXISTS " + name);
    setup_.reset();
    Session_Test_Base::TearDown();
  }

  bool mariadb() const { return GetParam() == Engine::mariadb; }

  // Creates a table named base with the test's prefix (a leftover of an
  // earlier run dropped first) and returns its name.
  std::string create_table(const std::string& base, const std::string& columns) {
    const std::string name = prefix_ + base;
    run_setup("DROP TABLE IF EXISTS " + name);
    run_setup("CREATE TABLE " + name + " " + columns);
    tables_.insert(tables_.begin(), name);
    return name;
  }

  void run_setup(const std::string& sql) {
    EXPECT_TRUE(setup_->execute(Sql_Statement(sql))) << sql << ": " << setup_->last_error().message;
  }

  // Runs a statement on the object's driver connection; true when it ran.
  static bool run(O_DB_Info& info, const std::string& sql) {
    Db_Connection* db = info.connection();
    return db != nullptr && db->execute(Sql_Statement(sql));
  }

  // The rows of the table as seen through the object's connection.
  static int count_rows(O_DB_Info& info, const std::string& table) {
    Db_Connection* db = info.connection();
    Db_Result r;
    if (db == nullptr || !db->select(Sql_Statement("SELECT COUNT(*) FROM " + table), r)) return -1;
    return std::atoi(r.value(0).text.c_str());
  }

  // A record the database refuses: a file in a missing folder, a wrong
  // password.
  T_DB_Data refused_record() const {
    T_DB_Data bad = record_;
    if (mariadb()) {
      bad.Password = "Wrong-Secret-9";
    } else {
      bad.Sql_DB_Name = (dir_ / "no_such_folder" / "x.db").string();
    }
    return bad;
  }

  T_DB_Data record_;
  Connect_Params params_;
  std::string prefix_;
  std::unique_ptr<Db_Connection> setup_;
  std::vector<std::string> tables_;
};

}  // namespace vdo::testing_db
