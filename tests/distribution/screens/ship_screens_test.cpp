// The shipment master screens on both engines, offscreen, over a company of
// the test's own, read back with plain SQL: every master as one table of
// codes with the level and detailed flag saved and names hostile to SQL
// kept byte for byte; one classification code in two lists; a supplement
// shipment type that refuses a shipping amount and saves 0; the zone
// shown and saved by the place or the company screen as DS_ZONE_FOR_COMP
// says; the zone process that writes a place's zone and clears itself; the
// shipping companies' search with its minimum weight and its charge columns
// hidden when the company key opens it; the receiver's analytical-number
// search and check. The place and shipment-type screens grabbed in English
// and Arabic.
#include "distribution/screens/shipments/ship_master_forms.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <memory>
#include <string>
#include <vector>

#include "ship_screens_fixture.h"

namespace vdo {
namespace {

using testing_ship_screens::Binds;

// An empty subclass, since googletest names a suite after its class: the engine list below then
// applies to these tests alone and not to other suites built on the same fixture.
class Ship_Screens_Test : public testing_ship_screens::Ship_Screens_Fixture {};

// Each TEST_P body runs twice, once per engine, so an expected value must be one that both give
// back in the same form, or the test must even out the difference before it compares.
INSTANTIATE_TEST_SUITE_P(Engines, Ship_Screens_Test,
                         ::testing::Values(testing_session::Engine::sqlite, testing_session::Engine::mariadb),
                         test_engines::engine_name);

// Each master saved as a user saves it: the code typed (empty: numbered),
// the names, F2's save; the row read back. Levelled codes keep their level
// and a deepest-level code is detailed; flat codes are level 1, detailed.
TEST_P(Ship_Screens_Test, EveryMasterSavesItsLevelDetailedFlagAndNamesAsTyped) {
  // The setting is written before a screen is opened, here and in the tests below, because the
  // screens take from it whether their zone control is hidden.
  zone_for_company("0");
  struct Case {
    const char* cls;
    const char* table;
    const char* key;     // the key control, and the table's key column
    const char* typed;   // "" lets the dictionary number it
    const char* stored;  // the code read back
    const char* aname;   // UTF-8
    const char* lname;
    const char* level;
    const char* detailed;
  };
  // The order counts. A parent such as 01 must be saved before its child 010001, because a child
  // without its parent is refused, as the end of this test shows. A short code is filled on the
  // right in the levelled tables (01 becomes 010000 or 01000000) and on the left in the
  // classification lists (01 becomes 001). The numbered codes follow the rows already in the
  // table: state 00000001 is taken by Cairo, so the new state gets 00000002.
  const Case cases[] = {
      {"TB_DS_SHIPMENT_RECEIVER", "DS_SHIPMENT_RECEIVER_TBL", "RECEIVER", "01", "010000", "أونيل", "O'Neil", "1",
       "0"},
      {"TB_DS_SHIPMENT_RECEIVER", "DS_SHIPMENT_RECEIVER_TBL", "RECEIVER", "010001", "010001", "علامة", "a\"b", "2",
       "1"},
      {"TB_DS_SHIPMENT_PLACE", "DS_SHIPMENT_PLACE_TBL", "DS_SHIPMENT_PLACE", "01", "01000000", "خصم", "50%_off", "1",
       "0"},
      {"TB_DS_SHIPMENT_PLACE", "DS_SHIPMENT_PLACE_TBL", "DS_SHIPMENT_PLACE", "01000001", "01000001", "الإسكندرية",
       "Alex -- ; :x", "2", "1"},
      {"TB_DS_SHIPMENT_COMP", "DS_SHIPMENT_COMP_TBL", "DS_SHIPMENT_COMP", "01", "01000000", "الشحن السريع", "O'Neil",
       "1", "0"},
      {"TB_DS_SHIPMENT_COMP", "DS_SHIPMENT_COMP_TBL", "DS_SHIPMENT_COMP", "01000001", "01000001", "أونيل", "a\"b",
       "2", "1"},
      {"TB_DS_STATE", "DS_STATE_TBL", "DS_STATE", "", "00000002", "الجيزة", "50%_off", "1", "1"},
      {"TB_DS_SM", "DS_SM_TBL", "DS_SM", "", "00000001", "مندوب", "O'Neil", "1", "1"},
      {"TB_DS_SHIPMENT_ZONE", "DS_SHIPMENT_ZONE_TBL", "DS_SHIPMENT_ZONE", "", "00000003", "الوسط", "a\"b", "1", "1"},
      {"TB_DS_ITEM_CLASSIFY1", "DS_ITEM_CLASSIFY_TBL", "DS_ITEM_CLASSIFY", "01", "001", "منظفات", "50%_off", "1",
       "1"},
      {"TB_DS_ITEM_CLASSIFY3", "DS_ITEM_CLASSIFY_TBL", "DS_ITEM_CLASSIFY", "01", "001", "عطور", "O'Neil", "1", "1"},
  };
  // The rows add up over the loop, which is why the steps are ASSERTs: once a parent fails to
  // save, the results for its child would mean nothing.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cls) + " " + c.typed);
    messages_.clear();
    auto& form = open<O_Form>(c.cls, LATIN);
    // The key is left untouched when nothing is typed, so that the save itself has to find the
    // number.
    if (c.typed[0] != '\0') {
      ASSERT_EQ(enter(form, c.key, c.typed), kLogicTrue) << last_box();
    }
    name(form, Utf8_To_Cp1256(c.aname), c.lname);
    ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
    const std::string where = std::string(" WHERE ") + c.key + " = :K";
    // In the classification table the code does not single out a row, as 001 stands in both lists,
    // so the Arabic name is added to the condition. The literals here are UTF-8 while the stored
    // names are CP1256, so the bind and the expected text are both converted.
    EXPECT_EQ(rows("SELECT ID_LEVEL, DETAILED, ANAME, LNAME FROM " + table(c.table) + where +
                       (std::string(c.table) == "DS_ITEM_CLASSIFY_TBL" ? " AND ANAME = :A" : ""),
                   {{"K", c.stored}, {"A", Utf8_To_Cp1256(c.aname)}}),
              (std::vector<std::string>{std::string(c.level) + "|" + c.detailed + "|" + Utf8_To_Cp1256(c.aname) + "|" +
                                        c.lname}));
  }
  // One code in two classification lists: two rows told apart by the type.
  EXPECT_EQ(rows("SELECT ITEM_CLASSIFY_TYPE, LNAME FROM " + table("DS_ITEM_CLASSIFY_TBL") +
                 " WHERE DS_ITEM_CLASSIFY = '001' ORDER BY ITEM_CLASSIFY_TYPE"),
            (std::vector<std::string>{"1|50%_off", "3|O'Neil"}));
  // The level-1 classification shows its own row when its code is typed.
  auto& level1 = open<O_Form>("TB_DS_ITEM_CLASSIFY3", LATIN);
  // The typed 1 has to reach the stored 001 and also the right list: the same code in list 1 is
  // named 50%_off, so O'Neil proves that the screen looks within its own type.
  ASSERT_EQ(enter(level1, "DS_ITEM_CLASSIFY", "1"), kLogicTrue) << last_box();
  EXPECT_EQ(control(level1, "NAME")->GetAsText(), "O'Neil");
  // A second-level code under a parent that does not exist is refused.
  messages_.clear();
  // The code 020001 splits into parent 02 and child 0001. Only 01 and 010001 were saved above, so
  // the parent is absent.
  auto& orphan = open<O_Form>("TB_DS_SHIPMENT_RECEIVER", LATIN);
  EXPECT_EQ(enter(orphan, "RECEIVER", "020001"), kLogicFalse) << "02 is not there";
  // The refusal must also be told to the user. The boxes were cleared just before, so a box found
  // here belongs to this entry.
  EXPECT_NE(last_box(), "<none>");
}

// Runs the type screen once as an ordinary type and once as a supplement. The rule is checked in
// two places: the amount's entry is closed while the supplement flag is on, and the save writes 0
// whatever the control still holds.
TEST_P(Ship_Screens_Test, ASupplementTypeTakesNoShippingAmountAndSavesZero) {
  // supplement ticked, amount typed, category -> amount and category stored
  const struct {
    bool supplement;
    const char* category;
    const char* stored_amount;
  } cases[] = {{false, "O", "30"}, {true, "E", "0"}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.supplement);
    auto& form = open<TB_DS_SHIPMENT_TYPE>("TB_DS_SHIPMENT_TYPE", LATIN);
    // No code is typed on this screen, so the running number in the Latin name (Type 1, Type 2) is
    // what finds the saved row again.
    name(form, Utf8_To_Cp1256("نوع"), "Type " + std::to_string(++n));
    // The amount goes in before the flag is set, so in the second case the control already holds
    // 30. The stored 0 then shows that the save drops an amount, not merely that nobody could type
    // one.
    control(form, "SHIPPING_AMOUNT")->SetAsNum(30);
    control(form, "IS_SUPPLEMENT")->SetAsLogic(c.supplement ? kLogicTrue : kLogicFalse);
    control(form, "SHIPMENT_CATEGORY")->SetAsText(c.category);
    T_Logic enterable = kLogicFalse;
    // The handler is called directly first and through the control afterwards, so a failure tells
    // a wrong rule from a handler that is not attached to the amount.
    form.SHIPPING_AMOUNTPreValidate(control(form, "SHIPPING_AMOUNT"), enterable);
    EXPECT_EQ(enterable, c.supplement ? kLogicFalse : kLogicTrue);
    EXPECT_EQ(control(form, "SHIPPING_AMOUNT")->DoPreValidate(), enterable) << "bound to the amount's entry";
    messages_.clear();
    ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
    const std::vector<std::string> stored =
        rows("SELECT SHIPPING_AMOUNT, ID_LEVEL, IS_SUPPLEMENT, DETAILED FROM " + table("DS_SHIPMENT_TYPE_TBL") +
                 " WHERE LNAME = :L",
             {{"L", "Type " + std::to_string(n)}});
    ASSERT_EQ(stored.size(), 1u);
    // A row comes back as one text with its columns joined by a bar, so the cells follow the order
    // of the SELECT: amount, level, supplement, detailed.
    const TStringList cells = Split_Delimited(stored[0], '|');
    // The amount goes through a number and back to text, so trailing decimals in an engine's
    // answer do not matter.
    EXPECT_EQ(Num2Text(Text2Num(cells[0])), c.stored_amount);
    // For shipment types ID_LEVEL holds the category letter, O or E, and not a depth in a code
    // tree as in the levelled masters above.
    EXPECT_EQ(cells[1], c.category);
    EXPECT_EQ(cells[2], c.supplement ? "1" : "0");
    EXPECT_EQ(cells[3], "1");
  }

  // Right to left: the type screen in both languages, the key and its
  // caption on the right in Arabic, the save button mirrored.
  int key_x[2] = {0, 0}, save_x[2] = {0, 0};
  for (T_Language language : {LATIN, ARABIC}) {
    auto& form = open<TB_DS_SHIPMENT_TYPE>("TB_DS_SHIPMENT_TYPE", language);
    name(form, Utf8_To_Cp1256("تكملة الطلب"), "Order supplement");
    control(form, "IS_SUPPLEMENT")->SetAsLogic(kLogicTrue);
    control(form, "SHIPMENT_CATEGORY")->SetAsText("E");
    // The fixed width of 600 makes 300 the middle of the form, and the position checks after the
    // loop rest on that figure. Change both together.
    form.resize(600, 300);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    grab(form, language == LATIN ? "shipment_type_en" : "shipment_type_ar");
    // The comparison serves as the index: 0 for Latin, 1 for Arabic. Positions are read after the
    // window is exposed, when the layout has placed the controls.
    key_x[language == ARABIC] = form.Get_Control("DS_SHIPMENT_TYPE")->geometry().center().x();
    QWidget* save = form.Panel()->Button("SYS_BTN_SAVE");
    // The button sits inside the panel, so its own coordinates say nothing about its side of the
    // form until they are mapped to it.
    save_x[language == ARABIC] = save->mapTo(&form, save->rect().center()).x();
  }
  EXPECT_LT(key_x[0], 300);
  EXPECT_GT(key_x[1], 300);
  EXPECT_LT(save_x[0], 300) << "the save button at the reading start";
  EXPECT_GT(save_x[1], 300);
}

// DS_ZONE_FOR_COMP "1": the company owns the zone; "0": the place does.
TEST_P(Ship_Screens_Test, TheZoneIsShownAndSavedOnTheOwnersScreenOnly) {
  // The same zone 00000002 is set on both screens in each case, and only the owner's table may
  // receive it. The other table must keep NULL, which the reader gives as <null>.
  const struct {
    const char* owner;
    const char* place_zone;  // stored
    const char* comp_zone;
  } cases[] = {{"1", "<null>", "00000002"}, {"0", "00000002", "<null>"}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.owner);
    zone_for_company(c.owner);
    // The pass with the place as owner comes last and leaves place 02 stored with its zone. The
    // language loop below opens that very row under that setting, so neither the order nor the
    // codes can change alone.
    const std::string code = "0" + std::to_string(++n);
    auto& place = open<TB_DS_SHIPMENT_PLACE>("TB_DS_SHIPMENT_PLACE", LATIN);
    auto* zone = dynamic_cast<O_DB_ComboBox*>(place.Get_Control("DS_SHIPMENT_ZONE"));
    ASSERT_NE(zone, nullptr);
    // Comparing the two conditions checks both directions at once: hidden when the company owns
    // the zone, and not hidden when the place does.
    EXPECT_EQ(zone->GetCtrl_Mode() == CONTROL_IS_HIDDEN, std::string(c.owner) == "1");
    ASSERT_EQ(enter(place, "DS_SHIPMENT_PLACE", code), kLogicTrue) << last_box();
    name(place, Utf8_To_Cp1256("مكان"), "Place " + code);
    ASSERT_EQ(enter(place, "DS_STATE", "1"), kLogicTrue) << last_box();
    auto* state = dynamic_cast<o_id_edit*>(place.Get_Control("DS_STATE"));
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->name_ltext(), "Cairo") << "the state shown with its name";
    // The zone is set even when its control is hidden. With the company as owner the save must
    // then leave the column NULL although the control holds a value.
    zone->SetAsText("00000002");
    messages_.clear();
    ASSERT_EQ(place.do_Save_Form_Data(), 0) << last_box();
    EXPECT_EQ(rows("SELECT DS_SHIPMENT_ZONE, DS_STATE FROM " + table("DS_SHIPMENT_PLACE_TBL") +
                   " WHERE DS_SHIPMENT_PLACE = :K",
                   {{"K", code + "000000"}}),
              (std::vector<std::string>{std::string(c.place_zone) + "|00000001"}));

    auto& comp = open<TB_DS_SHIPMENT_COMP>("TB_DS_SHIPMENT_COMP", LATIN);
    // The reverse of the place screen: here the zone is hidden when the place is its owner. The
    // value set further down must again be left out of the save in that case.
    EXPECT_EQ(control(comp, "DS_SHIPMENT_ZONE")->GetCtrl_Mode() == CONTROL_IS_HIDDEN, std::string(c.owner) == "0");
    ASSERT_EQ(enter(comp, "DS_SHIPMENT_COMP", code), kLogicTrue) << last_box();
    name(comp, Utf8_To_Cp1256("شركة"), "Company " + code);
    control(comp, "DS_SHIPMENT_ZONE")->SetAsText("00000002");
    ASSERT_EQ(comp.do_Save_Form_Data(), 0) << last_box();
    EXPECT_EQ(rows("SELECT DS_SHIPMENT_ZONE FROM " + table("DS_SHIPMENT_COMP_TBL") + " WHERE DS_SHIPMENT_COMP = :K",
                   {{"K", code + "000000"}}),
              std::vector<std::string>{c.comp_zone});
  }

  // Right to left: the place screen with its zone, in both languages.
  int key_x[2] = {0, 0}, caption_x[2] = {0, 0};
  for (T_Language language : {LATIN, ARABIC}) {
    auto& place = open<TB_DS_SHIPMENT_PLACE>("TB_DS_SHIPMENT_PLACE", language);
    // Typing an existing code loads its row, so the state and zone checked next come from the
    // database and not from anything entered in this loop.
    ASSERT_EQ(enter(place, "DS_SHIPMENT_PLACE", "02"), kLogicTrue) << last_box();
    auto* state = dynamic_cast<o_id_edit*>(place.Get_Control("DS_STATE"));
    EXPECT_EQ(state->name_astext(), language == LATIN ? "Cairo" : Utf8_To_Cp1256("القاهرة"))
        << "the state's name, not the place's";
    EXPECT_EQ(control(place, "DS_SHIPMENT_ZONE")->GetAsText(), "00000002");
    EXPECT_EQ(place.Get_Control("DS_SHIPMENT_ZONE")->findChild<QComboBox*>()->currentText(),
              language == LATIN ? QString("South") : QString::fromUtf8("الجنوب"))
        << "the zone's name in view, not the blanks that pad it";
    ASSERT_EQ(enter(place, "STORE_ID", "1"), kLogicTrue) << last_box();
    place.resize(600, 320);
    place.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&place));
    grab(place, language == LATIN ? "shipment_place_en" : "shipment_place_ar");
    QWidget* key = place.Get_Control("DS_SHIPMENT_PLACE");
    key_x[language == ARABIC] = key->geometry().center().x();
    O_Control* key_control = control(place, "DS_SHIPMENT_PLACE");
    auto* captioned = dynamic_cast<O_Basic_caption_Control*>(key_control);
    ASSERT_NE(captioned, nullptr);
    // The label's position is relative to the key control that contains it, so it is mapped from
    // that control to the form before it is compared.
    caption_x[language == ARABIC] = key->mapTo(&place, captioned->Label()->geometry().center()).x();
  }
  EXPECT_LT(key_x[0], 300);
  EXPECT_GT(key_x[1], 300);
  EXPECT_LT(caption_x[0], key_x[0]) << "the caption leads on the left";
  EXPECT_GT(caption_x[1], key_x[1]) << "the caption leads on the right";
}

TEST_P(Ship_Screens_Test, TheZoneProcessWritesThePlacesZoneAndClearsForTheNext) {
  // The place is written straight into the table with its full code and a zone other than the one
  // chosen later, so the update is visible. It is the only place there, which lets the check after
  // the process read the table without a condition.
  row("DS_SHIPMENT_PLACE_TBL", {{"DS_SHIPMENT_PLACE", "02000000"}, {"ANAME", Utf8_To_Cp1256("أونيل")},
                                {"LNAME", "O'Neil"}, {"ID_LEVEL", "1"}, {"DETAILED", "1"},
                                {"DS_SHIPMENT_ZONE", "00000001"}, {"DS_STATE", "00000001"}});
  auto& form = open<TP_DS_SHIPMENT_PLACE_ZONE>("TP_DS_SHIPMENT_PLACE_ZONE", LATIN);
  messages_.clear();
  EXPECT_EQ(enter(form, "DS_SHIPMENT_PLACE", "09"), kLogicFalse) << "no such place";
  // A refusal alone is not enough: the box must carry the number 1106, so another failure does not
  // pass for a missing place.
  EXPECT_NE(last_box().find("1106"), std::string::npos) << last_box();

  ASSERT_EQ(enter(form, "DS_SHIPMENT_PLACE", "02"), kLogicTrue) << last_box();
  EXPECT_EQ(control(form, "NAME")->GetAsText(), "O'Neil");
  auto* zone = dynamic_cast<O_DB_ComboBox*>(form.Get_Control("DS_SHIPMENT_ZONE"));
  ASSERT_NE(zone, nullptr);
  EXPECT_EQ(zone->GetAsText(), "00000001") << "the place's zone shown";
  zone->SetAsText("00000002");
  messages_.clear();
  // The process must change the zone and nothing else. The read that follows therefore includes
  // both names and the state, which have to come back as they were inserted.
  form.Do_Process(&form);
  EXPECT_TRUE(messages_.boxes.empty()) << last_box();
  EXPECT_EQ(rows("SELECT DS_SHIPMENT_ZONE, ANAME, LNAME, DS_STATE FROM " + table("DS_SHIPMENT_PLACE_TBL")),
            (std::vector<std::string>{"00000002|" + Utf8_To_Cp1256("أونيل") + "|O'Neil|00000001"}));
  EXPECT_EQ(control(form, "DS_SHIPMENT_PLACE")->Empty_Data(), kLogicTrue) << "cleared for the next place";
  EXPECT_EQ(control(form, "NAME")->GetAsText(), "");
  // One log line of type 16 is expected for this user. The count also shows that the refused code
  // 09 left no such line behind.
  EXPECT_EQ(rows("SELECT COUNT(*) FROM " + log_ + " WHERE USER_ID = :U AND OP_TYPE = '16'", {{"U", prefix_}}),
            std::vector<std::string>{"1"});
}

TEST_P(Ship_Screens_Test, TheCompanySearchShowsTheMinimumWeightAndTheKeyHidesTheCharges) {
  // Company 03 gets no price row on purpose: it must still be listed, with zeros for its charges
  // and its weight.
  for (const auto& [code, lname] : {std::pair{"01", "Fast"}, std::pair{"02", "O'Neil"}, std::pair{"03", "None"}})
    row("DS_SHIPMENT_COMP_TBL", {{"DS_SHIPMENT_COMP", code}, {"ANAME", Utf8_To_Cp1256("شركة")}, {"LNAME", lname},
                                 {"ID_LEVEL", "1"}, {"DETAILED", "1"}});
  // company, counter, fixed charge, per kilogram: the largest of each
  // counts, row by row or not.
  const char* const prices[][4] = {{"01", "0000", "50", "1.5"}, {"01", "0001", "10", "2"}, {"02", "0000", "30", "0"}};
  // The two prices of company 01 show that each maximum is taken by itself: 50 comes from row
  // 0000, 2 per kilogram from row 0001, and the minimum weight is 50 / 2 = 25, a figure that
  // neither row gives alone.
  for (const auto& p : prices)
    row("DS_SHIPMENT_PRICES_TBL", {{"DS_SHIPMENT_COMP", p[0]}, {"DS_SHIPMENT_PLACE", "01"}, {"COUNTER", p[1]},
                                   {"MIN_CHARGE", p[2]}, {"SHIPMENT_VALUE", p[3]}});
  EXPECT_EQ(Min_Weight_Display(50, 2), 25);
  // Without a charge per kilogram there is nothing to divide by, and the result is 0. Companies 02
  // and 03 rely on this in the list below.
  EXPECT_EQ(Min_Weight_Display(30, 0), 0);

  for (T_Language language : {LATIN, ARABIC}) {
    std::unique_ptr<O_Query_Search_Form> form = Create_Query_Search_Form(id_, "S_DS_SHIPMENT_COMP");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Load_Status(), 0) << form->Load_Error();
    form->Set_Lang(language);
    form->Start_Form(form.get());
    O_Query_Search_Grid& grid = *form->Search_grid();
    std::vector<std::string> shown;
    for (int r = 1; r <= grid.Last_Visible_Record(); ++r) {
      O_Value weight(IS_NUMBER);
      // The weight is worked out when the cell is displayed, so it is asked for through the
      // display call and not read from the grid as the two charges are.
      grid.get_column_by_id("MIN_WEIGHT")->Do_Display_Data(r, weight);
      shown.push_back(Trim_Text(grid.Get_astext("DS_SHIPMENT_COMP", r)) + "|" +
                      Trim_Text(grid.Get_astext("COMP_NAME", r)) + "|" +
                      Num2Text(grid.Get_asnum("FIX_CHARGE_COL", r)) + "|" +
                      Num2Text(grid.Get_asnum("KG_CHARGE_COL", r)) + "|" + Num2Text(weight.AsNum()));
    }
    // The expected names are the Latin ones. In Arabic all three companies share one name, so that
    // pass serves the picture only.
    if (language == LATIN)
      EXPECT_EQ(shown, (std::vector<std::string>{"01|Fast|50|2|25", "02|O'Neil|30|0|0", "03|None|0|0|0"}));
    form->resize(620, 460);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    grab(*form, language == LATIN ? "shipment_comp_search_en" : "shipment_comp_search_ar");
  }

  // Opened from the company screen's key, the charges are not shown.
  zone_for_company("0");
  auto& comp = open<TB_DS_SHIPMENT_COMP>("TB_DS_SHIPMENT_COMP", LATIN);
  Modal_Driver modal;
  std::vector<std::string> hidden;
  // What happens in the dialog is handed over before the search is fired, because the dialog is
  // handled while Fire_Search_Form runs. The choice is already back in the key when that call
  // returns.
  modal.then([&](QDialog& dialog) {
    for (QWidget* widget : dialog.findChildren<QWidget*>())
      if (auto* search = dynamic_cast<O_Query_Search_Form*>(widget)) {
        O_Query_Search_Grid& grid = *search->Search_grid();
        // Columns are counted from 0, whereas the records of the same grid are counted from 1.
        for (int i = 0; i < grid.columncount(); ++i)
          if (grid.get_column(i)->Start_Mode() == CONTROL_IS_HIDDEN) hidden.push_back(grid.get_column(i)->ID());
        // One step down from the first row lands on company 02, and choosing it is what puts 02
        // into the key.
        grid.Move_Down();
        search->Choose_Element();
      }
  });
  control(comp, "DS_SHIPMENT_COMP")->Fire_Search_Form(spControl);
  // Had the dialog not opened, the callback would not have run and the lists would simply be
  // empty. The count makes that case plain.
  EXPECT_EQ(modal.runs, 1);
  EXPECT_EQ(hidden, (std::vector<std::string>{"FIX_CHARGE_COL", "KG_CHARGE_COL"}));
  EXPECT_EQ(control(comp, "DS_SHIPMENT_COMP")->GetAsText(), "02");
}

// The receiver's analytical number suits its account: the search offers
// the account's numbers only, the check refuses another account's.
TEST_P(Ship_Screens_Test, TheReceiversNumberFollowsItsAccount) {
  // The account has to be entered before the number, because both the search and the check on the
  // number depend on the account the form holds.
  auto& form = open<TB_DS_SHIPMENT_RECEIVER>("TB_DS_SHIPMENT_RECEIVER", LATIN);
  ASSERT_EQ(enter(form, "RECEIVER", "03"), kLogicTrue) << last_box();
  messages_.clear();
  EXPECT_EQ(enter(form, "GL_AC_ID", "11"), kLogicFalse) << "a summary account";
  ASSERT_EQ(enter(form, "GL_AC_ID", "2101"), kLogicTrue) << last_box();

  Modal_Driver modal;
  std::vector<std::string> offered;
  modal.then([&](QDialog& dialog) {
    for (QWidget* widget : dialog.findChildren<QWidget*>())
      if (auto* search = dynamic_cast<O_Query_Search_Form*>(widget)) {
        O_Query_Search_Grid& grid = *search->Search_grid();
        for (int r = 1; r <= grid.Last_Visible_Record(); ++r) offered.push_back(Trim_Text(grid.Get_astext("ID_COL", r)));
      }
  });
  control(form, "GL_ID_ID")->Fire_Search_Form(spControl);
  EXPECT_EQ(offered, (std::vector<std::string>{"W1", "W2"}));

  // number -> accepted
  const std::pair<const char*, T_Logic> numbers[] = {{"W3", kLogicFalse}, {"W9", kLogicFalse}, {"W2", kLogicTrue}};
  // The accepted number comes last so that W2 is what the form holds when it is saved. W3 and W9
  // are not among the numbers offered for account 2101.
  for (const auto& [number, accepted] : numbers) {
    messages_.clear();
    EXPECT_EQ(enter(form, "GL_ID_ID", number), accepted) << number << " " << last_box();
  }
  name(form, Utf8_To_Cp1256("سائق"), "Driver");
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  EXPECT_EQ(rows("SELECT GL_AC_ID, GL_ID_ID FROM " + table("DS_SHIPMENT_RECEIVER_TBL") + " WHERE RECEIVER = '030000'"),
            std::vector<std::string>{"2101|W2"});
}

}  // namespace
}  // namespace vdo
