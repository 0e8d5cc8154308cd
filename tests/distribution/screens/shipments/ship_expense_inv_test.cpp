// The shipment expense invoice on each engine, read back with the test's own
// SQL: created, kept, repriced and deleted as the shipping price changes;
// the discounted price rounded to the cent; the return; the fee's stock lines
// removed with one error-log entry; a refused save leaving nothing in the
// caller's transaction; the invoice counted in the shipment's totals.
#include "distribution/screens/shipments/ship_expense_invoice.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/err_log.h"
#include "core/status.h"
#include "data/db/faults.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "distribution/invoices/invoice_db_fixture.h"
#include "distribution/shipments/ship_record.h"
#include "distribution/shipments/shipments_schema.h"

namespace vdo {
namespace {

using testing_invoices::Engine;
using Rows = std::vector<std::string>;

class Err_Log_Recorder : public O_Err_Log_Writer {
 public:
  Err_Log_Recorder() { previous_ = Register_Err_Log_Writer(this); }
  ~Err_Log_Recorder() override { Register_Err_Log_Writer(previous_); }
  int Write_Err_Log_Entry(const std::string&, const TStringList& lines) override {
    entries.push_back(lines);
    return 0;
  }
  std::vector<TStringList> entries;

 private:
  O_Err_Log_Writer* previous_ = nullptr;
};

Decimal dec(const char* text) {
  Decimal d;
  EXPECT_EQ(Text2Dec(text, d), 0) << text;
  return d;
}

class Ship_Expense_Test : public testing_invoices::Invoice_Db_Test {
 protected:
  void SetUp() override {
    Register_Shipment_Record_Schema();
    Invoice_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    db_->force_Read_Db_Tables();
    // After the test services, which bring a log writer of their own.
    log_ = std::make_unique<Err_Log_Recorder>();
    params_->Set_Param_Text("DS_SHIPMENT_FEES_ITEM", "FEE");
    params_->Set_Param_Text("DS_SHIP_INV_TAX_PERCENT", "14");
    add_item("FEE", "1");
    auto amount = std::make_shared<O_Dict>();
    amount->SetId("S_LOCAL_AMOUNT");
    amount->Format().SetLength(12);
    amount->Format().SetDec(2);
    ASSERT_NE(Add_Session_Dict(kSession, amount), nullptr);
    exec("INSERT INTO " + physical("DS_SHIPMENT_TBL") +
         " (S_SERIAL, DS_SHIPMENT, DISTR_ID, SL_LOC_ID, DOC_DATE) VALUES ('SH1', 'SH1', 'D1', 'L1', '2024-03-15')");
    caller_.session_id = kSession;
    caller_.form_name = "T_DS_SHIPMENT";
    caller_.form_key = "SH1";
    caller_.form_op = foSaveModify;
    caller_.params = params_.get();
  }
  void TearDown() override {
    log_.reset();
    Free_SA_Params();
    Invoice_Db_Test::TearDown();
  }

  void exec(const std::string& sql, const std::string& value = "") {
    exec_binds(sql, {{"V", value}});
  }
  // The statement with each named value bound (those it names).
  void exec_binds(const std::string& sql, const std::vector<std::pair<std::string, std::string>>& values) {
    Sql_Statement statement(sql);
    for (const auto& [name, value] : values)
      if (sql.find(":" + name) != std::string::npos) statement.bind_text(name, value);
    ASSERT_TRUE(setup_->execute(statement)) << sql << ": " << setup_->last_error().message;
  }

  // The save as the shipment screen calls it, in a transaction of its own;
  // the save's status (the transaction's end must agree).
  int save_expense(const std::string& distr, Decimal amount, std::string& inv_id) {
    EXPECT_EQ(Start_Session_Trans(kSession), 0);
    const int rc =
        Save_Shipment_Expense_Inv(caller_, distr, "", "", "L1", "SH1", "2024-03-15", amount, inv_id);
    EXPECT_EQ(End_Session_Trans(kSession), rc);
    Set_Session_Error_No(kSession, 0);
    return rc;
  }
  template <class Op>
  int in_trans(Op op) {
    EXPECT_EQ(Start_Session_Trans(kSession), 0);
    const int rc = op();
    EXPECT_EQ(End_Session_Trans(kSession), rc);
    Set_Session_Error_No(kSession, 0);
    return rc;
  }

  Rows headers() {
    return rows("SELECT FLAG_TYPE, DISTR_ID, DOC_DATE, DS_SHIPMENT, NET_VAL, INV_ADD_TAX, INV_NET_AFTER_TAX, "
                "TOTAL_VAL, LREMARKS, REC_OWNER FROM " +
                physical("AR_INV_TBL") + " ORDER BY FLAG_TYPE, DOC_ID");
  }
  Rows lines() {
    return rows("SELECT DOC_TYPE, ITEM_ID, GIFT_TYPE, QTY, ST_QTY, PRICE, NET_TOTAL FROM " +
                physical("SA_INVOICES_ITEMS_TBL") + " ORDER BY DOC_TYPE, DOC_ID, COUNTER");
  }

  // The log entries about shipments (a missing system table of this
  // fixture logs its own).
  std::vector<TStringList> shipment_log() const {
    std::vector<TStringList> found;
    for (const TStringList& entry : log_->entries)
      if (!entry.empty() && entry[0].rfind("Shipment [", 0) == 0) found.push_back(entry);
    return found;
  }

  Ship_Expense_Caller caller_;
  std::unique_ptr<Err_Log_Recorder> log_;
};

INSTANTIATE_TEST_SUITE_P(Engines, Ship_Expense_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Ship_Expense_Test, TheInvoiceFollowsTheShippingPrice) {
  struct Step {
    const char* name;
    const char* distr;
    const char* amount;
    const char* tax_percent;
    const char* fee_item;
    const char* number_in;   // "=": the number the last step left
    const char* number_out;  // "": cleared, "=": the number given, "new": a number unlike the last
    Rows header;             // every invoice header after the step
    Rows line;
  };
  const Rows none;
  // One shipment of distributor D1, step by step: each row starts from what
  // the rows above left.
  const Step steps[] = {
      {"amount 0 and no number: nothing", "D1", "0", "14", "FEE", "", "", none, none},
      {"an empty distributor: nothing", "", "69.5", "14", "FEE", "", "", none, none},
      {"no fee item: the number cleared, nothing written", "D1", "69.5", "14", "", "B100000009", "", none, none},
      {"a new invoice at 14 %", "D1", "69.5", "14", "FEE", "", "new",
       {"CR|D1|2024-03-15|SH1|69.5|9.73|79.23|69.5|Shipment exp. inv.|O"}, {"CR|FEE|51|1|1|69.5|69.5"}},
      {"the stored amount again: nothing written", "D1", "69.5", "0", "FEE", "=", "=",
       {"CR|D1|2024-03-15|SH1|69.5|9.73|79.23|69.5|kept|O"}, {"CR|FEE|51|1|1|69.5|69.5"}},
      {"a new amount at tax 0: the one line rewritten", "D1", "80", "0", "FEE", "=", "=",
       {"CR|D1|2024-03-15|SH1|80|0|80|80|Shipment exp. inv.|O"}, {"CR|FEE|51|1|1|80|80"}},
      {"a negative amount: a negative fee", "D1", "-10", "14", "FEE", "=", "=",
       {"CR|D1|2024-03-15|SH1|-10|-1.4|-11.4|-10|Shipment exp. inv.|O"}, {"CR|FEE|51|1|1|-10|-10"}},
      {"amount 0 with the invoice: deleted, the number cleared", "D1", "0", "14", "FEE", "=", "", none, none},
  };
  std::string last;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    params_->Set_Param_Text("DS_SHIP_INV_TAX_PERCENT", s.tax_percent);
    params_->Set_Param_Text("DS_SHIPMENT_FEES_ITEM", s.fee_item);
    std::string number = std::string(s.number_in) == "=" ? last : s.number_in;
    const std::string given = number;
    ASSERT_EQ(save_expense(s.distr, dec(s.amount), number), 0) << (messages_.boxes.empty() ? "" : messages_.boxes.back().text);
    const std::string out = s.number_out;
    if (out == "=") EXPECT_EQ(number, given);
    if (out == "") EXPECT_EQ(number, "");
    if (out == "new") EXPECT_TRUE(!number.empty() && number != last) << number;
    EXPECT_EQ(headers(), s.header);
    EXPECT_EQ(lines(), s.line);
    last = number;
    // A mark that only a rewrite of the header takes away.
    if (!number.empty()) exec("UPDATE " + physical("AR_INV_TBL") + " SET LREMARKS = 'kept' WHERE DOC_ID = :V", number);
  }
  EXPECT_EQ(footprint(), "0/0/0/0");
}

TEST_P(Ship_Expense_Test, ADiscountedPriceIsWrittenToTheCent) {
  // 69.5 less a 7.5 % BP discount is 64.2875: the fee carries 64.29.
  Decimal discounted;
  ASSERT_EQ(Dec_Mul(dec("69.5"), dec("0.925"), 6, discounted), 0);
  ASSERT_EQ(Dec2Text(discounted), "64.2875");
  std::string number;
  ASSERT_EQ(save_expense("D1", discounted, number), 0) << messages_.boxes.size();
  EXPECT_EQ(rows("SELECT NET_VAL, TOTAL_VAL, INV_ADD_TAX, INV_NET_AFTER_TAX FROM " + physical("AR_INV_TBL") +
                     " WHERE DOC_ID = :V",
                 number),
            Rows{"64.29|64.29|9.0006|73.2906"});
  EXPECT_EQ(lines(), Rows{"CR|FEE|51|1|1|64.29|64.29"});
  // The same price computed again matches the stored one: nothing written.
  exec("UPDATE " + physical("AR_INV_TBL") + " SET LREMARKS = 'kept' WHERE DOC_ID = :V", number);
  ASSERT_EQ(save_expense("D1", discounted, number), 0);
  EXPECT_EQ(rows("SELECT LREMARKS FROM " + physical("AR_INV_TBL") + " WHERE DOC_ID = :V", number), Rows{"kept"});
}

TEST_P(Ship_Expense_Test, RepricingKeepsTheInvoiceAndCountsInTheTotals) {
  // Nothing to reprice: no number on the shipment, an unknown shipment.
  EXPECT_EQ(in_trans([&] { return Update_Shipment_Expense_Inv(caller_, "SH1"); }), 0);
  EXPECT_EQ(in_trans([&] { return Update_Shipment_Expense_Inv(caller_, "SH9"); }), 0);
  EXPECT_EQ(footprint(), "0/0/0/0");

  std::string number;
  ASSERT_EQ(save_expense("D1", dec("69.5"), number), 0);
  exec("UPDATE " + physical("DS_SHIPMENT_TBL") + " SET WEIGHT_PRICE = 50, SHIP_AMOUNT_INV_ID = :V", number);
  // Another distributor and date on the stored invoice stay as they are.
  exec("UPDATE " + physical("AR_INV_TBL") + " SET DISTR_ID = 'D2', DOC_DATE = '2024-03-01' WHERE DOC_ID = :V", number);
  ASSERT_EQ(in_trans([&] { return Update_Shipment_Expense_Inv(caller_, "SH1"); }), 0) << messages_.boxes.size();
  EXPECT_EQ(headers(), Rows{"CR|D2|2024-03-01|SH1|50|7|57|50|Shipment exp. inv.|O"});
  EXPECT_EQ(lines(), Rows{"CR|FEE|51|1|1|50|50"});

  // A credit invoice of the shipment like any other: its weight 0.
  // The process-wide parameters the totals read, loaded first: this
  // company has no parameter rows, which is not the totals' failure.
  ASSERT_NE(Get_SA_Params(), nullptr);
  Set_Session_Error_No(kSession, 0);
  ASSERT_EQ(in_trans([&] { return Update_Shipment_Totals(kSession, "SH1"); }), 0);
  EXPECT_EQ(rows("SELECT INVOICES_TOTAL, RETURN_TOTAL, SHIP_TOTAL_WEIGHT FROM " + physical("DS_SHIPMENT_TBL")),
            Rows{"57|0|0"});

  // A stored number that names no invoice: nothing.
  exec("UPDATE " + physical("DS_SHIPMENT_TBL") + " SET SHIP_AMOUNT_INV_ID = 'B100000099'");
  EXPECT_EQ(in_trans([&] { return Update_Shipment_Expense_Inv(caller_, "SH1"); }), 0);
  EXPECT_EQ(footprint().substr(0, 3), "1/1");

  EXPECT_EQ(in_trans([&] { return Delete_Shipment_Expense_Inv(caller_, "B100000099"); }), 0);
  EXPECT_EQ(in_trans([&] { return Delete_Shipment_Expense_Inv(caller_, number); }), 0);
  EXPECT_EQ(footprint(), "0/0/0/0");
}

TEST_P(Ship_Expense_Test, TheReturnIsWrittenRewrittenAndDeleted) {
  std::string number;
  ASSERT_EQ(save_expense("D1", dec("50"), number), 0);
  std::string ret;
  // Amount 0 or no fee item: nothing.
  EXPECT_EQ(in_trans([&] {
              return Save_Shipment_Expense_Ret_Inv(caller_, "D1", "", "", "L1", "SH1", "2024-04-01", Decimal(), number,
                                                   ret);
            }),
            0);
  EXPECT_EQ(ret, "");
  EXPECT_EQ(count("AR_INV_TBL", "FLAG_TYPE = 'RD'"), 0);

  const auto save_return = [&](const char* amount) {
    return in_trans([&] {
      return Save_Shipment_Expense_Ret_Inv(caller_, "D1", "", "", "L1", "SH1", "2024-04-01", dec(amount), number, ret);
    });
  };
  ASSERT_EQ(save_return("50"), 0) << messages_.boxes.size();
  ASSERT_FALSE(ret.empty());
  // The tax by the voucher's own rule (DS_INV_TAX_PERCENT 14 here).
  const std::string sql = "SELECT DOC_ID, ORG_INV_ID, VOU_SIGN, DISTR_ID, DOC_DATE, DS_SHIPMENT, NET_VAL, "
                          "INV_ADD_TAX, INV_NET_AFTER_TAX, REC_OWNER FROM " +
                          physical("AR_INV_TBL") + " WHERE FLAG_TYPE = 'RD'";
  EXPECT_EQ(rows(sql), Rows{ret + "|" + number + "|-1|D1|2024-04-01|SH1|50|7|57|O"});
  const std::string first = ret;
  ASSERT_EQ(save_return("40"), 0);
  EXPECT_EQ(ret, first);
  EXPECT_EQ(rows(sql), Rows{ret + "|" + number + "|-1|D1|2024-04-01|SH1|40|5.6|45.6|O"});
  EXPECT_EQ(count("SA_INVOICES_ITEMS_TBL", "DOC_TYPE = 'RD'"), 1);

  EXPECT_EQ(in_trans([&] { return Delete_Shipment_Expense_Ret_Inv(caller_, "B100000099"); }), 0);
  EXPECT_EQ(in_trans([&] { return Delete_Shipment_Expense_Ret_Inv(caller_, ret); }), 0);
  EXPECT_EQ(count("AR_INV_TBL", "FLAG_TYPE = 'RD'"), 0);
  EXPECT_EQ(count("SA_INVOICES_ITEMS_TBL", "DOC_TYPE = 'RD'"), 0);
  EXPECT_EQ(count("AR_INV_TBL", "FLAG_TYPE = 'CR'"), 1);
}

TEST_P(Ship_Expense_Test, TheFeeStockLinesGoAndTheHeaderStays) {
  std::string number;
  ASSERT_EQ(save_expense("D1", dec("50"), number), 0);
  exec("UPDATE " + physical("DS_SHIPMENT_TBL") + " SET SHIP_AMOUNT_INV_ID = :V", number);
  // No stock voucher yet: nothing, no log entry.
  EXPECT_EQ(in_trans([&] { return Delete_Shipment_Expense_Stock_Items(kSession, "SH1"); }), 0);
  EXPECT_TRUE(shipment_log().empty());

  // The stock voucher an invoice save issues, and another invoice's, whose
  // lines stay; a value with a quote stays a value.
  const auto voucher = [&](const std::string& vou, const std::string& org) {
    exec_binds("INSERT INTO " + physical("ST_TRANS_HEADERS_TBL") +
                   " (S_SERIAL, TRANS_TYPE, VOU_ID, ORG_VOU, TRNSF_TYPE) VALUES (:K, 'SL_IS_SLO_O', :V, :O, 'CR')",
               {{"K", "H" + vou}, {"V", vou}, {"O", org}});
    for (const char* counter : {"0001", "0002"})
      exec_binds("INSERT INTO " + physical("ST_TRANS_DETAILS_TBL") +
                     " (S_SERIAL, TRANS_TYPE, VOU_ID, COUNTER, ITEM_ID) VALUES (:K, 'SL_IS_SLO_O', :V, :C, 'FEE')",
                 {{"K", "L" + vou + counter}, {"V", vou}, {"C", counter}});
  };
  voucher("V1", number);
  voucher("V2", "B100000077");
  voucher("V'3", "B100000078");
  ASSERT_EQ(in_trans([&] { return Delete_Shipment_Expense_Stock_Items(kSession, "SH1"); }), 0);
  EXPECT_EQ(count("ST_TRANS_HEADERS_TBL"), 3);
  EXPECT_EQ(rows("SELECT VOU_ID, COUNT(*) FROM " + physical("ST_TRANS_DETAILS_TBL") + " GROUP BY VOU_ID ORDER BY VOU_ID"),
            (Rows{"V'3|2", "V2|2"}));
  ASSERT_EQ(shipment_log().size(), 1u);
  EXPECT_EQ(shipment_log()[0], TStringList{"Shipment [SH1] - Stock Voucher items for shipment inv amount Id [" + number +
                                         "] - is found with stock id V1 and the system delete its items"});

  // A quoted invoice number finds only its own voucher.
  ASSERT_EQ(in_trans([&] { return Delete_Expense_Inv_Stock_Items(kSession, "SH1", "CR", "B100000078"); }), 0);
  EXPECT_EQ(count("ST_TRANS_DETAILS_TBL"), 2);
  EXPECT_EQ(in_trans([&] { return Delete_Expense_Inv_Stock_Items(kSession, "SH1", "CR", "x' OR '1'='1"); }), 0);
  EXPECT_EQ(count("ST_TRANS_DETAILS_TBL"), 2);
  EXPECT_EQ(shipment_log().size(), 2u);
}

TEST_P(Ship_Expense_Test, ARefusedSaveLeavesNeitherInvoiceNorNumber) {
  // The shipment screen's save: the invoice, then its number on the
  // shipment, in one transaction.
  const auto screen_save = [&](std::string& number) {
    EXPECT_EQ(Start_Session_Trans(kSession), 0);
    int rc = Save_Shipment_Expense_Inv(caller_, "D1", "", "", "L1", "SH1", "2024-03-15", dec("69.5"), number);
    if (rc == 0) {
      O_Flds set;
      set.Add_Text_Fld("SHIP_AMOUNT_INV_ID", number);
      rc = Update_Shipment_Rec(kSession, "SH1", set);
    }
    if (rc != 0) Set_Session_Error_No(kSession, rc);
    const int ended = End_Session_Trans(kSession);
    Set_Session_Error_No(kSession, 0);
    return rc != 0 ? rc : ended;
  };
  int statements = 0;
  {
    std::string number;
    Db_Fault_Plan counting(Db_Fault_Point::prepare, 1000000);
    ASSERT_EQ(screen_save(number), 0);
    statements = counting.seen();
    ASSERT_EQ(in_trans([&] { return Delete_Shipment_Expense_Inv(caller_, number); }), 0);
    exec("UPDATE " + physical("DS_SHIPMENT_TBL") + " SET SHIP_AMOUNT_INV_ID = NULL");
  }
  // Each statement refused in turn, the line insert among them: a refusal
  // reaches the caller, and its transaction leaves nothing.
  int refused = 0;
  for (int nth = 1; nth <= statements; ++nth) {
    SCOPED_TRACE(nth);
    std::string number;
    int rc = 0;
    {
      Db_Fault_Plan refuse(Db_Fault_Point::prepare, nth);
      rc = screen_save(number);
    }
    const Rows stored = rows("SELECT SHIP_AMOUNT_INV_ID FROM " + physical("DS_SHIPMENT_TBL"));
    if (rc != 0) {
      ++refused;
      EXPECT_EQ(footprint(), "0/0/0/0");
      EXPECT_EQ(stored, Rows{"<null>"});
    } else {
      EXPECT_EQ(stored, Rows{number});
      ASSERT_EQ(in_trans([&] { return Delete_Shipment_Expense_Inv(caller_, number); }), 0);
      exec("UPDATE " + physical("DS_SHIPMENT_TBL") + " SET SHIP_AMOUNT_INV_ID = NULL");
    }
  }
  EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace vdo
