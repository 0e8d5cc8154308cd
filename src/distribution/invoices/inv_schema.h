// The schema of the sales invoice tables: the invoice header AR_INV_TBL,
// its lines SA_INVOICES_ITEMS_TBL and the two tax tables
// DS_INV_HEADER_TAX_TBL (one row per invoice) and DS_INV_DETAIL_ITEM_TAX_TBL
// (one row per taxed line), declared in the schema registry (data/schema.h)
// with every column the invoice voucher and its tax rows read or write.
//
// An invoice is one (FLAG_TYPE, DOC_ID): a unique index on the header, so
// that two stations numbering invoices of one type at once cannot both
// store one number; its lines are found by (DOC_TYPE, DOC_ID). The tax
// header is unique per invoice as well.
#pragma once

namespace vdo {

// Declares the four tables (after the distribution schema, whose invoice
// columns it extends); a second call changes nothing.
void Register_Invoice_Schema();

}  // namespace vdo
