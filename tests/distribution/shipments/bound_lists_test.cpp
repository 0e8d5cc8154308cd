// Bound value lists: In lists of at most kIn_List_Size values, every value
// bound under its own name, and lists split to what one statement binds.
#include "distribution/shipments/bound_lists.h"

#include <gtest/gtest.h>

namespace vdo {
namespace {

int count_of(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(Bound_Lists, InListsHoldAtMostTheirSizeAndBindEveryValue) {
  // values -> In lists
  const std::pair<std::size_t, int> cases[] = {{1, 1}, {kIn_List_Size, 1}, {kIn_List_Size + 1, 2},
                                               {2 * kIn_List_Size + 1, 3}};
  for (const auto& [values, lists] : cases) {
    TStringList list;
    for (std::size_t i = 0; i < values; ++i) list.push_back("V'" + std::to_string(i));
    Bound_Values bind = {{"OTHER", "x"}};
    const std::string text = In_List_Condition("A.K", "K", list, bind);
    EXPECT_EQ(count_of(text, " In ("), lists) << values;
    EXPECT_EQ(count_of(text, "'"), 0) << "no value in the text";
    ASSERT_EQ(bind.size(), values + 1);
    EXPECT_EQ(bind.back().second, list.back());
  }
  Bound_Values none;
  EXPECT_EQ(In_List_Condition("A.K", "K", {}, none), "1 = 0");
  EXPECT_TRUE(none.empty());
}

TEST(Bound_Lists, ListsAreSplitToWhatOneStatementBinds) {
  TStringList values;
  for (int i = 0; i < 7; ++i) values.push_back(std::to_string(i));
  const std::vector<TStringList> groups = Split_For_Statements(values, 3);
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[2], TStringList{"6"});
  EXPECT_EQ(Split_For_Statements(values, 0).size(), 7u) << "at least one value a statement";
  EXPECT_TRUE(Split_For_Statements({}, 3).empty());
  // An unknown session's driver binds 999 values: a list written twice with
  // 9 others leaves 495.
  EXPECT_EQ(Values_Per_Statement("NO_SESSION", 2, 9), 495u);
}

}  // namespace
}  // namespace vdo
