// Columns of the base-data area's search grids (see search_columns.h).
#include "distribution/screens/base_data/search_columns.h"

#include <string>

#include "core/codec.h"
#include "grids/columns/column.h"
#include "grids/search/search_grid.h"

namespace vdo {

// Turns a table of column descriptions into search grid columns, in table order. A column with no
// Latin field, or the same one twice, gets a single field name; otherwise the Arabic and Latin
// names are set apart. Absent texts must be "", not null, because their first character is read.
void Add_Search_Cols(O_Query_Search_Grid& grid, std::initializer_list<Search_Col> columns) {
  for (const Search_Col& c : columns) {
    O_Column* column = grid.Add_column(c.id, c.kind);
    const std::string latin = c.lfld[0] != '\0' ? c.lfld : c.afld;
    if (latin == c.afld) {
      column->SetFld_Name(c.afld);
    } else {
      column->SetFld_Name_Arab(c.afld);
      column->SetFld_Name_Latin(latin);
    }
    column->Caption().Assign(Utf8_To_Cp1256(c.atext), c.ltext);
    column->SetCol_Width(c.width);
    if (c.dict[0] != '\0') column->SetDict_ID(c.dict);
    if (c.letter[0] != '\0') column->SetTable_Letter(c.letter);
  }
}

}  // namespace vdo
