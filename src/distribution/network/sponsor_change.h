// What a request to move a distributor under another sponsor is checked
// against before it is stored: the new sponsor must not stand in the
// distributor's own downline (nor be the distributor), and a distributor
// whose own bonus of last month reached the limit cannot be moved by a
// counter request. The change-sponsor run carries the stored requests out
// later with the subtree move.
#pragma once

#include <string>

#include "core/decimal.h"

namespace vdo {

// "Sponsor is in the same tree".
inline constexpr int kDS_Sponsor_In_Same_Tree = 20019;
// A distributor whose own PD_BONUS_ACTUAL of the month before the request
// reaches this is refused.
inline constexpr int kSponsor_Request_Bonus_Limit = 21;

// 0 when the distributor may move under the new sponsor; 20019 when the new
// sponsor is the distributor himself, or stands deeper than the distributor
// (level above `distr_level`) with the distributor's code as the prefix of
// that level of its code. Compares the stored codes: a stale code is the
// maintenance runs' business.
int Check_New_Sponsor(const std::string& distr_id, const std::string& distr_icode, int distr_level,
                      const std::string& new_sponsor_id, const std::string& new_sponsor_icode,
                      int new_sponsor_level);

// The distributor's own PD_BONUS_ACTUAL of the period's month row into
// `total` (0 without a row). 0, or the read's status (`total` then 0).
int Distr_Period_PD_Bonus(const std::string& session_id, const std::string& period_no, const std::string& distr_id,
                          Decimal& total);

// The distributor of a new request checked against last month's run: the
// period of the "SA" periods holding the date one month before `today`,
// and the distributor's own bonus there. 0 when below the limit (also
// when no period holds that date), kErr_Invalid_Data (-1108) when it
// reached it, or the read's status.
int Check_Sponsor_Request_Distr(const std::string& session_id, const std::string& distr_id,
                                const std::string& today);

}  // namespace vdo
