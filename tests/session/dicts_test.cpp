// A started session's dictionary cache, on both engines: an entry is built
// once per session and company, found again by its identifier form, ends
// when it names itself or a partner as master, is completed from a module
// definition registered after it was cached, is built from the company
// table alone for a user-defined id, and outlives the lists handed out of
// the cache. The dictionary rows carry the test's own ids and company.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/dict.h"
#include "data/dict_list.h"
#include "data/dict_load.h"
#include "session/dicts.h"
#include "session_db_fixture.h"

namespace vdo {
namespace {

class Session_Dict_Test : public testing_session::Session_Db_Test {
 protected:
  void SetUp() override {
    Session_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    session_->Setcomp_id(prefix_);
    sys_table("S_DICT_TBL", "DICT_ID");
    sys_table("S_SYS_DICT_TBL", "DICT_ID");
    sys_table("S_EXTRA_DATA_CONFIG_TBL", "DICT_ID");
    Forget_Disk_Dict_Ids();
  }

  void TearDown() override {
    for (const std::shared_ptr<O_Dict>& entry : module_entries_) Get_Module_Dict_List().Delete_Dict(entry.get());
    Forget_Disk_Dict_Ids();
    Session_Db_Test::TearDown();
  }

  std::string id(const std::string& base) const { return prefix_ + base; }

  // A module definition of the test's own, taken out afterwards.
  std::shared_ptr<O_Dict> module_entry(const std::string& base) {
    auto entry = std::make_shared<O_Dict>();
    entry->SetId(id(base));
    entry->Module_Id = "DS";
    entry->Comp_Id = "NO";
    EXPECT_TRUE(Get_Module_Dict_List().Add(entry));
    module_entries_.push_back(entry);
    return entry;
  }

  // Saves the company row of the id with the caption's first text.
  void company_row(const std::string& dict_id, const std::string& caption) {
    O_Dict row;
    row.SetId(dict_id);
    row.session_id = id_;
    row.Caption().Assign(caption, caption);
    ASSERT_EQ(Save_Dict2Disk(id_, "DS", row), 0);
    Forget_Disk_Dict_Ids();
  }

  static void set_extra(O_Dict& entry, const std::string& tag) {
    entry.Detailed_Fld_Name = tag + "_DET";
    entry.Level_Fld_name = tag + "_LVL";
    entry.Date_Fld_Name = tag + "_DATE";
  }

  std::vector<std::shared_ptr<O_Dict>> module_entries_;
};

INSTANTIATE_TEST_SUITE_P(Engines, Session_Dict_Test,
                         ::testing::Values(testing_session::Engine::sqlite, testing_session::Engine::mariadb),
                         test_engines::engine_name);

TEST_P(Session_Dict_Test, BuiltOncePerSessionAndCompanyAndFoundByItsIdentifierForm) {
  company_row(id("ITEM"), "First");
  O_Dict* item = Get_Session_Dict(id_, id("ITEM"));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->Caption().AText(), "First");
  EXPECT_EQ(item->Comp_Id, prefix_);

  // The row changed afterwards is not read again.
  company_row(id("ITEM"), "Second");
  EXPECT_EQ(Get_Session_Dict(id_, id("ITEM")), item);
  EXPECT_EQ(item->Caption().AText(), "First");
  // Another company of the session has its own cache: no row there.
  EXPECT_EQ(Get_Comp_Dict(id_, prefix_ + "X", id("ITEM")), nullptr);

  std::shared_ptr<O_Dict> declared = module_entry("ITEM_X");
  O_Dict* cached = Get_Session_Dict(id_, id("ITEM_X"));
  ASSERT_NE(cached, nullptr);
  EXPECT_NE(cached, declared.get()) << "a company copy";
  EXPECT_EQ(Get_Session_Dict(id_, id("ITEM-X")), cached);
  EXPECT_EQ(Find_Comp_Dict(id_, prefix_, id("item-x")), cached);
}

TEST_P(Session_Dict_Test, MastersNamingThemselvesOrEachOtherEnd) {
  std::shared_ptr<O_Dict> self = module_entry("SELF");
  self->Master_Dict_Id = id("SELF");
  set_extra(*self, "S");
  std::shared_ptr<O_Dict> a = module_entry("PA");
  a->Master_Dict_Id = id("PB");
  set_extra(*a, "A");
  std::shared_ptr<O_Dict> b = module_entry("PB");
  b->Master_Dict_Id = id("PA");
  set_extra(*b, "B");
  std::shared_ptr<O_Dict> variant = module_entry("VAR");
  variant->Master_Dict_Id = id("MAIN");
  set_extra(*variant, "V");
  std::shared_ptr<O_Dict> main = module_entry("MAIN");
  set_extra(*main, "M");

  O_Dict* own = Get_Session_Dict(id_, id("SELF"));
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->Detailed_Fld_Name, "S_DET");

  // PB is built while PA is, finds PA cached and takes its names; PA then
  // takes PB's, which are its own by now.
  O_Dict* pa = Get_Session_Dict(id_, id("PA"));
  ASSERT_NE(pa, nullptr);
  O_Dict* pb = Find_Comp_Dict(id_, prefix_, id("PB"));
  ASSERT_NE(pb, nullptr);
  for (const O_Dict* entry : {pa, pb}) {
    EXPECT_EQ(entry->Detailed_Fld_Name, "A_DET");
    EXPECT_EQ(entry->Level_Fld_name, "A_LVL");
    EXPECT_EQ(entry->Date_Fld_Name, "A_DATE");
  }

  O_Dict* var = Get_Session_Dict(id_, id("VAR"));
  ASSERT_NE(var, nullptr);
  EXPECT_EQ(var->Detailed_Fld_Name, "M_DET");
  EXPECT_EQ(var->Level_Fld_name, "M_LVL");
  EXPECT_EQ(var->Date_Fld_Name, "M_DATE");
}

TEST_P(Session_Dict_Test, AModuleDefinitionRegisteredLaterCompletesTheCachedEntry) {
  company_row(id("LATE"), "Row");
  O_Dict* late = Get_Session_Dict(id_, id("LATE"));
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(late->is_module_assigned(), kLogicFalse);

  std::shared_ptr<O_Dict> declared = module_entry("LATE");
  declared->SetFld_Names_Arab("LATE_ID");
  declared->Caption().Assign("Module A", "Module L");
  EXPECT_EQ(Get_Session_Dict(id_, id("LATE")), late);
  EXPECT_EQ(late->is_module_assigned(), kLogicTrue);
  EXPECT_EQ(late->Fld_Names_Arab(), "LATE_ID");
  EXPECT_EQ(late->Caption().AText(), "Row") << "the company row read again over the definition";
  EXPECT_EQ(late->Comp_Id, prefix_);
}

TEST_P(Session_Dict_Test, AUserDefinedIdComesFromTheCompanyTableAlone) {
  const std::string stored = "DICT_" + id("U");
  company_row(stored, "User");
  O_Dict* user = Get_Session_Dict(id_, stored);
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(user->is_load_from_disk(), kLogicTrue);
  EXPECT_EQ(user->Caption().AText(), "User");

  const int cached = Get_Session_Comp_Dict_List(id_)->count();
  const std::string nowhere = "DICT_" + id("NONE");
  EXPECT_EQ(Get_Session_Dict(id_, nowhere), nullptr);
  EXPECT_EQ(Find_Comp_Dict(id_, prefix_, nowhere), nullptr);
  EXPECT_EQ(Get_Session_Comp_Dict_List(id_)->count(), cached) << "nothing left in the cache";
}

TEST_P(Session_Dict_Test, AListOfTheCachedEntriesLeavesThemToTheCacheWhenFreed) {
  module_entry("L1");
  module_entry("L2");
  O_Dict* first = Get_Session_Dict(id_, id("L1"));
  O_Dict* second = Get_Session_Dict(id_, id("L2"));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);

  std::unique_ptr<O_comp_Dict_List> list = Get_Comp_Dict_List(id_, prefix_);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Comp_Id, prefix_);
  EXPECT_EQ(list->session_id, id_);
  EXPECT_EQ(list->count(), 2);
  EXPECT_EQ(list->Get_By_Id(id("L1")), first);
  EXPECT_EQ(list->Get_By_Id(id("L2")), second);
  list.reset();

  // Still cached and alive (AddressSanitizer reports a use after free).
  EXPECT_EQ(Find_Comp_Dict(id_, prefix_, id("L1")), first);
  EXPECT_EQ(first->Id(), id("L1"));
  EXPECT_EQ(second->Id(), id("L2"));
  EXPECT_EQ(Get_Session_Dict_Lists(id_)->get_comp_dict(prefix_, id("L2")), second);
  EXPECT_EQ(Get_Comp_Dict_List(id_, prefix_ + "Y")->count(), 0);
}

}  // namespace
}  // namespace vdo
