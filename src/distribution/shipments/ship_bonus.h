// A distributor's bonus figures over a range of months, as the shipment
// screen sets a deserved-commission deduction against them: the net-bonus
// rows (DS_MONTH_DISTR_NET_BONUS_TBL) and the payments made of them
// (DS_PAY_FOR_DISTR_TBL) whose PERIOD_DATE lies in the range (both ends
// included), of one bonus type. Every value is bound; every sum is a
// decimal added as each amount is read.
#pragma once

#include <string>

namespace vdo {

class O_Flds;

// Adds to `flds` the number fields "Month_net_Bonus" and
// "Month_TRANS_AMOUNT" (TRANS_AMOUNT summed over the net-bonus rows),
// "Month_BONUS_AMOUNT" (BONUS_AMOUNT), "TAX_RET_AMOUNT" (TAX_RET_AMOUNT)
// and "Paid_Month_net_Bonus" (PAID_AMOUNT summed over the payments). An
// empty bonus type means "1". 0; the failed read's status (nothing added);
// kErr_Invalid_Data for an amount that is not a number.
int Get_Month_Bonus_Summary(const std::string& session_id, const std::string& distr_id,
                            const std::string& bonus_type, const std::string& from_date, const std::string& to_date,
                            O_Flds& flds);

}  // namespace vdo
