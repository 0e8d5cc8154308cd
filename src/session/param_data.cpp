// The parameter data list and the global list of the default session.
#include "session/param_data.h"

#include <algorithm>

#include "core/number.h"
#include "core/session_info.h"
#include "core/text.h"

namespace vdo {
namespace {

// Holds parameter entries keyed by Comp_No, User_No and upper-cased id, beside a separate list of
// known names. Writes go through `Set_Param`, which updates the entry `Match_Param` finds or
// appends a new one. Reads go through `Get_Param_Data`, which tries the same matcher with a series
// of keys, and the typed readers convert the text it yields. `Get_Param_by_user` and
// `remove_dupliaction` instead sort entries into machine, user and all-users groups with
// `group_of`. The matcher takes the first fit, so list order affects results.
constexpr const char* kCommon_Comp = "000";

// An empty slot and `kAll_Slot` both act as a wildcard on the entry's side.
bool is_all_or_empty(std::string_view slot) { return slot.empty() || slot == kAll_Slot; }

bool contains(const TStringList& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

// ---------------------------------------------------------------------------
// O_Param_Data

void O_Param_Data::SetParam_Id(std::string_view v) { F_Param_Id = Upper_Text(v); }

// Copies the key, the value and the data kind. The type and the found flag, which `Set_Param` also
// sets, are not carried over.
void O_Param_Data::assign_to_param(O_Param_Data& param) const {
  param.F_Comp_No = F_Comp_No;
  param.F_User_No = F_User_No;
  param.F_Param_Id = F_Param_Id;
  param.F_Param_Val = F_Param_Val;
  param.f_param_data_kind = f_param_data_kind;
}

std::unique_ptr<O_Param_Data> O_Param_Data::Copy_Obj() const {
  auto copy = std::make_unique<O_Param_Data>();
  assign_to_param(*copy);
  return copy;
}

// ---------------------------------------------------------------------------
// O_Param_Data_List: properties and entries

std::string O_Param_Data_List::user_no() const {
  // An explicitly set user wins; otherwise the session's user is looked up on each call, so a
  // change of user in the session is followed.
  return f_user_no.empty() ? Get_Session_User_Id(f_session_id) : f_user_no;
}

std::string O_Param_Data_List::comp_id() const { return Get_Session_Comp_Id(f_session_id); }

bool O_Param_Data_List::is_machine(std::string_view user) const {
  // Without the first test, an unset machine name would make every entry with an empty user slot a
  // machine entry.
  return !f_local_machine_name.empty() && user == f_local_machine_name;
}

int O_Param_Data_List::Add_Param_Id(std::string_view Param_Id) {
  const std::string id = Upper_Text(Param_Id);
  auto at = std::find(F_Param_Names.begin(), F_Param_Names.end(), id);
  // A known name returns its existing position, so repeated calls neither add duplicates nor shift
  // indexes handed out earlier.
  if (at != F_Param_Names.end()) return static_cast<int>(at - F_Param_Names.begin());
  F_Param_Names.push_back(id);
  return static_cast<int>(F_Param_Names.size()) - 1;
}

int O_Param_Data_List::Add_Param_obj(std::string_view Param_Id) {
  const int index = Add_Param_Id(Param_Id);
  if (Get_Param_by_id(Param_Id) == nullptr) {
    auto entry = std::make_unique<O_Param_Data>();
    entry->SetParam_Id(Param_Id);
    add(std::move(entry));
  }
  // This is the position in the name list, not that of the entry in this list; the two can differ.
  return index;
}

int O_Param_Data_List::Add_Param(std::string_view Comp_No, std::string_view User_No, std::string_view Param_Id,
                                 std::string_view Param_Val) {
  const int index = Add_Param_Id(Param_Id);
  Set_Param(Comp_No, User_No, Param_Id, Param_Val);
  return index;
}

O_Param_Data* O_Param_Data_List::Add_Param_kind(std::string_view Comp_No, std::string_view User_No,
                                                std::string_view Param_Id, std::string_view Param_Val,
                                                t_data_kind data_kind) {
  Add_Param_Id(Param_Id);
  O_Param_Data* entry = Set_Param(Comp_No, User_No, Param_Id, Param_Val);
  // `Set_Param` returns an entry on every path, so no null check is needed. The kind is set even
  // on a machine entry whose value `Set_Param` left alone.
  entry->Setparam_data_kind(data_kind);
  return entry;
}

O_Param_Data* O_Param_Data_List::Set_Param(std::string_view Comp_No, std::string_view User_No,
                                           std::string_view Param_Id, std::string_view Param_Val) {
  // The match may be a wildcard entry. Its value is then changed for everyone it covers, and no
  // entry for this user is added.
  O_Param_Data* entry = Match_Param(Comp_No, User_No, Param_Id);
  if (entry == nullptr) {
    auto fresh = std::make_unique<O_Param_Data>();
    fresh->SetComp_No(Comp_No);
    fresh->SetUser_No(User_No);
    fresh->SetParam_Id(Param_Id);
    // `kAll_Slot` is tested first, then the local machine name; any other user, an empty one
    // included, gives `ptuser`.
    fresh->Setparam_type(User_No == kAll_Slot ? ptno_user : is_machine(User_No) ? ptmachine : ptuser);
    // The raw pointer is taken before the move hands ownership to the list.
    entry = fresh.get();
    add(std::move(fresh));
  } else if (is_machine(entry->User_No())) {
    // An existing machine entry keeps its value whichever user is written for. A new one does not
    // come this way, so it still receives its first value below.
    return entry;
  }
  // An empty value never replaces a filled one: "5" written over with "" stays "5", while ""
  // written over with "7" becomes "7".
  if (Is_Empty_Text(entry->Param_Val()) || Not_Empty_Text(Param_Val)) entry->SetParam_Val(Param_Val);
  entry->SetParam_Found(kLogicTrue);
  return entry;
}

O_Param_Data* O_Param_Data_List::Match_Param(std::string_view Comp_No, std::string_view User_No,
                                             std::string_view Param_Id) const {
  // Entry ids are stored in upper case by `SetParam_Id`, so the id asked for must be raised too or
  // it would not compare equal.
  const std::string id = Upper_Text(Param_Id);
  for (int i = 0; i < count(); ++i) {
    O_Param_Data* entry = get_obj(i);
    if (entry == nullptr || entry->Param_Id() != id) continue;
    const std::string& comp = entry->Comp_No();
    const std::string& user = entry->User_No();
    // Wildcards work one way only: an entry for all fits any Comp_No asked for, but asking for
    // `kAll_Slot` does not find an entry with a specific one.
    if (comp != Comp_No && !is_all_or_empty(comp)) continue;
    // A machine entry passes for any user. The first entry to pass is returned, even if a closer
    // one follows.
    if (!is_machine(user) && user != User_No && !is_all_or_empty(user)) continue;
    return entry;
  }
  return nullptr;
}

int O_Param_Data_List::delete_param(std::string_view Param_Id) {
  const std::string id = Upper_Text(Param_Id);
  // Runs backwards because a deletion moves later entries down; going forwards would skip the one
  // after it. The name stays in `F_Param_Names`.
  for (int i = count() - 1; i >= 0; --i)
    if (get_obj(i) != nullptr && get_obj(i)->Param_Id() == id) delete_free(i);
  return 0;
}

O_Param_Data* O_Param_Data_List::Get_Param_by_id(std::string_view Param_Id) const {
  const std::string id = Upper_Text(Param_Id);
  // Looks at the id alone, so the result may belong to any Comp_No or user.
  for (int i = 0; i < count(); ++i)
    if (get_obj(i) != nullptr && get_obj(i)->Param_Id() == id) return get_obj(i);
  return nullptr;
}

bool O_Param_Data_List::Get_Param_Value(std::string_view Comp_No, std::string_view User_No,
                                        std::string_view Param_Id, std::string& val) const {
  const O_Param_Data* entry = Match_Param(Comp_No, User_No, Param_Id);
  // `val` keeps its content when nothing matches; an entry with an empty value still counts as
  // found and empties it.
  if (entry == nullptr) return false;
  val = entry->Param_Val();
  return true;
}

// ---------------------------------------------------------------------------
// Reading by precedence

O_Param_Data* O_Param_Data_List::Get_Param_Data(std::string_view Param_Id) const {
  const std::string comp = comp_id();
  if (O_Param_Data* entry = Match_Param(comp, user_no(), Param_Id)) return entry;
  if (!f_local_machine_name.empty())
    if (O_Param_Data* entry = Match_Param(comp, f_local_machine_name, Param_Id)) return entry;
  if (O_Param_Data* entry = Match_Param(kAll_Slot, "", Param_Id)) return entry;
  // `Match_Param` does not treat "000" as a wildcard, so its entries need a lookup of their own.
  // With an empty user it accepts only those for all users or for the local machine.
  if (O_Param_Data* entry = Match_Param(kCommon_Comp, "", Param_Id)) return entry;
  if (O_Param_Data* entry = Match_Param(comp, kAll_Slot, Param_Id)) return entry;
  return Match_Param(kAll_Slot, kAll_Slot, Param_Id);
}

O_Param_Data_List::Group O_Param_Data_List::group_of(const O_Param_Data& entry, const std::string& user,
                                                     const std::string& comp) const {
  if (entry.Comp_No() != comp && !is_all_or_empty(entry.Comp_No())) return Group::none;
  // Tested before the machine name, so an entry counts as the user's own when user and machine
  // share a name.
  if (entry.User_No() == user) return Group::user;
  if (is_machine(entry.User_No())) return Group::machine;
  if (is_all_or_empty(entry.User_No())) return Group::all_users;
  return Group::none;
}

O_Param_Data* O_Param_Data_List::Get_Param_by_user(std::string_view Param_Id) const {
  const std::string id = Upper_Text(Param_Id);
  const std::string user = user_no();
  const std::string comp = comp_id();
  O_Param_Data* machine = nullptr;
  O_Param_Data* own = nullptr;
  O_Param_Data* all_users = nullptr;
  for (int i = 0; i < count(); ++i) {
    O_Param_Data* entry = get_obj(i);
    if (entry == nullptr || entry->Param_Id() != id) continue;
    switch (group_of(*entry, user, comp)) {
      // A later entry replaces an earlier one here, so the last of each group wins, where
      // `Match_Param` takes the first.
      case Group::machine: machine = entry; break;
      case Group::user: own = entry; break;
      case Group::all_users: all_users = entry; break;
      case Group::none: break;
    }
  }
  // The group decides, not list order: with "1" for all users, "2" for the user and "3" for the
  // machine, the "3" entry is returned.
  return machine != nullptr ? machine : own != nullptr ? own : all_users;
}

std::string O_Param_Data_List::Param_Value(std::string_view Param_Id, T_Logic& Found) const {
  const O_Param_Data* entry = Get_Param_Data(Param_Id);
  // `Found` is what separates a missing parameter from one stored with an empty value, since both
  // return "".
  Found = entry != nullptr ? kLogicTrue : kLogicFalse;
  return entry != nullptr ? entry->Param_Val() : std::string();
}

long double O_Param_Data_List::Param_AsNum(std::string_view Param_Id, T_Logic& Found) const {
  // A missing parameter is converted from "", so the number means something only when `Found` is
  // "1".
  return Text2Num(Param_Value(Param_Id, Found));
}

int O_Param_Data_List::Param_AsInt(std::string_view Param_Id, T_Logic& Found) const {
  return Text2Int(Param_Value(Param_Id, Found));
}

std::string O_Param_Data_List::Param_AsDate(std::string_view Param_Id, T_Logic& Found) const {
  // The stored text is returned unconverted and unchecked.
  return Param_Value(Param_Id, Found);
}

T_Logic O_Param_Data_List::Param_AsLogic(std::string_view Param_Id, T_Logic& Found) const {
  return Text2Logic(Param_Value(Param_Id, Found));
}

namespace {

// Reads the parameter with `read`; `Val` takes the value only when found.
template <class T, class Read>
T_Logic assign_when_found(T& Val, Read read) {
  T_Logic found = kLogicFalse;
  // Read into a temporary so that a default the caller put in `Val` survives a missing parameter.
  // The call must come before the test because it is what sets `found`.
  T value = read(found);
  if (found == kLogicTrue) Val = std::move(value);
  return found;
}

}  // namespace

T_Logic O_Param_Data_List::Assign_Param_AsText(std::string_view Param_Id, std::string& Val) const {
  return assign_when_found(Val, [&](T_Logic& f) { return Param_Value(Param_Id, f); });
}

T_Logic O_Param_Data_List::Assign_Param_AsNum(std::string_view Param_Id, long double& Val) const {
  return assign_when_found(Val, [&](T_Logic& f) { return Param_AsNum(Param_Id, f); });
}

T_Logic O_Param_Data_List::Assign_Param_AsInt(std::string_view Param_Id, int& Val) const {
  return assign_when_found(Val, [&](T_Logic& f) { return Param_AsInt(Param_Id, f); });
}

T_Logic O_Param_Data_List::Assign_Param_AsDate(std::string_view Param_Id, std::string& Val) const {
  return assign_when_found(Val, [&](T_Logic& f) { return Param_AsDate(Param_Id, f); });
}

T_Logic O_Param_Data_List::Assign_Param_AsLogic(std::string_view Param_Id, T_Logic& Val) const {
  return assign_when_found(Val, [&](T_Logic& f) { return Param_AsLogic(Param_Id, f); });
}

// ---------------------------------------------------------------------------
// Whole-list operations

void O_Param_Data_List::get_params_as_stringlist(TStringList& str_list) const {
  str_list.clear();
  auto add_once = [&](const std::string& id) {
    std::string upper = Upper_Text(id);
    if (!contains(str_list, upper)) str_list.push_back(std::move(upper));
  };
  // Ids with an entry come first, in list order; names known without an entry follow. Each appears
  // once.
  for (int i = 0; i < count(); ++i)
    if (get_obj(i) != nullptr) add_once(get_obj(i)->Param_Id());
  for (const std::string& name : F_Param_Names) add_once(name);
}

void O_Param_Data_List::remove_dupliaction() {
  const std::string user = user_no();
  const std::string comp = comp_id();
  // Only ids in the name list are handled; entries added without registering their name are left
  // as they are.
  for (const std::string& id : F_Param_Names) {
    // The first entry of each group, and the first of each with a value.
    O_Param_Data* first[3] = {nullptr, nullptr, nullptr};
    O_Param_Data* valued[3] = {nullptr, nullptr, nullptr};
    for (int i = 0; i < count(); ++i) {
      O_Param_Data* entry = get_obj(i);
      if (entry == nullptr || entry->Param_Id() != id) continue;
      const Group group = group_of(*entry, user, comp);
      if (group == Group::none) continue;
      // The index is the rank used below: 0 machine, 1 user, 2 all users.
      const int g = group == Group::machine ? 0 : group == Group::user ? 1 : 2;
      if (first[g] == nullptr) first[g] = entry;
      if (valued[g] == nullptr && Not_Empty_Text(entry->Param_Val())) valued[g] = entry;
    }
    // The group is chosen by presence, not by value: an empty machine entry beats a user entry
    // holding "5", which is then deleted. A value only decides between entries within the chosen
    // group.
    const int chosen = first[0] != nullptr ? 0 : first[1] != nullptr ? 1 : 2;
    const O_Param_Data* keep = valued[chosen] != nullptr ? valued[chosen] : first[chosen];
    if (keep == nullptr) continue;
    for (int i = count() - 1; i >= 0; --i) {
      const O_Param_Data* entry = get_obj(i);
      if (entry == nullptr || entry == keep || entry->Param_Id() != id) continue;
      // Entries of other users or another Comp_No fall in `Group::none` and survive, so only what
      // this session's user could see is reduced to one.
      if (group_of(*entry, user, comp) != Group::none) delete_free(i);
    }
  }
}

void O_Param_Data_List::Drop_Global_Params() {
  O_Param_Data_List& global = Global_Param_Data_List();
  // The names are copied first: this list may be the global one.
  const TStringList names = F_Param_Names;
  // Matches on id alone, so entries of every Comp_No and user go. The global list's own names stay
  // registered.
  for (int i = global.count() - 1; i >= 0; --i) {
    const O_Param_Data* entry = global.get_obj(i);
    if (entry != nullptr && contains(names, entry->Param_Id())) global.delete_free(i);
  }
}

O_Param_Data_List& Global_Param_Data_List() {
  // Created on the first call and shared by all callers from then on.
  static O_Param_Data_List list("");
  return list;
}

}  // namespace vdo
