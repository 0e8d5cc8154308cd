// The checks of an invoice line's item and quantities that need no grid:
// the invoiced quantity against the issued one, the store's stock against
// what the whole invoice issues of an item, the item's maximum quantity,
// the quantity still to deliver, the lines a save drops, and the
// conditions that narrow which items a line may take. All quantities are
// decimals (core/decimal.h): a fractional quantity (0.5 of a weighed item)
// counts as what it is.
#pragma once

#include <string>

#include "core/decimal.h"

namespace vdo {

class O_Flds;

// Messages of the stock and sales message tables (their texts are stored
// rows of the database's message table).
inline constexpr int kST_Not_Enough_Stock = 1001;  // the store does not hold the issued quantity
inline constexpr int kSA_Item_Missing = 1021;      // a line with a quantity and no item
// "St Qty more than inv Qty"
inline constexpr int kDS_St_Qty_Above_Inv_Qty = 20042;
// "Exceed Max Allowed Qty"
inline constexpr int kDS_Exceed_Max_Qty = 20062;
// "Item is for sales order"
inline constexpr int kDS_Item_Of_Sales_Order = 20063;
// "Inv. BP Less Than Offer BP"
inline constexpr int kDS_Inv_BP_Below_Offer_BP = 20079;
// "Offer Date not match invoice date"
inline constexpr int kDS_Offer_Date_Outside_Inv = 20080;

// What is still to deliver: QTY - ST_QTY, never below 0.
Decimal Rest_Qty(Decimal qty, Decimal st_qty);

// A line a save drops: both quantities exactly 0 (0.5 is kept).
bool Is_Zero_Line(Decimal st_qty, Decimal qty);

// The invoiced quantity of a line: kErr_Negative_Value below 0;
// kDS_St_Qty_Above_Inv_Qty when a positive issued quantity exceeds it
// (equal is accepted); else 0.
int Check_Invoiced_Qty(Decimal qty, Decimal st_qty);

// The store's stock against what the invoice issues of the item over all
// its lines, gifts included: kST_Not_Enough_Stock when the store holds less
// than that; else 0.
int Check_Stock(Decimal in_store, Decimal issued_on_invoice);

// The most of an item a distributor may buy.
struct Max_Qty_Facts {
  bool brand_distr = false;       // the brand's own distributors are never limited
  Decimal qty;                    // the line's QTY
  bool count_period = false;      // DS_MAX_QTY_IN_PERIOD "1", both dates set, not a set-offer line
  Decimal period_qty;             // the distributor's net quantity of the item in that period
  bool max_from_item_def = false; // DS_MAX_QTY_FROM_ITEM_DEF
  Decimal store_max;              // the store's MAX_QTY of the item
  Decimal item_max;               // the line's ITEM_MAX_QTY
};
// kDS_Exceed_Max_Qty when a maximum above 0 is exceeded; else 0.
int Check_Max_Qty(const Max_Qty_Facts& facts);

// Which items a line may take.
struct Item_Filter_Facts {
  bool in_calc_offer = false;      // offers are being computed (the validation filter only)
  std::string shipment_category;   // the extra value SHIPMENT_CATEGORY
  bool on_sale = true;
  int gift_type = 0;               // the line's kind
  bool has_prize_source = false;   // kinds 5 and 6: the sold line of the prize was found
  std::string prize_category;      // that line's prize category
  std::string search_filter;       // kind 152: the line's SEARCH_FILTER
};
// The condition an entered item must meet (no table alias): catalogue and
// stock-issue shipments take only PR_PART_NO "C" items; otherwise a sale
// takes items not held, a category prize items of its category, a choice
// gift the items of its offer. While offers are computed: none. Values are
// written as literals of the neutral form (`Sql_Literal`).
std::string Item_Valid_Filter(const Item_Filter_Facts& facts);
// The same for the item search screen (alias "A."); the prize category is
// the bound value ##PRIZE_CATEGORY added to `binds`.
std::string Item_Search_Filter(const Item_Filter_Facts& facts, O_Flds& binds);

}  // namespace vdo
