// The offer definition screens on both engines, offscreen: keys typed into
// the controls and grid cells, the screen saved, the rows read back with
// plain SQL and through the engines' loaders. BP offers: the kind's entry
// rules, the previous month's offer, categories or items kept by the save,
// classification rows kept, dropped or not saved at all. Item offers: both
// grids on one detail table, the delete button of an offer with items, the
// engine's list. Slice offers: the ladder the engine walks. Each screen
// grabbed in English and Arabic.
#include "distribution/screens/invoices/offer_def_forms.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/panels/page_control.h"
#include "core/decimal.h"
#include "distribution/invoices/offer_bp.h"
#include "distribution/invoices/offer_item.h"
#include "distribution/invoices/offer_slice.h"
#include "modules/detail_class.h"
#include "offer_def_fixture.h"

namespace vdo {
namespace {

// Runs the three offer definition screens against SQLite and MariaDB. A test opens a form, fills
// it through the typing helpers of the base fixture and saves it, then compares what the tables
// hold with what the engine's loaders build from them. Parameters must be set before a form is
// opened. messages_ is cleared before a step whose message box matters, so that last_box() cannot
// report an older one.
class Offer_Def_Test : public testing_offer_defs::Offer_Def_Fixture {
 protected:
  // Loads a stored offer the way the engine does: create the record, set its key, read it by key.
  // It returns null only when creation fails. A failed read is recorded as a test failure but the
  // record is still returned, so a caller's null check does not prove that the row was found.
  std::unique_ptr<TC_DS_OFFER_BP> load_bp(const std::string& code) {
    std::string error;
    std::unique_ptr<TC_DS_OFFER_BP> made = Create_DS_OFFER_BP(id_, nullptr, error);
    EXPECT_NE(made, nullptr) << error;
    if (!made) return nullptr;
    // The key has to be in place before Disk2Class_By_Key reads by it. It is given in its stored
    // eight-digit form, such as 00000002, because nothing here passes through the screen's edit.
    made->set_prop_astext("DS_OFFER_BP", code);
    EXPECT_EQ(made->Disk2Class_By_Key(), kLogicTrue) << code;
    return made;
  }
  // A new BP offer: code, names, period and BP typed.
  TB_DS_OFFER_BP& new_bp_offer(const char* code, T_Language language = LATIN) {
    // The checks below are EXPECT and not ASSERT because the method returns a reference, and a
    // fatal assertion can only be used where the function returns void. A failed entry is
    // therefore reported and the test goes on with the same form.
    auto& form = open<TB_DS_OFFER_BP>("TB_DS_OFFER_BP", language);
    // Tests type the short code and look for the padded one later: "2" typed here is stored as
    // 00000002.
    EXPECT_EQ(type(form, "DS_OFFER_BP", code), kLogicTrue) << last_box();
    name(form, Utf8_To_Cp1256("عرض الربيع"), "O'Neil 50%_off");
    EXPECT_EQ(type(form, "OFFER_BP", "100"), kLogicTrue);
    // Dates are typed day first. The period is the whole of March 2027, which is why the list of
    // offers is later loaded for a day in that month.
    EXPECT_EQ(type(form, "FROM_DATE", "01-03-2027"), kLogicTrue) << last_box();
    EXPECT_EQ(type(form, "TO_DATE", "31-03-2027"), kLogicTrue) << last_box();
    return form;
  }
};

// Each TEST_P below runs once per engine. SetUp makes the offer tables afresh for each run, so
// codes can be reused between tests and between engines.
INSTANTIATE_TEST_SUITE_P(Engines, Offer_Def_Test,
                         ::testing::Values(testing_session::Engine::sqlite, testing_session::Engine::mariadb),
                         test_engines::engine_name);

// kind -> MAX_BP, SELECTED_ITEMS_MARK, IS_CATEGORY, PREV_MONTH_DS_OFFER_BP,
// FOR_ALL_INV enterable.
TEST_P(Offer_Def_Test, EachKindOpensItsOwnFields) {
  use_classify("0");
  auto& form = new_bp_offer("1");
  // Nobody typed these two; the screen itself gives a new offer level 1 and marks it detailed.
  EXPECT_EQ(control(form, "ID_LEVEL")->GetAsText(), "1");
  EXPECT_EQ(control(form, "DETAILED")->GetAsText(), "1");
  // Without classifications: six kinds, no classification page.
  EXPECT_EQ(dynamic_cast<O_PreComboBox*>(control(form, "FOR_PROGRAMS"))->Items_Count(), 6);
  EXPECT_FALSE(form.Classify_Page_Shown());
  // Kind 1 is the only one that opens the category box and the previous month's offer, kind 2 the
  // only one with MAX_BP, and kind 3 the only one with the items mark. Kinds 4 and 5 open none of
  // the five fields.
  const struct {
    int kind;
    T_Logic max_bp, mark, category, prev, all_inv;
  } cases[] = {
      {0, kLogicFalse, kLogicFalse, kLogicFalse, kLogicFalse, kLogicTrue},
      {1, kLogicFalse, kLogicFalse, kLogicTrue, kLogicTrue, kLogicFalse},
      {2, kLogicTrue, kLogicFalse, kLogicFalse, kLogicFalse, kLogicTrue},
      {3, kLogicFalse, kLogicTrue, kLogicFalse, kLogicFalse, kLogicFalse},
      {4, kLogicFalse, kLogicFalse, kLogicFalse, kLogicFalse, kLogicFalse},
      {5, kLogicFalse, kLogicFalse, kLogicFalse, kLogicFalse, kLogicFalse},
  };
  // All kinds are chosen in turn on one form, so a row also proves that the fields of the kind
  // before it are closed again. Going from 1 to 2, for example, must turn IS_CATEGORY from edited
  // back to displayed.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    choose(form, "FOR_PROGRAMS", c.kind);
    // The list index and the stored kind are the same number, which lets the tests pass a kind
    // straight to choose().
    EXPECT_EQ(control(form, "FOR_PROGRAMS")->GetAsText(), std::to_string(c.kind));
    // Entry is refused in two ways. MAX_BP and the mark are checked through their pre-validation,
    // the previous month's offer and FOR_ALL_INV through the control's mode, and IS_CATEGORY
    // through both.
    EXPECT_EQ(pre_validate(form, "MAX_BP"), c.max_bp);
    EXPECT_EQ(pre_validate(form, "SELECTED_ITEMS_MARK"), c.mark);
    EXPECT_EQ(pre_validate(form, "IS_CATEGORY"), c.category);
    EXPECT_EQ(control(form, "IS_CATEGORY")->GetCtrl_Mode(), c.category == kLogicTrue ? CONTROL_IS_EDITED
                                                                                      : CONTROL_IS_DISPLAYED);
    EXPECT_EQ(control(form, "PREV_MONTH_DS_OFFER_BP")->GetCtrl_Mode(),
              c.prev == kLogicTrue ? CONTROL_IS_EDITED : CONTROL_IS_DISPLAYED);
    EXPECT_EQ(control(form, "FOR_ALL_INV")->GetCtrl_Mode(),
              c.all_inv == kLogicTrue ? CONTROL_IS_EDITED : CONTROL_IS_DISPLAYED);
  }
}

// Kind 1 with a previous month's offer and categories; back to kind 0 the
// offer and the categories go, and the save keeps items only.
TEST_P(Offer_Def_Test, AProgramOfferTurnedPlainLosesItsPreviousMonthAndCategories) {
  use_classify("0");
  // A stored offer of kind 1 to refer to. It goes in by SQL, so only the offer under test passes
  // through the screen.
  row("DS_OFFER_BP_TBL", {{"DS_OFFER_BP", "00000009"}, {"ANAME", Utf8_To_Cp1256("عرض فبراير")},
                          {"LNAME", "February"}, {"FOR_PROGRAMS", "1"}, {"ID_LEVEL", "1"}, {"DETAILED", "1"}});
  auto& form = new_bp_offer("2");
  choose(form, "FOR_PROGRAMS", 1);
  messages_.clear();
  EXPECT_EQ(type(form, "PREV_MONTH_DS_OFFER_BP", "8"), kLogicFalse) << "no such offer";
  EXPECT_NE(last_box(), "<none>");
  // type() selects and deletes the old text first, so this replaces the refused 8 and does not
  // make 89.
  ASSERT_EQ(type(form, "PREV_MONTH_DS_OFFER_BP", "9"), kLogicTrue) << last_box();
  EXPECT_EQ(control(form, "PREV_MONTH_NAME")->GetAsText(), "February");
  // A category offer: categories in the grid, items hidden.
  click(form, "IS_CATEGORY");
  ASSERT_EQ(control(form, "IS_CATEGORY")->GetAsText(), "1");
  O_Grid& grid = *form.Data_Grid();
  EXPECT_EQ(grid.get_column_by_id("ITEM_ID")->GetCtrl_Mode(), CONTROL_IS_HIDDEN);
  EXPECT_EQ(grid.get_column_by_id("DS_ITEM_CATEGORY")->GetCtrl_Mode(), CONTROL_IS_EDITED);
  ASSERT_EQ(type_cell(grid, "DS_ITEM_CATEGORY", 1, "1"), kLogicTrue) << last_box();
  EXPECT_EQ(grid.Get_astext("DS_ITEM_CATEGORY_NAME", 1), "Category 00000001");
  messages_.clear();
  // This row is written directly into the cell and checked by hand, without going through the edit
  // control as type_cell does.
  grid.Add_Empty_Row();
  grid.Set_astext("DS_ITEM_CATEGORY", 2, "00000007");
  EXPECT_EQ(grid.Valid_Cell("DS_ITEM_CATEGORY", 2), kLogicFalse) << "no such category";
  EXPECT_NE(last_box(), "<none>");
  // The refused code is emptied again so that it cannot disturb the save. The row itself stays in
  // the grid, and the single prize row expected below shows that an empty row is not stored.
  grid.Set_astext("DS_ITEM_CATEGORY", 2, "");
  // Back to a plain offer: the previous month's offer cleared, no
  // categories, items again.
  choose(form, "FOR_PROGRAMS", 0);
  EXPECT_EQ(control(form, "FOR_PROGRAMS")->DoValidate(), kLogicTrue);
  // Both values were accepted while the offer was of kind 1, so their absence here comes from the
  // change of kind and not from a failed entry.
  EXPECT_EQ(control(form, "PREV_MONTH_DS_OFFER_BP")->Empty_Data(), kLogicTrue);
  EXPECT_EQ(control(form, "IS_CATEGORY")->GetAsText(), "0");
  EXPECT_EQ(grid.get_column_by_id("ITEM_ID")->GetCtrl_Mode(), CONTROL_IS_EDITED);
  // The item goes into row 1, the same row that held category 00000001. The saved row must then
  // carry the item without that category.
  ASSERT_EQ(type_cell(grid, "ITEM_ID", 1, testing_offer_defs::kOdd_Item), kLogicTrue) << last_box();
  EXPECT_EQ(grid.Get_astext("ITEM_NAME", 1), "O'Neil 50%_off");
  ASSERT_EQ(type_cell(grid, "QTY", 1, "2"), kLogicTrue);
  messages_.clear();
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  // COALESCE makes a null and an empty previous offer read alike, so the expected text begins with
  // 0, an empty field and 0, written "0||0|", followed by the two names.
  EXPECT_EQ(rows("SELECT FOR_PROGRAMS, COALESCE(PREV_MONTH_DS_OFFER_BP, ''), IS_CATEGORY, ANAME, LNAME FROM " +
                 table("DS_OFFER_BP_TBL") + " WHERE DS_OFFER_BP = '00000002'"),
            (std::vector<std::string>{"0||0|" + Utf8_To_Cp1256("عرض الربيع") + "|O'Neil 50%_off"}));
  const std::vector<std::string> prizes = rows("SELECT ITEM_ID, DS_ITEM_CATEGORY, QTY FROM " +
                                               table("DS_OFFER_BP_PRIZE_TBL") + " WHERE DS_OFFER_BP = '00000002'");
  ASSERT_EQ(prizes.size(), 1u);
  const TStringList cells = Split_Delimited(prizes[0], '|');
  EXPECT_EQ(cells[0], testing_offer_defs::kOdd_Item);
  // The category is selected without COALESCE, so either form of "no value" is accepted.
  EXPECT_TRUE(cells[1] == "<null>" || cells[1].empty()) << cells[1];
  EXPECT_EQ(num(cells[2]), "2");
  // The engine reads what the screen saved.
  auto offer = load_bp("00000002");
  // load_bp can return null, so the test stops here before the pointer is used.
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(offer->Kind(), 0);
  EXPECT_FALSE(offer->Is_Category());
  EXPECT_EQ(offer->items_Detailed().Rows_Count(), 1);
  // Rows of the engine's detail class count from 0, while grid rows count from 1.
  EXPECT_EQ(offer->items_Detailed().Get_Col("ITEM_ID")->Get_AsText(0), testing_offer_defs::kOdd_Item);
}

// A category offer's rows that also name items keep only their categories.
TEST_P(Offer_Def_Test, ACategoryOfferSavesItsCategoriesOnly) {
  use_classify("0");
  auto& form = new_bp_offer("3");
  choose(form, "FOR_PROGRAMS", 1);
  O_Grid& grid = *form.Data_Grid();
  // Items typed first, then the offer becomes a category offer.
  ASSERT_EQ(type_cell(grid, "ITEM_ID", 1, "I1"), kLogicTrue) << last_box();
  ASSERT_EQ(type_cell(grid, "QTY", 1, "1"), kLogicTrue);
  click(form, "IS_CATEGORY");
  // Typed into row 1 again, the row that was given item I1, so the save has to choose between the
  // two.
  ASSERT_EQ(type_cell(grid, "DS_ITEM_CATEGORY", 1, "2"), kLogicTrue) << last_box();
  messages_.clear();
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  // The empty text before the bar is the item, the part after it the category.
  EXPECT_EQ(rows("SELECT COALESCE(ITEM_ID, ''), DS_ITEM_CATEGORY FROM " + table("DS_OFFER_BP_PRIZE_TBL") +
                 " WHERE DS_OFFER_BP = '00000003'"),
            (std::vector<std::string>{"|00000002"}));
  EXPECT_EQ(rows("SELECT IS_CATEGORY FROM " + table("DS_OFFER_BP_TBL") + " WHERE DS_OFFER_BP = '00000003'"),
            (std::vector<std::string>{"1"}));
  // Reopened: laid out as a program offer of categories; cleared for a new
  // offer: a plain offer of items again.
  auto& again = open<TB_DS_OFFER_BP>("TB_DS_OFFER_BP", LATIN);
  // Checking the typed key also loads the stored offer, so the grid and the field modes below are
  // those of the record and not of a new form.
  ASSERT_EQ(type(again, "DS_OFFER_BP", "3"), kLogicTrue) << last_box();
  EXPECT_EQ(again.GetRecExist(), kLogicTrue);
  O_Grid& loaded = *again.Data_Grid();
  EXPECT_EQ(column_rows(loaded, "DS_ITEM_CATEGORY"), "00000002");
  EXPECT_EQ(loaded.get_column_by_id("DS_ITEM_CATEGORY")->GetCtrl_Mode(), CONTROL_IS_EDITED);
  EXPECT_EQ(loaded.get_column_by_id("ITEM_ID")->GetCtrl_Mode(), CONTROL_IS_HIDDEN);
  EXPECT_EQ(control(again, "PREV_MONTH_DS_OFFER_BP")->GetCtrl_Mode(), CONTROL_IS_EDITED);
  // Clearing must reset the layout as well as the values; otherwise a new plain offer would open
  // with its item column still hidden.
  again.Clear_Form();
  EXPECT_EQ(control(again, "FOR_PROGRAMS")->GetAsText(), "0");
  EXPECT_EQ(loaded.get_column_by_id("ITEM_ID")->GetCtrl_Mode(), CONTROL_IS_EDITED);
  EXPECT_EQ(control(again, "PREV_MONTH_DS_OFFER_BP")->GetCtrl_Mode(), CONTROL_IS_DISPLAYED);
}

// With classifications: kind 6 and its page; an empty row dropped, a row
// with only its third classification kept. Without: no kind 6, nothing
// saved from the grid.
TEST_P(Offer_Def_Test, ClassificationRowsFollowTheParameter) {
  use_classify("1");
  auto& form = new_bp_offer("4");
  auto* kinds = dynamic_cast<O_PreComboBox*>(control(form, "FOR_PROGRAMS"));
  // Index 6 is the seventh entry, present only while the classification parameter is on.
  ASSERT_EQ(kinds->Items_Count(), 7);
  EXPECT_EQ(kinds->items_ltext(6), "Items Classify Offer");
  choose(form, "FOR_PROGRAMS", 6);
  EXPECT_EQ(control(form, "FOR_PROGRAMS")->GetAsText(), "6");
  EXPECT_TRUE(form.Classify_Page_Shown());
  EXPECT_EQ(control(form, "SELECTED_ITEMS_MARK")->GetCtrl_Mode(), CONTROL_IS_DISPLAYED);
  O_Grid& classify = *form.Item_Classify_Grid();
  ASSERT_EQ(type_cell(classify, "DS_ITEM_CLASSIFY1", 1, "1"), kLogicTrue) << last_box();
  // Typing into row 3 makes type_cell add rows until three exist. Row 2 is left empty on purpose:
  // it is the one the save has to drop, leaving two of the three.
  ASSERT_EQ(type_cell(classify, "DS_ITEM_CLASSIFY3", 3, "1"), kLogicTrue) << last_box();
  ASSERT_EQ(classify.Row_Count(), 3);
  O_Grid& prizes = *form.Data_Grid();
  ASSERT_EQ(type_cell(prizes, "ITEM_ID", 1, "I2"), kLogicTrue) << last_box();
  ASSERT_EQ(type_cell(prizes, "QTY", 1, "1"), kLogicTrue);
  messages_.clear();
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  // An empty first classification sorts before 001, so the row that came from grid row 3 is listed
  // first.
  EXPECT_EQ(rows("SELECT COALESCE(DS_ITEM_CLASSIFY1, ''), COALESCE(DS_ITEM_CLASSIFY3, '') FROM " +
                 table("DS_OFFER_BP_ITEM_CLASSIFY_TBL") + " WHERE DS_OFFER_BP = '00000004' ORDER BY DS_ITEM_CLASSIFY1"),
            (std::vector<std::string>{"|001", "001|"}));
  // The engine lists the kind-6 offer with its classification rows.
  C_DS_Offer_BP_List list;
  ASSERT_EQ(Load_Offer_BP_List(id_, "2027-03-15", list), 0);
  TC_DS_OFFER_BP* listed = list.Get_Offer_Bp_id("00000004");
  ASSERT_NE(listed, nullptr);
  EXPECT_EQ(listed->item_classify_details().Rows_Count(), 2);

  // The parameter changes from 1 to 0 within one test, so the parameters are freed before the new
  // value is set, and both steps come before the second form is opened.
  testing_distr::Free_Pay_Params();
  use_classify("0");
  auto& plain = new_bp_offer("5");
  EXPECT_EQ(dynamic_cast<O_PreComboBox*>(control(plain, "FOR_PROGRAMS"))->Items_Count(), 6);
  EXPECT_FALSE(plain.Classify_Page_Shown());
  // The grid can be reached even though its page is not shown. A row is put into it directly to
  // give the save something to leave out.
  O_Grid& unsaved = *plain.Item_Classify_Grid();
  unsaved.Add_Empty_Row();
  // 001 is a classification that SetUp stored, so the missing row cannot be put down to an unknown
  // code.
  unsaved.Set_astext("DS_ITEM_CLASSIFY1", 1, "001");
  messages_.clear();
  ASSERT_EQ(plain.do_Save_Form_Data(), 0) << last_box();
  EXPECT_EQ(rows("SELECT COUNT(*) FROM " + table("DS_OFFER_BP_ITEM_CLASSIFY_TBL") + " WHERE DS_OFFER_BP = '00000005'"),
            (std::vector<std::string>{"0"}));
}

// Item offers: counted items and bonus items in one table; the engine's
// list; a stored offer with items cannot be deleted.
TEST_P(Offer_Def_Test, AnItemOfferKeepsItsItemsAndBonusRowsApart) {
  auto& form = open<TB_DS_OFFER_FOR_ITEM>("TB_DS_OFFER_FOR_ITEM", LATIN);
  ASSERT_EQ(type(form, "DS_OFFER_FOR_ITEM", "1"), kLogicTrue) << last_box();
  name(form, Utf8_To_Cp1256("اشتر واحصل"), "Buy 'n get");
  ASSERT_EQ(type(form, "FROM_DATE", "01-03-2027"), kLogicTrue) << last_box();
  ASSERT_EQ(type(form, "TO_DATE", "31-03-2027"), kLogicTrue) << last_box();
  // The total quantity is entered; the per-item quantity is not.
  EXPECT_EQ(pre_validate(form, "QTY_FOR_OFFER"), kLogicTrue);
  // Starts as true, so only the handler can make the check below pass.
  T_Logic per_item = kLogicTrue;
  form.QTY_PreValid(form.Items_Grid()->get_column_by_id("QTY"), 1, per_item);
  EXPECT_EQ(per_item, kLogicFalse);
  ASSERT_EQ(type(form, "QTY_FOR_OFFER", "3"), kLogicTrue);
  O_Grid& items = *form.Items_Grid();
  ASSERT_EQ(type_cell(items, "ITEM_ID", 1, "I1"), kLogicTrue) << last_box();
  ASSERT_EQ(type_cell(items, "ITEM_ID", 2, testing_offer_defs::kOdd_Item), kLogicTrue) << last_box();
  O_Grid& bonus = *form.Bonus_Grid();
  ASSERT_EQ(type_cell(bonus, "BONUS_ITEM_ID", 1, "I3"), kLogicTrue) << last_box();
  EXPECT_EQ(bonus.Get_astext("BONUS_ITEM_NAME", 1), "Oil");
  messages_.clear();
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  // Both grids are saved into this table and ITEM_TYPE tells their rows apart. I'5% comes before
  // I1 because the apostrophe sorts before the digit.
  EXPECT_EQ(rows("SELECT ITEM_TYPE, ITEM_ID FROM " + table("DS_OFFER_FOR_ITEM_DETAIL_TBL") +
                 " WHERE DS_OFFER_FOR_ITEM = '00000001' ORDER BY ITEM_TYPE, ITEM_ID"),
            (std::vector<std::string>{"BONUS|I3", "ITEM|I'5%", "ITEM|I1"}));
  EXPECT_EQ(rows("SELECT ID_LEVEL, DETAILED, LNAME FROM " + table("DS_OFFER_FOR_ITEM_TBL")),
            (std::vector<std::string>{"1|1|Buy 'n get"}));
  C_DS_Offer_for_item_List list;
  ASSERT_EQ(Load_Offer_For_Item_List(id_, "2027-03-10", list), 0);
  ASSERT_EQ(list.Count(), 1);
  // Two counted items; the bonus item is kept out of this count and read through its own method.
  EXPECT_EQ(list.Get_Item(0)->ITEM_Detailed().Rows_Count(), 2);
  EXPECT_EQ(list.Get_Item(0)->bonus_items_astext(), "I3");
  EXPECT_EQ(list.Get_Item(0)->Qty_For_Offer(), Decimal::Of_Int(3));

  // Reopened: each grid its own rows; no delete.
  auto& again = open<TB_DS_OFFER_FOR_ITEM>("TB_DS_OFFER_FOR_ITEM", LATIN);
  ASSERT_EQ(type(again, "DS_OFFER_FOR_ITEM", "1"), kLogicTrue) << last_box();
  EXPECT_EQ(again.GetRecExist(), kLogicTrue);
  // The rows come back in the order they were typed, unlike the sorted query above.
  EXPECT_EQ(column_rows(*again.Items_Grid(), "ITEM_ID"), "I1|I'5%");
  EXPECT_EQ(column_rows(*again.Bonus_Grid(), "BONUS_ITEM_ID"), "I3");
  EXPECT_FALSE(again.Panel()->btn_enable("SYS_BTN_DELETE"));
  // Saved again unchanged: the rows stay as they were.
  messages_.clear();
  // Two items and one bonus make three rows. A save that added its rows without replacing the
  // stored ones would leave six.
  ASSERT_EQ(again.do_Save_Form_Data(), 0) << last_box();
  EXPECT_EQ(rows("SELECT COUNT(*) FROM " + table("DS_OFFER_FOR_ITEM_DETAIL_TBL")), (std::vector<std::string>{"3"}));
}

// A ladder typed out of order is the ladder the engine walks.
TEST_P(Offer_Def_Test, ASliceLadderTypedIsTheLadderTheEngineWalks) {
  auto& form = open<TB_DS_OFFER_SLICE>("TB_DS_OFFER_SLICE", LATIN);
  ASSERT_EQ(type(form, "DS_OFFER_SLICE", "1"), kLogicTrue) << last_box();
  // One control holds both names, so they are set as its Arabic and Latin values. The double
  // quotes check that such text survives the save.
  names_of(form, "CTRL_NAME", Utf8_To_Cp1256("شرائح الربيع"), "Spring \"slices\"");
  ASSERT_EQ(type(form, "FROM_DATE", "01-03-2027"), kLogicTrue) << last_box();
  ASSERT_EQ(type(form, "TO_DATE", "31-03-2027"), kLogicTrue) << last_box();
  ASSERT_EQ(type(form, "MAX_TIMES", "2"), kLogicTrue);
  O_Grid& grid = *form.Item_Grid();
  // item, qty, BP per row
  const struct {
    const char* item;
    const char* qty;
    const char* bp;
  } ladder[] = {{"I2", "1", "250"}, {"I1", "2", "100"}, {"I3", "1", "400"}};
  int row_no = 0;
  for (const auto& step : ladder) {
    // Raised before use because grid rows start at 1.
    ++row_no;
    ASSERT_EQ(type_cell(grid, "ITEM_ID", row_no, step.item), kLogicTrue) << last_box();
    ASSERT_EQ(type_cell(grid, "QTY", row_no, step.qty), kLogicTrue);
    ASSERT_EQ(type_cell(grid, "OFFER_BP", row_no, step.bp), kLogicTrue);
  }
  messages_.clear();
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  C_DS_Offer_Slice_List list;
  ASSERT_EQ(Load_Offer_Slice_List(id_, "2027-03-10", list), 0);
  TC_DS_OFFER_SLICE* slice = list.get_by_id("00000001");
  ASSERT_NE(slice, nullptr);
  EXPECT_EQ(rows("SELECT MAX_TIMES FROM " + table("DS_OFFER_SLICE_HEADER_TBL")), std::vector<std::string>{"2"});
  EXPECT_EQ(slice->Max_Times(), 2);
  std::string walked;
  const O_Abs_Detail_Class& rows_of = slice->items_Detailed();
  for (int r = 0; r < rows_of.Rows_Count(); ++r)
    walked += rows_of.Get_Col("ITEM_ID")->Get_AsText(r) + "/" + rows_of.Get_Col("STEP_BP")->Get_AsText(r) + " ";
  // Sorted, the totals are 100, 250 and 400. Each step is the difference from the total before it:
  // 100 - 0 = 100, 250 - 100 = 150, 400 - 250 = 150.
  EXPECT_EQ(walked, "I1/100 I2/150 I3/150 ");
  // One full ladder takes 400 BP, so 799 is one short of a second round and gives 1. The limit of
  // 2 in MAX_TIMES does not come into play.
  EXPECT_EQ(slice->offer_Times(Decimal::Of_Int(799)), 1);
  EXPECT_EQ(rows("SELECT LNAME FROM " + table("DS_OFFER_SLICE_HEADER_TBL")),
            (std::vector<std::string>{"Spring \"slices\""}));
}

// Each screen with rows, in both languages, to be looked at.
TEST_P(Offer_Def_Test, TheOfferScreensInBothLanguages) {
  use_classify("1");
  // Nothing is saved in this loop, so the same codes can be entered as new offers in the second
  // language.
  for (T_Language language : {LATIN, ARABIC}) {
    const std::string suffix = language == ARABIC ? "_ar" : "_en";
    auto& bp = new_bp_offer("6", language);
    choose(bp, "FOR_PROGRAMS", 1);
    ASSERT_EQ(type_cell(*bp.Data_Grid(), "ITEM_ID", 1, "I1"), kLogicTrue) << last_box();
    ASSERT_EQ(type_cell(*bp.Data_Grid(), "QTY", 1, "2"), kLogicTrue);
    bp.resize(760, 580);
    bp.show();
    // The window must be exposed before it is grabbed; otherwise the picture could be taken before
    // anything is painted.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bp));
    grab(bp, "offer_bp" + suffix);
    // The Arabic screen is mirrored: the code field must lie in the right half there and in the
    // left half in English. Comparing the two booleans covers both cases in one line.
    EXPECT_EQ(bp.Get_Control("DS_OFFER_BP")->geometry().center().x() > bp.width() / 2, language == ARABIC);
    bp.close();

    auto& item = open<TB_DS_OFFER_FOR_ITEM>("TB_DS_OFFER_FOR_ITEM", language);
    ASSERT_EQ(type(item, "DS_OFFER_FOR_ITEM", "2"), kLogicTrue) << last_box();
    ASSERT_EQ(type_cell(*item.Items_Grid(), "ITEM_ID", 1, "I1"), kLogicTrue) << last_box();
    ASSERT_EQ(type_cell(*item.Bonus_Grid(), "BONUS_ITEM_ID", 1, "I2"), kLogicTrue) << last_box();
    item.resize(760, 600);
    item.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&item));
    grab(item, "offer_for_item" + suffix);
    item.close();

    auto& slice = open<TB_DS_OFFER_SLICE>("TB_DS_OFFER_SLICE", language);
    ASSERT_EQ(type(slice, "DS_OFFER_SLICE", "2"), kLogicTrue) << last_box();
    ASSERT_EQ(type_cell(*slice.Item_Grid(), "ITEM_ID", 1, "I3"), kLogicTrue) << last_box();
    slice.resize(760, 480);
    slice.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&slice));
    grab(slice, "offer_slice" + suffix);
    slice.close();
  }
}

}  // namespace
}  // namespace vdo
