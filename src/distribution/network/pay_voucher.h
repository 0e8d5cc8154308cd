// The rules of the monthly bonus payment voucher (one bonus month and type,
// one grid row per distributor): what a row proposes and whether it may be
// paid, the bounds of the amount typed, the audit log's block and error
// line, the check of the stored rows after the commit, and the month in
// which a voucher may still be deleted. The rows themselves are written
// only by the one writer of payment rows (pay_once.h).
//
// Amounts are `Decimal`s; dates "YYYY-MM-DD" texts.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/decimal.h"
#include "core/lines.h"
#include "distribution/network/pay_rules.h"

namespace vdo {

inline constexpr int kDS_Wrong_Service_Center = 20020;  // "Wrong Service center"
inline constexpr int kDS_Bonus_Paid_Before = 20050;     // "Bonus is paid before"

// The audit log and the error file of the monthly voucher, in the
// session's data path.
inline constexpr const char* kPay_Voucher_Log = "PAY2DISTR.log";
inline constexpr const char* kPay_Voucher_Err = "Pay2distr_err.err";

// The parameters the voucher reads from the process-wide parameter object:
// its service centre (DEF_SL_LOC) and whether a payment code is required
// (DS_USE_OTP "1"). Empty and false without the object.
std::string Pay_Voucher_Centre();
bool Pay_Codes_Required();

// What a row shows for one distributor, month and bonus type.
struct T_Pay_Voucher_Row {
  std::string distr_aname, distr_lname;  // the distributor's names
  std::string hold_reason;               // ANAME of a held net-bonus row
  Decimal month_net_bonus;               // the month's TRANS_AMOUNT
  Decimal paid_before;                   // what was paid for the month before
  Decimal tax_ret;                       // returned tax (merchants, tax returns on), else 0
  Decimal balance;                       // month_net_bonus - paid_before: the amount proposed
  // The latest earlier payment of the month (empty without one).
  std::string paid_voucher, paid_date, paid_centre, paid_aname, paid_lname, id_card;
  // The monthly balance lies at or below the cash minimum (`cash_amount`
  // is what the box tells).
  bool below_cash_minimum = false;
  Decimal cash_amount;
  // The month is paid in full already (shown yellow, with 20050 as a
  // warning).
  bool paid_in_full = false;
};

// Reads the row of `distr_id` for the month from `from_date` to `to_date`
// at the voucher's date `doc_date`. `merchant` says that the distributor's
// tax status is "MERCHANT" (his returned tax then counts). 0, the row
// filled; or, with the row as far as read:
//   kErr_Code_Not_In_Master  no distributor of that id;
//   kDS_Invalid_Distr_Id, kErr_Invalid_Data, kErr_Invalid_Date  bad input;
//   kDS_No_Month_Bonus       no net-bonus row in the month;
//   kDS_Bonus_Is_Held        a held row (`hold_reason` set);
//   kDS_Pay_Date_Not_Allowed `doc_date` is after the row's expiry and in
//                            none of the late windows (named bonuses too);
//   a failed read's status.
int Read_Pay_Voucher_Row(const T_Pay_Rules& rules, const std::string& session_id, const std::string& distr_id,
                         const std::string& bonus_type, const std::string& from_date, const std::string& to_date,
                         const std::string& doc_date, bool merchant, T_Pay_Voucher_Row& row);

// Whether the amount cell may be entered: a month with a bonus not paid in
// full.
bool Pay_Amount_Editable(const T_Pay_Voucher_Row& row);

// The check of an amount typed for the row: 0 for exactly the balance;
// kDS_Bonus_Is_Paid when more than the month's bonus was paid before;
// kDS_Bonus_Paid_Before above the balance; kErr_Invalid_Data below it (a
// payment closes the month, so a lower amount would lose the rest).
int Check_Pay_Voucher_Amount(const T_Pay_Voucher_Row& row, Decimal amount);

// The log block of a saved voucher: the header line, one line per
// distributor with the amount as the grid shows it, a line of 100 "-".
TStringList Pay_Voucher_Log_Block(const std::string& voucher, const std::string& today, const std::string& time,
                                  const std::vector<std::pair<std::string, std::string>>& rows);
// The error file's line of a voucher whose stored rows do not match.
std::string Pay_Voucher_Error_Line(const std::string& voucher, const std::string& today, const std::string& time);

// The check after the commit: every (distributor, amount) of the screen has
// its stored row in the voucher, the amounts compared as decimals rounded
// to `decimals`. 0 when they all match (also for no rows, without reading);
// kErr_No_Data when one is missing or differs; a failed read's status.
int Check_Stored_Pay_Voucher(const std::string& session_id, const std::string& voucher,
                             const std::vector<std::pair<std::string, Decimal>>& rows, int decimals);

// A voucher may be deleted only in the calendar month of `today`: 0, else
// kErr_Invalid_Date (also for a text that is no date).
int Check_Pay_Voucher_Delete_Date(const std::string& doc_date, const std::string& today);

}  // namespace vdo
