// The check, memo, button and image columns in the column factory.
#include "grids/columns/small_column_kinds.h"

#include "grids/columns/button_column.h"
#include "grids/columns/check_column.h"
#include "grids/columns/column_factory.h"
#include "grids/columns/image_column.h"
#include "grids/columns/memo_column.h"

namespace vdo {

// Gives the factory one maker per kind, each returning a new column as a plain O_Column pointer.
// O_Custom_Grid::Add_column gets its columns through Make_Column, so this has to run before a grid
// adds one of these kinds.
void Register_Small_Column_Kinds() {
  Register_Column_Kind(IS_CHECK, [](QWidget* owner) -> O_Column* { return new O_Check_Column(owner); });
  Register_Column_Kind(IS_MEMO_CTRL, [](QWidget* owner) -> O_Column* { return new O_Memo_Column(owner); });
  Register_Column_Kind(IS_PICTURE, [](QWidget* owner) -> O_Column* { return new O_Image_Column(owner); });
  Register_Column_Kind(IS_BTN_COLUMN, [](QWidget* owner) -> O_Column* { return new O_Btn_Column(owner); });
}

}  // namespace vdo
