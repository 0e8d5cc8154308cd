// The invoice tools on both engines:
//   - moving an invoice chain to another distributor: a cash invoice with
//     two returns and their vouchers, a credit invoice exchanged twice (and
//     a second exchange row left alone), a chain made circular by hand, the
//     refusals that write nothing, and a broken chain rolled back whole;
//   - removing program or activation items: the lines, their stock lines,
//     the header totals and the log rows under one TRANS_CODE, an invoice
//     without such lines, a failure rolled back with its log rows, and the
//     shipment status rule;
//   - the reads of the invoice information view and their sums, checked
//     against the test's own queries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/number.h"
#include "core/status.h"
#include "data/query.h"
#include "data/transactions.h"
#include "distribution/documents/branch_stock.h"
#include "distribution/documents/change_inv.h"
#include "distribution/documents/inv_distr_move.h"
#include "distribution/documents/inv_info.h"
#include "distribution/documents/program_removal.h"
#include "distribution/invoices/inv_schema.h"
#include "distribution/network/pay_rules.h"
#include "distribution/shipments/ship_db_fixture.h"

namespace vdo {
namespace {

using testing_ship::Engine;

std::string norm(const std::string& text) {
  Decimal d;
  return Text2Dec(text, d) == 0 ? Dec2Text(d) : text;
}

class Inv_Tools_Test : public testing_ship::Ship_Db_Test {
 protected:
  void SetUp() override {
    Register_Branch_Stock_Schema();
    Register_Invoice_Schema();
    Register_Change_Inv_Schema();
    Ship_Db_Test::SetUp();
  }
  // An invoice of D1; a return names its original.
  void inv(const std::string& type, const std::string& id, const std::string& org = "",
           const std::string& date = "2024-03-15") {
    document({type, id, "", 0, 0, 0, "0", date});
    if (!org.empty())
      run_setup("UPDATE " + physical("AR_INV_TBL") + " SET ORG_INV_ID = '" + org + "' WHERE FLAG_TYPE = '" + type +
                "' AND DOC_ID = '" + id + "'");
  }
  // A stock voucher of D1 naming its invoice, with one line.
  void voucher(const std::string& trans, const std::string& vou, const std::string& org_type,
               const std::string& org, const std::string& item = "A", long double qty = 1, int ratio = 0) {
    const std::string where = " WHERE TRANS_TYPE = '" + trans + "' AND VOU_ID = '" + vou + "'";
    if (count_of("SELECT COUNT(*) FROM " + physical("ST_TRANS_HEADERS_TBL") + where) == 0) {
      O_Flds head;
      head.Add_Text_Fld("TRANS_TYPE", trans);
      head.Add_Text_Fld("VOU_ID", vou);
      head.Add_Text_Fld("TRNSF_TYPE", org_type);
      head.Add_Text_Fld("ORG_VOU", org);
      head.Add_Text_Fld("CUS_VEN_ID", "D1");
      head.Add_Text_Fld("STORE_ID", "S1");
      insert("ST_TRANS_HEADERS_TBL", head);
    }
    O_Flds rec;
    rec.Add_Text_Fld("TRANS_TYPE", trans);
    rec.Add_Text_Fld("VOU_ID", vou);
    rec.Add_Text_Fld("ITEM_ID", item);
    rec.Add_Text_Fld("STORE_ID", "S1");
    rec.Add_Num_Fld("QTY", qty);
    rec.Add_Num_Fld("VOU_SIGN", trans == "SL_IS_SLO_O" ? -1 : 1);
    rec.Add_Num_Fld("RATIO", ratio);
    insert("ST_TRANS_DETAILS_TBL", rec);
  }
  void exchange(const std::string& id, const std::string& org_type, const std::string& org,
                const std::string& new_inv, const std::string& ret_inv = "") {
    O_Flds rec;
    rec.Add_Text_Fld("DS_CHANGE_INV", id);
    rec.Add_Text_Fld("ORG_INV_TYPE", org_type);
    rec.Add_Text_Fld("ORG_INV_ID", org);
    rec.Add_Text_Fld("NEW_INV_ID", new_inv);
    rec.Add_Text_Fld("RET_INV_ID", ret_inv);
    rec.Add_Text_Fld("DISTR_ID", "D1");
    insert("DS_CHANGE_INV_TBL", rec);
  }
  // The run in a session transaction of its own, rolled back on failure.
  template <class Run>
  int in_trans(Run run) {
    EXPECT_EQ(Start_Session_Trans(kSession), 0);
    const int rc = run();
    if (rc != 0) Set_Session_Error_No(kSession, rc);
    End_Session_Trans(kSession);
    Set_Session_Error_No(kSession, 0);
    return rc;
  }
  int move(const std::string& type, const std::string& id, const std::string& new_distr) {
    return in_trans([&] { return Run_Change_Distr(kSession, type, id, new_distr); });
  }
  // "type/id=distr" of every invoice, in type and number order.
  std::string invoices() {
    std::string out;
    Db_Result r = select("SELECT FLAG_TYPE, DOC_ID, DISTR_ID FROM " + physical("AR_INV_TBL") +
                         " ORDER BY FLAG_TYPE, DOC_ID");
    for (r.first(); !r.eof(); r.next())
      out += (out.empty() ? "" : " ") + r.value(0).text + "/" + r.value(1).text + "=" + r.value(2).text;
    return out;
  }
  // "vou=distr" of every stock voucher, in number order.
  std::string vouchers() {
    std::string out;
    Db_Result r = select("SELECT VOU_ID, CUS_VEN_ID FROM " + physical("ST_TRANS_HEADERS_TBL") + " ORDER BY VOU_ID");
    for (r.first(); !r.eof(); r.next()) out += (out.empty() ? "" : " ") + r.value(0).text + "=" + r.value(1).text;
    return out;
  }
  std::string exchanges() {
    std::string out;
    Db_Result r =
        select("SELECT DS_CHANGE_INV, DISTR_ID FROM " + physical("DS_CHANGE_INV_TBL") + " ORDER BY DS_CHANGE_INV");
    for (r.first(); !r.eof(); r.next()) out += (out.empty() ? "" : " ") + r.value(0).text + "=" + r.value(1).text;
    return out;
  }
  // The move log: "type/id new old date counter" per row, in invoice order.
  std::string move_log() {
    std::string out;
    Db_Result r = select("SELECT INV_TYPE, INV_ID, ITEM_ID, DISTR_ID, VOU_DATE, COUNTER FROM " +
                         physical("DS_ISSUE_DEL_TBL") + " WHERE REC_OWNER = '3' ORDER BY INV_TYPE, INV_ID");
    for (r.first(); !r.eof(); r.next())
      out += std::string(out.empty() ? "" : "; ") + r.value(0).text + "/" + r.value(1).text + " " + r.value(2).text +
             " " + r.value(3).text + " " + r.value(4).text.substr(0, 10) + " " + r.value(5).text;
    return out;
  }
  int log_rows() { return count_of("SELECT COUNT(*) FROM " + physical("DS_ISSUE_DEL_TBL")); }
};

INSTANTIATE_TEST_SUITE_P(Engines, Inv_Tools_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

// ---------------------------------------------------------------------------
// Moving invoices to another distributor

TEST_P(Inv_Tools_Test, ACashInvoiceMovesWithItsReturnsAndTheirVouchers) {
  inv("CA", "INV1");
  inv("RC", "R1", "INV1");
  inv("RC", "R2", "INV1");
  inv("CR", "INV1");        // a credit invoice of the same number: not moved
  inv("RD", "R9", "INV1");  // a credit return of that number: not moved
  inv("RC", "R8", "INV7");  // a return of another invoice
  voucher("SL_IS_SLO_O", "V1", "CA", "INV1");
  voucher("SL_IS_SLO_O", "V2", "CA", "INV1");
  voucher("SL_RC_SLI_I", "V3", "RC", "R1");
  voucher("SL_RC_SLI_I", "V4", "RC", "R2");
  voucher("SL_IS_SLO_O", "V5", "CR", "INV1");
  voucher("SL_RC_SLI_I", "V6", "RC", "R8");
  EXPECT_EQ(Load_Stock_Voucher_Id(kSession, "CA", "INV1"), "V1");
  EXPECT_EQ(Load_Stock_Voucher_Id(kSession, "CR", "INV1"), "V5");
  EXPECT_EQ(Load_Stock_Voucher_Id(kSession, "CA", "INV7"), "");

  ASSERT_EQ(move("CA", "INV1", "D2"), 0);
  EXPECT_EQ(invoices(), "CA/INV1=D2 CR/INV1=D1 RC/R1=D2 RC/R2=D2 RC/R8=D1 RD/R9=D1");
  EXPECT_EQ(vouchers(), "V1=D2 V2=D2 V3=D2 V4=D2 V5=D1 V6=D1");
  EXPECT_EQ(move_log(), "CA/INV1 D2 D1 2024-03-15 0001");
  EXPECT_EQ(log_rows(), 1);
}

TEST_P(Inv_Tools_Test, ACreditInvoiceExchangedTwiceMovesTheWholeChain) {
  inv("CR", "INV1");
  inv("CR", "INV2", "", "2024-04-01");
  inv("CR", "INV3", "", "2024-05-01");
  inv("CR", "INV9");
  inv("RD", "R1", "INV1");  // the first exchange's return
  inv("RD", "R2", "INV2");  // the second exchange's return
  inv("RC", "R5", "INV1");  // a cash return of that number: not a credit invoice's
  exchange("X1", "CR", "INV1", "INV2", "R1");
  exchange("X2", "CR", "INV2", "INV3", "R2");
  exchange("X9", "CR", "INV1", "INV9");  // a second exchange row of INV1: not followed
  voucher("SL_IS_SLO_O", "V1", "CR", "INV1");
  voucher("SL_RC_SLI_I", "V2", "RD", "R1");
  voucher("SL_IS_SLO_O", "V3", "CR", "INV2");
  voucher("SL_RC_SLI_I", "V4", "RD", "R2");
  voucher("SL_IS_SLO_O", "V5", "CR", "INV3");
  voucher("SL_IS_SLO_O", "V9", "CR", "INV9");

  ASSERT_EQ(move("CR", "INV1", "D2"), 0);
  EXPECT_EQ(invoices(), "CR/INV1=D2 CR/INV2=D2 CR/INV3=D2 CR/INV9=D1 RC/R5=D1 RD/R1=D2 RD/R2=D2");
  EXPECT_EQ(vouchers(), "V1=D2 V2=D2 V3=D2 V4=D2 V5=D2 V9=D1");
  EXPECT_EQ(exchanges(), "X1=D2 X2=D2 X9=D1");
  // One row per moved invoice, each with the first invoice's date and
  // distributor; each its own TRANS_CODE.
  EXPECT_EQ(move_log(),
            "CR/INV1 D2 D1 2024-03-15 0001; CR/INV2 D2 D1 2024-03-15 0001; CR/INV3 D2 D1 2024-03-15 0001");
  EXPECT_EQ(count_of("SELECT COUNT(DISTINCT TRANS_CODE) FROM " + physical("DS_ISSUE_DEL_TBL")), 3);
}

TEST_P(Inv_Tools_Test, AChainMadeCircularEndsAndMovesEachInvoiceOnce) {
  inv("CA", "INV1");
  inv("CA", "INV2");
  inv("RC", "R1", "INV1");
  exchange("X1", "CA", "INV1", "INV2", "R1");
  exchange("X2", "CA", "INV2", "INV1");  // back to the start
  ASSERT_EQ(move("CA", "INV1", "D2"), 0);
  EXPECT_EQ(invoices(), "CA/INV1=D2 CA/INV2=D2 RC/R1=D2");
  EXPECT_EQ(exchanges(), "X1=D2 X2=D2");
  EXPECT_EQ(move_log(), "CA/INV1 D2 D1 2024-03-15 0001; CA/INV2 D2 D1 2024-03-15 0001");
}

TEST_P(Inv_Tools_Test, ARefusedOrBrokenMoveWritesNothing) {
  inv("CA", "INV1");
  inv("RC", "R1", "INV1");
  inv("RC", "R0", "");  // a return without original: never touched
  voucher("SL_IS_SLO_O", "V1", "CA", "INV1");
  struct Case {
    const char* name;
    const char *type, *id, *new_distr;
    int status;
  } const cases[] = {
      {"empty number", "CA", "", "D2", kErr_Empty_Key_Control},
      {"blank number", "CA", "  ", "D2", kErr_Empty_Key_Control},
      {"empty new distributor", "CA", "INV1", "", kDS_Invalid_Distr_Id},
      {"the same distributor", "CA", "INV1", "D1", kDS_Same_Distr},
      {"an unknown invoice", "CA", "NONE", "D2", kErr_Code_Not_In_Master},
      {"no invoice type", "", "INV1", "D2", kErr_Invalid_Data},
      {"a return type", "RC", "R1", "D2", kErr_Invalid_Data},
  };
  const std::string before = invoices() + "|" + vouchers();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(move(c.type, c.id, c.new_distr), c.status);
    EXPECT_EQ(invoices() + "|" + vouchers(), before);
    EXPECT_EQ(log_rows(), 0);
  }
  // An exchange whose new invoice is gone: the first failure is returned
  // and everything moved before it in the run rolls back.
  exchange("X1", "CA", "INV1", "GONE");
  EXPECT_EQ(move("CA", "INV1", "D2"), kErr_No_Data);
  EXPECT_EQ(invoices() + "|" + vouchers(), before);
  EXPECT_EQ(exchanges(), "X1=D1");
  EXPECT_EQ(log_rows(), 0);
}

// ---------------------------------------------------------------------------
// Removing program items

class Program_Removal_Test : public Inv_Tools_Test {
 protected:
  // Invoice `id` of store S1: a sold line of A, two program lines (P, Q)
  // and an activation line (T), issued in full by one voucher; the header
  // totals of both kinds set.
  void program_invoice(const std::string& id, const std::string& vou) {
    inv("CR", id);
    run_setup("UPDATE " + physical("AR_INV_TBL") +
              " SET CARD_AMNT = 5, CHIQUE_VAL = 6, OTHER_PAYMENT = 7, TOTAL_BP = 9 WHERE DOC_ID = '" + id + "'");
    int counter = 0;
    for (const auto& [item, qty, gift] : {std::tuple<const char*, long double, const char*>{"A", 3, "0"},
                                          {"P", 2, "8"},
                                          {"Q", 1, "8"},
                                          {"T", 4, "11"}}) {
      O_Flds rec;
      rec.Add_Text_Fld("DOC_TYPE", "CR");
      rec.Add_Text_Fld("DOC_ID", id);
      rec.Add_Text_Fld("COUNTER", Int2Text4(++counter));
      rec.Add_Text_Fld("ITEM_ID", item);
      rec.Add_Num_Fld("QTY", qty);
      rec.Add_Text_Fld("GIFT_TYPE", gift);
      insert("SA_INVOICES_ITEMS_TBL", rec);
      voucher("SL_IS_SLO_O", vou, "CR", id, item, qty, Text2Int(gift));
    }
  }
  std::string lines_of(const std::string& id) {
    std::string out;
    Db_Result r = select("SELECT ITEM_ID, GIFT_TYPE FROM " + physical("SA_INVOICES_ITEMS_TBL") + " WHERE DOC_ID = '" +
                         id + "' ORDER BY COUNTER");
    for (r.first(); !r.eof(); r.next()) out += (out.empty() ? "" : " ") + r.value(0).text + "/" + r.value(1).text;
    return out;
  }
  std::string stock_lines_of(const std::string& vou) {
    std::string out;
    Db_Result r = select("SELECT ITEM_ID FROM " + physical("ST_TRANS_DETAILS_TBL") + " WHERE VOU_ID = '" + vou +
                         "' ORDER BY ITEM_ID");
    for (r.first(); !r.eof(); r.next()) out += (out.empty() ? "" : " ") + r.value(0).text;
    return out;
  }
  std::string totals_of(const std::string& id) {
    Db_Result r = select("SELECT CARD_AMNT, CHIQUE_VAL, OTHER_PAYMENT, TOTAL_BP FROM " + physical("AR_INV_TBL") +
                         " WHERE DOC_ID = '" + id + "'");
    if (r.is_empty()) return "<none>";
    return norm(r.value(0).text) + "/" + norm(r.value(1).text) + "/" + norm(r.value(2).text) + "/" +
           norm(r.value(3).text);
  }
  std::string store_of(const std::string& item) {
    return norm(value_of("SELECT COALESCE(SUM(QTY * VOU_SIGN), 0) FROM " + physical("ST_TRANS_DETAILS_TBL") +
                         " WHERE STORE_ID = 'S1' AND ITEM_ID = '" + item + "'"));
  }
  // What the screen does: the voucher found, the lines and vouchers of the
  // invoice read, then the run in one transaction.
  int remove(const std::string& id, const std::string& program_for, std::vector<Program_Line>* listed = nullptr) {
    Program_Removal removal{"CR", id, program_for, "", "2024-03-20", "S1", "D1"};
    std::string type;
    Find_Issue_Voucher(kSession, "CR", id, removal.st_vou_id, type);
    std::vector<Program_Line> lines;
    std::vector<Program_Voucher> vouchers;
    EXPECT_EQ(Load_Program_Lines(kSession, removal, lines), 0);
    EXPECT_EQ(Load_Program_Vouchers(kSession, "CR", id, vouchers), 0);
    if (listed != nullptr) lines = *listed;
    return in_trans([&] { return Remove_Program_Items(kSession, removal, lines, vouchers); });
  }
  // The removal log: "item qty counter vou" per row, in counter order.
  std::string removal_log() {
    std::string out;
    Db_Result r = select("SELECT ITEM_ID, QTY, COUNTER, VOU_ID, TRANS_TYPE, INV_TYPE, INV_ID, STORE_ID, DISTR_ID, "
                         "VOU_DATE FROM " + physical("DS_ISSUE_DEL_TBL") + " WHERE REC_OWNER = '2' ORDER BY COUNTER");
    for (r.first(); !r.eof(); r.next()) {
      out += std::string(out.empty() ? "" : "; ") + r.value(0).text + " " + norm(r.value(1).text) + " " +
             r.value(2).text + " " + r.value(3).text;
      EXPECT_EQ(r.value(4).text + "|" + r.value(5).text + "|" + r.value(7).text + "|" + r.value(8).text + "|" +
                    r.value(9).text.substr(0, 10),
                "SL_IS_SLO_O|CR|S1|D1|2024-03-20");
    }
    return out;
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Program_Removal_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Program_Removal_Test, ProgramOrActivationLinesGoWithTheirStockLinesAndAreLogged) {
  struct Case {
    const char* name;
    const char* program_for;
    const char* lines_left;
    const char* stock_left;
    const char* totals;  // CARD_AMNT/CHIQUE_VAL/OTHER_PAYMENT/TOTAL_BP
    const char* log;
  } const cases[] = {
      {"empty kind: program", "", "A/0 T/11", "A T", "5/6/0/9", "P 2 0001 V1; Q 1 0002 V1"},
      {"kind 1: program", "1", "A/0 T/11", "A T", "5/6/0/9", "P 2 0001 V1; Q 1 0002 V1"},
      {"kind 2: activation", "2", "A/0 P/8 Q/8", "A P Q", "0/0/7/9", "T 4 0001 V1"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    run_setup("DELETE FROM " + physical("DS_ISSUE_DEL_TBL"));
    run_setup("DELETE FROM " + physical("ST_TRANS_DETAILS_TBL"));
    run_setup("DELETE FROM " + physical("ST_TRANS_HEADERS_TBL"));
    const std::string id = "INV" + std::to_string(++n);
    program_invoice(id, "V1");
    const std::string p = store_of("P"), t = store_of("T");
    ASSERT_EQ(remove(id, c.program_for), 0);
    EXPECT_EQ(lines_of(id), c.lines_left);
    EXPECT_EQ(stock_lines_of("V1"), c.stock_left);
    EXPECT_EQ(totals_of(id), c.totals);
    EXPECT_EQ(removal_log(), c.log);
    EXPECT_EQ(count_of("SELECT COUNT(DISTINCT TRANS_CODE) FROM " + physical("DS_ISSUE_DEL_TBL")), 1);
    // The store gets back what the removed stock lines issued.
    EXPECT_EQ(store_of("P"), std::string(c.program_for) == "2" ? p : "0") << "was " << p;
    EXPECT_EQ(store_of("T"), std::string(c.program_for) == "2" ? "0" : t) << "was " << t;
  }
}

TEST_P(Program_Removal_Test, TheCounterIsTheListedRowAndAnInvoiceWithoutLinesStillClearsItsTotal) {
  program_invoice("INV1", "V1");
  // A listed row without item counts for the row numbers.
  std::vector<Program_Line> listed = {{"P", Decimal()}, {"", Decimal()}, {"Q", Decimal()}};
  Text2Dec("2", listed[0].qty);
  Text2Dec("1", listed[2].qty);
  ASSERT_EQ(remove("INV1", "1", &listed), 0);
  EXPECT_EQ(removal_log(), "P 2 0001 V1; Q 1 0003 V1");

  // No program lines, no voucher: no log row, the total cleared anyway.
  inv("CR", "INV2");
  run_setup("UPDATE " + physical("AR_INV_TBL") + " SET OTHER_PAYMENT = 7 WHERE DOC_ID = 'INV2'");
  run_setup("DELETE FROM " + physical("DS_ISSUE_DEL_TBL"));
  std::string vou, type;
  EXPECT_EQ(Find_Issue_Voucher(kSession, "CR", "INV2", vou, type), kErr_No_Data);
  ASSERT_EQ(remove("INV2", ""), 0);
  EXPECT_EQ(log_rows(), 0);
  EXPECT_EQ(totals_of("INV2"), "0/0/0/0");
}

TEST_P(Program_Removal_Test, AFailureRollsBackTheLogRowsAndTheLines) {
  program_invoice("INV1", "V1");
  // The lines of INV1 listed against an invoice number that does not
  // exist: the log rows are written, the header update matches nothing.
  Program_Removal removal{"CR", "NONE", "", "V1", "2024-03-20", "S1", "D1"};
  std::vector<Program_Line> lines;
  ASSERT_EQ(Load_Program_Lines(kSession, Program_Removal{"CR", "INV1", ""}, lines), 0);
  ASSERT_EQ(lines.size(), 2u);
  std::vector<Program_Voucher> vouchers = {{"SL_IS_SLO_O", "V1"}};
  EXPECT_EQ(in_trans([&] { return Remove_Program_Items(kSession, removal, lines, vouchers); }), kErr_No_Data);
  EXPECT_EQ(log_rows(), 0);
  EXPECT_EQ(stock_lines_of("V1"), "A P Q T");
  EXPECT_EQ(in_trans([&] { return Remove_Program_Items(kSession, Program_Removal{"CR", ""}, lines, vouchers); }),
            kErr_Empty_Key_Control);
  EXPECT_EQ(log_rows(), 0);
}

TEST(Program_Removal_Rule, AShipmentFromStatusTwoOnBlocksTheRun) {
  struct Case {
    const char *shipment, *status;
    bool allowed;
  } const cases[] = {
      {"", "", true},      {"", "4", true},     {"SH1", "", true},   {"SH1", "0", true},  {"SH1", "1", true},
      {"SH1", "2", false}, {"SH1", "3", false}, {"SH1", "4", false}, {"SH1", "9", false}, {"SH1", "701", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Program_Removal_Allowed(c.shipment, c.status), c.allowed) << c.shipment << " " << c.status;
  EXPECT_EQ(Program_Gift_Type(""), 8);
  EXPECT_EQ(Program_Gift_Type("1"), 8);
  EXPECT_EQ(Program_Gift_Type("2"), 11);
}

// ---------------------------------------------------------------------------
// The invoice information view's reads

class Inv_Info_Test : public Inv_Tools_Test {
 protected:
  // "item/gift=qty@doc" per row of the opened query.
  static std::string rows_of(O_Query& query, const char* gift_col, const char* doc_col) {
    std::string out;
    for (; !query.Eof(); query.Next())
      out += (out.empty() ? "" : " ") + Trim_Text(query.AsText("ITEM_ID")) + "/" +
             std::to_string(Text2Int(query.AsText(gift_col))) + "=" + norm(query.AsText("QTY")) + "@" +
             Trim_Text(query.AsText(doc_col)) + "(" + Trim_Text(query.AsText("ITEM_LNAME")) + ")";
    return out;
  }
  static std::vector<Info_Stock_Line> stock_of(O_Query& query) {
    std::vector<Info_Stock_Line> out;
    for (query.First(); !query.Eof(); query.Next()) {
      Info_Stock_Line line{{Trim_Text(query.AsText("ITEM_ID")), query.AsText("RATIO")}, Decimal()};
      Text2Dec(query.AsText("QTY"), line.qty);
      out.push_back(line);
    }
    return out;
  }
  // The test's own sum of the voucher lines of the type naming the
  // document(s), per item and gift type.
  std::string own_sum(const std::string& trans, const std::string& org_type, const std::string& orgs,
                      const std::string& item, int gift) {
    return norm(value_of("SELECT COALESCE(SUM(D.QTY), 0) FROM " + physical("ST_TRANS_DETAILS_TBL") + " D JOIN " +
                         physical("ST_TRANS_HEADERS_TBL") +
                         " H ON H.TRANS_TYPE = D.TRANS_TYPE AND H.VOU_ID = D.VOU_ID WHERE H.TRANS_TYPE = '" + trans +
                         "' AND H.TRNSF_TYPE = '" + org_type + "' AND H.ORG_VOU IN (" + orgs + ") AND D.ITEM_ID = '" +
                         item + "' AND D.RATIO = " + std::to_string(gift)));
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Inv_Info_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Inv_Info_Test, TheVouchersAndReturnsOfAnInvoiceAreReadAndSummedPerLine) {
  item("A", 0);
  item("B", 0);
  inv("CA", "INV1");
  inv_line("CA", "INV1", "A", 5, 5, "0");
  inv_line("CA", "INV1", "A", 2, 2, "1");  // a gift line of the same item
  inv_line("CA", "INV1", "B", 1, 0, "0");
  // The sold line issued in two vouchers, the gift line in a third; Z
  // matches no line.
  voucher("SL_IS_SLO_O", "V0", "CA", "INV1", "A", 2, 1);
  voucher("SL_IS_SLO_O", "V1", "CA", "INV1", "A", 3, 0);
  voucher("SL_IS_SLO_O", "V2", "CA", "INV1", "A", 2, 0);
  voucher("SL_IS_SLO_O", "V2", "CA", "INV1", "Z", 1, 0);
  // Two returns of A, each received back.
  inv("RC", "R1", "INV1");
  inv("RC", "R2", "INV1");
  inv_line("RC", "R1", "A", 1, 1, "0");
  inv_line("RC", "R2", "A", 1, 1, "0");
  voucher("SL_RC_SLI_I", "RV1", "RC", "R1", "A", 1, 0);
  voucher("SL_RC_SLI_I", "RV2", "RC", "R2", "A", 1, 0);
  // The credit invoice of that number and its documents are another's.
  inv("CR", "INV1");
  inv_line("CR", "INV1", "A", 9, 9, "0");
  inv("RD", "R3", "INV1");
  inv_line("RD", "R3", "A", 4, 4, "0");
  voucher("SL_IS_SLO_O", "V3", "CR", "INV1", "A", 9, 0);
  voucher("SL_RC_SLI_I", "RV3", "RD", "R3", "A", 4, 0);
  voucher("SL_RC_SLI_I", "RV4", "RC", "INV1", "A", 7, 0);  // a receipt naming the invoice itself

  O_Query returns;
  ASSERT_EQ(Load_Return_Lines(kSession, "CA", "INV1", returns), 0);
  TStringList return_ids;
  std::string ret_rows;
  for (; !returns.Eof(); returns.Next()) {
    return_ids.push_back(returns.AsText("RET_INV_ID"));
    ret_rows += (ret_rows.empty() ? "" : " ") + Trim_Text(returns.AsText("ITEM_ID")) + "@" +
                Trim_Text(returns.AsText("RET_INV_ID")) + "(" + Trim_Text(returns.AsText("ITEM_LNAME")) + ")";
  }
  EXPECT_EQ(ret_rows, "A@R1(l-A) A@R2(l-A)");
  EXPECT_EQ(Distinct_Values({"R1", " R1", "", "R2", "R1"}), (TStringList{"R1", "R2"}));

  O_Query issues;
  ASSERT_EQ(Load_Issue_Lines(kSession, "CA", "INV1", issues), 0);
  EXPECT_EQ(rows_of(issues, "RATIO", "VOU_ID"), "A/1=2@V0(l-A) A/0=3@V1(l-A) A/0=2@V2(l-A) Z/0=1@V2()");
  O_Query receipts;
  ASSERT_EQ(Load_Return_Receipt_Lines(kSession, "CA", return_ids, receipts), 0);
  EXPECT_EQ(rows_of(receipts, "RATIO", "VOU_ID"), "A/0=1@RV1(l-A) A/0=1@RV2(l-A)");

  // The sums per invoice line against the test's own queries.
  const std::vector<Info_Line_Key> lines = {{"A", "0"}, {"A", "1"}, {"B", ""}};
  const std::vector<Decimal> issued = Sum_Issued_Qty(lines, stock_of(issues));
  const std::vector<Decimal> back = Sum_Returned_Receipt_Qty(lines, stock_of(receipts));
  ASSERT_EQ(issued.size(), 3u);
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(Dec2Text(issued[0]), own_sum("SL_IS_SLO_O", "CA", "'INV1'", "A", 0));
  EXPECT_EQ(Dec2Text(issued[0]), "5");
  EXPECT_EQ(Dec2Text(issued[1]), own_sum("SL_IS_SLO_O", "CA", "'INV1'", "A", 1));
  EXPECT_EQ(Dec2Text(issued[1]), "2");
  EXPECT_EQ(Dec2Text(issued[2]), "0");
  EXPECT_EQ(Dec2Text(back[0]), own_sum("SL_RC_SLI_I", "RC", "'R1','R2'", "A", 0));
  EXPECT_EQ(Dec2Text(back[0]), "2");
  EXPECT_EQ(Dec2Text(back[1]), "0");

  // No returns: nothing to read.
  O_Query none;
  EXPECT_EQ(Load_Return_Receipt_Lines(kSession, "CA", {}, none), 0);
  EXPECT_FALSE(none.Active());
}

}  // namespace
}  // namespace vdo
