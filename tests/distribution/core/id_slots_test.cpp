// The id table: every id found under its first number, absent ids not,
// whatever ids share a slot's hash bits; and a number past the room the
// hash bits leave turns the table into plain numbers without losing any.
#include "distribution/core/id_slots.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

namespace vdo {
namespace {

TEST(Id_Slots, FindsEachIdUnderItsFirstNumber) {
  std::map<int, std::string> ids;
  for (int i = 0; i < 3000; ++i) ids[i] = "D" + std::to_string(i * 7);
  ids[3000] = "D14";  // a repeat of number 2's id
  const auto id_of = [&](int number) { return std::string_view(ids.at(number)); };
  O_Id_Slots slots;
  slots.Reset(ids.size());
  for (const auto& [number, id] : ids) EXPECT_EQ(slots.Insert(number, id_of), number != 3000) << id;
  EXPECT_EQ(slots.Used(), 3000u);
  for (int i = 0; i < 3000; ++i) EXPECT_EQ(slots.Find(ids[i], id_of), i);
  for (const std::string absent : {"D1", "D15", "", "D20994", "d14"})
    EXPECT_EQ(slots.Find(absent, id_of), O_Id_Slots::kNone) << absent;

  // A number the hash bits leave no room for.
  const int large = (1 << 24) + 5;
  ids[large] = "LARGE";
  EXPECT_TRUE(slots.Insert(large, id_of));
  EXPECT_FALSE(slots.Insert(large, id_of));
  EXPECT_EQ(slots.Find("LARGE", id_of), large);
  for (int i = 0; i < 3000; ++i) ASSERT_EQ(slots.Find(ids[i], id_of), i);
  EXPECT_EQ(slots.Find("D15", id_of), O_Id_Slots::kNone);
}

}  // namespace
}  // namespace vdo
