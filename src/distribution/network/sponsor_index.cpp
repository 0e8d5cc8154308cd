// Building the sponsor index: ids, links, sons, tops, depths, post-order
// and cycles, each in one pass.
#include "distribution/network/sponsor_index.h"

#include <algorithm>
#include <unordered_set>

#include "core/text.h"

namespace vdo {

int O_Sponsor_Index::Find(std::string_view distr_id) const {
  return f_id_of ? f_by_id.Find(distr_id, f_id_of) : kNone;
}

std::span<const int> O_Sponsor_Index::Sons(int distr) const {
  const auto d = static_cast<std::size_t>(distr);
  return std::span<const int>(f_sons).subspan(static_cast<std::size_t>(f_son_start[d]),
                                              static_cast<std::size_t>(f_son_start[d + 1] - f_son_start[d]));
}

void O_Sponsor_Index::Build(const std::vector<std::pair<std::string, std::string>>& links) {
  f_links = links;
  build(static_cast<int>(f_links.size()),
        [this](int d) { return std::string_view(f_links[static_cast<std::size_t>(d)].first); },
        [this](int d) { return std::string_view(f_links[static_cast<std::size_t>(d)].second); }, true);
}

void O_Sponsor_Index::Build(int count, T_Text_Of id_of, T_Text_Of sponsor_of, bool post_order) {
  f_links.clear();
  build(count, std::move(id_of), std::move(sponsor_of), post_order);
}

void O_Sponsor_Index::build(int count, T_Text_Of id_of, T_Text_Of sponsor_of, bool post_order) {
  f_count = 0;
  f_id_of = nullptr;
  f_by_id.Clear();
  for (std::vector<int>* list : {&f_sponsor, &f_son_start, &f_sons, &f_depth, &f_roots, &f_orphans, &f_duplicates,
                                 &f_post_order})
    list->clear();
  f_absent.clear();
  f_cycles.clear();
  if (!id_of || !sponsor_of) return;
  f_count = count;
  f_id_of = std::move(id_of);
  const std::size_t n = static_cast<std::size_t>(count);
  f_by_id.Reset(n);
  f_sponsor.assign(n, kNone);
  std::vector<bool> duplicate(n, false);
  for (std::size_t d = 0; d < n; ++d)
    if (!f_by_id.Insert(static_cast<int>(d), f_id_of)) {
      duplicate[d] = true;
      f_duplicates.push_back(static_cast<int>(d));
    }

  // Links, tops, and the count of each one's sons in f_son_start[d + 1].
  f_son_start.assign(n + 1, 0);
  std::unordered_set<std::string_view> absent_seen;
  for (std::size_t d = 0; d < n; ++d) {
    if (duplicate[d]) continue;
    const std::string_view sponsor_id = sponsor_of(static_cast<int>(d));
    if (Is_Null_Value(sponsor_id)) {
      f_roots.push_back(static_cast<int>(d));
      continue;
    }
    const int sponsor = Find(sponsor_id);
    if (sponsor == kNone) {
      f_orphans.push_back(static_cast<int>(d));
      if (absent_seen.insert(sponsor_id).second) f_absent.emplace_back(sponsor_id);
      continue;
    }
    f_sponsor[d] = sponsor;
    ++f_son_start[static_cast<std::size_t>(sponsor) + 1];
  }
  for (std::size_t d = 0; d < n; ++d) f_son_start[d + 1] += f_son_start[d];
  // Each sponsor's sons in pair order: f_son_start[s] serves as the next
  // place while filling and is put back after.
  f_sons.assign(static_cast<std::size_t>(f_son_start[n]), kNone);
  for (std::size_t d = 0; d < n; ++d) {
    if (f_sponsor[d] == kNone) continue;
    int& slot = f_son_start[static_cast<std::size_t>(f_sponsor[d])];
    f_sons[static_cast<std::size_t>(slot++)] = static_cast<int>(d);
  }
  for (std::size_t d = n; d > 0; --d) f_son_start[d] = f_son_start[d - 1];
  f_son_start[0] = 0;
  f_depth.assign(n, 0);
  if (post_order) f_post_order.reserve(n);

  // Depths and post-order from the tops, depth first without recursion:
  // each entry is a distributor and the position of its next son to visit.
  std::vector<bool> reached(n, false);
  std::vector<std::pair<int, int>> stack;
  const auto walk_from = [&](int top) {
    reached[static_cast<std::size_t>(top)] = true;
    f_depth[static_cast<std::size_t>(top)] = 1;
    stack.emplace_back(top, f_son_start[static_cast<std::size_t>(top)]);
    while (!stack.empty()) {
      auto& [d, next] = stack.back();
      if (next == f_son_start[static_cast<std::size_t>(d) + 1]) {
        if (post_order) f_post_order.push_back(d);
        stack.pop_back();
        continue;
      }
      const int son = f_sons[static_cast<std::size_t>(next++)];
      reached[static_cast<std::size_t>(son)] = true;
      f_depth[static_cast<std::size_t>(son)] = f_depth[static_cast<std::size_t>(d)] + 1;
      stack.emplace_back(son, f_son_start[static_cast<std::size_t>(son)]);
    }
  };
  for (const int top : f_roots) walk_from(top);
  for (const int top : f_orphans) walk_from(top);

  // What no top reaches: following sponsors from such a distributor never
  // meets a top, so it enters a cycle. Each walk marks its path with its
  // own number; meeting the walk's own mark closes a new cycle.
  std::size_t unreached = 0;
  for (std::size_t d = 0; d < n; ++d) unreached += !duplicate[d] && !reached[d] ? 1 : 0;
  std::vector<int> walk_of(unreached == 0 ? 0 : n, kNone);
  for (std::size_t start = 0; start < n && unreached != 0; ++start) {
    if (duplicate[start] || reached[start] || walk_of[start] != kNone) continue;
    int d = static_cast<int>(start);
    while (walk_of[static_cast<std::size_t>(d)] == kNone) {
      walk_of[static_cast<std::size_t>(d)] = static_cast<int>(start);
      d = f_sponsor[static_cast<std::size_t>(d)];
    }
    if (walk_of[static_cast<std::size_t>(d)] != static_cast<int>(start)) continue;  // an older cycle
    T_Cycle cycle;
    int member = d;
    do {
      cycle.members.push_back(member);
      reached[static_cast<std::size_t>(member)] = true;
      member = f_sponsor[static_cast<std::size_t>(member)];
    } while (member != d);
    f_cycles.push_back(std::move(cycle));
  }
  // Members first in pair order: the cycle starts at its lowest number.
  for (T_Cycle& cycle : f_cycles) {
    const auto lowest = std::min_element(cycle.members.begin(), cycle.members.end());
    std::rotate(cycle.members.begin(), lowest, cycle.members.end());
    // Everything hanging below the members, sponsors before sons.
    for (const int member : cycle.members)
      for (const int son : Sons(member))
        if (!reached[static_cast<std::size_t>(son)]) {
          reached[static_cast<std::size_t>(son)] = true;
          cycle.below.push_back(son);
        }
    for (std::size_t i = 0; i < cycle.below.size(); ++i)
      for (const int son : Sons(cycle.below[i]))
        if (!reached[static_cast<std::size_t>(son)]) {
          reached[static_cast<std::size_t>(son)] = true;
          cycle.below.push_back(son);
        }
  }
}

}  // namespace vdo
