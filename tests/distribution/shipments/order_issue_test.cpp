// The stock issue of a sales order's reserve invoices on both engines:
// the vouchers, their lines, weights and links, nothing the second time,
// voided and other-type reserve invoices ignored, and a failing save that
// stops the run.
#include "distribution/shipments/order_issue.h"

#include <gtest/gtest.h>

#include "core/text.h"
#include "data/db/faults.h"
#include "data/transactions.h"
#include "ship_db_fixture.h"

namespace vdo {
namespace {

using testing_ship::Engine;
using testing_ship::Ship_Db_Test;

// Each test runs once per engine. The helpers write an order's rows, run the issue and read the
// vouchers back.
class Order_Issue_Test : public Ship_Db_Test {
 protected:
  void order(const std::string& id) {
    O_Flds rec;
    rec.Add_Text_Fld("DOC_ID", id);
    rec.Add_Text_Fld("SO_INV_TYPE", "CR");
    rec.Add_Text_Fld("STORE_ID", "S1");
    insert("SA_SALES_ORDER_HEADER_TBL", rec);
  }
  // UNIT carries the reserve invoice's number, so one order spreads over several invoices through
  // its rows.
  void reserved(const std::string& order, const std::string& invoice, const std::string& item, long double qty,
                const std::string& gift = "0") {
    O_Flds rec;
    rec.Add_Text_Fld("DOC_ID", order);
    rec.Add_Text_Fld("UNIT", invoice);
    rec.Add_Text_Fld("ITEM_ID", item);
    rec.Add_Text_Fld("GIFT_TYPE", gift);
    rec.Add_Num_Fld("QTY_REQ", qty);
    insert("SA_SALES_ORDER_TRANS_TBL", rec);
  }
  // The issue inside a session transaction of its own, as the invoice
  // screen runs it; the issue's status.
  int issue(const std::string& order, O_Data_Table& table) {
    // EXPECT rather than ASSERT, since ASSERT needs a function returning void.
    EXPECT_EQ(Start_Session_Trans(kSession), 0);
    const int rc = Issue_Sales_Order_Stock(kSession, "SH1", order, "CR", table);
    // The error number has to be set before the transaction ends, because it makes the end roll
    // back instead of commit.
    if (rc != 0) Set_Session_Error_No(kSession, rc);
    End_Session_Trans(kSession);
    return rc;
  }
  int vouchers() { return rows_of("ST_TRANS_HEADERS_TBL"); }
  std::string head(const std::string& invoice, const char* col) {
    return column("ST_TRANS_HEADERS_TBL", "ORG_VOU", invoice, col);
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Order_Issue_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Order_Issue_Test, OneVoucherPerLiveReserveInvoiceAndNothingTheSecondTime) {
  item("A", 0.5L, "0", 10);
  item("B", 0, "0", 2);  // no weight
  order("SO1");
  reserved("SO1", "RI1", "A", 2);
  // Same invoice and item as the row above, so only the gift type keeps the two apart; they must
  // become two voucher lines.
  reserved("SO1", "RI1", "A", 1, "8");  // another gift type of the same item
  reserved("SO1", "RI1", "B", 3);
  reserved("SO1", "RI2", "A", 4);
  // RV and RX have order rows like the others; only their documents below, one voided and one of
  // type CA, keep them out.
  reserved("SO1", "RV", "A", 9);  // voided reserve invoice
  reserved("SO1", "RX", "A", 9);  // reserve invoice of another type
  document({"CR", "RI1", ""});
  document({"CR", "RI2", ""});
  document({"CR", "RV", "", 0, 0, 0, "1"});
  document({"CA", "RX", ""});
  inv_line("CR", "RI1", "A", 2, 0);
  inv_line("CR", "RI1", "A", 1, 0, "8");

  O_Data_Table out;
  ASSERT_EQ(issue("SO1", out), 0);
  ASSERT_EQ(out.Rows_Count(), 2);
  EXPECT_EQ(out.Get_Cell_AsText("ORG_VOU", 0), "RI1");
  EXPECT_EQ(out.Get_Cell_AsText("DISTR_ID", 0), "D1");
  EXPECT_EQ(Num2Text(out.Get_Cell_AsNum("STOCK_WEIGHT", 0)), "1.5") << "2 x 0.5 + 1 x 0.5 + 3 x 0";
  EXPECT_EQ(out.Get_Cell_AsText("ORG_VOU", 1), "RI2");
  EXPECT_EQ(Num2Text(out.Get_Cell_AsNum("STOCK_WEIGHT", 1)), "2");
  EXPECT_FALSE(Trim_Text(out.Get_Cell_AsText("ST_DOC_ID", 0)).empty());
  EXPECT_EQ(vouchers(), 2);
  EXPECT_EQ(cents(head("RI1", "LABOR")), 150);
  // 2 x 10 + 1 x 10 + 3 x 2 = 36.00, compared in cents.
  EXPECT_EQ(cents(head("RI1", "TOTAL_COST")), 3600);
  for (const auto& [col, want] : std::vector<std::pair<const char*, const char*>>{
           {"TRANS_TYPE", "SL_IS_SLO_O"}, {"DS_SHIPMENT", "SH1"}, {"TRNSF_TYPE", "CR"}, {"NO_MODIFY", "0"},
           {"CUS_VEN_ID", "D1"}, {"STORE_ID", "S1"}})
    EXPECT_EQ(head("RI1", col), want) << col;
  const std::string vou = out.Get_Cell_AsText("ST_DOC_ID", 0);
  // A with gift type 0, A with gift type 8, and B.
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("ST_TRANS_DETAILS_TBL") + " WHERE VOU_ID = '" + vou + "'"), 3);
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("ST_TRANS_DETAILS_TBL") + " WHERE VOU_ID = '" + vou +
                     "' AND ITEM_ID = 'A' AND RATIO = 8 AND QTY = 1"),
            1)
      << "the gift type travels in RATIO";
  EXPECT_EQ(value_of("SELECT DLV_QTY FROM " + physical("SA_INVOICES_ITEMS_TBL") +
                     " WHERE DOC_ID = 'RI1' AND GIFT_TYPE = '8'"),
            "1")
      << "the reserve invoice's delivered quantities follow";
  // The answer depends on the invoice type as well as the number: RI1 is issued under CR, not
  // under CA.
  EXPECT_TRUE(Is_Item_Issued_For_Inv(kSession, "CR", "RI1", "A"));
  EXPECT_FALSE(Is_Item_Issued_For_Inv(kSession, "CA", "RI1", "A"));
  EXPECT_FALSE(Is_Item_Issued_For_Inv(kSession, "CR", "RV", "A"));

  // The table still holds the first run's two rows, so a count of 0 also shows that the call
  // clears it.
  ASSERT_EQ(issue("SO1", out), 0);
  EXPECT_EQ(out.Rows_Count(), 0);
  EXPECT_EQ(vouchers(), 2) << "every item is issued already";
  ASSERT_EQ(issue("NO_ORDER", out), 0);
  EXPECT_EQ(out.Rows_Count(), 0);
}

// Three invoices give one voucher before the failure, one that fails and one that must never be
// tried.
TEST_P(Order_Issue_Test, AFailingSaveStopsTheRunAndIsReturned) {
  item("A", 1, "0", 1);
  order("SO2");
  for (const char* inv : {"RF1", "RF2", "RF3"}) {
    reserved("SO2", inv, "A", 1);
    document({"CR", inv, ""});
  }
  // A dry run, rolled back, shows which statement writes the second
  // voucher's header.
  std::size_t second_header = 0;
  {
    Db_Statement_Trace trace;
    O_Data_Table dry;
    ASSERT_EQ(Start_Session_Trans(kSession), 0);
    ASSERT_EQ(Issue_Sales_Order_Stock(kSession, "SH2", "SO2", "CR", dry), 0);
    // The dry run must leave nothing behind: with its vouchers kept, the real run would find every
    // item issued and never reach the second header.
    Set_Session_Error_No(kSession, kErr_Rollback);
    End_Session_Trans(kSession);
    int headers = 0;
    for (std::size_t i = 0; i < trace.statements().size() && !second_header; ++i) {
      const std::string text = Upper_Text(trace.statements()[i]);
      // The space after the table name rules out longer names that begin alike. The counter stands
      // last in the condition, so it moves only for inserts into the header table.
      if (text.rfind("INSERT", 0) == 0 && text.find(Upper_Text(physical("ST_TRANS_HEADERS_TBL")) + " ") != std::string::npos && ++headers == 2)
        second_header = i + 1;
    }
  }
  // The position counts from 1, so 0 means that no second header insert was found and there is
  // nothing to make fail.
  ASSERT_GT(second_header, 0u);
  ASSERT_EQ(vouchers(), 0);

  O_Data_Table out;
  int rc = 0;
  ASSERT_EQ(Start_Session_Trans(kSession), 0);
  {
    // The real run repeats the dry run's statements, so the same position hits RF2's header. The
    // inner scope ends the plan before the checks below run their own queries.
    Db_Fault_Plan plan(Db_Fault_Point::prepare, static_cast<int>(second_header));
    rc = Issue_Sales_Order_Stock(kSession, "SH2", "SO2", "CR", out);
    EXPECT_TRUE(plan.hit());
  }
  EXPECT_NE(rc, 0);
  ASSERT_EQ(out.Rows_Count(), 1) << "the voucher before stays listed; none after";
  EXPECT_EQ(out.Get_Cell_AsText("ORG_VOU", 0), "RF1");
  // Read before the transaction ends, while RF1's voucher is not yet rolled back, so 0 here means
  // the run stopped and not that the rollback removed the row.
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("ST_TRANS_HEADERS_TBL") + " WHERE ORG_VOU = 'RF3'"), 0)
      << "no reserve invoice after the failure";
  // Unlike issue(), no error number is set here: the failed save alone must make the end roll
  // back, RF1's voucher included.
  End_Session_Trans(kSession);
  EXPECT_EQ(vouchers(), 0) << "the caller's transaction rolls back";
}

}  // namespace
}  // namespace vdo
