// Dictionary code utilities: master rows, names, codes, conditions, key
// fields, columns and amounts of entities.
#include "data/dict_codes.h"

#include <memory>

#include "core/code_format.h"
#include "core/dialect.h"
#include "core/number.h"
#include "core/predicates.h"
#include "core/session_info.h"
#include "core/stream.h"
#include "core/text.h"
#include "data/access_filter.h"
#include "data/dict.h"
#include "data/dict_list.h"
#include "data/dict_load.h"
#include "data/field_map.h"
#include "data/query.h"
#include "data/record_reads.h"
#include "data/statements.h"
#include "data/table_info.h"
#include "data/table_names.h"

namespace vdo {

// ---------------------------------------------------------------------------
// Master rows of codes

int Get_Dict_Code_Rec(const O_Dict* entry, const std::string& Code, const std::string& condition, O_Flds& fields,
                      T_Logic Disable_Prefix) {
  // The order of these tests decides the result: an entry whose type is not text returns 0 even
  // when it holds no table, with the field list untouched. A result of 0 therefore does not prove
  // that a row was read.
  if (entry == nullptr) return -1;
  if (entry->Data_Type() != IS_TEXT) return 0;
  if (entry->Table_Info() == nullptr) return kErr_No_Table;
  std::unique_ptr<O_Flds> keys = entry->Key_Flds(Code);
  Sql_Lines lines = statement_key_lines(keys.get());
  // The prefix lines follow the key lines in one condition, so the first line of all must carry no
  // " And ". With one key line and one prefix line the second becomes " And " + line; for an entry
  // without key columns the first prefix line opens the condition itself.
  if (Disable_Prefix == kLogicFalse) {
    const Sql_Lines prefix = System_Prefix_Filter_Lines(entry, "", "CR_PREFIX");
    for (const std::string& line : prefix.lines)
      lines.lines.push_back(lines.lines.empty() ? line : " And " + line);
    // The parameters must travel with their lines, since the appended text refers to them.
    lines.params.insert(lines.params.end(), prefix.params.begin(), prefix.params.end());
  }
  O_Query query;
  const int rc = Open_Table_Select(entry->session_id, entry->Table_Info()->Name(), condition, &lines, "", "",
                                   kLogicFalse, kLogicTrue, query);
  // The columns are added to what the caller's list already holds, and only on success, so a
  // failed read leaves the list as it was.
  if (rc == 0) fields.Add_Flds(*query.GetFlds());
  return rc;
}

int Get_Dict_Code_Rec_Filtered(const O_Dict* entry, const std::string& Code, const std::string& condition,
                               O_Flds& fields, T_Logic Disable_Prefix) {
  std::string where = condition;
  std::string filter;
  // DoSearch_Filter returns "1" whenever a handler is set, even one that leaves the filter empty,
  // hence the separate blank test. A null entry passes through here and gets its -1 from
  // Get_Dict_Code_Rec.
  if (entry != nullptr && entry->DoSearch_Filter("", filter) == kLogicTrue && !Is_Empty_Text(filter))
    where = Add_And_Cond(where, filter);
  return Get_Dict_Code_Rec(entry, Code, where, fields, Disable_Prefix);
}

// Reads with the prefix filter disabled, so a code outside the system prefix is found too. An
// unknown id gives -1, like a null entry.
int Get_Dict_Code_Rec_By_Id(const std::string& session_id, const std::string& Dict_Id, const std::string& Code,
                            O_Flds& fields, const std::string& condition) {
  const O_Dict* entry = Get_Dict_By_Id(session_id, Dict_Id);
  if (entry == nullptr) return -1;
  return Get_Dict_Code_Rec(entry, Code, condition, fields, kLogicTrue);
}

int Get_Dict_Code_Names(const std::string& session_id, const std::string& Dict_Id, const std::string& Code,
                        std::string& AName, std::string& LName) {
  // Cleared before anything can fail, so that an unknown id, an unlisted code or a failed read
  // leaves both names empty and not holding an earlier code's names.
  AName.clear();
  LName.clear();
  const O_Dict* entry = Get_Dict_By_Id(session_id, Dict_Id);
  if (entry == nullptr) return -1;
  if (entry->Ctrl_Type == IS_LIST) {
    TStringList arabic_values, latin_values, arabic_texts, latin_texts;
    // A list entry reads no master row: its items are held in the form lines.
    Split_Dict_Lang_Items(entry->Modules_Forms(), arabic_values, latin_values, arabic_texts, latin_texts);
    // The position found among the values is also used for the texts. A code at index 2 of either
    // value list takes the text at index 2 of both text lists, so one code yields both names.
    int at = Index_Of_No_Case(Code, arabic_values);
    if (at < 0) at = Index_Of_No_Case(Code, latin_values);
    if (at >= 0) {
      // Each text list is checked by itself, as it may be shorter than the value list in which the
      // code was found.
      if (at < static_cast<int>(arabic_texts.size())) AName = arabic_texts[at];
      if (at < static_cast<int>(latin_texts.size())) LName = latin_texts[at];
    }
    return -1;
  }
  O_Flds row;
  const int rc = Get_Dict_Code_Rec(entry, Code, "", row, kLogicTrue);
  if (rc == 0) {
    AName = row.get_text(entry->Name_AFld_Name);
    LName = row.get_text(entry->Name_LFld_Name);
  }
  return rc;
}

// A null entry, an entry without table and a definition that cannot be obtained all give the same
// kErr_No_Table.
int Get_Dict_Table_Flds(const O_Dict* entry, O_Flds& fields) {
  if (entry == nullptr || entry->Table_Info() == nullptr) return kErr_No_Table;
  if (Get_Table_Info_Def_Flds(entry->session_id, entry->Table_Info(), &fields) != kLogicTrue) return kErr_No_Table;
  return 0;
}

// Changes the code in place and does not trim it first. The result tells only whether the entry's
// own handler did the work: "0" can also come back after the default adjustment has padded the
// code.
T_Logic Adjust_Dict_Code(O_Dict* entry, std::string& code) {
  if (entry == nullptr) return kLogicFalse;
  return entry->DoAdjust_Text(code, false);
}

std::string Dict_Sons_Like_Text(const std::string& Code, O_Dict* entry) {
  if (entry == nullptr) return Code;
  return Get_Format_Sons_Like_Text(&entry->Format(), Code);
}

std::string Dict_Id_Sons_Like_Text(const std::string& session_id, const std::string& Code,
                                   const std::string& Dict_Id) {
  O_Dict* entry = Get_Dict_By_Id(session_id, Dict_Id);
  return entry != nullptr ? Dict_Sons_Like_Text(Code, entry) : Code;
}

std::string Adjust_Dict_Code_Text(const std::string& session_id, const std::string& Dict_Id) {
  O_Dict* entry = Get_Dict_By_Id(session_id, Dict_Id);
  return entry != nullptr ? entry->Format().Adjust_Format_Text("") : std::string();
}

std::string Dict_Code_Condition(const std::string& column, const std::string& Code, O_Dict* entry) {
  const std::string pattern = Dict_Sons_Like_Text(Code, entry);
  // A trailing "*" counts as a wildcard only when the default driver uses it as one; elsewhere
  // such a code is compared for equality. The pattern 12% gives (column like "12%"), the pattern
  // 12 gives (column="12").
  const bool like = Ends_With_Hash_Or_Percent(pattern) ||
                    (!pattern.empty() && pattern.back() == '*' &&
                     Dialect_Named(Get_Default_Native_Driver()).like_wildcard == '*');
  if (like) return "(" + column + " like " + dict_sql_literal(pattern) + ")";
  return "(" + column + "=" + dict_sql_literal(pattern) + ")";
}

Sql_Lines Key_Sons_Condition(const std::string& column, const std::string& Code, O_Dict* entry,
                             const std::string& param) {
  Sql_Lines out;
  if (!Is_Dict_Column_Name(column)) {
    out.lines.push_back(std::string("(") + kDict_No_Row_Condition + ")");
    return out;
  }
  O_Format* format = entry != nullptr ? &entry->Format() : nullptr;
  // A code at the deepest level can have no sons, so it is matched exactly, as is any code without
  // an entry. The null test must come first because the level is asked of the format.
  if (format == nullptr || format->Get_Level(Code) >= format->Max_levels()) {
    out.lines.push_back("(" + column + " = :" + param + ")");
    out.params.push_back({param, Code, IS_TEXT, false});
    return out;
  }
  bool escaped = false;
  // The separator closes the prefix: with net text "1" and separator ".", the search starts with
  // "1." and so leaves out "12", which is no son of "1".
  const std::string pattern = Like_Prefix_Pattern(format->Get_Net_Text(Code) + format->Separator(), &escaped);
  out.lines.push_back("(" + column + " like :" + param + (escaped ? " ESCAPE \"!\")" : ")"));
  out.params.push_back({param, pattern, IS_TEXT, false});
  return out;
}

// Returns 0 only when at least one field was inserted; -1 means a null entry or that nothing was
// added, so it need not be an error.
int Add_Missing_Key_Flds(const O_Dict* entry, O_Flds& fields, const std::string& Last_Text) {
  if (entry == nullptr) return -1;
  std::unique_ptr<O_Flds> keys = entry->Key_Flds(Last_Text);
  int inserted = 0;
  for (int i = 0; i < keys->count(); ++i) {
    const O_Fld* key = keys->Get(i);
    if (key == nullptr || fields.Fld_Is_Exist(key->Name()) != nullptr) continue;
    // The counter is also the insert position, which keeps the added keys in front and in key
    // order. With keys A, B, C and B already present, A goes to 0 and C to 1, ahead of the old
    // fields.
    if (key->Value() != nullptr && fields.Insert_Fld(inserted, key->Name(), *key->Value())) ++inserted;
  }
  return inserted > 0 ? 0 : -1;
}

std::string Distr_Col_Name(const std::string& detail_name, const std::string& fld_name) {
  return Join_Full_Name(detail_name, fld_name);
}

std::string Distr_Prop_Name(const std::string& class_name, const std::string& fld_name) {
  return Join_Full_Name(class_name, fld_name);
}

std::string Get_Dict_Fld_Name(const std::string& session_id, const std::string& Dict_Id,
                              const std::string& table_name, const std::string& default_name) {
  // The field map has precedence; the entry's code column serves only when the map yields an empty
  // name.
  std::string name = Get_Map_Fld_Name(Dict_Id, table_name, default_name);
  if (!name.empty()) return name;
  const O_Dict* entry = Get_Dict_By_Id(session_id, Dict_Id);
  return entry != nullptr ? entry->AFld_Name() : std::string();
}

T_Logic Is_Distr_Dict_Id(const std::string& Dict_Id) { return Bool2Logic(Distr_Dict_List().Get_index(Dict_Id) >= 0); }

int Dict_Decimals(const std::string& session_id, const std::string& Dict_Id) {
  const O_Dict* entry = Get_Dict_By_Id(session_id, Dict_Id);
  return entry != nullptr ? entry->Format().Dec() : 0;
}

// Taken from the default session's entry, whatever session the caller works in; without that entry
// amounts are rounded to 0 decimals.
int Local_Amount_Decimals() { return Dict_Decimals(Default_Session_Id(), "S_LOCAL_AMOUNT"); }

long double Round_Local_Amount(long double amount) { return Round_Num(amount, Local_Amount_Decimals()); }

T_Logic Has_Extra_Values(const std::string& session_id, const std::string& form_name, const std::string& Dict_Id) {
  // The table is read only when the form or the entity has extra data, which spares the query
  // otherwise.
  if (Has_Extra_Data(form_name) == kLogicFalse && Has_Extra_Data(Dict_Id) == kLogicFalse) return kLogicFalse;
  return Form_Has_Saved_Values(session_id, form_name);
}

T_Logic Form_Has_Saved_Values(const std::string& session_id, const std::string& form_name) {
  O_Flds keys;
  keys.Add_Text_Fld("COMP_ID", Get_Session_Comp_Id(session_id));
  keys.Add_Text_Fld("FORM_NAME", Add_Suffix_Name(form_name));
  // Only the existence of a row matters, so no field list is passed. Any result other than 0, a
  // failed read included, counts as no saved values.
  return Bool2Logic(Get_Table_Rec(session_id, "S_FORM_VALUES_TBL", &keys, nullptr, "") == 0);
}

}  // namespace vdo
