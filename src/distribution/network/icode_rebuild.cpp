// The network rebuilt from its sponsor links.
#include "distribution/network/icode_rebuild.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "core/field_list.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/multi_row_update.h"
#include "data/query.h"
#include "distribution/core/present_blocks.h"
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
// sponsor index over them, and the sons of each node of `List`.
//
// The load keeps what it reads in as little fresh memory as it can, made
// present ahead (present_blocks.h): a network's rows are hundreds of
// thousands, and memory first written costs more than reading them.
struct C_Distr_Tree::Impl {
  // A loaded row. Its texts (id, sponsor trimmed, stored code) lie one after
  // the other in the arena.
  struct Row {
    const char* at = nullptr;
    std::uint32_t id_size = 0, sponsor_size = 0, icode_size = 0;
    std::array<char, 2> center{'0', '0'};  // the centre's two code characters
    std::uint16_t center_key = 0;          // their son-order key
    int level = 0, order = 0;              // as stored
  };
  // Every distributor, in id order, in chunks of the arena: growing copies
  // nothing.
  static constexpr int kChunk_Bits = 14;
  static constexpr int kChunk_Mask = (1 << kChunk_Bits) - 1;
  O_Present_Arena arena;  // the rows and their texts
  std::vector<Row*> row_chunks;
  int row_count = 0;
  Row& add_row() {
    if ((row_count & kChunk_Mask) == 0)
      row_chunks.push_back(static_cast<Row*>(arena.Take(sizeof(Row) << kChunk_Bits, alignof(Row))));
    Row* row = new (row_chunks.back() + (row_count & kChunk_Mask)) Row;
    ++row_count;
    return *row;
  }
  const Row& row(int r) const {
    return row_chunks[static_cast<std::size_t>(r >> kChunk_Bits)][static_cast<std::size_t>(r & kChunk_Mask)];
  }
  std::string_view id(const Row& row) const { return {row.at, row.id_size}; }
  std::string_view sponsor(const Row& row) const { return {row.at + row.id_size, row.sponsor_size}; }
  std::string_view icode(const Row& row) const { return {row.at + row.id_size + row.sponsor_size, row.icode_size}; }
  std::string_view center(const Row& row) const { return {row.center.data(), row.center.size()}; }

  O_Center_Parts centers;

  std::vector<bool> cut;  // rows whose sponsor link is cut (a cycle's first member)
  O_Sponsor_Index index;
  std::vector<int> node_of_row;      // position in List; -1 outside the work
  std::vector<int> son_start, sons;  // sons of node p: sons[son_start[p] .. son_start[p + 1])
  std::vector<int> tops;             // positions of the tops to number (not a kept start)
  std::vector<int> listed;           // positions for the error list, in List order
  std::vector<T_Son_Order> son_orders;  // one sponsor's sons at a time
  int start = -1;  // the start distributor's row
  // While building: the code of the node at `path_of`, whose first
  // characters are its sponsors' codes.
  std::string path;
  int path_of = -1;
  std::vector<int> chain;  // a node's sponsors up to its top, while its code is written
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
    Impl::Row& kept = d.add_row();
    const std::string_view sponsor = Trim_View(row.sponsor);
    char* at = static_cast<char*>(d.arena.Take(row.id.size() + sponsor.size() + row.icode.size(), 1));
    kept.at = at;
    kept.id_size = static_cast<std::uint32_t>(row.id.size());
    kept.sponsor_size = static_cast<std::uint32_t>(sponsor.size());
    kept.icode_size = static_cast<std::uint32_t>(row.icode.size());
    at = std::copy(row.id.begin(), row.id.end(), at);
    at = std::copy(sponsor.begin(), sponsor.end(), at);
    std::copy(row.icode.begin(), row.icode.end(), at);
    kept.center = d.centers.Of(row.center);
    kept.center_key = static_cast<std::uint16_t>(Son_Center_Key_Of_Part(d.center(kept)));
    kept.level = row.level;
    kept.order = row.order;
    if (gate.Due()) progress.Show_Process_Caption2(std::to_string(Counter + 1), std::to_string(Counter + 1));
    ++Counter;
  });
  if (rc != 0) return rc;

  const int n = d.row_count;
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

  // The work: everyone but the repeats of an id, or the start's down-line
  // by the links; in id order.
  d.node_of_row.assign(static_cast<std::size_t>(n), -1);
  if (whole) {
    List.reserve(static_cast<std::size_t>(n) - d.index.Duplicates().size());
    for (const int r : d.index.Duplicates()) d.node_of_row[static_cast<std::size_t>(r)] = -2;
    for (int r = 0; r < n; ++r)
      if (d.node_of_row[static_cast<std::size_t>(r)] == -1) List.emplace_back().row = r;
  } else {
    std::vector<int> work = {d.start};
    d.node_of_row[static_cast<std::size_t>(d.start)] = 0;
    for (std::size_t i = 0; i < work.size(); ++i)
      for (const int son : d.index.Sons(work[i]))
        if (d.node_of_row[static_cast<std::size_t>(son)] == -1) {
          d.node_of_row[static_cast<std::size_t>(son)] = 0;
          work.push_back(son);
        }
    std::sort(work.begin(), work.end());
    List.reserve(work.size());
    for (const int r : work) List.emplace_back().row = r;
  }
  std::fill(d.node_of_row.begin(), d.node_of_row.end(), -1);
  for (std::size_t p = 0; p < List.size(); ++p) {
    T_Distr_Tree_Node& node = List[p];
    const Impl::Row& row = d.row(node.row);
    node.Level = row.level;
    node.Order = row.order;
    d.node_of_row[static_cast<std::size_t>(node.row)] = static_cast<int>(p);
    if (listed[static_cast<std::size_t>(node.row)]) {
      d.listed.push_back(static_cast<int>(p));
      Result.unreachable.emplace_back(d.id(row));
    }
  }
  Result.loaded = static_cast<long long>(List.size());
  return 0;
}

void C_Distr_Tree::Adjust_List() {
  Impl& d = *f;
  const int count = static_cast<int>(List.size());
  d.son_start.assign(static_cast<std::size_t>(count) + 1, 0);
  d.sons.reserve(static_cast<std::size_t>(count));
  for (int p = 0; p < count; ++p) {
    for (const int son : d.index.Sons(List[static_cast<std::size_t>(p)].row))
      if (son != d.start && d.node_of_row[static_cast<std::size_t>(son)] >= 0) {
        d.sons.push_back(d.node_of_row[static_cast<std::size_t>(son)]);
        List[static_cast<std::size_t>(d.sons.back())].Sponsor = p;
      }
    d.son_start[static_cast<std::size_t>(p) + 1] = static_cast<int>(d.sons.size());
  }
  if (d.start >= 0) {
    // The start keeps its stored code, level and order.
    const int p = d.node_of_row[static_cast<std::size_t>(d.start)];
    List[static_cast<std::size_t>(p)].valid = true;
    Root_list.push_back(p);
    return;
  }
  // The tops: roots, orphans and cut members, in id order.
  for (int p = 0; p < count; ++p) {
    const int r = List[static_cast<std::size_t>(p)].row;
    if (d.index.Sponsor(r) != O_Sponsor_Index::kNone) continue;
    d.tops.push_back(p);
    Root_list.push_back(p);
    if (!Is_Null_Value(d.sponsor(d.row(r)))) missed_List.push_back(p);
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
    const T_Distr_Tree_Node& node = List[static_cast<std::size_t>(p)];
    tops.push_back({d.id(d.row(node.row)), node.Order, d.row(node.row).center_key});
  }
  Assign_Son_Orders(tops);
  std::string& code = d.path;
  for (std::size_t i = 0; i < tops.size(); ++i) {
    T_Distr_Tree_Node& node = List[static_cast<std::size_t>(d.tops[i])];
    const Impl::Row& row = d.row(node.row);
    const int order = tops[i].order;
    code.clear();
    Append_ICode_Block(code, order, d.center(row));
    if (const int refused = Check_New_ICode(order, code); refused != 0) {
      Result.distr_id = std::string(d.id(row));
      return refused;
    }
    node.changed = code != d.icode(row) || node.Level != 1 || node.Order != order;
    node.Level = 1;
    node.Order = order;
    node.valid = true;
  }
  // Sponsors before sons, without recursion; each entry with the length of
  // its sponsor's code, which stays at the start of the path meanwhile.
  std::vector<std::pair<int, std::size_t>> stack;
  if (d.start >= 0)
    stack.emplace_back(d.node_of_row[static_cast<std::size_t>(d.start)], 0);
  else
    for (auto top = d.tops.rbegin(); top != d.tops.rend(); ++top) stack.emplace_back(*top, 0);
  while (!stack.empty()) {
    const auto [p, prefix] = stack.back();
    stack.pop_back();
    const T_Distr_Tree_Node& node = List[static_cast<std::size_t>(p)];
    const Impl::Row& row = d.row(node.row);
    if (node.row == d.start) {
      code.assign(d.icode(row));
    } else {
      code.resize(prefix);
      Append_ICode_Block(code, node.Order, d.center(row));
    }
    d.path_of = p;
    if (const int refused = Build_ICode_Node(p); refused != 0) return refused;
    for (int s = d.son_start[static_cast<std::size_t>(p) + 1] - 1; s >= d.son_start[static_cast<std::size_t>(p)]; --s)
      stack.emplace_back(d.sons[static_cast<std::size_t>(s)], code.size());
  }
  return 0;
}

int C_Distr_Tree::Build_ICode_Node(int position) {
  Impl& d = *f;
  const int first = d.son_start[static_cast<std::size_t>(position)];
  const int last = d.son_start[static_cast<std::size_t>(position) + 1];
  if (first == last) return 0;
  std::vector<T_Son_Order>& sons = d.son_orders;
  sons.clear();
  for (int s = first; s < last; ++s) {
    const T_Distr_Tree_Node& son = List[static_cast<std::size_t>(d.sons[static_cast<std::size_t>(s)])];
    sons.push_back({d.id(d.row(son.row)), son.Order, d.row(son.row).center_key});
  }
  Assign_Son_Orders(sons);
  std::string& code = d.path;
  if (d.path_of != position) {
    code = ICode(position);
    d.path_of = position;
  }
  const std::size_t prefix = code.size();
  const T_Distr_Tree_Node& sponsor = List[static_cast<std::size_t>(position)];
  for (int s = first; s < last; ++s) {
    T_Distr_Tree_Node& son = List[static_cast<std::size_t>(d.sons[static_cast<std::size_t>(s)])];
    const Impl::Row& row = d.row(son.row);
    const int order = sons[static_cast<std::size_t>(s - first)].order;
    code.resize(prefix);
    Append_ICode_Block(code, order, d.center(row));
    if (const int refused = Check_New_ICode(order, code); refused != 0) {
      code.resize(prefix);
      Result.distr_id = std::string(d.id(d.row(sponsor.row)));
      return refused;
    }
    const int level = sponsor.Level + 1;
    son.changed = code != d.icode(row) || level != son.Level || order != son.Order;
    son.Level = level;
    son.Order = order;
    son.valid = true;
    ++Counter;
  }
  code.resize(prefix);
  if (d.build_gate.Due())
    Network_Progress().Show_Process_Caption2(std::to_string(Counter) + "/" + std::to_string(Max_Count()),
                                             std::to_string(Counter) + "/" + std::to_string(Max_Count()));
  return 0;
}

int C_Distr_Tree::Save_ICode() {
  O_Network_Progress& progress = Network_Progress();
  progress.Show_Process_Caption(kSave_Title, kSave_Title);
  const Impl& d = *f;
  Counter = 0;
  O_Multi_Row_Update writer(session_id, "DS_DISTR_TBL", kRows_Per_Update);
  O_Progress_Gate gate(O_Progress_Gate::kNetwork_Rows);
  std::string first_waiting;
  int rc = 0;
  for (std::size_t p = 0; p < List.size() && rc == 0; ++p) {
    const T_Distr_Tree_Node& node = List[p];
    const std::string_view id = d.id(d.row(node.row));
    ++Counter;
    if (gate.Due()) {
      const std::string caption =
          "Distr :" + std::string(id) + "  " + std::to_string(Counter) + "/" + std::to_string(Max_Count());
      progress.Show_Process_Caption2(caption, caption);
    }
    if (!node.valid || !node.changed) continue;
    O_Flds keys;
    keys.Add_Text_Fld("DISTR_ID", std::string(id));
    O_Flds set;
    set.Add_Text_Fld("ICODE", ICode(static_cast<int>(p)));
    set.Add_Num_Fld("DISTR_ORDER", node.Order);
    set.Add_Num_Fld("DISTR_LEVEL", node.Level);
    if (writer.Waiting() == 0) first_waiting = id;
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
    const Impl::Row& row = d.row(List[static_cast<std::size_t>(p)].row);
    lines.push_back({p, std::string(d.id(row)), row.level, std::string(d.sponsor(row))});
  }
  Write_Unreachable_List(session_id, lines);
}

int C_Distr_Tree::Get_list_Node(const std::string& id) const {
  const int r = f->index.Count() > 0 ? f->index.Find(id) : O_Sponsor_Index::kNone;
  return r == O_Sponsor_Index::kNone ? -1 : f->node_of_row[static_cast<std::size_t>(r)];
}

std::string_view C_Distr_Tree::Distr_Id(int position) const {
  return f->id(f->row(List[static_cast<std::size_t>(position)].row));
}

std::string C_Distr_Tree::ICode(int position) const {
  Impl& d = *f;
  if (!List[static_cast<std::size_t>(position)].valid) return {};
  // The sponsors up to the top or the kept start, then their blocks down.
  d.chain.clear();
  for (int p = position; p >= 0; p = List[static_cast<std::size_t>(p)].Sponsor) d.chain.push_back(p);
  std::string code;
  for (auto p = d.chain.rbegin(); p != d.chain.rend(); ++p) {
    const T_Distr_Tree_Node& node = List[static_cast<std::size_t>(*p)];
    if (node.row == d.start)
      code.assign(d.icode(d.row(node.row)));
    else
      Append_ICode_Block(code, node.Order, d.center(d.row(node.row)));
  }
  return code;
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
