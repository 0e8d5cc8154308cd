// How a search grid shows an item's type (ST_ITEM_TBL.ITEM_TYPE): the
// stored value read as an integer, 1 "NonStock" / "غير مخزني", 2 "Item Set"
// / "مجموعة أصناف", anything else (0, empty, an unknown number) "Stock" /
// "مخزني". The item searches of this area and those over document lines
// use these two routines, so every grid names the types alike.
#pragma once

#include <string>

#include "core/enums.h"

namespace vdo {

class O_Column;
class O_Custom_Grid;

// The type's name for the stored value: the Latin text when `language` is
// the second language, the Arabic text (code page 1256) otherwise.
std::string Item_Type_Text(const std::string& stored, T_Language language);

// The column shows `Item_Type_Text` of its cell in the grid's language;
// rows past the grid's last record stay blank. The stored value is kept.
void Show_Item_Type_Text(O_Column& column, O_Custom_Grid& grid);

}  // namespace vdo
