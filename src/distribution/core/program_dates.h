// The dates of the running programmes (DS_PROGRAM_OFFER_TBL, rows not
// held): the earliest start on or before a date and the latest end on or
// after it. The invoice screens widen their look-back windows with them.
// The programme tables are declared here whole (`Register_Program_Schema`),
// header and gift items, for the programme engine that runs them.
#pragma once

#include <string>

namespace vdo {

// Declares DS_PROGRAM_OFFER_TBL and DS_PROGRAM_OFFER_ITEM_TBL, and the bonus
// programs' DS_BONUS_PROG_OFFER_TBL and DS_BONUS_PROG_OFFER_ITEM_TBL; a
// second call changes nothing. `Register_Distr_Schema` calls it.
void Register_Program_Schema();

// MIN(PROGRAM_FROM_DATE) of the programmes not held starting on or before
// the date; "" when there is none or the read fails.
std::string Programs_Min_Start(const std::string& session_id, const std::string& date);
// MAX(PROGRAM_TO_DATE) of the programmes not held ending on or after the
// date; "" when there is none or the read fails.
std::string Programs_Max_End(const std::string& session_id, const std::string& date);

}  // namespace vdo
