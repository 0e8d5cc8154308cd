// Two invoices of one distributor saved at once must not both earn the
// month offer's last prize: the offers run read the counts before either
// was saved. The save locks the distributor's row inside its transaction
// (before any of its own rows are written, so no station reads another's
// uncommitted gift lines), runs the BP offers again over the history as it
// stands, and refuses the invoice when its BP-offer lines carry more than
// that run grants.
#pragma once

#include <string>
#include <vector>

#include "distribution/invoices/inv_offers_run.h"

namespace vdo {

// Locks the distributor's DS_DISTR_TBL row for the rest of the session's
// transaction by a statement that touches it and changes nothing (on
// SQLite the database's write lock). 0, or the statement's status.
int Lock_Distr_Row(const std::string& session_id, const std::string& distr_id);

// Whether the invoice's kind-7 lines (`invoice`, by item and tag) carry
// more than the BP-offer lines `granted` of a run over the same invoice.
bool Month_Offer_Lines_Exceed(const std::vector<Offer_Gift_Line>& invoice,
                              const std::vector<Offer_Gift_Line>& granted);

}  // namespace vdo
