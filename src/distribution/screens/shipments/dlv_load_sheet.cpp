// The bakery load sheet's pivot and widths (see dlv_load_sheet.h).
#include "distribution/screens/shipments/dlv_load_sheet.h"

#include <algorithm>

#include "core/data_table.h"
#include "core/text.h"

namespace vdo {

// Turns the flat item lines of a delivery into printable sheets. Bakery_Lines reads the table rows
// into trimmed records, Pivot_Bakery_Lines groups them by shipment and item, and Bakery_Sheet_Of
// cuts one window of item columns out of that pivot. The steps share nothing but their arguments
// and results, so each can be run alone on its own data.
std::vector<Bakery_Line> Bakery_Lines(const O_Data_Table& table) {
  std::vector<Bakery_Line> lines;
  for (int row = 0; row < table.Rows_Count(); ++row) {
    Bakery_Line line;
    line.shipment = Trim_Text(table.Get_Cell_AsText("DS_SHIPMENT", row));
    line.distr_id = Trim_Text(table.Get_Cell_AsText("DISTR_ID", row));
    line.item = Trim_Text(table.Get_Cell_AsText("ITEM_ID", row));
    line.aname = Trim_Text(table.Get_Cell_AsText("ITEM_ANAME", row));
    line.lname = Trim_Text(table.Get_Cell_AsText("ITEM_LNAME", row));
    if (Text2Dec(table.Get_Cell_AsText("QTY", row), line.qty) != 0) line.qty = Decimal();
    lines.push_back(std::move(line));
  }
  return lines;
}

Bakery_Pivot Pivot_Bakery_Lines(const std::vector<Bakery_Line>& lines,
                                const std::map<std::string, Bakery_Names>& names) {
  Bakery_Pivot pivot;
  for (const Bakery_Line& line : lines) {
    // A line without an item makes neither a column nor a row, so a shipment that has only such
    // lines is absent from the pivot.
    if (line.item.empty()) continue;
    if (std::none_of(pivot.items.begin(), pivot.items.end(),
                     [&](const Bakery_Item& i) { return i.code == line.item; }))
      pivot.items.push_back({line.item, line.aname.empty() ? line.item : line.aname,
                             line.lname.empty() ? line.item : line.lname});
    auto row = std::find_if(pivot.rows.begin(), pivot.rows.end(),
                            [&](const Bakery_Pivot_Row& r) { return r.shipment == line.shipment; });
    if (row == pivot.rows.end()) {
      Bakery_Pivot_Row added;
      added.shipment = line.shipment;
      added.distr_id = line.distr_id;
      if (const auto found = names.find(line.shipment); found != names.end()) added.names = found->second;
      pivot.rows.push_back(std::move(added));
      // push_back can reallocate the vector and invalidate iterators, so row is taken again from
      // the new end.
      row = pivot.rows.end() - 1;
    }
    // The first line of an item creates its entry here; a line of 3 and a later one of 4 then add
    // up to 7.
    Decimal& qty = row->qty[line.item];
    // A sum beyond the range keeps the quantity it had.
    Decimal sum;
    if (Dec_Add(qty, line.qty, sum) == 0) qty = sum;
  }
  return pivot;
}

Bakery_Sheet Bakery_Sheet_Of(const Bakery_Pivot& pivot, int sheet) {
  Bakery_Sheet out;
  // Sheet 1 starts at index 15: with 20 items it can fill columns 0 to 4 and stops when the index
  // reaches 20.
  const std::size_t first = static_cast<std::size_t>(sheet) * kBakery_Sheet_Columns;
  for (const Bakery_Pivot_Row& source : pivot.rows) {
    Bakery_Sheet_Row row;
    row.shipment = source.shipment;
    row.names = source.names;
    bool any = false;
    for (int i = 0; i < kBakery_Sheet_Columns; ++i) {
      const std::size_t at = first + static_cast<std::size_t>(i);
      if (at >= pivot.items.size()) break;
      const Bakery_Item& item = pivot.items[at];
      const auto qty = source.qty.find(item.code);
      if (qty == source.qty.end() || qty->second.Sign() <= 0) continue;
      out.columns[static_cast<std::size_t>(i)] = item;
      row.qty[static_cast<std::size_t>(i)] = qty->second;
      row.has[static_cast<std::size_t>(i)] = true;
      any = true;
    }
    if (any) out.rows.push_back(std::move(row));
  }
  return out;
}

int Bakery_Column_Width(int grid_width, int place_x, int place_width, int item_count) {
  if (item_count <= 0) return 0;
  // With a grid 1000 wide, a place column at 100 that is 200 wide, and 20 items, this is 700 / 15
  // = 46; the remaining 10 are dropped.
  return (grid_width - place_x - place_width) / std::min(kBakery_Sheet_Columns, item_count);
}

}  // namespace vdo
