// The correction run of the network's tree columns.
#include "distribution/network/icode_correct.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <utility>

#include "core/codec.h"
#include "core/date_text.h"
#include "core/field_list.h"
#include "core/session_info.h"
#include "core/sql_text.h"
#include "core/text.h"
#include "data/query.h"
#include "data/statements.h"
#include "distribution/core/id_slots.h"
#include "distribution/network/batch_insert.h"
#include "distribution/network/icode.h"
#include "distribution/network/network_progress.h"
#include "distribution/network/son_orders.h"
#include "distribution/network/sponsor_index.h"
#include "distribution/network/tree_rows.h"

namespace vdo {
namespace {

// A son list up to this size is kept sorted by insertion; a longer one is
// appended to and sorted once (a sponsor with tens of thousands of sons).
constexpr int kSorted_Insert_Limit = 32;
constexpr int kTemp_Rows_Per_Insert = 200;

// Appends the number, a non-negative one padded with "0" to `width` digits.
void append_padded(std::string& out, long long n, std::size_t width) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  const std::size_t size = static_cast<std::size_t>(end - digits);
  if (n >= 0 && size < width) out.append(width - size, '0');
  out.append(digits, size);
}

std::string icode_key(const C_Node& node) { return node.icode(); }

void show_caption(const char* arabic_utf8, const char* english) {
  Network_Progress().Show_Process_Caption(Utf8_To_Cp1256(arabic_utf8), english);
}

// The running count on the second line, a few times a second.
void count_running(O_Progress_Gate& gate) {
  T_ICode_Correct_Counters& counters = ICode_Correct_Counters();
  ++counters.running;
  if (gate.Due()) {
    const std::string text = std::to_string(counters.running);
    Network_Progress().Show_Process_Caption2(text, text);
  }
}

}  // namespace

// ---- C_node_list

C_node_list::~C_node_list() { free_data(); }

void C_node_list::add(std::unique_ptr<C_Node> node) {
  if (!node) return;
  std::string key = node->Distr_Id;
  f_items.push_back({std::move(key), node.release()});
  f_unsorted = true;
}

void C_node_list::sort_list() {
  const auto before = [](const T_Entry& a, const T_Entry& b) {
    if (a.key != b.key) return a.key < b.key;
    return a.node->Distr_Id < b.node->Distr_Id;
  };
  // The network is read in id order: its list is most often sorted already.
  if (!std::is_sorted(f_items.begin(), f_items.end(), before))
    std::stable_sort(f_items.begin(), f_items.end(), before);
  f_unsorted = false;
}

void C_node_list::rekey_and_sort(std::string (*key_of)(const C_Node&)) {
  for (T_Entry& entry : f_items) entry.key = key_of(*entry.node);
  sort_list();
}

void C_node_list::sort_list_by_icode() { rekey_and_sort(icode_key); }

C_Node* C_node_list::get_distr_node(const std::string& distr_id) const {
  const auto it = std::lower_bound(f_items.begin(), f_items.end(), distr_id,
                                   [](const T_Entry& entry, const std::string& id) { return entry.key < id; });
  return it != f_items.end() && it->key == distr_id ? it->node : nullptr;
}

void C_node_list::free_data() {
  if (f_owner)
    for (auto it = f_items.rbegin(); it != f_items.rend(); ++it) delete it->node;
  f_items.clear();
  f_unsorted = false;
}

// ---- C_Node

void C_Node::add_son(C_Node* son) {
  son->Sponsor = this;
  C_node_list::T_Entry entry{son->list_order_text(), son};
  std::vector<C_node_list::T_Entry>& items = Sons.f_items;
  if (Sons.f_unsorted || Sons.count() >= kSorted_Insert_Limit) {
    items.push_back(std::move(entry));
    Sons.f_unsorted = true;
    return;
  }
  // After the equal keys: brothers sharing a key stay in the order linked.
  const auto at = std::upper_bound(items.begin(), items.end(), entry,
                                   [](const C_node_list::T_Entry& a, const C_node_list::T_Entry& b) {
                                     if (a.key != b.key) return a.key < b.key;
                                     return a.node->Distr_Id < b.node->Distr_Id;
                                   });
  items.insert(at, std::move(entry));
}

std::string C_Node::list_order_text() const {
  std::string text;
  text.reserve(9);
  text.append(center_part());
  text.push_back('-');
  append_padded(text, Order, 6);
  return text;
}

void C_Node::adjust_sons_order() {
  max_sons_order = 0;
  const int count = Sons.count();
  if (count == 0) return;
  // Called for every sponsor of the network: the work list is kept
  // between calls.
  thread_local std::vector<T_Son_Order> orders;
  orders.clear();
  for (int i = 0; i < count; ++i) {
    const C_Node& son = *Sons.get_item(i);
    orders.push_back({son.Distr_Id, son.old_Order, Son_Center_Key_Of_Part(son.center_part())});
  }
  Assign_Son_Orders(orders);
  bool renumbered = false;
  for (int i = 0; i < count; ++i) {
    C_Node& son = *Sons.get_item(i);
    renumbered = renumbered || son.Order != orders[static_cast<std::size_t>(i)].order;
    son.Order = orders[static_cast<std::size_t>(i)].order;
    if (son.wrong_order) sons_order_list.push_back(son.Order);
    max_sons_order = std::max(max_sons_order, son.Order);
  }
  // The keys hold the orders: unchanged orders leave them, and their sort.
  if (renumbered) {
    for (C_node_list::T_Entry& entry : Sons.f_items) entry.key = entry.node->list_order_text();
    Sons.sort_list();
  }
  sons_order_list.clear();
}

T_ICode_Correct_Counters& ICode_Correct_Counters() {
  static T_ICode_Correct_Counters counters;
  return counters;
}

// ---- Analysis

int Load_Correction_List(const std::string& session_id, C_node_list& list, T_Network_Run* run) {
  T_ICode_Correct_Counters& counters = ICode_Correct_Counters();
  counters = T_ICode_Correct_Counters{};
  list.free_data();
  show_caption("تحميل البيانات", "Loading Data");
  // Read in id order: every later phase sorts the list by id (ties by id
  // too), so no other order matters, and a server sorting the whole table
  // by its wide code column spilled to disk (ten seconds for 200,000).
  O_Progress_Gate gate(O_Progress_Gate::kNetwork_Rows);
  O_Center_Parts centers;
  const int rc = Read_Tree_Rows(session_id, {}, {}, [&](const T_Tree_Row& row) {
    auto node = std::make_unique<C_Node>();
    node->Distr_Id = row.id;
    node->Sponsor_Id = Trim_View(row.sponsor);
    node->Order = node->old_Order = row.order;
    node->Level = node->old_Level = row.level;
    node->old_ICode = row.icode;
    node->Center_Part = centers.Of(row.center);
    list.add(std::move(node));
    count_running(gate);
  });
  if (run != nullptr) run->loaded = list.count();
  return rc;
}

void Build_Correction_Tree(const std::string& session_id, C_node_list& list, T_Network_Run* run) {
  T_ICode_Correct_Counters& counters = ICode_Correct_Counters();
  counters.running = 0;
  show_caption("بناء شجرة الأعضاء", "Building distr tree");
  list.sort_list();
  const int n = list.count();

  // Cycles and orphans as the rebuild finds them, over the same links in
  // the same (id) order: each cycle cut at its first member.
  O_Sponsor_Index index;
  index.Build(
      n, [&list](int r) { return std::string_view(list.get_item(r)->Distr_Id); },
      [&list](int r) { return std::string_view(list.get_item(r)->Sponsor_Id); }, false);
  std::vector<bool> cut(static_cast<std::size_t>(n), false), listed(static_cast<std::size_t>(n), false);
  std::vector<bool> duplicate(static_cast<std::size_t>(n), false);
  for (const int r : index.Duplicates()) duplicate[static_cast<std::size_t>(r)] = true;
  for (const int r : index.Orphans()) listed[static_cast<std::size_t>(r)] = true;
  for (const O_Sponsor_Index::T_Cycle& cycle : index.Cycles()) {
    std::vector<std::string> ids;
    for (const int m : cycle.members) {
      listed[static_cast<std::size_t>(m)] = true;
      ids.push_back(list.get_item(m)->Distr_Id);
    }
    for (const int b : cycle.below) listed[static_cast<std::size_t>(b)] = true;
    Write_Cycle_Error(session_id, ids);
    cut[static_cast<std::size_t>(cycle.members.front())] = true;
  }

  // Each son list sized once for the sons the links give it.
  for (int r = 0; r < n; ++r) list.get_item(r)->Sons.reserve(static_cast<int>(index.Sons(r).size()));
  O_Progress_Gate gate(O_Progress_Gate::kNetwork_Rows);
  for (int r = 0; r < n; ++r) {
    C_Node* node = list.get_item(r);
    // The first distributor of the sponsor id, as a search of the list by id
    // finds it: the index's link, read again only for a repeated id (which
    // the index leaves out of its tree).
    if (cut[static_cast<std::size_t>(r)] || Is_Null_Value(node->Sponsor_Id)) {
      count_running(gate);
      continue;
    }
    int s = index.Sponsor(r);
    if (s == O_Sponsor_Index::kNone && duplicate[static_cast<std::size_t>(r)]) s = index.Find(node->Sponsor_Id);
    if (s != O_Sponsor_Index::kNone && s != r) list.get_item(s)->add_son(node);
    count_running(gate);
  }
  // Long son lists sorted once; then the brothers that repeat an earlier
  // one's centre and order, or hold an order no block takes, are marked.
  for (int r = 0; r < n; ++r) {
    C_node_list& sons = list.get_item(r)->Sons;
    if (sons.unsorted()) sons.sort_list();
    for (int i = 0; i < sons.count(); ++i) {
      C_Node& son = *sons.get_item(i);
      son.wrong_order = son.old_Order < 1 || son.old_Order > kMax_ICode_Order ||
                        (i > 0 && sons.get_key(i) == sons.get_key(i - 1));
    }
  }

  std::vector<T_Unreachable_Line> lines;
  for (int r = 0; r < n; ++r)
    if (listed[static_cast<std::size_t>(r)]) {
      const C_Node& node = *list.get_item(r);
      lines.push_back({r, node.Distr_Id, node.old_Level, node.Sponsor_Id});
      if (run != nullptr) run->unreachable.push_back(node.Distr_Id);
    }
  if (!lines.empty()) Write_Unreachable_List(session_id, lines);
}

void Mark_Duplicate_ICodes(C_node_list& list) {
  T_ICode_Correct_Counters& counters = ICode_Correct_Counters();
  show_caption("مراجعة تكرار الرقم الداخلي", "Check diplicate icode");
  // The codes in a table of positions (no copy of a code, the list's order
  // kept): the first position of each code stands for its group, which
  // keeps its first holder by (id, position).
  const int n = list.count();
  const auto code_of = [&list](int i) { return std::string_view(list.get_item(i)->old_ICode); };
  const auto before = [&list](int a, int b) {
    const int c = list.get_item(a)->Distr_Id.compare(list.get_item(b)->Distr_Id);
    return c != 0 ? c < 0 : a < b;
  };
  O_Id_Slots codes;
  codes.Reset(static_cast<std::size_t>(n));
  std::vector<int> holder(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    holder[static_cast<std::size_t>(i)] = i;
    if (codes.Insert(i, code_of)) continue;
    int& first = holder[static_cast<std::size_t>(codes.Find(code_of(i), code_of))];
    if (before(i, first)) first = i;
  }
  for (int i = 0; i < n; ++i)
    if (holder[static_cast<std::size_t>(codes.Find(code_of(i), code_of))] != i) {
      list.get_item(i)->wrong_duplicate_icode = true;
      ++counters.wrong_duplicate;
    }
}

namespace {

// The code of the block over `base`, in a text kept between calls (one
// per distributor of the network would otherwise be made).
const std::string& made_code(std::string_view base, int order, std::string_view center_part) {
  thread_local std::string code;
  code.assign(base);
  Append_ICode_Block(code, order, center_part);
  return code;
}

// The node's new code, held apart only when it differs from the stored one.
void set_code(C_Node& node, const std::string& code) {
  if (code == node.old_ICode) node.New_ICode.clear();
  else node.New_ICode = code;
}

// One node's own correction, its sponsor corrected already (a top has its
// place from `Correct_All_ICodes`), and its sons' orders.
int correct_one(C_Node& node, T_Network_Run* run) {
  T_ICode_Correct_Counters& counters = ICode_Correct_Counters();
  node.adjust_sons_order();
  if (const C_Node* sponsor = node.Sponsor; sponsor != nullptr) {
    if (!node.wrong_duplicate_icode && !node.old_ICode.starts_with(sponsor->icode())) {
      node.wrong_icode = true;
      ++counters.wrong_father_icode;
    }
    const std::string& code = made_code(sponsor->icode(), node.Order, node.center_part());
    if (const int refused = Check_New_ICode(node.Order, code); refused != 0) {
      if (run != nullptr) run->distr_id = sponsor->Distr_Id;
      return refused;
    }
    node.Level = sponsor->Level + 1;
    set_code(node, code);
  }
  bool needs = node.wrong_icode || node.wrong_duplicate_icode;
  if (node.order_changed()) ++counters.wrong_order;
  if (node.level_changed()) {
    ++counters.wrong_level;
    needs = true;
  }
  if (node.icode_changed()) {
    ++counters.wrong_icode;
    needs = true;
  }
  if (needs) ++counters.wrong;
  return 0;
}

}  // namespace

int Correct_Node(C_Node* node, T_Network_Run* run) {
  O_Progress_Gate gate(O_Progress_Gate::kNetwork_Rows);
  std::vector<C_Node*> stack = {node};
  while (!stack.empty()) {
    C_Node* next = stack.back();
    stack.pop_back();
    if (next->is_processed) continue;
    next->is_processed = true;
    if (const int rc = correct_one(*next, run); rc != 0) return rc;
    count_running(gate);
    for (int i = next->Sons.count() - 1; i >= 0; --i) stack.push_back(next->Sons.get_item(i));
  }
  return 0;
}

int Correct_All_ICodes(C_node_list& list, T_Network_Run* run) {
  ICode_Correct_Counters().running = 0;
  show_caption("تصحيح الرقم الداخلي", "Correcting ICode  ");
  // The tops: roots, orphans and cut cycle members, numbered as the sons of
  // one invisible sponsor, level 1, a code of their own block.
  std::vector<C_Node*> tops;
  for (int i = 0; i < list.count(); ++i)
    if (list.get_item(i)->Sponsor == nullptr) tops.push_back(list.get_item(i));
  std::vector<T_Son_Order> orders;
  orders.reserve(tops.size());
  for (const C_Node* top : tops)
    orders.push_back({top->Distr_Id, top->old_Order, Son_Center_Key_Of_Part(top->center_part())});
  Assign_Son_Orders(orders);
  for (std::size_t i = 0; i < tops.size(); ++i) {
    C_Node& top = *tops[i];
    const std::string& code = made_code("", orders[i].order, top.center_part());
    if (const int refused = Check_New_ICode(orders[i].order, code); refused != 0) {
      if (run != nullptr) run->distr_id = top.Distr_Id;
      return refused;
    }
    top.wrong_order = orders[i].order != top.old_Order;
    top.Order = orders[i].order;
    top.Level = 1;
    set_code(top, code);
  }
  // In the list's (id) order, each node not yet reached: from its highest
  // ancestor not yet corrected (a top, the links being a forest once cycles
  // are cut). Every node's result depends on its sponsor's alone, so the
  // order of the starts changes nothing; the list keeps its sort by id.
  for (int i = 0; i < list.count(); ++i) {
    C_Node* node = list.get_item(i);
    if (node->is_processed) continue;
    C_Node* from = node;
    for (int steps = 0; from->Sponsor != nullptr && !from->Sponsor->is_processed && steps < list.count(); ++steps)
      from = from->Sponsor;
    if (const int rc = Correct_Node(from, run); rc != 0) return rc;
  }
  return 0;
}

int Analyse_ICode_Corrections(const std::string& session_id, C_node_list& list, T_Network_Run* run) {
  if (run != nullptr) *run = T_Network_Run{};
  if (const int rc = Load_Correction_List(session_id, list, run); rc != 0) return rc;
  Build_Correction_Tree(session_id, list, run);
  Mark_Duplicate_ICodes(list);
  return Correct_All_ICodes(list, run);
}

// ---- Saving

int Save_Corrections_To_Temp(const std::string& session_id, C_node_list& list) {
  return Run_In_Network_Trans(session_id, [&] {
    show_caption("حفظ البيانات", "Saving Data");
    T_ICode_Correct_Counters& counters = ICode_Correct_Counters();
    counters.saved = 0;
    int rc = Delete_Table_Where(session_id, "DS_DISTR_TEMP_TBL", "DISTR_ID=DISTR_ID");
    if (rc != 0) return rc;
    O_Batch_Insert rows(session_id, "SA", "DS_DISTR_TEMP_TBL", kTemp_Rows_Per_Insert, true);
    O_Progress_Gate gate(O_Progress_Gate::kNetwork_Rows);
    for (int i = 0; i < list.count() && rc == 0; ++i) {
      const C_Node& node = *list.get_item(i);
      if (!node.icode_changed() && !node.level_changed() && !node.order_changed()) continue;
      ++counters.saved;
      O_Flds rec;
      rec.Add_Text_Fld("DISTR_ID", node.Distr_Id);
      rec.Add_Text_Fld("ICODE", node.icode());
      rec.Add_Num_Fld("DISTR_LEVEL", node.Level);
      rec.Add_Num_Fld("DISTR_ORDER", node.Order);
      rc = rows.Add(rec);
      if (gate.Due()) {
        const std::string text = std::to_string(counters.saved);
        Network_Progress().Show_Process_Caption2(text, text);
      }
    }
    return rc != 0 ? rc : rows.Flush();
  });
}

int Apply_Corrections(const std::string& session_id) {
  return Run_In_Network_Trans(session_id, [&] {
    // The audit columns with the values the statement builders give them.
    O_Flds audit;
    audit.Add_Text_Fld("LAST_DATE", Today_Gregorian_Text());
    audit.Add_Text_Fld("LAST_USER", Get_Session_User_Id(session_id));
    audit.Add_Logic_Fld("SENT", kLogicFalse);
    const Sql_Lines audit_values = Flds2Update_Set_Lines(statement_driver(session_id), audit);
    O_Query query;
    query.SQL() = {"update a ",
                   "set a.ICODE=B.ICODE",
                   "  ,a.DISTR_LEVEL = b.DISTR_LEVEL",
                   "  ,a.DISTR_ORDER = b.DISTR_ORDER",
                   "  ,a.LAST_DATE = :LAST_DATE",
                   "  ,a.LAST_USER = :LAST_USER",
                   "  ,a.SENT = :SENT",
                   "from &DS_DISTR_TBL a",
                   ",&DS_DISTR_TEMP_TBL b",
                   "where a.distr_id = b.distr_id"};
    const char* names[] = {"LAST_DATE", "LAST_USER", "SENT"};
    for (std::size_t i = 0; i < audit_values.params.size() && i < 3; ++i)
      query.Params().Set_Text(names[i], audit_values.params[i].value);
    return query.Exec_Query(session_id);
  });
}

int Save_ICode_Corrections(const std::string& session_id, C_node_list& list, T_Network_Run* run) {
  const int rc = Run_In_Network_Trans(session_id, [&] {
    const int saved = Save_Corrections_To_Temp(session_id, list);
    return saved != 0 ? saved : Apply_Corrections(session_id);
  });
  if (run != nullptr) {
    run->status = rc;
    run->written = rc == 0 ? ICode_Correct_Counters().saved : 0;
  }
  return rc;
}

int Correct_Network_ICodes(const std::string& session_id, C_node_list& list, T_Network_Run* run) {
  T_Network_Run local;
  T_Network_Run& out = run != nullptr ? *run : local;
  const int rc = Run_In_Network_Trans(session_id, [&] {
    const int analysed = Analyse_ICode_Corrections(session_id, list, &out);
    return analysed != 0 ? analysed : Save_ICode_Corrections(session_id, list, &out);
  });
  Network_Progress().End_Process();
  out.status = rc;
  if (rc != 0) out.written = 0;
  return rc;
}

}  // namespace vdo
