// What the invoice grid asks the stored invoices before it adds a gift
// line by itself: an earlier invoice that meets an item offer's invoice-BP
// condition, and the administration item already charged that day. Every
// value is bound.
#pragma once

#include <string>

#include "core/decimal.h"

namespace vdo {

// Whether the distributor has a live (VOID below "1" or null) cash or
// credit invoice dated from..to (inclusive) of at least `min_bp` BP.
bool Distr_Has_BP_Invoice(const std::string& session_id, const std::string& distr_id, Decimal min_bp,
                          const std::string& from_date, const std::string& to_date);

// The signed quantity (QTY x VOU_SIGN) of the item on the Admin lines
// (GIFT_TYPE 49) of the distributor's live invoices of the date at the
// service centre; 0 when none or when the read fails.
Decimal Admin_Item_Day_Qty(const std::string& session_id, const std::string& item_id, const std::string& date,
                           const std::string& distr_id, const std::string& centre);

}  // namespace vdo
