// What the parameter tests share: the distribution session with a user, the
// parameter table S_PARAM_TBL made under a table id of the test's own (so
// that tests running in parallel against the MariaDB server never see each
// other's rows), a session record whose parameter list takes what is
// published, and rows written from outside.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "distr_db_fixture.h"
#include "session/basic_session.h"
#include "session/platform.h"
#include "session/stored_params.h"

namespace vdo::testing_distr {

class Params_Db_Test : public Distr_Db_Test {
 protected:
  void SetUp() override {
    Distr_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    Register_Params_Schema();
    info_ = Find_Table_Info_By_Name("S_PARAM_TBL");
    ASSERT_NE(info_, nullptr);
    previous_table_id_ = info_->Table_Id();
    info_->SetTable_Id(prefix_);
    info_->SetTable_Is_Exist(ltNon);
    table_ = Build_Absolute_Table_Name(kSession, info_);
    drop_later(table_);
    const Table_Schema* schema = Find_Table_Schema("S_PARAM_TBL");
    ASSERT_NE(schema, nullptr);
    ASSERT_EQ(Apply_Table_Schema(*setup_, table_, Table_Schema_Columns(*schema), schema->key), 0)
        << setup_->last_error().message;
    records_ = std::make_unique<o_basic_session_list>(dir_.string() + "/");
    previous_records_ = Set_Basic_Session_List(records_.get());
    record_of_session_ = records_->add(kSession);
  }

  void TearDown() override {
    if (records_) Set_Basic_Session_List(previous_records_);
    if (info_ != nullptr) {
      info_->SetTable_Id(previous_table_id_);
      info_->SetTable_Is_Exist(ltNon);
    }
    Distr_Db_Test::TearDown();
    records_.reset();
  }

  // A parameter row written from outside (values bound).
  void put(const std::string& comp, const std::string& user, const std::string& id, const std::string& value) {
    Sql_Statement insert("INSERT INTO " + table_ +
                         " (S_SERIAL, COMP_NO, USER_NO, PARAM_ID, PARAM_VAL, MODULE_ID) VALUES (:S, :C, :U, :I, :V, 'DS')");
    insert.bind_text("S", "R" + std::to_string(++rows_put_));
    insert.bind_text("C", comp);
    insert.bind_text("U", user);
    insert.bind_text("I", id);
    insert.bind_text("V", value);
    EXPECT_TRUE(setup_->execute(insert)) << setup_->last_error().message;
  }
  int count(const std::string& where) {
    return count_of("SELECT COUNT(*) FROM " + table_ + " WHERE " + where);
  }

  // What the session's parameter list holds under the name.
  std::string published(const std::string& name) const {
    return record_of_session_->f_session_param.get_param_exact_text(name);
  }

  O_Table_Info* info_ = nullptr;
  std::string previous_table_id_;
  std::string table_;
  int rows_put_ = 0;
  std::unique_ptr<o_basic_session_list> records_;
  o_basic_session_list* previous_records_ = nullptr;
  o_basic_session* record_of_session_ = nullptr;
};

}  // namespace vdo::testing_distr
