// The in-memory sponsor index: the sponsor tree of a set of distributors
// built from their (DISTR_ID, SPONSOR_ID) pairs in time linear in their
// number, for the bonus run, the code rebuild and the tree view.
//
// Distributors are numbered 0 to Count() - 1 in the order of the pairs; ids
// are found through an open-addressing table of numbers (id_slots.h). The
// pairs are either a vector the index copies, or read through the caller's
// functions from the caller's own records, which must then outlive the
// index and not change while it is used. A distributor whose id repeats an earlier one
// is left out of the tree (`Duplicates`); lookups answer the first.
// Each remaining distributor is one of:
//   - a root: its sponsor id is a null value (empty, blanks, "0", "-", ".",
//     "/", "\" and texts made only of those, the framework's null test);
//   - an orphan: its sponsor id names no distributor of the pairs; the ids
//     so named are `Absent_Sponsors`;
//   - a son of the distributor its sponsor id names.
// Roots and orphans are the tops. The depth is 1 for a top and the
// sponsor's depth + 1 below it, read from the links alone (the stored
// DISTR_LEVEL plays no part). A distributor no top reaches stands in a
// sponsor cycle (a self-sponsor is a cycle of one) or hangs below one: its
// depth is 0, and `Cycles` lists each cycle once with its members, in
// sponsor order from its first member in pair order, and every distributor
// hanging below it. `Post_Order` holds every distributor a top reaches,
// each after all its sons, sons in pair order. Building never loops,
// whatever the links.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "distribution/core/id_slots.h"

namespace vdo {

class O_Sponsor_Index {
 public:
  static constexpr int kNone = -1;

  struct T_Cycle {
    std::vector<int> members;  // each member's sponsor is the next, the last's the first
    std::vector<int> below;    // not members, hanging below them; sponsors before sons
  };

  using T_Text_Of = std::function<std::string_view(int distr)>;

  O_Sponsor_Index() = default;
  O_Sponsor_Index(const O_Sponsor_Index&) = delete;
  O_Sponsor_Index& operator=(const O_Sponsor_Index&) = delete;

  // Builds from the pairs (distributor id, sponsor id), replacing what the
  // index held.
  void Build(const std::vector<std::pair<std::string, std::string>>& links);
  // Builds from `count` pairs read through the functions (see above);
  // without `post_order`, `Post_Order` stays empty.
  void Build(int count, T_Text_Of id_of, T_Text_Of sponsor_of, bool post_order = true);

  int Count() const { return f_count; }
  std::string Id(int distr) const { return std::string(f_id_of(distr)); }
  // The number of the first distributor of the id; kNone.
  int Find(std::string_view distr_id) const;
  // The sponsor's number; kNone for a top and for a duplicate.
  int Sponsor(int distr) const { return f_sponsor[static_cast<std::size_t>(distr)]; }
  // The sons, in pair order.
  std::span<const int> Sons(int distr) const;
  int Depth(int distr) const { return f_depth[static_cast<std::size_t>(distr)]; }

  const std::vector<int>& Roots() const { return f_roots; }
  const std::vector<int>& Orphans() const { return f_orphans; }
  // The sponsor ids that name no distributor, each once, in pair order.
  const std::vector<std::string>& Absent_Sponsors() const { return f_absent; }
  const std::vector<int>& Duplicates() const { return f_duplicates; }
  const std::vector<int>& Post_Order() const { return f_post_order; }
  const std::vector<T_Cycle>& Cycles() const { return f_cycles; }

 private:
  void build(int count, T_Text_Of id_of, T_Text_Of sponsor_of, bool post_order);

  int f_count = 0;
  std::vector<std::pair<std::string, std::string>> f_links;  // the copied pairs
  T_Text_Of f_id_of;
  O_Id_Slots f_by_id;
  std::vector<int> f_sponsor;
  std::vector<int> f_son_start;  // sons of d: f_sons[f_son_start[d] .. f_son_start[d + 1])
  std::vector<int> f_sons;
  std::vector<int> f_depth;
  std::vector<int> f_roots;
  std::vector<int> f_orphans;
  std::vector<std::string> f_absent;
  std::vector<int> f_duplicates;
  std::vector<int> f_post_order;
  std::vector<T_Cycle> f_cycles;
};

}  // namespace vdo
