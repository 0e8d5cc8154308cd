// The short user screen on both engines, rows read back with plain SQL: a
// new user is an administrator with a coded password that loads back
// plain; an existing normal user saved through it keeps its type, groups,
// module and permission rows; a confirmation that differs writes nothing;
// a delete takes the user's rows along; the screen grabbed in both
// languages.
#include <gtest/gtest.h>

#include <QDir>
#include <cstdlib>
#include <string>

#include "controls/base/control.h"
#include "core/globals.h"
#include "core/status.h"
#include "data/dict_load.h"
#include "modules/user_maintenance.h"
#include "security_db_fixture.h"
#include "session/scramble.h"
#include "session/stored_params.h"
#include "session/users.h"
#include "shell/startup/system_dict.h"
#include "shell/users/user_simple_form.h"

namespace vdo {
namespace {

// Fixture for the short user screen, run against a real database: the helpers type into the
// controls and call the form's own handlers, while col and count read the tables directly, so a
// wrong write can't be hidden by what the form still holds in memory. The tables, the message
// recorder and the list of open forms come from the base fixture.
class User_Simple_Form_Test : public Security_Db_Test {
 protected:
  void SetUp() override {
    Register_User_Maintenance_Schema();
    Register_Params_Schema();
    Security_Db_Test::SetUp();
    // A fatal failure or a skip in the base SetUp only returns from that function, so it has to be
    // tested here; otherwise the steps below would run on a fixture that isn't ready.
    if (HasFatalFailure() || IsSkipped()) return;
    std::string error;
    ASSERT_EQ(Register_System_Dict(error), 0) << error;
    Forget_Disk_Dict_Ids();
    Register_User_Simple_Screen();
    module_users_ = sys_table("S_MODULE_USER_TBL", "USER_ID");
    module_comp_ = sys_table("S_MODULE_COMP_USER_TBL", "USER_ID");
    // The logged-in administrator keeps the table from its last one.
    user_row("U", prefix_ + "ROOT", "A");
    // The session user is global state. It gets the same id as the row just written, so the
    // session and the user table agree on who is logged in.
    Current_User().SetId(prefix_ + "ROOT");
    Current_User().SetLocal_User_Type(utADMIN_USER);
  }
  // googletest calls this even when SetUp failed or skipped, so it must cope with a half-built
  // fixture. The forms go first, while the session user and the base fixture they were opened
  // under are still in place.
  void TearDown() override {
    forms_.clear();
    Current_User().SetId("");
    Current_User().SetLocal_User_Type(utNORMAL_USER);
    Forget_Disk_Dict_Ids();
    Security_Db_Test::TearDown();
  }

  TO_user_simple& screen(T_Language language = LATIN) {
    TO_user_simple& form = open<TO_user_simple>("TO_user_simple", language);
    form.set_full_permission();
    return form;
  }
  // Gives null if the named control isn't an O_Control. Callers use the result at once, so the
  // name must match one on the screen.
  static O_Control* ctrl(TO_user_simple& form, const char* name) {
    return dynamic_cast<O_Control*>(form.Get_Control(name));
  }
  // Enters the id and runs its validation by hand, which also loads an existing user's row into
  // the form. The flag starts true, so a false result means valid_user refused the id.
  static T_Logic choose(TO_user_simple& form, const std::string& id) {
    ctrl(form, "USER_ID")->SetAsText(id);
    T_Logic ok = kLogicTrue;
    form.valid_user(ctrl(form, "USER_ID"), ok);
    return ok;
  }
  // The id is chosen before the other entries are filled, because loading an existing user would
  // overwrite them. Validate_pass isn't called here, so a differing confirmation has to be caught
  // by do_Save_Form_Data itself. Returns 0 when the save went through.
  static int save(TO_user_simple& form, const std::string& id, const std::string& password,
                  const std::string& confirmation) {
    EXPECT_EQ(choose(form, id), kLogicTrue);
    ctrl(form, "USER_NAME_Ctrl")->GetAValue()->SetAsText("a" + id);
    ctrl(form, "USER_NAME_Ctrl")->GetLValue()->SetAsText("L" + id);
    ctrl(form, "PASSWORD")->SetAsText(password);
    ctrl(form, "Valid_Password")->SetAsText(confirmation);
    return form.do_Save_Form_Data();
  }
  std::string col(const std::string& id, const std::string& column) {
    return value("SELECT " + column + " FROM " + users_ + " WHERE OBJ_TYPE = 'U' AND USER_ID = :U", {{"U", id}});
  }
  int count(const std::string& table, const std::string& id) {
    return std::atoi(value("SELECT COUNT(*) FROM " + table + " WHERE USER_ID = :U", {{"U", id}}).c_str());
  }
  // A normal user with a group, a module row, a module-company row and a
  // permission row.
  void normal_user(const std::string& id) {
    // Exactly one row goes into each of the four related tables, so a later count of 1 means kept
    // and 0 means removed. The prefix doubles as the company id.
    user_row("U", id, "N");
    run("INSERT INTO " + groups_ + " (COMP_ID, USER_ID, GROUP_ID) VALUES (:C, :U, :G)",
        {{"C", prefix_}, {"U", id}, {"G", prefix_ + "G1"}});
    run("INSERT INTO " + module_users_ + " (MODULE_ID, COMP_ID, OBJ_TYPE, USER_ID, USER_TYPE)" +
            " VALUES (:M, :C, 'U', :U, 'N')",
        {{"M", module_}, {"C", prefix_}, {"U", id}});
    run("INSERT INTO " + module_comp_ + " (MODULE_ID, COMP_ID, USER_ID, LANGUAGE) VALUES (:M, :C, :U, 1)",
        {{"M", module_}, {"C", prefix_}, {"U", id}});
    perm_row("U", id, prefix_, "M_ONE", "IA");
  }

  std::string module_users_, module_comp_;
};

// Each TEST_P below runs once per engine, so the five tests make ten runs.
INSTANTIATE_TEST_SUITE_P(Engines, User_Simple_Form_Test,
                         ::testing::Values(testing_session::Engine::sqlite, testing_session::Engine::mariadb),
                         test_engines::engine_name);

TEST_P(User_Simple_Form_Test, ANewUserIsAnAdministratorWithACodedPassword) {
  for (T_Language language : {LATIN, ARABIC}) {
    // Both passes share one database, so each needs its own id; with the same one, the second pass
    // would load the first pass's user instead of creating one.
    const std::string id = prefix_ + (language == LATIN ? "ANN" : "BEN");
    SCOPED_TRACE(id);
    TO_user_simple& form = screen(language);
    ASSERT_EQ(save(form, id, "Pw-12345", "Pw-12345"), 0);
    EXPECT_EQ(col(id, "USER_TYPE"), "A");
    EXPECT_EQ(col(id, "HELD"), "0");
    EXPECT_EQ(col(id, "LANG"), language == LATIN ? "1" : "0");
    const std::string owner = col(id, "OWNER");
    EXPECT_TRUE(owner == "<null>" || owner.empty()) << owner;
    const std::string stored = col(id, "USER_WORD");
    EXPECT_NE(stored, "Pw-12345") << "the password is stored coded";
    EXPECT_EQ(Decode_Password(stored), "Pw-12345");
    // Loaded again, both entries show it plain.
    form.Clear_Form();
    ASSERT_EQ(choose(form, id), kLogicTrue);
    EXPECT_EQ(form.RecExist(), kLogicTrue);
    EXPECT_EQ(ctrl(form, "PASSWORD")->GetAsText(), "Pw-12345");
    EXPECT_EQ(ctrl(form, "Valid_Password")->GetAsText(), "Pw-12345");
    // Saved again unchanged, the password stays.
    ASSERT_EQ(form.do_Save_Form_Data(), 0);
    EXPECT_EQ(Decode_Password(col(id, "USER_WORD")), "Pw-12345");
  }
}

TEST_P(User_Simple_Form_Test, ANormalUserKeepsItsTypeGroupsAndMenus) {
  const std::string ann = prefix_ + "ANN";
  normal_user(ann);
  TO_user_simple& form = screen();
  ASSERT_EQ(save(form, ann, "Pw-1", "Pw-1"), 0);
  EXPECT_EQ(col(ann, "USER_TYPE"), "N");
  EXPECT_EQ(col(ann, "LNAME"), "L" + ann);
  EXPECT_EQ(Decode_Password(col(ann, "USER_WORD")), "Pw-1");
  EXPECT_EQ(count(groups_, ann), 1);
  EXPECT_EQ(count(module_users_, ann), 1);
  EXPECT_EQ(count(module_comp_, ann), 1);
  EXPECT_EQ(count(perms_, ann), 1);
  // An administrator's save starts it afresh.
  const std::string boss = prefix_ + "BOSS";
  normal_user(boss);
  // The type is changed by SQL, behind the form's back, so the user is an administrator who still
  // has the four related rows. The save then has something to clear.
  run("UPDATE " + users_ + " SET USER_TYPE = 'A' WHERE USER_ID = :U", {{"U", boss}});
  ASSERT_EQ(save(form, boss, "Pw-2", "Pw-2"), 0);
  EXPECT_EQ(col(boss, "USER_TYPE"), "A");
  for (const std::string& table : {groups_, module_users_, module_comp_, perms_}) EXPECT_EQ(count(table, boss), 0);
}

TEST_P(User_Simple_Form_Test, ADifferingConfirmationWritesNothing) {
  const std::string ann = prefix_ + "ANN";
  const std::string ben = prefix_ + "BEN";
  normal_user(ben);
  TO_user_simple& form = screen();
  messages_.clear();
  T_Logic ok = kLogicTrue;
  ctrl(form, "PASSWORD")->SetAsText("one");
  ctrl(form, "Valid_Password")->SetAsText("two");
  // The check is run on its own first, with no user chosen, to see its message and flag apart from
  // any save.
  form.Validate_pass(ctrl(form, "Valid_Password"), ok);
  EXPECT_EQ(ok, kLogicFalse);
  EXPECT_TRUE(shown(kErr_Password_Not_Matched));
  EXPECT_NE(save(form, ann, "one", "two"), 0);
  EXPECT_EQ(col(ann, "USER_ID"), "<none>");
  form.Clear_Form();
  // The stored text is compared as it stands, before and after, so the test needn't know which
  // password the row began with.
  const std::string before = col(ben, "USER_WORD");
  EXPECT_NE(save(form, ben, "one", "two"), 0);
  EXPECT_EQ(col(ben, "USER_WORD"), before);
  EXPECT_EQ(col(ben, "LNAME"), "L" + ben);
  EXPECT_EQ(count(perms_, ben), 1);
}

TEST_P(User_Simple_Form_Test, ADeleteTakesTheUsersRowsAlongButNotTheLastAdministrator) {
  const std::string ann = prefix_ + "ANN";
  normal_user(ann);
  TO_user_simple& form = screen();
  ASSERT_EQ(choose(form, ann), kLogicTrue);
  // The reply to the delete question must be ready beforehand, since the form asks it inside the
  // call.
  messages_.answer(kLogicTrue);
  EXPECT_EQ(form.Delete_Form_Data(), kLogicTrue);
  EXPECT_EQ(col(ann, "USER_ID"), "<none>");
  for (const std::string& table : {groups_, module_users_, module_comp_, perms_}) EXPECT_EQ(count(table, ann), 0);
  // The logged-in administrator is the last one.
  messages_.clear();
  ASSERT_EQ(choose(form, prefix_ + "ROOT"), kLogicTrue);
  // Yes is answered again after the clear, so the refusal comes from the form's own rule and not
  // from a declined question.
  messages_.answer(kLogicTrue);
  EXPECT_EQ(form.Delete_Form_Data(), kLogicFalse);
  EXPECT_TRUE(shown(kErr_System_Record));
  EXPECT_EQ(col(prefix_ + "ROOT", "USER_TYPE"), "A");
}

TEST_P(User_Simple_Form_Test, TheScreenIsGrabbedInBothLanguages) {
  const std::string ann = prefix_ + "ANN";
  {
    TO_user_simple& form = screen();
    ASSERT_EQ(save(form, ann, "Pw-1", "Pw-1"), 0);
  }
  // Saving a picture doesn't create missing folders, so the whole path is made first; mkpath also
  // succeeds if it already exists.
  QDir().mkpath(VDO_SHELL_GRAB_DIR);
  const std::string engine = GetParam() == testing_session::Engine::sqlite ? "sqlite" : "mariadb";
  for (T_Language language : {LATIN, ARABIC}) {
    TO_user_simple& form = screen(language);
    ASSERT_EQ(choose(form, ann), kLogicTrue);
    form.show();
    // Engine and language are both in the name, so no run overwrites another's picture, for
    // example TO_user_simple_sqlite_arabic.png. Only the writing of the file is checked, and the
    // picture itself is left for a person to look at.
    const std::string file = std::string(VDO_SHELL_GRAB_DIR) + "/TO_user_simple_" + engine +
                             (language == ARABIC ? "_arabic" : "_latin") + ".png";
    EXPECT_TRUE(form.grab().save(QString::fromStdString(file)));
  }
}

}  // namespace
}  // namespace vdo
