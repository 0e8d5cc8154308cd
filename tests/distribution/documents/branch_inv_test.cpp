// The daily branch invoices on both engines: a day's sales and returns
// netted per item, items and days without a positive net left out, the
// invoices numbered in location and day order, a rebuild that gives the
// same invoices, a failed rebuild that leaves the earlier ones, and an
// invariant over seeded random days against the test's own grouped SQL.
#include "distribution/documents/branch_inv.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/number.h"
#include "core/text.h"
#include "data/transactions.h"
#include "distribution/core/ds_system.h"
#include "distribution/invoices/inv_schema.h"
#include "distribution/shipments/ship_db_fixture.h"

namespace vdo {
namespace {

using testing_ship::Engine;

class Branch_Inv_Test : public testing_ship::Ship_Db_Test {
 protected:
  void SetUp() override {
    Register_Invoice_Schema();
    Register_Branch_Inv_Schema();
    Ship_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    std::string error;
    ASSERT_EQ(Register_DS_SYSTEM(false, error), 0) << error;
    for (const char* id : {"X", "Y", "Z", "W"}) item(id, 1);
  }

  // A document of the location and day with its lines (item, qty, total).
  struct Line {
    std::string item;
    long double qty, total;
  };
  void doc(const std::string& type, const std::string& id, const std::string& loc, const std::string& date,
           const std::vector<Line>& lines, const std::string& void_flag = "0", const std::string& store = "S1") {
    O_Flds rec;
    rec.Add_Text_Fld("FLAG_TYPE", type);
    rec.Add_Text_Fld("DOC_ID", id);
    rec.Add_Text_Fld("SL_LOC_ID", loc);
    rec.Add_Date_Fld("DOC_DATE", date);
    rec.Add_Text_Fld("VOID", void_flag);
    rec.Add_Text_Fld("STORE_ID", store);
    rec.Add_Num_Fld("VOU_SIGN", type == "RC" || type == "RD" ? -1 : 1);
    insert("AR_INV_TBL", rec);
    for (const Line& l : lines) {
      O_Flds line;
      line.Add_Text_Fld("DOC_TYPE", type);
      line.Add_Text_Fld("DOC_ID", id);
      line.Add_Text_Fld("ITEM_ID", l.item);
      line.Add_Num_Fld("QTY", l.qty);
      line.Add_Num_Fld("NET_TOTAL", l.total);
      insert("SA_INVOICES_ITEMS_TBL", line);
    }
  }
  // One generation in a session transaction of its own, rolled back when
  // it fails.
  int generate(const std::string& from, const std::string& to, O_Flds& result) {
    EXPECT_EQ(Start_Session_Trans(kSession), 0);
    const int rc = Generate_Branch_Invoices(kSession, from, to, result);
    Set_Session_Error_No(kSession, rc);
    End_Session_Trans(kSession);
    Set_Session_Error_No(kSession, 0);
    return rc;
  }
  static std::string number(const std::string& text) {
    Decimal d;
    return Text2Dec(Trim_Text(text), d) == 0 ? Dec2Text(d) : text;
  }
  std::vector<std::vector<std::string>> rows_of(const std::string& sql) {
    Db_Result r = select(sql);
    std::vector<std::vector<std::string>> out;
    for (r.first(); !r.is_empty() && !r.eof(); r.next()) {
      std::vector<std::string> row;
      for (std::size_t c = 0; c < r.columns().size(); ++c) row.push_back(Trim_Text(r.value(static_cast<int>(c)).text));
      out.push_back(std::move(row));
    }
    return out;
  }
  // "DOC_ID loc date total | COUNTER item qty price total; ..." per invoice.
  std::vector<std::string> invoices() {
    std::vector<std::string> out;
    for (const auto& h : rows_of("SELECT DOC_ID, SL_LOC_ID, DOC_DATE, NET_VAL, TOTAL_VAL, STORE_ID FROM " +
                                 physical("DS_BRANCH_INV_TBL") + " ORDER BY DOC_ID")) {
      std::string text = h[0] + " " + h[1] + " " + h[2].substr(0, 10) + " " + number(h[3]) + "/" + number(h[4]) + " " +
                         h[5] + " |";
      for (const auto& l : rows_of("SELECT COUNTER, ITEM_ID, QTY, PRICE, NET_TOTAL FROM " +
                                   physical("DS_BRANCH_INV_ITEM_TBL") + " WHERE DOC_ID = '" + h[0] +
                                   "' ORDER BY COUNTER"))
        text += " " + l[0] + " " + l[1] + " " + number(l[2]) + " " + number(l[3]) + " " + number(l[4]) + ";";
      out.push_back(text);
    }
    return out;
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Branch_Inv_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Branch_Inv_Test, ADaysSalesLessItsReturnsPerItemNumberedByLocationAndDay) {
  // L day 1: X 3 for 300 less 1 for 100; Y sold and fully returned; W three
  // lines of 0.10 less 0.30 (no line, exactly); Z with no value; an item
  // outside the catalogue and a voided invoice play no part.
  doc("CA", "C1", "L", "2024-03-01", {{"X", 3, 300}, {"Y", 1, 10}, {"W", 1, 0.1}, {"W", 1, 0.1}, {"W", 1, 0.1},
                                      {"Z", 2, 0}, {"NOPE", 1, 50}});
  doc("RC", "R1", "L", "2024-03-01", {{"X", 1, 100}, {"Y", 1, 10}, {"W", 3, 0.3}});
  doc("CA", "V1", "L", "2024-03-01", {{"X", 9, 900}}, "1");
  doc("CR", "C2", "L", "2024-03-02", {{"Y", 2, 7.5}, {"X", 1, 3.335}}, "0", "S2");
  doc("CA", "C3", "M", "2024-03-01", {{"Z", 4, 10}});
  doc("CA", "C4", "M", "2024-03-09", {{"Z", 4, 10}});  // outside the range

  O_Flds result;
  ASSERT_EQ(generate("2024-03-01", "2024-03-02", result), 0);
  const std::string first = result.Name_AsText("FIRST_INV_ID");
  const std::string second = Inc_Code_Serial(first, 1), third = Inc_Code_Serial(first, 2);
  EXPECT_EQ(result.Name_AsText("LAST_INV_ID"), third);
  EXPECT_EQ(Text2Num(result.Name_AsText("INV_COUNT")), 3);
  EXPECT_EQ(invoices(), (std::vector<std::string>{
                            first + " L 2024-03-01 200/200 S1 | 0001 X 2 100 200;",
                            second + " L 2024-03-02 10.835/10.835 S2 | 0001 X 1 3.335 3.335; 0002 Y 2 3.75 7.5;",
                            third + " M 2024-03-01 10/10 S1 | 0001 Z 4 2.5 10;"}));

  // The same range again: the same invoices under the next numbers, the
  // earlier ones gone.
  const std::vector<std::string> before = invoices();
  O_Flds again;
  ASSERT_EQ(generate("2024-03-01", "2024-03-02", again), 0);
  const std::vector<std::string> after = invoices();
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i)
    EXPECT_EQ(after[i].substr(after[i].find(' ')), before[i].substr(before[i].find(' '))) << i;

  // A range without sales: nothing made, the next free number offered.
  O_Flds none;
  ASSERT_EQ(generate("2025-01-01", "2025-01-31", none), 0);
  EXPECT_EQ(Text2Num(none.Name_AsText("INV_COUNT")), 0);
  EXPECT_EQ(none.Name_AsText("LAST_INV_ID"), "");
  EXPECT_EQ(none.Name_AsText("FIRST_INV_ID"), Inc_Code_Serial(again.Name_AsText("LAST_INV_ID"), 1));
}

// A rebuild refused at one of its inserts leaves the range's invoices as
// the last good run left them.
TEST_P(Branch_Inv_Test, AFailedRebuildLeavesTheEarlierInvoices) {
  for (int day = 1; day <= 5; ++day)
    doc("CA", "C" + std::to_string(day), "L", "2024-03-0" + std::to_string(day), {{"X", 1, 10}, {"Y", 2, 4}});
  O_Flds result;
  ASSERT_EQ(generate("2024-03-01", "2024-03-05", result), 0);
  const std::vector<std::string> good = invoices();
  ASSERT_EQ(good.size(), 5u);
  const std::string trigger = "T" + prefix_, table = physical("DS_BRANCH_INV_TBL");
  if (mariadb())
    run_setup("CREATE TRIGGER " + trigger + " BEFORE INSERT ON " + table +
              " FOR EACH ROW BEGIN IF NEW.DOC_DATE = '2024-03-04' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = "
              "'refused'; END IF; END");
  else
    run_setup("CREATE TRIGGER " + trigger + " BEFORE INSERT ON " + table +
              " WHEN NEW.DOC_DATE LIKE '2024-03-04%' BEGIN SELECT RAISE(ABORT, 'refused'); END");
  O_Flds failed;
  EXPECT_NE(generate("2024-03-01", "2024-03-05", failed), 0);
  EXPECT_EQ(invoices(), good);
  run_setup("DROP TRIGGER " + trigger);
}

// Seeded random days over five locations: per location and day the lines
// sum to the header, and both to the test's own Σ NET_TOTAL × VOU_SIGN of
// the items kept, to the cent.
TEST_P(Branch_Inv_Test, EveryInvoiceEqualsTheDaysOwnSums) {
  std::mt19937 random(20241215);
  const char* items[] = {"X", "Y", "Z", "W"};
  for (int n = 0; n < 1500; ++n) {
    const bool ret = random() % 6 == 0;
    const std::string loc = "L" + std::to_string(random() % 5);
    char date[16];
    std::snprintf(date, sizeof date, "2024-04-%02d", static_cast<int>(1 + random() % 30));
    std::vector<Line> lines;
    for (int k = 0, count = 1 + static_cast<int>(random() % 3); k < count; ++k)
      lines.push_back({items[random() % 4], static_cast<long double>(1 + random() % 4),
                       static_cast<long double>(random() % 2000) / 100});
    doc(ret ? "RC" : "CA", "D" + std::to_string(n), loc, date, lines);
  }
  O_Flds result;
  ASSERT_EQ(generate("2024-04-01", "2024-04-30", result), 0);
  // The oracle: per location, day and item, kept when quantity and value
  // are above 0; summed per location and day in cents.
  std::map<std::string, long long> oracle;
  for (const auto& r : rows_of("SELECT A.SL_LOC_ID, A.DOC_DATE, B.ITEM_ID, SUM(B.QTY * A.VOU_SIGN), "
                               "SUM(B.NET_TOTAL * A.VOU_SIGN) FROM " + physical("AR_INV_TBL") + " A, " +
                               physical("SA_INVOICES_ITEMS_TBL") + " B WHERE B.DOC_TYPE = A.FLAG_TYPE AND "
                               "B.DOC_ID = A.DOC_ID GROUP BY A.SL_LOC_ID, A.DOC_DATE, B.ITEM_ID")) {
    const long long qty = cents(r[3]), total = cents(r[4]);
    if (qty > 0 && total > 0) oracle[r[0] + " " + r[1].substr(0, 10)] += total;
  }
  std::map<std::string, long long> heads, lines;
  for (const auto& h : rows_of("SELECT SL_LOC_ID, DOC_DATE, NET_VAL FROM " + physical("DS_BRANCH_INV_TBL")))
    heads[h[0] + " " + h[1].substr(0, 10)] += cents(h[2]);
  for (const auto& l : rows_of("SELECT SL_LOC_ID, DOC_DATE, NET_TOTAL FROM " + physical("DS_BRANCH_INV_ITEM_TBL")))
    lines[l[0] + " " + l[1].substr(0, 10)] += cents(l[2]);
  EXPECT_EQ(heads.size(), static_cast<std::size_t>(Text2Num(result.Name_AsText("INV_COUNT"))));
  EXPECT_EQ(heads, oracle);
  EXPECT_EQ(lines, oracle);
}

}  // namespace
}  // namespace vdo
