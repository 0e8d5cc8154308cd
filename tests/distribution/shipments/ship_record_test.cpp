// The shipment record's small operations on both engines: the print mark
// inside and outside a caller's transaction, numbering with the branch and
// user prefixes, the invoice-date check, the shipment of a credit invoice,
// the payment date, record updates and the "not counted" test.
#include "distribution/shipments/ship_record.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/codec.h"
#include "core/date_text.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "data/transactions.h"
#include "distribution/core/ds_globals.h"
#include "kit/message_recorder.h"
#include "ship_db_fixture.h"

namespace vdo {
namespace {

using testing_ship::Engine;
using testing_ship::Ship_Db_Test;

class Ship_Record_Test : public Ship_Db_Test {
 protected:
  // Counts one shipment's print rows in the session's company; its number stands in both DICT_VAL
  // and FLD_VAL. The number goes into the SQL text as it is, so call this with plain ones such as
  // S1.
  int prints(const std::string& shipment) {
    return count_of("SELECT COUNT(*) FROM " + physical("S_VALUES_TBL") + " WHERE COMP_NO = '" + session_.comp +
                    "' AND DICT_ID = 'DS_SHIPMENT_PRINT' AND DICT_VAL = '" + shipment + "' AND FLD_VAL = '" +
                    shipment + "'");
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Ship_Record_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Ship_Record_Test, APrintInsideTheCallersTransactionFollowsItsEnd) {
  shipment("S1");
  shipment("S2");
  // Batch printing: the caller's rollback takes the mark and its row back.
  ASSERT_EQ(Start_Session_Trans(kSession), 0);
  ASSERT_EQ(Set_Shipment_Printed(kSession, "S1"), 0);
  EXPECT_EQ(trans_.depth, 1) << "the caller's level stays open";
  // The error number set here is what makes the following End_Session_Trans roll back; without it
  // the end would commit the mark and the two checks below would fail.
  Set_Session_Error_No(kSession, kErr_Rollback);
  End_Session_Trans(kSession);
  EXPECT_EQ(ship_col("S1", "DETAILED"), "<null>");
  EXPECT_EQ(prints("S1"), 0);

  // Alone it commits; each print adds a row.
  ASSERT_EQ(Mark_Shipment_Printed(kSession, "S2"), 0);
  // With no transaction open both calls end their own, so the depth is back at 0 and S2 has two
  // rows.
  ASSERT_EQ(Set_Shipment_Printed(kSession, "S2"), 0);
  EXPECT_EQ(trans_.depth, 0);
  EXPECT_EQ(ship_col("S2", "DETAILED"), "P");
  EXPECT_EQ(prints("S2"), 2);
}

TEST_P(Ship_Record_Test, NewNumbersTakeTheBranchAndTheUser) {
  session_.user = "U7";
  auto dict = std::make_shared<O_Dict>();
  // Built by hand and registered with the session before numbering, which looks it up by name: one
  // level of 12 characters, padded with zeros.
  dict->SetId("DS_SHIPMENT");
  dict->Format().SetLength(12);
  dict->Format().Levels().Put(1, 12);
  dict->Format().SetPad_Zero(kLogicTrue);
  dict->AFld_Name_List().push_back("DS_SHIPMENT");
  dict->Auto_Type = atContinous;
  dict->session_id = kSession;
  dict->SetMaster_Table_Info(Find_Table_Info_By_Name("DS_SHIPMENT_TBL"));
  ASSERT_NE(Add_Session_Dict(kSession, dict), nullptr);
  // The prefix is global state, so it is set just around each numbering call and cleared before
  // the checks, leaving nothing for other tests.
  DS_Globals().Branch_Prefix = "B1";
  const std::string first = New_Shipment_Number(kSession, "DS_SHIPMENT");
  DS_Globals().Branch_Prefix.clear();
  EXPECT_EQ(first.rfind("B100U7", 0), 0u) << first;
  EXPECT_EQ(first.size(), 12u) << first;
  // Stored so that the next number has to pass it. Both share a prefix and zero padding, so
  // comparing them as text orders them as numbers.
  shipment(first);
  DS_Globals().Branch_Prefix = "B1";
  const std::string second = Get_SA_Dict_Next_Number(kSession, "DS_SHIPMENT");
  DS_Globals().Branch_Prefix.clear();
  EXPECT_GT(second, first);
  EXPECT_EQ(second.rfind("B100U7", 0), 0u) << second;
  EXPECT_EQ(New_Shipment_Number(kSession, "NO_SUCH_DICT"), "");
  EXPECT_EQ(Next_Branch_Number(kSession, nullptr), "");
}

TEST_P(Ship_Record_Test, CreditInvoiceShipmentPayDateRecordAndStatus) {
  // Quotes, a percent sign, dashes and a code page 1256 letter in one number: the calls below must
  // treat it as plain data.
  const std::string s = "S'\"%--" + Utf8_To_Cp1256("ب");
  shipment(s, "P1", "C1", "T1", "2024-03-15", "1");
  shipment("S3", "P1", "C1", "T1", "2024-03-15", "3");
  document({"CR", "I1", s});
  document({"CR", "I2", s, 0, 0, 0, "1"});  // voided
  document({"RD", "R1", s});
  O_Flds found;
  found.Add_Text_Fld("STALE", "x");
  ASSERT_EQ(Get_Credit_Inv_Shipment(kSession, "I1", &found), 0);
  EXPECT_EQ(found.get_text("DS_SHIPMENT"), s);
  EXPECT_EQ(found.get_text("SHIPMENT_STATUS"), "1");
  EXPECT_EQ(found.Fld_By_Name("STALE"), nullptr) << "the list is emptied first";
  // A voided invoice, a document of another type and an unknown number get the same answer, and
  // the list comes back empty instead of keeping the shipment found before.
  for (const char* other : {"I2", "R1", "I9"}) {
    EXPECT_EQ(Get_Credit_Inv_Shipment(kSession, other, &found), kErr_Code_Not_In_Master) << other;
    EXPECT_EQ(found.count(), 0) << other;
  }

  // The latest collection receipt's date.
  EXPECT_EQ(Get_Shipment_Pay_Date(kSession, s), "0000-00-00");
  for (const auto& [doc, date] : {std::pair<const char*, const char*>{"P1", "2024-04-02"}, {"P2", "2024-05-09"}}) {
    // The date sits on the PR document and the payment row ties that document to the shipment, so
    // the case needs both.
    document({"PR", doc, "", 0, 0, 0, "0", date});
    O_Flds row;
    row.Add_Text_Fld("FLAG_TYPE", "PR");
    row.Add_Text_Fld("DOC_ID", doc);
    row.Add_Text_Fld("DS_SHIPMENT", s);
    insert("DS_SHIPMENT_PAYMENT_TBL", row);
  }
  EXPECT_EQ(Get_Shipment_Pay_Date(kSession, s), "2024-05-09");

  // Record updates: a null number writes nothing.
  O_Flds set;
  set.Add_Text_Fld("REF_NO", "R-1");
  ASSERT_EQ(Update_Shipment_Fields(kSession, s, set), 0);
  // Finds the row by status "1", which only this shipment has (S3 has "3"), so its awkward number
  // stays out of the check.
  EXPECT_EQ(column("DS_SHIPMENT_TBL", "SHIPMENT_STATUS", "1", "REF_NO"), "R-1");
  for (const char* none : {"0", "-", ""}) {
    O_Flds other;
    other.Add_Text_Fld("REF_NO", "X");
    EXPECT_EQ(Update_Shipment_Rec(kSession, none, other), 0) << none;
  }
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("DS_SHIPMENT_TBL") + " WHERE REF_NO = 'X'"), 0);

  // Below "2" is not counted; an unknown shipment counts as not counted.
  EXPECT_TRUE(Is_Shipment_Not_Counted(kSession, s));
  EXPECT_FALSE(Shipment_Not_Counted(kSession, "S3"));
  EXPECT_TRUE(Is_Shipment_Not_Counted(kSession, "NONE"));
}

TEST(Ship_Record, AnInvoiceMoreThanAWeekOlderIsRefusedWithItsMessage) {
  Message_Recorder messages;
  // invoice date, shipment date -> accepted
  const struct {
    const char* inv;
    const char* ship;
    T_Logic ok;
  } cases[] = {{"2024-01-01", "2024-01-08", kLogicTrue},
               {"2024-01-01", "2024-01-09", kLogicFalse},
               {"2024-02-25", "2024-03-04", kLogicFalse},
               {"2024-03-01", "2024-01-01", kLogicTrue}};
  // The limit is seven days inclusive: January 1 to 8 passes, January 1 to 9 is refused. February
  // 25 to March 4 is eight days because 2024 is a leap year; a 28-day February would make it seven
  // and wrongly accept it. An invoice newer than the shipment passes however far apart they are.
  for (const auto& c : cases) {
    messages.clear();
    EXPECT_EQ(Confirm_Inv_Date_Vs_Shipment(c.inv, c.ship), c.ok) << c.inv << " " << c.ship;
    // An ASSERT, since the next check reads boxes[0] and needs it to exist. An accepted date must
    // show no message at all.
    ASSERT_EQ(messages.boxes.size(), c.ok == kLogicTrue ? 0u : 1u) << c.inv;
    if (c.ok == kLogicFalse)
      EXPECT_NE(messages.boxes[0].text.find(Utf8_To_Cp1256("تاريخ الفاتورة أقدم من البوليصة بأكثر من أسبوع")),
                std::string::npos);
  }
}

}  // namespace
}  // namespace vdo
