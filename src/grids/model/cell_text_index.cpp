// The hash of normalised cell texts: the header's rules.
#include "grids/model/cell_text_index.h"

#include <algorithm>

namespace vdo {

void Cell_Text_Index::Removed(Cell cell) {
  if (!f_built) return;
  // The pending note must go together with the cell, or the next Flush would call the key callback
  // on a cell that was deleted.
  f_pending.erase(cell);
  Take(cell);
}

void Cell_Text_Index::Reset() {
  f_built = false;
  f_cells_of.clear();
  f_key_of.clear();
  f_pending.clear();
}

void Cell_Text_Index::Build() {
  Reset();
  const std::vector<Cell> cells = f_cells();
  f_key_of.reserve(cells.size());
  for (Cell cell : cells) Put(cell);
  f_built = true;
}

void Cell_Text_Index::Put(Cell cell) {
  std::string key = f_key(cell);
  f_cells_of[key].push_back(cell);
  f_key_of[cell] = std::move(key);
}

// The cell is found by the key stored when it was put in, because its current text may already
// differ and would lead to the wrong list.
void Cell_Text_Index::Take(Cell cell) {
  auto at = f_key_of.find(cell);
  if (at == f_key_of.end()) return;
  auto list = f_cells_of.find(at->second);
  if (list != f_cells_of.end()) {
    auto& cells = list->second;
    cells.erase(std::remove(cells.begin(), cells.end(), cell), cells.end());
    if (cells.empty()) f_cells_of.erase(list);
  }
  f_key_of.erase(at);
}

void Cell_Text_Index::Flush() {
  for (Cell cell : f_pending) {
    // Take does nothing for a cell that was never put in, so this pair serves added and rewritten
    // cells alike.
    Take(cell);
    Put(cell);
  }
  f_pending.clear();
}

std::vector<int> Cell_Text_Index::Same_As(Cell cell) {
  if (!f_built) Build();
  Flush();
  std::vector<int> rows;
  auto list = f_cells_of.find(f_key(cell));
  if (list == f_cells_of.end()) return rows;
  for (Cell other : list->second)
    if (other != cell) rows.push_back(f_row(other));
  // A re-hashed cell goes to the end of its list, so list order is not row order.
  std::sort(rows.begin(), rows.end());
  return rows;
}

}  // namespace vdo
