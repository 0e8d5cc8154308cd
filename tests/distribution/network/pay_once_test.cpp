// The one writer of payment rows on each engine: amounts exact in
// decimals, every refusal with its key and nothing of its voucher written,
// a batch, hostile values, the payment key made unique (and a database
// that already paid a month twice), and two stations paying at once.
// Read back with plain SQL.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/data_table.h"
#include "core/field_list.h"
#include "core/status.h"
#include "data/db/faults.h"
#include "data/schema.h"
#include "distribution/network/pay_late.h"
#include "distribution/network/pay_once.h"
#include "distribution/network/pay_rules.h"
#include "pay_db_fixture.h"

namespace vdo {
namespace {

using testing_distr::Engine;
using testing_distr::Pay_Db_Test;
using testing_distr::Signal;

class Pay_Once_Test : public Pay_Db_Test {
 protected:
  std::string unique_key_name() {
    return Schema_Index_Name(physical("DS_PAY_FOR_DISTR_TBL"), {{"DISTR_ID", "PERIOD_DATE", "BONUS_TYPE"}, true});
  }
  static int ensure_key() { return Ensure_Pay_Once_Key(kSession); }
};

INSTANTIATE_TEST_SUITE_P(Engines, Pay_Once_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Pay_Once_Test, AMonthIsPaidInFullOnce) {
  make_pay_company("938");
  // Three rows of one month: summed as doubles they would not make 0.60.
  for (long double amount : {0.10L, 0.20L, 0.30L}) add_net("D01", "2024-03-01", "1", amount);
  T_Pay_Refusal refusal;
  EXPECT_EQ(pay("V1", "D01", "2024-03-01", "1", "0.59", &refusal), kErr_Invalid_Data);
  EXPECT_EQ(refusal.lmessage,
            "Invalid Data in The Current Field - distributor D01, month 2024-03-01, type 1: a month is paid in full: "
            "paid / balance 0.59 / 0.6");
  EXPECT_EQ(pay("V1", "D01", "2024-03-01", "1", "0.61", &refusal), kDS_Paid_Above_Bonus);
  EXPECT_EQ(refusal.lmessage,
            "Paid amount is more than bonus - distributor D01, month 2024-03-01, type 1: paid / balance 0.61 / 0.6");
  EXPECT_TRUE(payments().empty());
  ASSERT_EQ(pay("V1", "D01", "2024-03-01", "1", "0.60", &refusal), 0) << refusal.lmessage;
  EXPECT_EQ(payments(), (std::vector<std::string>{"D01|2024-03-01|1|V1|0.6"}));
  // Paid once: a second voucher is told who paid.
  EXPECT_EQ(pay("V2", "D01", "2024-03-01", "1", "0.60", &refusal), kDS_Bonus_Is_Paid);
  EXPECT_EQ(refusal.lmessage,
            "Bonus is paid - distributor D01, month 2024-03-01, type 1: voucher V1 of 2024-04-05, service centre C1");
  EXPECT_EQ(refusal.distr_id, "D01");
  EXPECT_EQ(payments().size(), 1u);
}

// An amount is read once, rounded to the amount's decimals (three), and
// that decimal is compared with the bonus and stored: never the text as
// typed. Each case pays its own distributor a bonus of 100.10.
TEST_P(Pay_Once_Test, TheAmountCheckedIsTheAmountStored) {
  make_pay_company("954");
  // Columns: amount typed, status, PAID_AMOUNT as the database gives it back.
  struct Case {
    const char* typed;
    int status;
    const char* stored;
  };
  const std::vector<Case> cases = {
      {"100.1000001", 0, "100.1"},
      {"100.099999999", 0, "100.1"},
      {"100.0995", 0, "100.1"},  // half away from zero
      {"100.1004", 0, "100.1"},
      {" 100.10 ", 0, "100.1"},
      {"1.001E2", 0, "100.1"},
      {"100.1005", kDS_Paid_Above_Bonus, ""},
      {"100.0994", kErr_Invalid_Data, ""},
      {"0.0004", kErr_Invalid_Data, ""},  // nothing once rounded
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string distr = "R" + std::to_string(++n);
    add_net(distr, "2024-03-01", "1", 100.10L);
    T_Pay_Refusal refusal;
    EXPECT_EQ(pay("V" + distr, distr, "2024-03-01", "1", c.typed, &refusal), c.status) << c.typed;
    Db_Result r = select("SELECT PAID_AMOUNT FROM " + physical("DS_PAY_FOR_DISTR_TBL") + " WHERE DISTR_ID = '" +
                         distr + "'");
    r.first();
    EXPECT_EQ(r.eof() ? std::string() : r.value(0).text, c.stored) << c.typed;
  }
}

TEST_P(Pay_Once_Test, EveryRefusalNamesItsKeyAndWritesNothing) {
  make_pay_company("939");
  add_net("D01", "2024-03-01", "1", 100);
  add_net("D02", "2024-03-01", "1", 100);
  add_net("D02", "2024-03-01", "1", 5, "1", "", "Court order");
  add_net("D03", "2024-03-01", "1", 100);
  add_paid("V0", "D03", "2024-03-01", "1", 100, "C7", "2024-04-01");
  // Columns: distributor, month, type, amount, status, the refusal's text.
  struct Case {
    const char* distr;
    const char* month;
    const char* type;
    const char* amount;
    int status;
    const char* lmessage;
  };
  const std::vector<Case> cases = {
      {"D01", "2024-04-01", "1", "100", kDS_No_Month_Bonus,
       "No Bonus for this month - distributor D01, month 2024-04-01, type 1"},
      {"D01", "2024-03-01", "2", "100", kDS_No_Month_Bonus,
       "No Bonus for this month - distributor D01, month 2024-03-01, type 2"},
      {"D02", "2024-03-01", "1", "105", kDS_Bonus_Is_Held,
       "Bonus is held - distributor D02, month 2024-03-01, type 1: Court order"},
      {"D03", "2024-03-01", "1", "100", kDS_Bonus_Is_Paid,
       "Bonus is paid - distributor D03, month 2024-03-01, type 1: voucher V0 of 2024-04-01, service centre C7"},
      {"", "2024-03-01", "1", "100", kDS_Invalid_Distr_Id, "Invalid Distr ID - distributor , month 2024-03-01, type 1"},
      {"0", "2024-03-01", "1", "100", kDS_Invalid_Distr_Id,
       "Invalid Distr ID - distributor 0, month 2024-03-01, type 1"},
      {"D01", "2024-02-30", "1", "100", kErr_Invalid_Date, "Invalid Date - distributor D01, month 2024-02-30, type 1"},
      {"D01", "2024-03-01", "3", "100", kErr_Invalid_Data,
       "Invalid Data in The Current Field - distributor D01, month 2024-03-01, type 3: bonus type is not 1 or 2"},
      {"D01", "2024-03-01", "1", "-100", kErr_Invalid_Data,
       "Invalid Data in The Current Field - distributor D01, month 2024-03-01, type 1: amount \"-100\" is not above 0"},
      {"D01", "2024-03-01", "1", "1OO", kErr_Invalid_Data,
       "Invalid Data in The Current Field - distributor D01, month 2024-03-01, type 1: amount \"1OO\" is not above 0"},
      {"D01", "2024-03-01", "1", "0", kErr_Invalid_Data,
       "Invalid Data in The Current Field - distributor D01, month 2024-03-01, type 1: amount \"0\" is not above 0"},
  };
  for (const Case& c : cases) {
    T_Pay_Refusal refusal;
    // A voucher whose first row is sound: the refused row leaves nothing.
    auto good = pay_row("V9", "D01", "2024-03-01", "1", "100");
    auto bad = pay_row("V9", c.distr, c.month, c.type, c.amount);
    ASSERT_EQ(Start_Session_Trans(kSession), 0);
    EXPECT_EQ(Write_Pay_Voucher(kSession, {good.get(), bad.get()}, &refusal), c.status) << c.lmessage;
    EXPECT_EQ(session_.error_no, 0) << "the caller decides: " << c.lmessage;
    EXPECT_EQ(End_Session_Trans(kSession), 0);
    EXPECT_EQ(refusal.lmessage, c.lmessage);
    EXPECT_EQ(refusal.distr_id, c.distr);
    EXPECT_FALSE(refusal.amessage.empty());
    EXPECT_EQ(payments(), (std::vector<std::string>{"D03|2024-03-01|1|V0|100"})) << c.lmessage;
  }
  // The same month twice in one voucher.
  auto first = pay_row("V8", "D01", "2024-03-01", "1", "100");
  auto twice = pay_row("V8", "D01", "2024-03-01", "1", "100");
  T_Pay_Refusal refusal;
  EXPECT_EQ(Write_Pay_Voucher(kSession, {first.get(), twice.get()}, &refusal), kErr_Invalid_Data);
  EXPECT_EQ(refusal.lmessage,
            "Invalid Data in The Current Field - distributor D01, month 2024-03-01, type 1: the month is listed twice "
            "in the voucher");
  EXPECT_EQ(payments().size(), 1u);
}

TEST_P(Pay_Once_Test, ABatchOfVouchersAndHostileValues) {
  make_pay_company("940");
  const std::string hostile = "O'N; --%\xE3\xCD";  // quotes, comment, "%", Arabic
  add_net(hostile, "2024-03-01", "1", 40);
  add_net(hostile, "2024-04-01", "1", 60, "0", "2024-04-30");
  add_net("D02", "2024-03-01", "2", 7.5L);
  // A late voucher of two months, a voucher paying one of them again, and
  // one of another distributor: the second alone is refused.
  auto march = pay_row("L'1", hostile, "2024-03-01", "1", "40");
  auto april = pay_row("L'1", hostile, "2024-04-01", "1", "60");
  auto again = pay_row("L2", hostile, "2024-04-01", "1", "60");
  auto other = pay_row("M3%", "D02", "2024-03-01", "2", "7.5");
  std::vector<T_Pay_Refusal> outcomes;
  ASSERT_EQ(Start_Session_Trans(kSession), 0);
  EXPECT_EQ(Write_Pay_Vouchers(kSession, {{march.get(), april.get()}, {again.get()}, {other.get()}}, outcomes),
            kDS_Bonus_Is_Paid);
  ASSERT_EQ(End_Session_Trans(kSession), 0);
  ASSERT_EQ(outcomes.size(), 3u);
  EXPECT_EQ(outcomes[0].status, 0);
  EXPECT_EQ(outcomes[1].status, kDS_Bonus_Is_Paid);
  EXPECT_NE(outcomes[1].lmessage.find("voucher L'1 of 2024-04-05"), std::string::npos) << outcomes[1].lmessage;
  EXPECT_EQ(outcomes[2].status, 0);
  EXPECT_EQ(payments(), (std::vector<std::string>{"D02|2024-03-01|2|M3%|7.5", hostile + "|2024-03-01|1|L'1|40",
                                                  hostile + "|2024-04-01|1|L'1|60"}));
  // The late-bonus table reads the hostile id back: both months paid.
  O_Data_Table table;
  T_Pay_Rules rules;
  rules.late_months = 3;
  ASSERT_EQ(Load_Late_Bonus_Table(rules, kSession, hostile, "1", "2024-04-05", fw_from_none, table), 0);
  ASSERT_EQ(table.Rows_Count(), 1) << "March's expiry is empty and it has no window";
  EXPECT_EQ(table.Get_Cell_AsText("PERIOD_DATE", 0), "2024-04-01");
  EXPECT_EQ(table.Get_Cell_AsText("PREV_PAID", 0), "60");
}

// A batch's rows after its first carry the audit columns the first was
// given and each its own row id; the records keep their row ids, by which
// a refused batch is taken back.
TEST_P(Pay_Once_Test, EveryRowOfABatchGetsTheAuditColumnsAndItsOwnRowId) {
  make_pay_company("944");
  std::vector<std::unique_ptr<O_Flds>> recs;
  std::vector<std::vector<O_Flds*>> vouchers;
  for (int i = 1; i <= 5; ++i) {
    const std::string distr = "D0" + std::to_string(i);
    add_net(distr, "2024-03-01", "1", 10 + i);
    recs.push_back(pay_row("V" + std::to_string(i), distr, "2024-03-01", "1", std::to_string(10 + i)));
    vouchers.push_back({recs.back().get()});
  }
  std::vector<T_Pay_Refusal> outcomes;
  ASSERT_EQ(Start_Session_Trans(kSession), 0);
  ASSERT_EQ(Write_Pay_Vouchers(kSession, vouchers, outcomes), 0);
  ASSERT_EQ(End_Session_Trans(kSession), 0);
  std::set<std::string> serials;
  for (const auto& rec : recs) {
    const O_Fld* serial = rec->Fld_Is_Exist("S_SERIAL");
    ASSERT_NE(serial, nullptr);
    serials.insert(serial->AsText());
  }
  Db_Result r = select("SELECT S_SERIAL, COMP_ID, MODULE_ID, USER_ID, LAST_USER, ADD_DATE, LAST_DATE FROM " +
                       physical("DS_PAY_FOR_DISTR_TBL") + " ORDER BY DISTR_ID");
  std::set<std::string> stored;
  std::string first_audit;
  for (r.first(); !r.eof(); r.next()) {
    stored.insert(r.value(0).text);
    std::string audit;
    for (int c = 1; c <= 6; ++c) {
      EXPECT_FALSE(r.value(c).text.empty()) << "column " << c;
      audit += r.value(c).text + "|";
    }
    if (first_audit.empty()) first_audit = audit;
    EXPECT_EQ(audit, first_audit);
  }
  EXPECT_EQ(stored.size(), 5u) << "a row id each";
  EXPECT_EQ(stored, serials) << "the records hold the stored row ids";
}

TEST_P(Pay_Once_Test, TheDatabaseRefusesASecondPaymentByItself) {
  make_pay_company("941");
  ASSERT_EQ(ensure_key(), 0);
  EXPECT_TRUE(has_index(index_names(physical("DS_PAY_FOR_DISTR_TBL")), unique_key_name()));
  ASSERT_EQ(ensure_key(), 0) << "made once";
  add_net("D01", "2024-03-01", "1", 10);
  add_net("D01", "2024-04-01", "1", 20);
  // Another writer slips a payment of April in after the checks (through
  // the writer's own transaction): the engine refuses the second, and the
  // voucher's March row is taken back.
  Set_Pay_Once_Seam([&](const std::string& step) {
    if (step == "checked") add_paid("X9", "D01", "2024-04-01", "1", 20, "C5", "2024-04-03");
  });
  T_Pay_Refusal refusal;
  auto march = pay_row("V1", "D01", "2024-03-01", "1", "10");
  auto april = pay_row("V1", "D01", "2024-04-01", "1", "20");
  ASSERT_EQ(Start_Session_Trans(kSession), 0);
  EXPECT_EQ(Write_Pay_Voucher(kSession, {march.get(), april.get()}, &refusal), kDS_Bonus_Is_Paid);
  EXPECT_EQ(session_.error_no, 0);
  ASSERT_EQ(End_Session_Trans(kSession), 0);
  Set_Pay_Once_Seam(nullptr);
  EXPECT_EQ(refusal.lmessage,
            "Bonus is paid - distributor D01, month 2024-04-01, type 1: voucher X9 of 2024-04-03, service centre C5");
  EXPECT_EQ(payments(), (std::vector<std::string>{"D01|2024-04-01|1|X9|20"}));
  EXPECT_FALSE(setup_->execute(Sql_Statement("INSERT INTO " + physical("DS_PAY_FOR_DISTR_TBL") +
                                             " (S_SERIAL, DISTR_ID, PERIOD_DATE, BONUS_TYPE) VALUES "
                                             "('RAW', 'D01', '2024-04-01', '1')")));
}

// The same in a batch: the row the database refuses comes after rows of
// the same statement run (row by row on SQLite, one statement on a
// server); what the batch wrote is taken back and the vouchers written one
// by one, the late one refused alone.
TEST_P(Pay_Once_Test, TheDatabaseRefusesASecondPaymentInsideABatch) {
  make_pay_company("942");
  ASSERT_EQ(ensure_key(), 0);
  add_net("D01", "2024-03-01", "1", 10);
  add_net("D01", "2024-04-01", "1", 20);
  add_net("D02", "2024-03-01", "1", 30);
  add_net("D03", "2024-03-01", "1", 40);
  bool slipped = false;
  Set_Pay_Once_Seam([&](const std::string& step) {
    if (step == "checked" && !slipped) {
      slipped = true;
      add_paid("X9", "D02", "2024-03-01", "1", 30, "C5", "2024-04-03");
    }
  });
  auto march = pay_row("V1", "D01", "2024-03-01", "1", "10");
  auto april = pay_row("V1", "D01", "2024-04-01", "1", "20");
  auto second = pay_row("V2", "D02", "2024-03-01", "1", "30");
  auto third = pay_row("V3", "D03", "2024-03-01", "1", "40");
  std::vector<T_Pay_Refusal> outcomes;
  ASSERT_EQ(Start_Session_Trans(kSession), 0);
  EXPECT_EQ(Write_Pay_Vouchers(kSession, {{march.get(), april.get()}, {second.get()}, {third.get()}}, outcomes),
            kDS_Bonus_Is_Paid);
  EXPECT_EQ(session_.error_no, 0);
  ASSERT_EQ(End_Session_Trans(kSession), 0);
  Set_Pay_Once_Seam(nullptr);
  ASSERT_EQ(outcomes.size(), 3u);
  EXPECT_EQ(outcomes[0].status, 0);
  EXPECT_EQ(outcomes[1].lmessage,
            "Bonus is paid - distributor D02, month 2024-03-01, type 1: voucher X9 of 2024-04-03, service centre C5");
  EXPECT_EQ(outcomes[2].status, 0);
  EXPECT_EQ(payments(), (std::vector<std::string>{"D01|2024-03-01|1|V1|10", "D01|2024-04-01|1|V1|20",
                                                  "D02|2024-03-01|1|X9|30", "D03|2024-03-01|1|V3|40"}));
}

// A short batch of seven rows runs in pieces (4, 2 and 1 rows on a server,
// a row each on SQLite); the database refusing the last row takes back the
// rows of every earlier piece before the vouchers are written one by one.
TEST_P(Pay_Once_Test, ARefusalInTheLastPieceOfAShortBatch) {
  make_pay_company("945");
  ASSERT_EQ(ensure_key(), 0);
  std::vector<std::unique_ptr<O_Flds>> recs;
  std::vector<std::vector<O_Flds*>> vouchers;
  std::vector<std::string> expected;
  for (int i = 1; i <= 7; ++i) {
    const std::string distr = "D0" + std::to_string(i);
    add_net(distr, "2024-03-01", "1", 10 + i);
    recs.push_back(pay_row("V" + std::to_string(i), distr, "2024-03-01", "1", std::to_string(10 + i)));
    vouchers.push_back({recs.back().get()});
    expected.push_back(distr + "|2024-03-01|1|" + (i == 7 ? "X9" : "V" + std::to_string(i)) + "|" +
                       std::to_string(10 + i));
  }
  bool slipped = false;
  Set_Pay_Once_Seam([&](const std::string& step) {
    if (step == "checked" && !slipped) {
      slipped = true;
      add_paid("X9", "D07", "2024-03-01", "1", 17, "C5", "2024-04-03");
    }
  });
  std::vector<T_Pay_Refusal> outcomes;
  ASSERT_EQ(Start_Session_Trans(kSession), 0);
  EXPECT_EQ(Write_Pay_Vouchers(kSession, vouchers, outcomes), kDS_Bonus_Is_Paid);
  EXPECT_EQ(session_.error_no, 0);
  ASSERT_EQ(End_Session_Trans(kSession), 0);
  Set_Pay_Once_Seam(nullptr);
  ASSERT_EQ(outcomes.size(), 7u);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(outcomes[static_cast<std::size_t>(i)].status, 0) << i;
  EXPECT_EQ(outcomes[6].status, kDS_Bonus_Is_Paid);
  EXPECT_EQ(payments(), expected);
}

TEST_P(Pay_Once_Test, ADatabaseThatPaidTwiceStillStarts) {
  make_pay_company("942");
  add_net("D01", "2024-03-01", "1", 10);
  add_paid("V1", "D01", "2024-03-01", "1", 10);
  add_paid("V2", "D01", "2024-03-01", "1", 10);
  add_paid("V3", "D02", "2024-03-01", "1", 10);
  ASSERT_EQ(ensure_key(), 0);
  ASSERT_EQ(log_.entries.size(), 1u);
  EXPECT_NE(log_.entries[0].find("Payment paid more than once, kept as stored: distributor D01, month 2024-03-01, "
                                 "type 1, vouchers V1, V2"),
            std::string::npos)
      << log_.entries[0];
  const std::vector<std::string> names = index_names(physical("DS_PAY_FOR_DISTR_TBL"));
  EXPECT_FALSE(has_index(names, unique_key_name()));
  EXPECT_TRUE(has_index(names, Schema_Index_Name(physical("DS_PAY_FOR_DISTR_TBL"),
                                                 {{"DISTR_ID", "PERIOD_DATE", "BONUS_TYPE"}, false})));
  EXPECT_EQ(payments().size(), 3u);
  T_Pay_Refusal refusal;
  EXPECT_EQ(pay("V4", "D01", "2024-03-01", "1", "10", &refusal), kDS_Bonus_Is_Paid);
  EXPECT_NE(refusal.lmessage.find("voucher V2"), std::string::npos) << refusal.lmessage;
  EXPECT_EQ(payments().size(), 3u);
}

// ---- Two stations

TEST_P(Pay_Once_Test, TwoStationsAtOnceGiveOnePaymentEach) {
  make_pay_company("943");
  ASSERT_EQ(ensure_key(), 0);
  std::vector<std::string> ids;
  for (int i = 1; i <= 20; ++i) {
    ids.push_back((i < 10 ? "D0" : "D") + std::to_string(i));
    add_net(ids.back(), "2024-03-01", "1", 10 + i);
  }
  // Each station pays every distributor, one voucher each, the second in
  // the other order, so that they meet.
  const auto station = [&](int n) {
    return start_station(n, [&, n](std::ostream& out) {
      std::vector<std::string> order = ids;
      if (n == 2) std::reverse(order.begin(), order.end());
      for (std::size_t i = 0; i < order.size(); ++i) {
        const std::string voucher = "S" + std::to_string(n) + "-" + order[i];
        const std::string amount = std::to_string(10 + std::stoi(order[i].substr(1)));
        T_Pay_Refusal refusal;
        const int rc = pay(voucher, order[i], "2024-03-01", "1", amount, &refusal);
        out << order[i] << " " << rc << " " << (rc == 0 ? voucher : refusal.lmessage) << "\n";
      }
    });
  };
  const Station first = station(1);
  const Station second = station(2);
  std::string told = finish_station(first) + finish_station(second);

  const std::vector<std::string> stored = payments();
  ASSERT_EQ(stored.size(), 20u);
  std::map<std::string, std::string> voucher_of;
  for (const std::string& row : stored) {
    std::vector<std::string> parts;
    std::stringstream split(row);
    for (std::string part; std::getline(split, part, '|');) parts.push_back(part);
    voucher_of[parts[0]] = parts[3];
  }
  EXPECT_EQ(voucher_of.size(), 20u);
  // Every distributor: paid by one station, the other told who paid.
  std::stringstream lines(told);
  int paid = 0, refused = 0;
  for (std::string id, rc; lines >> id >> rc;) {
    std::string rest;
    std::getline(lines, rest);
    if (rc == "0") {
      ++paid;
      EXPECT_EQ(" " + voucher_of[id], rest);
    } else {
      ++refused;
      EXPECT_EQ(rc, std::to_string(kDS_Bonus_Is_Paid)) << id << rest;
      EXPECT_NE(rest.find("voucher " + voucher_of[id] + " of"), std::string::npos) << id << rest;
    }
  }
  EXPECT_EQ(paid, 20) << told;
  EXPECT_EQ(refused, 20) << told;
}

TEST_P(Pay_Once_Test, TheSecondStationWaitsAndPaysWhenTheFirstRollsBack) {
  make_pay_company("944");
  add_net("D01", "2024-03-01", "1", 25);
  // The first station pays and holds its transaction open.
  Signal first_paid, roll_back, second_waits;
  const Station first = start_station(1, [&](std::ostream& out) {
    auto rec = pay_row("S1", "D01", "2024-03-01", "1", "25");
    Start_Session_Trans(kSession);
    out << Write_Pay_Voucher(kSession, {rec.get()}) << "\n";
    first_paid.send();
    roll_back.receive();
    // The station's connection belongs to a session of its own: it is
    // rolled back directly.
    out << trans_.db->Rollback_DB() << "\n";
    trans_.depth = 0;
  });
  first_paid.close_writer();
  ASSERT_TRUE(first_paid.receive());
  // The second waits: on SQLite for the file's write lock (the watch tells
  // it began to wait), on MariaDB for the month's locked row.
  const Station second = start_station(2, [&](std::ostream& out) {
    Db_Lock_Wait_Watch watch([&] { second_waits.send(); });
    if (mariadb()) second_waits.send();
    T_Pay_Refusal refusal;
    out << pay("S2", "D01", "2024-03-01", "1", "25", &refusal) << " " << refusal.lmessage << "\n";
  });
  second_waits.close_writer();
  ASSERT_TRUE(second_waits.receive());
  if (mariadb()) {
    // Its lock statement shows in the server's list of our own sessions
    // while it waits.
    const std::string table = physical("DS_MONTH_DISTR_NET_BONUS_TBL");
    bool seen = false;
    for (int i = 0; i < 20000 && !seen; ++i)
      seen = count_of("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID <> CONNECTION_ID() AND INFO "
                      "LIKE '%" + table + "%TRANS_STATUS%'") > 0;
    EXPECT_TRUE(seen) << "the second station never waited";
  }
  // MariaDB sessions read the first station's row before it is committed.
  EXPECT_EQ(payments().size(), mariadb() ? 1u : 0u);
  roll_back.send();
  EXPECT_EQ(finish_station(first), "0\n0\n");
  EXPECT_EQ(finish_station(second), "0 \n");
  EXPECT_EQ(payments(), (std::vector<std::string>{"D01|2024-03-01|1|S2|25"}));
}

TEST_P(Pay_Once_Test, AChangeByAnotherStationBetweenReadingAndSaving) {
  make_pay_company("945");
  add_net("D01", "2024-03-01", "1", 100);
  add_net("D02", "2024-03-01", "1", 100);
  // The station proposes each month's balance as the payment screen does,
  // then saves once the other station (this test) has changed the month.
  const auto station = [&](int n, const std::string& distr, Signal& read, Signal& go) {
    return start_station(n, [&, distr](std::ostream& out) {
      O_Flds totals;
      Get_Distr_Month_Bonus_Totals(kSession, distr, "1", "2024-03-01", "2024-03-31", totals);
      const std::string amount = totals.Fld_Is_Exist("Month_TRANS_AMOUNT")->AsText();
      read.send();
      go.receive();
      T_Pay_Refusal refusal;
      out << pay("S" + distr, distr, "2024-03-01", "1", amount, &refusal) << " " << refusal.lmessage << "\n";
    });
  };
  Signal held_read, held_go, changed_read, changed_go;
  const Station holds = station(1, "D01", held_read, held_go);
  const Station changes = station(2, "D02", changed_read, changed_go);
  held_read.close_writer();
  changed_read.close_writer();
  ASSERT_TRUE(held_read.receive());
  ASSERT_TRUE(changed_read.receive());
  run_setup("UPDATE " + physical("DS_MONTH_DISTR_NET_BONUS_TBL") +
            " SET TRANS_STATUS = '1', ANAME = 'Court order' WHERE DISTR_ID = 'D01'");
  run_setup("UPDATE " + physical("DS_MONTH_DISTR_NET_BONUS_TBL") + " SET TRANS_AMOUNT = 90 WHERE DISTR_ID = 'D02'");
  held_go.send();
  changed_go.send();
  EXPECT_EQ(finish_station(holds), std::to_string(kDS_Bonus_Is_Held) +
                                       " Bonus is held - distributor D01, month 2024-03-01, type 1: Court order\n");
  EXPECT_EQ(finish_station(changes),
            std::to_string(kDS_Paid_Above_Bonus) +
                " Paid amount is more than bonus - distributor D02, month 2024-03-01, type 1: paid / balance 100 / 90\n");
  EXPECT_TRUE(payments().empty());
}

}  // namespace
}  // namespace vdo
