// What the bonus views read (see bonus_views.h).
#include "distribution/network/bonus_views.h"

#include "core/date_text.h"
#include "core/status.h"
#include "core/text.h"
#include "distribution/network/pay_reads.h"
#include "distribution/network/pay_rules.h"
#include "distribution/network/row_stream.h"

namespace vdo {

int Read_Last_Net_Bonus_Row(const std::string& session_id, const std::string& distr_id, const std::string& month,
                            T_Net_Bonus_Row& row) {
  // Cleared before anything can fail, so the caller never sees values of an earlier read beside an
  // error status.
  row = {};
  TStringList lines = {"Select A.DISTR_ID, A.PERIOD_DATE, A.BONUS_TYPE, A.EXP_DATE, A.TRANS_STATUS, A.ANAME, A.LNAME,",
                       " A.TRANS_AMOUNT, A.BONUS_AMOUNT, A.S_SERIAL From &DS_MONTH_DISTR_NET_BONUS_TBL A",
                       " Where A.DISTR_ID = :DISTR_ID"};
  std::vector<std::pair<std::string, std::string>> bind = {{"DISTR_ID", distr_id}};
  // A month of blanks counts as empty and leaves the date condition off.
  if (!Trim_Text(month).empty()) {
    if (int rc = Check_Pay_Date(month); rc != 0) return rc;
    lines.push_back(" And A.PERIOD_DATE = :PERIOD_DATE");
    // Any day of the month will do: the 17th is looked up as the 1st, since the condition is an
    // equality on PERIOD_DATE.
    bind.push_back({"PERIOD_DATE", Month_First_Date(month)});
  }
  // Among rows of the newest date, the lowest BONUS_TYPE comes first, and within it the greatest
  // S_SERIAL.
  lines.push_back(" Order By A.PERIOD_DATE Desc, A.BONUS_TYPE, A.S_SERIAL Desc");
  bool found = false;
  const int rc = Pay_Each_Row(session_id, lines, bind, [&](const O_Stream_Row& q) {
    // The callback returns nothing that could end the read, so the rows after the first are passed
    // over here.
    if (found) return;
    found = true;
    // The values are matched to the fields of T_Net_Bonus_Row by position, so a change of order
    // there must be made here too.
    row = {q.Stored_Text("DISTR_ID"),     q.AsDate("PERIOD_DATE"),       q.Stored_Text("BONUS_TYPE"),
           q.AsDate("EXP_DATE"),          q.Stored_Text("TRANS_STATUS"), q.Stored_Text("ANAME"),
           q.Stored_Text("LNAME"),        q.Stored_Text("TRANS_AMOUNT"), q.Stored_Text("BONUS_AMOUNT"),
           q.Stored_Text("S_SERIAL")};
  });
  if (rc != 0) return rc;
  return found ? 0 : kErr_No_Data;
}

int Read_Distr_Period_Points(const std::string& session_id, const std::string& distr_id,
                             const std::string& from_period, const std::string& to_period,
                             std::vector<T_Period_Points>& rows) {
  rows.clear();
  // Holds a conversion error found inside the callback until the read is over.
  int bad = 0;
  const int rc = Pay_Each_Row(
      session_id,
      {"Select A.PERIOD_NO, A.GRP_COUNT, A.PERSONAL_BP, A.TOTAL_BP From &DS_MONTH_CALC_DISTR_TBL A",
       " Where A.DISTR_ID = :DISTR_ID And A.PERIOD_NO >= :FROM_PERIOD And A.PERIOD_NO <= :TO_PERIOD",
       " Order By A.PERIOD_NO"},
      {{"DISTR_ID", distr_id}, {"FROM_PERIOD", from_period}, {"TO_PERIOD", to_period}},
      [&](const O_Stream_Row& q) {
        T_Period_Points p{q.Stored_Text("PERIOD_NO"), q.Stored_Text("GRP_COUNT"), q.Stored_Text("PERSONAL_BP"),
                          q.Stored_Text("TOTAL_BP"), {}};
        Decimal total;
        const std::string text = Trim_Text(p.total_bp);
        // A blank total is no error and leaves sales_amount as initialised; a total of 1250.5
        // gives 3751.5. A total that fails is noted, yet its row is still added, so the rows are
        // filled even when kErr_Invalid_Number comes back.
        if (!text.empty() && (Text2Dec(text, total) != 0 || Dec_Mul(total, Decimal::Of_Int(3), 6, p.sales_amount) != 0))
          bad = kErr_Invalid_Number;
        rows.push_back(std::move(p));
      });
  // A failed read takes precedence over a bad number.
  return rc != 0 ? rc : bad;
}

}  // namespace vdo
