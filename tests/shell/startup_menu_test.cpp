// The menus a session starts with, on both engines: the system tools menu
// (its order, the switch of the user sites, the per-module period items and
// the code dictionary types of the company) and the session's main menu
// built from the module menus, the tools menu and the stored rows of the
// system module "00".
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/globals.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "modules/main_menu.h"
#include "modules/menu_db_fixture.h"
#include "session/basic_session.h"
#include "session/companies.h"
#include "session/sys_params.h"
#include "shell/startup/session_menu.h"
#include "shell/startup/system_menu.h"

namespace vdo {
namespace {

class Startup_Menu_Test : public testing_modules::Menu_Db_Test {
 protected:
  void SetUp() override {
    Register_Startup_Schema();
    Menu_Db_Test::SetUp();
  }

  // The ids of the item's sons, blank-separated.
  static std::string sons(const O_Menu_Item* item) {
    // A missing item gives a text instead of a crash, so the comparison fails with a readable
    // message.
    if (item == nullptr) return "<none>";
    std::string text;
    for (int i = 0; i < item->Count(); ++i) text += (i ? " " : "") + item->Get_Item(i)->Id();
    return text;
  }

  // Makes a module known in both places: the list, which takes over the object, and the register
  // of module ids. The Latin name is the id itself, which is why the period item's caption ends in
  // it.
  void add_module(const std::string& module_id, T_Logic consolidation) {
    auto module = std::make_unique<O_Module>(id_, module_id);
    module->SetConsolid_Module(consolidation);
    module->Module_Name().Assign("a" + module_id, module_id);
    Modules_List().Add(std::move(module));
    Register_Module_Id(module_id);
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Startup_Menu_Test,
                         ::testing::Values(testing_session::Engine::sqlite, testing_session::Engine::mariadb),
                         test_engines::engine_name);

// Every group is compared as one string of ids, so a changed order fails just as a missing or
// additional item does.
TEST_P(Startup_Menu_Test, ToolsMenuKeepsCreationOrderAndAddsWhatTheSessionHas) {
  const std::string types = sys_table("S_DICT_TYPE_TBL", "COMP_ID");
  // company, type, data type, added on, at: only the company's "C" types,
  // by date and time of adding.
  const std::vector<std::vector<std::string>> rows = {
      {prefix_, "T2", "C", "2026-01-02", "10:00:00"},     {prefix_, "T1", "C", "2026-01-01", "23:00:00"},
      {prefix_, "T3", "C", "2026-01-02", "09:00:00"},     {prefix_, "N1", "N", "2026-01-01", "08:00:00"},
      {prefix_ + "X", "T9", "C", "2025-01-01", "00:00:00"}, {prefix_, "Q\"';--", "D", "2026-01-01", "00:00:00"},
  };
  // Goes in as T2, T1, T3, neither by name nor by time. The type with quotes and a semicolon in
  // its id is bound like the others and must stay plain data.
  for (const auto& r : rows)
    run("INSERT INTO " + types + " (COMP_ID, DICT_TYPE_ID, DATA_TYPE, ADD_DATE, ADD_TIME) VALUES (:C, :T, :D, :A, :M)",
        {{"C", r[0]}, {"T", r[1]}, {"D", r[2]}, {"A", r[3]}, {"M", r[4]}});
  const std::string periodic = prefix_ + "P";
  const std::string consolidation = prefix_ + "Q";
  add_module(periodic, kLogicFalse);
  add_module(consolidation, kLogicTrue);
  // The system module is registered as well, so that the absence of "_PERIODS_00" below is a
  // decision of the builder and not a missing module.
  Register_Module_Id("00");

  o_main_menu menu;
  // The builder receives nothing but the menu, so the session has to be set on it first.
  menu.Setsession_id(id_);
  Build_System_Menu(menu);
  ASSERT_EQ(menu.Count(), 1);
  const O_Menu_Item* tools = menu.Get_item(0);
  EXPECT_EQ(tools->Id(), kTools_Menu_Id);
  EXPECT_EQ(sons(tools),
            "_SYS_ABOUT _GEN_SYS_CONFIG _GEN_SECURITY _SEP_LINE_1 _PERIODS _GEN_FORMAT _REPORTS _TRANS_LOG "
            "_REC_APPROVAL _MENU_GRP_DEF");
  EXPECT_EQ(sons(menu.Get_Menu_Item("_TRANS_LOG")),
            "_TRANS_LOG_REP _TRANS_LOG_SUMMARY_REP _TRANS_LOG_REMOVE _DICT_TRANS_REP");
  // Sorted by date, then time: T1 was added on the 1st, T3 on the 2nd at 09:00 and T2 on the 2nd
  // at 10:00. N1 and the quoted id have other data types, and T9 belongs to another company
  // although its date is the earliest.
  EXPECT_EQ(sons(menu.Get_Menu_Item("_DICT_VAL")), "DICT_T1 DICT_T3 DICT_T2");
  // The items of all dictionary types differ in this parameter, a field name and its value parted
  // by a semicolon.
  EXPECT_EQ(menu.Get_Menu_Item("DICT_T1")->Form_Param(), "DICT_TYPE_ID;T1");
  EXPECT_EQ(menu.Get_Menu_Item("DICT_T1")->Access_Type(), READ_WRITE_ACCESS);
  EXPECT_NE(menu.Get_Menu_Item("_SAVED_REPORT"), nullptr) << "ids are stored upper-cased";
  // The item depends on the session's site switch, which is turned on only for the second menu
  // below.
  EXPECT_EQ(menu.Get_Menu_Item("_USER_SITES"), nullptr);
  EXPECT_NE(menu.Get_Menu_Item("_PERIODS_" + periodic), nullptr);
  // A consolidation module gets no period item, while the plain module registered beside it does.
  EXPECT_EQ(menu.Get_Menu_Item("_PERIODS_" + consolidation), nullptr);
  EXPECT_EQ(menu.Get_Menu_Item("_PERIODS_00"), nullptr);
  EXPECT_EQ(menu.Get_Menu_Item("_PERIODS_" + periodic)->Running_Module_Id(), periodic);
  EXPECT_EQ(menu.Get_Menu_Item("_PERIODS_" + periodic)->LCaption(), "Working Periods " + periodic);

  // A reference to the session's own parameters, not a copy: the change is seen by the builder,
  // and by everything else until it is put back.
  o_main_sys_params& params = Get_Session_Main_Params(id_);
  const T_Logic sites = params.Add_Site_Field();
  params.SetAdd_Site_Field(kLogicTrue);
  // A fresh menu, since building again into the first one would mix both results.
  o_main_menu with_sites;
  with_sites.Setsession_id(id_);
  Build_System_Menu(with_sites);
  // Restored right after the build and before any check, so no failing expectation can leave the
  // switch on.
  params.SetAdd_Site_Field(sites);
  EXPECT_EQ(sons(with_sites.Get_Menu_Item("_GEN_SECURITY")),
            "_SECURITY _USER_MODULES_SECURITY _GROUP_SECURITY _GROUP_MODULES_SECURITY _USER_PASSWORD "
            "_DICT_DATA_SECURITY _DICT_DATA_USER_SECURITY _LOC_PASSWORD _Q_USER_PERM _USER_SITES");
}

// The session menu is put together from the module's own menu, the tools menu and the stored rows
// of "00", which come last and so win over an item of the same id.
TEST_P(Startup_Menu_Test, SessionMenuDropsEmptyEntriesAndTakesSystemRowsLast) {
  const std::string module = prefix_ + "A";
  // Each pair is the parent's id and the item. EMPTY has neither a son nor a form and must be
  // dropped, while F stays because of F1.
  data_module(module, {{"", "EMPTY"}, {"", "F"}, {"F", "F1=FORM1"}});
  add_module(module, kLogicFalse);
  // The shell's Id and Module_Id checked below come from this start-up module.
  Add_Init_Module_Id(module);
  // A stored row of the system module replaces the tools item of its id.
  menu_row("_SYS_ABOUT", "_TOOLS_DEF", "00", module, "1", "MY_ABOUT");

  o_main_menu shell;
  Set_Active_Main_Menu(&shell);
  Build_Session_Main_Menu(shell, id_, "");
  EXPECT_EQ(shell.Id(), module);
  EXPECT_EQ(shell.Module_Id(), module);
  // F and the tools menu; a count of 3 would mean that EMPTY was kept.
  ASSERT_EQ(shell.Count(), 2);
  EXPECT_EQ(outline(*shell.Get_item(0)), "F(F1)");
  EXPECT_EQ(shell.Get_item(1)->Id(), kTools_Menu_Id);
  const O_Menu_Item* about = shell.Get_Menu_Item("_SYS_ABOUT");
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(about->Stored_Form_id(), "MY_ABOUT");
  // Looking the item up by id would find one even if the stored row had been added beside the
  // built-in one. Walking the whole tree shows that it was replaced.
  int abouts = 0;
  shell.for_each([&](O_Menu_Item& item) { abouts += item.Id() == "_SYS_ABOUT"; });
  EXPECT_EQ(abouts, 1);
  // The menu is a local, so the global pointer to it has to go before it is destroyed.
  Set_Active_Main_Menu(nullptr);
}

TEST_P(Startup_Menu_Test, DictionaryRelationsMarkOnlyDictionariesThatExist) {
  const std::string relations = sys_table("S_OBJ_DEF_DETAIL_TBL", "COMP_ID");
  // The test keeps a share of each registered dictionary, so the marks that the load sets can be
  // read from these objects directly.
  const auto dict = [this](const std::string& base) {
    auto entry = std::make_shared<O_Dict>();
    entry->SetId(prefix_ + base);
    EXPECT_EQ(Register_Session_Dict(id_, "DS", entry), 0);
    return entry;
  };
  const std::shared_ptr<O_Dict> base = dict("BASE");
  const std::shared_ptr<O_Dict> detail = dict("DET");
  const std::shared_ptr<O_Dict> orphan = dict("ORPHAN");
  // Both ends of its relation row exist; the owner column alone keeps it unmarked.
  const std::shared_ptr<O_Dict> other_owner = dict("OTHER");
  // base and detail; a base that does not exist; a row of another owner.
  const std::vector<std::vector<std::string>> rows = {{"DICT_REL", "BASE", "DET"},
                                                      {"DICT_REL", "NOWHERE", "ORPHAN"},
                                                      {"OTHER_REL", "BASE", "OTHER"}};
  for (const auto& r : rows)
    run("INSERT INTO " + relations + " (COMP_ID, OWNER, BASE_DICT_ID, DETAIL_DICT_ID) VALUES (:C, :O, :B, :D)",
        {{"C", prefix_}, {"O", r[0]}, {"B", prefix_ + r[1]}, {"D", prefix_ + r[2]}});
  ASSERT_EQ(Load_Dict_Relations(id_, ""), 0);
  // The row BASE to DET marks each end with its own side only: BASE has a base relation and no
  // detail relation, and DET lists BASE as its one base.
  EXPECT_TRUE(base->has_base_relation());
  EXPECT_FALSE(base->has_detail_relation());
  EXPECT_TRUE(detail->has_detail_relation());
  EXPECT_EQ(detail->detail_relation_base_list(), TStringList{prefix_ + "BASE"});
  EXPECT_FALSE(orphan->has_detail_relation()) << "its base does not exist: neither is marked";
  EXPECT_FALSE(other_owner->has_detail_relation()) << "another owner's row";
}

}  // namespace
}  // namespace vdo
