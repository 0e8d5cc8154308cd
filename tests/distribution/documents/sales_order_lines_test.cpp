// The sales order's line rules without a grid: amounts and totals in
// decimals (tables of cases), the gift quantity of an offer, BP and BV
// without the managed rows, how rows show, which rows go with a deleted
// row; and on both engines the rules that read stored rows: items typed
// twice, item sets and their stock, gift rows of offers, the offer kept or
// reloaded by the order date, and the default rows.
#include "distribution/documents/sales_order_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/field_list.h"
#include "core/status.h"
#include "data/statements.h"
#include "distribution/invoices/inv_save.h"
#include "sales_order_fixture.h"

namespace vdo {
namespace {

using testing_orders::Engine;
using testing_orders::Sales_Order_Db_Test;
const auto& lines_dec = testing_orders::dec;

// A table of order rows, each given as column=value pairs.
void add_row(O_Data_Table& rows, const std::vector<std::pair<const char*, std::string>>& cells) {
  // Add_Empty_Row gives the new row's number counted from 1, while Set_Text takes an index from 0,
  // hence the minus 1. The columns must already exist, so every test calls Add_Order_Row_Columns
  // before its first row.
  const int at = rows.Add_Empty_Row() - 1;
  for (const auto& [column, value] : cells) rows.Set_Text(column, at, value);
}

// Takes the row number counted from 1, as the order functions under test do, and turns it into the
// index from 0 that the table's cells use.
std::string at(const O_Data_Table& rows, const char* column, int row) {
  return rows.Get_Cell_AsText(column, row - 1);
}

// The items and kinds of the rows, "A:0 G:3 ...".
std::string shape(const O_Data_Table& rows) {
  // A blank row comes out as a bare ":" and a row without a kind as "A:", so the string also shows
  // rows left empty at the end, as the default rows test relies on.
  std::string out;
  for (int r = 1; r <= rows.Rows_Count(); ++r)
    out += (out.empty() ? "" : " ") + at(rows, "ITEM_ID", r) + ":" + at(rows, "GIFT_TYPE", r);
  return out;
}

// ---------------------------------------------------------------------------
// Without a database

TEST(Sales_Order_Lines_Rules, LineAmountsByKind) {
  // kind, quantity, unit price, percent, discount, stored total
  //   -> total, percent, discount, net
  struct Case {
    const char* name;
    // Kinds 4 and 5 work the total out again from quantity and price; 1, 2 and 3 start from the
    // stored total. Kind 5 ignores the old percent: 2 x 10 = 20, the discount of 5 stays, and the
    // percent becomes 5 / 20 = 25.
    int kind;
    // Figures are text so that they enter the row exactly as written. The kind 1 cases give
    // quantity and price as 0 beside a total of 40, which shows that the total is not multiplied
    // out again there.
    const char *qty, *price, *ratio, *value, *total;
    // Amounts and percents are held to three decimals: 1 / 3 of a total is 33.333 percent, and
    // 0.0005 becomes 0.001. The net is the total less the rounded discount.
    const char *out_total, *out_ratio, *out_value, *out_net;
  } const cases[] = {
      {"quantity x price", 4, "3", "2.5", "0", "0", "0", "7.5", "0", "0", "7.5"},
      {"new price keeps the discount amount", 5, "2", "10", "50", "5", "10", "20", "25", "5", "15"},
      {"edited percent", 2, "2", "10", "12.5", "0", "20", "20", "12.5", "2.5", "17.5"},
      {"edited discount amount", 3, "2", "10", "0", "3", "20", "20", "15", "3", "17"},
      {"recalculated by percent", 1, "0", "0", "10", "0", "40", "40", "10", "4", "36"},
      {"recalculated by amount", 1, "0", "0", "0", "10", "40", "40", "25", "10", "30"},
      {"recalculated without total", 1, "0", "0", "10", "4", "0", "0", "0", "0", "0"},
      {"a half rounded away from zero", 4, "1", "0.0005", "0", "0", "0", "0.001", "0", "0", "0.001"},
      {"a third of a percent", 3, "3", "1", "0", "1", "3", "3", "33.333", "1", "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new table for each case, because Calc_Row_Amounts writes its results back into the same
    // cells it reads.
    O_Data_Table rows;
    Add_Order_Row_Columns(rows);
    add_row(rows, {{"ITEM_ID", "A"}, {"QTY_REQ", c.qty}, {"UNIT_PRICE", c.price}, {"DISC_RATIO", c.ratio},
                   {"DISC_VALUE", c.value}, {"TOTAL_PRICE", c.total}});
    Order_Totals totals;
    // The row is given as 1, counted from 1. A failed ASSERT leaves the whole test, so the cases
    // after it do not run; the trace above names the one that failed.
    ASSERT_EQ(Calc_Row_Amounts(rows, c.kind, 1, totals), 0);
    EXPECT_EQ(at(rows, "TOTAL_PRICE", 1), c.out_total);
    EXPECT_EQ(at(rows, "DISC_RATIO", 1), c.out_ratio);
    EXPECT_EQ(at(rows, "DISC_VALUE", 1), c.out_value);
    EXPECT_EQ(at(rows, "NET_PRICE", 1), c.out_net);
    EXPECT_EQ(Dec2Text(totals.gross), c.out_net) << "the order totals follow";
  }
}

TEST(Sales_Order_Lines_Rules, OrderTotalsByKind) {
  // lines' nets, kind, order percent and discount as they stand
  //   -> gross, percent, discount, net
  struct Case {
    const char* name;
    // Each net becomes a row of its own with nothing else priced on it, so the gross can only come
    // from adding up NET_PRICE.
    std::vector<const char*> nets;
    // The kinds mean the same as for a row. With kind 1 a percent above 0 wins over the discount
    // amount: 200 at 10 percent gives 20 and the 99 is overwritten. With percent 0 the amount of
    // 50 stays and gives 25 percent.
    int kind;
    const char *ratio, *value;
    const char *gross, *out_ratio, *out_value, *net;
  } const cases[] = {
      {"three lines of 0.10 are exactly 0.30", {"0.1", "0.1", "0.1"}, 1, "0", "0", "0.3", "0", "0", "0.3"},
      {"edited percent", {"100", "50"}, 2, "10", "0", "150", "10", "15", "135"},
      {"edited discount", {"100", "50"}, 3, "0", "30", "150", "20", "30", "120"},
      {"recalculated keeps the percent", {"200"}, 1, "10", "99", "200", "10", "20", "180"},
      {"recalculated keeps the discount", {"200"}, 1, "0", "50", "200", "25", "50", "150"},
      {"no gross clears the discount", {"0"}, 1, "10", "5", "0", "0", "0", "0"},
      {"a half of the third decimal away from zero", {"0.25"}, 2, "1", "0", "0.25", "1", "0.003", "0.247"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    O_Data_Table rows;
    Add_Order_Row_Columns(rows);
    for (const char* net : c.nets) add_row(rows, {{"ITEM_ID", "A"}, {"NET_PRICE", net}});
    Order_Totals totals;
    // The totals go both ways: the percent and the discount are read from them as they stand, then
    // all four figures are written back.
    totals.disc_ratio = lines_dec(c.ratio);
    totals.disc_value = lines_dec(c.value);
    ASSERT_EQ(Calc_Order_Totals(rows, c.kind, totals), 0);
    EXPECT_EQ(Dec2Text(totals.gross), c.gross);
    EXPECT_EQ(Dec2Text(totals.disc_ratio), c.out_ratio);
    EXPECT_EQ(Dec2Text(totals.disc_value), c.out_value);
    EXPECT_EQ(Dec2Text(totals.net), c.net);
  }
}

TEST(Sales_Order_Lines_Rules, AFigureThatIsNoNumberIsRefused) {
  O_Data_Table rows;
  Add_Order_Row_Columns(rows);
  // Kind 4 multiplies quantity by price, so "1x" must be read as a number first. TOTAL_PRICE is
  // not set here, so an empty cell afterwards proves that the refusal came before any writing.
  add_row(rows, {{"ITEM_ID", "A"}, {"QTY_REQ", "1x"}, {"UNIT_PRICE", "2"}});
  Order_Totals totals;
  EXPECT_EQ(Calc_Row_Amounts(rows, 4, 1, totals), kErr_Invalid_Data);
  EXPECT_EQ(at(rows, "TOTAL_PRICE", 1), "") << "nothing written";
}

// An offer "3 gives 1" (first offer) and "2 gives 3" (second offer) on the
// bought row A, with both gift rows in place; accepted while clearing, so
// no stock is read.
TEST(Sales_Order_Lines_Rules, GiftQuantityOfAnOffer) {
  struct Case {
    const char* name;
    const char* qty;
    // Belongs to the first offer only; the second is fixed at 2 gives 3. The gift is the number of
    // whole times the offer quantity fits, times the prize quantity: 5 bought gives 1 x 1 = 1 and
    // 2 x 3 = 6. With 2.9 the second offer fits once and gives 3. An offer quantity of 0 gives 0
    // instead of dividing.
    const char* offer_qty;
    const char* gift1;
    const char* gift2;
  } const cases[] = {
      {"2 units", "2", "3", "0", "3"},     {"3 units", "3", "3", "1", "3"},   {"5 units", "5", "3", "1", "6"},
      {"6 units", "6", "3", "2", "9"},     {"offer quantity 0", "6", "0", "0", "9"},
      {"a fraction is not a time", "2.9", "3", "0", "3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    O_Data_Table rows;
    Add_Order_Row_Columns(rows);
    add_row(rows, {{"ITEM_ID", "A"}, {"GIFT_TYPE", "0"}, {"QTY_REQ", c.qty}, {"ITEM_PRIZE_ITEM_ID", "G"},
                   {"ITEM_OFFER_ITEM_QTY", c.offer_qty}, {"ITEM_PRIZE_ITEM_QTY", "1"}, {"ITEM_PRIZE_ITEM_ID2", "H"},
                   {"ITEM_OFFER_ITEM_QTY2", "2"}, {"ITEM_PRIZE_ITEM_QTY2", "3"},
                   {"ITEM_OFFER_FROM_DATE", "2024-03-01"}, {"ITEM_OFFER_TO_DATE", "2024-03-31"}});
    // The two gift rows are told apart by kind and by link: kind 3 names the bought item in
    // OFFER_ITEM_ID, kind 4 in OFFER_ITEM_ID2.
    add_row(rows, {{"ITEM_ID", "G"}, {"GIFT_TYPE", "3"}, {"OFFER_ITEM_ID", "A"}, {"DS_PRIZE_ROW_ID", "A"}});
    add_row(rows, {{"ITEM_ID", "H"}, {"GIFT_TYPE", "4"}, {"OFFER_ITEM_ID2", "A"}, {"DS_PRIZE_ROW_ID", "A"}});
    Order_Lines_Context ctx;
    ctx.order_date = "2024-03-15";
    ctx.clearing = true;
    // Each offer is worked out by its own call on the bought row's number, and the result lands in
    // the gift rows 2 and 3, not in row 1.
    ASSERT_EQ(Set_Offer_Gift_Qty(ctx, rows, 1), 0);
    ASSERT_EQ(Set_Offer2_Gift_Qty(ctx, rows, 1), 0);
    EXPECT_EQ(at(rows, "QTY_REQ", 2), c.gift1);
    EXPECT_EQ(at(rows, "QTY_REQ", 3), c.gift2);
    EXPECT_EQ(at(rows, "NET_PRICE", 2), "0") << "a gift costs nothing";
  }
  // Outside the offer's dates the gift rows keep their quantities.
  O_Data_Table rows;
  Add_Order_Row_Columns(rows);
  // By its quantities this offer would give 9 / 3 = 3 gifts, but it starts on 1 April and the
  // order is of 15 March. The 7 on the gift row must therefore survive, and the call still returns
  // 0.
  add_row(rows, {{"ITEM_ID", "A"}, {"QTY_REQ", "9"}, {"ITEM_PRIZE_ITEM_ID", "G"}, {"ITEM_OFFER_ITEM_QTY", "3"},
                 {"ITEM_PRIZE_ITEM_QTY", "1"}, {"ITEM_OFFER_FROM_DATE", "2024-04-01"},
                 {"ITEM_OFFER_TO_DATE", "2024-04-30"}});
  add_row(rows, {{"ITEM_ID", "G"}, {"GIFT_TYPE", "3"}, {"OFFER_ITEM_ID", "A"}, {"QTY_REQ", "7"}});
  Order_Lines_Context ctx;
  ctx.order_date = "2024-03-15";
  ctx.clearing = true;
  ASSERT_EQ(Set_Offer_Gift_Qty(ctx, rows, 1), 0);
  EXPECT_EQ(at(rows, "QTY_REQ", 2), "7");
}

// Row 1 a set K with components P, Q and gifts G (first offer) and H
// (second offer); row 5 an item B with its own gift; row 7 a default row.
void order_with_managed_rows(O_Data_Table& rows) {
  Add_Order_Row_Columns(rows);
  add_row(rows, {{"ITEM_ID", "K"}, {"GIFT_TYPE", "0"}, {"QTY_REQ", "2"}, {"ITEM_BP", "10"}, {"ITEM_BV", "4"}});
  add_row(rows, {{"ITEM_ID", "P"}, {"GIFT_TYPE", "20"}, {"DS_PRIZE_ROW_ID", "K"}, {"QTY_REQ", "2"}, {"ITEM_BP", "5"}});
  add_row(rows, {{"ITEM_ID", "Q"}, {"GIFT_TYPE", "20"}, {"DS_PRIZE_ROW_ID", "K"}, {"QTY_REQ", "4"}, {"ITEM_BP", "5"}});
  // This G and the one in row 6 are the same item with different kinds and owners, so only the
  // links, not the item id, can tell which bought row each goes with. Its BP of 7 would show up in
  // the totals if gifts were counted.
  add_row(rows, {{"ITEM_ID", "G"}, {"GIFT_TYPE", "3"}, {"OFFER_ITEM_ID", "K"}, {"DS_PRIZE_ROW_ID", "K"},
                 {"QTY_REQ", "1"}, {"ITEM_BP", "7"}});
  add_row(rows, {{"ITEM_ID", "B"}, {"GIFT_TYPE", "0"}, {"QTY_REQ", "3"}, {"ITEM_BP", "1.5"}, {"ITEM_BV", "0.5"}});
  add_row(rows, {{"ITEM_ID", "G"}, {"GIFT_TYPE", "5"}, {"OFFER_ITEM_ID", "B"}, {"DS_PRIZE_ROW_ID", "B"},
                 {"QTY_REQ", "1"}});
  add_row(rows, {{"ITEM_ID", "D"}, {"GIFT_TYPE", "50"}, {"QTY_REQ", "1"}, {"ITEM_BP", "3"}});
  // Placed last, away from K, so that deleting K has to find its second gift by the link and not
  // by standing next to it.
  add_row(rows, {{"ITEM_ID", "H"}, {"GIFT_TYPE", "4"}, {"OFFER_ITEM_ID2", "K"}, {"DS_PRIZE_ROW_ID", "K"},
                 {"QTY_REQ", "1"}});
}

TEST(Sales_Order_Lines_Rules, BPAndBVLeaveTheManagedRowsOut) {
  O_Data_Table rows;
  order_with_managed_rows(rows);
  Order_Totals totals;
  ASSERT_EQ(Calc_BP_BV_Totals(rows, totals), 0);
  EXPECT_EQ(Dec2Text(totals.total_bp), "24.5") << "2 x 10 + 3 x 1.5";
  // 2 x 4 + 3 x 0.5 = 8 + 1.5.
  EXPECT_EQ(Dec2Text(totals.total_bv), "9.5");
  EXPECT_EQ(at(rows, "TOTAL_ITEM_BP", 1), "20");
  // Rows 6 and 8 carry no ITEM_BP at all and still get a written "0", not an empty cell.
  for (int managed : {2, 3, 4, 6, 7, 8}) EXPECT_EQ(at(rows, "TOTAL_ITEM_BP", managed), "0") << managed;
}

TEST(Sales_Order_Lines_Rules, DeletingARowTakesWhatItBroughtAndNothingElse) {
  {
    O_Data_Table rows;
    order_with_managed_rows(rows);
    Order_Totals totals;
    // Takes out rows 1, 2, 3, 4 and 8 in one call, leaving three of the eight. Deleting changes
    // the table, so each block builds the order anew.
    ASSERT_TRUE(Delete_Order_Row(rows, 1, totals));
    EXPECT_EQ(shape(rows), "B:0 G:5 D:50") << "the set, its components and both its gifts";
  }
  {
    O_Data_Table rows;
    order_with_managed_rows(rows);
    Order_Totals totals;
    ASSERT_TRUE(Delete_Order_Row(rows, 5, totals));
    EXPECT_EQ(shape(rows), "K:0 P:20 Q:20 G:3 D:50 H:4") << "only B's category gift goes with B";
  }
  // Components, gifts and default rows cannot be deleted on their own: the call returns false and
  // the table keeps its eight rows.
  for (int managed : {2, 4, 6, 7, 8}) {
    O_Data_Table rows;
    order_with_managed_rows(rows);
    Order_Totals totals;
    EXPECT_FALSE(Delete_Order_Row(rows, managed, totals)) << managed;
    EXPECT_EQ(rows.Rows_Count(), 8) << managed;
  }
}

TEST(Sales_Order_Lines_Rules, HowRowsShow) {
  struct Case {
    int kind;
    bool active;
    T_Color colour;
  } const cases[] = {{0, true, kNoColor},      {-1, true, kNoColor},     {3, false, kNoColor},
                     {4, false, kNoColor},     {5, true, kKind_Yellow},  {6, true, kKind_Yellow},
                     {7, false, kKind_Green},  {8, false, kKind_Blue},   {20, false, kNoColor},
                     {50, false, kNoColor}};
  for (const Case& c : cases) {
    // The look depends on the kind alone. Only the ordinary kinds 0 and -1 and the category gifts
    // 5 and 6 are active; the other kinds listed are not.
    const Line_Look look = Order_Row_Look(c.kind);
    EXPECT_EQ(look.active, c.active) << c.kind;
    EXPECT_EQ(look.colour, c.colour) << c.kind;
  }
  // The lowest byte is red, so FF red, FF green and 00 blue read 0x00FFFF.
  EXPECT_EQ(kKind_Yellow, 0x00FFFF) << "stored blue-green-red: RGB FFFF00";
}

TEST(Sales_Order_Lines_Rules, TheCategoryGiftFindsItsBoughtRow) {
  O_Data_Table rows;
  Add_Order_Row_Columns(rows);
  // A gift's category is matched against the bought row's OFFER_ITEM_ID for kind 5 and
  // OFFER_ITEM_ID2 for kind 6, which is why A and B carry their categories in different columns.
  add_row(rows, {{"ITEM_ID", "A"}, {"OFFER_ITEM_ID", "CAT1"}, {"ITEM_PRIZE_DS_ITEM_CATEGORY", "CAT1"}});
  add_row(rows, {{"ITEM_ID", "B"}, {"OFFER_ITEM_ID2", "CAT2"}});
  add_row(rows, {{"ITEM_ID", "G"}, {"GIFT_TYPE", "5"}, {"DS_ITEM_CATEGORY", "CAT1"}, {"DS_PRIZE_ROW_ID", "A"}});
  add_row(rows, {{"ITEM_ID", "H"}, {"GIFT_TYPE", "6"}, {"DS_ITEM_CATEGORY", "CAT2"}, {"DS_PRIZE_ROW_ID", "B"}});
  add_row(rows, {{"ITEM_ID", "S"}, {"GIFT_TYPE", "5"}, {"DS_ITEM_CATEGORY", "CAT1"}, {"ITEM_TYPE", "2"}});
  add_row(rows, {{"ITEM_ID", "J"}, {"GIFT_TYPE", "3"}, {"DS_ITEM_CATEGORY", "CAT1"}});
  // The result is a row number counted from 1, which leaves 0 free to mean that no bought row was
  // found.
  EXPECT_EQ(Find_Category_Gift_Source(rows, 3), 1);
  EXPECT_EQ(Find_Category_Gift_Source(rows, 4), 2);
  EXPECT_EQ(Find_Category_Gift_Source(rows, 5), 0) << "an item set";
  EXPECT_EQ(Find_Category_Gift_Source(rows, 6), 0) << "a named gift";
}

// ---------------------------------------------------------------------------
// With stored items, offers, sets and stock

class Sales_Order_Lines_Test : public Sales_Order_Db_Test {
 protected:
  // An item of ST_ITEM_TBL: type, catalogue price, BP (VOLUM), BV (WEIGHT)
  // and other fields.
  void item(const std::string& id, const char* type, long double price, long double bp = 0,
            const std::vector<std::pair<const char*, std::string>>& texts = {}) {
    O_Flds rec;
    rec.Add_Text_Fld("ITEM_ID", id);
    rec.Add_Text_Fld("ITEM_TYPE", type);
    rec.Add_Num_Fld("PRICE", price);
    rec.Add_Num_Fld("VOLUM", bp);
    rec.Add_Num_Fld("WEIGHT", bp / 2);
    for (const auto& [field, value] : texts) {
      const std::string f = field;
      // The field's name decides how it is stored: names with DATE as dates, names with QTY as
      // numbers, the rest as text. A new field whose name does not follow this needs its own
      // branch.
      if (f.find("DATE") != std::string::npos) rec.Add_Date_Fld(f, value);
      else if (f.find("QTY") != std::string::npos) rec.Add_Num_Fld(f, Text2Num(value));
      else rec.Add_Text_Fld(f, value);
    }
    // Inside a helper a failed ASSERT returns from the helper only; the calling test goes on, with
    // the failure recorded.
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "ST_ITEM_TBL", rec), 0) << id;
  }
  void set_component(const std::string& set, const std::string& part, int qty) {
    // The counter is static, so it keeps rising across the tests of one run and no two components
    // share an S_SERIAL.
    static int serial = 0;
    run_setup("INSERT INTO " + physical("ST_ITEM_SET_TBL") + " (S_SERIAL, ITEM_ID, REL_IT_ID, ITEM_QTY, PACK_UNITS) " +
              "VALUES ('C" + std::to_string(++serial) + "', '" + set + "', '" + part + "', " + std::to_string(qty) +
              ", 1)");
  }
  // Stores an offer in the offers' own table, apart from the offer fields that item() can put on
  // the item itself. The prize quantity is fixed at 1, so offer_qty bought units give one gift.
  void stored_offer(const std::string& item_id, const std::string& from, const std::string& to,
                    const std::string& gift, int offer_qty) {
    O_Flds rec;
    rec.Add_Text_Fld("ITEM_ID", item_id);
    rec.Add_Date_Fld("FROM_DATE", from);
    rec.Add_Date_Fld("TO_DATE", to);
    rec.Add_Text_Fld("PRIZE_ITEM_ID", gift);
    rec.Add_Num_Fld("OFFER_ITEM_QTY", offer_qty);
    rec.Add_Num_Fld("PRIZE_ITEM_QTY", 1);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_ITEM_OFFER_TBL", rec), 0);
  }
  // Leaves clearing unset, so quantities are checked against store S1; tests that want no stock
  // check set it themselves.
  Order_Lines_Context context() {
    Order_Lines_Context ctx;
    ctx.session_id = kSession;
    ctx.order_date = "2024-03-15";
    ctx.store_id = "S1";
    ctx.distr_id = "D1";
    return ctx;
  }
  // Types the item into a new last row and accepts it, then the quantity
  // when one is given; the first refusal.
  static int type_row(Order_Lines_Context& ctx, O_Data_Table& rows, const std::string& item_id,
                      const std::string& qty = "") {
    int r = rows.Rows_Count();
    // A blank last row is used before a new one is added, since accepting or filling rows can
    // leave one open at the end.
    if (r == 0 || !rows.Get_Cell_AsText("ITEM_ID", r - 1).empty()) r = rows.Add_Empty_Row();
    rows.Set_Text("ITEM_ID", r - 1, item_id);
    // The item has to be accepted before the quantity, because accepting it brings in the price
    // and offer that the quantity is then worked out with. A refused item returns at once and its
    // quantity is never typed.
    if (const int rc = Accept_Row_Item(ctx, rows, r); rc != 0 || qty.empty()) return rc;
    rows.Set_Text("QTY_REQ", r - 1, qty);
    return Accept_Row_Qty(ctx, rows, r);
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Sales_Order_Lines_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Sales_Order_Lines_Test, AnItemTwiceAsOrdinaryRowsIsRefusedBesideItsGiftRowNot) {
  // The offer here is stored on the item itself: 2 bought give 1 of G, so the 4 typed below give
  // 2. The net is 4 x 12.5 = 50 and the BP 4 x 4 = 16, the gift adding to neither.
  item("A", "0", 12.5, 4, {{"PRIZE_ITEM_ID", "G"}, {"OFFER_ITEM_QTY", "2"}, {"PRIZE_ITEM_QTY", "1"},
                          {"OFFER_FROM_DATE", "2024-03-01"}, {"OFFER_TO_DATE", "2024-03-31"}});
  item("G", "0", 3);
  receive("S1", "A", "10");
  receive("S1", "G", "10");
  O_Data_Table rows;
  Add_Order_Row_Columns(rows);
  Order_Lines_Context ctx = context();
  ASSERT_EQ(type_row(ctx, rows, "A", "4"), 0);
  EXPECT_EQ(shape(rows), "A:0 G:3");
  EXPECT_EQ(at(rows, "QTY_REQ", 2), "2");
  EXPECT_EQ(at(rows, "UNIT_PRICE", 1), "12.5");
  EXPECT_EQ(at(rows, "UNIT_PRICE", 2), "0");
  // The link runs both ways: accepting the item writes the gift's id on the bought row, while the
  // gift row names the bought item.
  EXPECT_EQ(at(rows, "OFFER_ITEM_ID", 1), "G");
  EXPECT_EQ(Dec2Text(ctx.totals.net), "50");
  EXPECT_EQ(Dec2Text(ctx.totals.total_bp), "16");

  // G typed as an ordinary row beside its gift row: allowed.
  ASSERT_EQ(type_row(ctx, rows, "G", "1"), 0);
  EXPECT_EQ(shape(rows), "A:0 G:3 G:0");
  // A again as an ordinary row: refused.
  EXPECT_EQ(type_row(ctx, rows, "A"), kErr_Duplicated_Data);
  // An item that does not exist.
  O_Data_Table other;
  Add_Order_Row_Columns(other);
  EXPECT_EQ(type_row(ctx, other, "NOPE"), kErr_Code_Not_In_Master);
}

TEST_P(Sales_Order_Lines_Test, ASetTheStoreCannotCoverKeepsTheComponentsQuantity) {
  item("K", "2", 100, 20);
  item("B", "0", 1);
  for (const char* part : {"P1", "P2", "P3"}) item(part, "0", 5, 1);
  set_component("K", "P1", 1);
  set_component("K", "P2", 1);
  set_component("K", "P3", 1);
  receive("S1", "P1", "5");
  receive("S1", "P2", "5");
  receive("S1", "P3", "1");
  O_Data_Table rows;
  Add_Order_Row_Columns(rows);
  // K typed above a row of B: its components go between them.
  add_row(rows, {{"ITEM_ID", "K"}});
  // B stands in row 2 at first and must be pushed down to row 5 by the three components, not
  // overwritten.
  add_row(rows, {{"ITEM_ID", "B"}, {"GIFT_TYPE", "0"}});
  Order_Lines_Context ctx = context();
  ASSERT_EQ(Accept_Row_Item(ctx, rows, 1), 0);
  rows.Set_Text("QTY_REQ", 0, "1");
  ASSERT_EQ(Accept_Row_Qty(ctx, rows, 1), 0);
  EXPECT_EQ(shape(rows), "K:0 P1:20 P2:20 P3:20 B:0");
  for (int r = 2; r <= 4; ++r) {
    EXPECT_EQ(at(rows, "QTY_REQ", r), "1") << r;
    EXPECT_EQ(at(rows, "UNIT_PRICE", r), "0") << r;
    EXPECT_EQ(at(rows, "DS_PRIZE_ROW_ID", r), "K") << r;
  }
  // Two sets need 2 of each component. P1 and P2 have 5 in the store, P3 has 1, so P3 is the one
  // reported.
  rows.Set_Text("QTY_REQ", 0, "2");
  EXPECT_EQ(Accept_Row_Qty(ctx, rows, 1), kStock_Not_Available);
  // The return code says only that stock is short; the context carries which item, whether it is a
  // component and not the typed item, and how much the store has.
  EXPECT_EQ(ctx.short_item, "P3");
  EXPECT_TRUE(ctx.short_component);
  EXPECT_EQ(Dec2Text(ctx.short_available), "1");
  EXPECT_EQ(at(rows, "QTY_REQ", 4), "1") << "the short component keeps its previous quantity";

  // A set that is not stored.
  O_Data_Table lone;
  Add_Order_Row_Columns(lone);
  // The row never passes through Accept_Row_Item, so its item type is set by hand to make it a
  // set.
  add_row(lone, {{"ITEM_ID", "K9"}, {"ITEM_TYPE", "2"}, {"QTY_REQ", "1"}});
  EXPECT_EQ(Set_Item_Set_Qty(ctx, lone, 1), kErr_Code_Not_In_Master);
}

TEST_P(Sales_Order_Lines_Test, TheStoredOfferStaysWithinItsDatesAndIsReloadedOutside) {
  item("A", "0", 1);
  // Both stored offers cover 21 March; this one wins because it started on 1 March, after the
  // other's 1 January. G0 is in neither, so seeing it proves that the row's own offer was kept.
  stored_offer("A", "2024-03-01", "2024-03-31", "G2", 5);
  stored_offer("A", "2024-01-01", "2024-12-31", "G1", 9);
  O_Data_Table rows;
  Add_Order_Row_Columns(rows);
  // The row's offer as loaded earlier: G0 from 2024-03-10 to 2024-03-20.
  add_row(rows, {{"ITEM_ID", "A"}, {"ITEM_PRIZE_ITEM_ID", "G0"}, {"ITEM_OFFER_ITEM_QTY", "3"},
                 {"ITEM_OFFER_FROM_DATE", "2024-03-10"}, {"ITEM_OFFER_TO_DATE", "2024-03-20"}});
  struct Case {
    const char* date;
    const char* gift;
    const char* offer_qty;
    const char* from;
  } const cases[] = {
      {"2024-03-10", "G0", "3", "2024-03-10"},  // first day: kept
      {"2024-03-20", "G0", "3", "2024-03-10"},  // last day: kept
      {"2024-03-21", "G2", "5", "2024-03-01"},  // outside: the offer that started last
      {"2024-06-01", "G1", "9", "2024-01-01"},
      {"2025-01-01", "", "", ""},               // no offer: cleared
  };
  // All the cases run on the same row, each starting from the offer the one before left, so their
  // order matters. On 2024-06-01 the row holds G2, which ended on 31 March, and G1 is loaded in
  // its place.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    ASSERT_EQ(Load_Row_Item_Offer(kSession, rows, 1, c.date), 0);
    EXPECT_EQ(at(rows, "ITEM_PRIZE_ITEM_ID", 1), c.gift);
    // Compared as decimals, so that the way the quantity is written, such as trailing zeros, makes
    // no difference.
    EXPECT_EQ(Dec2Text(lines_dec(at(rows, "ITEM_OFFER_ITEM_QTY", 1))), Dec2Text(lines_dec(c.offer_qty)));
    EXPECT_EQ(at(rows, "ITEM_OFFER_FROM_DATE", 1), c.from);
  }
}

TEST_P(Sales_Order_Lines_Test, DefaultRowsInTheParametersOrderWithoutAStockCheck) {
  item("F1", "0", 7.25, 3);
  item("F2", "1", 2);
  item("F3", "0", 1);
  O_Data_Table rows;
  Add_Order_Row_Columns(rows);
  Order_Lines_Context ctx = context();
  ctx.clearing = true;
  const std::vector<Default_Inv_Item> defaults = {{"F2", "1", 0}, {"F1", "2", 0}, {"MISSING", "1", 0}, {"F3", "4", 1}};
  // An unknown item among the defaults is passed over and the call still returns 0, so F3 after it
  // is filled as well.
  ASSERT_EQ(Fill_Default_Items(ctx, rows, defaults), 0);
  EXPECT_EQ(shape(rows), "F2:50 F1:50 F3:50 :") << "no stock, yet filled; the unknown item leaves no row";
  EXPECT_EQ(at(rows, "QTY_REQ", 2), "2");
  EXPECT_EQ(at(rows, "UNIT_PRICE", 2), "7.25") << "priced before the kind is set";
  EXPECT_EQ(Dec2Text(ctx.totals.net), "20.5") << "2 + 14.5 + 4";
  // F1 has a BP of 3 and stands here with 2 units, so counting it would give 6.
  EXPECT_EQ(Dec2Text(ctx.totals.total_bp), "0") << "managed rows add no BP";
}


// Ids, categories and dates reach SQL bound: quotes, "%", "_" and "--"
// match byte for byte.
TEST_P(Sales_Order_Lines_Test, HostileIdsAndCategoriesAreBound) {
  const std::string bought = "X'1 --", gift = "G'%_", category = "C'; %";
  item(bought, "0", 4, 0, {{"PRIZE_DS_ITEM_CATEGORY", category}, {"OFFER_ITEM_QTY", "1"}, {"PRIZE_ITEM_QTY", "1"},
                           {"OFFER_FROM_DATE", "2024-03-01"}, {"OFFER_TO_DATE", "2024-03-31"}});
  // A decoy: "C" is what would be left of the category if it were cut off at its quote, and this
  // item must not be picked as the gift.
  item("G_x", "0", 1, 0, {{"DS_ITEM_CATEGORY", "C"}});
  item(gift, "0", 1, 0, {{"DS_ITEM_CATEGORY", category}});
  // Starts in April, so it plays no part while the order is of 15 March; the item's own category
  // offer applies until the reload for 2 April below.
  stored_offer(bought, "2024-04-01", "2024-04-30", "G_x", 2);
  O_Data_Table rows;
  Add_Order_Row_Columns(rows);
  Order_Lines_Context ctx = context();
  ctx.clearing = true;
  ASSERT_EQ(type_row(ctx, rows, bought, "2"), 0);
  // Kind 5 marks the gift as found through the first offer's category. One bought gives one, so 2
  // bought give 2.
  EXPECT_EQ(shape(rows), bought + ":0 " + gift + ":5");
  EXPECT_EQ(at(rows, "OFFER_ITEM_ID", 1), category) << "the bought row names the gift's category";
  EXPECT_EQ(Find_Category_Gift_Source(rows, 2), 1);
  EXPECT_EQ(at(rows, "QTY_REQ", 2), "2");
  ASSERT_EQ(Load_Row_Item_Offer(kSession, rows, 1, "2024-04-02"), 0);
  EXPECT_EQ(at(rows, "ITEM_PRIZE_ITEM_ID", 1), "G_x");
}

}  // namespace
}  // namespace vdo
