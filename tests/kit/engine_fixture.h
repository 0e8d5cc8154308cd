// The fixture of database tests: one test body runs on each engine (a
// SQLite file in a temporary folder of the test's own, and the MariaDB test
// server of data/test_engines.h), with a connection record and a plain
// connection of the test's own to make tables and read rows back from
// outside the code under test.
//
// Tests of many processes run at the same moment against the one MariaDB
// database, so whatever a test makes there carries its own prefix: a letter
// of the fixture and a hash of the test's full name (engine included).
// Tables handed to `drop_later` are dropped when the test ends; the shared
// system tables are never dropped (rows of a test carry its prefix instead).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/predicates.h"
#include "data/db/connection.h"
#include "data/test_engines.h"
#include "kit/temp_dir.h"

namespace vdo {

class Engine_Fixture : public ::testing::TestWithParam<test_engines::Engine> {
 protected:
  // `letter` opens the test's prefix; `file` names the SQLite file in the
  // test's folder.
  Engine_Fixture(std::string letter, std::string file, std::string stem)
      : letter_(std::move(letter)), file_(std::move(file)), temp_(stem) {}

  void SetUp() override {
    ASSERT_TRUE(temp_.ok()) << "no temporary folder";
    dir_ = temp_.path();
    prefix_ = letter_ + name_hash();
    if (GetParam() == test_engines::Engine::sqlite) {
      record_.Driver_Name = "SQLITE";
      record_.Sql_DB_Name = temp_.file(file_);
      params_ = Connect_Params{"SQLITE", "", 0, record_.Sql_DB_Name, "", ""};
    } else {
      VDO_SKIP_WITHOUT_MARIADB();
      test_engines::Fill_Mariadb_Record(record_, params_);
    }
    setup_ = make_db_connection(params_);
    ASSERT_TRUE(setup_->open()) << setup_->last_error().message;
  }

  void TearDown() override {
    if (setup_ && setup_->is_open())
      for (const std::string& name : drops_) setup_->execute(Sql_Statement("DROP TABLE IF EXISTS " + name));
    setup_.reset();
  }

  bool mariadb() const { return GetParam() == test_engines::Engine::mariadb; }

  // Drops the table now (a leftover of an earlier run) and when the test ends.
  void drop_later(const std::string& table) {
    setup_->execute(Sql_Statement("DROP TABLE IF EXISTS " + table));
    drops_.push_back(table);
  }

  // Plain SQL on the test's own connection.
  void run_setup(const std::string& sql) {
    EXPECT_TRUE(setup_->execute(Sql_Statement(sql))) << sql << ": " << setup_->last_error().message;
  }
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

  std::string prefix_;
  std::filesystem::path dir_;
  T_DB_Data record_;
  Connect_Params params_;
  std::unique_ptr<Db_Connection> setup_;

 private:
  static std::string name_hash() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string full = std::string(test->test_suite_name()) + "." + test->name();
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(std::hash<std::string>{}(full) & 0xFFFFFFFFu));
    return hex;
  }

  std::string letter_;
  std::string file_;
  Temp_Dir temp_;
  std::vector<std::string> drops_;
};

}  // namespace vdo
