// The bonus a cash invoice spends (see inv_bonus.h).
#include "distribution/invoices/inv_bonus.h"

#include "distribution/network/pay_late.h"

namespace vdo {

int Get_Distr_Bonus_Due(const std::string& session_id, const std::string& distr_id, const std::string& bonus_type,
                        const std::string& date, t_ds_from_what mode, Decimal& this_month, Decimal& late) {
  // A refused or failed read leaves both 0: nothing is offered then.
  if (Get_Late_Bonus_Totals(session_id, distr_id, bonus_type, date, mode, this_month, late) != 0) {
    // Both amounts are cleared together, so whatever a failed read left in one of them cannot be
    // offered as a bonus.
    this_month = Decimal{};
    late = Decimal{};
  }
  return 0;
}

bool Bonus_As_Items_Allowed(const T_Pay_Rules& rules, Decimal this_month, Decimal late, t_ds_from_what mode) {
  return Bonus_Below_Cash_Minimum(rules, this_month, late, mode);
}

bool Bonus_As_Items_Allowed(Decimal this_month, Decimal late, t_ds_from_what mode) {
  return Bonus_Below_Cash_Minimum(this_month, late, mode);
}

// Each test that fails ends in 0, and only the whole due amount can come out. With 30 this month
// and 20 late the due is 50: an invoice of 49 after tax takes 0, one of 50 takes 50.
Decimal Cash_Inv_Bonus(const T_Pay_Rules& rules, Decimal this_month, Decimal late, Decimal net_after_tax) {
  const Decimal zero;
  // One limit at 0 does not stop here, since the other may still allow the bonus; that is decided
  // by the last test.
  if (rules.max_bonus_as_items == zero && rules.max_late_bonus_as_items == zero) return zero;
  Decimal due;
  if (Dec_Add(this_month, late, due) != 0) return zero;
  if (due <= zero || net_after_tax < due) return zero;
  if (!Bonus_As_Items_Allowed(rules, this_month, late, fw_from_none)) return zero;
  return due;
}

}  // namespace vdo
