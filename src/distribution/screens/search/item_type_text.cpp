// The item type's name in a grid (see item_type_text.h).
#include "distribution/screens/search/item_type_text.h"

#include "core/codec.h"
#include "core/number.h"
#include "core/value.h"
#include "grids/columns/column.h"
#include "grids/search/search_grid.h"
#include "session/sys_params.h"

namespace vdo {

// Maps a stored item type to its caption and lets a grid column show that caption from its display
// handler, asking the grid's language at each display.
std::string Item_Type_Text(const std::string& stored, T_Language language) {
  const bool latin = language == Get_Second_Language();
  switch (Text2Int(stored)) {
    case 1: return latin ? "NonStock" : Utf8_To_Cp1256("غير مخزني");
    case 2: return latin ? "Item Set" : Utf8_To_Cp1256("مجموعة أصناف");
    default: return latin ? "Stock" : Utf8_To_Cp1256("مخزني");
  }
}

void Show_Item_Type_Text(O_Column& column, O_Custom_Grid& grid) {
  O_Custom_Grid* shown = &grid;
  // The handler keeps a bare pointer to the grid, so the grid must outlive it.
  column.SetOn_Display([shown](O_Column*, int row, O_Value& value) {
    int last = shown->Row_Count();
    // A search grid tells its last record itself; other grids go by their row count.
    if (auto* search = dynamic_cast<O_Query_Search_Grid*>(shown)) last = search->Last_Visible_Record();
    if (row > last) {
      value.Clear();
      return;
    }
    value.SetAsText(Item_Type_Text(value.AsText(), shown->GetLanguage()));
  });
}

}  // namespace vdo
