// A hash of a column's normalised cell texts, so that "which other rows hold
// this value" costs one lookup, not a walk over every row. It is built on
// first use from every cell; after that a written cell is only noted
// (`Touched`) and re-hashed at the next lookup, inserted cells are added and
// deleted cells dropped, so a keystroke's check costs the same on 100 rows
// as on 10,000. A cell is identified by its address and tells its row and
// its current text through the callbacks the owner gives.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vdo {

class Cell_Text_Index {
 public:
  using Cell = const void*;
  // key: the normalised text of a cell; row: its row number; cells: every
  // cell in row order (for the first build).
  Cell_Text_Index(std::function<std::string(Cell)> key, std::function<int(Cell)> row,
                  std::function<std::vector<Cell>()> cells)
      : f_key(std::move(key)), f_row(std::move(row)), f_cells(std::move(cells)) {}

  // The cell's text may have changed (a cell the index does not hold, such
  // as one of a swap copy, is ignored).
  void Touched(Cell cell) {
    if (f_built && f_key_of.count(cell) != 0) f_pending.insert(cell);
  }
  void Added(Cell cell) {
    if (f_built) f_pending.insert(cell);
  }
  void Removed(Cell cell);
  // Everything again at the next lookup (a swap, a type or language change).
  void Reset();

  // The rows of the other cells whose key equals the cell's, ascending.
  std::vector<int> Same_As(Cell cell);

 private:
  void Build();
  void Flush();
  void Put(Cell cell);
  void Take(Cell cell);

  std::function<std::string(Cell)> f_key;
  std::function<int(Cell)> f_row;
  std::function<std::vector<Cell>()> f_cells;
  bool f_built = false;
  std::unordered_map<std::string, std::vector<Cell>> f_cells_of;
  std::unordered_map<Cell, std::string> f_key_of;
  std::unordered_set<Cell> f_pending;
};

}  // namespace vdo
