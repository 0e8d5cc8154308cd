// The bonus tax by tax group: after a month was calculated, each
// distributor's tax is worked out again on the year's cumulative bonus by
// the progressive brackets of its tax group.
//
// A distributor's group is the `TAX_IDENT` of its extra data, else the
// default group of the session parameter "DS_TAX_GROUP". A group's brackets
// are its `DS_TAX_GROUP_DETAIL_TBL` rows in `TO_AMOUNT` order; each runs
// from the previous bound (0 for the first) to its own. Half the year's
// cumulative bonus (the earlier months of the year and this one) is taxed;
// the month's tax is that tax less the tax charged in the earlier months,
// never below 0. A month bonus of 0 or less is taxed 0.
//
// `Calc_Group_Tax` writes, for the period:
//   - `DS_TAX_GROUP_DISTR_TBL`: one row per bracket used per distributor
//     (the period date's earlier rows replaced);
//   - `DS_BONUS_TEMP_TBL`: one row per distributor (the period's earlier
//     rows replaced), then copied into the month rows' `TAX_AMOUNT` by one
//     update limited to the period (a row holding that tax already is not
//     written again);
//   - the net-bonus rows of type "1" of the period's month, brought to the
//     run's net rule (`c_ds_calc_bonus::Distr_Net_Bonus`) with the new tax,
//     as a re-run would leave them: a row whose net falls to 0 or below is
//     removed, a distributor whose net rises above 0 gets a row (held with
//     the deserve note when its month row says it does not deserve the
//     bonus), a kept row keeps its payment code, expiry date and hold.
// A month with payments is refused with kDS_Bonus_Is_Paid before anything
// is written. A distributor whose group has no brackets is taxed 0; each
// such group is written to the error log with the number of distributors it
// held, and their count is returned.
//
// Detail, temp and new net rows go through the batch insert (detail and
// temp rows in batches on SQLite too), changed net amounts through the
// multi-row update; the brackets are read once, grouped by group; the
// earlier months' sums are read only when the year has earlier month rows. Runs in one session transaction: its own when the caller holds
// none, else the caller's, whose error number a failure sets.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "core/decimal.h"
#include "core/field_list.h"

namespace vdo {

// One bracket of a tax group.
struct T_Tax_Bracket {
  Decimal To_Amount;
  Decimal Tax_Percent;
};
// Every group's brackets in bracket order, by group (trimmed).
using T_Tax_Brackets = std::unordered_map<std::string, std::vector<T_Tax_Bracket>>;

// One month row as the tax reads it.
struct T_Group_Tax_Month {
  std::string DISTR_ID;
  std::string DS_TAX_GROUP;  // the extra data's TAX_IDENT as read
  Decimal MONTH_BONUS;
  Decimal PREV_BONUS;  // the year's earlier months
  Decimal PREV_TAX;
};

// One bracket used for a distributor.
struct T_Group_Tax_Detail {
  std::string DS_TAX_GROUP;  // the group as used
  Decimal TAX_PERCENT;
  Decimal TO_AMOUNT;
  Decimal TAX_AMOUNT;  // the bracket's tax
};

// The tax of one month row: sets TAX_AMOUNT (the month's tax), TOTAL_TAX and
// TOTAL_BONUS in `result` (cleared first) and, when `detail` is given,
// appends each bracket used. The group is the row's, else the default one
// (a null-like text counts as none). Sets `*no_brackets` (when given) to
// whether the group used has no brackets. 0, or kErr_Invalid_Data when an
// amount leaves the range of money.
int Group_Tax_Of_Month(const T_Group_Tax_Month& row, const std::string& default_group,
                       const T_Tax_Brackets& brackets, O_Flds& result, std::vector<T_Group_Tax_Detail>* detail,
                       bool* no_brackets = nullptr);

// What a tax run tells beyond its status.
struct T_Group_Tax_Result {
  int status = 0;
  std::string amessage;  // a refusal's message (cp1256)
  std::string lmessage;
  int month_rows = 0;      // distributors taxed
  int detail_rows = 0;     // bracket rows written
  int no_bracket_distrs = 0;  // distributors whose group has no brackets
  int net_changed = 0;     // net-bonus rows whose amount changed
  int net_removed = 0;
  int net_added = 0;
  // Where the time went: reading the brackets and month rows, removing the
  // period's earlier detail and temp rows, working out and writing the new
  // ones, the month rows' update, the net rows.
  double load_seconds = 0;
  double delete_seconds = 0;
  double write_seconds = 0;
  double month_seconds = 0;
  double net_seconds = 0;
};

// The tax of the period (a period number of module "SA") for every
// distributor with a month row of it; `period_date` dates the detail and
// temp rows ("" for the period's first day). 0, or the refusal's or the
// first failing write's status (nothing of the run is then kept). A period
// outside the session's periods is refused with kErr_Date_Out_Of_Periods.
int Calc_Group_Tax(const std::string& session_id, const std::string& period_no, const std::string& period_date,
                   T_Group_Tax_Result* result = nullptr);

// The test seam: the n-th row write of the next tax runs (from 1; 0 switches
// it off) fails with kErr_Sql_Exec as a refused statement would.
void Set_Group_Tax_Fault(int nth_write);

}  // namespace vdo
