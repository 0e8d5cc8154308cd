// Number lists: insertion, growth, sorting, arithmetic and totals.
#include "core/number_list.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/number.h"

namespace vdo {
namespace {

// Expected values are given as text because the tests compare the List member itself, so the
// written form of an entry counts too: 2.5 has to stand there as "2.5".
TStringList texts(std::initializer_list<const char*> items) { return TStringList(items.begin(), items.end()); }

// Fills the list through Add alone, so the entries stand in the order given and empty braces give
// an empty list.
O_IntegerList ints(std::initializer_list<int> values) {
  O_IntegerList list;
  for (int v : values) list.Add(v);
  return list;
}

TEST(IntegerListTest, InsertGrowsWithZerosAndInsertInOrderGoesAfterEquals) {
  O_IntegerList list;
  // An insert past the end first fills the missing places: on the empty list, index 5 puts zeros
  // at 0 to 4 and then the 7, six entries in all.
  list.Insert(5, 7);
  EXPECT_EQ(list.List, texts({"0", "0", "0", "0", "0", "7"}));
  // Inside the list nothing is overwritten: the entries from index 1 on move up, and the 7 goes
  // from index 5 to 6.
  list.Insert(1, 9);
  EXPECT_EQ(list.List, texts({"0", "9", "0", "0", "0", "0", "7"}));

  O_IntegerList ordered = ints({1, 3, 5});
  // The result is the index taken. In 1, 3, 5 the equal 3 stands at index 1, so the new one goes
  // to 2; the 9 then lands at 4 and the -2 at 0.
  EXPECT_EQ(ordered.Insert_In_Order(3), 2);
  EXPECT_EQ(ordered.Insert_In_Order(9), 4);
  EXPECT_EQ(ordered.Insert_In_Order(-2), 0);
  EXPECT_EQ(ordered.List, texts({"-2", "1", "3", "3", "5", "9"}));
  // The -2 in front has moved the two 3s to indexes 2 and 3, and the first of them is reported.
  EXPECT_EQ(ordered.IndexOf(3), 2);
  EXPECT_EQ(ordered.IndexOf(4), -1);
}

TEST(IntegerListTest, SortIsNumericAndPlacesNegativesFirst) {
  struct row {
    const char* name;
    O_IntegerList list;
    TStringList sorted;
  };
  std::vector<row> rows;
  // Compared as text, "10" and "100" would come before "9".
  rows.push_back({"not a text sort", ints({10, 9, 100}), texts({"9", "10", "100"})});
  rows.push_back({"negatives", ints({3, -1, 0, -20}), texts({"-20", "-1", "0", "3"})});
  rows.push_back({"duplicates", ints({2, 1, 2}), texts({"1", "2", "2"})});
  rows.push_back({"empty", ints({}), texts({})});
  for (row& r : rows) {
    r.list.sort();
    EXPECT_EQ(r.list.List, r.sorted) << r.name;
  }
}

TEST(IntegerListTest, CountAddListDeleteAndIndexErrors) {
  O_IntegerList list = ints({4, 5});
  list.add_list(ints({6}));
  // Source and target are the same list here: just the three entries present at the start may be
  // appended, giving six.
  list.add_list(list);
  EXPECT_EQ(list.List, texts({"4", "5", "6", "4", "5", "6"}));
  list.set_count(2);
  // The regrown third place holds 0, not the 6 that stood there before the cut to two.
  list.set_count(3);
  EXPECT_EQ(list.List, texts({"4", "5", "0"}));
  // Index 3 equals the count, so it is the first one past the end. Delete passes over it silently,
  // whereas O_Number_List throws for the same mistake.
  list.Delete(3);  // ignored
  list.Delete(-1);
  list.Delete(0);
  list.set_int(1, -8);
  EXPECT_EQ(list.get_int(1), -8);
  EXPECT_EQ(list.List, texts({"5", "-8"}));

  const std::vector<std::pair<const char*, std::function<void()>>> cases = {
      {"get_int past end", [&] { list.get_int(2); }},
      {"set_int -1", [&] { list.set_int(-1, 0); }},
      {"Insert -1", [&] { list.Insert(-1, 0); }},
  };
  for (const auto& [name, op] : cases) {
    EXPECT_THROW(op(), std::out_of_range) << name;
    EXPECT_EQ(list.List, texts({"5", "-8"})) << name;
  }
  // The loop above already requires the throw; this block checks the message, which carries the
  // refused index.
  try {
    list.get_int(2);
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "List index out of bounds (2)");
  }
}

TEST(NumberListTest, ReadingAndWritingPastTheEndGrowTheList) {
  O_Number_List list;
  EXPECT_EQ(list.get_num(3), 0);
  EXPECT_EQ(list.List, texts({"0", "0", "0", "0"}));
  list.set_num(5, 2.5L);
  EXPECT_EQ(list.List, texts({"0", "0", "0", "0", "0", "2.5"}));
  // Writing to List directly bypasses set_num, so an entry can hold text that is no number; it
  // then reads as 0.
  list.List[0] = "abc";
  EXPECT_EQ(list.get_num(0), 0);
  EXPECT_THROW(list.get_num(-1), std::out_of_range);
  // No count could hold the index after INT_MAX: refused, the list unchanged.
  EXPECT_THROW(list.get_num(INT_MAX), std::out_of_range);
  EXPECT_THROW(list.set_num(INT_MAX, 1), std::out_of_range);
  EXPECT_THROW(list.Op_Num("+", INT_MAX, 1), std::out_of_range);
  EXPECT_THROW(list.Insert(INT_MAX, 1), std::out_of_range);
  // Still the six entries left by set_num(5, ...): none of the refused calls grew the list first.
  EXPECT_EQ(list.count(), 6);
  EXPECT_THROW(list.Delete(6), std::out_of_range);
  list.Delete(0);
  EXPECT_EQ(list.count(), 5);
}

TEST(NumberListTest, OpNumAppliesTheOperatorToOneEntry) {
  struct row {
    const char* op;
    long double value;
    long double result;
  };
  const std::vector<row> rows = {
      {"+", 2, 8}, {"-", 2, 4}, {"*", 2, 12}, {"/", 4, 1.5L}, {"/", 0, 0}, {"%", 2, 0},
  };
  for (const row& r : rows) {
    O_Number_List list;
    // The 1 in front is there to show that the operator leaves the neighbouring entry alone; only
    // the 6 at index 1 is worked on, as in 6 / 4 = 1.5.
    list.Add(1);
    list.Add(6);
    list.Op_Num(r.op, 1, r.value);
    EXPECT_EQ(list.get_num(1), r.result) << r.op << " " << static_cast<double>(r.value);
    EXPECT_EQ(list.get_num(0), 1) << r.op;
  }
  O_Number_List grown;
  // The missing entries are created as zeros before the operator is applied, so index 2 becomes 0
  // + 5.
  grown.Op_Num("+", 2, 5);
  EXPECT_EQ(grown.List, texts({"0", "0", "5"}));
}

TEST(NumberListTest, TotalSortIndexOfAndInit) {
  O_Number_List list;
  EXPECT_EQ(list.total(), 0);
  list.Add(3);
  list.Add(0.1L);
  list.Add(2);
  list.Add(0.2L);
  list.Insert(1, -1);
  EXPECT_EQ(list.List, texts({"3", "-1", "0.1", "2", "0.2"}));
  // Compared as text because 0.1 and 0.2 have no exact binary form, so the sum may differ from 4.3
  // in its last bits.
  EXPECT_EQ(Num2Text(list.total()), "4.3");
  list.sort();
  EXPECT_EQ(list.List, texts({"-1", "0.1", "0.2", "2", "3"}));
  EXPECT_EQ(list.IndexOf(2), 3);
  EXPECT_EQ(list.IndexOf(5), -1);
  list.Init_Data_With(1.5L);
  // Five entries of 1.5 make 7.5, which binary holds exactly, so the numbers can be compared
  // directly. Init_Data later zeroes the entries but keeps all five.
  EXPECT_EQ(list.total(), 7.5L);
  list.Init_Data();
  EXPECT_EQ(list.total(), 0);
  EXPECT_EQ(list.count(), 5);
}

}  // namespace
}  // namespace vdo
