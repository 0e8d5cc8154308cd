// Long object and field lists keep the rules of short ones: an object held
// once, the first field of a name found, order kept, names matched trimmed
// and case-blind. Each case runs on a short list and on one far past the
// size from which the lists keep an index beside their entries, and after
// the changes that make that index stale.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/field_list.h"
#include "core/obj_list.h"

namespace vdo {
namespace {

struct item {
  int id;
  explicit item(int i) : id(i) {}
};

class ListGrowthTest : public ::testing::TestWithParam<int> {};

TEST_P(ListGrowthTest, ObjectListRefusesWhatItHoldsAndKeepsOrder) {
  const int n = GetParam();
  O_List<item> list;
  std::vector<item*> held;
  for (int i = 0; i < n; ++i) {
    auto obj = std::make_unique<item>(i);
    held.push_back(obj.get());
    list.add(std::move(obj));
  }
  ASSERT_EQ(list.count(), n);
  for (int at : {0, n / 2, n - 1}) {
    list.add(std::unique_ptr<item>(held[at]));  // the list keeps its one entry
    list.insert(0, std::unique_ptr<item>(held[at]));
  }
  EXPECT_EQ(list.count(), n);
  EXPECT_EQ(list.get_obj(n / 2)->id, n / 2);

  // Taken out, the object is new to the list again; another held one stays refused.
  std::unique_ptr<item> taken = list.Delete(n - 1);
  list.add(std::unique_ptr<item>(held[0]));
  EXPECT_EQ(list.count(), n - 1);
  list.add(std::move(taken));
  EXPECT_EQ(list.count(), n);
  EXPECT_EQ(list.last()->id, n - 1);

  // Moving a list in keeps its order and refuses what is already here.
  O_List<item> other;
  other.add(std::make_unique<item>(n));
  other.add(std::make_unique<item>(n + 1));
  list.move_from_list(other);
  EXPECT_EQ(other.count(), 0);
  ASSERT_EQ(list.count(), n + 2);
  EXPECT_EQ(list.get_obj(n)->id, n);
  EXPECT_EQ(list.get_obj(n + 1)->id, n + 1);
}

TEST_P(ListGrowthTest, FieldListFindsTheFirstFieldOfANameTrimmedAndCaseBlind) {
  const int n = GetParam();
  O_Flds flds;
  for (int i = 0; i < n; ++i) flds.Add_Text_Fld("F_" + std::to_string(i), "v" + std::to_string(i));
  ASSERT_EQ(flds.count(), n);
  const std::string middle = "F_" + std::to_string(n / 2);

  // An add of a present name returns the present field and adds nothing.
  O_Fld* existing = flds.Add_Text_Fld("  f_" + std::to_string(n / 2) + " ", "other");
  EXPECT_EQ(existing, flds.Get(n / 2));
  EXPECT_EQ(existing->AsText(), "v" + std::to_string(n / 2));
  EXPECT_EQ(flds.count(), n);

  // A forced duplicate stands behind the first, which lookups still find...
  flds.Add_Force(O_Fld::Create_Text(middle, "second"));
  EXPECT_EQ(flds.get_text(middle), "v" + std::to_string(n / 2));
  // ... until the first goes.
  flds.Delete_Fld_By_Index(n / 2);
  EXPECT_EQ(flds.get_text(middle), "second");

  // A renamed field answers to its new name only.
  ASSERT_EQ(flds.rename_fld("F_0", "RENAMED"), kLogicTrue);
  EXPECT_EQ(flds.Fld_Is_Exist("F_0"), nullptr);
  EXPECT_EQ(flds.Add_Text_Fld("renamed", "x")->AsText(), "v0");
  const int before = flds.count();
  flds.Add_Text_Fld("F_0", "again");
  EXPECT_EQ(flds.count(), before + 1);
  EXPECT_EQ(flds.Fld_index("  f_0"), before);
  EXPECT_EQ(flds.Fld_Is_Exist(""), nullptr);
}

INSTANTIATE_TEST_SUITE_P(ShortAndLong, ListGrowthTest, ::testing::Values(5, 50000));

}  // namespace
}  // namespace vdo
