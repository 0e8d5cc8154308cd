// Moving shipments to another place (see ship_place_move.h).
#include "distribution/shipments/ship_place_move.h"

#include "core/field_list.h"
#include "core/session_info.h"
#include "core/text.h"
#include "data/query.h"
#include "data/statements.h"
#include "data/transactions.h"
#include "distribution/core/ds_globals.h"
#include "distribution/shipments/bound_lists.h"

namespace vdo {

// Lists shipments within date, zone and place bounds and moves them to a new place one by one. The
// list and the update share Ship_Packing_Status_Filter, so a shipment's status is tested again
// when it is moved. The caller keeps the place seen when listing in old_place, and that place
// becomes part of the update's key.
int Place_Shipments(const std::string& session_id, const Place_Bounds& bounds, TStringList& shipments) {
  shipments.clear();
  O_Query query;
  const int rc = Open_Bound_Lines(
      query, session_id,
      {"Select A.DS_SHIPMENT From &DS_SHIPMENT_TBL A", "Where (A.VOID < :LIVE Or A.VOID Is Null)",
       "And A.DOC_DATE >= :FROM_DATE And A.DOC_DATE <= :TO_DATE",
       "And A.DS_SHIPMENT_ZONE >= :FROM_ZONE And A.DS_SHIPMENT_ZONE <= :TO_ZONE",
       "And A.DS_SHIPMENT_PLACE >= :FROM_PLACE And A.DS_SHIPMENT_PLACE <= :TO_PLACE",
       "And " + Ship_Packing_Status_Filter("A."), "Order By A.DS_SHIPMENT"},
      {{"LIVE", "1"},
       {"FROM_DATE", bounds.from_date},
       {"TO_DATE", bounds.to_date},
       {"FROM_ZONE", bounds.from_zone},
       {"TO_ZONE", bounds.to_zone},
       {"FROM_PLACE", bounds.from_place},
       {"TO_PLACE", bounds.to_place}});
  // The list was emptied before the read, so a failure here leaves it empty instead of holding an
  // earlier result.
  if (rc != 0) return rc;
  for (; !query.Eof(); query.Next()) shipments.push_back(Trim_Text(query.Stored_Text("DS_SHIPMENT")));
  query.Close();
  return 0;
}

bool Place_Change_Pending(const Place_Change& change) {
  const std::string place = Trim_Text(change.place);
  // Both places are compared trimmed, so "A1 " against "A1" is no change.
  return !place.empty() && place != Trim_Text(change.old_place);
}

int Move_Shipment_Place(const std::string& session_id, const Place_Change& change) {
  if (!Place_Change_Pending(change)) return 0;
  int rc = Start_Session_Trans(session_id);
  if (rc == 0) {
    O_Flds keys, set;
    keys.Add_Text_Fld("DS_SHIPMENT", Trim_Text(change.shipment));
    // If a shipment listed at A has since gone to C, the key no longer matches and the newer place
    // is kept.
    if (const std::string old_place = Trim_Text(change.old_place); !old_place.empty())
      keys.Add_Text_Fld("DS_SHIPMENT_PLACE", old_place);
    set.Add_Text_Fld("DS_SHIPMENT_PLACE", Trim_Text(change.place));
    set.Add_Text_Fld("DS_SHIPMENT_ZONE", Trim_Text(change.zone));
    set.Add_Text_Fld("DS_STATE", Trim_Text(change.state));
    rc = update_found_row(session_id, "DS_SHIPMENT_TBL", &keys, Ship_Packing_Status_Filter(""), set);
  }
  // The error is set before the transaction ends, because End_Session_Trans is given no status and
  // goes by the session's.
  if (rc != 0) Set_Session_Error_No(session_id, rc);
  const int ended = End_Session_Trans(session_id);
  // The statement's error comes first; a failed commit shows only when the update itself went
  // well.
  return rc != 0 ? rc : ended;
}

}  // namespace vdo
