// The load order: the highest stored level first, a null level last, then
// the id in byte order, then the order read; the same whether every level
// is whole (kept as codes beside the ids' first bytes) or not.
#include "distribution/network/load_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

namespace vdo {
namespace {

std::vector<int> expected_order(const std::vector<double>& levels, const std::vector<std::string>& ids) {
  std::vector<int> order(levels.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
    const auto ux = static_cast<std::size_t>(x), uy = static_cast<std::size_t>(y);
    if (levels[ux] != levels[uy]) return levels[ux] > levels[uy];
    return ids[ux] < ids[uy];
  });
  return order;
}

TEST(Load_Order, HighestLevelFirstThenIdThenReadOrder) {
  constexpr double kNull = -std::numeric_limits<double>::infinity();
  const std::vector<std::string> ids = {"DISTR0000010", "DISTR0000002", "\xC7\xE1", "DISTR000001", "B7",
                                        "DISTR0000010", "A",            "B7",       "Z9",          "DISTR00"};
  std::vector<double> levels = {3, 3, 3, 3, kNull, 3, -2, kNull, 40, 3};
  const auto id_of = [&](int i) { return std::string_view(ids[static_cast<std::size_t>(i)]); };
  const std::vector<int> whole = Load_Order(levels, id_of);
  EXPECT_EQ(whole, expected_order(levels, ids));
  EXPECT_EQ(whole.front(), 8);                   // level 40
  EXPECT_EQ(std::vector<int>(whole.end() - 2, whole.end()), (std::vector<int>{4, 7}));  // null levels, "B7" twice

  // A level that is not whole: the same rules.
  levels[6] = 2.5;
  EXPECT_EQ(Load_Order(levels, id_of), expected_order(levels, ids));
  levels[6] = 1e12;  // whole, beyond a 32-bit code
  EXPECT_EQ(Load_Order(levels, id_of), expected_order(levels, ids));
}

}  // namespace
}  // namespace vdo
