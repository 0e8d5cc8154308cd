// The subtree move: one call's working nodes and its steps.
#include "distribution/network/subtree_move.h"

#include <algorithm>
#include <array>
#include <memory>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/err_log.h"
#include "core/field_list.h"
#include "core/lines.h"
#include "core/status.h"
#include "core/text.h"
#include "data/multi_row_update.h"
#include "data/query.h"
#include "distribution/network/icode.h"
#include "distribution/network/network_progress.h"
#include "distribution/network/son_orders.h"
#include "distribution/network/tree_rows.h"

namespace vdo {
namespace {

// The sponsors asked for in one query of the breadth-first walk.
constexpr std::size_t kSponsors_Per_Query = 200;

struct Sub_Node {
  // As stored.
  std::string id, sponsor, center, icode;
  int level = 0, order = 0;
  // As moved.
  std::string new_sponsor;
  std::string code;
  int new_level = 0, new_order = 0;
  std::vector<int> sons;  // positions in the subtree list
};

class Subtree_Move {
 public:
  Subtree_Move(const std::string& session, T_Network_Run& result) : session_id(session), Result(result) {}

  int Run(const std::string& distr_id, const std::string& new_sponsor_id) {
    if (Is_Null_Value(distr_id) || Is_Null_Value(new_sponsor_id)) {
      Result.distr_id = Is_Null_Value(distr_id) ? distr_id : new_sponsor_id;
      return kErr_Code_Not_In_Master;
    }
    int rc = Load_Moved_SubTree(distr_id);
    if (rc == 0) rc = Load_New_Sponsor_Sons(new_sponsor_id);
    if (rc == 0) rc = Attach_To_New_Sponsor();
    if (rc == 0) rc = Rebuild_SubTree_ICode();
    if (rc == 0) rc = Save_SubTree();
    return rc;
  }

 private:
  // The moved distributor's row, then its down-line by the links, a level
  // at a time. 0; kErr_Code_Not_In_Master; a read's status.
  int Load_Moved_SubTree(const std::string& distr_id) {
    O_Network_Progress& progress = Network_Progress();
    progress.Show_Process_Caption("Build Distr ICode -----  Phase 1 .. Loading ",
                                  "Build Distr ICode -----  Phase 1 .. Loading ");
    Sub_Node moved;
    bool found = false;
    int rc = read_rows({"Where A.DISTR_ID = :DISTR_ID"}, {{"DISTR_ID", distr_id}}, [&](Sub_Node&& row) {
      moved = std::move(row);
      found = true;
    });
    if (rc != 0) return rc;
    if (!found) {
      Result.distr_id = distr_id;
      return kErr_Code_Not_In_Master;
    }
    add_node(std::move(moved));
    O_Progress_Gate gate(O_Progress_Gate::kNetwork_Rows);
    for (std::size_t level_first = 0; level_first < nodes.size();) {
      const std::size_t level_end = nodes.size();
      for (std::size_t from = level_first; from < level_end; from += kSponsors_Per_Query) {
        const std::size_t to = std::min(level_end, from + kSponsors_Per_Query);
        std::string in_list;
        std::vector<std::pair<std::string, std::string>> bind;
        for (std::size_t i = from; i < to; ++i) {
          const std::string name = "S" + std::to_string(i - from);
          in_list += (in_list.empty() ? ":" : ", :") + name;
          bind.emplace_back(name, nodes[i].id);
        }
        rc = read_rows({"Where A.SPONSOR_ID In (" + in_list + ")"}, bind, [&](Sub_Node&& row) {
          if (Find_SubTree_Node(row.id) != nullptr) {
            // Only the moved distributor can be met again: it is on a
            // sponsor cycle, cut here.
            Write_Err_Log(session_id, "recursion circuler error  - distr list  " + row.sponsor + "," + row.id);
            Result.unreachable.push_back(row.id);
            return;
          }
          const Sub_Node* sponsor = Find_SubTree_Node(Trim_Text(row.sponsor));
          if (sponsor == nullptr) return;
          const int parent = static_cast<int>(sponsor - nodes.data());
          add_node(std::move(row));
          nodes[static_cast<std::size_t>(parent)].sons.push_back(static_cast<int>(nodes.size()) - 1);
          if (gate.Due())
            progress.Show_Process_Caption2(std::to_string(nodes.size()), std::to_string(nodes.size()));
        });
        if (rc != 0) return rc;
      }
      level_first = level_end;
    }
    Result.loaded = static_cast<long long>(nodes.size());
    return 0;
  }

  // The new sponsor's row and the highest order its other sons hold.
  // 0; kErr_Code_Not_In_Master; kDS_Sponsor_In_Same_Tree; a read's status.
  int Load_New_Sponsor_Sons(const std::string& new_sponsor_id) {
    bool found = false;
    int rc = read_rows({"Where A.DISTR_ID = :DISTR_ID"}, {{"DISTR_ID", new_sponsor_id}}, [&](Sub_Node&& row) {
      new_sponsor = std::move(row);
      found = true;
    });
    if (rc != 0) return rc;
    if (!found) {
      Result.distr_id = new_sponsor_id;
      return kErr_Code_Not_In_Master;
    }
    if (Find_SubTree_Node(new_sponsor.id) != nullptr) {
      Result.distr_id = new_sponsor.id;
      return kDS_Sponsor_In_Same_Tree;
    }
    O_Query query;
    query.SQL() = {"Select MAX(A.DISTR_ORDER) As MAX_ORDER", "From &DS_DISTR_TBL A",
                   "Where A.SPONSOR_ID = :SPONSOR_ID", "And A.DISTR_ID <> :DISTR_ID"};
    query.Params().Set_Text("SPONSOR_ID", new_sponsor.id);
    query.Params().Set_Text("DISTR_ID", nodes.front().id);
    if ((rc = query.Open_Query(session_id)) != 0) return rc;
    highest_order = query.Eof() ? 0 : std::max(0, query.AsInt("MAX_ORDER"));
    return 0;
  }

  // The moved distributor becomes the newest son of the new sponsor.
  int Attach_To_New_Sponsor() {
    Sub_Node& moved = nodes.front();
    moved.new_sponsor = new_sponsor.id;
    moved.new_order = highest_order + 1;
    moved.new_level = new_sponsor.level + 1;
    moved.code = Make_ICode(new_sponsor.icode, moved.new_order, moved.center);
    if (const int refused = Check_New_ICode(moved.new_order, moved.code); refused != 0) {
      Result.distr_id = new_sponsor.id;
      return refused;
    }
    return 0;
  }

  // Sponsors before sons (the subtree list is breadth-first): each node's
  // sons numbered by the rule, their levels and codes over its new code.
  int Rebuild_SubTree_ICode() {
    for (Sub_Node& sponsor : nodes) {
      if (sponsor.sons.empty()) continue;
      std::vector<T_Son_Order> orders;
      orders.reserve(sponsor.sons.size());
      for (const int s : sponsor.sons) {
        const Sub_Node& son = nodes[static_cast<std::size_t>(s)];
        orders.push_back({son.id, son.order, Son_Center_Key(son.center)});
      }
      Assign_Son_Orders(orders);
      for (std::size_t i = 0; i < sponsor.sons.size(); ++i) {
        Sub_Node& son = nodes[static_cast<std::size_t>(sponsor.sons[i])];
        son.new_sponsor = son.sponsor;
        son.new_order = orders[i].order;
        son.new_level = sponsor.new_level + 1;
        son.code = Make_ICode(sponsor.code, son.new_order, son.center);
        if (const int refused = Check_New_ICode(son.new_order, son.code); refused != 0) {
          Result.distr_id = sponsor.id;
          return refused;
        }
      }
    }
    return 0;
  }

  // The rows that changed. 0 or the failed statement's status (its first
  // distributor named).
  int Save_SubTree() {
    O_Network_Progress& progress = Network_Progress();
    progress.Show_Process_Caption("Save Distr Data -----  Phase 3 .. Saving ICode ",
                                  "Save Distr Data -----  Phase 3 .. Saving ICode ");
    // The moved distributor's row with its new sponsor and every tree
    // column; below it, of code, level and order only those that changed,
    // one writer per set of columns (an unchanged indexed column written
    // still costs the engine its index entry: a move keeps most orders).
    constexpr int kCode = 1, kLevel = 2, kOrder = 4, kMoved = 8;
    // By shape: the set of columns written; kMoved is the moved row's.
    std::array<std::unique_ptr<O_Multi_Row_Update>, kMoved + 1> writers;
    std::array<std::string, kMoved + 1> first_waiting;
    // In id order: the engine then finds the rows in the order of its key,
    // page after page, instead of all over the table.
    std::vector<std::size_t> by_id(nodes.size());
    for (std::size_t i = 0; i < by_id.size(); ++i) by_id[i] = i;
    if (by_id.size() > 1)
      std::sort(by_id.begin() + 1, by_id.end(), [this](std::size_t a, std::size_t b) { return nodes[a].id < nodes[b].id; });
    int rc = 0;
    int failed = kMoved;
    for (std::size_t k = 0; k < by_id.size() && rc == 0; ++k) {
      const std::size_t i = by_id[k];
      const Sub_Node& node = nodes[i];
      int shape = (node.code != node.icode ? kCode : 0) | (node.new_level != node.level ? kLevel : 0) |
                  (node.new_order != node.order ? kOrder : 0);
      if (i == 0) {
        if (shape == 0 && node.new_sponsor == node.sponsor) continue;
        shape = kMoved;
      } else if (shape == 0) {
        continue;
      }
      O_Flds keys;
      keys.Add_Text_Fld("DISTR_ID", node.id);
      O_Flds set;
      if (shape == kMoved) set.Add_Text_Fld("SPONSOR_ID", node.new_sponsor);
      if (shape == kMoved || (shape & kCode) != 0) set.Add_Text_Fld("ICODE", node.code);
      if (shape == kMoved || (shape & kLevel) != 0) set.Add_Num_Fld("DISTR_LEVEL", node.new_level);
      if (shape == kMoved || (shape & kOrder) != 0) set.Add_Num_Fld("DISTR_ORDER", node.new_order);
      std::unique_ptr<O_Multi_Row_Update>& writer = writers[static_cast<std::size_t>(shape)];
      if (!writer)
        writer = std::make_unique<O_Multi_Row_Update>(session_id, "DS_DISTR_TBL", shape == kMoved ? 1 : kRows_Per_Update);
      if (writer->Waiting() == 0) first_waiting[static_cast<std::size_t>(shape)] = node.id;
      rc = writer->Add(keys, set);
      failed = shape;
    }
    // The moved row first, then the rows below.
    for (int shape = kMoved; shape > 0 && rc == 0; --shape)
      if (writers[static_cast<std::size_t>(shape)]) {
        rc = writers[static_cast<std::size_t>(shape)]->Flush();
        failed = shape;
      }
    if (rc != 0) {
      Result.distr_id = first_waiting[static_cast<std::size_t>(failed)];
      return rc;
    }
    Result.written = 0;
    for (const auto& writer : writers)
      if (writer) Result.written += writer->Written();
    return 0;
  }

  // The subtree's node of the id; null.
  Sub_Node* Find_SubTree_Node(const std::string& id) {
    const auto at = by_id.find(id);
    return at == by_id.end() ? nullptr : &nodes[static_cast<std::size_t>(at->second)];
  }

  void add_node(Sub_Node&& node) {
    by_id.emplace(node.id, static_cast<int>(nodes.size()));
    nodes.push_back(std::move(node));
  }

  // The distributor rows the condition selects, in id order.
  int read_rows(const TStringList& where, const std::vector<std::pair<std::string, std::string>>& bind,
                const std::function<void(Sub_Node&&)>& take) {
    return Read_Tree_Rows(session_id, where, bind, [&](const T_Tree_Row& row) {
      Sub_Node node;
      node.id = row.id;
      node.sponsor = row.sponsor;
      node.icode = row.icode;
      node.level = row.level;
      node.order = row.order;
      node.center = row.center;
      take(std::move(node));
    });
  }

  const std::string& session_id;
  T_Network_Run& Result;
  std::vector<Sub_Node> nodes;  // the moved distributor, then its down-line breadth-first
  std::unordered_map<std::string, int> by_id;
  Sub_Node new_sponsor;
  int highest_order = 0;
};

}  // namespace

int Move_Distr_SubTree(const std::string& session_id, const std::string& distr_id,
                       const std::string& new_sponsor_id, T_Network_Run* run) {
  T_Network_Run local;
  T_Network_Run& out = run != nullptr ? *run : local;
  out = T_Network_Run{};
  const int rc = Run_In_Network_Trans(session_id, [&] { return Subtree_Move(session_id, out).Run(distr_id, new_sponsor_id); });
  Network_Progress().End_Process();
  out.status = rc;
  if (rc != 0) out.written = 0;
  return rc;
}

int Carry_Out_Sponsor_Request(const std::string& session_id, const std::string& request_id,
                              const std::string& distr_id, const std::string& new_sponsor_id, T_Network_Run* run) {
  return Run_In_Network_Trans(session_id, [&] {
    if (const int rc = Move_Distr_SubTree(session_id, distr_id, new_sponsor_id, run); rc != 0) return rc;
    if (request_id.empty()) return 0;
    O_Query mark;
    mark.SQL() = {"Update &DS_CHANGE_SPONSOR_REQUEST_TBL Set STATUS = '20'",
                  " Where DS_CHANGE_SPONSOR_REQUEST = :REQUEST And STATUS = '10' And VOID = '0'"};
    mark.Params().Set_Text("REQUEST", request_id);
    if (const int rc = mark.Exec_Query(session_id); rc != 0) return rc;
    return mark.Rows_Affected() == 1 ? 0 : kErr_Rec_Changed;
  });
}

}  // namespace vdo
