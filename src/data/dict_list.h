// Dictionary lists, permissions and user data: where dictionary entries are
// kept and found.
//
// Entries live in three places: the module list, where each module declares
// its entries once (company "NO"); the session's company lists
// (`o_comp_dict_lists`, one `O_comp_Dict_List` per company), holding the
// company copies a session has loaded; and throw-away lists that screens
// build to let a user pick a dictionary (report designers, extra-data and
// distribution set-ups). The same entry may sit in several lists at once (a
// module entry in the module list and in a screen's list of module
// entries), so the lists share their entries: an entry lives as long as one
// list (or one caller) holds it, and taking it out of a list, or freeing a
// list, never frees an entry another list still holds. Lookups hand back
// plain pointers that stay valid while the entry is listed.
//
// Dictionary lists file their entries under their ids (upper-cased keys,
// sorted as the keyed lists of core/obj_list.h are), and refuse a second
// entry of a filed id.
//
// The global user-data list keeps the secured codes per company,
// dictionary and user.
#pragma once

#include <memory>
#include <set>
#include <string>

#include "core/lines.h"
#include "core/obj_list.h"
#include "core/types.h"
#include "data/dict.h"

namespace vdo {

// One place of a dictionary list: a share of an entry.
struct O_Dict_Ref {
  std::shared_ptr<O_Dict> dict;
};

class O_module_Dict_List : public o_sort_list<O_Dict_Ref> {
 public:
  O_module_Dict_List() = default;
  ~O_module_Dict_List() override = default;

  // The id trimmed and upper-cased, compared exactly with each entry's id,
  // first to last; -1 when absent.
  virtual int Get_index(const std::string& Id) const;
  // The entry of that id; null when absent.
  virtual O_Dict* Get_By_Id(const std::string& Id) const;
  // Files the entry under its id; an entry without module gets "00". False
  // (nothing filed) for a null entry or an id already filed.
  virtual bool Add(std::shared_ptr<O_Dict> D);

  // The first entry whose joined key names (Fld_Names_Arab, trimmed and
  // upper-cased) equal the trimmed, upper-cased name; null when none.
  O_Dict* Get_By_fld_name(const std::string& fld_name) const;
  // The entry at the index (0 to count - 1).
  O_Dict* Get_Item(int Index) const;
  std::shared_ptr<O_Dict> Get_Shared(int Index) const;
  // Puts the entry at the index, under the key filed there; the list lets
  // go of the former entry.
  void Set_Item(int Index, std::shared_ptr<O_Dict> Dict);
  // Takes the entry out of the list when it is there.
  void Delete_Dict(const O_Dict* D);
  // Adds every entry of the other list, in its order.
  void assign_from(const O_module_Dict_List& from_dict_list);
  // From the other list's last entry to its first: an entry of the same id
  // is replaced in place by the other list's entry, any other is added.
  void Merge_Dicts(const O_module_Dict_List& list);
};

// The entries of one company in one session.
class O_comp_Dict_List : public O_module_Dict_List {
 public:
  std::string Comp_Id;
  std::string session_id;

  // Adds every entry of the other list whose id is not listed yet; returns
  // this list.
  O_comp_Dict_List& Add_Missing_Dicts(const O_module_Dict_List& list);
};

// The company lists of one session.
class o_comp_dict_lists : public O_List<O_comp_Dict_List> {
 public:
  explicit o_comp_dict_lists(const std::string& s_id) : f_session_id(s_id) {}
  ~o_comp_dict_lists() override { clear_data(); }

  const std::string& session_id() const { return f_session_id; }

  // The first list of that company (exact id); a new one (with the session
  // id and the company) added and returned when there is none.
  O_comp_Dict_List* get_comp_list(const std::string& Comp_Id);
  // Adds the entry to that company's list and returns the entry the list
  // holds under its id (the given one, unless that id was listed already).
  O_Dict* add_comp_dict(const std::string& Comp_Id, std::shared_ptr<O_Dict> Dict);
  // Takes the entry out of that company's list; "1".
  T_Logic remove_comp_dict(const std::string& Comp_Id, const O_Dict* Dict);
  O_Dict* get_comp_dict(const std::string& Comp_Id, const std::string& Dict_Id);
  O_Dict* get_comp_dict_by_fld_name(const std::string& Comp_Id, const std::string& fld_name);
  // Empties every company list, then frees the lists (and the ids marked
  // missing).
  void clear_dict_lists();

  // Ids of that company no dictionary row nor module entry had when last
  // looked up, so that a lookup repeated on every save does not read the
  // dictionary tables again. An entry added under the id ends the mark; a
  // dictionary row written by this program ends every mark.
  void mark_missing(const std::string& Comp_Id, const std::string& Dict_Id);
  bool is_marked_missing(const std::string& Comp_Id, const std::string& Dict_Id) const;
  void forget_missing() { f_missing.clear(); }

 private:
  static std::string missing_key(const std::string& Comp_Id, const std::string& Dict_Id);

  std::string f_session_id;
  std::set<std::string> f_missing;
};

// ---------------------------------------------------------------------------
// Secured codes per company, dictionary and user.

class o_dict_user_data {
 public:
  std::string user_id;
  std::string dict_id;
  std::string comp_id;
  TStringList& User_Secured_Codes() { return f_User_Secured_Codes; }
  const TStringList& User_Secured_Codes() const { return f_User_Secured_Codes; }

 private:
  TStringList f_User_Secured_Codes;
};

class o_dict_user_data_list : public O_List<o_dict_user_data> {
 public:
  ~o_dict_user_data_list() override { clear_data(); }

  // The first item whose three texts equal the upper-cased arguments; null.
  o_dict_user_data* get_node(const std::string& comp_id, const std::string& dict_id,
                             const std::string& user_id) const;
  o_dict_user_data* get_item(int index) const { return get_obj(index); }
  // Finds or appends (upper-cased texts) the item, adds the code to it once
  // and records the triple. 0.
  int add_secure_code(const std::string& comp_id, const std::string& dict_id, const std::string& user_id,
                      const std::string& code);
  // True when the triple is recorded.
  bool dict_has_security_codes(const std::string& comp_id, const std::string& dict_id,
                               const std::string& user_id) const;
  // Records the triple once.
  void add_dict_has_security(const std::string& comp_id, const std::string& dict_id, const std::string& user_id);
  // True when nothing is recorded for the triple; otherwise true only when
  // its item holds the code.
  bool secure_code_is_exist(const std::string& comp_id, const std::string& dict_id, const std::string& user_id,
                            const std::string& code) const;
  // Frees the items and forgets the recorded triples.
  void clear_data() override;

 private:
  // company + ":" + dictionary + ":" + user, each trimmed and upper-cased.
  static std::string security_key(const std::string& comp_id, const std::string& dict_id,
                                  const std::string& user_id);

  TStringList f_dict_has_security_list;
};

// ---------------------------------------------------------------------------
// The global lists (created on first use, freed at program end).

// Every entry declared by a module.
O_module_Dict_List& Get_Module_Dict_List();
// The ids of the dictionaries that the dictionary screens borrow from other
// modules (a module lists them at its start); no duplicates kept by callers.
TStringList& Borrowed_Dicts_List();
// Lines session id + ";" + upper-cased id of dictionary ids found nowhere.
TStringList& Unknown_Dict_Ids();
// The DICT_ID values of the dictionary table for the company.
TStringList& Disk_Dict_Ids();
// Secured codes per company, dictionary and user.
o_dict_user_data_list& Dict_User_Data_List();
// The distribution dictionaries (filled by the distribution set-up).
O_module_Dict_List& Distr_Dict_List();

// ---------------------------------------------------------------------------
// Lists of visible dictionaries.
//
// A status mask is a set of T_Dict_Status: bit n for status n. An entry
// qualifies when its Ctrl_Mode is not hidden, Dict_Visible is "1" and its
// status is in the mask. Qualifying entries are copied (`O_Dict::Assign`)
// and the copy gets the session's company; a later copy of an id replaces
// the earlier one.

using T_Dict_Status_Mask = unsigned;
constexpr T_Dict_Status_Mask Dict_Status_Bit(T_Dict_Status status) { return 1u << status; }

// A new list of the module list's entries of the module, of no module or of
// module "00" (every entry for an empty module); the entries are shared.
std::unique_ptr<O_module_Dict_List> Get_Module_Dicts(const std::string& module);
// Adds to the list a copy of the entry when it qualifies.
void Add_Visible_Dict(const std::string& session_id, O_module_Dict_List& list, const O_Dict& dict,
                      T_Dict_Status_Mask mask);
// Adds to the list the copies of the qualifying entries of `from` (only
// those whose Module_Id is the module, when a module is given).
void Add_Visible_Dicts_Of_List(const std::string& session_id, O_module_Dict_List& list,
                               const O_module_Dict_List& from, const std::string& module,
                               T_Dict_Status_Mask mask);
// A new list: the qualifying entries of the module list, then those of the
// company list (company copies win). Either list may be null.
std::unique_ptr<O_module_Dict_List> Visible_Dicts_Of_Lists(const std::string& session_id,
                                                           const O_module_Dict_List* module_list,
                                                           const O_module_Dict_List* comp_list,
                                                           T_Dict_Status_Mask mask);
// Nothing for an empty module; otherwise merges into the list the module's
// entries (Get_Module_Dicts), then the session company's loaded entries, so
// that company entries win. 0.
int Merge_Module_Comp_Dicts(const std::string& session_id, const std::string& module, O_module_Dict_List& list);
// For each loaded module, the merged entries whose Use_System_Prefix is
// "1" are added to the list (shared, not copied). 0.
int Get_System_Prefix_Dicts(const std::string& session_id, O_module_Dict_List& list);

}  // namespace vdo
