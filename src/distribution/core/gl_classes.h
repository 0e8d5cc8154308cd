// The general ledger's account and analytical-number records as the
// distribution screens load them:
//   `TC_GL_AC` (tc_gl_ac.json): an account of ACC_TABLE by its code
//     (dictionary ACC): names, default currency, cost centre and project,
//     group, result type, and the flags SECURED, DETAILED, LNK2WHL_NO
//     (analytical numbers go with the account), HAS_BUDGET and HAS_SUB.
//     Its two name pairs (AName / LNAME and ADESCR / LDESCR) read the same
//     columns; a save writes each column once, from AName and LNAME.
//   `TC_GL_ID` (tc_gl_id.json): an analytical number of WHEEL_NO_TBL by its
//     code (dictionary ID) with the account it belongs to (GL_Account_Id,
//     empty for a number free for any unlinked account).
// Which numbers may go with which account is the GL-id check of the
// screens (distribution/screens/accounts/gl_checks.h).
#pragma once

#include <string>

#include "core/sql_text.h"
#include "core/types.h"
#include "modules/master_class.h"

namespace vdo {

class TC_GL_AC : public TMaster_Class {
 public:
  const char* Class_Name() const override { return "TC_GL_AC"; }
  T_Definition_Source Stored_Definition() const override;

  std::string AC_ID() const { return get_prop_astext("AC_Prop"); }
  void SetAC_ID(const std::string& code) { set_prop_astext("AC_Prop", code); }
  std::string CC_Id() const { return get_prop_astext("CC"); }
  std::string PRJ_Id() const { return get_prop_astext("PRJ"); }
  std::string Ac_Currency() const { return get_prop_astext("CURR_ID"); }
  std::string Get_Result_Type() const { return get_prop_astext("AC_RSLT"); }
  std::string Get_Account_Group() const { return get_prop_astext("AC_GRP"); }
  // "1" when the default cost centre / project / currency is not empty.
  T_Logic Has_Default_CC() const;
  T_Logic Has_Default_PRJ() const;
  T_Logic Has_Currency() const;
  // LNK2WHL_NO / HAS_BUDGET as logic values.
  T_Logic Link_2_Whl() const;
  T_Logic Has_Budget() const;
  // "1" when the account group is neither "0" nor "1" (a result account).
  T_Logic AC_Result_Status() const;
  // "1" for a summary account (DETAILED "0").
  T_Logic AC_Type_Summary() const;
  // The condition on ACC_TABLE selecting the detailed accounts of the
  // result type among the account and its sub-accounts (the codes that
  // begin with its code by the ACC format): GL_AC_ID like :Net_Acc_Code (a
  // bound prefix pattern whose "%", "_" and "!" match only themselves; the
  // code itself at the format's deepest level), AC_RSLT = :REQ_ACC_RESULT,
  // DETAILED = "1".
  Sql_Lines Is_Acc_Has_Result_Acc_Query(const std::string& result_type) const;
  // "1" when that condition selects a row; "0" when none does or the read
  // fails.
  T_Logic IS_Has_Result_Detial_Accounts(const std::string& result_type);
};

class TC_GL_ID : public TMaster_Class {
 public:
  const char* Class_Name() const override { return "TC_GL_ID"; }
  T_Definition_Source Stored_Definition() const override;

  // DETAILED as a logic value.
  T_Logic Is_Detailed() const;
  // "1" when the number belongs to an account.
  T_Logic Has_Related_Gl_Acc() const;
};

// "JVR_" + the journal-voucher type: the dictionary that numbers that
// type's vouchers.
std::string Make_JVR_Id(const std::string& jvr_type);

// Registers the two classes by name; a second call changes nothing.
void Register_GL_Classes();

}  // namespace vdo
