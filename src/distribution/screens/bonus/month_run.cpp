// The monthly bonus run as the month-calculation document starts it (see
// month_run.h).
#include "distribution/screens/bonus/month_run.h"

#include "distribution/network/month_bonus.h"

namespace vdo {

int Run_Month_For_Screen(const std::string& session_id, const std::string& period_no, TStringList* progress_list,
                         T_Month_Run_Outcome& outcome) {
  T_Month_Bonus_Result result;
  const int rc = Run_Month_Bonus(session_id, "", period_no, progress_list, &result);
  outcome = T_Month_Run_Outcome{};
  outcome.status = rc;
  outcome.amessage = result.amessage;
  outcome.lmessage = result.lmessage;
  outcome.rows_written = result.rows_written;
  return rc;
}

}  // namespace vdo
