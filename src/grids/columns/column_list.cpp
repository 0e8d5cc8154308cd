// Finding and ordering the grid's columns.
#include "grids/columns/column_list.h"

#include <algorithm>

#include "core/text.h"
#include "grids/columns/column.h"

namespace vdo {

O_Column* O_Columns::Get_Item(int index) const {
  return index >= 0 && index < Col_Count() ? f_cols[static_cast<std::size_t>(index)] : nullptr;
}

// The column that was at index is dropped from the list without being freed, and no check is made
// that column is already held elsewhere.
void O_Columns::Set_Item(int index, O_Column* column) {
  if (index >= 0 && index < Col_Count()) f_cols[static_cast<std::size_t>(index)] = column;
}

int O_Columns::indexof(const O_Column* column) const {
  const auto at = std::find(f_cols.begin(), f_cols.end(), column);
  return at == f_cols.end() ? -1 : static_cast<int>(at - f_cols.begin());
}

void O_Columns::Add(O_Column* column) {
  if (indexof(column) < 0) f_cols.push_back(column);
}

void O_Columns::Insert(int order, O_Column* column) {
  if (indexof(column) >= 0) return;
  // With a counter at 0, Insert(0, c) puts c at 1. An order equal to Col_Count has no column to
  // look at, hence the range test first.
  if (order < Col_Count() && order >= 0 && f_cols[static_cast<std::size_t>(order)]->Counter() == kLogicTrue) ++order;
  // An order past the end appends: 9 in a list of three becomes 3.
  order = std::clamp(order, 0, Col_Count());
  f_cols.insert(f_cols.begin() + order, column);
}

// The order counts in the list without the column: for A, B, C, ReInsert(2, A) gives B, C, A. A
// column not yet held is simply inserted.
void O_Columns::ReInsert(int order, O_Column* column) {
  Remove(column);
  Insert(order, column);
}

bool O_Columns::Remove(const O_Column* column) {
  const int at = indexof(column);
  if (at < 0) return false;
  f_cols.erase(f_cols.begin() + at);
  return true;
}

// Both names of one column are tried before the next column, so an earlier column's component name
// wins over a later column's ID.
O_Column* O_Columns::Get_Col(const std::string& id) const {
  const std::string wanted = Trim_Upper(id);
  for (O_Column* column : f_cols) {
    if (Trim_Upper(column->ID()) == wanted) return column;
    if (Trim_Upper(column->objectName().toStdString()) == wanted) return column;
  }
  return nullptr;
}

// Unlike Get_Col, this neither trims nor folds case, so "abc" does not find "ABC", and the
// component name is not looked at.
int O_Columns::Get_Index(const std::string& id) const {
  for (int i = 0; i < Col_Count(); ++i)
    if (f_cols[static_cast<std::size_t>(i)]->ID() == id) return i;
  return -1;
}

void O_Columns::Delete_Col(const std::string& id) {
  const int at = Get_Index(id);
  if (at >= 0) f_cols.erase(f_cols.begin() + at);
}

// The dictionary id is read from each column's current cell, so the answer can depend on where the
// columns stand.
O_Column* O_Columns::Col_By_Dict_Id(const std::string& id) const {
  const std::string wanted = Upper_Text(id);
  for (O_Column* column : f_cols)
    if (Upper_Text(column->Get_cell_Dict_Id(column->Current_Cell())) == wanted) return column;
  return nullptr;
}

O_Column* O_Columns::Col_By_Fld_Name(const std::string& name) const {
  const std::string wanted = Upper_Text(name);
  for (O_Column* column : f_cols) {
    if (Upper_Text(column->GetFld_Name()) == wanted) return column;
    if (Upper_Text(column->GetFld_Name_Latin()) == wanted) return column;
  }
  return nullptr;
}

// An empty text is not refused: it finds the first column whose scratch text is empty.
O_Column* O_Columns::Col_By_temp_buffer(const std::string& text) const {
  const std::string wanted = Upper_Text(text);
  for (O_Column* column : f_cols)
    if (Upper_Text(column->Temp_Buffer()) == wanted) return column;
  return nullptr;
}

// The list owns the new pair; the column inside it is a bare pointer and must outlive its use
// here.
void O_Load_Columns::Add_Item(O_Column* column, const std::string& text) {
  append_new(std::make_unique<O_Load_Column>(column, text));
}

}  // namespace vdo
