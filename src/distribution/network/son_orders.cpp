// The sons' order rule.
#include "distribution/network/son_orders.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

#include "distribution/network/icode.h"

namespace vdo {

int Son_Center_Key(const std::string& service_center) {
  return Son_Center_Key_Of_Part(ICode_Center_Part(service_center));
}

int Son_Center_Key_Of_Part(std::string_view center_part) {
  int key = 0;
  for (const char c : center_part) key = key * 36 + (c <= '9' ? c - '0' : c - 'A' + 10);
  return key;
}

void Assign_Son_Orders(std::span<T_Son_Order> sons) {
  const std::size_t n = sons.size();
  if (n == 0) return;
  // Called once per sponsor in a whole-network run, mostly for a few sons:
  // the work lists are kept between calls instead of made each time.
  thread_local std::vector<std::uint32_t> by_key, renumbered;
  thread_local std::vector<char> held;
  // By stored order, centre, id: the first son of each stored order and
  // centre keeps that order (the first by id, as read in stored-order-then-id
  // order).
  by_key.resize(n);
  std::iota(by_key.begin(), by_key.end(), std::uint32_t{0});
  std::sort(by_key.begin(), by_key.end(), [&](std::uint32_t a, std::uint32_t b) {
    if (sons[a].stored != sons[b].stored) return sons[a].stored < sons[b].stored;
    if (sons[a].center != sons[b].center) return sons[a].center < sons[b].center;
    if (sons[a].id != sons[b].id) return sons[a].id < sons[b].id;
    return a < b;
  });
  // Orders up to n + 1 that a kept son holds: a son renumbered finds a free
  // one there, since at most n - 1 others hold one.
  held.assign(n + 2, 0);
  renumbered.clear();
  for (std::size_t k = 0; k < n; ++k) {
    T_Son_Order& son = sons[by_key[k]];
    const bool in_range = son.stored >= 1 && son.stored <= kMax_ICode_Order;
    const bool first_of_kind =
        k == 0 || sons[by_key[k - 1]].stored != son.stored || sons[by_key[k - 1]].center != son.center;
    if (in_range && first_of_kind) {
      son.order = son.stored;
      if (static_cast<std::size_t>(son.stored) <= n + 1) held[static_cast<std::size_t>(son.stored)] = 1;
    } else {
      renumbered.push_back(by_key[k]);
    }
  }
  // The renumbered sons take the free orders in stored order, then id.
  std::sort(renumbered.begin(), renumbered.end(), [&](std::uint32_t a, std::uint32_t b) {
    if (sons[a].stored != sons[b].stored) return sons[a].stored < sons[b].stored;
    if (sons[a].id != sons[b].id) return sons[a].id < sons[b].id;
    return a < b;
  });
  std::size_t next = 1;
  for (const std::uint32_t i : renumbered) {
    while (held[next]) ++next;
    held[next] = 1;
    sons[i].order = static_cast<int>(next);
  }
}

}  // namespace vdo
