// The icon menu groups panel on both engines: the user's rows and the rows
// of all users merge by group id, a menu id without item gives a group
// without its icon, no rows leave the panel empty, every value is bound
// (a company id with a quote), and activating a group moves the others.
//
// Each test gives the catalogue entry S_MENU_GROUP_TBL a table id of its
// own and makes that table from the entry's schema declaration.
#include "shell/main_window/menu_groups.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QToolButton>

#include "controls/base/speed_button.h"
#include "controls/panels/buttons.h"
#include "data/db_info.h"
#include "data/schema.h"
#include "data/table_info.h"
#include "data/table_names.h"
#include "kit/engine_fixture.h"
#include "kit/test_services.h"
#include "shell/main_window_kit.h"

namespace vdo {
namespace {

constexpr const char* kSession = "MG1";
constexpr const char* kComp = "0'1";

// Answers just for kSession: any other id gets its driver from the base class and a null database
// info. The db pointer is borrowed from the fixture, which fills both fields in SetUp.
class Group_Session : public Test_Services {
 public:
  std::string Get_Session_Native_Driver(const std::string& id) override {
    return id == kSession ? driver : O_Session_Info::Get_Session_Native_Driver(id);
  }
  O_DB_Info* Get_Session_DB_Info(const std::string& id, const std::string&, const std::string&, T_DB_TYPE) override {
    return id == kSession ? db : nullptr;
  }
  std::string driver;
  O_DB_Info* db = nullptr;
};

// Setup runs from the engine to the catalogue entry, the table and the menu; row() then stores
// group rows and panel() loads a panel from them.
class Menu_Groups_Test : public Engine_Fixture {
 protected:
  Menu_Groups_Test() : Engine_Fixture("MG", "groups.db", "vdo_menu_groups") {}

  void SetUp() override {
    Engine_Fixture::SetUp();
    // A fatal failure or skip in the base SetUp only leaves that function, so it has to be checked
    // here before record_ and setup_ are used.
    if (HasFatalFailure() || IsSkipped()) return;
    scope_ = std::make_unique<Test_Scope>();
    db_ = std::make_unique<O_DB_Info>();
    db_->Setsession_id(kSession);
    db_->assign_from_db_data(record_);
    // Driver and database are filled in before the session is registered, so a lookup by kSession
    // does not meet an empty driver or a null pointer.
    session_.driver = record_.Driver_Name;
    session_.db = db_.get();
    Register_Test_Services(&session_);
    Set_Default_Session_Id(kSession);
    info_ = Find_Table_Info_By_Name("S_MENU_GROUP_TBL");
    ASSERT_NE(info_, nullptr);
    // The catalogue entry is not owned by the test, so its table id is kept here for TearDown to
    // put back.
    previous_table_id_ = info_->Table_Id();
    info_->SetTable_Id(prefix_);
    // The mark goes back to ltNon each time the id changes, here and in TearDown, so that nothing
    // noted for one table name is carried over to the other.
    info_->SetTable_Is_Exist(ltNon);
    table_ = Build_Absolute_Table_Name(kSession, info_);
    ASSERT_FALSE(table_.empty());
    // Registered before the table is made, so the name is already on the drop list if one of the
    // assertions below ends the setup.
    drop_later(table_);
    const Table_Schema* schema = Find_Table_Schema("S_MENU_GROUP_TBL");
    ASSERT_NE(schema, nullptr);
    ASSERT_EQ(Apply_Table_Schema(*setup_, table_, Table_Schema_Columns(*schema), schema->key), 0)
        << setup_->last_error().message;
    menu_ = Make_Menu({Screens_Menu("A", 3)});
  }

  void TearDown() override {
    // TearDown also runs after a SetUp that stopped early; a null info_ means that no table id was
    // changed. The null check on db_ serves the same case.
    if (info_ != nullptr) {
      info_->SetTable_Id(previous_table_id_);
      info_->SetTable_Is_Exist(ltNon);
    }
    menu_.reset();
    if (db_) db_->Close_DB();
    db_.reset();
    scope_.reset();
    Engine_Fixture::TearDown();
  }

  // Stores one group row under the test's own module id. The Arabic title is the Latin one with
  // "ar " in front, so the two languages can be told apart. A failed insert ends only this helper,
  // not the calling test.
  void row(const std::string& comp, const std::string& user, const std::string& group, const std::string& menu_id,
           const std::string& lname) {
    Sql_Statement insert("INSERT INTO " + table_ +
                         " (MODULE_ID, COMP_ID, USER_NO, GROUP_ID, MENU_ID, ANAME, LNAME)"
                         " VALUES (:M, :C, :U, :G, :I, :A, :L)");
    // The first pair spells out its type because the list's element type is deduced from it; the
    // other brace pairs convert to that type.
    for (const auto& [name, value] : {std::pair<const char*, std::string>{"M", prefix_}, {"C", comp}, {"U", user},
                                      {"G", group}, {"I", menu_id}, {"A", "ar " + lname}, {"L", lname}})
      insert.bind_text(name, value);
    ASSERT_TRUE(setup_->execute(insert)) << setup_->last_error().message;
  }

  // Module, company, user and menu are all set before Fire_Panel, after which the groups can be
  // read. The panel gets a plain pointer to menu_, so it must be gone before TearDown frees the
  // menu.
  std::unique_ptr<O_Groups_Menu_Panel> panel(const std::string& user) {
    auto made = std::make_unique<O_Groups_Menu_Panel>();
    made->resize(200, 500);
    made->SetPanel_Module_Id(prefix_);
    made->SetComp_Id(kComp);
    made->SetUser_No(user);
    made->SetMain_Menu(menu_.get());
    made->Fire_Panel();
    return made;
  }

  std::unique_ptr<Test_Scope> scope_;
  std::unique_ptr<O_DB_Info> db_;
  Group_Session session_;
  O_Table_Info* info_ = nullptr;
  std::string previous_table_id_;
  std::string table_;
  std::unique_ptr<o_main_menu> menu_;
};

TEST_P(Menu_Groups_Test, UserAndAllUserRowsMergeByGroupAndMissingItemsGiveNoIcon) {
  // The user's G2 row goes in before the one for all users, yet "All two" and A3 are expected
  // first: the result must come from sorting, not from the order of insertion. The last two rows
  // differ in user or company alone and must not appear.
  row(kComp, "U1", "G2", "A2", "Mine two");
  row(kComp, "NO", "G1", "A1", "All one");
  row(kComp, "NO", "G2", "A3", "All two");
  row(kComp, "NO", "G3", "GONE", "Only missing");
  row(kComp, "U1", "G1", "MISSING", "Mine one");
  row(kComp, "U2", "G9", "A1", "Another user");
  row("01", "U1", "G8", "A1", "Another company");
  auto groups = panel("U1");
  // "NO" sorts before "U1": each group's title comes from its first row.
  ASSERT_EQ(groups->Groups_Count(), 3);
  struct Expected {
    const char* id;
    const char* caption;
    std::vector<std::string> icons;
  };
  const Expected expected[] = {{"G1", "All one", {"A1"}}, {"G2", "All two", {"A3", "A2"}}, {"G3", "Only missing", {}}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    O_Icons_Menu_Group* group = groups->Groups().Get_Group(i);
    EXPECT_EQ(group->Id(), expected[i].id);
    EXPECT_EQ(group->Grp_Button()->Caption().LText(), expected[i].caption);
    std::vector<std::string> icons;
    for (int k = 0; k < group->Items_Count(); ++k) icons.push_back(group->Get_Item(k)->Id());
    EXPECT_EQ(icons, expected[i].icons);
  }
  // Group 0 is open between the top and the two titles at the bottom.
  EXPECT_EQ(groups->Active_Group_Index(), 0);
  // QRect::bottom() is the last row inside the rectangle, so one is added to get the edge. With
  // titles 20 high and an edge at 500, the third group starts at 480 and the second at 460.
  const int client_bottom = groups->contentsRect().bottom() + 1;
  O_Icons_Menu_Group* second = groups->Groups().Get_Group(1);
  O_Icons_Menu_Group* third = groups->Groups().Get_Group(2);
  EXPECT_EQ(third->y(), client_bottom - 20);
  EXPECT_EQ(second->y(), client_bottom - 40);
  EXPECT_EQ(second->Group_Location(), glDown);
  // One engine is enough for the pictures, whose file names do not carry the engine. On that
  // engine the rest of the test runs in Arabic, which leaves the vertical positions checked below
  // as they are.
  if (!mariadb()) {
    QDir().mkpath(VDO_SHELL_GRAB_DIR);
    EXPECT_TRUE(groups->grab().save(QString(VDO_SHELL_GRAB_DIR) + "/menu_groups_en.png"));
    groups->SetLanguage(ARABIC);
    EXPECT_TRUE(groups->grab().save(QString(VDO_SHELL_GRAB_DIR) + "/menu_groups_ar.png"));
  }
  // Opening the last group moves the middle one to the top.
  third->Grp_Button()->Click_Button();
  EXPECT_EQ(groups->Active_Group_Index(), 2);
  EXPECT_EQ(second->Group_Location(), glUp);
  // The 20 is the title of group 0, which stays at the top above the second group.
  EXPECT_EQ(second->y(), groups->contentsRect().top() + 20);
  third->Grp_Button()->Click_Button();
  EXPECT_EQ(groups->Active_Group_Index(), 2) << "the active title does nothing";
  // An icon clicks its menu item.
  int clicks = 0;
  // The handler is set after the panel was built, so the icon has to reach the menu item itself at
  // the click. A3 is the first icon of the second group because its "NO" row sorts first.
  menu_->Get_Menu_Item("A3")->SetOnClick([&clicks](O_Menu_Item*) { ++clicks; });
  second->Get_Item(0)->Item_Button()->click();
  EXPECT_EQ(clicks, 1);
}

TEST_P(Menu_Groups_Test, NoRowsLeaveThePanelEmpty) {
  // The row is meant for all users, so the company id is what keeps it out of the panel.
  row("01", "NO", "G1", "A1", "Another company");
  auto groups = panel("U1");
  EXPECT_EQ(groups->Groups_Count(), 0);
  EXPECT_EQ(groups->Active_Group_Index(), -1);
  EXPECT_EQ(groups->Active_Group(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Engines, Menu_Groups_Test, ::testing::Values(test_engines::Engine::sqlite, test_engines::Engine::mariadb),
                         test_engines::engine_name);

}  // namespace
}  // namespace vdo
