// The correction run: the tree columns of every distributor (ICODE,
// DISTR_LEVEL, DISTR_ORDER, distribution/network/icode.h) checked against
// the sponsor links and mended, keeping every order that is still valid.
//
// Analysis, in memory (nothing on disk changes):
//   Load_Correction_List    every distributor, a `C_Node` each, stored
//                           values kept as old_*;
//   Build_Correction_Tree   the list sorted by id, each node linked under
//                           its sponsor (the id table of the sponsor
//                           index, sponsor_index.h); sponsor cycles cut
//                           at their first member by id, orphans and cut
//                           members left as tops, both listed in the error
//                           log as the rebuild lists them (icode_rebuild.h);
//                           brothers whose centre characters and order
//                           repeat an earlier-linked brother's, or whose
//                           order lies outside 1..kMax_ICode_Order, marked
//                           `wrong_order`;
//   Mark_Duplicate_ICodes   of each group of equal stored codes, all but the
//                           first by id marked `wrong_duplicate_icode` (the
//                           list's order kept);
//   Correct_All_ICodes      the tops numbered as the sons of one invisible
//                           sponsor, then every node below its sponsor (an
//                           explicit stack): its sons' orders by the one rule
//                           of son_orders.h, its level the sponsor's + 1,
//                           its code over the sponsor's new code.
// So the codes, levels and orders are the ones the whole rebuild gives: a
// corrected network is one the rebuild leaves unchanged.
// Saving:
//   Save_Corrections_To_Temp  the work table DS_DISTR_TEMP_TBL emptied, then
//                             one row per changed distributor;
//   Apply_Corrections         one set-based update of DS_DISTR_TBL from the
//                             work table, with the audit columns the
//                             statement builders set (LAST_DATE, LAST_USER,
//                             SENT).
// Each runs in the caller's transaction, or its own when the caller holds
// none; `Save_ICode_Corrections` runs both in one, so the work table and
// the distributors change together or not at all.
//
// Counters (`ICode_Correct_Counters`) are one record of the process,
// cleared when a run loads; the correction screen shows them.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "distribution/network/network_run.h"

namespace vdo {

class C_Node;

// (key, node) pairs; equal keys allowed. Keys compare as bytes, as the
// database's collation and the rebuild compare ids; equal keys keep the
// order of the distributor ids, then of insertion. The main list of a run
// owns its nodes; a `Sons` list refers to nodes the main list owns.
class C_node_list {
 public:
  explicit C_node_list(bool owner = false) : f_owner(owner) {}
  C_node_list(const C_node_list&) = delete;
  C_node_list& operator=(const C_node_list&) = delete;
  ~C_node_list();

  int count() const { return static_cast<int>(f_items.size()); }
  // Makes room for `count` entries in all.
  void reserve(int count) { f_items.reserve(static_cast<std::size_t>(count)); }
  // The main list: takes the node, keyed by its id.
  void add(std::unique_ptr<C_Node> node);
  // Sorts by the keys the entries hold.
  void sort_list();
  // Re-keys every entry by its node's current code and sorts.
  void sort_list_by_icode();
  C_Node* get_item(int index) const { return f_items[static_cast<std::size_t>(index)].node; }
  const std::string& get_key(int index) const { return f_items[static_cast<std::size_t>(index)].key; }
  // Whether entries were appended past their sorted place since the last sort.
  bool unsorted() const { return f_unsorted; }
  // On a list sorted by id: the first node of the id; null.
  C_Node* get_distr_node(const std::string& distr_id) const;
  // Frees the owned nodes (last first) and empties the list.
  void free_data();

 private:
  friend class C_Node;
  struct T_Entry {
    std::string key;
    C_Node* node;
  };
  void rekey_and_sort(std::string (*key_of)(const C_Node&));
  bool f_owner;
  bool f_unsorted = false;  // a son list appended past the insertion size
  std::vector<T_Entry> f_items;
};

class C_Node {
 public:
  C_Node() = default;
  C_Node(const C_Node&) = delete;
  C_Node& operator=(const C_Node&) = delete;

  std::string Distr_Id, Sponsor_Id;
  // The corrected code where it differs from the stored `old_ICode`,
  // else empty (a network mostly sound keeps one code text per node).
  std::string New_ICode;
  int Level = -1, Order = -1;
  // The orders handed to the sons marked `wrong_order`, alive only while
  // `adjust_sons_order` runs.
  std::vector<int> sons_order_list;
  int max_sons_order = 0;  // the highest order among the sons after adjusting
  std::string old_ICode;
  int old_Level = -1, old_Order = -1;
  // The service centre's two code characters (`ICode_Center_Part`), set
  // when the node is loaded.
  std::array<char, 2> Center_Part{'0', '0'};
  std::string_view center_part() const { return {Center_Part.data(), Center_Part.size()}; }
  C_node_list Sons;            // sorted by `list_order_text`
  C_Node* Sponsor = nullptr;   // none for a top
  bool wrong_icode = false;    // the stored code does not begin with the sponsor's code
  bool wrong_duplicate_icode = false;
  bool wrong_order = false;    // order out of range, or an earlier brother's centre and order
  bool is_processed = false;

  // Links the son under this node at its sorted place (appended, to be
  // sorted once, in a son list past a few dozen).
  void add_son(C_Node* son);
  // The code after the correction (the stored one where it stopped).
  const std::string& icode() const { return New_ICode.empty() ? old_ICode : New_ICode; }
  bool icode_changed() const { return !New_ICode.empty(); }
  bool order_changed() const { return Order != old_Order; }
  bool level_changed() const { return Level != old_Level; }
  // Gives the sons their orders (son_orders.h): valid ones kept, the
  // `wrong_order` sons the lowest free ones; sorts the sons again.
  void adjust_sons_order();
  // The son key: the centre's two code characters, "-", the order padded
  // with "0" to 6 digits.
  std::string list_order_text() const;
};

// The counts of the last run.
struct T_ICode_Correct_Counters {
  long long running = 0;           // loaded, linked or corrected nodes of the phase
  long long saved = 0;             // rows written to the work table
  long long wrong = 0;             // distributors needing correction
  long long wrong_order = 0;       // changed orders
  long long wrong_level = 0;       // changed levels
  long long wrong_icode = 0;       // changed codes
  long long wrong_father_icode = 0;  // stored codes not beginning with the sponsor's code
  long long wrong_duplicate = 0;   // codes held by an earlier distributor
  bool operator==(const T_ICode_Correct_Counters&) const = default;
};
T_ICode_Correct_Counters& ICode_Correct_Counters();

// 0 or the read's status (the list then holds what was read).
int Load_Correction_List(const std::string& session_id, C_node_list& list, T_Network_Run* run = nullptr);
void Build_Correction_Tree(const std::string& session_id, C_node_list& list, T_Network_Run* run = nullptr);
void Mark_Duplicate_ICodes(C_node_list& list);
// 0, or `Check_New_ICode`'s refusal of a code (the sponsor, or the top, in
// `run->distr_id`).
int Correct_All_ICodes(C_node_list& list, T_Network_Run* run = nullptr);
// Corrects the node and everything below it, sponsors before sons; the
// node's sponsor, when it has one, is corrected already. 0 or a refusal.
int Correct_Node(C_Node* node, T_Network_Run* run = nullptr);
// The four phases above. 0 or the first failure.
int Analyse_ICode_Corrections(const std::string& session_id, C_node_list& list, T_Network_Run* run = nullptr);

// 0 or the first failure (the database layer's status).
int Save_Corrections_To_Temp(const std::string& session_id, C_node_list& list);
int Apply_Corrections(const std::string& session_id);
// Both in one transaction; `Apply_Corrections` only after the first
// returned 0. The first failure.
int Save_ICode_Corrections(const std::string& session_id, C_node_list& list, T_Network_Run* run = nullptr);
// The analysis afresh, then the saving: the correction screen's process.
int Correct_Network_ICodes(const std::string& session_id, C_node_list& list, T_Network_Run* run = nullptr);

}  // namespace vdo
