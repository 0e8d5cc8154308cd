// The shower share checks over the invoice grids (see shower_grids.h).
#include "distribution/screens/invoices/shower_grids.h"

#include "core/decimal.h"
#include "core/number.h"
#include "core/text.h"
#include "grids/grid/custom_grid.h"

namespace vdo {

namespace {

// A number cell; 0 for a blank, a missing column or no number.
Decimal grid_dec(O_Custom_Grid& grid, const char* column, int row) {
  Decimal d;
  // A missing column returns 0 at once, so a grid without ITEM_RATIO_IN_INV still gives its lines,
  // with a ratio of 0.
  if (grid.get_column_by_id(column) == nullptr) return d;
  const std::string text = Trim_Text(grid.Get_astext(column, row));
  // A failed parse returns a fresh Decimal and not `d`, so whatever the parse left in `d` is not
  // used.
  if (text.empty() || Text2Dec(text, d) != 0) return Decimal();
  return d;
}

std::string grid_text(O_Custom_Grid& grid, const char* column, int row) {
  return grid.get_column_by_id(column) != nullptr ? Trim_Text(grid.Get_astext(column, row)) : std::string();
}

}  // namespace

void Shower_Items_From_Grid(bool returns_only, O_Custom_Grid& grid, O_Data_Table& table) {
  // The table is initialised before the column checks, so a grid without ITEM_ID leaves it empty
  // and not holding the caller's earlier rows.
  Init_Shower_Table(table);
  if (grid.get_column_by_id("ITEM_ID") == nullptr) return;
  if (returns_only && grid.get_column_by_id("RETURN_ROW") == nullptr) return;
  for (int row = 1; row <= grid.Row_Count(); ++row) {
    const std::string item = grid_text(grid, "ITEM_ID", row);
    if (Is_Null_Value(item)) continue;
    if (returns_only && grid_text(grid, "RETURN_ROW", row) != "1") continue;
    Decimal total;
    // QTY 3 at ITEM_BP 2.5 gives 7.5. A product that fails counts as 0 BP, and the line is still
    // added with its item and shower flag.
    if (Dec_Mul(grid_dec(grid, "QTY", row), grid_dec(grid, "ITEM_BP", row), 6, total) != 0) total = Decimal();
    Add_Shower_Row(table, item, total, grid_text(grid, "IS_SHOWER", row) == "1",
                   grid_dec(grid, "ITEM_RATIO_IN_INV", row));
  }
}

void Merge_Shower_Items_From_Grid(O_Custom_Grid& grid, O_Data_Table& into) {
  O_Data_Table lines;
  // The lines go through a table of their own because Shower_Items_From_Grid initialises its
  // target; filling `into` directly would lose the rows already there.
  Shower_Items_From_Grid(false, grid, lines);
  Merge_Shower_Items(lines, into);
}

int Check_Inv_Shower(const std::string& session_id, bool is_return, const std::string& flag_type,
                     const std::string& inv_id, const std::string& date, O_Custom_Grid& grid,
                     const TC_SA_Params* params) {
  O_Data_Table lines;
  Shower_Items_From_Grid(is_return, grid, lines);
  // Passing a table and not a grid selects the overload from shower_limits.h; this is no
  // recursion.
  return Check_Inv_Shower(session_id, is_return, flag_type, inv_id, date, lines, params);
}

int Check_Exchange_Shower(const std::string& session_id, const std::string& flag_type, const std::string& inv_id,
                          const std::string& date, O_Custom_Grid& new_grid, O_Custom_Grid& return_grid,
                          const TC_SA_Params* params) {
  O_Data_Table new_lines, returned;
  Shower_Items_From_Grid(false, new_grid, new_lines);
  // Only the return grid is filtered by RETURN_ROW; the new lines above are taken whole, marked or
  // not.
  Shower_Items_From_Grid(true, return_grid, returned);
  return Check_Exchange_Shower(session_id, flag_type, inv_id, date, new_lines, returned, params);
}

int Check_Change_Shower_Share(const std::string& session_id, const std::string& flag_type,
                              const std::string& inv_id, const std::string& date, O_Custom_Grid& new_grid,
                              O_Custom_Grid& return_grid, const TC_SA_Params* params) {
  return Check_Exchange_Shower(session_id, flag_type, inv_id, date, new_grid, return_grid, params);
}

}  // namespace vdo
