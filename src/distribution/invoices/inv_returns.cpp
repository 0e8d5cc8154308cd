// The rules of a return invoice against its source invoice (see
// inv_returns.h).
#include "distribution/invoices/inv_returns.h"

#include <algorithm>
#include <map>
#include <utility>

#include "core/date_text.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "distribution/core/inv_item_qtys.h"
#include "distribution/core/sales_types.h"
#include "distribution/invoices/bound_query.h"

namespace vdo {

namespace {

// One bound write: its status and the rows it touched.
int exec_bound(const std::string& session_id, TStringList lines, const Bound_Values& values, long long& rows) {
  O_Query query;
  query.SQL() = std::move(lines);
  // Each name has to match a placeholder in the statement; values travel as text, numbers
  // included.
  for (const auto& [name, value] : values) query.Params().Set_Text(name, value);
  const int rc = query.Exec_Query(session_id);
  // The count is set to 0 on failure, so a caller does not take an earlier value for rows touched
  // by this statement.
  rows = rc == 0 ? query.Rows_Affected() : 0;
  return rc;
}

// A number the decimal cannot hold is read as 0 instead of failing, so a caller gets no sign of
// it.
Decimal dec_of(const O_Query& query, const char* column) {
  Decimal value;
  return Num2Dec(query.AsNum(column), value) == 0 ? value : Decimal();
}

}  // namespace

std::string Return_Source_Type(const std::string& ret_type) {
  if (ret_type == "RC") return "CA";
  if (ret_type == "RD") return "CR";
  return "";
}

int Check_Return_Days(const std::string& org_date, const std::string& ret_date, int max_days) {
  // The day of the source counts as day 1. With a limit of 14, a return 13 days later gives 14 and
  // passes; one 14 days later gives 15 and is refused.
  return Days_Between(org_date, ret_date) + 1 > max_days ? kDS_Ret_Days_Passed : 0;
}

// The result runs parallel to the input. Types {0, 7, 13} give all true, {7, 13} give false and
// true, {7} gives a single false, and an empty list gives an empty result.
std::vector<bool> Returnable_Rows(const std::vector<int>& gift_types) {
  const bool sold = std::find(gift_types.begin(), gift_types.end(), 0) != gift_types.end();
  if (sold) return std::vector<bool>(gift_types.size(), true);
  std::vector<bool> keep(gift_types.size(), false);
  for (std::size_t i = 0; i < gift_types.size(); ++i) keep[i] = gift_types[i] == 13;
  return keep;
}

int Read_Return_Source(const std::string& session_id, const std::string& org_type, const std::string& org_id,
                       Return_Source& out) {
  // Cleared first, so a failed or empty read leaves defaults in `out` and nothing from an earlier
  // invoice.
  out = Return_Source();
  O_Query query;
  // VOID is compared as text: "0" sorts before "1" and passes, "1" does not, and null needs its
  // own test because a comparison with null is not true.
  if (const int rc = Open_Bound(query, session_id,
                                {"Select DOC_DATE, DISTR_ID, VE_DATE, DS_SHIPMENT, HELD, ACC_CURR_RATE, TOTAL_BP,",
                                 "       CARD_AMNT, CHIQUE_VAL, OTHER_PAYMENT, RET_VAL",
                                 "From &AR_INV_TBL", "Where FLAG_TYPE = :FLAG_TYPE And DOC_ID = :DOC_ID",
                                 "And (VOID < :VOID Or VOID Is Null)"},
                                {{"FLAG_TYPE", org_type}, {"DOC_ID", org_id}, {"VOID", "1"}});
      rc != 0)
    return rc;
  if (query.Eof()) return kErr_Code_Not_In_Master;
  out.doc_date = query.AsDate("DOC_DATE");
  out.distr_id = Trim_Text(query.AsText("DISTR_ID"));
  // The offer date is kept in the VE_DATE column.
  out.offer_date = query.AsDate("VE_DATE");
  out.ds_shipment = Trim_Text(query.AsText("DS_SHIPMENT"));
  out.held = Trim_Text(query.AsText("HELD")) == "1";
  out.bonus = dec_of(query, "ACC_CURR_RATE");
  out.total_bp = dec_of(query, "TOTAL_BP");
  out.activation_amount = dec_of(query, "CARD_AMNT");
  out.activation_bp = dec_of(query, "CHIQUE_VAL");
  out.programs_bp = dec_of(query, "OTHER_PAYMENT");
  out.ret_val = dec_of(query, "RET_VAL");
  return out.held ? kErr_Code_Marked_Held : 0;
}

int Check_Not_Expense_Invoice(const std::string& session_id, const std::string& inv_id) {
  O_Query query;
  if (const int rc = Open_Bound(query, session_id,
                                {"Select DS_SHIPMENT From &DS_SHIPMENT_TBL", "Where SHIP_AMOUNT_INV_ID = :INV_ID"},
                                {{"INV_ID", Trim_Text(inv_id)}});
      rc != 0)
    return rc;
  // One shipment naming the invoice is enough; the row's contents are not used.
  return query.Eof() ? 0 : kDS_Expense_Inv_Return;
}

int Lock_Return_Source(const std::string& session_id, const std::string& org_type, const std::string& org_id) {
  long long rows = 0;
  // Assigning DOC_ID to itself leaves the data as it was and serves only to take the lock. The
  // lock lasts as long as the transaction, so this must run inside the same one as the return's
  // own writes; under autocommit it would be released at once.
  const int rc = exec_bound(session_id,
                            {"Update &AR_INV_TBL Set DOC_ID = DOC_ID",
                             "Where FLAG_TYPE = :LOCK_TYPE And DOC_ID = :LOCK_ID"},
                            {{"LOCK_TYPE", org_type}, {"LOCK_ID", Trim_Text(org_id)}}, rows);
  if (rc != 0) return rc;
  return rows == 1 ? 0 : kErr_Code_Not_In_Master;
}

int Update_Org_Return_Value(const std::string& session_id, const std::string& org_type, const std::string& org_id,
                            Decimal amount, char sign) {
  // Only '-' negates; any other sign adds. The change of sign is made on the whole number of
  // millionths, so it is exact: 12.5 is 12500000 millionths and becomes -12500000.
  if (sign == '-') amount = Decimal::From_Millionths(-amount.Millionths());
  long long rows = 0;
  // The database does the addition on the value it holds at that moment, so two returns posting to
  // one invoice do not overwrite each other's amount. COALESCE lets the first return start from 0
  // when RET_VAL is null.
  const int rc = exec_bound(session_id,
                            {"Update &AR_INV_TBL",
                             "Set RET_VAL = COALESCE(RET_VAL, 0) + :RET_AMOUNT,",
                             "    LAST_DATE = :LAST_DATE, LAST_USER = :LAST_USER, SENT = :SENT",
                             "Where FLAG_TYPE = :FLAG_TYPE And DOC_ID = :DOC_ID"},
                            {{"RET_AMOUNT", Dec2Text(amount)},
                             {"LAST_DATE", Today_Gregorian_Text()},
                             {"LAST_USER", Get_Session_User_Id(session_id)},
                             {"SENT", "0"},
                             {"FLAG_TYPE", org_type},
                             {"DOC_ID", Trim_Text(org_id)}},
                            rows);
  if (rc != 0) return rc;
  return rows == 1 ? 0 : kErr_No_Data;
}

int Update_Org_Ret_Qtys(const std::string& session_id, const std::string& org_type, const std::string& org_id,
                        const std::vector<Return_Line>& lines, char mode) {
  // Lines are written one by one and the loop ends at the first failure, with earlier lines
  // already changed. The caller has to roll back on a nonzero status.
  for (const Return_Line& line : lines) {
    // A line without an item is passed over even when it carries a serial.
    if (Trim_Text(line.item_id).empty()) continue;
    // Only 'D' takes the quantity back; any other mode adds it.
    const Decimal delta = mode == 'D' ? Decimal::From_Millionths(-line.qty.Millionths()) : line.qty;
    Bound_Values values = {{"RET_DELTA", Dec2Text(delta)},
                           {"LAST_DATE", Today_Gregorian_Text()},
                           {"LAST_USER", Get_Session_User_Id(session_id)},
                           {"SENT", "0"}};
    TStringList sql = {"Update &SA_INVOICES_ITEMS_TBL",
                       "Set RET_QTY = COALESCE(RET_QTY, 0) + :RET_DELTA,",
                       "    LAST_DATE = :LAST_DATE, LAST_USER = :LAST_USER, SENT = :SENT"};
    if (!Trim_Text(line.s_serial).empty()) {
      // The serial alone selects the row here, without the invoice's type and number, so it must
      // be one read from this source invoice.
      sql.push_back("Where S_SERIAL = :LINE_SERIAL");
      values.emplace_back("LINE_SERIAL", Trim_Text(line.s_serial));
    } else {
      sql.push_back("Where DOC_TYPE = :DOC_TYPE And DOC_ID = :DOC_ID And ITEM_ID = :ITEM_ID");
      // Both sides are turned into numbers by adding 0, since the bound value is text. A null or
      // empty GIFT_TYPE becomes '0', so it matches a sold line of type 0.
      sql.push_back("And (COALESCE(NULLIF(GIFT_TYPE, ''), '0') + 0) = (:GIFT_TYPE + 0)");
      values.emplace_back("DOC_TYPE", org_type);
      values.emplace_back("DOC_ID", Trim_Text(org_id));
      values.emplace_back("ITEM_ID", Trim_Text(line.item_id));
      values.emplace_back("GIFT_TYPE", std::to_string(line.gift_type));
    }
    long long rows = 0;
    if (const int rc = exec_bound(session_id, std::move(sql), values, rows); rc != 0) return rc;
  }
  return 0;
}

int Check_Return_Within_Source(const std::string& session_id, const std::string& org_type,
                               const std::string& org_id, const std::vector<Return_Line>& lines,
                               std::string* failed_item) {
  // Used as a set of the item and gift type pairs already checked. The quantities read are totals
  // for the whole source invoice, so lines (A, 0), (A, 0), (A, 7) need two reads, not three.
  std::map<std::pair<std::string, int>, bool> seen;
  for (const Return_Line& line : lines) {
    const std::string item = Trim_Text(line.item_id);
    if (item.empty() || !seen.emplace(std::pair{item, line.gift_type}, true).second) continue;
    T_Sa_Sales_Qty_Rec rec;
    // Reset for each pair, so no quantity carries over from the pair before.
    Init_Item_Qty_Rec(rec);
    if (const int rc = Calc_Inv_Item_Qtys(session_id, org_type, Trim_Text(org_id), item, "", line.gift_type, rec);
        rc != 0)
      return rc;
    // Exactly 0 passes, which is a full return. If 10 were sold and the live returns, this one
    // included, take back 11, the net is -1 and the return is refused.
    if (rec.Net_Inv_Qty < Decimal() || rec.Net_St_Qty < Decimal() || rec.Rest_St_Qty < Decimal()) {
      // The check stops at the first pair that fails, so just one item is reported; on other
      // results `failed_item` is left untouched.
      if (failed_item != nullptr) *failed_item = item;
      return kSA_Ret_Qty_Above_Sold;
    }
  }
  return 0;
}

int Refresh_Source_Qtys(const std::string& session_id, const std::string& org_type, const std::string& org_id) {
  // If this step fails the returned quantities are not recomputed, so a nonzero status can leave
  // the source lines only partly refreshed.
  if (const int rc = Update_Inv_Dlv_Qty(session_id, org_type, Trim_Text(org_id)); rc != 0) return rc;
  return Update_Inv_Ret_Qty(session_id, org_type, Trim_Text(org_id));
}

}  // namespace vdo
