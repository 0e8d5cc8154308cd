// The monthly payment voucher's rules on each engine: what a row proposes
// and why it is refused (a table of distributors), the amount's bounds,
// the returned tax of merchants only, the log block and error line, the
// stored rows checked in decimals, and the month a voucher may be deleted
// in.
#include "distribution/network/pay_voucher.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/status.h"
#include "core/text.h"
#include "data/db/faults.h"
#include "distribution/core/ds_globals.h"
#include "pay_db_fixture.h"

namespace vdo {
namespace {

using testing_distr::Engine;
using testing_distr::Pay_Db_Test;

// A text that does not parse is a non-fatal failure: the test goes on with whatever Text2Dec left
// in d, so a wrong literal shows up as this message first and perhaps as a failed comparison after
// it.
Decimal dec(const char* text) {
  Decimal d;
  EXPECT_EQ(Text2Dec(text, d), 0) << text;
  return d;
}

// DS_Globals() outlives a single test, so a switch set in a test body would reach the tests that
// run after it. The member initialiser saves the value when the fixture object is built, before
// SetUp and the body, and TearDown puts it back even when an ASSERT ended the body early.
class Pay_Voucher_Test : public Pay_Db_Test {
 protected:
  void TearDown() override {
    DS_Globals().Tax_Return_Switch = saved_switch_;
    Pay_Db_Test::TearDown();
  }
  T_Logic saved_switch_ = DS_Globals().Tax_Return_Switch;
};

// Each TEST_P below runs once per engine. The plain TEST cases at the end of the file need no
// database and run once.
INSTANTIATE_TEST_SUITE_P(Engines, Pay_Voucher_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

// All distributors share one company and one month, March 2024, and differ by one condition each.
// D08 gets a master row but no bonus row, and X99 gets neither, which keeps "no bonus this month"
// apart from "unknown distributor".
TEST_P(Pay_Voucher_Test, EachDistributorOfTheMonthIsProposedOrRefused) {
  make_pay_company("973");
  DS_Globals().Tax_Return_Switch = '1';
  // With these values a late March bonus opens on the 20th of May, June and July, each window
  // running to the end of its month. That is why D03 is refused on 04-15 and paid on 05-20, while
  // D09 is refused on 05-19 and paid on 05-25.
  T_Pay_Rules rules;
  rules.start_late_months = 2;
  rules.late_months = 3;
  rules.late_day_no = 20;
  // max_late_bonus_as_items keeps its default, so the month's own minimum is the one that can set
  // below_cash_minimum here. A bonus of exactly 50 counts as below it.
  rules.max_bonus_as_items = dec("50");
  for (const char* id : {"D01", "D02", "D03", "D04", "D05", "D06", "D07", "D08", "D09"}) add_distr(id, "", "C1", 1, 1, id);
  add_centre("C1", "Centre one", "Centre one");
  add_net("D01", "2024-03-01", "1", 120.125L, "0", "2024-04-30");
  add_net("D02", "2024-03-01", "1", 80, "1", "2024-04-30", "Under review", "x");
  add_net("D03", "2024-03-01", "1", 80, "0", "2024-04-10");  // expired, outside the windows on 04-15
  add_net("D04", "2024-03-01", "1", 50, "0", "2024-04-30");  // exactly the cash minimum
  add_net("D05", "2024-03-01", "2", 50, "0", "2024-04-30");  // a named bonus: no cash minimum
  add_net("D06", "2024-03-01", "1", 90, "0", "2024-04-30");
  // The payment equals the whole bonus, so 90 - 90 leaves a balance of 0. The row is still
  // accepted with status 0 and marked as paid in full, not refused. Its date, centre, card and
  // name are read back at the end of the test.
  add_paid("P1", "D06", "2024-03-01", "1", 90, "C1", "2024-04-02", "ID-6", "first");
  // The bonus lies outside the 2024-03-01 to 2024-03-31 range passed to the read, so D07 ends with
  // the same status as D08, which has no bonus at all.
  add_net("D07", "2024-02-01", "1", 70, "0", "2024-04-30");  // another month only
  add_net("D09", "2024-03-01", "2", 60, "0", "2024-04-10");  // named, expired: windows apply too
  struct Case {
    const char* distr;
    const char* type;
    const char* doc_date;
    int status;
    const char* balance;
    bool cash_minimum;
    bool paid_in_full;
  };
  // distributor, type, voucher date -> status, balance, below the cash minimum, paid in full
  const Case cases[] = {
      {"D01", "1", "2024-04-15", 0, "120.125", false, false},
      {"D02", "1", "2024-04-15", kDS_Bonus_Is_Held, "0", false, false},
      {"D03", "1", "2024-04-15", kDS_Pay_Date_Not_Allowed, "0", false, false},
      {"D03", "1", "2024-05-20", 0, "80", false, false},  // the first window
      {"D04", "1", "2024-04-15", 0, "50", true, false},
      {"D05", "2", "2024-04-15", 0, "50", false, false},
      {"D06", "1", "2024-04-15", 0, "0", false, true},
      {"D07", "1", "2024-04-15", kDS_No_Month_Bonus, "0", false, false},
      {"D08", "1", "2024-04-15", kDS_No_Month_Bonus, "0", false, false},
      {"D09", "2", "2024-05-25", 0, "60", false, false},
      {"D09", "2", "2024-05-19", kDS_Pay_Date_Not_Allowed, "0", false, false},
      {"X99", "1", "2024-04-15", kErr_Code_Not_In_Master, "0", false, false},
      {"0", "1", "2024-04-15", kDS_Invalid_Distr_Id, "0", false, false},
      {"D01", "3", "2024-04-15", kErr_Invalid_Data, "0", false, false},
      {"D01", "1", "2024-13-15", kErr_Invalid_Date, "0", false, false},
  };
  // A fresh row for each case keeps values of an earlier distributor from passing as this one's.
  for (const Case& c : cases) {
    T_Pay_Voucher_Row row;
    const std::string name = std::string(c.distr) + " type " + c.type + " on " + c.doc_date;
    EXPECT_EQ(Read_Pay_Voucher_Row(rules, kSession, c.distr, c.type, "2024-03-01", "2024-03-31", c.doc_date, false, row),
              c.status)
        << name;
    // For a refused row the status is all that counts: the balance and the two flags in its table
    // line are fillers and are not compared.
    if (c.status != 0) continue;
    EXPECT_EQ(Dec2Text(row.balance), Dec2Text(dec(c.balance))) << name;
    EXPECT_EQ(row.below_cash_minimum, c.cash_minimum) << name;
    EXPECT_EQ(row.paid_in_full, c.paid_in_full) << name;
    // The amount can be edited exactly when something is left to pay. A row below the cash
    // minimum, like D04, stays editable.
    EXPECT_EQ(Pay_Amount_Editable(row), !c.paid_in_full) << name;
  }
  // The held row tells why; the paid month its earlier payment.
  T_Pay_Voucher_Row row;
  // The status is already covered by the table. What matters here is that a refused row still
  // comes back with its hold reason filled in, so a caller can show it.
  Read_Pay_Voucher_Row(rules, kSession, "D02", "1", "2024-03-01", "2024-03-31", "2024-04-15", false, row);
  EXPECT_EQ(row.hold_reason, "Under review");
  ASSERT_EQ(Read_Pay_Voucher_Row(rules, kSession, "D06", "1", "2024-03-01", "2024-03-31", "2024-04-15", false, row), 0);
  EXPECT_EQ(row.paid_voucher, "P1");
  EXPECT_EQ(row.paid_date, "2024-04-02");
  EXPECT_EQ(row.paid_centre, "C1");
  EXPECT_EQ(row.paid_aname, "first");
  EXPECT_EQ(row.id_card, "ID-6");
  // With a balance of 0 the one amount accepted is 0. An amount of 1 exceeds the balance and is
  // reported as paid before.
  EXPECT_EQ(Check_Pay_Voucher_Amount(row, dec("0")), 0);
  EXPECT_EQ(Check_Pay_Voucher_Amount(row, dec("1")), kDS_Bonus_Paid_Before);
}

// The returned tax is kept apart from the balance: with a bonus of 100 and a tax of 7.5 the
// balance is 100 for a merchant too, not 107.5. The tax switch is on in both passes, so the
// merchant flag alone makes the difference.
TEST_P(Pay_Voucher_Test, AMerchantGetsHisReturnedTaxAndTheAmountIsTheWholeBalance) {
  make_pay_company("974");
  DS_Globals().Tax_Return_Switch = '1';
  add_distr("D01", "", "C1", 1, 1, "D01");
  O_Flds rec;
  rec.Add_Text_Fld("DISTR_ID", "D01");
  rec.Add_Date_Fld("PERIOD_DATE", "2024-03-01");
  rec.Add_Text_Fld("BONUS_TYPE", "1");
  rec.Add_Num_Fld("TRANS_AMOUNT", 100);
  rec.Add_Num_Fld("TAX_RET_AMOUNT", 7.5L);
  rec.Add_Text_Fld("TRANS_STATUS", "0");
  rec.Add_Date_Fld("EXP_DATE", "2024-04-30");
  ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_MONTH_DISTR_NET_BONUS_TBL", rec), 0);
  T_Pay_Rules rules;
  T_Pay_Voucher_Row row;
  // The merchant pass comes last, so the amount checks below work on the merchant's row.
  for (bool merchant : {false, true}) {
    ASSERT_EQ(Read_Pay_Voucher_Row(rules, kSession, "D01", "1", "2024-03-01", "2024-03-31", "2024-04-15", merchant, row),
              0);
    EXPECT_EQ(Dec2Text(row.tax_ret), merchant ? "7.5" : "0") << merchant;
    EXPECT_EQ(Dec2Text(row.balance), "100") << merchant;
  }
  // The amount: exactly the balance; above it 20050; below it -1108.
  const struct {
    // Amounts compare by value, so 100 and 100.000 are the same, while a thousandth more or less
    // is refused. Zero is refused here because 100 is still owed; it passes for a month paid in
    // full.
    const char* amount;
    int status;
  } amounts[] = {{"100", 0}, {"100.000", 0}, {"100.001", kDS_Bonus_Paid_Before}, {"99.999", kErr_Invalid_Data},
                 {"0", kErr_Invalid_Data}};
  for (const auto& a : amounts) EXPECT_EQ(Check_Pay_Voucher_Amount(row, dec(a.amount)), a.status) << a.amount;
  // More paid than the month's bonus.
  row.paid_before = dec("120");
  // The balance field still says 100, yet the result is neither of those above: the check looks at
  // paid_before itself, and 120 paid against a bonus of 100 is refused whatever the amount, even
  // 0.
  EXPECT_EQ(Check_Pay_Voucher_Amount(row, dec("0")), kDS_Bonus_Is_Paid);
}

// D01 has the same amount under V1 and V2, and V1 holds two rows, so a match needs the voucher
// number, the distributor and the amount together.
TEST_P(Pay_Voucher_Test, TheStoredVoucherIsCheckedInDecimals) {
  make_pay_company("975");
  // 12.345 has no exact binary form, so a comparison in floating point could miss it. The stored
  // value must still match the decimal 12.345.
  add_paid("V1", "D01", "2024-03-01", "1", 12.345L);
  add_paid("V1", "D02", "2024-03-01", "1", 7);
  add_paid("V2", "D01", "2024-02-01", "1", 12.345L);
  EXPECT_EQ(Check_Stored_Pay_Voucher(kSession, "V1", {{"D01", dec("12.345")}, {"D02", dec("7.000")}}, 3), 0);
  // The expected rows may be a part of the voucher: V1 also holds D01, and leaving it out is no
  // error.
  EXPECT_EQ(Check_Stored_Pay_Voucher(kSession, "V1", {{"D02", dec("7")}}, 3), 0);
  EXPECT_EQ(Check_Stored_Pay_Voucher(kSession, "V1", {{"D01", dec("12.34")}}, 3), kErr_No_Data);
  EXPECT_EQ(Check_Stored_Pay_Voucher(kSession, "V1", {{"D03", dec("7")}}, 3), kErr_No_Data);
  // One stored row answers for one expected row. V1 holds D02 once, so asking for it twice fails
  // although each request alone would match.
  EXPECT_EQ(Check_Stored_Pay_Voucher(kSession, "V1", {{"D02", dec("7")}, {"D02", dec("7")}}, 3), kErr_No_Data);
  EXPECT_EQ(Check_Stored_Pay_Voucher(kSession, "V9", {{"D01", dec("12.345")}}, 3), kErr_No_Data);
  // An empty list passes even for a voucher without rows, so a result of 0 does not prove that the
  // voucher exists.
  EXPECT_EQ(Check_Stored_Pay_Voucher(kSession, "V9", {}, 3), 0);
  // A hostile voucher number is a bound value.
  EXPECT_EQ(Check_Stored_Pay_Voucher(kSession, "V1' OR '1'='1", {{"D01", dec("12.345")}}, 3), kErr_No_Data);
}

// A row's checks and the voucher's check read one distributor's rows, and
// one voucher's, through the indexes: none of their selects scans a table
// of 200,000 payment rows (each plan asked of the engine with the values
// bound).
TEST_P(Pay_Voucher_Test, TheChecksReadThroughTheIndexesOf200000Payments) {
  make_pay_company("976");
  const bool maria = GetParam() == Engine::mariadb;
  const std::string pay = physical("DS_PAY_FOR_DISTR_TBL");
  const std::string net = physical("DS_MONTH_DISTR_NET_BONUS_TBL");
  const std::string distr = physical("DS_DISTR_TBL");
  // The whole fill is one transaction, which spares a commit for each of its 120 INSERT
  // statements.
  ASSERT_TRUE(setup_->execute(Sql_Statement(maria ? "START TRANSACTION" : "BEGIN")));
  // 20,000 distributors with ten paid months each and a net row of April.
  constexpr int kDistributors = 20000;
  // kDistributors must be a multiple of this, because the inner loop runs a full batch each time.
  // There are 40 batches, each with 5,000 payments, 500 net rows and 500 distributors.
  constexpr int kPer_Statement = 500;
  for (int from = 0; from < kDistributors; from += kPer_Statement) {
    std::string pays, nets, distrs;
    for (int d = from; d < from + kPer_Statement; ++d) {
      char id[16];
      std::snprintf(id, sizeof id, "D%05d", d);
      for (int m = 1; m <= 10; ++m) {
        char row[160];
        // For d = 4242 and m = 3 this gives serial P4242-3, voucher V04242-03, distributor D04242
        // and month 2023-03-01. The longest row is under 90 characters, so nothing is cut off. The
        // paid months all lie in 2023, which leaves the bonus of April 2024 unpaid.
        std::snprintf(row, sizeof row, "%s('P%d-%d', 'V%05d-%02d', '%s', '2023-%02d-01', '1', 10, 'C1', '2024-01-05', 'N')",
                      pays.empty() ? "" : ",", d, m, d, m, id, m);
        pays += row;
      }
      nets += std::string(nets.empty() ? "" : ",") + "('N" + std::to_string(d) + "', '" + id +
              "', '2024-04-01', '1', '0', 10, '2024-05-31')";
      distrs += std::string(distrs.empty() ? "" : ",") + "('R" + std::to_string(d) + "', '" + id + "')";
    }
    ASSERT_TRUE(setup_->execute(Sql_Statement("INSERT INTO " + pay +
                                              " (S_SERIAL, DS_PAY_FOR_DISTR, DISTR_ID, PERIOD_DATE, BONUS_TYPE, "
                                              "PAID_AMOUNT, SL_LOC_ID, DOC_DATE, DETAILED) VALUES " + pays)))
        << setup_->last_error().message;
    ASSERT_TRUE(setup_->execute(Sql_Statement("INSERT INTO " + net +
                                              " (S_SERIAL, DISTR_ID, PERIOD_DATE, BONUS_TYPE, TRANS_STATUS, "
                                              "TRANS_AMOUNT, EXP_DATE) VALUES " + nets)))
        << setup_->last_error().message;
    ASSERT_TRUE(setup_->execute(Sql_Statement("INSERT INTO " + distr + " (S_SERIAL, DISTR_ID) VALUES " + distrs)))
        << setup_->last_error().message;
  }
  ASSERT_TRUE(setup_->execute(Sql_Statement("COMMIT")));
  // The engines choose a plan from table statistics. Gathering them after the fill makes the plans
  // below reflect the full tables.
  for (const std::string& table : {pay, net, distr})
    ASSERT_TRUE(setup_->execute(Sql_Statement(maria ? "ANALYZE TABLE " + table : "ANALYZE " + table)));
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + pay), 200000);

  // The trace starts after the fill, so the statements explained below come from the two calls
  // under test and not from the setup.
  const Db_Statement_Trace trace;
  T_Pay_Voucher_Row row;
  ASSERT_EQ(Read_Pay_Voucher_Row(T_Pay_Rules{}, kSession, "D04242", "1", "2024-04-01", "2024-04-30", "2024-04-15", false,
                                 row),
            0);
  EXPECT_EQ(Dec2Text(row.balance), "10");
  EXPECT_EQ(Check_Stored_Pay_Voucher(kSession, "V04242-03", {{"D04242", dec("10")}}, 3), 0);
  // These are the parameters the traced selects may use, with the values of the two calls above. A
  // select that gains a parameter needs its value here, or its EXPLAIN runs with that parameter
  // unbound.
  const std::vector<std::pair<std::string, std::string>> values = {
      {"DISTR_ID", "D04242"},   {"BONUS_TYPE", "1"}, {"FROM_DATE", "2024-04-01"},
      {"TO_DATE", "2024-04-30"}, {"DS_PAY_FOR_DISTR", "V04242-03"}};
  // The list is copied before the loop, so the EXPLAIN statements sent from the loop cannot join
  // what it walks through.
  const std::vector<std::string> ran = trace.statements();
  int selects = 0;
  for (const std::string& text : ran) {
    if (Upper_Text(Trim_Text(text)).rfind("SELECT", 0) != 0) continue;
    ++selects;
    Sql_Statement explain((maria ? "EXPLAIN " : "EXPLAIN QUERY PLAN ") + text);
    for (const auto& [name, value] : values)
      if (text.find(":" + name) != std::string::npos) explain.bind_text(name, value);
    Db_Result plan;
    ASSERT_TRUE(setup_->select(explain, plan)) << text << ": " << setup_->last_error().message;
    for (plan.first(); !plan.eof(); plan.next()) {
      // In MariaDB's plan a type of ALL is a full table scan and a null key means that no index
      // was chosen.
      if (maria) {
        EXPECT_NE(plan.value("type").text, "ALL") << text;
        EXPECT_FALSE(plan.value("key").is_null) << text;
      } else {
        // SQLite reports an index lookup as SEARCH. A SCAN line is accepted when it names an index
        // and fails when it walks the bare table.
        const std::string detail = plan.value("detail").text;
        EXPECT_TRUE(detail.rfind("SCAN", 0) != 0 || detail.find("INDEX") != std::string::npos) << text << "\n" << detail;
      }
    }
  }
  // The count also guards the loop: an empty trace would otherwise pass without a single plan
  // being checked. A new select in either call changes this number.
  EXPECT_EQ(selects, 5) << "the distributor, his month's rows, its two sums and the voucher";
}

// The pair with an empty id, as a blank grid row would give, leaves no line in the block. Amounts
// are printed as the text handed in, so 7.000 keeps its zeros, and a line of 100 dashes closes the
// block.
TEST(Pay_Voucher_Texts, TheLogBlockAndTheErrorLine) {
  const TStringList block = Pay_Voucher_Log_Block("0000000012", "2024-04-15", "10:30:05",
                                                  {{"D01", "120.125"}, {"", ""}, {"D02", "7.000"}});
  const TStringList expected = {"Pay to distr Doc id :0000000012  - date 2024-04-15  - time 10:30:05",
                                "    Distr id = D01  [120.125]", "    Distr id = D02  [7.000]",
                                std::string(100, '-')};
  EXPECT_EQ(block, expected);
  EXPECT_EQ(Pay_Voucher_Error_Line("0000000012", "2024-04-15", "10:30:05"),
            "Error in Pay late for distr 0000000012 - date 2024-04-15  - time 10:30:05");
}

// Year and month must both match, whatever the day: a voucher of 04-30 can be deleted on 04-01,
// while one of the same month a year earlier cannot. The date 2024-04-xx is refused although its
// year and month fit, so the whole date has to be valid.
TEST(Pay_Voucher_Delete, OnlyInTheMonthOfToday) {
  const struct {
    const char* doc;
    const char* today;
    int status;
  } cases[] = {
      {"2024-04-01", "2024-04-30", 0},
      {"2024-04-30", "2024-04-01", 0},
      {"2024-03-31", "2024-04-01", kErr_Invalid_Date},  // last month, on the new month's first day
      {"2024-05-01", "2024-04-30", kErr_Invalid_Date},
      {"2023-04-15", "2024-04-15", kErr_Invalid_Date},
      {"2024-04-xx", "2024-04-15", kErr_Invalid_Date},
  };
  for (const auto& c : cases) EXPECT_EQ(Check_Pay_Voucher_Delete_Date(c.doc, c.today), c.status) << c.doc << " " << c.today;
}

}  // namespace
}  // namespace vdo
