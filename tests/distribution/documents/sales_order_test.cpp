// The sales order's reservation rules on both engines: what an item has
// available for an order (other distributors' reservations in the same
// store count, the order's own and other stores' do not, a negative
// balance is 0), the reservation voucher written, rewritten and deleted
// (sign 0, the distributor in V_DISTR_ID, no voucher without lines, store
// balances untouched), the re-check refusing an order the store cannot
// hold and leaving nothing, "Del. Reserve." in one transaction, the invoice
// made from an order closing it and its delete reopening it, the open
// orders of a range and their removal, and when the handling-fees question
// is asked. Read back with the test's own SQL.
#include "distribution/documents/sales_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/status.h"
#include "distribution/core/stock_qty.h"
#include "distribution/invoices/inv_save.h"
#include "sales_order_fixture.h"

namespace vdo {
namespace {

using testing_orders::Engine;
const auto& order_dec = testing_orders::dec;
using testing_orders::Sales_Order_Db_Test;

class Sales_Order_Test : public Sales_Order_Db_Test {};

INSTANTIATE_TEST_SUITE_P(Engines, Sales_Order_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

// Store S1 holds 10 of A; D2's order reserves 4 of A in S1 and 5 of A in S2.
TEST_P(Sales_Order_Test, AvailableQuantityLeavesOutOnlyOtherDistributorsInTheStore) {
  add_item("A", "0");
  add_item("N", "1");
  add_item("K", "2");
  receive("S1", "A", "10");
  receive("S2", "A", "5");
  receive("S1", "M", "2");
  run_setup("INSERT INTO " + physical("ST_TRANS_DETAILS_TBL") +
            " (S_SERIAL, TRANS_TYPE, VOU_ID, COUNTER, ITEM_ID, STORE_ID, QTY, VOU_SIGN) VALUES "
            "('X1', 'SL_IS_SLO_O', 'X1', '0001', 'M', 'S1', 3, -1)");
  auto other = order("D2", "S1", {{"A", "4"}});
  ASSERT_EQ(rebuild(other), 0);
  auto other_store = order("D2", "S2", {{"A", "5"}});
  ASSERT_EQ(rebuild(other_store), 0);
  auto own = order("D1", "S1", {{"A", "6"}});
  ASSERT_EQ(rebuild(own), 0) << "exactly what is left";
  ASSERT_FALSE(own.rsrv_id.empty());

  struct Case {
    const char* name;
    const char* distr;
    const char* store;
    const char* item;
    const char* available;
  } const cases[] = {
      {"another distributor's order of 4 counts", "D3", "S1", "A", "0"},
      {"the order's own reservation does not count against it", "D1", "S1", "A", "6"},
      {"D2 sees the store less D1's 6", "D2", "S1", "A", "4"},
      {"an order of another store does not count", "D9", "S2", "A", "0"},
      {"D2 in S2: its own 5 does not count", "D2", "S2", "A", "5"},
      {"a negative balance counts 0", "D1", "S1", "M", "0"},
      {"an item with no lines", "D1", "S1", "Z", "0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Get_Item_Available_Qty(kSession, c.store, c.distr, c.item), order_dec(c.available)) << c.name;

  // The row check: above the available quantity 1001; non-stock and item
  // sets never checked.
  struct Row {
    const char* name;
    Sales_Order_Line line;
    int status;
  } const rows_[] = {
      {"re-validated at its own quantity", {"A", order_dec("6"), "0"}, 0},
      {"a millionth above", {"A", order_dec("6.000001"), "0"}, kStock_Not_Available},
      {"non-stock item", {"N", order_dec("99"), "1"}, 0},
      {"item set", {"K", order_dec("99"), "2"}, 0},
      {"empty item", {"", order_dec("99"), "0"}, 0},
  };
  for (const Row& r : rows_) EXPECT_EQ(Check_Row_Available_Qty(kSession, "S1", "D1", r.line), r.status) << r.name;

  // D1's order deleted: 10 - 4 is what a third distributor could take.
  ASSERT_EQ(rebuild(own, "D"), 0);
  EXPECT_EQ(Get_Item_Available_Qty(kSession, "S1", "D3", "A"), order_dec("6"));
}

TEST_P(Sales_Order_Test, TheVoucherIsRewrittenWithANewNumberAndTheBalancesStay) {
  add_item("A", "0");
  add_item("B", "0");
  receive("S1", "A", "10");
  receive("S1", "B", "10");
  const std::string before = balances();

  auto empty = order("D1", "S1", {});
  ASSERT_EQ(rebuild(empty), 0);
  EXPECT_EQ(empty.rsrv_id, "") << "no lines: no voucher";
  EXPECT_EQ(reservations(), "0/0");

  auto o = order("D1", "S1", {{"A", "2"}, {"B", "1.5"}, {"A", "1"}});
  ASSERT_EQ(rebuild(o), 0);
  const std::string first = o.rsrv_id;
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(reservations(), "1/3");
  EXPECT_EQ(rows("SELECT VOU_ID, CUS_VEN_ID, V_DISTR_ID, TRNSF_TYPE, STORE_ID FROM " + physical("ST_TRANS_HEADERS_TBL") +
                 " WHERE TRANS_TYPE = 'ST_RS_RSO_O'"),
            std::vector<std::string>{first + "|D1|D1|CA|S1"});
  EXPECT_EQ(rows("SELECT ITEM_ID, QTY, VOU_SIGN, STORE_ID FROM " + physical("ST_TRANS_DETAILS_TBL") +
                 " WHERE TRANS_TYPE = 'ST_RS_RSO_O' ORDER BY COUNTER"),
            (std::vector<std::string>{"A|2|0|S1", "B|1.5|0|S1", "A|1|0|S1"}));
  EXPECT_EQ(balances(), before) << "sign 0: no store balance moves";

  // Saved again: the old voucher goes, a new number holds the lines.
  o.lines.pop_back();
  ASSERT_EQ(rebuild(o), 0);
  EXPECT_NE(o.rsrv_id, first);
  EXPECT_EQ(reservations(), "1/2");
  EXPECT_EQ(count("ST_TRANS_HEADERS_TBL", "VOU_ID = '" + first + "'"), 0);
  EXPECT_EQ(reserved("S1", "A"), "2");
  EXPECT_EQ(balances(), before);

  // Deleted: nothing reserved; a number whose voucher is gone deletes
  // nothing and fails nothing.
  ASSERT_EQ(rebuild(o, "D"), 0);
  EXPECT_EQ(o.rsrv_id, "");
  EXPECT_EQ(reservations(), "0/0");
  auto gone = order("D1", "S1", {}, "NO-SUCH");
  EXPECT_EQ(rebuild(gone, "D"), 0);
}

TEST_P(Sales_Order_Test, AnOrderTheStoreCannotHoldIsRefusedAndLeavesNothing) {
  add_item("A", "0");
  add_item("B", "0");
  add_item("FEE", "1");
  receive("S1", "A", "10");
  receive("S1", "B", "3");
  auto other = order("D2", "S1", {{"A", "8"}});
  ASSERT_EQ(rebuild(other), 0);
  auto o = order("D1", "S1", {{"A", "1"}, {"B", "3"}});
  o.lines.push_back({"FEE", order_dec("1"), "1"});
  ASSERT_EQ(rebuild(o), 0) << "within 2 of A and 3 of B; the fees item is not stock";
  const std::string kept = o.rsrv_id;
  const std::string stored = reservations();

  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> lines;
    const char* short_item;
  } const cases[] = {
      {"two lines of one item summed", {{"A", "1"}, {"A", "1.5"}}, "A"},
      {"one item short of two", {{"B", "3"}, {"A", "3"}}, "A"},
      {"the first short item in item order", {{"B", "4"}, {"A", "3"}}, "A"},
      {"no stock at all", {{"Z", "1"}}, "Z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto again = order("D1", "S1", c.lines, kept);
    std::string item;
    EXPECT_EQ(rebuild(again, "S", &item), kStock_Not_Available);
    EXPECT_EQ(item, c.short_item);
    EXPECT_EQ(reservations(), stored) << "the old voucher is back, the new one gone";
    EXPECT_EQ(count("ST_TRANS_HEADERS_TBL", "VOU_ID = '" + kept + "'"), 1);
  }
}

TEST_P(Sales_Order_Test, DelReserveClosesTheOrderAndClearsItsNumberInOneTransaction) {
  add_item("A", "0");
  receive("S1", "A", "10");
  auto o = order("D1", "S1", {{"A", "2"}});
  ASSERT_EQ(rebuild(o), 0);
  add_order("SO1", "2024-03-15", "D1", "0", o.rsrv_id, {{"A", "2"}});

  EXPECT_EQ(Close_Order_Reservation(kSession, "NO-SUCH", o.rsrv_id), kErr_No_Data);
  EXPECT_EQ(reservations(), "1/1") << "an unknown order rolls the delete back";
  EXPECT_EQ(trans_.depth, 0);

  ASSERT_EQ(Close_Order_Reservation(kSession, "SO1", o.rsrv_id), 0);
  EXPECT_EQ(reservations(), "0/0");
  EXPECT_EQ(rows("SELECT CLOSEDFLAG, QUOT_ID FROM " + physical("SA_SALES_ORDER_HEADER_TBL")),
            std::vector<std::string>{"1|"});
  EXPECT_EQ(trans_.depth, 0);
}

// The invoice made from an order deletes its reservation and closes it; the
// invoice's delete reopens it without one; saving the order writes one again.
TEST_P(Sales_Order_Test, TheInvoiceOfAnOrderClosesItAndItsDeleteReopensIt) {
  add_item("A", "0");
  receive("S1", "A", "10");
  auto others = order("D2", "S1", {{"A", "3"}});
  ASSERT_EQ(rebuild(others), 0);
  auto o = order("D1", "S1", {{"A", "4"}});
  ASSERT_EQ(rebuild(o), 0);
  add_order("SO1", "2024-03-15", "D1", "0", o.rsrv_id, {{"A", "4"}});
  EXPECT_EQ(reserved("S1", "A"), "7");

  const auto invoice_step = [&](const std::string& op, const std::string& rsrv) {
    EXPECT_EQ(Start_Session_Trans(kSession), 0);
    const int rc = Update_Sales_Order(kSession, "SO1", op, "INV9", rsrv);
    if (rc != 0) Set_Session_Error_No(kSession, rc);
    EXPECT_EQ(End_Session_Trans(kSession), rc);
    Set_Session_Error_No(kSession, 0);
    return rc;
  };
  ASSERT_EQ(invoice_step("S", o.rsrv_id), 0);
  EXPECT_EQ(rows("SELECT CLOSEDFLAG, LDELIVERY, QUOT_ID FROM " + physical("SA_SALES_ORDER_HEADER_TBL")),
            std::vector<std::string>{"1|INV9|"});
  EXPECT_EQ(reserved("S1", "A"), "3") << "what the other order holds";
  EXPECT_EQ(Get_Item_Available_Qty(kSession, "S1", "D9", "A"), order_dec("7"));

  ASSERT_EQ(invoice_step("D", ""), 0);
  EXPECT_EQ(rows("SELECT CLOSEDFLAG, LDELIVERY, QUOT_ID FROM " + physical("SA_SALES_ORDER_HEADER_TBL")),
            std::vector<std::string>{"0||"});
  EXPECT_EQ(reserved("S1", "A"), "3") << "reopened without a reservation";

  auto again = order("D1", "S1", {{"A", "4"}});
  ASSERT_EQ(rebuild(again), 0);
  EXPECT_EQ(reserved("S1", "A"), "7");
}

// Orders of March: O1 (A, reserved), O2 (A and the fees item F, reserved),
// O3 (A, April), O4 (closed), O5 (A, reserved, the 31st, the range's end).
TEST_P(Sales_Order_Test, OpenOrdersOfARangeAndTheirRemoval) {
  add_item("A", "0");
  add_item("F", "1");
  receive("S1", "A", "100");
  std::string rs[6];
  for (int n : {1, 2, 3, 5}) {
    auto o = order("D" + std::to_string(n), "S1", {{"A", "1"}});
    ASSERT_EQ(rebuild(o), 0);
    rs[n] = o.rsrv_id;
  }
  add_order("O1", "2024-03-10", "D1", "0", rs[1], {{"A", "1"}});
  add_order("O2", "2024-03-02", "D2", "0", rs[2], {{"A", "1"}, {"F", "1"}});
  add_order("O3", "2024-04-01", "D3", "0", rs[3], {{"A", "1"}, {"F", "1"}});
  add_order("O4", "2024-03-11", "D4", "1", "", {{"A", "1"}, {"F", "1"}});
  add_order("O5", "2024-03-31", "D5", "0", rs[5], {{"A", "1"}});

  const auto listed = [&](const std::string& item) {
    O_Data_Table table;
    EXPECT_EQ(Load_Open_Orders(kSession, "2024-03-01", "2024-03-31", item, table), 0);
    std::string out;
    for (int row = 0; row < table.Rows_Count(); ++row)
      out += (row ? " " : "") + table.Column("DOC_ID")->Get_asText(row) + "@" +
             table.Column("DOC_DATE")->Get_asText(row).substr(0, 10);
    return out;
  };
  EXPECT_EQ(listed(""), "O2@2024-03-02 O1@2024-03-10 O5@2024-03-31") << "by date; closed and April left out";
  EXPECT_EQ(listed("F"), "O2@2024-03-02");
  EXPECT_EQ(listed("NONE"), "");

  // Nothing listed: nothing deleted.
  EXPECT_EQ(Delete_Orders_Reservations(kSession, {"", "  "}), 0);
  EXPECT_EQ(Delete_Orders(kSession, {}), 0);
  EXPECT_EQ(reservations(), "4/4");

  // O1 and O2 removed with exactly their reservations.
  ASSERT_EQ(Start_Session_Trans(kSession), 0);
  int rc = Delete_Orders_Reservations(kSession, {rs[1], rs[2], rs[1]});
  if (rc == 0) rc = Delete_Orders(kSession, {"O1", "O2"});
  EXPECT_EQ(rc, 0);
  ASSERT_EQ(End_Session_Trans(kSession), 0);
  EXPECT_EQ(reservations(), "2/2");
  EXPECT_EQ(count("ST_TRANS_HEADERS_TBL", "VOU_ID = '" + rs[3] + "' OR VOU_ID = '" + rs[5] + "'"), 2);
  EXPECT_EQ(rows("SELECT DOC_ID FROM " + physical("SA_SALES_ORDER_HEADER_TBL") + " ORDER BY DOC_ID"),
            (std::vector<std::string>{"O3", "O4", "O5"}));
  EXPECT_EQ(count("SA_SALES_ORDER_TRANS_TBL", "DOC_ID = 'O1' OR DOC_ID = 'O2'"), 0);
  EXPECT_EQ(count("SA_SALES_ORDER_TRANS_TBL"), 5);

  // An order removed meanwhile: the run is refused and rolled back.
  ASSERT_EQ(Start_Session_Trans(kSession), 0);
  rc = Delete_Orders(kSession, {"O3", "O1"});
  EXPECT_EQ(rc, kErr_Rec_Changed);
  Set_Session_Error_No(kSession, rc);
  End_Session_Trans(kSession);
  Set_Session_Error_No(kSession, 0);
  EXPECT_EQ(count("SA_SALES_ORDER_HEADER_TBL", "DOC_ID = 'O3'"), 1);
}

TEST(Sales_Order_Rules, TheHandlingFeesQuestion) {
  struct Case {
    const char* name;
    const char* limit;
    const char* net;
    const char* item;
    bool in_order;
    bool asks;
  } const cases[] = {
      {"one unit below the limit", "100", "99", "FEE", false, true},
      {"a millionth below", "100", "99.999999", "FEE", false, true},
      {"at the limit", "100", "100", "FEE", false, false},
      {"above", "100", "150", "FEE", false, false},
      {"the fees item already there", "100", "99", "FEE", true, false},
      {"no fees item", "100", "99", " ", false, false},
      {"no limit", "0", "0", "FEE", false, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Needs_Handling_Fees(order_dec(c.limit), order_dec(c.net), c.item, c.in_order), c.asks) << c.name;
}

}  // namespace
}  // namespace vdo
