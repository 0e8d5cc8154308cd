// Which months of a distributor may still be paid, and how much: the
// late-bonus table the late-payment screen, the automatic payment and the
// cash-invoice display fill their grids from, its totals, and the month
// totals the monthly payment screen proposes.
//
// The late-bonus table (`Load_Late_Bonus_Table`) holds one row per
// net-bonus row of the distributor and bonus type from the first day of the
// month DS_LATE_BONUS_MONTHS months before the reference date on, in month
// order, that the window rule (pay_rules.h) lets through at the reference
// date; payable rows only, except in mode fw_for_show, where held rows come
// too (their amount moved to HELD_AMOUNT). Its columns, in order:
//   DISTR_ID (text), PAID_AMOUNT (number: proposed now), HELD_AMOUNT
//   (number), PERIOD_DATE (date: the month's first day), Bonus_Balance
//   (number: the row's TRANS_AMOUNT), TRANS_STATUS, BONUS_FOR_THIS_MONTH
//   ("1" while the reference date is not after EXP_DATE), ACTIVE, PRINTED
//   (logic: "1" when payable now), ROW_COLOR (number: 65535 held, 8421504
//   paid earlier, else 0), PAID_ANOTES, PAID_LNOTES (text: the hold reason,
//   or "ID Card = " and the earlier payment's identity card), PREV_PAID
//   (number), PAID_SERVICE_CENTER, PAID_SERVICE_CENTER_ANAME,
//   PAID_SERVICE_CENTER_LNAME (text), PAID_DATE (date), AREMARKS, LREMARKS
//   (text: the earlier payment's remarks), ALLOWED (logic: "0" in every row
//   when a monthly bonus lies at or below the cash minimum).
// A month paid earlier stays in the table, grey, with PAID_AMOUNT 0.
// Amounts are written as exact decimal texts.
#pragma once

#include <string>
#include <vector>

#include "core/decimal.h"
#include "distribution/network/pay_rules.h"

namespace vdo {

class O_Data_Table;
class O_Flds;

inline constexpr int kRow_Color_Held = 65535;
inline constexpr int kRow_Color_Paid = 8421504;

// Fills the table (emptied first, columns as above). An empty bonus type
// is "1". 0; kDS_Invalid_Distr_Id, kErr_Invalid_Data (a type other than
// "1" or "2"), kErr_Invalid_Date (the reference date) before anything is
// read; or a failed read's status (the table is then left empty).
int Load_Late_Bonus_Table(const T_Pay_Rules& rules, const std::string& session_id, const std::string& distr_id,
                          const std::string& bonus_type, const std::string& ref_date, t_ds_from_what mode,
                          O_Data_Table& table);
// The same with `Current_Pay_Rules`.
int Load_Late_Bonus_Table(const std::string& session_id, const std::string& distr_id, const std::string& bonus_type,
                          const std::string& ref_date, t_ds_from_what mode, O_Data_Table& table);

// The stored rows a table is built from, as read: a net-bonus row
// (`month` the first day of its PERIOD_DATE) and a payment row.
struct T_Late_Net_Row {
  std::string distr_id, month, exp_date, status, aname, lname;
  Decimal trans;
};
struct T_Late_Paid_Row {
  std::string distr_id, month, bonus_type, voucher, sl_loc_id, sl_aname, sl_lname, doc_date, aname, lname, id_card;
  Decimal paid;
};
// Builds the table of one distributor from his net-bonus rows (in month
// order; held ones only for fw_for_show) and his payments of the same
// months, by the rules above; what `Load_Late_Bonus_Table` does after its
// two reads, for callers that read many distributors at once. The type is
// "1" or "2". 0, or kErr_Invalid_Data for a sum out of range.
int Build_Late_Bonus_Table(const T_Pay_Rules& rules, const std::string& bonus_type, const std::string& ref_date,
                           t_ds_from_what mode, const std::vector<T_Late_Net_Row>& net,
                           const std::vector<T_Late_Paid_Row>& paid, O_Data_Table& table);
// The first day of the month DS_LATE_BONUS_MONTHS months before the
// reference date: where the rows of a table start.
std::string Late_Bonus_Start_Date(const T_Pay_Rules& rules, const std::string& ref_date);

// PAID_AMOUNT of the rows whose ALLOWED is "1": into `this_month` when
// BONUS_FOR_THIS_MONTH is "1", into `late` otherwise; both start at 0.
// 0, or kErr_Invalid_Data for a sum out of range (both then 0).
int Sum_Late_Bonus_Table(const O_Data_Table& table, Decimal& this_month, Decimal& late);

// The table's totals for the distributor; both 0 when the table is empty.
// The load's status.
int Get_Late_Bonus_Totals(const std::string& session_id, const std::string& distr_id, const std::string& bonus_type,
                          const std::string& ref_date, t_ds_from_what mode, Decimal& this_month, Decimal& late);

// Adds to `flds` the number fields "Paid_Month_net_Bonus" (what was paid
// for the months from `from_date` to `to_date`), "Month_TRANS_AMOUNT",
// "Month_BONUS_AMOUNT" and "TAX_RET_AMOUNT" (sums of the net-bonus rows of
// the range; the last one 0 unless the distribution globals' tax-return
// switch is "1"), then the payments' row: TOTAL_PAID and the greatest
// DS_PAY_FOR_DISTR, SL_LOC_ID, DOC_DATE, ANAME, LNAME and ID_CARD (empty
// without payments). A field the list holds already keeps its value. 0;
// kDS_Invalid_Distr_Id, kErr_Invalid_Data (a type other than blank, "1"
// or "2") or kErr_Invalid_Date before anything is read; or a failed read's
// status (nothing added).
int Get_Distr_Month_Bonus_Totals(const std::string& session_id, const std::string& distr_id,
                                 const std::string& bonus_type, const std::string& from_date,
                                 const std::string& to_date, O_Flds& flds);

}  // namespace vdo
