// One sponsor change carried out: a distributor becomes the newest son of a
// new sponsor, and SPONSOR_ID, ICODE, DISTR_LEVEL and DISTR_ORDER of the
// distributor and of everyone below it are rewritten, the rest of the
// network untouched.
//
// The subtree is taken by the links, breadth-first over the SPONSOR_ID
// index (queries of a level's sponsors at a time), so its cost follows the
// subtree's size and a stale code neither loses nor adds anyone; a sponsor
// cycle met below (the distributor is on it) is logged and cut there. The
// moved distributor takes the order after the highest its new sponsor's
// other sons hold, whatever their centres (the old sponsor keeps its gap);
// below it, the sons of each sponsor are numbered by the rule of
// son_orders.h, so a sound subtree keeps its orders. A code's centre part is
// the distributor's own SERVICE_CENTER ("00" when empty). Only rows whose
// sponsor, code, level or order changed are written, through the
// multi-row update with the audit columns.
//
// Refused before anything is written: an unknown distributor or new sponsor
// (kErr_Code_Not_In_Master), a new sponsor that is the distributor or in
// its down-line by the links (kDS_Sponsor_In_Same_Tree), an order or code
// `Check_New_ICode` refuses (its status, naming the sponsor).
// All or nothing, in one session transaction (network_run.h).
#pragma once

#include <string>

#include "distribution/network/network_run.h"
#include "distribution/network/sponsor_change.h"

namespace vdo {

// Moves `distr_id` with its down-line under `new_sponsor_id`, as above.
// 0 or the status of the refusal or failure.
int Move_Distr_SubTree(const std::string& session_id, const std::string& distr_id,
                       const std::string& new_sponsor_id, T_Network_Run* run = nullptr);

// One stored sponsor-change request carried out: the move above, then the
// request `request_id` marked done ("20"), both in one session transaction
// (a nested level of the caller's). The mark is written only after the move
// succeeded, and only over a request still open ("10", not void):
// kErr_Rec_Changed when another station carried it out or voided it
// meanwhile. An empty `request_id` (a row typed by hand) moves only.
int Carry_Out_Sponsor_Request(const std::string& session_id, const std::string& request_id,
                              const std::string& distr_id, const std::string& new_sponsor_id,
                              T_Network_Run* run = nullptr);

}  // namespace vdo
