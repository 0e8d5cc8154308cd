// An item's own offer on the invoice: up to two prizes per sold line (kinds
// 3/5 for the first, 4/6 for the second, named by item or by category) and
// the discount offer (ITEM_PRIZE_TYPE 3). The offer is the item record's
// when current at the offer date, else the stored offer of that date.
//
// A prize line and its sold line point at each other: the prize line's
// DS_PRIZE_ROW_ID and OFFER_ITEM_ID (second prize: OFFER_ITEM_ID2) hold the
// sold item; the sold line's OFFER_ITEM_ID holds the prize item (kind 3)
// or the prize line's category (kind 5), its OFFER_ITEM_ID2 its own item
// (kind 4) or the prize line's category (kind 6). The prize quantities are
// the plain rule of distribution/invoices/item_prize_qty.h.
#include <string>

#include "core/number.h"
#include "core/text.h"
#include "distribution/core/item_queries.h"
#include "distribution/invoices/gift_line_queries.h"
#include "distribution/invoices/item_prize_qty.h"
#include "distribution/invoices/line_sources.h"
#include "distribution/screens/invoices/inv_form.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"

namespace vdo {

namespace {

// The columns of one of the two prizes of an item offer.
struct Prize_Cols {
  const char* offer_qty;
  const char* prize_item;
  const char* prize_category;
  const char* prize_qty;
  const char* link;  // the prize line's link to its sold item
  int item_kind;     // named by item
  int category_kind; // named by category
};

constexpr Prize_Cols kFirst{"ITEM_OFFER_ITEM_QTY", "ITEM_PRIZE_ITEM_ID", "ITEM_PRIZE_DS_ITEM_CATEGORY",
                            "ITEM_PRIZE_ITEM_QTY", "OFFER_ITEM_ID", 3, 5};
constexpr Prize_Cols kSecond{"ITEM_OFFER_ITEM_QTY2", "ITEM_PRIZE_ITEM_ID2", "ITEM_PRIZE_DS_ITEM_CATEGORY2",
                             "ITEM_PRIZE_ITEM_QTY2", "OFFER_ITEM_ID2", 4, 6};

// A cell as a decimal; 0 for a blank or no number.
Decimal form_cell(TD_E_ABS_INV& form, const char* column, int row) {
  Decimal d;
  const std::string text = Trim_Text(form.Voucher_Grid()->Get_astext(column, row));
  return text.empty() || Text2Dec(text, d) == 0 ? d : Decimal();
}

}  // namespace

bool TD_E_ABS_INV::Item_Offer_Is_Current(int Row_No) {
  if (f_grid == nullptr) return false;
  const std::string date = Offer_Date();
  const std::string from = f_grid->Get_asdate("ITEM_OFFER_FROM_DATE", Row_No);
  const std::string to = f_grid->Get_asdate("ITEM_OFFER_TO_DATE", Row_No);
  if (Is_Zero_Num_Logic(from) != kLogicTrue && date < from) return false;
  if (Is_Zero_Num_Logic(to) != kLogicTrue && date > to) return false;
  return true;
}

void TD_E_ABS_INV::Clear_Item_Offer_Cells(int Row_No) {
  if (f_grid == nullptr) return;
  for (const char* column :
       {"ITEM_PRIZE_ITEM_ID", "ITEM_PRIZE_DS_ITEM_CATEGORY", "ITEM_OFFER_ITEM_QTY", "ITEM_PRIZE_ITEM_QTY",
        "ITEM_PRIZE_TYPE2", "ITEM_PRIZE_ITEM_ID2", "ITEM_PRIZE_DS_ITEM_CATEGORY2", "ITEM_OFFER_ITEM_QTY2",
        "ITEM_PRIZE_ITEM_QTY2"})
    f_grid->Set_astext(column, Row_No, "");
}

void TD_E_ABS_INV::Load_Item_Offer_Cells(int Row_No) {
  if (f_grid == nullptr) return;
  Clear_Item_Offer_Cells(Row_No);
  Set_OFFER_CALC_DATE();
  O_Flds offer;
  if (Get_Item_Offer(Getsession_id(), Cell_Text("ITEM_ID", Row_No), Offer_Date(), offer) != 0) return;
  for (const auto& [column, field] : Item_Offer_Cells()) f_grid->Set_astext(column, Row_No, offer.Name_AsText(field));
}

namespace {

bool offer_dates_hold(const std::string& date, const std::string& from, const std::string& to) {
  return from <= date && date <= to;
}

}  // namespace

// The prize line of the sold row for one of its two prizes: "1" when the
// row's offer gives that prize at the offer date.
static T_Logic add_prize_row(TD_E_ABS_INV& form, O_Grid& grid, int Row_No, const Prize_Cols& cols, bool first);

T_Logic TD_E_ABS_INV::Add_Prize1_Row(int Row_No) {
  return f_grid != nullptr ? add_prize_row(*this, *f_grid, Row_No, kFirst, true) : kLogicFalse;
}

T_Logic TD_E_ABS_INV::Add_Prize2_Row(int Row_No) {
  return f_grid != nullptr ? add_prize_row(*this, *f_grid, Row_No, kSecond, false) : kLogicFalse;
}

static T_Logic add_prize_row(TD_E_ABS_INV& form, O_Grid& grid, int Row_No, const Prize_Cols& cols, bool first) {
  if (form.Prize_Gift_Type(Row_No) >= 1) return kLogicFalse;
  const std::string prize_item = Trim_Text(grid.Get_astext(cols.prize_item, Row_No));
  const std::string category = Trim_Text(grid.Get_astext(cols.prize_category, Row_No));
  if (Is_Null_Value(prize_item) && Is_Null_Value(category)) return kLogicFalse;
  if (!offer_dates_hold(form.Offer_Date(), grid.Get_asdate("ITEM_OFFER_FROM_DATE", Row_No),
                        grid.Get_asdate("ITEM_OFFER_TO_DATE", Row_No)))
    return kLogicFalse;
  const bool by_item = !Is_Null_Value(prize_item);
  const std::string item =
      by_item ? prize_item : Trim_Text(Get_Category_Item(form.Getsession_id(), category));
  // A category without items gives no line.
  if (Is_Null_Value(item)) return kLogicTrue;
  const std::string sold = Trim_Text(grid.Get_astext("ITEM_ID", Row_No));
  int p = first ? form.Find_Prize1_Row(sold) : form.Find_Prize2_Row(sold);
  if (p < 1) p = grid.Get_New_Row();
  form.F_Dont_Chek_Duplication = 3;
  grid.Set_astext("ITEM_ID", p, item);
  grid.Valid_Cell("ITEM_ID", p);
  form.Add_Inv_Item(item);
  form.F_Dont_Chek_Duplication = 0;
  const int kind = by_item ? cols.item_kind : cols.category_kind;
  grid.Set_astext("GIFT_TYPE", p, std::to_string(kind));
  grid.Valid_Cell("GIFT_TYPE", p);
  if (first)
    grid.Set_astext("OFFER_ITEM_ID", Row_No, by_item ? item : grid.Get_astext("DS_ITEM_CATEGORY", p));
  else
    grid.Set_astext("OFFER_ITEM_ID2", Row_No, by_item ? sold : grid.Get_astext("DS_ITEM_CATEGORY", p));
  grid.Set_astext(cols.link, p, sold);
  grid.Set_astext("DS_PRIZE_ROW_ID", p, sold);
  form.Set_Row_State(p);
  return kLogicTrue;
}

T_Logic TD_E_ABS_INV::Distr_Has_Offer_Invoice(int Row_No) {
  if (f_grid == nullptr) return kLogicFalse;
  return Distr_Has_BP_Invoice(Getsession_id(), ctrl_text("DISTR_ID"), Cell_Dec("ITEM_OFFER_INV_BP", Row_No),
                              f_grid->Get_asdate("ITEM_OFFER_FROM_DATE", Row_No),
                              f_grid->Get_asdate("ITEM_OFFER_TO_DATE", Row_No))
             ? kLogicTrue
             : kLogicFalse;
}

namespace {

// The facts of the prize rule from the sold row and its prize line.
struct Prize_Source {
  int prize_row = -1;
  Prize_Qty_Facts facts;
};

}  // namespace

// The prize line of the sold row and the rule's facts; prize_row -1 when
// the row gives no such prize now.
static Prize_Source prize_source(TD_E_ABS_INV& form, O_Grid& grid, int Row_No, const Prize_Cols& cols, bool first) {
  Prize_Source src;
  if (form.Prize_Gift_Type(Row_No) >= 1) return src;
  if (Is_Null_Value(Trim_Text(grid.Get_astext(cols.prize_item, Row_No))) &&
      Is_Null_Value(Trim_Text(grid.Get_astext(cols.prize_category, Row_No))))
    return src;
  if (!offer_dates_hold(form.Offer_Date(), grid.Get_asdate("ITEM_OFFER_FROM_DATE", Row_No),
                        grid.Get_asdate("ITEM_OFFER_TO_DATE", Row_No)))
    return src;
  const std::string sold = Trim_Text(grid.Get_astext("ITEM_ID", Row_No));
  src.prize_row = first ? form.Find_Prize1_Row(sold) : form.Find_Prize2_Row(sold);
  if (src.prize_row < 1) return src;
  Prize_Qty_Facts& f = src.facts;
  f.qty = form_cell(form, "QTY", Row_No);
  f.st_qty = form_cell(form, "ST_QTY", Row_No);
  f.offer_qty = form_cell(form, cols.offer_qty, Row_No);
  f.prize_qty = form_cell(form, cols.prize_qty, Row_No);
  f.old_st_qty = form_cell(form, "OLD_ST_QTY", src.prize_row);
  f.old_qty = form_cell(form, "OLD_QTY", src.prize_row);
  return src;
}

static void fill_prize_qtys(TD_E_ABS_INV& form, O_Grid& grid, int Row_No, const Prize_Cols& cols, bool first,
                            bool on_sale) {
  Prize_Source src = prize_source(form, grid, Row_No, cols, first);
  if (src.prize_row < 1) return;
  src.facts.on_sale = on_sale;
  const Decimal needed = form_cell(form, "ITEM_OFFER_INV_BP", Row_No);
  if (on_sale && needed > Decimal()) {
    form.Calc_BP_Totals();
    src.facts.allowed = form.Ctrl_Dec("TOTAL_BP") >= needed || form.Distr_Has_Offer_Invoice(Row_No) == kLogicTrue;
  }
  Prize_Qtys q;
  if (Prize_Line_Qtys(src.facts, q) != 0) q = Prize_Qtys();
  const int p = src.prize_row;
  grid.Set_asnum("ST_QTY", p, Dec2Num(q.st_qty));
  if (grid.Valid_Cell("ST_QTY", p) != kLogicTrue) grid.Set_asnum("ST_QTY", p, 0);
  grid.Set_asnum("QTY", p, Dec2Num(q.qty));
  grid.Valid_Cell("QTY", p);
}

void TD_E_ABS_INV::Fill_Prize1_Qtys(int Row_No) {
  if (f_grid != nullptr) fill_prize_qtys(*this, *f_grid, Row_No, kFirst, true, On_Sale());
}

void TD_E_ABS_INV::Fill_Prize2_Qtys(int Row_No) {
  if (f_grid != nullptr) fill_prize_qtys(*this, *f_grid, Row_No, kSecond, false, On_Sale());
}

T_Logic TD_E_ABS_INV::Fill_Prize1_Qty(int Row_No) {
  if (f_grid == nullptr) return kLogicTrue;
  Prize_Source src = prize_source(*this, *f_grid, Row_No, kFirst, true);
  if (src.prize_row < 1) return kLogicTrue;
  src.facts.on_sale = On_Sale();
  Decimal q;
  if (Prize_Line_Qty(src.facts, q) != 0) q = Decimal();
  if (F_In_Calc_Offer == kLogicTrue && q <= Decimal()) return kLogicTrue;
  f_grid->Set_asnum("QTY", src.prize_row, Dec2Num(q));
  return f_grid->Valid_Cell("QTY", src.prize_row);
}

T_Logic TD_E_ABS_INV::Fill_Prize2_Qty(int Row_No) {
  if (f_grid == nullptr) return kLogicTrue;
  Prize_Source src = prize_source(*this, *f_grid, Row_No, kSecond, false);
  if (src.prize_row < 1) return kLogicTrue;
  src.facts.on_sale = On_Sale();
  Decimal q;
  if (Prize_Line_Qty(src.facts, q) != 0) q = Decimal();
  f_grid->Set_asnum("QTY", src.prize_row, Dec2Num(q));
  return f_grid->Valid_Cell("QTY", src.prize_row);
}

// ---------------------------------------------------------------------------
// The offers run's steps

void TD_E_ABS_INV::Apply_Item_Offers() {
  if (!On_Sale() || f_grid == nullptr) return;
  for (int row = f_grid->Row_Count(); row >= 1; --row)
    if (row <= f_grid->Row_Count()) Apply_Row_Item_Offer(row);
}

void TD_E_ABS_INV::Apply_Row_Item_Offer(int Row_No) {
  if (f_grid == nullptr || Prize_Gift_Type(Row_No) >= 1 || Cell_Text("ITEM_ID", Row_No).empty()) return;
  const Decimal needed = Cell_Dec("ITEM_OFFER_INV_BP", Row_No);
  if (needed <= Decimal()) return;
  if (Ctrl_Dec("TOTAL_BP") < needed && Distr_Has_Offer_Invoice(Row_No) != kLogicTrue) {
    Remove_Item_Prize_Rows(Cell_Text("ITEM_ID", Row_No));
    f_lines_stale = true;
    Calc_Items_Totals();
    return;
  }
  if (Add_Prize1_Row(Row_No) == kLogicTrue) Fill_Prize1_Qtys(Row_No);
  if (Add_Prize2_Row(Row_No) == kLogicTrue) Fill_Prize2_Qtys(Row_No);
}

Decimal TD_E_ABS_INV::BP_Without_Discount_Items() {
  Dec_Sum sum;
  if (f_grid == nullptr) return Decimal();
  for (int row = 1; row <= f_grid->Row_Count(); ++row)
    if (!Cell_Text("ITEM_ID", row).empty() && Cell_Kind(row) == 0 && Cell_Text("ITEM_PRIZE_TYPE", row) != "3")
      sum.Add(Cell_Dec("TOTAL_ITEM_BP", row));
  return sum.Total();
}

// Each discount offer's line gets the item's greatest discount while the
// other sold lines reach the offer's BP, and loses it when they no longer
// do.
void TD_E_ABS_INV::Apply_Discount_Offers() {
  if (!On_Sale() || IS_CHANGE_Inv == kLogicTrue || f_grid == nullptr) return;
  const Decimal others = BP_Without_Discount_Items();
  for (int row = 1; row <= f_grid->Row_Count(); ++row) {
    if (Cell_Text("ITEM_ID", row).empty() || Cell_Kind(row) != 0 || Cell_Text("ITEM_PRIZE_TYPE", row) != "3")
      continue;
    const bool given = Item_Offer_Is_Current(row) && others >= Cell_Dec("ITEM_OFFER_INV_BP", row);
    f_grid->Set_astext("DISC_RATIO", row, given ? Cell_Text("ITEM_MAX_DISC", row) : "0");
    calc_row_prices(row);
  }
  Show_Figures();
  Calc_Inv_Totals();
}

}  // namespace vdo
