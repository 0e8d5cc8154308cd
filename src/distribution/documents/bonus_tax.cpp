// The monthly bonus-tax run (see bonus_tax.h).
#include "distribution/documents/bonus_tax.h"

#include <cstdio>

#include "core/text.h"
#include "distribution/network/group_tax.h"
#include "session/periods.h"

namespace vdo {

// Derives the month's first day and "SA" period from a day, and passes the run for such a period
// and date straight to the group-tax engine.
void Bonus_Tax_Month(const std::string& session_id, const std::string& any_day, std::string& first_date,
                     std::string& period_no) {
  first_date.clear();
  period_no.clear();
  // Both outputs are already cleared, so a short or null date leaves no earlier value behind.
  if (any_day.size() < 7 || Is_Null_Value(any_day)) return;
  first_date = any_day.substr(0, 7) + "-01";
  char text[16];
  std::snprintf(text, sizeof text, "%03d", Get_Session_Periods(session_id, "SA")->Period_Num(first_date));
  period_no = text;
}

int Calc_Bonus_Tax(const std::string& session_id, const std::string& period_no, const std::string& first_date) {
  return Calc_Group_Tax(session_id, period_no, first_date);
}

}  // namespace vdo
