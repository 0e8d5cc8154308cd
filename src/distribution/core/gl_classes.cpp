// The general ledger's account and analytical-number records.
#include "distribution/core/gl_classes.h"

#include <string_view>

#include "core/text.h"
#include "data/dict_codes.h"
#include "data/record_reads.h"
#include "data/table_info.h"
#include "modules/abs_class.h"

namespace vdo::embedded {
// Answers yes/no questions about a loaded ledger account or analytical number by reading its text
// properties and turning them into logic values. Two small helpers do the conversion, one testing
// for non-empty text and the other for a flag of 1. One question goes to the database instead: a
// condition built from the account's code is run on the record's own table, and a zero return code
// means a row was found.
extern const std::string_view k_tc_gl_ac_json;
extern const std::string_view k_tc_gl_id_json;
}  // namespace vdo::embedded

namespace vdo {
namespace {

T_Logic not_empty(const std::string& text) { return Is_Empty_Text(text) ? kLogicFalse : kLogicTrue; }
// The text is trimmed first, so " 1 " counts as set; empty text and any other value give false.
T_Logic logic_of(const std::string& text) { return Trim_Text(text) == "1" ? kLogicTrue : kLogicFalse; }

}  // namespace

T_Definition_Source TC_GL_AC::Stored_Definition() const { return {"tc_gl_ac.json", embedded::k_tc_gl_ac_json}; }

T_Logic TC_GL_AC::Has_Default_CC() const { return not_empty(CC_Id()); }
T_Logic TC_GL_AC::Has_Default_PRJ() const { return not_empty(PRJ_Id()); }
T_Logic TC_GL_AC::Has_Currency() const { return not_empty(Ac_Currency()); }
T_Logic TC_GL_AC::Link_2_Whl() const { return logic_of(get_prop_astext("LNK2WHL_NO")); }
T_Logic TC_GL_AC::Has_Budget() const { return logic_of(get_prop_astext("HAS_BUDGET_Data")); }

T_Logic TC_GL_AC::AC_Result_Status() const {
  const std::string group = Get_Account_Group();
  // An account with an empty group also gives true, because "" is neither "0" nor "1".
  return group != "0" && group != "1" ? kLogicTrue : kLogicFalse;
}

T_Logic TC_GL_AC::AC_Type_Summary() const {
  // Unlike logic_of, this compares the raw text, so an empty DETAILED is not taken for a summary
  // account.
  return get_prop_astext("DETAILED") == "0" ? kLogicTrue : kLogicFalse;
}

Sql_Lines TC_GL_AC::Is_Acc_Has_Result_Acc_Query(const std::string& result_type) const {
  const O_Abs_Property* code = Get_Prop("AC_Prop");
  Sql_Lines lines = Key_Sons_Condition("GL_AC_ID", code != nullptr ? code->AsText() : "",
                                       code != nullptr ? code->Dictionary : nullptr, "Net_Acc_Code");
  lines.lines.push_back("And   AC_RSLT  = :REQ_ACC_RESULT");
  lines.params.push_back({"REQ_ACC_RESULT", result_type, IS_TEXT, false});
  lines.lines.push_back("And   DETAILED = :REQ_DETAILED");
  lines.params.push_back({"REQ_DETAILED", "1", IS_TEXT, false});
  return lines;
}

T_Logic TC_GL_AC::IS_Has_Result_Detial_Accounts(const std::string& result_type) {
  // Without table information there is no table name to query, so the pointer is tested before it
  // is used below.
  if (Table_Info() == nullptr) return kLogicFalse;
  const Sql_Lines lines = Is_Acc_Has_Result_Acc_Query(result_type);
  return Get_Table_Rec_By_Lines(session_id(), Table_Info()->Name(), "", "", kLogicFalse, &lines, nullptr) == 0
             ? kLogicTrue
             : kLogicFalse;
}

T_Definition_Source TC_GL_ID::Stored_Definition() const { return {"tc_gl_id.json", embedded::k_tc_gl_id_json}; }

T_Logic TC_GL_ID::Is_Detailed() const { return logic_of(get_prop_astext("Detailed")); }
T_Logic TC_GL_ID::Has_Related_Gl_Acc() const { return not_empty(get_prop_astext("GL_Account_Id")); }

std::string Make_JVR_Id(const std::string& jvr_type) { return "JVR_" + jvr_type; }

void Register_GL_Classes() {
  Register_Class("TC_GL_AC", [] { return std::make_unique<TC_GL_AC>(); });
  Register_Class("TC_GL_ID", [] { return std::make_unique<TC_GL_ID>(); });
}

}  // namespace vdo
