// What the file, configuration and scrambling tests share: a temporary
// folder of the test's own, a fake of the session values that knows a few
// sessions (data folder, company, user), the program folder and system
// parameters; the session subsystem's text coding and error-log writer
// registered as the program registers them; and the application data's
// switches put back after each test.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "core/err_log.h"
#include "core/globals.h"
#include "core/session_info.h"
#include "core/text_coding.h"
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

// The switches of the application data the tested routines read or change.
struct Main_Data_Switches {
  T_DBE engine;
  T_Logic code_page_127;
  bool old_password;
  bool multi_account;
  bool multi_comp;
  std::string year, month, day, upgrade, fix_bug;

  static Main_Data_Switches Save() {
    const O_Main_Data& d = Main_Data();
    return {d.DBE(),         d.Code_Page_127, d.old_password,  d.is_multi_account, d.is_multi_comp,
            d.Version_Year,  d.Version_month, d.Version_day,   d.Upgrade_No,       d.FixBug_No};
  }
  void Restore() const {
    O_Main_Data& d = Main_Data();
    d.Set_DBE(engine);
    d.Code_Page_127 = code_page_127;
    d.old_password = old_password;
    d.is_multi_account = multi_account;
    d.is_multi_comp = multi_comp;
    d.Version_Year = year;
    d.Version_month = month;
    d.Version_day = day;
    d.Upgrade_No = upgrade;
    d.FixBug_No = fix_bug;
  }
};

class Files_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string dir = (std::filesystem::temp_directory_path() / "vdo_files_XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    dir_ = dir + "/";
    services_.main_path = dir_ + "prog/";
    std::filesystem::create_directory(services_.main_path);
    services_.sessions["S1"] = Fake_Session{dir_ + "data/", "01", "U1"};
    previous_info_ = Register_Session_Info(&services_);
    previous_coding_ = Register_Scrambling_Services();
    previous_writer_ = Register_Session_Err_Log_Writer();
    switches_ = Main_Data_Switches::Save();
  }

  void TearDown() override {
    switches_.Restore();
    Register_Err_Log_Writer(previous_writer_);
    Register_Text_Coding(previous_coding_);
    Register_Session_Info(previous_info_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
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

  std::string dir_;  // ends in "/"
  Files_Session_Info services_;
  O_Session_Info* previous_info_ = nullptr;
  O_Text_Coding* previous_coding_ = nullptr;
  O_Err_Log_Writer* previous_writer_ = nullptr;
  Main_Data_Switches switches_{};
};

}  // namespace vdo::testing_files
