// The user definition screen on both engines, rows read back with plain
// SQL: the password rules as one table; the history of earlier passwords
// and the password date; the rows a save writes for each type (main row,
// module row, module-company row, groups, menu permissions) in one
// transaction; who may open, change and delete whom; the last
// administrator kept; the groups grid and the module list; the screen
// grabbed in both languages.
#include <gtest/gtest.h>

#include <QDir>
#include <QRadioButton>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "controls/base/control.h"
#include "controls/edits/combo_box.h"
#include "controls/edits/radio_group.h"
#include "controls/panels/buttons.h"
#include "core/codec.h"
#include "core/globals.h"
#include "core/status.h"
#include "core/text.h"
#include "data/db/faults.h"
#include "data/dict_load.h"
#include "grids/columns/combo_column.h"
#include "grids/columns/edit_columns.h"
#include "grids/columns/small_column_kinds.h"
#include "grids/grid/table_grid.h"
#include "modules/user_maintenance.h"
#include "kit/modal_driver.h"
#include "security_db_fixture.h"
#include "session/passwords.h"
#include "session/scramble.h"
#include "session/stored_params.h"
#include "session/users.h"
#include "shell/security/close_level.h"
#include "shell/security/permission_form.h"
#include "shell/startup/system_dict.h"
#include "shell/users/config_form.h"
#include "shell/users/user_def_form.h"

namespace vdo {
namespace {

// Drives the user definition screen as a user would, by putting text into named controls and
// calling the form's own checks, save and delete, then looks at the tables with SQL that goes past
// the screen. SetUp registers schemas, grid columns and screens, adds one module and logs in an
// administrator. A test then opens a form with screen(), picks a user with choose(), edits and
// saves. Loading a user replaces what the controls held, so edits come after choose(). Parameters
// and modules are set before the form that should see them is opened.
class User_Def_Form_Test : public Security_Db_Test {
 protected:
  void SetUp() override {
    Register_User_Maintenance_Schema();
    Register_Params_Schema();
    Register_Edit_Columns();
    Register_Combo_Column_Kind();
    Register_Small_Column_Kinds();
    Security_Db_Test::SetUp();
    // A failed ASSERT or a skip in the base class leaves only the base's SetUp, so it has to be
    // asked for here; otherwise the lines below would go on without a database.
    if (HasFatalFailure() || IsSkipped()) return;
    std::string error;
    ASSERT_EQ(Register_System_Dict(error), 0) << error;
    Forget_Disk_Dict_Ids();
    Register_Security_Form_Screen();
    Register_Config_Form_Screen();
    // sys_table gives back the table name that the raw SQL in this class is built from. The calls
    // whose result is dropped are made for their effect on the table alone.
    module_users_ = sys_table("S_MODULE_USER_TBL", "USER_ID");
    module_comp_ = sys_table("S_MODULE_COMP_USER_TBL", "USER_ID");
    params_ = sys_table("S_PARAM_TBL", "USER_NO");
    sys_table("S_PARAM_TBL", "COMP_NO");
    sys_table("S_CLOSE_USER_DICT_TBL", "OWNER_COMP_ID");
    add_module(module_, "Distribution");
    // The logged-in user: an administrator of the test's own.
    root_ = prefix_ + "ROOT";
    user_row("U", root_, "A");
    log_in(root_, utADMIN_USER);
  }
  void TearDown() override {
    // The forms go first, while the login, the module list and the database they were opened on
    // still stand.
    forms_.clear();
    log_in("", utNORMAL_USER);
    // The installation's first user carries no prefix: removed by its maker.
    if (made_first_admin_ && setup_) {
      Sql_Statement del("DELETE FROM " + users_ + " WHERE USER_ID = :U");
      del.bind_text("U", kAdmin_User_Id);
      setup_->execute(del);
    }
    Forget_Disk_Dict_Ids();
    Security_Db_Test::TearDown();
  }

  // The user id lives in two places, the session and Current_User(), and both have to agree; the
  // type is set on Current_User() alone. The null check matters because TearDown calls this even
  // when SetUp stopped early.
  void log_in(const std::string& id, T_User_Type type) {
    if (session_ != nullptr) session_->Setuser_id(id);
    Current_User().SetId(id);
    Current_User().SetLocal_User_Type(type);
  }
  // The module goes into the shared list, which takes ownership of it, and its id is registered as
  // well. A form opened before this call is not expected to show the module, so the tests open a
  // new one afterwards.
  void add_module(const std::string& id, const std::string& name) {
    auto module = std::make_unique<O_Module>(id_, id);
    module->Module_Name().Assign("a" + name, name);
    Modules_List().Add(std::move(module));
    Register_Module_Id(id);
  }
  // The ASSERT ends only this helper, not the calling test. The tests open a new form after each
  // change of a parameter, because the form takes its password rules from the parameters when it
  // opens.
  void param(const std::string& id, const std::string& value) {
    ASSERT_EQ(Save_Param(id_, "00", prefix_, "NO", id, value), 0);
  }

  TSecurity_Form& screen(T_Language language = LATIN) {
    TSecurity_Form& form = open<TSecurity_Form>("TSecurity_Form", language);
    form.set_full_permission();
    return form;
  }
  // The result is null both when no control has that name and when the object found is of another
  // class. text() and put() handle the null; the tests that use the pointer directly count on the
  // name being right.
  static O_Control* ctrl(TSecurity_Form& form, const char* name) {
    return dynamic_cast<O_Control*>(form.Get_Control(name));
  }
  static std::string text(TSecurity_Form& form, const char* name) {
    O_Control* c = ctrl(form, name);
    return c != nullptr ? c->GetAsText() : std::string("<no control>");
  }
  // Only the text is set here. The tests call the matching check themselves, as choose() does for
  // the user id.
  static void put(TSecurity_Form& form, const char* name, const std::string& value) {
    ASSERT_NE(ctrl(form, name), nullptr) << name;
    ctrl(form, name)->SetAsText(value);
  }
  // The flag starts as true and valid_user turns it to false to refuse. An id that has no row yet
  // is accepted as well, which is how save_new() begins a new user.
  static T_Logic choose(TSecurity_Form& form, const std::string& id) {
    put(form, "USER_ID", id);
    T_Logic ok = kLogicTrue;
    form.valid_user(ctrl(form, "USER_ID"), ok);
    return ok;
  }
  // The entry number is the position in the radio group: 0 is the administrator, 1 is stored as C,
  // 2 is the normal user, 3 is data entry and 4 is stored as O. The button is checked by code, so
  // this also works on a type control that is closed to editing.
  static void type(TSecurity_Form& form, int entry) { form.Type_Radio()->SetRadioChecked(entry); }
  static void passwords(TSecurity_Form& form, const std::string& password, const std::string& confirmation) {
    put(form, "PASSWORD", password);
    put(form, "Valid_Password", confirmation);
  }
  static void groups(TSecurity_Form& form, const std::vector<std::string>& ids) {
    O_Grid& grid = *form.User_Grid();
    grid.Delete_grid_data();
    for (const std::string& id : ids) {
      // An emptied grid may still hold one blank row. With the ids G1 and G2, G1 then fills that
      // row and G2 is added as row 2; adding a row for G1 as well would leave row 1 blank and
      // shift the row numbers the tests rely on.
      const bool reuse = grid.Row_Count() == 1 && Trim_Text(grid.Get_atext("GROUP_ID", 1)).empty();
      const int row = reuse ? 1 : grid.Add_Empty_Row();
      grid.Set_atext("GROUP_ID", row, id);
      // The id is the same in both languages, so the Arabic and the Latin text of the cell get the
      // same value.
      grid.Set_ltext("GROUP_ID", row, id);
    }
  }
  // A new user through the screen: id, name, type entry, password, F2.
  int save_new(TSecurity_Form& form, const std::string& id, int entry, const std::string& password = "pw",
               const std::vector<std::string>& group_ids = {}) {
    // EXPECT is used because an ASSERT cannot stand in a function that returns a value. A refused
    // id is therefore reported, but the save is still tried.
    EXPECT_EQ(choose(form, id), kLogicTrue);
    // An empty list leaves the grid as choose() filled it.
    if (!group_ids.empty()) groups(form, group_ids);
    if (O_Control* name = ctrl(form, "USER_NAME_Ctrl")) {
      name->GetAValue()->SetAsText("a" + id);
      name->GetLValue()->SetAsText("L" + id);
    }
    type(form, entry);
    passwords(form, password, password);
    return form.do_Save_Form_Data();
  }
  int remove(TSecurity_Form& form, const std::string& id) {
    EXPECT_EQ(choose(form, id), kLogicTrue);
    // The answer to the confirmation must be waiting before the delete starts, since the question
    // comes up inside that call. The result is then read from Op_error().
    messages_.answer(kLogicTrue);
    form.Delete_Form_Data();
    return form.Op_error();
  }

  // Raw reads.
  std::string main_col(const std::string& id, const std::string& column) {
    return value("SELECT " + column + " FROM " + users_ + " WHERE OBJ_TYPE = 'U' AND USER_ID = :U", {{"U", id}});
  }
  std::string module_type(const std::string& id) {
    return value("SELECT USER_TYPE FROM " + module_users_ + " WHERE MODULE_ID = :M AND COMP_ID = :C AND USER_ID = :U",
                 {{"M", module_}, {"C", prefix_}, {"U", id}});
  }
  int count(const std::string& table, const std::string& id) {
    return std::atoi(value("SELECT COUNT(*) FROM " + table + " WHERE USER_ID = :U", {{"U", id}}).c_str());
  }
  std::string user_param(const std::string& id, const std::string& param_id) {
    return value("SELECT PARAM_VAL FROM " + params_ + " WHERE USER_NO = :U AND PARAM_ID = :P",
                 {{"U", id}, {"P", param_id}});
  }
  // The list comes back as plain text with the oldest password first, and times is the number
  // asked for.
  std::vector<std::string> history(const std::string& id, int times) {
    TStringList list;
    EXPECT_EQ(Get_Old_Passwords(id_, id, times, list), 0);
    return std::vector<std::string>(list.begin(), list.end());
  }

  std::string module_users_, module_comp_, params_, root_;
  // Set by the test that inserts the user with the fixed id kAdmin_User_Id, so that TearDown
  // deletes that row only when this fixture made it.
  bool made_first_admin_ = false;
};

INSTANTIATE_TEST_SUITE_P(Engines, User_Def_Form_Test,
                         ::testing::Values(testing_session::Engine::sqlite, testing_session::Engine::mariadb),
                         test_engines::engine_name);

// ---------------------------------------------------------------------------
// Passwords

TEST_P(User_Def_Form_Test, PasswordRulesAsOneTable) {
  param("S_PASSWORD_LEN", "8");
  TSecurity_Form& start = screen();
  EXPECT_EQ(start.f_min_password_len, 8) << "the rules come from the system parameters";
  // An expected value of 0 means the password is accepted; any other value is the message that
  // must be shown.
  struct Case {
    int length;
    T_Logic compound;
    std::string password;
    int expected;
  };
  // The screen works on code page 1256, where this letter is a single byte above 127, so it has to
  // be converted from the UTF-8 of the source.
  const std::string arabic_letter = Utf8_To_Cp1256("س");
  // A compound password needs a letter, a digit and a character that is neither. The Arabic letter
  // with 1 and a full stop has all three. Trimmed, ab1 has only two and fails, while the blank
  // inside a b1 counts as the third. The length check does not trim: abcdefg with one blank behind
  // it counts as 8 and passes.
  const std::vector<Case> cases = {
      {0, kLogicFalse, "a", 0},
      {8, kLogicFalse, "abc", kErr_Password_Length},
      {8, kLogicFalse, "abcdefg ", 0},  // the length is counted as typed
      {0, kLogicTrue, "abcdefgh", kErr_Password_Not_Compound},
      {0, kLogicTrue, "12345678", kErr_Password_Not_Compound},
      {0, kLogicTrue, arabic_letter + "1.", 0},
      {0, kLogicTrue, std::string("\x80") + "1.", kErr_Password_Not_Compound},  // code 128 is no letter
      {0, kLogicTrue, "  ab1  ", kErr_Password_Not_Compound},                  // outer blanks trimmed
      {0, kLogicTrue, "a b1", 0},                                              // an inner blank counts
  };
  TSecurity_Form& form = screen();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.password);
    // The rules are put straight into the form, over the 8 read from the parameters, so one form
    // can serve all the cases. A length of 0 switches the length rule off.
    form.f_min_password_len = c.length;
    form.f_password_compound = c.compound;
    messages_.clear();
    put(form, "PASSWORD", c.password);
    T_Logic ok = kLogicTrue;
    form.code_password(ctrl(form, "PASSWORD"), ok);
    EXPECT_EQ(ok, c.expected == 0 ? kLogicTrue : kLogicFalse);
    if (c.expected != 0) {
      EXPECT_TRUE(shown(c.expected));
    }
  }

  // A confirmation that differs is refused, and the save writes nothing.
  const std::string ann = prefix_ + "ANN";
  // The last case left the compound rule on. With both rules off, the differing confirmation is
  // the only thing that can be refused.
  form.f_min_password_len = 0;
  form.f_password_compound = kLogicFalse;
  ASSERT_EQ(choose(form, ann), kLogicTrue);
  passwords(form, "secret1", "secret2");
  messages_.clear();
  T_Logic ok = kLogicTrue;
  form.Validate_pass(ctrl(form, "Valid_Password"), ok);
  EXPECT_EQ(ok, kLogicFalse);
  EXPECT_TRUE(shown(kErr_Password_Not_Matched));
  // The refusal by the field check does not keep a caller from saving, so the save has to return
  // the error itself and leave the tables alone.
  EXPECT_EQ(form.do_Save_Form_Data(), kErr_Password_Not_Matched);
  EXPECT_EQ(main_col(ann, "USER_ID"), "<none>");
  EXPECT_EQ(count(params_, ann), 0);
}

TEST_P(User_Def_Form_Test, TheHistoryKeepsTheLastPasswordsAndTheDateFollowsANewOne) {
  const std::string ann = prefix_ + "ANN";
  const std::string bob = prefix_ + "BOB";
  param("S_OLD_PASSWORD_TIMES", "3");
  param("S_PASSWORD_DAYS", "30");
  {
    TSecurity_Form& form = screen();
    ASSERT_EQ(save_new(form, ann, 2, "one"), 0);
    // With a depth of 3, the passwords one, two and three fill the history, and saving four pushes
    // out one. Each round chooses the user again, so each save starts from the stored record.
    for (const char* next : {"two", "three", "four"}) {
      ASSERT_EQ(choose(form, ann), kLogicTrue);
      EXPECT_EQ(text(form, "PASSWORD"), form.F_User()->Password()) << "the plain password is shown";
      passwords(form, next, next);
      ASSERT_EQ(form.do_Save_Form_Data(), 0) << next;
    }
    EXPECT_EQ(history(ann, 3), (std::vector<std::string>{"two", "three", "four"})) << "the oldest dropped out";
    // The main row holds the coded form of the password, while the history helper and the password
    // control give the plain text.
    EXPECT_EQ(main_col(ann, "USER_WORD"), Code_Password("four"));
    EXPECT_NE(main_col(ann, "USER_WORD"), "four");
    // Only the presence of the date is checked, since its value depends on the day of the run.
    const std::string date = user_param(ann, "S_PASSWORD_DATE");
    EXPECT_NE(date, "<none>");

    // An earlier password still kept is refused; the dropped one passes.
    // Choosing a user leaves the non-printable switch as it found it.
    Main_Data().Use_Non_Printable_Char = kLogicTrue;
    ASSERT_EQ(choose(form, ann), kLogicTrue);
    EXPECT_EQ(Main_Data().Use_Non_Printable_Char, kLogicTrue);
    // The switch is global, so it is put back before the following steps and tests run.
    Main_Data().Use_Non_Printable_Char = kLogicFalse;
    for (const auto& [password, expected] : std::vector<std::pair<std::string, int>>{
             {"three", kErr_Password_Used_Before}, {"one", 0}}) {
      messages_.clear();
      put(form, "PASSWORD", password);
      T_Logic ok = kLogicTrue;
      form.code_password(ctrl(form, "PASSWORD"), ok);
      EXPECT_EQ(ok, expected == 0 ? kLogicTrue : kLogicFalse) << password;
    }
    // Saved without a new password: the date and the history stay.
    run("UPDATE " + params_ + " SET PARAM_VAL = '2020-01-01' WHERE USER_NO = :U AND PARAM_ID = 'S_PASSWORD_DATE'",
        {{"U", ann}});
    // The loop above left the password one typed in the form. Going to bob and back loads ann
    // again with her stored password, so the save that follows finds no new one and must touch
    // neither the date nor the history.
    ASSERT_EQ(choose(form, bob), kLogicTrue);
    ASSERT_EQ(choose(form, ann), kLogicTrue);
    put(form, "HELD", "1");
    ASSERT_EQ(form.do_Save_Form_Data(), 0);
    EXPECT_EQ(main_col(ann, "HELD"), "1");
    // The fixed date lies well in the past, so a save that wrote the current day would show up
    // here.
    EXPECT_EQ(user_param(ann, "S_PASSWORD_DATE"), "2020-01-01");
    EXPECT_EQ(history(ann, 3), (std::vector<std::string>{"two", "three", "four"}));
  }
  // Without a history nothing is kept and nothing is refused as used.
  param("S_OLD_PASSWORD_TIMES", "0");
  TSecurity_Form& form = screen();
  ASSERT_EQ(save_new(form, bob, 2, "alpha"), 0);
  ASSERT_EQ(choose(form, bob), kLogicTrue);
  passwords(form, "alpha2", "alpha2");
  ASSERT_EQ(form.do_Save_Form_Data(), 0);
  EXPECT_EQ(history(bob, 3), std::vector<std::string>{});
  // The password alpha was replaced by alpha2 a moment ago, so with the depth of 3 used above it
  // would now be refused as used before.
  ASSERT_EQ(choose(form, bob), kLogicTrue);
  passwords(form, "alpha", "alpha");
  EXPECT_EQ(form.do_Save_Form_Data(), 0) << "-1074 never comes";
}

// ---------------------------------------------------------------------------
// Saving

TEST_P(User_Def_Form_Test, EachTypeWritesItsMainModuleAndModuleCompanyRows) {
  user_row("G", prefix_ + "G1");
  struct Case {
    int entry;
    std::string main_letter;
    std::string module_letter;
  };
  const std::vector<Case> cases = {
      {3, "N", "I"}, {4, "N", "O"}, {2, "N", "N"}, {1, "N", "C"}, {0, "A", "<none>"}};
  TSecurity_Form& form = screen();
  for (const Case& c : cases) {
    // Each entry gets an id of its own, such as T3 behind the prefix, so each case creates a user
    // and none changes the type of an earlier one.
    const std::string id = prefix_ + "T" + std::to_string(c.entry);
    SCOPED_TRACE(id);
    ASSERT_EQ(choose(form, id), kLogicTrue);
    ctrl(form, "Close_Date")->SetAsDate("2026-06-30");
    groups(form, {prefix_ + "G1"});
    type(form, c.entry);
    passwords(form, "pw", "pw");
    ASSERT_EQ(form.do_Save_Form_Data(), 0);
    EXPECT_EQ(main_col(id, "USER_TYPE"), c.main_letter);
    EXPECT_EQ(module_type(id), c.module_letter);
    // The first ten characters are the date, so a time that an engine adds behind it does not
    // disturb the comparison.
    EXPECT_EQ(value("SELECT CLOSE_DATE FROM " + module_comp_ + " WHERE MODULE_ID = :M AND COMP_ID = :C AND USER_ID = :U",
                    {{"M", module_}, {"C", prefix_}, {"U", id}})
                  .substr(0, 10),
              "2026-06-30");
    EXPECT_EQ(count(groups_, id), 1);
    // Loaded again, the radio shows the type.
    ASSERT_EQ(choose(form, id), kLogicTrue);
    EXPECT_EQ(form.Type_Radio()->GetRadioChecked(), c.entry);
    EXPECT_EQ(form.User_Perm_Btn()->Enabled(), c.entry == 2) << "permissions for a normal user only";
    form.Clear_Form();
  }
}

TEST_P(User_Def_Form_Test, AnAdministratorsSaveReplacesItsRowsInOneTransaction) {
  user_row("G", prefix_ + "G1");
  user_row("G", prefix_ + "G2");
  TSecurity_Form& form = screen();
  // Three normal users alike: one member of G1, a permission row of the
  // module, a module row and a module-company row each.
  const std::vector<std::string> ids = {prefix_ + "WARM", prefix_ + "BEN", prefix_ + "ANN"};
  for (const std::string& id : ids) {
    ASSERT_EQ(save_new(form, id, 2, "pw", {prefix_ + "G1"}), 0);
    perm_row("U", id, prefix_, "SOME_MENU", "IUDV");
    // perm_row() takes no module, so the module is filled in afterwards. It is needed because the
    // save being tested removes the permission rows of the module.
    run("UPDATE " + perms_ + " SET MODULE_ID = :M WHERE USER_ID = :U", {{"M", module_}, {"U", id}});
  }
  // The group changes from G1 to G2 together with the type, so both the removal of the old
  // membership and the writing of the new one can be seen. The result is the save's own error
  // code.
  const auto to_admin = [&](const std::string& id) {
    EXPECT_EQ(choose(form, id), kLogicTrue);
    type(form, 0);
    groups(form, {prefix_ + "G2"});
    return form.do_Save_Form_Data();
  };
  // The first made an administrator warms what a save reads once: the
  // deletes go first, then the main row and the groups.
  ASSERT_EQ(to_admin(ids[0]), 0);
  EXPECT_EQ(main_col(ids[0], "USER_TYPE"), "A");
  EXPECT_EQ(module_type(ids[0]), "<none>");
  EXPECT_EQ(count(perms_, ids[0]), 0);
  EXPECT_EQ(value("SELECT GROUP_ID FROM " + groups_ + " WHERE USER_ID = :U", {{"U", ids[0]}}), prefix_ + "G2");
  EXPECT_EQ(count(module_comp_, ids[0]), 1) << "written again for the language and close date";

  // The second counts the statements up to the first membership insert.
  int group_write = 0;
  {
    // The limit is far beyond what a save prepares, so this plan never fails anything and only
    // counts, while the trace records the texts. The block ends both before the real fault is
    // planned.
    Db_Fault_Plan counter(Db_Fault_Point::prepare, 1000000);
    Db_Statement_Trace trace;
    // choose() runs inside to_admin(), so its reads are counted too. The third user goes through
    // the same call, which keeps the numbers comparable.
    ASSERT_EQ(to_admin(ids[1]), 0);
    // This check ties the two numberings together: only if the trace and the plan see the same
    // statements can a position in the trace be used as a fault number.
    ASSERT_EQ(static_cast<int>(trace.statements().size()), counter.seen());
    int deletes_before = 0;
    for (std::size_t i = 0; i < trace.statements().size() && group_write == 0; ++i) {
      const std::string sql = Upper_Text(trace.statements()[i]);
      if (sql.find("DELETE") != std::string::npos) ++deletes_before;
      // The first insert into the groups table ends the search. The trace counts from 0 and the
      // fault plan from 1, so an insert found at index 5 gives 6.
      if (sql.find(Upper_Text(groups_)) != std::string::npos && sql.find("INSERT") != std::string::npos)
        group_write = static_cast<int>(i) + 1;
    }
    // At least one delete must come before the insert; without one, the failure planned below
    // would leave nothing to roll back and would prove nothing.
    EXPECT_GT(deletes_before, 0);
  }
  // A zero would mean that no insert was found, and the plan below would have no statement to
  // fail.
  ASSERT_GT(group_write, 0);
  // The third is refused at that statement: nothing changed.
  messages_.clear();
  {
    // The third user starts from the same rows as the second, and what is read only once was
    // already read for the first, so the same number falls on the same insert.
    Db_Fault_Plan plan(Db_Fault_Point::prepare, group_write);
    EXPECT_NE(to_admin(ids[2]), 0);
    EXPECT_TRUE(plan.hit());
  }
  EXPECT_FALSE(messages_.boxes.empty()) << "the failure is told";
  // By the time of the fault the deletes have already run inside the transaction. The old type,
  // the module row, the permission and the membership of G1 can only still be there because all of
  // it was rolled back.
  EXPECT_EQ(main_col(ids[2], "USER_TYPE"), "N");
  EXPECT_EQ(module_type(ids[2]), "N");
  EXPECT_EQ(count(perms_, ids[2]), 1);
  EXPECT_EQ(count(module_comp_, ids[2]), 1);
  EXPECT_EQ(value("SELECT GROUP_ID FROM " + groups_ + " WHERE USER_ID = :U", {{"U", ids[2]}}), prefix_ + "G1");
}

TEST_P(User_Def_Form_Test, EditedPermissionsAreWrittenForANormalUserOnlyAndRemovedForAnyOther) {
  const std::string ann = prefix_ + "ANN";
  TSecurity_Form& form = screen();
  ASSERT_EQ(save_new(form, ann, 2), 0);
  // The permission screen's edit, as it leaves the cache.
  ASSERT_EQ(choose(form, ann), kLogicTrue);
  auto list = std::make_unique<O_main_Menu_Perm>();
  list->SetModule_Id(module_);
  auto item = std::make_unique<O_Menu_Item_Perm>(READ_WRITE_ACCESS);
  item->Setmenu_Id("M_ONE");
  item->Perm().Put(ptADD_PERM, kLogicTrue);
  item->Perm().Put(ptACCESS_PERM, kLogicTrue);
  list->Add(std::move(item));
  // The list is handed over to the form's cache and has to be added after choose(), because
  // choosing a user empties that cache. The save then writes its items as permission rows.
  form.f_modules_main_menu_perm().add(std::move(list));
  ASSERT_EQ(form.do_Save_Form_Data(), 0);
  EXPECT_EQ(value("SELECT MENU_ID FROM " + perms_ + " WHERE OBJ_TYPE = 'U' AND USER_ID = :U AND COMP_ID = :C",
                  {{"U", ann}, {"C", prefix_}}),
            "M_ONE");
  // As data entry, the module's rows go.
  ASSERT_EQ(choose(form, ann), kLogicTrue);
  EXPECT_EQ(form.f_modules_main_menu_perm().count(), 0) << "a chosen user starts with no edits";
  type(form, 3);
  ASSERT_EQ(form.do_Save_Form_Data(), 0);
  EXPECT_EQ(count(perms_, ann), 0);
  EXPECT_EQ(module_type(ann), "I");
}

// ---------------------------------------------------------------------------
// Who may do what

TEST_P(User_Def_Form_Test, WhoMayOpenChangeAndDeleteWhom) {
  const std::string admin = kAdmin_User_Id;
  const std::string sys = prefix_ + "SYS";
  const std::string clerk = prefix_ + "CLERK";
  user_row("U", admin, "A");
  made_first_admin_ = true;
  user_row("U", sys, "N");
  // The owner S is what makes the screen treat this row as a system row; nothing else sets it
  // apart from the clerk's.
  run("UPDATE " + users_ + " SET OWNER = 'S' WHERE USER_ID = :U", {{"U", sys}});
  user_row("U", clerk, "N");

  // The logged-in user cannot change his own type nor delete himself.
  {
    TSecurity_Form& form = screen();
    ASSERT_EQ(choose(form, root_), kLogicTrue);
    EXPECT_NE(ctrl(form, "USER_TYPE")->GetCtrl_Mode(), CONTROL_IS_EDITED);
    // The radio is switched by code although the control is closed to editing, so it is the save
    // itself that has to keep the stored type.
    type(form, 2);
    ASSERT_EQ(form.do_Save_Form_Data(), 0);
    EXPECT_EQ(main_col(root_, "USER_TYPE"), "A") << "his type stays";
    messages_.clear();
    EXPECT_NE(remove(form, root_), 0);
    EXPECT_TRUE(shown(kErr_System_Record));
    EXPECT_EQ(main_col(root_, "USER_ID"), root_);
  }
  // A system row keeps its name and type and is not deleted.
  {
    TSecurity_Form& form = screen();
    ASSERT_EQ(choose(form, sys), kLogicTrue);
    EXPECT_NE(ctrl(form, "USER_TYPE")->GetCtrl_Mode(), CONTROL_IS_EDITED);
    EXPECT_NE(ctrl(form, "USER_NAME_Ctrl")->GetCtrl_Mode(), CONTROL_IS_EDITED);
    EXPECT_FALSE(form.Panel()->btn_enable("SYS_BTN_DELETE"));
    ctrl(form, "USER_NAME_Ctrl")->GetLValue()->SetAsText("Renamed");
    type(form, 3);
    ASSERT_EQ(form.do_Save_Form_Data(), 0);
    EXPECT_EQ(main_col(sys, "LNAME"), "L" + sys);
    EXPECT_EQ(module_type(sys), "N");
    messages_.clear();
    // The delete is called directly, past the disabled button, so the refusal has to come from the
    // deletion itself.
    EXPECT_NE(remove(form, sys), 0);
    EXPECT_TRUE(shown(kErr_System_Record));
    EXPECT_EQ(main_col(sys, "USER_ID"), sys);
  }
  // A user who is no administrator.
  log_in(clerk, utNORMAL_USER);
  // The form is opened after the change of login, because the types it offers depend on who is
  // logged in.
  TSecurity_Form& form = screen();
  for (int entry : {0, 1}) EXPECT_FALSE(form.Type_Radio()->Get_Rad(entry)->isEnabled()) << entry;
  EXPECT_TRUE(form.Type_Radio()->Get_Rad(2)->isEnabled());
  messages_.clear();
  EXPECT_EQ(choose(form, admin), kLogicFalse);
  EXPECT_TRUE(shown(kErr_User_Security_High));
  EXPECT_EQ(form.RecExist(), kLogicFalse) << "the record is not taken";
  // A loaded user's plain password is shown in this control, so it has to be empty when opening
  // the record was refused.
  EXPECT_EQ(text(form, "PASSWORD"), "");
  for (int entry : {0, 1}) EXPECT_FALSE(form.Type_Radio()->Get_Rad(entry)->isEnabled()) << entry;
}

TEST_P(User_Def_Form_Test, TheLastAdministratorIsKept) {
  const std::string ann = prefix_ + "ANN";
  TSecurity_Form& form = screen();
  ASSERT_EQ(save_new(form, ann, 0), 0);
  // Logged in as another (who is no row): root and ann are the two administrators.
  log_in(prefix_ + "OTHER", utADMIN_USER);
  // The logged-in user is neither of the two, since deleting oneself is refused with the same
  // error code and the cases could not be told apart.
  EXPECT_EQ(remove(form, root_), 0) << "with two administrators one can go";
  EXPECT_EQ(main_col(root_, "USER_ID"), "<none>");
  // Now ann is the last one.
  messages_.clear();
  EXPECT_NE(remove(form, ann), 0);
  EXPECT_TRUE(shown(kErr_System_Record));
  EXPECT_EQ(main_col(ann, "USER_TYPE"), "A");
  ASSERT_EQ(choose(form, ann), kLogicTrue);
  // Taking the administrator type away from the last one counts like deleting that user: the save
  // returns the same error and writes no module row.
  type(form, 2);
  EXPECT_EQ(form.do_Save_Form_Data(), kErr_System_Record);
  EXPECT_EQ(main_col(ann, "USER_TYPE"), "A");
  EXPECT_EQ(module_type(ann), "<none>");
}

// ---------------------------------------------------------------------------
// The groups and the modules

TEST_P(User_Def_Form_Test, AGroupTwiceIsRefusedAndTheModuleListFollowsTheModules) {
  user_row("G", prefix_ + "G1");
  {
    TSecurity_Form& form = screen();
    const std::string g1 = prefix_ + "G1";
    struct Case {
      std::vector<std::string> rows;
      int expected;  // of the last row
    };
    // The unknown id must be refused as missing from the master table and the repeated one as a
    // duplicate, so the code shown matters as much as the refusal.
    for (const Case& c : std::vector<Case>{{{g1}, 0},
                                           {{g1, prefix_ + "NONE"}, kErr_Code_Not_In_Master},
                                           {{g1, g1}, kErr_Duplicated_Data}}) {
      SCOPED_TRACE(c.rows.back());
      groups(form, c.rows);
      messages_.clear();
      T_Logic ok = kLogicTrue;
      // Grid rows count from 1, so the number of ids is also the number of the last row. That
      // holds because groups() fills a leftover blank row first.
      const int row = static_cast<int>(c.rows.size());
      form.Group_Id_Valid(form.User_Grid()->get_column_by_id("GROUP_ID"), row, ok);
      EXPECT_EQ(ok, c.expected == 0 ? kLogicTrue : kLogicFalse);
      if (c.expected != 0) {
        EXPECT_TRUE(shown(c.expected));
      } else {
        EXPECT_EQ(form.User_Grid()->Get_ltext("GROUP_NAME", row), "L" + g1) << "the group's name is shown";
      }
    }
    // One module: shown, not to be changed.
    EXPECT_EQ(dynamic_cast<O_PreComboBox*>(form.Get_Control("Modules"))->Items_Count(), 1);
    EXPECT_NE(ctrl(form, "Modules")->GetCtrl_Mode(), CONTROL_IS_EDITED);
  }
  // Two modules: switching shows the other module's type and close date.
  const std::string second = prefix_ + "N";
  add_module(second, "Stock");
  const std::string ann = prefix_ + "ANN";
  TSecurity_Form& form = screen();
  EXPECT_EQ(ctrl(form, "Modules")->GetCtrl_Mode(), CONTROL_IS_EDITED);
  ASSERT_EQ(choose(form, ann), kLogicTrue);
  ctrl(form, "Close_Date")->SetAsDate("2026-01-31");
  type(form, 3);
  ASSERT_EQ(form.do_Save_Form_Data(), 0);
  // The rows of the second module are written past the screen, so ann has to be chosen again
  // before the form can know them.
  run("INSERT INTO " + module_users_ + " (MODULE_ID, COMP_ID, OBJ_TYPE, USER_ID, USER_TYPE)" +
          " VALUES (:M, :C, 'U', :U, 'O')",
      {{"M", second}, {"C", prefix_}, {"U", ann}});
  run("INSERT INTO " + module_comp_ + " (MODULE_ID, COMP_ID, USER_ID, LANGUAGE, CLOSE_DATE)" +
          " VALUES (:M, :C, :U, 1, '2026-12-31')",
      {{"M", second}, {"C", prefix_}, {"U", ann}});
  ASSERT_EQ(choose(form, ann), kLogicTrue);
  EXPECT_EQ(form.Type_Radio()->GetRadioChecked(), 3);
  auto* modules = dynamic_cast<O_PreComboBox*>(form.Get_Control("Modules"));
  // Selecting the item only moves the combo box; the call to ModulesValidate below makes the form
  // switch its type and close date to that module.
  modules->SetSelected_Item(modules->Get_Value_Index(Get_First_Language(), second));
  T_Logic ok = kLogicTrue;
  form.ModulesValidate(modules, ok);
  EXPECT_EQ(form.Chosen_Module(), second);
  // The letter O stored for the second module is entry 4, while the first module still has entry
  // 3.
  EXPECT_EQ(form.Type_Radio()->GetRadioChecked(), 4);
  EXPECT_EQ(ctrl(form, "Close_Date")->GetAsDate(), "2026-12-31");
}

TEST_P(User_Def_Form_Test, TheButtonsOpenTheirScreensOnTheChosenUser) {
  const std::string ann = prefix_ + "ANN";
  TSecurity_Form& form = screen();
  ASSERT_EQ(save_new(form, ann, 2), 0);
  ASSERT_EQ(choose(form, ann), kLogicTrue);
  Modal_Driver driver;
  std::string seen_user;
  // The step has to be queued before the button is fired, because the call that opens the dialog
  // returns only after it has closed. The permission form is looked up among the dialog's child
  // widgets.
  driver.then([&](QDialog& host) {
    for (QWidget* w : host.findChildren<QWidget*>())
      if (auto* perm = dynamic_cast<TPermission_Form*>(w)) seen_user = perm->Text("USER_ID_CTRL");
  });
  form.Fire_Permission(&form);
  EXPECT_EQ(driver.runs, 1);
  EXPECT_EQ(seen_user, ann);
  ASSERT_EQ(form.f_modules_main_menu_perm().count(), 1) << "the module's list is cached for the save";
  // The cached list carries the module id in upper case, so the expected id is converted first.
  EXPECT_EQ(form.f_modules_main_menu_perm().Get_Item(0)->Module_Id(), Upper_Text(module_));

  TConfig_form* config = nullptr;
  // User and module are compared while the dialog is open; afterwards the pointer is only tested
  // for null and never followed, as the form may be gone by then.
  driver.then([&](QDialog& host) {
    for (QWidget* w : host.findChildren<QWidget*>())
      if (auto* c = dynamic_cast<TConfig_form*>(w)) config = c;
    if (config != nullptr) {
      EXPECT_EQ(config->User(), form.F_User());
      EXPECT_EQ(config->Module_Security(), form.F_Module_Security_Class());
    }
  });
  put(form, "Has_Config_Check", "1");
  // The handler is called by hand after the check box is set; it is what enables the button for
  // the advanced settings.
  form.Has_Config_Changed(nullptr);
  EXPECT_TRUE(form.Advanced_Btn()->Enabled());
  form.Fire_config(&form);
  EXPECT_EQ(driver.runs, 2);
  EXPECT_NE(config, nullptr);

  // No step is queued for this dialog, yet the driver still counts it.
  form.User_approval_BtnClick(&form);
  EXPECT_EQ(driver.runs, 3) << "the approval levels";
  ASSERT_NE(form.F_User_Level_Form(), nullptr);
  // The level form must hold this screen's own control and not a copy of its text, so the pointers
  // themselves are compared.
  EXPECT_EQ(form.F_User_Level_Form()->Owner_User_Id_Ctrl, ctrl(form, "USER_ID"));
}

// ---------------------------------------------------------------------------
// What the screen looks like

TEST_P(User_Def_Form_Test, TheScreenWithALoadedUserIsGrabbedInBothLanguages) {
  user_row("G", prefix_ + "G1");
  user_row("G", prefix_ + "G2");
  const std::string ann = prefix_ + "ANN";
  {
    TSecurity_Form& form = screen();
    ASSERT_EQ(save_new(form, ann, 3, "pw", {prefix_ + "G1", prefix_ + "G2"}), 0);
  }
  QDir().mkpath(VDO_SHELL_GRAB_DIR);
  const std::string engine = GetParam() == testing_session::Engine::sqlite ? "sqlite" : "mariadb";
  for (T_Language language : {LATIN, ARABIC}) {
    // Each language gets a new form that loads the user from the tables, so the picture shows
    // saved data and not what was typed.
    TSecurity_Form& form = screen(language);
    ASSERT_EQ(choose(form, ann), kLogicTrue);
    form.show();
    EXPECT_EQ(form.Type_Radio()->GetRadioChecked(), 3);
    EXPECT_FALSE(form.User_Perm_Btn()->Enabled()) << "permissions are a normal user's";
    EXPECT_EQ(form.User_Grid()->Get_atext("GROUP_ID", 2), prefix_ + "G2");
    // Engine and language are both part of the name, as in TSecurity_Form_sqlite_arabic.png, so no
    // run overwrites the picture of another.
    const std::string file = std::string(VDO_SHELL_GRAB_DIR) + "/TSecurity_Form_" + engine +
                             (language == ARABIC ? "_arabic" : "_latin") + ".png";
    EXPECT_TRUE(form.grab().save(QString::fromStdString(file)));
  }
}

}  // namespace
}  // namespace vdo
