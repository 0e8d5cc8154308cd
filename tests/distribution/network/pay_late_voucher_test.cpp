// The late voucher and the automatic payment on each engine: what a voucher
// stores and logs, what it refuses, the caller's transaction deciding
// whether anything stays, and a list of distributors paid at once storing
// the same rows as paying them one by one.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/codec.h"
#include "core/data_table.h"
#include "core/globals.h"
#include "core/status.h"
#include "data/db/faults.h"
#include "data/transactions.h"
#include "distribution/network/pay_late.h"
#include "distribution/network/pay_late_voucher.h"
#include "pay_db_fixture.h"

namespace vdo {
namespace {

using testing_distr::Engine;
using testing_distr::Pay_Db_Test;

class Pay_Late_Voucher_Test : public Pay_Db_Test {
 protected:
  void SetUp() override {
    Pay_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    session_.path = dir_.string() + "/";
    saved_today_ = Main_Data().Today_Date;
    Main_Data().Today_Date = "2024-05-25";
  }
  void TearDown() override {
    Main_Data().Today_Date = saved_today_;
    Pay_Db_Test::TearDown();
  }

  // D1 paid by the automatic payment as voucher A1, in the station's
  // session: "status result-rows" written out.
  static void pay_d1_as_a1(std::ostream& out) {
    T_Late_Pay_Request request;
    request.distr_ids = {"D1"};
    request.ref_date = request.doc_date = "2024-05-25";
    O_Data_Table result;
    out << Pay_Late_Bonuses(rules(), kSession, request,
                            [](int, std::vector<std::string>& numbers) {
                              numbers = {"A1"};
                              return 0;
                            },
                            result)
        << " " << result.Rows_Count() << "\n";
  }
  // A cashier's station saving the voucher: `waits` is sent once it waits
  // for the other station's lock (at once on a server, where the wait
  // cannot be seen); its status written out.
  Station start_cashier(const T_Late_Voucher& voucher, const testing_distr::Signal& waits) {
    return start_station(2, [&](std::ostream& out) {
      Db_Lock_Wait_Watch watch([&] { waits.send(); });
      if (mariadb()) waits.send();
      T_Late_Voucher v = voucher;
      out << Write_Late_Voucher(kSession, v) << "\n";
    });
  }

  // S 2, N 3, D 20 at the reference date 2024-05-25: March (expired 04-10)
  // is in its window, April (expired 05-10) is not, May is current.
  static T_Pay_Rules rules() {
    T_Pay_Rules r;
    r.start_late_months = 2;
    r.late_months = 3;
    r.late_day_no = 20;
    return r;
  }
  // D1: March 80 late, April 60 outside its window, May 120 current, a
  // held March row; D2: May paid already (V7); D3: May held.
  void make_fixture(const std::string& comp) {
    make_pay_company(comp);
    add_centre("C1", Utf8_To_Cp1256("المركز الأول"), "First centre");
    add_net("D1", "2024-03-01", "1", 80, "0", "2024-04-10");
    add_net("D1", "2024-04-01", "1", 60, "0", "2024-05-10");
    add_net("D1", "2024-05-01", "1", 120.5L, "0", "2024-06-10");
    add_net("D2", "2024-05-01", "1", 50, "0", "2024-06-10");
    add_paid("V7", "D2", "2024-05-01", "1", 50, "C1", "2024-05-02", "123");
    add_net("D3", "2024-05-01", "1", 40, "1", "2024-06-10", "Court order");
  }
  T_Late_Voucher voucher_of(const std::string& distr, const std::string& number) {
    O_Data_Table table;
    EXPECT_EQ(Load_Late_Bonus_Table(rules(), kSession, distr, "1", "2024-05-25", fw_from_none, table), 0);
    T_Late_Voucher v;
    v.voucher = number;
    v.distr_id = distr;
    v.doc_date = "2024-05-25";
    v.sl_loc_id = "C1";
    v.bonus_type = "1";
    v.id_card = "card 9";
    v.months = Late_Voucher_Months_Of(table, "");
    return v;
  }
  std::string file_text(const char* name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The stored rows without serials, voucher numbers and audit columns.
  std::vector<std::string> stored_rows() {
    std::vector<std::string> rows;
    Db_Result r = select(
        "SELECT DISTR_ID, PERIOD_DATE, BONUS_TYPE, PAID_AMOUNT, COUNTER, ANAME, LNAME, MONTH_BONUS, PREV_PAID, "
        "SL_LOC_ID, ID_CARD, DOC_DATE, DS_SHIPMENT, DETAILED, REC_OWNER FROM " +
        physical("DS_PAY_FOR_DISTR_TBL") + " WHERE DETAILED = 'L' ORDER BY DISTR_ID, PERIOD_DATE");
    for (r.first(); !r.eof(); r.next()) {
      std::string row;
      for (int c = 0; c < 15; ++c) {
        std::string text = r.value(c).text;
        Decimal d;
        if ((c == 3 || c == 7 || c == 8) && Text2Dec(text, d) == 0) text = Dec2Text(d);
        if (c == 1 || c == 11) text = text.substr(0, 10);
        row += (c == 0 ? "" : "|") + text;
      }
      rows.push_back(row);
    }
    return rows;
  }
  void exec(const std::string& sql) {
    ASSERT_TRUE(setup_->execute(Sql_Statement(sql))) << sql << ": " << setup_->last_error().message;
  }
  std::string saved_today_;
};

INSTANTIATE_TEST_SUITE_P(Engines, Pay_Late_Voucher_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Pay_Late_Voucher_Test, AVoucherStoresItsPayableMonthsLogsAfterTheCommitAndIsNotSavedTwice) {
  make_fixture("941");
  T_Late_Voucher v = voucher_of("D1", "L1");
  ASSERT_EQ(v.months.size(), 2u) << "March in its window and May; April and the held row left out";
  v.months[0].remarks = "late";
  v.months.push_back({"2024-02-01", Decimal{}, Decimal{}, Decimal{}, false, "", "", ""});  // pays 0: dropped
  ASSERT_EQ(Write_Late_Voucher(kSession, v), 0);
  EXPECT_EQ(v.months.size(), 2u);
  EXPECT_EQ(stored_rows(), (std::vector<std::string>{
                               "D1|2024-03-01|1|80|1|late||80|0|C1|card 9|2024-05-25||L|",
                               "D1|2024-05-01|1|120.5|2|||120.5|0|C1|card 9|2024-05-25||L|"}));
  const std::string log = file_text(kPay_Late_Log);
  EXPECT_NE(log.find("Pay to distr Doc id :L1  - date 2024-05-25  - time "), std::string::npos) << log;
  EXPECT_NE(log.find("\r\n  Distr id = D1\r\n    Date = 2024-03-01  [80.000]\r\n    Date = 2024-05-01  [120.500]\r\n" +
                     std::string(100, '-') + "\r\n"),
            std::string::npos)
      << log;
  EXPECT_EQ(file_text(kPay_Late_Err), "");

  // Saved again (a loaded voucher): its own rows are found.
  T_Late_Voucher again = voucher_of("D1", "L1");
  again.months = v.months;
  T_Pay_Refusal refusal;
  EXPECT_EQ(Write_Late_Voucher(kSession, again, &refusal), kDS_Bonus_Is_Paid);
  EXPECT_NE(refusal.lmessage.find("L1"), std::string::npos) << refusal.lmessage;
  // Only months paid before: nothing to save.
  T_Late_Voucher paid = voucher_of("D2", "L2");
  ASSERT_EQ(paid.months.size(), 1u);
  EXPECT_EQ(Write_Late_Voucher(kSession, paid, &refusal), kErr_Data_Empty);
  EXPECT_EQ(stored_rows().size(), 2u);
  EXPECT_EQ(log, file_text(kPay_Late_Log)) << "no block for a refused voucher";
}

TEST_P(Pay_Late_Voucher_Test, CodesAreCheckedOnlyOnActiveMonthsWithAnAmount) {
  make_fixture("942");
  // The codes of D1's months (LNAME of the net-bonus rows).
  exec("UPDATE " + physical("DS_MONTH_DISTR_NET_BONUS_TBL") + " SET LNAME = '000777' WHERE DISTR_ID = 'D1'");
  struct Case {
    const char* name;
    std::string march_code;
    bool march_active;
    int status;
  };
  const std::vector<Case> cases = {
      {"a wrong code on a payable month", "000111", true, kDS_Invalid_OTP},
      {"a wrong code on an inactive month is not read", "000111", false, 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    exec("DELETE FROM " + physical("DS_PAY_FOR_DISTR_TBL") + " WHERE DETAILED = 'L'");
    T_Late_Voucher v = voucher_of("D1", "C" + std::to_string(++n));
    v.use_codes = true;
    v.months[0].code = c.march_code;
    v.months[0].active = c.march_active;
    v.months[1].code = "000777";
    T_Pay_Refusal refusal;
    EXPECT_EQ(Write_Late_Voucher(kSession, v, &refusal), c.status);
    if (c.status != 0) {
      EXPECT_EQ(refusal.period_date, "2024-03-01");
      EXPECT_TRUE(stored_rows().empty());
    } else {
      EXPECT_EQ(stored_rows().size(), 2u);
    }
  }
}

// The caller's transaction decides: its document refused after the
// payment takes the payment and its block back; committed, both stay.
TEST_P(Pay_Late_Voucher_Test, TheCallersTransactionTakesThePaymentAndItsBlockWithIt) {
  make_fixture("943");
  for (const bool document_fails : {true, false}) {
    SCOPED_TRACE(document_fails ? "document refused" : "document saved");
    ASSERT_EQ(Start_Session_Trans(kSession), 0);
    T_Late_Voucher v = voucher_of("D1", "T1");
    ASSERT_EQ(Write_Late_Voucher(kSession, v), 0);
    EXPECT_EQ(file_text(kPay_Late_Log), "") << "nothing before the commit";
    if (document_fails) Set_Session_Error_No(kSession, kErr_Db_Write);  // the document's own write failed
    End_Session_Trans(kSession);
    EXPECT_EQ(stored_rows().size(), document_fails ? 0u : 2u);
    EXPECT_EQ(file_text(kPay_Late_Log).empty(), document_fails);
  }
}

TEST_P(Pay_Late_Voucher_Test, AnAutomaticPaymentPaysTheListInOneBatchAndLeavesTheRefusedOut) {
  make_fixture("944");
  T_Late_Pay_Request request;
  request.shipment = "SH1";
  request.distr_ids = {"D2", "D3", "NOBODY", "D1", "0"};
  request.ref_date = "2024-05-25";
  request.doc_date = "2024-05-25";
  request.mode = fw_from_shipment;
  request.sl_loc_id = "C1";
  request.id_card = "ORDER 17";
  request.remarks = "Payment from Order  17";
  int asked = 0;
  const T_Voucher_Numbers numbers = [&](int count, std::vector<std::string>& out) {
    ++asked;
    for (int i = 0; i < count; ++i) out.push_back("A" + std::to_string(i + 1));
    return 0;
  };
  O_Data_Table result;
  ASSERT_EQ(Pay_Late_Bonuses(rules(), kSession, request, numbers, result), 0);
  EXPECT_EQ(asked, 1) << "numbered once for all";
  ASSERT_EQ(result.Rows_Count(), 1);
  EXPECT_EQ(result.Get_Cell_AsText("DS_SHIPMENT", 0), "SH1");
  EXPECT_EQ(result.Get_Cell_AsText("DISTR_ID", 0), "D1");
  EXPECT_EQ(result.Get_Cell_AsText("DS_PAY_FOR_DISTR", 0), "A1");
  EXPECT_EQ(result.Get_Cell_AsText("BONUS_AMOUNT", 0), "200.5");
  EXPECT_EQ(stored_rows(),
            (std::vector<std::string>{
                "D1|2024-03-01|1|80|1|Payment from Order  17||80|0|C1|ORDER 17|2024-05-25|SH1|L|O",
                "D1|2024-05-01|1|120.5|2|Payment from Order  17||120.5|0|C1|ORDER 17|2024-05-25|SH1|L|O"}));
  EXPECT_NE(file_text(kPay_Late_Log).find("Doc id :A1"), std::string::npos);

  // Paid now: a second run pays nobody; an empty list reads nothing.
  ASSERT_EQ(Pay_Late_Bonuses(rules(), kSession, request, numbers, result), 0);
  EXPECT_EQ(result.Rows_Count(), 0);
  request.distr_ids.clear();
  ASSERT_EQ(Pay_Late_Bonuses(rules(), kSession, request, numbers, result), 0);
  EXPECT_EQ(result.Columns_Count(), 4);
}

// The automatic payment pays each month's balance through the same
// writer: stored at the amount's decimals (three), whatever the bonus
// row's extra digits.
TEST_P(Pay_Late_Voucher_Test, AnAutomaticPaymentStoresTheAmountItChecked) {
  make_pay_company("955");
  // Columns: the month's bonus as the bonus run stored it, PAID_AMOUNT as
  // the database gives it back.
  const std::vector<std::pair<long double, std::string>> cases = {
      {100.10L, "100.1"}, {100.1000001L, "100.1"}, {100.0996L, "100.1"}, {100.1004L, "100.1"}, {50.0005L, "50.001"}};
  T_Late_Pay_Request request;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const std::string distr = "E" + std::to_string(i + 1);
    add_net(distr, "2024-05-01", "1", cases[i].first, "0", "2024-06-10");
    request.distr_ids.push_back(distr);
  }
  request.ref_date = request.doc_date = "2024-05-25";
  request.sl_loc_id = "C1";
  const T_Voucher_Numbers numbers = [](int count, std::vector<std::string>& out) {
    for (int i = 0; i < count; ++i) out.push_back("A" + std::to_string(i + 1));
    return 0;
  };
  O_Data_Table result;
  ASSERT_EQ(Pay_Late_Bonuses(rules(), kSession, request, numbers, result), 0);
  EXPECT_EQ(result.Rows_Count(), static_cast<int>(cases.size()));
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const std::string distr = "E" + std::to_string(i + 1);
    Db_Result r = select("SELECT PAID_AMOUNT FROM " + physical("DS_PAY_FOR_DISTR_TBL") + " WHERE DISTR_ID = '" +
                         distr + "'");
    r.first();
    EXPECT_EQ(r.eof() ? std::string() : r.value(0).text, cases[i].second) << distr;
  }
}

// 2,000 distributors: paid at once, or one voucher at a time as the late
// screen saves them, the stored rows are the same.
TEST_P(Pay_Late_Voucher_Test, PaidAtOnceOrOneByOneTheRowsAreTheSame) {
  make_pay_company("945");
  constexpr int kDistrs = 2000;
  std::vector<std::string> ids;
  {
    ASSERT_EQ(Start_Session_Trans(kSession), 0);
    for (int i = 0; i < kDistrs; ++i) {
      const std::string id = "P" + std::to_string(10000 + i);
      ids.push_back(id);
      // A varied, fixed pattern: late and current months, held and paid ones.
      if (i % 5 != 4) add_net(id, "2024-03-01", "1", 10 + i % 7, "0", "2024-04-10");
      add_net(id, "2024-05-01", "1", 20 + i % 11, i % 9 == 0 ? "1" : "0", "2024-06-10");
      if (i % 13 == 0) add_paid("V" + std::to_string(i), id, "2024-03-01", "1", 10 + i % 7);
    }
    ASSERT_EQ(End_Session_Trans(kSession), 0);
  }
  const auto clear_late = [&] { exec("DELETE FROM " + physical("DS_PAY_FOR_DISTR_TBL") + " WHERE DETAILED = 'L'"); };

  ASSERT_EQ(Start_Session_Trans(kSession), 0);
  int n = 0;
  for (const std::string& id : ids) {
    T_Late_Voucher v = voucher_of(id, "S" + std::to_string(++n));
    v.id_card = "X";
    v.ds_shipment = "SH";
    v.mode = fw_from_inv;
    v.driven = true;
    for (auto& m : v.months)
      if (m.paid_amount > Decimal{}) m.remarks = "R";
    if (v.months.empty()) continue;
    const int rc = Write_Late_Voucher(kSession, v);
    ASSERT_TRUE(rc == 0 || rc == kErr_Data_Empty) << id << " " << rc;
  }
  ASSERT_EQ(End_Session_Trans(kSession), 0);
  const std::vector<std::string> one_by_one = stored_rows();
  clear_late();

  T_Late_Pay_Request request;
  request.shipment = "SH";
  request.distr_ids = ids;
  request.ref_date = request.doc_date = "2024-05-25";
  request.mode = fw_from_inv;
  request.sl_loc_id = "C1";
  request.id_card = "X";
  request.remarks = "R";
  O_Data_Table result;
  int vouchers = 0;
  ASSERT_EQ(Pay_Late_Bonuses(rules(), kSession, request,
                             [&](int count, std::vector<std::string>& out) {
                               for (int i = 0; i < count; ++i) out.push_back("B" + std::to_string(++vouchers));
                               return 0;
                             },
                             result),
            0);
  EXPECT_GT(one_by_one.size(), static_cast<std::size_t>(kDistrs));
  EXPECT_EQ(stored_rows(), one_by_one);
  EXPECT_EQ(result.Rows_Count(), vouchers);
}

// An automatic payment for an order and cashiers' late vouchers for the
// same distributors at once: every month is paid once; a cashier who loses
// is told which voucher paid, an automatic payment that loses leaves the
// distributor out of its result.
TEST_P(Pay_Late_Voucher_Test, TwoStationsAtOncePayEachMonthOnce) {
  make_pay_company("946");
  ASSERT_EQ(Ensure_Pay_Once_Key(kSession), 0);
  std::vector<std::string> ids;
  for (int i = 10; i < 30; ++i) {
    ids.push_back("R" + std::to_string(i));
    add_net(ids.back(), "2024-03-01", "1", i, "0", "2024-04-10");
    add_net(ids.back(), "2024-05-01", "1", i + 1, "0", "2024-06-10");
  }
  // The cashier's screens were filled before either station saved.
  std::vector<T_Late_Voucher> cashier_vouchers;
  for (auto it = ids.rbegin(); it != ids.rend(); ++it) cashier_vouchers.push_back(voucher_of(*it, "K" + *it));
  const Station automatic = start_station(1, [&](std::ostream& out) {
    T_Late_Pay_Request request;
    request.distr_ids = ids;
    request.ref_date = request.doc_date = "2024-05-25";
    request.sl_loc_id = "C1";
    request.id_card = "ORDER 5";
    O_Data_Table result;
    int n = 0;
    const int rc = Pay_Late_Bonuses(rules(), kSession, request,
                                    [&](int count, std::vector<std::string>& numbers) {
                                      for (int i = 0; i < count; ++i) numbers.push_back("A" + std::to_string(++n));
                                      return 0;
                                    },
                                    result);
    out << "rc " << rc << "\n";
    for (int row = 0; row < result.Rows_Count(); ++row)
      out << result.Get_Cell_AsText("DISTR_ID", row) << " 0 " << result.Get_Cell_AsText("DS_PAY_FOR_DISTR", row) << "\n";
  });
  const Station cashier = start_station(2, [&](std::ostream& out) {
    for (T_Late_Voucher v : cashier_vouchers) {
      T_Pay_Refusal refusal;
      const int rc = Write_Late_Voucher(kSession, v, &refusal);
      out << v.distr_id << " " << rc << " " << (rc == 0 ? v.voucher : refusal.lmessage) << "\n";
    }
  });
  const std::string told = finish_station(automatic) + finish_station(cashier);
  // Every month stored once, by one voucher per distributor.
  std::map<std::string, std::set<std::string>> vouchers;
  const std::vector<std::string> stored = stored_rows();
  ASSERT_EQ(stored.size(), 40u) << told;
  Db_Result r = select("SELECT DISTR_ID, DS_PAY_FOR_DISTR FROM " + physical("DS_PAY_FOR_DISTR_TBL"));
  for (r.first(); !r.eof(); r.next()) vouchers[r.value(0).text].insert(r.value(1).text);
  ASSERT_EQ(vouchers.size(), 20u);
  std::stringstream lines(told);
  std::string word;
  lines >> word >> word;
  EXPECT_EQ(word, "0") << "the automatic payment itself succeeds";
  std::map<std::string, int> paid;
  for (std::string id, rc; lines >> id >> rc;) {
    std::string rest;
    std::getline(lines, rest);
    ASSERT_EQ(vouchers[id].size(), 1u) << id;
    const std::string winner = *vouchers[id].begin();
    if (rc == "0") {
      ++paid[id];
      EXPECT_EQ(" " + winner, rest) << id;
    } else {
      EXPECT_EQ(rc, std::to_string(kDS_Bonus_Is_Paid)) << id << rest;
      EXPECT_NE(rest.find(winner), std::string::npos) << id << rest;
    }
  }
  for (const std::string& id : ids) EXPECT_EQ(paid[id], 1) << id << "\n" << told;
}

// The automatic payment's document rolls back while a cashier waits for
// the same months: the cashier then pays them; nothing is lost.
TEST_P(Pay_Late_Voucher_Test, AMonthTheWinnerRollsBackIsPaidByTheOther) {
  make_pay_company("947");
  add_net("D1", "2024-05-01", "1", 25, "0", "2024-06-10");
  testing_distr::Signal first_paid, roll_back, second_waits;
  const T_Late_Voucher cashier_voucher = voucher_of("D1", "K1");
  const Station automatic = start_station(1, [&](std::ostream& out) {
    Start_Session_Trans(kSession);
    pay_d1_as_a1(out);
    first_paid.send();
    roll_back.receive();
    // The document failed. The station's connection belongs to a session
    // of its own: it is rolled back directly.
    trans_.db->Rollback_DB();
    trans_.depth = 0;
  });
  first_paid.close_writer();
  ASSERT_TRUE(first_paid.receive());
  const Station cashier = start_cashier(cashier_voucher, second_waits);
  second_waits.close_writer();
  ASSERT_TRUE(second_waits.receive());
  roll_back.send();
  EXPECT_EQ(finish_station(automatic), "0 1\n");
  EXPECT_EQ(finish_station(cashier), "0\n");
  EXPECT_EQ(payments(), (std::vector<std::string>{"D1|2024-05-01|1|K1|25"}));
}

// A cashier saving a month the automatic payment has read but not yet
// written waits for it, and is then told the month is paid: the payment's
// reading stays true until it writes, on both engines.
TEST_P(Pay_Late_Voucher_Test, AMonthTheAutomaticPaymentHasReadWaitsForItsWrite) {
  make_pay_company("948");
  ASSERT_EQ(Ensure_Pay_Once_Key(kSession), 0);
  add_net("D1", "2024-05-01", "1", 25, "0", "2024-06-10");
  testing_distr::Signal read_done, second_waits;
  const T_Late_Voucher cashier_voucher = voucher_of("D1", "K1");
  const Station automatic = start_station(1, [&](std::ostream& out) {
    // Between the payment's reading and its insert.
    Set_Pay_Once_Seam([&](const std::string& step) {
      if (step != "locked") return;
      read_done.send();
      second_waits.receive();
    });
    pay_d1_as_a1(out);
  });
  read_done.close_writer();
  ASSERT_TRUE(read_done.receive());
  const Station cashier = start_cashier(cashier_voucher, second_waits);
  second_waits.close_writer();
  EXPECT_EQ(finish_station(automatic), "0 1\n");
  EXPECT_EQ(finish_station(cashier), std::to_string(kDS_Bonus_Is_Paid) + "\n");
  EXPECT_EQ(payments(), (std::vector<std::string>{"D1|2024-05-01|1|A1|25"}));
}

}  // namespace
}  // namespace vdo
