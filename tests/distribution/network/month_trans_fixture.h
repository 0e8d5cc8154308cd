// The month fixture with the session transaction over the test's one
// connection, for tests that run the month, the tax or the recalculation
// in their own transaction; the saved fixture's plan minima; and a run of
// another station in a child process, held at a step of its own.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "core/globals.h"
#include "data/db_info.h"
#include "data/session_trans.h"
#include "distribution/network/month_bonus.h"
#include "kit/temp_dir.h"
#include "month_bonus_fixture.h"

namespace vdo::testing_distr {

class Month_Trans_Db_Test : public Month_Bonus_Db_Test {
 protected:
  void SetUp() override {
    Month_Bonus_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    trans_.db = db_.get();
    session_.keep_error_no = true;
    ASSERT_TRUE(folder_.ok());
    session_.path = folder_.path().string() + "/";
    previous_trans_ = Register_Session_Trans_State(&trans_);
    registered_trans_ = true;
  }
  void TearDown() override {
    if (registered_trans_) Register_Session_Trans_State(previous_trans_);
    Month_Bonus_Db_Test::TearDown();
  }

  Db_Result select_bound(const std::string& sql, const std::string& value) {
    Sql_Statement statement(sql);
    statement.bind_text("V", value);
    Db_Result result;
    EXPECT_TRUE(setup_->select(statement, result)) << sql << ": " << setup_->last_error().message;
    return result;
  }
  void exec(const std::string& sql) {
    ASSERT_TRUE(setup_->execute(Sql_Statement(sql))) << sql << ": " << setup_->last_error().message;
  }
  // The fixture with its plan and the deserving minima of the saving's
  // tests: step 2 asks 100 personal BP; step 3 asks 200, or one recruit of
  // the month with 100 BP; the catalogue step of ratio 5 removed.
  void make_saved_fixture(const std::string& comp) {
    make_month_company(comp);
    write_month_fixture();
    write_month_plan(comp);
    exec("UPDATE " + physical("DS_BP_BONUS_TBL") + " SET MIN_PERSONAL_BP = 100 WHERE LEVEL_ID = 2");
    exec("UPDATE " + physical("DS_BP_BONUS_TBL") +
         " SET MIN_PERSONAL_BP = 200, MIN_NEW_DISTR = 1, MIN_NEW_DISTR_BP = 100 WHERE LEVEL_ID = 3");
    exec("DELETE FROM " + physical("DS_CATALOG_DISCOUNT_TBL") + " WHERE BONUS_RATIO = 5");
  }

  // A run of July in a child process, on a connection of its own, as user
  // U7. When the run's seam reaches `step` the child writes a byte to
  // `ready` and waits for one on `go` (the parent may kill it there). The
  // child's exit status: 0 when its run went through, else 1 (2 or 3 when
  // a pipe failed).
  pid_t start_child_run(const std::string& step, int ready[2], int go[2]) {
    const pid_t child = fork();
    if (child != 0) {
      close(ready[1]);
      close(go[0]);
      return child;
    }
    close(ready[0]);
    close(go[1]);
    // The parent's connections stay untouched: the child never uses,
    // closes or frees them (it ends by _exit). Its own connection object
    // counts as another session's (the pool shares a driver connection
    // within a session, and in a single-session program every object counts
    // as the default session's), so that it gets a driver connection of its
    // own rather than the parent's inherited one.
    Main_Data().single_session = false;
    auto own = std::make_unique<O_DB_Info>();
    own->Setsession_id(std::string(kSession) + "-CHILD");
    own->assign_from_db_data(record_);
    session_.db = own.get();
    trans_.db = own.get();
    session_.user = "U7";
    Set_Month_Run_Seam([&](const std::string& done) {
      if (done != step) return;
      char byte = 'r';
      if (write(ready[1], &byte, 1) != 1) _exit(2);
      if (read(go[0], &byte, 1) != 1) _exit(3);
    });
    T_Month_Bonus_Result result;
    const int rc = Run_Month_Bonus(kSession, "", "7", nullptr, &result);
    own->Close_DB();
    _exit(rc == 0 ? 0 : 1);
  }
  // Waits for the child's byte on `ready`; false when it ended first.
  static bool child_reached(int ready[2]) {
    char byte = 0;
    const bool reached = read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    return reached;
  }

  Temp_Dir folder_{"vdo_month_trans"};
  One_Connection_Trans trans_;
  O_Session_Trans_State* previous_trans_ = nullptr;
  bool registered_trans_ = false;
};

}  // namespace vdo::testing_distr
