// The monthly run's saving on each engine, through `Run_Month_Bonus` in a
// session transaction: the month fixture with its plan saved (month rows,
// net-bonus rows and master columns worked out by hand), a re-run that
// gives the same rows and keeps what was set by hand, a paid month refused,
// a write failing at the first, a middle and the last row rolling the
// whole run back, one run of a period at a time (another station's claim,
// a killed holder's, a program's own claim around its run), two processes
// running the same period, and a run killed at each of its steps.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/codec.h"
#include "core/globals.h"
#include "core/number.h"
#include "data/transactions.h"
#include "data/session_trans.h"
#include "distribution/network/month_bonus.h"
#include "distribution/network/month_claim.h"
#include "session/platform.h"
#include "month_trans_fixture.h"

namespace vdo {
namespace {

using testing_distr::Engine;

class Month_Save_Test : public testing_distr::Month_Trans_Db_Test {
 protected:
  void TearDown() override {
    Set_Month_Save_Fault(0);
    Set_Month_Run_Seam(nullptr);
    Month_Trans_Db_Test::TearDown();
  }

  std::string distr_value(const std::string& id, const std::string& column) {
    Db_Result r = select_bound("SELECT " + column + " FROM " + physical("DS_DISTR_TBL") + " WHERE DISTR_ID = :V", id);
    if (r.is_empty()) return "<none>";
    return r.value(0).is_null ? "<null>" : r.value(0).text;
  }

  // The rows of a table as texts (the columns joined by "|"), in order.
  std::vector<std::string> rows_of(const std::string& table, const std::string& columns, const std::string& order,
                                   const std::string& where = "") {
    Db_Result result;
    const std::string sql = "SELECT " + columns + " FROM " + physical(table) + (where.empty() ? "" : " WHERE " + where) +
                            " ORDER BY " + order;
    EXPECT_TRUE(setup_->select(Sql_Statement(sql), result)) << sql << ": " << setup_->last_error().message;
    std::vector<std::string> rows;
    for (result.first(); !result.eof(); result.next()) {
      std::string row;
      for (int i = 0; i < static_cast<int>(result.columns().size()); ++i) {
        const auto v = result.value(i);
        std::string text = v.is_null ? "<null>" : v.text;
        // Numbers as numbers, whatever form the engine gives them.
        char* end = nullptr;
        const long double n = std::strtold(text.c_str(), &end);
        if (!v.is_null && !text.empty() && end != nullptr && *end == '\0' && text.find('-') == std::string::npos)
          text = Num2Text(std::round(n * 1e6L) / 1e6L);
        row += (i == 0 ? "" : "|") + text;
      }
      rows.push_back(row);
    }
    return rows;
  }
  // Everything the run writes or keeps, serial and audit columns aside.
  std::vector<std::string> snapshot() {
    std::vector<std::string> all;
    const auto add = [&](const std::string& name, const std::vector<std::string>& rows) {
      for (const std::string& r : rows) all.push_back(name + ":" + r);
    };
    add("month", rows_of("DS_MONTH_CALC_DISTR_TBL",
                         "DISTR_ID,PERIOD_NO,CURRENT_DISTR_TYPE_ID,DISTR_STATUS,DISTR_TYPE_ID,SEPARATED_LEVEL,"
                         "PERSONAL_BP,GRP_BV,TOTAL_BV,BONUS_STATUS,PD_BONUS,PD_BONUS_ACTUAL,CATALOGS_DISCOUNT,"
                         "ACTIVATION_DEDUCTION,DEDUCTIONS,EXP_PERCENT_AMOUNT,TAX_AMOUNT,YEAR_BONUS,DIR_BONUS,"
                         "GOLD_BONUS,FIXED_DIR_BONUS,BV_LEVEL_01,MAX_TYPE_LEVEL,MAX_BONUS_RATIO",
                         "PERIOD_NO,DISTR_ID"));
    add("activation", rows_of("DS_MONTH_CALC_ACTIVATION_DEDUCTION_TBL",
                              "DISTR_ID,PERIOD_NO,PERIOD_DATE,PD_RATIO,FATHER_DISTR_ID,ACTIVATION_DEDUCTION",
                              "DISTR_ID,PD_RATIO"));
    add("net", rows_of("DS_MONTH_DISTR_NET_BONUS_TBL",
                       "DISTR_ID,PERIOD_DATE,EXP_DATE,BONUS_TYPE,TRANS_STATUS,ANAME,LNAME,TRANS_AMOUNT,BONUS_AMOUNT",
                       "DISTR_ID,BONUS_TYPE"));
    add("master", rows_of("DS_DISTR_TBL",
                          "DISTR_ID,SPONSOR_ID,DISTR_LEVEL,ICODE,YEAR_STATUS,YEAR_DISTR_TYPE,CURRENT_DISTR_TYPE_ID,"
                          "MAX_TYPE_LEVEL,SEPARATED_LEVEL,DISTR_STATUS,MAX_BONUS_RATIO",
                          "DISTR_ID"));
    add("points", rows_of("DS_DISTR_PERIOD_TBL", "DISTR_ID,PERIOD_NO,BP,BV", "DISTR_ID,PERIOD_NO"));
    return all;
  }

  // Marks that a run going through puts right: D09's points and D01's
  // month row.
  void mark() {
    exec("UPDATE " + physical("DS_DISTR_PERIOD_TBL") + " SET BP = 1 WHERE DISTR_ID = 'D09'");
    exec("UPDATE " + physical("DS_MONTH_CALC_DISTR_TBL") +
         " SET PD_BONUS = 555 WHERE DISTR_ID = 'D01' AND PERIOD_NO = '007'");
  }

  // The server ends a killed run when it sees its connections go: its
  // claim's lock is dropped and its transaction rolled back. Waited for
  // without a clock: a claim of the period (which waits for the lock of a
  // holder of this computer that is gone), then a write of the rows the
  // run had changed, which waits for the rollback to let them go.
  void wait_for_the_server_to_end_a_killed_run() {
    {
      O_Month_Run_Claim claim;
      ASSERT_EQ(claim.Take(kSession, "007"), 0);
    }
    exec("UPDATE " + physical("DS_MONTH_CALC_DISTR_TBL") +
         " SET PD_BONUS = PD_BONUS WHERE DISTR_ID = 'D01' AND PERIOD_NO = '007'");
    exec("UPDATE " + physical("DS_DISTR_PERIOD_TBL") + " SET BP = BP WHERE DISTR_ID = 'D09'");
  }

  int run(T_Month_Bonus_Result* result = nullptr, const std::string& period = "7") {
    T_Month_Bonus_Result local;
    const int rc = Run_Month_Bonus(kSession, "", period, nullptr, result != nullptr ? result : &local);
    EXPECT_EQ(trans_.depth, 0);
    return rc;
  }

};

INSTANTIATE_TEST_SUITE_P(Engines, Month_Save_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Month_Save_Test, TheFixtureSavedWorkedOutByHand) {
  make_saved_fixture("791");
  T_Month_Bonus_Result result;
  ASSERT_EQ(run(&result), 0) << result.lmessage;

  const std::string note = Utf8_To_Cp1256("شخصية -  مطلوب عمل نقاط  = ");
  // The figures of the rules (month_run_test.cpp) with the deserving and
  // the net: bonus = PD amount + title bonuses - expense; net = bonus -
  // activation - deductions - catalogue - tax; a net row only above 0, in
  // whole units. No step pays 15, 18 or 21 %, so no activation is borne.
  struct Row {
    const char* id;
    const char* bonus_status;  // "0" deserved
    long double deductions, catalog, tax;
    const char* net_status;  // nullptr: no net row
    long double trans, bonus;
    const char* aname_tail;  // the note's number
    int max_level;
  };
  const Row rows[] = {
      // D01: 250 >= 200. 24.22 + 29.8 + 3.8 - 6 = 51.82; - 20 - 20 - 21.364 < 0.
      {"D01", "0", 20, 20, 21.364L, nullptr, 0, 0, "", 2},
      // D02: no July points, step 2 asks 100: note 2 x 100; 3 - 0 - 0 = 3.
      {"D02", "1", 0, 0, 0, "1", 3, 3, "200", 0},
      // D03: 120 < 200, but D07 joined in July with 110 BP.
      {"D03", "0", 0, 20, 5.476L, nullptr, 0, 0, "", 1},
      {"D04", "1", 0, 0, 0, "1", 2, 2.1L, "200", 0},
      // D05: 150 < 200, no recruit: note 2 x 50; 12 - 1 - 20 - 4.6 < 0.
      {"D05", "1", 0, 20, 4.6L, nullptr, 0, 0, "", 1},
      // D06: 15 - 2 - 8 - 20 - 5.6 < 0.
      {"D06", "0", 8, 20, 5.6L, nullptr, 0, 0, "", 1},
      // D07: 4 - 3.118 = 0.882 -> 1.
      {"D07", "0", 0, 0, 3.118L, "0", 1, 4, "", 1},
      {"D08", "1", 0, 0, 0, "1", 2, 2.1L, "200", 0},
      {"D09", "0", 0, 0, 0, nullptr, 0, 0, "", 0},
      // D10: 6 - 3.441 = 2.559 -> 3.
      {"D10", "0", 0, 0, 3.441L, "0", 3, 6, "", 1},
      {"D11", "0", 0, 0, 3.27L, "0", 3, 6, "", 1},
      {"D13", "0", 0, 0, 0, nullptr, 0, 0, "", 0},
      {"D14", "0", 0, 0, 0, nullptr, 0, 0, "", 0},
      {"D15", "0", 0, 0, 0, "0", 6, 6, "", 1},
      // D16: 4 - 3.08 = 0.92 -> 1.
      {"D16", "0", 0, 0, 3.08L, "0", 1, 4, "", 1},
  };
  const auto num = [](const std::string& text) { return static_cast<double>(std::strtold(text.c_str(), nullptr)); };
  int net_rows = 0;
  long double net_total = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.id);
    Db_Result month = select_bound("SELECT BONUS_STATUS,DEDUCTIONS,CATALOGS_DISCOUNT,TAX_AMOUNT,ACTIVATION_DEDUCTION,"
                                   "MAX_TYPE_LEVEL,DISTR_STATUS FROM " +
                                       physical("DS_MONTH_CALC_DISTR_TBL") + " WHERE PERIOD_NO = '007' AND DISTR_ID = :V",
                                   r.id);
    ASSERT_FALSE(month.is_empty());
    EXPECT_EQ(month.value("BONUS_STATUS").text, r.bonus_status);
    EXPECT_NEAR(num(month.value("DEDUCTIONS").text), static_cast<double>(r.deductions), 1e-9);
    EXPECT_NEAR(num(month.value("CATALOGS_DISCOUNT").text), static_cast<double>(r.catalog), 1e-9);
    EXPECT_NEAR(num(month.value("TAX_AMOUNT").text), static_cast<double>(r.tax), 1e-9);
    EXPECT_NEAR(num(month.value("ACTIVATION_DEDUCTION").text), 0, 1e-9);
    EXPECT_EQ(num(month.value("MAX_TYPE_LEVEL").text), r.max_level);
    // The month's letter, on the month row and the master alike.
    EXPECT_EQ(month.value("DISTR_STATUS").text, distr_value(r.id, "DISTR_STATUS"));

    Db_Result net = select_bound("SELECT TRANS_STATUS,ANAME,TRANS_AMOUNT,BONUS_AMOUNT,BONUS_TYPE,PERIOD_DATE FROM " +
                                     physical("DS_MONTH_DISTR_NET_BONUS_TBL") + " WHERE DISTR_ID = :V",
                                 r.id);
    if (r.net_status == nullptr) {
      EXPECT_TRUE(net.is_empty());
      continue;
    }
    ASSERT_FALSE(net.is_empty());
    ++net_rows;
    net_total += r.trans;
    EXPECT_EQ(net.value("TRANS_STATUS").text, r.net_status);
    EXPECT_EQ(net.value("ANAME").text, r.aname_tail[0] == '\0' ? "" : note + r.aname_tail);
    EXPECT_EQ(num(net.value("TRANS_AMOUNT").text), static_cast<double>(r.trans));
    EXPECT_NEAR(num(net.value("BONUS_AMOUNT").text), static_cast<double>(r.bonus), 1e-9);
    EXPECT_EQ(net.value("BONUS_TYPE").text, "1");
    EXPECT_EQ(net.value("PERIOD_DATE").text.substr(0, 10), "2024-07-01");
  }
  EXPECT_EQ(count_rows("DS_MONTH_CALC_DISTR_TBL", "PERIOD_NO = '007'"), 15) << "no row for the placeholders";
  EXPECT_EQ(count_rows("DS_MONTH_DISTR_NET_BONUS_TBL"), net_rows);
  EXPECT_EQ(count_rows("DS_MONTH_CALC_ACTIVATION_DEDUCTION_TBL"), 0);
  EXPECT_EQ(result.loaded, 15);
  EXPECT_EQ(result.placeholders, 2);
  EXPECT_EQ(result.rows_written, 15 * 2 + net_rows);
  EXPECT_EQ(result.net_total, net_total);
  // The master keeps its place in the tree: the run does not write it.
  EXPECT_EQ(distr_value("D10", "DISTR_LEVEL"), "2");
  EXPECT_EQ(distr_value("D01", "MAX_TYPE_LEVEL").substr(0, 1), "2");
}

TEST_P(Month_Save_Test, ARerunReplacesOnlyItsOwnRowsAndKeepsWhatWasSetByHand) {
  make_saved_fixture("792");
  ASSERT_EQ(run(), 0);
  const std::vector<std::string> first = snapshot();
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(snapshot(), first) << "the same data gives the same rows, D01's fixed bonus included";

  // By hand: D02's row held with a reason, a payment code and an expiry;
  // D07's given a code; a type "2" row of D10; a sponsor change of D16
  // saved at a counter while the run went on.
  const std::string reason = Utf8_To_Cp1256("موقوف بأمر الإدارة");
  Sql_Statement hold("UPDATE " + physical("DS_MONTH_DISTR_NET_BONUS_TBL") +
                     " SET TRANS_STATUS = '1', ANAME = :R, LNAME = 'PC-77', EXP_DATE = '2024-12-31'"
                     " WHERE DISTR_ID = 'D02'");
  hold.bind_text("R", reason);
  ASSERT_TRUE(setup_->execute(hold)) << setup_->last_error().message;
  exec("UPDATE " + physical("DS_MONTH_DISTR_NET_BONUS_TBL") + " SET LNAME = 'PC-78' WHERE DISTR_ID = 'D07'");
  O_Flds extra;
  extra.Add_Text_Fld("DISTR_ID", "D10");
  extra.Add_Date_Fld("PERIOD_DATE", "2024-07-01");
  extra.Add_Text_Fld("BONUS_TYPE", "2");
  extra.Add_Text_Fld("TRANS_STATUS", "0");
  extra.Add_Num_Fld("TRANS_AMOUNT", 40);
  ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_MONTH_DISTR_NET_BONUS_TBL", extra), 0);

  ASSERT_EQ(run(), 0);
  EXPECT_EQ(count_rows("DS_MONTH_DISTR_NET_BONUS_TBL", "BONUS_TYPE = '1'"), 8) << "never twice as many";
  EXPECT_EQ(count_rows("DS_MONTH_DISTR_NET_BONUS_TBL", "BONUS_TYPE = '2' AND DISTR_ID = 'D10' AND TRANS_AMOUNT = 40"), 1);
  Db_Result held = select_bound("SELECT TRANS_STATUS,ANAME,LNAME,EXP_DATE,TRANS_AMOUNT FROM " +
                                    physical("DS_MONTH_DISTR_NET_BONUS_TBL") + " WHERE DISTR_ID = :V",
                                "D02");
  ASSERT_FALSE(held.is_empty());
  EXPECT_EQ(held.value("TRANS_STATUS").text, "1");
  EXPECT_EQ(held.value("ANAME").text, reason);
  EXPECT_EQ(held.value("LNAME").text, "PC-77");
  EXPECT_EQ(held.value("EXP_DATE").text.substr(0, 10), "2024-12-31");
  EXPECT_EQ(held.value("TRANS_AMOUNT").text.substr(0, 1), "3");
  Db_Result coded = select_bound("SELECT TRANS_STATUS,LNAME FROM " + physical("DS_MONTH_DISTR_NET_BONUS_TBL") +
                                     " WHERE DISTR_ID = :V",
                                 "D07");
  ASSERT_FALSE(coded.is_empty());
  EXPECT_EQ(coded.value("TRANS_STATUS").text, "0") << "the run's own decision stands";
  EXPECT_EQ(coded.value("LNAME").text, "PC-78");
  // D04's hold is the run's own (not deserved): it is decided again.
  EXPECT_EQ(count_rows("DS_MONTH_DISTR_NET_BONUS_TBL", "DISTR_ID = 'D04' AND TRANS_STATUS = '1'"), 1);

  // A paid month is refused and nothing changes.
  const std::vector<std::string> before = snapshot();
  O_Flds paid;
  paid.Add_Text_Fld("DISTR_ID", "D11");
  paid.Add_Date_Fld("PERIOD_DATE", "2024-07-01");
  paid.Add_Text_Fld("BONUS_TYPE", "1");
  paid.Add_Num_Fld("PAID_AMOUNT", 3);
  ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_PAY_FOR_DISTR_TBL", paid), 0);
  exec("UPDATE " + physical("AR_INV_TBL") + " SET TOTAL_BP = TOTAL_BP + 1000 WHERE DISTR_ID = 'D11'");
  T_Month_Bonus_Result refused;
  EXPECT_EQ(run(&refused), kDS_Bonus_Is_Paid);
  EXPECT_NE(refused.lmessage.find("Bonus is paid: 1 payments"), std::string::npos) << refused.lmessage;
  EXPECT_EQ(snapshot(), before);
}

TEST_P(Month_Save_Test, AFailedWriteRollsTheWholeRunBack) {
  make_saved_fixture("793");
  ASSERT_EQ(run(), 0);
  // An earlier run's results, marked so that a run that went through would
  // show: its points, a month row and a net row.
  exec("UPDATE " + physical("DS_DISTR_PERIOD_TBL") + " SET BP = 1 WHERE DISTR_ID = 'D09'");
  exec("UPDATE " + physical("DS_MONTH_CALC_DISTR_TBL") + " SET PD_BONUS = 555 WHERE DISTR_ID = 'D01' AND PERIOD_NO = '007'");
  exec("UPDATE " + physical("DS_MONTH_DISTR_NET_BONUS_TBL") + " SET TRANS_AMOUNT = 777 WHERE DISTR_ID = 'D15'");
  const std::vector<std::string> before = snapshot();
  // A master and a month row per distributor in load order (D14, D09, D06,
  // D07, D08, D13, D15, D16, ...), 30 writes, then the 8 net rows (the last
  // D02's): the first, a middle (D16's month row) and the last write.
  struct Case {
    int nth;
    const char* distr;
  };
  for (const Case c : {Case{1, "D14"}, Case{16, "D16"}, Case{38, "D02"}}) {
    SCOPED_TRACE(c.nth);
    log_.entries.clear();
    Set_Month_Save_Fault(c.nth);
    T_Month_Bonus_Result result;
    EXPECT_EQ(run(&result), kErr_Sql_Exec);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(result.failed_distr, c.distr);
    EXPECT_NE(result.lmessage.find(result.failed_distr), std::string::npos) << result.lmessage;
    ASSERT_FALSE(log_.entries.empty());
    EXPECT_EQ(log_.entries.back(), "Error in writing distr " + result.failed_distr);
    EXPECT_EQ(Get_Session_Error_No(kSession), 0) << "the session is free for the next save";
  }
  // Without the fault the run goes through.
  ASSERT_EQ(run(), 0);
  EXPECT_NE(snapshot(), before);
}

TEST_P(Month_Save_Test, InsideTheCallersSaveTheRunJoinsItsTransaction) {
  make_saved_fixture("794");
  ASSERT_EQ(Start_Session_Trans(kSession), 0);
  T_Month_Bonus_Result result;
  ASSERT_EQ(Run_Month_Bonus(kSession, "", "7", nullptr, &result), 0);
  EXPECT_EQ(trans_.depth, 1) << "the caller's transaction is still open";
  // The caller's save fails after the run: nothing of the run stays.
  Set_Session_Error_No(kSession, kErr_Sql_Exec);
  EXPECT_EQ(End_Session_Trans(kSession), kErr_Sql_Exec);
  EXPECT_EQ(count_rows("DS_MONTH_CALC_DISTR_TBL", "PERIOD_NO = '007'"), 2) << "the fixture's own July rows";
  EXPECT_EQ(count_rows("DS_MONTH_DISTR_NET_BONUS_TBL"), 0);
}

TEST_P(Month_Save_Test, ActivationRowsOfEveryPartBorne) {
  make_saved_fixture("797");
  // Step 2 pays 15 % and step 3 21 %: D01, D03, D05 and D06 stand at 21,
  // D15 at 15, D09 at 0.
  exec("UPDATE " + physical("DS_BP_BONUS_TBL") + " SET BONUS_RATIO = 15 WHERE LEVEL_ID = 2");
  exec("UPDATE " + physical("DS_BP_BONUS_TBL") + " SET BONUS_RATIO = 21 WHERE LEVEL_ID = 3");
  exec("DELETE FROM " + physical("DS_CATALOG_DISCOUNT_TBL"));
  ASSERT_EQ(run(), 0);
  // distributor | period | date | ratio | bearer | part. Activation: D01 20,
  // D03 10, D06 7, D09 3, D15 4 (D04's invoice is void).
  const std::vector<std::string> expected = {
      "D01|7|2024-07-01|15|D01|6.67", "D01|7|2024-07-01|18|D01|6.67", "D01|7|2024-07-01|21|D01|6.66",
      "D03|7|2024-07-01|15|D03|3.33", "D03|7|2024-07-01|18|D03|3.33", "D03|7|2024-07-01|21|D03|3.34",
      "D06|7|2024-07-01|15|D06|2.33", "D06|7|2024-07-01|18|D06|2.33", "D06|7|2024-07-01|21|D06|2.34",
      // D09: no upline at 15 or 18; D06, the first at 21, bears all.
      "D09|7|2024-07-01|15|D06|1", "D09|7|2024-07-01|18|D06|1", "D09|7|2024-07-01|21|D06|1",
      // D15 bears its 15 part; no upline at 18; D05 at 21 bears the rest.
      "D15|7|2024-07-01|15|D15|1.33", "D15|7|2024-07-01|18|D05|1.33", "D15|7|2024-07-01|21|D05|1.34",
  };
  std::vector<std::string> rows = rows_of("DS_MONTH_CALC_ACTIVATION_DEDUCTION_TBL",
                                          "DISTR_ID,PERIOD_NO,PERIOD_DATE,PD_RATIO,FATHER_DISTR_ID,ACTIVATION_DEDUCTION",
                                          "DISTR_ID,PD_RATIO");
  for (std::string& r : rows) {
    // The date as ten characters on either engine.
    const std::size_t at = r.find("|2024-07-01");
    if (at != std::string::npos) r.erase(at + 11, r.find('|', at + 1) - at - 11);
  }
  EXPECT_EQ(rows, expected);
  // What each bears, on its month row.
  struct Borne {
    const char* id;
    long double amount;
  };
  for (const Borne& b : {Borne{"D01", 20}, Borne{"D03", 10}, Borne{"D06", 10}, Borne{"D05", 2.67L}, Borne{"D15", 1.33L},
                         Borne{"D09", 0}}) {
    Db_Result r = select_bound("SELECT ACTIVATION_DEDUCTION FROM " + physical("DS_MONTH_CALC_DISTR_TBL") +
                                   " WHERE PERIOD_NO = '007' AND DISTR_ID = :V",
                               b.id);
    ASSERT_FALSE(r.is_empty()) << b.id;
    EXPECT_NEAR(static_cast<double>(std::strtold(r.value(0).text.c_str(), nullptr)), static_cast<double>(b.amount), 1e-9)
        << b.id;
  }
  // A re-run gives the same rows, never twice as many.
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(count_rows("DS_MONTH_CALC_ACTIVATION_DEDUCTION_TBL"), 15);
}

TEST_P(Month_Save_Test, OneRunOfAPeriodAtATime) {
  make_saved_fixture("796");
  ASSERT_EQ(run(), 0);
  const std::vector<std::string> before = snapshot();
  exec("UPDATE " + physical("DS_DISTR_PERIOD_TBL") + " SET BP = 1 WHERE DISTR_ID = 'D09'");
  const std::vector<std::string> marked = snapshot();

  // Another station's run holds July: this one is refused at once, naming
  // it, and changes nothing; June is free.
  const pid_t other = hold_claim_elsewhere("007", "U2");
  T_Month_Bonus_Result refused;
  EXPECT_EQ(run(&refused), kErr_Rec_In_Use);
  EXPECT_EQ(refused.lmessage,
            "Object ID is used by another user: user U2, station " + Get_Computer_Name() + ", since 2024-08-01 09:30:00");
  EXPECT_EQ(snapshot(), marked);
  {
    O_Month_Run_Claim june;
    EXPECT_EQ(june.Take(kSession, "006"), 0);
  }
  // The holder is killed: its row stays behind, stale, and the next run
  // takes the period over.
  end_claim_elsewhere(other, "007");
  EXPECT_EQ(count_rows("DS_MONTH_RUN_CLAIM_TBL", "PERIOD_NO = '007'"), 1);
  ASSERT_EQ(run(), 0) << "the killed holder left nothing claimed";
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(count_rows("DS_MONTH_RUN_CLAIM_TBL"), 0) << "a run lets its period go";

  // A row of a station that is not this computer holds nothing on its own:
  // on the embedded database only this computer's processes share the
  // file; on a server only the server's lock holds.
  exec("INSERT INTO " + physical("DS_MONTH_RUN_CLAIM_TBL") +
       " (COMP_ID, PERIOD_NO, HOLDER, STATION, PROCESS_ID, PROCESS_START, CLAIM_NO)"
       " VALUES ('796', '007', 'user U3, station ST3, since 2024-07-31 08:00:00', 'ST3', '1', 'x/1', '1')");
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(count_rows("DS_MONTH_RUN_CLAIM_TBL"), 0);

  // A program that claims the period before its log-in (the command-line
  // run): its run goes on under that claim, which stands until it is let go.
  {
    O_Month_Run_Claim claim;
    ASSERT_EQ(claim.Take(kSession, "007"), 0);
    EXPECT_EQ(count_rows("DS_MONTH_RUN_CLAIM_TBL", "PERIOD_NO = '007' AND HOLDER LIKE 'user U1, station %'"), 1);
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(count_rows("DS_MONTH_RUN_CLAIM_TBL", "PERIOD_NO = '007'"), 1) << "the outer claim stands";
  }
  EXPECT_EQ(count_rows("DS_MONTH_RUN_CLAIM_TBL"), 0);
  EXPECT_EQ(snapshot(), before);

  // On the server, a station of another computer holds July by the
  // server's lock alone (its own connection).
  if (GetParam() == Engine::mariadb) {
    Sql_Statement get("SELECT GET_LOCK(" + Month_Claim_Lock_Sql() + ", 0)");
    get.bind_text("CLAIM_KEY", Month_Claim_Key("796", "007"));
    Db_Result got;
    ASSERT_TRUE(setup_->select(get, got));
    ASSERT_EQ(got.value(0).text, "1");
    T_Month_Bonus_Result held;
    EXPECT_EQ(run(&held), kErr_Rec_In_Use);
    EXPECT_EQ(held.lmessage, "Object ID is used by another user") << "no row names the holder";
    Sql_Statement release("SELECT RELEASE_LOCK(" + Month_Claim_Lock_Sql() + ")");
    release.bind_text("CLAIM_KEY", Month_Claim_Key("796", "007"));
    ASSERT_TRUE(setup_->select(release, got));
    EXPECT_EQ(run(), 0);
  }
}

TEST_P(Month_Save_Test, TwoProcessesOnOneDatabase) {
  make_saved_fixture("798");
  ASSERT_EQ(run(), 0);
  const std::vector<std::string> before = snapshot();
  mark();

  // Another station's real run is held between its calculation and its
  // saving (its earlier rows already deleted in its transaction): this run
  // is refused at once, naming it, and changes nothing; the held run then
  // completes.
  int ready[2];
  int go[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(go), 0);
  const pid_t child = start_child_run("calculate", ready, go);
  ASSERT_GT(child, 0);
  ASSERT_TRUE(child_reached(ready));
  // What the test's connection reads while the run is held (on MariaDB it
  // reads uncommitted rows, as every connection of the program does).
  const std::vector<std::string> held = snapshot();
  T_Month_Bonus_Result refused;
  EXPECT_EQ(run(&refused), kErr_Rec_In_Use);
  EXPECT_EQ(refused.lmessage, "Object ID is used by another user: user U7, station " + Get_Computer_Name() +
                                  ", since 2024-08-01 10:00:00");
  EXPECT_EQ(snapshot(), held) << "the refused run changed nothing";
  char byte = 'g';
  ASSERT_EQ(write(go[1], &byte, 1), 1);
  close(go[1]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the held run completes";
  EXPECT_EQ(snapshot(), before);
}

// A run killed at any step: the rows are the earlier ones (killed before
// its commit) or the complete new result (killed after it, its claim
// still standing), and the next run completes with one run's rows.
TEST_P(Month_Save_Test, ARunKilledAtAnyStepLeavesTheEarlierRowsOrTheNewOnes) {
  make_saved_fixture("799");
  ASSERT_EQ(run(), 0);
  const std::vector<std::string> before = snapshot();
  for (const char* step :
       {"claim", "points", "load", "link", "calculate", "month rows", "activation rows", "save", "committed"}) {
    SCOPED_TRACE(step);
    mark();
    const std::vector<std::string> marked = snapshot();
    int ready[2];
    int go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    const pid_t child = start_child_run(step, ready, go);
    ASSERT_GT(child, 0);
    ASSERT_TRUE(child_reached(ready));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(go[1]);
    EXPECT_TRUE(WIFSIGNALED(status));
    if (GetParam() == Engine::mariadb) wait_for_the_server_to_end_a_killed_run();
    const bool committed = std::string(step) == "committed";
    EXPECT_EQ(snapshot(), committed ? before : marked)
        << (committed ? "the complete new result" : "nothing of the killed run was kept");
    T_Month_Bonus_Result result;
    ASSERT_EQ(run(&result), 0) << result.lmessage;
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(count_rows("DS_MONTH_RUN_CLAIM_TBL"), 0);
  }
}

TEST_P(Month_Save_Test, ASponsorChangeBetweenMonthsLeavesTheEarlierMonthAlone) {
  make_saved_fixture("795");
  ASSERT_EQ(run(nullptr, "6"), 0);
  const auto june = [&] {
    std::vector<std::string> rows = rows_of("DS_MONTH_CALC_DISTR_TBL",
                                            "DISTR_ID,TOTAL_BP,TOTAL_BV,GRP_BP,PD_BONUS,BONUS_STATUS,MAX_TYPE_LEVEL",
                                            "DISTR_ID", "PERIOD_NO = '006'");
    for (const std::string& r : rows_of("DS_MONTH_DISTR_NET_BONUS_TBL", "DISTR_ID,TRANS_AMOUNT,TRANS_STATUS",
                                        "DISTR_ID", "PERIOD_DATE = '2024-06-01'"))
      rows.push_back("net " + r);
    for (const std::string& r : rows_of("DS_DISTR_PERIOD_TBL", "DISTR_ID,BP,BV", "DISTR_ID", "PERIOD_NO = '006'"))
      rows.push_back("points " + r);
    return rows;
  };
  const std::vector<std::string> june_rows = june();
  ASSERT_EQ(count_rows("DS_MONTH_CALC_DISTR_TBL", "PERIOD_NO = '006'"), 15);

  // D10 moves from D08 (under D04, D01) to D11 (under D02) before July.
  exec("UPDATE " + physical("DS_DISTR_TBL") + " SET SPONSOR_ID = 'D11', ICODE = '010020100102001' WHERE DISTR_ID = 'D10'");
  ASSERT_EQ(run(nullptr, "7"), 0);

  // July's totals follow the new sponsor: D10's 130 BP and 110 BV leave D08,
  // D04 and D01 and reach D11 and D02.
  struct Total {
    const char* id;
    long double bp, bv;
  };
  for (const Total& t : {Total{"D11", 230, 200}, Total{"D02", 330, 280}, Total{"D08", 0, 0}, Total{"D04", 0, 0},
                         Total{"D01", 870, 590}}) {
    SCOPED_TRACE(t.id);
    Db_Result r = select_bound("SELECT TOTAL_BP,TOTAL_BV FROM " + physical("DS_MONTH_CALC_DISTR_TBL") +
                                   " WHERE PERIOD_NO = '007' AND DISTR_ID = :V",
                               t.id);
    ASSERT_FALSE(r.is_empty());
    EXPECT_EQ(std::strtold(r.value(0).text.c_str(), nullptr), t.bp);
    EXPECT_EQ(std::strtold(r.value(1).text.c_str(), nullptr), t.bv);
    // The same by a recursion over the stored sponsor links.
    Db_Result rec = select_bound(
        "WITH RECURSIVE DOWN_ROWS(DES) AS (SELECT T.DISTR_ID FROM " + physical("DS_DISTR_TBL") +
            " T WHERE T.SPONSOR_ID = :V AND (T.HELD = '0' OR T.HELD IS NULL) UNION ALL SELECT T.DISTR_ID FROM DOWN_ROWS D"
            " JOIN " + physical("DS_DISTR_TBL") + " T ON T.SPONSOR_ID = D.DES WHERE (T.HELD = '0' OR T.HELD IS NULL))"
            " SELECT COALESCE(SUM(P.BP), 0), COALESCE(SUM(P.BV), 0) FROM DOWN_ROWS D JOIN " +
            physical("DS_DISTR_PERIOD_TBL") + " P ON P.DISTR_ID = D.DES AND P.PERIOD_NO = '007'",
        t.id);
    ASSERT_FALSE(rec.is_empty());
    EXPECT_EQ(std::strtold(rec.value(0).text.c_str(), nullptr), t.bp);
    EXPECT_EQ(std::strtold(rec.value(1).text.c_str(), nullptr), t.bv);
  }
  EXPECT_EQ(june(), june_rows) << "June's rows are untouched by July's run";
}

}  // namespace
}  // namespace vdo
