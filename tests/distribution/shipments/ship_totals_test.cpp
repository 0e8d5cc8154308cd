// The shipment's stored totals on both engines: the seven columns against
// the test's own SQL aggregate, returns only, no documents, the binary 7 kg
// case, one read and one write whatever the documents, a hostile shipment
// number, and the amount after a change of deductions.
#include "distribution/shipments/ship_record.h"

#include <gtest/gtest.h>

#include "core/codec.h"
#include "data/db/faults.h"
#include "distribution/shipments/ship_weights.h"
#include "ship_db_fixture.h"

namespace vdo {
namespace {

using testing_ship::Engine;
using testing_ship::Ship_Db_Test;

// Seeds rows through the shared fixture, runs one of the totals functions and reads the stored
// columns back as whole cents. Comparing integers keeps a decimal's text, which may differ by
// engine, out of the expectations.
class Ship_Totals_Test : public Ship_Db_Test {
 protected:
  void SetUp() override {
    Ship_Db_Test::SetUp();
    // A fatal assertion or a skip in the base SetUp returns only from that function, so this check
    // keeps the inserts below from running on a half-made fixture.
    if (HasFatalFailure() || IsSkipped()) return;
    Get_SA_Params()->Set_Param_Text("DS_SHIP_PRICE_FOR_BRANCH", "0");
    ship_type("T1", "0");
    // TS is the supplement type: with its flag at "1" the price leaves out the minimum charge, as
    // the SUP case shows.
    ship_type("TS", "1");
    O_Flds base;
    base.Add_Text_Fld("DS_SHIPMENT_PLACE", "P1");
    base.Add_Text_Fld("DS_SHIPMENT_COMP", "C1");
    base.Add_Text_Fld("COUNTER", "0000");
    // Price of a T1 shipment: 50 plus 2 for each started kilogram, so 6.6 kg costs 50 + 2 x 7 =
    // 64.
    base.Add_Num_Fld("MIN_CHARGE", 50);
    base.Add_Num_Fld("SHIPMENT_VALUE", 2);
    insert("DS_SHIPMENT_PRICES_TBL", base);
  }
  void deduction(const char* table, const char* column, const std::string& shipment, long double amount) {
    O_Flds rec;
    rec.Add_Text_Fld("DS_SHIPMENT", shipment);
    rec.Add_Num_Fld(column, amount);
    insert(table, rec);
  }
  // The seven stored columns in cents, "|"-joined.
  std::string stored(const std::string& shipment) {
    // The column order is fixed: the expected strings and the first test's aggregate follow it
    // position by position.
    Sql_Statement st("SELECT SHIP_TOTAL_WEIGHT, ACTUAL_WEIGHT, WEIGHT_PRICE, INVOICES_TOTAL, RETURN_TOTAL, "
                     "DEDUCT_TOTAL, SHIPMENT_AMOUNT FROM " + physical("DS_SHIPMENT_TBL") + " WHERE DS_SHIPMENT = :V");
    st.bind_text("V", shipment);
    return joined_cents(st);
  }
  // Reads the first row only. A null counts as 0, so a column never written and a stored zero look
  // the same here; a select without rows gives the empty text.
  std::string joined_cents(Sql_Statement& st) {
    Db_Result result;
    EXPECT_TRUE(setup_->select(st, result)) << setup_->last_error().message;
    std::string out;
    result.first();
    for (int c = 0; !result.eof() && c < static_cast<int>(result.columns().size()); ++c)
      out += (c ? "|" : "") + std::to_string(cents(result.value(c).is_null ? "0" : result.value(c).text));
    return out;
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Ship_Totals_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Ship_Totals_Test, TheSevenColumnsEqualTheDocumentsAggregate) {
  // Quotes, a percent sign, comment dashes and an Arabic letter: a statement that pasted this
  // number into its text would break or match other rows.
  const std::string s = "S'1\"%--" + Utf8_To_Cp1256("ش");
  shipment(s);
  shipment("OTHER");
  document({"CR", "I1", s, 100.10L, 3.3L, 3.1L});
  document({"CR", "I2", s, 200.25L, 4.4L, 4.4L});
  document({"RD", "R1", s, 30.05L, 1.1L, 1.0L});
  document({"RD", "R2", s, 999, 9, 9, "1"});  // voided
  document({"CR", "E1", s, 11.40L, 0, 0});    // the expense invoice
  document({"CR", "I9", "OTHER", 500, 5, 5});
  // Only 12.5 + 7.25 = 19.75 belongs to this shipment; the 3 of OTHER must stay out.
  deduction("DS_PAY_FOR_DISTR_TBL", "PAID_AMOUNT", s, 12.5L);
  deduction("DS_PAY_FOR_DISTR_TBL", "PAID_AMOUNT", "OTHER", 3);
  deduction("DS_DISTR_BONUS_DEDUCT_TBL", "NET_VAL", s, 7.25L);

  ASSERT_EQ(Update_Shipment_Totals(kSession, s), 0);
  // The test's own aggregate of the same documents.
  const std::string inv = physical("AR_INV_TBL");
  // Expected weights are 3.3 + 4.4 - 1.1 = 6.6 and 3.1 + 4.4 - 1.0 = 6.5. The two literal zeros
  // hold the places of the price and the amount, which this select does not compute.
  Sql_Statement expected(
      "SELECT SUM(INV_WEIGHT * VOU_SIGN), SUM(INST_AMOUNT * VOU_SIGN), 0, "
      "SUM(CASE WHEN VOU_SIGN >= 1 THEN INV_NET_AFTER_TAX ELSE 0 END), "
      "SUM(CASE WHEN VOU_SIGN < 1 THEN INV_NET_AFTER_TAX ELSE 0 END), "
      "(SELECT SUM(PAID_AMOUNT) FROM " + physical("DS_PAY_FOR_DISTR_TBL") + " WHERE DS_SHIPMENT = :V) + "
      "(SELECT SUM(NET_VAL) FROM " + physical("DS_DISTR_BONUS_DEDUCT_TBL") + " WHERE DS_SHIPMENT = :V), 0 "
      "FROM " + inv + " WHERE DS_SHIPMENT = :V AND (VOID < '1' OR VOID IS NULL)");
  expected.bind_text("V", s);
  // Price of 6.6 kg (7 billed) = 50 + 2 x 7; amount = 311.75 - 30.05 - 19.75.
  std::string want = joined_cents(expected);
  // Works because the price and the amount are the only zeros in the text: the first "|0|" is the
  // price and the last "|0" the amount. Test data that made another column 0 could put the figures
  // in the wrong place.
  want.replace(want.find("|0|"), 3, "|6400|");
  want.replace(want.rfind("|0"), 2, "|26195");
  EXPECT_EQ(stored(s), want);
  // The same figures as literals, so that a mistake shared by the aggregate and the tested code
  // still shows.
  EXPECT_EQ(stored(s), "660|650|6400|31175|3005|1975|26195");
  EXPECT_EQ(stored("OTHER"), "0|0|0|0|0|0|0") << "another shipment is left alone";
}

TEST_P(Ship_Totals_Test, ReturnsOnlyNoDocumentsAndASupplement) {
  shipment("R");
  document({"RD", "R1", "R", 40, 2.5L, 2});
  shipment("E");
  // Starting from 1 proves that the zeros are written: a null would read as 0 as well.
  run_setup("UPDATE " + physical("DS_SHIPMENT_TBL") +
            " SET SHIP_TOTAL_WEIGHT = 1, ACTUAL_WEIGHT = 1, WEIGHT_PRICE = 1, INVOICES_TOTAL = 1, RETURN_TOTAL = 1, "
            "DEDUCT_TOTAL = 1, SHIPMENT_AMOUNT = 1 WHERE DS_SHIPMENT = 'E'");
  shipment("SUP", "P1", "C1", "TS");
  document({"CR", "I1", "SUP", 10, 12.3L, 12.3L});
  for (const char* s : {"R", "E", "SUP"}) ASSERT_EQ(Update_Shipment_Totals(kSession, s), 0) << s;
  EXPECT_EQ(stored("R"), "-250|-200|5200|0|4000|0|-4000") << "negative weights, the price of 1 kg";
  EXPECT_EQ(stored("E"), "0|0|0|0|0|0|0") << "no documents: everything 0, the price too";
  // 12.3 kg is billed as 13, giving 26. The amount stays 10, since the price is stored but is no
  // part of the amount.
  EXPECT_EQ(stored("SUP"), "1230|1230|2600|1000|0|0|1000") << "a supplement pays 2 x 13 kg only";
}

// Items of 0.1, 0.1 and 2.2 kg x 1, 3 and 3: 7 kg, billed 7, not 8.
TEST_P(Ship_Totals_Test, SevenKilogramsOfTenthsBillSeven) {
  // 0.1 x 1 + 0.1 x 3 + 2.2 x 3 is exactly 7, but tenths have no exact binary form, so a floating
  // sum can land just above 7 and round up to 8, a price of 66 instead of 64.
  item("W1", 0.1L);
  item("W2", 0.1L);
  item("W3", 2.2L);
  shipment("B7");
  document({"CR", "I7", "B7"});
  inv_line("CR", "I7", "W1", 1, 1);
  inv_line("CR", "I7", "W2", 3, 3);
  inv_line("CR", "I7", "W3", 3, 3);
  // This order matters: the first call puts the lines' weights on the invoice header, and the
  // totals then add up the headers.
  ASSERT_EQ(Update_Shipment_Inv_Weights(kSession, "B7"), 0);
  ASSERT_EQ(Update_Shipment_Totals(kSession, "B7"), 0);
  EXPECT_EQ(stored("B7"), "700|700|6400|0|0|0|0");
}

TEST_P(Ship_Totals_Test, OneReadAndOneWriteWhateverTheDocuments) {
  shipment("BIG");
  // Every fourth document is a return: 30 invoices and 10 returns, so 30 - 10 = 20 kg, a price of
  // 50 + 2 x 20 = 90 and an amount of 300 - 100 - 5 = 195.
  for (int i = 0; i < 40; ++i) document({i % 4 ? "CR" : "RD", "D" + std::to_string(i), "BIG", 10, 1, 1});
  deduction("DS_PAY_FOR_DISTR_TBL", "PAID_AMOUNT", "BIG", 5);
  ASSERT_EQ(Update_Shipment_Totals(kSession, "BIG"), 0);  // the tables' first use is behind us
  Db_Statement_Trace trace;
  ASSERT_EQ(Update_Shipment_Totals(kSession, "BIG"), 0);
  // Fatal on purpose, since the lines below index both statements. A read or write per document
  // would raise the count well above two.
  ASSERT_EQ(trace.statements().size(), 2u);
  EXPECT_EQ(Upper_Text(trace.statements()[0]).rfind("SELECT", 0), 0u) << trace.statements()[0];
  EXPECT_EQ(Upper_Text(trace.statements()[1]).rfind("UPDATE", 0), 0u) << trace.statements()[1];
  EXPECT_EQ(stored("BIG"), "2000|2000|9000|30000|10000|500|19500");
}

TEST_P(Ship_Totals_Test, TheAmountAfterDeductionsFromTheRowOrTheScreensRecord) {
  shipment("A1");
  run_setup("UPDATE " + physical("DS_SHIPMENT_TBL") +
            " SET INVOICES_TOTAL = 100, RETURN_TOTAL = 10 WHERE DS_SHIPMENT = 'A1'");
  deduction("DS_PAY_FOR_DISTR_TBL", "PAID_AMOUNT", "A1", 12.5L);
  deduction("DS_DISTR_BONUS_DEDUCT_TBL", "NET_VAL", "A1", 7.25L);
  Decimal deserved, calculated;
  ASSERT_EQ(Get_Shipment_Deductions(kSession, "A1", deserved, calculated), 0);
  EXPECT_EQ(Dec2Text(deserved), "12.5");
  EXPECT_EQ(Dec2Text(calculated), "7.25");
  EXPECT_EQ(Dec2Text(Get_Shipment_Deduct_Total(kSession, "NONE")), "0");

  // Without a record the totals come from the stored row: 100 - 10 - 19.75 = 70.25.
  ASSERT_EQ(Recalc_Shipment_Amount(kSession, "A1", nullptr), 0);
  EXPECT_EQ(cents(ship_col("A1", "SHIPMENT_AMOUNT")), 7025);
  EXPECT_EQ(cents(ship_col("A1", "DEDUCT_TOTAL")), 1975);

  // The record replaces the row's totals altogether. It has no RETURN_TOTAL, so returns count as 0
  // and the row's 10 is not used: 50 - 19.75 = 30.25. Both results also go back into the record.
  O_Flds screen;
  screen.Add_Num_Fld("INVOICES_TOTAL", 50);
  ASSERT_EQ(Update_Shipment_Amount(kSession, "A1", &screen), 0);
  EXPECT_EQ(cents(ship_col("A1", "SHIPMENT_AMOUNT")), 3025);
  EXPECT_EQ(std::llround(screen.get_num("SHIPMENT_AMOUNT") * 100), 3025);
  EXPECT_EQ(std::llround(screen.get_num("DEDUCT_TOTAL") * 100), 1975);
  EXPECT_EQ(Recalc_Shipment_Amount(kSession, "NONE", nullptr), kErr_No_Data) << "no row to read: nothing written";
}

}  // namespace
}  // namespace vdo
