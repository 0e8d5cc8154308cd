// The rules of invoice lines that need no grid: the line kinds with their
// look on a sale and on a return, the predicates, the quantity, stock and
// maximum checks, the lines a save drops (fractions kept), and the item
// conditions of a line.
#include <gtest/gtest.h>

#include <string>

#include "core/field_list.h"
#include "core/status.h"
#include "distribution/invoices/line_checks.h"
#include "distribution/invoices/line_kinds.h"

namespace vdo {
namespace {

// Keeps the tables in readable text and fractions exact, with no detour through a double; a text
// that does not parse fails the test but does not stop it.
Decimal d(const char* text) {
  Decimal out;
  EXPECT_EQ(Text2Dec(text, out), 0) << text;
  return out;
}

// Kinds 5, 6 and 152 are open and yellow on a sale but closed and plain on a return; the other
// coloured kinds stay closed and keep their colour on both.
TEST(LineKinds, LookOfEveryKindOnASaleAndOnAReturn) {
  struct Case {
    int kind;
    bool sale_active;
    T_Color sale_colour;
    bool return_active;
    T_Color return_colour;
  };
  // kind   sale: active, colour          return: active, colour
  const Case cases[] = {
      {0, true, kNoColor, true, kNoColor},          {1, false, kNoColor, false, kNoColor},
      {2, false, kNoColor, false, kNoColor},        {3, false, kNoColor, false, kNoColor},
      {4, false, kNoColor, false, kNoColor},        {5, true, kKind_Yellow, false, kNoColor},
      {6, true, kKind_Yellow, false, kNoColor},     {7, false, kKind_Green, false, kKind_Green},
      {8, false, kKind_Blue, false, kKind_Blue},    {9, false, kNoColor, false, kNoColor},
      {11, false, kKind_Aqua, false, kKind_Aqua},   {12, false, kKind_Maroon, false, kKind_Maroon},
      {13, false, kNoColor, false, kNoColor},       {14, false, kKind_Navy, false, kKind_Navy},
      {20, false, kNoColor, false, kNoColor},       {49, false, kNoColor, false, kNoColor},
      {50, false, kNoColor, false, kNoColor},       {151, false, kNoColor, false, kNoColor},
      {152, true, kKind_Yellow, false, kNoColor},
  };
  // The equal count, with the lookup of each case below, ties this table to Line_Kinds(): a kind
  // added there fails here until it gets its own row.
  ASSERT_EQ(Line_Kinds().size(), std::size(cases)) << "one case per kind";
  for (const Case& c : cases) {
    ASSERT_NE(Find_Line_Kind(c.kind), nullptr) << c.kind;
    // The first argument tells whether the line has an item, the last whether it is a sale.
    EXPECT_EQ(Look_Of_Line(true, c.kind, true), (Line_Look{c.sale_active, c.sale_colour})) << c.kind;
    EXPECT_EQ(Look_Of_Line(true, c.kind, false), (Line_Look{c.return_active, c.return_colour})) << c.kind;
    // A line without item is open and plain, whatever its kind says.
    EXPECT_EQ(Look_Of_Line(false, c.kind, true), Line_Look{}) << c.kind;
  }
  // 10 is a gap between kinds 9 and 11, and a gap must give null, not a neighbouring kind.
  EXPECT_EQ(Find_Line_Kind(10), nullptr);
  // The colours are platform numbers, blue in the high byte.
  EXPECT_EQ(kKind_Yellow, 0x00FFFF);
  // Read as a web colour, 0xFF0000 would be red; here the low byte is red, so yellow is 0x00FFFF.
  EXPECT_EQ(kKind_Blue, 0xFF0000);
}

// The predicates also answer for numbers that have no row in the kind table, such as 40, 41 and
// 999. Free kinds run from 1 to 999, with 0, 1000 and -1 as the outside edges, and 40 against 41
// shows that a free line need not be a gift.
TEST(LineKinds, Predicates) {
  struct Case {
    int kind;
    bool free, gift, item_offer_gift, choice;
  };
  const Case cases[] = {
      {0, false, false, false, false},  {1, true, true, false, false},    {2, true, true, false, false},
      {40, true, true, false, false},   {41, true, false, false, false},  {49, true, false, false, false},
      {50, true, false, false, false},  {151, true, true, true, false},   {152, true, true, true, true},
      {999, true, false, false, false}, {1000, false, false, false, false}, {-1, false, false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Is_Free_Kind(c.kind), c.free) << c.kind;
    EXPECT_EQ(Is_Gift_Kind(c.kind), c.gift) << c.kind;
    EXPECT_EQ(Is_Item_Offer_Gift_Kind(c.kind), c.item_offer_gift) << c.kind;
    EXPECT_EQ(Is_Choice_Gift_Kind(c.kind), c.choice) << c.kind;
  }
  // A component is a line whose set code is filled and differs from its own item. Blanks around
  // the code do not count, so " SET " is still the set's own line.
  EXPECT_TRUE(Is_Set_Component("C1", "SET"));
  EXPECT_FALSE(Is_Set_Component("SET", " SET "));
  EXPECT_FALSE(Is_Set_Component("C1", "  "));
  // The kind is kept only with an offer code that is not blank; a blank one turns 7 into 0.
  EXPECT_EQ(Prize_Gift_Type(7, "OFF1"), 7);
  EXPECT_EQ(Prize_Gift_Type(7, " "), 0);
  EXPECT_EQ(Prize_Gift_Type(0, "A"), 0);
  EXPECT_TRUE(Is_Order_Filter("IS_ORDER"));
  EXPECT_FALSE(Is_Order_Filter("ITEM_ID IN (\"A\")"));
}

TEST(LineChecks, QuantitiesStockAndZeroLines) {
  struct Case {
    const char* name;
    const char* qty;
    const char* st_qty;
    int invoiced;      // Check_Invoiced_Qty
    const char* rest;  // Rest_Qty
    // Half a unit invoiced with none issued must stay false, or a save would drop a line that
    // carries a quantity.
    bool zero;         // Is_Zero_Line
  };
  // The rest is the invoiced less the issued quantity, never below 0: 5 and 2 leave 3, while 2 and
  // 3 leave 0 and also fail the check. A negative quantity has its own error code.
  const Case cases[] = {
      {"equal", "3", "3", 0, "0", false},
      {"more invoiced than issued", "5", "2", 0, "3", false},
      {"below a positive issued quantity", "2", "3", kDS_St_Qty_Above_Inv_Qty, "0", false},
      {"nothing issued", "4", "0", 0, "4", false},
      {"negative", "-1", "0", kErr_Negative_Value, "0", false},
      {"half a unit", "0.5", "0.5", 0, "0", false},
      {"half a unit invoiced only", "0.5", "0", 0, "0.5", false},
      {"empty line", "0", "0", 0, "0", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Check_Invoiced_Qty(d(c.qty), d(c.st_qty)), c.invoiced) << c.name;
    EXPECT_EQ(Dec2Text(Rest_Qty(d(c.qty), d(c.st_qty))), c.rest) << c.name;
    // Is_Zero_Line takes the issued quantity first, the reverse of the two calls above; both are
    // Decimal, so the compiler does not catch a swap.
    EXPECT_EQ(Is_Zero_Line(d(c.st_qty), d(c.qty)), c.zero) << c.name;
  }
  EXPECT_EQ(Check_Stock(d("20"), d("20")), 0) << "exactly the stock";
  // The stock comes first and the wanted quantity second; half a unit too much is refused, not
  // rounded away.
  EXPECT_EQ(Check_Stock(d("20"), d("20.5")), kST_Not_Enough_Stock);
  EXPECT_EQ(Check_Stock(d("0"), d("0")), 0);
}

TEST(LineChecks, MaximumQuantity) {
  struct Case {
    const char* name;
    Max_Qty_Facts facts;
    int expected;
  };
  const auto f = [](bool brand, const char* qty, bool period, const char* earlier, bool from_item,
                    const char* store_max, const char* item_max) {
    // The braces fill Max_Qty_Facts by position, so a reordered field of the same type would shift
    // the values without a compile error.
    return Max_Qty_Facts{brand, d(qty), period, d(earlier), from_item, d(store_max), d(item_max)};
  };
  // The earlier quantity counts only under the period rule: 3 + 3 = 6 breaks a maximum of 5, 3 - 1
  // = 2 does not. With the item as source its own maximum replaces the store's, so 4 fails against
  // 3 although the store allows 9, and an item maximum of 0 means no limit, not a fall back to the
  // store's 3.
  const Case cases[] = {
      {"store maximum 5, 5 bought", f(false, "5", false, "0", false, "5", "0"), 0},
      {"store maximum 5, 6 bought", f(false, "6", false, "0", false, "5", "0"), kDS_Exceed_Max_Qty},
      {"no maximum", f(false, "600", false, "0", false, "0", "0"), 0},
      {"brand distributor", f(true, "6", false, "0", false, "5", "0"), 0},
      {"earlier in the period count", f(false, "3", true, "3", false, "5", "0"), kDS_Exceed_Max_Qty},
      {"returns subtract", f(false, "3", true, "-1", false, "5", "0"), 0},
      {"earlier ignored without the period rule", f(false, "3", false, "3", false, "5", "0"), 0},
      {"the item's maximum", f(false, "4", false, "0", true, "9", "3"), kDS_Exceed_Max_Qty},
      {"the item has none: no limit", f(false, "40", false, "0", true, "3", "0"), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Check_Max_Qty(c.facts), c.expected) << c.name;
}

TEST(LineChecks, ItemConditions) {
  struct Case {
    const char* name;
    Item_Filter_Facts facts;
    const char* valid;
    const char* search;
  };
  // The sale case stays at the defaults of Item_Filter_Facts, and each other case changes only the
  // fields that matter to it.
  Item_Filter_Facts sale, ret, catalogue, offers, prize, choice;
  ret.on_sale = false;
  catalogue.shipment_category = "C";
  // Once offers are computed, the valid filter drops the HELD condition but the search filter
  // keeps it; a return drops it from both.
  offers.in_calc_offer = true;
  prize.gift_type = 5;
  prize.has_prize_source = true;
  // Holds both kinds of quote: the valid filter writes the value into its text and must double the
  // double quote, while the search filter names a parameter and binds the value unchanged.
  prize.prize_category = "CAT\"1'";
  choice.gift_type = 152;
  // The outer blanks are trimmed before the filter is appended to both conditions.
  choice.search_filter = " ITEM_ID IN (\"G1\",\"G2\") ";
  const Case cases[] = {
      {"a sale", sale, "(ITEM_ID=ITEM_ID) And ((HELD = \"0\") Or (HELD IS NULL))",
       "A.ITEM_ID = A.ITEM_ID And ((A.HELD = \"0\") Or (A.HELD IS NULL))"},
      {"a return", ret, "(ITEM_ID=ITEM_ID)", "A.ITEM_ID = A.ITEM_ID"},
      {"a catalogue shipment", catalogue, "PR_PART_NO = \"C\"", "A.PR_PART_NO= \"C\""},
      {"offers computed", offers, "(ITEM_ID=ITEM_ID)",
       "A.ITEM_ID = A.ITEM_ID And ((A.HELD = \"0\") Or (A.HELD IS NULL))"},
      {"a category prize", prize,
       "(ITEM_ID=ITEM_ID) And ((HELD = \"0\") Or (HELD IS NULL)) And DS_ITEM_CATEGORY = \"CAT\"\"1'\"",
       "A.ITEM_ID = A.ITEM_ID And ((A.HELD = \"0\") Or (A.HELD IS NULL)) And DS_ITEM_CATEGORY = ##PRIZE_CATEGORY"},
      {"a choice gift", choice,
       "(ITEM_ID=ITEM_ID) And ((HELD = \"0\") Or (HELD IS NULL)) And ITEM_ID IN (\"G1\",\"G2\")",
       "A.ITEM_ID = A.ITEM_ID And ((A.HELD = \"0\") Or (A.HELD IS NULL)) And ITEM_ID IN (\"G1\",\"G2\")"},
  };
  for (const Case& c : cases) {
    // New for each case, or the parameter bound by the category prize would still be counted in
    // the choice gift case after it.
    O_Flds binds;
    EXPECT_EQ(Item_Valid_Filter(c.facts), c.valid) << c.name;
    EXPECT_EQ(Item_Search_Filter(c.facts, binds), c.search) << c.name;
    if (std::string(c.name) == "a category prize")
      EXPECT_EQ(binds.Name_AsText("PRIZE_CATEGORY"), "CAT\"1'") << "bound as it stands";
    else
      EXPECT_EQ(binds.count(), 0) << c.name;
  }
}

}  // namespace
}  // namespace vdo
