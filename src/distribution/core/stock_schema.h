// The columns of the stock module's tables that the distribution program
// reads and writes: items (stock, non-stock and compound items with their
// components), stores, item groups, packings, alternative gift items, the
// per-store item maxima, the stock vouchers (headers and item rows) and the
// retail-gift packages. The stock module itself is not part of this
// program; its tables are declared here once, in the schema registry
// (data/schema.h), under their catalogue names (distribution/core/
// suite_tables.h), and later subsystems add their own columns.
//
// Conventions:
//   - codes (items, stores, groups, packings, vouchers, types) are texts of
//     `kDistr_Id_Width`; radio choices (ITEM_TYPE, COSTING, prize types)
//     are short texts holding the chosen index ("0", "1", "2"), since the
//     screens compare them as texts (ITEM_TYPE = "2");
//   - quantities, costs, prices and weights are numbers; PERIOD_NO of the
//     stock vouchers is a number (the voucher's period property is one);
//   - ST_ALT_ITEM_TBL marks a row's role in SENT: "O" for the main item of
//     an alternative-gift group, "G" for an alternative of the group.
//
// One voucher per transaction type and number: (TRANS_TYPE, VOU_ID) is a
// unique index of the headers, so two stations numbering at once cannot
// store one number twice. The item rows are indexed for the balance
// queries (ITEM_ID, STORE_ID, VOU_SIGN, QTY: the balance read from the index
// alone) and for the voucher's own rows (VOU_ID, TRANS_TYPE); the headers also by the invoice they serve (TRNSF_TYPE,
// ORG_VOU).
#pragma once

namespace vdo {

// Declares the tables, their columns and indexes; a second call changes
// nothing. `Register_Distr_Schema` calls it.
void Register_Stock_Schema();

}  // namespace vdo
