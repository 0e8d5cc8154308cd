// The shower share checks over the invoice grids: the grids' lines read
// into shower tables (columns by id: ITEM_ID, QTY, ITEM_BP, IS_SHOWER,
// ITEM_RATIO_IN_INV and, for returns, RETURN_ROW), then the checks of
// distribution/invoices/shower_limits.h. The invoice and return screens
// check their grid when the offers are calculated; the item-exchange screen
// checks its new lines and the lines given back before it saves.
#pragma once

#include <string>

#include "core/data_table.h"
#include "distribution/invoices/shower_limits.h"

namespace vdo {

class O_Custom_Grid;
class TC_SA_Params;

// Clears the table and fills it with one row per grid line that has an
// item; with `returns_only`, only the lines whose RETURN_ROW is "1" (a grid
// without that column gives none). TOTAL_BP = QTY x ITEM_BP; IS_SHOWER and
// ITEM_RATIO_IN_INV when the grid has those columns.
void Shower_Items_From_Grid(bool returns_only, O_Custom_Grid& grid, O_Data_Table& table);
// Adds every grid line to the table by item (Merge_Shower_Items).
void Merge_Shower_Items_From_Grid(O_Custom_Grid& grid, O_Data_Table& into);

// The check of an invoice's offer calculation over its grid: every line of
// an invoice; the lines marked RETURN_ROW of a return, checked against the
// source invoice (flag_type, inv_id) and its live returns.
int Check_Inv_Shower(const std::string& session_id, bool is_return, const std::string& flag_type,
                     const std::string& inv_id, const std::string& date, O_Custom_Grid& grid,
                     const TC_SA_Params* params = nullptr);
// The check before an item exchange is saved: the source invoice's stored
// lines with every line of `new_grid` merged in, less the lines of
// `return_grid` marked RETURN_ROW and the source invoice's live returns.
int Check_Exchange_Shower(const std::string& session_id, const std::string& flag_type, const std::string& inv_id,
                          const std::string& date, O_Custom_Grid& new_grid, O_Custom_Grid& return_grid,
                          const TC_SA_Params* params = nullptr);
// The same check under the name the sales documents call it by.
int Check_Change_Shower_Share(const std::string& session_id, const std::string& flag_type,
                              const std::string& inv_id, const std::string& date, O_Custom_Grid& new_grid,
                              O_Custom_Grid& return_grid, const TC_SA_Params* params = nullptr);

}  // namespace vdo
