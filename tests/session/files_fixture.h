// What the file, configuration and scrambling tests share: a temporary
// folder of the test's own, a fake of the session values that knows a few
// sessions (data folder, company, user), the program folder and system
// parameters; the session subsystem's text coding and error-log writer
// registered as the program registers them; and the application data's
// switches put back after each test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "core/err_log.h"
#include "core/globals.h"
#include "core/session_info.h"
#include "core/text_coding.h"
#include "kit/core_test_scope.h"
#include "kit/temp_dir.h"
#include "session/files.h"
#include "session/scramble.h"

namespace vdo::testing_files {

struct Fake_Session {
  std::string path;
  std::string comp_id;
  std::string user_id;
};

class Files_Session_Info : public O_Session_Info {
 public:
  std::map<std::string, Fake_Session> sessions;
  std::map<std::string, std::string> params;
  std::string main_path;

  const Fake_Session* find(const std::string& id) const {
    auto it = sessions.find(id);
    return it == sessions.end() ? nullptr : &it->second;
  }
  std::string Get_Session_Comp_Id(const std::string& id) override { return find(id) ? find(id)->comp_id : ""; }
  std::string Get_Session_User_Id(const std::string& id) override { return find(id) ? find(id)->user_id : ""; }
  std::string Get_Session_Path(const std::string& id) override { return find(id) ? find(id)->path : ""; }
  std::string Get_Main_Path() override { return main_path; }
  std::string Get_Main_Param_Text(const std::string& id, const std::string& param_id) override {
    auto it = params.find(param_id);
    return it != params.end() ? it->second : O_Session_Info::Get_Main_Param_Text(id, param_id);
  }
};

class Files_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.ok());
    dir_ = temp_.folder();
    services_.main_path = dir_ + "prog/";
    std::filesystem::create_directory(services_.main_path);
    services_.sessions["S1"] = Fake_Session{dir_ + "data/", "01", "U1"};
    Register_Session_Info(&services_);
    Register_Scrambling_Services();
    Register_Session_Err_Log_Writer();
  }

  // Writes the bytes to the file under the test folder, making its folders.
  std::string put_file(const std::string& relative, const std::string& bytes) {
    const std::string path = dir_ + relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  static std::string read_bytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  }

  // The services and the application data come back when the test ends.
  Core_Test_Scope scope_;
  Temp_Dir temp_{"vdo_files"};
  std::string dir_;  // ends in "/"
  Files_Session_Info services_;
};

}  // namespace vdo::testing_files
