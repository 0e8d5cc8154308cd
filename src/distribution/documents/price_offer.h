// The distributor's price offer: a quotation of items and quantities at
// catalogue prices, valid until a date. It reserves no stock, checks no
// quantity and makes no invoice. Its header is a DS_DISTR_OFFER_TBL row,
// its lines DS_DISTR_OFFER_ITEMS_TBL rows (declared here); a line's
// UNIT_PRICE is the item's PRICE when the line's item was last validated,
// so a later change of the catalogue leaves saved offers as they are.
//
// Amounts are decimals:
//   TOTAL_PRICE  = QTY × UNIT_PRICE, rounded to the column's decimals (a
//                  line without a quantity totals 0);
//   OFFER_TOTAL  = Σ TOTAL_PRICE of the lines.
#pragma once

#include <vector>

#include "core/decimal.h"

namespace vdo {

// The offers' numbering dictionary.
inline constexpr const char* kDistr_Offer_Dict = "DS_DISTR_OFFER";

// Declares the columns of the offer's header and lines; a second call
// changes nothing.
void Register_Price_Offer_Schema();

// A line's total (see the header comment); 0 when the product is out of
// range.
Decimal Calc_Offer_Row_Total(Decimal qty, Decimal unit_price, int decimals);

// The offer's total: the sum of the lines' totals; 0 when out of range.
Decimal Calc_Offer_Total(const std::vector<Decimal>& row_totals);

}  // namespace vdo
