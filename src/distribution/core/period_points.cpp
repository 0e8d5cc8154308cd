// Period points and the net BP/BV (see period_points.h).
#include "distribution/core/period_points.h"

#include <cmath>
#include <utility>

#include "core/lines.h"
#include "core/number.h"
#include "core/sql_lexer.h"
#include "core/status.h"
#include "core/text.h"
#include "data/query.h"
#include "session/periods.h"

namespace vdo {
namespace {

// A query of the lines with the bound values.
void prepare(O_Query& query, TStringList lines, Sql_Params params) {
  query.SQL() = std::move(lines);
  query.Params().Set_All(std::move(params));
}

// Every value goes in as text, period numbers and dates included, which suits the comparison of
// PERIOD_NO as text.
void add_text_param(Sql_Params& params, const std::string& name, const std::string& value) {
  params.push_back(Sql_Param{name, value, IS_TEXT, false});
}

// The optional period and distributor lines shared by the delete and the
// rebuild, with their values.
void add_period_distr_lines(const std::string& distr_id, const std::string& period_no, TStringList& lines,
                            Sql_Params& params) {
  // The given number is brought to its stored form before it is bound; a bare "7" would match no
  // row stored as "007".
  const std::string period = Period_No_Text(period_no);
  if (!period.empty()) {
    lines.push_back("    And PERIOD_NO = :NBP_PERIOD_NO");
    add_text_param(params, "NBP_PERIOD_NO", period);
  }
  // Only an empty text drops this line. The distributor is not trimmed here, so a text of blanks
  // still restricts the statement.
  if (!distr_id.empty()) {
    lines.push_back("    And DISTR_ID = :NBP_DISTR_ID");
    add_text_param(params, "NBP_DISTR_ID", distr_id);
  }
}

// The condition as one line between parentheses (after "And"), its values
// added to `params`; nothing for a condition without text. The closing
// parenthesis stands on a line of its own, so a comment ending the
// condition cannot hide it. False for a condition whose parentheses do not
// balance (it would close ours and widen the statement).
bool add_condition(const Sql_Lines& condition, TStringList& lines, Sql_Params& params) {
  const std::string text = Trim_Text(Join_List_Text(condition.lines, "\n"));
  if (text.empty()) return true;
  if (!Sql_Parens_Balanced(text)) return false;
  lines.push_back("And  (" + text + "\n)");
  params.insert(params.end(), condition.params.begin(), condition.params.end());
  return true;
}

// The condition of the distributor's own invoices, after the caller's.
Sql_Lines distr_condition(const std::string& distr_id, const Sql_Lines& caller) {
  Sql_Lines condition;
  const std::string text = Trim_Text(Join_List_Text(caller.lines, "\n"));
  if (!text.empty()) {
    // The caller's text gets parentheses of its own because AND binds tighter than OR: in "X OR Y
    // AND A.DISTR_ID = ..." the distributor test would apply to Y alone, and rows of other
    // distributors meeting X would be counted.
    condition.lines.push_back("(" + text + "\n) AND ");
    condition.params = caller.params;
  }
  condition.lines.push_back("A.DISTR_ID = :NBP_DISTR_ID");
  add_text_param(condition.params, "NBP_DISTR_ID", distr_id);
  return condition;
}

}  // namespace

std::string Period_No_Text(const std::string& period_no) {
  std::string text = Trim_Text(period_no);
  // Anything with a character other than a digit, such as "7A" or "-1", leaves here trimmed but
  // not padded.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return text;
  // Leading zeros are cut first and the padding is added afterwards: "0007" becomes "7" and then
  // "007". A text of zeros only has no first other digit, so it becomes empty and is padded to
  // "000", which keeps it apart from the empty text that means every period.
  const std::size_t first = text.find_first_not_of('0');
  text = first == std::string::npos ? std::string() : text.substr(first);
  if (text.size() < 3) text.insert(0, 3 - text.size(), '0');
  return text;
}

int Delete_Distr_Period_Rows(const std::string& session_id, const std::string& distr_id,
                             const std::string& period_no) {
  // The comparison of DISTR_ID with itself gives the statement a Where for the optional lines,
  // which begin with "And", to follow. It holds for each row whose DISTR_ID is not null, and the
  // rebuild inserts no other kind.
  TStringList lines = {"Delete From &DS_DISTR_PERIOD_TBL ", " Where DISTR_ID = DISTR_ID"};
  Sql_Params params;
  add_period_distr_lines(distr_id, period_no, lines, params);
  O_Query query;
  prepare(query, std::move(lines), std::move(params));
  return query.Exec_Query(session_id);
}

int Rebuild_Distr_Period_BP(const std::string& session_id, const std::string& distr_id,
                            const std::string& period_no) {
  // The old rows have to go first, or the insert would add a second row for the same distributor
  // and period. The two are separate statements, so when the insert fails the rows stay deleted
  // unless the caller holds a transaction and rolls it back.
  if (const int rc = Delete_Distr_Period_Rows(session_id, distr_id, period_no); rc != 0) return rc;
  // The sign comes from the invoice's own VOU_SIGN and not from its type: 100 points with sign 1
  // and 30 with sign -1 give a row of 70. The type list only selects which invoices count.
  TStringList lines = {"Insert &DS_DISTR_PERIOD_TBL (DISTR_ID,PERIOD_NO,BP,BV)",
                       "   ( Select DISTR_ID,PERIOD_NO,SUM( TOTAL_BP * VOU_SIGN ),SUM( TOTAL_BV*VOU_SIGN )",
                       "     From &AR_INV_TBL",
                       "     Where FLAG_TYPE in (\"CA\",\"CR\"",
                       "     ,\"RC\",\"RD\")",
                       "     And NOT DISTR_ID is NULL",
                       "     AND (VOID < \"1\" or VOID is NULL)"};
  Sql_Params params;
  // The optional lines extend the Where, so they must be added before the Group By line that
  // closes the inner select.
  add_period_distr_lines(distr_id, period_no, lines, params);
  lines.push_back("     GROUP BY DISTR_ID,PERIOD_NO )");
  O_Query query;
  prepare(query, std::move(lines), std::move(params));
  return query.Exec_Query(session_id);
}

int Calc_Net_BP_BV(const std::string& session_id, const std::string& icode_prefix, const std::string& from_date,
                   const std::string& to_date, const Sql_Lines& condition, T_Net_BP_BV& net) {
  net = T_Net_BP_BV{};
  // Each invoice is discounted inside the sum, so 200 points at a DISC_RATIO of 10 add 180. The
  // inner join leaves out invoices whose distributor has no row in DS_DISTR_TBL, even when no
  // prefix is given.
  TStringList lines = {
      "Select A.FLAG_TYPE,Sum(A.TOTAL_BP*((100-A.DISC_RATIO)/100)) As TOTAL_BP,"
      "Sum(A.TOTAL_BV*((100-A.DISC_RATIO)/100)) As TOTAL_BV",
      "From &AR_INV_TBL A", ",&DS_DISTR_TBL B", "Where A.DISTR_ID = B.DISTR_ID",
      "AND (A.VOID < \"1\" or A.VOID is NULL)"};
  Sql_Params params;
  if (!Is_Empty_Text(icode_prefix)) {
    bool escaped = false;
    add_text_param(params, "NBP_ICODE", Like_Prefix_Pattern(icode_prefix, &escaped));
    // The ESCAPE clause is added only when the pattern reports an escaped character, and it has to
    // stay on the same line as the Like it belongs to.
    lines.push_back(std::string("And B.ICODE Like :NBP_ICODE") + (escaped ? " ESCAPE \"!\"" : ""));
  }
  // Both bounds are inclusive, and a bound left empty leaves that end of the range open.
  if (!Is_Empty_Text(from_date)) {
    lines.push_back("And  A.DOC_DATE >= :NBP_FROM_DATE");
    add_text_param(params, "NBP_FROM_DATE", from_date);
  }
  if (!Is_Empty_Text(to_date)) {
    lines.push_back("And  A.DOC_DATE <= :NBP_TO_DATE");
    add_text_param(params, "NBP_TO_DATE", to_date);
  }
  // A refused condition returns before the query is opened, with the net still at zero.
  if (!add_condition(condition, lines, params)) return kErr_Sql_Exec;
  lines.push_back("Group By A.FLAG_TYPE");

  O_Query query;
  prepare(query, std::move(lines), std::move(params));
  if (const int rc = query.Open_Query(session_id); rc != 0) return rc;
  // The rows are summed aside and copied to the caller only after the loop.
  T_Net_BP_BV sums;
  for (; !query.Eof(); query.Next()) {
    const std::string type = Trim_Text(query.Stored_Text("FLAG_TYPE"));
    // The select does not filter on the type, so other document types arrive here too and keep the
    // sign 0. With CA 500, RC 120 and 900 of some other type the result is 380.
    long double sign = 0;
    if (type == "CA" || type == "CR") sign = 1;
    else if (type == "RC" || type == "RD") sign = -1;
    sums.BP += sign * query.AsNum("TOTAL_BP");
    sums.BV += sign * query.AsNum("TOTAL_BV");
  }
  net = sums;
  return 0;
}

int Net_BP_BV_Of_Period(const std::string& session_id, const std::string& icode_prefix,
                        const std::string& period_no, const Sql_Lines& condition, T_Net_BP_BV& net) {
  net = T_Net_BP_BV{};
  const TO_Periods* periods = Get_Session_Periods(session_id, "SA");
  const int period = Text2Int(Period_No_Text(period_no));
  // The periods must be set up and the number at least 1 before the date lookups below are made.
  // The result is 0 in this case, so a caller cannot tell it from a period without invoices by the
  // status.
  if (periods->Initialized() != kLogicTrue || period < 1) return 0;
  return Calc_Net_BP_BV(session_id, icode_prefix, periods->Start_Date_Of_Period(period),
                        periods->End_Date_Of_Period(period), condition, net);
}

int Distr_Net_BP_BV_Of_Period(const std::string& session_id, const std::string& distr_id,
                              const std::string& period_no, T_Net_BP_BV& net) {
  // The prefix stays empty because the distributor is picked by DISTR_ID; a prefix would bring in
  // a whole downline.
  return Net_BP_BV_Of_Period(session_id, "", period_no, distr_condition(distr_id, Sql_Lines{}), net);
}

int Distr_Net_BP_BV(const std::string& session_id, const std::string& distr_id, const std::string& from_date,
                    const std::string& to_date, const Sql_Lines& condition, T_Net_BP_BV& net) {
  // The caller's condition is checked alone: once between our parentheses
  // an unbalanced one would pass the check.
  if (!Sql_Parens_Balanced(Join_List_Text(condition.lines, "\n"))) {
    // `Calc_Net_BP_BV`, which otherwise zeroes the net, is not reached on this path, so it is done
    // here.
    net = T_Net_BP_BV{};
    return kErr_Sql_Exec;
  }
  return Calc_Net_BP_BV(session_id, "", from_date, to_date, distr_condition(distr_id, condition), net);
}

int Get_Distr_Net_BP(const std::string& session_id, const std::string& distr_id, const std::string& from_date,
                     const std::string& to_date, const Sql_Lines& condition) {
  T_Net_BP_BV net;
  // The status is dropped: a failed read leaves the net at zero and the caller gets 0.
  // `Get_Distr_Net_BP_Value` is the one to use where a failure must be told from a true zero.
  Distr_Net_BP_BV(session_id, distr_id, from_date, to_date, condition, net);
  return static_cast<int>(std::trunc(Round_Num(net.BP, 6)));
}

int Get_Distr_Net_BP_Value(const std::string& session_id, const std::string& distr_id, const std::string& from_date,
                           const std::string& to_date, const Sql_Lines& condition, Decimal& bp) {
  bp = Decimal();
  T_Net_BP_BV net;
  if (const int rc = Distr_Net_BP_BV(session_id, distr_id, from_date, to_date, condition, net); rc != 0) return rc;
  // The conversion writes to a local first, so a figure out of range leaves the zero set above in
  // `bp`.
  Decimal value;
  if (const int rc = Num2Dec(Round_Num(net.BP, Decimal::kScale), value); rc != 0) return rc;
  bp = value;
  return 0;
}

}  // namespace vdo
