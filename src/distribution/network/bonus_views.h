// What the bonus views read: a distributor's last net-bonus row (of a
// month, or of any month), and his monthly points by fiscal period with the
// sales they stand for (three times the period's total points).
#pragma once

#include <string>
#include <vector>

#include "core/decimal.h"
#include "distribution/network/net_bonus_upkeep.h"

namespace vdo {

// The distributor's net-bonus row with the greatest PERIOD_DATE, of the
// month (its first day) when `month` is not empty. 0 with the row;
// kErr_No_Data without one; kErr_Invalid_Date for a month that is no date;
// a read's status.
int Read_Last_Net_Bonus_Row(const std::string& session_id, const std::string& distr_id, const std::string& month,
                            T_Net_Bonus_Row& row);

// One period of DS_MONTH_CALC_DISTR_TBL.
struct T_Period_Points {
  std::string period_no;
  std::string grp_count;
  std::string personal_bp;
  std::string total_bp;
  Decimal sales_amount;  // TOTAL_BP x 3
};

// The distributor's periods from `from_period` to `to_period` (three-digit
// texts, compared as texts, both included), in PERIOD_NO order. 0, or a
// read's status (kErr_Invalid_Number for points that are no number).
int Read_Distr_Period_Points(const std::string& session_id, const std::string& distr_id,
                             const std::string& from_period, const std::string& to_period,
                             std::vector<T_Period_Points>& rows);

}  // namespace vdo
