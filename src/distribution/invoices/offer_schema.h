// The schema of the BP offer tables: the offer header DS_OFFER_BP_TBL (one
// row per offer code, unique), its prize rows DS_OFFER_BP_PRIZE_TBL and its
// item-classification rows DS_OFFER_BP_ITEM_CLASSIFY_TBL, both found by the
// offer code, with every column the offer record, its loaders and its
// definition screen read or write.
#pragma once

namespace vdo {

// Declares the three tables; a second call changes nothing.
// `Register_Invoice_Schema` calls it.
void Register_Offer_BP_Schema();
// Declares the item offer tables (DS_Offer_FOR_ITEM_TBL, and
// DS_OFFER_FOR_ITEM_DETAIL_TBL holding both the counted items and the bonus
// items, told apart by ITEM_TYPE), the slice offer tables
// (DS_OFFER_SLICE_HEADER_TBL, DS_OFFER_SLICE_TBL) and the item master's
// shower flag IS_FIXED; a second call changes nothing.
// `Register_Invoice_Schema` calls it.
void Register_Offer_Item_Slice_Schema();

}  // namespace vdo
