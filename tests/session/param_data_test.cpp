// The parameter data list in memory: which entry a write goes to, reading
// by precedence and by user, duplicates, the id list, and the global list.
#include "session/param_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/core_test_services.h"

namespace vdo {
namespace {

// The session "S" of company "001" and user "U1".
class Param_Session : public Core_Test_Services {
 public:
  std::string Get_Session_Comp_Id(const std::string& id) override { return id == "S" ? "001" : ""; }
  std::string Get_Session_User_Id(const std::string& id) override { return id == "S" ? "U1" : ""; }
};

class Param_Data_Test : public ::testing::Test {
 protected:
  // The list asks the registered services for the company and user of "S", so the fake must be in
  // place before a test reads through a list. The previous services are kept for TearDown to put
  // back.
  void SetUp() override { saved_ = Register_Core_Test_Services(&session_); }
  void TearDown() override { Restore_Core_Test_Services(saved_); }

  Param_Session session_;
  Saved_Core_Services saved_;
};

// Each case fills a list, makes one Set_Param call and looks at both the first entry and the
// returned one. These can differ: for another user's entry the first keeps "4", while the returned
// entry is the new second one, so its type is that of U1.
TEST_F(Param_Data_Test, SetParamWritesTheFirstMatchingEntry) {
  struct Entry {
    const char* user;
    const char* value;
  };
  struct Case {
    const char* name;
    std::vector<Entry> before;  // added in order, company "001", id "P"
    Entry set;                  // Set_Param with company "001"
    int entries;                // entries afterwards
    const char* value;          // value of the first entry afterwards
    t_param_type type;          // type of the entry Set_Param returned
  };
  const std::vector<Case> cases = {
      {"all-users entry receives the user's value", {{"NO", "1"}}, {"U1", "2"}, 1, "2", ptno_user},
      {"blank value keeps the stored one", {{"U1", "5"}}, {"U1", " "}, 1, "5", ptuser},
      {"blank stored value is replaced", {{"U1", ""}}, {"U1", "6"}, 1, "6", ptuser},
      {"machine entry is never overwritten", {{"PC1", "9"}}, {"U1", "3"}, 1, "9", ptmachine},
      {"another user's entry does not match", {{"U2", "4"}}, {"U1", "8"}, 2, "4", ptuser},
      {"new machine entry takes its value", {}, {"PC1", "7"}, 1, "7", ptmachine},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    O_Param_Data_List list("S");
    // "PC1" counts as a machine entry because it equals this name; with another name it would be
    // an ordinary user.
    list.Setlocal_machine_name("PC1");
    // The id is added as "p" and later set as "P", so every case with an earlier entry also relies
    // on ids matching without regard to case.
    for (const Entry& e : c.before) list.Add_Param("001", e.user, "p", e.value);
    O_Param_Data* entry = list.Set_Param("001", c.set.user, "P", c.set.value);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(list.count(), c.entries);
    EXPECT_EQ(list.Get_Item(0)->Param_Val(), c.value);
    EXPECT_EQ(entry->param_type(), c.type);
    EXPECT_EQ(entry->Param_Found(), kLogicTrue);
  }
}

// No machine name is set here, so a blank user equals the blank machine name. Taken for a machine
// entry, it would refuse the write and keep "1"; instead it accepts "2" and counts as a user
// entry.
TEST_F(Param_Data_Test, WithoutMachineNameBlankUserEntriesStayWritable) {
  O_Param_Data_List list("S");
  list.Add_Param("001", "", "P", "1");
  list.Set_Param("001", "U1", "P", "2");
  EXPECT_EQ(list.count(), 1);
  EXPECT_EQ(list.Get_Item(0)->Param_Val(), "2");
  EXPECT_EQ(list.Get_Item(0)->param_type(), ptuser);
}

// The session's company is 001, so the entry of 002 is passed over even though its user matches,
// and the common entry of 000 answers. The NO/NO entry added afterwards then wins over the common
// one, so precedence decides and not the order of adding.
TEST_F(Param_Data_Test, ReadingByPrecedence) {
  O_Param_Data_List list("S");
  list.Add_Param("002", "U1", "P", "other company");
  list.Add_Param("000", "", "P", "common");
  T_Logic found = kLogicFalse;
  EXPECT_EQ(list.Param_Value("p", found), "common");
  EXPECT_EQ(found, kLogicTrue);

  list.Add_Param("NO", "NO", "P", "all");
  EXPECT_EQ(list.Param_Value("P", found), "all");

  // A value no entry holds, to show that a missing parameter leaves the caller's number as it was.
  int number = 42;
  EXPECT_EQ(list.Assign_Param_AsInt("MISSING", number), kLogicFalse);
  EXPECT_EQ(number, 42);
  // The fraction is cut off, not rounded: 12.9 reads as 12.
  list.Add_Param("001", "U1", "N", "12.9");
  EXPECT_EQ(list.Assign_Param_AsInt("n", number), kLogicTrue);
  EXPECT_EQ(number, 12);
  // found still holds kLogicTrue from the earlier read, so the miss has to clear it and not merely
  // leave it alone.
  EXPECT_EQ(list.Param_Value("MISSING", found), "");
  EXPECT_EQ(found, kLogicFalse);
}

TEST_F(Param_Data_Test, ReadingByUserAndRemovingDuplicates) {
  O_Param_Data_List list("S");
  list.Setlocal_machine_name("PC1");
  const std::vector<std::pair<const char*, const char*>> entries = {
      {"U1", ""}, {"U1", "4"}, {"NO", "7"}, {"U2", "9"}, {"", "5"}};
  // Ready-made entries are appended with add, so the list really holds two for U1, one blank and
  // one with "4", for the later clean-up to choose from.
  for (const auto& [user, value] : entries) {
    auto entry = std::make_unique<O_Param_Data>();
    entry->SetComp_No("001");
    entry->SetUser_No(user);
    entry->SetParam_Id("P");
    entry->SetParam_Val(value);
    list.add(std::move(entry));
  }
  list.Add_Param_Id("P");
  // The last user entry wins; no machine entry yet.
  EXPECT_EQ(list.Get_Param_by_user("P")->Param_Val(), "4");

  list.remove_dupliaction();
  // Of the user's entries the first with a value stays; the all-users
  // entries go; another user's entry stays.
  std::vector<std::string> left;
  for (int i = 0; i < list.count(); ++i)
    left.push_back(list.Get_Item(i)->User_No() + "=" + list.Get_Item(i)->Param_Val());
  EXPECT_EQ(left, (std::vector<std::string>{"U1=4", "U2=9"}));

  // This entry is given no value and comes last, yet it must win the lookup by user over U1's "4".
  auto machine = std::make_unique<O_Param_Data>();
  machine->SetComp_No("NO");
  machine->SetUser_No("PC1");
  machine->SetParam_Id("P");
  list.add(std::move(machine));
  EXPECT_EQ(list.Get_Param_by_user("P")->User_No(), "PC1");
  // With a machine entry present, the user's own entry is now the duplicate and goes: U1=4 is
  // dropped, while U2 and PC1 stay in their order.
  list.remove_dupliaction();
  ASSERT_EQ(list.count(), 2);
  EXPECT_EQ(list.Get_Item(0)->User_No(), "U2");
  EXPECT_EQ(list.Get_Item(1)->User_No(), "PC1");
}

// "b" is an entry's id and "B" an added name, so they must merge into one. Ids come out in upper
// case, those of entries first, and whatever the caller's list held before is replaced.
TEST_F(Param_Data_Test, IdsOfEntriesThenNamesEachOnce) {
  O_Param_Data_List list("S");
  list.Set_Param("001", "U1", "A", "1");
  list.Set_Param("001", "U1", "b", "2");
  list.Add_Param_Id("B");
  list.Add_Param_Id("c");
  TStringList ids = {"stale"};
  list.get_params_as_stringlist(ids);
  EXPECT_EQ(ids, (TStringList{"A", "B", "C"}));
}

TEST_F(Param_Data_Test, WrittenIdsLeaveTheGlobalList) {
  O_Param_Data_List& global = Global_Param_Data_List();
  // The global list is shared by the whole process, so entries left by other tests would upset the
  // counts below.
  global.Clear();
  global.Add_Param("001", "U1", "G_KEEP", "1");
  global.Add_Param("001", "U1", "G_DROP", "2");
  global.Add_Param("NO", "NO", "G_DROP", "3");

  O_Param_Data_List list("S");
  // Only the id is noted here, in lower case. Dropping then removes both G_DROP entries, whatever
  // their company and user, and leaves G_KEEP.
  list.Add_Param_obj("g_drop");
  list.Drop_Global_Params();
  ASSERT_EQ(global.count(), 1);
  EXPECT_EQ(global.Get_Item(0)->Param_Id(), "G_KEEP");

  // The global list dropping its own names empties itself of them.
  global.Drop_Global_Params();
  EXPECT_EQ(global.count(), 0);
  // The names are kept apart from the entries, so an empty list can still hold them; they are
  // cleared so that later users of the global list start without them.
  global.Clear_Params_id();
}

}  // namespace
}  // namespace vdo
