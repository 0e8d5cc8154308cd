// Cheque titles: the ranks a distributor earns by keeping a high group
// volume for enough months of a twelve-month window, each with its cheque
// amount. The titles are the rows of DS_CHIQUE_TITLE_TBL that are not held;
// the month figures come from the monthly bonus run's rows
// (DS_MONTH_CALC_DISTR_TBL: GRP_COUNT, and GRP_BP + PERSONAL_BP as the
// month's total).
//
// Two kinds of run of `Calc_Chique_Titles`:
//   - award run (to times 0): twelve-month windows from the range's first
//     month forward, one month apart, the last one ending on the range's
//     last month; the range's awards that are not IS_OLD "1" are deleted
//     first and the new ones written to DS_DISTR_CHIQUE_TITLE_TBL;
//   - suggestion run (to times above 0): windows from the range's last month
//     backward, the first ending there; a title's count matches while it
//     lies from `from_times` to `to_times` (a month counted through
//     GRP_BP_ALONE matches by the title's own YEAR_TIMES; each counted month
//     decides anew, so a count that passes to times stops matching); the range's
//     suggestions that are not IS_OLD "1" are deleted first and the new ones
//     written to DS_DISTR_CHIQUE_TITLE_SUGGEST_TBL. The awards are neither
//     deleted nor changed: what a distributor holds is read from them as
//     they stand.
//
// A month counts for a title when its group count reaches the title's
// GRP_COUNT and its total the title's GRP_BP, or else, when the title has a
// GRP_BP_ALONE above 0, when its total reaches that; a month may count for
// several titles. Only months that reach the lowest thresholds of all
// titles (zeros ignored, fractions dropped) are read: group count and
// group BP, or the BP alone. The first six counted months of a window are
// kept as MONTH_1 .. MONTH_6 ("YYYY-MM"), YEAR_TIMES counts them all.
//
// Merging: the windows are merged in run order; a matched (distributor,
// title) of a window is written unless an earlier window gave that pair
// already, or the distributor holds that title or a higher one (titles
// compare as texts): with `load_prev` its highest title among the awards
// dated before the range or marked IS_OLD "1", without it its highest
// title among the awards stored (after the award run's deletion).
//
// How the run holds its data: the candidate months of the whole range are
// read once, ordered by distributor and period, into compact arrays (the
// ids in one text arena); every window then slides over each distributor's
// months in memory. No query runs per window. A month is kept as its
// period and the index of its kind: which rule counts it for each title,
// the same for every month of equal figures, so a month takes four bytes
// and a window tests a title by a table look-up. The months are let go
// before the saving.
//
// Refusals, before anything is deleted: a from or to date that is no date,
// a from month after the to month, or a range of fewer than twelve months:
// kErr_Invalid_Date; "SA" periods that cannot date the range:
// kErr_Date_Out_Of_Periods. Period numbers are bound as `Period_No_Text`,
// every threshold and date as a bound value.
//
// The run is one session transaction: its own when the caller holds none,
// else the caller's, whose error number a failure sets, so the deletion is
// undone with any later failure. Progress goes to the network library's
// panel (network_progress.h).
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/decimal.h"
#include "core/field_list.h"
#include "core/types.h"

namespace vdo {

// A title as the calculation reads it.
struct T_Chique_Title {
  std::string DS_CHIQUE_TITLE;
  Decimal GRP_COUNT;
  Decimal GRP_BP;
  Decimal GRP_BP_ALONE;  // 0: not used
  int YEAR_TIMES = 0;    // an award run's count needed
  int FROM_TIMES = 0;    // the counts that match in a suggestion run
  int TO_TIMES = 0;
  Decimal CHIQUE_AMOUNT;
};

// One month that can count for some title.
struct T_Title_Month {
  Decimal GRP_COUNT;
  Decimal TOTAL;     // GRP_BP + PERSONAL_BP
  int PERIOD = 0;    // the period number
};

// One awarded (or suggested) title.
struct T_Distr_Title_Row {
  std::uint32_t distr = 0;  // index of the run's distributor
  std::uint16_t title = 0;  // index into the loaded titles
  std::uint16_t window = 0; // index of the window, in run order
  int YEAR_TIMES = 0;
  std::uint16_t months[6] = {0, 0, 0, 0, 0, 0};  // periods of the first six months (0: none)
};

// The lowest thresholds of the loaded titles.
struct T_Title_Thresholds {
  Decimal GRP_BP = Decimal::Of_Int(99999999);
  Decimal GRP_COUNT = Decimal::Of_Int(999999);
  Decimal GRP_BP_ALONE = Decimal::Of_Int(99999999);
};

// The thresholds over the titles, each ignoring zeros, fractions dropped.
T_Title_Thresholds Title_Thresholds(const std::vector<T_Chique_Title>& titles);

// Whether the month counts for the title, and through which rule: 0 not,
// 1 by group count and group BP, 2 by the BP alone.
int Month_Counts_For(const T_Chique_Title& title, const T_Title_Month& month);

class O_Chique_Title_Run {
 public:
  O_Chique_Title_Run(std::string session_id, bool suggest, bool load_prev, int from_times, int to_times);

  // The range of the run: its first and last day, periods and windows.
  // 0, or a refusal's status (see the header); nothing is read or written.
  int Set_Range(const std::string& from_date, const std::string& to_date);
  // The run over the range set: the deletion, the loads, the windows and
  // the saving, in the caller's transaction. 0 or the first failing step's
  // status (the steps after it do not run).
  int Run();

  // ---- Steps (each 0 or the failing statement's status)

  // The titles with HELD below "1" (or null), by GRP_COUNT ascending; in a
  // suggestion run every title's times range becomes from .. to times.
  int Load_Chique_Titles();
  // Each distributor's highest title held (see the header's merging).
  int Load_Prev_Distr_Titles();
  // The candidate months of the whole range's periods, ordered by
  // distributor and period, joined to the distributor's row for its sponsor.
  int Load_Title_Candidate_Months();
  // The matched titles of window `window` (its first and last period) of
  // one distributor's months, into `out`.
  void Calc_Window_Titles(std::uint32_t distr, int window, std::vector<T_Distr_Title_Row>& out);
  // Appends the window's rows that are not in the output yet and that the
  // distributor does not hold.
  void Merge_Window_Titles(std::vector<T_Distr_Title_Row>& window_rows);
  // Whether the distributor holds the title or a higher one.
  bool Distr_Has_Title(std::uint32_t distr, std::uint16_t title) const;
  // Inserts the output rows into the run's table (module "SA").
  int Save_Distr_Titles();
  // The columns of a result row, filled from one output row.
  void Add_Distr_Title_Columns(const T_Distr_Title_Row& row, O_Flds& rec) const;

  // ---- What the run found
  const std::vector<T_Chique_Title>& Titles() const { return f_titles; }
  const std::deque<T_Distr_Title_Row>& Output() const { return f_output; }
  std::size_t Distr_Count() const { return f_distrs.size(); }
  std::size_t Month_Count() const { return f_month_count; }
  // Seconds spent reading (titles, held titles, months), computing the
  // windows and saving (deleting included).
  double read_seconds = 0, window_seconds = 0, save_seconds = 0;

 private:
  struct Distr {
    std::uint32_t text_at = 0;     // id then sponsor in the arena
    std::uint16_t id_len = 0;
    std::uint16_t sponsor_len = 0;
    std::uint32_t first_month = 0; // into f_months
    std::uint32_t month_count = 0;
    std::uint16_t held_rank = 0;   // titles (in text order) held
  };
  // One candidate month: its period and the index of its kind.
  struct Month {
    std::uint32_t bits = 0;
    int period() const { return static_cast<int>(bits & kPeriod_Mask); }
    std::uint32_t kind() const { return bits >> kPeriod_Bits; }
  };
  static constexpr int kPeriod_Bits = 12;  // period numbers are of three digits
  static constexpr std::uint32_t kPeriod_Mask = (1u << kPeriod_Bits) - 1;
  static constexpr std::uint32_t kMax_Kinds = 1u << (32 - kPeriod_Bits);
  struct Window {
    std::string from_month, to_month;  // "YYYY-MM"
    std::string from_date, to_date;    // first and last day
    int from_period = 0, to_period = 0;
  };
  int delete_range();
  std::string month_of_period(int period) const;
  std::string distr_id(std::uint32_t d) const { return f_text.substr(f_distrs[d].text_at, f_distrs[d].id_len); }
  std::string sponsor_id(std::uint32_t d) const {
    return f_text.substr(f_distrs[d].text_at + f_distrs[d].id_len, f_distrs[d].sponsor_len);
  }
  // The distributor of that id; -1 when it has no candidate month.
  long long find_distr(const std::string& id) const;

  std::string f_session;
  bool f_suggest;
  bool f_load_prev;
  int f_from_times, f_to_times;
  std::string f_table;
  std::string f_start, f_end;            // first and last day of the range
  std::string f_start_month, f_end_month;
  int f_from_period = 0, f_to_period = 0;
  std::vector<std::string> f_period_months;  // "YYYY-MM" of periods from f_from_period
  std::vector<Window> f_windows;             // in run order
  std::vector<T_Chique_Title> f_titles;
  std::vector<std::uint16_t> f_text_rank;    // per title: its place in text order
  std::vector<std::string> f_titles_by_text;
  T_Title_Thresholds f_min;
  std::string f_text;                        // ids and sponsors
  std::vector<Distr> f_distrs;
  std::vector<std::uint32_t> f_by_id;        // distributor indexes by id
  // The index of the month's kind, a new kind's rules added; -1 past
  // kMax_Kinds.
  long long kind_of(const T_Title_Month& month);

  std::vector<Month> f_months;
  std::size_t f_month_count = 0;             // months read (kept after they are let go)
  // Per kind, the rule (Month_Counts_For) of each title, titles in load order.
  std::vector<std::uint8_t> f_kind_rules;
  std::unordered_map<std::string, std::uint32_t> f_kinds;  // the rules as bytes -> kind
  std::string f_rules;                       // the rules of the month being read
  std::vector<std::uint64_t> f_awarded;      // per distributor, a bit per title given
  std::size_t f_words = 1;                   // words of f_awarded per distributor
  std::deque<T_Distr_Title_Row> f_output;    // no copy of all rows when it grows
  std::vector<char> f_matched;               // per title, while a window is counted
};

// The whole calculation: an award run when `to_times` is 0 or less, else a
// suggestion run (see the header). 0 or the refusal's or failing step's
// status.
int Calc_Chique_Titles(const std::string& session_id, const std::string& from_date, const std::string& to_date,
                       T_Logic load_prev, int from_times, int to_times);

}  // namespace vdo
