// The bonus points (BP) and business volume (BV) of distributors, asked two
// ways that are not interchangeable:
//   - the period figure, materialised in DS_DISTR_PERIOD_TBL (one row per
//     distributor and period) by `Rebuild_Distr_Period_BP` at the start of
//     every bonus run: the invoices grouped by their own PERIOD_NO, signed by
//     VOU_SIGN, the document types "CA" and "CR" (cash and credit invoices)
//     and "RC" and "RD" (their returns) only, discounts ignored;
//   - the net figure over dates, computed on demand by `Calc_Net_BP_BV` and
//     the routines built on it: the invoices selected by DOC_DATE, "CA" and
//     "CR" added and "RC" and "RD" subtracted, each invoice's points taken
//     after its discount (TOTAL_BP x (100 - DISC_RATIO) / 100), optionally
//     restricted to a downline by its ICODE prefix.
// Both count live invoices only (VOID below "1" or null).
//
// Period numbers are texts compared as texts: every period number these
// routines write, bind or compare is `Period_No_Text` of the one given, so
// "7", " 7" and "0007" all mean the stored "007".
//
// Conditions of the caller are neutral SQL over the invoice alias A and the
// distributor alias B, with their values as parameters beside them
// (`Sql_Lines`); they are put between parentheses and their values bound.
// A condition whose parentheses do not balance is refused (kErr_Sql_Exec,
// nothing read). Parameter names beginning "NBP_" belong to these routines.
//
// Nothing here opens a transaction: the statements run on the session's
// connections inside whatever transaction the caller holds.
#pragma once

#include <string>

#include "core/decimal.h"
#include "core/sql_text.h"

namespace vdo {

// The net figure of a distributor or a downline: BP first, BV second.
struct T_Net_BP_BV {
  long double BP = 0;
  long double BV = 0;
};

// The canonical text of a period number: the trimmed text; a whole number
// in digits is written with at least three digits ("7" and "0007" give
// "007", "1234" stays "1234"); an empty text stays empty (it means every
// period); any other text is kept trimmed as it is.
std::string Period_No_Text(const std::string& period_no);

// Deletes the DS_DISTR_PERIOD_TBL rows of the period and of the
// distributor; an empty period means every period, an empty distributor
// every distributor, so both empty empty the table. The statement's status.
int Delete_Distr_Period_Rows(const std::string& session_id, const std::string& distr_id,
                             const std::string& period_no);

// Replaces the DS_DISTR_PERIOD_TBL rows of the period and of the
// distributor (each empty for all) with the sums of the live invoices of
// the four document types that have a distributor: one INSERT ... SELECT on
// the engine, after `Delete_Distr_Period_Rows` with the same arguments. The
// delete's status when it fails (nothing is inserted), else the insert's.
int Rebuild_Distr_Period_BP(const std::string& session_id, const std::string& distr_id,
                            const std::string& period_no);

// The net figure of the invoices (joined to their distributor's row) dated
// from `from_date` to `to_date`, of the downline whose ICODE begins with
// the prefix (matched literally), meeting the condition; each of prefix,
// dates and condition restricts only when it is not empty. `net` is zeroed
// first and stays 0 when the query fails. 0, or the query's status (the
// query layer logs the failure).
int Calc_Net_BP_BV(const std::string& session_id, const std::string& icode_prefix, const std::string& from_date,
                   const std::string& to_date, const Sql_Lines& condition, T_Net_BP_BV& net);

// `Calc_Net_BP_BV` over the first to the last day of the period of the
// session's "SA" periods. A period those periods cannot date (none set up,
// a number below 1) has no figure: `net` 0, result 0, nothing read.
int Net_BP_BV_Of_Period(const std::string& session_id, const std::string& icode_prefix,
                        const std::string& period_no, const Sql_Lines& condition, T_Net_BP_BV& net);

// `Net_BP_BV_Of_Period` of the distributor's own invoices.
int Distr_Net_BP_BV_Of_Period(const std::string& session_id, const std::string& distr_id,
                              const std::string& period_no, T_Net_BP_BV& net);

// `Calc_Net_BP_BV` of the distributor's own invoices between the dates,
// meeting the caller's condition too when it has one.
int Distr_Net_BP_BV(const std::string& session_id, const std::string& distr_id, const std::string& from_date,
                    const std::string& to_date, const Sql_Lines& condition, T_Net_BP_BV& net);

// The BP of `Distr_Net_BP_BV`, truncated toward zero (99.9 gives 99, -0.5
// gives 0) after rounding away the noise of the engine's arithmetic at six
// decimals (so 69.9999999999 gives 70).
int Get_Distr_Net_BP(const std::string& session_id, const std::string& distr_id, const std::string& from_date,
                     const std::string& to_date, const Sql_Lines& condition);

// The BP of `Distr_Net_BP_BV`, not truncated: `bp` gets the figure at six
// decimals (the engine's arithmetic noise rounded away), 0 when the read
// fails or the figure is out of the decimal's range. 0, or the read's
// status (kErr_Invalid_Data for a figure out of range).
int Get_Distr_Net_BP_Value(const std::string& session_id, const std::string& distr_id, const std::string& from_date,
                           const std::string& to_date, const Sql_Lines& condition, Decimal& bp);

}  // namespace vdo
