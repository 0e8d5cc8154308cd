// Field lists: lookups under the three name rules, the adding, forced and
// put operations, copies between lists, positions, removal, readers with
// their defaults and the S_PARAM fallback, comparisons and record states;
// the list of rows; names and values as texts.
#include "core/field_list.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/number.h"
#include "core/predicates.h"
#include "core/text.h"
#include "core/status.h"

namespace vdo {

namespace {

T_Logic logic_of(bool b) { return b ? kLogicTrue : kLogicFalse; }

// The raw text of a field's value ("" without one).
std::string raw_text(const O_Fld* fld) {
  return (fld != nullptr && fld->Value() != nullptr) ? fld->Value()->Text() : std::string();
}

// A new field of value's type holding a copy of it.
std::unique_ptr<O_Fld> copy_of_value(const std::string& fld_Name, const O_Value* value) {
  // The new field takes only the type and content of the value; size, decimals, required flag and
  // update operation keep the defaults of a freshly made field. Every copy between lists below
  // that adds a field goes through here, so those properties do not travel with it.
  auto fld = O_Fld::Create(fld_Name, value != nullptr ? value->Data_Type() : IS_TEXT);
  fld->Value()->Assign(value);
  return fld;
}

}  // namespace

// ---------------------------------------------------------------------------
// Lookup

namespace {

// Folds the upper 32 bits of the hash onto the lower ones before masking, since the mask keeps low
// bits only: with 128 slots the mask is 127 and seven bits choose the slot. The mask must be a
// power of two minus one.
std::size_t slot_of(std::uint64_t hash, std::size_t mask) { return static_cast<std::size_t>(hash ^ (hash >> 32)) & mask; }

}  // namespace

// Enters one hash into an open-addressing table with linear probing. The table caches hash to
// position for the trimmed names and is changed from const lookups, so even a plain read of the
// list may write to it.
void O_Flds::name_index_put(std::uint64_t hash, int position) const {
  // Keeps at least half of the slots free, so a probe always reaches an empty slot and ends. An
  // empty table grows to 128 slots; with 64 entries the 65th gives 130 > 128 and the size doubles
  // to 256. Doubling from 128 keeps the size a power of two, which the mask needs.
  if ((f_names_used + 1) * 2 > f_names.size()) {
    std::vector<name_slot> old = std::move(f_names);
    f_names.assign(std::max<std::size_t>(128, old.size() * 2), name_slot{0, -1});
    f_names_used = 0;
    // The old entries are put in again because their slots depend on the mask. These nested calls
    // cannot grow the table again: after doubling, the old entries fill at most a quarter of it.
    for (const name_slot& slot : old)
      if (slot.position >= 0) name_index_put(slot.hash, slot.position);
  }
  const std::size_t mask = f_names.size() - 1;
  // Steps to the next slot and wraps round at the end until it meets the same hash or an empty
  // slot.
  for (std::size_t i = slot_of(hash, mask);; i = (i + 1) & mask) {
    name_slot& slot = f_names[i];
    if (slot.position >= 0 && slot.hash == hash) return;  // an earlier field of the hash stays
    if (slot.position >= 0) continue;
    slot = name_slot{hash, position};
    ++f_names_used;
    return;
  }
}

// Answers a trimmed-name lookup from the hash table. The result is a position, -1 when no field
// has the hash, or kNot_Indexed when the caller must scan the list itself; the last two must not
// be confused.
int O_Flds::indexed_position(std::uint64_t hash, std::string_view key) const {
  const std::size_t n = static_cast<std::size_t>(count());
  // Lists shorter than kList_Index_From are not indexed; the caller scans them.
  if (n < static_cast<std::size_t>(kList_Index_From)) return kNot_Indexed;
  // The table is valid only for the edit count it was built under. When that count has moved on,
  // or more entries were indexed than the list now has, positions may have shifted, so the table
  // is emptied and the loop below fills it again from position 0.
  if (f_names_edits != edits() || f_names_count > n) {
    f_names.clear();
    f_names_used = 0;
    f_names_count = 0;
    f_names_edits = edits();
  }
  // Catches up with entries not yet indexed, so appending to a long list costs one insertion per
  // new field and not a rebuild, as long as the edit count stays the same. Positions enter in
  // ascending order and the first of equal hashes stays, which gives the same field as a scan from
  // the front. Null entries are counted but not entered.
  for (; f_names_count < n; ++f_names_count)
    if (const O_Fld* fld = get_obj(static_cast<int>(f_names_count)))
      name_index_put(fld->trimmed_upper_name_hash(), static_cast<int>(f_names_count));
  // A long list holding nothing but null entries leaves the table without slots, and the mask
  // below would wrap round.
  if (f_names.empty()) return -1;
  const std::size_t mask = f_names.size() - 1;
  std::size_t i = slot_of(hash, mask);
  while (f_names[i].position >= 0 && f_names[i].hash != hash) i = (i + 1) & mask;
  // The probe stopped at an empty slot, so no indexed field has this hash and no scan is needed.
  if (f_names[i].position < 0) return -1;
  const O_Fld* fld = get_obj(f_names[i].position);
  // An equal hash does not prove an equal name, so the field's present hash and name are both
  // checked before the position is trusted.
  if (fld != nullptr && fld->trimmed_upper_name_hash() == hash && name_key_equal(fld->trimmed_upper_name(), key))
    return f_names[i].position;
  return kNot_Indexed;  // another name of the same hash: the scan decides
}

// The trimmed rule: blanks, tabs, CR and LF around either name and the case of a-z do not count,
// so " code " finds a field named "CODE". A name that trims to nothing finds no field, even if the
// list holds one with a blank name.
int O_Flds::index_by_trimmed_name(std::string_view name) const {
  std::string_view key = trim_name_view(name);
  if (key.empty()) return -1;
  return index_by_trimmed_key(name_key_hash(key), key);
}

// Expects a key already trimmed, with its hash from name_key_hash; its case does not matter. Tries
// the table first and scans from the front when that cannot decide. With duplicate names the
// lowest position wins either way.
int O_Flds::index_by_trimmed_key(std::uint64_t hash, std::string_view key) const {
  if (const int at = indexed_position(hash, key); at != kNot_Indexed) return at;
  const int n = count();
  for (int i = 0; i < n; ++i) {
    const O_Fld* fld = get_obj(i);
    // The hash comparison comes first as a cheap filter; the text is compared only for fields that
    // pass it.
    if (fld != nullptr && fld->trimmed_upper_name_hash() == hash &&
        name_key_equal(fld->trimmed_upper_name(), key))
      return i;
  }
  return -1;
}

// The whole-name rule: case is ignored, but blanks around the name count, so "code" does not find
// a field named "CODE ". The table holds hashes of trimmed names only, hence this lookup scans the
// list each time.
int O_Flds::index_by_upper_name(std::string_view name) const {
  if (name.empty()) return -1;
  const std::uint64_t hash = name_key_hash(name);
  const int n = count();
  for (int i = 0; i < n; ++i) {
    const O_Fld* fld = get_obj(i);
    if (fld != nullptr && fld->upper_name_hash() == hash && name_key_equal(fld->upper_name(), name))
      return i;
  }
  return -1;
}

int O_Flds::Fld_index(std::string_view fld_Name) const { return index_by_trimmed_name(fld_Name); }

O_Fld* O_Flds::Fld_Is_Exist(std::string_view Name) const {
  int i = index_by_trimmed_name(Name);
  return i < 0 ? nullptr : get_obj(i);
}

// Unlike Fld_Is_Exist, this uses the whole-name rule and reports a missing field through
// Debug_Message. An empty name returns null without a message.
O_Fld* O_Flds::Fld_By_Name(std::string_view Name) const {
  int i = index_by_upper_name(Name);
  if (i >= 0) return get_obj(i);
  if (!Name.empty())
    Debug_Message("Field: " + std::string(Name) + " not found in table : " + F_Table_Name);
  return nullptr;
}

// ---------------------------------------------------------------------------
// Adding

O_Fld* O_Flds::append(std::unique_ptr<O_Fld> fld) {
  // The address is taken before the move empties `fld`. The list owns the field afterwards and the
  // returned pointer only refers to it.
  O_Fld* added = fld.get();
  add(std::move(fld));
  return added;
}

// Takes a field already built and uses the lookup keys it holds, so its name is not trimmed and
// hashed a second time. If the name is taken, the new field is dropped and the existing one
// returned with its content unchanged. A field whose name trims to nothing is appended without a
// lookup.
O_Fld* O_Flds::add_unless_named(std::unique_ptr<O_Fld> fld) {
  const std::string_view key = fld->trimmed_upper_name();
  if (!key.empty())
    if (const int at = index_by_trimmed_key(fld->trimmed_upper_name_hash(), key); at >= 0) return get_obj(at);
  return append(std::move(fld));
}

// The rvalue reference matters: when the name exists nothing is moved, and the caller's pointer
// still owns Fld. A null Fld is appended as a null entry and null is returned, which is one way
// the null entries checked for throughout this file arise.
O_Fld* O_Flds::Add(std::unique_ptr<O_Fld>&& Fld) {
  if (Fld) {
    if (O_Fld* existing = Fld_Is_Exist(Fld->Name())) return existing;
  }
  return append(std::move(Fld));
}

// No lookup by name, so this can put a second field of the same name into the list; trimmed
// lookups then find the earlier one.
void O_Flds::Add_Force(std::unique_ptr<O_Fld> Fld) { add(std::move(Fld)); }

O_Fld* O_Flds::Add_empty_Fld(const std::string& fld_Name, T_Data_Type data_type) {
  if (O_Fld* existing = Fld_Is_Exist(fld_Name)) return existing;
  return append(O_Fld::Create(fld_Name, data_type));
}

// An existing field wins: Val is then ignored and the field returned as it is. Add_Fld_forced is
// the counterpart that overwrites.
O_Fld* O_Flds::Add_Fld(const std::string& fld_Name, const O_Value* Val) {
  if (O_Fld* existing = Fld_Is_Exist(fld_Name)) return existing;
  return append(copy_of_value(fld_Name, Val));
}

O_Fld* O_Flds::Add_Fld_forced(const std::string& fld_Name, const O_Value* Val) {
  if (O_Fld* existing = Fld_Is_Exist(fld_Name)) {
    // Only the value is replaced; name, size, decimals, required flag and update operation of the
    // existing field stay. A field without a value is returned untouched.
    if (existing->Value() != nullptr) existing->Value()->Assign(Val);
    return existing;
  }
  return append(copy_of_value(fld_Name, Val));
}

O_Fld* O_Flds::Add_Text_Fld(const std::string& fld_Name, const std::string& Val) {
  return add_unless_named(O_Fld::Create_Text(fld_Name, Val));
}

O_Fld* O_Flds::Add_Text_Fld_op(const std::string& fld_Name, const std::string& Val, T_Update_State op) {
  O_Fld* fld = Add_Text_Fld(fld_Name, Val);
  // The operation is set on whichever field came back. If the name was already there, that field
  // keeps its old text but still gets the new operation.
  fld->SetUpdate_Op(op);
  return fld;
}

O_Fld* O_Flds::Add_Num_Fld(const std::string& fld_Name, long double Val) {
  return add_unless_named(O_Fld::Create_Num(fld_Name, Val));
}

O_Fld* O_Flds::Add_Num_Fld_Op(const std::string& fld_Name, long double Val, T_Update_State Op) {
  O_Fld* fld = Add_Num_Fld(fld_Name, Val);
  // As with the text form, an existing field keeps its number but takes the new operation.
  fld->SetUpdate_Op(Op);
  return fld;
}

O_Fld* O_Flds::Add_Logic_Fld(const std::string& fld_Name, T_Logic Val) {
  return add_unless_named(O_Fld::Create_Logic(fld_Name, Val));
}

O_Fld* O_Flds::Add_Date_Fld(const std::string& fld_Name, const std::string& Val) {
  return add_unless_named(O_Fld::Create_Date(fld_Name, Val));
}

O_Fld* O_Flds::Add_table_Fld(const std::string& fld_Name, const std::string& Val) {
  // Here the lookup comes before the field is built, so nothing is created when the name is taken;
  // the object and memo forms below do the same.
  if (O_Fld* existing = Fld_Is_Exist(fld_Name)) return existing;
  auto fld = O_Fld::Create(fld_Name, IS_TABLE);
  fld->SetAsText(Val);
  return append(std::move(fld));
}

O_Fld* O_Flds::Add_object_Fld(const std::string& fld_Name, void* Val) {
  if (O_Fld* existing = Fld_Is_Exist(fld_Name)) return existing;
  auto fld = O_Fld::Create(fld_Name, IS_OBJECT);
  fld->SetAsobject(Val);
  return append(std::move(fld));
}

O_Fld* O_Flds::Add_Memo_Fld(const std::string& fld_Name, const TStringList* Val) {
  if (O_Fld* existing = Fld_Is_Exist(fld_Name)) return existing;
  auto fld = O_Fld::Create(fld_Name, IS_MEMO);
  // A null Val still adds the field, as a memo with no lines written to it.
  if (Val != nullptr) fld->Value()->SetAsMemo(*Val);
  return append(std::move(fld));
}

O_Fld* O_Flds::Add_Memo_text_Fld(const std::string& fld_Name, const std::string& Val) {
  if (O_Fld* existing = Fld_Is_Exist(fld_Name)) return existing;
  auto fld = O_Fld::Create(fld_Name, IS_MEMO);
  // Writes the value's raw text directly, the same text AsMemo later splits into lines.
  fld->Value()->SetText(Val);
  return append(std::move(fld));
}

// Declares a field without content. A field already there is left alone, even when its type, size
// or decimals differ from those asked for.
void O_Flds::Add_Fld_Struct(const std::string& fld_Name, T_Data_Type DType, T_Logic Is_Required, int F_Size,
                            int F_Dec) {
  if (Fld_Is_Exist(fld_Name) != nullptr) return;
  auto fld = O_Fld::Create(fld_Name, DType);
  fld->SetRequired(Is_Required);
  fld->SetSize(F_Size);
  fld->SetDec(F_Dec);
  add(std::move(fld));
}

// An existing field takes type, content, size and decimals through O_Fld::Assign and keeps its
// required flag and update operation. In that case, Fld stays with the caller; otherwise the list
// takes it over whole, with all its properties.
void O_Flds::Add_Copy_Fld(std::unique_ptr<O_Fld>&& Fld) {
  if (!Fld) return;
  if (O_Fld* existing = Fld_Is_Exist(Fld->Name())) {
    existing->Assign(Fld.get());
    return;
  }
  add(std::move(Fld));
}

// ---------------------------------------------------------------------------
// Setting or adding

void O_Flds::add_forced_Fld_Data(const std::string& fld_Name, const O_Value* Val) {
  if (O_Fld* existing = Fld_Is_Exist(fld_Name)) {
    if (existing->Value() != nullptr) existing->Value()->Assign(Val);
    return;
  }
  Add_Fld(fld_Name, Val);
}

// Overwrites the text of an existing field or adds a new text field. The number, date and logic
// forms below work the same way through their own writers.
void O_Flds::add_forced_text_Fld(const std::string& fld_Name, const std::string& Val) {
  if (O_Fld* existing = Fld_Is_Exist(fld_Name))
    existing->SetAsText(Val);
  else
    Add_Text_Fld(fld_Name, Val);
}

void O_Flds::put_text(const std::string& fld_Name, const std::string& Val) { add_forced_text_Fld(fld_Name, Val); }

void O_Flds::add_forced_num_Fld(const std::string& fld_Name, long double Val) {
  if (O_Fld* existing = Fld_Is_Exist(fld_Name))
    existing->SetAsNum(Val);
  else
    Add_Num_Fld(fld_Name, Val);
}

void O_Flds::put_num(const std::string& fld_Name, long double Val) { add_forced_num_Fld(fld_Name, Val); }
// The int is widened to long double, and a missing field is created as a number field.
void O_Flds::put_int(const std::string& fld_Name, int Val) { add_forced_num_Fld(fld_Name, Val); }

void O_Flds::add_forced_date_Fld(const std::string& fld_Name, const std::string& Val) {
  if (O_Fld* existing = Fld_Is_Exist(fld_Name))
    existing->SetAsDate(Val);
  else
    Add_Date_Fld(fld_Name, Val);
}

void O_Flds::put_date(const std::string& fld_Name, const std::string& Val) { add_forced_date_Fld(fld_Name, Val); }

void O_Flds::add_forced_logic_Fld(const std::string& fld_Name, T_Logic Val) {
  if (O_Fld* existing = Fld_Is_Exist(fld_Name))
    existing->SetAsLogic(Val);
  else
    Add_Logic_Fld(fld_Name, Val);
}

void O_Flds::put_logic(const std::string& fld_Name, T_Logic Val) { add_forced_logic_Fld(fld_Name, Val); }
void O_Flds::put_boolean(const std::string& fld_Name, bool Val) {
  add_forced_logic_Fld(fld_Name, logic_of(Val));
}

// Like add_forced_text_Fld, but returns the field. After a failed lookup the new field is appended
// directly, with no second search for the name.
O_Fld* O_Flds::put_Text_Fld(const std::string& fld_Name, const std::string& Val) {
  if (O_Fld* existing = Fld_Is_Exist(fld_Name)) {
    existing->SetAsText(Val);
    return existing;
  }
  return append(O_Fld::Create_Text(fld_Name, Val));
}

O_Fld* O_Flds::put_Num_Fld(const std::string& fld_Name, long double Val) {
  if (O_Fld* existing = Fld_Is_Exist(fld_Name)) {
    existing->SetAsNum(Val);
    return existing;
  }
  return append(O_Fld::Create_Num(fld_Name, Val));
}

O_Fld* O_Flds::put_Logic_Fld(const std::string& fld_Name, T_Logic Val) {
  if (O_Fld* existing = Fld_Is_Exist(fld_Name)) {
    existing->SetAsLogic(Val);
    return existing;
  }
  return append(O_Fld::Create_Logic(fld_Name, Val));
}

O_Fld* O_Flds::put_Date_Fld(const std::string& fld_Name, const std::string& Val) {
  if (O_Fld* existing = Fld_Is_Exist(fld_Name)) {
    existing->SetAsDate(Val);
    return existing;
  }
  return append(O_Fld::Create_Date(fld_Name, Val));
}

// Changes a field only if it exists and has a value; unlike the forced forms it adds nothing, and
// the caller is not told when the name is missing.
void O_Flds::Update_Fld_Data(const std::string& fld_Name, const O_Value* Val) {
  O_Fld* existing = Fld_Is_Exist(fld_Name);
  if (existing != nullptr && existing->Value() != nullptr) existing->Value()->Assign(Val);
}

// ---------------------------------------------------------------------------
// Between lists

void O_Flds::Assign(const O_Flds& Flds) {
  // Without this check, clear_data would empty the source before it is read.
  if (&Flds == this) return;
  clear_data();
  // The result can be shorter than the source: null entries are skipped and, of several fields
  // with the same trimmed name, only the first is copied.
  Add_Flds(Flds);
}

// Fields already here win. With A=1, B=2 here and B=9, C=3 in Flds the result is A=1, B=2, C=3;
// the forced form and Put_Flds_Data give A=1, B=9, C=3; Copy_Flds_Data gives A=1, B=9.
void O_Flds::Add_Flds(const O_Flds& Flds) {
  // A blank-named field is never found by the lookup and would be appended again on each visit, so
  // copying a list onto itself could run without end; count() is read anew in each round.
  if (&Flds == this) return;
  for (int i = 0; i < Flds.count(); ++i)
    if (const O_Fld* fld = Flds.get_obj(i)) Add_Fld(fld->Name(), fld->Value());
}

void O_Flds::Add_Flds_forced(const O_Flds& Flds) {
  if (&Flds == this) return;
  for (int i = 0; i < Flds.count(); ++i)
    if (const O_Fld* fld = Flds.get_obj(i)) Add_Fld_forced(fld->Name(), fld->Value());
}

void O_Flds::Put_Flds_Data(const O_Flds& Flds) {
  if (&Flds == this) return;
  for (int i = 0; i < Flds.count(); ++i)
    if (const O_Fld* fld = Flds.get_obj(i)) add_forced_Fld_Data(fld->Name(), fld->Value());
}

// Refreshes only the fields both lists have; names found only in Flds are left out.
void O_Flds::Copy_Flds_Data(const O_Flds& Flds) {
  if (&Flds == this) return;
  for (int i = 0; i < Flds.count(); ++i)
    if (const O_Fld* fld = Flds.get_obj(i)) Update_Fld_Data(fld->Name(), fld->Value());
}

void O_Flds::Insert_Flds(int Index, const O_Flds& Flds) {
  if (&Flds == this) return;
  for (int i = 0; i < Flds.count(); ++i) {
    const O_Fld* fld = Flds.get_obj(i);
    // The place follows the position in Flds, so a skipped field still uses up its number: with
    // Index 2, the third field of Flds goes to place 4 even if the first two were already present
    // here.
    if (fld != nullptr && fld->Value() != nullptr) Insert_Fld(Index + i, fld->Name(), *fld->Value());
  }
}

// ---------------------------------------------------------------------------
// Inserting

void O_Flds::Insert_Fld_in_Order(std::unique_ptr<O_Fld> Fld, int Order) {
  if (Order < 0) Order = 0;
  if (count() < Order) set_count(Order);
  insert(Order, std::move(Fld));
}

// Returns false, with the list unchanged, when the trimmed name is already present. The value is
// copied, so the caller's object may be a temporary, as in the typed forms below.
bool O_Flds::Insert_Fld(int Order, const std::string& fld_name, const O_Value& value) {
  if (Fld_Is_Exist(fld_name) != nullptr) return false;
  if (Order < 0) Order = 0;
  auto fld = copy_of_value(fld_name, &value);
  if (count() < Order) {
    // Extends the list to include the target place and then fills it: 2 entries and Order 5 give 6
    // entries with the field at 5, the same layout Insert_Fld_in_Order reaches by inserting.
    set_count(Order + 1);
    set_obj(Order, std::move(fld));
  } else {
    insert(Order, std::move(fld));
  }
  return true;
}

bool O_Flds::Insert_text_Fld(int Order, const std::string& fld_name, const std::string& value) {
  O_Value v(IS_TEXT);
  v.SetAsText(value);
  return Insert_Fld(Order, fld_name, v);
}

bool O_Flds::Insert_num_Fld(int Order, const std::string& fld_name, long double value) {
  O_Value v(IS_NUMBER);
  v.SetAsNum(value);
  return Insert_Fld(Order, fld_name, v);
}

bool O_Flds::Insert_logic_Fld(int Order, const std::string& fld_name, T_Logic value) {
  O_Value v(IS_LOGIC);
  v.SetAsLogic(value);
  return Insert_Fld(Order, fld_name, v);
}

bool O_Flds::Insert_date_Fld(int Order, const std::string& fld_name, const std::string& value) {
  O_Value v(IS_DATE);
  v.SetAsDate(value);
  return Insert_Fld(Order, fld_name, v);
}

// ---------------------------------------------------------------------------
// Removing

void O_Flds::Delete_Fld_By_Index(int Ind) { delete_free(Ind); }

// Uses the whole-name rule and searches from the end, so of several equal names the last is
// deleted, while Fld_index finds the first. Returns 0 after deleting one field and -1 when none
// matched.
int O_Flds::Delete_Fld_By_name(std::string_view fld_Name) {
  if (fld_Name.empty()) return -1;
  const std::uint64_t hash = name_key_hash(fld_Name);
  for (int i = count() - 1; i >= 0; --i) {
    const O_Fld* fld = get_obj(i);
    if (fld != nullptr && fld->upper_name_hash() == hash && name_key_equal(fld->upper_name(), fld_Name)) {
      delete_free(i);
      return 0;
    }
  }
  return -1;
}

void O_Flds::remove_empty_flds() {
  // Walks backwards so that a deletion cannot disturb the positions still to be visited. Null
  // entries and fields without a value are kept.
  for (int i = count() - 1; i >= 0; --i) {
    const O_Fld* fld = get_obj(i);
    if (fld != nullptr && fld->Value() != nullptr && fld->Value()->Is_Empty() == kLogicTrue) delete_free(i);
  }
}

void O_Flds::Optimize() { pack(); }

T_Logic O_Flds::rename_fld(std::string_view old_name, const std::string& new_name) {
  O_Fld* fld = Fld_Is_Exist(old_name);
  if (fld == nullptr) return kLogicFalse;
  // SetName renews the keys inside the field, but the list's name table may still hold this
  // position under the hash of the old name. Keep the touch() that follows when changing this.
  fld->SetName(new_name);
  touch();
  return kLogicTrue;
}

// ---------------------------------------------------------------------------
// Reading by name

std::string O_Flds::get_text(std::string_view fld_Name) const {
  const O_Fld* fld = Fld_Is_Exist(fld_Name);
  return fld ? fld->AsText() : std::string();
}

long double O_Flds::get_num(std::string_view fld_Name) const {
  const O_Fld* fld = Fld_Is_Exist(fld_Name);
  return fld ? fld->AsNum() : 0;
}

int O_Flds::get_int(std::string_view fld_Name) const {
  const O_Fld* fld = Fld_Is_Exist(fld_Name);
  return fld ? fld->AsInt() : 0;
}

std::string O_Flds::get_date(std::string_view fld_Name) const {
  const O_Fld* fld = Fld_Is_Exist(fld_Name);
  // A missing field gives "" here, while Name_AsDate gives "0000-00-00" through the free accessor.
  return fld ? fld->AsDate() : std::string();
}

T_Logic O_Flds::get_logic(std::string_view fld_Name) const {
  const O_Fld* fld = Fld_Is_Exist(fld_Name);
  return fld ? fld->AsLogic() : kLogicFalse;
}

bool O_Flds::get_boolean(std::string_view fld_Name) const { return get_logic(fld_Name) == kLogicTrue; }

// Fallback for the As readers when no field has the name: the setting is looked up in the S_PARAM
// field. If that holds the line "RATE=5" and there is no RATE field, AsNum("RATE") converts the
// text "5". The name is used as given, not trimmed. AsText does not come through here and reads
// fields only.
std::string O_Flds::s_param_text(std::string_view fld_Name) const {
  const O_Fld* s_param = Fld_Is_Exist("S_PARAM");
  if (s_param == nullptr) return "";
  const std::string name(fld_Name);
  if (Pos_Text(name, s_param->AsText()) <= 0) return "";
  return s_param->Get_AsText_from_param(name);
}

std::string O_Flds::AsText(std::string_view fld_Name) const { return get_text(fld_Name); }

// A real field takes precedence over an S_PARAM line of the same name, even when the field is
// empty.
long double O_Flds::AsNum(std::string_view fld_Name) const {
  const O_Fld* fld = Fld_Is_Exist(fld_Name);
  return fld ? fld->AsNum() : Text2Float(s_param_text(fld_Name));
}

int O_Flds::AsInt(std::string_view fld_Name) const {
  const O_Fld* fld = Fld_Is_Exist(fld_Name);
  return fld ? fld->AsInt() : Text2Int(s_param_text(fld_Name));
}

T_Logic O_Flds::AsLogic(std::string_view fld_Name) const {
  const O_Fld* fld = Fld_Is_Exist(fld_Name);
  return fld ? fld->AsLogic() : Text2Logic(s_param_text(fld_Name));
}

bool O_Flds::Asboolean(std::string_view fld_Name) const {
  const O_Fld* fld = Fld_Is_Exist(fld_Name);
  return fld ? fld->Asboolean() : Text2Bool(s_param_text(fld_Name));
}

std::string O_Flds::AsDate(std::string_view fld_Name) const {
  const O_Fld* fld = Fld_Is_Exist(fld_Name);
  // The S_PARAM text is returned as it stands, with no conversion to a date.
  return fld ? fld->AsDate() : s_param_text(fld_Name);
}

TStringList O_Flds::AsMemo(std::string_view fld_Name) const {
  const O_Fld* fld = Fld_Is_Exist(fld_Name);
  // Splits the raw stored text, not what AsText returns for the field's type.
  return Lines_From_Text(fld ? raw_text(fld) : s_param_text(fld_Name));
}

// The Name_ readers go through Fld_By_Name: whole-name rule, and a debug message when the field is
// missing. The vdo:: prefix is needed because the member AsText hides the free function, which
// accepts the null pointer.
std::string O_Flds::Name_AsText(std::string_view fld_Name) const { return vdo::AsText(Fld_By_Name(fld_Name)); }

std::string O_Flds::Name_AsText_trim(std::string_view fld_Name) const { return Trim_Text(Name_AsText(fld_Name)); }

std::string O_Flds::Name_AbsText(std::string_view fld_Name) const {
  std::string text = Name_AsText_trim(fld_Name);
  // A text that Is_Null_Value_Logic counts as a null value reads as "".
  return Is_Null_Value_Logic(text) == kLogicTrue ? std::string() : text;
}

TStringList O_Flds::Name_AsMemo(std::string_view fld_Name) const {
  const O_Fld* fld = Fld_By_Name(fld_Name);
  return fld ? Lines_From_Text(raw_text(fld)) : TStringList();
}

int O_Flds::Name_AsInt(std::string_view fld_Name) const { return vdo::AsInt(Fld_By_Name(fld_Name)); }
long double O_Flds::Name_AsNum(std::string_view fld_Name) const { return vdo::AsNum(Fld_By_Name(fld_Name)); }
std::string O_Flds::Name_AsDate(std::string_view fld_Name) const { return vdo::AsDate(Fld_By_Name(fld_Name)); }
T_Logic O_Flds::Name_AsLogic(std::string_view fld_Name) const { return vdo::AsLogic(Fld_By_Name(fld_Name)); }

// The readers by position rely on the free accessors to turn a null from Get into the default of
// each type.
std::string O_Flds::Fld_AsText(int Index) const { return vdo::AsText(Get(Index)); }
long double O_Flds::Fld_AsNum(int Index) const { return vdo::AsNum(Get(Index)); }
std::string O_Flds::Fld_AsDate(int Index) const { return vdo::AsDate(Get(Index)); }
T_Logic O_Flds::Fld_AsLogic(int Index) const { return vdo::AsLogic(Get(Index)); }

// ---------------------------------------------------------------------------
// Sub-parameters by field name

std::string O_Flds::get_text_param(std::string_view fld_Name, const std::string& param_id) const {
  const O_Fld* fld = Fld_Is_Exist(fld_Name);
  return fld ? fld->Get_AsText_from_param(param_id) : std::string();
}

long double O_Flds::get_num_param(std::string_view fld_Name, const std::string& param_id) const {
  return Text2Float(get_text_param(fld_Name, param_id));
}

int O_Flds::get_int_param(std::string_view fld_Name, const std::string& param_id) const {
  return Text2Int(get_text_param(fld_Name, param_id));
}

std::string O_Flds::get_date_param(std::string_view fld_Name, const std::string& param_id) const {
  return get_text_param(fld_Name, param_id);
}

T_Logic O_Flds::get_logic_param(std::string_view fld_Name, const std::string& param_id) const {
  return Text2Logic(get_text_param(fld_Name, param_id));
}

bool O_Flds::get_boolean_param(std::string_view fld_Name, const std::string& param_id) const {
  return Text2Bool(get_text_param(fld_Name, param_id));
}

void O_Flds::put_text_param(const std::string& fld_Name, const std::string& param_id, const std::string& v) {
  O_Fld* fld = Fld_Is_Exist(fld_Name);
  // The carrier field is created as a memo on the first write, as sub-parameters are stored one
  // per line.
  if (fld == nullptr) fld = append(O_Fld::Create(fld_Name, IS_MEMO));
  fld->Put_AsText2param(param_id, v);
}

void O_Flds::put_num_param(const std::string& fld_Name, const std::string& param_id, long double v) {
  put_text_param(fld_Name, param_id, Float2Text(v));
}

void O_Flds::put_int_param(const std::string& fld_Name, const std::string& param_id, int v) {
  put_text_param(fld_Name, param_id, Float2Text(v));
}

void O_Flds::put_logic_param(const std::string& fld_Name, const std::string& param_id, T_Logic v) {
  // Any value other than kLogicTrue is stored as "0".
  put_text_param(fld_Name, param_id, v == kLogicTrue ? "1" : "0");
}

void O_Flds::put_boolean_param(const std::string& fld_Name, const std::string& param_id, bool v) {
  put_text_param(fld_Name, param_id, v ? "1" : "0");
}

void O_Flds::put_date_param(const std::string& fld_Name, const std::string& param_id, const std::string& v) {
  put_text_param(fld_Name, param_id, v);
}

// ---------------------------------------------------------------------------
// Comparing

T_Logic O_Flds::Is_Equal(const O_Flds& Flds) const {
  if (count() != Flds.count()) return kLogicFalse;
  for (int i = 0; i < count(); ++i) {
    const O_Fld* mine = get_obj(i);
    const O_Fld* other = Flds.get_obj(i);
    if (mine == nullptr || other == nullptr) {
      // Two null entries at the same position count as equal; a null against a field does not.
      if (mine != other) return kLogicFalse;
      continue;
    }
    if (mine->Name() != other->Name()) return kLogicFalse;
    // A field without a value makes the lists unequal, even when both sides lack one.
    if (mine->Value() == nullptr || other->Value() == nullptr) return kLogicFalse;
    if (mine->Value()->Is_Equal(*other->Value()) != kLogicTrue) return kLogicFalse;
  }
  return kLogicTrue;
}

T_Logic O_Flds::Fld_Matched(const O_Fld* Fld) const {
  if (Fld == nullptr) return kLogicFalse;
  const O_Fld* mine = Fld_Is_Exist(Fld->Name());
  // The comparison runs on this list's field, so its type decides how the two values are compared.
  return mine ? mine->Equal(Fld) : kLogicFalse;
}

T_Logic O_Flds::Fld_Matched_Nearest(const O_Fld* Fld) const {
  if (Fld == nullptr) return kLogicFalse;
  const O_Fld* mine = Fld_Is_Exist(Fld->Name());
  return mine ? mine->Equal_Nearest(Fld) : kLogicFalse;
}

// Flds acts as a pattern: each field in it must be present here and equal, while extra fields here
// do not matter. An empty pattern matches any record, and swapping the two lists can change the
// answer.
T_Logic O_Flds::Flds_Matched(const O_Flds& Flds) const {
  for (int i = 0; i < Flds.count(); ++i) {
    const O_Fld* fld = Flds.get_obj(i);
    if (fld != nullptr && Fld_Matched(fld) != kLogicTrue) return kLogicFalse;
  }
  return kLogicTrue;
}

bool O_Flds::Fld_is_equal(const O_Fld* Fld) const {
  if (Fld == nullptr) return false;
  const O_Fld* mine = Fld_Is_Exist(Fld->Name());
  // Compares the two texts through Same_Value_Text instead of the typed comparison Fld_Matched
  // uses, so the two checks may disagree about the same fields.
  return mine != nullptr && Same_Value_Text(mine->AsText(), Fld->AsText());
}

bool O_Flds::Flds_are_equal(const O_Flds& Flds) const {
  for (int i = 0; i < Flds.count(); ++i) {
    const O_Fld* fld = Flds.get_obj(i);
    if (fld != nullptr && !Fld_is_equal(fld)) return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Record-state checks

T_Logic O_Flds::Is_Detailed_Rec() const {
  const O_Fld* fld = Fld_Is_Exist("DETAILED");
  // A record without a DETAILED field counts as detailed.
  return fld ? fld->AsLogic() : kLogicTrue;
}

T_Logic O_Flds::Is_Not_Held_Rec() const {
  const O_Fld* fld = Fld_Is_Exist("HELD");
  // A missing HELD field counts as not held.
  return logic_of(!(fld != nullptr && fld->AsLogic() == kLogicTrue));
}

int O_Flds::Check_Posted_Rec() const {
  const O_Fld* fld = Fld_Is_Exist("POSTED");
  // Returns an error code, so 0 means that the record is not posted or has no POSTED field.
  return (fld != nullptr && fld->AsLogic() == kLogicTrue) ? kErr_Record_Posted : 0;
}

int O_Flds::Check_Rec_Owner() const {
  // The letters must match exactly: "s", " S" or a missing field give 0, meaning no objection.
  const std::string owner = get_text("REC_OWNER");
  if (owner == "S") return kErr_System_Record;
  if (owner == "O") return kErr_Record_Of_Other_Entity;
  if (owner == "C") return kErr_Record_Closed;
  return 0;
}

// ---------------------------------------------------------------------------
// O_Flds_list

O_Flds* O_Flds_list::Get_Flds_By_id(std::string_view id) const {
  const std::string key = Upper_Text(id);
  for (int i = 0; i < count(); ++i) {
    O_Flds* row = get_obj(i);
    if (row != nullptr && Upper_Text(row->id()) == key) return row;
  }
  return nullptr;
}

O_Flds* O_Flds_list::Get_add_Flds_By_id(const std::string& id) {
  if (O_Flds* row = Get_Flds_By_id(id)) return row;
  auto row = std::make_unique<O_Flds>();
  row->Setid(id);
  O_Flds* added = row.get();
  add(std::move(row));
  return added;
}

O_Flds* O_Flds_list::Add_Flds_with_id(const std::string& id, const O_Flds& Flds) {
  O_Flds* row = Get_add_Flds_By_id(id);
  // If the row existed, its own fields keep their values and only names it lacks are added.
  row->Add_Flds(Flds);
  return row;
}

O_Flds* O_Flds_list::Add_Flds(const O_Flds& Flds) { return Add_Flds_with_id(Flds.id(), Flds); }

// Rows are merged by id, not simply appended: source rows whose ids differ only in case end up in
// one row, and the first value of a field stays.
void O_Flds_list::add_Flds_List(const O_Flds_list& flds_List) {
  const int n = flds_List.count();  // rows this loop appends to itself are not visited
  for (int i = 0; i < n; ++i)
    if (const O_Flds* row = flds_List.get_obj(i)) Add_Flds(*row);
}

void O_Flds_list::Move_Flds_List(O_Flds_list& flds_List) { move_from_list(flds_List); }

void O_Flds_list::Swap(int Loc1, int Loc2) {
  // Both index checks of the base list come before any row is taken out, so
  // a refused exchange leaves the list as it was.
  get_obj(Loc1);
  get_obj(Loc2);
  // For equal positions the exchange would lose the row: the first step empties the place, the
  // second puts the row back and returns null, and the last would overwrite the row with that
  // null.
  if (Loc1 == Loc2) return;
  // set_obj hands back the former owner, so each row has exactly one owner at every step and none
  // is freed.
  std::unique_ptr<O_Flds> first = set_obj(Loc1, nullptr);
  std::unique_ptr<O_Flds> second = set_obj(Loc2, std::move(first));
  set_obj(Loc1, std::move(second));
}

// Sorts the rows in ascending order of one field. Nothing happens when the first row is null or
// lacks the field, even if later rows have it.
void O_Flds_list::Sort(std::string_view fld_Name) {
  if (count() == 0 || get_obj(0) == nullptr) return;
  const O_Fld* first_fld = get_obj(0)->Fld_Is_Exist(fld_Name);
  if (first_fld == nullptr) return;
  // The first row's type decides for the whole list: as numbers 9 comes before 10, as texts "10"
  // comes before "9".
  const bool numeric = first_fld->Data_Type() == IS_NUMBER;

  // The sort keys, read once and exchanged with their rows.
  const int n = count();
  std::vector<long double> numbers(numeric ? n : 0);
  std::vector<std::string> texts(numeric ? 0 : n);
  for (int i = 0; i < n; ++i) {
    const O_Flds* row = get_obj(i);
    // A null row, or one without the field, gets the key 0 or "" and is sorted in by it.
    const O_Fld* fld = row ? row->Fld_Is_Exist(fld_Name) : nullptr;
    if (numeric)
      numbers[i] = vdo::AsNum(fld);
    else
      texts[i] = vdo::AsText(fld);
  }
  auto less = [&](int a, int b) { return numeric ? numbers[a] < numbers[b] : texts[a] < texts[b]; };
  // Selection sort: many comparisons of cached keys, but at most n - 1 row exchanges. It is not
  // stable: keys 2a, 2b, 1 become 1, 2b, 2a, because the first exchange carries 2a past 2b.
  for (int i = 0; i < n; ++i) {
    int smallest = i;
    for (int j = i + 1; j < n; ++j)
      if (less(j, smallest)) smallest = j;
    if (smallest == i) continue;
    Swap(i, smallest);
    // The keys must move with their rows, or later comparisons would use the key of another row.
    if (numeric)
      std::swap(numbers[i], numbers[smallest]);
    else
      std::swap(texts[i], texts[smallest]);
  }
}

// Searches the rows in order and returns the field of the first row that has it. The readers and
// writers by name of this class build on it, so they touch one row only, not the field in all
// rows.
O_Fld* O_Flds_list::Get_Fld_By_Fld_name(std::string_view fld_Name) const {
  for (int i = 0; i < count(); ++i) {
    const O_Flds* row = get_obj(i);
    if (row == nullptr) continue;
    if (O_Fld* fld = row->Fld_Is_Exist(fld_Name)) return fld;
  }
  return nullptr;
}

std::string O_Flds_list::Get_Fld_By_Fld_name_astext(std::string_view fld_Name) const {
  const O_Fld* fld = Get_Fld_By_Fld_name(fld_Name);
  return fld ? fld->AsText() : std::string();
}

long double O_Flds_list::Get_Fld_By_Fld_name_asnum(std::string_view fld_Name) const {
  const O_Fld* fld = Get_Fld_By_Fld_name(fld_Name);
  return fld ? fld->AsNum() : 0;
}

int O_Flds_list::Get_Fld_By_Fld_name_asint(std::string_view fld_Name) const {
  const O_Fld* fld = Get_Fld_By_Fld_name(fld_Name);
  return fld ? fld->AsInt() : 0;
}

std::string O_Flds_list::Name_AsText(std::string_view fld_Name) const {
  return Get_Fld_By_Fld_name_astext(fld_Name);
}

long double O_Flds_list::Name_AsNum(std::string_view fld_Name) const { return Get_Fld_By_Fld_name_asnum(fld_Name); }

std::string O_Flds_list::Name_AsDate(std::string_view fld_Name) const {
  const O_Fld* fld = Get_Fld_By_Fld_name(fld_Name);
  return fld ? fld->AsDate() : std::string();
}

T_Logic O_Flds_list::Name_AsLogic(std::string_view fld_Name) const {
  const O_Fld* fld = Get_Fld_By_Fld_name(fld_Name);
  return fld ? fld->AsLogic() : kLogicFalse;
}

int O_Flds_list::Name_AsInt(std::string_view fld_Name) const {
  const O_Fld* fld = Get_Fld_By_Fld_name(fld_Name);
  return fld ? fld->AsInt() : 0;
}

std::string O_Flds_list::get_astext(std::string_view fld_name) const { return Name_AsText(fld_name); }
long double O_Flds_list::get_asnum(std::string_view fld_name) const { return Name_AsNum(fld_name); }
int O_Flds_list::get_asint(std::string_view fld_name) const { return Name_AsInt(fld_name); }
std::string O_Flds_list::get_asdate(std::string_view fld_name) const { return Name_AsDate(fld_name); }
T_Logic O_Flds_list::get_aslogic(std::string_view fld_name) const { return Name_AsLogic(fld_name); }
bool O_Flds_list::get_asboolean(std::string_view fld_name) const { return Name_AsLogic(fld_name) == kLogicTrue; }

void O_Flds_list::set_astext(std::string_view fld_name, const std::string& v) {
  // The free writers ignore a null field, so setting a name no row has does nothing and does not
  // create it.
  vdo::SetAsText(Get_Fld_By_Fld_name(fld_name), v);
}
void O_Flds_list::set_asnum(std::string_view fld_name, long double v) {
  vdo::SetAsNum(Get_Fld_By_Fld_name(fld_name), v);
}
void O_Flds_list::set_asint(std::string_view fld_name, int v) { vdo::SetAsInt(Get_Fld_By_Fld_name(fld_name), v); }
void O_Flds_list::set_asdate(std::string_view fld_name, const std::string& v) {
  vdo::SetAsDate(Get_Fld_By_Fld_name(fld_name), v);
}
void O_Flds_list::set_aslogic(std::string_view fld_name, T_Logic v) {
  vdo::SetAsLogic(Get_Fld_By_Fld_name(fld_name), v);
}
void O_Flds_list::set_asboolean(std::string_view fld_name, bool v) {
  vdo::SetAsboolean(Get_Fld_By_Fld_name(fld_name), v);
}

// Compares the field's text exactly, case and blanks included, and returns the first row that
// matches.
O_Flds* O_Flds_list::Get_Flds_By_Fld_name(std::string_view fld_Name, const std::string& Fld_value) const {
  for (int i = 0; i < count(); ++i) {
    O_Flds* row = get_obj(i);
    if (row == nullptr) continue;
    const O_Fld* fld = row->Fld_Is_Exist(fld_Name);
    if (fld != nullptr && fld->AsText() == Fld_value) return row;
  }
  return nullptr;
}

// Removes the field from the first row that has it and stops there; later rows keep theirs.
int O_Flds_list::remove_fld(std::string_view fld_Name) {
  for (int i = 0; i < count(); ++i) {
    O_Flds* row = get_obj(i);
    if (row == nullptr) continue;
    int at = row->Fld_index(fld_Name);
    if (at >= 0) {
      row->Delete_Fld_By_Index(at);
      return 0;
    }
  }
  return -1;
}

int O_Flds_list::remove_fld_from_flds(const std::string& flds_id, std::string_view fld_Name) {
  // A blank id means whichever row has the field first. The name rules differ between the two
  // paths: remove_fld matches trimmed names, while the named row is searched by whole name.
  if (Trim_Text(flds_id).empty()) return remove_fld(fld_Name);
  O_Flds* row = Get_Flds_By_id(flds_id);
  return row ? row->Delete_Fld_By_name(fld_Name) : -1;
}

O_Fld* O_Flds_list::Add_Text_Fld(const std::string& flds_id, const std::string& fld_Name, const std::string& Val) {
  // Creates the row when the id is new. A field already in that row keeps its content and is
  // returned, as in O_Flds::Add_Text_Fld; the other typed forms below follow the same rule.
  return Get_add_Flds_By_id(flds_id)->Add_Text_Fld(fld_Name, Val);
}
O_Fld* O_Flds_list::Add_Num_Fld(const std::string& flds_id, const std::string& fld_Name, long double Val) {
  return Get_add_Flds_By_id(flds_id)->Add_Num_Fld(fld_Name, Val);
}
O_Fld* O_Flds_list::Add_Logic_Fld(const std::string& flds_id, const std::string& fld_Name, T_Logic Val) {
  return Get_add_Flds_By_id(flds_id)->Add_Logic_Fld(fld_Name, Val);
}
O_Fld* O_Flds_list::Add_Date_Fld(const std::string& flds_id, const std::string& fld_Name, const std::string& Val) {
  return Get_add_Flds_By_id(flds_id)->Add_Date_Fld(fld_Name, Val);
}
O_Fld* O_Flds_list::Add_table_Fld(const std::string& flds_id, const std::string& fld_Name,
                                  const std::string& Val) {
  return Get_add_Flds_By_id(flds_id)->Add_table_Fld(fld_Name, Val);
}
O_Fld* O_Flds_list::Add_object_Fld(const std::string& flds_id, const std::string& fld_Name, void* Val) {
  return Get_add_Flds_By_id(flds_id)->Add_object_Fld(fld_Name, Val);
}

// ---------------------------------------------------------------------------
// Names and values as texts

std::unique_ptr<O_Flds> Names_Text2Flds(const std::string& names) {
  auto flds = std::make_unique<O_Flds>();
  // Names that repeat after trimming, case ignored, give one field: "A;B;a" makes A and B.
  for (const std::string& name : Split2List(Trim_Text(names), ";")) flds->Add_Text_Fld(name, "");
  return flds;
}

std::unique_ptr<O_Flds> Fld_Names2Flds(const std::string& names) { return Names_Text2Flds(names); }

std::unique_ptr<O_Flds> Values_Text2Flds(const std::string& names, const std::string& values) {
  auto flds = Names_Text2Flds(names);
  TStringList items = Split_By_Semicolon(values);
  // Values are paired with the fields by position and the shorter side ends the loop: "A;B;C" with
  // "1;2" leaves C empty, and surplus values are ignored. Since repeated names were already
  // merged, "A;A;B" with "1;2;3" gives A=1, B=2.
  for (int i = 0; i < flds->count() && i < static_cast<int>(items.size()); ++i)
    vdo::SetAsText(flds->get_obj(i), items[i]);
  return flds;
}

std::string Get_Flds_Names_Text(const O_Flds* Flds) {
  std::string text;
  if (Flds == nullptr) return text;
  // A flag is used instead of i > 0 because null entries are skipped; a null at position 0 would
  // otherwise put a separator in front of the first name.
  bool first = true;
  for (int i = 0; i < Flds->count(); ++i) {
    const O_Fld* fld = Flds->get_obj(i);
    if (fld == nullptr) continue;
    if (!first) text += ',';
    text += fld->upper_name();
    first = false;
  }
  return text;
}

std::string Join_Flds_Names(const O_Flds* Flds, char separator) {
  std::string text;
  if (Flds == nullptr) return text;
  bool first = true;
  for (int i = 0; i < Flds->count(); ++i) {
    const O_Fld* fld = Flds->get_obj(i);
    if (fld == nullptr) continue;
    if (!first) text += separator;
    text += fld->Name();
    first = false;
  }
  // Blank removal and upper-casing apply to the joined text as a whole, so the result may differ
  // from the stored names and, unlike Get_Flds_Names_Text, does not keep their blanks.
  return Upper_Text(Remove_Blanks(text));
}

TStringList Flds_Names2List(const O_Flds* Flds) { return Split_By_Semicolon(Join_Flds_Names(Flds, ';')); }

}  // namespace vdo
