// Moving shipments that are not yet delivered to another shipping place:
// the list of candidates by date, zone and place, and the move of one
// shipment (its place, with the place's zone and state), committed on its
// own.
#pragma once

#include <string>

#include "core/lines.h"

namespace vdo {

// The ranges of the list; every bound inclusive, compared as texts.
struct Place_Bounds {
  std::string from_date, to_date;
  std::string from_zone, to_zone;
  std::string from_place, to_place;
};

// The live shipments (VOID below "1" or null) in status "1", "2" or "6"
// within the bounds, by number, into `shipments` (emptied first); every
// bound is bound. The read's status.
int Place_Shipments(const std::string& session_id, const Place_Bounds& bounds, TStringList& shipments);

// One shipment's move: the place it had when listed and the new place with
// its zone and state.
struct Place_Change {
  std::string shipment;
  std::string old_place;
  std::string place, zone, state;
};

// Whether the change writes anything: a new place that is not empty and
// differs from the old one.
bool Place_Change_Pending(const Place_Change& change);

// DS_SHIPMENT_PLACE, DS_SHIPMENT_ZONE and DS_STATE of the shipment set (with
// the audit columns) in a session transaction of its own, on the row that
// still has the old place (any place when that is empty) and status "1",
// "2" or "6": 0 after the commit (also when nothing was pending, writing
// nothing); -1225 when no such row matched; else the failing statement's
// or the commit's status. A failure rolls the transaction back.
int Move_Shipment_Place(const std::string& session_id, const Place_Change& change);

}  // namespace vdo
