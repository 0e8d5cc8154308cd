// The network rebuilt from its sponsor links.
#include "distribution/network/icode_rebuild.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "core/field_list.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/multi_row_update.h"
#include "data/query.h"
#include "distribution/core/distr_records.h"
#include "distribution/network/icode.h"
#include "distribution/network/network_progress.h"
#include "distribution/network/network_queries.h"
#include "distribution/network/network_run.h"
#include "distribution/network/son_orders.h"
#include "distribution/network/sponsor_index.h"
#include "distribution/network/tree_rows.h"
#include "session/message_boxes.h"

namespace vdo {
namespace {

const char kLoad_Title[] = "Build Distr ICode -----  Phase 1 .. Loading ";
const char kBuild_Title[] = "Build Distr ICode -----  Phase 2 .. Building ICode ";
const char kSave_Title[] = "Build Distr ICode -----  Phase 3 .. Saving ICode ";

}  // namespace

// What the phases share beyond the Part's fields: every loaded row, the
// sponsor index over them, and for each node of `List` its row, its stored
// place and its sons.
struct C_Distr_Tree::Impl {
  // A loaded row: its texts one after the other in `texts` (id, sponsor
  // trimmed, centre, code), so that a row costs no allocation of its own.
  struct Row {
    std::size_t at = 0;
    std::uint32_t id_size = 0, sponsor_size = 0, center_size = 0, icode_size = 0;
    int level = 0, order = 0;
  };
  std::vector<Row> rows;  // every distributor, in id order
  std::string texts;
  std::string_view id(const Row& row) const { return {texts.data() + row.at, row.id_size}; }
  std::string_view sponsor(const Row& row) const { return {texts.data() + row.at + row.id_size, row.sponsor_size}; }
  std::string_view center(const Row& row) const {
    return {texts.data() + row.at + row.id_size + row.sponsor_size, row.center_size};
  }
  std::string_view icode(const Row& row) const {
    return {texts.data() + row.at + row.id_size + row.sponsor_size + row.center_size, row.icode_size};
  }
  const Row& row(int r) const { return rows[static_cast<std::size_t>(r)]; }
  std::vector<bool> cut;  // rows whose sponsor link is cut (a cycle's first member)
  O_Sponsor_Index index;
  std::vector<int> node_of_row;  // position in List; -1 outside the work
  std::vector<int> row_of_node;
  std::vector<int> son_start, sons;  // sons of node p: sons[son_start[p] .. son_start[p + 1])
  std::vector<int> tops;             // positions of the tops to number (not a kept start)
  std::vector<int> listed;           // positions for the error list, in List order
  std::vector<bool> changed;
  // Each node's centre characters and their son-order key, worked out once.
  // (`ICode_Center_Part` gives two characters always.)
  std::vector<std::array<char, 2>> center_part;
  std::vector<std::uint16_t> center_key;
  std::string_view center_of(int position) const {
    const std::array<char, 2>& part = center_part[static_cast<std::size_t>(position)];
    return std::string_view(part.data(), part.size());
  }
  std::vector<T_Son_Order> son_orders;  // one sponsor's sons at a time
  int start = -1;  // the start distributor's row
  O_Progress_Gate build_gate{O_Progress_Gate::kNetwork_Rows};
};

C_Distr_Tree::C_Distr_Tree(std::string session) : session_id(std::move(session)), f(std::make_unique<Impl>()) {}

C_Distr_Tree::~C_Distr_Tree() = default;

int C_Distr_Tree::Load_root_node() {
  if (Is_Null_Value(distr_id)) return 0;
  // The start's row is read with the rest by `Load`; here only whether it
  // is there with a code to build on.
  O_Query query;
  query.SQL() = {"Select A.ICODE From &DS_DISTR_TBL A Where A.DISTR_ID = :DISTR_ID"};
  query.Params().Set_Text("DISTR_ID", distr_id);
  if (const int rc = query.Open_Query(session_id); rc != 0) return rc;
  if (query.Eof() || Is_Empty_Text(query.Stored_Text("ICODE"))) {
    Result.distr_id = distr_id;
    return kErr_Code_Not_In_Master;
  }
  return 0;
}

int C_Distr_Tree::Load() {
  O_Network_Progress& progress = Network_Progress();
  progress.Show_Process_Caption(kLoad_Title, kLoad_Title);
  Impl& d = *f;
  O_Progress_Gate gate(O_Progress_Gate::kNetwork_Rows);
  Counter = 0;
  const int rc = Read_Tree_Rows(session_id, {}, {}, [&](const T_Tree_Row& row) {
    Impl::Row& kept = d.rows.emplace_back();
    const std::string_view sponsor = Trim_View(row.sponsor);
    kept.at = d.texts.size();
    kept.id_size = static_cast<std::uint32_t>(row.id.size());
    kept.sponsor_size = static_cast<std::uint32_t>(sponsor.size());
    kept.center_size = static_cast<std::uint32_t>(row.center.size());
    kept.icode_size = static_cast<std::uint32_t>(row.icode.size());
    kept.level = row.level;
    kept.order = row.order;
    d.texts.append(row.id).append(sponsor).append(row.center).append(row.icode);
    if (gate.Due()) progress.Show_Process_Caption2(std::to_string(Counter + 1), std::to_string(Counter + 1));
    ++Counter;
  });
  if (rc != 0) return rc;

  const int n = static_cast<int>(d.rows.size());
  d.cut.assign(static_cast<std::size_t>(n), false);
  const auto id_of = [&d](int r) { return d.id(d.row(r)); };
  const auto sponsor_of = [&d](int r) {
    return d.cut[static_cast<std::size_t>(r)] ? std::string_view() : d.sponsor(d.row(r));
  };
  d.index.Build(n, id_of, sponsor_of, false);
  const bool whole = Is_Null_Value(distr_id);
  if (!whole) {
    d.start = d.index.Find(distr_id);
    if (d.start == O_Sponsor_Index::kNone) {
      Result.distr_id = distr_id;
      return kErr_Code_Not_In_Master;
    }
  }

  // Who is listed: orphans, cycle members and what hangs below a cycle.
  std::vector<bool> listed(static_cast<std::size_t>(n), false);
  for (const int r : d.index.Orphans()) listed[static_cast<std::size_t>(r)] = true;
  for (const O_Sponsor_Index::T_Cycle& cycle : d.index.Cycles()) {
    std::vector<std::string> ids;
    for (const int m : cycle.members) {
      listed[static_cast<std::size_t>(m)] = true;
      ids.emplace_back(d.id(d.row(m)));
    }
    for (const int b : cycle.below) listed[static_cast<std::size_t>(b)] = true;
    // A whole rebuild cuts the cycle at its first member in id order; a
    // partial one meets a cycle only when the start is on it, and stops
    // at the start.
    const bool ours = whole || std::find(cycle.members.begin(), cycle.members.end(), d.start) != cycle.members.end();
    if (!ours) continue;
    Write_Cycle_Error(session_id, ids);
    if (whole) d.cut[static_cast<std::size_t>(cycle.members.front())] = true;
  }
  if (whole && !d.index.Cycles().empty()) d.index.Build(n, id_of, sponsor_of, false);

  // The work: everyone, or the start's down-line by the links.
  std::vector<int> work;
  if (whole) {
    // Everyone but the repeats of an id.
    std::vector<bool> repeated(static_cast<std::size_t>(n), false);
    for (const int r : d.index.Duplicates()) repeated[static_cast<std::size_t>(r)] = true;
    work.reserve(static_cast<std::size_t>(n));
    for (int r = 0; r < n; ++r)
      if (!repeated[static_cast<std::size_t>(r)]) work.push_back(r);
  } else {
    std::vector<bool> seen(static_cast<std::size_t>(n), false);
    work.push_back(d.start);
    seen[static_cast<std::size_t>(d.start)] = true;
    for (std::size_t i = 0; i < work.size(); ++i)
      for (const int son : d.index.Sons(work[i]))
        if (!seen[static_cast<std::size_t>(son)]) {
          seen[static_cast<std::size_t>(son)] = true;
          work.push_back(son);
        }
    std::sort(work.begin(), work.end());
  }
  d.node_of_row.assign(static_cast<std::size_t>(n), -1);
  List.reserve(work.size());
  d.row_of_node.reserve(work.size());
  d.center_part.reserve(work.size());
  d.center_key.reserve(work.size());
  for (const int r : work) {
    // The node takes copies of the row's texts; the row stays for the
    // index and the error list.
    const Impl::Row& row = d.row(r);
    auto node = std::make_unique<C_Distr_Node>();
    node->Distr_Id = d.id(row);
    node->Sponsor_Id = d.sponsor(row);
    node->Service_Center = d.center(row);
    node->ICode = d.icode(row);
    const std::string part = ICode_Center_Part(node->Service_Center);
    d.center_part.push_back({part[0], part[1]});
    d.center_key.push_back(static_cast<std::uint16_t>(Son_Center_Key_Of_Part(part)));
    node->Level = row.level;
    node->Order = row.order;
    d.node_of_row[static_cast<std::size_t>(r)] = static_cast<int>(List.size());
    d.row_of_node.push_back(r);
    if (listed[static_cast<std::size_t>(r)]) {
      d.listed.push_back(static_cast<int>(List.size()));
      Result.unreachable.push_back(node->Distr_Id);
    }
    List.push_back(std::move(node));
  }
  d.changed.assign(List.size(), false);
  Result.loaded = static_cast<long long>(List.size());
  return 0;
}

void C_Distr_Tree::Adjust_List() {
  Impl& d = *f;
  const int count = static_cast<int>(List.size());
  d.son_start.assign(static_cast<std::size_t>(count) + 1, 0);
  for (int p = 0; p < count; ++p) {
    const int r = d.row_of_node[static_cast<std::size_t>(p)];
    for (const int son : d.index.Sons(r))
      if (son != d.start && d.node_of_row[static_cast<std::size_t>(son)] >= 0) {
        d.sons.push_back(d.node_of_row[static_cast<std::size_t>(son)]);
        List[static_cast<std::size_t>(d.sons.back())]->Sponsor = List[static_cast<std::size_t>(p)].get();
      }
    d.son_start[static_cast<std::size_t>(p) + 1] = static_cast<int>(d.sons.size());
  }
  if (d.start >= 0) {
    C_Distr_Node* start = List[static_cast<std::size_t>(d.node_of_row[static_cast<std::size_t>(d.start)])].get();
    start->valid = true;
    Root_list.push_back(start);
    return;
  }
  // The tops: roots, orphans and cut members, in id order.
  for (int p = 0; p < count; ++p) {
    const int r = d.row_of_node[static_cast<std::size_t>(p)];
    if (d.index.Sponsor(r) != O_Sponsor_Index::kNone) continue;
    d.tops.push_back(p);
    Root_list.push_back(List[static_cast<std::size_t>(p)].get());
    if (!Is_Null_Value(d.sponsor(d.row(r)))) missed_List.push_back(List[static_cast<std::size_t>(p)].get());
  }
}

int C_Distr_Tree::Build_ICode() {
  O_Network_Progress& progress = Network_Progress();
  progress.Show_Process_Caption(kBuild_Title, kBuild_Title);
  Impl& d = *f;
  Counter = 0;
  // The tops, as the sons of one invisible sponsor.
  std::vector<T_Son_Order> tops;
  tops.reserve(d.tops.size());
  for (const int p : d.tops) {
    const C_Distr_Node& node = *List[static_cast<std::size_t>(p)];
    tops.push_back({node.Distr_Id, node.Order, d.center_key[static_cast<std::size_t>(p)]});
  }
  Assign_Son_Orders(tops);
  for (std::size_t i = 0; i < tops.size(); ++i) {
    const int p = d.tops[i];
    C_Distr_Node& node = *List[static_cast<std::size_t>(p)];
    std::string code = Make_ICode_With_Center("", tops[i].order, d.center_of(p));
    if (const int refused = Check_New_ICode(tops[i].order, code); refused != 0) {
      Result.distr_id = node.Distr_Id;
      return refused;
    }
    d.changed[static_cast<std::size_t>(p)] = code != node.ICode || node.Level != 1 || node.Order != tops[i].order;
    node.ICode = std::move(code);
    node.Level = 1;
    node.Order = tops[i].order;
    node.valid = true;
  }
  // Sponsors before sons, without recursion.
  std::vector<int> stack;
  if (d.start >= 0)
    stack.push_back(d.node_of_row[static_cast<std::size_t>(d.start)]);
  else
    stack.assign(d.tops.rbegin(), d.tops.rend());
  while (!stack.empty()) {
    const int p = stack.back();
    stack.pop_back();
    if (const int refused = Build_ICode_Node(p); refused != 0) return refused;
    for (int s = d.son_start[static_cast<std::size_t>(p) + 1] - 1; s >= d.son_start[static_cast<std::size_t>(p)]; --s)
      stack.push_back(d.sons[static_cast<std::size_t>(s)]);
  }
  return 0;
}

int C_Distr_Tree::Build_ICode_Node(int position) {
  Impl& d = *f;
  const C_Distr_Node& sponsor = *List[static_cast<std::size_t>(position)];
  const int first = d.son_start[static_cast<std::size_t>(position)];
  const int last = d.son_start[static_cast<std::size_t>(position) + 1];
  if (first == last) return 0;
  std::vector<T_Son_Order>& sons = d.son_orders;
  sons.clear();
  for (int s = first; s < last; ++s) {
    const int p = d.sons[static_cast<std::size_t>(s)];
    const C_Distr_Node& son = *List[static_cast<std::size_t>(p)];
    sons.push_back({son.Distr_Id, son.Order, d.center_key[static_cast<std::size_t>(p)]});
  }
  Assign_Son_Orders(sons);
  for (int s = first; s < last; ++s) {
    const int p = d.sons[static_cast<std::size_t>(s)];
    C_Distr_Node& son = *List[static_cast<std::size_t>(p)];
    const int order = sons[static_cast<std::size_t>(s - first)].order;
    std::string code = Make_ICode_With_Center(sponsor.ICode, order, d.center_of(p));
    if (const int refused = Check_New_ICode(order, code); refused != 0) {
      Result.distr_id = sponsor.Distr_Id;
      return refused;
    }
    const int level = sponsor.Level + 1;
    d.changed[static_cast<std::size_t>(p)] = code != son.ICode || level != son.Level || order != son.Order;
    son.ICode = std::move(code);
    son.Level = level;
    son.Order = order;
    son.valid = true;
    ++Counter;
  }
  if (d.build_gate.Due())
    Network_Progress().Show_Process_Caption2(std::to_string(Counter) + "/" + std::to_string(Max_Count()),
                                   std::to_string(Counter) + "/" + std::to_string(Max_Count()));
  return 0;
}

int C_Distr_Tree::Save_ICode() {
  O_Network_Progress& progress = Network_Progress();
  progress.Show_Process_Caption(kSave_Title, kSave_Title);
  Impl& d = *f;
  Counter = 0;
  O_Multi_Row_Update writer(session_id, "DS_DISTR_TBL", kRows_Per_Update);
  O_Progress_Gate gate(O_Progress_Gate::kNetwork_Rows);
  std::string first_waiting;
  int rc = 0;
  for (std::size_t p = 0; p < List.size() && rc == 0; ++p) {
    const C_Distr_Node& node = *List[p];
    ++Counter;
    if (gate.Due()) {
      const std::string caption =
          "Distr :" + node.Distr_Id + "  " + std::to_string(Counter) + "/" + std::to_string(Max_Count());
      progress.Show_Process_Caption2(caption, caption);
    }
    if (!node.valid || !d.changed[p]) continue;
    O_Flds keys;
    keys.Add_Text_Fld("DISTR_ID", node.Distr_Id);
    O_Flds set;
    set.Add_Text_Fld("ICODE", node.ICode);
    set.Add_Num_Fld("DISTR_ORDER", node.Order);
    set.Add_Num_Fld("DISTR_LEVEL", node.Level);
    if (writer.Waiting() == 0) first_waiting = node.Distr_Id;
    rc = writer.Add(keys, set);
  }
  if (rc == 0) rc = writer.Flush();
  if (rc != 0) {
    Result.distr_id = first_waiting;
    return rc;
  }
  Result.written = writer.Written();
  return 0;
}

void C_Distr_Tree::Write_Error_List() {
  const Impl& d = *f;
  std::vector<T_Unreachable_Line> lines;
  lines.reserve(d.listed.size());
  for (const int p : d.listed) {
    const Impl::Row& row = d.row(d.row_of_node[static_cast<std::size_t>(p)]);
    lines.push_back({p, std::string(d.id(row)), row.level, std::string(d.sponsor(row))});
  }
  Write_Unreachable_List(session_id, lines);
}

C_Distr_Node* C_Distr_Tree::Get_list_Node(const std::string& id) const {
  const int r = f->index.Count() > 0 ? f->index.Find(id) : O_Sponsor_Index::kNone;
  if (r == O_Sponsor_Index::kNone) return nullptr;
  const int p = f->node_of_row[static_cast<std::size_t>(r)];
  return p < 0 ? nullptr : List[static_cast<std::size_t>(p)].get();
}

// ---------------------------------------------------------------------------

int Rebuild_Network_ICode(const std::string& session_id, const std::string& distr_id, int distr_level,
                          T_Network_Run* run) {
  T_Network_Run local;
  T_Network_Run& out = run != nullptr ? *run : local;
  out = T_Network_Run{};
  C_Distr_Tree tree(session_id);
  tree.distr_id = distr_id;
  tree.distr_level = distr_level;
  bool loaded = false;
  const int rc = Run_In_Network_Trans(session_id, [&] {
    int status = tree.Load_root_node();
    if (status != 0) return status;
    if ((status = tree.Load()) != 0) return status;
    loaded = true;
    tree.Adjust_List();
    if ((status = tree.Build_ICode()) != 0) return status;
    return tree.Save_ICode();
  });
  if (loaded) tree.Write_Error_List();
  Network_Progress().End_Process();
  out = std::move(tree.Result);
  out.status = rc;
  if (rc != 0) out.written = 0;  // rolled back with the transaction
  return rc;
}

int Remove_Inactive_And_Rebuild(const std::string& session_id, const std::string& from_date, long double max_bp,
                                T_Network_Run* run) {
  T_Network_Run local;
  T_Network_Run& out = run != nullptr ? *run : local;
  out = T_Network_Run{};
  const int rc = Run_In_Network_Trans(session_id, [&] {
    const T_Logic removed = Remove_Inactive_Distrs(session_id, from_date, max_bp);
    // The removal goes on past a failing statement, which marks the session.
    if (const int failed = Get_Session_Error_No(session_id); failed != 0) return failed;
    if (removed != kLogicTrue) return 0;
    return Rebuild_Network_ICode(session_id, "", 0, &out);
  });
  out.status = rc;
  if (rc != 0) out.written = 0;
  return rc;
}

void Show_Rebuild_Box(T_Language language, const T_Network_Run& run) {
  const std::string text = run.status == 0
                               ? "save Successuflly -- Number of recoed saved = " + std::to_string(run.written)
                               : std::string("Error in saving data");
  Show_Message(language, text, text);
}

}  // namespace vdo
