// The default invoice items of the distribution parameters: the Regular
// ones (kind 50) on every new sale, the Admin one (kind 49) by the offers
// run, charged at most once a day per distributor and service centre, at
// DS_ADMIN_INV_AMOUNT above DS_MIN_ADMIN_INV_BP, else at
// DS_MIN_ADMIN_INV_AMOUNT.
#include <string>
#include <vector>

#include "core/number.h"
#include "core/text.h"
#include "distribution/core/sa_params.h"
#include "distribution/invoices/gift_line_queries.h"
#include "distribution/invoices/line_sources.h"
#include "distribution/screens/invoices/inv_form.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"
#include "modules/detail_class.h"

namespace vdo {

namespace {

// Adds the parameters' default items to a sale as ordinary grid lines and takes the Admin ones out
// again. Add_Default_Items decides whether an item is due, writes it into a free row and sends
// that row through the price calculation; Remove_Default_Item_Rows finds its rows by item and
// kind. The Admin price and the due test both read TOTAL_BP from the screen, so the totals must be
// up to date before either is asked.
constexpr int kAdmin_Item_Kind = 49;
constexpr int kRegular_Item_Kind = 50;

using Default_Item = Default_Inv_Item;

// A blank or unreadable parameter counts as 0, which switches off the rules that test for a value
// above 0.
Decimal param_dec(const std::string& text) {
  Decimal d;
  return Text2Dec(text, d) == 0 ? d : Decimal();
}

}  // namespace

Decimal TD_E_ABS_INV::Admin_Item_Price() {
  // The limit itself still takes the lower rule: with a minimum of 100, a TOTAL_BP of 100 gives
  // DS_MIN_ADMIN_INV_AMOUNT and 101 gives DS_ADMIN_INV_AMOUNT.
  return Ctrl_Dec("TOTAL_BP") > param_dec(param("DS_MIN_ADMIN_INV_BP")) ? param_dec(param("DS_ADMIN_INV_AMOUNT"))
                                                                         : param_dec(param("DS_MIN_ADMIN_INV_AMOUNT"));
}

bool TD_E_ABS_INV::Has_Admin_Item_Today() {
  for (const Default_Item& d : Default_Inv_Items(Get_Ds_Params())) {
    if (d.type != 1) continue;
    // The first item of type 1 decides; the loop does not go on to a second one.
    return Admin_Item_Day_Qty(Getsession_id(), d.item, Get_Inv_Date(), ctrl_text("DISTR_ID"), ctrl_text("LOC_ID")) >
           Decimal();
  }
  return false;
}

bool TD_E_ABS_INV::Admin_Item_Due() {
  if (Has_Admin_Item_Today()) return false;
  // A minimum amount makes the charge due whatever the BP. Without one, BP must pass the limit:
  // with a limit of 100, 80 BP brings no charge and 120 does.
  if (param_dec(param("DS_MIN_ADMIN_INV_AMOUNT")) > Decimal()) return true;
  const Decimal min_bp = param_dec(param("DS_MIN_ADMIN_INV_BP"));
  return min_bp > Decimal() && Ctrl_Dec("TOTAL_BP") > min_bp;
}

void TD_E_ABS_INV::Add_Default_Items(int type) {
  if (IS_CHANGE_Inv == kLogicTrue || f_grid == nullptr) return;
  if (type == 1 && !Admin_Item_Due()) return;
  if (!On_Sale()) return;
  O_Grid& grid = *f_grid;
  const int kind = type == 1 ? kAdmin_Item_Kind : kRegular_Item_Kind;
  O_Column* item_col = grid.get_column_by_id("ITEM_ID");
  bool added = false;
  for (const Default_Item& d : Default_Inv_Items(Get_Ds_Params())) {
    if (d.type != type || Is_Null_Value(d.item)) continue;
    int row = grid.Get_New_Row();
    // Grid rows count from 1, so a result below 1 means that no free row was found, or that none
    // could be added.
    if (row < 1) row = grid.Add_Empty_Row();
    if (row < 1) continue;
    added = true;
    f_lines_stale = true;
    grid.Set_astext("ITEM_ID", row, d.item);
    Valid_Cell_Id(item_col, row, kLogicFalse, nullptr);
    Add_Inv_Item(d.item);
    // The old value is set to the one just written, so the cell does not look changed afterwards.
    item_col->assign_Old_Value_Cell(row);
    for (const char* column : {"QTY", "ST_QTY"}) {
      grid.Set_astext(column, row, d.qty);
      grid.get_column_by_id(column)->assign_Old_Value_Cell(row);
    }
    grid.Set_astext("GIFT_TYPE", row, std::to_string(kind));
    // The administration charge is the Admin item's price.
    if (type == 1)
      if (const Decimal price = Admin_Item_Price(); price > Decimal())
        grid.Set_asnum("ITEM_PRICE", row, Dec2Num(price));
    // Comes after ITEM_PRICE is set, because it copies that cell into UNIT_PRICE and recalculates;
    // in the other order the Admin price would miss the line's figures.
    Adjust_Item_Prices(row);
    Set_Row_State(row);
  }
  if (added) Ensure_Empty_Last_Row();
}

void TD_E_ABS_INV::Remove_Default_Item_Rows() {
  if (!On_Sale() || f_grid == nullptr) return;
  for (const Default_Item& d : Default_Inv_Items(Get_Ds_Params())) {
    if (d.type != 1) continue;
    for (int row = 1; row <= f_grid->Row_Count(); ++row) {
      if (Cell_Text("ITEM_ID", row) != d.item || Cell_Text("GIFT_TYPE", row) != "49") continue;
      f_grid->Force_Delete_Row(row);
      f_lines_stale = true;
      Calc_Items_Totals();
      // The rows below have moved up after the delete, so the search stops; one row per default
      // item is removed in a call.
      break;
    }
  }
}

}  // namespace vdo
