// A day at the counter, on both engines, every figure read back with the
// test's own SQL (ledger_oracle.h):
//  - the counter: cash invoices saved with their own stock vouchers lower
//    the store by exactly what they sold; seeded cash and credit invoices
//    issued, returned, compensated and exchanged, the invoice lines and
//    the store after every document;
//  - the orders: D's order of 2 of X holds them back from another
//    distributor until the invoice made from it closes it; seeded orders
//    reserving, refused for short stock, invoiced and closed, the
//    reservations against the open orders after every step;
//  - the issues: seeded credit invoices issued from the store by
//    multi-invoice issues, the store and DLV_QTY after every document;
//  - the branches: seeded issues for the other branch and their receipts,
//    the stores and the all-stores totals after every document;
//  - the shipments: the day's shipments delivered by two drivers, one
//    brought back, the others collected (every move through
//    `write_shipment_step`), the day posted, the vouchers, lines, marks and
//    posting records checked, and posting again writing nothing; seeded
//    months of documents (seeded_documents.h) posted by runs over
//    overlapping ranges, some removing and posting again; two stations
//    posting overlapping ranges at once.
// The same day through the program's own screens and menu is
// day_walk_screens/day_walk_screens_test.cpp.
// The seed is printed with every failure; VDO_LEDGER_SEED replays one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/number.h"
#include "core/status.h"
#include "kit/station_process.h"
#include "kit/temp_dir.h"
#include "data/statements.h"
#include "distribution/core/ds_system.h"
#include "distribution/documents/compensation.h"
#include "distribution/documents/damage_vou.h"
#include "distribution/documents/sales_order.h"
#include "distribution/invoices/inv_save.h"
#include "distribution/documents/branch_stock.h"
#include "distribution/invoices/inv_schema.h"
#include "distribution/shipments/ship_db_fixture.h"
#include "distribution/shipments/ship_trans.h"
#include "distribution/shipments/shipments_schema.h"
#include "ledger_oracle.h"
#include "seeded_documents.h"
#include "session/trans_log.h"
#include "distribution/invoices/save_road/save_road.h"
#include "sales_order_fixture.h"
#include "ship_post_fixture.h"

namespace vdo {
namespace {

using testing_distr::Engine;
using testing_ledger::Ledger_Oracle;

// Every row of a result, null as "".
std::vector<std::vector<std::string>> result_rows(Db_Result r) {
  std::vector<std::vector<std::string>> out;
  for (r.first(); !r.eof(); r.next()) {
    std::vector<std::string> row;
    for (int c = 0; c < static_cast<int>(r.columns().size()); ++c)
      row.push_back(r.value(c).is_null ? std::string() : r.value(c).text);
    out.push_back(std::move(row));
  }
  return out;
}

std::string faults_text(const std::vector<std::string>& faults) {
  std::string text;
  for (const std::string& f : faults) text += f + "\n";
  return text;
}

class Day_Walk_Test : public testing_gl::Ship_Post_Test {
 protected:
  void SetUp() override {
    Register_Trans_Log_Schema();
    Register_Shipment_Record_Schema();
    Ship_Post_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    std::string error;
    ASSERT_EQ(Register_DS_SYSTEM(false, error), 0) << error;
    Register_Shipment_Trans_Class();
    // The moves' log rows carry the test's own user.
    session_.user = "U" + session_.comp;
    Forget_Trans_Log_Session(kSession);
    const Table_Schema* log = Find_Table_Schema("S_TRANS_LOG_TBL");
    ASSERT_NE(log, nullptr);
    log_ = physical("S_TRANS_LOG_TBL");
    ASSERT_EQ(Apply_Table_Schema(*setup_, log_, Table_Schema_Columns(*log), log->key), 0)
        << setup_->last_error().message;
    Find_Table_Info_By_Name("S_TRANS_LOG_TBL")->SetTable_Is_Exist(ltNon);
    db_->force_Read_Db_Tables();
    clear_log();
  }
  void TearDown() override {
    if (!log_.empty()) clear_log();
    Forget_Trans_Log_Session(kSession);
    Ship_Post_Test::TearDown();
  }
  void clear_log() { run_setup("DELETE FROM " + log_ + " WHERE USER_ID = '" + session_.user + "'"); }

  Ledger_Oracle oracle() {
    return Ledger_Oracle([this](const std::string& sql) { return result_rows(select(sql)); },
                         [this](const std::string& table) { return physical(table); });
  }

  // A shipment ready for delivery (status "2") of the amount.
  void ready(const std::string& id, const std::string& amount) {
    O_Flds rec;
    rec.Add_Text_Fld("DS_SHIPMENT", id);
    rec.Add_Text_Fld("SHIPMENT_STATUS", "2");
    rec.Add_Text_Fld("VOID", "0");
    rec.Add_Text_Fld("HELD", "0");
    rec.Add_Num_Fld("SHIPMENT_AMOUNT", Text2Num(amount));
    rec.Add_Num_Fld("PAID_AMOUNT", 0);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_SHIPMENT_TBL", rec), 0);
  }
  // The step's document of the driver over the shipments (with the amount
  // collected on collections); its number.
  std::string step(Ship_Step s, const std::string& driver, const std::vector<std::pair<std::string, std::string>>& items,
                   const std::string& date = "2024-03-20") {
    Ship_Step_Doc doc;
    doc.step = s;
    doc.date = date;
    doc.receiver = driver;
    for (const auto& [ship, paid] : items) doc.items.push_back({ship, "", "", paid});
    Ship_Refusal refusal;
    EXPECT_EQ(write_shipment_step(kSession, doc, &refusal), 0)
        << Ship_Step_Of(s).name << " refused on " << refusal.shipment;
    EXPECT_FALSE(doc.doc_no.empty());
    return doc.doc_no;
  }
  std::string ship(const std::string& id, const char* column) {
    const std::vector<std::string> r =
        rows("SELECT " + std::string(column) + " FROM " + physical("DS_SHIPMENT_TBL") + " WHERE DS_SHIPMENT = '" + id + "'");
    return r.empty() ? "<none>" : r[0];
  }

  // A seeded month posted by `runs` runs over random ranges (one in three
  // removing the range's earlier postings first), the invariants checked
  // after each, then the whole month, removed and posted again.
  void seeded_month(std::uint32_t seed, const testing_ledger::Seed_Size& size, int runs) {
    if (const char* replay = std::getenv("VDO_LEDGER_SEED")) seed = static_cast<std::uint32_t>(std::strtoul(replay, nullptr, 10));
    SCOPED_TRACE("seed " + std::to_string(seed) + " (VDO_LEDGER_SEED=" + std::to_string(seed) + " replays it)");
    testing_ledger::Seeded_Month month;
    std::string what;
    ASSERT_EQ(testing_ledger::Seed_Shipment_Month(kSession, seed, size, month, what), 0) << what;
    int documents = 0;
    for (const auto& [kind, n] : month.documents) documents += n;
    ASSERT_GT(month.documents["DLV"], 0);
    const Ledger_Oracle o = oracle();
    ASSERT_EQ(static_cast<int>(o.Documents().size()), documents);
    std::cout << "seed " << seed << ": " << documents << " documents\n";
    EXPECT_EQ(o.Written(), "0/0/0");

    std::mt19937 rng(seed ^ 0x9e3779b9u);
    for (int r = 0; r < runs; ++r) {
      const auto [from, to] = testing_ledger::Seeded_Range(rng);
      const bool remove = rng() % 3 == 0;
      SCOPED_TRACE("run " + std::to_string(r) + " " + from + ".." + to + (remove ? " with removal" : ""));
      ASSERT_EQ(post(from, to, remove), 0);
      ASSERT_EQ(faults_text(o.Faults()), "");
      for (const Ledger_Oracle::Doc& d : o.Documents()) {
        if (d.date >= from && d.date <= to) {
          EXPECT_TRUE(d.marked) << d.type << " " << d.no << " of " << d.date;
        }
      }
    }
    ASSERT_EQ(post("2024-03-01", "2024-03-31"), 0);
    EXPECT_EQ(faults_text(o.Faults()), "");
    for (const Ledger_Oracle::Doc& d : o.Documents()) EXPECT_TRUE(d.marked) << d.type << " " << d.no;
    EXPECT_EQ(o.Driver_Totals(), month.owed) << "what each driver owes, by the generator's own amounts";
    const std::string before = o.Written();
    ASSERT_EQ(post("2024-03-01", "2024-03-31"), 0);
    EXPECT_EQ(o.Written(), before) << "posting again writes nothing";

    ASSERT_EQ(post("2024-03-01", "2024-03-31", true), 0);
    EXPECT_EQ(faults_text(o.Faults()), "");
    EXPECT_EQ(o.Driver_Totals(), month.owed) << "removal then repost";
    EXPECT_EQ(o.Written(), "3/" + std::to_string(documents + 3) + "/" + std::to_string(documents));
  }

  std::string log_;
};

INSTANTIATE_TEST_SUITE_P(Engines, Day_Walk_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Day_Walk_Test, TheDaysShipmentsDeliveredReturnedCollectedAndPostedOnce) {
  driver("R1");
  driver("R2");
  ready("S1", "150.25");
  ready("S2", "99.99");
  ready("S3", "0.01");
  ready("S4", "1234.56");

  // Two drivers take the day's shipments; R1 brings S2 back; the rest is
  // collected in full.
  const std::string dlv1 = step(Ship_Step::deliver, "R1", {{"S1", ""}, {"S2", ""}});
  const std::string dlv2 = step(Ship_Step::deliver, "R2", {{"S3", ""}, {"S4", ""}});
  const std::string ret = step(Ship_Step::return_delivery, "R1", {{"S2", ""}});
  const std::string pay1 = step(Ship_Step::collect, "R1", {{"S1", "150.25"}});
  const std::string pay2 = step(Ship_Step::collect, "R2", {{"S3", "0.01"}, {"S4", "1234.56"}});
  ASSERT_FALSE(HasFailure());
  EXPECT_EQ(ship("S1", "SHIPMENT_STATUS") + ship("S2", "SHIPMENT_STATUS") + ship("S3", "SHIPMENT_STATUS") +
                ship("S4", "SHIPMENT_STATUS"),
            "4644");
  EXPECT_EQ(cents(ship("S4", "PAID_AMOUNT")), 123456);

  const Ledger_Oracle o = oracle();
  ASSERT_EQ(post("2024-03-20", "2024-03-20"), 0);
  EXPECT_EQ(faults_text(o.Faults()), "");
  // One voucher of each kind: the driver lines, traced to their documents,
  // and the balancing line.
  EXPECT_EQ(o.Written(), "3/8/5");
  const std::vector<std::string> v = vouchers();
  ASSERT_EQ(v.size(), 3u);
  std::vector<std::string> all;
  for (const std::string& voucher : v) {
    EXPECT_EQ(voucher.substr(voucher.find('|') + 1, 10), "2024-03-20") << voucher;
    for (const std::string& line : lines(voucher.substr(0, voucher.find('|')))) all.push_back(line);
  }
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, (std::vector<std::string>{
                     "1101|C1|138482|0||",                      // cashbox: 150.25 + 0.01 + 1234.56
                     "1102|K1|0|148481||",                      // custody: the deliveries
                     "1102|K1|9999|0||",                        // custody: the return
                     "2104|IR1|0|15025|DS_SHIPMENT_PAYMENT|" + pay1,
                     "2104|IR1|0|9999|RET_DLV|" + ret,
                     "2104|IR1|25024|0|DLV|" + dlv1,
                     "2104|IR2|0|123457|DS_SHIPMENT_PAYMENT|" + pay2,
                     "2104|IR2|123457|0|DLV|" + dlv2,
                 }));
  EXPECT_EQ(o.Driver_Totals(), (std::map<std::string, std::string>{{"2104|IR1", "0.00"}, {"2104|IR2", "0.00"}}));
  for (const Ledger_Oracle::Doc& d : o.Documents()) EXPECT_TRUE(d.marked) << d.type << " " << d.no;

  // Again, and over the whole month: nothing more.
  ASSERT_EQ(post("2024-03-20", "2024-03-20"), 0);
  ASSERT_EQ(post("2024-03-01", "2024-03-31"), 0);
  EXPECT_EQ(o.Written(), "3/8/5");
  EXPECT_EQ(faults_text(o.Faults()), "");

  // The oracle sees a cent moved on a driver line.
  run("UPDATE " + physical("TRANSACTION_TBL") + " SET DEBIT = 1234.58 WHERE DOC_NO = :N", {{"N", dlv2}});
  const std::string faults = faults_text(o.Faults());
  EXPECT_NE(faults.find("date 2024-03-20 debit "), std::string::npos) << faults;
  EXPECT_NE(faults.find("DLV|" + dlv2 + ": record amount 1234.57"), std::string::npos) << faults;
}

// Seeded months; each test is one seed on one engine.
TEST_P(Day_Walk_Test, SeededMonthA) { seeded_month(1103, {1500, 12}, 8); }
TEST_P(Day_Walk_Test, SeededMonthB) { seeded_month(20261215, {1200, 10}, 8); }
TEST_P(Day_Walk_Test, SeededMonthC) { seeded_month(77, {800, 3}, 8); }

// Two stations post overlapping ranges of a seeded month at once (both
// loaded before either claims): each document is posted once, whichever
// station wins, the loser is refused with its number, and the month
// posted afterwards owes what the generator says.
TEST_P(Day_Walk_Test, TwoStationsPostOverlappingRangesOfASeededMonth) {
  if (GetParam() != Engine::mariadb) GTEST_SKIP() << "two stations at once: the MariaDB server";
  const std::uint32_t seed = 99;
  SCOPED_TRACE("seed " + std::to_string(seed));
  testing_ledger::Seeded_Month month;
  std::string what;
  ASSERT_EQ(testing_ledger::Seed_Shipment_Month(kSession, seed, {300, 5}, month, what), 0) << what;
  Temp_Dir folders("vdo_day_walk_post");
  ASSERT_TRUE(folders.ok());
  const std::string barrier = folders.file("barrier");
  std::filesystem::create_directories(barrier);
  const char* ranges[2][2] = {{"2024-03-01", "2024-03-20"}, {"2024-03-10", "2024-03-31"}};
  Station_Process stations[2];
  for (int i = 0; i < 2; ++i) {
    const std::string n = std::to_string(i + 1);
    ASSERT_TRUE(stations[i].start(VDO_SHIP_POST_STATION, {folders.file("station" + n), record_.Driver_Name,
                                                          record_.Sql_DB_Name, session_.comp, n, barrier, ranges[i][0],
                                                          ranges[i][1]}));
  }
  std::vector<int> answers;
  std::string outputs;
  for (Station_Process& station : stations) {
    std::string output;
    EXPECT_EQ(station.finish(output), 0) << output;
    outputs += output;
    std::istringstream words(output);
    std::string word;
    int rc = 0;
    while (words >> word)
      if (word == "rc" && words >> rc) answers.push_back(rc);
  }
  std::sort(answers.begin(), answers.end());
  // Both loaded the documents of the 10th to the 20th: the second claim
  // finds them taken.
  EXPECT_EQ(answers, (std::vector<int>{kErr_Rec_Changed, 0})) << outputs;
  const Ledger_Oracle o = oracle();
  EXPECT_EQ(faults_text(o.Faults()), "");
  ASSERT_EQ(post("2024-03-01", "2024-03-31"), 0);
  EXPECT_EQ(faults_text(o.Faults()), "");
  for (const Ledger_Oracle::Doc& d : o.Documents()) EXPECT_TRUE(d.marked) << d.type << " " << d.no;
  EXPECT_EQ(o.Driver_Totals(), month.owed);
}

// One station removes and posts again the first twenty days of a posted
// month while another posts from the tenth to the end (both loaded before
// either claims): the remover takes its turn first and wins; the other
// posts what it loaded, or, when its load saw the removal, finds the
// documents taken again (-1176), never a bare SQL error. The month posted
// afterwards owes what the generator says.
TEST_P(Day_Walk_Test, OneStationRemovesAndPostsAgainWhileAnotherPostsAnOverlappingRange) {
  if (GetParam() != Engine::mariadb) GTEST_SKIP() << "two stations at once: the MariaDB server";
  const std::uint32_t seed = 98;
  SCOPED_TRACE("seed " + std::to_string(seed));
  testing_ledger::Seeded_Month month;
  std::string what;
  ASSERT_EQ(testing_ledger::Seed_Shipment_Month(kSession, seed, {300, 5}, month, what), 0) << what;
  ASSERT_EQ(post("2024-03-01", "2024-03-20"), 0);
  Temp_Dir folders("vdo_day_walk_repost");
  ASSERT_TRUE(folders.ok());
  const std::string barrier = folders.file("barrier");
  std::filesystem::create_directories(barrier);
  const std::vector<std::string> args[2] = {{"2024-03-01", "2024-03-20", "remove"}, {"2024-03-10", "2024-03-31"}};
  Station_Process stations[2];
  for (int i = 0; i < 2; ++i) {
    const std::string n = std::to_string(i + 1);
    std::vector<std::string> all = {folders.file("station" + n), record_.Driver_Name, record_.Sql_DB_Name,
                                    session_.comp, n, barrier};
    all.insert(all.end(), args[i].begin(), args[i].end());
    ASSERT_TRUE(stations[i].start(VDO_SHIP_POST_STATION, all));
  }
  int answers[2] = {1, 1};
  std::string outputs;
  for (int i = 0; i < 2; ++i) {
    std::string output;
    EXPECT_EQ(stations[i].finish(output), 0) << output;
    outputs += output;
    std::istringstream words(output);
    std::string word;
    while (words >> word)
      if (word == "rc") words >> answers[i];
  }
  EXPECT_EQ(answers[0], 0) << outputs;
  EXPECT_TRUE(answers[1] == 0 || answers[1] == kErr_Rec_Changed) << outputs;
  const Ledger_Oracle o = oracle();
  EXPECT_EQ(faults_text(o.Faults()), "");
  ASSERT_EQ(post("2024-03-01", "2024-03-31"), 0);
  EXPECT_EQ(faults_text(o.Faults()), "");
  for (const Ledger_Oracle::Doc& d : o.Documents()) EXPECT_TRUE(d.marked) << d.type << " " << d.no;
  EXPECT_EQ(o.Driver_Totals(), month.owed);
}

// The stock side of the day: seeded credit invoices issued from the store
// by multi-invoice issues, the invariants checked after every document.
class Stock_Walk_Test : public testing_ship::Ship_Db_Test {
 protected:
  void SetUp() override {
    Register_Branch_Stock_Schema();
    Register_Invoice_Schema();
    Ship_Db_Test::SetUp();
  }
  Ledger_Oracle oracle() {
    return Ledger_Oracle([this](const std::string& sql) { return result_rows(select(sql)); },
                         [this](const std::string& table) { return physical(table); });
  }
  void seeded_issues(std::uint32_t seed, const testing_ledger::Stock_Size& size) {
    if (const char* replay = std::getenv("VDO_LEDGER_SEED")) seed = static_cast<std::uint32_t>(std::strtoul(replay, nullptr, 10));
    SCOPED_TRACE("seed " + std::to_string(seed) + " (VDO_LEDGER_SEED=" + std::to_string(seed) + " replays it)");
    const Ledger_Oracle o = oracle();
    testing_ledger::Seeded_Stock stock;
    std::string what;
    int checked = 0;
    ASSERT_EQ(testing_ledger::Seed_Issue_Month(kSession, seed, size, stock, what,
                                               [&] {
                                                 ++checked;
                                                 const std::string faults = faults_text(o.Stock_Faults());
                                                 if (!faults.empty()) ADD_FAILURE() << "document " << checked << ":\n" << faults;
                                               }),
              0)
        << what;
    std::cout << "seed " << seed << ": " << stock.documents << " issue documents\n";
    EXPECT_GE(stock.documents, 10) << "issues found open lines the store could give";
    std::map<std::string, std::string> expected;
    for (const auto& [item, qty] : stock.on_hand) expected["S1|" + item] = qty;
    EXPECT_EQ(o.On_Hand(), expected) << "the opening quantities less what the generator issued";
    EXPECT_EQ(faults_text(o.Stock_Faults()), "");

    // The oracle sees a delivered quantity that no voucher issued.
    run_setup("UPDATE " + physical("SA_INVOICES_ITEMS_TBL") + " SET DLV_QTY = QTY + 1 WHERE DOC_ID = 'INV1'");
    const std::string faults = faults_text(o.Stock_Faults());
    EXPECT_NE(faults.find("CR|INV1|"), std::string::npos) << faults;
    EXPECT_NE(faults.find(": DLV_QTY "), std::string::npos) << faults;
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Stock_Walk_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Stock_Walk_Test, SeededIssuesA) { seeded_issues(5, {20, 8, 150, 5, 200}); }
TEST_P(Stock_Walk_Test, SeededIssuesB) { seeded_issues(31337, {6, 3, 30, 3, 60}); }

// Goods moved between two branches' stores: seeded issues for the other
// branch, some refused for stock, their receipts booked at once or later;
// after every document no store is below 0, each store holds what the
// generator's own account says, and every item's all-stores total plus
// what is in transit is its opening quantity.
TEST_P(Stock_Walk_Test, SeededBranchTransfers) {
  std::uint32_t seed = 8080;
  if (const char* replay = std::getenv("VDO_LEDGER_SEED")) seed = static_cast<std::uint32_t>(std::strtoul(replay, nullptr, 10));
  SCOPED_TRACE("seed " + std::to_string(seed) + " (VDO_LEDGER_SEED=" + std::to_string(seed) + " replays it)");
  const Ledger_Oracle o = oracle();
  testing_ledger::Seeded_Transfers transfers;
  std::string what;
  int step = 0;
  const auto check = [&] {
    ++step;
    std::string faults = faults_text(o.Stock_Faults());
    const std::map<std::string, std::string> totals = o.Item_Totals();
    for (const auto& [item, opening] : transfers.opening) {
      Decimal held = testing_ledger::Oracle_Dec(totals.count(item) != 0 ? totals.at(item) : "");
      Dec_Add(held, testing_ledger::Oracle_Dec(transfers.in_transit[item]), held);
      if (held != testing_ledger::Oracle_Dec(opening))
        faults += item + ": stores " + (totals.count(item) != 0 ? totals.at(item) : "0") + " + in transit " +
                  transfers.in_transit[item] + " <> opening " + opening + "\n";
    }
    for (const auto& [key, qty] : o.On_Hand())
      if (transfers.on_hand[key] != qty) faults += key + ": stored " + qty + ", generator " + transfers.on_hand[key] + "\n";
    if (!faults.empty()) ADD_FAILURE() << "document " << step << ":\n" << faults;
  };
  ASSERT_EQ(testing_ledger::Seed_Branch_Transfers(kSession, seed, {6, 50}, transfers, what, check), 0) << what;
  std::cout << "seed " << seed << ": " << transfers.issued << " issued, " << transfers.received << " received, "
            << transfers.refused << " refused\n";
  EXPECT_GT(transfers.refused, 0);
  EXPECT_EQ(transfers.received, transfers.issued);
  // Every receipt booked: the all-stores totals are the opening ones.
  const std::map<std::string, std::string> totals = o.Item_Totals();
  for (const auto& [item, opening] : transfers.opening)
    EXPECT_EQ(Dec2Text(testing_ledger::Oracle_Dec(totals.count(item) != 0 ? totals.at(item) : "")), opening) << item;
  for (const auto& [item, qty] : transfers.in_transit) EXPECT_EQ(qty, "0") << item;

  // The oracle sees receipts that took in more than their issues gave.
  run_setup("UPDATE " + physical("ST_TRANS_DETAILS_TBL") +
            " SET QTY = QTY + 1 WHERE TRANS_TYPE = 'ST_RC_STI_I' AND VOU_ID LIKE 'RB%'");
  const std::map<std::string, std::string> changed = o.Item_Totals();
  int moved = 0;
  for (const auto& [item, opening] : transfers.opening)
    moved += Dec2Text(testing_ledger::Oracle_Dec(changed.count(item) != 0 ? changed.at(item) : "")) != opening;
  EXPECT_GT(moved, 0);
}

// The counter's orders: the walk's order and its invoice, then seeded
// orders reserving, refused, invoiced and closed, the reservations checked
// after every step.
class Order_Walk_Test : public testing_orders::Sales_Order_Db_Test {
 protected:
  Ledger_Oracle oracle() {
    return Ledger_Oracle([this](const std::string& sql) { return result_rows(select(sql)); },
                         [this](const std::string& table) { return physical(table); });
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Order_Walk_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Order_Walk_Test, AnOrderHoldsItsItemsBackUntilItsInvoiceClosesIt) {
  add_item("X", "0");
  receive("S1", "X", "10");
  const Ledger_Oracle o = oracle();
  EXPECT_EQ(Get_Item_Available_Qty(kSession, "S1", "D2", "X"), testing_orders::dec("10"));

  auto order_x = order("D1", "S1", {{"X", "2"}});
  ASSERT_EQ(rebuild(order_x), 0);
  add_order("SO1", "2024-03-15", "D1", "0", order_x.rsrv_id, {{"X", "2"}});
  EXPECT_EQ(Get_Item_Available_Qty(kSession, "S1", "D2", "X"), testing_orders::dec("8")) << "another distributor";
  EXPECT_EQ(Get_Item_Available_Qty(kSession, "S1", "D1", "X"), testing_orders::dec("10")) << "his own order";
  EXPECT_EQ(faults_text(o.Reservation_Faults()), "");
  // The oracle sees an order line its reservation does not hold.
  run_setup("UPDATE " + physical("SA_SALES_ORDER_TRANS_TBL") + " SET QTY_REQ = 3 WHERE DOC_ID = 'SO1'");
  EXPECT_EQ(faults_text(o.Reservation_Faults()), "S1|X: reserved 2, open orders 3\n");
  run_setup("UPDATE " + physical("SA_SALES_ORDER_TRANS_TBL") + " SET QTY_REQ = 2 WHERE DOC_ID = 'SO1'");

  ASSERT_EQ(Start_Session_Trans(kSession), 0);
  ASSERT_EQ(Update_Sales_Order(kSession, "SO1", "S", "INV1", order_x.rsrv_id), 0);
  ASSERT_EQ(End_Session_Trans(kSession), 0);
  EXPECT_EQ(reserved("S1", "X"), "0");
  EXPECT_EQ(Get_Item_Available_Qty(kSession, "S1", "D2", "X"), testing_orders::dec("10"));
  EXPECT_EQ(o.On_Hand(), (std::map<std::string, std::string>{{"S1|X", "10"}})) << "a reservation moves no stock";
  EXPECT_EQ(faults_text(o.Reservation_Faults()), "");
}

TEST_P(Order_Walk_Test, SeededOrders) {
  std::uint32_t seed = 4242;
  if (const char* replay = std::getenv("VDO_LEDGER_SEED")) seed = static_cast<std::uint32_t>(std::strtoul(replay, nullptr, 10));
  SCOPED_TRACE("seed " + std::to_string(seed) + " (VDO_LEDGER_SEED=" + std::to_string(seed) + " replays it)");
  const Ledger_Oracle o = oracle();
  testing_ledger::Seeded_Orders orders;
  std::string what;
  int step = 0;
  ASSERT_EQ(testing_ledger::Seed_Orders(kSession, seed, {6, 5, 150}, orders, what,
                                        [&] {
                                          ++step;
                                          const std::string faults = faults_text(o.Reservation_Faults());
                                          if (!faults.empty()) ADD_FAILURE() << "step " << step << ":\n" << faults;
                                        }),
            0)
      << what;
  std::cout << "seed " << seed << ": " << orders.reserved << " reserved, " << orders.refused << " refused, "
            << orders.invoiced << " invoiced, " << orders.closed << " closed\n";
  EXPECT_GT(orders.refused, 0);
  EXPECT_GT(orders.invoiced + orders.closed, 0);
}

// The counter: cash invoices saved as the invoice screen saves them, each
// with its own stock voucher for what leaves at the counter; the store
// falls by exactly what they sold and their DLV_QTY is what their
// vouchers issued.
class Counter_Walk_Test : public testing_invoices::Invoice_Db_Test {
 protected:
  void SetUp() override {
    Invoice_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    Register_Stock_Classes();
    testing_distr::Register_Stock_Module();
    Get_Session_Periods(kSession, "SA")->SetYear_Start("2024-01-01");
    params_->Set_Param_Text("DS_USE_ITEM_CLASSIFY", "0");
    params_->Set_Param_Text("DS_ACTIVATION_FOR_COMP", "0");
  }
  void TearDown() override {
    Free_Session_Periods(kSession);
    Invoice_Db_Test::TearDown();
  }
  Ledger_Oracle oracle() {
    return Ledger_Oracle([this](const std::string& sql) { return result_rows(select(sql)); },
                         [this](const std::string& table) { return physical(table); });
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Counter_Walk_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Counter_Walk_Test, TheStoreFallsByWhatTheCounterHandedOver) {
  save_road::Road_Size size;
  size.distributors = 20;
  size.items = 15;
  size.history = 20;
  size.history_lines = 3;
  std::string error;
  ASSERT_EQ(save_road::Seed_Road(*setup_, kSession, size, error), 0) << error;
  const Ledger_Oracle o = oracle();
  const std::map<std::string, std::string> before = o.On_Hand();

  std::map<std::string, Decimal> sold;  // "store|item"
  std::vector<std::string> numbers;
  for (const save_road::Road_Invoice& invoice : save_road::Road_Invoices(size, 0, 5, 4)) {
    save_road::Road_Saved saved;
    ASSERT_EQ(save_road::Save_Road_Invoice(kSession, *params_, invoice, saved), 0);
    numbers.push_back(saved.doc_id);
    for (const save_road::Road_Line& line : invoice.lines) {
      Decimal& total = sold[std::string(save_road::kRoad_Store) + "|" + line.item];
      ASSERT_EQ(Dec_Add(total, line.qty, total), 0);
    }
  }
  std::map<std::string, std::string> expected = before;
  for (const auto& [key, qty] : sold) {
    Decimal left = testing_ledger::Oracle_Dec(expected[key]);
    ASSERT_EQ(Dec_Sub(left, qty, left), 0);
    expected[key] = Dec2Text(left);
  }
  ASSERT_NE(expected, before);
  EXPECT_EQ(o.On_Hand(), expected) << "the store falls only by what was handed over";
  // The faults of the saved invoices (the seeded history has no vouchers
  // of its own) and any store below 0.
  for (const std::string& fault : o.Stock_Faults()) {
    bool ours = fault.rfind("store below 0", 0) == 0;
    for (const std::string& no : numbers) ours = ours || fault.find("|" + no + "|") != std::string::npos;
    EXPECT_FALSE(ours) << fault;
  }
}

// The counter's cash and credit invoices with gift and bag lines, issued
// one invoice at a time, returned with or without their goods coming back
// by a returned-sales receipt, packed credit invoices compensated (part
// short, part damaged), handed-over goods exchanged for other items on new
// invoices, some issues, returns, compensations and exchanges refused for
// asking more than the line allows (or, exchanging, too few BP): after
// every document DLV_QTY of every invoice line is what was issued less
// what came back, never above what was sold less returned, RET_QTY and
// RET_ST_QTY what its returns took back, ST_QTY never above what was
// issued, and the store holds what the generator's own account says.
TEST_P(Counter_Walk_Test, SeededCounterReturns) {
  // Compensations book damage out on the stock module's damage voucher.
  Register_Compensation_Schema();
  Register_Stock_Classes();
  Register_Damage_Classes();
  testing_distr::Register_Stock_Module();
  int refused = 0, beyond_out = 0, over_exchanged = 0;
  for (auto [seed, size] : {std::pair<std::uint32_t, testing_ledger::Counter_Size>{179, {6, 4, 140}},
                            std::pair<std::uint32_t, testing_ledger::Counter_Size>{4242, {3, 2, 60}}}) {
    if (const char* replay = std::getenv("VDO_LEDGER_SEED")) seed = static_cast<std::uint32_t>(std::strtoul(replay, nullptr, 10));
    SCOPED_TRACE("seed " + std::to_string(seed) + " (VDO_LEDGER_SEED=" + std::to_string(seed) + " replays it)");
    // Each seed its own items, invoices and vouchers.
    for (const char* table : {"ST_ITEM_TBL", "ST_TRANS_HEADERS_TBL", "ST_TRANS_DETAILS_TBL", "AR_INV_TBL",
                              "SA_INVOICES_ITEMS_TBL"})
      run_setup("DELETE FROM " + physical(table));
    const Ledger_Oracle o = oracle();
    size.params = params_.get();
    testing_ledger::Seeded_Counter counter;
    std::string what;
    int checked = 0;
    ASSERT_EQ(testing_ledger::Seed_Counter_Returns(kSession, seed, size, counter, what,
                                                   [&] {
                                                     ++checked;
                                                     const std::string faults = faults_text(o.Stock_Faults());
                                                     if (!faults.empty())
                                                       ADD_FAILURE() << "document " << checked << ":\n" << faults;
                                                   }),
              0)
        << what;
    std::cout << "seed " << seed << ": " << counter.invoices << " invoices, " << counter.issues << " issues, "
              << counter.returns << " returns, " << counter.receipts << " receipts, " << counter.compensations
              << " compensations (" << counter.damaged << " with damage), " << counter.exchanges
              << " exchanges, " << counter.refused << " refused\n";
    EXPECT_GE(counter.issues, 10);
    EXPECT_GE(counter.receipts, 3);
    refused += counter.refused;
    beyond_out += counter.beyond_out;
    over_exchanged += counter.over_exchanged;
    EXPECT_GE(counter.damaged, 1);
    EXPECT_GE(counter.exchanges, 1);
    std::map<std::string, std::string> expected;
    for (const auto& [item, qty] : counter.on_hand) expected["S1|" + item] = qty;
    EXPECT_EQ(o.On_Hand(), expected) << "the opening quantities less what was issued plus what came back";
    EXPECT_EQ(faults_text(o.Stock_Faults()), "");
    if (std::getenv("VDO_LEDGER_SEED") != nullptr) break;
  }
  if (std::getenv("VDO_LEDGER_SEED") == nullptr) {
    EXPECT_GE(refused, 1);
    EXPECT_GE(beyond_out, 1) << "no compensation asked for goods a receipt had brought back";
    EXPECT_GE(over_exchanged, 1) << "no exchange gave back more than the invoice had left";
  }
  // The oracle sees goods received back that still count as delivered.
  const auto received = result_rows(select("SELECT R.ORG_INV_ID FROM " + physical("ST_TRANS_HEADERS_TBL") + " H JOIN " +
                                           physical("AR_INV_TBL") +
                                           " R ON R.FLAG_TYPE = H.TRNSF_TYPE AND R.DOC_ID = H.ORG_VOU"
                                           " WHERE H.TRANS_TYPE = 'SL_RC_SLI_I'"));
  ASSERT_FALSE(received.empty());
  run_setup("UPDATE " + physical("SA_INVOICES_ITEMS_TBL") + " SET DLV_QTY = DLV_QTY + 1 WHERE DOC_ID = '" +
            received[0][0] + "'");
  const std::string faults = faults_text(oracle().Stock_Faults());
  EXPECT_NE(faults.find("|" + received[0][0] + "|"), std::string::npos) << faults;
  EXPECT_NE(faults.find("less received back"), std::string::npos) << faults;
  // An exchanged line whose RET_QTY does not count its exchange's return.
  const auto exchanged = result_rows(select("SELECT ORG_INV_ID FROM " + physical("AR_INV_TBL") +
                                            " WHERE FLAG_TYPE = 'RC' AND HOLD_PAY = '1'"));
  ASSERT_FALSE(exchanged.empty());
  run_setup("UPDATE " + physical("SA_INVOICES_ITEMS_TBL") + " SET RET_QTY = RET_QTY - 1 WHERE DOC_TYPE = 'CA' AND DOC_ID = '" +
            exchanged[0][0] + "' AND RET_QTY > 0");
  const std::string uncounted = faults_text(oracle().Stock_Faults());
  EXPECT_NE(uncounted.find("CA|" + exchanged[0][0] + "|"), std::string::npos) << uncounted;
  EXPECT_NE(uncounted.find(": RET_QTY "), std::string::npos) << uncounted;
  // And a packed line whose ST_QTY a compensation left above its issue.
  const auto packed = result_rows(select("SELECT DOC_ID FROM " + physical("SA_INVOICES_ITEMS_TBL") +
                                         " WHERE DOC_TYPE = 'CR' AND ST_QTY > 0"));
  ASSERT_FALSE(packed.empty());
  run_setup("UPDATE " + physical("SA_INVOICES_ITEMS_TBL") + " SET ST_QTY = ST_QTY + 1 WHERE DOC_TYPE = 'CR' AND DOC_ID = '" +
            packed[0][0] + "'");
  const std::string above = faults_text(oracle().Stock_Faults());
  EXPECT_NE(above.find("CR|" + packed[0][0] + "|"), std::string::npos) << above;
  EXPECT_NE(above.find(": ST_QTY "), std::string::npos) << above;
}

}  // namespace
}  // namespace vdo
