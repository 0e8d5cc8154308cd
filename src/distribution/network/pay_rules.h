// The rules that decide whether a net bonus may be paid now and in cash:
// the late-payment windows, the cash minimum, the statuses every payment
// routine answers with, and the checks of what a caller hands in.
//
// A bonus counts as current up to its expiry date (EXP_DATE, compared as
// text: an empty expiry sorts before every date, so such a month is always
// late). A late monthly bonus ("1") is payable only inside its windows: with
// S = DS_START_LATE_BONUS_MONTHS, N = DS_LATE_BONUS_MONTHS and D =
// DS_DAY_NO_FOR_LATE_BONUS, window n (0 to N - 1) runs from day D to the
// last day of the month that lies S + n months after the bonus month. A day
// D beyond a month's length opens that month's window on its last day, so
// every month keeps its window. A late named bonus ("2") is never payable.
//
// The cash minimum: paid from the payment screen itself (mode
// fw_from_none), a late total above 0 and not above DS_MAX_LATE_BONUS_AS_ITEMS,
// or else a this-month total above 0 and not above DS_MAX_BONUS_AS_ITEMS, is
// taken as goods, not cash; a parameter of 0 switches its rule off.
//
// Amounts are `Decimal`s; dates are "YYYY-MM-DD" texts of the global
// calendar.
#pragma once

#include <string>

#include "core/decimal.h"
#include "core/enums.h"
#include "core/status.h"
#include "core/types.h"
#include "distribution/core/sales_types.h"

namespace vdo {

class TC_SA_Params;

// Where a payment comes from: `t_ds_from_what` of the sales types (none:
// the late-payment screen used directly; a shipment screen; a cash invoice;
// display, held months included).

// The statuses of the payment routines.
inline constexpr int kDS_Paid_Above_Bonus = 20015;      // "Paid amount is more than bonus"
inline constexpr int kDS_Invalid_Distr_Id = 20021;      // "Invalid Distr ID"
inline constexpr int kDS_Bonus_Is_Paid = 20046;         // "Bonus is paid"
inline constexpr int kDS_No_Month_Bonus = 20047;        // "No Bonus for this month"
inline constexpr int kDS_Bonus_Is_Held = 20048;         // "Bonus is held"
inline constexpr int kDS_Pay_Date_Not_Allowed = 20049;  // "Pay date is not allowed"
inline constexpr int kDS_Invalid_OTP = 20083;           // "Invalid OTP"

// The parameters the rules read.
struct T_Pay_Rules {
  int start_late_months = 0;  // S
  int late_months = 0;        // N
  int late_day_no = 0;        // D
  Decimal max_bonus_as_items;
  Decimal max_late_bonus_as_items;
};

// The rules held by a parameter object.
T_Pay_Rules Pay_Rules_Of(const TC_SA_Params& params);
// The rules of the process-wide parameter object (loaded on first use);
// all zero when it cannot be made.
T_Pay_Rules Current_Pay_Rules();

// ---- Checks of what callers hand in (0 or the status)

// kDS_Invalid_Distr_Id for an empty or null-like id ("0", "-", blanks...).
int Check_Pay_Distr_Id(const std::string& distr_id);
// kErr_Invalid_Date unless the text is a valid Gregorian "YYYY-MM-DD" date
// (whatever the company's calendar).
int Check_Pay_Date(const std::string& date);
// kErr_Invalid_Data unless the type is "1" or "2".
int Check_Pay_Bonus_Type(const std::string& bonus_type);
// The decimals of a paid amount, as the payment screens show it.
inline constexpr int kPay_Amount_Decimals = 3;
// Reads an amount once into a decimal rounded half away from zero to
// kPay_Amount_Decimals: that decimal is what a payment compares and
// stores ("100.1000001" and "100.099999999" are both 100.1).
// kErr_Invalid_Data for a text that is no number or is negative; `out`
// untouched then.
int Read_Pay_Amount(const std::string& text, Decimal& out);

// ---- The rules

// 0 when the month (its first day) may be paid at the reference date, else
// kDS_Pay_Date_Not_Allowed; kErr_Invalid_Date when the reference date or
// the first day is no date. The session's form reads `Current_Pay_Rules`.
int Check_Late_Bonus_Window(const T_Pay_Rules& rules, const std::string& bonus_type, const std::string& ref_date,
                            const std::string& month_first_day, const std::string& exp_date);
int Check_Late_Bonus_Window(const std::string& session_id, const std::string& bonus_type,
                            const std::string& ref_date, const std::string& month_first_day,
                            const std::string& exp_date);

// Whether the amounts lie at or below the cash minimum (see above); always
// false in modes fw_from_shipment, fw_from_inv and fw_for_show.
bool Bonus_Below_Cash_Minimum(const T_Pay_Rules& rules, Decimal this_month, Decimal late, t_ds_from_what mode);
bool Bonus_Below_Cash_Minimum(Decimal this_month, Decimal late, t_ds_from_what mode);

// The boxes that tell the user the cash minimum of a month's bonus and of
// the late total, through the message service; "0", which callers take as
// the row's refusal.
T_Logic Show_Min_Month_Bonus_Message(T_Language language, Decimal amount);
T_Logic Show_Min_Late_Bonus_Message(T_Language language, Decimal amount);

}  // namespace vdo
