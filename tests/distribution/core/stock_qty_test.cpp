// Stock balances and reservations on each engine: a store's receipts,
// issues and lines that move nothing, reservations of other distributors
// and of none, the list routines agreeing with the single ones item by item
// (for one item and for a thousand), an empty list, a refused read, issued
// quantities by transfer type and hostile ids; the balance and the
// reservations read from indexes alone.
#include "distribution/core/stock_qty.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/number.h"
#include "core/status.h"
#include "core/text.h"
#include "data/db/faults.h"
#include "item_queries_fixture.h"

namespace vdo {
namespace {

using testing_distr::Engine;
using testing_distr::Item_Queries_Test;
using testing_distr::kHostile_Ids;

std::string qty(Decimal value) { return Dec2Text(value); }

class Stock_Qty_Test : public Item_Queries_Test {
 protected:
  // Item X: 10 in and 3 out of S1, 4 into S2, lines of sign 0 and null;
  // reserved in S1: 5 for D1, 3 for D2, 2 for nobody. Item Y: reserved for
  // D2 and released beyond. Item Z: 5 in S1, 8 reserved for D2.
  void small_store() {
    make_stock_tables();
    add_header("ST_RC", "R1", "S1", "");
    add_line("ST_RC", "R1", "X", "S1", 10, 1);
    add_line("ST_RC", "R1", "Z", "S1", 5, 1);
    add_line("ST_RC", "R1", "X", "S1", 100, std::nullopt);
    add_line("ST_RC", "R1", "X", "S1", 50, 0);
    add_header("ST_RC", "R2", "S2", "");
    add_line("ST_RC", "R2", "X", "S2", 4, 1);
    add_header(kST_Sales_Issue_Trans_Type, "I1", "S1", "D1");
    add_line(kST_Sales_Issue_Trans_Type, "I1", "X", "S1", 3, -1);
    for (const auto& [vou, distr] : std::vector<std::pair<const char*, const char*>>{
             {"V1", "D1"}, {"V2", "D2"}, {"V3", ""}, {"V4", "D2"}})
      add_header(kST_Reserve_Trans_Type, vou, "S1", distr);
    add_line(kST_Reserve_Trans_Type, "V1", "X", "S1", 5, 0);
    add_line(kST_Reserve_Trans_Type, "V2", "X", "S1", 3, 0);
    add_line(kST_Reserve_Trans_Type, "V3", "X", "S1", 2, 0);
    add_line(kST_Reserve_Trans_Type, "V2", "Y", "S1", 4, 0);
    add_line(kST_Reserve_Trans_Type, "V4", "Y", "S1", -5, 0);
    add_line(kST_Reserve_Trans_Type, "V4", "Z", "S1", 8, 0);
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Stock_Qty_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Stock_Qty_Test, BalanceCountsOnlyLinesThatMoveStock) {
  small_store();
  struct Row {
    const char* store;
    const char* item;
    const char* balance;
  } rows[] = {
      {"S1", "X", "7"},  // 10 in, 3 out; the 0 and null lines do not count
      {"", "X", "11"},   // every store
      {"S2", "X", "4"},  {"S1", "Z", "5"}, {"S1", "NONE", "0"}, {"S9", "X", "0"},
  };
  for (const Row& r : rows)
    EXPECT_EQ(qty(Get_Item_Store_Qty(kSession, r.store, r.item)), r.balance) << r.store << "/" << r.item;
}

TEST_P(Stock_Qty_Test, ReservationsOfOthersCountAndNeverGoBelowZero) {
  small_store();
  struct Row {
    const char* excluded;
    const char* item;
    const char* reserved;
  } rows[] = {
      {"D1", "X", "5"},   // D2's 3 and the 2 without distributor
      {"D2", "X", "7"},   // D1's 5 and the 2 without distributor
      {"", "X", "10"},    // no real id: nobody is left out
      {"0", "X", "10"},   // "0" is no real id either
      {"D1", "Y", "0"},   // reserved 4, released 5
      {"D1", "Z", "8"},   {"D2", "Z", "0"}, {"D1", "NONE", "0"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(qty(Get_Item_Reserved_Qty(kSession, r.excluded, "S1", r.item)), r.reserved)
        << r.excluded << "/" << r.item;
    // The list routine counts the same reservations.
    O_Data_Table table;
    ASSERT_EQ(Get_Items_Reserved_Qty(kSession, r.excluded, "S1", {r.item}, table), 0);
    long double listed = table.Rows_Count() == 1 ? table.Get_Cell_AsNum("ITEM_QTY", 0) : 0;
    if (listed < 0) listed = 0;
    EXPECT_EQ(Num2Text(listed), r.reserved) << r.excluded << "/" << r.item;
  }
}

TEST_P(Stock_Qty_Test, StockAndReservedLeavesTheFreeBalance) {
  small_store();
  O_Data_Table table;
  ASSERT_EQ(Get_Items_Stock_And_Reserved(kSession, "D1", "S1", {"X", "Y", "Z", "NONE"}, table), 0);
  std::vector<std::string> got;
  for (int row = 0; row < table.Rows_Count(); ++row)
    got.push_back(table.Get_Cell_AsText("ITEM_ID", row) + " " + Num2Text(table.Get_Cell_AsNum("ITEM_QTY", row)) +
                  " " + Num2Text(table.Get_Cell_AsNum("BALANCE_QTY", row)) + " " +
                  Num2Text(table.Get_Cell_AsNum("RESERVE_QTY", row)));
  // X: 7 held, 5 reserved by others; Z: 5 held, 8 reserved gives 0 free.
  // Y has no stock line, so no row.
  EXPECT_EQ(got, (std::vector<std::string>{"X 7 2 5", "Z 5 0 8"}));
}

TEST_P(Stock_Qty_Test, EmptyListReadsNothingAndRefusedReadAnswersItsStatus) {
  // No table made: every read is refused.
  O_Data_Table table;
  table.Add_Column("KEEP", IS_TEXT, "KEEP");
  EXPECT_EQ(Get_Items_Store_Qty(kSession, "S1", {}, table), 0);
  EXPECT_EQ(Get_Items_Stock_And_Reserved(kSession, "D1", "S1", {}, table), 0);
  EXPECT_NE(table.Column("KEEP"), nullptr) << "an empty list touches nothing";
  EXPECT_NE(Get_Items_Store_Qty(kSession, "S1", {"X"}, table), 0);
  EXPECT_NE(Get_Items_Reserved_Qty(kSession, "D1", "S1", {"X"}, table), 0);
  EXPECT_NE(Get_Items_Stock_And_Reserved(kSession, "D1", "S1", {"X"}, table), 0);
  EXPECT_EQ(qty(Get_Item_Store_Qty(kSession, "S1", "X")), "0");
}

TEST_P(Stock_Qty_Test, ListOfAThousandItemsAgreesWithTheSingleQueries) {
  make_stock_tables();
  const std::string details = physical("ST_TRANS_DETAILS_TBL");
  std::vector<std::string> items;
  std::string receipts = "INSERT INTO " + details + " (TRANS_TYPE, VOU_ID, ITEM_ID, STORE_ID, QTY, VOU_SIGN) VALUES ";
  for (int i = 0; i < 1000; ++i) {
    const std::string item = "K" + std::to_string(10000 + i);
    items.push_back(item);
    if (i % 10 == 9) continue;  // no line at all
    receipts += std::string(i > 0 ? "," : "") + "('ST_RC','R1','" + item + "','S1'," + std::to_string(i % 7 + 1) +
                ",1)";
    if (i % 3 == 0) receipts += ",('SL_IS_SLO_O','I1','" + item + "','S1',1.5,-1)";
    if (i % 5 == 0) receipts += ",('ST_RS_RSO_O','V2','" + item + "','S1',2.25,0)";
  }
  run_setup(receipts);
  add_header(kST_Reserve_Trans_Type, "V2", "S1", "D2");

  O_Data_Table table;
  ASSERT_EQ(Get_Items_Stock_And_Reserved(kSession, "D1", "S1", items, table), 0);
  EXPECT_EQ(table.Rows_Count(), 900);
  int row = 0;
  for (const std::string& item : items) {
    const Decimal balance = Get_Item_Store_Qty(kSession, "S1", item);
    const Decimal reserved = Get_Item_Reserved_Qty(kSession, "D1", "S1", item);
    if (row >= table.Rows_Count() || table.Get_Cell_AsText("ITEM_ID", row) != item) {
      EXPECT_EQ(qty(balance), "0") << item << " has lines but no row";
      continue;
    }
    Decimal free;
    ASSERT_EQ(Dec_Sub(balance, reserved, free), 0);
    EXPECT_EQ(Num2Text(table.Get_Cell_AsNum("ITEM_QTY", row)), qty(balance)) << item;
    EXPECT_EQ(Num2Text(table.Get_Cell_AsNum("RESERVE_QTY", row)), qty(reserved)) << item;
    // Only a reserved item's free balance stops at 0; without reservations
    // it is the balance itself, also below 0.
    const Decimal shown = reserved.Is_Zero() ? balance : free.Sign() > 0 ? free : Decimal();
    EXPECT_EQ(Num2Text(table.Get_Cell_AsNum("BALANCE_QTY", row)), qty(shown)) << item;
    ++row;
  }
}

TEST_P(Stock_Qty_Test, IssuedQuantityIsThatOfTheSalesIssuesOfTheVoucher) {
  make_stock_tables();
  add_header(kST_Sales_Issue_Trans_Type, "I1", "S1", "D1", "INV1", "CA");
  add_line(kST_Sales_Issue_Trans_Type, "I1", "X", "S1", 2, -1);
  add_line(kST_Sales_Issue_Trans_Type, "I1", "X", "S1", 3, -1);
  add_line(kST_Sales_Issue_Trans_Type, "I1", "Y", "S1", 9, -1);
  add_header(kST_Sales_Issue_Trans_Type, "I2", "S1", "D1", "INV1", "CR");
  add_line(kST_Sales_Issue_Trans_Type, "I2", "X", "S1", 7, -1);
  add_header("ST_RC", "I1", "S1", "D1", "INV1", "CA");  // another type, same number
  add_line("ST_RC", "I1", "X", "S1", 40, 1);
  EXPECT_EQ(qty(Get_Issued_Item_Qty(kSession, "CA", "INV1", "X")), "5");
  EXPECT_EQ(qty(Get_Issued_Item_Qty(kSession, "CR", "INV1", "X")), "7");
  EXPECT_EQ(qty(Get_Issued_Item_Qty(kSession, "CA", "INV2", "X")), "0");
}

TEST_P(Stock_Qty_Test, HostileIdsRoundTrip) {
  make_stock_tables();
  for (const char* id : kHostile_Ids) {
    add_header("ST_RC", id, id, "");
    add_line("ST_RC", id, id, id, 2, 1);
    add_header(kST_Reserve_Trans_Type, id, id, id);
    add_line(kST_Reserve_Trans_Type, id, id, id, 1, 0);
    add_header(kST_Sales_Issue_Trans_Type, id, id, id, id, id);
    add_line(kST_Sales_Issue_Trans_Type, id, id, id, 0.5, -1);
  }
  const TStringList items(std::begin(kHostile_Ids), std::end(kHostile_Ids));
  for (const char* id : kHostile_Ids) {
    EXPECT_EQ(qty(Get_Item_Store_Qty(kSession, id, id)), "1.5") << id;
    EXPECT_EQ(qty(Get_Item_Reserved_Qty(kSession, id, id, id)), "0") << id << ": his own reservation";
    EXPECT_EQ(qty(Get_Item_Reserved_Qty(kSession, "D9", id, id)), "1") << id;
    EXPECT_EQ(qty(Get_Issued_Item_Qty(kSession, id, id, id)), "0.5") << id;
    O_Data_Table table;
    ASSERT_EQ(Get_Items_Stock_And_Reserved(kSession, "D9", id, items, table), 0) << id;
    ASSERT_EQ(table.Rows_Count(), 1) << id;
    EXPECT_EQ(table.Get_Cell_AsText("ITEM_ID", 0), id);
    EXPECT_EQ(Num2Text(table.Get_Cell_AsNum("BALANCE_QTY", 0)), "0.5") << id;
  }
}

// The balance and the reservations of a year of vouchers are read from
// indexes that hold what they sum, an item's lines side by side, never from
// the table rows scattered over the vouchers: the plan of every statement
// the single and the list routines send. The detail lines come from such
// an index on both engines; the vouchers' headers too on SQLite, while
// MariaDB reads each header by its unique voucher key.
TEST_P(Stock_Qty_Test, BalanceAndReservationsAreReadFromIndexesAlone) {
  make_stock_tables();
  const std::string lines = physical("ST_TRANS_DETAILS_TBL");
  const std::string headers = physical("ST_TRANS_HEADERS_TBL");
  // 100 vouchers of 20 lines over 200 items and 4 stores, every fifth a
  // reservation for one of 7 distributors.
  for (int v = 0; v < 100; ++v) {
    const std::string type = v % 5 == 0 ? kST_Reserve_Trans_Type : "ST_RC";
    const std::string vou = "V" + std::to_string(v);
    const std::string store = "S" + std::to_string(v % 4);
    run_setup("INSERT INTO " + headers + " (TRANS_TYPE, VOU_ID, STORE_ID, V_DISTR_ID) VALUES ('" + type + "', '" +
              vou + "', '" + store + "', 'D" + std::to_string(v % 7) + "')");
    std::string values;
    for (int l = 0; l < 20; ++l) {
      char row[128];
      std::snprintf(row, sizeof row, "%s('%s', '%s', 'I%03d', '%s', %d, %d)", l == 0 ? "" : ", ", type.c_str(),
                    vou.c_str(), (v * 37 + l * 11) % 200, store.c_str(), 1 + l % 5, v % 5 == 0 ? 0 : 1);
      values += row;
    }
    run_setup("INSERT INTO " + lines + " (TRANS_TYPE, VOU_ID, ITEM_ID, STORE_ID, QTY, VOU_SIGN) VALUES " + values);
  }
  if (mariadb()) {
    run_setup("ANALYZE TABLE " + lines);
    run_setup("ANALYZE TABLE " + headers);
  } else {
    run_setup("ANALYZE");
  }

  std::vector<std::string> sent;
  {
    const Db_Statement_Trace trace;
    Get_Item_Store_Qty(kSession, "S1", "I007");
    Get_Item_Reserved_Qty(kSession, "D1", "S1", "I007");
    O_Data_Table table;
    ASSERT_EQ(Get_Items_Stock_And_Reserved(kSession, "D1", "S1", {"I001", "I007", "I050"}, table), 0);
    sent = trace.statements();
  }
  ASSERT_EQ(sent.size(), 4u) << "two single reads, the list's balance and its reservations";
  const std::map<std::string, std::string> values = {
      {"ITEM_ID", "I007"}, {"STORE_ID", "S1"}, {"TRANS_TYPE", kST_Reserve_Trans_Type}, {"DISTR_ID", "D1"},
      {"ITEM_1", "I001"},  {"ITEM_2", "I007"}, {"ITEM_3", "I050"}};
  for (const std::string& sql : sent) {
    SCOPED_TRACE(sql);
    Sql_Statement explain((mariadb() ? "EXPLAIN " : "EXPLAIN QUERY PLAN ") + sql);
    for (const std::string& name : explain.param_names()) {
      const auto found = values.find(Upper_Text(name));
      ASSERT_NE(found, values.end()) << name;
      explain.bind_text(name, found->second);
    }
    Db_Result plan;
    ASSERT_TRUE(setup_->select(explain, plan)) << setup_->last_error().message;
    int tables_read = 0;
    for (plan.first(); !plan.eof(); plan.next()) {
      if (mariadb()) {
        const std::string table = plan.value("table").text;
        const std::string extra = plan.value("Extra").text + ";";
        ++tables_read;
        EXPECT_NE(plan.value("type").text, "ALL") << table << " read whole";
        if (table == "A" || table == "AA")
          EXPECT_NE(extra.find("Using index;"), std::string::npos) << table << ": " << extra;
      } else {
        const std::string detail = plan.value("detail").text;
        if (detail.rfind("SEARCH", 0) != 0 && detail.rfind("SCAN", 0) != 0) continue;
        ++tables_read;
        EXPECT_NE(detail.find("COVERING INDEX"), std::string::npos) << detail;
      }
    }
    EXPECT_GE(tables_read, 1);
  }
}

}  // namespace
}  // namespace vdo
