// Dictionary lists: filing entries, company lists of a session, lists of
// visible dictionaries, shared entries and the secured codes of users.
#include "data/dict_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/globals.h"
#include "kit/test_services.h"

namespace vdo {
namespace {

// An empty module is filled in by Add as "00". The other defaults make an entry that passes a
// basic visibility mask.
std::shared_ptr<O_Dict> entry(const std::string& id, const std::string& module = "", T_Dict_Status status = dtBasic,
                              T_Logic visible = kLogicTrue) {
  auto d = std::make_shared<O_Dict>();
  d->SetId(id);
  d->Module_Id = module;
  d->Status = status;
  d->Dict_Visible = visible;
  return d;
}

// Ids come out in list order, so comparing them also checks how the list sorts its entries.
std::vector<std::string> ids(const O_module_Dict_List& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.count(); ++i) out.push_back(list.Get_Item(i)->Id());
  return out;
}

// Session "S1" of company "05" whose loaded company list is `comp`.
class List_Services : public Test_Services {
 public:
  std::shared_ptr<O_comp_Dict_List> comp = std::make_shared<O_comp_Dict_List>();

  std::string Get_Session_Comp_Id(const std::string& id) override { return id == "S1" ? "05" : ""; }
  // Each call gives a new list holding the same entry objects. A caller may change its list
  // without touching `comp`, and tests can still compare entries by address.
  std::shared_ptr<O_comp_Dict_List> Get_Session_Comp_Dict_List(const std::string& id) override {
    if (id != "S1") return nullptr;
    auto copy = std::make_shared<O_comp_Dict_List>();
    copy->assign_from(*comp);
    return copy;
  }
};

// Module entries of the test's own, taken out of the global module list
// again afterwards.
class Dict_List_Test : public ::testing::Test {
 protected:
  // The replaced services are kept because they are global and must be put back for the tests that
  // follow.
  void SetUp() override { previous_ = Register_Test_Services(&services_); }
  void TearDown() override {
    // The module list outlives the test; entries left in it would show up in later calls that read
    // all modules and would block their ids for another declare.
    for (const auto& d : declared_) Get_Module_Dict_List().Delete_Dict(d.get());
    Restore_Test_Services(previous_);
  }
  std::shared_ptr<O_Dict> declare(std::shared_ptr<O_Dict> d) {
    // Add refuses an id that is already listed, so this check also shows a clash with an entry
    // declared elsewhere.
    EXPECT_TRUE(Get_Module_Dict_List().Add(d));
    declared_.push_back(d);
    return d;
  }

  List_Services services_;
  Saved_Services previous_;
  // Shares ownership of the declared entries, which keeps the raw pointers passed to Delete_Dict
  // valid until TearDown.
  std::vector<std::shared_ptr<O_Dict>> declared_;
};

TEST_F(Dict_List_Test, FilingAndFindingEntries) {
  O_module_Dict_List list;
  auto item = entry("ST_ITEM");
  EXPECT_TRUE(list.Add(item));
  EXPECT_EQ(item->Module_Id, "00");
  // Ids are unique without regard to case, and another module does not make the same id
  // acceptable.
  EXPECT_FALSE(list.Add(entry("st_item", "ST")));
  EXPECT_FALSE(list.Add(nullptr));
  EXPECT_EQ(list.count(), 1);
  auto cust = entry("AR_CUST", "AR");
  cust->SetFld_Names_Arab("BR_ID;CUST_ID");
  list.Add(cust);
  EXPECT_EQ(cust->Module_Id, "AR");

  EXPECT_EQ(list.Get_By_Id(" st_item "), item.get());
  EXPECT_EQ(list.Get_By_Id("ST-ITEM"), nullptr);
  EXPECT_EQ(list.Get_index("NONE"), -1);
  // The key names are matched as one whole text, trimmed and without regard to case. One name out
  // of several, as in the next line, finds nothing.
  EXPECT_EQ(list.Get_By_fld_name(" br_id;cust_id "), cust.get());
  EXPECT_EQ(list.Get_By_fld_name("CUST_ID"), nullptr);

  list.Delete_Dict(item.get());
  EXPECT_EQ(ids(list), std::vector<std::string>{"AR_CUST"});
  // Deleting an entry that is no longer listed changes nothing; the remaining entry stays.
  list.Delete_Dict(item.get());
  EXPECT_EQ(list.count(), 1);
}

TEST_F(Dict_List_Test, MergeReplacesEntriesOfTheSameId) {
  O_module_Dict_List list;
  auto module_item = entry("ST_ITEM", "ST");
  list.Add(module_item);
  list.Add(entry("ST_UNIT", "ST"));
  O_module_Dict_List company;
  auto comp_item = entry("ST_ITEM", "ST");
  company.Add(comp_item);
  company.Add(entry("AR_CUST", "AR"));
  // On an equal id the incoming entry wins: ST_ITEM is now the company object, ST_UNIT stays and
  // AR_CUST is added. The result is in id order although AR_CUST came last.
  list.Merge_Dicts(company);
  EXPECT_EQ(ids(list), (std::vector<std::string>{"AR_CUST", "ST_ITEM", "ST_UNIT"}));
  EXPECT_EQ(list.Get_By_Id("ST_ITEM"), comp_item.get());

  O_module_Dict_List copy;
  copy.assign_from(list);
  EXPECT_EQ(ids(copy), ids(list));

  O_comp_Dict_List missing;
  missing.Add(entry("ST_ITEM"));
  // The opposite rule to Merge_Dicts: only absent ids are added, so the list keeps its own ST_ITEM
  // and takes AR_CUST and ST_UNIT.
  EXPECT_EQ(ids(missing.Add_Missing_Dicts(list)), ids(list));
  EXPECT_NE(missing.Get_By_Id("ST_ITEM"), comp_item.get());
}

TEST_F(Dict_List_Test, ListsShareTheirEntries) {
  // A weak pointer sees whether the entry still exists without keeping it alive, which a shared
  // pointer here would do.
  std::weak_ptr<O_Dict> watch;
  O_module_Dict_List keeper;
  {
    O_module_Dict_List list;
    auto d = entry("ST_ITEM");
    watch = d;
    list.Add(d);
    keeper.Add(d);
  }
  EXPECT_FALSE(watch.expired());  // the first list is gone, the second holds it
  // The local pointer and the first list ended with the block, so this releases the last owner.
  keeper.clear_data();
  EXPECT_TRUE(watch.expired());
}

TEST_F(Dict_List_Test, CompanyListsOfASession) {
  o_comp_dict_lists lists("S1");
  // A company's list is made when it is first asked for and then kept, so later calls answer the
  // same address.
  O_comp_Dict_List* first = lists.get_comp_list("01");
  EXPECT_EQ(first->Comp_Id, "01");
  EXPECT_EQ(first->session_id, "S1");
  EXPECT_EQ(lists.get_comp_list("01"), first);
  EXPECT_NE(lists.get_comp_list("02"), first);

  auto item = entry("ST_ITEM");
  item->SetFld_Names_Arab("ITEM_ID");
  std::weak_ptr<O_Dict> watch = item;
  // The answer is the entry the list holds, which need not be the one passed in. Callers have to
  // go on with the returned pointer.
  EXPECT_EQ(lists.add_comp_dict("01", item), item.get());
  // A second entry of a listed id: the list keeps and answers its own.
  EXPECT_EQ(lists.add_comp_dict("01", entry("ST_ITEM")), item.get());
  EXPECT_EQ(lists.get_comp_dict("01", "st_item"), item.get());
  // The list of "02" exists from the call above but is empty; an entry of "01" does not leak into
  // it.
  EXPECT_EQ(lists.get_comp_dict("02", "ST_ITEM"), nullptr);
  EXPECT_EQ(lists.get_comp_dict_by_fld_name("01", "item_id"), item.get());
  EXPECT_EQ(lists.remove_comp_dict("01", item.get()), kLogicTrue);
  EXPECT_EQ(lists.get_comp_dict("01", "ST_ITEM"), nullptr);

  // Filed again so that, after the reset below, the list of "03" is the only owner left. The entry
  // ending with clear_dict_lists then shows that the lists were really released.
  lists.add_comp_dict("03", item);
  item.reset();
  EXPECT_FALSE(watch.expired());
  lists.clear_dict_lists();
  EXPECT_EQ(lists.count(), 0);
  EXPECT_TRUE(watch.expired());
}

TEST_F(Dict_List_Test, StatusMaskAndVisibility) {
  struct Row {
    const char* name;
    T_Dict_Status status;
    T_Logic visible;
    char letter;
    T_Dict_Status_Mask mask;
    bool kept;
  };
  // An entry is kept only if its status bit is in the mask, its visible flag is set and its
  // control letter does not hide it. The rows break one condition at a time.
  const std::vector<Row> rows = {
      {"basic in a basic mask", dtBasic, '1', '0', Dict_Status_Bit(dtBasic), true},
      {"voucher outside a basic mask", dtVoucher, '1', '0', Dict_Status_Bit(dtBasic), false},
      {"no status outside a basic mask", dtNoStatus, '1', '0', Dict_Status_Bit(dtBasic), false},
      {"voucher in a wider mask", dtVoucher, '1', '0', Dict_Status_Bit(dtBasic) | Dict_Status_Bit(dtVoucher), true},
      {"invisible", dtBasic, '0', '0', Dict_Status_Bit(dtBasic), false},
      {"hidden by the control letter", dtBasic, '1', 'H', Dict_Status_Bit(dtBasic), false},
  };
  // Fixes the bit of dtBasic at 2, so renumbering the statuses would show here and not only in the
  // masks built from them.
  EXPECT_EQ(Dict_Status_Bit(dtBasic), 2u);
  for (const Row& r : rows) {
    O_module_Dict_List module;
    auto d = entry("ST_ITEM", "ST", r.status, r.visible);
    d->Dict_Perm().Set_Perm_Item(kPerm_Ctrl_Item, r.letter);
    module.Add(d);
    // A null company list is accepted and means module entries alone. The module list is new for
    // each row, so the count can only be 0 or 1.
    EXPECT_EQ(Visible_Dicts_Of_Lists("S1", &module, nullptr, r.mask)->count(), r.kept ? 1 : 0) << r.name;
  }
}

TEST_F(Dict_List_Test, VisibleListsHoldCompanyCopies) {
  O_module_Dict_List module;
  auto item = entry("ST_ITEM", "ST");
  item->Caption().SetLText("module caption");
  module.Add(item);
  module.Add(entry("ST_UNIT", "ST"));
  O_comp_Dict_List company;
  auto comp_item = entry("ST_ITEM", "ST");
  comp_item->Caption().SetLText("company caption");
  company.Add(comp_item);

  // ST_ITEM is in both lists and the company version wins; ST_UNIT comes from the module list. The
  // result holds copies stamped with the session's company "05".
  auto visible = Visible_Dicts_Of_Lists("S1", &module, &company, Dict_Status_Bit(dtBasic));
  EXPECT_EQ(ids(*visible), (std::vector<std::string>{"ST_ITEM", "ST_UNIT"}));
  const O_Dict* got = visible->Get_By_Id("ST_ITEM");
  EXPECT_NE(got, comp_item.get());  // a copy
  EXPECT_EQ(got->Caption().LText(), "company caption");
  EXPECT_EQ(got->Comp_Id, "05");
  // The stamping touched only the copy: the shared module entry still belongs to no company.
  EXPECT_EQ(item->Comp_Id, "NO");

  O_module_Dict_List only_ar;
  // The module filter leaves nothing, since both entries belong to ST.
  Add_Visible_Dicts_Of_List("S1", only_ar, module, "AR", Dict_Status_Bit(dtBasic));
  EXPECT_EQ(only_ar.count(), 0);
}

TEST_F(Dict_List_Test, ModuleEntriesAndMergedLists) {
  declare(entry("ZT_COMMON", ""));  // filed with module "00"
  declare(entry("ZT_ITEM", "ZT"));
  auto other = declare(entry("ZQ_ITEM", "ZQ"));
  // A module's list includes the common entries filed under "00" but not those of other modules.
  // An empty module id, used below, sets no limit.
  auto in_zt = Get_Module_Dicts("ZT");
  EXPECT_NE(in_zt->Get_By_Id("ZT_COMMON"), nullptr);
  EXPECT_NE(in_zt->Get_By_Id("ZT_ITEM"), nullptr);
  EXPECT_EQ(in_zt->Get_By_Id("ZQ_ITEM"), nullptr);
  EXPECT_EQ(Get_Module_Dicts("")->Get_By_Id("ZQ_ITEM"), other.get());

  auto comp_item = entry("ZT_ITEM", "ZT");
  comp_item->Use_System_Prefix = kLogicTrue;
  services_.comp->Add(comp_item);
  O_module_Dict_List merged;
  // The company entry replaces the declared one of the same id and the common entry stays. The
  // address comparison works because the service copies lists, not entries.
  EXPECT_EQ(Merge_Module_Comp_Dicts("S1", "ZT", merged), 0);
  EXPECT_EQ(merged.Get_By_Id("ZT_ITEM"), comp_item.get());
  EXPECT_NE(merged.Get_By_Id("ZT_COMMON"), nullptr);
  O_module_Dict_List none;
  // An empty module id merges nothing and is still no error, unlike Get_Module_Dicts, where it
  // means all modules.
  EXPECT_EQ(Merge_Module_Comp_Dicts("S1", "", none), 0);
  EXPECT_EQ(none.count(), 0);

  // Done before the prefix entries are collected. TearDown does not undo this registration, so it
  // stays in place for later tests.
  Register_Loaded_Module_Id("ZT");
  O_module_Dict_List prefixed;
  EXPECT_EQ(Get_System_Prefix_Dicts("S1", prefixed), 0);
  // ZT_ITEM is included through its company version, the only one with Use_System_Prefix set; the
  // common entry lacks the flag.
  EXPECT_EQ(prefixed.Get_By_Id("ZT_ITEM"), comp_item.get());
  EXPECT_EQ(prefixed.Get_By_Id("ZT_COMMON"), nullptr);
}

TEST_F(Dict_List_Test, SecuredCodesOfUsers) {
  o_dict_user_data_list list;
  // Without a record for the company, dictionary and user there is no restriction, so any code is
  // accepted.
  EXPECT_TRUE(list.secure_code_is_exist("01", "ST_WH", "U1", "W1"));  // never recorded
  EXPECT_EQ(list.add_secure_code("01", "st_wh", "u1", "W1"), 0);
  // The same code under another spelling of the ids: they are stored in upper case, so there is
  // still one node with one code.
  list.add_secure_code("01", "ST_WH", "U1", "W1");
  const o_dict_user_data* node = list.get_node("01", "st_wh", "U1");
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->dict_id, "ST_WH");
  EXPECT_EQ(node->User_Secured_Codes(), TStringList{"W1"});
  EXPECT_EQ(list.count(), 1);
  EXPECT_TRUE(list.dict_has_security_codes(" 01 ", "st_wh", "u1"));
  EXPECT_TRUE(list.secure_code_is_exist("01", "ST_WH", "U1", "W1"));
  // Once W1 is recorded the user is limited to the recorded codes. The limit is per user: U2 has
  // no record and still gets W2.
  EXPECT_FALSE(list.secure_code_is_exist("01", "ST_WH", "U1", "W2"));
  EXPECT_TRUE(list.secure_code_is_exist("01", "ST_WH", "U2", "W2"));

  // A triple recorded without codes allows no code.
  list.add_dict_has_security("01", "CB_BOX", "U1");
  EXPECT_FALSE(list.secure_code_is_exist("01", "CB_BOX", "U1", "B1"));

  list.clear_data();
  EXPECT_EQ(list.count(), 0);
  EXPECT_FALSE(list.dict_has_security_codes("01", "ST_WH", "U1"));
}

}  // namespace
}  // namespace vdo
