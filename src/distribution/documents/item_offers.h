// Changing items' quantity offers with their history kept. An item's
// current offer lives in its ST_Item_Tbl row; the offer a change replaces
// is kept once per start date in DS_ITEM_OFFER_TBL, where the invoicing
// finds the offer valid on a date.
#pragma once

#include <string>
#include <vector>

#include "core/field_list.h"

namespace vdo {

// The offer columns of an item row and of the offer screen's grid, in order.
const std::vector<std::string>& Item_Offer_Columns();

// For each row (ITEM_ID and the offer columns with their new values; a row
// without an item is passed over): the item's current offer archived when
// DS_ITEM_OFFER_TBL has no row of it with the same start, then the item
// row updated with the new values (and its audit columns). 0, or the first
// failing read, insert or update's status (the caller's transaction is to
// roll every row back); kErr_No_Data for an item that is not stored.
int Apply_Item_Offers(const std::string& session_id, const std::string& module_id,
                      const std::vector<const O_Flds*>& rows);

}  // namespace vdo
