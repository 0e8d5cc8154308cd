// The BP discount ladder DS_BP_DISCOUNT_TBL: rows of FROM_BP, TO_BP and
// DISCOUNT_RATIO (a percentage), each range inclusive at both ends.
#pragma once

#include <string>

#include "core/decimal.h"

namespace vdo {

// The discount of the BP as a fraction (DISCOUNT_RATIO / 100) of the row
// whose range holds it; where ranges overlap, the row of the lowest
// FROM_BP (then TO_BP) answers, on every engine. 0 when no range holds it
// or the read fails (the query layer logs it). The BP is bound.
Decimal Get_Discount_Ratio(const std::string& session_id, Decimal bp);

}  // namespace vdo
