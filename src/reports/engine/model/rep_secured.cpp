// Values a user may not see on report items: codes of secured dictionaries
// and codes numbered for another site.
#include "core/codec.h"
#include "core/globals.h"
#include "core/status.h"
#include "core/text.h"
#include "data/access_filter.h"
#include "data/auto_number.h"
#include "data/dict_load.h"
#include "reports/engine/model/rep_items.h"
#include "reports/engine/pages/elements.h"

namespace vdo {

// Decides whether a code must be hidden from the user and overwrites the element's value if so.
// `Check_Secured_Value` joins two tests, the dictionary's number prefix and its secured codes, and
// calls the masking when either one hits.
void Mask_Secured_Element(O_Element& e) {
  if (e.Single_Value() == kLogicTrue) {
    O_Value& value = e.Arabic_Value();
    if (value.Data_Type() == IS_NUMBER || e.Data_Type() == IS_NUMBER)
      value.SetAsNum(0);
    else if (!value.AsText().empty())
      value.SetAsText("???????");
    return;
  }
  if (!e.Arabic_Value().AsText().empty()) e.Arabic_Value().SetAsText(Utf8_To_Cp1256("بيان سري"));
  if (!e.Latin_Value().AsText().empty()) e.Latin_Value().SetAsText("Secured Data");
}

int Check_Foreign_Prefix(const std::string& session_id, const std::string& dict_id, const std::string& code) {
  // A blank code, a blank dictionary id, an unknown dictionary or an empty prefix counts as not
  // foreign.
  if (Is_Zero_Text(code) || Trim_Text(dict_id).empty()) return 0;
  const O_Dict* dict = Get_Dict_By_Id(session_id, dict_id);
  if (!dict) return 0;
  const std::string prefix = Get_Dict_Auto_Num_Prefix(dict);
  if (prefix.empty()) return 0;
  // With prefix "12", code "1234" gives 0 while "3412" gives the error; a code shorter than the
  // prefix, such as "1", fails too.
  return code.compare(0, prefix.size(), prefix) != 0 ? kErr_Code_Secured : 0;
}

T_Logic Check_Secured_Value(const std::string& session_id, const std::string& dict_id,
                            const std::string& master_dict_id, const std::string& code, O_Element* element) {
  // The prefix is tested first, and the per-code lookup runs only for a secured dictionary. An
  // empty `dict_id` is replaced by the master's.
  const bool secured =
      Check_Foreign_Prefix(session_id, dict_id, code) != 0 ||
      (Main_Data().Dict_is_Secured(dict_id.empty() ? master_dict_id : dict_id, master_dict_id) == kLogicTrue &&
       Is_Dict_Code_Secured(session_id, dict_id, master_dict_id, code) == kLogicTrue);
  if (secured && element) Mask_Secured_Element(*element);
  return secured ? kLogicTrue : kLogicFalse;
}

}  // namespace vdo
