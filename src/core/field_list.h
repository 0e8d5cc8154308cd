// Field lists: the ordered list of fields that carries every record, key,
// filter, parameter set and statement between screens, business objects,
// queries and reports; the list of such lists (rows); and the routines that
// turn name and value texts into field lists and back.
//
// The operations of a field list differ in three decisions, fixed here
// because every caller relies on them:
//   - Names. Rule T (the default): both names trimmed of blanks, tabs, CR
//     and LF and upper-cased must be equal. Rule U (`Fld_By_Name`, the
//     `Name_As...` readers, `Delete_Fld_By_name`): upper-cased, not trimmed.
//     Rule E (`Is_Equal` only): byte-equal. Under T and U, empty entries are
//     skipped, the first match from the front wins (from the back for
//     `Delete_Fld_By_name`) and an empty name finds nothing.
//   - A field of the same name: the adding operations (`Add...`) never
//     change it; the forced and put operations write into it through its own
//     accessor, so its type stays and the new content is converted to it;
//     `Add_Force` and `Insert_Fld_in_Order` add a duplicate name.
//   - A missing field: `get_...` and `Name_As...` read "", 0, "0", false (and
//     `Name_AsDate` "0000-00-00"); `AsNum`, `AsInt`, `AsLogic`, `Asboolean`,
//     `AsDate` and `AsMemo` fall back on the sub-parameter of that name in
//     the field "S_PARAM".
// Names are compared through the upper-cased, trimmed forms each field keeps
// with its name, so a lookup does not re-normalise the stored names. A list
// past `kList_Index_From` entries also keeps an index from its trimmed
// names' hashes to their first positions (core/obj_list.h, Growth), so a
// rule-T lookup does not scan, nor does the check every add of a new name
// makes: adding n fields of distinct names is linear. A listed field is renamed through `rename_fld`,
// which the set follows; renaming it in place (`Get(i)->SetName`) would
// leave a long list unaware of the new name.
//
// A list owns its fields. Entries may be empty (null); `Optimize` removes
// them. Index errors are those of the base list (core/obj_list.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/enums.h"
#include "core/field.h"
#include "core/lines.h"
#include "core/obj_list.h"
#include "core/types.h"
#include "core/value.h"

namespace vdo {

class O_Flds : public O_List<O_Fld> {
 public:
  O_Flds() = default;
  ~O_Flds() override { clear_data(); }

  // The list's id (files it in an O_Flds_list) and its table's name (used in
  // diagnostics only).
  const std::string& id() const { return f_id; }
  void Setid(const std::string& v) { f_id = v; }
  const std::string& Table_Name() const { return F_Table_Name; }
  void SetTable_Name(const std::string& v) { F_Table_Name = v; }

  // ---- Lookup
  // The entry at the index (may be null).
  O_Fld* Get(int Index) const { return get_obj(Index); }
  // Rule T: the index; -1 when none.
  int Fld_index(std::string_view fld_Name) const;
  // Rule T: the field; null when none.
  O_Fld* Fld_Is_Exist(std::string_view Name) const;
  // Rule U: the field; null when none.
  O_Fld* Fld_By_Name(std::string_view Name) const;

  // ---- Adding (an existing name, rule T, is left as it is)
  // Appends Fld unless its name exists; then the existing field is returned
  // and Fld stays with the caller (it is moved from only when appended). A
  // null Fld appends an empty entry.
  O_Fld* Add(std::unique_ptr<O_Fld>&& Fld);
  // Appends whatever the name (duplicates allowed).
  void Add_Force(std::unique_ptr<O_Fld> Fld);
  // Each returns the existing field, or the new one appended.
  O_Fld* Add_empty_Fld(const std::string& fld_Name, T_Data_Type data_type);
  // A new field of Val's type holding a copy of it (a null Val gives an
  // empty text field).
  O_Fld* Add_Fld(const std::string& fld_Name, const O_Value* Val);
  // An existing field takes Val's type and content.
  O_Fld* Add_Fld_forced(const std::string& fld_Name, const O_Value* Val);
  O_Fld* Add_Text_Fld(const std::string& fld_Name, const std::string& Val);
  // The update operation is set also on an existing field (its value stays).
  O_Fld* Add_Text_Fld_op(const std::string& fld_Name, const std::string& Val, T_Update_State op);
  O_Fld* Add_Num_Fld(const std::string& fld_Name, long double Val);
  O_Fld* Add_Num_Fld_Op(const std::string& fld_Name, long double Val, T_Update_State Op);
  O_Fld* Add_Logic_Fld(const std::string& fld_Name, T_Logic Val);
  O_Fld* Add_Date_Fld(const std::string& fld_Name, const std::string& Val);
  O_Fld* Add_table_Fld(const std::string& fld_Name, const std::string& Val);
  // An IS_OBJECT field holding the reference (not owned).
  O_Fld* Add_object_Fld(const std::string& fld_Name, void* Val);
  // An IS_MEMO field whose raw text is the lines, each ended by CR LF (empty
  // for a null list).
  O_Fld* Add_Memo_Fld(const std::string& fld_Name, const TStringList* Val);
  O_Fld* Add_Memo_text_Fld(const std::string& fld_Name, const std::string& Val);
  // A new empty field with its declared properties; nothing when the name
  // exists.
  void Add_Fld_Struct(const std::string& fld_Name, T_Data_Type DType, T_Logic Is_Required, int F_Size,
                      int F_Dec);
  // An existing field of Fld's name takes Fld's value, size and decimals
  // (Fld stays with the caller); otherwise Fld itself is appended.
  void Add_Copy_Fld(std::unique_ptr<O_Fld>&& Fld);

  // ---- Setting or adding: an existing field is written through its own
  // accessor; a missing one is added as by the adding operation of that type.
  void add_forced_Fld_Data(const std::string& fld_Name, const O_Value* Val);
  void add_forced_text_Fld(const std::string& fld_Name, const std::string& Val);
  void put_text(const std::string& fld_Name, const std::string& Val);
  void add_forced_num_Fld(const std::string& fld_Name, long double Val);
  void put_num(const std::string& fld_Name, long double Val);
  void put_int(const std::string& fld_Name, int Val);
  void add_forced_date_Fld(const std::string& fld_Name, const std::string& Val);
  void put_date(const std::string& fld_Name, const std::string& Val);
  void add_forced_logic_Fld(const std::string& fld_Name, T_Logic Val);
  void put_logic(const std::string& fld_Name, T_Logic Val);
  void put_boolean(const std::string& fld_Name, bool Val);
  O_Fld* put_Text_Fld(const std::string& fld_Name, const std::string& Val);
  O_Fld* put_Num_Fld(const std::string& fld_Name, long double Val);
  O_Fld* put_Logic_Fld(const std::string& fld_Name, T_Logic Val);
  O_Fld* put_Date_Fld(const std::string& fld_Name, const std::string& Val);
  // Only an existing field is changed (it takes Val's type and content).
  void Update_Fld_Data(const std::string& fld_Name, const O_Value* Val);

  // ---- Between lists: names and values travel (the copies' size,
  // decimals, required flag and update operation start at their defaults).
  // Frees every field, then `Add_Flds`.
  void Assign(const O_Flds& Flds);
  // `Add_Fld` / `Add_Fld_forced` / `add_forced_Fld_Data` / `Update_Fld_Data`
  // for each field of Flds, in order.
  void Add_Flds(const O_Flds& Flds);
  void Add_Flds_forced(const O_Flds& Flds);
  void Put_Flds_Data(const O_Flds& Flds);
  void Copy_Flds_Data(const O_Flds& Flds);
  // `Insert_Fld`(Index + i, name, value) for the i-th field of Flds.
  void Insert_Flds(int Index, const O_Flds& Flds);

  // ---- Inserting at a 0-based position
  // Fills the list with empty entries up to Order entries, then inserts Fld
  // at Order. No name check.
  void Insert_Fld_in_Order(std::unique_ptr<O_Fld> Fld, int Order);
  // False (nothing changes) when the name exists; otherwise a new field
  // holding a copy of value lands at Order (empty entries fill the gap).
  bool Insert_Fld(int Order, const std::string& fld_name, const O_Value& value);
  bool Insert_text_Fld(int Order, const std::string& fld_name, const std::string& value);
  bool Insert_num_Fld(int Order, const std::string& fld_name, long double value);
  bool Insert_logic_Fld(int Order, const std::string& fld_name, T_Logic value);
  bool Insert_date_Fld(int Order, const std::string& fld_name, const std::string& value);

  // ---- Removing
  // Removes the entry and frees its field.
  void Delete_Fld_By_Index(int Ind);
  // Rule U from the last entry: frees the last field of that name; 0, or -1
  // when none matched or the name is empty.
  int Delete_Fld_By_name(std::string_view fld_Name);
  // Frees every field whose value is empty (`O_Value::Is_Empty`).
  void remove_empty_flds();
  // Removes the empty entries, keeping the order of the rest.
  void Optimize();
  // "1" when a field was found (rule T) and renamed (no check that the new
  // name is free); "0" otherwise.
  T_Logic rename_fld(std::string_view old_name, const std::string& new_name);

  // ---- Reading by name (rule T unless stated)
  std::string get_text(std::string_view fld_Name) const;   // ""
  long double get_num(std::string_view fld_Name) const;    // 0
  int get_int(std::string_view fld_Name) const;            // 0
  std::string get_date(std::string_view fld_Name) const;   // ""
  T_Logic get_logic(std::string_view fld_Name) const;      // "0"
  bool get_boolean(std::string_view fld_Name) const;       // false
  // `AsText` has no S_PARAM fallback; the others fall back on it.
  std::string AsText(std::string_view fld_Name) const;
  long double AsNum(std::string_view fld_Name) const;
  int AsInt(std::string_view fld_Name) const;
  T_Logic AsLogic(std::string_view fld_Name) const;
  bool Asboolean(std::string_view fld_Name) const;
  std::string AsDate(std::string_view fld_Name) const;
  // The lines of the raw text (of the S_PARAM fallback when missing).
  TStringList AsMemo(std::string_view fld_Name) const;
  // Rule U readers.
  std::string Name_AsText(std::string_view fld_Name) const;       // ""
  std::string Name_AsText_trim(std::string_view fld_Name) const;  // ""
  // `Name_AsText_trim`, emptied when it is a null value ("0", "0000-00-00").
  std::string Name_AbsText(std::string_view fld_Name) const;
  TStringList Name_AsMemo(std::string_view fld_Name) const;  // no line
  int Name_AsInt(std::string_view fld_Name) const;           // 0
  long double Name_AsNum(std::string_view fld_Name) const;   // 0
  std::string Name_AsDate(std::string_view fld_Name) const;  // "0000-00-00"
  T_Logic Name_AsLogic(std::string_view fld_Name) const;     // "0"
  // The accessors of the entry at the index; an empty entry reads as a
  // missing field.
  std::string Fld_AsText(int Index) const;
  long double Fld_AsNum(int Index) const;
  std::string Fld_AsDate(int Index) const;
  T_Logic Fld_AsLogic(int Index) const;

  // ---- Sub-parameters by field name (rule T)
  std::string get_text_param(std::string_view fld_Name, const std::string& param_id) const;
  long double get_num_param(std::string_view fld_Name, const std::string& param_id) const;
  int get_int_param(std::string_view fld_Name, const std::string& param_id) const;
  std::string get_date_param(std::string_view fld_Name, const std::string& param_id) const;
  T_Logic get_logic_param(std::string_view fld_Name, const std::string& param_id) const;
  bool get_boolean_param(std::string_view fld_Name, const std::string& param_id) const;
  // A missing field is appended first as an empty IS_MEMO field.
  void put_text_param(const std::string& fld_Name, const std::string& param_id, const std::string& v);
  void put_num_param(const std::string& fld_Name, const std::string& param_id, long double v);
  void put_int_param(const std::string& fld_Name, const std::string& param_id, int v);
  void put_logic_param(const std::string& fld_Name, const std::string& param_id, T_Logic v);
  void put_boolean_param(const std::string& fld_Name, const std::string& param_id, bool v);
  void put_date_param(const std::string& fld_Name, const std::string& param_id, const std::string& v);

  // ---- Comparing
  // Same number of entries and, position by position, byte-equal names and
  // equal values (this list's values decide); two empty lists are equal.
  T_Logic Is_Equal(const O_Flds& Flds) const;
  // The field of Fld's name `Equal` / `Equal_Nearest` Fld; "0" when missing.
  T_Logic Fld_Matched(const O_Fld* Fld) const;
  T_Logic Fld_Matched_Nearest(const O_Fld* Fld) const;
  // `Fld_Matched` for every field of Flds; "1" for an empty Flds.
  T_Logic Flds_Matched(const O_Flds& Flds) const;
  // The field of Fld's name exists and both texts are equal after
  // `Norm_Value_Text` ("0000-00-00" equals ""; case ignored).
  bool Fld_is_equal(const O_Fld* Fld) const;
  // `Fld_is_equal` for every field of Flds; true for an empty Flds.
  bool Flds_are_equal(const O_Flds& Flds) const;

  // ---- Record-state checks
  // `AsLogic` of "DETAILED"; "1" when the record has no such field.
  T_Logic Is_Detailed_Rec() const;
  // "0" when "HELD" reads "1"; "1" otherwise.
  T_Logic Is_Not_Held_Rec() const;
  // -1125 ("Record was posted") when "POSTED" reads "1"; else 0.
  int Check_Posted_Rec() const;
  // By the exact text of "REC_OWNER": "S" -1164 (a system record), "O" -1167
  // (created by another entity), "C" -1161 (closed by another entity); 0
  // otherwise.
  int Check_Rec_Owner() const;

 private:
  // Rule T / rule U indexes.
  int index_by_trimmed_name(std::string_view name) const;
  // Rule T for a key already trimmed and upper-cased, with its hash.
  int index_by_trimmed_key(std::uint64_t hash, std::string_view key) const;
  int index_by_upper_name(std::string_view name) const;
  // The S_PARAM fallback text of a missing field.
  std::string s_param_text(std::string_view fld_Name) const;
  // Appends the field and returns it.
  O_Fld* append(std::unique_ptr<O_Fld> fld);
  // The field already named as the new one (rule T), the new one dropped;
  // else the new one appended. The lookup takes the keys the new field
  // made of its name, so the name is hashed once.
  O_Fld* add_unless_named(std::unique_ptr<O_Fld> fld);
  // A long list's index of trimmed names, brought up to date first: the
  // position of the first field of the name, -1 when no field has its
  // hash, kNot_Indexed when the list is short or the hash is shared with
  // another name (the scan then decides).
  static constexpr int kNot_Indexed = -2;
  int indexed_position(std::uint64_t hash, std::string_view key) const;

  std::string f_id;
  std::string F_Table_Name;
  // Trimmed-name hash -> position of its first field, over the first
  // f_names_count entries, as of f_names_edits (see the header comment): an
  // open-addressing table (a power of two of slots, at most half full,
  // position -1 for a free slot), so a lookup touches one place in memory.
  struct name_slot {
    std::uint64_t hash;
    int position;
  };
  void name_index_put(std::uint64_t hash, int position) const;
  mutable std::vector<name_slot> f_names;
  mutable std::size_t f_names_used = 0;
  mutable std::size_t f_names_count = 0;
  mutable std::uint64_t f_names_edits = 0;
};

// Several field lists (rows), owned, filed by their ids.
class O_Flds_list : public O_List<O_Flds> {
 public:
  O_Flds_list() = default;
  ~O_Flds_list() override { clear_data(); }

  const std::string& id() const { return FID; }
  void Setid(const std::string& v) { FID = v; }

  O_Flds* Get(int Index) const { return get_obj(Index); }
  // Appends the row (a row already in the list is not added twice).
  void Add(std::unique_ptr<O_Flds> Flds) { add(std::move(Flds)); }
  // The first row whose id equals id, both upper-cased (not trimmed); null.
  O_Flds* Get_Flds_By_id(std::string_view id) const;
  // That row, else a new empty row with that id, appended.
  O_Flds* Get_add_Flds_By_id(const std::string& id);
  // `Get_add_Flds_By_id`(id), then that row's `Add_Flds`(Flds).
  O_Flds* Add_Flds_with_id(const std::string& id, const O_Flds& Flds);
  // Merges Flds into the row of Flds's id.
  O_Flds* Add_Flds(const O_Flds& Flds);
  // `Add_Flds` for each row of the other list (copies).
  void add_Flds_List(const O_Flds_list& flds_List);
  // Moves every row of the other list here (the same objects); the other
  // list ends empty.
  void Move_Flds_List(O_Flds_list& flds_List);
  // Exchanges two rows. An index outside the list raises "Argument out of
  // range" and leaves the list unchanged.
  void Swap(int Loc1, int Loc2);
  // Sorts the rows ascending by one field (selection sort, not stable): the
  // field's type in the first row decides (numbers numerically, all other
  // types by their text, byte-wise); a row without the field reads as 0 or
  // "". Nothing when the list is empty or its first row lacks the field.
  void Sort(std::string_view fld_Name);

  // The field (rule T) of the first row that has one; null.
  O_Fld* Get_Fld_By_Fld_name(std::string_view fld_Name) const;
  std::string Get_Fld_By_Fld_name_astext(std::string_view fld_Name) const;
  long double Get_Fld_By_Fld_name_asnum(std::string_view fld_Name) const;
  int Get_Fld_By_Fld_name_asint(std::string_view fld_Name) const;
  std::string Name_AsText(std::string_view fld_Name) const;   // ""
  long double Name_AsNum(std::string_view fld_Name) const;    // 0
  std::string Name_AsDate(std::string_view fld_Name) const;   // ""
  T_Logic Name_AsLogic(std::string_view fld_Name) const;      // "0"
  int Name_AsInt(std::string_view fld_Name) const;
  std::string get_astext(std::string_view fld_name) const;
  long double get_asnum(std::string_view fld_name) const;
  int get_asint(std::string_view fld_name) const;
  std::string get_asdate(std::string_view fld_name) const;
  T_Logic get_aslogic(std::string_view fld_name) const;
  bool get_asboolean(std::string_view fld_name) const;
  // Write into that field; nothing when no row has it.
  void set_astext(std::string_view fld_name, const std::string& v);
  void set_asnum(std::string_view fld_name, long double v);
  void set_asint(std::string_view fld_name, int v);
  void set_asdate(std::string_view fld_name, const std::string& v);
  void set_aslogic(std::string_view fld_name, T_Logic v);
  void set_asboolean(std::string_view fld_name, bool v);
  // The first row that has the field with `AsText` byte-equal to Fld_value.
  O_Flds* Get_Flds_By_Fld_name(std::string_view fld_Name, const std::string& Fld_value) const;
  // Frees the field from the first row that has it; 0, or -1 when none.
  int remove_fld(std::string_view fld_Name);
  // A blank id: `remove_fld`; otherwise that row's `Delete_Fld_By_name`, -1
  // when there is no such row.
  int remove_fld_from_flds(const std::string& flds_id, std::string_view fld_Name);
  // `Get_add_Flds_By_id`(flds_id), then that row's operation of the same name.
  O_Fld* Add_Text_Fld(const std::string& flds_id, const std::string& fld_Name, const std::string& Val);
  O_Fld* Add_Num_Fld(const std::string& flds_id, const std::string& fld_Name, long double Val);
  O_Fld* Add_Logic_Fld(const std::string& flds_id, const std::string& fld_Name, T_Logic Val);
  O_Fld* Add_Date_Fld(const std::string& flds_id, const std::string& fld_Name, const std::string& Val);
  O_Fld* Add_table_Fld(const std::string& flds_id, const std::string& fld_Name, const std::string& Val);
  O_Fld* Add_object_Fld(const std::string& flds_id, const std::string& fld_Name, void* Val);

 private:
  std::string FID;
};

// ---- Names and values as texts

// A new list with one empty text field per ";"-item of the trimmed text
// (items are not trimmed; a repeated name, rule T, is added once). Two names.
std::unique_ptr<O_Flds> Names_Text2Flds(const std::string& names);
std::unique_ptr<O_Flds> Fld_Names2Flds(const std::string& names);
// `Names_Text2Flds`(names), the i-th field taking the i-th value of the
// values split at ";"; fields beyond the values stay empty.
std::unique_ptr<O_Flds> Values_Text2Flds(const std::string& names, const std::string& values);
// The upper-cased names joined by ","; "" for no list or an empty list.
std::string Get_Flds_Names_Text(const O_Flds* Flds);
// The names joined by the separator, then every blank removed, upper-cased.
std::string Join_Flds_Names(const O_Flds* Flds, char separator);
// The names as `Join_Flds_Names` makes them with ";", one per line.
TStringList Flds_Names2List(const O_Flds* Flds);

}  // namespace vdo
