// Distributor records: month statuses, the yearly history texts, the
// buffer list's lookups, the buffer's field list, and the node forest of the
// network tools.
#include "distribution/network/distr_records.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "distribution/network/distr_status.h"

namespace vdo {
namespace {

// Pins the edge answers of the status, buffer and node helpers using only objects built in memory.
// The status tests compare whole twelve-month texts, so padding and cutting show as well as the
// letter asked for. The buffer and node tests build objects with two small makers, hand them to a
// list as unique_ptr and keep raw pointers to prove identity afterwards. The order of the add
// calls decides positions and tree shape, so moving one changes the expected results.
TEST(Distr_Status, LettersAndStatuses) {
  EXPECT_EQ(Letter_Status(""), dsNewRecruit);
  EXPECT_EQ(Letter_Status("9"), dsNewRecruit);
  EXPECT_EQ(Letter_Status(" I "), dsInActive);
  EXPECT_EQ(Letter_Status("T"), dsTerminated);
  EXPECT_EQ(Status_Letter(dsActive), 'A');
  EXPECT_EQ(Status_Letter(static_cast<T_Distr_Status>(7)), 'A');
  EXPECT_EQ(Status_Letter(dsNewActive), 'R');
}

TEST(Distr_Status, YearStatusTexts) {
  EXPECT_EQ(Normalize_Year_Status("AAC"), "AAC999999999");
  EXPECT_EQ(Normalize_Year_Status("ACRAIT" "NNAAIIZZ"), "ACRAITNNAAII") << "14 characters are cut to 12";
  // 14 - 12 gives month 2, so the second letter is set; the empty text is first filled to twelve
  // with '9'.
  EXPECT_EQ(Set_Year_Status_Month('I', 14, ""), "9I9999999999") << "period 14 is month 2";
  EXPECT_EQ(Set_Year_Status_Month('T', 0, "AAA"), "TAA999999999") << "no month writes the first";
  // Period 0 names no month, so the answer is '9' although every month holds 'A'.
  EXPECT_EQ(Year_Status_Letter("0", "AAAAAAAAAAAA"), '9');
  EXPECT_EQ(Year_Status_Letter("13", "IAAAAAAAAAAA"), 'I');
  EXPECT_EQ(Year_Status_Of_Period("3", "NCRAIT"), dsNewActive);
  EXPECT_EQ(Prev_Period_Status("1", "TTTTTTTTTTTT"), dsNewRecruit) << "period 1 has no month before";
  // Period 6 looks at month 5 of N C R A I T, which is 'I'.
  EXPECT_EQ(Prev_Period_Status("6", "NCRAIT"), dsInActive);
}

TEST(Distr_Status, YearDistrTypes) {
  const std::string twelve = "A;B;C;D;E;F;G;H;I;J;K;L;";
  struct Case {
    std::string text;
    std::string months;  // the twelve entries joined
  };
  // Only an item closed by ';' counts. "DX; E ;;F;" gives D, E, a blank for the empty item, F,
  // then eight blanks for the months not given.
  const Case cases[] = {
      {twelve, "ABCDEFGHIJKL"},
      {twelve.substr(0, twelve.size() - 1), "ABCDEFGHIJK "},  // month 12 has no item after it
      {"DX; E ;;F;", "DE F        "},                          // a two-letter item gives its first letter
      {"", "            "},
  };
  for (const Case& c : cases) {
    const T_Year_Distr_Types types = Split_Year_Distr_Type(c.text);
    std::string months;
    for (const std::string& t : types) months += t;
    EXPECT_EQ(months, c.months) << c.text;
  }
  T_Year_Distr_Types types = Split_Year_Distr_Type(twelve);
  // Index 1 is month 2. Joining writes the entry whole, while splitting keeps one letter.
  types[1] = "GOLD";
  EXPECT_EQ(Join_Year_Distr_Type(types), "A;GOLD;C;D;E;F;G;H;I;J;K;L;");
}

std::unique_ptr<C_Distr_Buffer> buffer(const std::string& id) {
  auto b = std::make_unique<C_Distr_Buffer>();
  b->Distr_Id = id;
  return b;
}

TEST(Distr_Buffers, LookupsAnswerTheFirstBufferOfAnId) {
  c_distr_buffer_list list;
  auto first = buffer("00000002");
  // Taken before the move, as the unique_ptr is empty afterwards.
  C_Distr_Buffer* first_raw = first.get();
  list.add(buffer("00000001"));
  list.add(std::move(first));
  list.add(buffer("00000002"));
  EXPECT_EQ(list.get_distr("00000002"), first_raw);
  list.add(buffer("00000003"));  // after a lookup
  ASSERT_NE(list.get_distr("00000003"), nullptr);
  EXPECT_EQ(list.get_distr("0000003"), nullptr);
  list.add(std::unique_ptr<C_Distr_Buffer>(first_raw));  // already held: not added twice
  // Two different buffers may share an id and both count: 1, 2, 2, 3. Only the same object is
  // refused.
  EXPECT_EQ(list.count(), 4);
  EXPECT_EQ(list.get_item(1), first_raw);
  EXPECT_EQ(list.get_item(4), nullptr);
  list.clear_data();
  EXPECT_EQ(list.count(), 0);
  EXPECT_EQ(list.get_distr("00000001"), nullptr);
}

TEST(Distr_Buffers, FieldsUnderTheirNames) {
  C_Distr_Buffer b;
  b.Distr_Id = "00000007";
  b.Sponsor_Separted_Level = 3;
  b.Personal_BP = 12.5;
  b.deserve_bouns = kLogicTrue;
  // Set to a nonzero value so that its absence from the fields below cannot be put down to a zero
  // being skipped.
  b.Dir_Sons_Bonus_Amount = 9;
  b.Diamond_Sons_Bonus_Amount = 4;
  O_Flds flds;
  // Added before the fill, so it takes index 0 and moves DISTR_ID to 1 and ICODE to 2.
  flds.Add_Text_Fld("YEAR_STATUS", "kept");
  b.fill_flds(flds);
  EXPECT_EQ(flds.AsText("DISTR_ID"), "00000007");
  // The field name is spelled differently from the member; lookups depend on this exact spelling.
  EXPECT_EQ(flds.AsNum("SPONSOR_SATRTED_LEVEL"), 3);
  EXPECT_EQ(flds.AsNum("Personal_BP"), 12.5L);
  EXPECT_EQ(flds.AsText("deserve_bouns"), "1");
  EXPECT_EQ(flds.AsText("LAST_INV_DATE"), "0000-00-00");
  EXPECT_EQ(flds.AsText("YEAR_STATUS"), "kept") << "a field the list holds keeps its value";
  EXPECT_EQ(flds.Fld_Is_Exist("Dir_Sons_Bonus_Amount"), nullptr);
  EXPECT_EQ(flds.Fld_Is_Exist("aname"), nullptr);
  EXPECT_EQ(flds.AsNum("Diamond_Sons_Bonus_Amount"), 4);
  EXPECT_EQ(flds.Fld_AsText(1), "00000007") << "declaration order, after the field held before";
  EXPECT_EQ(flds.Fld_AsText(2), "");  // ICODE
}

std::unique_ptr<C_Distr_Node> node(const std::string& id, const std::string& sponsor) {
  auto n = std::make_unique<C_Distr_Node>();
  n->Distr_Id = id;
  n->Sponsor_Id = sponsor;
  return n;
}

TEST(Distr_Nodes, AddNodeAdoptsOnlyTheLaterOfTwoWaitingRoots) {
  C_Distr_Node_list forest;
  forest.add_node(node("B1", "A"));
  forest.add_node(node("B2", "A"));
  forest.add_node(node("A", "ROOT"));  // the sponsor is absent: adopts B2 only
  ASSERT_EQ(forest.count(), 2);
  EXPECT_EQ(forest.get_item(0)->Distr_Id, "B1");
  C_Distr_Node* a = forest.get_item(1);
  ASSERT_EQ(a->Distr_Id, "A");
  ASSERT_EQ(a->Sons.size(), 1u);
  EXPECT_EQ(a->Sons[0]->Distr_Id, "B2");
  EXPECT_EQ(a->Sons[0]->Sponsor, a);

  forest.add_node(node("C", "B2"));  // the sponsor is in the forest
  EXPECT_EQ(forest.get_distr_node("C")->Sponsor->Distr_Id, "B2");
  EXPECT_EQ(a->get_son_distr("C"), forest.get_distr_node("C"));
  EXPECT_EQ(forest.get_item(0)->get_son_distr("C"), nullptr) << "not below B1";

  // A moves from the top level to below ROOT, so the count stays 2: B1, then ROOT.
  forest.add_node(node("ROOT", ""));  // adopts A, the last waiting for it
  ASSERT_EQ(forest.count(), 2);
  EXPECT_EQ(forest.get_item(1)->Distr_Id, "ROOT");
  EXPECT_EQ(forest.get_item(1)->get_son_distr("C")->Distr_Id, "C");

  // Removing B2 takes its whole subtree along, so C can no longer be found either.
  a->Clear_Distr(a->Sons[0].get());
  EXPECT_EQ(forest.get_distr_node("B2"), nullptr);
  EXPECT_EQ(forest.get_distr_node("C"), nullptr);
  forest.free_data();
  EXPECT_EQ(forest.count(), 0);
  EXPECT_EQ(forest.get_distr_node("A"), nullptr);
}

TEST(Distr_Nodes, DuplicateIdsAnswerTheFirstInForestOrder) {
  C_Distr_Node_list forest;
  forest.add_node(node("R1", ""));
  forest.add_node(node("R2", ""));
  forest.add_node(node("X", "R2"));
  forest.add_node(node("X", "R1"));  // the same id again, earlier in the forest's order
  // The search follows the forest's order, not the order of adding: everything below R1 comes
  // before R2, so the X added last is found.
  C_Distr_Node* found = forest.get_distr_node("X");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->Sponsor_Id, "R1");
  EXPECT_EQ(forest.get_item(1)->get_son_distr("X")->Sponsor_Id, "R2");
}

TEST(Distr_Nodes, AChainOfAnyDepthIsFreed) {
  C_Distr_Node_list forest;
  // Deep enough that freeing with one nested call per level could exhaust the stack.
  constexpr int kDepth = 100000;
  forest.add_node(node("0", ""));
  for (int i = 1; i < kDepth; ++i) forest.add_node(node(std::to_string(i), std::to_string(i - 1)));
  EXPECT_EQ(forest.get_item(0)->get_son_distr(std::to_string(kDepth - 1))->Distr_Id, std::to_string(kDepth - 1));
  // Frees what hangs below the root and leaves the root itself, hence the count of 1.
  forest.get_item(0)->free_Sons();
  EXPECT_EQ(forest.get_distr_node("1"), nullptr);
  EXPECT_EQ(forest.count(), 1);
}

}  // namespace
}  // namespace vdo
