// Code-text lists and code balances: matching, items appended by reads,
// balance operations, pruning and the selection sorts.
#include "core/code_list.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace vdo {
namespace {

// Exercises two lists keyed by a code, one holding lines of text and one holding a number for each
// item. The tests fill a fresh list through its adding calls, then compare lookups with the
// pointers and positions those calls gave. Many lookups ignore case, but a few on the balance list
// are exact, and the expected values keep the two kinds apart.
TEST(CodeTextListTest, ReadingAMissingCodeAppendsIt) {
  O_Code_text_List list;
  EXPECT_EQ(list.Get_Text("ab1", 1), "");
  ASSERT_EQ(list.count(), 1);
  EXPECT_EQ(list.Get_Item(0)->code(), "AB1");
  EXPECT_EQ(list.Get_Item(0)->Lines().size(), 2u);

  list.set_text("Ab1", 3, "fourth");
  EXPECT_EQ(list.count(), 1);
  EXPECT_EQ(list.Get_Text("AB1", 3), "fourth");
  EXPECT_EQ(list.Get_Item(0)->Lines(), (TStringList{"", "", "", "fourth"}));
  list.set_text("new", 0, "x");
  EXPECT_EQ(list.count(), 2);
  EXPECT_EQ(list.Get_Item(0)->Get_Text(-1), "");
  // No count could hold the line after INT_MAX: read as "", written nowhere.
  EXPECT_EQ(list.Get_Text("AB1", INT_MAX), "");
  list.set_text("AB1", INT_MAX, "lost");
  EXPECT_EQ(list.Get_Item(0)->Lines().size(), 4u);
}

TEST(CodeTextListTest, MatchingAndAdding) {
  O_Code_text_List list;
  // Blank text is refused with nullptr, and an empty first text is refused even when a second one
  // is given.
  EXPECT_EQ(list.Add_Text("X", "  "), nullptr);
  EXPECT_EQ(list.Add_2_Text("X", "", "latin"), nullptr);
  EXPECT_EQ(list.count(), 0);

  o_code_text* empty_code = list.Add_2_Text("", "Arabic", "Latin");
  o_code_text* a = list.Add_2_Text("a", "first", "Second");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->code(), "A");
  // Adding a code already present returns the same item with its first text replaced; the second
  // text survives.
  EXPECT_EQ(list.Add_Text("A", "replaced"), a);
  EXPECT_EQ(a->text1(), "replaced");
  EXPECT_EQ(a->text2(), "Second");

  struct row {
    const char* name;
    std::string key;
    o_code_text* by_code;
    o_code_text* by_any;
  };
  // The rows hold item pointers, so they can be built only after the adds above; nullptr means
  // that no item may match.
  const std::vector<row> rows = {
      {"case ignored", "a", a, a},
      {"null value finds the empty code", "0", empty_code, empty_code},
      {"trailing blank does not match", "A ", nullptr, nullptr},
      {"a text matches, ignoring case", "SECOND", nullptr, a},
      {"the first item in order wins", "latin", nullptr, empty_code},
      {"nothing", "zz", nullptr, nullptr},
  };
  for (const row& r : rows) {
    EXPECT_EQ(list.Get_Item_By_Code(r.key), r.by_code) << r.name;
    EXPECT_EQ(list.Get_Item_Index(r.key), r.by_code ? list.indexof(r.by_code) : -1) << r.name;
    EXPECT_EQ(list.Get_Item_By_any_text(r.key), r.by_any) << r.name;
  }
  list.Clear();
  EXPECT_EQ(list.count(), 0);
}

TEST(CodeBalanceTest, BalanceOperations) {
  struct row {
    T_Update_State op;
    long double amount, result;
  };
  // Each row starts from 10: dividing by 4 gives 2.5, dividing by 0 leaves 10, and replacing takes
  // the amount even when it is 0.
  const std::vector<row> rows = {
      {usAdd, 4, 14},     {usSubtract, 4, 6}, {usMultiply, 4, 40}, {usDivid, 4, 2.5},
      {usDivid, 0, 10},   {usReplace, 4, 4},  {usReplace, 0, 0},   {usNone, 4, 10},
      {usEqual, 4, 10},
  };
  for (const row& r : rows) EXPECT_EQ(apply_balance_op(10, r.amount, r.op), r.result) << enum_name(r.op);
}

TEST(CodeBalanceTest, SetAddAndCheckOnMissingAndPresentCodes) {
  O_Code_Balance_List list;
  // Set_Balance never creates an item here: an unknown code gives 0 and the list stays empty.
  EXPECT_EQ(list.Set_Balance("X", 5, usAdd), 0);
  EXPECT_EQ(list.count(), 0);

  EXPECT_EQ(list.add_Set_Balance("X", 5, usSubtract), 5);  // a new code takes the amount
  list.Add_Check_Node("Y", 5, usSubtract);                  // a new code starts at 0
  EXPECT_EQ(list.Get_Item_By_Code("y")->Balance, -5);

  // X runs 5 * 2 = 10, stays 10 on division by 0, becomes 10 / 4 = 2.5 and ends at 3.5 after the
  // check node adds 1.
  EXPECT_EQ(list.add_Set_Balance("x", 2, usMultiply), 10);
  EXPECT_EQ(list.Set_Balance("X", 0, usDivid), 10);
  EXPECT_EQ(list.Set_Balance("X", 4, usDivid), 2.5);
  list.Add_Check_Node("x", 1, usAdd);
  EXPECT_EQ(list.count(), 2);
  EXPECT_EQ(list.Get_Balance("X"), 3.5);
}

TEST(CodeBalanceTest, LookupsExactAndMatching) {
  O_Code_Balance_List list;
  O_Code_Balance* first = list.Add_Full_Node("A", "e1", 1);
  // Add_New_Node does not merge equal codes, so "A" is listed twice and the lookups below must
  // return the earlier item.
  O_Code_Balance* duplicate = list.Add_New_Node("A", 2);
  O_Code_Balance* empty = list.Add_Full_Node("", "E2", 3);
  EXPECT_NE(first, duplicate);
  EXPECT_EQ(list.count(), 3);

  EXPECT_EQ(list.Get_Item_By_Code("a"), first);
  EXPECT_EQ(list.Get_Item_Index("a"), 0);
  EXPECT_EQ(list.Get_Item_By_Code("0"), empty);
  EXPECT_EQ(list.Get_Item_Index("B"), -1);
  EXPECT_EQ(list.Get_Balance("a"), 0);  // exact: "a" is not "A"
  EXPECT_EQ(list.Get_Balance("A"), 1);
  EXPECT_EQ(list.Get_Item_By_Extra("e2"), empty);
  // Both parts must agree to the letter here, unlike Get_Item_By_Extra, which finds "E2" through
  // "e2".
  EXPECT_EQ(list.Get_By_Full_Code("A", "e1"), first);
  EXPECT_EQ(list.Get_By_Full_Code("A", "E1"), nullptr);
  EXPECT_EQ(list.Get_By_Full_Code("a", "e1"), nullptr);
}

// Joins code and extra data in list order, so that items whose codes differ only in case stay
// distinguishable.
std::vector<std::string> codes_and_extras(const O_Code_Balance_List& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.count(); ++i) out.push_back(list.Get_Item(i)->code + list.Get_Item(i)->Extra_Data);
  return out;
}

TEST(CodeBalanceTest, PruneAndSelectionSorts) {
  O_Code_Balance_List list;
  list.Add_Full_Node("b", "1", 2);
  list.Add_Full_Node("B", "2", 0);
  list.Add_Full_Node("a", "", -0.5);
  list.Add_Full_Node("c", "", 1);
  // Negative balances go as well as zero ones: 0 and -0.5 are dropped, while 2 and 1 keep their
  // order.
  list.Remove_Zero_Balance();
  EXPECT_EQ(codes_and_extras(list), (std::vector<std::string>{"b1", "c"}));

  O_Code_Balance_List sorted;
  sorted.Add_Full_Node("b", "1", 3);
  sorted.Add_Full_Node("B", "2", 1);
  sorted.Add_Full_Node("a", "", 3);
  sorted.Add_Full_Node("C", "", 2);
  sorted.Sort_By_Code();
  // "a" swaps with "b1", then "B2" is the first of the equal keys left.
  EXPECT_EQ(codes_and_extras(sorted), (std::vector<std::string>{"a", "B2", "b1", "C"}));
  // From a=3, B2=1, b1=3, C=2, the smallest, B2, swaps with "a", then C swaps with "a", which
  // leaves "a" behind its equal "b1".
  sorted.Sort_By_Number();
  EXPECT_EQ(codes_and_extras(sorted), (std::vector<std::string>{"B2", "C", "b1", "a"}));

  O_Code_Balance_List empty;
  empty.Sort_By_Code();
  empty.Sort_By_Number();
  EXPECT_EQ(empty.count(), 0);
}

}  // namespace
}  // namespace vdo
