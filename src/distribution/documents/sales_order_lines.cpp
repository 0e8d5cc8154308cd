// The sales order's line rules (see sales_order_lines.h).
#include "distribution/documents/sales_order_lines.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <utility>

#include "core/field_list.h"
#include "core/status.h"
#include "core/text.h"
#include "data/record_reads.h"
#include "distribution/core/item_queries.h"
#include "distribution/documents/sales_order.h"
#include "distribution/invoices/inv_save.h"
#include "distribution/invoices/item_prize_qty.h"

namespace vdo {

// The columns an order row must have before the functions below can work on it. They are text
// columns, so a quantity or price is parsed when read and turned back into text when written.
const std::vector<const char*> kOrder_Row_Columns = {
    "COUNTER", "ITEM_ID", "QTY_REQ", "UNIT_PRICE", "DISC_RATIO", "DISC_VALUE", "TOTAL_PRICE", "NET_PRICE",
    "P_UNITS_COL", "ITEM_BP", "ITEM_BV", "GIFT_TYPE", "OFFER_ITEM_ID", "OFFER_ITEM_ID2", "DS_PRIZE_ROW_ID",
    "RESERVE_INV_ID", "ITEM_TYPE", "ITEM_UNIT_PRICE", "BIN_LOC", "SHELF_NO", "NO_DISCOUNT", "CAN_DLV",
    "DS_ITEM_CATEGORY", "ITEM_FOR_EXIST_QTY", "ITEM_PRIZE_TYPE", "ITEM_PRIZE_ITEM_ID",
    "ITEM_PRIZE_DS_ITEM_CATEGORY", "ITEM_OFFER_ITEM_QTY", "ITEM_PRIZE_ITEM_QTY", "ITEM_PRIZE_TYPE2",
    "ITEM_PRIZE_ITEM_ID2", "ITEM_PRIZE_DS_ITEM_CATEGORY2", "ITEM_OFFER_ITEM_QTY2", "ITEM_PRIZE_ITEM_QTY2",
    "ITEM_OFFER_INV_BP", "ITEM_OFFER_FROM_DATE", "ITEM_OFFER_TO_DATE", "TOTAL_ITEM_BP", "TOTAL_ITEM_BV"};

// Adds just the columns the table lacks, so cells already loaded keep their values and a second
// call changes nothing.
void Add_Order_Row_Columns(O_Data_Table& rows) {
  for (const char* column : kOrder_Row_Columns)
    if (rows.Get_Col_Index(column) < 0) rows.Add_text_Column(column);
}

namespace {

// Decimals to which amounts, discount ratios, component quantities and BP/BV totals are rounded.
constexpr int kAmount_Decimals = 3;

// The item record's fields behind the row's item columns.
constexpr std::pair<const char*, const char*> kItem_Cells[] = {
    {"ITEM_TYPE", "ITEM_TYPE"},
    {"ITEM_UNIT_PRICE", "PRICE"},
    {"ITEM_BP", "VOLUM"},
    {"ITEM_BV", "WEIGHT"},
    {"BIN_LOC", "BIN_LOC"},
    {"SHELF_NO", "SHELF_NO"},
    {"NO_DISCOUNT", "NO_DISCOUNT"},
    {"CAN_DLV", "CAN_DLV"},
    {"DS_ITEM_CATEGORY", "DS_ITEM_CATEGORY"},
    {"ITEM_FOR_EXIST_QTY", "FOR_EXIST_QTY"},
    {"ITEM_PRIZE_TYPE", "PRIZE_TYPE"},
    {"ITEM_PRIZE_ITEM_ID", "PRIZE_ITEM_ID"},
    {"ITEM_PRIZE_DS_ITEM_CATEGORY", "PRIZE_DS_ITEM_CATEGORY"},
    {"ITEM_OFFER_ITEM_QTY", "OFFER_ITEM_QTY"},
    {"ITEM_PRIZE_ITEM_QTY", "PRIZE_ITEM_QTY"},
    {"ITEM_PRIZE_TYPE2", "PRIZE2_TYPE"},
    {"ITEM_PRIZE_ITEM_ID2", "PRIZE2_ITEM_ID"},
    {"ITEM_PRIZE_DS_ITEM_CATEGORY2", "PRIZE2_DS_ITEM_CATEGORY"},
    {"ITEM_OFFER_ITEM_QTY2", "OFFER2_ITEM_QTY"},
    {"ITEM_PRIZE_ITEM_QTY2", "PRIZE2_ITEM_QTY"},
    {"ITEM_OFFER_INV_BP", "OFFER_INV_BP"},
    {"ITEM_OFFER_FROM_DATE", "OFFER_FROM_DATE"},
    {"ITEM_OFFER_TO_DATE", "OFFER_TO_DATE"},
};

// The cells of one of the two offers of a row.
struct Offer_Cols {
  // Read from the bought row: with the bought quantity and `gift_qty` it goes into
  // `Prize_Line_Qty`, which gives the gift row's quantity.
  const char* offer_qty;
  // When this cell and the category cell are both filled, the item wins.
  const char* gift_item;
  const char* gift_category;
  const char* gift_qty;
  // The meaning depends on the row. On the bought row it holds the gift's item, or the gift's
  // category for a category offer; on the gift row it holds the bought item, which is what
  // `find_gift_row` searches for.
  const char* link;  // OFFER_ITEM_ID / OFFER_ITEM_ID2
  // The kind written into the gift row's GIFT_TYPE when the offer names an item; `category_kind`
  // is used when it names a category.
  int item_kind;
  int category_kind;
};
// Both offers run through the same functions, which take `kFirst` or `kSecond` and so touch just
// that offer's cells and kinds.
constexpr Offer_Cols kFirst{"ITEM_OFFER_ITEM_QTY", "ITEM_PRIZE_ITEM_ID", "ITEM_PRIZE_DS_ITEM_CATEGORY",
                            "ITEM_PRIZE_ITEM_QTY", "OFFER_ITEM_ID", kOrder_Gift1_Item, kOrder_Gift1_Category};
constexpr Offer_Cols kSecond{"ITEM_OFFER_ITEM_QTY2", "ITEM_PRIZE_ITEM_ID2", "ITEM_PRIZE_DS_ITEM_CATEGORY2",
                             "ITEM_PRIZE_ITEM_QTY2", "OFFER_ITEM_ID2", kOrder_Gift2_Item, kOrder_Gift2_Category};

// Row numbers in this code start at 1 while the table's cell index starts at 0, hence the `r - 1`
// at each table access. Row 0 is never valid, so it can stand for "no row".
bool valid(const O_Data_Table& rows, int r) { return r >= 1 && r <= rows.Rows_Count(); }

// A row outside the table reads as blank, so callers that skip the range check see an empty item
// or a zero number.
std::string cell(const O_Data_Table& rows, const char* column, int r) {
  return valid(rows, r) ? Trim_Text(rows.Get_Cell_AsText(column, r - 1)) : std::string();
}

// A write to a row outside the table is dropped without a status.
void put(O_Data_Table& rows, const char* column, int r, const std::string& value) {
  if (valid(rows, r)) rows.Set_Text(column, r - 1, value);
}

void put_dec(O_Data_Table& rows, const char* column, int r, Decimal value) { put(rows, column, r, Dec2Text(value)); }

// A cell as a decimal: 0 for a blank; kErr_Invalid_Data for no number.
int cell_dec(const O_Data_Table& rows, const char* column, int r, Decimal& out) {
  out = Decimal();
  return Text2Dec(cell(rows, column, r), out);
}

// For places where an unreadable number may count as 0; where it must stop the work, `cell_dec` is
// used directly.
Decimal dec_or_zero(const O_Data_Table& rows, const char* column, int r) {
  Decimal d;
  return cell_dec(rows, column, r, d) == 0 ? d : Decimal();
}

bool empty_row(const O_Data_Table& rows, int r) { return cell(rows, "ITEM_ID", r).empty(); }

// The last row when its item is empty, else a new row at the end.
int free_last_row(O_Data_Table& rows) {
  // Reusing the blank entry row at the end keeps it from being left as a gap between filled rows.
  const int n = rows.Rows_Count();
  if (n > 0 && empty_row(rows, n)) return n;
  return rows.Add_Empty_Row();
}

bool in_offer_dates(const O_Data_Table& rows, int r, const std::string& date) {
  // The dates are compared as text, so all three must share a form whose text order is date order,
  // such as year, month, day. A blank end date puts any non-blank order date outside, so a row
  // without an offer fails this test.
  return cell(rows, "ITEM_OFFER_FROM_DATE", r) <= date && date <= cell(rows, "ITEM_OFFER_TO_DATE", r);
}

// The gift row of the bought item for the offer: kinds item / category,
// linked to it; 0 when none.
int find_gift_row(const O_Data_Table& rows, const Offer_Cols& cols, const std::string& bought, int except) {
  // A blank item would otherwise match a gift row whose link cell is blank.
  if (bought.empty()) return 0;
  for (int r = 1; r <= rows.Rows_Count(); ++r) {
    if (r == except) continue;
    const int kind = Order_Row_Kind(rows, r);
    // Both kinds are accepted, so a gift row is found again even when the offer has changed
    // between naming an item and naming a category.
    if ((kind == cols.item_kind || kind == cols.category_kind) && cell(rows, cols.link, r) == bought) return r;
  }
  return 0;
}

// a x b / c rounded to the amounts' decimals.
int mul_div(Decimal a, Decimal b, Decimal c, Decimal& out) { return Dec_Mul_Div(a, b, c, kAmount_Decimals, out); }

const Decimal kHundred = Decimal::Of_Int(100);

// An item put in a row by the order itself: its record, packing units, its
// offer; the kind and the link to the row it belongs to; priced 0.
int place_managed_item(Order_Lines_Context& ctx, O_Data_Table& rows, int r, const std::string& item, int kind,
                       const std::string& belongs_to) {
  // The item must be in the row first, because `Fill_Row_Item` and `Load_Row_Item_Offer` read it
  // from there.
  put(rows, "ITEM_ID", r, item);
  if (const int rc = Fill_Row_Item(ctx.session_id, rows, r); rc != 0) return rc;
  if (const int rc = Load_Row_Item_Offer(ctx.session_id, rows, r, ctx.order_date); rc != 0) return rc;
  // Kind and owner are written before the pricing step: `Adjust_Item_Prices` gives price 0 to a
  // row it sees as managed, and would otherwise take the item's list price.
  put(rows, "GIFT_TYPE", r, std::to_string(kind));
  put(rows, "DS_PRIZE_ROW_ID", r, belongs_to);
  return Adjust_Item_Prices(rows, r, ctx.totals);
}

// Returns the gift row's number, 0 when the offer gives none, or a failing status;
// `Accept_Row_Item` treats just values below 0 as failures. The gift's quantity is not set here
// but later by `set_gift_qty`.
int add_gift_row(Order_Lines_Context& ctx, O_Data_Table& rows, int r, const Offer_Cols& cols) {
  if (!valid(rows, r)) return 0;
  const std::string gift_item = cell(rows, cols.gift_item, r);
  const std::string category = cell(rows, cols.gift_category, r);
  if (gift_item.empty() && category.empty()) return 0;
  if (!in_offer_dates(rows, r, ctx.order_date)) return 0;
  const bool by_item = !gift_item.empty();
  const std::string item = by_item ? gift_item : Trim_Text(Get_Category_Item(ctx.session_id, category));
  // A category without items gives no row.
  if (item.empty()) return 0;
  const std::string bought = cell(rows, "ITEM_ID", r);
  // An existing gift row of this offer is reused, so accepting the same item again does not add a
  // second gift.
  int g = find_gift_row(rows, cols, bought, r);
  if (g == 0) g = free_last_row(rows);
  // A reused row keeps the packing units it already has.
  if (cell(rows, "P_UNITS_COL", g).empty()) put(rows, "P_UNITS_COL", g, "1");
  const int kind = by_item ? cols.item_kind : cols.category_kind;
  if (const int rc = place_managed_item(ctx, rows, g, item, kind, bought); rc != 0) return rc;
  // This must follow `place_managed_item`, which fills the gift row's DS_ITEM_CATEGORY.
  // `Find_Category_Gift_Source` later compares this link with the category of a gift row to find
  // the bought row.
  put(rows, cols.link, r, by_item ? item : cell(rows, "DS_ITEM_CATEGORY", g));
  put(rows, cols.link, g, bought);
  return g;
}

int set_gift_qty(Order_Lines_Context& ctx, O_Data_Table& rows, int r, const Offer_Cols& cols) {
  // Managed rows earn no gifts. This also ends the recursion: the gift row goes through
  // `Accept_Row_Qty`, which calls back here for that row and gets 0.
  if (!valid(rows, r) || Is_Managed_Order_Row(rows, r)) return 0;
  if (cell(rows, cols.gift_item, r).empty() && cell(rows, cols.gift_category, r).empty()) return 0;
  if (!in_offer_dates(rows, r, ctx.order_date)) return 0;
  const int g = find_gift_row(rows, cols, cell(rows, "ITEM_ID", r), r);
  if (g == 0) return 0;
  Prize_Qty_Facts facts;
  facts.qty = dec_or_zero(rows, "QTY_REQ", r);
  facts.offer_qty = dec_or_zero(rows, cols.offer_qty, r);
  facts.prize_qty = dec_or_zero(rows, cols.gift_qty, r);
  Decimal qty;
  if (const int rc = Prize_Line_Qty(facts, qty); rc != 0) return rc;
  put_dec(rows, "QTY_REQ", g, qty);
  // The gift quantity takes the same path as a typed one, stock check included, so a gift that is
  // short returns its status to the caller of the bought row, with `ctx.short_item` naming the
  // gift.
  return Accept_Row_Qty(ctx, rows, g);
}

// Deletes the rows, highest first.
void delete_rows(O_Data_Table& rows, std::vector<int> numbers) {
  // Going from the bottom keeps the remaining numbers right: with rows 3 and 5, deleting 3 first
  // would make 5 point at the old row 6. Repeats are removed because a second delete of one number
  // would take the row that moved up into its place.
  std::sort(numbers.begin(), numbers.end(), std::greater<int>());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  for (int r : numbers)
    if (valid(rows, r)) rows.Delete_Record(r - 1);
}

}  // namespace

// ---------------------------------------------------------------------------
// Rows

int Order_Row_Kind(const O_Data_Table& rows, int Row_No) {
  // A blank or unreadable GIFT_TYPE counts as kind 0, an ordinary row. Decimals are cut off, so
  // "3.0" gives 3.
  Decimal kind;
  if (cell_dec(rows, "GIFT_TYPE", Row_No, kind) != 0) return 0;
  return static_cast<int>(Dec_Trunc(kind, 0).Millionths() / Decimal::kOne);
}

// A row counts as managed when it names an owner or has a kind above 0. Such rows are priced 0,
// carry no BP/BV, earn no gifts and cannot be deleted on their own.
bool Is_Managed_Order_Row(const O_Data_Table& rows, int Row_No) {
  return !cell(rows, "DS_PRIZE_ROW_ID", Row_No).empty() || Order_Row_Kind(rows, Row_No) > 0;
}

// Rows clash when both item and kind are equal, so an item that is bought in one row and given as
// a gift in another is no duplicate. Returns the first other such row, or 0.
int Find_Duplicate_Order_Row(const O_Data_Table& rows, int Row_No) {
  const std::string item = cell(rows, "ITEM_ID", Row_No);
  if (item.empty()) return 0;
  const int kind = Order_Row_Kind(rows, Row_No);
  for (int r = 1; r <= rows.Rows_Count(); ++r)
    if (r != Row_No && cell(rows, "ITEM_ID", r) == item && Order_Row_Kind(rows, r) == kind) return r;
  return 0;
}

Line_Look Order_Row_Look(int gift_type) {
  if (gift_type <= 0) return {true, kNoColor};
  if (gift_type == kOrder_Gift1_Category || gift_type == kOrder_Gift2_Category) return {true, kKind_Yellow};
  if (gift_type == 7) return {false, kKind_Green};
  if (gift_type == 8) return {false, kKind_Blue};
  return {false, kNoColor};
}

// ---------------------------------------------------------------------------
// Figures

int Calc_Row_Amounts(O_Data_Table& rows, int kind, int Row_No, Order_Totals& totals) {
  // `kind` says which figure leads: 1 keeps the total and takes whichever discount figure is set,
  // 2 follows the ratio, 3 follows the discount value, 4 and 5 build the total anew from quantity
  // and price. A row outside the table or another kind just refreshes the order totals.
  if (!valid(rows, Row_No)) return Calc_Order_Totals(rows, 1, totals);
  Decimal qty, price, tot, ratio, disc, net;
  // The cells are parsed before anything is written, so an unreadable number leaves the row as it
  // was.
  for (auto [column, value] : {std::pair{"QTY_REQ", &qty}, {"UNIT_PRICE", &price}, {"TOTAL_PRICE", &tot},
                               {"DISC_RATIO", &ratio}, {"DISC_VALUE", &disc}})
    if (const int rc = cell_dec(rows, column, Row_No, *value); rc != 0) return rc;
  int rc = 0;
  switch (kind) {
    case 1:
      if (tot.Is_Zero()) {
        ratio = disc = net = Decimal();
        break;
      }
      // A ratio that is set wins over the value: total 200 with ratio 5 gives discount 10 and net
      // 190. With ratio 0 and discount 10, the ratio becomes 5.
      if (!ratio.Is_Zero()) rc = mul_div(tot, ratio, kHundred, disc);
      else rc = mul_div(disc, kHundred, tot, ratio);
      if (rc == 0) rc = Dec_Sub(tot, disc, net);
      break;
    case 2:
      rc = mul_div(tot, ratio, kHundred, disc);
      if (rc == 0) rc = Dec_Sub(tot, disc, net);
      break;
    case 3:
      // The test avoids dividing by a zero total; the ratio then stays as it was.
      if (!tot.Is_Zero()) rc = mul_div(disc, kHundred, tot, ratio);
      if (rc == 0) rc = Dec_Sub(tot, disc, net);
      break;
    case 4:
    case 5:
      rc = Dec_Mul(qty, price, kAmount_Decimals, tot);
      // The discount value is kept across a change of quantity: 2 at 50 with discount 10 gives
      // total 100, ratio 10 and net 90.
      if (rc == 0 && !tot.Is_Zero()) rc = mul_div(disc, kHundred, tot, ratio);
      // The value is then derived from the rounded ratio so that both cells agree: total 30000
      // with discount 10000 gives ratio 33.333 and value 9999.9. With a zero total this step sets
      // the discount to 0.
      if (rc == 0) rc = mul_div(tot, ratio, kHundred, disc);
      if (rc == 0) rc = Dec_Sub(tot, disc, net);
      break;
    default:
      return Calc_Order_Totals(rows, 1, totals);
  }
  if (rc != 0) return rc;
  put_dec(rows, "TOTAL_PRICE", Row_No, Dec_Round(tot, kAmount_Decimals));
  put_dec(rows, "DISC_RATIO", Row_No, Dec_Round(ratio, kAmount_Decimals));
  put_dec(rows, "DISC_VALUE", Row_No, Dec_Round(disc, kAmount_Decimals));
  put_dec(rows, "NET_PRICE", Row_No, Dec_Round(net, kAmount_Decimals));
  return Calc_Order_Totals(rows, 1, totals);
}

// Sums NET_PRICE over the rows and applies the order's own discount. `kind` 2 follows the ratio, 3
// follows the value, and 1 chooses between them.
int Calc_Order_Totals(const O_Data_Table& rows, int kind, Order_Totals& totals) {
  Dec_Sum sum;
  for (int r = 1; r <= rows.Rows_Count(); ++r) {
    Decimal net;
    if (const int rc = cell_dec(rows, "NET_PRICE", r, net); rc != 0) return rc;
    sum.Add(net);
  }
  // Checked once after the loop, before the total is used.
  if (sum.Status() != 0) return sum.Status();
  // The work is done on a copy, so a failure leaves the caller's totals untouched, and the BP/BV
  // totals held in the same struct carry over.
  Order_Totals t = totals;
  t.gross = Dec_Round(sum.Total(), kAmount_Decimals);
  if (kind == 1) {
    if (t.gross.Is_Zero()) {
      // With nothing to discount, the discount is cleared too and does not return when rows are
      // added later.
      t.disc_ratio = t.disc_value = t.net = Decimal();
      totals = t;
      return 0;
    }
    // A discount entered as a value turns into a ratio on the first run and then follows the
    // gross: gross 200 with value 20 gives ratio 10, and when the gross rises to 300 the value
    // becomes 30 and the net 270.
    kind = t.disc_ratio.Is_Zero() ? 3 : 2;
  }
  int rc = 0;
  if (kind == 2) rc = mul_div(t.gross, t.disc_ratio, kHundred, t.disc_value);
  else if (kind == 3 && t.gross > Decimal()) rc = mul_div(t.disc_value, kHundred, t.gross, t.disc_ratio);
  if (rc == 0) rc = Dec_Sub(t.gross, t.disc_value, t.net);
  if (rc != 0) return rc;
  t.disc_ratio = Dec_Round(t.disc_ratio, kAmount_Decimals);
  t.disc_value = Dec_Round(t.disc_value, kAmount_Decimals);
  t.net = Dec_Round(t.net, kAmount_Decimals);
  totals = t;
  return 0;
}

int Calc_BP_BV_Totals(O_Data_Table& rows, Order_Totals& totals) {
  Dec_Sum bp_sum, bv_sum;
  for (int r = 1; r <= rows.Rows_Count(); ++r) {
    Decimal bp, bv;
    // Gifts and set components keep `bp` and `bv` at 0, and that 0 is written into their cells,
    // replacing earlier figures.
    if (!Is_Managed_Order_Row(rows, r)) {
      Decimal qty, item_bp, item_bv;
      for (auto [column, value] : {std::pair{"QTY_REQ", &qty}, {"ITEM_BP", &item_bp}, {"ITEM_BV", &item_bv}})
        if (const int rc = cell_dec(rows, column, r, *value); rc != 0) return rc;
      if (const int rc = Dec_Mul(qty, item_bp, kAmount_Decimals, bp); rc != 0) return rc;
      if (const int rc = Dec_Mul(qty, item_bv, kAmount_Decimals, bv); rc != 0) return rc;
    }
    put_dec(rows, "TOTAL_ITEM_BP", r, bp);
    put_dec(rows, "TOTAL_ITEM_BV", r, bv);
    bp_sum.Add(bp);
    bv_sum.Add(bv);
  }
  if (bp_sum.Status() != 0) return bp_sum.Status();
  if (bv_sum.Status() != 0) return bv_sum.Status();
  // The order's two totals change together, after both sums have proved good.
  totals.total_bp = bp_sum.Total();
  totals.total_bv = bv_sum.Total();
  return 0;
}

int Adjust_Item_Prices(O_Data_Table& rows, int Row_No, Order_Totals& totals) {
  if (!valid(rows, Row_No)) return 0;
  // The unit price is reset here from the item's list price, so a price already in the row is
  // replaced each time an item or quantity is accepted.
  put(rows, "UNIT_PRICE", Row_No, Is_Managed_Order_Row(rows, Row_No) ? "0" : cell(rows, "ITEM_UNIT_PRICE", Row_No));
  return Calc_Row_Amounts(rows, 5, Row_No, totals);
}

// ---------------------------------------------------------------------------
// Items and offers

int Fill_Row_Item(const std::string& session_id, O_Data_Table& rows, int Row_No) {
  // Needs ITEM_ID in the row. Any failure of the read is reported as `kErr_Code_Not_In_Master`,
  // and the row's cells are written just when the read succeeds.
  const std::string item = cell(rows, "ITEM_ID", Row_No);
  if (item.empty()) return kErr_Code_Not_In_Master;
  O_Flds keys, record;
  keys.Add_Text_Fld("ITEM_ID", item);
  if (Get_Table_Rec(session_id, "ST_ITEM_TBL", &keys, &record, "") != 0) return kErr_Code_Not_In_Master;
  for (const auto& [column, field] : kItem_Cells) put(rows, column, Row_No, Trim_Text(record.Name_AsText(field)));
  return 0;
}

int Load_Row_Item_Offer(const std::string& session_id, O_Data_Table& rows, int Row_No, const std::string& order_date) {
  // An offer already in the row, such as the one copied from the item record, is kept while the
  // order date lies within its dates; otherwise one valid on that date is looked up.
  if (!valid(rows, Row_No) || in_offer_dates(rows, Row_No, order_date)) return 0;
  // Cleared before the lookup, so an expired offer cannot stay behind and give a gift when no
  // other is found.
  for (const auto& [column, field] : Item_Offer_Cells()) put(rows, column, Row_No, "");
  O_Flds offer;
  const int rc = Get_Item_Offer(session_id, cell(rows, "ITEM_ID", Row_No), order_date, offer);
  // Having no offer on the date is a normal result; the row just keeps blank offer cells.
  if (rc == kErr_Code_Not_In_Master) return 0;
  if (rc != 0) return rc;
  for (const auto& [column, field] : Item_Offer_Cells()) put(rows, column, Row_No, Trim_Text(offer.Name_AsText(field)));
  return 0;
}

int Add_Offer_Gift_Row(Order_Lines_Context& ctx, O_Data_Table& rows, int Row_No) {
  return add_gift_row(ctx, rows, Row_No, kFirst);
}
int Add_Offer2_Gift_Row(Order_Lines_Context& ctx, O_Data_Table& rows, int Row_No) {
  return add_gift_row(ctx, rows, Row_No, kSecond);
}
int Set_Offer_Gift_Qty(Order_Lines_Context& ctx, O_Data_Table& rows, int Row_No) {
  return set_gift_qty(ctx, rows, Row_No, kFirst);
}
int Set_Offer2_Gift_Qty(Order_Lines_Context& ctx, O_Data_Table& rows, int Row_No) {
  return set_gift_qty(ctx, rows, Row_No, kSecond);
}

// Finds the bought row behind a category gift: an unowned row with an item whose link cell holds
// the gift row's category, as `add_gift_row` wrote it. Returns 0 for other kinds and for a gift
// that is itself an item set.
int Find_Category_Gift_Source(const O_Data_Table& rows, int Row_No) {
  const int kind = Order_Row_Kind(rows, Row_No);
  if (kind != kOrder_Gift1_Category && kind != kOrder_Gift2_Category) return 0;
  if (cell(rows, "ITEM_TYPE", Row_No) == "2") return 0;
  const std::string category = cell(rows, "DS_ITEM_CATEGORY", Row_No);
  const char* link = kind == kOrder_Gift1_Category ? "OFFER_ITEM_ID" : "OFFER_ITEM_ID2";
  for (int r = 1; r <= rows.Rows_Count(); ++r)
    if (cell(rows, "DS_PRIZE_ROW_ID", r).empty() && !cell(rows, "ITEM_ID", r).empty() &&
        cell(rows, link, r) == category)
      return r;
  return 0;
}

// ---------------------------------------------------------------------------
// Item sets

int Expand_Item_Set(Order_Lines_Context& ctx, O_Data_Table& rows, int Row_No) {
  std::vector<Item_Set_Component> components;
  const std::string set_item = cell(rows, "ITEM_ID", Row_No);
  // A set that cannot be loaded adds no rows and is not reported as a failure here.
  if (Load_Item_Set(ctx.session_id, set_item, components) != 0) return 0;
  int placed = 0;
  for (const Item_Set_Component& c : components) {
    // For a set in row 2 the first component gets `at` 2 and so row 3, the next one row 4.
    // Components thus stand below their set in list order, and the set's own row number does not
    // change.
    const int at = Row_No + placed;  // table index of the row after the set and the placed ones
    if (at >= rows.Rows_Count()) rows.Add_Empty_Row();
    else rows.Insert_Empty_Row(at);
    const int r = at + 1;
    ++placed;
    put(rows, "P_UNITS_COL", r, c.pack_units);
    if (const int rc = place_managed_item(ctx, rows, r, c.item, kOrder_Set_Component, set_item); rc != 0) return rc;
  }
  // The number of component rows added, not a status; a failing status comes back through the same
  // result.
  return placed;
}

// Sets each component row's quantity to the number of sets times the quantity in one set: 3 sets
// with 2 of an item each give 6.
int Set_Item_Set_Qty(Order_Lines_Context& ctx, O_Data_Table& rows, int Row_No) {
  const std::string set_item = cell(rows, "ITEM_ID", Row_No);
  std::vector<Item_Set_Component> components;
  if (Load_Item_Set(ctx.session_id, set_item, components) != 0) return kErr_Code_Not_In_Master;
  std::map<std::string, Decimal> per_set;
  for (const Item_Set_Component& c : components) per_set.emplace(c.item, c.qty);
  Decimal sets;
  if (const int rc = cell_dec(rows, "QTY_REQ", Row_No, sets); rc != 0) return rc;
  for (int r = rows.Rows_Count(); r > Row_No; --r) {
    // The same item can stand below as a bought row, a gift or part of another set, so both the
    // kind and the owner must match.
    if (Order_Row_Kind(rows, r) != kOrder_Set_Component || cell(rows, "DS_PRIZE_ROW_ID", r) != set_item) continue;
    const std::string item = cell(rows, "ITEM_ID", r);
    const auto found = per_set.find(item);
    if (found == per_set.end()) continue;
    Decimal qty;
    if (const int rc = Dec_Mul(sets, found->second, kAmount_Decimals, qty); rc != 0) return rc;
    // Kept so that the row can be put back if the stock does not cover the new quantity.
    const std::string previous = cell(rows, "QTY_REQ", r);
    put_dec(rows, "QTY_REQ", r, qty);
    // No stock is asked for while the order is being cleared, for non-stock types, or for a
    // quantity of 0 or less.
    if (ctx.clearing || Is_Non_Stock_Item_Type(cell(rows, "ITEM_TYPE", r)) || qty <= Decimal()) continue;
    const Decimal available = Get_Item_Available_Qty(ctx.session_id, ctx.store_id, ctx.distr_id, item);
    if (available < qty) {
      // Just this row gets its old quantity back; component rows further down were handled earlier
      // and keep their new ones.
      put(rows, "QTY_REQ", r, previous);
      ctx.short_item = item;
      ctx.short_available = available;
      // Tells the caller that a component is short, not the item of the row whose quantity was
      // entered.
      ctx.short_component = true;
      return kStock_Not_Available;
    }
  }
  return 0;
}

// ---------------------------------------------------------------------------
// The grid's handlers

int Accept_Row_Item(Order_Lines_Context& ctx, O_Data_Table& rows, int Row_No, const std::string& old_item) {
  const std::string item = cell(rows, "ITEM_ID", Row_No);
  if (item.empty()) return 0;
  // Runs first because the later steps need the item's type and offer cells, and so that an
  // unknown item is refused before other rows are touched.
  if (const int rc = Fill_Row_Item(ctx.session_id, rows, Row_No); rc != 0) return rc;
  const bool managed = Is_Managed_Order_Row(rows, Row_No);
  if (!managed && Find_Duplicate_Order_Row(rows, Row_No) > 0) return kErr_Duplicated_Data;
  // What the old item brought goes with it.
  if (!managed && !Trim_Text(old_item).empty() && Trim_Text(old_item) != item) {
    // The dependents are looked up by the old item, since their owner and link cells still name
    // it.
    std::vector<int> gone = Order_Row_Dependents(rows, Row_No, Trim_Text(old_item));
    int above = 0;
    // Deleted rows above this one move it up: with row 5 accepted and rows 2 and 7 deleted, the
    // work goes on in row 4.
    for (int r : gone) above += r < Row_No ? 1 : 0;
    delete_rows(rows, gone);
    Row_No -= above;
  }
  if (!managed && cell(rows, "GIFT_TYPE", Row_No).empty()) put(rows, "GIFT_TYPE", Row_No, "0");
  // Components are inserted below the row, so `Row_No` stays right for the steps that follow.
  if (cell(rows, "ITEM_TYPE", Row_No) == "2")
    if (const int rc = Expand_Item_Set(ctx, rows, Row_No); rc < 0) return rc;
  // Must come before the gift rows, which are built from the offer cells in this row.
  if (const int rc = Load_Row_Item_Offer(ctx.session_id, rows, Row_No, ctx.order_date); rc != 0) return rc;
  // A managed row, such as a category gift whose item is changed, brings no gifts of its own.
  if (!managed) {
    if (const int rc = Add_Offer_Gift_Row(ctx, rows, Row_No); rc < 0) return rc;
    if (const int rc = Add_Offer2_Gift_Row(ctx, rows, Row_No); rc < 0) return rc;
  }
  return Adjust_Item_Prices(rows, Row_No, ctx.totals);
}

// Expects the item to have been accepted already, since it relies on the row's type, price, offer
// cells and gift rows.
int Accept_Row_Qty(Order_Lines_Context& ctx, O_Data_Table& rows, int Row_No) {
  if (!valid(rows, Row_No)) return 0;
  Decimal qty;
  if (const int rc = cell_dec(rows, "QTY_REQ", Row_No, qty); rc != 0) return rc;
  // The stock check comes before any figure is recalculated. On a refusal the entered quantity
  // stays in the row, and `ctx` tells the caller which item is short.
  if (!ctx.clearing) {
    const Sales_Order_Line line{cell(rows, "ITEM_ID", Row_No), qty, cell(rows, "ITEM_TYPE", Row_No)};
    if (const int rc = Check_Row_Available_Qty(ctx.session_id, ctx.store_id, ctx.distr_id, line); rc != 0) {
      ctx.short_item = line.item_id;
      ctx.short_component = false;
      return rc;
    }
  }
  if (const int rc = Calc_BP_BV_Totals(rows, ctx.totals); rc != 0) return rc;
  if (cell(rows, "ITEM_TYPE", Row_No) == "2")
    if (const int rc = Set_Item_Set_Qty(ctx, rows, Row_No); rc != 0) return rc;
  if (const int rc = Adjust_Item_Prices(rows, Row_No, ctx.totals); rc != 0) return rc;
  // Runs after the unit price is set, so that the total, the discount and the order totals rest on
  // the current price and quantity.
  if (const int rc = Calc_Row_Amounts(rows, 4, Row_No, ctx.totals); rc != 0) return rc;
  // Gifts come last: each gift row found runs through this function itself, which also refreshes
  // the order totals.
  if (const int rc = Set_Offer_Gift_Qty(ctx, rows, Row_No); rc != 0) return rc;
  return Set_Offer2_Gift_Qty(ctx, rows, Row_No);
}

// Lists the rows an item brought, highest first and without `Row_No` itself: its set components,
// which stand below it, and one gift row for each offer, wherever it stands.
std::vector<int> Order_Row_Dependents(const O_Data_Table& rows, int Row_No, const std::string& item) {
  std::vector<int> out;
  const std::string bought = Trim_Text(item);
  // A blank item owns nothing; without this, component rows with a blank owner would match.
  if (bought.empty()) return out;
  for (int r = rows.Rows_Count(); r > Row_No; --r)
    if (Order_Row_Kind(rows, r) == kOrder_Set_Component && cell(rows, "DS_PRIZE_ROW_ID", r) == bought)
      out.push_back(r);
  for (const Offer_Cols* cols : {&kFirst, &kSecond})
    if (const int g = find_gift_row(rows, *cols, bought, Row_No); g > 0) out.push_back(g);
  std::sort(out.begin(), out.end(), std::greater<int>());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

bool Delete_Order_Row(O_Data_Table& rows, int Row_No, Order_Totals& totals) {
  // Gifts and components are refused here because they go together with the row that brought them.
  if (!valid(rows, Row_No) || Is_Managed_Order_Row(rows, Row_No)) return false;
  // Collected before any delete, while the row numbers and the item in the row are still those of
  // the full table.
  std::vector<int> gone = Order_Row_Dependents(rows, Row_No, cell(rows, "ITEM_ID", Row_No));
  gone.push_back(Row_No);
  delete_rows(rows, gone);
  Calc_BP_BV_Totals(rows, totals);
  Calc_Order_Totals(rows, 1, totals);
  return true;
}

// Puts each default item through the same two steps as a typed row, first the item and then its
// quantity, so sets, offers and stock checks apply to it as well.
int Fill_Default_Items(Order_Lines_Context& ctx, O_Data_Table& rows, const std::vector<Default_Inv_Item>& items) {
  for (const Default_Inv_Item& d : items) {
    if (Trim_Text(d.item).empty()) continue;
    const int r = free_last_row(rows);
    put(rows, "ITEM_ID", r, Trim_Text(d.item));
    put(rows, "P_UNITS_COL", r, "1");
    int rc = Accept_Row_Item(ctx, rows, r);
    if (rc == 0) {
      put(rows, "QTY_REQ", r, Trim_Text(d.qty));
      rc = Accept_Row_Qty(ctx, rows, r);
    }
    // An unreadable number ends the whole fill; another refusal, such as short stock, drops this
    // item and the loop goes on.
    if (rc == kErr_Invalid_Data) return rc;
    if (rc != 0) {
      // A refused default item leaves no row (nor what it brought).
      delete_rows(rows, Order_Row_Dependents(rows, r, Trim_Text(d.item)));
      if (valid(rows, r)) rows.Delete_Record(r - 1);
      continue;
    }
    // Written after both accept steps, so they still see the row's earlier kind when they decide
    // on price, duplicates and gifts.
    put(rows, "GIFT_TYPE", r, std::to_string(kOrder_Default_Row));
  }
  // Leaves a blank last row for the next entry, which `free_last_row` will reuse.
  if (rows.Rows_Count() == 0 || !empty_row(rows, rows.Rows_Count())) rows.Add_Empty_Row();
  // Calculated again at the end, because rows deleted in the loop may still be counted in the
  // totals.
  if (const int rc = Calc_BP_BV_Totals(rows, ctx.totals); rc != 0) return rc;
  return Calc_Order_Totals(rows, 1, ctx.totals);
}

}  // namespace vdo
