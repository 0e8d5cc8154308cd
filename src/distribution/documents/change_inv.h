// The item exchange's rows and figures, apart from its screen: what a line
// of the embedded return or new-invoice screen becomes in the exchange's
// item and stock grids, the totals of a side, the delete rule of a stored
// exchange, and the columns of the exchange's tables.
//
// Rules:
//   - A returned line is listed when it is marked for return, holds a
//     quantity above 0 and is not the shipping-fees item. A gift line keeps
//     its quantity, stock quantity and cost, and shows price, net price, BP,
//     BV and line total 0. A stock-receipt row follows only when the stock
//     quantity is above 0.
//   - A new line is listed as it stands in the new-invoice screen; a
//     stock-issue row follows when its stock quantity is above 0.
//   - The rest quantity of a row is QTY - ST_QTY.
//   - Totals of a side: net value, BP (unit BP x QTY) and BV over the rows
//     whose gift type is not 1..40; weight (ITEM_WEIGHT x QTY) and actual
//     weight (ITEM_WEIGHT x ST_QTY) over every row.
// The bag rule is the sales issue's (distribution/documents/sales_issue.h:
// `Wants_Bag_Line`, `Bag_Qty`).
#pragma once

#include <string>
#include <vector>

#include "core/decimal.h"

namespace vdo {

// The item exchange's gift line kinds: 1..40 are gift lines, 9 the bag.
inline constexpr int kChange_Bag_Gift_Type = 9;

// One line of an embedded invoice screen, as the exchange reads it.
struct Change_Inv_Line {
  std::string item_id;
  int gift_type = 0;
  bool gift = false;    // the screen's gift mark
  bool marked = false;  // RETURN_ROW "1" (return screen only)
  Decimal qty, st_qty;
  Decimal price, net_value, net_total;
  Decimal item_bp, item_bv, cost;
  Decimal item_weight;
  std::string prize_row_id, rel_id;
};

// One row of an exchange item grid.
struct Change_Item_Row {
  std::string item_id;
  int gift_type = 0;
  Decimal qty, st_qty, rest_qty;
  Decimal price, net_value, net_total;
  Decimal item_bp, item_bv, cost;
  Decimal total_bp, total_bv;  // unit value x QTY
  Decimal item_weight;
  std::string prize_row_id, rel_id;
};

// One row of an exchange stock grid.
struct Change_Stock_Row {
  std::string item_id;
  Decimal qty;
  Decimal item_cost;
};

// The returned-items and stock-receipt rows of the return screen's lines.
void Returned_Rows(const std::vector<Change_Inv_Line>& lines, const std::string& fees_item,
                   std::vector<Change_Item_Row>& items, std::vector<Change_Stock_Row>& stock);
// The new-items and stock-issue rows of the new-invoice screen's lines
// (lines without an item are skipped).
void New_Rows(const std::vector<Change_Inv_Line>& lines, std::vector<Change_Item_Row>& items,
              std::vector<Change_Stock_Row>& stock);

// The five totals of one side.
struct Change_Totals {
  Decimal net_value, bp, bv, weight, actual_weight;
};
// The totals of the rows; 0, or kErr_Invalid_Data when a figure leaves the
// decimal's range (the totals are then left as far as they got).
int Calc_Change_Totals(const std::vector<Change_Item_Row>& rows, Change_Totals& out);
// Gift types 1 to 40 are left out of value, BP and BV.
bool Is_Change_Gift_Type(int gift_type);

// The return type of an original invoice type: "RC" for "CA", "RD" for
// "CR", "" otherwise.
std::string Change_Return_Type(const std::string& org_type);

// Declares the columns of the exchange's header, item and stock tables.
void Register_Change_Inv_Schema();

}  // namespace vdo
