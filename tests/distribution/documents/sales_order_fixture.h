// What the sales order tests share: the invoice test session (its own
// company, session transactions, the error number kept), the stock module
// and the reservation voucher registered, items in ST_ITEM_TBL, stock
// received into stores, orders written as fixture rows, reservations
// rebuilt in a transaction of the test's own, and the stored reservations
// read back with the test's own SQL.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/decimal.h"
#include "data/transactions.h"
#include "distribution/core/stock_db_fixture.h"
#include "distribution/core/stock_vouchers.h"
#include "distribution/documents/reservation_vou.h"
#include "distribution/documents/sales_order.h"
#include "distribution/invoices/invoice_db_fixture.h"
#include "session/periods.h"

namespace vdo::testing_orders {

using test_engines::Engine;

inline Decimal dec(const std::string& text) {
  Decimal d;
  EXPECT_EQ(Text2Dec(text, d), 0) << text;
  return d;
}

class Sales_Order_Db_Test : public testing_invoices::Invoice_Db_Test {
 protected:
  void SetUp() override {
    Register_Reservation_Schema();
    Invoice_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    Register_Stock_Classes();
    Register_Reservation_Classes();
    testing_distr::Register_Stock_Module();
    Get_Session_Periods(kSession, "SA")->SetYear_Start("2024-01-01");
  }
  void TearDown() override {
    Set_Reservation_Seam(nullptr);
    Free_Session_Periods(kSession);
    Invoice_Db_Test::TearDown();
  }

  // Received stock: one receipt line of the item into the store.
  void receive(const std::string& store, const std::string& item, const std::string& qty) {
    static int serial = 0;
    const std::string id = "R" + std::to_string(++serial);
    run_setup("INSERT INTO " + physical("ST_TRANS_DETAILS_TBL") +
              " (S_SERIAL, TRANS_TYPE, VOU_ID, COUNTER, ITEM_ID, STORE_ID, QTY, VOU_SIGN) VALUES ('" + id +
              "', 'ST_RC_STI_I', '" + id + "', '0001', '" + item + "', '" + store + "', " + qty + ", 1)");
  }
  // An order header (and its lines: item and quantity) as fixture rows.
  void add_order(const std::string& id, const std::string& date, const std::string& distr,
                 const std::string& closed, const std::string& rsrv,
                 const std::vector<std::pair<std::string, std::string>>& lines) {
    run_setup("INSERT INTO " + physical("SA_SALES_ORDER_HEADER_TBL") +
              " (S_SERIAL, DOC_ID, DOC_DATE, DISTR_ID, SL_LOC_ID, STORE_ID, CLOSEDFLAG, QUOT_ID) VALUES ('H" + id +
              "', '" + id + "', '" + date + "', '" + distr + "', 'L1', 'S1', '" + closed + "', '" + rsrv + "')");
    int n = 0;
    for (const auto& [item, qty] : lines) {
      const std::string counter = std::to_string(++n);
      run_setup("INSERT INTO " + physical("SA_SALES_ORDER_TRANS_TBL") +
                " (S_SERIAL, DOC_ID, COUNTER, ITEM_ID, QTY_REQ) VALUES ('T" + id + counter + "', '" + id + "', '" +
                counter + "', '" + item + "', " + qty + ")");
    }
  }

  // The reservation of a distributor's order in the store with the lines
  // (item, quantity; items of type "0"), starting from `rsrv`.
  static Sales_Order_Reservation order(const std::string& distr, const std::string& store,
                                       const std::vector<std::pair<std::string, std::string>>& lines,
                                       const std::string& rsrv = "") {
    Sales_Order_Reservation o;
    o.doc_date = "2024-03-15";
    o.store_id = store;
    o.distr_id = distr;
    o.so_inv_type = "CA";
    o.rsrv_id = rsrv;
    for (const auto& [item, qty] : lines) o.lines.push_back({item, dec(qty), "0"});
    return o;
  }
  // `Rebuild_Reservation` in a session transaction of its own, which a
  // failure rolls back; its status.
  int rebuild(Sales_Order_Reservation& o, const std::string& op = "S", std::string* short_item = nullptr) {
    EXPECT_EQ(Start_Session_Trans(kSession), 0);
    std::string item;
    const int rc = Rebuild_Reservation(kSession, op, o, item);
    if (rc != 0) Set_Session_Error_No(kSession, rc);
    const int ended = End_Session_Trans(kSession);
    Set_Session_Error_No(kSession, 0);
    if (short_item != nullptr) *short_item = item;
    return rc != 0 ? rc : ended;
  }

  // Reservation vouchers stored: headers / lines.
  std::string reservations() {
    return std::to_string(count("ST_TRANS_HEADERS_TBL", "TRANS_TYPE = 'ST_RS_RSO_O'")) + "/" +
           std::to_string(count("ST_TRANS_DETAILS_TBL", "TRANS_TYPE = 'ST_RS_RSO_O'"));
  }
  // The test's own reserved quantity of the item in the store, all
  // distributors: Σ QTY of the reservation lines.
  std::string reserved(const std::string& store, const std::string& item) {
    const std::vector<std::string> r =
        rows("SELECT SUM(QTY) FROM " + physical("ST_TRANS_DETAILS_TBL") +
             " WHERE TRANS_TYPE = 'ST_RS_RSO_O' AND STORE_ID = '" + store + "' AND ITEM_ID = :V",
             item);
    return r.empty() || r[0] == "<null>" ? "0" : r[0];
  }
  // The store balances Σ QTY × VOU_SIGN per store and item, "S1/A=10 ...".
  std::string balances() {
    std::string out;
    for (const std::string& row :
         rows("SELECT STORE_ID, ITEM_ID, SUM(QTY * VOU_SIGN) FROM " + physical("ST_TRANS_DETAILS_TBL") +
              " GROUP BY STORE_ID, ITEM_ID ORDER BY STORE_ID, ITEM_ID"))
      out += (out.empty() ? "" : " ") + row;
    return out;
  }
};

}  // namespace vdo::testing_orders
