// What the cash and payment screens ask of the stored shifts, deductions
// and bonus payments: the open cashier shift (DS_SHIFT_TBL), a
// distributor's deductions over dates (DS_DISTR_BONUS_DEDUCT_TBL) and
// their copy in his month-calculation row (DS_MONTH_CALC_DISTR_TBL), what
// he was already paid (DS_PAY_FOR_DISTR_TBL) and what his net-bonus rows
// add up to (DS_MONTH_DISTR_NET_BONUS_TBL).
//
// Ids, types, dates and period numbers are bound values; a caller's
// condition is neutral SQL over the alias A with its values beside it
// (`Sql_Lines`), put between parentheses. The totals never report errors
// to the user: a failing query (logged by the query layer) gives 0 or a
// zeroed record, except where a status is returned (`Read_Distr_Deductions`,
// `Update_Distr_Period_Deductions`, `Lock_Distr_Month_Rows`). Nothing here
// opens a transaction.
//
// A distributor's month total of deductions (DEDUCTIONS) is read and then
// written. So that two stations saving deductions of one distributor and
// month at once (MariaDB sessions read uncommitted) neither lose a voucher
// from the total nor count one that rolls back, a writer of deduction rows
// first locks the month rows of its distributors (`Lock_Distr_Month_Rows`),
// then writes its rows, then the totals: the total it writes counts every
// committed row and its own, none of another station's uncommitted ones.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/decimal.h"
#include "core/field_list.h"
#include "core/sql_text.h"
#include "distribution/core/paid_bonus_totals.h"

namespace vdo {

// The distribution message "No Opened shift".
inline constexpr int kDS_No_Open_Shift = 20011;

// The open shift (SHIFT_STATUS "1") opened last (the greatest
// LAST_OPEN_DATE; the greater id among shifts opened the same day): its
// id and opening date, result 0. Without one the outputs stay as they were
// and the result is kDS_No_Open_Shift; a failing query answers its status
// the same way. The user id is not used: the open shift is the company's,
// whoever opened it.
int Get_Open_Shift(const std::string& session_id, const std::string& user_id, std::string& shift_id,
                   std::string& open_date);

// The sum of NET_VAL of the distributor's deductions whose FROM_DATE lies
// from `from_date` to `to_date` (both included) and that meet the
// condition when it has text; 0 when none, and when the query fails or the
// condition's parentheses do not balance.
long double Get_Distr_Deductions(const std::string& session_id, const std::string& distr_id,
                                 const std::string& from_date, const std::string& to_date,
                                 const Sql_Lines& condition = {});

// The same sum in decimals into `total` (0 when none): 0, or the query's
// status (kErr_Invalid_Data for unbalanced parentheses or a sum out of
// the decimal's range), `total` then 0.
int Read_Distr_Deductions(const std::string& session_id, const std::string& distr_id, const std::string& from_date,
                          const std::string& to_date, const Sql_Lines& condition, Decimal& total);

// Locks the DS_MONTH_CALC_DISTR_TBL rows of the (distributor, period
// number) keys for the rest of the session's transaction, in distributor
// order (so that two writers never wait for each other in a circle), by one
// statement that touches them and changes nothing (a statement per hundred
// keys). Keys repeated or blank count once or not at all; a missing row
// locks nothing. 0, or the statement's status.
int Lock_Distr_Month_Rows(const std::string& session_id,
                          const std::vector<std::pair<std::string, std::string>>& distr_periods);

// The bonus month a deduction row is stored under (BONUS_DATE): the year of
// the date in four digits, "-" and its month in two digits ("2024-07"). The
// deduction screen writes it and the bonus run matches the month by it.
std::string Bonus_Month_Text(const std::string& date);

// DEDUCTIONS := `Get_Distr_Deductions` of the dates, in the one
// DS_MONTH_CALC_DISTR_TBL row of the distributor and the period
// (`Period_No_Text`). The sum's status when it cannot be read (nothing is
// written), else the update's (0 also when the row is missing).
int Update_Distr_Period_Deductions(const std::string& session_id, const std::string& distr_id,
                                   const std::string& period_no, const std::string& from_date,
                                   const std::string& to_date);

// What the distributor was paid for the months from `from_period_date` to
// `to_period_date` (PERIOD_DATE, both included), of the bonus type when it
// is not blank: the sum of PAID_AMOUNT, 0 when none. With a field list, the
// total (TOTAL_PAID) and the greatest voucher id (DS_PAY_FOR_DISTR),
// SL_LOC_ID, DOC_DATE, ANAME, LNAME and ID_CARD of those payments are added
// to it; a field the list holds already keeps its value. 0 and nothing
// added when the query fails.
long double Get_Distr_Paid_Bonus(const std::string& session_id, const std::string& distr_id,
                                 const std::string& bonus_type, const std::string& from_period_date,
                                 const std::string& to_period_date, O_Flds* flds);

// The sums of TRANS_AMOUNT and BONUS_AMOUNT of the distributor's net-bonus
// rows dated from `from_date` to `to_date` (PERIOD_DATE, both included), of
// the bonus type when it is not blank; TAX_RET_AMOUNT is summed only while
// the distribution globals' tax-return switch is "1" (it is set by each
// load of the parameter object), else its total stays 0. A zeroed record
// when the query fails.
T_Paid_Bonus_Totals Get_Distr_Net_Bonus_Totals(const std::string& session_id, const std::string& distr_id,
                                               const std::string& bonus_type, const std::string& from_date,
                                               const std::string& to_date);

}  // namespace vdo
