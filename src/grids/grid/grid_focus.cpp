// The grid getting and losing the focus (through the focus tracker, which
// calls `Focus_Entry` and `Focus_Exit`).
//
// Entry: the cursor goes to the first editable row from the current row;
// the control's own entry runs; a refused entry leaves every column of a
// table-bound grid without its focused look, otherwise the other columns
// lose it, the related screen controls show the current row and the cursor
// goes to the current cell.
// Exit: a screen clearing, closing or hiding takes the grid out at once and
// closes its cell editor;
// otherwise the control's own exit (its validation) runs when the user has
// left the grid or no key move is under way, and the grid is left when
// that succeeded or the user left it; else it keeps the focus.
#include "controls/base/form_base.h"
#include "controls/services/screen.h"
#include "grids/grid/custom_grid.h"

namespace vdo {

namespace {

bool screen_leaving(o_Abs_form* form) {
  return form != nullptr && (form->Running_State(foClear) == kLogicTrue || form->Running_State(foClose) == kLogicTrue ||
                             form->Running_State(foHidden) == kLogicTrue);
}

}  // namespace

void O_Custom_Grid::Focus_Entry() {
  const int row = get_editable_row(Current_Row(), 0);
  if (row > 0) Go_To_Location(FCurrent_Col, row);
  O_Control::Focus_Entry();
  if (Enter_Flag() == cmsFailEnter) {
    if (Ctrl_Type() == IS_GRID)
      for (O_Column* column : FCols) column->Set_Col_Not_Focused();
    return;
  }
  O_Column* current = get_column(FCurrent_Col);
  for (O_Column* column : FCols)
    if (column != current) column->Set_Col_Not_Focused();
  Display_Related_Form_Controls(Current_Row());
  Go_In();
  Go_To_Location(FCurrent_Col, Current_Row());
  if (current != nullptr) current->Set_Col_Focused();
}

bool O_Custom_Grid::Focus_Exit() {
  if (screen_leaving(Get_Owner_Abs_Form(this))) {
    Close_Cell_Editor();
    return O_Control::Focus_Exit();
  }
  if (Out() == kLogicTrue) {
    FHit_Top = kLogicFalse;
    FHit_Bottom = kLogicFalse;
    FIn_Grid = kLogicFalse;
    O_Control::Focus_Exit();
  } else if (FMoveing_Flag != kLogicTrue) {
    O_Control::Focus_Exit();
  }
  if (Exit_Flag() == cmsExit || FIn_Grid == kLogicFalse) {
    O_Column* current = get_column(FCurrent_Col);
    if (current != nullptr)
      for (O_Column* column : FCols) column->Set_Col_Not_Focused();
    FIn_Grid = kLogicFalse;
    return true;
  }
  // The grid takes the focus back.
  return false;
}

void O_Custom_Grid::Close_Cell_Editor() {
  for (O_Column* column : FCols) column->Set_Col_Not_Focused();
  FIn_Grid = kLogicFalse;
}

}  // namespace vdo
