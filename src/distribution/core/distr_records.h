// The distributor records of the bonus run and of the network tools.
//
// `C_Distr_Buffer` holds one distributor of the calculated network during
// the monthly bonus run and the report's recalculation: its stored data,
// its place in the sponsor tree and every figure the run works out. Its
// texts are the compact ones of distr_texts.h, the 44 figures long double.
// The one `c_distr_buffer_list` of a run owns its buffers; a buffer's `Sons`,
// `Sponsor` and bearers only refer to buffers of that list. `get_distr`
// answers as a scan from the start of the list would (the first buffer of an
// id) through an index over the buffers' own ids: a buffer's `Distr_Id` is
// set before the buffer is added and not changed afterwards.
//
// `C_Distr_Node` is the lighter node of the network tools' sponsor forests,
// kept by a `C_Distr_Node_list`: the list owns its top-level nodes, a node
// owns its sons. `add_node` hangs a node under its sponsor when the forest
// holds it, else adopts the last waiting top-level node that names it as
// sponsor (one per call), else makes it a top-level node. Lookups by id
// answer as the depth-first scans would (the first node of an id in the
// forest's order) through an index; ids are set before `add_node` and not
// changed afterwards. Freeing a node frees its subtree without recursion,
// so a chain of any depth is freed safely.
//
// Everything runs on the user-interface thread; nothing is locked.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/field_list.h"
#include "core/types.h"
#include "distribution/core/distr_status.h"
#include "distribution/core/distr_texts.h"
#include "distribution/core/id_slots.h"

namespace vdo {

class C_Distr_Buffer;

// The sons of a buffer: references to buffers of the same list, in 16
// bytes. The run points them into one array of every buffer's sons
// (`borrow`); a list that is added to, assigned or copied owns its array.
class T_Son_List {
 public:
  T_Son_List() = default;
  T_Son_List(std::initializer_list<C_Distr_Buffer*> sons) { assign(sons.begin(), sons.end()); }
  T_Son_List(const T_Son_List& other) { assign(other.begin(), other.end()); }
  T_Son_List& operator=(const T_Son_List& other);
  T_Son_List& operator=(std::initializer_list<C_Distr_Buffer*> sons);
  ~T_Son_List() { release(); }

  C_Distr_Buffer* const* begin() const { return f_items; }
  C_Distr_Buffer* const* end() const { return f_items + f_size; }
  std::size_t size() const { return f_size; }
  bool empty() const { return f_size == 0; }
  C_Distr_Buffer* operator[](std::size_t i) const { return f_items[i]; }
  void push_back(C_Distr_Buffer* son);
  void clear() { release(); }
  // Refers to `count` sons at `sons`, which the caller keeps unchanged
  // while the list refers to them.
  void borrow(C_Distr_Buffer* const* sons, std::size_t count);

 private:
  void assign(C_Distr_Buffer* const* from, C_Distr_Buffer* const* to);
  void release();
  C_Distr_Buffer** f_items = nullptr;
  std::uint32_t f_size = 0;
  std::uint32_t f_capacity = 0;  // 0 while borrowed or empty
};

class C_Distr_Buffer {
 public:
  // Members are grouped by size, the figures first, so the record has no
  // padding; `fill_flds` keeps the record's own order.
  long double prev_tax = 0;
  long double Max_Bonus_Ratio = 0;
  // The master's maximum ratio the run writes at least (and so its level,
  // `Master_Max_Type_Level`): the master row's own while no month of the
  // period or a later one is saved, else what the month started from and
  // what the later months reached.
  long double Master_Max_Bonus_Ratio = 0;
  // The master's maxima the month starts from: the master's own while no
  // month of the period or a later one is saved, else what the earliest of
  // those months started from (kept on its month row), so that the run's
  // own raise of the master never feeds a re-run.
  long double Start_Master_Bonus_Ratio = 0;
  long double Programs_BP = 0;
  long double Personal_BP = 0;
  long double Personal_BV = 0;
  long double Grp_BP = 0;
  long double Grp_BV = 0;
  long double Total_BP = 0;
  long double Total_BV = 0;
  long double activation_deduction_15 = 0;
  long double activation_deduction_18 = 0;
  long double activation_deduction_21 = 0;
  long double distr_deduction = 0;
  long double activation_deduction = 0;
  long double inv_activation_amount = 0;
  long double catalogs_discount = 0;
  long double PD_Bonus_Ratio = 0;
  long double PD_Bonus_Actual = 0;
  long double PD_Bonus_Amount = 0;
  std::array<long double, 4> BV_Levels_Separated{};  // one, two, three, four or more generations down
  long double Separated_BV = 0;
  long double Year_Bonus_Amount = 0;
  long double Exp_Percent_Amount = 0;
  long double Exp_Percent = 0;
  long double Exp_Fixed_Amount = 0;
  long double Tax_Amount = 0;
  long double Tax_RET_Amount = 0;
  long double level_tax_Percent = 0;
  long double Fixed_Dir_Bonus_Amount = 0;
  long double Dir_Bonus_Amount = 0;
  long double Gold_Bonus_Amount = 0;
  long double Saphire_Bonus_Amount = 0;
  long double Diamond_Bonus_Amount = 0;
  long double Dir_ratio = 0;
  long double Dir_Rest_Bonus_Amount = 0;
  long double Sons_PD_Bonus = 0;
  long double Dir_Sons_Bonus_Amount = 0;
  long double Gold_Sons_Bonus_Amount = 0;
  long double Saphire_Sons_Bonus_Amount = 0;
  long double Diamond_Sons_Bonus_Amount = 0;

  T_Son_List Sons;                    // references only
  C_Distr_Buffer* Sponsor = nullptr;  // none for a root
  // Who bears this distributor's 15, 18 and 21 part of the activation
  // deduction: a buffer of the same list (itself, or an upline); none.
  const C_Distr_Buffer* distr_activation_deduction_15 = nullptr;
  const C_Distr_Buffer* distr_activation_deduction_18 = nullptr;
  const C_Distr_Buffer* distr_activation_deduction_21 = nullptr;
  T_Rare_Text ICode;
  T_Rare_Text aname;
  T_Rare_Text lname;
  T_Rare_Text ds_tax_group;
  T_Rare_Text deserve_bouns_note;
  T_Rare_Text Tax_status;

  T_Short_Text Distr_Id;
  T_Short_Text Sponsor_Id;
  T_Short_Text Year_Status;
  T_Date_Code Last_Inv_Date = "0000-00-00";
  T_Date_Code Join_Date = "0000-00-00";

  int Distr_Level = 0;
  int Distr_Order = 0;
  int Sponsor_Separted_Level = 0;
  int Last_Bonus_Ratio = 0;
  int Max_Type_Level = 0;
  int Master_Max_Type_Level = 0;
  int Start_Master_Type_Level = 0;
  int Current_Month = 0;
  int PD_Level_No = 0;
  int Active_Recruits = 0;
  int Total_Recruits = 0;
  int Active_Distr = 0;
  int Total_Distr = 0;
  int Grp_Count = 0;
  T_Distr_Status Distr_Current_Status = dsNewRecruit;
  T_Type_Code Month_Distr_Type;
  T_Type_Code Current_Distr_Type;
  T_Year_Distr_Types Year_Distr_Type;
  T_Logic Is_Active_This_Month = kLogicFalse;
  T_Logic deserve_bouns = kLogicFalse;
  T_Logic PD_IS_Separated = kLogicFalse;

  // Adds the buffer's fields in the record's order (ids, sponsor and
  // levels, dates and status, maxima and types, points, activation parts,
  // deductions, PD, separated BV, bonuses, counts) under their own names,
  // except: DISTR_ID, ICODE, SPONSOR_ID, DS_TAX_GROUP, YEAR_STATUS (texts)
  // and DISTR_LEVEL, DISTR_ORDER, PREV_TAX (numbers) upper-cased;
  // Sponsor_Separted_Level as SPONSOR_SATRTED_LEVEL; LAST_INV_DATE and
  // JOIN_DATE as dates; the three flags as logical fields; a bearer as its
  // id ("" for none). Names, Sons, Sponsor, Distr_Current_Status,
  // Year_Distr_Type, BV_Levels_Separated and the director, gold and
  // sapphire sons' bonuses are not added. A field the list holds already
  // keeps its value.
  void fill_flds(O_Flds& flds) const;

  // Buffers come from blocks of many buffers (a run makes one per
  // distributor); a block is freed when its last buffer is.
  static void* operator new(std::size_t size);
  static void operator delete(void* buffer, std::size_t size) noexcept;
  // Gives back to the system the pages of the last block that no buffer
  // uses yet: a block's pages are made present ahead of its buffers (a
  // whole block at once where the system backs it by one large page), and
  // a caller that made all its buffers returns what lies beyond them.
  static void Return_Unused_Room();

 private:
  friend class c_distr_buffer_list;
  // Set while a list owns the buffer; a copy of a buffer is in no list.
  struct T_Listed {
    bool on = false;
    T_Listed() = default;
    T_Listed(const T_Listed&) {}
    T_Listed& operator=(const T_Listed&) { return *this; }
  } f_listed;
};

// The buffers of a run, owned, each at most once.
class c_distr_buffer_list {
 public:
  c_distr_buffer_list() = default;
  c_distr_buffer_list(const c_distr_buffer_list&) = delete;
  c_distr_buffer_list& operator=(const c_distr_buffer_list&) = delete;
  ~c_distr_buffer_list() { clear_data(); }

  int count() const { return static_cast<int>(f_items.size()); }
  // The buffer at the index (0 to count - 1); null outside.
  C_Distr_Buffer* get_item(int index) const;
  // Appends the buffer; a buffer a list holds already is not added again
  // (the pointer gives up its claim without freeing it). Null adds nothing.
  void add(std::unique_ptr<C_Distr_Buffer> buffer);
  // Room for this many buffers without moving the list.
  void reserve(int count) { f_items.reserve(static_cast<std::size_t>(count)); }
  // The first buffer, from the start, whose id equals the id exactly; null.
  C_Distr_Buffer* get_distr(std::string_view distr_id) const;
  // Puts the buffers in the order given: `order[k]` is the index of the
  // buffer that becomes the k-th; a permutation of 0 to count - 1.
  void reorder(const std::vector<int>& order);
  // Frees every buffer.
  void clear_data();
  // Exchanges the buffers of the two lists (a calculator hands its buffers
  // to the caller's list this way).
  void swap(c_distr_buffer_list& other);

 private:
  std::vector<std::unique_ptr<C_Distr_Buffer>> f_items;
  // The first buffer of each id, over the buffers' own ids; built on the
  // first lookup, kept up to date by `add` while it has room.
  mutable O_Id_Slots f_by_id;
  mutable bool f_index_stale = true;
};

class C_Distr_Node_list;

class C_Distr_Node {
 public:
  C_Distr_Node() = default;
  C_Distr_Node(const C_Distr_Node&) = delete;
  C_Distr_Node& operator=(const C_Distr_Node&) = delete;
  // Frees the subtree, deepest nodes first, without recursion.
  ~C_Distr_Node();

  std::string Distr_Id;
  std::string Sponsor_Id;
  std::string Service_Center;
  std::string ICode;
  std::vector<std::unique_ptr<C_Distr_Node>> Sons;
  C_Distr_Node* Sponsor = nullptr;  // none for a top-level node
  int Level = 1;
  int Order = 0;
  std::string AName;
  std::string LName;
  bool valid = false;

  // The first node of the id in the subtree below this node, depth first
  // over the sons in order (a son, its subtree, the next son); null.
  C_Distr_Node* get_son_distr(const std::string& distr_id) const;
  // Free every son with its subtree, from the last son to the first.
  void free_Sons();
  void Clear_Sons();
  // Frees a son of this node with its subtree; a node that is not a son
  // changes nothing.
  void Clear_Distr(C_Distr_Node* son);

 private:
  friend class C_Distr_Node_list;
  C_Distr_Node_list* f_owner = nullptr;  // the forest the node was added to
  int f_top_index = -1;                  // its slot among the top-level nodes; -1 below the top
};

// A forest of nodes; top-level entries are roots.
class C_Distr_Node_list {
 public:
  C_Distr_Node_list() = default;
  C_Distr_Node_list(const C_Distr_Node_list&) = delete;
  C_Distr_Node_list& operator=(const C_Distr_Node_list&) = delete;
  ~C_Distr_Node_list();

  // Top-level nodes.
  int count() const;
  C_Distr_Node* get_item(int index) const;
  // The first node of the id over the forest: each top-level node in order,
  // itself and then its subtree; null.
  C_Distr_Node* get_distr_node(const std::string& distr_id) const;
  // Adds the node (see the header comment). Null adds nothing.
  void add_node(std::unique_ptr<C_Distr_Node> node);
  // Frees every node.
  void free_data();

 private:
  friend class C_Distr_Node;
  void compact() const;
  void forget(C_Distr_Node* node);
  C_Distr_Node* scan_forest(const std::string& distr_id) const;

  mutable std::vector<std::unique_ptr<C_Distr_Node>> f_top;  // null slots wait for `compact`
  mutable bool f_holes = false;
  std::unordered_map<std::string, std::vector<C_Distr_Node*>> f_by_id;
  // Top-level nodes by their sponsor id, in the order they became top-level.
  std::unordered_map<std::string, std::vector<C_Distr_Node*>> f_waiting;
};

}  // namespace vdo
