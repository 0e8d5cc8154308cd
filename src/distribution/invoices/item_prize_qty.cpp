/*
 * Counts how often a sold quantity earns an offer, multiplies that by the prize quantity and, on a
 * return, caps the result at the loaded quantities. Results are built in a local, so a failure
 * leaves the output untouched.
 */
#include "distribution/invoices/item_prize_qty.h"

#include "core/status.h"

namespace vdo {

Decimal Prize_Times(Decimal sold_qty, Decimal offer_qty, bool on_sale) {
  if (offer_qty <= Decimal() || sold_qty <= Decimal()) return Decimal();
  const int whole = Div_Int(sold_qty, offer_qty);
  Decimal times = Decimal::Of_Int(whole);
  if (!on_sale) {
    Decimal used;
    // Sold 5 on an offer of 2 gives whole 2 and used 4, so a return counts 3 times; the limit test
    // keeps whole + 1 from overflowing int.
    if (whole < 2147483647 && Dec_Mul(times, offer_qty, 6, used) == 0 && used < sold_qty) times = Decimal::Of_Int(whole + 1);
  }
  return times;
}

int Prize_Line_Qty(const Prize_Qty_Facts& facts, Decimal& out) {
  Decimal q;
  if (Dec_Mul(Prize_Times(facts.qty, facts.offer_qty, facts.on_sale), facts.prize_qty, 6, q) != 0)
    return kErr_Invalid_Data;
  if (!facts.on_sale && q > facts.old_qty) q = facts.old_qty;
  out = q;
  return 0;
}

int Prize_Line_Qtys(const Prize_Qty_Facts& facts, Prize_Qtys& out) {
  Prize_Qtys r;
  if (Dec_Mul(Prize_Times(facts.qty, facts.offer_qty, facts.on_sale), facts.prize_qty, 6, r.qty) != 0)
    return kErr_Invalid_Data;
  // The issued share is not truncated: ST_QTY / offer x prize.
  if (facts.offer_qty > Decimal() &&
      Dec_Mul_Div(facts.st_qty, facts.prize_qty, facts.offer_qty, 6, r.st_qty) != 0)
    return kErr_Invalid_Data;
  // A fully issued line takes the whole-times figure: 5 sold on 2 with prize 1 gives 2, not 2.5.
  if (facts.st_qty == facts.qty) r.st_qty = r.qty;
  if (!facts.allowed) r = Prize_Qtys();
  if (!facts.on_sale) {
    if (r.st_qty > facts.old_st_qty) r.st_qty = facts.old_st_qty;
    if (r.qty > facts.old_qty) r.qty = facts.old_qty;
  }
  out = r;
  return 0;
}

}  // namespace vdo
