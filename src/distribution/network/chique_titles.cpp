// Cheque titles awarded and suggested over sliding twelve-month windows
// (see chique_titles.h).
#include "distribution/network/chique_titles.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <string_view>
#include <utility>

#include "core/codec.h"
#include "core/date.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/query.h"
#include "data/session_trans.h"
#include "data/transactions.h"
#include "distribution/core/period_points.h"
#include "distribution/network/batch_insert.h"
#include "distribution/network/network_progress.h"
#include "distribution/network/row_stream.h"
#include "session/periods.h"

namespace vdo {
namespace {

// Works out which cheque titles distributors reach in the sliding twelve-month windows of a date
// range and stores one row for each new title. `Calc_Chique_Titles` sets the range, which builds
// the windows, and then calls `Run` inside a session transaction. `Run` deletes the range's stored
// rows, loads titles, candidate months and titles already held, then calculates and merges window
// by window before saving. That order is binding: the titles give the thresholds of the month
// query and the width of the rule table, and held titles attach to distributors found by the month
// load. Award and suggestion runs differ in table, window order and counting test.
constexpr const char* kAward_Table = "DS_DISTR_CHIQUE_TITLE_TBL";
constexpr const char* kSuggest_Table = "DS_DISTR_CHIQUE_TITLE_SUGGEST_TBL";

using Bind = std::vector<std::pair<std::string, std::string>>;

std::string cp1256(const char* utf8) { return Utf8_To_Cp1256(utf8); }

int stream(const std::string& session_id, const TStringList& lines, const Bind& bind,
           const std::function<void(const O_Stream_Row&)>& row) {
  O_Query query;
  query.SQL() = lines;
  for (const auto& [name, value] : bind) query.Params().Set_Text(name, value);
  return Stream_Query_Rows(query, session_id, row);
}

int exec(const std::string& session_id, const TStringList& lines, const Bind& bind) {
  O_Query query;
  query.SQL() = lines;
  for (const auto& [name, value] : bind) query.Params().Set_Text(name, value);
  return query.Exec_Query(session_id);
}

Decimal dec_of(std::string_view text) {
  Decimal d;
  // Text that cannot be read as a number counts as zero and does not fail the load.
  return Text2Dec(text, d) == 0 ? d : Decimal();
}

// The lower of the threshold so far and the value, its fraction dropped; a
// zero value is passed over.
void lower(Decimal& threshold, Decimal value) {
  if (value.Is_Zero()) return;
  // Dropping the fraction keeps a positive bound at or below the exact value, so the select may
  // let a few months too many through but loses none by rounding: 150.75 becomes 150.
  const Decimal whole = Dec_Trunc(value, 0);
  if (whole < threshold) threshold = whole;
}

// Months counted from year 0: year * 12 + month - 1.
int month_index(const O_Date& date) { return date.Get_Year_Num() * 12 + date.Get_Month_Num() - 1; }

// The first / last day of the month of that index, in the calendar given.
std::string month_first(T_Date_Type type, int index) {
  O_Date date(type);
  // Undoes `month_index`: 24299 / 12 is 2024 and 24299 % 12 + 1 is 12, so the index stands for
  // month 12 of 2024.
  date.Make_Date(index / 12, index % 12 + 1, 1);
  return date.Date_Buffer();
}
std::string month_last(T_Date_Type type, int index) {
  O_Date date(type);
  // The date is put on day 1 first, because `Last_Day_In_Month` takes the month from the object
  // itself.
  date.Make_Date(index / 12, index % 12 + 1, 1);
  date.Make_Date(index / 12, index % 12 + 1, date.Last_Day_In_Month());
  return date.Date_Buffer();
}

}  // namespace

T_Title_Thresholds Title_Thresholds(const std::vector<T_Chique_Title>& titles) {
  T_Title_Thresholds min;
  // The three minimums are taken independently and may stem from different titles. They only
  // narrow the query; `Month_Counts_For` decides for each title afterwards.
  for (const T_Chique_Title& t : titles) {
    lower(min.GRP_BP, t.GRP_BP);
    lower(min.GRP_COUNT, t.GRP_COUNT);
    lower(min.GRP_BP_ALONE, t.GRP_BP_ALONE);
  }
  return min;
}

int Month_Counts_For(const T_Chique_Title& title, const T_Title_Month& month) {
  // Tried first, so a month that meets both rules counts as 1, which matters because a suggestion
  // applies its upper limit to rule 1 only. For a title with count 3, points 1000 and alone 2000,
  // a month with count 2 and total 2500 gives 2; with count 3 it gives 1.
  if (title.GRP_COUNT <= month.GRP_COUNT && month.TOTAL >= title.GRP_BP) return 1;
  // A zero GRP_BP_ALONE means that the title cannot be reached by points alone; without the first
  // test a month with a total of zero would pass.
  if (title.GRP_BP_ALONE > Decimal() && month.TOTAL >= title.GRP_BP_ALONE) return 2;
  return 0;
}

O_Chique_Title_Run::O_Chique_Title_Run(std::string session_id, bool suggest, bool load_prev, int from_times,
                                       int to_times)
    : f_session(std::move(session_id)),
      f_suggest(suggest),
      f_load_prev(load_prev),
      f_from_times(from_times),
      f_to_times(to_times),
      f_table(suggest ? kSuggest_Table : kAward_Table) {}

int O_Chique_Title_Run::Set_Range(const std::string& from_date, const std::string& to_date) {
  const TO_Periods* periods = Get_Session_Periods(f_session, "SA");
  const T_Date_Type type = periods->Date_Type();
  O_Date from(type), to(type);
  const std::string from_text = Trim_Text(from_date), to_text = Trim_Text(to_date);
  from.Set_Date_Buffer(from_text);
  to.Set_Date_Buffer(to_text);
  if (from.Empty() == kLogicTrue || to.Empty() == kLogicTrue || from.Valid(from.Date_Buffer()) != kLogicTrue ||
      to.Valid(to.Date_Buffer()) != kLogicTrue)
    return kErr_Invalid_Date;
  // From here on only whole months matter: 2024-01-15 to 2024-12-03 gives the indexes 24288 and
  // 24299, which is twelve months and so exactly one window.
  const int first = month_index(from), last = month_index(to);
  // Fewer than twelve months run no window: refused before the deletion
  // could take the range's awards away.
  if (last - first + 1 < 12) return kErr_Invalid_Date;
  if (periods->Initialized() != kLogicTrue) return kErr_Date_Out_Of_Periods;
  f_start = month_first(type, first);
  f_end = month_last(type, last);
  // The first seven characters are the year and month, the form in which FROM_DATE is stored and
  // compared.
  f_start_month = f_start.substr(0, 7);
  f_end_month = f_end.substr(0, 7);
  f_from_period = periods->Period_Num(f_start);
  f_to_period = periods->Period_Num(f_end);
  // A period number shares one 32-bit word with the month's kind, so a number above kPeriod_Mask
  // would lose its upper bits when packed.
  if (f_from_period < 1 || f_to_period < f_from_period || f_to_period > static_cast<int>(kPeriod_Mask))
    return kErr_Date_Out_Of_Periods;

  f_period_months.clear();
  // Entry 0 belongs to `f_from_period`; `month_of_period` relies on this offset.
  for (int p = f_from_period; p <= f_to_period; ++p) f_period_months.push_back(periods->Start_Date_Of_Period(p).substr(0, 7));
  f_windows.clear();
  // `k` is the window's first month, and a window must end inside the range: fourteen months give
  // three windows, starting at the first, second and third month.
  for (int k = first; k + 11 <= last; ++k) {
    Window w;
    w.from_date = month_first(type, k);
    w.to_date = month_last(type, k + 11);
    w.from_month = w.from_date.substr(0, 7);
    w.to_month = w.to_date.substr(0, 7);
    w.from_period = periods->Period_Num(w.from_date);
    w.to_period = periods->Period_Num(w.to_date);
    f_windows.push_back(std::move(w));
  }
  // A suggestion counts its windows from the range's end backwards.
  if (f_suggest) std::reverse(f_windows.begin(), f_windows.end());
  return 0;
}

std::string O_Chique_Title_Run::month_of_period(int period) const {
  const int i = period - f_from_period;
  // A period outside the range yields an empty text, not a read beyond the list.
  return i >= 0 && i < static_cast<int>(f_period_months.size()) ? f_period_months[i] : std::string();
}

int O_Chique_Title_Run::delete_range() {
  // The bounds are months because FROM_DATE is saved as a month: "2024-01" sorts below
  // "2024-01-01", so binding the full start date would miss the first month's rows. Rows marked
  // IS_OLD stay, and a null mark counts as not old.
  return exec(f_session,
              {"Delete From &" + f_table, "Where FROM_DATE >= :FROM_MONTH", "  And FROM_DATE <= :TO_MONTH",
               "  And (IS_OLD < :ONE Or IS_OLD Is Null)"},
              {{"FROM_MONTH", f_start_month}, {"TO_MONTH", f_end_month}, {"ONE", "1"}});
}

int O_Chique_Title_Run::Load_Chique_Titles() {
  f_titles.clear();
  const O_Stream_Column key("DS_CHIQUE_TITLE"), count("GRP_COUNT"), bp("GRP_BP"), alone("GRP_BP_ALONE"),
      times("YEAR_TIMES"), amount("CHIQUE_AMOUNT");
  const int rc = stream(f_session,
                        {"Select DS_CHIQUE_TITLE,GRP_COUNT,GRP_BP,GRP_BP_ALONE,YEAR_TIMES,CHIQUE_AMOUNT",
                         "From &DS_CHIQUE_TITLE_TBL", "Where (HELD < :ONE Or HELD Is Null)",
                         "Order By GRP_COUNT,DS_CHIQUE_TITLE"},
                        {{"ONE", "1"}}, [&](const O_Stream_Row& row) {
                          T_Chique_Title t;
                          t.DS_CHIQUE_TITLE = Trim_Text(row.Stored_Text(key));
                          t.GRP_COUNT = dec_of(row.Stored_View(count));
                          t.GRP_BP = dec_of(row.Stored_View(bp));
                          t.GRP_BP_ALONE = dec_of(row.Stored_View(alone));
                          t.YEAR_TIMES = row.AsInt(times);
                          t.CHIQUE_AMOUNT = dec_of(row.Stored_View(amount));
                          // These limits are read only in a suggestion, where all titles share the
                          // caller's numbers. The title's own YEAR_TIMES stays in use there for
                          // months counted by rule 2.
                          t.FROM_TIMES = f_suggest ? f_from_times : t.YEAR_TIMES;
                          t.TO_TIMES = f_suggest ? f_to_times : 0;
                          f_titles.push_back(std::move(t));
                        });
  if (rc != 0) return rc;
  f_min = Title_Thresholds(f_titles);
  // `f_titles` keeps the order of the query, while held titles are compared by id text, so a
  // second order is built. Ids "B", "A", "C" get the text ranks 1, 0, 2. Indexes and ranks are
  // held in 16 bits.
  std::vector<std::uint16_t> order(f_titles.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::uint16_t>(i);
  std::sort(order.begin(), order.end(),
            [&](std::uint16_t a, std::uint16_t b) { return f_titles[a].DS_CHIQUE_TITLE < f_titles[b].DS_CHIQUE_TITLE; });
  f_text_rank.assign(f_titles.size(), 0);
  f_titles_by_text.clear();
  for (std::size_t r = 0; r < order.size(); ++r) {
    f_text_rank[order[r]] = static_cast<std::uint16_t>(r);
    f_titles_by_text.push_back(f_titles[order[r]].DS_CHIQUE_TITLE);
  }
  // The awarded titles are one bit each in 64-bit words. The extra word covers the remainder, so
  // 70 titles take two words and an empty list still takes one.
  f_words = f_titles.size() / 64 + 1;
  return 0;
}

long long O_Chique_Title_Run::kind_of(const T_Title_Month& month) {
  const std::size_t n = f_titles.size();
  f_rules.resize(n);
  // A month matters to the windows only through the rule it meets for each title. Months with the
  // same string of rules therefore share one kind, and the stored month needs no amounts.
  for (std::size_t t = 0; t < n; ++t) f_rules[t] = static_cast<char>(Month_Counts_For(f_titles[t], month));
  const auto found = f_kinds.find(f_rules);
  if (found != f_kinds.end()) return found->second;
  // A full table refuses a new kind with -1; kinds already known are still found above.
  if (f_kinds.size() >= kMax_Kinds) return -1;
  const auto kind = static_cast<std::uint32_t>(f_kinds.size());
  f_kinds.emplace(f_rules, kind);
  // Kinds are numbered in the order in which their rules are appended, so the rules of kind k
  // start at k * n: with five titles, kind 2 holds entries 10 to 14.
  f_kind_rules.insert(f_kind_rules.end(), f_rules.begin(), f_rules.end());
  return kind;
}

int O_Chique_Title_Run::Load_Title_Candidate_Months() {
  f_text.clear();
  f_distrs.clear();
  f_months.clear();
  f_month_count = 0;
  f_kinds.clear();
  f_kind_rules.clear();
  // The row callback returns nothing and cannot stop the stream, so the failure is carried out in
  // this flag. The months packed with a bad kind meanwhile are not evaluated, because the load
  // then returns an error.
  bool too_many_kinds = false;
  const O_Stream_Column id("DISTR_ID"), count("GRP_COUNT"), bp("GRP_BP"), personal("PERSONAL_BP"),
      period("PERIOD_NO"), sponsor("SPONSOR_ID");
  std::string last;
  bool any = false;
  const int rc = stream(
      f_session,
      {"Select A.DISTR_ID,A.GRP_COUNT,A.GRP_BP,A.PERSONAL_BP,A.PERIOD_NO", "      ,B.SPONSOR_ID",
       "From &DS_MONTH_CALC_DISTR_TBL A", "    ,&DS_DISTR_TBL B",
       "Where ((A.GRP_COUNT >= :MIN_GRP_COUNT + 0 And A.GRP_BP + A.PERSONAL_BP >= :MIN_GRP_BP + 0)",
       "    Or (A.GRP_BP + A.PERSONAL_BP >= :MIN_GRP_BP_ALONE + 0))", "  And A.PERIOD_NO >= :FROM_PERIOD",
       "  And A.PERIOD_NO <= :TO_PERIOD", "  And A.DISTR_ID = B.DISTR_ID", "Order By A.DISTR_ID,A.PERIOD_NO"},
      {{"MIN_GRP_COUNT", Dec2Text(f_min.GRP_COUNT)},
       {"MIN_GRP_BP", Dec2Text(f_min.GRP_BP)},
       {"MIN_GRP_BP_ALONE", Dec2Text(f_min.GRP_BP_ALONE)},
       {"FROM_PERIOD", Period_No_Text(std::to_string(f_from_period))},
       {"TO_PERIOD", Period_No_Text(std::to_string(f_to_period))}},
      [&](const O_Stream_Row& row) {
        const std::string_view distr = row.Stored_View(id);
        // The rows come ordered by distributor, so a changed id opens a new entry and its months
        // form one unbroken run. `any` covers the first row, whose id could equal the still empty
        // `last`.
        if (!any || distr != last) {
          any = true;
          last.assign(distr);
          const std::string sp = row.Stored_Text(sponsor);
          Distr d;
          // Id and sponsor are appended back to back to one shared text, so the offset must be
          // taken before either is added. The sponsor starts at `text_at` + `id_len`.
          d.text_at = static_cast<std::uint32_t>(f_text.size());
          d.id_len = static_cast<std::uint16_t>(last.size());
          d.sponsor_len = static_cast<std::uint16_t>(sp.size());
          d.first_month = static_cast<std::uint32_t>(f_months.size());
          f_text += last;
          f_text += sp;
          f_distrs.push_back(d);
        }
        T_Title_Month m;
        m.GRP_COUNT = dec_of(row.Stored_View(count));
        // The points of the group and the distributor's own are judged together, as in the select;
        // a sum out of range counts as zero.
        if (Dec_Add(dec_of(row.Stored_View(bp)), dec_of(row.Stored_View(personal)), m.TOTAL) != 0) m.TOTAL = Decimal();
        m.PERIOD = Text2Int(Trim_Text(row.Stored_View(period)));
        const long long kind = kind_of(m);
        if (kind < 0) too_many_kinds = true;
        // The select bounds the periods to the range's, which Set_Range
        // keeps within kPeriod_Mask.
        f_months.push_back({static_cast<std::uint32_t>(kind) << kPeriod_Bits |
                            (static_cast<std::uint32_t>(m.PERIOD) & kPeriod_Mask)});
        ++f_distrs.back().month_count;
      });
  if (rc != 0) return rc;
  f_month_count = f_months.size();
  if (too_many_kinds) return kErr_Invalid_Data;
  // The database may order ids by its own collation, while the binary search in `find_distr`
  // compares bytes. A separate index is sorted for it, which leaves the entries and their months
  // in place.
  f_by_id.resize(f_distrs.size());
  for (std::size_t i = 0; i < f_by_id.size(); ++i) f_by_id[i] = static_cast<std::uint32_t>(i);
  const auto view = [&](std::uint32_t d) {
    return std::string_view(f_text).substr(f_distrs[d].text_at, f_distrs[d].id_len);
  };
  std::sort(f_by_id.begin(), f_by_id.end(), [&](std::uint32_t a, std::uint32_t b) { return view(a) < view(b); });
  // Each distributor owns `f_words` consecutive words, all bits clear, meaning that nothing has
  // been awarded in this run yet.
  f_awarded.assign(f_distrs.size() * f_words, 0);
  return 0;
}

long long O_Chique_Title_Run::find_distr(const std::string& id) const {
  const auto view = [&](std::uint32_t d) {
    return std::string_view(f_text).substr(f_distrs[d].text_at, f_distrs[d].id_len);
  };
  const auto it = std::lower_bound(f_by_id.begin(), f_by_id.end(), id,
                                   [&](std::uint32_t d, const std::string& v) { return view(d) < v; });
  // The search stops at the first id not below the wanted one, so equality still has to be tested.
  // -1 means that the distributor has no candidate month.
  if (it == f_by_id.end() || view(*it) != id) return -1;
  return *it;
}

int O_Chique_Title_Run::Load_Prev_Distr_Titles() {
  TStringList lines = {"Select A.DISTR_ID,MAX(A.DS_CHIQUE_TITLE) As DS_CHIQUE_TITLE",
                       "From &DS_DISTR_CHIQUE_TITLE_TBL A"};
  Bind bind;
  // Without this filter all stored awards count as held, whatever their month. The award table is
  // read in a suggestion run too, as suggestions must not repeat titles already awarded.
  if (f_load_prev) {
    lines.push_back("Where A.FROM_DATE < :START_MONTH Or (A.IS_OLD = :ONE)");
    bind = {{"START_MONTH", f_start_month}, {"ONE", "1"}};
  }
  lines.push_back("Group By A.DISTR_ID");
  const O_Stream_Column id("DISTR_ID"), title("DS_CHIQUE_TITLE");
  return stream(f_session, lines, bind, [&](const O_Stream_Row& row) {
    const long long d = find_distr(row.Stored_Text(id));
    // A distributor without a candidate month cannot earn a title in this run, so what he holds is
    // of no interest.
    if (d < 0) return;
    const std::string held = Trim_Text(row.Stored_View(title));
    // The rank is the number of loaded titles whose id is not above the highest one held: holding
    // "B" among "A", "B", "C" gives 2. It also works when the held title is no longer in the list.
    f_distrs[d].held_rank = static_cast<std::uint16_t>(
        std::upper_bound(f_titles_by_text.begin(), f_titles_by_text.end(), held) - f_titles_by_text.begin());
  });
}

bool O_Chique_Title_Run::Distr_Has_Title(std::uint32_t distr, std::uint16_t title) const {
  // All titles up to the highest held id count as held, not only that one: with `held_rank` 2 the
  // ranks 0 and 1 are taken and rank 2 is open.
  return f_text_rank[title] < f_distrs[distr].held_rank;
}

void O_Chique_Title_Run::Calc_Window_Titles(std::uint32_t distr, int window, std::vector<T_Distr_Title_Row>& out) {
  const Window& w = f_windows[window];
  const Distr& d = f_distrs[distr];
  const auto begin = f_months.begin() + d.first_month, end = begin + d.month_count;
  // The binary search relies on the select's order by period within a distributor.
  auto first =
      std::lower_bound(begin, end, w.from_period, [](const Month& m, int p) { return m.period() < p; });
  // No candidate month falls into the window, so `out` is left as it is.
  if (first == end || first->period() > w.to_period) return;
  const std::size_t n = f_titles.size();
  const std::size_t at = out.size();
  // One candidate per title, appended at the end and dropped unless matched.
  out.resize(at + n);
  // The member buffer is reused because this method runs once per distributor and window.
  std::vector<char>& matched = f_matched;
  matched.assign(n, 0);
  for (std::size_t t = 0; t < n; ++t) {
    out[at + t].distr = distr;
    out[at + t].title = static_cast<std::uint16_t>(t);
    out[at + t].window = static_cast<std::uint16_t>(window);
  }
  for (auto m = first; m != end && m->period() <= w.to_period; ++m) {
    const std::uint8_t* rules = f_kind_rules.data() + static_cast<std::size_t>(m->kind()) * n;
    for (std::size_t t = n; t-- > 0;) {
      const T_Chique_Title& title = f_titles[t];
      const int rule = rules[t];
      if (rule == 0) continue;
      T_Distr_Title_Row& c = out[at + t];
      // Only the first six counted months are kept for the MONTH_ columns, while YEAR_TIMES goes
      // on counting beyond them.
      if (c.YEAR_TIMES < 6) c.months[c.YEAR_TIMES] = static_cast<std::uint16_t>(m->period());
      ++c.YEAR_TIMES;
      // The verdict is renewed at each counted month, so the last one decides. In a suggestion
      // with limits 3 to 5, a sixth month under rule 1 clears the match again; in an award run a
      // match, once reached, stays.
      if (f_suggest && rule == 1) matched[t] = c.YEAR_TIMES >= title.FROM_TIMES && c.YEAR_TIMES <= title.TO_TIMES;
      else matched[t] = c.YEAR_TIMES >= title.YEAR_TIMES;
    }
  }
  // Matched candidates move down over the unmatched ones. `kept` does not pass the entry being
  // read, so none is overwritten before its turn, and rows of earlier distributors below `at` are
  // untouched.
  std::size_t kept = at;
  for (std::size_t t = 0; t < n; ++t)
    if (matched[t]) out[kept++] = out[at + t];
  out.resize(kept);
}

void O_Chique_Title_Run::Merge_Window_Titles(std::vector<T_Distr_Title_Row>& window_rows) {
  for (const T_Distr_Title_Row& row : window_rows) {
    // Title 70 of a distributor is bit 6 of his second word.
    std::uint64_t& word = f_awarded[row.distr * f_words + row.title / 64];
    const std::uint64_t bit = std::uint64_t{1} << (row.title % 64);
    // The first window to bring a title wins and later ones are dropped. Through the order of the
    // windows that is the earliest window for an award and the latest for a suggestion.
    if ((word & bit) != 0 || Distr_Has_Title(row.distr, row.title)) continue;
    word |= bit;
    f_output.push_back(row);
  }
  // `Calc_Window_Titles` appends, so the list must be empty before the next window or its rows
  // would be merged again.
  window_rows.clear();
}

void O_Chique_Title_Run::Add_Distr_Title_Columns(const T_Distr_Title_Row& row, O_Flds& rec) const {
  const T_Chique_Title& title = f_titles[row.title];
  const Window& w = f_windows[row.window];
  rec.Add_Text_Fld("DISTR_ID", distr_id(row.distr));
  rec.Add_Text_Fld("SPONSOR_ID", sponsor_id(row.distr));
  rec.Add_Text_Fld("DS_CHIQUE_TITLE", title.DS_CHIQUE_TITLE);
  rec.Add_Num_Fld("YEAR_TIMES", row.YEAR_TIMES);
  rec.Add_Num_Fld("CHIQUE_AMOUNT", Dec2Num(title.CHIQUE_AMOUNT));
  rec.Add_Num_Fld("GRP_COUNT", Dec2Num(title.GRP_COUNT));
  rec.Add_Text_Fld("FROM_DATE", w.from_month);
  rec.Add_Text_Fld("TO_DATE", w.to_month);
  // Period 0 marks an unused slot and is saved as an empty text, so a title reached in three
  // months fills three columns and leaves three blank.
  for (int i = 0; i < 6; ++i)
    rec.Add_Text_Fld("MONTH_" + std::to_string(i + 1), row.months[i] == 0 ? std::string() : month_of_period(row.months[i]));
}

int O_Chique_Title_Run::Save_Distr_Titles() {
  // Many rows of one narrow table: batched on SQLite too.
  O_Batch_Insert batch(f_session, "SA", f_table, 50, true);
  for (const T_Distr_Title_Row& row : f_output) {
    O_Flds rec;
    Add_Distr_Title_Columns(row, rec);
    if (const int rc = batch.Add(rec); rc != 0) return rc;
  }
  // Rows can still be waiting in the batch after the last `Add`; this writes them, and its status
  // becomes that of the save.
  return batch.Flush();
}

int O_Chique_Title_Run::Run() {
  using Clock = std::chrono::steady_clock;
  auto phase = Clock::now();
  // Each call adds the time since the previous one and restarts the clock, so `save_seconds`
  // collects both the deletion and the final insert.
  const auto lap = [&](double& seconds) {
    const auto now = Clock::now();
    seconds += std::chrono::duration<double>(now - phase).count();
    phase = now;
  };
  O_Network_Progress& progress = Network_Progress();
  f_output.clear();
  // The deletion must come before the held titles are read: in an award run without the date
  // filter, the range's former awards would otherwise count as held and not be awarded again.
  int rc = delete_range();
  lap(save_seconds);
  if (rc == 0) rc = Load_Chique_Titles();
  if (rc == 0) {
    progress.Show_Process_Caption2(cp1256("تحميل بيانات مكافآت الأعضاء"), "Loading distr. Bonus Data");
    rc = Load_Title_Candidate_Months();
  }
  if (rc == 0) rc = Load_Prev_Distr_Titles();
  lap(read_seconds);
  std::vector<T_Distr_Title_Row> window_rows;
  for (std::size_t w = 0; rc == 0 && w < f_windows.size(); ++w) {
    const Window& window = f_windows[w];
    progress.Show_Process_Caption(cp1256("معالجة البيانات من  ") + window.from_date + cp1256(" إلى ") + window.to_date,
                                  "Process data from  " + window.from_date + " to " + window.to_date);
    progress.Show_Process_Caption2(cp1256("حساب بيانات ألقاب الشيكات"), "Calc. chique title data");
    // All distributors are calculated for one window before it is merged, so the saved rows follow
    // the windows first and the distributors within them.
    for (std::uint32_t d = 0; d < f_distrs.size(); ++d) Calc_Window_Titles(d, static_cast<int>(w), window_rows);
    progress.Show_Process_Caption2(cp1256("جلب البيانات المختارة"), "Get Selected data");
    progress.Show_Process_Caption(cp1256("دمج البيانات لـ ") + window.from_date, "Merge data for " + window.from_date);
    Merge_Window_Titles(window_rows);
  }
  // What the saving does not need is let go first.
  std::vector<Month>().swap(f_months);
  std::vector<std::uint32_t>().swap(f_by_id);
  std::vector<std::uint64_t>().swap(f_awarded);
  lap(window_seconds);
  if (rc == 0) rc = Save_Distr_Titles();
  lap(save_seconds);
  // Reached after a failure as well, so the progress display is closed either way.
  progress.End_Process();
  return rc;
}

int Calc_Chique_Titles(const std::string& session_id, const std::string& from_date, const std::string& to_date,
                       T_Logic load_prev, int from_times, int to_times) {
  // A positive upper limit is what selects a suggestion; otherwise both limits are ignored and
  // each title's own YEAR_TIMES applies.
  const bool suggest = to_times > 0;
  O_Chique_Title_Run run(session_id, suggest, load_prev == kLogicTrue, from_times, to_times);
  // Read before the transaction is started below, since afterwards the session would be in one in
  // either case.
  const bool own = Session_In_Transaction(session_id) == 0;
  const auto failed = [&](int rc) {
    // An error already noted on the session is kept, so the first cause is not replaced by a later
    // one.
    if (Get_Session_Error_No(session_id) == 0) Set_Session_Error_No(session_id, rc);
    return rc;
  };
  // Inside a caller's transaction the refusal is also noted on the session; otherwise no
  // transaction is open yet and the status alone is enough.
  if (const int rc = run.Set_Range(from_date, to_date); rc != 0) return own ? rc : failed(rc);
  if (const int rc = Start_Session_Trans(session_id); rc != 0) {
    End_Session_Trans(session_id);
    return rc;
  }
  int rc = run.Run();
  // The error is noted before the transaction is ended, so that it already stands on the session
  // at that point.
  if (rc != 0) failed(rc);
  const int ended = End_Session_Trans(session_id);
  // The status of the ending counts only when the transaction began here, and it does not replace
  // an earlier failure.
  if (rc == 0 && own) rc = ended;
  return rc;
}

}  // namespace vdo
