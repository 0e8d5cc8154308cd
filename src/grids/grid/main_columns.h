// Main columns: a grid column whose dictionary is a combo dictionary
// (control type IS_COMBO) is shown through a combo column listing the
// dictionary's master rows. The coded column stays, hidden, as the combo
// column's main control; the combo column, named after it with "_CLIENT",
// takes its place, order, width, caption, dictionary, saved flag and, when
// the grid's row key named the coded column, the row key.
//
// The screen calls `Create_Main_Columns` when it creates its main controls,
// `Adjust_Main_Columns` when it adjusts them and `Copy_Main_Columns_Data`
// when it fills them.
#pragma once

#include <functional>

namespace vdo {

class O_Column;
class O_Combo_Column;
class O_Custom_Grid;

// For a combo-dictionary column on a grid whose original mode is not
// always hidden and whose grid has no column named name + "_CLIENT": the
// new combo column (items: the empty choice, then the master table's rows
// under the column's filter, detailed codes only in a format of several
// levels). Null otherwise.
O_Combo_Column* Create_Main_Column(O_Column& column);
// `Create_Main_Column` for every combo-dictionary column without a main
// control; the number made.
int Create_Main_Columns(O_Custom_Grid& grid);
// Every column's parsed formula (`Set_Col_Parse_Exp`), and every column
// with a main control takes that control's Arabic and Latin field names.
void Adjust_Main_Columns(O_Custom_Grid& grid);
// Row by row, the main column's cell text into each dependent column's
// cell.
void Copy_Main_Columns_Data(O_Custom_Grid& grid);

// The number columns' formulas belong to the edit columns and the screen:
// they register this step; nothing is done without it.
using T_Col_Parse_Exp = std::function<void(O_Custom_Grid& grid, O_Column& column)>;
void Register_Col_Parse_Exp(T_Col_Parse_Exp step);
void Set_Col_Parse_Exp(O_Custom_Grid& grid, O_Column& column);

}  // namespace vdo
