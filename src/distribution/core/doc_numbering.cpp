// Document numbering (see doc_numbering.h).
#include "distribution/core/doc_numbering.h"

#include "core/code_format.h"
#include "core/lines.h"
#include "core/session_info.h"
#include "core/text.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "distribution/core/ds_globals.h"
#include "distribution/core/sa_params.h"

namespace vdo {
namespace {

// The sales issue screen opens the sales vouchers of the stock module.
constexpr const char* kSales_Issue_Form = "SA,T_DS_SALES_ISSUE";

// One row of the numbering table. The user prefix is "U" (cash invoice
// switch), "V" (stock receipt switch), "1" or "0".
struct Numbered {
  const char* dict_id;
  char user_prefix;
  bool user_filter;
  int length;  // 0: unchanged
  // Empty leaves the dictionary's Prefix_Dict_Id as it is.
  const char* prefix_dict = "";
};

// Setup_DS_Doc_Numbering applies each row through Setup_Doc_Dict. For example, AR_CASH_INV gets
// length 10 and takes the user prefix only when the cash invoice switch is on, while DS_SHIP_VOID
// gets length 12, the user prefix and the user filter.
constexpr Numbered kNumbered[] = {
    {"AR_CASH_INV", 'U', false, 10},
    {"AR_RET_CASH", 'U', false, 10},
    {"ST_IN_SAL_VOU_ID", 'V', false, 12},
    {"ST_IN_ST_VOU_ID", 'V', false, 0},
    {"ST_OUT_ST_VOU_ID", 'V', false, 0},
    {"DS_DISTR_OFFER", '1', false, 12},
    {"AR_CREDIT_INV", '1', false, 12},
    {"AR_RET_CREDIT", '1', false, 12},
    {"DS_CHANGE_INV", '1', false, 12},
    {"DS_SHIP_HELD", '1', false, 12},
    {"DS_SHIP_UNHELD", '1', false, 12},
    {"DS_PAY_FOR_DISTR", '1', false, 12},
    {"DS_DISTR_DEDUCTION", '1', false, 12},
    {"DS_CASH_SHIP", '1', false, 12},
    {"DS_SHIPMENT", '1', false, 12},
    {"DS_STOCK_ISSUE_MULTI", '1', false, 12},
    {"ST_OUT_SAL_VOU_ID", '1', false, 12},
    {"DS_COMPENSATE", '1', false, 12},
    {"DS_SHIP_WEIGHT", '1', true, 12},
    {"DS_SHIP_VOID", '1', true, 12},
    {"AR_PAYMENT_RECEIPT", '1', true, 12},
    {"DS_SHIPMENT_ADD_PACKING", '1', true, 12},
    {"DS_SHIPMENT_DLV", '1', true, 12},
    {"DS_SHIPMENT_RET_DLV", '1', true, 12},
    {"DS_PAYMENT_ORDER", '0', false, 14, "DS_DISTR"},
    {"DS_CASHIER_DLV", '0', false, 0},
    {"SA_SA_ORDER", '0', false, 0},
    {"DS_CHANGE_SPONSOR_REQUEST", '1', false, 0},
};

// A text between double quotes as the neutral SQL form writes it.
std::string quoted(const std::string& text) {
  // Inner quotes are doubled so the value cannot end the literal early: a"b becomes "a""b".
  std::string out = "\"";
  for (const char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

std::string numbering_param(const char* name) {
  // Without a parameter object the result is empty, which is not "1", so the switches read through
  // here count as off.
  TC_SA_Params* params = Get_SA_Params();
  return params != nullptr ? Trim_Text(params->Param_Text(name)) : std::string();
}

}  // namespace

void Setup_Doc_Dict(const std::string& session_id, const std::string& dict_id, const std::string& prefix_dict_id,
                    T_Logic user_prefix, T_Logic user_filter, int code_length) {
  O_Dict* dict = Get_Dict_By_Id(session_id, dict_id);
  if (dict == nullptr) return;
  const std::string& branch = DS_Globals().Branch_Prefix;
  // Trimming serves only this test; the prefix is stored untrimmed. With a blank branch the switch
  // goes to "0" but an earlier System_Prefix stays in place.
  dict->Use_System_Prefix = Trim_Text(branch).empty() ? kLogicFalse : kLogicTrue;
  if (dict->Use_System_Prefix == kLogicTrue) dict->System_Prefix = branch;
  if (code_length > 0) {
    dict->Format().SetLength(code_length);
    // The format length and the width of level 1 are set to the same number, so the code is a
    // single level, for example 12 and 12.
    dict->Format().Levels().Put(1, code_length);
    dict->Setdont_adjust_text(true);
  }
  if (user_prefix == kLogicTrue) {
    dict->user_prefix = dupUser;
    dict->user_prefix_width = 4;
  }
  if (!Trim_Text(prefix_dict_id).empty()) dict->Prefix_Dict_Id = prefix_dict_id;
  // This replaces whatever filter the dictionary had instead of adding to it. For user 7 it reads
  // (USER_ID="7").
  if (user_filter == kLogicTrue) dict->navigation_filter = "(USER_ID=" + quoted(Get_Session_User_Id(session_id)) + ")";
}

void Setup_DS_Doc_Numbering(const std::string& session_id) {
  // Both switches are read once before the loop, so all rows of one run see the same values. Only
  // the trimmed text "1" turns a switch on.
  const T_Logic cash_user = numbering_param("DS_USER_IN_CASH_INV") == "1" ? kLogicTrue : kLogicFalse;
  const T_Logic receipt_user = numbering_param("DS_USER_IN_INVOICE_ID") == "1" ? kLogicTrue : kLogicFalse;
  // The list is searched first, ignoring letter case, because this setup runs again for the same
  // session and would otherwise add the form each time.
  if (O_Dict* sales = Get_Dict_By_Id(session_id, "ST_OUT_SAL_VOU_ID"))
    if (Index_Of_No_Case(kSales_Issue_Form, sales->Modules_Forms()) < 0) sales->Modules_Forms().push_back(kSales_Issue_Form);
  // Setup_Doc_Dict does not touch this switch, so the sales order's table row alone would not turn
  // it off.
  if (O_Dict* orders = Get_Dict_By_Id(session_id, "SA_SA_ORDER")) orders->prefix_for_auto_num = kLogicFalse;
  for (const Numbered& row : kNumbered) {
    // A row marked '0' matches none of the tests below and keeps this value.
    T_Logic user = kLogicFalse;
    if (row.user_prefix == 'U') user = cash_user;
    else if (row.user_prefix == 'V') user = receipt_user;
    else if (row.user_prefix == '1') user = kLogicTrue;
    Setup_Doc_Dict(session_id, row.dict_id, row.prefix_dict, user, row.user_filter ? kLogicTrue : kLogicFalse,
                   row.length);
  }
}

// The branch prefix comes first and the user prefix follows, as one literal prefix. With "05" and
// "0012" the condition matches codes that begin with "050012"; with both empty it matches every
// code.
std::string Dict_Prefix_Filter(const std::string& table_prefix, const O_Dict& dict) {
  return Prefix_Like_Condition(table_prefix + dict.AFld_Name(), DS_Globals().Branch_Prefix + dict.get_dict_user_prefix());
}

std::string Dict_Prefix_Filter_Plain(const O_Dict& dict) { return Dict_Prefix_Filter("", dict); }

}  // namespace vdo
