// The monthly bonus-tax run as the tax screen asks for it: the month's
// first day and its accounting period of module "SA" (three digits), and
// the run itself, which the group-tax engine answers
// (distribution/network/group_tax.h).
#pragma once

#include <string>

namespace vdo {

// The first day of the month of `any_day` ("YYYY-MM-DD") and its period
// number in the session's "SA" periods as three digits ("009"); an empty
// date gives two empty texts.
void Bonus_Tax_Month(const std::string& session_id, const std::string& any_day, std::string& first_date,
                     std::string& period_no);

// The bonus tax of every distributor of the period, dated on the month's
// first day. 0 or the engine's status; runs in the caller's transaction.
int Calc_Bonus_Tax(const std::string& session_id, const std::string& period_no, const std::string& first_date);

}  // namespace vdo
