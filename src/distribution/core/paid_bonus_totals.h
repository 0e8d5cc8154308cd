// The paid-bonus totals record: what the net-bonus rows of a distributor
// add up to over a range of months (transaction, bonus and tax-return
// totals), all zero at creation and after `Init`.
#pragma once

namespace vdo {

struct T_Paid_Bonus_Totals {
  long double TOTAL_TRANS_AMOUNT = 0;
  long double TOTAL_BONUS_AMOUNT = 0;
  long double TOTAL_TAX_RET_AMOUNT = 0;
  void Init() { *this = T_Paid_Bonus_Totals{}; }
};

}  // namespace vdo
