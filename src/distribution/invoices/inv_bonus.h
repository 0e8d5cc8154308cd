// The distributor's unpaid monthly bonus as a cash invoice spends it: the
// amounts due, whether they may be taken as goods, and how much of them an
// invoice takes.
//
// Amounts are `Decimal`s; dates are "YYYY-MM-DD" texts.
#pragma once

#include <string>

#include "core/decimal.h"
#include "distribution/network/pay_rules.h"

namespace vdo {

// The cash invoice's bonus payment: none was made; its paid amount is not
// the amount the invoice shows.
inline constexpr int kDS_No_Bonus_Payment = 20067;
inline constexpr int kDS_Bonus_Calc_Error = 20068;

// The distributor's unpaid bonus of the type (blank means "1") at the date:
// this month's rows (EXP_DATE not before the date) into `this_month`, the
// earlier months' into `late`, as the late-bonus table of the payment
// screens lists them (held rows and months paid already count 0; held rows
// are read only in mode fw_for_show). Both are 0 when nothing is due or
// the read fails; always 0.
int Get_Distr_Bonus_Due(const std::string& session_id, const std::string& distr_id, const std::string& bonus_type,
                        const std::string& date, t_ds_from_what mode, Decimal& this_month, Decimal& late);

// Whether the amounts may be taken as goods: false in the modes
// fw_from_shipment, fw_from_inv and fw_for_show; else true when the late
// amount is above 0 and within DS_MAX_LATE_BONUS_AS_ITEMS (itself above 0),
// or this month's is above 0 and within DS_MAX_BONUS_AS_ITEMS (above 0).
bool Bonus_As_Items_Allowed(const T_Pay_Rules& rules, Decimal this_month, Decimal late, t_ds_from_what mode);
bool Bonus_As_Items_Allowed(Decimal this_month, Decimal late, t_ds_from_what mode);

// The bonus a cash invoice takes: the whole due amount this_month + late
// when it is above 0, within the invoice's net after tax and may be taken
// as goods (mode fw_from_none); else 0. Never a part of it. With both
// limits 0 nothing is ever offered.
Decimal Cash_Inv_Bonus(const T_Pay_Rules& rules, Decimal this_month, Decimal late, Decimal net_after_tax);

}  // namespace vdo
