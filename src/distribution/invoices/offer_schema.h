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

}  // namespace vdo
