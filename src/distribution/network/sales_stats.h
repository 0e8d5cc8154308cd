// Daily and period sales statistics: the rows of DS_DAILY_SUMMARY_TBL (one
// per day, key DAY_DATE) and DS_PERIOD_SUMMARY_TBL (one per "SA" period, key
// PERIOD_NO) that the sales summary reports read back.
//
// A day's row holds, per document type CA, RC, CR and RD, the sales of the
// live invoices (VOID below "1" or null) of distributors with a row in
// DS_DISTR_TBL dated that day: non-stock sales, total sales (net after
// tax), BP, BV and the invoice count; then the distributors who joined that
// day (new starts) and those who reached the minimum recruit BP
// (DS_Min_RECRUIT_BP of the parameters) that day, by status:
//   - qualified at day D: the distributor's net BP from the first day of D's
//     "SA" period to D reaches the minimum. Net BP counts the four document
//     types only, each invoice's TOTAL_BP x VOU_SIGN (a purchase returned in
//     full nets to 0);
//   - the status test reads the distributor's YEAR_STATUS letter of the
//     month before the period (as the bonus run does): a recruit count takes
//     the letter "N", a new-active count "I", the active count any letter;
//     "9", or no letter at all (a short text, period 1), is unknown and
//     passes every test;
//   - the day's count is the number qualified at its end less the number
//     qualified at the end of the day before (on the period's first day, the
//     plain number).
// Inactive and terminated counts stay 0 on days; a period's come from its
// month rows (DS_MONTH_CALC_DISTR_TBL), its other figures are the sums of
// its days.
//
// The day statistics of consecutive days are computed in one pass. Without
// a condition of the caller: one read of the distributors (id and
// YEAR_STATUS) for the range, then per "SA" period the range touches one
// read of its live invoices in date order, which gives the sales by day and
// type and each distributor's running net BP from the period's first day,
// and one of the joins by day; neither read probes the other table row by
// row. With a condition, whose text may name either table: per period one
// grouped read of the sales joined to the distributors, one of the joins by
// day, and one of each distributor's net BP by day. A range of days costs a
// few reads per period, not per day.
//
// Conditions of the caller are neutral SQL with their values beside them
// (`Sql_Lines`), added between parentheses to each statement as it stands
// in the spelling of that statement: the sales read names the invoice A and
// the distributor B, the join count the distributor A, the qualification the
// distributor A and the invoice B. A condition whose parentheses do not
// balance is refused (kErr_Sql_Exec, nothing read).
//
// Failures: every read answers its status; the routines that write stop at
// the first failing read or write and leave that day's (or period's) earlier
// row as it was: each row is written in a session transaction of its own.
#pragma once

#include <string>

#include "core/field_list.h"
#include "core/sql_text.h"
#include "distribution/core/day_sales_rec.h"

namespace vdo {

// The replace switch of the saves: "1" deletes the key's rows first.
inline constexpr const char* kStats_Replace = "1";

// Fills the blocks of the types that have invoices dated from..to (both
// included); stock sales = total - non-stock. Blocks without invoices stay
// as they were. 0, or the read's status.
int Day_Sales_By_Type(const std::string& session_id, const std::string& from_date, const std::string& to_date,
                      const Sql_Lines& condition, T_Day_Sales_Rec& rec);
// `Day_Sales_By_Type` of one day.
int Day_Sales(const std::string& session_id, const std::string& date, const Sql_Lines& condition,
              T_Day_Sales_Rec& rec);
// The distributors who joined from..to (both included); `count` 0 first.
int Count_Joined_Distrs(const std::string& session_id, const std::string& from_date, const std::string& to_date,
                        const Sql_Lines& condition, int& count);
// The distributors qualified at the date (see the header comment) whose
// letter passes `status` ("N", "I" or "*" for any). The date must lie in an
// "SA" period (kErr_Date_Out_Of_Periods). `count` 0 first.
int Count_Qualified_Distrs(const std::string& session_id, const std::string& status, const std::string& date,
                           const Sql_Lines& condition, int& count);
// Those who qualified on that very day: `Count_Qualified_Distrs` at the
// date less the same at the day before, when the date is after its
// period's first day.
int Count_Day_Qualified(const std::string& session_id, const std::string& status, const std::string& date,
                        const Sql_Lines& condition, int& count);
// New starts, new recruits ("N"), new actives ("I") and actives ("*") of
// the day, from one read; inactive and terminated counts left as they are.
// On a failure the counts are left as they were.
int Day_Distr_Counts(const std::string& session_id, const std::string& date, const Sql_Lines& condition,
                     T_Day_Sales_Rec& rec);

// Adds the 26 number fields of a stored row in column order: NON_ST_X, X,
// X_BP, X_BV, X_COUNT for X = CA, RC, CR, RD, then NEW_START_COUNT,
// NEW_RECRUIT_COUNT, NEW_ACTIVE_COUNT, ACTIVE_COUNT, INACTIVE_COUNT,
// TERMINATED_COUNT (stock sales are not stored).
void Stats_To_Flds(const T_Day_Sales_Rec& rec, O_Flds& flds);
// The reverse (missing fields read 0); each block's stock sales = total -
// non-stock. 0, or kErr_Invalid_Data for a figure beyond the decimal's
// range (the record is then cleared).
int Day_Sales_Rec_From_Flds(T_Day_Sales_Rec& rec, const O_Flds& flds);

// Writes the day's row (key DAY_DATE) in module "SA": with `replace` "1"
// the day's rows are deleted first; then the row is updated, or inserted
// when there is none. One session transaction: 0, or the first failing
// statement's status with nothing changed.
int Save_Day_Stats(const std::string& session_id, const std::string& date, const T_Day_Sales_Rec& rec,
                   const std::string& replace);
// The day statistics of every day from..to (both included), saved in date
// order with `Save_Day_Stats`. The parameters are loaded first with the
// station's branch (`Load_Session_Branch_Data`). A range whose end precedes
// its start, or a text that is no date, answers kErr_Invalid_Date; a range
// with a day outside the "SA" periods kErr_Date_Out_Of_Periods; both write
// nothing. A failure later leaves the days before it written and the rest
// as they were: its status, with the failing day in `failed_day` when
// given (empty on success).
int Calc_Days_Stats(const std::string& session_id, const std::string& from_date, const std::string& to_date,
                    const Sql_Lines& condition, const std::string& replace, std::string* failed_day = nullptr);
// `Calc_Days_Stats` of one day.
int Calc_Day_Stats(const std::string& session_id, const std::string& date, const Sql_Lines& condition,
                   const std::string& replace);

// The inactive ("I...") and terminated ("T...") counts of the period's
// month rows, by the first letter of DISTR_STATUS; other and empty statuses
// are ignored. 0, or the read's status (counts as they were).
int Period_Status_Counts(const std::string& session_id, const std::string& period_no, T_Day_Sales_Rec& rec);
// The sums of the day rows of the "SA" period (the text read as a number
// and rounded): the four blocks (stock sales not filled) and the new-start,
// recruit, new-active and active counts; the inactive and terminated counts
// are not touched. kErr_Date_Out_Of_Periods for a period the "SA" periods
// cannot date.
int Period_Sales_From_Days(const std::string& session_id, const std::string& period_no, T_Day_Sales_Rec& rec);
// As `Save_Day_Stats` under the key PERIOD_NO in DS_PERIOD_SUMMARY_TBL.
int Save_Period_Stats(const std::string& session_id, const std::string& period_no, const T_Day_Sales_Rec& rec,
                      const std::string& replace);
// A cleared record, `Period_Status_Counts`, `Period_Sales_From_Days`,
// `Save_Period_Stats`; the first failure's status, nothing written. The
// condition is accepted and not used.
int Calc_Period_Stats(const std::string& session_id, const std::string& period_no, const Sql_Lines& condition,
                      const std::string& replace);

}  // namespace vdo
