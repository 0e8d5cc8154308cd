// Retail-gift packages on a new sale: when the invoice lifts the
// distributor's BP (PERSONAL_BP plus the invoice's) into higher steps of
// the retail ladder, the packages of the steps not given yet are added as
// lines of kind 1 (DS_PACKAGE_TYPE 1). An invoice that lifts the
// distributor into no new step has no gift lines of kinds 1 and 2.
// F_Last_Retail_Level remembers the highest step given to this
// distributor, so a package deleted by lowering the quantity is not given
// again until the distributor changes.
#include <algorithm>
#include <string>

#include "core/number.h"
#include "core/text.h"
#include "distribution/core/stock_masters.h"
#include "distribution/network/bonus_ladders.h"
#include "distribution/screens/invoices/inv_form.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"
#include "modules/detail_class.h"

namespace vdo {

namespace {

constexpr int kPackage_Kind = 1;

}  // namespace

Decimal TD_E_ABS_INV::Retail_BP() {
  Calc_BP_Totals();
  Dec_Sum sum;
  sum.Add(Ctrl_Dec("PERSONAL_BP"));
  if (f_grid != nullptr)
    for (int row = 1; row <= f_grid->Row_Count(); ++row) sum.Add(Cell_Dec("TOTAL_ITEM_BP", row));
  return sum.Total();
}

void TD_E_ABS_INV::Apply_Retail_Bonus() {
  if (f_grid == nullptr || !Is_New_Inv() || !On_Sale()) return;
  const std::string type = param("DS_PACKAGE_TYPE");
  if (type.empty() || type == "0") return;
  C_DS_Retail_Bonuses* ladder = Get_Retail_Bonuses();
  if (ladder == nullptr) return;
  const int a = ladder->Index_By_BP(Dec2Num(Retail_BP()));
  const int b = ladder->Index_By_BP(Dec2Num(Ctrl_Dec("PERSONAL_BP")));
  if (a == b) {
    Remove_Retail_Rows();
    return;
  }
  if (type != "1") return;
  const int given = std::max(b, F_Last_Retail_Level);
  for (int level = given + 1; level <= a; ++level)
    if (level >= 0 && level <= ladder->Count() - 1)
      if (const C_DS_Retail_Bonus* step = ladder->Get_Retail_Bonus(level)) Add_Package_Items(step->Package_Id);
  F_Last_Retail_Level = a;
}

void TD_E_ABS_INV::Remove_Retail_Rows() {
  if (f_grid == nullptr) return;
  Ensure_Empty_Last_Row();
  bool removed = false;
  for (int row = f_grid->Row_Count() - 1; row >= 1; --row) {
    const int kind = Cell_Kind(row);
    if (kind != 1 && kind != 2) continue;
    f_grid->Force_Delete_Row(row);
    removed = true;
  }
  if (removed) Calc_Items_Totals();
}

// The package's items appended as kind-1 lines, each issued from the store
// (delivered later when the store lacks it); an item or quantity refused
// by its validation is dropped.
void TD_E_ABS_INV::Add_Package_Items(const std::string& package_id) {
  if (f_grid == nullptr || Is_Null_Value(Trim_Text(package_id))) return;
  O_Grid& grid = *f_grid;
  TC_DS_Package_Unit package;
  std::string error;
  if (package.create_session_class(Getsession_id(), error) != 0) return;
  package.set_prop_astext("Package_Unit_ID", Trim_Text(package_id));
  if (package.Disk2Class_By_Key() != kLogicTrue) return;
  O_Abs_Detail_Class* items = package.Detail_By_Id("ITEMS_GRID");
  if (items == nullptr) return;
  const T_Logic check = F_Check_Duplicate;
  F_Check_Duplicate = kLogicFalse;
  const std::string kind = std::to_string(kPackage_Kind);
  for (int i = 0; i < items->Rows_Count(); ++i) {
    const std::string item = Trim_Text(items->Get_Col("ITEM_ID")->Get_AsText(i));
    if (Is_Null_Value(item)) continue;
    int row = grid.Get_New_Row();
    if (row < 1) row = grid.Add_Empty_Row();
    f_lines_stale = true;
    grid.Set_astext("ITEM_ID", row, item);
    grid.Set_astext("GIFT_TYPE", row, kind);
    // A gift brings no prizes of its own.
    F_Dont_Chek_Duplication = 3;
    T_Logic ok = grid.Valid_Cell("ITEM_ID", row);
    F_Dont_Chek_Duplication = 0;
    if (ok == kLogicTrue) {
      Add_Inv_Item(item);
      grid.Set_astext("GIFT_TYPE", row, kind);
      grid.Valid_Cell("GIFT_TYPE", row);
      grid.Set_astext("ST_QTY", row, items->Get_Col("QTY")->Get_AsText(i));
      ok = grid.Valid_Cell("ST_QTY", row);
    }
    if (ok == kLogicTrue) {
      Set_Row_State(row);
    } else {
      grid.Force_Delete_Row(row);
      Calc_Items_Totals();
    }
  }
  F_Check_Duplicate = check;
}

}  // namespace vdo
