// Small look-ups of the shipment screens: the shipping-fee discount ladder,
// kept as saved values (distribution/core/saved_values.h) under the owner
// and key "DS_SHIP_FEES_DISC", one row per step with the number columns
// FROM_BP, TO_BP and DISC_RATIO. The system parameters screen edits it; the
// shipment screen reads it once when it starts and asks for the ratio of a
// shipment's BP.
#pragma once

#include <string>

#include "core/data_table.h"

namespace vdo {

// The owner id and key text of the ladder's saved values.
inline constexpr const char* kShip_Fees_Disc_Id = "DS_SHIP_FEES_DISC";

// Appends the ladder's rows to the table, in step order (a table without
// rows first takes the stored columns). The read's status: 0, -1235 when
// the saved-values table is missing, or the database layer's.
int Load_Ship_Fees_Disc(const std::string& session_id, O_Data_Table& table);

// The discount ratio of the BP: the rows are scanned from the last to the
// first and the first whose FROM_BP <= BP <= TO_BP gives its DISC_RATIO (a
// row whose FROM_BP is above its TO_BP never matches); 0 when none does.
// Bounds are compared after rounding to two decimals.
long double Ship_Fees_Disc_Ratio(long double bp, const O_Data_Table& ladder);

}  // namespace vdo
