// Logging in through the dialog, beside the command line: the order of the
// checks, the numbers shown, the log rows, the forced password change, and
// the session's log-in.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "controls/base/custom_control.h"
#include "data/statements.h"
#include "forms/definitions/form_classes.h"
#include "session/basic_session.h"
#include "session/passwords.h"
#include "shell/login/login_form.h"
#include "shell/login/password_change.h"
#include "shell_db_fixture.h"

namespace vdo {
namespace {

// Every test gets the dialog and the command line as two ways into the same session id_, so their
// results can be compared for one user. dialog() queues its keystrokes on modal_ and then runs the
// form; command_line() sets the program's arguments and logs in from them. User ids start with
// prefix_, which tells a test's own rows from others in the same tables.
class Login_Test : public Shell_Db_Test {
 protected:
  // One dialog run: the id and password typed, accepted once; `change`
  // plays the change dialog when it opens. The log-in's result.
  int dialog(const std::string& user, const std::string& password,
             std::function<void(TCHANGE_Password_Form&)> change = {}) {
    // The typing is queued first because Run_Login_Form gives back the log-in's result, so the
    // form has to be filled while that call runs. The captures by reference hold, as dialog() has
    // not returned by then.
    modal_.then([&](QDialog& host) {
      auto* form = inside<TPassword_User_Form>(host);
      // A fatal assertion leaves just this lambda: the test is marked failed, but dialog() still
      // goes on to return a result.
      ASSERT_NE(form, nullptr);
      form->Set_Field_Text("USER_ID", user);
      form->Set_Field_Text("PASSWORD", password);
      // The change dialog opens inside Do_Login, so its handler must be queued before that call.
      // With no `change` nothing is queued, and a second dialog would find no handler from here.
      if (change) {
        modal_.then([&](QDialog& inner) {
          auto* changing = inside<TCHANGE_Password_Form>(inner);
          ASSERT_NE(changing, nullptr);
          change(*changing);
        });
      }
      form->Do_Login();
    });
    // The company comes from the command line, as the program's second
    // argument.
    Set_Command_Line({"X", prefix_});
    return Run_Login_Form(id_);
  }
  int command_line(const std::string& user, const std::string& password) {
    // An empty password goes as two quote characters. The marked administrator, whose password is
    // empty, gets past the password check this way and is told it expired.
    Set_Command_Line({"X", prefix_, user, password.empty() ? "''" : password});
    return Login_From_Command_Line(id_);
  }
  // A user marked to change its password at the next log-in.
  void add_marked_user(const std::string& id, const std::string& password) {
    O_User u;
    u.SetId(id);
    u.SetPassword(password);
    u.SetLocal_User_Type(utADMIN_USER);
    // The mark is put on the row and not on the user object, so the row is built first and then
    // inserted directly with the mark in it.
    std::unique_ptr<O_Flds> row = u.Obj2Main_Flds();
    row->put_logic_param("S_PARAM", "PASSWORD_MUST_CHANGE", kLogicTrue);
    Main_Data().Use_Non_Printable_Char = kLogicTrue;
    ASSERT_EQ(Add_Table_Rec(id_, "00", "S_USER_TBL", *row), 0);
    Main_Data().Use_Non_Printable_Char = kLogicFalse;
  }
  // Meant to be called from a `change` callback, while the change dialog is open. The new password
  // goes into both fields, so the confirmation matches and the outcome depends on the old password
  // and the new one's own checks.
  static void change_to(TCHANGE_Password_Form& form, const std::string& old_password, const std::string& password) {
    form.Set_Field_Text("Old_Password", old_password);
    form.Set_Field_Text("PASSWORD", password);
    form.Set_Field_Text("Confirm_PASSWORD", password);
    form.OK_BTNClick();
  }
};

// Each TEST_P below runs twice, once on SQLite and once on MariaDB.
INSTANTIATE_TEST_SUITE_P(Engines, Login_Test,
                         ::testing::Values(testing_session::Engine::sqlite, testing_session::Engine::mariadb),
                         test_engines::engine_name);

TEST_P(Login_Test, DialogAndCommandLineCheckInTheSameOrder) {
  const std::string plain = prefix_ + "P";
  const std::string held = prefix_ + "H";
  const std::string expired = prefix_ + "X";
  add_user(plain, "secret");
  add_user(held, "secret", kLogicTrue);
  add_user(expired, "secret", kLogicFalse, kLogicTrue);
  // Both lines are needed for an expired password: a limit of 30 days, and a date far more than 30
  // days before the test's clock, which stands at 2024-03-15.
  ASSERT_EQ(Save_Param(id_, "00", prefix_, "NO", "S_PASSWORD_DAYS", "30"), 0);
  ASSERT_EQ(Save_Password_Date(id_, expired, "2000-01-01"), 0);

  struct Case {
    const char* what;
    std::string user;
    std::string password;
    int dialog_number;     // shown by the dialog; 0: accepted
    int command_line;      // Login_From_Command_Line's result
    bool logged;           // the dialog wrote a log row
    bool change_dialog;    // the change dialog opened
  };
  // The pairs with a wrong and a right password fix the order of the checks: a held or expired
  // user with a wrong password hears just that the password is wrong, and the right one brings out
  // the hold or the expiry. For an unknown id the two ways differ: the dialog shows kErr_No_Data,
  // the command line returns kErr_User_Id_Not_Exist. Neither that nor an empty id writes a log
  // row.
  const std::vector<Case> cases = {
      {"empty id", "", "secret", kErr_User_Id_Not_Exist, kErr_User_Id_Not_Exist, false, false},
      {"unknown id", prefix_ + "Z", "secret", kErr_No_Data, kErr_User_Id_Not_Exist, false, false},
      {"quotes in the id", prefix_ + "\"' OR '1'='1", "secret", kErr_No_Data, kErr_User_Id_Not_Exist, false, false},
      {"held, wrong password", held, "guess", kErr_Password_Not_Correct, kErr_Password_Not_Correct, true, false},
      {"held, right password", held, "secret", kErr_Code_Held, kErr_Code_Held, true, false},
      {"expired, wrong password", expired, "guess", kErr_Password_Not_Correct, kErr_Password_Not_Correct, true, false},
      {"expired, right password, change cancelled", expired, "secret", kErr_Password_Expired, kErr_Password_Expired,
       true, true},
      {"right password", plain, "secret", 0, 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages_.clear();
    // Counts are compared as differences, since the held and expired users come up in two cases
    // each and earlier log-ins may have left rows.
    const int accepted = log_rows(c.user, "01");
    const int refused = log_rows(c.user, "02");
    const int runs = modal_.runs;
    std::function<void(TCHANGE_Password_Form&)> cancel;
    if (c.change_dialog) cancel = [](TCHANGE_Password_Form& form) { form.Canel_BtnClick(); };
    const int rc = dialog(c.user, c.password, cancel);
    // The dialog's result does not tell why it refused: a held code and a wrong password both come
    // back as kErr_User_Id_Not_Exist. The reason is in the number shown, checked next.
    EXPECT_EQ(rc, c.dialog_number == 0 ? 0 : kErr_User_Id_Not_Exist);
    if (c.dialog_number != 0) {
      EXPECT_TRUE(shown(c.dialog_number));
    }
    // Two runs are the log-in dialog and the change dialog opened from it.
    EXPECT_EQ(modal_.runs - runs, c.change_dialog ? 2 : 1);
    const int logged = c.logged ? 1 : 0;
    // An accepted log-in adds an "01" row and a refused one an "02" row. For the held user with a
    // wrong password, "02" grows by one and "01" stays.
    EXPECT_EQ(log_rows(c.user, "01"), accepted + (c.dialog_number == 0 ? logged : 0));
    EXPECT_EQ(log_rows(c.user, "02"), refused + (c.dialog_number == 0 ? 0 : logged));
    if (c.dialog_number == 0) {
      EXPECT_EQ(Get_Session_User_Id(id_), c.user);
      EXPECT_EQ(Main_Data().Password, c.password);
    } else {
      EXPECT_NE(Main_Data().Password, c.password) << "a refused log-in puts no password anywhere";
    }
    EXPECT_EQ(command_line(c.user, c.password), c.command_line);
    // A password left here by the command line could equal the next case's and fail its check that
    // a refused log-in stores none.
    Main_Data().Password.clear();
  }
  // The three are the users added at the top, ending in P, H and X.
  EXPECT_EQ(cell("SELECT COUNT(*) FROM " + users_ + " WHERE USER_ID LIKE :P", {{"P", prefix_ + "%"}}), "3")
      << "the quoted id changed nothing";
}

TEST_P(Login_Test, ThirdWrongPasswordClosesTheDialog) {
  const std::string user = prefix_ + "W";
  add_user(user, "secret");
  bool still_open = true;
  modal_.then([&](QDialog& host) {
    auto* form = inside<TPassword_User_Form>(host);
    ASSERT_NE(form, nullptr);
    form->Set_Field_Text("USER_ID", user);
    for (const char* guess : {"a", "b", "c"}) {
      form->Set_Field_Text("PASSWORD", guess);
      form->Click("OK_BTN");
    }
    // Read inside the handler, right after the third click, because the dialog has ended once
    // Run_Login_Form returns.
    still_open = host.isVisible() && form->isVisible();
  });
  EXPECT_EQ(Run_Login_Form(id_), kErr_User_Id_Not_Exist);
  EXPECT_FALSE(still_open);
  // Three rows show that the first and second guesses were checked too, so the dialog did not
  // close early.
  EXPECT_EQ(log_rows(user, "02"), 3);
  EXPECT_EQ(log_rows(user, "01"), 0);
}

TEST_P(Login_Test, CancelGivesMinusOne) {
  modal_.then([&](QDialog& host) { inside<TPassword_User_Form>(host)->Click("Canel_Btn"); });
  // Cancelling is told apart from a refused log-in, which gives kErr_User_Id_Not_Exist.
  EXPECT_EQ(Run_Login_Form(id_), -1);
}

TEST_P(Login_Test, MarkedAdministratorChangesItsPasswordWhateverTheDays) {
  const std::string admin = prefix_ + "A";
  add_marked_user(admin, "");
  // No password date is saved and the limit is 0 days, so the expiry reported next comes from the
  // mark.
  ASSERT_EQ(Save_Param(id_, "00", prefix_, "NO", "S_PASSWORD_DAYS", "0"), 0);
  EXPECT_EQ(command_line(admin, ""), kErr_Password_Expired);

  // The change dialog takes the typed (empty) password as the old one.
  EXPECT_EQ(dialog(admin, "", [](TCHANGE_Password_Form& form) { change_to(form, "", "n3w-Pass"); }), 0);
  EXPECT_FALSE(Password_Must_Change(id_, admin));
  EXPECT_EQ(Get_Session_User_Id(id_), admin);
  EXPECT_EQ(Main_Data().Password, "n3w-Pass");
  EXPECT_EQ(log_rows(admin, "06"), 2) << "the confirmation and the accept";
  EXPECT_EQ(log_rows(admin, "01"), 1);
  EXPECT_EQ(command_line(admin, "n3w-Pass"), 0);
  // The old empty password now fails, so the change reached the stored user and not just the
  // session.
  EXPECT_EQ(command_line(admin, ""), kErr_Password_Not_Correct);
}

TEST_P(Login_Test, PasswordDateIsTheDayOfTheChange) {
  const std::string user = prefix_ + "D";
  add_user(user, "secret", kLogicFalse, kLogicTrue);
  ASSERT_EQ(Save_Param(id_, "00", prefix_, "NO", "S_PASSWORD_DAYS", "30"), 0);
  ASSERT_EQ(Save_Password_Date(id_, user, "2000-01-01"), 0);
  ASSERT_EQ(dialog(user, "secret", [](TCHANGE_Password_Form& form) { change_to(form, "secret", "second1"); }), 0);
  EXPECT_EQ(Get_Password_Date(id_, user), "2024-03-15");

  struct Case {
    int day;  // of April 2024: 30 and 31 days after the change
    int runs;
  };
  // The limit is inclusive. From 15 March to 14 April is 30 days and the password still works; on
  // 15 April it is 31 days old and the change dialog opens. Cancelling there refuses the log-in.
  for (const Case& c : {Case{14, 1}, Case{15, 2}}) {
    now_.Month = 4;
    now_.Day = c.day;
    const int runs = modal_.runs;
    std::function<void(TCHANGE_Password_Form&)> cancel;
    if (c.runs == 2) cancel = [](TCHANGE_Password_Form& form) { form.Canel_BtnClick(); };
    const int rc = dialog(user, "second1", cancel);
    EXPECT_EQ(modal_.runs - runs, c.runs) << c.day;
    EXPECT_EQ(rc, c.runs == 1 ? 0 : kErr_User_Id_Not_Exist) << c.day;
  }
}

TEST_P(Login_Test, CompanyListOffersTheModulesCompanies) {
  const std::string master = sys_table("S_MASTER_COMP_TBL", "COMP_ID");
  const std::string module = sys_table("S_MODULE_COMP_TBL", "COMP_ID");
  // The test's own module keeps other tests' companies out of the list.
  const std::string module_id = prefix_.substr(0, 6);
  // A company needs both rows: its names in the master table and its link to the module, by which
  // the list is narrowed.
  auto company = [&](const std::string& id) {
    run("INSERT INTO " + master + " (COMP_ID, ANAME, LNAME) VALUES (:C, :A, :L)",
        {{"C", id}, {"A", "a" + id}, {"L", "Company " + id}});
    run("INSERT INTO " + module + " (MODULE_ID, COMP_ID) VALUES (:M, :C)", {{"M", module_id}, {"C", id}});
  };
  struct Case {
    int companies;
    bool enabled;
    std::string chosen;
  };
  company(prefix_ + "1");
  // The form asks for company "2" in both passes. With just "1" listed it falls back to that one
  // and the list is disabled, as there is nothing to choose; once "2" is added the request is kept
  // and the list is enabled.
  for (const Case& c : {Case{1, false, prefix_ + "1"}, Case{2, true, prefix_ + "2"}}) {
    if (c.companies == 2) company(prefix_ + "2");
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TPASSWORD_USER_FORM", nullptr, id_);
    auto* form = dynamic_cast<TPassword_User_Form*>(made.get());
    ASSERT_NE(form, nullptr);
    // The module and the company are set before Start_Form, which fills the list and settles the
    // company from them.
    form->Running_Module_Id = module_id;
    form->Running_Comp_Id = prefix_ + "2";  // the command line's company, when listed
    form->Start_Form(form);
    EXPECT_EQ(form->Field("Comp_List")->isEnabled(), c.enabled) << c.companies;
    EXPECT_EQ(form->Running_Comp_Id, c.chosen) << c.companies;
    EXPECT_EQ(Get_Session_Comp_Id(id_), c.chosen) << c.companies;
  }
}

TEST_P(Login_Test, SessionLoginWithoutIdTakesTheLowestAdministrator) {
  O_User first;
  first.SetId(prefix_ + "A1");
  first.SetLocal_User_Type(utADMIN_USER);
  O_User second;
  second.SetId(prefix_ + "A2");
  second.SetLocal_User_Type(utADMIN_USER);
  // Saved in reverse, so that A1 is picked for its lower id and not for being stored first.
  ASSERT_EQ(Save_Security_Obj(second), 0);
  ASSERT_EQ(Save_Security_Obj(first), 0);
  ASSERT_EQ(Set_Session_Login(id_, "", "pw", prefix_), 0);
  // The MariaDB server's user table is shared with other tests' administrators.
  if (GetParam() == testing_session::Engine::sqlite) {
    EXPECT_EQ(Get_Session_User_Id(id_), prefix_ + "A1");
  }
  EXPECT_FALSE(Get_Session_User_Id(id_).empty());
  EXPECT_EQ(Main_Data().Password, "pw");
  EXPECT_EQ(Get_Session_Comp_Id(id_), prefix_);
  EXPECT_EQ(Current_User().Id(), Get_Session_User_Id(id_));
}

}  // namespace
}  // namespace vdo
