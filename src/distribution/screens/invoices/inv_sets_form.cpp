// An item set on the invoice: its components become lines of kind 20 right
// below the set line (appended when the set is on the last row), priced 0
// (the set line carries the price), and follow the set line's issued and
// invoiced quantities times their quantity per set. A component the store
// does not cover is issued 0; the set then reports the shortage
// (kST_Not_Enough_Stock) unless the store may go below zero (ST_Z_QTY).
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/number.h"
#include "core/status.h"
#include "core/text.h"
#include "distribution/invoices/line_checks.h"
#include "distribution/invoices/line_sources.h"
#include "distribution/screens/invoices/inv_form.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"
#include "modules/detail_class.h"

namespace vdo {

namespace {

constexpr int kSet_Component_Kind = 20;

using Set_Component = Item_Set_Component;

Decimal times(Decimal a, Decimal b) {
  Decimal out;
  return Dec_Mul(a, b, 6, out) == 0 ? out : Decimal();
}

}  // namespace

T_Logic TD_E_ABS_INV::Fill_Set_Items(int Row_No) {
  if (F_Sort_Items == kLogicTrue || f_grid == nullptr) return kLogicTrue;
  O_Grid& grid = *f_grid;
  const std::string set_item = Cell_Text("ITEM_ID", Row_No);
  std::vector<Set_Component> components;
  if (Load_Item_Set(Getsession_id(), set_item, components) != 0) return kLogicTrue;
  const int n = grid.Row_Count();
  const std::string set_gift = Cell_Text("IS_GIFT", Row_No);
  Dec_Sum cost;
  int placed = 0;
  for (const Set_Component& c : components) {
    // Code places the lines: the screen refuses a user's inserted row.
    const int row = Row_No < n ? grid.force_Insert_Empty_Row(Row_No + placed + 1) : grid.Get_New_Row();
    ++placed;
    f_lines_stale = true;
    F_Dont_Chek_Duplication = 3;
    grid.Set_astext("ITEM_ID", row, c.item);
    grid.Valid_Cell("ITEM_ID", row);
    Add_Inv_Item(c.item);
    F_Dont_Chek_Duplication = 0;
    grid.Set_astext("P_UNITS_COL", row, c.pack_units);
    grid.Set_astext("IS_GIFT", row, set_gift);
    grid.Set_astext("GIFT_TYPE", row, std::to_string(kSet_Component_Kind));
    grid.Valid_Cell("GIFT_TYPE", row);
    grid.Set_astext("ITEMSET_ROW_COL", row, set_item);
    grid.Set_astext("ITEM_COST", row, grid.Get_astext("ITEM_UNIT_COST", row));
    grid.Set_astext("UNIT_PRICE", row, "0");
    Recalc_prices(row);
    Set_Row_State(row);
    cost.Add(times(Cell_Dec("ITEM_COST", row), c.qty));
  }
  if (cost.Status() == 0) grid.Set_asnum("ITEM_COST", Row_No, Dec2Num(cost.Total()));
  return kLogicTrue;
}

int TD_E_ABS_INV::Fill_Set_ST_Qtys(int Row_No, const std::string& op) {
  if (F_Sort_Items == kLogicTrue || f_grid == nullptr) return 0;
  O_Grid& grid = *f_grid;
  const std::string set_item = Cell_Text("ITEM_ID", Row_No);
  std::vector<Set_Component> components;
  if (const int rc = Load_Item_Set(Getsession_id(), set_item, components); rc != 0) return rc;
  std::map<std::string, Decimal> per_set;
  for (const Set_Component& c : components) per_set.emplace(c.item, c.qty);
  const Decimal q = Cell_Dec("QTY", Row_No), s = Cell_Dec("ST_QTY", Row_No);
  const int set_kind = Cell_Kind(Row_No);
  const bool sale = On_Sale();
  int result = 0;
  for (int row = grid.Row_Count(); row > Row_No; --row) {
    if (Cell_Text("ITEMSET_ROW_COL", row) != set_item) continue;
    const auto found = per_set.find(Cell_Text("ITEM_ID", row));
    if (found == per_set.end()) continue;
    // A component of a free set line is free of the same kind; a sold
    // set's components stay kind 20 so that the same item may still be
    // sold on a line of its own.
    if (set_kind > 0) grid.Set_astext("GIFT_TYPE", row, std::to_string(set_kind));
    Decimal st = times(s, found->second), qty = times(q, found->second);
    if (!sale) {
      st = std::min(st, Cell_Dec("OLD_ST_QTY", row));
      qty = std::min(qty, Cell_Dec("OLD_QTY", row));
    }
    grid.Set_asnum("ST_QTY", row, Dec2Num(st));
    grid.Set_asnum("QTY", row, Dec2Num(qty));
    if (Row_Checks_Stock(Row_No) && st > Decimal() && op == "O" &&
        Item_Issued_Qty(Cell_Text("ITEM_ID", row)) > Get_Item_Qty(row)) {
      grid.Set_asnum("ST_QTY", row, 0);
      if (param("ST_Z_QTY") != "1") result = kST_Not_Enough_Stock;
    }
    Set_Rest_Qty(row);
    Recalc_prices(row);
  }
  return result;
}

int TD_E_ABS_INV::Fill_Set_Qtys(int Row_No, const std::string&) {
  if (F_Sort_Items == kLogicTrue || f_grid == nullptr) return 0;
  O_Grid& grid = *f_grid;
  const std::string set_item = Cell_Text("ITEM_ID", Row_No);
  std::vector<Set_Component> components;
  if (const int rc = Load_Item_Set(Getsession_id(), set_item, components); rc != 0) return rc;
  std::map<std::string, Decimal> per_set;
  for (const Set_Component& c : components) per_set.emplace(c.item, c.qty);
  const Decimal q = Cell_Dec("QTY", Row_No);
  for (int row = grid.Row_Count(); row > Row_No; --row) {
    if (Cell_Text("ITEMSET_ROW_COL", row) != set_item) continue;
    const auto found = per_set.find(Cell_Text("ITEM_ID", row));
    if (found == per_set.end()) continue;
    const Decimal qty = times(q, found->second);
    grid.Set_asnum("QTY", row, Dec2Num(qty));
    if (qty < Cell_Dec("ST_QTY", row)) grid.Set_asnum("ST_QTY", row, Dec2Num(qty));
    Set_Rest_Qty(row);
    Recalc_prices(row);
  }
  return 0;
}

}  // namespace vdo
