// The lines of a sales order without a grid: prices and discounts, the
// order's totals, BP and BV, and the rows the order manages by itself (the
// gifts of item offers, the components of item sets, the default rows of
// the parameters). Every routine works on an `O_Data_Table` of order rows
// whose columns are the order grid's column ids (kOrder_Row_Columns, text
// cells); rows count from 1 (row r is the table's row r - 1). The order
// screen copies its grid into such a table, runs a routine and writes the
// table back; a refused routine's table is thrown away, so a refusal
// leaves the grid as it was.
//
// Kinds of row (GIFT_TYPE, empty reads as 0):
//   0       an item the distributor orders           typed by the user
//   3 / 4   gift item of the first / second offer    links OFFER_ITEM_ID / OFFER_ITEM_ID2
//   5 / 6   gift chosen from the offer's category    as 3 / 4; the user may change the item
//   20      component of an item set                 DS_PRIZE_ROW_ID = the set's item
//   50      default row of the parameters            filled when the screen clears
// A row is managed when its DS_PRIZE_ROW_ID is set or its kind is above 0:
// the user cannot delete it, it adds no BP or BV and the price rule gives
// it a unit price of 0 (a default row is priced before its kind is set and
// keeps the catalogue price).
//
// Amounts: decimals (core/decimal.h) rounded to 3 decimals half away from
// zero when stored; totals summed in decimals. A figure the decimal cannot
// hold answers kErr_Invalid_Data and the caller throws the table away.
//
// Answers: 0, or the refusal: -1106 (an item or set that does not exist),
// -1130 (the same item twice as rows of one kind), 1001 (not enough stock;
// `Order_Lines_Context::short_item` names the item). Values reach SQL bound.
#pragma once

#include <string>
#include <vector>

#include "core/data_table.h"
#include "core/decimal.h"
#include "distribution/invoices/line_kinds.h"
#include "distribution/invoices/line_sources.h"

namespace vdo {

// The row kinds an order adds by itself.
inline constexpr int kOrder_Gift1_Item = 3;
inline constexpr int kOrder_Gift2_Item = 4;
inline constexpr int kOrder_Gift1_Category = 5;
inline constexpr int kOrder_Gift2_Category = 6;
inline constexpr int kOrder_Set_Component = 20;
inline constexpr int kOrder_Default_Row = 50;

// The columns of an order row, as the grid names them.
extern const std::vector<const char*> kOrder_Row_Columns;
// An empty table with those columns (all text).
void Add_Order_Row_Columns(O_Data_Table& rows);

// The order's header figures.
struct Order_Totals {
  Decimal gross;       // GROSS_TOT: the lines' NET_PRICE summed
  Decimal disc_ratio;  // Gross_Disc_Ratio
  Decimal disc_value;  // Gross_Discount_Value
  Decimal net;         // Net_Amount
  Decimal total_bp;    // TOTAL_BP
  Decimal total_bv;    // Total_BV
};

// What the rules need to know of the order.
struct Order_Lines_Context {
  std::string session_id;
  std::string order_date;  // DOC_DATE, "YYYY-MM-DD"
  std::string store_id;
  std::string distr_id;
  // The screen is clearing: no available-quantity check.
  bool clearing = false;
  Order_Totals totals;
  // Set with a 1001: the short item and, for a set component, what it has.
  std::string short_item;
  Decimal short_available;
  bool short_component = false;
};

// ---- Rows
// The row's kind (GIFT_TYPE as a whole number, 0 when empty).
int Order_Row_Kind(const O_Data_Table& rows, int Row_No);
// DS_PRIZE_ROW_ID set or a kind above 0.
bool Is_Managed_Order_Row(const O_Data_Table& rows, int Row_No);
// Another row holding the row's ITEM_ID with the same kind; 0 when none.
int Find_Duplicate_Order_Row(const O_Data_Table& rows, int Row_No);
// How a row of the kind shows: 0 or below editable and uncoloured; 5, 6
// editable yellow; 7 locked green; 8 locked blue; any other above 0 locked.
Line_Look Order_Row_Look(int gift_type);

// ---- Figures
// Line amounts of the kind: 1 recalculates, 2 follows an edited percent, 3
// an edited discount amount, 4 an edited quantity, 5 an edited unit price;
// any other kind only the order totals. The order totals (kind 1) follow.
int Calc_Row_Amounts(O_Data_Table& rows, int kind, int Row_No, Order_Totals& totals);
// The order totals: GROSS the summed NET_PRICE; kind 1 recalculates (by the
// percent when it is not 0, else by the discount), 2 follows an edited
// percent, 3 an edited discount. Net = gross - discount.
int Calc_Order_Totals(const O_Data_Table& rows, int kind, Order_Totals& totals);
// TOTAL_ITEM_BP / TOTAL_ITEM_BV = QTY_REQ x ITEM_BP / ITEM_BV on every row,
// 0 on managed rows; their sums into the totals.
int Calc_BP_BV_Totals(O_Data_Table& rows, Order_Totals& totals);
// UNIT_PRICE 0 on a managed row, else the catalogue price ITEM_UNIT_PRICE;
// then line amounts of kind 5.
int Adjust_Item_Prices(O_Data_Table& rows, int Row_No, Order_Totals& totals);

// ---- Items and offers
// The row's item columns (type, catalogue price, BP, BV, places, category,
// the item's offer) from its ST_ITEM_TBL record: 0, or -1106 when the item
// does not exist.
int Fill_Row_Item(const std::string& session_id, O_Data_Table& rows, int Row_No);
// Nothing when the order date lies within the row's offer dates (both
// included, compared as texts); otherwise the thirteen offer cells are
// cleared and filled from the item's stored offer valid on the date, when
// there is one. 0 or the read's status.
int Load_Row_Item_Offer(const std::string& session_id, O_Data_Table& rows, int Row_No, const std::string& order_date);
// The gift row of the row's first / second offer placed (or updated): the
// named gift item, else the first item of the offer's category, in the
// row of kind 3/5 (4/6) linked to the bought item, else the last row when
// empty, else a new row at the end; kinds and links set, priced 0. The
// gift row's number; 0 when the row's offer gives no gift on the order
// date; -1106 when the gift item does not exist.
int Add_Offer_Gift_Row(Order_Lines_Context& ctx, O_Data_Table& rows, int Row_No);
int Add_Offer2_Gift_Row(Order_Lines_Context& ctx, O_Data_Table& rows, int Row_No);
// The gift row's quantity: whole part of QTY_REQ / offer quantity (0 when
// the offer quantity is 0) x gift quantity, accepted as a typed quantity
// (`Accept_Row_Qty`), whose answer this is. 0 when there is no gift row.
int Set_Offer_Gift_Qty(Order_Lines_Context& ctx, O_Data_Table& rows, int Row_No);
int Set_Offer2_Gift_Qty(Order_Lines_Context& ctx, O_Data_Table& rows, int Row_No);
// The row of kind 5 / 6 whose gift the row is: the first row without
// DS_PRIZE_ROW_ID whose OFFER_ITEM_ID (kind 5) / OFFER_ITEM_ID2 (kind 6) is
// the row's category; 0 when none, for other kinds and for an item set.
int Find_Category_Gift_Source(const O_Data_Table& rows, int Row_No);

// ---- Item sets
// The set's components as rows of kind 20 right after the set row (and the
// components already placed), each with its packing units, linked to the
// set and priced 0. The number of rows placed; 0 for an item that is no
// set; -1106 when a component does not exist.
int Expand_Item_Set(Order_Lines_Context& ctx, O_Data_Table& rows, int Row_No);
// Each component row of the set (from the last row up to the set row) gets
// set quantity x its quantity per set. A stock component (item type neither
// 1 nor 2) with a new quantity above 0 that the store cannot cover keeps
// its previous quantity and the walk stops: 1001 with the item and its
// available quantity in the context. -1106 when the set does not exist.
int Set_Item_Set_Qty(Order_Lines_Context& ctx, O_Data_Table& rows, int Row_No);

// ---- What the grid's handlers run
// An item typed or placed in the row: its record read (-1106), on a row
// that is not managed a second row of the same item and kind refused
// (-1130), a set expanded, the offer loaded, the gift rows placed and the
// price set. When `old_item` is given and differs, what the old item
// brought (its components and gift rows) goes first.
int Accept_Row_Item(Order_Lines_Context& ctx, O_Data_Table& rows, int Row_No, const std::string& old_item = "");
// A quantity accepted: the available quantity (1001, not while clearing),
// BP and BV, a set's components (`Set_Item_Set_Qty`), price and amounts
// (kind 4), then the gift quantities of both offers.
int Accept_Row_Qty(Order_Lines_Context& ctx, O_Data_Table& rows, int Row_No);
// The rows that go with the item's row: its set components below it and its
// first- and second-offer gift rows; highest row first.
std::vector<int> Order_Row_Dependents(const O_Data_Table& rows, int Row_No, const std::string& item);
// The row and its dependents deleted; false (nothing deleted) for a managed
// row.
bool Delete_Order_Row(O_Data_Table& rows, int Row_No, Order_Totals& totals);
// The default rows of the parameters, in their order: each item placed and
// accepted, its quantity set and accepted (no stock check), then kind 50.
// An item that is refused leaves no row. A last empty row is left for
// typing. 0 or a failing figure's status.
int Fill_Default_Items(Order_Lines_Context& ctx, O_Data_Table& rows, const std::vector<Default_Inv_Item>& items);

}  // namespace vdo
