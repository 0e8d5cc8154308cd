// Documents moved between shipments on both engines, each move read back
// with raw SQL: taken only from the shipment the caller saw and only while
// that one is not counted (returns: not delivered), else -1176 with nothing
// written and the session's transaction failed; a hostile number bound as
// it is; the expense invoice number stored only on a shipment not counted;
// the void and restore steps writing their date and the fee return.
#include <gtest/gtest.h>

#include <string>

#include "core/session_info.h"
#include "core/status.h"
#include "data/transactions.h"
#include "distribution/shipments/ship_doc_links.h"
#include "ship_trans_fixture.h"

namespace vdo {
namespace {

using testing_ship::Engine;

class Ship_Doc_Links_Test : public testing_ship::Ship_Trans_Test {
 protected:
  using Rows = std::vector<std::string>;
  // The operation in a session transaction of its own: its status, which
  // the transaction's end must agree with.
  template <class Op>
  int in_trans(Op op) {
    EXPECT_EQ(Start_Session_Trans(kSession), 0);
    const int rc = op();
    const int ended = End_Session_Trans(kSession);
    EXPECT_EQ(ended == 0, rc == 0) << rc << " / " << ended;
    Set_Session_Error_No(kSession, 0);
    return rc;
  }
  void voucher(const std::string& id, const std::string& ship) {
    O_Flds rec;
    rec.Add_Text_Fld("TRANS_TYPE", "SL_IS_SLO_O");
    rec.Add_Text_Fld("VOU_ID", id);
    rec.Add_Text_Fld("DS_SHIPMENT", ship);
    insert("ST_TRANS_HEADERS_TBL", rec);
  }
  // The test's own read; quotes in the number doubled.
  std::string shipment_of(Ship_Doc_Kind kind, const std::string& id) {
    std::string quoted;
    for (char ch : id) quoted += ch == '\'' ? std::string("''") : std::string(1, ch);
    const Rows found =
        kind == Ship_Doc_Kind::voucher
            ? rows("SELECT DS_SHIPMENT FROM " + physical("ST_TRANS_HEADERS_TBL") + " WHERE VOU_ID = '" + quoted + "'")
            : rows("SELECT DS_SHIPMENT FROM " + physical("AR_INV_TBL") + " WHERE DOC_ID = '" + quoted + "'");
    return found.empty() ? "<none>" : found.front();
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Ship_Doc_Links_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Ship_Doc_Links_Test, ADocumentMovesOnlyFromTheShipmentSeenWhileItIsOpen) {
  shipment("TA", "P1", "C1", "T1", "2024-03-15", "1");
  struct Case {
    const char* name;
    Ship_Doc_Kind kind;
    const char* doc;
    const char* stored_in;      // the shipment the document names ("" none)
    const char* stored_status;  // that shipment's status
    const char* seen;           // the shipment the caller listed it under
    bool attach;                // attach to TA, else detach
    int rc;
  };
  const Case cases[] = {
      {"invoice of an open shipment", Ship_Doc_Kind::invoice, "I1", "S1", "1", "S1", true, 0},
      {"invoice of a counted shipment", Ship_Doc_Kind::invoice, "I2", "S2", "2", "S2", true, kErr_Rec_Changed},
      {"invoice of no shipment", Ship_Doc_Kind::invoice, "I3", "", "", "", true, 0},
      {"invoice moved elsewhere meanwhile", Ship_Doc_Kind::invoice, "I4", "S4", "0", "S1", true, kErr_Rec_Changed},
      {"invoice listed without a shipment, now in one", Ship_Doc_Kind::invoice, "I5", "S5", "0", "", true,
       kErr_Rec_Changed},
      {"hostile number", Ship_Doc_Kind::invoice, "I6'; --%", "", "", "", true, 0},
      {"return of a counted shipment", Ship_Doc_Kind::ret, "R1", "S6", "2", "S6", true, 0},
      {"return of a delivered shipment", Ship_Doc_Kind::ret, "R2", "S7", "3", "S7", true, kErr_Rec_Changed},
      {"voucher of an open shipment", Ship_Doc_Kind::voucher, "V1", "S8", "0", "S8", true, 0},
      {"voucher of a counted shipment", Ship_Doc_Kind::voucher, "V2", "S9", "2", "S9", true, kErr_Rec_Changed},
      {"detach from an open shipment", Ship_Doc_Kind::invoice, "I7", "SA", "1", "SA", false, 0},
      {"detach from a counted shipment", Ship_Doc_Kind::voucher, "V3", "SB", "2", "SB", false, kErr_Rec_Changed},
      {"a document that does not exist", Ship_Doc_Kind::invoice, "I9", nullptr, "", "", true, kErr_Rec_Changed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.stored_in != nullptr) {
      if (*c.stored_in != '\0') shipment(c.stored_in, "P1", "C1", "T1", "2024-03-15", c.stored_status);
      if (c.kind == Ship_Doc_Kind::voucher)
        voucher(c.doc, c.stored_in);
      else
        document({c.kind == Ship_Doc_Kind::ret ? "RD" : "CR", c.doc, c.stored_in});
    }
    const std::string before = c.stored_in != nullptr ? shipment_of(c.kind, c.doc) : "<none>";
    const Ship_Doc_Move doc{c.doc, c.seen, "1.5"};
    const int rc = in_trans([&] {
      return c.attach ? Attach_Ship_Doc(kSession, c.kind, {"TA", "C9", "P9", "D9"}, doc)
                      : Detach_Ship_Doc(kSession, c.kind, doc);
    });
    EXPECT_EQ(rc, c.rc);
    EXPECT_EQ(shipment_of(c.kind, c.doc), rc != 0 ? before : c.attach ? "TA" : "");
  }
  // What an attached invoice takes from the shipment.
  EXPECT_EQ(rows("SELECT DS_SHIPMENT_COMP, DS_SHIPMENT_PLACE, DISTR_REQUESTER, GUID_WEIGHT FROM " +
                 physical("AR_INV_TBL") + " WHERE DOC_ID = 'I1'"),
            Rows{"C9|P9|D9|1.5"});
}

TEST_P(Ship_Doc_Links_Test, TheFeeInvoiceNumberAndTheVoidStepsAreWrittenOnTheShipment) {
  shipment("TO", "P1", "C1", "T1", "2024-03-15", "1");
  shipment("TC", "P1", "C1", "T1", "2024-03-15", "2");
  EXPECT_EQ(in_trans([&] { return Set_Shipment_Expense_Inv_Id(kSession, "TO", "E1"); }), 0);
  EXPECT_EQ(in_trans([&] { return Set_Shipment_Expense_Inv_Id(kSession, "TC", "E2"); }), kErr_Rec_Changed);
  EXPECT_EQ(ship_col("TO", "SHIP_AMOUNT_INV_ID") + "|" + ship_col("TC", "SHIP_AMOUNT_INV_ID"), "E1|<null>");

  EXPECT_EQ(in_trans([&] { return Void_Shipment(kSession, "TO", "2024-04-02", "R1"); }), 0);
  EXPECT_EQ(ship_col("TO", "VOID") + "|" + ship_col("TO", "SHIPMENT_STATUS") + "|" + ship_col("TO", "VOID_DATE") +
                "|" + ship_col("TO", "SHIP_AMOUNT_RET_INV_ID"),
            "1|9|2024-04-02|R1");
  EXPECT_EQ(in_trans([&] { return Void_Shipment(kSession, "TO", "2024-04-03", "R2"); }), 20045);
  EXPECT_EQ(ship_col("TO", "SHIP_AMOUNT_RET_INV_ID"), "R1");
  EXPECT_EQ(in_trans([&] { return Restore_Shipment(kSession, "TO", "2024-04-05"); }), 0);
  EXPECT_EQ(ship_col("TO", "VOID") + "|" + ship_col("TO", "SHIPMENT_STATUS") + "|" + ship_col("TO", "VOID_DATE") +
                "|" + ship_col("TO", "SHIP_AMOUNT_RET_INV_ID"),
            "0|9|2024-04-05|");
  EXPECT_EQ(in_trans([&] { return Restore_Shipment(kSession, "TO", "2024-04-06"); }), kErr_Invalid_Data);
}

}  // namespace
}  // namespace vdo
