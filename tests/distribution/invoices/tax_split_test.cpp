// The split of an invoice line into the amount before tax and its two
// taxes: the cases worked by hand, a table of edges, and 1,000 random lines
// against the same computation done by Python in exact decimals
// (fixtures/tax_split.py), each adding back up to its line to the cent.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/decimal.h"
#include "core/field_list.h"
#include "distribution/invoices/inv_tax.h"

namespace vdo {
namespace {

// EXPECT_EQ is used because ASSERT_EQ needs a void function: text that fails to parse fails the
// test, but the caller goes on with whatever d then holds.
Decimal D(const std::string& text) {
  Decimal d;
  EXPECT_EQ(Text2Dec(text, d), 0) << text;
  return d;
}

// The expected figures charge the second tax on the amount that already includes the first: for
// 100 at 5 and 10 percent, 100 / 1.10 = 90.91 gives tax_2 = 9.09, then 90.91 / 1.05 = 86.58 gives
// tax_1 = 4.33. The discount is a percentage taken off before the split, so 200 less 10 percent is
// 180. A quantity of 0 yields a unit price of 0, not an error.
TEST(Tax_Split, LinesWorkedByHand) {
  struct Case {
    const char *total, *qty, *p1, *p2, *disc;
    const char *before, *tax_1, *tax_2, *unit, *after;
  };
  // total qty p1 p2 discount | before tax_1 tax_2 unit after
  const Case cases[] = {
      {"112", "1", "0", "12", "0", "100", "0", "12", "100", "112"},
      {"112", "4", "0", "0", "0", "112", "0", "0", "28", "112"},
      {"100", "3", "5", "10", "0", "86.58", "4.33", "9.09", "28.86", "100"},
      {"100", "0", "5", "10", "0", "86.58", "4.33", "9.09", "0", "100"},
      {"200", "1", "0", "0", "10", "180", "0", "0", "180", "180"},
      {"0", "1", "14", "14", "0", "0", "0", "0", "0", "0"},
  };
  for (const Case& c : cases) {
    T_Item_Tax t;
    ASSERT_EQ(Split_Item_Tax(D(c.total), D(c.qty), D(c.p1), D(c.p2), D(c.disc), t), 0) << c.total;
    EXPECT_EQ(Dec2Text(t.total_before), c.before) << c.total << " " << c.p1 << "/" << c.p2;
    EXPECT_EQ(Dec2Text(t.tax_1), c.tax_1) << c.total;
    EXPECT_EQ(Dec2Text(t.tax_2), c.tax_2) << c.total;
    EXPECT_EQ(Dec2Text(t.unit_before), c.unit) << c.total;
    EXPECT_EQ(Dec2Text(t.total_after), c.after) << c.total;
  }
}

// NET_TOTAL_AFTER_TAX is both input and result, and with no discount field present it must come
// back as 100. The unit price is 86.58 / 2 = 43.29.
TEST(Tax_Split, FieldListGetsItsFiveFigures) {
  O_Flds flds;
  flds.Add_Num_Fld("NET_TOTAL_AFTER_TAX", 100);
  flds.Add_Num_Fld("QTY", 2);
  flds.Add_Num_Fld("TAX_1_PERCENT", 5);
  flds.Add_Num_Fld("TAX_2_PERCENT", 10);
  ASSERT_EQ(Calc_Item_Tax(0, flds), 0);
  EXPECT_EQ(flds.Name_AsText("NET_TOTAL_BEFORE_TAX"), "86.58");
  EXPECT_EQ(flds.Name_AsText("TAX_1_AMOUNT"), "4.33");
  EXPECT_EQ(flds.Name_AsText("TAX_2_AMOUNT"), "9.09");
  EXPECT_EQ(flds.Name_AsText("UNIT_PRICE_BEFORE_TAX"), "43.29");
  EXPECT_EQ(flds.Name_AsText("NET_TOTAL_AFTER_TAX"), "100");
}

TEST(Tax_Split, ThousandRandomLinesMatchExactDecimalsAndAddUpToTheCent) {
  std::ifstream in(std::string(VDO_INVOICES_FIXTURES_DIR) + "/tax_split.txt");
  ASSERT_TRUE(in) << "tax_split.txt";
  std::string line;
  int checked = 0;
  while (std::getline(in, line)) {
    std::istringstream cols(line);
    std::string a, qty, p1, p2, before, tax_1, tax_2, unit;
    cols >> a >> qty >> p1 >> p2 >> before >> tax_1 >> tax_2 >> unit;
    T_Item_Tax t;
    ASSERT_EQ(Split_Item_Tax(D(a), D(qty), D(p1), D(p2), Decimal(), t), 0) << line;
    EXPECT_EQ(t.total_before, D(before)) << line;
    EXPECT_EQ(t.tax_1, D(tax_1)) << line;
    EXPECT_EQ(t.tax_2, D(tax_2)) << line;
    EXPECT_EQ(t.unit_before, D(unit)) << line;
    // Rounding each part separately could lose or gain a cent, so the sum is compared exactly with
    // the line's total.
    Decimal sum;
    ASSERT_EQ(Dec_Add(t.total_before, t.tax_1, sum), 0);
    ASSERT_EQ(Dec_Add(sum, t.tax_2, sum), 0);
    EXPECT_EQ(sum, D(a)) << line;
    ++checked;
  }
  // Without this count an empty or shortened fixture would pass, since the loop would simply check
  // fewer lines.
  EXPECT_EQ(checked, 1000);
}

// 123.45 * 14 / 100 = 17.283 keeps its third decimal; rounding to cents here would give 17.28.
TEST(Tax_Split, InvoiceTaxIsKeptUnrounded) {
  Decimal tax;
  ASSERT_EQ(Calc_Inv_Add_Tax(D("123.45"), D("14"), tax), 0);
  EXPECT_EQ(Dec2Text(tax), "17.283");
  ASSERT_EQ(Calc_Inv_Add_Tax(D("0.07"), D("12.5"), tax), 0);
  EXPECT_EQ(Dec2Text(tax), "0.00875");
}

}  // namespace
}  // namespace vdo
