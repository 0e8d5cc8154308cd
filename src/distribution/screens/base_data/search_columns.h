// Columns of the base-data area's search grids, described as tables.
#pragma once

#include <initializer_list>

#include "core/enums.h"

namespace vdo {

class O_Query_Search_Grid;

// One column: id and kind, the field (one for both languages unless a
// Latin field is given), captions (Arabic in UTF-8), width, dictionary
// ("" none) and the table letter its conditions use ("" none).
struct Search_Col {
  const char* id;
  T_Control_Type kind;
  const char* afld;
  const char* lfld;
  const char* atext;
  const char* ltext;
  int width;
  const char* dict = "";
  const char* letter = "";
};

// The columns added to the grid in order.
void Add_Search_Cols(O_Query_Search_Grid& grid, std::initializer_list<Search_Col> columns);

}  // namespace vdo
