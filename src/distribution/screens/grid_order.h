// Putting a grid's rows in order for printing: by one column's text, then
// another's.
#pragma once

#include <string>

namespace vdo {

class O_Custom_Grid;

// Sorts the grid's non-empty rows in place by the first column's text and,
// among rows of equal first texts, by the second column's (no second
// column when its id is empty or unknown): ascending, compared byte by byte,
// stable. The empty rows keep their places; the non-empty rows move as
// wholes into the places non-empty rows held. No event fires.
void Sort_Grid_By_Cols(O_Custom_Grid& grid, const std::string& first_col, const std::string& second_col);

}  // namespace vdo
