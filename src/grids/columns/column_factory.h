// The column factory: which class a grid makes for a control type. The
// column kinds register their makers as they come (`Register_Column_Kind`,
// from the library's start); a type without a maker of its own gets the
// maker of IS_COLUMN's fallback, a plain `O_Column`.
//
// The table the grid's `Add_column` uses: IS_TEXT_EDIT the text column,
// IS_DATE_EDIT the date column, IS_NUM_EDIT the number column, IS_CHECK the
// check column, IS_MEMO_CTRL the memo column, IS_PICTURE the image column,
// IS_COMBO the combo column, IS_BTN_COLUMN and IS_BUTTON the button column,
// any other type the ID column.
#pragma once

#include <functional>
#include <memory>

#include "core/enums.h"

class QWidget;

namespace vdo {

class O_Column;

using T_Column_Maker = std::function<O_Column*(QWidget* owner)>;

// The kind of column the type names: the type itself for the types of the
// table, IS_EDIT (the ID column) for any other.
T_Control_Type Column_Kind_Of(T_Control_Type col_type);
// Registers the maker of a kind (one of the table's types or IS_EDIT);
// the maker before is handed back (empty when none).
T_Column_Maker Register_Column_Kind(T_Control_Type kind, T_Column_Maker maker);
// A new column of the kind the type names, owned by owner (a QObject
// parent); a plain O_Column when the kind has no maker yet.
O_Column* Make_Column(T_Control_Type col_type, QWidget* owner);

}  // namespace vdo
