// Stored permission sets and menu rows on both engines.
#include "modules/menu_store.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/db/faults.h"
#include "menu_db_fixture.h"
#include "session/perms.h"

namespace vdo {
namespace {

// Permission rows and menu rows are saved, read and deleted in database tables, once on SQLite and
// once on MariaDB. The code under test works through session id_, while setup_ prepares rows and
// reads the outcome from its own connection. Company and user ids start with prefix_, which keeps
// these rows apart from others. The permission tests put back a known state with old_rows, and the
// menu test also compares the shell menu in memory with what was stored.
class Menu_Store_Test : public testing_modules::Menu_Db_Test {
 protected:
  void SetUp() override {
    Menu_Db_Test::SetUp();
    // A fatal failure or a skip in the base SetUp ends just that function, so it must be asked for
    // here before the connection is used.
    if (HasFatalFailure() || IsSkipped()) return;
    // The test's own connection reads only committed rows.
    if (GetParam() == testing_session::Engine::mariadb)
      run("SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED", {});
    user_ = prefix_ + "U";
  }

  // "MENU:SET" of the user's rows in the company, in menu order.
  std::string rows(const std::string& comp_id) {
    Sql_Statement statement("SELECT MENU_ID, PERMISSION, MODULE_ID FROM " + perms_ +
                            " WHERE USER_ID = :U AND OBJ_TYPE = 'U' AND COMP_ID = :C ORDER BY MENU_ID");
    // Values are bound, but the table name has to be part of the SQL text, because a parameter
    // cannot stand for a name.
    statement.bind_text("U", user_);
    statement.bind_text("C", comp_id);
    Db_Result result;
    // EXPECT is needed here, as the ASSERT macros work only in functions that return void.
    EXPECT_TRUE(setup_->select(statement, result)) << setup_->last_error().message;
    std::string text;
    for (result.first(); !result.eof(); result.next())
      text += (text.empty() ? "" : " ") + result.value(0).text + ":" + result.value(1).text;
    return text;
  }

  // A list of module "GL" holding these menu ids and sets.
  static std::unique_ptr<O_main_Menu_Perm> list(const std::vector<std::pair<std::string, std::string>>& sets) {
    auto perms = std::make_unique<O_main_Menu_Perm>();
    perms->SetModule_Id("GL");
    for (const auto& [menu_id, set] : sets) {
      // An empty set still makes an entry. A menu listed with no permissions is not the same as a
      // menu missing from the list, and saving treats the two differently.
      auto entry = std::make_unique<O_Menu_Item_Perm>(READ_WRITE_ACCESS);
      entry->Setmenu_Id(menu_id);
      entry->Perm().Setastext(set);
      perms->Add(std::move(entry));
    }
    return perms;
  }

  void old_rows() {
    // The delete names no company, so the rows of both companies are cleared before the four
    // starting rows are written.
    run("DELETE FROM " + perms_ + " WHERE USER_ID = :U", {{"U", user_}});
    for (const char* menu : {"M1", "M2", "M3"}) perm_row("U", user_, prefix_, menu, "V");
    perm_row("U", user_, prefix_ + "Z", "M1", "V");
  }

  std::string user_;
};

INSTANTIATE_TEST_SUITE_P(Engines, Menu_Store_Test,
                         ::testing::Values(testing_session::Engine::sqlite, testing_session::Engine::mariadb),
                         test_engines::engine_name);

TEST_P(Menu_Store_Test, SavingPermissionsReplacesTheListedMenusOfTheCompany) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> sets;
    std::string after;
  };
  // In the first case the M1 row goes and none replaces it, M2 changes from V to IUD, and the
  // unlisted M3 keeps V. In the second the empty list stands for all menus, not for none.
  const std::vector<Case> cases = {
      {"an empty set leaves no row; an unlisted menu stays", {{"M1", ""}, {"M2", "IUD"}}, "M2:IUD M3:V"},
      {"an empty list deletes every row of the user", {}, ""},
  };
  for (const Case& c : cases) {
    old_rows();
    EXPECT_EQ(Save_User_Menu_Perms(id_, *list(c.sets), prefix_, "U", user_), 0) << c.what;
    EXPECT_EQ(rows(prefix_), c.after) << c.what;
    EXPECT_EQ(rows(prefix_ + "Z"), "M1:V") << c.what << ": another company keeps its row";
  }

  // The delete takes the company it is given.
  old_rows();
  EXPECT_EQ(Delete_User_Menu_Perms(id_, *list({{"M1", ""}}), prefix_ + "Z", "U", user_), 0);
  EXPECT_EQ(rows(prefix_ + "Z"), "");
  EXPECT_EQ(rows(prefix_), "M1:V M2:V M3:V");

  // Reading: the listed ids of the session's company, or all of them.
  struct Load {
    TStringList ids;
    int entries;
  };
  // NONE has no row and is passed over without an error, which leaves 2 entries. An empty id list
  // loads all 3 rows.
  for (const Load& l : std::vector<Load>{{{"M2", "M3", "NONE"}, 2}, {{}, 3}}) {
    O_main_Menu_Perm loaded;
    ASSERT_EQ(Load_User_Menu_Perms(id_, loaded, "U", user_, l.ids), 0);
    EXPECT_EQ(loaded.count(), l.entries);
    ASSERT_NE(loaded.Get("M2"), nullptr);
    EXPECT_EQ(loaded.Get("M2")->Perm().astext(), "V");
  }

  // An id holding a control character is refused and nothing changes.
  const std::string bad = "M\x01";
  // The control character is tried in a menu id, a user id and a company id. The last two are
  // refused even with an empty list, which would otherwise mean deleting every row.
  EXPECT_EQ(Save_User_Menu_Perms(id_, *list({{bad, "I"}}), prefix_, "U", user_), kErr_Invalid_Data);
  EXPECT_EQ(Save_User_Menu_Perms(id_, *list({}), prefix_, "U", user_ + "\n"), kErr_Invalid_Data);
  EXPECT_EQ(Delete_User_Menu_Perms(id_, *list({}), prefix_ + "\t", "U", user_), kErr_Invalid_Data);
  EXPECT_EQ(rows(prefix_), "M1:V M2:V M3:V");
}

TEST_P(Menu_Store_Test, ARefusedInsertBringsTheDeletedRowsBack) {
  // Counted once without a fault, then the same save fails at its last
  // statement: the insert that follows the delete.
  const auto save = [&] { return Save_User_Menu_Perms(id_, *list({{"M1", "I"}}), prefix_, "U", user_); };
  old_rows();
  int statements = 0;
  {
    // The limit is far above what one save needs, so this plan only counts steps. Its block ends
    // before old_rows runs, which keeps those statements out of the count.
    Db_Fault_Plan counter(Db_Fault_Point::step, 1000000);
    ASSERT_EQ(save(), 0);
    statements = counter.seen();
  }
  ASSERT_GT(statements, 1);
  // The counted save has already turned M1 into I. Restoring the rows lets the second save take
  // the same steps, so the count still points at its last one.
  old_rows();
  {
    Db_Fault_Plan plan(Db_Fault_Point::step, statements);
    EXPECT_NE(save(), 0);
    // This ties the failure to the planned fault; a save that broke earlier for another cause
    // would also return a nonzero value.
    EXPECT_TRUE(plan.hit());
  }
  EXPECT_EQ(rows(prefix_), "M1:V M2:V M3:V");
  EXPECT_EQ(Get_Session_Error_No(id_), 0) << "the next save starts clean";
  EXPECT_EQ(save(), 0);
  EXPECT_EQ(rows(prefix_), "M1:I M2:V M3:V");
}

TEST_P(Menu_Store_Test, MenuRowsAddMoveAndDeleteEntriesOfTheShellMenu) {
  o_main_menu shell;
  shell.SetId("1");
  shell.Setsession_id(id_);
  shell.Add_Menu_Item("T1", "", "at1", "t1", "", "", 0);
  shell.Add_Menu_Item("T2", "", "at2", "t2", "", "", 0);
  shell.Add_Menu_Item("A", "T1", "aa", "a", "SCREEN", "", 0);
  // Save_Menu_Row_From_Flds receives a session and fields but no menu, so the tree it changes has
  // to be made the active one first.
  Set_Active_Main_Menu(&shell);
  const std::string module = prefix_ + "M";
  // One call serves for adding and for moving: an id the shell already holds is moved to the given
  // father, a new one is added there.
  const auto entry = [&](const std::string& id, const std::string& father) {
    O_Flds flds;
    flds.Add_Text_Fld("MENU_ID", id);
    flds.Add_Text_Fld("FATHER_ID", father);
    flds.Add_Text_Fld("ACAPTION", "a" + id);
    flds.Add_Text_Fld("LCAPTION", id);
    flds.Add_Text_Fld("FORM_ID", "SCREEN_" + id);
    flds.Add_Text_Fld("ACCESS_TYPE", "READ_WRITE_ACCESS");
    flds.Add_Text_Fld("Module_Id", module);
    return Save_Menu_Row_From_Flds(id_, flds);
  };
  const auto stored = [&](const std::string& id, const char* column) {
    return value(std::string("SELECT ") + column + " FROM " + menus_ + " WHERE COMP_ID = :C AND MENU_ID = :I",
                 {{"C", prefix_}, {"I", id}});
  };

  struct Case {
    const char* what;
    std::string id, father;
    int answer;
    std::string shell;
  };
  // Each case starts from the outline the previous one left, with sons in brackets. T1 takes its
  // son N along when it moves under T2. Putting T2 under N would then close a loop, since N hangs
  // below T2 through T1.
  const std::vector<Case> cases = {
      {"moved to its new father", "A", "T2", 0, "T1 T2(A)"},
      {"a new entry under a father", "N", "T1", 0, "T1(N) T2(A)"},
      {"a top-level entry moved under another", "T1", "T2", 0, "T2(A T1(N))"},
      {"no move under its own son", "T2", "N", kErr_Invalid_Data, "T2(A T1(N))"},
      {"an empty id changes nothing", " ", "T2", 0, "T2(A T1(N))"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(entry(c.id, c.father), c.answer) << c.what;
    EXPECT_EQ(outline(shell), c.shell) << c.what;
  }
  EXPECT_EQ(stored("A", "FATHER_ID"), "T2");
  EXPECT_EQ(stored("A", "MAIN_MENU"), "1");
  EXPECT_EQ(stored("N", "MODULE_ID"), module);
  // A, N and T1 were saved and have a row each. T2 so far exists in memory alone, because its one
  // save was refused.
  EXPECT_EQ(value("SELECT COUNT(*) FROM " + menus_ + " WHERE COMP_ID = :C", {{"C", prefix_}}), "3");

  // An item's own row, under its module.
  O_Menu_Item* t2 = shell.Get_Menu_Item("T2");
  // This gives T2 its first row, with the passed module in MAIN_MENU, where A has the shell's id
  // "1".
  ASSERT_EQ(Save_Menu_Item_Row(id_, module, *t2), 0);
  EXPECT_EQ(stored("T2", "MAIN_MENU"), module);
  EXPECT_EQ(stored("T2", "LCAPTION"), "t2");

  // Deleting the row also takes A out of the active menu, as the outline below shows.
  ASSERT_EQ(Delete_Menu_Row(id_, "A"), 0);
  EXPECT_EQ(stored("A", "MENU_ID"), "<none>");
  EXPECT_EQ(outline(shell), "T2(T1(N))");
  EXPECT_EQ(Delete_Menu_Row(id_, "A\x02"), kErr_Invalid_Data);
  // shell is a local variable, so it is withdrawn as the active menu before it is destroyed.
  Set_Active_Main_Menu(nullptr);
}

}  // namespace
}  // namespace vdo
