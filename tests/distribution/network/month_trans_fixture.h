// The month fixture with the session transaction over the test's one
// connection, for tests that run the month, the tax or the recalculation
// in their own transaction; and the saved fixture's plan minima.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "data/session_trans.h"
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

  Temp_Dir folder_{"vdo_month_trans"};
  One_Connection_Trans trans_;
  O_Session_Trans_State* previous_trans_ = nullptr;
  bool registered_trans_ = false;
};

}  // namespace vdo::testing_distr
