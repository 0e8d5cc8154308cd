// The columns and indexes the item, offer, stock and invoice queries
// (distribution/core/item_queries.h, stock_qty.h) read beyond what the
// distribution and stock schemas declare: the item-offer history
// DS_ITEM_OFFER_TBL (the columns of the item screen's offer grid, found by
// (ITEM_ID, FROM_DATE)), the invoice header columns of returns and package
// invoices with the index of returns by original invoice (FLAG_TYPE,
// ORG_INV_ID), the invoice line columns the gift and total checks sum, and
// the index of an item's stock lines by type (ITEM_ID, TRANS_TYPE, VOU_ID,
// QTY) through which the reservation queries read only the reservation
// lines, and the header index (TRANS_TYPE, VOU_ID, STORE_ID, V_DISTR_ID)
// that gives each one's store and distributor: both hold what the queries
// read, so neither goes to the tables' rows.
#pragma once

namespace vdo {

// Declares them; a second call changes nothing. `Register_Distr_Schema`
// calls it.
void Register_Item_Queries_Schema();

}  // namespace vdo
