// What the session tests share: the session subsystem started in a
// temporary program folder for each test and stopped after it, a clock the
// test moves by hand, and single-session mode (the program's) put back
// afterwards.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "core/globals.h"
#include "session/startup.h"

namespace vdo::testing_session {

class Session_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string dir = (std::filesystem::temp_directory_path() / "vdo_session_XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    dir_ = dir;
    folder_ = dir_.string() + "/";
    previous_clock_ = Set_Clock_Source([this] { return now_; });
    previous_single_session_ = Main_Data().single_session;
    Main_Data().single_session = true;
    ASSERT_EQ(Start_Session_Subsystem(folder_), 0);
  }

  void TearDown() override {
    Stop_Session_Subsystem();
    Main_Data().single_session = previous_single_session_;
    Set_Clock_Source(previous_clock_);
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  // Moves the clock on by whole seconds (within one day).
  void advance(int seconds) {
    int total = (now_.Hour * 60 + now_.Minute) * 60 + now_.Second + seconds;
    now_.Hour = total / 3600;
    now_.Minute = total / 60 % 60;
    now_.Second = total % 60;
  }

  T_Clock_Time now_{2024, 3, 15, 8, 0, 0, 0};
  std::filesystem::path dir_;
  std::string folder_;  // the program folder, ending in "/"
  T_Clock_Source previous_clock_;
  bool previous_single_session_ = true;
};

}  // namespace vdo::testing_session
