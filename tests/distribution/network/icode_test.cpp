// Internal codes: blocks of service centre and order, cutting a code at a
// level, the lowest free order, and the refusal of codes that cannot be
// stored; the sons' orders.
#include "distribution/network/icode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "distribution/core/ds_schema.h"
#include "distribution/network/son_orders.h"

namespace vdo {
namespace {

TEST(ICode, Blocks) {
  struct Case {
    const char* centre;
    int order;
    const char* block;
  };
  // centre, order -> block
  const Case cases[] = {
      {"1", 1, "01001"},
      {"10", 1, "0A001"},
      {"35", 12, "0Z00C"},
      {"36", 37, "10011"},
      {"1295", 46655, "ZZZZZ"},
      {"1296", 1, "10001"},    // base 36 "100", the two first digits
      {"0", 1, "00001"},
      {"", 1, "00001"},
      {"x", 1, "00001"},       // not a number
      {" 007 ", 3, "07003"},   // blanks and leading zeros ignored
      {"-12.9", 1, "0C001"},   // absolute value, whole part
      {"5", 46656, "051000"},  // an order beyond three digits is written whole
      {"5", -7, "05007"},      // a negative order as its absolute value
      {"5", 0, "05000"},
  };
  for (const Case& c : cases) EXPECT_EQ(Make_ICode("", c.order, c.centre), c.block) << c.centre << "/" << c.order;
  EXPECT_EQ(Make_ICode("01001", 2, "3"), "0100103002");
  EXPECT_EQ(Make_ICode_With_Center("01001", 2, ICode_Center_Part("3")), "0100103002");
}

TEST(ICode, PrefixOfALevel) {
  const std::string code = "0100103002" "0A00C";
  EXPECT_EQ(ICode_Prefix_Length(3), 15);
  EXPECT_EQ(ICode_Of_Level(code, 1), "01001");
  EXPECT_EQ(ICode_Of_Level(code, 2), "0100103002");
  EXPECT_EQ(ICode_Of_Level(code, 3), code);
  EXPECT_EQ(ICode_Of_Level(code, 4), code) << "a shorter code is given whole";
  EXPECT_EQ(ICode_Of_Level(code, 0), "");
  EXPECT_EQ(ICode_Level(code), 3);
}

TEST(ICode, LowestFreeOrder) {
  struct Case {
    std::vector<int> orders;
    int free;
  };
  const Case cases[] = {
      {{1, 2, 4}, 3},
      {{1, 2, 3}, 4},
      {{}, 1},
      {{1, 1, 2}, 3},  // a repeated order is passed over: 2 is taken
      {{2, 3}, 1},
      {{1, 2, 2, 2, 5}, 3},
  };
  for (const Case& c : cases) EXPECT_EQ(Lowest_Free_Order(c.orders), c.free) << ::testing::PrintToString(c.orders);
}

TEST(ICode, NewCodesThatCannotBeStoredAreRefused) {
  const std::string deepest(kICode_Width, '1');
  EXPECT_EQ(Check_New_ICode(kMax_ICode_Order, "01ZZZ"), 0);
  EXPECT_EQ(Check_New_ICode(kMax_ICode_Order + 1, "011000"), kErr_ICode_Order_Too_Large);
  EXPECT_EQ(Check_New_ICode(1, deepest), 0) << "200 levels fit the column";
  EXPECT_EQ(Check_New_ICode(1, Make_ICode(deepest, 1, "1")), kErr_ICode_Too_Long);
}

TEST(SonOrders, FirstOfEachOrderAndCentreKeepsItTheRestTakeTheLowestFree) {
  // Called more than once: the work lists kept between calls start clean.
  for (int round = 0; round < 2; ++round) {
    std::vector<T_Son_Order> sons = {
        {"B3", 2, 1},                     // repeats B1's order and centre: renumbered
        {"B1", 2, 1},                     // keeps 2
        {"B2", 2, 5},                     // same order, another centre: keeps 2
        {"B4", 0, 1},                     // out of range: renumbered first (stored 0)
        {"B0", 7, 1},                     // keeps 7
        {"B5", kMax_ICode_Order + 1, 1},  // out of range: renumbered last
    };
    Assign_Son_Orders(sons);
    const int expected[] = {3, 2, 2, 1, 7, 4};
    for (std::size_t i = 0; i < sons.size(); ++i) EXPECT_EQ(sons[i].order, expected[i]) << sons[i].id;
  }
  std::vector<T_Son_Order> none;
  Assign_Son_Orders(none);
}

}  // namespace
}  // namespace vdo
