// The rules of the monthly bonus payment voucher (see pay_voucher.h).
#include "distribution/network/pay_voucher.h"

#include <algorithm>
#include <string>

#include "core/codec.h"
#include "core/date_text.h"
#include "core/field_list.h"
#include "core/status.h"
#include "core/text.h"
#include "distribution/core/sa_params.h"
#include "distribution/network/pay_late.h"
#include "distribution/network/pay_reads.h"
#include "distribution/network/row_stream.h"

namespace vdo {
namespace {

// A field that is absent counts as 0 and succeeds; only a number that does not fit a decimal is an
// error. The target is cleared first, so it holds no older amount.
int fld_dec(const O_Flds& flds, const char* name, Decimal& out) {
  const O_Fld* f = flds.Fld_Is_Exist(name);
  out = Decimal();
  if (f == nullptr) return 0;
  return Num2Dec(f->AsNum(), out) == 0 ? 0 : kErr_Invalid_Data;
}
std::string fld_text(const O_Flds& flds, const char* name) {
  const O_Fld* f = flds.Fld_Is_Exist(name);
  return f != nullptr ? Trim_Text(f->AsText()) : std::string();
}

}  // namespace

std::string Pay_Voucher_Centre() {
  const TC_SA_Params* params = Get_SA_Params();
  return params != nullptr ? Trim_Text(params->Param_Text("DEF_SL_LOC")) : std::string();
}

// Anything but "1" after trimming, a missing parameter object included, means that no code is
// required.
bool Pay_Codes_Required() {
  const TC_SA_Params* params = Get_SA_Params();
  return params != nullptr && Trim_Text(params->Param_Text("DS_USE_OTP")) == "1";
}

int Read_Pay_Voucher_Row(const T_Pay_Rules& rules, const std::string& session_id, const std::string& distr_id,
                         const std::string& bonus_type, const std::string& from_date, const std::string& to_date,
                         const std::string& doc_date, bool merchant, T_Pay_Voucher_Row& row) {
  // Cleared before the first check, so a refused row shows nothing of the distributor read before
  // it.
  row = T_Pay_Voucher_Row();
  const std::string distr = Trim_Text(distr_id);
  if (int rc = Check_Pay_Distr_Id(distr); rc != 0) return rc;
  if (int rc = Check_Pay_Bonus_Type(bonus_type); rc != 0) return rc;
  if (Check_Pay_Date(from_date) != 0 || Check_Pay_Date(to_date) != 0 || Check_Pay_Date(doc_date) != 0)
    return kErr_Invalid_Date;

  // The distributor.
  bool found = false;
  int rc = Pay_Each_Row(session_id, {"select A.DISTR_ID, A.ANAME, A.LNAME from &DS_DISTR_TBL A",
                                     "where A.DISTR_ID = :DISTR_ID"},
                        {{"DISTR_ID", distr}}, [&](const O_Stream_Row& q) {
                          found = true;
                          row.distr_aname = q.Stored_Text("ANAME");
                          row.distr_lname = q.Stored_Text("LNAME");
                        });
  // "No data" is let through here so that an unknown id gets its own status below instead of a
  // read error.
  if (rc != 0 && rc != kErr_No_Data) return rc;
  if (!found) return kErr_Code_Not_In_Master;

  // Its net-bonus rows of the month: none, held, or payable at the date.
  int rows = 0;
  bool held = false;
  std::string exp_date;
  rc = Pay_Each_Row(session_id,
                    {"select A.TRANS_STATUS, A.EXP_DATE, A.ANAME from &DS_MONTH_DISTR_NET_BONUS_TBL A",
                     "where A.DISTR_ID = :DISTR_ID and A.BONUS_TYPE = :BONUS_TYPE",
                     "and A.PERIOD_DATE >= :FROM_DATE and A.PERIOD_DATE <= :TO_DATE", "order by A.PERIOD_DATE"},
                    {{"DISTR_ID", distr}, {"BONUS_TYPE", bonus_type}, {"FROM_DATE", from_date}, {"TO_DATE", to_date}},
                    [&](const O_Stream_Row& q) {
                      // Only the earliest month's row gives the expiry date. A null one becomes an
                      // empty text, which sorts before every date, so the voucher's date then has
                      // to fall in a late window.
                      if (rows++ == 0) exp_date = q.Is_Null("EXP_DATE") ? "" : Trim_Text(q.AsDate("EXP_DATE"));
                      // One held row among several is enough to hold the payment, and the first
                      // one found gives the reason.
                      if (!held && Trim_Text(q.Stored_Text("TRANS_STATUS")) == "1") {
                        held = true;
                        row.hold_reason = Trim_Text(q.Stored_Text("ANAME"));
                      }
                    });
  if (rc != 0 && rc != kErr_No_Data) return rc;
  // These tests keep their order: without rows there is neither a hold nor an expiry to judge, and
  // a held bonus is reported as held even when its date would be refused too.
  if (rows == 0) return kDS_No_Month_Bonus;
  if (held) return kDS_Bonus_Is_Held;
  if (doc_date > exp_date) {
    // This voucher applies the late windows to named bonuses too.
    if (Check_Late_Bonus_Window(rules, "1", doc_date, Month_First_Date(from_date), exp_date) != 0)
      return kDS_Pay_Date_Not_Allowed;
  }

  // The month's amounts and its latest earlier payment.
  O_Flds totals;
  if (rc = Get_Distr_Month_Bonus_Totals(session_id, distr, bonus_type, from_date, to_date, totals); rc != 0) return rc;
  if (rc = fld_dec(totals, "Month_TRANS_AMOUNT", row.month_net_bonus); rc != 0) return rc;
  if (rc = fld_dec(totals, "Paid_Month_net_Bonus", row.paid_before); rc != 0) return rc;
  // For other distributors the returned tax stays 0, and the sums below then rest on the bonus and
  // the earlier payments alone.
  if (merchant)
    if (rc = fld_dec(totals, "TAX_RET_AMOUNT", row.tax_ret); rc != 0) return rc;
  row.paid_voucher = fld_text(totals, "DS_PAY_FOR_DISTR");
  row.paid_date = fld_text(totals, "DOC_DATE");
  // A stored date that is not in the valid form is shown as empty rather than passed on.
  if (Check_Pay_Date(row.paid_date) != 0) row.paid_date.clear();
  row.paid_centre = fld_text(totals, "SL_LOC_ID");
  row.paid_aname = fld_text(totals, "ANAME");
  row.paid_lname = fld_text(totals, "LNAME");
  row.id_card = fld_text(totals, "ID_CARD");
  // The balance leaves the returned tax out, unlike the two figures worked out next. With a bonus
  // of 100, 30 paid before and 10 of tax, the balance is 70, the rest tested against the cash
  // minimum is 100 - 40 = 60, and the amount due is 110.
  if (Dec_Sub(row.month_net_bonus, row.paid_before, row.balance) != 0) return kErr_Invalid_Data;

  Decimal paid_and_tax;
  if (Dec_Add(row.paid_before, row.tax_ret, paid_and_tax) != 0) return kErr_Invalid_Data;
  if (row.month_net_bonus > Decimal()) {
    Decimal rest;
    if (Dec_Sub(row.month_net_bonus, paid_and_tax, rest) != 0) return kErr_Invalid_Data;
    // The rest goes in as the month's amount with a late total of 0, so only the monthly limit can
    // apply, even for a late month. At a limit of 60 the example's rest of 60 sets the flag. The
    // flag is no refusal: the row still answers 0.
    if (rest > Decimal() && bonus_type == "1" && Bonus_Below_Cash_Minimum(rules, rest, Decimal(), fw_from_none)) {
      row.below_cash_minimum = true;
      row.cash_amount = rest;
    }
  }
  Decimal due;
  if (Dec_Add(row.month_net_bonus, row.tax_ret, due) != 0) return kErr_Invalid_Data;
  // A month with no bonus and no tax counts as paid in full, because 0 is not less than 0.
  row.paid_in_full = row.paid_before >= due;
  return 0;
}

bool Pay_Amount_Editable(const T_Pay_Voucher_Row& row) {
  Decimal due;
  // A sum that does not fit a decimal closes the cell, since this answer has no room for a status.
  if (Dec_Add(row.month_net_bonus, row.tax_ret, due) != 0) return false;
  return row.month_net_bonus > Decimal() && row.paid_before < due;
}

int Check_Pay_Voucher_Amount(const T_Pay_Voucher_Row& row, Decimal amount) {
  Decimal due;
  if (Dec_Add(row.month_net_bonus, row.tax_ret, due) != 0) return kErr_Invalid_Data;
  // An overpaid month is reported before the typed amount is looked at. For a bonus of 100 with 30
  // paid and 10 of tax, 70 is accepted, 71 answers kDS_Bonus_Paid_Before and 69 kErr_Invalid_Data.
  if (row.paid_before > due) return kDS_Bonus_Is_Paid;
  // The balance the writer of payment rows demands: the month's bonus less
  // what was paid (the returned tax is paid beside it).
  if (amount > row.balance) return kDS_Bonus_Paid_Before;
  if (amount < row.balance) return kErr_Invalid_Data;
  return 0;
}

TStringList Pay_Voucher_Log_Block(const std::string& voucher, const std::string& today, const std::string& time,
                                  const std::vector<std::pair<std::string, std::string>>& rows) {
  TStringList lines;
  lines.push_back("Pay to distr Doc id :" + voucher + "  - date " + today + "  - time " + time);
  // Grid rows without a distributor are left out of the log. The amount is written as the text
  // handed in, with no rounding here.
  for (const auto& [distr, amount] : rows)
    if (!Trim_Text(distr).empty()) lines.push_back("    Distr id = " + distr + "  [" + amount + "]");
  lines.push_back(std::string(100, '-'));
  return lines;
}

std::string Pay_Voucher_Error_Line(const std::string& voucher, const std::string& today, const std::string& time) {
  return "Error in Pay late for distr " + voucher + " - date " + today + "  - time " + time;
}

int Check_Stored_Pay_Voucher(const std::string& session_id, const std::string& voucher,
                             const std::vector<std::pair<std::string, Decimal>>& rows, int decimals) {
  if (rows.empty()) return 0;
  std::vector<std::pair<std::string, Decimal>> stored;
  int bad = 0;
  const int rc = Pay_Each_Row(session_id,
                              {"select A.DISTR_ID, A.PAID_AMOUNT from &DS_PAY_FOR_DISTR_TBL A",
                               "where A.DS_PAY_FOR_DISTR = :DS_PAY_FOR_DISTR"},
                              {{"DS_PAY_FOR_DISTR", Trim_Text(voucher)}}, [&](const O_Stream_Row& q) {
                                Decimal amount;
                                // The callback cannot stop the read, so a bad amount is only noted
                                // here and answered afterwards, with the same status as a
                                // mismatch.
                                if (Num2Dec(q.AsNum("PAID_AMOUNT"), amount) != 0) bad = kErr_Invalid_Data;
                                stored.emplace_back(Trim_Text(q.Stored_Text("DISTR_ID")), Dec_Round(amount, decimals));
                              });
  // A voucher without stored rows is not a read error: the list stays empty and the first screen
  // row then fails to find its match.
  if (rc != 0 && rc != kErr_No_Data) return rc;
  if (bad != 0) return kErr_No_Data;
  for (const auto& [distr, amount] : rows) {
    // Both sides are trimmed and rounded alike before they are compared, so with 3 decimals a
    // screen amount of 100.1000001 matches a stored 100.1.
    const auto it = std::find(stored.begin(), stored.end(), std::make_pair(Trim_Text(distr), Dec_Round(amount, decimals)));
    if (it == stored.end()) return kErr_No_Data;
    // A matched row is used up. Two screen rows of the same distributor and amount therefore need
    // two stored rows. Stored rows left over at the end are not reported.
    stored.erase(it);
  }
  return 0;
}

int Check_Pay_Voucher_Delete_Date(const std::string& doc_date, const std::string& today) {
  const std::string doc = Trim_Text(doc_date);
  if (Check_Pay_Date(doc) != 0 || Check_Pay_Date(today) != 0) return kErr_Invalid_Date;
  // Both ends of the month are included: with today at 2024-02-10, vouchers dated 2024-02-01 to
  // 2024-02-29 pass, later days of the month among them.
  return doc >= Month_First_Date(today) && doc <= Month_Last_Date(today) ? 0 : kErr_Invalid_Date;
}

}  // namespace vdo
