// The BP discount ladder on each engine: both ends of a range hold, an
// amount in no range has no discount, and where ranges overlap the row of
// the lowest FROM_BP answers whatever order the rows were stored in.
#include "distribution/invoices/bp_discount.h"

#include <gtest/gtest.h>

#include "invoice_db_fixture.h"

namespace vdo {
namespace {

using testing_invoices::Engine;
using testing_invoices::Invoice_Db_Test;

class Bp_Discount_Test : public Invoice_Db_Test {
 protected:
  void step(long double from, long double to, long double ratio) {
    O_Flds rec;
    rec.Add_Num_Fld("FROM_BP", from);
    rec.Add_Num_Fld("TO_BP", to);
    rec.Add_Num_Fld("DISCOUNT_RATIO", ratio);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_BP_DISCOUNT_TBL", rec), 0);
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Bp_Discount_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Bp_Discount_Test, TheLadderAsATable) {
  // Stored with the overlapping higher range first.
  step(150, 400, 12);
  step(100, 199.5, 5);
  step(400.01, 1000, 20);
  struct Case {
    const char* bp;
    const char* fraction;
  };
  const Case cases[] = {{"99.99", "0"}, {"100", "0.05"}, {"199.5", "0.05"}, {"150", "0.05"},
                        {"200", "0.12"}, {"400", "0.12"}, {"400.005", "0"},  {"1000", "0.2"},
                        {"1000.01", "0"}};
  for (const Case& c : cases) {
    Decimal bp;
    ASSERT_EQ(Text2Dec(c.bp, bp), 0);
    EXPECT_EQ(Dec2Text(Get_Discount_Ratio(kSession, bp)), c.fraction) << c.bp;
  }
}

}  // namespace
}  // namespace vdo
