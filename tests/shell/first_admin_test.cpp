// The first administrator of an empty user table, on the embedded engine
// (the administrator's fixed id cannot be kept apart from other tests'
// rows in a shared server database): the password the environment gives
// it is stored so that it decodes and logs in; without one, the
// command-line log-in of the application object falls back to the log-in
// dialog, which forces the change.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "data/record_reads.h"
#include "session/passwords.h"
#include "session/scramble.h"
#include "shell/login/login_form.h"
#include "shell/login/password_change.h"
#include "shell/startup/o_main.h"
#include "shell/startup/program_start.h"
#include "shell_db_fixture.h"

namespace vdo {
namespace {

class First_Admin_Test : public Shell_Db_Test {
 protected:
  void TearDown() override {
    ::unsetenv(kFirst_Admin_Password_Env);
    ::unsetenv(kLogin_Password_Env);
    Shell_Db_Test::TearDown();
  }
  // The administrator's stored password, decoded.
  std::string stored_password() {
    O_Flds keys;
    keys.Add_Text_Fld("OBJ_TYPE", "U");
    keys.Add_Text_Fld("USER_ID", kAdmin_User_Id);
    O_Flds row;
    Main_Data().Use_Non_Printable_Char = kLogicTrue;
    const int rc = Get_Table_Rec_Cols(id_, "S_USER_TBL", &keys, &row, "", "USER_WORD");
    Main_Data().Use_Non_Printable_Char = kLogicFalse;
    EXPECT_EQ(rc, 0);
    return Decode_Password(row.get_text("USER_WORD"));
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, First_Admin_Test, ::testing::Values(testing_session::Engine::sqlite),
                         test_engines::engine_name);

TEST_P(First_Admin_Test, PasswordFromTheEnvironmentDecodesAndLogsIn) {
  ::setenv(kFirst_Admin_Password_Env, "Start-123", 1);
  ASSERT_EQ(Ensure_First_Admin(id_), 0);
  EXPECT_EQ(stored_password(), "Start-123");
  EXPECT_FALSE(Password_Must_Change(id_, kAdmin_User_Id));
  ::setenv(kLogin_Password_Env, "Start-123", 1);
  Set_Command_Line({"X", prefix_, kAdmin_User_Id});
  EXPECT_EQ(Login_From_Command_Line(id_), 0);
  ::setenv(kFirst_Admin_Password_Env, "Other-456", 1);
  ASSERT_EQ(Ensure_First_Admin(id_), 0);
  EXPECT_EQ(stored_password(), "Start-123") << "an existing administrator keeps its password";
}

TEST_P(First_Admin_Test, CommandLineLogInFallsBackToTheDialogThatForcesTheChange) {
  ASSERT_EQ(Ensure_First_Admin(id_), 0);
  ASSERT_TRUE(Password_Must_Change(id_, kAdmin_User_Id));
  O_Main app("SA");
  app.Use_Shell_Steps(true);
  Set_Command_Line({"X", prefix_, kAdmin_User_Id});
  modal_.then([&](QDialog& host) {
    auto* form = inside<TPassword_User_Form>(host);
    ASSERT_NE(form, nullptr);
    form->Set_Field_Text("USER_ID", kAdmin_User_Id);
    form->Set_Field_Text("PASSWORD", "");
    modal_.then([&](QDialog& inner) {
      auto* changing = inside<TCHANGE_Password_Form>(inner);
      ASSERT_NE(changing, nullptr);
      changing->Set_Field_Text("Old_Password", "");
      changing->Set_Field_Text("PASSWORD", "Chosen-789");
      changing->Set_Field_Text("Confirm_PASSWORD", "Chosen-789");
      changing->OK_BTNClick();
    });
    form->Do_Login();
  });
  EXPECT_EQ(app.Login(), 0);
  EXPECT_EQ(modal_.runs, 2) << "the log-in dialog, then the forced change";
  EXPECT_EQ(Get_Session_User_Id(id_), kAdmin_User_Id);
  EXPECT_FALSE(Password_Must_Change(id_, kAdmin_User_Id));
  EXPECT_EQ(stored_password(), "Chosen-789");
}

}  // namespace
}  // namespace vdo
