// The sons' order rule.
#include "distribution/network/son_orders.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <unordered_set>
#include <vector>

#include "distribution/network/icode.h"

namespace vdo {

int Son_Center_Key(const std::string& service_center) {
  int key = 0;
  for (const char c : ICode_Center_Part(service_center)) key = key * 36 + (c <= '9' ? c - '0' : c - 'A' + 10);
  return key;
}

void Assign_Son_Orders(std::span<T_Son_Order> sons) {
  const std::size_t n = sons.size();
  std::vector<std::size_t> by_stored(n);
  std::iota(by_stored.begin(), by_stored.end(), std::size_t{0});
  std::sort(by_stored.begin(), by_stored.end(), [&](std::size_t a, std::size_t b) {
    if (sons[a].stored != sons[b].stored) return sons[a].stored < sons[b].stored;
    if (sons[a].id != sons[b].id) return sons[a].id < sons[b].id;
    return a < b;
  });
  // Orders up to n + 1 that a kept son holds: a son renumbered finds a free
  // one there, since at most n - 1 others hold one.
  std::vector<char> held(n + 2, 0);
  std::unordered_set<std::int64_t> kept;  // centre and order of the sons that keep theirs
  kept.reserve(n);
  std::vector<std::size_t> renumbered;
  for (const std::size_t i : by_stored) {
    T_Son_Order& son = sons[i];
    const bool in_range = son.stored >= 1 && son.stored <= kMax_ICode_Order;
    if (in_range && kept.insert(static_cast<std::int64_t>(son.center) * (kMax_ICode_Order + 1) + son.stored).second) {
      son.order = son.stored;
      if (static_cast<std::size_t>(son.stored) <= n + 1) held[static_cast<std::size_t>(son.stored)] = 1;
    } else {
      renumbered.push_back(i);
    }
  }
  std::size_t next = 1;
  for (const std::size_t i : renumbered) {
    while (held[next]) ++next;
    held[next] = 1;
    sons[i].order = static_cast<int>(next);
  }
}

}  // namespace vdo
