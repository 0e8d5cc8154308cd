// The sponsor network rebuilt from its links: fresh ICODE, DISTR_LEVEL and
// DISTR_ORDER (distribution/network/icode.h) for the whole network or for
// one distributor's down-line, and the removal of inactive distributors
// followed by a whole rebuild.
//
// `C_Distr_Tree` runs the phases in this order:
//   Load_root_node   the start distributor of a partial rebuild, kept as
//                    stored (code, level, order);
//   Load             every (DISTR_ID, SPONSOR_ID) link, in id order, into
//                    the sponsor index (sponsor_index.h); the work is the
//                    start distributor's down-line by the links, or the
//                    whole network; a node per distributor of the work, in
//                    id order (`List`);
//   Adjust_List      each node's sponsor; the tops (`Root_list`): the start
//                    distributor, or the roots (null-like sponsor), the
//                    orphans (sponsor not in the table) and, for each sponsor
//                    cycle, its first member in id order, where the cycle is
//                    cut (its stored SPONSOR_ID is kept); orphans and cut
//                    members are also in `missed_List`;
//   Build_ICode      the tops numbered as the sons of one invisible sponsor,
//                    then `Build_ICode_Node` for every node, sponsors before
//                    sons (an explicit stack, no recursion): its sons'
//                    orders by the rule of son_orders.h, their levels and
//                    their codes over its code; a code `Check_New_ICode`
//                    refuses ends the run with its status, naming the
//                    sponsor;
//   Save_ICode       the rows whose code, level or order changed, through
//                    the multi-row update with the audit columns;
//   Write_Error_List one entry of the error log: the header, a rule, and a
//                    line per orphan, cycle member and distributor below a
//                    cycle (position in `List`, id, stored level, sponsor).
// A code's centre part is the distributor's own SERVICE_CENTER ("00" when
// empty). Every distributor of the work ends with a unique code, so the
// `ICODE Like` down-line of each equals its down-line by the links; a
// rebuild of a sound network writes no row.
//
// All or nothing: `Rebuild_Network_ICode` runs in one session transaction,
// its own when the caller holds none, else the caller's (whose error number
// a failure sets, so the caller's save rolls back). Progress goes to the
// network panel (network_progress.h): the phase titles and, a few times a
// second, the running count.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/enums.h"
#include "distribution/network/network_run.h"

namespace vdo {

// One distributor of the work: a few numbers, no allocation of its own.
// Its loaded texts (id, sponsor id, stored code) stay in the tree's text
// store; its code is its sponsor's code followed by its own block (its
// order and centre), so the tree keeps no code but the kept start's; links
// are positions in `List`.
struct T_Distr_Tree_Node {
  int row = -1;      // its loaded row
  int Sponsor = -1;  // the sponsor's position in `List`; -1 for a top
  int Level = 1;     // the stored level until built
  int Order = 0;     // the stored order until built
  bool valid = false;    // its code is built, or kept as stored (a partial rebuild's start)
  bool changed = false;  // the built code, level or order differs from the stored one
};

class C_Distr_Tree {
 public:
  explicit C_Distr_Tree(std::string session);
  C_Distr_Tree(const C_Distr_Tree&) = delete;
  C_Distr_Tree& operator=(const C_Distr_Tree&) = delete;
  ~C_Distr_Tree();

  std::string session_id;
  // The start distributor; a null value (empty, "0", ...) for the whole
  // network.
  std::string distr_id;
  // The start distributor's level; not needed to find the down-line.
  int distr_level = 0;
  std::vector<int> Root_list;  // the tops (see above), positions in `List`
  std::vector<T_Distr_Tree_Node> List;  // the work, in id order
  std::vector<int> missed_List;  // orphans and cut cycle members, positions in `List`
  long long Counter = 0;

  // 0; kErr_Code_Not_In_Master when the start distributor has no row or no
  // stored code; the read's status.
  int Load_root_node();
  // 0 or the read's status.
  int Load();
  void Adjust_List();
  // 0, or `Check_New_ICode`'s refusal (the sponsor in `Result.distr_id`).
  int Build_ICode();
  // Numbers the sons of the node at `position` of `List` and builds their
  // codes. 0 or the refusal.
  int Build_ICode_Node(int position);
  // 0 or the status of the statement that failed.
  int Save_ICode();
  void Write_Error_List();

  // The position in `List` of the id among the work; -1.
  int Get_list_Node(const std::string& id) const;
  // The node's id, and its code: built, or the kept start's; empty before.
  std::string_view Distr_Id(int position) const;
  std::string ICode(int position) const;
  long long Max_Count() const { return static_cast<long long>(List.size()); }

  T_Network_Run Result;

 private:
  struct Impl;
  std::unique_ptr<Impl> f;
};

// Rebuilds the network (`distr_id` a null value: the whole of it) or the
// down-line of `distr_id` (its own code, level and order kept), as above.
// 0, or the failure's status (nothing of the run is then kept).
int Rebuild_Network_ICode(const std::string& session_id, const std::string& distr_id, int distr_level,
                          T_Network_Run* run = nullptr);

// Removes the inactive distributors (`Remove_Inactive_Distrs` of
// network_queries.h) and, when any was removed, rebuilds the whole network,
// both in one session transaction (own or the caller's): a failing rebuild
// rolls the removal back. 0 or the failure's status.
int Remove_Inactive_And_Rebuild(const std::string& session_id, const std::string& from_date, long double max_bp,
                                T_Network_Run* run = nullptr);

// The closing box of a rebuild: the rows written, or that saving failed.
void Show_Rebuild_Box(T_Language language, const T_Network_Run& run);

}  // namespace vdo
