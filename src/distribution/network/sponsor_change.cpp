// Checks of a sponsor-change request (see sponsor_change.h).
#include "distribution/network/sponsor_change.h"

#include "core/date_text.h"
#include "core/number.h"
#include "core/status.h"
#include "core/text.h"
#include "data/query.h"
#include "distribution/core/period_points.h"
#include "distribution/network/icode.h"
#include "session/periods.h"

namespace vdo {

// Tests a sponsor change in two independent ways: by comparing network codes, without a database
// read, and by summing last month's bonus. The bonus test turns today's date into a period number,
// reads the sum for it and compares that with the limit.
int Check_New_Sponsor(const std::string& distr_id, const std::string& distr_icode, int distr_level,
                      const std::string& new_sponsor_id, const std::string& new_sponsor_icode,
                      int new_sponsor_level) {
  // Moving a distributor under himself would make him his own sponsor.
  if (Trim_Text(new_sponsor_id) == Trim_Text(distr_id)) return kDS_Sponsor_In_Same_Tree;
  // For a distributor at level 3 and a sponsor at level 5, the sponsor's code is taken at level 3
  // and compared. An empty distributor code proves nothing and is passed over.
  if (distr_level < new_sponsor_level && !Trim_Text(distr_icode).empty() &&
      ICode_Of_Level(Trim_Text(new_sponsor_icode), distr_level) == Trim_Text(distr_icode))
    return kDS_Sponsor_In_Same_Tree;
  return 0;
}

int Distr_Period_PD_Bonus(const std::string& session_id, const std::string& period_no, const std::string& distr_id,
                          Decimal& total) {
  total = Decimal();
  O_Query query;
  // A SUM without Group By yields one row even when nothing matches, its value then being NULL.
  query.SQL() = {"Select SUM(A.PD_BONUS_ACTUAL) As TOTAL_BONUS", "From &DS_MONTH_CALC_DISTR_TBL A",
                 "Where A.PERIOD_NO = :PERIOD_NO And A.DISTR_ID = :DISTR_ID"};
  query.Params().Set_Text("PERIOD_NO", Period_No_Text(period_no));
  query.Params().Set_Text("DISTR_ID", distr_id);
  if (const int rc = query.Open_Query(session_id); rc != 0) return rc;
  if (!query.Eof() && Num2Dec(query.AsNum("TOTAL_BONUS"), total) != 0) {
    total = Decimal();
    return kErr_Invalid_Data;
  }
  return 0;
}

int Check_Sponsor_Request_Distr(const std::string& session_id, const std::string& distr_id,
                                const std::string& today) {
  const std::string month_before = Add_Months_To_Date(today, -1);
  const int period = Get_Period_No(session_id, "SA", "", month_before);
  if (period <= 0) return 0;
  Decimal bonus;
  if (const int rc = Distr_Period_PD_Bonus(session_id, std::to_string(period), distr_id, bonus); rc != 0) return rc;
  // The limit itself is refused: 21 fails, 20.99 passes. An unconvertible sum gives the same code.
  return bonus >= Decimal::Of_Int(kSponsor_Request_Bonus_Limit) ? kErr_Invalid_Data : 0;
}

}  // namespace vdo
