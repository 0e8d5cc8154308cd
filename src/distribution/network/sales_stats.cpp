// Daily and period sales statistics (see sales_stats.h).
#include "distribution/network/sales_stats.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/date.h"
#include "core/lines.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/sql_lexer.h"
#include "core/status.h"
#include "core/text.h"
#include "data/db/result.h"
#include "data/query.h"
#include "data/record_save.h"
#include "data/session_trans.h"
#include "data/statements.h"
#include "data/transactions.h"
#include "distribution/core/distr_status.h"
#include "distribution/core/period_points.h"
#include "distribution/core/sa_params.h"
#include "distribution/network/branch_data.h"
#include "session/periods.h"

namespace vdo {
namespace {

constexpr const char* kDay_Table = "DS_DAILY_SUMMARY_TBL";
constexpr const char* kPeriod_Table = "DS_PERIOD_SUMMARY_TBL";

void add_text_param(Sql_Params& params, const std::string& name, const std::string& value) {
  params.push_back(Sql_Param{name, value, IS_TEXT, false});
}

void prepare(O_Query& query, TStringList lines, Sql_Params params) {
  query.SQL() = std::move(lines);
  query.Params().Set_All(std::move(params));
}

// The condition after "And", between parentheses of its own, its values
// added; nothing for a condition without text. False when its parentheses
// do not balance.
bool add_condition(const Sql_Lines& condition, TStringList& lines, Sql_Params& params) {
  const std::string text = Trim_Text(Join_List_Text(condition.lines, "\n"));
  if (text.empty()) return true;
  if (!Sql_Parens_Balanced(text)) return false;
  lines.push_back("And (" + text + "\n)");
  params.insert(params.end(), condition.params.begin(), condition.params.end());
  return true;
}

// The block of a document type; null for any other type.
T_Day_Sales_Block* block_of(T_Day_Sales_Rec& rec, std::string_view type) {
  while (!type.empty() && type.back() == ' ') type.remove_suffix(1);
  if (type == "CA") return &rec.CA;
  if (type == "RC") return &rec.RC;
  if (type == "CR") return &rec.CR;
  if (type == "RD") return &rec.RD;
  return nullptr;
}

// A summed column as a decimal; null is 0.
int dec_of(const O_Query& query, const std::string& name, Decimal& out) {
  return Text2Dec(query.Stored_Text(name), out);
}

// The date text of a stored date ("YYYY-MM-DD").
std::string day_text(std::string_view text) { return std::string(text.substr(0, 10)); }

// ---- The days of one "SA" period

// The days from the period's first day to the last day asked, indexed from
// 0; `first_asked` the index of the first day whose row is wanted.
struct Period_Days {
  int period = 0;
  std::vector<std::string> days;
  std::unordered_map<std::string, int> index;
  int first_asked = 0;
  int at(const std::string& date) const {
    const auto found = index.find(date);
    return found == index.end() ? -1 : found->second;
  }
};

Period_Days period_days(const TO_Periods& periods, int period, const std::string& first_asked,
                        const std::string& last) {
  Period_Days out;
  out.period = period;
  O_Date date(periods.Date_Type());
  date.Set_Date_Buffer(periods.Start_Date_Of_Period(period));
  for (std::string day = date.Date_Buffer(); day <= last;) {
    out.index.emplace(day, static_cast<int>(out.days.size()));
    out.days.push_back(day);
    date.Set_Date_Buffer(day);
    const std::string next = date.Add_Days(1);
    if (next <= day) break;  // a date the calendar cannot move
    day = next;
  }
  out.first_asked = out.at(first_asked);
  if (out.first_asked < 0) out.first_asked = 0;
  return out;
}

// The "SA" period of a day; 0 when the periods cannot date it.
int period_of(const TO_Periods* periods, const std::string& date) {
  if (periods == nullptr || periods->Initialized() != kLogicTrue) return 0;
  const int period = periods->Period_Num(date);
  return period < 1 ? 0 : period;
}

// ---- Sales

// The sales of the live invoices from..to grouped by type (and by day when
// `by_day`); `add` gets each row's date (empty when not by day), type and
// figures.
template <class Add>
int read_sales(const std::string& session_id, const std::string& from_date, const std::string& to_date,
               const Sql_Lines& condition, bool by_day, Add add) {
  TStringList lines = {
      by_day ? "Select A.DOC_DATE,A.Flag_Type" : "Select A.Flag_Type",
      ",Sum(A.INV_NET_AFTER_TAX) As TOTAL_SALES,COUNT(A.DOC_ID) As INV_COUNT",
      ",Sum(A.NON_STOCK_TOTAL) As NON_STOCK_SALES",
      ",Sum(A.TOTAL_BP) As TOTAL_BP,Sum(A.TOTAL_BV) As TOTAL_BV",
      "From &AR_Inv_Tbl A",
      "     ,&DS_DISTR_Tbl B",
      "Where A.DOC_DATE >= :DSS_FROM",
      "  And A.DOC_DATE <= :DSS_TO",
      "  And A.DISTR_ID = B.DISTR_ID",
      "  AND (A.VOID < \"1\" or A.VOID is NULL)",
      "  And (A.FLAG_TYPE =\"CA\"",
      "  Or A.FLAG_TYPE =\"RC\"",
      "  Or A.FLAG_TYPE =\"CR\"",
      "  Or A.FLAG_TYPE =\"RD\")"};
  Sql_Params params;
  add_text_param(params, "DSS_FROM", from_date);
  add_text_param(params, "DSS_TO", to_date);
  if (!add_condition(condition, lines, params)) return kErr_Sql_Exec;
  lines.push_back(by_day ? "GROUP BY A.DOC_DATE,A.FLAG_TYPE" : "GROUP BY A.FLAG_TYPE");
  O_Query query;
  prepare(query, std::move(lines), std::move(params));
  if (const int rc = query.Open_Query(session_id); rc != 0) return rc;
  for (; !query.Eof(); query.Next()) {
    T_Day_Sales_Block block;
    for (const auto& [name, out] : {std::pair{"TOTAL_SALES", &block.Total_Sales},
                                    std::pair{"NON_STOCK_SALES", &block.Non_Stock_Sales},
                                    std::pair{"TOTAL_BP", &block.BP}, std::pair{"TOTAL_BV", &block.BV}})
      if (const int rc = dec_of(query, name, *out); rc != 0) return rc;
    if (const int rc = Dec_Sub(block.Total_Sales, block.Non_Stock_Sales, block.Stock_Sales); rc != 0) return rc;
    block.Inv_Count = static_cast<int>(query.AsNum("INV_COUNT"));
    add(by_day ? day_text(query.Stored_Text("DOC_DATE")) : std::string(), query.Stored_Text("FLAG_TYPE"), block);
  }
  return query.Read_Status();
}

// ---- Joins

// The joins from..to by day: `add` gets each day and its count.
template <class Add>
int read_joins(const std::string& session_id, const std::string& from_date, const std::string& to_date,
               const Sql_Lines& condition, bool by_day, Add add) {
  TStringList lines = {by_day ? "Select A.JOIN_DATE,Count(A.DISTR_ID) As DISTR_COUNT "
                              : "Select Count(A.DISTR_ID) As DISTR_COUNT ",
                       "From &DS_DISTR_TBL A ", "Where A.JOIN_DATE >= :DSS_FROM",
                       "  And A.JOIN_DATE <= :DSS_TO"};
  Sql_Params params;
  add_text_param(params, "DSS_FROM", from_date);
  add_text_param(params, "DSS_TO", to_date);
  if (!add_condition(condition, lines, params)) return kErr_Sql_Exec;
  if (by_day) lines.push_back("GROUP BY A.JOIN_DATE");
  O_Query query;
  prepare(query, std::move(lines), std::move(params));
  if (const int rc = query.Open_Query(session_id); rc != 0) return rc;
  for (; !query.Eof(); query.Next())
    add(by_day ? day_text(query.Stored_Text("JOIN_DATE")) : std::string(),
        static_cast<int>(query.AsNum("DISTR_COUNT")));
  return query.Read_Status();
}

// ---- Qualification

// The three status tests of the counts.
enum Qual_Kind { kQual_Recruit, kQual_New_Active, kQual_Active, kQual_Kinds };

// Whether a YEAR_STATUS letter passes the test of a kind.
bool passes(Qual_Kind kind, char letter) {
  if (kind == kQual_Active || letter == '9') return true;
  return letter == (kind == kQual_Recruit ? 'N' : 'I');
}

// The number qualified at the end of each day of a period, per kind.
struct Qualified_By_Day {
  std::array<std::vector<int>, kQual_Kinds> at;
  // Qualified on the day itself: the day's number less the day before's.
  int on_day(Qual_Kind kind, int day) const {
    const std::vector<int>& q = at[kind];
    return day == 0 ? q[0] : q[day] - q[day - 1];
  }
};

// Reads each distributor's net BP by day, in distributor and date order,
// and marks on a difference array the days on which his running sum stands
// at or above the minimum.
class Qualify_Sink : public Db_Row_Sink {
 public:
  Qualify_Sink(const Period_Days& days, Decimal min_bp)
      : days_(days), min_bp_(min_bp), prev_period_(std::to_string(days.period - 1)) {
    for (auto& d : diff_) d.assign(days.days.size() + 1, 0);
  }

  void start(std::vector<Column_Info> columns) override {
    for (auto& d : diff_) std::fill(d.begin(), d.end(), 0);
    status_ = 0;
    distr_.clear();
    have_distr_ = false;
    index_.fill(-1);
    static constexpr std::array<std::string_view, 4> kNames = {"DISTR_ID", "DOC_DATE", "NET_BP", "YEAR_STATUS"};
    for (std::size_t i = 0; i < columns.size(); ++i)
      for (std::size_t c = 0; c < kNames.size(); ++c)
        if (Upper_Text(columns[i].name) == kNames[c]) index_[c] = static_cast<int>(i);
    for (const int at : index_)
      if (at < 0) status_ = kErr_Sql_Exec;
  }

  void row(Row& values) override {
    if (status_ != 0) return;
    const std::string& distr = values[index_[0]].text;
    if (!have_distr_ || distr != distr_) {
      close_distr();
      distr_ = distr;
      have_distr_ = true;
      running_ = Decimal();
      const Column_Value& status = values[index_[3]];
      letter_ = Year_Status_Letter(prev_period_, status.is_null ? std::string() : status.text);
    }
    const int day = days_.at(day_text(values[index_[1]].text));
    if (day < 0) return;  // a stored date outside the days read: not counted
    Decimal net;
    if (const Column_Value& v = values[index_[2]]; !v.is_null) {
      if (const int rc = Text2Dec(v.text, net); rc != 0) {
        status_ = rc;
        return;
      }
    }
    if (const int rc = Dec_Add(running_, net, running_); rc != 0) {
      status_ = rc;
      return;
    }
    mark(day, running_ >= min_bp_);
  }

  // The numbers once the last row is in; 0 or the first failure.
  int finish(Qualified_By_Day& out) {
    close_distr();
    if (status_ != 0) return status_;
    for (int kind = 0; kind < kQual_Kinds; ++kind) {
      std::vector<int>& q = out.at[kind];
      q.assign(days_.days.size(), 0);
      int sum = 0;
      for (std::size_t d = 0; d < q.size(); ++d) q[d] = sum += diff_[kind][d];
    }
    return 0;
  }

 private:
  // From `day` on the distributor stands qualified or not, until his next
  // row's day.
  void mark(int day, bool qualified) {
    if (qualified == qualified_) return;
    if (qualified) since_ = day;
    else add_span(since_, day);
    qualified_ = qualified;
  }
  void close_distr() {
    if (have_distr_ && qualified_) add_span(since_, static_cast<int>(days_.days.size()));
    qualified_ = false;
  }
  void add_span(int from, int to) {
    for (int kind = 0; kind < kQual_Kinds; ++kind)
      if (passes(static_cast<Qual_Kind>(kind), letter_)) {
        ++diff_[kind][from];
        --diff_[kind][to];
      }
  }

  const Period_Days& days_;
  Decimal min_bp_;
  std::string prev_period_;
  std::array<std::vector<int>, kQual_Kinds> diff_;
  std::array<int, 4> index_{};
  std::string distr_;
  bool have_distr_ = false;
  Decimal running_;
  char letter_ = '9';
  bool qualified_ = false;
  int since_ = 0;
  int status_ = 0;
};

// The minimum recruit BP of the loaded parameters; an empty value is 0.
int min_recruit_bp(Decimal& out) {
  out = Decimal();
  const TC_SA_Params* params = Get_SA_Params();
  if (params == nullptr) return kErr_No_Data;
  return Text2Dec(params->Param_Text("DS_Min_RECRUIT_BP"), out);
}

int read_qualified(const std::string& session_id, const Period_Days& days, const Sql_Lines& condition,
                   Qualified_By_Day& out) {
  Decimal min_bp;
  if (const int rc = min_recruit_bp(min_bp); rc != 0) return rc;
  TStringList lines = {"Select A.DISTR_ID,B.DOC_DATE,Sum(B.TOTAL_BP*B.VOU_SIGN) As NET_BP,",
                       "       Max(A.YEAR_STATUS) As YEAR_STATUS",
                       "From &DS_DISTR_TBL A",
                       "     ,&AR_INV_TBL B",
                       "Where A.DISTR_ID = B.DISTR_ID",
                       "AND (B.VOID < \"1\" or B.VOID is NULL)",
                       "  And B.FLAG_TYPE in (\"CA\",\"RC\",\"CR\",\"RD\")",
                       "  And B.DOC_DATE >= :DSS_FROM",
                       "  And B.DOC_DATE <= :DSS_TO"};
  Sql_Params params;
  add_text_param(params, "DSS_FROM", days.days.front());
  add_text_param(params, "DSS_TO", days.days.back());
  if (!add_condition(condition, lines, params)) return kErr_Sql_Exec;
  lines.push_back("Group By A.DISTR_ID,B.DOC_DATE");
  lines.push_back("Order By A.DISTR_ID,B.DOC_DATE");
  O_Query query;
  prepare(query, std::move(lines), std::move(params));
  Qualify_Sink sink(days, min_bp);
  if (const int rc = query.Open_Query_Rows(session_id, sink); rc != 0) return rc;
  return sink.finish(out);
}

// ---- The days of one period in one pass over its invoices

// Without a condition of the caller, the period's days come from two plain
// reads instead of joins: the distributors (id and YEAR_STATUS) once per
// range, and per period its live invoices in date order, each finding its
// distributor through a hash of the ids. Neither read probes
// the other table row by row, so the work per invoice stays the same
// however large the tables grow. Ids compare as bytes, as both engines'
// collations do, so an invoice meets the distributor the join would give.

// The distributors as read, with an open-addressing table from id to
// position: a lookup costs a hash and about two memory reads, however many
// distributors there are.
struct Distr_List {
  std::vector<std::string> ids;
  std::vector<std::string> year_status;  // "" for a null status
  std::vector<int> slots;                // positions; -1 for a free slot
  std::size_t mask = 0;

  void index() {
    std::size_t size = 16;
    while (size < 2 * ids.size()) size *= 2;
    slots.assign(size, -1);
    mask = size - 1;
    for (std::size_t pos = 0; pos < ids.size(); ++pos) {
      std::size_t at = std::hash<std::string_view>{}(ids[pos]) & mask;
      while (slots[at] >= 0) at = (at + 1) & mask;
      slots[at] = static_cast<int>(pos);
    }
  }
  // The position of the id; -1 when there is none. Ids compare as bytes.
  int position(std::string_view id) const {
    if (slots.empty()) return -1;
    for (std::size_t at = std::hash<std::string_view>{}(id) & mask;; at = (at + 1) & mask) {
      const int pos = slots[at];
      if (pos < 0 || ids[pos] == id) return pos;
    }
  }
};

class Distr_Sink : public Db_Row_Sink {
 public:
  explicit Distr_Sink(Distr_List& out) : out_(out) {}
  void start(std::vector<Column_Info> columns) override {
    out_.ids.clear();
    out_.year_status.clear();
    ok_ = columns.size() == 2;
  }
  void row(Row& values) override {
    if (!ok_ || values[0].is_null) return;  // a null id joins nothing
    out_.ids.push_back(std::move(values[0].text));
    out_.year_status.push_back(values[1].is_null ? std::string() : std::move(values[1].text));
  }
  int finish() {
    if (!ok_) return kErr_Sql_Exec;
    out_.index();
    return 0;
  }

 private:
  Distr_List& out_;
  bool ok_ = false;
};

int read_distrs(const std::string& session_id, Distr_List& out) {
  O_Query query;
  prepare(query, {"Select A.DISTR_ID,A.YEAR_STATUS", "From &DS_DISTR_TBL A"}, {});
  Distr_Sink sink(out);
  if (const int rc = query.Open_Query_Rows(session_id, sink); rc != 0) return rc;
  return sink.finish();
}

// The period's live invoices of the four types, in date order: the sales
// of the asked days by day and type, and each distributor's running net BP
// from the period's first day, weighed against the minimum at the end of
// each day he has invoices.
class Period_Invoice_Sink : public Db_Row_Sink {
 public:
  Period_Invoice_Sink(const Period_Days& days, const Distr_List& distrs, Decimal min_bp,
                      std::vector<T_Day_Sales_Rec>& recs)
      : days_(days), distrs_(distrs), min_bp_(min_bp), prev_period_(std::to_string(days.period - 1)), recs_(recs) {}

  void start(std::vector<Column_Info> columns) override {
    status_ = columns.size() == kColumns ? 0 : kErr_Sql_Exec;
    for (T_Day_Sales_Rec& rec : recs_) Init_Day_Sales_Rec(rec);
    for (auto& d : diff_) d.assign(days_.days.size() + 1, 0);
    running_.assign(distrs_.ids.size(), Decimal());
    qualified_.assign(distrs_.ids.size(), 0);
    touched_on_.assign(distrs_.ids.size(), -1);
    touched_.clear();
    date_.clear();
    day_ = -1;
  }

  void row(Row& values) override {
    if (status_ != 0) return;
    if (const std::string& date = values[kDate].text; date != date_) {
      const int day = days_.at(day_text(date));
      if (day != day_) close_day();
      date_ = date;
      day_ = day;
    }
    if (day_ < 0) return;  // a stored date outside the days read: not counted
    const int distr = values[kDistr].is_null ? -1 : distrs_.position(values[kDistr].text);
    if (distr < 0) return;  // no such distributor: the join leaves it out
    Decimal bp, sign;
    if (!dec(values[kBP], bp) || !dec(values[kSign], sign)) return;
    // Net BP as the statement's Sum(TOTAL_BP*VOU_SIGN): a null in either
    // adds nothing, but the day is still one of his.
    if (!values[kBP].is_null && !values[kSign].is_null) {
      Decimal net;
      if (!ok(Dec_Mul(bp, sign, Decimal::kScale, net)) || !ok(Dec_Add(running_[distr], net, running_[distr])))
        return;
    }
    if (touched_on_[distr] != day_) {
      touched_on_[distr] = day_;
      touched_.push_back(distr);
    }
    if (day_ < days_.first_asked) return;
    T_Day_Sales_Block* block = block_of(recs_[day_ - days_.first_asked], values[kType].text);
    if (block == nullptr) return;
    Decimal total, non_stock, bv;
    if (!dec(values[kTotal], total) || !dec(values[kNon_Stock], non_stock) || !dec(values[kBV], bv)) return;
    if (!ok(Dec_Add(block->Total_Sales, total, block->Total_Sales)) ||
        !ok(Dec_Add(block->Non_Stock_Sales, non_stock, block->Non_Stock_Sales)) ||
        !ok(Dec_Add(block->BP, bp, block->BP)) || !ok(Dec_Add(block->BV, bv, block->BV)))
      return;
    if (!values[kDoc_Id].is_null) ++block->Inv_Count;
  }

  // The counts once the last row is in; 0 or the first failure.
  int finish() {
    close_day();
    if (status_ != 0) return status_;
    const int first = days_.first_asked;
    std::array<int, kQual_Kinds> count{};
    for (int day = 0; day < static_cast<int>(days_.days.size()); ++day) {
      std::array<int, kQual_Kinds> before = count;
      for (int kind = 0; kind < kQual_Kinds; ++kind) count[kind] += diff_[kind][day];
      if (day < first) continue;
      // On the period's first day, the plain number.
      T_Day_Sales_Rec& rec = recs_[day - first];
      rec.New_Recruit_Count = count[kQual_Recruit] - (day == 0 ? 0 : before[kQual_Recruit]);
      rec.New_Active_Count = count[kQual_New_Active] - (day == 0 ? 0 : before[kQual_New_Active]);
      rec.Active_Count = count[kQual_Active] - (day == 0 ? 0 : before[kQual_Active]);
      for (T_Day_Sales_Block* block : {&rec.CA, &rec.RC, &rec.CR, &rec.RD})
        if (!ok(Dec_Sub(block->Total_Sales, block->Non_Stock_Sales, block->Stock_Sales))) return status_;
    }
    return 0;
  }

 private:
  enum { kDate, kType, kDistr, kDoc_Id, kTotal, kNon_Stock, kBP, kBV, kSign, kColumns };

  bool ok(int rc) {
    if (rc != 0 && status_ == 0) status_ = rc;
    return rc == 0;
  }
  // A summed column's value; null is 0.
  bool dec(const Column_Value& v, Decimal& out) {
    out = Decimal();
    return v.is_null || ok(Text2Dec(v.text, out));
  }
  // At the end of a day, the distributors whose running sum crossed the
  // minimum either way change the counts from that day on.
  void close_day() {
    for (const int distr : touched_) {
      const bool qualified = running_[distr] >= min_bp_;
      if (qualified == (qualified_[distr] != 0)) continue;
      qualified_[distr] = qualified ? 1 : 0;
      const char letter = Year_Status_Letter(prev_period_, distrs_.year_status[distr]);
      for (int kind = 0; kind < kQual_Kinds; ++kind)
        if (passes(static_cast<Qual_Kind>(kind), letter)) diff_[kind][day_] += qualified ? 1 : -1;
    }
    touched_.clear();
  }

  const Period_Days& days_;
  const Distr_List& distrs_;
  Decimal min_bp_;
  std::string prev_period_;
  std::vector<T_Day_Sales_Rec>& recs_;
  std::array<std::vector<int>, kQual_Kinds> diff_;
  std::vector<Decimal> running_;
  std::vector<char> qualified_;
  std::vector<int> touched_on_;  // the day a distributor last had an invoice
  std::vector<int> touched_;     // the distributors with invoices on the current day
  std::string date_;
  int day_ = -1;
  int status_ = 0;
};

int read_period_invoices(const std::string& session_id, const Period_Days& days, const Distr_List& distrs,
                         std::vector<T_Day_Sales_Rec>& recs) {
  Decimal min_bp;
  if (const int rc = min_recruit_bp(min_bp); rc != 0) return rc;
  TStringList lines = {"Select A.DOC_DATE,A.FLAG_TYPE,A.DISTR_ID,A.DOC_ID,A.INV_NET_AFTER_TAX,",
                       "       A.NON_STOCK_TOTAL,A.TOTAL_BP,A.TOTAL_BV,A.VOU_SIGN",
                       "From &AR_INV_TBL A",
                       "Where A.DOC_DATE >= :DSS_FROM",
                       "  And A.DOC_DATE <= :DSS_TO",
                       "  AND (A.VOID < \"1\" or A.VOID is NULL)",
                       "  And A.FLAG_TYPE in (\"CA\",\"RC\",\"CR\",\"RD\")",
                       "Order By A.DOC_DATE"};
  Sql_Params params;
  add_text_param(params, "DSS_FROM", days.days.front());
  add_text_param(params, "DSS_TO", days.days.back());
  O_Query query;
  prepare(query, std::move(lines), std::move(params));
  Period_Invoice_Sink sink(days, distrs, min_bp, recs);
  if (const int rc = query.Open_Query_Rows(session_id, sink); rc != 0) return rc;
  return sink.finish();
}

// ---- The days of one period computed together

// The records of days `first_asked`..last of the period.
// Without a condition (`distrs` given), the sales and the qualification
// come from one pass over the period's invoices; with one, from the joined
// statements the condition is written for.
int compute_period(const std::string& session_id, const Period_Days& days, const Sql_Lines& condition,
                   const Distr_List* distrs, std::vector<T_Day_Sales_Rec>& recs) {
  const int first = days.first_asked;
  recs.assign(days.days.size() - static_cast<std::size_t>(first), T_Day_Sales_Rec{});
  for (T_Day_Sales_Rec& rec : recs) Init_Day_Sales_Rec(rec);
  const std::string& from = days.days[first];
  const std::string& to = days.days.back();
  auto rec_of = [&](const std::string& day) -> T_Day_Sales_Rec* {
    const int at = days.at(day);
    return at < first ? nullptr : &recs[at - first];
  };
  if (distrs != nullptr) {
    if (const int rc = read_period_invoices(session_id, days, *distrs, recs); rc != 0) return rc;
    return read_joins(session_id, from, to, condition, true, [&](const std::string& day, int count) {
      if (T_Day_Sales_Rec* rec = rec_of(day)) rec->New_Start_Count += count;
    });
  }
  if (const int rc = read_sales(session_id, from, to, condition, true,
                                [&](const std::string& day, const std::string& type, const T_Day_Sales_Block& b) {
                                  if (T_Day_Sales_Rec* rec = rec_of(day))
                                    if (T_Day_Sales_Block* block = block_of(*rec, type)) *block = b;
                                });
      rc != 0)
    return rc;
  if (const int rc = read_joins(session_id, from, to, condition, true,
                                [&](const std::string& day, int count) {
                                  if (T_Day_Sales_Rec* rec = rec_of(day)) rec->New_Start_Count += count;
                                });
      rc != 0)
    return rc;
  Qualified_By_Day qualified;
  if (const int rc = read_qualified(session_id, days, condition, qualified); rc != 0) return rc;
  for (int day = first; day < static_cast<int>(days.days.size()); ++day) {
    T_Day_Sales_Rec& rec = recs[day - first];
    rec.New_Recruit_Count = qualified.on_day(kQual_Recruit, day);
    rec.New_Active_Count = qualified.on_day(kQual_New_Active, day);
    rec.Active_Count = qualified.on_day(kQual_Active, day);
  }
  return 0;
}

// The date checked: 0, kErr_Invalid_Date for a text that is no date, or
// kErr_Date_Out_Of_Periods; `period` the "SA" period.
int check_day(const TO_Periods* periods, const std::string& date, int& period) {
  period = 0;
  O_Date parsed(periods != nullptr ? periods->Date_Type() : GREGORIAN);
  parsed.Set_Date_Buffer(date);
  if (parsed.Valid(date) != kLogicTrue || parsed.Date_Buffer() != date) return kErr_Invalid_Date;
  period = period_of(periods, date);
  return period == 0 ? kErr_Date_Out_Of_Periods : 0;
}

// The qualification of the day's period up to the day.
int day_qualified(const std::string& session_id, const std::string& date, const Sql_Lines& condition,
                  Period_Days& days, Qualified_By_Day& qualified) {
  const TO_Periods* periods = Get_Session_Periods(session_id, "SA");
  int period = 0;
  if (const int rc = check_day(periods, date, period); rc != 0) return rc;
  days = period_days(*periods, period, date, date);
  if (days.days.empty()) return kErr_Date_Out_Of_Periods;
  return read_qualified(session_id, days, condition, qualified);
}

Qual_Kind kind_of(const std::string& status) {
  const std::string letter = Trim_Text(status);
  if (letter == "N") return kQual_Recruit;
  if (letter == "I") return kQual_New_Active;
  return kQual_Active;
}

// One row of a summary table in its own transaction.
int save_stats(const std::string& session_id, const std::string& table, O_Flds& keys, const T_Day_Sales_Rec& rec,
               const std::string& replace) {
  O_Flds data;
  Stats_To_Flds(rec, data);
  int status = Start_Session_Trans(session_id);
  if (status == 0 && replace == kStats_Replace) status = Delete_Table_Recs(session_id, table, &keys, "");
  if (status == 0) status = Save_Table_Rec(session_id, "SA", table, &keys, data);
  // A refused read does not fail the transaction by itself: the delete
  // before it must not stay.
  if (status != 0 && Get_Session_Error_No(session_id) == 0) Set_Session_Error_No(session_id, status);
  const int ended = End_Session_Trans(session_id);
  return status != 0 ? status : ended;
}

// The days of a period saved with `Save_Day_Stats`, all in one transaction
// (one commit per period, not per day). When a day fails, that transaction
// rolls back and the days before it are saved again in one of their own, so
// that a failure keeps the days before it, as a transaction per day would;
// `failed` is the index of the day reported: the failing one, or the first
// when the days before it could not be kept. Inside a caller's transaction
// the caller's rollback decides what stays, and the failing day is reported.
int save_days(const std::string& session_id, const Period_Days& days, const std::vector<T_Day_Sales_Rec>& recs,
              const std::string& replace, std::size_t& failed) {
  const auto save_range = [&](std::size_t count, std::size_t& at) {
    at = 0;
    int status = Start_Session_Trans(session_id);
    for (; status == 0 && at < count; ++at) {
      status = Save_Day_Stats(session_id, days.days[days.first_asked + at], recs[at], replace);
      if (status != 0) break;
    }
    if (status != 0 && Get_Session_Error_No(session_id) == 0) Set_Session_Error_No(session_id, status);
    const int ended = End_Session_Trans(session_id);
    if (status == 0 && ended != 0) at = 0;  // a commit that failed kept none of them
    return status != 0 ? status : ended;
  };
  const bool nested = Session_In_Transaction(session_id) > 0;
  const int status = save_range(recs.size(), failed);
  if (status == 0 || nested || failed == 0) return status;
  std::size_t kept = 0;
  if (save_range(failed, kept) != 0) failed = 0;
  return status;
}

}  // namespace

int Day_Sales_By_Type(const std::string& session_id, const std::string& from_date, const std::string& to_date,
                      const Sql_Lines& condition, T_Day_Sales_Rec& rec) {
  T_Day_Sales_Rec read = rec;
  const int rc = read_sales(session_id, from_date, to_date, condition, false,
                            [&](const std::string&, const std::string& type, const T_Day_Sales_Block& b) {
                              if (T_Day_Sales_Block* block = block_of(read, type)) *block = b;
                            });
  if (rc == 0) rec = read;
  return rc;
}

int Day_Sales(const std::string& session_id, const std::string& date, const Sql_Lines& condition,
              T_Day_Sales_Rec& rec) {
  return Day_Sales_By_Type(session_id, date, date, condition, rec);
}

int Count_Joined_Distrs(const std::string& session_id, const std::string& from_date, const std::string& to_date,
                        const Sql_Lines& condition, int& count) {
  count = 0;
  return read_joins(session_id, from_date, to_date, condition, false,
                    [&](const std::string&, int n) { count = n; });
}

int Count_Qualified_Distrs(const std::string& session_id, const std::string& status, const std::string& date,
                           const Sql_Lines& condition, int& count) {
  count = 0;
  Period_Days days;
  Qualified_By_Day qualified;
  if (const int rc = day_qualified(session_id, date, condition, days, qualified); rc != 0) return rc;
  count = qualified.at[kind_of(status)].back();
  return 0;
}

int Count_Day_Qualified(const std::string& session_id, const std::string& status, const std::string& date,
                        const Sql_Lines& condition, int& count) {
  count = 0;
  Period_Days days;
  Qualified_By_Day qualified;
  if (const int rc = day_qualified(session_id, date, condition, days, qualified); rc != 0) return rc;
  count = qualified.on_day(kind_of(status), static_cast<int>(days.days.size()) - 1);
  return 0;
}

int Day_Distr_Counts(const std::string& session_id, const std::string& date, const Sql_Lines& condition,
                     T_Day_Sales_Rec& rec) {
  int joined = 0;
  if (const int rc = Count_Joined_Distrs(session_id, date, date, condition, joined); rc != 0) return rc;
  Period_Days days;
  Qualified_By_Day qualified;
  if (const int rc = day_qualified(session_id, date, condition, days, qualified); rc != 0) return rc;
  const int day = static_cast<int>(days.days.size()) - 1;
  rec.New_Start_Count = joined;
  rec.New_Recruit_Count = qualified.on_day(kQual_Recruit, day);
  rec.New_Active_Count = qualified.on_day(kQual_New_Active, day);
  rec.Active_Count = qualified.on_day(kQual_Active, day);
  return 0;
}

void Stats_To_Flds(const T_Day_Sales_Rec& rec, O_Flds& flds) {
  for (const auto& [type, block] : {std::pair{"CA", &rec.CA}, std::pair{"RC", &rec.RC}, std::pair{"CR", &rec.CR},
                                    std::pair{"RD", &rec.RD}}) {
    const std::string x = type;
    flds.Add_Num_Fld("NON_ST_" + x, Dec2Num(block->Non_Stock_Sales));
    flds.Add_Num_Fld(x, Dec2Num(block->Total_Sales));
    flds.Add_Num_Fld(x + "_BP", Dec2Num(block->BP));
    flds.Add_Num_Fld(x + "_BV", Dec2Num(block->BV));
    flds.Add_Num_Fld(x + "_COUNT", block->Inv_Count);
  }
  flds.Add_Num_Fld("NEW_START_COUNT", rec.New_Start_Count);
  flds.Add_Num_Fld("NEW_RECRUIT_COUNT", rec.New_Recruit_Count);
  flds.Add_Num_Fld("NEW_ACTIVE_COUNT", rec.New_Active_Count);
  flds.Add_Num_Fld("ACTIVE_COUNT", rec.Active_Count);
  flds.Add_Num_Fld("INACTIVE_COUNT", rec.Inactive_Count);
  flds.Add_Num_Fld("TERMINATED_COUNT", rec.Terminated_Count);
}

int Day_Sales_Rec_From_Flds(T_Day_Sales_Rec& rec, const O_Flds& flds) {
  T_Day_Sales_Rec read;
  int status = 0;
  auto dec = [&](const std::string& name, Decimal& out) {
    if (const int rc = Num2Dec(flds.Name_AsNum(name), out); rc != 0 && status == 0) status = rc;
  };
  auto count = [&](const std::string& name) { return static_cast<int>(std::llround(flds.Name_AsNum(name))); };
  for (const auto& [type, block] : {std::pair{"CA", &read.CA}, std::pair{"RC", &read.RC},
                                    std::pair{"CR", &read.CR}, std::pair{"RD", &read.RD}}) {
    const std::string x = type;
    dec("NON_ST_" + x, block->Non_Stock_Sales);
    dec(x, block->Total_Sales);
    dec(x + "_BP", block->BP);
    dec(x + "_BV", block->BV);
    block->Inv_Count = count(x + "_COUNT");
    if (const int rc = Dec_Sub(block->Total_Sales, block->Non_Stock_Sales, block->Stock_Sales);
        rc != 0 && status == 0)
      status = rc;
  }
  read.New_Start_Count = count("NEW_START_COUNT");
  read.New_Recruit_Count = count("NEW_RECRUIT_COUNT");
  read.New_Active_Count = count("NEW_ACTIVE_COUNT");
  read.Active_Count = count("ACTIVE_COUNT");
  read.Inactive_Count = count("INACTIVE_COUNT");
  read.Terminated_Count = count("TERMINATED_COUNT");
  if (status != 0) {
    Init_Day_Sales_Rec(rec);
    return status;
  }
  rec = read;
  return 0;
}

int Save_Day_Stats(const std::string& session_id, const std::string& date, const T_Day_Sales_Rec& rec,
                   const std::string& replace) {
  O_Flds keys;
  keys.Add_Date_Fld("DAY_DATE", date);
  return save_stats(session_id, kDay_Table, keys, rec, replace);
}

int Calc_Days_Stats(const std::string& session_id, const std::string& from_date, const std::string& to_date,
                    const Sql_Lines& condition, const std::string& replace, std::string* failed_day) {
  if (failed_day != nullptr) failed_day->clear();
  const TO_Periods* periods = Get_Session_Periods(session_id, "SA");
  int first_period = 0, last_period = 0;
  if (const int rc = check_day(periods, from_date, first_period); rc == kErr_Invalid_Date) return rc;
  if (const int rc = check_day(periods, to_date, last_period); rc == kErr_Invalid_Date) return rc;
  if (to_date < from_date) return kErr_Invalid_Date;
  if (first_period == 0 || last_period == 0) return kErr_Date_Out_Of_Periods;
  if (!Sql_Parens_Balanced(Join_List_Text(condition.lines, "\n"))) return kErr_Sql_Exec;
  if (const int rc = Load_Session_Branch_Data(session_id); rc != 0) return rc;

  Distr_List distrs;
  const bool one_pass = Trim_Text(Join_List_Text(condition.lines, "\n")).empty();
  if (one_pass)
    if (const int rc = read_distrs(session_id, distrs); rc != 0) {
      if (failed_day != nullptr) *failed_day = from_date;
      return rc;
    }
  std::string from = from_date;
  for (int period = first_period; period <= last_period; ++period) {
    const std::string end = std::min(to_date, periods->End_Date_Of_Period(period));
    const Period_Days days = period_days(*periods, period, from, end);
    if (days.days.empty() || days.days.back() != end) return kErr_Date_Out_Of_Periods;
    std::vector<T_Day_Sales_Rec> recs;
    if (const int rc = compute_period(session_id, days, condition, one_pass ? &distrs : nullptr, recs); rc != 0) {
      if (failed_day != nullptr) *failed_day = from;
      return rc;
    }
    std::size_t failed = 0;
    if (const int rc = save_days(session_id, days, recs, replace, failed); rc != 0) {
      if (failed_day != nullptr) *failed_day = days.days[days.first_asked + failed];
      return rc;
    }
    if (period < last_period) from = periods->Start_Date_Of_Period(period + 1);
  }
  return 0;
}

int Calc_Day_Stats(const std::string& session_id, const std::string& date, const Sql_Lines& condition,
                   const std::string& replace) {
  return Calc_Days_Stats(session_id, date, date, condition, replace);
}

int Period_Status_Counts(const std::string& session_id, const std::string& period_no, T_Day_Sales_Rec& rec) {
  TStringList lines = {"Select A.DISTR_STATUS,Count(A.DISTR_ID) As DISTR_COUNT ",
                       "From &DS_MONTH_CALC_DISTR_TBL A ", "Where PERIOD_NO = :DSS_PERIOD",
                       "GROUP BY A.DISTR_STATUS", "ORDER BY A.DISTR_STATUS"};
  Sql_Params params;
  add_text_param(params, "DSS_PERIOD", Period_No_Text(period_no));
  O_Query query;
  prepare(query, std::move(lines), std::move(params));
  if (const int rc = query.Open_Query(session_id); rc != 0) return rc;
  int inactive = rec.Inactive_Count, terminated = rec.Terminated_Count;
  for (; !query.Eof(); query.Next()) {
    const std::string status = Trim_Text(query.Stored_Text("DISTR_STATUS"));
    const int count = static_cast<int>(query.AsNum("DISTR_COUNT"));
    if (status.empty()) continue;
    if (status[0] == 'I') inactive = count;
    else if (status[0] == 'T') terminated = count;
  }
  if (const int rc = query.Read_Status(); rc != 0) return rc;
  rec.Inactive_Count = inactive;
  rec.Terminated_Count = terminated;
  return 0;
}

int Period_Sales_From_Days(const std::string& session_id, const std::string& period_no, T_Day_Sales_Rec& rec) {
  const TO_Periods* periods = Get_Session_Periods(session_id, "SA");
  const int period = static_cast<int>(std::llround(Text2Num(period_no)));
  if (periods == nullptr || periods->Initialized() != kLogicTrue || period < 1) return kErr_Date_Out_Of_Periods;
  TStringList lines = {"Select "};
  bool first = true;
  for (const char* type : {"CA", "RC", "CR", "RD"}) {
    const std::string x = type;
    for (const std::string& name : {x, "NON_ST_" + x, x + "_COUNT", x + "_BP", x + "_BV"}) {
      lines.push_back(std::string(first ? "  " : " ,") + "Sum(" + name + ") As " + name);
      first = false;
    }
  }
  for (const char* count : {"NEW_START_COUNT", "NEW_RECRUIT_COUNT", "NEW_ACTIVE_COUNT", "ACTIVE_COUNT"})
    lines.push_back(std::string(" ,Sum(") + count + ") As " + count);
  lines.push_back("From &DS_DAILY_SUMMARY_TBL ");
  lines.push_back("Where DAY_DATE >= :DSS_FROM");
  lines.push_back("And DAY_DATE <= :DSS_TO");
  Sql_Params params;
  add_text_param(params, "DSS_FROM", periods->Start_Date_Of_Period(period));
  add_text_param(params, "DSS_TO", periods->End_Date_Of_Period(period));
  O_Query query;
  prepare(query, std::move(lines), std::move(params));
  if (const int rc = query.Open_Query(session_id); rc != 0) return rc;
  if (query.Eof()) return query.Read_Status();
  T_Day_Sales_Rec read = rec;
  for (const auto& [type, block] : {std::pair{"CA", &read.CA}, std::pair{"RC", &read.RC},
                                    std::pair{"CR", &read.CR}, std::pair{"RD", &read.RD}}) {
    const std::string x = type;
    for (const auto& [name, out] : {std::pair{x, &block->Total_Sales}, std::pair{"NON_ST_" + x, &block->Non_Stock_Sales},
                                    std::pair{x + "_BP", &block->BP}, std::pair{x + "_BV", &block->BV}})
      if (const int rc = dec_of(query, name, *out); rc != 0) return rc;
    block->Inv_Count = static_cast<int>(std::llround(query.AsNum(x + "_COUNT")));
  }
  read.New_Start_Count = static_cast<int>(std::llround(query.AsNum("NEW_START_COUNT")));
  read.New_Recruit_Count = static_cast<int>(std::llround(query.AsNum("NEW_RECRUIT_COUNT")));
  read.New_Active_Count = static_cast<int>(std::llround(query.AsNum("NEW_ACTIVE_COUNT")));
  read.Active_Count = static_cast<int>(std::llround(query.AsNum("ACTIVE_COUNT")));
  rec = read;
  return 0;
}

int Save_Period_Stats(const std::string& session_id, const std::string& period_no, const T_Day_Sales_Rec& rec,
                      const std::string& replace) {
  O_Flds keys;
  keys.Add_Text_Fld("PERIOD_NO", Period_No_Text(period_no));
  return save_stats(session_id, kPeriod_Table, keys, rec, replace);
}

int Calc_Period_Stats(const std::string& session_id, const std::string& period_no, const Sql_Lines& /*condition*/,
                      const std::string& replace) {
  T_Day_Sales_Rec rec;
  Init_Day_Sales_Rec(rec);
  if (const int rc = Period_Status_Counts(session_id, period_no, rec); rc != 0) return rc;
  if (const int rc = Period_Sales_From_Days(session_id, period_no, rec); rc != 0) return rc;
  return Save_Period_Stats(session_id, period_no, rec, replace);
}

}  // namespace vdo
