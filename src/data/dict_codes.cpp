// Dictionary code utilities: codes, conditions and key fields of entities.
#include "data/dict_codes.h"

#include <memory>

#include "core/code_format.h"
#include "core/number.h"
#include "core/predicates.h"
#include "core/services.h"
#include "core/text.h"
#include "data/dict.h"
#include "data/dict_list.h"
#include "data/record_reads.h"
#include "data/table_info.h"
#include "data/table_names.h"

namespace vdo {

int Get_Dict_Table_Flds(const O_Dict* entry, O_Flds& fields) {
  if (entry == nullptr || entry->Table_Info() == nullptr) return kNo_Table;
  if (Get_Table_Info_Def_Flds(entry->session_id, entry->Table_Info(), &fields) != kLogicTrue) return kNo_Table;
  return 0;
}

T_Logic Adjust_Dict_Code(O_Dict* entry, std::string& code) {
  if (entry == nullptr) return kLogicFalse;
  return entry->DoAdjust_Text(code, false);
}

std::string Dict_Sons_Like_Text(const std::string& Code, O_Dict* entry) {
  if (entry == nullptr) return Code;
  return Get_Format_Sons_Like_Text(&entry->Format(), Code);
}

std::string Dict_Code_Condition(const std::string& column, const std::string& Code, O_Dict* entry) {
  const std::string pattern = Dict_Sons_Like_Text(Code, entry);
  const bool like = Ends_With_Hash_Or_Percent(pattern) ||
                    (!pattern.empty() && pattern.back() == '*' && Get_Default_Native_Driver() == "MSACCESS");
  if (like) return "(" + column + " like " + dict_sql_literal(pattern) + ")";
  return "(" + column + "=" + dict_sql_literal(pattern) + ")";
}

int Add_Missing_Key_Flds(const O_Dict* entry, O_Flds& fields, const std::string& Last_Text) {
  if (entry == nullptr) return -1;
  std::unique_ptr<O_Flds> keys = entry->Key_Flds(Last_Text);
  int inserted = 0;
  for (int i = 0; i < keys->count(); ++i) {
    const O_Fld* key = keys->Get(i);
    if (key == nullptr || fields.Fld_Is_Exist(key->Name()) != nullptr) continue;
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

T_Logic Is_Distr_Dict_Id(const std::string& Dict_Id) { return Bool2Logic(Distr_Dict_List().Get_index(Dict_Id) >= 0); }

T_Logic Form_Has_Saved_Values(const std::string& session_id, const std::string& form_name) {
  O_Flds keys;
  keys.Add_Text_Fld("COMP_ID", Get_Session_Comp_Id(session_id));
  keys.Add_Text_Fld("FORM_NAME", Add_Suffix_Name(form_name));
  return Bool2Logic(Get_Table_Rec(session_id, "S_FORM_VALUES_TBL", &keys, nullptr, "") == 0);
}

}  // namespace vdo
