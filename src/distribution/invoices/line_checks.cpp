// The checks of an invoice line that need no grid (see line_checks.h).
#include "distribution/invoices/line_checks.h"

#include "core/field_list.h"
#include "core/sql_text.h"
#include "core/status.h"
#include "core/text.h"

namespace vdo {

// A difference the decimal cannot hold answers 0, just as an over-issued line does (2 invoiced, 3
// issued).
Decimal Rest_Qty(Decimal qty, Decimal st_qty) {
  Decimal rest;
  if (Dec_Sub(qty, st_qty, rest) != 0 || rest < Decimal()) return Decimal();
  return rest;
}

bool Is_Zero_Line(Decimal st_qty, Decimal qty) { return st_qty == Decimal() && qty == Decimal(); }

int Check_Invoiced_Qty(Decimal qty, Decimal st_qty) {
  if (qty < Decimal()) return kErr_Negative_Value;
  if (st_qty > Decimal() && qty < st_qty) return kDS_St_Qty_Above_Inv_Qty;
  return 0;
}

int Check_Stock(Decimal in_store, Decimal issued_on_invoice) {
  return in_store < issued_on_invoice ? kST_Not_Enough_Stock : 0;
}

int Check_Max_Qty(const Max_Qty_Facts& f) {
  if (f.brand_distr) return 0;
  Decimal q = f.qty;
  // A sum beyond the decimal is beyond any maximum.
  if (f.count_period && Dec_Add(q, f.period_qty, q) != 0) return kDS_Exceed_Max_Qty;
  Decimal maximum = f.store_max;
  // The item's maximum replaces the store's even when it is 0, and 0 means no limit: store_max 10
  // with item_max 0 lets 50 pass.
  if (f.max_from_item_def) maximum = f.item_max > Decimal() ? f.item_max : Decimal();
  // Reaching the maximum is accepted: 3 on the line plus 7 in the period passes a maximum of 10,
  // plus 8 does not.
  return maximum > Decimal() && q > maximum ? kDS_Exceed_Max_Qty : 0;
}

namespace {

bool catalogue_shipment(const Item_Filter_Facts& f) {
  const std::string category = Trim_Text(f.shipment_category);
  return category == "C" || category == "I";
}

// Without a source line there is no category to compare with, so such a prize is not narrowed by
// category.
bool category_prize(const Item_Filter_Facts& f) {
  return (f.gift_type == 5 || f.gift_type == 6) && f.has_prize_source;
}

// A blank filter must not count, or the callers would append an And with nothing after it.
bool choice_gift(const Item_Filter_Facts& f) { return f.gift_type == 152 && !Trim_Text(f.search_filter).empty(); }

}  // namespace

// The order of the returns sets the precedence: offer computing comes before the shipment
// category, and that condition replaces the others, HELD included. The opening self-comparison
// gives each later condition something to follow with And.
std::string Item_Valid_Filter(const Item_Filter_Facts& f) {
  if (f.in_calc_offer) return "(ITEM_ID=ITEM_ID)";
  if (catalogue_shipment(f)) return "PR_PART_NO = " + Sql_Literal("C");
  std::string where = "(ITEM_ID=ITEM_ID)";
  // An item whose HELD was never set is not held.
  if (f.on_sale) where += " And ((HELD = " + Sql_Literal("0") + ") Or (HELD IS NULL))";
  if (category_prize(f)) where += " And DS_ITEM_CATEGORY = " + Sql_Literal(Trim_Text(f.prize_category));
  if (choice_gift(f)) where += " And " + Trim_Text(f.search_filter);
  return where;
}

std::string Item_Search_Filter(const Item_Filter_Facts& f, O_Flds& binds) {
  if (catalogue_shipment(f)) return "A.PR_PART_NO= \"C\"";
  std::string where = "A.ITEM_ID = A.ITEM_ID";
  if (f.on_sale) where += " And ((A.HELD = \"0\") Or (A.HELD IS NULL))";
  if (category_prize(f)) {
    where += " And DS_ITEM_CATEGORY = ##PRIZE_CATEGORY";
    // Bound only in the branch that writes ##PRIZE_CATEGORY, so the placeholder and its value stay
    // paired.
    binds.Add_Text_Fld("PRIZE_CATEGORY", Trim_Text(f.prize_category));
  }
  if (choice_gift(f)) where += " And " + Trim_Text(f.search_filter);
  return where;
}

}  // namespace vdo
