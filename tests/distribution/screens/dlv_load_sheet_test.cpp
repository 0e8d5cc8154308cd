// The bakery load sheet as plain tables: the pivot of a delivery's bakery
// lines into shipments and items, its two sheets of fifteen item columns
// and the print width of an item column.
#include "distribution/screens/shipments/dlv_load_sheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vdo {
namespace {

Decimal dec(int n) { return Decimal::Of_Int(n); }

std::string item_code(int i) { return "I" + std::string(i < 10 ? "0" : "") + std::to_string(i); }

// Shipment "S1" holds one of each of the first `items` items; "S2" only
// the items 16 and up (when there are any).
std::vector<Bakery_Line> lines_of(int items) {
  std::vector<Bakery_Line> lines;
  for (int i = 1; i <= items; ++i) {
    lines.push_back({"S1", "D1", item_code(i), "a" + std::to_string(i), "l" + std::to_string(i), dec(1)});
    if (i > 15) lines.push_back({"S2", "D2", item_code(i), "", "", dec(i)});
  }
  return lines;
}

TEST(Dlv_Load_Sheet, TwentyItemsSpreadOverTwoSheetsOfFifteenAndFive) {
  const Bakery_Pivot pivot = Pivot_Bakery_Lines(lines_of(20), {{"S1", {"da", "dl", "pa", "pl"}}});
  ASSERT_EQ(pivot.items.size(), 20u);
  const Bakery_Sheet first = Bakery_Sheet_Of(pivot, 0), second = Bakery_Sheet_Of(pivot, 1);
  int first_columns = 0, second_columns = 0;
  for (int i = 0; i < kBakery_Sheet_Columns; ++i) {
    first_columns += first.columns[i].code.empty() ? 0 : 1;
    second_columns += second.columns[i].code.empty() ? 0 : 1;
  }
  EXPECT_EQ(first_columns, 15);
  EXPECT_EQ(second_columns, 5);
  EXPECT_EQ(second.columns[0].code, "I16");
  // S2 holds only items 16-20: on the second sheet alone.
  ASSERT_EQ(first.rows.size(), 1u);
  EXPECT_EQ(first.rows[0].shipment, "S1");
  EXPECT_EQ(first.rows[0].names.place_lname, "pl");
  ASSERT_EQ(second.rows.size(), 2u);
  EXPECT_EQ(second.rows[1].shipment, "S2");
  EXPECT_EQ(second.rows[1].qty[0], dec(16));
  EXPECT_TRUE(second.rows[1].names.distr_aname.empty());  // not in the delivery grid
  // An item without short names is captioned by its code.
  EXPECT_EQ(second.columns[0].aname, "a16");
  const Bakery_Pivot unnamed = Pivot_Bakery_Lines({{"S9", "D9", "X1", "", "", dec(2)}}, {});
  EXPECT_EQ(unnamed.items[0].aname, "X1");
  EXPECT_EQ(unnamed.items[0].lname, "X1");
  // Widths: (grid width - end of the place column) / 15 on both sheets.
  EXPECT_EQ(Bakery_Column_Width(1000, 100, 250, 20), (1000 - 350) / 15);
  EXPECT_EQ(Bakery_Column_Width(1000, 100, 250, 5), (1000 - 350) / 5);
  EXPECT_EQ(Bakery_Column_Width(1000, 100, 250, 0), 0);
}

TEST(Dlv_Load_Sheet, ItemsBeyondTheThirtiethAreOnNoSheet) {
  const Bakery_Pivot pivot = Pivot_Bakery_Lines(lines_of(33), {});
  ASSERT_EQ(pivot.items.size(), 33u);
  for (int sheet = 0; sheet < 2; ++sheet)
    for (const Bakery_Item& column : Bakery_Sheet_Of(pivot, sheet).columns)
      EXPECT_TRUE(column.code <= "I30") << column.code;
  EXPECT_EQ(Bakery_Sheet_Of(pivot, 1).columns[14].code, "I30");
}

TEST(Dlv_Load_Sheet, QuantitiesAddUpAndRowsWithoutQuantityAreLeftOut) {
  const Bakery_Pivot pivot = Pivot_Bakery_Lines({{"S1", "D1", "B", "b", "b", dec(2)},
                                                 {"S1", "D1", "B", "b", "b", dec(3)},
                                                 {"S2", "D2", "B", "b", "b", dec(-1)},
                                                 {"S3", "D3", "C", "c", "c", dec(4)}},
                                                {});
  const Bakery_Sheet sheet = Bakery_Sheet_Of(pivot, 0);
  ASSERT_EQ(sheet.rows.size(), 2u);
  EXPECT_EQ(sheet.rows[0].shipment, "S1");
  EXPECT_EQ(sheet.rows[0].qty[0], dec(5));
  EXPECT_FALSE(sheet.rows[0].has[1]);
  EXPECT_EQ(sheet.rows[1].shipment, "S3");
  EXPECT_EQ(sheet.rows[1].qty[1], dec(4));
}

}  // namespace
}  // namespace vdo
