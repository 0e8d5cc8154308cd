// The monthly bonus run as the month-calculation document starts it (see
// month_run.h).
#include "distribution/screens/bonus/month_run.h"

#include "core/codec.h"
#include "core/status.h"
#include "distribution/network/month_bonus.h"
#include "distribution/network/month_claim.h"

namespace vdo {

// Calls the run and copies its result into plain fields, so callers need none of the run's own
// types.
int Run_Month_For_Screen(const std::string& session_id, const std::string& period_no, TStringList* progress_list,
                         T_Month_Run_Outcome& outcome) {
  T_Month_Bonus_Result result;
  const int rc = Run_Month_Bonus(session_id, "", period_no, progress_list, &result);
  // Reset before filling, so nothing of an earlier run remains in the outcome.
  outcome = T_Month_Run_Outcome{};
  outcome.status = rc;
  outcome.amessage = result.amessage;
  outcome.lmessage = result.lmessage;
  outcome.rows_written = result.rows_written;
  return rc;
}

O_Month_Screen_Claim::O_Month_Screen_Claim() : f_claim(std::make_unique<O_Month_Run_Claim>()) {}

// Defined here because unique_ptr needs the complete O_Month_Run_Claim to delete it, and the
// header just declares that class.
O_Month_Screen_Claim::~O_Month_Screen_Claim() = default;

int O_Month_Screen_Claim::Take(const std::string& session_id, const std::string& period_no,
                               T_Month_Run_Outcome& outcome) {
  // For "" or "7a" it returns 0 with nothing claimed and `outcome` untouched; "007" goes on to the
  // claim.
  if (period_no.empty() || period_no.find_first_not_of("0123456789") != std::string::npos) return 0;
  const int rc = f_claim->Take(session_id, period_no);
  if (rc == 0) return 0;
  outcome = T_Month_Run_Outcome{};
  outcome.status = rc;
  if (rc == kErr_Rec_In_Use) {
    // With a known holder the text ends in ": " and the holder; without one it stops after the
    // sentence.
    const std::string holder = f_claim->Holder.empty() ? "" : ": " + f_claim->Holder;
    outcome.amessage = Utf8_To_Cp1256("رقم عنصر مستخدم من مستخدم آخر") + holder;
    outcome.lmessage = "Object ID is used by another user" + holder;
  } else {
    // Other failures name their status in the Latin text.
    outcome.amessage = Utf8_To_Cp1256("تعذر حجز الفترة لحساب المكافآت");
    outcome.lmessage =
        "The period could not be claimed for the run (status " + std::to_string(rc) + "): no bonus was calculated";
  }
  return rc;
}

}  // namespace vdo
