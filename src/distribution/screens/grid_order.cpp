// Putting a grid's rows in order (see grid_order.h).
#include "distribution/screens/grid_order.h"

#include <algorithm>
#include <vector>

#include "grids/grid/custom_grid.h"

namespace vdo {

// Reads the text keys of the filled rows, sorts the keys alone and hands the grid one permutation,
// so no row moves while keys are still being read.
void Sort_Grid_By_Cols(O_Custom_Grid& grid, const std::string& first_col, const std::string& second_col) {
  const int n = grid.Row_Count();
  if (n < 2 || grid.get_column_by_id(first_col) == nullptr) return;
  const bool second = !second_col.empty() && grid.get_column_by_id(second_col) != nullptr;
  struct Key {
    std::string first, second;
    int row;
  };
  std::vector<Key> filled;
  std::vector<int> places;
  for (int row = 1; row <= n; ++row) {
    if (grid.Empty_Row(row) == kLogicTrue) continue;
    places.push_back(row - 1);
    filled.push_back({grid.Get_astext(first_col, row), second ? grid.Get_astext(second_col, row) : "", row - 1});
  }
  std::stable_sort(filled.begin(), filled.end(), [](const Key& a, const Key& b) {
    if (int c = a.first.compare(b.first); c != 0) return c < 0;
    return a.second.compare(b.second) < 0;
  });
  std::vector<int> order(n);
  for (int i = 0; i < n; ++i) order[i] = i;
  // Positions count from 0 here. With texts B, empty, A, places is {0, 2} and the sorted keys
  // carry rows 2 and 0, so order becomes {2, 1, 0} and the empty row stays in the middle.
  for (std::size_t k = 0; k < places.size(); ++k) order[places[k]] = filled[k].row;
  grid.Put_Rows_In_Order(order);
}

}  // namespace vdo
