// Sorting the loaded distributors by level and id.
#include "distribution/network/load_order.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>

#include "distribution/network/id_walk.h"

namespace vdo {
namespace {

// Stored levels are whole numbers in practice: each is then a 32-bit code
// that orders the highest first, and the sort compares 16-byte keys held
// together instead of reading two distributors' buffers, far apart in
// memory, for every comparison.
constexpr double kWidest_Level = std::numeric_limits<std::int32_t>::max();

bool whole_levels(const std::vector<double>& levels) {
  return std::all_of(levels.begin(), levels.end(), [](double level) {
    return level == -std::numeric_limits<double>::infinity() ||
           (level == std::trunc(level) && std::fabs(level) <= kWidest_Level);
  });
}

std::uint32_t level_code(double level) {
  if (level == -std::numeric_limits<double>::infinity()) return std::numeric_limits<std::uint32_t>::max();
  return static_cast<std::uint32_t>(static_cast<std::int64_t>(kWidest_Level) - static_cast<std::int64_t>(level));
}

struct T_Key {
  std::uint64_t prefix;  // the id's first eight bytes
  std::uint32_t level;   // the level's code
  std::uint32_t position;
};

}  // namespace

std::vector<int> Load_Order(std::vector<double> levels, const std::function<std::string_view(int)>& id_of) {
  const std::size_t count = levels.size();
  std::vector<int> order(count);
  // Equal levels: the id, then the order read.
  const auto id_then_read = [&](int x, int y) {
    const std::string_view id_x = id_of(x);
    const std::string_view id_y = id_of(y);
    return id_x != id_y ? id_x < id_y : x < y;
  };
  if (!whole_levels(levels)) {
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int x, int y) {
      const double lx = levels[static_cast<std::size_t>(x)];
      const double ly = levels[static_cast<std::size_t>(y)];
      return lx != ly ? lx > ly : id_then_read(x, y);
    });
    return order;
  }
  std::vector<T_Key> keys(count);
  for (std::size_t i = 0; i < count; ++i)
    keys[i] = {Id_Prefix(id_of(static_cast<int>(i))), level_code(levels[i]), static_cast<std::uint32_t>(i)};
  std::vector<double>().swap(levels);
  std::sort(keys.begin(), keys.end(), [&](const T_Key& x, const T_Key& y) {
    if (x.level != y.level) return x.level < y.level;
    if (x.prefix != y.prefix) return x.prefix < y.prefix;
    return id_then_read(static_cast<int>(x.position), static_cast<int>(y.position));
  });
  for (std::size_t i = 0; i < count; ++i) order[i] = static_cast<int>(keys[i].position);
  return order;
}

}  // namespace vdo
