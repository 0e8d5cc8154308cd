// Dictionary lists, permissions and user data: the lists that hold
// dictionary entries and the secured codes of users.
#include "data/dict_list.h"

#include <algorithm>
#include <utility>

#include "core/globals.h"
#include "core/session_info.h"
#include "data/session_records.h"
#include "core/text.h"

namespace vdo {

// ---------------------------------------------------------------------------
// O_module_Dict_List

int O_module_Dict_List::Get_index(const std::string& Id) const {
  // The id asked for is trimmed and upper-cased, and the entry's own Id() is compared as it
  // stands. The result is a position, good until the list changes.
  const std::string id = Trim_Upper(Id);
  for (int i = 0; i < count(); ++i)
    if (const O_Dict* dict = Get_Item(i); dict != nullptr && dict->Id() == id) return i;
  return -1;
}

O_Dict* O_module_Dict_List::Get_By_Id(const std::string& Id) const {
  const int i = Get_index(Id);
  return i < 0 ? nullptr : Get_Item(i);
}

bool O_module_Dict_List::Add(std::shared_ptr<O_Dict> D) {
  if (!D) return false;
  // This writes to the entry itself, which is shared, so other lists holding the same entry see
  // module "00" too.
  if (D->Module_Id.empty()) D->Module_Id = "00";
  // The key is read before the entry is moved into its reference, after which D is empty.
  const std::string key = D->Id();
  return add_node(key, std::make_unique<O_Dict_Ref>(O_Dict_Ref{std::move(D)}));
}

O_Dict* O_module_Dict_List::Get_By_fld_name(const std::string& fld_name) const {
  const std::string name = Trim_Upper(fld_name);
  for (int i = 0; i < count(); ++i)
    if (O_Dict* dict = Get_Item(i); dict != nullptr && Trim_Upper(dict->Fld_Names_Arab()) == name) return dict;
  return nullptr;
}

O_Dict* O_module_Dict_List::Get_Item(int Index) const {
  const O_Dict_Ref* ref = get_obj(Index);
  return ref != nullptr ? ref->dict.get() : nullptr;
}

// Gives a share in the entry, so it can be put into another list or outlive this one. The plain
// pointer from Get_Item keeps nothing alive.
std::shared_ptr<O_Dict> O_module_Dict_List::Get_Shared(int Index) const {
  const O_Dict_Ref* ref = get_obj(Index);
  return ref != nullptr ? ref->dict : nullptr;
}

// Replaces the reference at a known place without computing a key or filling in Module_Id as Add
// does. Merge_Dicts and put_replacing therefore call it with a place found by the entry's own id.
void O_module_Dict_List::Set_Item(int Index, std::shared_ptr<O_Dict> Dict) {
  set_obj(Index, std::make_unique<O_Dict_Ref>(O_Dict_Ref{std::move(Dict)}));
}

// Compares addresses, not ids, so a copy of the entry with the same id is left alone. It stops
// after the first hit from the end.
void O_module_Dict_List::Delete_Dict(const O_Dict* D) {
  for (int i = count() - 1; i >= 0; --i)
    if (Get_Item(i) == D) {
      Delete(i);
      return;
    }
}

// Adds to what the list already holds, without clearing it first. The entries are shared with the
// source list, not copied.
void O_module_Dict_List::assign_from(const O_module_Dict_List& from_dict_list) {
  if (&from_dict_list == this) return;
  for (int i = 0; i < from_dict_list.count(); ++i) Add(from_dict_list.Get_Shared(i));
}

// On equal ids the incoming entry wins and takes over the old one's place; other ids are added.
// With A and B here and B and C incoming, A stays, B is replaced and C is added.
void O_module_Dict_List::Merge_Dicts(const O_module_Dict_List& list) {
  if (&list == this) return;
  for (int i = list.count() - 1; i >= 0; --i) {
    std::shared_ptr<O_Dict> dict = list.Get_Shared(i);
    if (!dict) continue;
    const int at = Get_index(dict->Id());
    if (at >= 0)
      Set_Item(at, std::move(dict));
    else
      Add(std::move(dict));
  }
}

// ---------------------------------------------------------------------------
// Company lists

O_comp_Dict_List& O_comp_Dict_List::Add_Missing_Dicts(const O_module_Dict_List& list) {
  // The opposite precedence to Merge_Dicts: an entry already here is kept, and an incoming one is
  // added only when its id is not found.
  for (int i = 0; i < list.count(); ++i) {
    std::shared_ptr<O_Dict> dict = list.Get_Shared(i);
    if (dict && Get_index(dict->Id()) < 0) Add(std::move(dict));
  }
  return *this;
}

O_comp_Dict_List* o_comp_dict_lists::get_comp_list(const std::string& Comp_Id) {
  for (int i = 0; i < count(); ++i)
    if (O_comp_Dict_List* list = get_obj(i); list != nullptr && list->Comp_Id == Comp_Id) return list;
  // An unknown company gets a new empty list, so the result is not null and even a plain lookup
  // leaves a list behind. Comp_Id is matched exactly, without trimming or upper-casing.
  auto list = std::make_unique<O_comp_Dict_List>();
  if (!f_session_id.empty()) list->session_id = f_session_id;
  list->Comp_Id = Comp_Id;
  O_comp_Dict_List* made = list.get();
  add(std::move(list));
  return made;
}

O_Dict* o_comp_dict_lists::add_comp_dict(const std::string& Comp_Id, std::shared_ptr<O_Dict> Dict) {
  if (!Dict) return nullptr;
  O_comp_Dict_List* list = get_comp_list(Comp_Id);
  const std::string id = Dict->Id();
  // The entry now exists, so an earlier mark from mark_missing has to go, or is_marked_missing
  // would still report it as absent.
  if (!f_missing.empty()) f_missing.erase(missing_key(Comp_Id, id));
  O_Dict* given = Dict.get();
  if (list->Add(std::move(Dict))) return given;
  // Reached when Add refuses the entry. The one already held under that id is returned instead, so
  // callers must go on with the returned pointer and not with the entry they passed. The id was
  // saved earlier because Dict has been moved from.
  return list->Get_By_Id(id);
}

// The result is kLogicTrue whether or not the entry was in the company's list.
T_Logic o_comp_dict_lists::remove_comp_dict(const std::string& Comp_Id, const O_Dict* Dict) {
  get_comp_list(Comp_Id)->Delete_Dict(Dict);
  return kLogicTrue;
}

O_Dict* o_comp_dict_lists::get_comp_dict(const std::string& Comp_Id, const std::string& Dict_Id) {
  return get_comp_list(Comp_Id)->Get_By_Id(Dict_Id);
}

O_Dict* o_comp_dict_lists::get_comp_dict_by_fld_name(const std::string& Comp_Id, const std::string& fld_name) {
  return get_comp_list(Comp_Id)->Get_By_fld_name(fld_name);
}

// The missing marks go together with the lists; otherwise ids marked before the clearing would
// still count as missing afterwards.
void o_comp_dict_lists::clear_dict_lists() {
  for (int i = 0; i < count(); ++i)
    if (O_comp_Dict_List* list = get_obj(i)) list->clear_data();
  clear_data();
  f_missing.clear();
}

// The id is normalised and the company is taken as it is: "01" and " cust " give "01;CUST".
// Marking, testing and erasing share this key, so the spelling of the id does not matter.
std::string o_comp_dict_lists::missing_key(const std::string& Comp_Id, const std::string& Dict_Id) {
  return Comp_Id + ";" + Trim_Upper(Dict_Id);
}

// The mark is a note for callers: get_comp_dict does not consult it, so they have to ask
// is_marked_missing themselves.
void o_comp_dict_lists::mark_missing(const std::string& Comp_Id, const std::string& Dict_Id) {
  f_missing.insert(missing_key(Comp_Id, Dict_Id));
}

bool o_comp_dict_lists::is_marked_missing(const std::string& Comp_Id, const std::string& Dict_Id) const {
  // The test for an empty set comes first to save building the key when nothing is marked.
  return !f_missing.empty() && f_missing.count(missing_key(Comp_Id, Dict_Id)) != 0;
}

// ---------------------------------------------------------------------------
// User data

std::string o_dict_user_data_list::security_key(const std::string& comp_id, const std::string& dict_id,
                                                const std::string& user_id) {
  return Trim_Upper(comp_id) + ":" + Trim_Upper(dict_id) + ":" + Trim_Upper(user_id);
}

o_dict_user_data* o_dict_user_data_list::get_node(const std::string& comp_id, const std::string& dict_id,
                                                  const std::string& user_id) const {
  // add_secure_code stores the three ids upper-cased, so the same conversion here makes the exact
  // comparison work.
  const std::string comp = Upper_Text(comp_id);
  const std::string dict = Upper_Text(dict_id);
  const std::string user = Upper_Text(user_id);
  for (int i = 0; i < count(); ++i) {
    o_dict_user_data* item = get_obj(i);
    if (item != nullptr && item->comp_id == comp && item->dict_id == dict && item->user_id == user) return item;
  }
  return nullptr;
}

int o_dict_user_data_list::add_secure_code(const std::string& comp_id, const std::string& dict_id,
                                           const std::string& user_id, const std::string& code) {
  o_dict_user_data* item = get_node(comp_id, dict_id, user_id);
  if (item == nullptr) {
    auto made = std::make_unique<o_dict_user_data>();
    made->comp_id = Upper_Text(comp_id);
    made->dict_id = Upper_Text(dict_id);
    made->user_id = Upper_Text(user_id);
    item = made.get();
    add(std::move(made));
  }
  TStringList& codes = item->User_Secured_Codes();
  // A code is kept once per record. Codes are compared exactly, case included.
  if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
  // Without this key secure_code_is_exist would treat the user as unrestricted and ignore the
  // codes just stored.
  add_dict_has_security(comp_id, dict_id, user_id);
  return 0;
}

bool o_dict_user_data_list::dict_has_security_codes(const std::string& comp_id, const std::string& dict_id,
                                                    const std::string& user_id) const {
  const std::string key = security_key(comp_id, dict_id, user_id);
  return std::find(f_dict_has_security_list.begin(), f_dict_has_security_list.end(), key) !=
         f_dict_has_security_list.end();
}

// Can also be called by itself. The user then has the key but no codes, and secure_code_is_exist
// answers false for every code of that dictionary.
void o_dict_user_data_list::add_dict_has_security(const std::string& comp_id, const std::string& dict_id,
                                                  const std::string& user_id) {
  if (!dict_has_security_codes(comp_id, dict_id, user_id))
    f_dict_has_security_list.push_back(security_key(comp_id, dict_id, user_id));
}

bool o_dict_user_data_list::secure_code_is_exist(const std::string& comp_id, const std::string& dict_id,
                                                 const std::string& user_id, const std::string& code) const {
  // The order of the tests carries the rule. Without a key the user is unrestricted and any code
  // passes; with a key but no record no code passes; otherwise the code must be listed. With codes
  // "10" and "20" stored, "20" gives true and "30" false, while a user without a key gets true for
  // "30".
  if (!dict_has_security_codes(comp_id, dict_id, user_id)) return true;
  const o_dict_user_data* item = get_node(comp_id, dict_id, user_id);
  if (item == nullptr) return false;
  const TStringList& codes = item->User_Secured_Codes();
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

void o_dict_user_data_list::clear_data() {
  // The base call is qualified because a plain clear_data() would call this method again. The keys
  // must be cleared with the records: a key left without its record would turn an unrestricted
  // answer into a refusal of every code.
  O_List<o_dict_user_data>::clear_data();
  f_dict_has_security_list.clear();
}

// ---------------------------------------------------------------------------
// Global lists

O_module_Dict_List& Get_Module_Dict_List() {
  // Made on the first call and kept until the program ends. Callers share the one object, so a
  // change through the reference is seen by all of them. The five functions below work the same
  // way.
  static O_module_Dict_List list;
  return list;
}

TStringList& Borrowed_Dicts_List() {
  static TStringList list;
  return list;
}

TStringList& Unknown_Dict_Ids() {
  static TStringList ids;
  return ids;
}

TStringList& Disk_Dict_Ids() {
  static TStringList ids;
  return ids;
}

o_dict_user_data_list& Dict_User_Data_List() {
  static o_dict_user_data_list list;
  return list;
}

O_module_Dict_List& Distr_Dict_List() {
  static O_module_Dict_List list;
  return list;
}

// ---------------------------------------------------------------------------
// Lists of visible dictionaries

namespace {

// All three conditions must hold: not hidden, marked visible, and a status whose bit is in the
// mask. A mask of 0 lets nothing through.
bool qualifies(const O_Dict& dict, T_Dict_Status_Mask mask) {
  return dict.Ctrl_Mode() != CONTROL_IS_HIDDEN && dict.Dict_Visible == kLogicTrue &&
         (mask & Dict_Status_Bit(dict.Status)) != 0;
}

// Puts the entry into the list, replacing the entry of the same id.
void put_replacing(O_module_Dict_List& list, std::shared_ptr<O_Dict> dict) {
  const int at = list.Get_index(dict->Id());
  if (at >= 0)
    list.Set_Item(at, std::move(dict));
  else
    list.Add(std::move(dict));
}

}  // namespace

std::unique_ptr<O_module_Dict_List> Get_Module_Dicts(const std::string& module) {
  auto list = std::make_unique<O_module_Dict_List>();
  const O_module_Dict_List& all = Get_Module_Dict_List();
  for (int i = 0; i < all.count(); ++i) {
    std::shared_ptr<O_Dict> dict = all.Get_Shared(i);
    if (!dict) continue;
    const std::string& m = dict->Module_Id;
    // Entries with module "00" or none belong to every module. Asking for "05" gives those of
    // "05", "00" and the empty module but not "07"; an empty module gives them all. The result
    // shares its entries with the global list, so changing one changes it there too.
    if (module.empty() || m == module || m.empty() || m == "00") list->Add(std::move(dict));
  }
  return list;
}

void Add_Visible_Dict(const std::string& session_id, O_module_Dict_List& list, const O_Dict& dict,
                      T_Dict_Status_Mask mask) {
  if (!qualifies(dict, mask)) return;
  // Works on a copy because the company is written into the entry, and the source entry may be
  // shared by other lists. Comp_Id is set after Assign so that the session's company is the value
  // that remains.
  auto copy = std::make_shared<O_Dict>();
  copy->Assign(dict);
  copy->Comp_Id = Get_Session_Comp_Id(session_id);
  put_replacing(list, std::move(copy));
}

void Add_Visible_Dicts_Of_List(const std::string& session_id, O_module_Dict_List& list,
                               const O_module_Dict_List& from, const std::string& module,
                               T_Dict_Status_Mask mask) {
  for (int i = 0; i < from.count(); ++i) {
    const O_Dict* dict = from.Get_Item(i);
    if (dict == nullptr) continue;
    // The module must match exactly here. Unlike in Get_Module_Dicts, entries of module "00" or
    // without a module are left out when a module is given.
    if (!module.empty() && dict->Module_Id != module) continue;
    Add_Visible_Dict(session_id, list, *dict, mask);
  }
}

std::unique_ptr<O_module_Dict_List> Visible_Dicts_Of_Lists(const std::string& session_id,
                                                           const O_module_Dict_List* module_list,
                                                           const O_module_Dict_List* comp_list,
                                                           T_Dict_Status_Mask mask) {
  auto list = std::make_unique<O_module_Dict_List>();
  // The module's entries go in first so that the company's entry of the same id replaces them. A
  // company entry that fails the status or visibility test is not put in, and the module's entry
  // then stays.
  if (module_list != nullptr) Add_Visible_Dicts_Of_List(session_id, *list, *module_list, "", mask);
  if (comp_list != nullptr) Add_Visible_Dicts_Of_List(session_id, *list, *comp_list, "", mask);
  return list;
}

int Merge_Module_Comp_Dicts(const std::string& session_id, const std::string& module, O_module_Dict_List& list) {
  if (module.empty()) return 0;
  // Module entries are merged before the company's because the later merge wins on equal ids. The
  // company's entries are taken whatever their module. An empty module returns early and leaves
  // the list as it was.
  list.Merge_Dicts(*Get_Module_Dicts(module));
  if (std::shared_ptr<O_comp_Dict_List> comp = Session_Records().Get_Session_Comp_Dict_List(session_id)) list.Merge_Dicts(*comp);
  return 0;
}

int Get_System_Prefix_Dicts(const std::string& session_id, O_module_Dict_List& list) {
  for (const std::string& module : Loaded_Module_Ids()) {
    // A fresh list for each module, so that one module's entries do not mix with the next one's.
    // Entries common to several modules turn up again in each round and are passed to Add each
    // time.
    O_module_Dict_List merged;
    Merge_Module_Comp_Dicts(session_id, module, merged);
    for (int i = 0; i < merged.count(); ++i) {
      std::shared_ptr<O_Dict> dict = merged.Get_Shared(i);
      // The flag is tested after the merge, so the company's version of an entry decides: if it
      // does not use the system prefix, the module's version it replaced is not added either.
      if (dict && dict->Use_System_Prefix == kLogicTrue) list.Add(std::move(dict));
    }
  }
  return 0;
}

}  // namespace vdo
