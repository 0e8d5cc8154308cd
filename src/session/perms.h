// Permission sets: what a user may do on a menu item, screen or dictionary
// entry. A set is an access type (the kind of work the item does) and a set
// of permission kinds. Its text form is a short text of letters, one per
// kind: I add, U update, D delete, V display, P print, A access, C customise
// report, always written in that order. An older positional form of "0" and
// "1" characters is still read; where each position lands depends on the
// access type:
//   access type               1        2       3          4       5          6
//   READ_WRITE, SECURITY      add      update  delete     print   access
//   REPORT                    display  print   customise  access
//   PROCESS                   access
//   ALL                       add      update  delete     print   customise  access
//   NO_ACCESS                 (only the void kind is cleared)
// A character that sorts after "0" sets its kind; "0", a blank, a character
// before "0" and a position beyond the text clear it; kinds not listed for
// the access type keep their state. A text holding a "0" or a "1" anywhere
// is read positionally, any other text as letters (case ignored).
//
// Sets of one menu id (`O_Menu_Item_Perm`), the sets of one module
// (`O_main_Menu_Perm`, at most one per menu id, groups merged by union) and
// one such list per module (`O_Main_Menu_Perm_list`) hold a user's menu
// permissions.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/enums.h"
#include "core/field_list.h"
#include "core/obj_list.h"
#include "core/types.h"

namespace vdo {

// A set of permission kinds, one bit per `T_Perm_Type` (bit n for value n).
class t_perm_type_set {
 public:
  t_perm_type_set() = default;

  // Every kind from ptADD_PERM to ptCustomize_Report_Perm; never the void
  // kind.
  static t_perm_type_set full();

  // False for a kind outside 0 to 7.
  bool has(T_Perm_Type kind) const;
  // Nothing for a kind outside 0 to 7.
  void add(T_Perm_Type kind);
  void remove(T_Perm_Type kind);
  bool empty() const { return f_bits == 0; }
  std::uint8_t bits() const { return f_bits; }

  t_perm_type_set operator|(const t_perm_type_set& other) const;
  bool operator==(const t_perm_type_set& other) const = default;

 private:
  std::uint8_t f_bits = 0;
};

// The letters of the kinds of a set, in the order I U D V P A C.
std::string Perm_Set2Text(const t_perm_type_set& set);
// The set a text gives on a set of the access type that starts empty
// (`O_Perms::Setastext`).
t_perm_type_set Text2Perm_Set(const std::string& text, T_Access_Type access_type);

class O_Perms {
 public:
  // Called with the set after every change that notifies.
  using T_Change_Event = std::function<void(O_Perms* sender)>;

  // NO_ACCESS, empty set.
  O_Perms() = default;
  O_Perms(const O_Perms&) = delete;
  O_Perms& operator=(const O_Perms&) = delete;
  virtual ~O_Perms() = default;

  // That access type, empty set.
  static std::unique_ptr<O_Perms> CreateNormal(T_Access_Type AType);
  // That access type, then `Set_Full_Permission` (which makes it ALL_ACCESS).
  static std::unique_ptr<O_Perms> CreateSuper(T_Access_Type AType);
  // READ_WRITE_ACCESS with add, update, delete and print.
  static std::unique_ptr<O_Perms> CreateInput();
  // REPORT_ACCESS with display, print, access and customise report.
  static std::unique_ptr<O_Perms> CreateOutput();

  const T_Change_Event& change_event() const { return f_change_event; }
  void Setchange_event(T_Change_Event event) { f_change_event = std::move(event); }

  T_Access_Type Access_Type() const { return FAccess; }
  // A different value also clears `old_format` and notifies.
  void SetAccess_Type(T_Access_Type value);
  // True when the set was last read from a positional text.
  bool old_format() const { return f_old_format; }
  const t_perm_type_set& perm_type_set() const { return f_perm_type_set; }

  // Empties the set without notifying.
  void Clear() { f_perm_type_set = t_perm_type_set(); }
  // Empties the set; notifies.
  void Set_no_Permission();
  // ALL_ACCESS and the full set; notifies.
  void Set_Full_Permission();
  // "1" adds the kind, any other value removes it; notifies. A kind above 7
  // changes nothing and notifies nobody.
  void Put(T_Perm_Type AType, T_Logic Perm);
  // "1" when the kind is in the set ("0" for a kind above 7).
  T_Logic Get_Logic(T_Perm_Type AType) const;
  // "1" when the set holds a kind that has a letter (the void kind alone
  // gives "0").
  T_Logic Has_One_True() const;

  // The letters of the set (see the header comment).
  std::string astext() const;
  // Reads the text, positionally or as letters by the header comment's
  // rules; notifies.
  void Setastext(const std::string& text);

  // The access type of P, then the set read from P's letters (so the void
  // kind is dropped), then P's `old_format`; notifies.
  void Assign(const O_Perms& P);
  // The union of both sets, `old_format` taken from P; the access type
  // stays; notifies.
  void Add_Or(const O_Perms& P);
  // The set that PERMISSION gives for the access type named by ACCESSTYPE
  // (on a fresh set), assigned to this one.
  void Add_perm_from_flds(const O_Flds& flds);

 private:
  void notify();

  T_Change_Event f_change_event;
  T_Access_Type FAccess = NO_ACCESS;
  bool f_old_format = false;
  t_perm_type_set f_perm_type_set;
};

// The permission set of one menu id.
class O_Menu_Item_Perm {
 public:
  // Its set is `O_Perms::CreateNormal`(AType).
  explicit O_Menu_Item_Perm(T_Access_Type AType);

  const std::string& menu_Id() const { return f_menu_Id; }
  void Setmenu_Id(const std::string& id) { f_menu_Id = id; }
  O_Perms& Perm() { return *f_perm; }
  const O_Perms& Perm() const { return *f_perm; }

  // The union of both sets.
  void Add_Or(const O_Perms& P) { f_perm->Add_Or(P); }
  // MENU_ID becomes the menu id; PERMISSION is read into the set.
  void Load_From_Flds(const O_Flds& Flds);

 private:
  std::string f_menu_Id;
  std::unique_ptr<O_Perms> f_perm;
};

// The permission sets of one module, at most one per menu id. Menu ids are
// compared trimmed and upper-cased.
class O_main_Menu_Perm : public O_List<O_Menu_Item_Perm> {
 public:
  O_main_Menu_Perm() = default;
  ~O_main_Menu_Perm() override { clear_data(); }

  const std::string& Module_Id() const { return F_module_Id; }
  void SetModule_Id(const std::string& id) { F_module_Id = id; }

  O_Menu_Item_Perm* get_item(int index) const { return get_obj(index); }
  // The first entry of the menu id; null when none.
  O_Menu_Item_Perm* Get(const std::string& Menu_id) const;
  // Frees the entry of the same menu id first, then appends the new one;
  // returns it.
  O_Menu_Item_Perm* Add(std::unique_ptr<O_Menu_Item_Perm> Menu_Perm);
  // A new entry of the access type named by ACCESSTYPE, loaded from the
  // fields, then `Add`.
  O_Menu_Item_Perm* Add_perm_from_flds(const O_Flds& flds);
  // For every entry of the other list: the entry of the same menu id here,
  // or a new one of the other's access type and menu id, takes the union of
  // both sets. An entry already here keeps its access type.
  void merge_perm_from(const O_main_Menu_Perm& perm);

 private:
  std::string F_module_Id;
};

// One module permission list per module.
class O_Main_Menu_Perm_list : public O_List<O_main_Menu_Perm> {
 public:
  O_Main_Menu_Perm_list() = default;
  ~O_Main_Menu_Perm_list() override { clear_data(); }

  // The first list whose module id (as stored) equals the trimmed,
  // upper-cased argument; null when none.
  O_main_Menu_Perm* Get_by_module_id(const std::string& module_Id) const;
  O_main_Menu_Perm* Get_Item(int Index) const { return get_obj(Index); }
};

}  // namespace vdo
