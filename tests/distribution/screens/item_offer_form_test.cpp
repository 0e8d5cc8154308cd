// The change of items' offers on both engines, offscreen: an entered item
// brings its current offer, the cells open by the prize kinds, the process
// archives the replaced offer and writes the new one and the screen clears,
// and grabs in both languages.
#include "distribution/screens/documents/item_offer_form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/codec.h"
#include "core/number.h"
#include "core/text.h"
#include "forms/toolbars/tool_bars.h"
#include "grids/grid/table_grid.h"
#include "ship_screens_fixture.h"

namespace vdo {
namespace {

using testing_ship_screens::Ship_Screens_Fixture;

// The tests seed one item with a running offer, type into the screen's grid as a user would, and
// check the result in the cells or by reading the tables back. Entering the item has to come
// first, as that brings the stored offer into the row which the later steps check, change or
// process. The expected values repeat the seeded ones, so the two must change together.
class Item_Offer_Form_Test : public Ship_Screens_Fixture {
 protected:
  void SetUp() override {
    Ship_Screens_Fixture::SetUp();
    // A fatal failure or a skip in the base set-up leaves only that function, so it has to be
    // checked here before the tables are touched.
    if (HasFatalFailure() || IsSkipped()) return;
    for (const char* name : {"DS_ITEM_OFFER_TBL", "DS_ITEM_CATEGORY_TBL"}) make_table(name);
    if (HasFatalFailure()) return;
    // X starts with a first offer of kind 1 and prize G, while kind 0 leaves its second offer off.
    // Its prize and start date are what the history row must show later.
    row("ST_ITEM_TBL", {{"ITEM_ID", "X"}, {"ASHORT", Utf8_To_Cp1256("صابون")}, {"LSHORT", "Soap"},
                        {"PRIZE_TYPE", "1"}, {"PRIZE_ITEM_ID", "G"}, {"OFFER_ITEM_QTY", "3"}, {"PRIZE_ITEM_QTY", "1"},
                        {"PRIZE2_TYPE", "0"}, {"OFFER_INV_BP", "5"}, {"OFFER_FROM_DATE", "2024-03-01"},
                        {"OFFER_TO_DATE", "2024-03-31"}});
    row("ST_ITEM_TBL", {{"ITEM_ID", "G"}, {"ASHORT", Utf8_To_Cp1256("هدية")}, {"LSHORT", "Gift"}});
    // H exists so that the prize can be changed to another valid item; a code with no row, such as
    // NOPE, is refused.
    row("ST_ITEM_TBL", {{"ITEM_ID", "H"}, {"ASHORT", Utf8_To_Cp1256("هدية أخرى")}, {"LSHORT", "Other gift"}});
  }
  TP_DS_CHANGE_ITEM_OFFER& open_screen(T_Language language = LATIN) {
    auto& form = open<TP_DS_CHANGE_ITEM_OFFER>("TP_DS_CHANGE_ITEM_OFFER", language);
    form.Perm().Set_Full_Permission();
    return form;
  }
  // Returns the validation's answer, so a test can expect a refusal as well as an acceptance. The
  // text goes in first because the validation is given only the column and row.
  static T_Logic cell(O_Grid& grid, const char* column, int row, const std::string& value) {
    grid.Set_astext(column, row, value);
    return grid.Valid_Cell(column, row);
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Item_Offer_Form_Test,
                         testing::Values(testing_session::Engine::sqlite, testing_session::Engine::mariadb),
                         test_engines::engine_name);

TEST_P(Item_Offer_Form_Test, AnItemBringsItsOfferAndTheCellsOpenByKind) {
  auto& form = open_screen();
  O_Grid& grid = *form.Items_Grid();
  if (grid.Row_Count() < 1) grid.Add_Empty_Row();
  ASSERT_EQ(cell(grid, "ITEM_ID", 1, "X"), kLogicTrue) << last_box();
  EXPECT_EQ(grid.Get_astext("PRIZE_ITEM_ID", 1), "G");
  // Compared as a number, so the way an engine writes the decimals does not matter.
  EXPECT_EQ(Text2Num(grid.Get_astext("OFFER_ITEM_QTY", 1)), 3);
  EXPECT_EQ(grid.Get_astext("OFFER_FROM_DATE", 1).substr(0, 10), "2024-03-01");
  // kind 1 (item): the item cell and quantities open, not the category;
  // the second offer's cells stay shut while its kind is 0.
  struct Case {
    const char* kind1;
    const char* kind2;
    const char* column;
    T_Logic open;
  };
  // OFFER_INV_BP is shut for kinds 0 and 0 but open for 0 and 1, so the second offer alone is
  // enough to open it.
  const Case cases[] = {
      {"1", "0", "PRIZE_ITEM_ID", kLogicTrue},        {"1", "0", "PRIZE_DS_ITEM_CATEGORY", kLogicFalse},
      {"2", "0", "PRIZE_DS_ITEM_CATEGORY", kLogicTrue}, {"2", "0", "PRIZE_ITEM_ID", kLogicFalse},
      {"0", "0", "OFFER_ITEM_QTY", kLogicFalse},      {"0", "0", "PRIZE_ITEM_QTY", kLogicFalse},
      {"0", "0", "OFFER_INV_BP", kLogicFalse},        {"0", "0", "OFFER_FROM_DATE", kLogicFalse},
      {"0", "0", "OFFER_TO_DATE", kLogicFalse},       {"0", "1", "OFFER_INV_BP", kLogicTrue},
      {"0", "1", "PRIZE2_ITEM_ID", kLogicTrue},       {"0", "2", "PRIZE2_DS_ITEM_CATEGORY", kLogicTrue},
      {"1", "0", "OFFER2_ITEM_QTY", kLogicFalse},     {"1", "0", "PRIZE2_ITEM_QTY", kLogicFalse},
  };
  // Both kinds are set again for each case, so no case depends on the one before.
  for (const Case& c : cases) {
    grid.Set_astext("PRIZE_TYPE", 1, c.kind1);
    grid.Set_astext("PRIZE2_TYPE", 1, c.kind2);
    EXPECT_EQ(grid.PreValid_Cell(c.column, 1), c.open) << c.kind1 << c.kind2 << " " << c.column;
  }
}

TEST_P(Item_Offer_Form_Test, TheProcessArchivesTheOldOfferAndClears) {
  auto& form = open_screen();
  O_Grid& grid = *form.Items_Grid();
  if (grid.Row_Count() < 1) grid.Add_Empty_Row();
  ASSERT_EQ(cell(grid, "ITEM_ID", 1, "X"), kLogicTrue) << last_box();
  ASSERT_EQ(cell(grid, "PRIZE_ITEM_ID", 1, "H"), kLogicTrue) << last_box();
  EXPECT_EQ(cell(grid, "PRIZE_ITEM_ID", 1, "NOPE"), kLogicFalse);
  // Puts H back after the refused NOPE, so the process runs on a valid prize.
  grid.Set_astext("PRIZE_ITEM_ID", 1, "H");
  grid.Set_astext("OFFER_ITEM_QTY", 1, "6");
  grid.Set_astext("OFFER_FROM_DATE", 1, "2024-04-01");
  messages_.clear();
  form.Panel()->click_btn("SYS_BTN_PROCESS");
  // Twelve characters hold "H|" and the ten of the date, which drops any time part.
  EXPECT_EQ(rows("SELECT PRIZE_ITEM_ID, OFFER_FROM_DATE FROM " + table("ST_ITEM_TBL") + " WHERE ITEM_ID = 'X'")[0].substr(0, 12),
            "H|2024-04-01")
      << last_box();
  const std::vector<std::string> history =
      rows("SELECT ITEM_ID, PRIZE_ITEM_ID, FROM_DATE FROM " + table("DS_ITEM_OFFER_TBL"));
  // Stops here unless there is exactly one archived row, since the next line reads the first.
  ASSERT_EQ(history.size(), 1u);
  EXPECT_EQ(history[0].substr(0, 14), "X|G|2024-03-01");
  EXPECT_TRUE(Trim_Text(grid.Get_astext("ITEM_ID", 1)).empty());
}

TEST_P(Item_Offer_Form_Test, GrabsInBothLanguages) {
  for (const T_Language language : {LATIN, ARABIC}) {
    auto& form = open_screen(language);
    O_Grid& grid = *form.Items_Grid();
    if (grid.Row_Count() < 1) grid.Add_Empty_Row();
    ASSERT_EQ(cell(grid, "ITEM_ID", 1, "X"), kLogicTrue) << last_box();
    grab(form, language == LATIN ? "item_offer_en" : "item_offer_ar");
  }
}

}  // namespace
}  // namespace vdo
