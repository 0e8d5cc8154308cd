// The late-payment windows, the cash minimum and the input checks of the
// payment routines (see pay_rules.h).
#include "distribution/network/pay_rules.h"

#include <algorithm>

#include "core/codec.h"
#include "core/date.h"
#include "core/date_parts.h"
#include "core/date_text.h"
#include "core/globals.h"
#include "core/number.h"
#include "core/status.h"
#include "core/text.h"
#include "distribution/core/sa_params.h"
#include "session/message_boxes.h"

namespace vdo {
namespace {

int param_int(const TC_SA_Params& params, const char* name) {
  return static_cast<int>(Text2Num(Trim_Text(params.Param_Text(name))));
}

// A parameter text that is no number counts as 0, which switches off the cash-minimum rule it
// belongs to.
Decimal param_amount(const TC_SA_Params& params, const char* name) {
  Decimal value;
  if (Text2Dec(params.Param_Text(name), value) != 0) return Decimal{};
  return value;
}

}  // namespace

T_Pay_Rules Pay_Rules_Of(const TC_SA_Params& params) {
  T_Pay_Rules rules;
  rules.start_late_months = param_int(params, "DS_START_LATE_BONUS_MONTHS");
  rules.late_months = param_int(params, "DS_LATE_BONUS_MONTHS");
  rules.late_day_no = param_int(params, "DS_DAY_NO_FOR_LATE_BONUS");
  rules.max_bonus_as_items = param_amount(params, "DS_MAX_BONUS_AS_ITEMS");
  rules.max_late_bonus_as_items = param_amount(params, "DS_MAX_LATE_BONUS_AS_ITEMS");
  return rules;
}

// Without the parameter object the zero rules refuse every late bonus, since day 0 opens no
// window, and no amount falls below a cash minimum.
T_Pay_Rules Current_Pay_Rules() {
  const TC_SA_Params* params = Get_SA_Params();
  return params != nullptr ? Pay_Rules_Of(*params) : T_Pay_Rules{};
}

int Check_Pay_Distr_Id(const std::string& distr_id) {
  return Is_Null_Value(distr_id) ? kDS_Invalid_Distr_Id : 0;
}

int Check_Pay_Date(const std::string& date) {
  // Only the stored form counts: ten characters whose parts the Gregorian
  // calendar accepts, so that text order is date order. The payment and
  // shift screens' date fields are Gregorian whatever the company's
  // calendar: a Hijri company's check would refuse every one of them.
  if (date.size() != 10 || date[4] != '-' || date[7] != '-') return kErr_Invalid_Date;
  // The length test above must come first, as these positions are indexed directly. Positions 4
  // and 7 are left out because they hold the dashes.
  for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
    if (date[i] < '0' || date[i] > '9') return kErr_Invalid_Date;
  const O_Date calendar(GREGORIAN);
  return calendar.Valid(date) == kLogicTrue ? 0 : kErr_Invalid_Date;
}

// The text is compared as it stands, without trimming, so " 1" is refused.
int Check_Pay_Bonus_Type(const std::string& bonus_type) {
  return bonus_type == "1" || bonus_type == "2" ? 0 : kErr_Invalid_Data;
}

int Read_Pay_Amount(const std::string& text, Decimal& out) {
  Decimal value;
  // The sign is tested before the rounding, so -0.0001 is refused although it would round to 0.
  // Zero itself is accepted.
  if (Is_Empty_Text(text) || Text2Dec(text, value) != 0 || value.Sign() < 0) return kErr_Invalid_Data;
  out = Dec_Round(value, kPay_Amount_Decimals);
  return 0;
}

int Check_Late_Bonus_Window(const T_Pay_Rules& rules, const std::string& bonus_type, const std::string& ref_date,
                            const std::string& month_first_day, const std::string& exp_date) {
  if (Check_Pay_Date(ref_date) != 0 || Check_Pay_Date(month_first_day) != 0) return kErr_Invalid_Date;
  // Text order equals date order here because the reference date has passed the check above. The
  // expiry day itself still counts as current. The expiry is not checked, so that an empty one can
  // stand for "late".
  if (ref_date <= exp_date) return 0;
  if (bonus_type == "2") return kDS_Pay_Date_Not_Allowed;
  if (rules.late_day_no <= 0) return kDS_Pay_Date_Not_Allowed;
  const std::string first = Month_First_Date(month_first_day);
  // With S = 1, N = 2, D = 31 and the bonus month 2024-01, n = 0 gives February: the day becomes
  // min(31, 29) = 29 and the window is 2024-02-29 alone. n = 1 gives 2024-03-31 alone. With N at 0
  // or below the loop does not run and the date is refused.
  for (int n = 0; n < rules.late_months; ++n) {
    const std::string month = Month_First_Date(Add_Months_To_Date(first, rules.start_late_months + n));
    const std::string last = Month_Last_Date(month);
    // A day beyond the month's length opens the window on its last day.
    const int day = std::min(rules.late_day_no, Split_Date_Text(last).Day);
    const std::string open = Set_Date_Day(month, day);
    if (ref_date >= open && ref_date <= last) return 0;
  }
  return kDS_Pay_Date_Not_Allowed;
}

// The session id takes no part in the result; this form only supplies the process-wide rules to
// the one above.
int Check_Late_Bonus_Window(const std::string& /*session_id*/, const std::string& bonus_type,
                            const std::string& ref_date, const std::string& month_first_day,
                            const std::string& exp_date) {
  return Check_Late_Bonus_Window(Current_Pay_Rules(), bonus_type, ref_date, month_first_day, exp_date);
}

bool Bonus_Below_Cash_Minimum(const T_Pay_Rules& rules, Decimal this_month, Decimal late, t_ds_from_what mode) {
  if (mode != fw_from_none) return false;
  const Decimal zero;
  // Either rule is enough by itself. With limits of 50 for late and 20 for the month, a late total
  // of 50 answers true at once; a late total of 60 passes this line, yet a month total of 15 still
  // answers true below. Zero or negative totals meet neither rule.
  if (late > zero && rules.max_late_bonus_as_items > zero && late <= rules.max_late_bonus_as_items) return true;
  return this_month > zero && rules.max_bonus_as_items > zero && this_month <= rules.max_bonus_as_items;
}

bool Bonus_Below_Cash_Minimum(Decimal this_month, Decimal late, t_ds_from_what mode) {
  return Bonus_Below_Cash_Minimum(Current_Pay_Rules(), this_month, late, mode);
}

// The minimum shown is read afresh from the process-wide rules, not from the rules a caller may
// have tested the amount with, so both should come from the same parameters. The box only informs:
// the answer is the same whatever the amount.
T_Logic Show_Min_Month_Bonus_Message(T_Language language, Decimal amount) {
  const std::string minimum = Dec2Text(Current_Pay_Rules().max_bonus_as_items);
  Show_Message(language,
               Utf8_To_Cp1256("المكافأة = ") + Dec2Text(amount) +
                   Utf8_To_Cp1256(" --    أقل مكافأة شهرية تصرف نقدا = ") + minimum,
               "Bonus = " + Dec2Text(amount) + "  --  Min month bonus to be paid = " + minimum);
  return kLogicFalse;
}

// Works as the monthly box does, but shows the limit for late totals.
T_Logic Show_Min_Late_Bonus_Message(T_Language language, Decimal amount) {
  const std::string minimum = Dec2Text(Current_Pay_Rules().max_late_bonus_as_items);
  Show_Message(language,
               Utf8_To_Cp1256("المكافأة = ") + Dec2Text(amount) +
                   Utf8_To_Cp1256(" --    أقل مكافأة متأخرة تصرف نقدا = ") + minimum,
               "Bonus = " + Dec2Text(amount) + "  --  Min late bonus to be paid = " + minimum);
  return kLogicFalse;
}

}  // namespace vdo
