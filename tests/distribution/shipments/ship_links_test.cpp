// Linking documents to a shipment on both engines: credit invoices only,
// and the deduction links stopping at the first failure.
#include "distribution/shipments/ship_links.h"

#include <gtest/gtest.h>

#include "data/db/faults.h"
#include "ship_db_fixture.h"

namespace vdo {
namespace {

using testing_ship::Engine;
using testing_ship::Ship_Db_Test;

// Checks which documents receive a shipment's number and what the linking calls return. Choices
// and documents are seeded first, the link call writes DS_SHIPMENT on the documents, and that
// column is read back for those that should and should not change. For deductions, 0 means linked,
// -1 that nothing was chosen, and any other value a failure on the way.
class Ship_Links_Test : public Ship_Db_Test {
 protected:
  void chosen(const std::string& shipment, const std::string& counter, const std::string& deduction) {
    O_Flds rec;
    rec.Add_Text_Fld("DS_SHIPMENT", shipment);
    rec.Add_Text_Fld("COUNTER", counter);
    rec.Add_Text_Fld("DS_DISTR_DEDUCTION", deduction);
    insert("DS_SHIPMENT_DEDUCT_TBL", rec);
    // When the number names no deduction the choice stands alone, without a document to link.
    if (!Not_Null_Value(deduction)) return;
    O_Flds doc;
    doc.Add_Text_Fld("DS_DISTR_DEDUCTION", deduction);
    // DS_SHIPMENT is left out of the document, so linked gives "<null>" until a link is written.
    doc.Add_Num_Fld("NET_VAL", 1);
    insert("DS_DISTR_BONUS_DEDUCT_TBL", doc);
  }
  std::string linked(const std::string& deduction) {
    return column("DS_DISTR_BONUS_DEDUCT_TBL", "DS_DISTR_DEDUCTION", deduction, "DS_SHIPMENT");
  }
  std::string inv_shipment(const std::string& type, const std::string& doc) {
    // The type is part of the condition because the first test stores I1 under three types. The
    // number is not escaped, so I'2 is asked for as I''2.
    return value_of("SELECT DS_SHIPMENT FROM " + physical("AR_INV_TBL") + " WHERE FLAG_TYPE = '" + type +
                    "' AND DOC_ID = '" + doc + "'");
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Ship_Links_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Ship_Links_Test, OnlyCreditInvoicesAreLinked) {
  for (const char* type : {"CR", "RD", "CA"}) document({type, "I1", ""});
  document({"CR", "I'2", ""});
  document({"CR", "I3", ""});
  ASSERT_EQ(Link_Credit_Invoices_To_Shipment(kSession, {"I1", "I'2"}, "S'1"), 0);
  EXPECT_EQ(inv_shipment("CR", "I1"), "S'1");
  EXPECT_EQ(inv_shipment("CR", "I''2"), "S'1");
  EXPECT_EQ(inv_shipment("RD", "I1"), "");
  EXPECT_EQ(inv_shipment("CA", "I1"), "");
  EXPECT_EQ(inv_shipment("CR", "I3"), "");
  // An empty list is a success that changes nothing, not an error.
  EXPECT_EQ(Link_Credit_Invoices_To_Shipment(kSession, {}, "S'1"), 0);
  ASSERT_EQ(Link_Credit_Invoices_To_Shipment(kSession, {"I1"}, ""), 0);
  EXPECT_EQ(inv_shipment("CR", "I1"), "") << "an empty shipment detaches";
}

TEST_P(Ship_Links_Test, DeductionLinksStopAtTheFirstFailure) {
  chosen("S1", "1", "D1");
  chosen("S1", "2", "0");  // names no deduction
  chosen("S1", "3", "D2");
  EXPECT_EQ(Link_Shipment_Bonus_Deductions(kSession, "S1"), 0);
  EXPECT_EQ(linked("D1"), "S1");
  EXPECT_EQ(linked("D2"), "S1");
  EXPECT_EQ(Link_Shipment_Distr_Payments(kSession, "S1"), -1) << "no payment chosen: nothing linked";
  EXPECT_EQ(Link_Shipment_Bonus_Deductions(kSession, "NONE"), -1);

  // The read, then D3's link, then D4's, which fails: D5 is not linked.
  for (const char* d : {"D3", "D4", "D5"}) chosen("S2", std::string("0") + d[1], d);
  int rc = 0;
  {
    // The third prepare is D4's link. The plan ends with this block, so the reads below run
    // undisturbed.
    Db_Fault_Plan plan(Db_Fault_Point::prepare, 3);
    rc = Link_Shipment_Deduct_Docs(kSession, "S2", kLogicTrue);
    EXPECT_TRUE(plan.hit());
  }
  EXPECT_NE(rc, 0);
  // A real failure must not look like -1, which tells the caller that nothing was chosen.
  EXPECT_NE(rc, -1);
  EXPECT_EQ(linked("D3"), "S2");
  EXPECT_EQ(linked("D4"), "<null>");
  EXPECT_EQ(linked("D5"), "<null>") << "a failure between good links is not overwritten";
}

}  // namespace
}  // namespace vdo
