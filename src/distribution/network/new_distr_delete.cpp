// Deleting a distributor registered by mistake (see new_distr_delete.h).
#include "distribution/network/new_distr_delete.h"

#include "core/date_text.h"
#include "core/decimal.h"
#include "core/field_list.h"
#include "core/sql_text.h"
#include "core/status.h"
#include "core/text.h"
#include "data/query.h"
#include "data/record_reads.h"
#include "distribution/core/period_points.h"
#include "distribution/network/distr_register.h"
#include "distribution/network/network_queries.h"

namespace vdo {

// Gathers the facts that decide whether a distributor may be deleted, turns them into a refusal
// code or 0, and deletes his row only on 0. The figures come from his stored row, his net points
// for the month of `today`, and two counts over the network. Deletion rereads them instead of
// taking figures from its caller, so the reads and the delete belong in one caller transaction.
int Read_New_Distr_Figures(const std::string& session_id, const std::string& distr_id, const std::string& today,
                           T_New_Distr_Figures& out) {
  out = T_New_Distr_Figures{};
  O_Flds keys;
  keys.Add_Text_Fld("DISTR_ID", distr_id);
  O_Flds row;
  // The missing row gets its own status here, so kErr_No_Data from the deletion can mean that the
  // delete itself matched no row.
  if (const int rc = Get_Table_Rec(session_id, "DS_DISTR_TBL", &keys, &row, ""); rc != 0)
    return rc == kErr_No_Data ? kErr_Code_Not_In_Master : rc;
  out.join_date = row.AsDate("JOIN_DATE");
  T_Net_BP_BV net;
  if (const int rc =
          Distr_Net_BP_BV(session_id, distr_id, Month_First_Date(today), Month_Last_Date(today), Sql_Lines{}, net);
      rc != 0)
    return rc;
  // Whole BP as the screens show it: the engine's noise rounded away, then
  // truncated (0.5 BP shows 0).
  Decimal bp;
  if (Num2Dec(net.BP, bp) != 0) return kErr_Invalid_Data;
  // A net of 12.7 is cut to 12, and the division turns its millionths into the int 12.
  out.month_bp = static_cast<int>(Dec_Trunc(bp, 0).Millionths() / Decimal::kOne);
  out.downline = Count_Downline(session_id, Trim_Text(row.AsText("ICODE")));
  // Counted by sponsor id, not by code, so direct sons still show when a blank ICODE makes the
  // downline 0.
  out.sons = Count_Sponsor_Sons(session_id, distr_id);
  return 0;
}

int New_Distr_Refusal(const T_New_Distr_Figures& figures, const std::string& today) {
  // Calendar months are compared, not days elapsed: someone who joined on the 31st is refused on
  // the 1st.
  if (figures.join_date.empty() || Month_First_Date(figures.join_date) != Month_First_Date(today))
    return kDS_Distr_Not_New_This_Month;
  // A negative net of a whole point or more refuses too.
  if (figures.month_bp != 0) return kDS_Distr_Has_Month_BP;
  if (figures.downline != 0 || figures.sons != 0) return kErr_Distr_Has_Sons;
  return 0;
}

int Delete_New_Distr(const std::string& session_id, const std::string& distr_id, const std::string& today) {
  T_New_Distr_Figures figures;
  if (const int rc = Read_New_Distr_Figures(session_id, distr_id, today, figures); rc != 0) return rc;
  if (const int rc = New_Distr_Refusal(figures, today); rc != 0) return rc;
  O_Query remove;
  remove.SQL() = {"Delete From &DS_DISTR_TBL Where DISTR_ID = :DISTR_ID"};
  remove.Params().Set_Text("DISTR_ID", distr_id);
  if (const int rc = remove.Exec_Query(session_id); rc != 0) return rc;
  return remove.Rows_Affected() == 1 ? 0 : kErr_No_Data;
}

}  // namespace vdo
