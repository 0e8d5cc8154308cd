// The open shift, deductions and paid-bonus totals (see shift_totals.h).
#include "distribution/core/shift_totals.h"

#include <algorithm>
#include <memory>
#include <set>
#include <utility>

#include "core/date_text.h"
#include "core/field.h"
#include "core/lines.h"
#include "core/status.h"
#include "core/sql_lexer.h"
#include "core/text.h"
#include "data/query.h"
#include "data/record_reads.h"
#include "distribution/core/ds_globals.h"
#include "distribution/core/period_points.h"

namespace vdo {
namespace {

using Bind = std::vector<std::pair<std::string, std::string>>;

// Opens the lines with the bound texts and the extra values; the query's
// status.
int open_bound(O_Query& query, const std::string& session_id, TStringList lines, const Bind& bind,
               Sql_Params extra = {}) {
  query.SQL() = std::move(lines);
  // The extra values go in first and the named texts after them, so a name the calling function
  // binds itself is set last.
  query.Params().Set_All(std::move(extra));
  for (const auto& [name, value] : bind) query.Params().Set_Text(name, value);
  return query.Open_Query(session_id);
}

}  // namespace

// The user is not part of the search: any shift with status "1" qualifies. When several are open,
// the first row is taken, which is the one with the latest open date and, on equal dates, the
// highest SHIFT_ID. Both outputs keep their values unless 0 is returned.
int Get_Open_Shift(const std::string& session_id, const std::string& /*user_id*/, std::string& shift_id,
                   std::string& open_date) {
  O_Query query;
  const int rc = open_bound(query, session_id,
                            {"Select A.SHIFT_ID ,A.LAST_OPEN_DATE", "From &DS_SHIFT_TBL A",
                             " where A.SHIFT_STATUS = \"1\"", "Order By A.LAST_OPEN_DATE Desc ,A.SHIFT_ID Desc"},
                            {});
  if (rc != 0) return rc;
  if (query.Eof()) return kDS_No_Open_Shift;
  shift_id = query.Stored_Text("SHIFT_ID");
  open_date = query.AsDate("LAST_OPEN_DATE");
  return 0;
}

int Read_Distr_Deductions(const std::string& session_id, const std::string& distr_id, const std::string& from_date,
                          const std::string& to_date, const Sql_Lines& condition, Decimal& total) {
  // Cleared before anything can fail, so the caller finds 0 in the total after an error as well
  // and must look at the status to tell the two apart.
  total = Decimal();
  TStringList lines = {" Select SUM(A.NET_VAL) As TOTAL_DEDUCT", " From &DS_DISTR_BONUS_DEDUCT_TBL A",
                       " Where A.DISTR_ID = :DISTR_ID", " And (A.FROM_DATE BETWEEN  :FROM_DATE and :TO_DATE)"};
  const std::string text = Trim_Text(Join_List_Text(condition.lines, "\n"));
  if (!text.empty()) {
    // The condition is put inside brackets so that an "Or" in it cannot reach past the DISTR_ID
    // and date limits. A text with unbalanced brackets would break that enclosure, so it is
    // refused before the query is built.
    if (!Sql_Parens_Balanced(text)) return kErr_Invalid_Data;
    // The line break before the closing bracket matters: if the condition's last line ends in a
    // "--" comment, the bracket would otherwise become part of that comment.
    lines.push_back(" And (" + text + "\n)");
  }
  O_Query query;
  if (const int rc = open_bound(query, session_id, std::move(lines),
                                {{"DISTR_ID", distr_id}, {"FROM_DATE", from_date}, {"TO_DATE", to_date}},
                                text.empty() ? Sql_Params{} : condition.params);
      rc != 0)
    return rc;
  if (query.Eof()) return 0;
  const std::string sum = Trim_Text(query.AsText("TOTAL_DEDUCT"));
  // A SUM over no rows still returns one row, holding null. Its empty text means no deductions:
  // the total stays 0 and the status is 0.
  if (sum.empty()) return 0;
  Decimal read;
  // The engine adds in binary floating point: its noise goes at six decimals.
  if (Text2Dec(sum, read) != 0 && Num2Dec(query.AsNum("TOTAL_DEDUCT"), read) != 0) return kErr_Invalid_Data;
  total = Dec_Round(read, 6);
  return 0;
}

// A failed read also answers 0 here, the same as no deductions. Code that stores the amount or
// must notice errors needs Read_Distr_Deductions, as Update_Distr_Period_Deductions does.
long double Get_Distr_Deductions(const std::string& session_id, const std::string& distr_id,
                                 const std::string& from_date, const std::string& to_date,
                                 const Sql_Lines& condition) {
  Decimal total;
  if (Read_Distr_Deductions(session_id, distr_id, from_date, to_date, condition, total) != 0) return 0;
  return Dec2Num(total);
}

// Setting DEDUCTIONS to itself changes no amount but makes the database take write locks on the
// rows. No transaction is opened here, so the locks last beyond each statement only if the caller
// has one open.
int Lock_Distr_Month_Rows(const std::string& session_id,
                          const std::vector<std::pair<std::string, std::string>>& distr_periods) {
  constexpr std::size_t kKeys_Per_Lock = 100;
  // The set drops repeated pairs and sorts the rest, so callers with overlapping lists go through
  // their batches in ascending key order, which lowers the chance of two sessions waiting for each
  // other.
  std::set<std::pair<std::string, std::string>> keys;
  for (const auto& [distr, period] : distr_periods)
    if (!Trim_Text(distr).empty()) keys.emplace(Trim_Text(distr), Period_No_Text(period));
  const std::vector<std::pair<std::string, std::string>> ordered(keys.begin(), keys.end());
  // Each statement takes at most 100 pairs, or 200 parameters: 250 pairs make three updates, of
  // 100, 100 and 50. With no pairs left, nothing is executed and the result is 0.
  for (std::size_t from = 0; from < ordered.size(); from += kKeys_Per_Lock) {
    const std::size_t to = std::min(ordered.size(), from + kKeys_Per_Lock);
    O_Query query;
    query.SQL() = {"Update &DS_MONTH_CALC_DISTR_TBL Set DEDUCTIONS = DEDUCTIONS", " Where"};
    for (std::size_t i = from; i < to; ++i) {
      // Parameter numbers restart at 0 in each batch, since each batch has its own query; pair 100
      // is bound as D0 and P0 of the second one.
      const std::string n = std::to_string(i - from);
      query.SQL().push_back(std::string(i == from ? "  " : "  Or ") + "(DISTR_ID = :D" + n + " And PERIOD_NO = :P" +
                            n + ")");
      query.Params().Set_Text("D" + n, ordered[i].first);
      query.Params().Set_Text("P" + n, ordered[i].second);
    }
    if (const int rc = query.Exec_Query(session_id); rc != 0) return rc;
  }
  return 0;
}

int Update_Distr_Period_Deductions(const std::string& session_id, const std::string& distr_id,
                                   const std::string& period_no, const std::string& from_date,
                                   const std::string& to_date) {
  Decimal total;
  // The status is checked before anything is written, so a failed read leaves the stored
  // deductions alone instead of overwriting them with 0.
  if (const int rc = Read_Distr_Deductions(session_id, distr_id, from_date, to_date, {}, total); rc != 0) return rc;
  O_Flds keys;
  keys.Add_Text_Fld("DISTR_ID", distr_id);
  // The period goes through the same Period_No_Text as in Lock_Distr_Month_Rows, so both address
  // the month row by the same form of the number.
  keys.Add_Text_Fld("PERIOD_NO", Period_No_Text(period_no));
  const std::unique_ptr<O_Fld> deductions = O_Fld::Create_Num("DEDUCTIONS", Dec2Num(total));
  return Update_Fld_Op(session_id, usReplace, "DS_MONTH_CALC_DISTR_TBL", &keys, *deductions);
}

long double Get_Distr_Paid_Bonus(const std::string& session_id, const std::string& distr_id,
                                 const std::string& bonus_type, const std::string& from_period_date,
                                 const std::string& to_period_date, O_Flds* flds) {
  // There is no GROUP BY, so all matching payments fold into one row. Each MAX is taken on its own
  // column, so the names, the ID_CARD and the document date may come from different payments.
  TStringList lines = {" Select SUM(A.PAID_AMOUNT) As TOTAL_PAID",
                       " ,MAX(A.DS_PAY_FOR_DISTR) As DS_PAY_FOR_DISTR",
                       " ,MAX(A.SL_LOC_ID) As SL_LOC_ID",
                       " ,MAX(A.DOC_DATE) As DOC_DATE",
                       " ,MAX(A.ANAME) As ANAME",
                       " ,MAX(A.LNAME) As LNAME",
                       " ,MAX(A.ID_CARD) As ID_CARD",
                       " From &DS_PAY_FOR_DISTR_TBL A",
                       " Where A.DISTR_ID = :DISTR_ID"};
  Bind bind = {{"DISTR_ID", distr_id}, {"FROM_DATE", from_period_date}, {"TO_DATE", to_period_date}};
  // A blank bonus type leaves the condition out and totals the payments of all types. The
  // parameter is bound only together with its line.
  if (!Is_Empty_Text(bonus_type)) {
    lines.push_back(" and A.BONUS_TYPE= :BONUS_TYPE");
    bind.emplace_back("BONUS_TYPE", bonus_type);
  }
  lines.push_back(" And A.PERIOD_DATE >= :FROM_DATE");
  lines.push_back(" And A.PERIOD_DATE <= :TO_DATE");
  O_Query query;
  if (open_bound(query, session_id, std::move(lines), bind) != 0 || query.Eof()) return 0;
  // The caller's list receives every selected column, TOTAL_PAID included. It is left untouched
  // when the query fails.
  if (flds != nullptr) flds->Add_Flds(*query.Get_Current_Flds());
  return query.AsNum("TOTAL_PAID");
}

T_Paid_Bonus_Totals Get_Distr_Net_Bonus_Totals(const std::string& session_id, const std::string& distr_id,
                                               const std::string& bonus_type, const std::string& from_date,
                                               const std::string& to_date) {
  T_Paid_Bonus_Totals totals;
  // Read once and used twice: the tax column is selected only when the switch is on, so its result
  // may be read only under the same condition. With the switch off, TOTAL_TAX_RET_AMOUNT keeps its
  // initial value.
  const bool tax_returns = DS_Globals().Tax_Return_Switch == kLogicTrue;
  TStringList lines = {" Select SUM(A.TRANS_AMOUNT) As TOTAL_TRANS_AMOUNT",
                       "        ,SUM(A.BONUS_AMOUNT) As TOTAL_BONUS_AMOUNT"};
  if (tax_returns) lines.push_back(" ,SUM(A.TAX_RET_AMOUNT) As TOTAL_TAX_RET_AMOUNT");
  lines.push_back(" From &DS_MONTH_DISTR_NET_BONUS_TBL A");
  lines.push_back(" Where A.PERIOD_DATE >= :FROM_DATE");
  lines.push_back(" and A.PERIOD_DATE <= :TO_DATE");
  lines.push_back(" and A.DISTR_ID= :DISTR_ID");
  Bind bind = {{"FROM_DATE", from_date}, {"TO_DATE", to_date}, {"DISTR_ID", distr_id}};
  if (!Is_Empty_Text(bonus_type)) {
    lines.push_back(" and A.BONUS_TYPE = :BONUS_TYPE");
    bind.emplace_back("BONUS_TYPE", bonus_type);
  }
  O_Query query;
  // A failed query returns the totals as initialised, with no status, so the caller cannot tell an
  // error from a period without bonuses.
  if (open_bound(query, session_id, std::move(lines), bind) != 0 || query.Eof()) return totals;
  totals.TOTAL_TRANS_AMOUNT = query.AsNum("TOTAL_TRANS_AMOUNT");
  totals.TOTAL_BONUS_AMOUNT = query.AsNum("TOTAL_BONUS_AMOUNT");
  if (tax_returns) totals.TOTAL_TAX_RET_AMOUNT = query.AsNum("TOTAL_TAX_RET_AMOUNT");
  return totals;
}

std::string Bonus_Month_Text(const std::string& date) { return Date2Year_Month(date); }

}  // namespace vdo
