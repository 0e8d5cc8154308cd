// The late voucher: one distributor's payable months paid at once (rows of
// DS_PAY_FOR_DISTR_TBL marked DETAILED "L"). The late-payment screen saves
// through `Write_Late_Voucher`; the automatic payment of outstanding
// bonuses (`Pay_Late_Bonuses`) builds its vouchers in memory, for a whole
// list of distributors, and writes them through the same routine, so both
// store the same rows and log the same blocks.
//
// Writing a voucher, inside the caller's session transaction (one of its
// own when the caller holds none):
//   1. the months paying 0 are dropped; none left: kErr_Data_Empty;
//   2. with payment codes on, each active month with an amount needs its
//      code (`Check_Bonus_Pay_Code`): the first wrong one kDS_Invalid_OTP;
//   3. the rows go through the one writer of payment rows (pay_once.h),
//      which refuses a month paid already (kDS_Bonus_Is_Paid, naming the
//      voucher that paid it) under its locks and unique key;
//   4. once the transaction commits (data/transactions.h
//      `After_Session_Commit`; nothing when it rolls back) the block is
//      appended to "Pay_late2Distr.log" in the session's data path, and
//      the voucher's stored total for the distributor is read back and
//      compared with the months' total in decimals (2 places); a mismatch
//      appends the line to "Pay_late2distr_err.err" and calls the fault
//      handler given (the screen tells the user to delete the voucher).
// A refused voucher leaves nothing of itself: no row, no log block.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/decimal.h"
#include "core/lines.h"
#include "distribution/network/pay_once.h"
#include "distribution/network/pay_rules.h"

namespace vdo {

class O_Data_Table;
class O_Flds;

inline constexpr const char* kPay_Late_Log = "Pay_late2Distr.log";
inline constexpr const char* kPay_Late_Err = "Pay_late2distr_err.err";

// One month of a late voucher.
struct T_Late_Voucher_Month {
  std::string period_date;  // the month's first day, "YYYY-MM-DD"
  Decimal paid_amount;      // paid now (PAID_AMOUNT); 0 drops the month
  Decimal month_bonus;      // the month's net amount (MONTH_BONUS)
  Decimal prev_paid;        // paid before (PREV_PAID)
  bool active = true;       // payable now (held and paid months are not)
  std::string remarks;      // ANAME: the remark, first language
  std::string lremarks;     // LNAME: its second-language text, with codes off
  std::string code;         // the payment code (LNAME), with codes on
};

struct T_Late_Voucher {
  std::string voucher;  // DS_PAY_FOR_DISTR, numbered by the caller
  std::string distr_id, doc_date, sl_loc_id, bonus_type, id_card, ds_shipment, pay_type;
  t_ds_from_what mode = fw_from_none;  // SENT "S" from a shipment
  bool driven = false;                 // saved for another document: REC_OWNER "O"
  bool use_codes = false;              // DS_USE_OTP on: codes checked and stored
  bool tax_returns = false;            // the tax-return switch on: PAY_TYPE stored
  std::vector<T_Late_Voucher_Month> months;
};

// Called after the commit for a voucher whose stored total differs.
using T_Late_Voucher_Fault = std::function<void(const T_Late_Voucher&)>;

// Removes the months paying 0, keeping the order.
void Drop_Unpaid_Late_Months(T_Late_Voucher& voucher);
// Step 2 above: 0, or the first failing month's status with its index.
int Check_Late_Voucher_Codes(const std::string& session_id, const T_Late_Voucher& voucher, int& bad_month);
// The rows the voucher stores, one per month (COUNTER from 1).
std::vector<std::unique_ptr<O_Flds>> Late_Voucher_Rows(const T_Late_Voucher& voucher);
// The audit block and the error file's line.
TStringList Late_Voucher_Log_Block(const T_Late_Voucher& voucher, const std::string& today, const std::string& time);
std::string Late_Voucher_Error_Line(const std::string& voucher, const std::string& today, const std::string& time);
// The months' total.
Decimal Late_Voucher_Total(const T_Late_Voucher& voucher);
// 0 when the stored PAID_AMOUNT of the voucher and distributor adds up to
// `total` (both rounded to 2 places); kErr_No_Data otherwise; a failed
// read's status.
int Check_Stored_Late_Voucher(const std::string& session_id, const std::string& voucher,
                              const std::string& distr_id, Decimal total);

// Writes one voucher (steps above); the months paying 0 are dropped from
// it. 0, or the refusal's status with `refusal` filled (its period_date
// names the month of a wrong code).
int Write_Late_Voucher(const std::string& session_id, T_Late_Voucher& voucher, T_Pay_Refusal* refusal = nullptr,
                       T_Late_Voucher_Fault on_fault = nullptr);

// ---- The automatic payment

// Where an automatic payment spent its time, in seconds: reading the rows,
// deciding the months, numbering, writing (checks under the locks and
// inserts) and logging after the commit (added when the transaction
// commits).
struct T_Late_Pay_Phases {
  double read_s = 0, decide_s = 0, number_s = 0, write_s = 0, log_s = 0;
};

// What another document asks to pay.
struct T_Late_Pay_Request {
  std::string shipment;               // DS_SHIPMENT of the vouchers and the result
  std::vector<std::string> distr_ids; // in the order paid
  std::string ref_date;               // the late tables' reference date
  std::string doc_date;               // the vouchers' date
  std::string bonus_type;             // blank: "1"
  t_ds_from_what mode = fw_from_inv;
  std::string sl_loc_id;              // the paying centre
  std::string id_card;                // ID_CARD of every voucher
  std::string remarks;                // ANAME of every month paid
  std::string lremarks;               // LNAME of every month paid (codes off)
  bool use_codes = false;
  bool tax_returns = false;
  std::string pay_type;
  // Filled when given; it must outlive the transaction the payment runs in.
  T_Late_Pay_Phases* phases = nullptr;
};

// The result table's columns: DS_SHIPMENT, DISTR_ID, DS_PAY_FOR_DISTR
// (text) and BONUS_AMOUNT (number); emptied first.
void Make_Late_Pay_Result(O_Data_Table& result);

// The months a late table offers, as the late-payment screen's grid takes
// them: none when its first row is under the cash minimum (ALLOWED "0"),
// else one per row; the remarks go on every month paying more than 0.
std::vector<T_Late_Voucher_Month> Late_Voucher_Months_Of(const O_Data_Table& table, const std::string& remarks,
                                                         const std::string& lremarks = "");

// The next `count` voucher numbers of the DS_PAY_FOR_DISTR dictionary at
// the date, one after the other; 0, the numbering's status, or
// kErr_Cannot_Generate_Key when no number can be made. Held under the
// numbering turn (data/auto_number.h) until the vouchers are written.
int Next_Pay_Voucher_Numbers(const std::string& session_id, const std::string& date, int count,
                             std::vector<std::string>& numbers);

// Gives `count` new voucher numbers for the date, in order; 0 or the
// numbering's status. The automatic payment asks once for all its vouchers.
using T_Voucher_Numbers = std::function<int(int count, std::vector<std::string>& numbers)>;

// Pays every distributor of the request his payable months, 500
// distributors at a time: reads their net-bonus and payment rows (a
// statement per table), builds each late table in memory (pay_late.h
// rules), makes each voucher as the late-payment screen would (nothing when
// the first row is under the cash minimum), numbers the chunk's vouchers at
// once and writes them as one batch, in the caller's transaction (its own
// when it holds none) and under the numbering turn held for the whole run.
// Only what the log needs of each voucher is kept until the commit. A
// distributor whose voucher is refused (paid meanwhile, a missing code,
// unknown) gets no result row and leaves nothing written; the others go
// on. One result row per voucher written. 0 (also for an empty list); a
// bad reference or document date (kErr_Invalid_Date) or type
// (kErr_Invalid_Data) before anything is read; a failed read's or
// numbering's status, with no result row and the session's error number
// set when anything was written, so that the transaction holding it rolls
// back whole.
int Pay_Late_Bonuses(const T_Pay_Rules& rules, const std::string& session_id, const T_Late_Pay_Request& request,
                     const T_Voucher_Numbers& numbers, O_Data_Table& result);

}  // namespace vdo
