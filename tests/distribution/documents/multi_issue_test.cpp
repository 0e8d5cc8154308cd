// The multi-invoice stock issue on both engines: an item the store cannot
// give in full over all invoices dropped from every invoice (with and
// without other distributors' reservations), the save of one voucher per
// invoice (its own weight, the shared document number, the invoice marks,
// DLV_QTY by the test's own query), the checks that refuse a row issued
// meanwhile (1219) and a save that would take the store below 0 (1001,
// nothing left), and the delete with its log rows under one TRANS_CODE.
#include "distribution/documents/multi_issue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/number.h"
#include "core/status.h"
#include "data/transactions.h"
#include "distribution/documents/branch_stock.h"
#include "distribution/invoices/inv_returns.h"
#include "distribution/invoices/inv_save.h"
#include "distribution/invoices/inv_schema.h"
#include "distribution/shipments/ship_db_fixture.h"
#include "kit/station_process.h"
#include "kit/temp_dir.h"

namespace vdo {
namespace {

using testing_ship::Engine;

Decimal mi_dec(const std::string& text) {
  Decimal d;
  EXPECT_EQ(Text2Dec(text, d), 0) << text;
  return d;
}

class Multi_Issue_Test : public testing_ship::Ship_Db_Test {
 protected:
  void SetUp() override {
    Register_Branch_Stock_Schema();
    Register_Invoice_Schema();
    Ship_Db_Test::SetUp();
  }
  // A credit invoice of D1 with one line per (item, quantity).
  void invoice(const std::string& id, const std::vector<std::pair<std::string, long double>>& lines,
               const std::string& date = "2024-03-15", const std::string& distr = "D1") {
    document({"CR", id, "SH1", 0, 0, 0, "0", date});
    if (distr != "D1")
      run_setup("UPDATE " + physical("AR_INV_TBL") + " SET DISTR_ID = '" + distr + "' WHERE DOC_ID = '" + id + "'");
    for (const auto& [item, qty] : lines) inv_line("CR", id, item, qty, 0);
    run_setup("UPDATE " + physical("SA_INVOICES_ITEMS_TBL") + " SET PACK_UNITS = 1");
  }
  // A stock line of store S1: a receipt (sign +1), an issue for an
  // invoice (-1) or a reservation for a distributor (sign 0: it does not
  // move stock, it only lowers what is free).
  void stock(const std::string& trans, const std::string& vou, const std::string& item, long double qty,
             const std::string& org = "", const std::string& v_distr = "") {
    const int sign = trans == "SL_IS_SLO_O" ? -1 : trans == "ST_RS_RSO_O" ? 0 : 1;
    if (count_of("SELECT COUNT(*) FROM " + physical("ST_TRANS_HEADERS_TBL") + " WHERE VOU_ID = '" + vou + "'") == 0) {
      O_Flds head;
      head.Add_Text_Fld("TRANS_TYPE", trans);
      head.Add_Text_Fld("VOU_ID", vou);
      head.Add_Text_Fld("STORE_ID", "S1");
      head.Add_Text_Fld("TRNSF_TYPE", org.empty() ? "" : "CR");
      head.Add_Text_Fld("ORG_VOU", org);
      if (!v_distr.empty()) head.Add_Text_Fld("V_DISTR_ID", v_distr);
      insert("ST_TRANS_HEADERS_TBL", head);
    }
    O_Flds rec;
    rec.Add_Text_Fld("TRANS_TYPE", trans);
    rec.Add_Text_Fld("VOU_ID", vou);
    rec.Add_Text_Fld("ITEM_ID", item);
    rec.Add_Text_Fld("STORE_ID", "S1");
    rec.Add_Num_Fld("QTY", qty);
    rec.Add_Num_Fld("VOU_SIGN", sign);
    rec.Add_Num_Fld("RATIO", 0);
    insert("ST_TRANS_DETAILS_TBL", rec);
  }
  void receive(const std::string& item, long double qty) {
    static int n = 0;
    stock("ST_RC_STI_I", "IN" + std::to_string(++n), item, qty);
  }
  std::vector<Open_Issue_Line> open_lines(bool free_qty = false) {
    std::vector<Open_Issue_Line> lines;
    EXPECT_EQ(Load_Open_Items(kSession, kDS_Multi_Issue_Screen, "D1", "", "CR", "BAG", lines), 0);
    EXPECT_EQ(Remove_Short_Items(kSession, "D1", "S1", free_qty, lines), 0);
    return lines;
  }
  static std::string text(const std::vector<Open_Issue_Line>& lines) {
    std::string out;
    for (const Open_Issue_Line& l : lines) out += (out.empty() ? "" : " ") + l.doc_id + "/" + l.item_id + "=" + Dec2Text(l.rest);
    return out;
  }
  // The document of the open lines as the screen fills it.
  Multi_Issue_Doc doc_of(const std::vector<Open_Issue_Line>& lines) {
    Multi_Issue_Doc doc;
    doc.inv_type = "CR";
    doc.distr_id = "D1";
    doc.store_id = "S1";
    doc.vou_date = "2024-03-20";
    doc.ds_shipment = "SH1";
    for (const Open_Issue_Line& l : lines) {
      if (std::find(doc.invoices.begin(), doc.invoices.end(), l.doc_id) == doc.invoices.end())
        doc.invoices.push_back(l.doc_id);
      doc.rows.push_back(Multi_Issue_Row{l.doc_id, l.item_id, l.gift_type, l.rest, Decimal(), l.item_weight,
                                         l.item_bp, ""});
    }
    return doc;
  }
  // The save steps in one session transaction, rolled back on failure.
  int save(Multi_Issue_Doc& doc, std::string& short_item) {
    EXPECT_EQ(Start_Session_Trans(kSession), 0);
    int rc = Check_Rest_Qty(open_lines(), doc.rows, "BAG");
    if (rc == 0) rc = Check_Issued_Qty(kSession, doc, "BAG", short_item);
    if (rc == 0)
      rc = Write_Multi_Issue(
          kSession, doc,
          [](std::string& no) {
            no = "00000001";
            return 0;
          },
          "BAG", short_item);
    if (rc == 0) rc = Refresh_Invoices_Dlv_Qty(kSession, doc.inv_type, doc.invoices);
    if (rc != 0) Set_Session_Error_No(kSession, rc);
    End_Session_Trans(kSession);
    Set_Session_Error_No(kSession, 0);
    return rc;
  }
  // The test's own DLV_QTY of the invoice line: what the issue vouchers
  // issued of the item for it.
  std::string issued_by_sql(const std::string& inv, const std::string& item) {
    return Dec2Text(mi_dec(value_of("SELECT COALESCE(SUM(D.QTY), 0) FROM " + physical("ST_TRANS_DETAILS_TBL") + " D, " +
                                 physical("ST_TRANS_HEADERS_TBL") +
                                 " H WHERE H.TRANS_TYPE = D.TRANS_TYPE AND H.VOU_ID = D.VOU_ID AND H.TRANS_TYPE = "
                                 "'SL_IS_SLO_O' AND H.TRNSF_TYPE = 'CR' AND H.ORG_VOU = '" + inv +
                                 "' AND D.ITEM_ID = '" + item + "'")));
  }
  std::string dlv_qty(const std::string& inv, const std::string& item) {
    const std::string v = value_of("SELECT COALESCE(DLV_QTY, 0) FROM " + physical("SA_INVOICES_ITEMS_TBL") +
                                   " WHERE DOC_TYPE = 'CR' AND DOC_ID = '" + inv + "' AND ITEM_ID = '" + item + "'");
    return Dec2Text(mi_dec(v));
  }
  std::string store_of(const std::string& item) {
    return Dec2Text(mi_dec(value_of("SELECT COALESCE(SUM(QTY * VOU_SIGN), 0) FROM " + physical("ST_TRANS_DETAILS_TBL") +
                                 " WHERE STORE_ID = 'S1' AND ITEM_ID = '" + item + "'")));
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Multi_Issue_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

// Two invoices each owing 3 of A; B owed only by the second. Each case its
// own store, reservations and flag; what stays of the open lines.
TEST_P(Multi_Issue_Test, AnItemTheStoreCannotGiveInFullIsDroppedFromEveryInvoice) {
  struct Case {
    const char* name;
    long double store_a;
    long double reserved_a_other;  // reserved for another distributor
    long double reserved_a_own;    // reserved for D1 himself
    bool free_qty;                 // DS_SHOW_ORDER_IN_INVOICE "1"
    const char* left;
  } const cases[] = {
      {"store 5 against 6 owed: A dropped from both", 5, 0, 0, false, "INV2/B=1"},
      {"store 6: A kept on both", 6, 0, 0, false, "INV2/A=3 INV2/B=1 INV1/A=3"},
      {"reservations ignored without the flag", 6, 4, 0, false, "INV2/A=3 INV2/B=1 INV1/A=3"},
      {"8 less 3 reserved for others is 5: dropped", 8, 3, 0, true, "INV2/B=1"},
      {"his own reservation does not count", 6, 0, 3, true, "INV2/A=3 INV2/B=1 INV1/A=3"},
      {"reserved above the store counts 0", 2, 5, 0, true, "INV2/B=1"},
  };
  item("A", 0.5L);
  item("B", 1);
  item("BAG", 0);
  invoice("INV1", {{"A", 3}, {"BAG", 1}}, "2024-03-10");
  invoice("INV2", {{"A", 3}, {"B", 1}}, "2024-03-12");
  receive("B", 1);
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    run_setup("DELETE FROM " + physical("ST_TRANS_DETAILS_TBL") + " WHERE ITEM_ID = 'A'");
    const std::string k = std::to_string(++n);
    stock("ST_RC_STI_I", "A-IN" + k, "A", c.store_a);
    if (c.reserved_a_other > 0) stock("ST_RS_RSO_O", "RS-O" + k, "A", c.reserved_a_other, "", "D9");
    if (c.reserved_a_own > 0) stock("ST_RS_RSO_O", "RS-D" + k, "A", c.reserved_a_own, "", "D1");
    EXPECT_EQ(text(open_lines(c.free_qty)), c.left);
  }
}

TEST_P(Multi_Issue_Test, OneVoucherPerInvoiceThenDeletedWithItsLog) {
  item("A", 0.5L);
  item("B", 2);
  item("BAG", 0.1L);
  invoice("INV1", {{"A", 3}}, "2024-03-10");
  invoice("O'Neil", {{"A", 2}, {"B", 1}}, "2024-03-12");
  invoice("OTHER", {{"A", 9}}, "2024-03-12", "D2");  // another distributor's
  receive("A", 5);
  receive("B", 4);
  receive("BAG", 10);
  Multi_Issue_Doc doc = doc_of(open_lines());
  ASSERT_EQ(doc.invoices, (TStringList{"O'Neil", "INV1"}));
  // The bag line belongs to the last invoice and weighs for it.
  doc.rows.push_back(Multi_Issue_Row{"INV1", "BAG", "9", mi_dec("1"), Decimal(), mi_dec("0.1"), Decimal(), ""});
  std::string short_item;
  ASSERT_EQ(save(doc, short_item), 0) << short_item;

  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("ST_TRANS_HEADERS_TBL") +
                     " WHERE TRANS_TYPE = 'SL_IS_SLO_O' AND TO_PRJ_ID = '00000001'"),
            2);
  ASSERT_EQ(doc.vou_ids.size(), 2u);
  for (const auto& [inv, labor] : {std::pair<std::string, long long>{"O'Neil", 300}, {"INV1", 160}}) {
    SCOPED_TRACE(inv);
    const std::string where = " WHERE TRANS_TYPE = 'SL_IS_SLO_O' AND ORG_VOU = '" +
                              (inv == "O'Neil" ? std::string("O''Neil") : inv) + "'";
    EXPECT_EQ(cents(value_of("SELECT LABOR FROM " + physical("ST_TRANS_HEADERS_TBL") + where)), labor)
        << "O'Neil: 2 x 0.5 + 1 x 2; INV1: 3 x 0.5 + 1 bag x 0.1";
    EXPECT_EQ(value_of("SELECT REC_OWNER FROM " + physical("AR_INV_TBL") + " WHERE FLAG_TYPE = 'CR' AND DOC_ID = '" +
                       (inv == "O'Neil" ? std::string("O''Neil") : inv) + "'"),
              "O");
  }
  EXPECT_EQ(dlv_qty("INV1", "A"), issued_by_sql("INV1", "A"));
  EXPECT_EQ(dlv_qty("INV1", "A"), "3");
  EXPECT_EQ(dlv_qty("O''Neil", "B"), "1");
  EXPECT_EQ(dlv_qty("OTHER", "A"), "0");
  EXPECT_EQ(store_of("A"), "0");
  EXPECT_EQ(text(open_lines()), "") << "nothing is open any more";

  // Loaded back by its number, then deleted.
  Multi_Issue_Doc stored;
  ASSERT_EQ(Load_Voucher_Items(kSession, "00000001", stored), 0);
  EXPECT_EQ(stored.vou_ids.size(), 2u);
  EXPECT_EQ(stored.rows.size(), 4u);
  EXPECT_EQ(stored.inv_type, "CR");
  EXPECT_EQ(stored.distr_id, "D1");
  ASSERT_EQ(Start_Session_Trans(kSession), 0);
  int rc = Delete_Multi_Issue(kSession, stored);
  if (rc == 0) rc = Refresh_Invoices_Dlv_Qty(kSession, stored.inv_type, stored.invoices);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(End_Session_Trans(kSession), 0);
  EXPECT_EQ(rows_of("ST_TRANS_HEADERS_TBL") - count_of("SELECT COUNT(*) FROM " + physical("ST_TRANS_HEADERS_TBL") +
                                                         " WHERE TRANS_TYPE <> 'SL_IS_SLO_O'"),
            0);
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("ST_TRANS_DETAILS_TBL") + " WHERE TRANS_TYPE = 'SL_IS_SLO_O'"),
            0);
  EXPECT_EQ(rows_of("DS_ISSUE_DEL_TBL"), 5) << "the document row and one per line";
  EXPECT_EQ(count_of("SELECT COUNT(DISTINCT TRANS_CODE) FROM " + physical("DS_ISSUE_DEL_TBL")), 1);
  EXPECT_EQ(value_of("SELECT VOU_ID FROM " + physical("DS_ISSUE_DEL_TBL") +
                     " WHERE TRANS_TYPE = 'DS_STOCK_ISSUE_MULTI' AND COUNTER = '0000'"),
            "00000001");
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("DS_ISSUE_DEL_TBL") +
                     " WHERE TRANS_TYPE = 'SL_IS_SLO_O' AND REC_OWNER = '1' AND INV_ID IN ('INV1', 'O''Neil')"),
            4);
  EXPECT_EQ(dlv_qty("INV1", "A"), "0");
  EXPECT_EQ(dlv_qty("INV1", "A"), issued_by_sql("INV1", "A"));
  EXPECT_EQ(store_of("A"), "5");
}

TEST_P(Multi_Issue_Test, WhatWasIssuedMeanwhileOrIsNotInStoreRefusesTheSave) {
  item("A", 1);
  item("B", 1);
  invoice("INV1", {{"A", 3}, {"B", 2}});
  receive("A", 5);
  receive("B", 5);
  Multi_Issue_Doc doc = doc_of(open_lines());
  ASSERT_EQ(doc.rows.size(), 2u);

  // Another screen issues part of a line between the fill and the save.
  stock("SL_IS_SLO_O", "V-OTHER", "A", 1, "INV1");
  std::string short_item;
  EXPECT_EQ(save(doc, short_item), kSA_Ret_Qty_Above_Sold);
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("ST_TRANS_HEADERS_TBL") + " WHERE TO_PRJ_ID = '00000001'"), 0);

  // The rows of a fresh fill, but the store drained below them after the
  // fill: the check after the write refuses and nothing stays.
  doc = doc_of(open_lines());
  ASSERT_EQ(doc.rows.size(), 2u);
  stock("ST_IS_STO_O", "OUT1", "B", 4);
  run_setup("UPDATE " + physical("ST_TRANS_DETAILS_TBL") + " SET VOU_SIGN = -1 WHERE VOU_ID = 'OUT1'");
  EXPECT_EQ(store_of("B"), "1");
  EXPECT_EQ(Start_Session_Trans(kSession), 0);
  int rc = Write_Multi_Issue(
      kSession, doc,
      [](std::string& no) {
        no = "00000002";
        return 0;
      },
      "", short_item);
  EXPECT_EQ(rc, kStock_Not_Available);
  EXPECT_EQ(short_item, "B");
  Set_Session_Error_No(kSession, rc);
  End_Session_Trans(kSession);
  Set_Session_Error_No(kSession, 0);
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("ST_TRANS_HEADERS_TBL") + " WHERE TO_PRJ_ID = '00000002'"), 0);
  EXPECT_EQ(value_of("SELECT COALESCE(REC_OWNER, '') FROM " + physical("AR_INV_TBL") + " WHERE DOC_ID = 'INV1'"), "");
  EXPECT_EQ(store_of("B"), "1");
}

// Two stations (station/multi_issue_station.cpp, separate processes) fill
// a document of the same two invoices; the first saves and is held inside
// its save, its vouchers written, until the second has started its own. On MariaDB
// the second waits for the invoices' row locks, on one SQLite file for the
// write lock; either way it then finds the lines issued and is refused.
// Nothing is issued beyond what was sold and no store goes below 0.
TEST_P(Multi_Issue_Test, TwoStationsIssuingTheSameInvoicesOneIsRefused) {
  item("A", 1);
  item("B", 1);
  invoice("I1", {{"A", 3}}, "2024-03-10");
  invoice("I2", {{"A", 3}, {"B", 2}}, "2024-03-12");
  receive("A", 6);
  receive("B", 2);
  Temp_Dir folders("vdo_multi_issue_stations");
  const std::filesystem::path barrier = folders.file("barrier");
  std::filesystem::create_directories(barrier);
  const auto wait_for = [](const std::filesystem::path& file) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!std::filesystem::exists(file))
      if (std::chrono::steady_clock::now() > give_up) return false;
      else std::this_thread::yield();
    return true;
  };
  Station_Process stations[2];
  for (int i = 0; i < 2; ++i) {
    const std::string n = std::to_string(i + 1);
    ASSERT_TRUE(stations[i].start(VDO_MULTI_ISSUE_STATION, {folders.file("station" + n), record_.Driver_Name,
                                                            record_.Sql_DB_Name, session_.comp, n,
                                                            barrier.string()}));
  }
  EXPECT_TRUE(wait_for(barrier / "filled_1"));
  EXPECT_TRUE(wait_for(barrier / "filled_2"));
  std::ofstream(barrier / "save_1") << "save";
  EXPECT_TRUE(wait_for(barrier / "held_1")) << "the first station wrote its vouchers";
  std::ofstream(barrier / "save_2") << "save";
  EXPECT_TRUE(wait_for(barrier / "ready_2"));
  std::ofstream(barrier / "go") << "go";
  std::vector<std::string> outputs(2);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(stations[i].finish(outputs[i]), 0) << outputs[i];
  EXPECT_NE(outputs[0].find("status 0\n"), std::string::npos) << outputs[0];
  const bool refused = outputs[1].find("status 1219\n") != std::string::npos ||
                       outputs[1].find("status 1001\n") != std::string::npos;
  EXPECT_TRUE(refused) << outputs[1];
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("ST_TRANS_HEADERS_TBL") +
                     " WHERE TRANS_TYPE = 'SL_IS_SLO_O' AND TO_PRJ_ID = '00000001'"),
            2);
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("ST_TRANS_HEADERS_TBL") +
                     " WHERE TRANS_TYPE = 'SL_IS_SLO_O' AND TO_PRJ_ID <> '00000001'"),
            0);
  for (const auto& [inv, item, sold] : {std::tuple<const char*, const char*, const char*>{"I1", "A", "3"},
                                        {"I2", "A", "3"},
                                        {"I2", "B", "2"}})
    EXPECT_EQ(issued_by_sql(inv, item), sold) << inv << "/" << item << ": issued once, never beyond";
  EXPECT_EQ(store_of("A"), "0");
  EXPECT_EQ(store_of("B"), "0");
}

TEST(Multi_Issue_Rules, RestCheckAndShipPaid) {
  const std::vector<Open_Issue_Line> fresh = {
      {"CR", "I1", "", "", "", "A", "0", "", "", mi_dec("3"), Decimal(), Decimal()},
      {"CR", "I2", "", "", "", "A", "8", "", "", mi_dec("1"), Decimal(), Decimal()},
  };
  struct Case {
    const char* name;
    Multi_Issue_Row row;
    int expected;
  } const cases[] = {
      {"open for the whole row", {"I1", "A", "0", mi_dec("3")}, 0},
      {"open for less", {"I1", "A", "0", mi_dec("3.5")}, kSA_Ret_Qty_Above_Sold},
      {"no such gift type on the invoice", {"I1", "A", "8", mi_dec("1")}, kSA_Ret_Qty_Above_Sold},
      {"no such invoice", {"I3", "A", "0", mi_dec("1")}, kSA_Ret_Qty_Above_Sold},
      {"the bag is not checked", {"I1", "BAG", "9", mi_dec("4")}, 0},
      {"an empty row is not checked", {"", "", "", Decimal()}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Check_Rest_Qty(fresh, {c.row}, "BAG"), c.expected) << c.name;
  for (const auto& [status, expected] : std::vector<std::pair<std::string, int>>{
           {"", 0}, {"2", 0}, {"3", 20036}, {"4", 20036}, {"5", 0}})
    EXPECT_EQ(Check_Ship_Paid(status), expected) << status;
}

}  // namespace
}  // namespace vdo
