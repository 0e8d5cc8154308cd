// Document weights on both engines: the credit invoices' and issue
// vouchers' stored weights, the issue weights read back, and the actual
// weight check to the tenth of a kilogram.
#include "distribution/shipments/ship_weights.h"

#include <gtest/gtest.h>

#include "ship_db_fixture.h"

namespace vdo {
namespace {

using testing_ship::Engine;
using testing_ship::Ship_Db_Test;

// Checks weights computed from document lines against those kept on the headers, in cents. An
// invoice keeps two, INV_WEIGHT and INST_AMOUNT; a stock voucher keeps its weight in LABOR.
class Ship_Weights_Test : public Ship_Db_Test {
 protected:
  // The type and number are pasted into the SQL, so callers must pass values without quotes.
  long long inv_cents(const std::string& type, const std::string& doc, const char* col) {
    return cents(value_of("SELECT " + std::string(col) + " FROM " + physical("AR_INV_TBL") + " WHERE FLAG_TYPE = '" +
                          type + "' AND DOC_ID = '" + doc + "'"));
  }
  long long labor_cents(const std::string& vou) { return cents(column("ST_TRANS_HEADERS_TBL", "VOU_ID", vou, "LABOR")); }
};

INSTANTIATE_TEST_SUITE_P(Engines, Ship_Weights_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Ship_Weights_Test, CreditInvoicesAndIssueVouchersWeighTheirLines) {
  item("W1", 1.5L);
  item("W2", 0);  // no weight
  item("W3", 2);
  shipment("S");
  // Headers start at 9 kg, so 900 cents afterwards means the row was not touched.
  document({"CR", "I1", "S", 0, 9, 9});
  // The two quantities feed different columns: 1.5 x 2 = 3 kg for INV_WEIGHT and 1.5 x 1 = 1.5 kg
  // for INST_AMOUNT. W2 weighs 0 and adds nothing to either.
  inv_line("CR", "I1", "W1", 2, 1);
  inv_line("CR", "I1", "W2", 5, 5);
  document({"CR", "I2", "S", 0, 9, 9});  // no lines
  document({"RD", "R1", "S", 0, 9, 9});  // a return is not touched
  inv_line("RD", "R1", "W1", 1, 1);
  document({"CR", "I3", "S", 0, 9, 9, "1"});  // voided: not touched
  inv_line("CR", "I3", "W1", 1, 1);
  // Belongs to no shipment, so the update by shipment passes it by and only the call with its
  // number weighs it, 2 x 1 = 2 kg.
  document({"CR", "I9", "", 0, 9, 9});  // by number
  inv_line("CR", "I9", "W3", 1, 1);
  ASSERT_EQ(Update_Shipment_Inv_Weights(kSession, "S"), 0);
  EXPECT_EQ(inv_cents("CR", "I1", "INV_WEIGHT"), 300);
  EXPECT_EQ(inv_cents("CR", "I1", "INST_AMOUNT"), 150);
  EXPECT_EQ(inv_cents("CR", "I2", "INV_WEIGHT"), 0) << "no lines: 0";
  EXPECT_EQ(inv_cents("CR", "I2", "INST_AMOUNT"), 0);
  EXPECT_EQ(inv_cents("RD", "R1", "INV_WEIGHT"), 900);
  EXPECT_EQ(inv_cents("CR", "I3", "INV_WEIGHT"), 900);
  EXPECT_EQ(inv_cents("CR", "I9", "INV_WEIGHT"), 900);
  ASSERT_EQ(Update_Credit_Inv_Weights(kSession, "", "I9"), 0);
  EXPECT_EQ(inv_cents("CR", "I9", "INV_WEIGHT"), 200);
  // Adds up the lines by the second quantity. The voided I3 is left out, or this would be 3.
  EXPECT_EQ(Dec2Text(Get_Shipment_Net_Weight(kSession, "S", "CR")), "1.5");
  // Comes from the return's line, not its header, which still holds 9, and is positive although
  // returns lower the shipment's totals.
  EXPECT_EQ(Dec2Text(Get_Shipment_Net_Weight(kSession, "S", "RD")), "1.5");

  // V1 weighs 2 x 2 + 1.5 x 1 = 5.5 kg, and the locked V2 1.5 x 2 = 3.
  stock_line("SL_IS_SLO_O", "V1", "S", "W3", 2);
  stock_line("SL_IS_SLO_O", "V1", "S", "W1", 1);
  stock_line("SL_IS_SLO_O", "V2", "S", "W1", 2, 0, "1");  // locked
  stock_line("SL_IS_SLO_O", "V3", "", "W3", 1);
  ASSERT_EQ(Update_Shipment_Issue_Weights(kSession, "S"), 0);
  EXPECT_EQ(labor_cents("V1"), 550);
  EXPECT_EQ(labor_cents("V2"), 300) << "locked vouchers are weighed too";
  EXPECT_EQ(column("ST_TRANS_HEADERS_TBL", "VOU_ID", "V3", "LABOR"), "<null>") << "another shipment's voucher";
  ASSERT_EQ(Update_Stock_Vou_Weights(kSession, "", "V3"), 0);
  EXPECT_EQ(labor_cents("V3"), 200);
  O_Data_Table issued;
  ASSERT_EQ(Load_Shipment_Issue_Weights(kSession, "S", issued), 0);
  ASSERT_EQ(issued.Rows_Count(), 1) << "the locked voucher is left out";
  EXPECT_EQ(issued.Get_Cell_AsText("VOU_ID", 0), "V1");
  // With the locked voucher included this would be 8.5.
  EXPECT_EQ(Dec2Text(Get_Shipment_Issue_Weight(kSession, "S")), "5.5") << "issue lines count positive";
}

// Stored against computed actual weight: equal to the tenth, nothing is
// written.
TEST_P(Ship_Weights_Test, TheActualWeightIsWrittenWhenItsTenthDiffers) {
  // shipment, stored, item weight issued once -> stored afterwards (cents)
  const struct {
    const char* shipment;
    long double stored;
    long double computed;
    // The tenths are cut, not rounded. A: 12.34 and 12.37 both give 12.3, so the stored value
    // stays, where rounding would see 12.3 and 12.4. B: 12.39 gives 12.3 and 12.41 gives 12.4, so
    // the new weight is written in full. D: nothing issued brings the stored 5 down to 0.
    long long after;
  } cases[] = {{"A", 12.34L, 12.37L, 1234}, {"B", 12.39L, 12.41L, 1241}, {"C", 0, 0, 0}, {"D", 5, 0, 0}};
  for (const auto& c : cases) {
    shipment(c.shipment);
    run_setup("UPDATE " + physical("DS_SHIPMENT_TBL") + " SET ACTUAL_WEIGHT = " + std::to_string(double(c.stored)) +
              " WHERE DS_SHIPMENT = '" + c.shipment + "'");
    // A computed weight of 0 is made by issuing nothing at all, so C and D also cover a shipment
    // without vouchers.
    if (c.computed != 0) {
      item(std::string("X") + c.shipment, c.computed);
      stock_line("SL_IS_SLO_O", std::string("V") + c.shipment, c.shipment, std::string("X") + c.shipment, 1);
    }
    ASSERT_EQ(Update_Shipment_Actual_Weight(kSession, c.shipment), 0) << c.shipment;
    EXPECT_EQ(cents(ship_col(c.shipment, "ACTUAL_WEIGHT")), c.after) << c.shipment;
  }
  EXPECT_EQ(Check_Shipment_Actual_Weight(kSession, "NONE"), 0) << "a missing row reads as 0";
}

}  // namespace
}  // namespace vdo
