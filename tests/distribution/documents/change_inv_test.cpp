// The item exchange's rows and totals without a screen: which returned
// lines reach the grids and how a gift line goes back, the stock rows that
// follow, the new side as it stands, and the totals of a side with gift
// rows left out of value, BP and BV; the bag rule as the exchange uses it.
#include "distribution/documents/change_inv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "distribution/documents/change_inv_save.h"
#include "distribution/documents/sales_issue.h"

namespace vdo {
namespace {

Decimal D(const char* text) {
  Decimal d;
  EXPECT_EQ(Text2Dec(text, d), 0) << text;
  return d;
}

// A return-screen line: item, kind, gift mark, return mark, QTY, ST_QTY,
// net price, unit BP, cost.
Change_Inv_Line line(const char* item, int kind, bool gift, bool marked, const char* qty, const char* st_qty,
                     const char* net, const char* bp, const char* cost) {
  Change_Inv_Line l;
  l.item_id = item;
  l.gift_type = kind;
  l.gift = gift;
  l.marked = marked;
  l.qty = D(qty);
  l.st_qty = D(st_qty);
  l.price = D(net);
  l.net_value = D(net);
  l.net_total = D("999");  // recomputed from the net price on the returned side
  l.item_bp = D(bp);
  l.item_bv = D(bp);
  l.cost = D(cost);
  return l;
}

// "item|kind|qty|st|rest|price|net|total|bp|bv|cost"
std::string show(const Change_Item_Row& r) {
  return r.item_id + "|" + std::to_string(r.gift_type) + "|" + Dec2Text(r.qty) + "|" + Dec2Text(r.st_qty) + "|" +
         Dec2Text(r.rest_qty) + "|" + Dec2Text(r.price) + "|" + Dec2Text(r.net_value) + "|" + Dec2Text(r.net_total) +
         "|" + Dec2Text(r.item_bp) + "|" + Dec2Text(r.item_bv) + "|" + Dec2Text(r.cost);
}
std::string show(const Change_Stock_Row& s) { return s.item_id + "|" + Dec2Text(s.qty) + "|" + Dec2Text(s.item_cost); }

TEST(Change_Inv_Rows, ReturnedLinesReachTheGridsByTheRules) {
  const std::vector<Change_Inv_Line> lines = {
      line("A", 0, false, true, "2", "1", "10", "30", "6"),     // sold, half issued
      line("FEE", 0, false, true, "1", "0", "5", "0", "0"),     // the shipping-fees item: never
      line("G", 7, true, true, "3", "3", "4", "2", "1.5"),      // a gift line: no value, its quantity and cost
      line("B", 0, false, false, "4", "4", "4.5", "5", "2"),    // not marked: stays
      line("C", 0, false, true, "0", "0", "7", "1", "1"),       // quantity 0: nothing to give back
      line("E", 0, false, true, "2", "0", "3", "1", "1"),       // never issued: no receipt row
  };
  std::vector<Change_Item_Row> items;
  std::vector<Change_Stock_Row> stock;
  Returned_Rows(lines, " FEE ", items, stock);
  std::vector<std::string> shown;
  for (const auto& r : items) shown.push_back(show(r));
  EXPECT_EQ(shown, (std::vector<std::string>{"A|0|2|1|1|10|10|20|30|30|6", "G|7|3|3|0|0|0|0|0|0|1.5",
                                             "E|0|2|0|2|3|3|6|1|1|1"}));
  EXPECT_EQ(items[1].total_bp, Decimal());
  EXPECT_EQ(items[0].total_bp, D("60"));
  std::vector<std::string> receipts;
  for (const auto& s : stock) receipts.push_back(show(s));
  EXPECT_EQ(receipts, (std::vector<std::string>{"A|1|6", "G|3|1.5"}));

  // Without a fees item every marked line with a quantity is listed.
  Returned_Rows(lines, "", items, stock);
  EXPECT_EQ(items.size(), 4u);
  EXPECT_EQ(items[1].item_id, "FEE");
}

TEST(Change_Inv_Rows, NewLinesAreTakenAsTheyStand) {
  std::vector<Change_Inv_Line> lines = {line("A", 0, false, false, "3", "2", "10", "30", "6"),
                                        line("", 0, false, false, "0", "0", "0", "0", "0"),
                                        line("G", 7, true, false, "1", "0", "0", "0", "1")};
  lines[0].net_total = D("30");
  std::vector<Change_Item_Row> items;
  std::vector<Change_Stock_Row> stock;
  New_Rows(lines, items, stock);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(show(items[0]), "A|0|3|2|1|10|10|30|30|30|6");
  ASSERT_EQ(stock.size(), 1u);
  EXPECT_EQ(show(stock[0]), "A|2|6");
}

TEST(Change_Inv_Rows, TotalsLeaveGiftRowsOutOfValueButNotOutOfWeight) {
  // kind, qty, st_qty, net total, unit BP, unit BV, unit weight
  struct Row {
    int kind;
    const char* qty;
    const char* st;
    const char* total;
    const char* bp;
    const char* bv;
    const char* weight;
  };
  const Row table[] = {
      {0, "2", "1", "20.10", "30", "20", "1.5"},
      {1, "1", "1", "5", "5", "5", "2"},      // gift 1: weight only
      {40, "1", "0", "5", "5", "5", "1"},     // gift 40: weight only
      {41, "1", "1", "0.20", "1", "1", "0"},  // 41 counts again
      {9, "3", "3", "0", "0", "0", "0.1"},    // the bag
  };
  std::vector<Change_Item_Row> rows;
  for (const Row& t : table) {
    Change_Item_Row r;
    r.gift_type = t.kind;
    r.qty = D(t.qty);
    r.st_qty = D(t.st);
    r.net_total = D(t.total);
    r.item_bp = D(t.bp);
    r.item_bv = D(t.bv);
    r.item_weight = D(t.weight);
    rows.push_back(r);
  }
  Change_Totals totals;
  ASSERT_EQ(Calc_Change_Totals(rows, totals), 0);
  EXPECT_EQ(Dec2Text(totals.net_value), "20.3");
  EXPECT_EQ(Dec2Text(totals.bp), "61");
  EXPECT_EQ(Dec2Text(totals.bv), "41");
  EXPECT_EQ(Dec2Text(totals.weight), "6.3");         // 3 + 2 + 1 + 0 + 0.3
  EXPECT_EQ(Dec2Text(totals.actual_weight), "3.8");  // 1.5 + 2 + 0 + 0 + 0.3
  EXPECT_EQ(Calc_Change_Totals({}, totals), 0);
  EXPECT_EQ(totals.net_value, Decimal());
}

// The bag rule the exchange takes from the sales issue: Σ ST_QTY × ITEM_BP
// over the bag BP (10 when 0), raised to the next whole bag; none for a
// credit exchange with DS_NO_BAG_WITH_SHIPMENT "1".
TEST(Change_Inv_Rows, Bags) {
  struct Case {
    const char* name;
    std::vector<Issue_Row> rows;
    const char* bag_bp;
    const char* bags;
  };
  const Case cases[] = {
      {"25 over 10", {{"A", 0, D("1"), D("20")}, {"B", 0, D("1"), D("5")}}, "10", "3"},
      {"bag BP 0 divides by 10", {{"A", 0, D("2"), D("10")}}, "0", "2"},
      {"exact", {{"A", 0, D("2"), D("10")}}, "5", "4"},
      {"nothing issued", {{"A", 0, D("0"), D("30")}}, "10", "0"},
      {"an earlier bag row does not count", {{"A", 0, D("1"), D("20")}, {"BAG", 9, D("7"), D("10")}}, "10", "2"},
  };
  for (const Case& c : cases) EXPECT_EQ(Dec2Text(Bag_Qty(c.rows, D(c.bag_bp), "BAG")), c.bags) << c.name;
  EXPECT_FALSE(Wants_Bag_Line("BAG", "CR", "1"));
  EXPECT_TRUE(Wants_Bag_Line("BAG", "CR", "0"));
  EXPECT_TRUE(Wants_Bag_Line("BAG", "CA", "1"));
  EXPECT_FALSE(Wants_Bag_Line("", "CA", "0"));
  EXPECT_EQ(Change_Return_Type("CA"), "RC");
  EXPECT_EQ(Change_Return_Type("CR"), "RD");
  EXPECT_EQ(Change_Return_Type("RC"), "");
}

// The save's BP rule: the new side must carry at least the returned BP,
// compared exactly on the decimals (no rounding lets 0.01 through).
TEST(Change_Inv_Rows, NewBPNotBelowReturned) {
  struct Case {
    const char* name;
    const char* returned;
    const char* added;
    int status;
  };
  const Case cases[] = {
      {"equal", "75", "75", 0},
      {"higher", "75", "75.01", 0},
      {"lower by 0.01", "30.01", "30", kDS_Negative_Total},
      {"lower by a millionth", "30.000001", "30", kDS_Negative_Total},
      {"both empty", "0", "0", 0},
      {"nothing new against a BP", "5", "0", kDS_Negative_Total},
  };
  for (const Case& c : cases) {
    Change_Totals returned, added;
    returned.bp = D(c.returned);
    added.bp = D(c.added);
    EXPECT_EQ(Check_Change_BP(returned, added), c.status) << c.name;
  }
}

}  // namespace
}  // namespace vdo
