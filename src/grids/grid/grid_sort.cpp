// Sorting the grid's rows by one column.
//
// The order comes from one sort of row numbers by the column's cells in
// its current language: numeric columns compare their numbers, all others
// their texts byte by byte (dates sort right as "YYYY-MM-DD"). The rows
// then move once, as wholes: every column's cells (values in both
// languages, old values, hints and states) and the row states travel
// together, so no row pairs one row's text with another's. The current row
// number stays; the sorted column keeps the order, the others forget
// theirs; no event fires.
#include <algorithm>
#include <numeric>

#include "grids/grid/custom_grid.h"

namespace vdo {

namespace {

// Puts the list's entries into the order given (order[k] the old index of
// the entry that goes to k).
template <class List>
void move_in_order(List& list, const std::vector<int>& order) {
  auto taken = list.clear();
  for (int from : order) list.append_new(std::move(taken[from]));
}

}  // namespace

void O_Custom_Grid::Sort_Data_By_Column(O_Column* column, T_Sort_Order order) {
  if (column == nullptr || column->Parent_Grid() != this) return;
  const int n = Row_Count();
  if (order == soNone) order = soAsc;
  const bool descending = order == soDesc;
  std::vector<int> rows(n);
  std::iota(rows.begin(), rows.end(), 0);
  if (column->Data_Type() == IS_NUMBER) {
    std::vector<long double> keys(n);
    for (int i = 0; i < n; ++i) keys[i] = column->Get_Cell_Value(GetLanguage(), i + 1).AsNum();
    std::stable_sort(rows.begin(), rows.end(),
                     [&](int a, int b) { return descending ? keys[b] < keys[a] : keys[a] < keys[b]; });
  } else {
    std::vector<std::string> keys(n);
    for (int i = 0; i < n; ++i) keys[i] = column->Get_Cell_Value(GetLanguage(), i + 1).AsText();
    // Byte by byte, as unsigned 8-bit characters.
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
      const int c = keys[a].compare(keys[b]);
      return descending ? c > 0 : c < 0;
    });
  }
  Put_Rows_In_Order(rows);
  for (O_Column* c : FCols) c->SetSort_Order(c == column ? order : soNone);
}

void O_Custom_Grid::Put_Rows_In_Order(const std::vector<int>& order) {
  const int n = Row_Count();
  if (static_cast<int>(order.size()) != n) return;
  for (O_Column* c : FCols) {
    O_Cells_Data& cells = c->Cells_data();
    if (cells.count() != n) continue;
    move_in_order(cells, order);
    for (int i = 0; i < n; ++i) cells.Get_Cell_Data(i)->SetRow(i + 1);
  }
  if (FRows_Info.count() == n) move_in_order(FRows_Info, order);
  // The edit controls show the cells now at the current row.
  for (O_Column* c : FCols)
    if (c->Col_Is_Focused() == kLogicTrue) c->Copy_Value_From_Cell2Control(Current_Row());
  FPaint_Data_Flag = kLogicTrue;
  Flush_Paint();
}

}  // namespace vdo
