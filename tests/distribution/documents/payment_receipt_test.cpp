// The payment receipt's posting to its credit invoices on both engines, read
// back by the test's own SQL: after every step of a receipt's life (new,
// changed amount, moved to another invoice, deleted, without invoice) each
// invoice's TOT_PAID is its opening amount plus Σ NET_VAL of the receipts
// naming it; a receipt changed or deleted elsewhere since it was loaded is
// refused with -1176 and an invoice deleted meanwhile with -1225, nothing
// written; two stations saving at once. Also the rules without database
// (credit type 365, the invoice's distributor 323, the remainder, the
// offer's totals) and the look-ups of a receipt's invoice and of a credit
// invoice naming it, with hostile values.
#include "distribution/documents/payment_receipt.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "core/status.h"
#include "distribution/documents/price_offer.h"
#include "distribution/invoices/invoice_db_fixture.h"
#include "kit/station_process.h"
#include "kit/temp_dir.h"
#include "receipt_steps.h"
#include "session/periods.h"

namespace vdo {
namespace {

using testing_receipts::Delete_Receipt;
using testing_receipts::Save_Receipt;

Decimal money(const std::string& text) {
  Decimal d;
  EXPECT_EQ(Text2Dec(text, d), 0) << text;
  return d;
}

// ---------------------------------------------------------------------------
// Rules without database

TEST(Receipt_Rules, CreditTypeAndInvoiceDistributor) {
  struct Case {
    const char* cr_lmt_typ;
    int status;
  } types[] = {{"0", kAR_Cash_Account_Only}, {"", kAR_Cash_Account_Only}, {" 0 ", kAR_Cash_Account_Only},
               {"1", 0},
               {"2", 0}};
  for (const Case& c : types) EXPECT_EQ(Check_Receipt_Distr(c.cr_lmt_typ), c.status) << "[" << c.cr_lmt_typ << "]";
  struct Owner {
    const char* receipt;
    const char* invoice;
    int status;
  } owners[] = {{"", "010001", 0},
                {"010001", "010001", 0},
                {"010001 ", "010001", 0},
                {"010001", "010002", kAR_Receipt_Account_Mismatch},
                {"010001", "", kAR_Receipt_Account_Mismatch}};
  for (const Owner& c : owners)
    EXPECT_EQ(Check_Receipt_Invoice_Distr(c.receipt, c.invoice), c.status) << c.receipt << "/" << c.invoice;
}

TEST(Receipt_Rules, RemainderAndOfferTotalsAreExactDecimals) {
  // net, returns, paid -> remainder
  EXPECT_EQ(Calc_Org_Inv_Remainder(money("100"), money("20"), money("30.5")), money("49.5"));
  EXPECT_EQ(Calc_Org_Inv_Remainder(money("0.3"), money("0.1"), money("0.2")), money("0"));
  EXPECT_EQ(Calc_Org_Inv_Remainder(money("50"), money("0"), money("70")), money("-20"));
  struct Line {
    const char* qty;
    const char* price;
    const char* total;
  } lines[] = {{"0", "12.5", "0"}, {"3", "1.005", "3.02"}, {"2", "0.1", "0.2"}, {"1", "0.1", "0.1"},
               {"1.5", "10", "15"}};
  std::vector<Decimal> totals;
  for (const Line& l : lines) {
    const Decimal total = Calc_Offer_Row_Total(money(l.qty), money(l.price), 2);
    EXPECT_EQ(total, money(l.total)) << l.qty << " x " << l.price;
    totals.push_back(total);
  }
  // 0 + 3.02 + 0.2 + 0.1 + 15, exactly.
  EXPECT_EQ(Calc_Offer_Total(totals), money("18.32"));
  EXPECT_EQ(Calc_Offer_Total({}), money("0"));
}

// ---------------------------------------------------------------------------
// On both engines

class Payment_Receipt_Test : public testing_invoices::Invoice_Db_Test {
 protected:
  void SetUp() override {
    Register_Payment_Receipt_Schema();
    Invoice_Db_Test::SetUp();
  }

  // A credit (or other) invoice of the distributor with its opening TOT_PAID.
  void invoice(const std::string& id, const std::string& paid, const std::string& type = "CR",
               const std::string& distr = "D1") {
    run_setup("INSERT INTO " + physical("AR_INV_TBL") + " (S_SERIAL, FLAG_TYPE, DOC_ID, DISTR_ID, TOT_PAID) VALUES ('H" +
              type + id + "', '" + type + "', '" + id + "', '" + distr + "', " + paid + ")");
    opening_[type + id] = paid;
  }
  // The invoice's TOT_PAID as stored, to the cent: the column is a binary
  // number, so a sum of stored amounts is compared after rounding.
  std::string paid(const std::string& id, const std::string& type = "CR") {
    const auto r = rows("SELECT COALESCE(TOT_PAID, 0) FROM " + physical("AR_INV_TBL") + " WHERE FLAG_TYPE = '" + type +
                            "' AND DOC_ID = :V",
                        id);
    return r.empty() ? "<none>" : Dec2Text(Dec_Round(money(r[0]), 2));
  }
  // Every credit invoice whose TOT_PAID is not its opening amount plus the
  // receipts naming it, by the test's own query: "id:paid≠expected".
  std::string drift() {
    std::string out;
    for (const std::string& r :
         rows("SELECT I.DOC_ID, COALESCE(I.TOT_PAID, 0), COALESCE((SELECT SUM(R.NET_VAL) FROM " +
              physical("AR_INV_TBL") + " R WHERE R.FLAG_TYPE = 'PR' AND R.ORG_INV_ID = I.DOC_ID), 0) FROM " +
              physical("AR_INV_TBL") + " I WHERE I.FLAG_TYPE = 'CR' ORDER BY I.DOC_ID")) {
      const std::size_t a = r.find('|'), b = r.rfind('|');
      const std::string id = r.substr(0, a);
      const Decimal stored = money(r.substr(a + 1, b - a - 1));
      Decimal expected;
      Dec_Add(money(opening_["CR" + id]), money(r.substr(b + 1)), expected);
      if (Dec_Round(stored, 2) != Dec_Round(expected, 2)) out += id + ":" + r.substr(a + 1, b - a - 1) + " ";
    }
    return out;
  }
  std::string receipts() {
    std::string out;
    for (const std::string& r : rows("SELECT DOC_ID, COALESCE(ORG_INV_ID, ''), NET_VAL FROM " + physical("AR_INV_TBL") +
                                     " WHERE FLAG_TYPE = 'PR' ORDER BY DOC_ID"))
      out += (out.empty() ? "" : " ") + r;
    return out;
  }

  std::map<std::string, std::string> opening_;
};

INSTANTIATE_TEST_SUITE_P(Engines, Payment_Receipt_Test,
                         ::testing::Values(testing_invoices::Engine::sqlite, testing_invoices::Engine::mariadb),
                         test_engines::engine_name);

// One receipt's life, step by step; after each, every invoice's TOT_PAID
// agrees with the receipts naming it, and the named invoices moved as said.
TEST_P(Payment_Receipt_Test, EachInvoiceKeepsTheSumOfItsReceipts) {
  invoice("C1", "15");
  invoice("C2", "0");
  invoice("C1", "7", "CA");  // a cash invoice of the same number is no credit invoice
  struct Step {
    const char* name;
    const char* doc;
    bool deleted;
    Receipt_Payment loaded;  // empty inv and 0: a new receipt
    Receipt_Payment now;
    const char* c1;
    const char* c2;
  };
  const Step steps[] = {
      {"new 100 on C1", "R1", false, {}, {"C1", money("100")}, "115", "0"},
      {"100 changed to 80", "R1", false, {"C1", money("100")}, {"C1", money("80")}, "95", "0"},
      {"moved to C2", "R1", false, {"C1", money("80")}, {"C2", money("80")}, "15", "80"},
      {"second receipt 0.1 on C2", "R2", false, {}, {"C2", money("0.1")}, "15", "80.1"},
      {"saved without invoice", "R3", false, {}, {"", money("55")}, "15", "80.1"},
      {"R3 given C1", "R3", false, {"", money("55")}, {"C1", money("55")}, "70", "80.1"},
      {"R1 deleted", "R1", true, {"C2", money("80")}, {}, "70", "0.1"},
      {"R3 deleted", "R3", true, {"C1", money("55")}, {}, "15", "0.1"},
  };
  bool first_of[4] = {true, true, true, true};
  for (const Step& s : steps) {
    const int n = s.doc[1] - '0';
    const bool is_new = first_of[n];
    first_of[n] = false;
    const int rc = s.deleted ? Delete_Receipt(kSession, s.doc, s.loaded)
                             : Save_Receipt(kSession, s.doc, is_new ? nullptr : &s.loaded, s.now);
    ASSERT_EQ(rc, 0) << s.name;
    EXPECT_EQ(paid("C1"), s.c1) << s.name;
    EXPECT_EQ(paid("C2"), s.c2) << s.name;
    EXPECT_EQ(paid("C1", "CA"), "7") << s.name;
    EXPECT_EQ(drift(), "") << s.name;
  }
  EXPECT_EQ(receipts(), "R2|C2|0.1");
}

// What another station did since the screen loaded the receipt, and an
// invoice gone meanwhile: refused, nothing of the save or delete stays.
TEST_P(Payment_Receipt_Test, ChangedReceiptsAndVanishedInvoicesAreRefused) {
  invoice("C1", "0");
  invoice("C2", "0");
  ASSERT_EQ(Save_Receipt(kSession, "R1", nullptr, {"C1", money("100")}), 0);
  const std::string before = receipts() + " / " + paid("C1") + " " + paid("C2");
  struct Case {
    const char* name;
    bool deleted;
    Receipt_Payment loaded;
    Receipt_Payment now;
    const char* doc;
    int status;
  } cases[] = {
      {"saved over another amount", false, {"C1", money("90")}, {"C1", money("80")}, "R1", kErr_Rec_Changed},
      {"saved over another invoice", false, {"C2", money("100")}, {"C1", money("80")}, "R1", kErr_Rec_Changed},
      {"deleted over another amount", true, {"C1", money("90")}, {}, "R1", kErr_Rec_Changed},
      {"saved after a delete elsewhere", false, {"C1", money("100")}, {"C1", money("80")}, "R9", kErr_Rec_Changed},
      {"deleted after a delete elsewhere", true, {"C1", money("100")}, {}, "R9", kErr_Rec_Changed},
      {"moved to an invoice deleted meanwhile", false, {"C1", money("100")}, {"C7", money("100")}, "R1", kErr_No_Data},
      {"new on an invoice deleted meanwhile", false, {}, {"C7", money("5")}, "R5", kErr_No_Data},
  };
  for (const Case& c : cases) {
    const bool is_new = c.loaded.inv_id.empty() && c.loaded.amount == Decimal();
    const int rc = c.deleted ? Delete_Receipt(kSession, c.doc, c.loaded)
                             : Save_Receipt(kSession, c.doc, is_new ? nullptr : &c.loaded, c.now);
    EXPECT_EQ(rc, c.status) << c.name;
    EXPECT_EQ(receipts() + " / " + paid("C1") + " " + paid("C2"), before) << c.name;
  }
  // The stored receipt's own invoice deleted: its delete cannot take the
  // amount off and is refused whole.
  run_setup("DELETE FROM " + physical("AR_INV_TBL") + " WHERE FLAG_TYPE = 'CR' AND DOC_ID = 'C1'");
  EXPECT_EQ(Delete_Receipt(kSession, "R1", {"C1", money("100")}), kErr_No_Data);
  EXPECT_EQ(receipts(), "R1|C1|100");
}

// The receipt's invoice kept only in AR_PAID_INV_TBL, and a credit invoice
// naming the receipt: values that hold quotes and SQL match byte for byte.
TEST_P(Payment_Receipt_Test, LooksUpTheReceiptsInvoiceAndItsUseWithBoundValues) {
  const std::string hostile = "R'1\" Or 1=1 --";
  run_setup("INSERT INTO " + physical("AR_PAID_INV_TBL") +
            " (S_SERIAL, FLAG_TYPE, DOC_ID, DOC_FLAG, VOUCHER_ID) VALUES ('P1', 'PR', 'R''1\" Or 1=1 --', 'CR', 'C5')");
  run_setup("INSERT INTO " + physical("AR_PAID_INV_TBL") +
            " (S_SERIAL, FLAG_TYPE, DOC_ID, DOC_FLAG, VOUCHER_ID) VALUES ('P2', 'PR', 'R2', 'CA', 'C6')");
  std::string inv;
  EXPECT_EQ(Load_Receipt_Org_Inv(kSession, "PR", hostile, inv), 0);
  EXPECT_EQ(inv, "C5");
  inv.clear();
  EXPECT_EQ(Load_Receipt_Org_Inv(kSession, "PR", "R2", inv), kErr_No_Data);  // paid by a cash invoice row only
  EXPECT_EQ(Load_Receipt_Org_Inv(kSession, "PR", "R'1", inv), kErr_No_Data);
  EXPECT_EQ(inv, "");

  run_setup("INSERT INTO " + physical("AR_INV_TBL") +
            " (S_SERIAL, FLAG_TYPE, DOC_ID, RELATED_DOC_ID) VALUES ('I1', 'CR', 'C5', 'R''1\" Or 1=1 --')");
  run_setup("INSERT INTO " + physical("AR_INV_TBL") +
            " (S_SERIAL, FLAG_TYPE, DOC_ID, RELATED_DOC_ID) VALUES ('I2', 'CA', 'C6', 'R2')");
  bool used = false;
  EXPECT_EQ(Lock_Used_Receipt(kSession, hostile, used), 0);
  EXPECT_TRUE(used);
  EXPECT_EQ(Lock_Used_Receipt(kSession, "R2", used), 0);
  EXPECT_FALSE(used) << "named by a cash invoice only";
  EXPECT_EQ(Lock_Used_Receipt(kSession, "R'1", used), 0);
  EXPECT_FALSE(used);
}

TEST_P(Payment_Receipt_Test, PeriodOfTheReceiptDateInThreeDigits) {
  TO_Periods* periods = Get_Session_Periods(kSession, "SA");
  periods->SetYear_Start("2024-01-01");
  periods->SetStart_Open(1);
  periods->SetFirst_Open(1);
  periods->SetLast_Open(12);
  EXPECT_EQ(Set_Receipt_Period(kSession, "2024-08-05"), "008");
  EXPECT_EQ(Set_Receipt_Period(kSession, "2024-12-31"), "012");
  EXPECT_EQ(Set_Receipt_Period(kSession, ""), "");
  EXPECT_EQ(Set_Receipt_Period(kSession, "0000-00-00"), "");
  Free_Session_Periods(kSession);
}

// Two stations (station/receipt_station.cpp, separate processes). The
// first holds its transaction open after its payment is moved until the
// second has begun; on MariaDB the second's locking read or update waits
// for the first's row, on one SQLite file its transaction waits for the
// write lock. Each case ends in the test's own check of TOT_PAID.
class Receipt_Stations : public Payment_Receipt_Test {
 protected:
  // Runs the two stations (arguments after STATION: MODE DOC INV AMOUNT
  // LOADED_INV LOADED_AMOUNT); their outputs.
  std::vector<std::string> run_stations(const std::vector<std::string>& first,
                                        const std::vector<std::string>& second) {
    Temp_Dir folders{"vdo_receipt_stations"};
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
    const auto start = [&](int i, const std::vector<std::string>& work) {
      const std::string n = std::to_string(i + 1);
      std::vector<std::string> args = {folders.file("station" + n), record_.Driver_Name, record_.Sql_DB_Name, prefix_,
                                       n};
      args.insert(args.end(), work.begin(), work.end());
      args.push_back(barrier.string());
      return stations[i].start(VDO_RECEIPT_STATION, args);
    };
    std::vector<std::string> outputs(2);
    if (!start(0, first)) return outputs;
    EXPECT_TRUE(wait_for(barrier / "held_1")) << "the first station moved its payment";
    if (start(1, second)) {
      EXPECT_TRUE(wait_for(barrier / "ready_2"));
    }
    std::ofstream(barrier / "go") << "go";
    for (int i = 0; i < 2; ++i) EXPECT_EQ(stations[i].finish(outputs[i]), 0) << outputs[i];
    return outputs;
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Receipt_Stations,
                         ::testing::Values(testing_invoices::Engine::sqlite, testing_invoices::Engine::mariadb),
                         test_engines::engine_name);

TEST_P(Receipt_Stations, TwoNewReceiptsOnOneInvoiceBothCount) {
  invoice("C1", "0");
  const auto out = run_stations({"new", "R1", "C1", "30", "", "0"}, {"new", "R2", "C1", "40", "", "0"});
  EXPECT_NE(out[0].find("status 0\n"), std::string::npos) << out[0];
  EXPECT_NE(out[1].find("status 0\n"), std::string::npos) << out[1];
  EXPECT_EQ(paid("C1"), "70");
  EXPECT_EQ(drift(), "");
}

TEST_P(Receipt_Stations, EditedOnOneStationDeletedOnTheOtherIsRefused) {
  invoice("C1", "0");
  ASSERT_EQ(Save_Receipt(kSession, "R1", nullptr, {"C1", money("100")}), 0);
  ASSERT_EQ(paid("C1"), "100");
  // Both loaded the receipt at 100; the edit to 80 commits first.
  const auto out = run_stations({"edit", "R1", "C1", "80", "C1", "100"}, {"delete", "R1", "", "0", "C1", "100"});
  EXPECT_NE(out[0].find("status 0\n"), std::string::npos) << out[0];
  EXPECT_NE(out[1].find("status " + std::to_string(kErr_Rec_Changed) + "\n"), std::string::npos) << out[1];
  EXPECT_EQ(receipts(), "R1|C1|80");
  EXPECT_EQ(paid("C1"), "80");
  EXPECT_EQ(drift(), "");
}

}  // namespace
}  // namespace vdo
