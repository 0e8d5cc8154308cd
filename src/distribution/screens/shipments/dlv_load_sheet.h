// The bakery load sheet of a delivery, without a window: the bakery item
// lines of the delivery's shipments pivoted into one row per shipment and
// one column per item, spread over two sheets of at most fifteen item
// columns (items 1-15 on the first, 16-30 on the second, any further item
// on none), and the width of an item column on a printed sheet.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "core/decimal.h"

namespace vdo {

class O_Data_Table;

// Item columns of one sheet.
inline constexpr int kBakery_Sheet_Columns = 15;

// One line of the delivery's bakery items (shipment, item, quantity).
struct Bakery_Line {
  std::string shipment, distr_id, item, aname, lname;
  Decimal qty;
};

// An item of the sheet: its code and short names (an empty name is the
// code).
struct Bakery_Item {
  std::string code, aname, lname;
};

// The names a shipment shows, from its row of the delivery grid.
struct Bakery_Names {
  std::string distr_aname, distr_lname, place_aname, place_lname;
};

// One shipment of the pivot: its names (empty when it is not in the
// delivery grid) and its quantity of each item (added up), by item code.
struct Bakery_Pivot_Row {
  std::string shipment, distr_id;
  Bakery_Names names;
  std::map<std::string, Decimal> qty;
};

struct Bakery_Pivot {
  std::vector<Bakery_Item> items;       // in order of first appearance
  std::vector<Bakery_Pivot_Row> rows;   // shipments in order of first appearance
};

// One row of a sheet: column i holds the quantity of the sheet's i-th item
// when `has[i]` (a quantity above 0).
struct Bakery_Sheet_Row {
  std::string shipment;
  Bakery_Names names;
  std::array<Decimal, kBakery_Sheet_Columns> qty{};
  std::array<bool, kBakery_Sheet_Columns> has{};
};

struct Bakery_Sheet {
  // The item shown in each column ("" code: no caption, nothing shown).
  std::array<Bakery_Item, kBakery_Sheet_Columns> columns;
  std::vector<Bakery_Sheet_Row> rows;  // shipments with some quantity here
};

// The lines of Get_Dlv_Trans_Items (DS_SHIPMENT, DISTR_ID, ITEM_ID, QTY,
// ITEM_ANAME, ITEM_LNAME); a quantity that is not a number reads as 0.
std::vector<Bakery_Line> Bakery_Lines(const O_Data_Table& table);

// The pivot of the lines; `names` gives each shipment's names (a shipment
// missing there keeps empty names).
Bakery_Pivot Pivot_Bakery_Lines(const std::vector<Bakery_Line>& lines,
                                const std::map<std::string, Bakery_Names>& names);

// Sheet 0 (items 1-15) or 1 (items 16-30) of the pivot: a column takes its
// item's caption when some row has a quantity above 0 of it; a shipment
// without any such quantity has no row.
Bakery_Sheet Bakery_Sheet_Of(const Bakery_Pivot& pivot, int sheet);

// The print width of an item column: (grid width - end of the place
// column) / the smaller of 15 and the number of items, whole; 0 without
// items.
int Bakery_Column_Width(int grid_width, int place_x, int place_width, int item_count);

}  // namespace vdo
