// The password rules of the change dialog, and a refused write that must
// change nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/db/faults.h"
#include "forms/definitions/form_classes.h"
#include "session/basic_session.h"
#include "session/passwords.h"
#include "session/scramble.h"
#include "shell/login/password_change.h"
#include "shell_db_fixture.h"

namespace vdo {
namespace {

class Password_Change_Test : public Shell_Db_Test {
 protected:
  // The dialog for the session's user, started (not shown).
  std::unique_ptr<TCHANGE_Password_Form> started() {
    // The factory hands back the base class, so the pointer has to be cast before the dialog's own
    // members can be reached.
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TCHANGE_PASSWORD_FORM", nullptr, id_);
    auto* form = dynamic_cast<TCHANGE_Password_Form*>(made.get());
    EXPECT_NE(form, nullptr);
    if (form == nullptr) return nullptr;
    // Ownership moves only after the cast has succeeded. On the early return above, the form is
    // still owned by "made" and is destroyed with it.
    made.release();
    std::unique_ptr<TCHANGE_Password_Form> owned(form);
    owned->Start_Form(owned.get());
    return owned;
  }
  // The three values are written as session parameters and have to be in place before started()
  // makes the form whose rules are to reflect them. An ASSERT in here leaves only this helper, not
  // the test that called it.
  void rules(const char* length, const char* compound, const char* times) {
    ASSERT_EQ(Save_Param(id_, "00", prefix_, "NO", "S_PASSWORD_LEN", length), 0);
    ASSERT_EQ(Save_Param(id_, "00", prefix_, "NO", "S_PASSWORD_COMPOUND", compound), 0);
    ASSERT_EQ(Save_Param(id_, "00", prefix_, "NO", "S_OLD_PASSWORD_TIMES", times), 0);
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Password_Change_Test,
                         ::testing::Values(testing_session::Engine::sqlite, testing_session::Engine::mariadb),
                         test_engines::engine_name);

TEST_P(Password_Change_Test, RulesRefuseWhatTheyShould) {
  // Each test adds its own letter to the prefix, so that users and their log rows do not mix
  // between tests.
  const std::string user = prefix_ + "R";
  add_user(user, "old");
  Set_Session_User_Id(id_, user);
  // The history is stored once, before the loop. Whether it matters is then decided by each case's
  // "times" value: "one" is accepted with 0 and refused with 3.
  ASSERT_EQ(Save_Old_Passwords(id_, user, 3, {"one", "two", "three"}), 0);
  struct Case {
    const char* what;
    const char* length;
    const char* compound;
    const char* times;
    std::string password;
    int expected;
  };
  // A "0" switches its rule off, which is why a single "x" passes the first case. The byte literal
  // is written in two pieces because a hex escape takes in every hex digit that follows: "\xC71"
  // would be read as one escape and swallow the digit 1.
  const std::vector<Case> cases = {
      {"defaults", "0", "0", "0", "x", 0},
      {"defaults ignore the history", "0", "0", "0", "one", 0},
      {"five of six", "6", "0", "0", "abcde", kErr_Password_Length},
      {"six of six", "6", "0", "0", "abcdef", 0},
      {"letters and digits only", "0", "1", "0", "abc123", kErr_Password_Not_Compound},
      {"with a punctuation mark", "0", "1", "0", "abc12!", 0},
      {"a byte above 128 is a letter", "0", "1", "0", "\xC7" "1!", 0},
      {"no letter", "0", "1", "0", "123!", kErr_Password_Not_Compound},
      {"first earlier password", "0", "0", "3", "one", kErr_Password_Used_Before},
      {"second earlier password", "0", "0", "3", "two", kErr_Password_Used_Before},
      {"third earlier password", "0", "0", "3", "three", kErr_Password_Used_Before},
      {"a new one", "0", "0", "3", "four", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rules(c.length, c.compound, c.times);
    // A new form is made for each case, after the parameters were saved, so no rules are carried
    // over from the case before.
    std::unique_ptr<TCHANGE_Password_Form> form = started();
    ASSERT_NE(form, nullptr);
    // The same password is judged twice, by the plain check and by the field's validator below, so
    // that the dialog and the rule function cannot drift apart.
    EXPECT_EQ(Check_New_Password(form->rules, form->f_old_passwords, c.password), c.expected);
    // Emptied here so that the message looked for below can only come from the validator.
    messages_.clear();
    form->Set_Field_Text("PASSWORD", c.password);
    EXPECT_EQ(form->PASSWORDValidate(), c.expected == 0 ? kLogicTrue : kLogicFalse);
    if (c.expected != 0) {
      EXPECT_TRUE(shown(c.expected));
    }
  }
}

TEST_P(Password_Change_Test, AcceptChecksTheOldPasswordAndTheConfirmation) {
  const std::string user = prefix_ + "C";
  add_user(user, "old");
  Set_Session_User_Id(id_, user);
  Main_Data().Password = "old";
  std::unique_ptr<TCHANGE_Password_Form> form = started();
  ASSERT_NE(form, nullptr);
  struct Case {
    const char* what;
    const char* old_password;
    const char* password;
    const char* confirm;
  };
  // One form takes all three attempts in turn, so its failure counter runs on from case to case: 0
  // after the wrong old password, 1 after the differing confirmation, 2 after the unchanged
  // password.
  for (const Case& c : {Case{"wrong old password", "guess", "new1", "new1"},
                        Case{"confirmation differs", "old", "new1", "new2"},
                        Case{"new equals old", "old", "old", "old"}}) {
    SCOPED_TRACE(c.what);
    form->Set_Field_Text("Old_Password", c.old_password);
    form->Set_Field_Text("PASSWORD", c.password);
    form->Set_Field_Text("Confirm_PASSWORD", c.confirm);
    form->OK_BTNClick();
    EXPECT_EQ(form->F_valid_User, kLogicFalse);
  }
  EXPECT_EQ(form->Tray_Times, 2) << "the wrong old password is no failed confirmation";
  // The log agrees with the counter: the two failed confirmations leave a "07" row each, the wrong
  // old password leaves none.
  EXPECT_EQ(log_rows(user, "07"), 2);
  EXPECT_EQ(Main_Data().Password, "old");
  // The stored word is scrambled, so it is decoded before it is compared.
  EXPECT_EQ(Decode_Password(cell("SELECT USER_WORD FROM " + users_ + " WHERE USER_ID = :U", {{"U", user}})), "old");
}

TEST_P(Password_Change_Test, RefusedWriteKeepsTheOldPasswordEverywhere) {
  const std::string user = prefix_ + "F";
  add_user(user, "old");
  Set_Session_User_Id(id_, user);
  // The old password is set in the session, the main data and the current user, because a
  // half-done change could leave these copies disagreeing with the database and with each other.
  Set_Session_User_Password(id_, "old");
  Main_Data().Password = "old";
  Current_User().SetId(user);
  Current_User().SetPassword("old");
  std::unique_ptr<TCHANGE_Password_Form> form = started();
  ASSERT_NE(form, nullptr);
  form->Set_Field_Text("Old_Password", "old");
  form->Set_Field_Text("PASSWORD", "new1");
  form->Set_Field_Text("Confirm_PASSWORD", "new1");
  // Taken as a baseline, so that the later check counts just the row added by the refused write.
  const int refused = log_rows(user, "07");
  {
    // The plan lives only in this block. It has to be gone before the second click below, which
    // needs a commit that works.
    Db_Fault_Plan plan(Db_Fault_Point::commit, 1);
    form->OK_BTNClick();
    // Shows that the commit was really reached. Without this, a dialog that gave up earlier would
    // pass the checks below for the wrong reason.
    EXPECT_TRUE(plan.hit());
  }
  EXPECT_EQ(form->F_valid_User, kLogicFalse);
  EXPECT_EQ(Main_Data().Password, "old");
  EXPECT_EQ(Current_User().Password(), "old");
  EXPECT_EQ(Decode_Password(cell("SELECT USER_WORD FROM " + users_ + " WHERE USER_ID = :U", {{"U", user}})), "old");
  EXPECT_EQ(log_rows(user, "07"), refused + 1);
  EXPECT_EQ(log_rows(user, "06"), 1) << "the confirmation itself passed";

  // The same change goes through once the database takes it.
  form->OK_BTNClick();
  // The fields were not filled in again, so the refusal must have left the entries usable as well
  // as the old password in place.
  EXPECT_EQ(form->F_valid_User, kLogicTrue);
  EXPECT_EQ(Main_Data().Password, "new1");
  EXPECT_EQ(Current_User().Password(), "new1");
  EXPECT_EQ(Decode_Password(cell("SELECT USER_WORD FROM " + users_ + " WHERE USER_ID = :U", {{"U", user}})), "new1");
}

}  // namespace
}  // namespace vdo
