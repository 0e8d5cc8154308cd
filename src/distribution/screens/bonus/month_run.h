// The monthly bonus run as the month-calculation document starts it: the
// whole network for one period, its outcome in plain texts. Kept apart from
// the screen so that the screen's code does not see the run's classes.
#pragma once

#include <memory>
#include <string>

#include "core/lines.h"

namespace vdo {

class O_Month_Run_Claim;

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

// The run's claim on the company's period (network/month_claim.h), taken by
// the document before its save begins a transaction: another station's run
// of the period is then refused at once, before the save waits for any
// lock, and the run inside the save goes on under this claim. Let go when
// it goes.
class O_Month_Screen_Claim {
 public:
  O_Month_Screen_Claim();
  ~O_Month_Screen_Claim();
  O_Month_Screen_Claim(const O_Month_Screen_Claim&) = delete;
  O_Month_Screen_Claim& operator=(const O_Month_Screen_Claim&) = delete;
  // Claims the period (as the screen binds it, "007"); a period that is no
  // number in digits claims nothing (the run refuses it). 0, or the
  // claim's status with its message in `outcome` as the run gives it.
  int Take(const std::string& session_id, const std::string& period_no, T_Month_Run_Outcome& outcome);

 private:
  std::unique_ptr<O_Month_Run_Claim> f_claim;
};

}  // namespace vdo
