// Returned shipments on both engines: the receiver's lists behind the
// return screen, the review and the picker (bound receivers, orders), the
// return document's move and its undo (refusals write nothing), the last
// return of a shipment, and the bakery totals of a list of shipments.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/status.h"
#include "distribution/shipments/ship_returns.h"
#include "ship_trans_fixture.h"

namespace vdo {
namespace {

using testing_ship::Engine;
using testing_ship::Ship_Trans_Test;

class Ship_Returns_Test : public Ship_Trans_Test {
 protected:
  // A shipment with the places that order the lists.
  void placed(const std::string& id, const std::string& status, const std::string& receiver,
              const std::string& br_receiver, const std::string& place, const std::string& zone,
              const std::string& void_flag = "0", const std::string& held = "0") {
    O_Flds rec;
    rec.Add_Text_Fld("DS_SHIPMENT", id);
    rec.Add_Text_Fld("SHIPMENT_STATUS", status);
    rec.Add_Text_Fld("RECEIVER", receiver);
    rec.Add_Text_Fld("BR_RECEIVER", br_receiver);
    rec.Add_Text_Fld("DS_SHIPMENT_PLACE", place);
    rec.Add_Text_Fld("DS_SHIPMENT_ZONE", zone);
    rec.Add_Text_Fld("VOID", void_flag);
    rec.Add_Text_Fld("HELD", held);
    insert("DS_SHIPMENT_TBL", rec);
  }
  void bakery_item(const std::string& id, const std::string& part) {
    O_Flds rec;
    rec.Add_Text_Fld("ITEM_ID", id);
    rec.Add_Text_Fld("PR_PART_NO", part);
    rec.Add_Text_Fld("ANAME", "a-" + id);
    rec.Add_Text_Fld("LNAME", "l-" + id);
    insert("ST_ITEM_TBL", rec);
  }
  static std::string joined(const TStringList& codes) {
    std::string out;
    for (const std::string& c : codes) out += (out.empty() ? "" : ",") + c;
    return out;
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Ship_Returns_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

// The receiver "R'1" holds a quote: a pasted condition would break.
TEST_P(Ship_Returns_Test, ListsTakeTheReceiversShipmentsInTheirOrder) {
  const std::string r = "R'1";
  //      id     status receiver br     place zone void held
  placed("S1", "3", r, "", "P3", "Z1");
  placed("S2", "3", r, "", "P1", "Z2", "1", "0");
  placed("S3", "3", r, "", "P2", "Z3", "0", "1");
  placed("S4", "3", "R2", "", "P0", "Z0");
  placed("S5", "6", r, "", "P1", "Z9");
  placed("S6", "6", r, "", "P2", "Z1");
  placed("S7", "6", "R2", r, "P0", "Z0");
  placed("S8", "704", "R2", r, "P5", "Z1");
  placed("S9", "704", "R3", r, "P4", "Z2");
  placed("SA", "704", r, "B2", "P1", "Z1");

  TStringList codes;
  ASSERT_EQ(Receiver_Delivered_Shipments(kSession, r, Delivered_List::for_return, codes), 0);
  std::sort(codes.begin(), codes.end());  // the return's fill keeps no order
  EXPECT_EQ(joined(codes), "S1,S2,S3");   // void and held come too
  ASSERT_EQ(Receiver_Delivered_Shipments(kSession, r, Delivered_List::for_review, codes), 0);
  EXPECT_EQ(joined(codes), "S2,S1");      // not held, by place
  ASSERT_EQ(Returned_Shipments(kSession, r, false, codes), 0);
  EXPECT_EQ(joined(codes), "S6,S5");      // "6" of the receiver, by zone
  ASSERT_EQ(Returned_Shipments(kSession, r, true, codes), 0);
  EXPECT_EQ(joined(codes), "S9,S8");      // "704" of the branch receiver, by place
  ASSERT_EQ(Returned_Shipments(kSession, "R", false, codes), 0);
  EXPECT_TRUE(codes.empty());
}

TEST_P(Ship_Returns_Test, ReturnMovesEveryRowOrNone) {
  ship("S1", "3");
  ship("S2", "3");
  ship("S3", "3", "0", "0", "R2");
  ship("S4", "4");
  Ship_Refusal refused;
  // Refusals, each leaving every shipment as it was.
  struct Case {
    const char* name;
    TStringList list;
    int status;
    const char* shipment;
  };
  const std::vector<Case> refusals = {
      {"another receiver", {"S1", "S3"}, kDS_Other_Ship_Receiver, "S3"},
      {"collected", {"S1", "S2", "S4"}, kDS_Shipment_Paid, "S4"},
      {"missing", {"S1", "S9"}, -1225, "S9"},
      {"twice", {"S1", "S2", "S1"}, -1130, ""},
  };
  const std::string before = snapshot({"S1", "S2", "S3", "S4"});
  for (const Case& c : refusals) {
    EXPECT_EQ(Update_Shipments_Return(kSession, "R1", c.list, kLogicTrue, &refused), c.status) << c.name;
    if (*c.shipment != 0) {
      EXPECT_EQ(refused.shipment, c.shipment) << c.name;
    }
    EXPECT_EQ(snapshot({"S1", "S2", "S3", "S4"}), before) << c.name;
  }
  // Blank rows are skipped; nothing listed writes nothing.
  EXPECT_EQ(Update_Shipments_Return(kSession, "R1", {"", "  "}, kLogicTrue), 0);
  EXPECT_EQ(snapshot({"S1", "S2", "S3", "S4"}), before);

  ASSERT_EQ(Update_Shipments_Return(kSession, "R1", {"S1", "", "S2"}, kLogicTrue), 0);
  EXPECT_EQ(status("S1"), "6");
  EXPECT_EQ(status("S2"), "6");
  // Undo after S2 went out again: refused whole.
  run_setup("UPDATE " + physical("DS_SHIPMENT_TBL") + " SET SHIPMENT_STATUS = '3' WHERE DS_SHIPMENT = 'S2'");
  EXPECT_EQ(Update_Shipments_Return(kSession, "R1", {"S1", "S2"}, kLogicFalse, &refused), kDS_Shipment_Delivered);
  EXPECT_EQ(refused.shipment, "S2");
  EXPECT_EQ(status("S1"), "6");
  run_setup("UPDATE " + physical("DS_SHIPMENT_TBL") + " SET SHIPMENT_STATUS = '6' WHERE DS_SHIPMENT = 'S2'");
  ASSERT_EQ(Update_Shipments_Return(kSession, "R1", {"S1", "S2"}, kLogicFalse), 0);
  EXPECT_EQ(status("S1"), "3");
  EXPECT_EQ(status("S2"), "3");
}

TEST_P(Ship_Returns_Test, LastReturnOfAShipment) {
  ship("S1", "3");
  ship("S2", "3");
  std::string doc;
  EXPECT_EQ(Find_Return_Of_Shipment(kSession, "S1", doc), -1225);
  Ship_Step_Doc first = doc_of(Ship_Step::return_delivery, {"S1", "S2"}, "R1");
  ASSERT_EQ(write_shipment_step(kSession, first), 0);
  ASSERT_EQ(Find_Return_Of_Shipment(kSession, "S1", doc), 0);
  EXPECT_EQ(doc, first.doc_no);
  // Handed out again and returned again: the newer document.
  run_setup("UPDATE " + physical("DS_SHIPMENT_TBL") + " SET SHIPMENT_STATUS = '3' WHERE DS_SHIPMENT = 'S1'");
  Ship_Step_Doc second = doc_of(Ship_Step::return_delivery, {"S1"}, "R1");
  ASSERT_EQ(write_shipment_step(kSession, second), 0);
  ASSERT_NE(second.doc_no, first.doc_no);
  ASSERT_EQ(Find_Return_Of_Shipment(kSession, "S1", doc), 0);
  EXPECT_EQ(doc, second.doc_no);
  ASSERT_EQ(Find_Return_Of_Shipment(kSession, "S2", doc), 0);
  EXPECT_EQ(doc, first.doc_no);
}

TEST_P(Ship_Returns_Test, BakeryTotalsSignedPerItem) {
  bakery_item("B1", "XRX");
  bakery_item("B2", "R");
  bakery_item("N1", "A");
  //         type   id    shipment
  document({"CA", "I1", "S1"});
  document({"RC", "I2", "S1"});
  document({"CA", "I3", "S'2"});
  Doc voided{"CA", "I4", "S1"};
  voided.void_flag = "1";
  document(voided);
  document({"CA", "I5", "S3"});
  //        type  doc   item  qty  st_qty
  inv_line("CA", "I1", "B1", 5, 4);
  inv_line("RC", "I2", "B1", 1, 1);
  inv_line("CA", "I3", "B2", 2, 2);
  inv_line("CA", "I3", "N1", 9, 9);
  inv_line("CA", "I4", "B1", 100, 100);
  inv_line("CA", "I5", "B1", 50, 50);
  stock_line("SL_RC_SLI_I", "V1", "S1", "B1", 1);
  stock_line("SL_IS_SLO_O", "V2", "S'2", "B2", 3);
  stock_line("SL_IS_SLO_O", "V3", "S3", "B2", 7);

  O_Data_Table table;
  ASSERT_EQ(Load_Bakery_Items(kSession, {"S1", "", "S'2"}, table), 0);
  ASSERT_EQ(table.Rows_Count(), 2);
  //                      item  aname   qty st_qty
  const struct {
    const char* item;
    const char* aname;
    int qty, st_qty;
  } expected[] = {{"B1", "a-B1", 3, 2}, {"B2", "a-B2", 5, 5}};
  for (int row = 0; row < 2; ++row) {
    EXPECT_EQ(table.Get_Cell_AsText("ITEM_ID", row), expected[row].item);
    EXPECT_EQ(table.Get_Cell_AsText("ITEM_ANAME", row), expected[row].aname);
    EXPECT_EQ(table.Get_Cell_AsNum("QTY", row), expected[row].qty) << expected[row].item;
    EXPECT_EQ(table.Get_Cell_AsNum("ST_QTY", row), expected[row].st_qty) << expected[row].item;
  }
  // No shipment: columns only, without a session to query.
  O_Data_Table empty;
  EXPECT_EQ(Load_Bakery_Items("no such session", {"", " "}, empty), 0);
  EXPECT_EQ(empty.Rows_Count(), 0);
  EXPECT_NE(empty.Column("QTY"), nullptr);
}

}  // namespace
}  // namespace vdo
