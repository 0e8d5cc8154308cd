// The shipping price: the billable weight and the price rows' rule as a
// table of cases, then the rows read from the database per place, company
// and sales location on both engines.
#include "distribution/shipments/ship_price.h"

#include <gtest/gtest.h>

#include "ship_db_fixture.h"

namespace vdo {
namespace {

using testing_ship::Engine;
using testing_ship::Ship_Db_Test;

// Parses one weight or charge. It uses EXPECT because GoogleTest's ASSERT macros return without a
// value and fit only void functions; a bad text fails the test, yet the value is still returned.
Decimal dec(const char* text) {
  Decimal value;
  EXPECT_EQ(Text2Dec(text, value), 0) << text;
  return value;
}

// Base row fixed 50 + 2 per kg; a range (10, 20] at fixed 0 + 1.5 per kg.
std::vector<Ship_Price_Row> base_and_range() {
  // Each row gives from weight, to weight, fixed charge and charge per kilogram. The base row runs
  // from 0 to 0 and stands first, the place the rule takes its defaults from.
  return {{dec("0"), dec("0"), dec("50"), dec("2")}, {dec("10"), dec("20"), dec("0"), dec("1.5")}};
}

TEST(Shipping_Price, BillableWeightIsTheDecimalWeightRoundedUpAndAtLeastOne) {
  // weight -> billed
  const std::pair<const char*, const char*> cases[] = {{"12", "12"}, {"12.3", "13"},     {"12.000001", "13"},
                                                       {"7", "7"},   {"0", "1"},         {"0.2", "1"},
                                                       {"-3.5", "1"}, {"1", "1"},        {"20.5", "21"}};
  // Compared as text, so a billed weight must also print as a whole number: 13, not 13.0.
  for (const auto& [weight, billed] : cases) EXPECT_EQ(Dec2Text(Billable_Weight(dec(weight))), billed) << weight;
}

TEST(Shipping_Price, TheLastRangeHoldingTheWeightSetsTheCharges) {
  struct Case {
    const char* name;
    std::vector<Ship_Price_Row> rows;
    const char* weight;
    bool supplement;
    const char* price;
  };
  // The price is the fixed charge plus the billed weight times the rate. 12.3 is billed as 13: 13
  // x 1.5 = 19.5, and the base 50 is added because the range's own fixed charge is 0, giving 69.5.
  // 20.5 lies above the range and is billed as 21 at the base rate: 42 + 50 = 92. At 10 the base
  // rate still holds, 20 + 50 = 70, as the lower bound is outside the range. With overlapping
  // ranges 15 x 3 + 50 = 95; the earlier one would give 65.
  const Case cases[] = {
      {"in the range", base_and_range(), "12.3", false, "69.5"},
      {"supplement drops the fixed charge", base_and_range(), "12.3", true, "19.5"},
      {"above every range: base row", base_and_range(), "20.5", false, "92"},
      {"on the upper bound: that range", base_and_range(), "20", false, "80"},
      {"on the lower bound: the base row", base_and_range(), "10", false, "70"},
      {"returns only: one kilogram", base_and_range(), "-4", false, "52"},
      {"no rows", {}, "12", false, "0"},
      {"a range with a fixed charge replaces the base one",
       {{dec("0"), dec("0"), dec("50"), dec("2")}, {dec("10"), dec("20"), dec("30"), dec("1")}},
       "15",
       false,
       "45"},
      {"supplement drops a range's fixed charge too",
       {{dec("0"), dec("0"), dec("50"), dec("2")}, {dec("10"), dec("20"), dec("30"), dec("1")}},
       "15",
       true,
       "15"},
      {"overlapping ranges: the later wins",
       {{dec("0"), dec("0"), dec("50"), dec("2")},
        {dec("10"), dec("30"), dec("0"), dec("1")},
        {dec("10"), dec("20"), dec("0"), dec("3")}},
       "15",
       false,
       "95"},
      {"no base row: the first row gives the defaults",
       {{dec("10"), dec("20"), dec("5"), dec("1")}},
       "30",
       false,
       "35"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Dec2Text(Shipping_Price_Of_Rows(c.rows, dec(c.weight), c.supplement)), c.price) << c.name;
}

class Ship_Price_Test : public Ship_Db_Test {
 protected:
  void price_row(const std::string& place, const std::string& comp, const std::string& loc, const std::string& counter,
                 long double from, long double to, long double min, long double per_kg) {
    O_Flds rec;
    rec.Add_Text_Fld("DS_SHIPMENT_PLACE", place);
    rec.Add_Text_Fld("DS_SHIPMENT_COMP", comp);
    rec.Add_Text_Fld("SL_LOC_ID", loc);
    rec.Add_Text_Fld("COUNTER", counter);
    rec.Add_Num_Fld("FROM_WEIGHT", from);
    rec.Add_Num_Fld("TO_WEIGHT", to);
    rec.Add_Num_Fld("MIN_CHARGE", min);
    rec.Add_Num_Fld("SHIPMENT_VALUE", per_kg);
    insert("DS_SHIPMENT_PRICES_TBL", rec);
  }
  // Company and supplement flag are fixed, so a test varies only location, place and weight. The
  // quote in the company, like the double quote in the place, has to reach the query as data.
  std::string price(const std::string& loc, const std::string& place, const char* weight) {
    return Dec2Text(Get_Shipping_Price(kSession, loc, place, "C'1", dec(weight), kLogicFalse));
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Ship_Price_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Ship_Price_Test, RowsOfThePlaceCompanyAndLocationInCounterOrder) {
  // Loaded out of order: the counter puts the base row first and the
  // narrower range last.
  price_row("P\"1", "C'1", "L1", "0002", 10, 20, 0, 3);
  price_row("P\"1", "C'1", "L1", "0000", 0, 0, 50, 2);
  price_row("P\"1", "C'1", "L1", "0001", 10, 30, 0, 1);
  // Read too while the parameter is "0", but it is neither the first row nor a range holding 15,
  // so the 95 stands.
  price_row("P\"1", "C'1", "L2", "0009", 0, 0, 7, 7);
  price_row("P2", "C'1", "L1", "0000", 0, 0, 9, 9);
  Get_SA_Params()->Set_Param_Text("DS_SHIP_PRICE_FOR_BRANCH", "0");
  EXPECT_EQ(price("L9", "P\"1", "15"), "95") << "the later range wins; every location's rows are read";
  EXPECT_EQ(price("L9", "P3", "15"), "0") << "no rows for the place";

  Get_SA_Params()->Set_Param_Text("DS_SHIP_PRICE_FOR_BRANCH", "1");
  // L2 has a single row, fixed 7 and 7 per kg: 15 x 7 + 7 = 112.
  EXPECT_EQ(price("L2", "P\"1", "15"), "112") << "the location's own rows only";
  EXPECT_EQ(price("L9", "P\"1", "15"), "0") << "no rows for the location: 0, though others have rows";
}

}  // namespace
}  // namespace vdo
