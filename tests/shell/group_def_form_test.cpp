// The group definition screen on both engines, rows read back with plain
// SQL: who opens which group as one table (the type letters M and S shown
// as Super User); what a save writes and removes; a member listed twice;
// a refused module-row write that leaves nothing of the group; a group's
// delete beside a user of the same id; the screen grabbed in both
// languages.
#include <gtest/gtest.h>

#include <QDir>
#include <QRadioButton>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "controls/base/control.h"
#include "controls/edits/radio_group.h"
#include "controls/panels/buttons.h"
#include "core/field_list.h"
#include "core/globals.h"
#include "core/status.h"
#include "core/text.h"
#include "data/db/faults.h"
#include "data/dict_load.h"
#include "grids/columns/combo_column.h"
#include "grids/columns/edit_columns.h"
#include "grids/columns/small_column_kinds.h"
#include "grids/grid/table_grid.h"
#include "kit/modal_driver.h"
#include "modules/user_maintenance.h"
#include "security_db_fixture.h"
#include "session/stored_params.h"
#include "session/users.h"
#include "shell/security/permission_form.h"
#include "shell/startup/system_dict.h"
#include "shell/users/config_form.h"
#include "shell/users/group_def_form.h"

namespace vdo {
namespace {

// Drives the group screen through its own controls and then checks the tables with plain SQL, so a
// mistake shared by the screen's loading and saving still shows. SetUp registers the dictionary,
// the screens and one module and logs in an administrator; screen() opens a form, choose() runs an
// id through the form's check, and save_group() fills the form and saves it. The raw reads then
// look at the user, module, permission and membership tables. Ids begin with prefix_, which also
// serves as the company id, and the message recorder is shared by the steps of a test, so it is
// cleared before a step whose messages matter.
class Group_Def_Form_Test : public Security_Db_Test {
 protected:
  void SetUp() override {
    Register_User_Maintenance_Schema();
    Register_Params_Schema();
    Register_Edit_Columns();
    Register_Combo_Column_Kind();
    Register_Small_Column_Kinds();
    Security_Db_Test::SetUp();
    // A fatal failure or a skip in the base SetUp only returns from that function, so it has to be
    // asked for here; otherwise the lines below would run without a working database.
    if (HasFatalFailure() || IsSkipped()) return;
    std::string error;
    ASSERT_EQ(Register_System_Dict(error), 0) << error;
    Forget_Disk_Dict_Ids();
    Register_Group_Security_Form_Screen();
    Register_Config_Form_Screen();
    module_users_ = sys_table("S_MODULE_USER_TBL", "USER_ID");
    module_comp_ = sys_table("S_MODULE_COMP_USER_TBL", "USER_ID");
    sys_table("S_PARAM_TBL", "USER_NO");
    // The module is named before it is handed over: Modules_List takes the ownership and the local
    // pointer is empty after the move.
    auto module = std::make_unique<O_Module>(id_, module_);
    module->Module_Name().Assign("aDistribution", "Distribution");
    Modules_List().Add(std::move(module));
    Register_Module_Id(module_);
    // Administrator is the default user of the tests; a test that needs another one calls log_in
    // again before it opens its screen.
    log_in(prefix_ + "ROOT", utADMIN_USER);
  }
  void TearDown() override {
    // The open forms go first, while the session and the user they were opened under are still
    // there; the base fixture is taken down last.
    forms_.clear();
    // Current_User outlives the fixture, so it is put back to a nameless normal user; otherwise
    // the next test would start with this one's administrator.
    log_in("", utNORMAL_USER);
    Forget_Disk_Dict_Ids();
    Security_Db_Test::TearDown();
  }

  void log_in(const std::string& id, T_User_Type type) {
    // TearDown also runs after a SetUp that stopped early, when there may be no session yet, hence
    // the null check. The id is kept in two places, the session and Current_User, and both must
    // agree; the type is set in Current_User alone.
    if (session_ != nullptr) session_->Setuser_id(id);
    Current_User().SetId(id);
    Current_User().SetLocal_User_Type(type);
  }
  // Each call opens another form, in the language asked for, with full permission on it, so that
  // what a test sees refused comes from the group rules and not from missing rights on the screen.
  TGroup_Security_Form& screen(T_Language language = LATIN) {
    TGroup_Security_Form& form = open<TGroup_Security_Form>("TGroup_Security_Form", language);
    form.set_full_permission();
    return form;
  }
  // Gives null both for an unknown name and for a widget that is not an O_Control; a caller that
  // goes on without a check relies on the name being right.
  static O_Control* ctrl(TGroup_Security_Form& form, const char* name) {
    return dynamic_cast<O_Control*>(form.Get_Control(name));
  }
  // Puts the id in the field and calls the check directly. The verdict comes back through ok,
  // which starts as true, so valid_user has to write false into it to refuse.
  static T_Logic choose(TGroup_Security_Form& form, const std::string& id) {
    ctrl(form, "Group_ID")->SetAsText(id);
    T_Logic ok = kLogicTrue;
    form.valid_user(ctrl(form, "Group_ID"), ok);
    return ok;
  }
  // Replaces the grid's rows by the ids. A cleared grid may keep one blank row, which is used
  // first: for {ann, ben} ann then goes into row 1 and ben into an added row 2. Without the reuse
  // the blank row would stay above the members.
  static void members(TGroup_Security_Form& form, const std::vector<std::string>& ids) {
    O_Grid& grid = *form.User_Grid();
    grid.Delete_grid_data();
    for (const std::string& id : ids) {
      const bool reuse = grid.Row_Count() == 1 && Trim_Text(grid.Get_atext("USER_ID", 1)).empty();
      const int row = reuse ? 1 : grid.Add_Empty_Row();
      // Both language texts get the id, so the row reads the same whichever language the form is
      // in.
      grid.Set_atext("USER_ID", row, id);
      grid.Set_ltext("USER_ID", row, id);
    }
  }
  // The module's cached list as the permission screen leaves it: one menu
  // with Add and Access.
  void cache_perm(TGroup_Security_Form& form, const std::string& menu_id) {
    // Ownership goes from the item to the list and from the list to the form's cache, so each is
    // filled in before it is moved. The list carries the module id under which the saved rows are
    // later expected.
    auto list = std::make_unique<O_main_Menu_Perm>();
    list->SetModule_Id(module_);
    auto item = std::make_unique<O_Menu_Item_Perm>(READ_WRITE_ACCESS);
    item->Setmenu_Id(menu_id);
    item->Perm().Put(ptADD_PERM, kLogicTrue);
    item->Perm().Put(ptACCESS_PERM, kLogicTrue);
    list->Add(std::move(item));
    form.f_modules_main_menu_perm().add(std::move(list));
  }
  // A group through the screen: id, names, type entry, members, F2.
  int save_group(TGroup_Security_Form& form, const std::string& id, int entry,
                 const std::vector<std::string>& member_ids = {}, const std::string& menu_id = "") {
    // An EXPECT, since an ASSERT cannot be used in a function that returns a value; the save still
    // runs after a refused id and its code goes to the caller.
    EXPECT_EQ(choose(form, id), kLogicTrue);
    if (O_Control* name = ctrl(form, "USER_NAME_Ctrl")) {
      // The two names differ in their first letter, so a test can tell which one a column holds:
      // group G1 gets aG1 and LG1, and LNAME must read LG1.
      name->GetAValue()->SetAsText("a" + id);
      name->GetLValue()->SetAsText("L" + id);
    }
    // The entry is the radio button's index, not the stored letter: entry 2 is saved as N and
    // entry 3 as I.
    form.Type_Radio()->SetRadioChecked(entry);
    // An empty list leaves the grid as the form has it; it does not clear the members.
    if (!member_ids.empty()) members(form, member_ids);
    if (!menu_id.empty()) cache_perm(form, menu_id);
    return form.do_Save_Form_Data();
  }

  // Raw reads.
  std::string group_col(const std::string& id, const std::string& column) {
    return value("SELECT " + column + " FROM " + users_ + " WHERE OBJ_TYPE = 'G' AND USER_ID = :U", {{"U", id}});
  }
  std::string module_type(const std::string& id) {
    return value("SELECT USER_TYPE FROM " + module_users_ +
                     " WHERE OBJ_TYPE = 'G' AND MODULE_ID = :M AND COMP_ID = :C AND USER_ID = :U",
                 {{"M", module_}, {"C", prefix_}, {"U", id}});
  }
  // The object type is a parameter so that the rows of a group and of a user with the same id can
  // be counted apart.
  int perm_count(const std::string& obj_type, const std::string& id) {
    return std::atoi(value("SELECT COUNT(*) FROM " + perms_ + " WHERE OBJ_TYPE = :O AND USER_ID = :U",
                           {{"O", obj_type}, {"U", id}})
                         .c_str());
  }
  // Counts by GROUP_ID, the rows of those who belong to the group; rows in which the same id
  // stands as USER_ID are memberships of a user and are not counted.
  int member_count(const std::string& group) {
    return std::atoi(value("SELECT COUNT(*) FROM " + groups_ + " WHERE GROUP_ID = :G", {{"G", group}}).c_str());
  }

  std::string module_users_, module_comp_;
};

INSTANTIATE_TEST_SUITE_P(Engines, Group_Def_Form_Test,
                         ::testing::Values(testing_session::Engine::sqlite, testing_session::Engine::mariadb),
                         test_engines::engine_name);

// A plain TEST, as the mapping from letter to entry needs no database and so is not repeated for
// each engine.
TEST(Group_Type_Letters, MAndSShowAsSuperUser) {
  struct Case {
    const char* letter;
    int entry;
  };
  // X and the empty letter give entry 2, the same as N, so an unknown type shows as a normal
  // group. The last case, " m" giving 1, proves that blanks and lower case do not matter.
  for (const Case& c : {Case{"A", 0}, Case{"M", 1}, Case{"S", 1}, Case{"C", 1}, Case{"N", 2}, Case{"I", 3},
                        Case{"O", 4}, Case{"X", 2}, Case{"", 2}, Case{" m", 1}})
    EXPECT_EQ(Group_Entry_Of_Type_Letter(c.letter), c.entry) << c.letter;
}

// Each case writes a group straight into the tables, logs in as one of two users, opens a new form
// and chooses the group. A refusal must show its message and leave the form without the record.
TEST_P(Group_Def_Form_Test, WhoOpensWhichGroupAsOneTable) {
  struct Case {
    const char* name;
    const char* main_letter;
    const char* module_letter;  // "" for no module row
    bool admin;
    bool opens;
    int entry;  // shown when it opens
  };
  const std::vector<Case> cases = {
      {"normal", "N", "", false, true, 2},
      {"data entry main", "I", "", false, false, 0},
      {"output main", "O", "", false, false, 0},
      {"administrator module", "N", "A", false, false, 0},
      {"super module", "N", "C", false, false, 0},
      {"data entry module", "N", "I", true, true, 3},
      {"module super letter", "N", "M", true, true, 1},
      {"company super letter", "N", "S", true, true, 1},
      {"main M", "M", "", true, true, 1},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string id = prefix_ + "G" + std::to_string(++n);
    user_row("G", id, c.main_letter);
    if (*c.module_letter != '\0')
      run("INSERT INTO " + module_users_ + " (MODULE_ID, COMP_ID, OBJ_TYPE, USER_ID, USER_TYPE)" +
              " VALUES (:M, :C, 'G', :U, :T)",
          {{"M", module_}, {"C", prefix_}, {"U", id}, {"T", c.module_letter}});
    // The log-in comes before screen(), so the form is opened under the user of the case.
    if (c.admin) log_in(prefix_ + "ROOT", utADMIN_USER);
    else log_in(prefix_ + "BOSS", utMODULE_COMPANY_SUPER_USER);
    TGroup_Security_Form& form = screen();
    if (!c.admin) {
      // Entries 0 and 1 must be disabled as soon as the form is open, before a group is chosen, so
      // this user cannot give a group a type that the table refuses to open.
      for (int entry : {0, 1}) EXPECT_FALSE(form.Type_Radio()->Get_Rad(entry)->isEnabled()) << entry;
    }
    messages_.clear();
    EXPECT_EQ(choose(form, id), c.opens ? kLogicTrue : kLogicFalse);
    if (c.opens) {
      EXPECT_EQ(form.RecExist(), kLogicTrue);
      EXPECT_EQ(form.Type_Radio()->GetRadioChecked(), c.entry);
      EXPECT_EQ(ctrl(form, "USER_NAME_Ctrl")->GetLText(), "L" + id);
    } else {
      EXPECT_TRUE(shown(kErr_User_Security_High));
      EXPECT_EQ(form.RecExist(), kLogicFalse) << "the record is not taken";
      EXPECT_EQ(ctrl(form, "USER_NAME_Ctrl")->GetLText(), "");
    }
  }
}

// Saves one group twice: first as normal with two members and a menu permission, then, loaded
// again, as Data Entry. Only the permission rows may go with the second save.
TEST_P(Group_Def_Form_Test, ASaveWritesTheGroupAndADataEntryGroupLosesItsPermissions) {
  const std::string ann = prefix_ + "ANN";
  const std::string ben = prefix_ + "BEN";
  user_row("U", ann);
  user_row("U", ben);
  const std::string g = prefix_ + "G1";
  TGroup_Security_Form& form = screen();
  // The search offers groups only, the type bound as a value.
  O_Flds filter;
  ctrl(form, "Group_ID")->DoSearch_Query_Filter_Event(filter);
  EXPECT_EQ(filter.get_text("OBJ_TYPE"), "G");

  ASSERT_EQ(choose(form, g), kLogicTrue);
  // The flag is set before save_group, which chooses the same new id once more; reading "1" after
  // the reload shows that it survives that second choice and reaches the table.
  ctrl(form, "FOR_ALL_USERS")->SetAsText("1");
  ASSERT_EQ(save_group(form, g, 2, {ann, ben}, "M_ONE"), 0);
  EXPECT_EQ(group_col(g, "USER_TYPE || ' ' || LNAME"), "N L" + g);
  EXPECT_EQ(module_type(g), "N");
  EXPECT_EQ(member_count(g), 2);
  // Two rows match and value() gives the first, so the order makes the answer certain: ANN sorts
  // before BEN. The count above covers the second.
  EXPECT_EQ(value("SELECT USER_ID FROM " + groups_ + " WHERE GROUP_ID = :G ORDER BY USER_ID", {{"G", g}}), ann);
  EXPECT_EQ(value("SELECT MENU_ID || ' ' || OBJ_TYPE || ' ' || MODULE_ID FROM " + perms_ + " WHERE USER_ID = :U",
                  {{"U", g}}),
            "M_ONE G " + module_);
  EXPECT_EQ(value("SELECT COUNT(*) FROM " + module_comp_ + " WHERE USER_ID = :U", {{"U", g}}), "0")
      << "a group has no module-company row";

  // Loaded again it shows what was saved; as Data Entry its module's
  // permission rows go and the button stays usable.
  ASSERT_EQ(choose(form, g), kLogicTrue);
  // members() filled only USER_ID, so the name in row 2 was looked up when the group was loaded.
  EXPECT_EQ(form.User_Grid()->Get_ltext("USER_NAME", 2), "L" + ben);
  EXPECT_EQ(ctrl(form, "FOR_ALL_USERS")->GetAsText(), "1");
  form.Type_Radio()->SetRadioChecked(3);
  // The change handler is called directly, so the button is looked at after the handler has run
  // for entry 3.
  form.User_Type_Changed(nullptr);
  EXPECT_TRUE(form.User_Perm_Btn()->Enabled());
  run("UPDATE " + perms_ + " SET MODULE_ID = :M WHERE USER_ID = :U", {{"M", module_}, {"U", g}});
  ASSERT_EQ(form.do_Save_Form_Data(), 0);
  EXPECT_EQ(perm_count("G", g), 0);
  EXPECT_EQ(module_type(g), "I");
  EXPECT_EQ(member_count(g), 2) << "the members stay";
  ASSERT_EQ(choose(form, g), kLogicTrue);
  EXPECT_EQ(form.Type_Radio()->GetRadioChecked(), 3);
  EXPECT_TRUE(form.User_Perm_Btn()->Enabled());
}

// Fills the member grid and runs the check on its last row only. The rows before it are valid, so
// the code shown can only come from the last one.
TEST_P(Group_Def_Form_Test, AMemberTwiceOrNoUserIsRefused) {
  const std::string ann = prefix_ + "ANN";
  user_row("U", ann);
  // This id is in the user table, but as a group; refusing it shows that the check looks at the
  // object type and not just at the id.
  user_row("G", prefix_ + "GRP");
  TGroup_Security_Form& form = screen();
  ASSERT_EQ(choose(form, prefix_ + "G9"), kLogicTrue);
  struct Case {
    std::vector<std::string> rows;
    int expected;  // of the last row
  };
  for (const Case& c : std::vector<Case>{{{ann}, 0},
                                         {{ann, prefix_ + "NONE"}, kErr_Code_Not_In_Master},
                                         {{ann, prefix_ + "GRP"}, kErr_Code_Not_In_Master},
                                         {{ann, ann}, kErr_Duplicated_Data}}) {
    SCOPED_TRACE(c.rows.back());
    members(form, c.rows);
    messages_.clear();
    T_Logic ok = kLogicTrue;
    // Grid rows count from 1, so the number of rows is also the number of the last one: with {ann,
    // ann} row 2 is checked against row 1.
    const int row = static_cast<int>(c.rows.size());
    form.User_ID_Valid(form.User_Grid()->get_column_by_id("USER_ID"), row, ok);
    EXPECT_EQ(ok, c.expected == 0 ? kLogicTrue : kLogicFalse);
    if (c.expected != 0) {
      EXPECT_TRUE(shown(c.expected));
    } else {
      // An accepted member gets its name filled in by the check itself, as members() does not
      // write it.
      EXPECT_EQ(form.User_Grid()->Get_ltext("USER_NAME", row), "L" + ann);
    }
  }
}

// Learns from a good save which statement inserts the module row, makes that statement fail in the
// save of another group, and then looks for anything left behind.
TEST_P(Group_Def_Form_Test, ARefusedModuleRowWriteLeavesNothingOfTheGroup) {
  const std::string ann = prefix_ + "ANN";
  user_row("U", ann);
  TGroup_Security_Form& form = screen();
  // The first save warms what a save reads once and counts the statements
  // up to the module row's insert.
  int module_write = 0;
  {
    // The limit lies far above what one save prepares, so this plan counts the statements and
    // makes none fail.
    Db_Fault_Plan counter(Db_Fault_Point::prepare, 1000000);
    Db_Statement_Trace trace;
    ASSERT_EQ(save_group(form, prefix_ + "WARM", 2, {ann}, "M_ONE"), 0);
    // The trace and the fault counter must agree, or a place in the trace would not name the same
    // statement to the plan below.
    ASSERT_EQ(static_cast<int>(trace.statements().size()), counter.seen());
    for (std::size_t i = 0; i < trace.statements().size() && module_write == 0; ++i) {
      // Both texts are put in capitals, so the case in which the table name is written does not
      // matter. Places in the trace count from 0 and the plan's from 1: an insert found at place 6
      // gives 7.
      const std::string sql = Upper_Text(trace.statements()[i]);
      if (sql.find(Upper_Text(module_users_)) != std::string::npos && sql.find("INSERT") != std::string::npos)
        module_write = static_cast<int>(i) + 1;
    }
    ASSERT_GT(module_write, 0);
  }
  const std::string g = prefix_ + "COLD";
  messages_.clear();
  {
    // The plan lives only in this block; the reads below prepare statements too and must not meet
    // it.
    Db_Fault_Plan plan(Db_Fault_Point::prepare, module_write);
    EXPECT_NE(save_group(form, g, 2, {ann}, "M_ONE"), 0);
    // Without this check a save that failed earlier for some other reason would pass as the
    // planned failure.
    EXPECT_TRUE(plan.hit());
  }
  EXPECT_FALSE(messages_.boxes.empty()) << "the failure is told";
  // The user, module, membership and permission tables are read one by one, since a row left in
  // just one of them would be half a group.
  EXPECT_EQ(group_col(g, "USER_ID"), "<none>");
  EXPECT_EQ(module_type(g), "<none>");
  EXPECT_EQ(member_count(g), 0);
  EXPECT_EQ(perm_count("G", g), 0);
}

// User and group share the id G1, and the user has rows in the same tables, so a delete that went
// by the id alone would take them as well.
TEST_P(Group_Def_Form_Test, DeletingAGroupLeavesTheRowsOfAUserWithItsId) {
  const std::string g1 = prefix_ + "G1";
  const std::string ann = prefix_ + "ANN";
  user_row("U", ann);
  user_row("U", g1);
  perm_row("U", g1, prefix_, "M_USER", "IA");
  run("INSERT INTO " + module_comp_ + " (MODULE_ID, COMP_ID, USER_ID, LANGUAGE) VALUES (:M, :C, :U, 1)",
      {{"M", module_}, {"C", prefix_}, {"U", g1}});
  // Here G1 stands as the member and OTHER as the group. The group's own rows hold G1 in GROUP_ID,
  // so the delete has to go by that column and leave this row.
  run("INSERT INTO " + groups_ + " (COMP_ID, USER_ID, GROUP_ID) VALUES (:C, :U, :G)",
      {{"C", prefix_}, {"U", g1}, {"G", prefix_ + "OTHER"}});
  TGroup_Security_Form& form = screen();
  ASSERT_EQ(save_group(form, g1, 2, {ann}, "M_ONE"), 0);
  ASSERT_EQ(perm_count("G", g1), 1);
  // Chosen again after the save, so that the delete works on a group loaded from the tables.
  ASSERT_EQ(choose(form, g1), kLogicTrue);
  // The answer to the delete's question is laid ready beforehand, because the question is asked
  // and answered inside the call.
  messages_.answer(kLogicTrue);
  EXPECT_EQ(form.Delete_Form_Data(), kLogicTrue);
  EXPECT_EQ(group_col(g1, "USER_ID"), "<none>");
  EXPECT_EQ(module_type(g1), "<none>");
  EXPECT_EQ(perm_count("G", g1), 0);
  EXPECT_EQ(member_count(g1), 0);
  // The user G1 keeps its own rows.
  EXPECT_EQ(perm_count("U", g1), 1);
  EXPECT_EQ(value("SELECT COUNT(*) FROM " + module_comp_ + " WHERE USER_ID = :U", {{"U", g1}}), "1");
  EXPECT_EQ(value("SELECT GROUP_ID FROM " + groups_ + " WHERE USER_ID = :U", {{"U", g1}}), prefix_ + "OTHER");
  EXPECT_EQ(value("SELECT USER_TYPE FROM " + users_ + " WHERE OBJ_TYPE = 'U' AND USER_ID = :U", {{"U", g1}}), "N");
}

TEST_P(Group_Def_Form_Test, TheButtonsOpenThePermissionAndConfigurationScreensOnTheGroup) {
  const std::string g = prefix_ + "G1";
  TGroup_Security_Form& form = screen();
  ASSERT_EQ(save_group(form, g, 2), 0);
  ASSERT_EQ(choose(form, g), kLogicTrue);
  Modal_Driver driver;
  std::string seen_id;
  // The step is queued before the button is pressed, because the press does not return until the
  // dialog has closed. If no permission form is found seen_id stays empty, and the comparison
  // below fails.
  driver.then([&](QDialog& host) {
    for (QWidget* w : host.findChildren<QWidget*>())
      if (auto* perm = dynamic_cast<TPermission_Form*>(w)) seen_id = perm->Text("USER_ID_CTRL");
  });
  form.Fire_Permission(&form);
  EXPECT_EQ(driver.runs, 1);
  EXPECT_EQ(seen_id, g);
  ASSERT_EQ(form.f_modules_main_menu_perm().count(), 1) << "the module's list is cached for the save";

  TConfig_form* config = nullptr;
  driver.then([&](QDialog& host) {
    for (QWidget* w : host.findChildren<QWidget*>())
      if (auto* c = dynamic_cast<TConfig_form*>(w)) config = c;
  });
  ctrl(form, "Has_Config_Check")->SetAsText("1");
  // The handler of the check box is called directly; it has to enable the button before that is
  // pressed.
  form.Has_Config_CheckChangeValue(nullptr);
  EXPECT_TRUE(form.Advanced_Btn()->Enabled());
  form.Advanced_BtnClick(&form);
  // The count runs on over both dialogs, so 2 means that this press opened exactly one more.
  EXPECT_EQ(driver.runs, 2);
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(config->Module_Security(), form.F_Module_Security_Class()) << "the group's settings of the module";
}

// One form saves the group and two others, one for each language, load it, so what the pictures
// show comes from the tables and not from fields still filled in.
TEST_P(Group_Def_Form_Test, TheScreenWithALoadedGroupIsGrabbedInBothLanguages) {
  const std::string ann = prefix_ + "ANN";
  const std::string ben = prefix_ + "BEN";
  user_row("U", ann);
  user_row("U", ben);
  const std::string g = prefix_ + "SALES";
  {
    TGroup_Security_Form& form = screen();
    ASSERT_EQ(save_group(form, g, 2, {ann, ben}), 0);
  }
  QDir().mkpath(VDO_SHELL_GRAB_DIR);
  // Engine and language are both part of the file name; otherwise the run on the second engine
  // would write over the pictures of the first.
  const std::string engine = GetParam() == testing_session::Engine::sqlite ? "sqlite" : "mariadb";
  for (T_Language language : {LATIN, ARABIC}) {
    TGroup_Security_Form& form = screen(language);
    ASSERT_EQ(choose(form, g), kLogicTrue);
    form.show();
    EXPECT_EQ(form.Type_Radio()->GetRadioChecked(), 2);
    EXPECT_TRUE(form.User_Perm_Btn()->Enabled());
    EXPECT_EQ(form.User_Grid()->Get_atext("USER_ID", 2), ben);
    const std::string file = std::string(VDO_SHELL_GRAB_DIR) + "/TGroup_Security_Form_" + engine +
                             (language == ARABIC ? "_arabic" : "_latin") + ".png";
    EXPECT_TRUE(form.grab().save(QString::fromStdString(file)));
  }
}

}  // namespace
}  // namespace vdo
