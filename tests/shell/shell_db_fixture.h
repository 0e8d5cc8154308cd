// What the shell's database tests share: a started session on each engine
// (session/session_db_fixture.h) with the user, parameter, log and company
// tables made, the shell's screens registered, a message recorder and a
// modal driver, and helpers to add users and count rows.
#pragma once

#include <QApplication>
#include <QDialog>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "core/globals.h"
#include "data/db/result.h"
#include "kit/message_recorder.h"
#include "kit/modal_driver.h"
#include "modules/user_maintenance.h"
#include "session/companies.h"
#include "session/session_db_fixture.h"
#include "session/stored_params.h"
#include "session/trans_log.h"
#include "session/users.h"
#include "shell/login/login_screens.h"

namespace vdo {

// Derived fixtures call this SetUp first and add their own tables afterwards. The helpers write
// and read through setup_ with plain SQL, so a test can check what the program stored without
// going through the program's own readers.
class Shell_Db_Test : public testing_session::Session_Db_Test {
 protected:
  void SetUp() override {
    Register_Users_Schema();
    Register_User_Maintenance_Schema();
    Register_Trans_Log_Schema();
    Register_Params_Schema();
    Register_Companies_Schema();
    Register_Login_Screens();
    Session_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    users_ = sys_table("S_USER_TBL", "USER_ID");
    sys_table("S_MODULE_USER_TBL", "USER_ID");
    sys_table("S_USER_GRP_TBL", "USER_ID");
    log_ = sys_table("S_TRANS_LOG_TBL", "USER_ID");
    // Named twice, once by its user column and once by its company column, since parameter rows
    // carry both. One copy of the name is enough for the tests' SQL.
    params_ = sys_table("S_PARAM_TBL", "USER_NO");
    sys_table("S_PARAM_TBL", "COMP_NO");
    sys_table("S_MASTER_COMP_TBL", "COMP_ID");
    // The company is the test's own prefix, which keeps rows stored per company apart from those
    // of other tests.
    session_->Setcomp_id(prefix_);
  }
  void TearDown() override {
    // Emptied so that options one test put on the command line do not reach the next one.
    Set_Command_Line({});
    Session_Db_Test::TearDown();
  }

  // Saves through the program's own call instead of an INSERT, so the row looks as a stored user
  // does. The ASSERT leaves only this helper; the calling test runs on after a failure.
  void add_user(const std::string& id, const std::string& password, T_Logic held = kLogicFalse,
                T_Logic expires = kLogicFalse) {
    O_User u;
    u.SetId(id);
    u.SetPassword(password);
    u.SetHeld(held);
    u.Setpassword_has_expire(expires);
    ASSERT_EQ(Save_Security_Obj(u), 0) << id;
  }
  void run(const std::string& sql, const std::vector<std::pair<const char*, std::string>>& values) {
    Sql_Statement statement(sql);
    for (const auto& [name, value] : values) statement.bind_text(name, value);
    ASSERT_TRUE(setup_->execute(statement)) << sql << ": " << setup_->last_error().message;
  }
  std::string cell(const std::string& sql, const std::vector<std::pair<const char*, std::string>>& values) {
    Sql_Statement statement(sql);
    for (const auto& [name, value] : values) statement.bind_text(name, value);
    Db_Result result;
    EXPECT_TRUE(setup_->select(statement, result)) << sql << ": " << setup_->last_error().message;
    return result.is_empty() ? std::string("<none>") : result.value(0).text;
  }
  int log_rows(const std::string& user_id, const char* op_type) {
    return std::atoi(cell("SELECT COUNT(*) FROM " + log_ + " WHERE USER_ID = :U AND OP_TYPE = :T",
                          {{"U", user_id}, {"T", op_type}})
                         .c_str());
  }
  // Whether a box showed the message number.
  bool shown(int number) const {
    // Searches every box recorded since the last clear, not just the newest.
    for (const Message_Recorder::Box& box : messages_.boxes)
      if (box.text.find(std::to_string(number)) != std::string::npos) return true;
    return false;
  }
  // The dialog of the class inside the modal run's host.
  template <class Form>
  static Form* inside(QDialog& host) {
    // Walks the widgets with dynamic_cast because Qt's typed search goes by the meta-object, which
    // a class without Q_OBJECT does not have of its own. The host itself is not looked at.
    for (QWidget* widget : host.findChildren<QWidget*>())
      if (auto* form = dynamic_cast<Form*>(widget)) return form;
    return nullptr;
  }

  std::string users_;
  std::string log_;
  std::string params_;
  Message_Recorder messages_;
  Modal_Driver modal_;
};

}  // namespace vdo
