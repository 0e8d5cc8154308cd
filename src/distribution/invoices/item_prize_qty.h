// The quantities of an item-offer prize line from its sold line, without a
// grid: how many times the sold quantity earns the offer, times the prize
// quantity. Every quotient and truncation is taken on decimals, so 0.3 of
// an item on an offer of 0.1 earns it exactly 3 times.
//
// On a sale the times are the whole part of sold / offer; on a return a
// fraction is raised to the next whole time (what was given for part of an
// offer comes back with it), and the prize line never takes back more than
// it carried when loaded (OLD_ST_QTY, OLD_QTY).
#pragma once

#include "core/decimal.h"

namespace vdo {

struct Prize_Qty_Facts {
  Decimal qty;         // the sold line's QTY
  Decimal st_qty;      // the sold line's ST_QTY
  Decimal offer_qty;   // ITEM_OFFER_ITEM_QTY (2): sold quantity that earns the prize once
  Decimal prize_qty;   // ITEM_PRIZE_ITEM_QTY (2): prize quantity per time
  bool on_sale = true;
  // The invoice-BP condition of the offer is met (or there is none).
  bool allowed = true;
  // On a return: the prize line's quantities as loaded.
  Decimal old_st_qty;
  Decimal old_qty;
};

struct Prize_Qtys {
  Decimal qty;     // the prize line's QTY
  Decimal st_qty;  // the prize line's ST_QTY
};

// The times the sold quantity earns the offer: 0 when the offer quantity is
// not above 0; whole on a sale, raised to whole on a return.
Decimal Prize_Times(Decimal sold_qty, Decimal offer_qty, bool on_sale);

// Both quantities of the prize line: QTY the whole times x prize; ST_QTY the
// issued share (ST_QTY / offer x prize, not truncated), QTY itself when the
// sold line issues all it invoices; both 0 when not allowed; on a return
// neither above the loaded ones. 0, or kErr_Invalid_Data when a figure
// leaves the decimal's range (out untouched).
int Prize_Line_Qtys(const Prize_Qty_Facts& facts, Prize_Qtys& out);

// The prize line's QTY from the sold QTY alone (the invoice-BP condition is
// not consulted); on a return not above the loaded OLD_QTY. 0 or
// kErr_Invalid_Data.
int Prize_Line_Qty(const Prize_Qty_Facts& facts, Decimal& out);

}  // namespace vdo
