// A distributor's bonus figures over a range of months (see ship_bonus.h).
#include "distribution/shipments/ship_bonus.h"

#include "core/decimal.h"
#include "core/field_list.h"
#include "core/status.h"
#include "core/text.h"
#include "distribution/shipments/bound_lists.h"

namespace vdo {
namespace {

// Adds the column's value of the current row to `sum`; kErr_Invalid_Data
// for a value that is not a number (a null counts 0).
int add_column(const O_Query& query, const char* column, Decimal& sum) {
  // Blank text leaves before the parse, so an empty amount is not taken for an invalid one.
  const std::string text = Trim_Text(query.AsText(column));
  if (text.empty()) return 0;
  Decimal value, out;
  // The result goes to `out` first, so `sum` keeps its value when the text is not a number or the
  // addition fails; both cases give the same error.
  if (Text2Dec(text, value) != 0 || Dec_Add(sum, value, out) != 0) return kErr_Invalid_Data;
  sum = out;
  return 0;
}

}  // namespace

int Get_Month_Bonus_Summary(const std::string& session_id, const std::string& distr_id,
                            const std::string& bonus_type, const std::string& from_date, const std::string& to_date,
                            O_Flds& flds) {
  // One set of values serves both statements, because both end with the `range` lines below. A
  // name added to one statement only would need a set of its own.
  const Bound_Values bind = {{"DISTR_ID", distr_id},
                             {"BONUS_TYPE", Is_Empty_Text(bonus_type) ? std::string("1") : Trim_Text(bonus_type)},
                             {"FROM_DATE", from_date},
                             {"TO_DATE", to_date}};
  // Both tables are given the alias A so that these lines fit either of them; each must have
  // DISTR_ID, BONUS_TYPE and PERIOD_DATE.
  const TStringList range = {"Where A.DISTR_ID = :DISTR_ID And A.BONUS_TYPE = :BONUS_TYPE",
                             "And A.PERIOD_DATE >= :FROM_DATE And A.PERIOD_DATE <= :TO_DATE"};
  // The two tables are read separately, not joined: with 3 bonus rows and 2 payments a join on the
  // distributor would count each payment three times.
  Decimal trans, bonus, tax_ret, paid;
  {
    O_Query query;
    TStringList lines = {"Select A.TRANS_AMOUNT, A.BONUS_AMOUNT, A.TAX_RET_AMOUNT",
                         "From &DS_MONTH_DISTR_NET_BONUS_TBL A"};
    lines.insert(lines.end(), range.begin(), range.end());
    if (const int rc = Open_Bound_Lines(query, session_id, lines, bind); rc != 0) return rc;
    for (; !query.Eof(); query.Next()) {
      int rc = add_column(query, "TRANS_AMOUNT", trans);
      if (rc == 0) rc = add_column(query, "BONUS_AMOUNT", bonus);
      if (rc == 0) rc = add_column(query, "TAX_RET_AMOUNT", tax_ret);
      if (rc != 0) return rc;
    }
  }
  {
    O_Query query;
    TStringList lines = {"Select A.PAID_AMOUNT", "From &DS_PAY_FOR_DISTR_TBL A"};
    lines.insert(lines.end(), range.begin(), range.end());
    if (const int rc = Open_Bound_Lines(query, session_id, lines, bind); rc != 0) return rc;
    for (; !query.Eof(); query.Next())
      if (const int rc = add_column(query, "PAID_AMOUNT", paid); rc != 0) return rc;
  }
  // Reached only when both reads and all additions succeeded, so `flds` never gets part of the
  // figures. The TRANS_AMOUNT sum is stored under two names.
  flds.Add_Num_Fld("Month_net_Bonus", Dec2Num(trans));
  flds.Add_Num_Fld("Month_TRANS_AMOUNT", Dec2Num(trans));
  flds.Add_Num_Fld("Month_BONUS_AMOUNT", Dec2Num(bonus));
  flds.Add_Num_Fld("TAX_RET_AMOUNT", Dec2Num(tax_ret));
  flds.Add_Num_Fld("Paid_Month_net_Bonus", Dec2Num(paid));
  return 0;
}

}  // namespace vdo
