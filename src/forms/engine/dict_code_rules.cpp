// Rules on a dictionary's codes: sons patterns, code conditions, sons and
// the automatic-number prefix.
#include "forms/engine/dict_code_rules.h"

#include "core/code_format.h"
#include "core/dialect.h"
#include "core/session_info.h"
#include "core/sql_text.h"
#include "core/text.h"
#include "data/access_filter.h"
#include "data/auto_number.h"
#include "data/dict.h"
#include "data/dict_codes.h"
#include "data/record_reads.h"
#include "data/table_info.h"
#include "forms/engine/med_form.h"

namespace vdo {

namespace {

// Whether the code has sons by its dictionary's format.
bool has_sons_pattern(const std::string& code, O_Dict* dict) {
  // A missing dictionary counts as having no sons, so the callers fall back to the code itself and
  // never reach Format() through a null pointer.
  if (dict == nullptr) return false;
  const O_Format& format = dict->Format();
  // The answer comes from the format alone and no row is read: with three levels, a code at level
  // 2 has a sons pattern even if no son is stored, and a code at level 3 has none.
  return format.Max_levels() > 1 && format.Get_Level(code) < format.Max_levels();
}

}  // namespace

std::string Dict_Children_Pattern(const std::string& code, O_Dict* dict) {
  if (!has_sons_pattern(code, dict)) return code;
  const char wildcard =
      dict->Table_Info() != nullptr ? Dialect_Named(Get_Default_Native_Driver()).like_wildcard : '%';
  return dict->Format().Get_Net_Text(code) + dict->Format().Separator() + std::string(1, wildcard);
}

std::string Dict_Code_Filter(const std::string& field, const std::string& code, O_Dict* dict) {
  // The field name is joined into the text unquoted, so anything but a column name is replaced by
  // a condition that selects no row.
  if (!Is_Dict_Column_Name(field)) return std::string("(") + kDict_No_Row_Condition + ")";
  if (!has_sons_pattern(code, dict)) return "(" + field + "=" + Sql_Literal(code) + ")";
  bool escaped = false;
  // The separator belongs to the prefix and keeps neighbours out: for net text "1" and separator
  // "-" the pattern starts with "1-", so "1-2" matches and "10-2" does not.
  const std::string pattern = Like_Prefix_Pattern(dict->Format().Get_Net_Text(code) + dict->Format().Separator(), &escaped);
  return "(" + field + " like " + Sql_Literal(pattern) + (escaped ? " ESCAPE \"!\")" : ")");
}

T_Logic Has_Sub_Codes(const std::string& session_id, const std::string& code, O_Dict* dict) {
  if (dict == nullptr || dict->Table_Info() == nullptr || dict->Format().Max_levels() == 1) return kLogicFalse;
  const std::string field = dict->AFld_Name();
  if (!Is_Dict_Column_Name(field)) return kLogicFalse;
  Sql_Lines lines = Dict_Filter_Lines(*dict, "", kLogicFalse, "D_SUB");
  // Blank lines go first, so that the emptiness test below sees real conditions only and no " And
  // " is put after nothing.
  std::erase_if(lines.lines, [](const std::string& line) { return Is_Empty_Text(line); });
  Sql_Lines sons = Key_Sons_Condition(field, code, dict, "K_SUB_CODE");
  if (!lines.lines.empty() && !sons.lines.empty()) lines.lines.push_back(" And ");
  lines.lines.insert(lines.lines.end(), sons.lines.begin(), sons.lines.end());
  lines.params.insert(lines.params.end(), sons.params.begin(), sons.params.end());
  // The code's own row must not count as its son, so it is excluded by a bound value.
  lines.lines.push_back(" And " + field + " <> :K_SUB_SELF");
  lines.params.push_back({"K_SUB_SELF", code, IS_TEXT, false});
  const int status =
      Get_Table_Rec_By_Lines(session_id, dict->Table_Info()->Name(), "", "", kLogicFalse, &lines, nullptr);
  return status == 0 ? kLogicTrue : kLogicFalse;
}

int Check_Code_Prefix(const std::string& code, O_Dict* dict) {
  if (dict == nullptr) return 0;
  const std::string prefix = Get_Dict_Auto_Num_Prefix(dict);
  if (prefix.empty()) return 0;
  const O_Format& format = dict->Format();
  if (format.Max_levels() != 1 || format.Segments().Count() > 1) return 0;
  const bool begins = code.compare(0, prefix.size(), prefix) == 0;
  // With the prefix "AB", the codes "AB" and "X7" are refused and "AB7" passes.
  return code == prefix || !begins ? kErr_System_Prefix_Missing : 0;
}

}  // namespace vdo
