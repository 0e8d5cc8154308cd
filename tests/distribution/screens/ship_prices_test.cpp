// The shipping price screen on both engines, offscreen, over a company of
// the test's own: a base row stored with another counter renumbered
// "0000" when its company and place are entered and never shown in the
// grid; the weight ranges chained and refused when they do not rise; the
// rows saved with or without the sales location as DS_SHIP_PRICE_FOR_BRANCH
// says, read back with plain SQL and priced by the shipping price; the
// screen grabbed in English and Arabic.
#include "distribution/screens/shipments/ship_price_form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "distribution/shipments/ship_price.h"
#include "grids/grid/table_grid.h"
#include "ship_screens_fixture.h"

namespace vdo {
namespace {

// Types keys, weights and charges into the price screen and checks the result from two sides: the
// rows stored in the table and the price that Get_Shipping_Price works out from them. price_row
// plants rows without the screen, stored reads them back in a fixed text form, and type_upper and
// charges fill the grid. A test calls for_branch before open_prices, then enters company and
// place, and the sales location too when prices are kept per branch, because the record is found
// by these keys. The base row has counter 0000 and zero weights and lives in the header, while the
// weight ranges live in the grid.
class Ship_Prices_Test : public testing_ship_screens::Ship_Screens_Fixture {
 protected:
  // The company names contain a single and a double quote, so a lookup that pasted them into SQL
  // text would break. Code 01000000 is the first-level parent, and the codes ending in 1 and 2 are
  // the detailed ones that the tests enter.
  void SetUp() override {
    Ship_Screens_Fixture::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    // Second-level codes under their first-level parents.
    for (const auto& [code, lname, level, detailed] :
         {std::tuple{"01000000", "Companies", "1", "0"}, std::tuple{"01000001", "O'Neil Express", "2", "1"},
          std::tuple{"01000002", "a\"b", "2", "1"}})
      row("DS_SHIPMENT_COMP_TBL", {{"DS_SHIPMENT_COMP", code}, {"ANAME", Utf8_To_Cp1256("شركة")}, {"LNAME", lname},
                                   {"ID_LEVEL", level}, {"DETAILED", detailed}});
    // The places refer to state 00000001, which the base fixture has already stored.
    for (const auto& [code, lname, level, detailed] :
         {std::tuple{"01000000", "North coast", "1", "0"}, std::tuple{"01000001", "Alexandria", "2", "1"}})
      row("DS_SHIPMENT_PLACE_TBL", {{"DS_SHIPMENT_PLACE", code}, {"ANAME", Utf8_To_Cp1256("الإسكندرية")},
                                    {"LNAME", lname}, {"ID_LEVEL", level}, {"DETAILED", detailed},
                                    {"DS_STATE", "00000001"}});
    // Two locations are needed so that a price saved for L1 can be shown not to apply to L2.
    for (const char* loc : {"L1", "L2"})
      row("SA_SALES_LOCATIONS_TBL", {{"SL_LOC_ID", loc}, {"ANAME", Utf8_To_Cp1256("فرع")}, {"LNAME", loc}});
  }
  void for_branch(const char* value) {
    testing_distr::Set_Pay_Param("DS_SHIP_PRICE_FOR_BRANCH", value);
    // Clears any error number left by setting the parameter, so that it is not taken for an error
    // of the screen opened next.
    Set_Session_Error_No(id_, 0);
  }
  // A stored price row.
  void price_row(const char* comp, const char* counter, const char* from, const char* to, const char* fix,
                 const char* kg, const char* loc = nullptr) {
    testing_ship_screens::Binds values = {{"DS_SHIPMENT_COMP", comp}, {"DS_SHIPMENT_PLACE", "01000001"},
                                          {"COUNTER", counter},       {"FROM_WEIGHT", from},
                                          {"TO_WEIGHT", to},          {"MIN_CHARGE", fix},
                                          {"SHIPMENT_VALUE", kg}};
    // Without a location the column is left out of the insert and stays NULL, which stored shows
    // as <null>. That differs from a location holding an empty text.
    if (loc != nullptr) values.emplace_back("SL_LOC_ID", loc);
    row("DS_SHIPMENT_PRICES_TBL", values);
  }
  // The company's rows in counter order: location|counter|from|to|fixed|per kg,
  // numbers in their one text form.
  std::vector<std::string> stored(const char* comp) {
    std::vector<std::string> found;
    for (const std::string& line :
         rows("SELECT SL_LOC_ID, COUNTER, FROM_WEIGHT, TO_WEIGHT, MIN_CHARGE, SHIPMENT_VALUE FROM " +
                  table("DS_SHIPMENT_PRICES_TBL") + " WHERE DS_SHIPMENT_COMP = :C ORDER BY COUNTER",
              {{"C", comp}})) {
      const TStringList cells = Split_Delimited(line, '|');
      // Location and counter stay as text, because turning 0001 into a number would lose its
      // zeros.
      std::string text = cells[0] + "|" + cells[1];
      // The amounts go through a number and back, so 1.50 and 1.5 compare equal whichever form an
      // engine returns. NULL is passed on as it is, since it is not a number.
      for (std::size_t i = 2; i < cells.size(); ++i)
        text += "|" + (cells[i] == "<null>" ? cells[i] : Num2Text(Text2Num(cells[i])));
      found.push_back(text);
    }
    return found;
  }
  // The cell typed and checked; the grid given the row first.
  static T_Logic type_upper(O_Grid& grid, int row, const char* value) {
    while (grid.Row_Count() < row) grid.Add_Empty_Row();
    // Only the upper bound is typed. The lower one is found filled in afterwards: with 5 in row 1,
    // typing 10 in row 2 leaves 5 as that row's lower bound. Rows count from 1.
    grid.Set_astext("TO_WEIGHT_COL", row, value);
    return grid.Valid_Cell("TO_WEIGHT_COL", row);
  }
  // Sets the cells without running their validation, so the charges given must be ones that need
  // no check.
  static void charges(O_Grid& grid, int row, const char* fix, const char* kg) {
    grid.Set_astext("FIX_CHARGE_COL", row, fix);
    grid.Set_astext("KG_CHARGE_COL", row, kg);
  }
  TP_DS_SHIPMENT_PRICES& open_prices(T_Language language) {
    return open<TP_DS_SHIPMENT_PRICES>("TP_DS_SHIPMENT_PRICES", language);
  }
  // The weight is parsed into a Decimal and the price returned as text, so that results such as
  // 69.5 compare exactly. The place is fixed to the one price_row uses.
  std::string price(const char* loc, const char* comp, const char* weight, bool supplement = false) {
    Decimal value;
    EXPECT_EQ(Text2Dec(weight, value), 0);
    return Dec2Text(Get_Shipping_Price(id_, loc, "01000001", comp, value, supplement ? kLogicTrue : kLogicFalse));
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Ship_Prices_Test,
                         ::testing::Values(testing_session::Engine::sqlite, testing_session::Engine::mariadb),
                         test_engines::engine_name);

TEST_P(Ship_Prices_Test, TheBaseRowIsRenumberedShownInTheHeaderAndNeverInTheGrid) {
  for_branch("0");
  // The base row is planted with counter 0001 and is told apart by its weights, 0 to 0. The next
  // row is a true range and must keep its counter 0002.
  price_row("01000001", "0001", "0", "0", "50", "2");
  price_row("01000001", "0002", "10", "20", "0", "1.5");
  price_row("01000002", "0001", "0", "0", "7", "7");
  auto& form = open_prices(LATIN);
  ASSERT_EQ(enter(form, "DS_SHIPMENT_COMP", "01000001"), kLogicTrue) << last_box();
  EXPECT_EQ(control(form, "DS_SHIPMENT_COMP_NAME")->GetAsText(), "O'Neil Express");
  EXPECT_EQ(stored("01000001"), (std::vector<std::string>{"<null>|0001|0|0|50|2", "<null>|0002|10|20|0|1.5"}))
      << "nothing renumbered before the place is known";
  ASSERT_EQ(enter(form, "DS_SHIPMENT_PLACE", "01000001"), kLogicTrue) << last_box();
  EXPECT_EQ(stored("01000001"), (std::vector<std::string>{"<null>|0000|0|0|50|2", "<null>|0002|10|20|0|1.5"}));
  // The other company's base row at the same place still has counter 0001, so the renumbering is
  // bound to the company entered.
  EXPECT_EQ(stored("01000002"), std::vector<std::string>{"<null>|0001|0|0|7|7"}) << "another company's base row";
  EXPECT_EQ(form.RecExist(), kLogicTrue) << "the base row is the header's record";
  EXPECT_EQ(Num2Text(control(form, "FIX_CHARGE")->GetAsNum()), "50");
  EXPECT_EQ(Num2Text(control(form, "KG_CHARGE")->GetAsNum()), "2");
  O_Grid& grid = *form.Weight_Grid();
  // Row 1 of the grid holds the range of 10 to 20, which proves that the base row was skipped and
  // left no gap.
  ASSERT_EQ(grid.Empty_Cell("TO_WEIGHT_COL", 1), kLogicFalse);
  EXPECT_EQ(Num2Text(grid.Get_asnum("TO_WEIGHT_COL", 1)), "20") << "the range first, the base row left out";
  // Either there is no second row or it is an empty one. The row count is tested first, so a
  // missing row is not read.
  EXPECT_TRUE(grid.Row_Count() < 2 || grid.Empty_Cell("TO_WEIGHT_COL", 2) == kLogicTrue);

  // An unknown company is refused.
  auto& other = open_prices(LATIN);
  messages_.clear();
  // Any message will do here: the check is that the refusal is not silent, whatever its wording.
  EXPECT_EQ(enter(other, "DS_SHIPMENT_COMP", "09000001"), kLogicFalse);
  EXPECT_NE(last_box(), "<none>");
}

TEST_P(Ship_Prices_Test, RangesChainUpwardsAndARangeThatDoesNotRiseIsRefused) {
  for_branch("0");
  auto& form = open_prices(LATIN);
  O_Grid& grid = *form.Weight_Grid();
  // row, upper bound typed -> accepted, lower bound shown after
  const struct {
    int row;
    const char* upper;
    T_Logic accepted;
    const char* lower;
  } cases[] = {
      {1, "5", kLogicTrue, "0"},    // the first row's lower bound is the user's
      {2, "10", kLogicTrue, "5"},   //
      {3, "20", kLogicTrue, "10"},  //
      {4, "20", kLogicFalse, ""},   // equal to the row above
      {4, "8", kLogicFalse, ""},    // below the row above
  };
  // The cases share one grid and build on each other, so their order matters. Rows 1 to 3 end at
  // 5, 10 and 20, and row 4 is then tried with 20 and with 8, neither of which is above 20. For
  // refused cases the lower bound is not looked at.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + " " + c.upper);
    messages_.clear();
    EXPECT_EQ(type_upper(grid, c.row, c.upper), c.accepted);
    if (c.accepted == kLogicTrue) {
      EXPECT_EQ(Num2Text(grid.Get_asnum("FROM_WEIGHT_COL", c.row)), c.lower);
    } else {
      // The refusal is recognised by its number in the box text, not by its wording.
      EXPECT_NE(last_box().find("1108"), std::string::npos) << last_box();
    }
  }
}

// DS_SHIP_PRICE_FOR_BRANCH "0": no location on the screen, rows without
// one; "1": the location is part of every row's key and of the price.
TEST_P(Ship_Prices_Test, RowsAreSavedPerLocationOnlyWhenPricesAreKeptPerBranch) {
  const struct {
    const char* branch;
    const char* comp;
    const char* stored_loc;
  } cases[] = {{"0", "01000001", "<null>"}, {"1", "01000002", "L1"}};
  // Each pass uses its own company, so the rows saved by the first do not turn up in the second's
  // list although both are in the same table.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.branch);
    for_branch(c.branch);
    auto& form = open_prices(LATIN);
    const bool branch = std::string(c.branch) == "1";
    // Comparing with !branch checks both directions: hidden when prices are common, and not hidden
    // when they are per branch.
    EXPECT_EQ(control(form, "SL_LOC_ID")->GetCtrl_Mode() == CONTROL_IS_HIDDEN, !branch);
    EXPECT_EQ(control(form, "SL_LOC_NAME")->GetCtrl_Mode() == CONTROL_IS_HIDDEN, !branch);
    ASSERT_EQ(enter(form, "DS_SHIPMENT_COMP", c.comp), kLogicTrue) << last_box();
    ASSERT_EQ(enter(form, "DS_SHIPMENT_PLACE", "01000001"), kLogicTrue) << last_box();
    if (branch) ASSERT_EQ(enter(form, "SL_LOC_ID", "L1"), kLogicTrue) << last_box();
    // The header's charges become the base row, saved as 0000 with zero weights. The grid's rows
    // follow as 0001 and 0002.
    control(form, "FIX_CHARGE")->SetAsNum(50);
    control(form, "KG_CHARGE")->SetAsNum(2);
    O_Grid& grid = *form.Weight_Grid();
    ASSERT_EQ(type_upper(grid, 1, "10"), kLogicTrue) << last_box();
    charges(grid, 1, "0", "2");
    ASSERT_EQ(type_upper(grid, 2, "20"), kLogicTrue) << last_box();
    charges(grid, 2, "0", "1.5");
    messages_.clear();
    ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
    const std::string loc = c.stored_loc;
    EXPECT_EQ(stored(c.comp), (std::vector<std::string>{loc + "|0000|0|0|50|2", loc + "|0001|0|10|0|2",
                                                        loc + "|0002|10|20|0|1.5"}));
    // The rows as the shipping price reads them.
    EXPECT_EQ(price("L1", c.comp, "12.3"), "69.5");
    // A weight of 12.3 counts as 13 and falls in the range of 10 to 20, so 13 x 1.5 = 19.5. The
    // normal price adds the base row's fixed 50 and gives 69.5, while the supplement stays at
    // 19.5.
    EXPECT_EQ(price("L1", c.comp, "12.3", true), "19.5") << "a supplement pays no fixed charge";
    // A weight above the last range is charged by the base row: 20.5 counts as 21, and 21 x 2 + 50
    // = 92.
    EXPECT_EQ(price("L1", c.comp, "20.5"), "92");
    if (branch) EXPECT_EQ(price("L2", c.comp, "12.3"), "0") << "another location has no rows";

    // Opened again: the header and the two ranges, the base row hidden.
    auto& again = open_prices(LATIN);
    ASSERT_EQ(enter(again, "DS_SHIPMENT_COMP", c.comp), kLogicTrue) << last_box();
    ASSERT_EQ(enter(again, "DS_SHIPMENT_PLACE", "01000001"), kLogicTrue) << last_box();
    // The location is part of the key here, so the record is complete only after it has been
    // entered.
    if (branch) ASSERT_EQ(enter(again, "SL_LOC_ID", "L1"), kLogicTrue) << last_box();
    EXPECT_EQ(again.RecExist(), kLogicTrue);
    EXPECT_EQ(Num2Text(again.Weight_Grid()->Get_asnum("TO_WEIGHT_COL", 1)), "10");
    EXPECT_EQ(Num2Text(again.Weight_Grid()->Get_asnum("TO_WEIGHT_COL", 2)), "20");
  }
}

TEST_P(Ship_Prices_Test, TheScreenInBothLanguages) {
  for_branch("1");
  // The row is planted already numbered 0000 and with location L1. The test saves nothing, so both
  // languages start from the same stored row.
  price_row("01000001", "0000", "0", "0", "50", "2", "L1");
  for (T_Language language : {LATIN, ARABIC}) {
    auto& form = open_prices(language);
    ASSERT_EQ(enter(form, "DS_SHIPMENT_COMP", "01000001"), kLogicTrue) << last_box();
    ASSERT_EQ(enter(form, "DS_SHIPMENT_PLACE", "01000001"), kLogicTrue) << last_box();
    ASSERT_EQ(enter(form, "SL_LOC_ID", "L1"), kLogicTrue) << last_box();
    EXPECT_EQ(form.RecExist(), kLogicTrue) << "the location's base row";
    EXPECT_EQ(Num2Text(control(form, "FIX_CHARGE")->GetAsNum()), "50");
    O_Grid& grid = *form.Weight_Grid();
    ASSERT_EQ(type_upper(grid, 1, "10"), kLogicTrue);
    charges(grid, 1, "0", "2");
    ASSERT_EQ(type_upper(grid, 2, "20"), kLogicTrue);
    charges(grid, 2, "5", "1.5");
    // The fixed width of 620 puts the middle at 310, the value the position checks below rely on.
    form.resize(620, 520);
    form.show();
    // Waits until the window is really on display, so the grab and the geometry are taken after
    // layout.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    grab(form, language == LATIN ? "shipment_prices_en" : "shipment_prices_ar");
    // The key field must be in the left half in English and in the right half in Arabic, which
    // shows that the layout is mirrored and not just the texts translated.
    const int key_x = form.Get_Control("DS_SHIPMENT_COMP")->geometry().center().x();
    if (language == LATIN) EXPECT_LT(key_x, 310);
    else EXPECT_GT(key_x, 310);
  }
}

}  // namespace
}  // namespace vdo
