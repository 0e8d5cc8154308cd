// Registers the check, memo, button and image columns with the column
// factory (grids/columns/column_factory.h): IS_CHECK makes an
// `O_Check_Column`, IS_MEMO_CTRL an `O_Memo_Column`, IS_PICTURE an
// `O_Image_Column`, IS_BTN_COLUMN (and IS_BUTTON) an `O_Btn_Column`. The
// counter column has no kind of its own: screens make it by class. Called
// once at the grid library's start.
#pragma once

namespace vdo {

void Register_Small_Column_Kinds();

}  // namespace vdo
