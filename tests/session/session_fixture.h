// What the session tests share: the session subsystem started in a
// temporary program folder for each test and stopped after it, a clock the
// test moves by hand, single-session mode, and all of it put back
// afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/globals.h"
#include "kit/core_test_scope.h"
#include "kit/temp_dir.h"
#include "session/startup.h"

namespace vdo::testing_session {

class Session_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.ok());
    dir_ = temp_.path();
    folder_ = temp_.folder();
    Set_Clock_Source([this] { return now_; });
    Main_Data().single_session = true;
    ASSERT_EQ(Start_Session_Subsystem(folder_), 0);
  }

  void TearDown() override { Stop_Session_Subsystem(); }

  // Moves the clock on by whole seconds (within one day).
  void advance(int seconds) {
    int total = (now_.Hour * 60 + now_.Minute) * 60 + now_.Second + seconds;
    now_.Hour = total / 3600;
    now_.Minute = total / 60 % 60;
    now_.Second = total % 60;
  }

  // Declared first, gone last: the clock, the application data and the
  // services come back after the subsystem stopped.
  Core_Test_Scope scope_;
  Temp_Dir temp_{"vdo_session"};
  T_Clock_Time now_{2024, 3, 15, 8, 0, 0, 0};
  std::filesystem::path dir_;
  std::string folder_;  // the program folder, ending in "/"
};

}  // namespace vdo::testing_session
