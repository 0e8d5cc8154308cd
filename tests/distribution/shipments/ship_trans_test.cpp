// The packing-station writer `Add_Shipment_Trans` on both engines: the
// document it leaves with and without fields, its date under a Hijri
// session, one document per call, and nothing inside a caller's
// transaction that rolls back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/globals.h"
#include "data/transactions.h"
#include "distribution/shipments/ship_trans.h"
#include "ship_trans_fixture.h"

namespace vdo {
namespace {

using testing_ship::Engine;
using testing_ship::Ship_Trans_Test;

class Ship_Trans_Doc_Test : public Ship_Trans_Test {
 protected:
  void SetUp() override {
    Ship_Trans_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    previous_clock_ = Set_Clock_Source([] { return T_Clock_Time{2024, 3, 15, 9, 30, 0, 0}; });
    previous_date_type_ = Main_Data().Date_Type;
    pinned_ = true;
  }
  void TearDown() override {
    if (pinned_) {
      Set_Clock_Source(previous_clock_);
      Main_Data().Date_Type = previous_date_type_;
    }
    Ship_Trans_Test::TearDown();
  }
  // The detail rows of the type: every column the writer may fill.
  std::vector<std::string> detail_rows(const std::string& type) {
    return rows("SELECT D.TRANS_TYPE, D.DS_SHIPMENT_TRANS = H.DS_SHIPMENT_TRANS, D.COUNTER, D.DS_SHIPMENT, "
                "D.TRANS_DATE, D.ANAME, D.LNAME, D.NO_OF_PACKING, D.GUID_WEIGHT FROM " +
                physical("DS_SHIPMENT_TRANS_DETAIL_TBL") + " D JOIN " + physical("DS_SHIPMENT_TRANS_TBL") +
                " H ON H.TRANS_TYPE = D.TRANS_TYPE AND H.DS_SHIPMENT_TRANS = D.DS_SHIPMENT_TRANS WHERE D.TRANS_TYPE = '" +
                type + "' ORDER BY D.DS_SHIPMENT_TRANS");
  }

  T_Clock_Source previous_clock_;
  T_Date_Type previous_date_type_ = GREGORIAN;
  bool pinned_ = false;
};

INSTANTIATE_TEST_SUITE_P(Engines, Ship_Trans_Doc_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Ship_Trans_Doc_Test, WithoutFieldsTheRowHoldsTheShipmentTheKeysAndTheDateOnly) {
  Main_Data().Date_Type = HEJRY;  // the screens show Hijri dates; the document keeps the Gregorian day
  ASSERT_EQ(Add_Shipment_Trans(kSession, "DS_SHIP_ITEM_REV", "S'1"), 0);
  const std::vector<std::string> got = detail_rows("DS_SHIP_ITEM_REV");
  ASSERT_EQ(got.size(), 1u);
  // TRANS_DATE's text differs by engine past the day ("2024-03-15" or with a time).
  EXPECT_EQ(got[0].substr(0, got[0].find("|2024-03-15")), "DS_SHIP_ITEM_REV|1|0001|S'1") << got[0];
  EXPECT_NE(got[0].find("|2024-03-15"), std::string::npos) << got[0];
  const std::string rest = got[0].substr(got[0].find('|', got[0].find("|2024-03-15") + 1));
  EXPECT_EQ(rest, "|||0|0");  // no remarks; the numbers at their 0
  EXPECT_EQ(value_of("SELECT TRANS_DATE FROM " + physical("DS_SHIPMENT_TRANS_TBL")).substr(0, 10), "2024-03-15");
  EXPECT_EQ(value_of("SELECT MODULE_ID FROM " + physical("DS_SHIPMENT_TRANS_TBL")), "SA");
  EXPECT_EQ(log_rows(), 1);
}

TEST_P(Ship_Trans_Doc_Test, FieldsFillTheDetailPropertiesByIdAndOthersAreIgnored) {
  O_Flds fields;
  fields.Add_Text_Fld("ANAME", "not a property id");
  fields.Add_Text_Fld(" trans_aname ", "weighed-a");
  fields.Add_Text_Fld("TRANS_LNAME", "weighed");
  fields.Add_Num_Fld("NO_OF_PACKING", 3);
  fields.Add_Text_Fld("GUID_WEIGHT", "12.5");
  fields.Add_Text_Fld("NO_SUCH", "x");
  ASSERT_EQ(Add_Shipment_Trans(kSession, "DS_SHIP_WEIGHT", "W1", &fields), 0);
  ASSERT_EQ(Add_Shipment_Trans(kSession, "DS_SHIP_WEIGHT", "W1", &fields), 0);
  const std::vector<std::string> got =
      rows("SELECT DS_SHIPMENT_TRANS, COUNTER, ANAME, LNAME, NO_OF_PACKING * 10, GUID_WEIGHT * 10 FROM " +
           physical("DS_SHIPMENT_TRANS_DETAIL_TBL") + " WHERE TRANS_TYPE = 'DS_SHIP_WEIGHT' ORDER BY DS_SHIPMENT_TRANS");
  // Two weighings: two documents of one row each, numbered apart.
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(headers("DS_SHIP_WEIGHT"), 2);
  for (const std::string& row : got) {
    const std::string tail = row.substr(row.find('|') + 1);
    EXPECT_TRUE(tail.rfind("0001|weighed-a|weighed|30", 0) == 0) << tail;
    EXPECT_NE(tail.find("|125"), std::string::npos) << tail;
  }
  EXPECT_NE(got[0].substr(0, got[0].find('|')), got[1].substr(0, got[1].find('|')));
  // The header's remarks stay empty: the fields are the row's.
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("DS_SHIPMENT_TRANS_TBL") +
                     " WHERE ANAME = 'not a property id'"),
            0);
}

TEST_P(Ship_Trans_Doc_Test, InsideACallersTransactionThatRollsBackNothingStays) {
  ASSERT_EQ(Start_Session_Trans(kSession), 0);
  ASSERT_EQ(Add_Shipment_Trans(kSession, "DS_SHIP_VOID", "V1"), 0);
  Set_Session_Error_No(kSession, kErr_Rollback);  // a later step of the caller failed
  End_Session_Trans(kSession);
  Set_Session_Error_No(kSession, 0);
  EXPECT_EQ(headers(), 0);
  EXPECT_EQ(details(), 0);
  EXPECT_EQ(log_rows(), 0);
  // And a document of a type without dictionary fails without writing.
  EXPECT_EQ(Add_Shipment_Trans(kSession, "NO_SUCH_TYPE", "V1"), kErr_No_Data);
  Set_Session_Error_No(kSession, 0);
  EXPECT_EQ(headers(), 0);
}

}  // namespace
}  // namespace vdo
