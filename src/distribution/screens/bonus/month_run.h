// The monthly bonus run as the month-calculation document starts it: the
// whole network for one period, its outcome in plain texts. Kept apart from
// the screen so that the screen's code does not see the run's classes.
#pragma once

#include <string>

#include "core/lines.h"

namespace vdo {

struct T_Month_Run_Outcome {
  int status = 0;
  std::string amessage;  // a refusal's or a failed write's message (cp1256)
  std::string lmessage;
  int rows_written = 0;
};

// `Run_Month_Bonus` for the whole network (no start distributor) and the
// period as given; its status, also in `outcome`.
int Run_Month_For_Screen(const std::string& session_id, const std::string& period_no, TStringList* progress_list,
                         T_Month_Run_Outcome& outcome);

}  // namespace vdo
