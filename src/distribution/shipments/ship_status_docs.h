// What the status and hold screens ask of the shipments library: the lists
// their "Fill" buttons load, and the move of one saved or deleted document
// of a step through the status machine (shipment_moves.h).
//
// Every value is bound; a receiver code holding quotes or Arabic text
// matches byte for byte, and an empty receiver matches only an empty
// BR_RECEIVER, never a null one.
//
// A document's move, told by its end:
//   save of a new document   the step on every listed shipment
//   save of a stored one     the stored shipments undone first (checked
//                            against the stored receiver), then the step on
//                            every listed shipment: a row taken out ends at
//                            the undo's status, a kept row takes the
//                            document's current receiver and remarks
//   delete                   the stored shipments undone
// Each half is refused whole by the machine (the refused shipment named);
// the caller's transaction (the screen's save or delete) rolls back with it.
#pragma once

#include <string>
#include <vector>

#include "core/lines.h"
#include "distribution/shipments/shipment_moves.h"

namespace vdo {

// The shipments whose SHIPMENT_STATUS is one of `statuses`, by code, into
// `codes` (emptied first); with `br_receiver` also BR_RECEIVER equal to it.
// Void and held shipments are not left out (the screens check each loaded
// code, or say they do not). The read's status.
int Shipments_In_Status(const std::string& session_id, const TStringList& statuses, const std::string* br_receiver,
                        TStringList& codes);

// The held shipments (HELD "1", VOID below "1" or null), by code, into
// `codes` (emptied first). The read's status.
int Held_Shipments(const std::string& session_id, TStringList& codes);

// Moves a step document's shipments (see the header comment): `saved`
// true for its save (`stored` the shipments the document held before, none
// for a new one; `stored_receiver` its receiver then; `listed` the rows
// now, each with the status the screen read, which a shipment not among
// `stored` must still have: else -1176), false for its delete (`stored`
// undone, `listed` unused). `apply` names the step, the document's receiver
// and remarks; its `undo` is not read. Blank codes are skipped; nothing
// left: 0 and nothing written. Both halves run in one nesting level of the
// session's transaction (alone it commits or rolls back; inside a caller's
// the caller's end decides). 0, the move's refusal (also in `refused`), or
// the failing statement's status.
int Move_Step_Document(const std::string& session_id, const Ship_Move_Request& apply, bool saved,
                       const TStringList& stored, const std::string& stored_receiver,
                       const std::vector<Ship_Move_Item>& listed, Ship_Refusal* refused = nullptr);

}  // namespace vdo
