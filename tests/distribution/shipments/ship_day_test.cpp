// A branch's day of 2,000 shipments delivered and collected through the
// library call, on both engines: the day agrees row for row with the same
// day by per-row SQL, and one bad shipment deep inside a batch (void, held,
// already delivered, another receiver's) refuses the whole document by its
// numbered message naming that shipment, with nothing of the batch written.
// Correctness only: the speed is the benchmark's (bench/shipment_moves_bench).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/status.h"
#include "ship_day/ship_day.h"
#include "ship_trans_fixture.h"

namespace vdo {
namespace {

using testing_ship::Engine;
using testing_ship::Ship_Trans_Test;

class Ship_Day_Test : public Ship_Trans_Test {
 protected:
  void SetUp() override {
    Ship_Trans_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    db = db_->connection();
    ASSERT_NE(db, nullptr);
    std::string error;
    ASSERT_EQ(ship_day::Seed_Day(*db, kSession, size, error), 0) << error;
    docs = ship_day::Day_Documents(size);
  }

  std::vector<std::string> outcome() {
    std::string error;
    std::vector<std::string> lines = ship_day::Day_Outcome(*db, kSession, error);
    EXPECT_TRUE(error.empty()) << error;
    return lines;
  }
  void reset() {
    std::string error;
    ASSERT_EQ(ship_day::Reset_Day(*db, kSession, error), 0) << error;
  }

  static std::string first_difference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
      if (a[i] != b[i]) return a[i] + "  <>  " + b[i];
    return a.size() == b.size() ? std::string() : "sizes " + std::to_string(a.size()) + " / " + std::to_string(b.size());
  }

  ship_day::Day_Size size;
  std::vector<ship_day::Day_Doc> docs;
  Db_Connection* db = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Engines, Ship_Day_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Ship_Day_Test, DayAgreesWithThePerRowSql) {
  ship_day::Day_Times times;
  Ship_Refusal refusal;
  ASSERT_EQ(ship_day::Run_Day(kSession, docs, times, &refusal), 0) << Ship_Refusal_Text(refusal);
  const std::vector<std::string> ours = outcome();

  // Every shipment collected in full under its receiver, each document its
  // header, its rows and (the collection) its cash count.
  long collected = 0, rows = 0, shipments = 0;
  for (const std::string& line : ours) {
    if (line.rfind("S|", 0) == 0 && line.find("|4|") != std::string::npos) ++collected;
    if (line.rfind("D|", 0) == 0) ++rows;
  }
  for (const ship_day::Day_Doc& d : docs) shipments += static_cast<long>(d.shipments.size());
  EXPECT_EQ(shipments, size.shipments);
  EXPECT_EQ(collected, size.shipments);
  EXPECT_EQ(rows, 2 * size.shipments);
  EXPECT_EQ(headers("DLV"), static_cast<int>(docs.size()));
  EXPECT_EQ(headers("DS_SHIPMENT_PAYMENT"), static_cast<int>(docs.size()));
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("DS_PAYMENT_MONEY_TBL")), static_cast<int>(docs.size()));
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("DS_SHIPMENT_TBL") +
                     " WHERE PAID_AMOUNT <> SHIPMENT_AMOUNT OR SHIPMENT_STATUS <> '4'"),
            0);
  // A shipment's paid amount is the amount its collection row carries.
  const ship_day::Day_Doc& first = docs.front();
  EXPECT_EQ(cents(ship_col(first.shipments.front(), "PAID_AMOUNT")), cents(first.amounts.front()));

  reset();
  std::string error;
  ASSERT_EQ(ship_day::Per_Row_Day(*db, kSession, docs, times, error), 0) << error;
  const std::vector<std::string> per_row = outcome();
  EXPECT_EQ(ours.size(), per_row.size());
  EXPECT_TRUE(ours == per_row) << first_difference(ours, per_row);
}

// One shipment of the batch spoiled by `spoil` (run on it), then the batch
// of all 2,000 (delivered first to R000 for a collection) written as one
// document: refused by `status` naming that shipment, nothing written.
struct Bad_Case {
  const char* name;
  Ship_Step step;
  const char* spoil;  // "SET ..." of the shipment's row
  int status;
};

TEST_P(Ship_Day_Test, OneBadShipmentRefusesTheWholeBatch) {
  std::vector<std::string> all;
  for (const ship_day::Day_Doc& d : docs) all.insert(all.end(), d.shipments.begin(), d.shipments.end());
  ASSERT_EQ(all.size(), 2000u);
  // Past the first statements of the move, so rows already moved by them
  // must be rolled back.
  const std::string bad = all[1500];
  const Bad_Case cases[] = {
      {"void", Ship_Step::deliver, "VOID = '1'", kDS_Shipment_Void},
      {"held", Ship_Step::deliver, "HELD = '1'", kErr_Code_Marked_Held},
      {"already delivered", Ship_Step::deliver, "SHIPMENT_STATUS = '3'", kDS_Shipment_Delivered},
      {"void at collection", Ship_Step::collect, "VOID = '1'", kDS_Shipment_Void},
      {"another receiver's", Ship_Step::collect, "RECEIVER = 'R999'", kDS_Other_Ship_Receiver},
      {"not delivered", Ship_Step::collect, "SHIPMENT_STATUS = '2'", kDS_Shipment_Counted},
  };
  for (const Bad_Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    auto doc_of_all = [&](Ship_Step step) {
      Ship_Step_Doc doc;
      doc.step = step;
      doc.date = ship_day::kDay_Date;
      doc.receiver = "R000";
      for (const std::string& s : all) doc.items.push_back({s, "", "", ""});
      return doc;
    };
    if (c.step == Ship_Step::collect) {
      Ship_Step_Doc delivery = doc_of_all(Ship_Step::deliver);
      ASSERT_EQ(write_shipment_step(kSession, delivery), 0);
    }
    run_setup("UPDATE " + physical("DS_SHIPMENT_TBL") + " SET " + c.spoil + " WHERE DS_SHIPMENT = '" + bad + "'");
    const std::vector<std::string> before = outcome();
    const int log_before = log_rows();

    Ship_Step_Doc doc = doc_of_all(c.step);
    Ship_Refusal refusal;
    EXPECT_EQ(write_shipment_step(kSession, doc, &refusal), c.status);
    EXPECT_EQ(refusal.status, c.status);
    EXPECT_EQ(refusal.shipment, bad);
    const std::string message = Ship_Refusal_Text(refusal);
    EXPECT_NE(message.find(bad), std::string::npos) << message;
    EXPECT_TRUE(doc.doc_no.empty());
    EXPECT_EQ(Get_Session_Error_No(kSession), 0);

    const std::vector<std::string> after = outcome();
    EXPECT_TRUE(before == after) << first_difference(before, after);
    EXPECT_EQ(log_rows(), log_before);
  }
}

}  // namespace
}  // namespace vdo
