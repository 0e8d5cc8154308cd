// The distribution module's start and end: they set the default session's
// state of distribution/core/ds_globals.h and, at the end, free it together with
// the parameter objects of distribution/core/sa_params.h, so that neither of
// those two units needs the other.
#pragma once

namespace vdo {

// Module start: a fresh `DS_Main_Data`, the location and branch emptied, the
// buffer list and the four shipment caches none, the linked-forms list
// filled, an empty sales-locations cache, the receivables aging list and its
// seven records (distribution/core/ar_aging.h).
void DS_Module_Start();
// Module end: frees the record, the linked-forms list, the five caches, the
// default session's three parameter objects (distribution/core/sa_params.h) and
// the aging list and records, and empties the prefix, branch, location,
// shift and country texts.
void DS_Module_End();

}  // namespace vdo
