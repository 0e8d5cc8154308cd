// The program and bonus-program definition screens on both engines,
// offscreen: the program month typed lays out the whole program; the third
// month's BP by kind; what a C1, a C2 and a program without a kind keep of
// their BP when saved; three grids in one item table, each reloaded into its
// own grid; the bonus screen's P1 codes; the engine's record loaded from
// what the screen saved. Both screens grabbed in English and Arabic.
#include "distribution/screens/invoices/program_def_forms.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/decimal.h"
#include "distribution/invoices/program_offer.h"
#include "modules/detail_class.h"
#include "offer_def_fixture.h"

namespace vdo {
namespace {

class Program_Def_Test : public testing_offer_defs::Offer_Def_Fixture {
 protected:
  // A new program: code and names typed, the kind chosen (-1: left alone).
  TB_DS_Program_OFFER& new_program(const char* code, int kind, T_Language language = LATIN) {
    auto& form = open<TB_DS_Program_OFFER>("TB_DS_Program_OFFER", language);
    EXPECT_EQ(type(form, "DS_PROGRAM_OFFER", code), kLogicTrue) << last_box();
    name(form, Utf8_To_Cp1256("برنامج الربيع"), "O'Neil 50%_off");
    if (kind >= 0) choose(form, "PROGRAM_KIND", kind);
    return form;
  }
  std::string header(const char* columns, const char* code) {
    const std::vector<std::string> found = rows(std::string("SELECT ") + columns + " FROM " +
                                                    table("DS_PROGRAM_OFFER_TBL") + " WHERE DS_PROGRAM_OFFER = :C",
                                                {{"C", code}});
    return found.size() == 1 ? found[0] : "<" + std::to_string(found.size()) + " rows>";
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Program_Def_Test,
                         ::testing::Values(testing_session::Engine::sqlite, testing_session::Engine::mariadb),
                         test_engines::engine_name);

// March with three months: 1 January to 31 March, month 1 January, month 2
// February, each with its first and last day.
TEST_P(Program_Def_Test, TheProgramMonthLaysOutTheWholeProgram) {
  auto& form = new_program("1", 0);
  EXPECT_EQ(control(form, "NO_OF_MONTHS")->GetAsText(), "3");
  ASSERT_EQ(type(form, "PROGRAM_MONTH", "032027"), kLogicTrue) << last_box();
  // control -> date
  const std::vector<std::pair<const char*, const char*>> dates = {
      {"PROGRAM_MONTH_FROM_DATE", "2027-03-01"}, {"PROGRAM_MONTH_TO_DATE", "2027-03-31"},
      {"PROGRAM_FROM_DATE", "2027-01-01"},       {"PROGRAM_TO_DATE", "2027-03-31"},
      {"C1_MONTH1", "2027-01-01"},               {"C1_MONTH1_FROM_DATE", "2027-01-01"},
      {"C1_MONTH1_TO_DATE", "2027-01-31"},       {"C1_MONTH2", "2027-02-01"},
      {"C1_MONTH2_FROM_DATE", "2027-02-01"},     {"C1_MONTH2_TO_DATE", "2027-02-28"}};
  for (const auto& [name_of, date] : dates) EXPECT_EQ(control(form, name_of)->GetAsDate(), date) << name_of;
  // A month typed alone fills its own days.
  ASSERT_EQ(type(form, "C1_MONTH2", "022028"), kLogicTrue) << last_box();
  EXPECT_EQ(control(form, "C1_MONTH2_TO_DATE")->GetAsDate(), "2028-02-29");
  messages_.clear();
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  EXPECT_EQ(header("PROGRAM_FROM_DATE, C1_MONTH1_TO_DATE, C1_MONTH2_FROM_DATE, PROGRAM_MONTH_TO_DATE", "00000001"),
            "2027-01-01|2027-01-31|2028-02-01|2027-03-31");
}

// 100 / 150 / 400: the third month needs 150 for C1, 0 for C2; a program
// without a kind counts as C1.
TEST_P(Program_Def_Test, TheThirdMonthBPFollowsTheKind) {
  // kind index (-1 none) -> rest shown, PROGRAM_BP enterable
  const struct {
    int kind;
    const char* rest;
    T_Logic bp_enterable;
  } cases[] = {{0, "150", kLogicTrue}, {1, "0", kLogicFalse}};
  int code = 10;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    auto& form = new_program(std::to_string(++code).c_str(), c.kind);
    EXPECT_EQ(pre_validate(form, "PROGRAM_BP"), c.bp_enterable);
    ASSERT_EQ(type(form, "C1_MONTH1_BP", "100"), kLogicTrue);
    ASSERT_EQ(type(form, "C1_MONTH2_BP", "150"), kLogicTrue);
    ASSERT_EQ(type(form, "PROGRAM_BP", "400"), kLogicTrue);
    EXPECT_EQ(num(control(form, "C1_REST_BP")->GetAsText()), c.rest);
  }
  // A new program starts as C1; a stored one without a kind counts as C1.
  auto& fresh = open<TB_DS_Program_OFFER>("TB_DS_Program_OFFER", LATIN);
  EXPECT_EQ(control(fresh, "PROGRAM_KIND")->GetAsText(), "C1");
  row("DS_PROGRAM_OFFER_TBL", {{"DS_PROGRAM_OFFER", "00000019"}, {"LNAME", "Old"}, {"C1_MONTH1_BP", "100"},
                               {"C1_MONTH2_BP", "150"}, {"PROGRAM_BP", "400"}, {"ID_LEVEL", "1"},
                               {"DETAILED", "1"}});
  auto& old = open<TB_DS_Program_OFFER>("TB_DS_Program_OFFER", LATIN);
  ASSERT_EQ(type(old, "DS_PROGRAM_OFFER", "19"), kLogicTrue) << last_box();
  EXPECT_EQ(old.GetRecExist(), kLogicTrue);
  // The list shows the first kind for a stored empty one.
  EXPECT_EQ(control(old, "PROGRAM_KIND")->GetAsText(), "C1");
  EXPECT_EQ(num(control(old, "C1_REST_BP")->GetAsText()), "150");
  EXPECT_EQ(pre_validate(old, "PROGRAM_BP"), kLogicTrue);
}

// C2 with PROGRAM_BP 500 keeps its item BP and no PROGRAM_BP; C1 keeps
// only PROGRAM_BP; so does a new program whose kind was never chosen and a
// stored one without a kind, which the engine counts as C1.
TEST_P(Program_Def_Test, TheSaveKeepsTheBPOfTheKind) {
  // kind index (-1: never chosen, -2: stored without one) -> PROGRAM_BP,
  // item BP, choice stored
  const struct {
    int kind;
    const char* code;
    const char* program_bp;
    const char* item_bp;
    const char* choice;
  } cases[] = {{1, "00000021", "", "300", "C23"},
               {0, "00000022", "500", "", "C13"},
               {-1, "00000023", "500", "", "C13"},
               {-2, "00000024", "500", "", "C13"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    if (c.kind == -2)
      row("DS_PROGRAM_OFFER_TBL", {{"DS_PROGRAM_OFFER", c.code}, {"LNAME", "No kind"}, {"PROGRAM_BP", "500"},
                                   {"NO_OF_MONTHS", "3"}, {"ID_LEVEL", "1"}, {"DETAILED", "1"}});
    auto& form = new_program(c.code + 6, c.kind);
    if (c.kind < 0) {
      EXPECT_EQ(control(form, "PROGRAM_KIND")->GetAsText(), "C1");
      EXPECT_EQ(pre_validate(form, "PROGRAM_BP"), kLogicTrue);
    }
    if (c.kind != -2) {
      ASSERT_EQ(type(form, "PROGRAM_BP", "500"), kLogicTrue);
    }
    O_Grid& grid = *form.Program_Grid();
    ASSERT_EQ(type_cell(grid, "PROGRAM_ITEM_ID", 1, "I1"), kLogicTrue) << last_box();
    ASSERT_EQ(type_cell(grid, "PROGRAM_QTY", 1, "1"), kLogicTrue);
    ASSERT_EQ(type_cell(grid, "PROGRAM_ITEM_BP", 1, "300"), kLogicTrue);
    messages_.clear();
    ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
    EXPECT_EQ(num(header("COALESCE(PROGRAM_BP, 0)", c.code)), c.program_bp[0] ? c.program_bp : "0");
    const std::vector<std::string> items = rows("SELECT PROGRAM_CHOICE, COALESCE(PROGRAM_ITEM_BP, 0) FROM " +
                                                    table("DS_PROGRAM_OFFER_ITEM_TBL") + " WHERE DS_PROGRAM_OFFER = :C",
                                                {{"C", c.code}});
    ASSERT_EQ(items.size(), 1u);
    const TStringList cells = Split_Delimited(items[0], '|');
    EXPECT_EQ(cells[0], c.choice);
    EXPECT_EQ(num(cells[1]), c.item_bp[0] ? c.item_bp : "0");
    // The engine: a C1 program (or one without a kind) has PROGRAM_BP as its
    // one month-3 level, a C2 program its item's BP.
    std::string error;
    auto program = Create_DS_PROGRAM_OFFER(id_, error);
    ASSERT_NE(program, nullptr) << error;
    program->set_prop_astext("DS_PROGRAM_OFFER", c.code);
    ASSERT_EQ(program->Disk2Class_By_Key(), kLogicTrue);
    ASSERT_EQ(program->Level_Count(), 1);
    EXPECT_EQ(program->Level_BP(0), Decimal::Of_Int(c.kind == 1 ? 300 : 500));
  }
}

// The three grids of one program in one table, each row back in its grid.
TEST_P(Program_Def_Test, TheThreeGridsReloadIntoTheirOwnGrid) {
  auto& form = new_program("31", 0);
  ASSERT_EQ(type_cell(*form.Month1_Grid(), "C1_MONTH1_ITEM_ID", 1, "I1"), kLogicTrue) << last_box();
  ASSERT_EQ(type_cell(*form.Month1_Grid(), "C1_MONTH1_QTY", 1, "1"), kLogicTrue);
  ASSERT_EQ(type_cell(*form.Month2_Grid(), "C1_MONTH2_ITEM_ID", 1, "I2"), kLogicTrue) << last_box();
  ASSERT_EQ(type_cell(*form.Month2_Grid(), "C1_MONTH2_ITEM_ID", 2, testing_offer_defs::kOdd_Item), kLogicTrue)
      << last_box();
  ASSERT_EQ(type_cell(*form.Program_Grid(), "PROGRAM_ITEM_ID", 1, "I3"), kLogicTrue) << last_box();
  messages_.clear();
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  EXPECT_EQ(rows("SELECT PROGRAM_CHOICE, ITEM_ID FROM " + table("DS_PROGRAM_OFFER_ITEM_TBL") +
                 " ORDER BY PROGRAM_CHOICE, ITEM_ID"),
            (std::vector<std::string>{"C11|I1", "C12|I'5%", "C12|I2", "C13|I3"}));
  auto& again = open<TB_DS_Program_OFFER>("TB_DS_Program_OFFER", LATIN);
  ASSERT_EQ(type(again, "DS_PROGRAM_OFFER", "31"), kLogicTrue) << last_box();
  EXPECT_EQ(column_rows(*again.Month1_Grid(), "C1_MONTH1_ITEM_ID"), "I1");
  EXPECT_EQ(column_rows(*again.Month2_Grid(), "C1_MONTH2_ITEM_ID"), "I2|I'5%");
  EXPECT_EQ(column_rows(*again.Program_Grid(), "PROGRAM_ITEM_ID"), "I3");
  EXPECT_EQ(Trim_Text(again.Month2_Grid()->Get_astext("C1_MONTH2_ITEM_NAME", 2)), "O'Neil 50%_off");
}

// The bonus screen: P11, P12, P13, its own month controls and rest.
TEST_P(Program_Def_Test, TheBonusProgramStoresItsOwnCodes) {
  auto& form = open<TB_DS_BONUS_PROG_OFFER>("TB_DS_BONUS_PROG_OFFER", LATIN);
  ASSERT_EQ(type(form, "DS_BONUS_PROG_OFFER", "1"), kLogicTrue) << last_box();
  name(form, Utf8_To_Cp1256("إضافي"), "Bonus \"one\"");
  ASSERT_EQ(type(form, "PROGRAM_MONTH", "052027"), kLogicTrue) << last_box();
  EXPECT_EQ(control(form, "P1_MONTH1_FROM_DATE")->GetAsDate(), "2027-03-01");
  EXPECT_EQ(control(form, "P1_MONTH2_TO_DATE")->GetAsDate(), "2027-04-30");
  ASSERT_EQ(type(form, "P1_MONTH1_BP", "100"), kLogicTrue);
  ASSERT_EQ(type(form, "P1_MONTH2_BP", "150"), kLogicTrue);
  ASSERT_EQ(type(form, "PROGRAM_BP", "400"), kLogicTrue);
  EXPECT_EQ(num(control(form, "P1_REST_BP")->GetAsText()), "150");
  ASSERT_EQ(type_cell(*form.Month1_Grid(), "P1_MONTH1_ITEM_ID", 1, "I1"), kLogicTrue) << last_box();
  ASSERT_EQ(type_cell(*form.Month1_Grid(), "MONTH1_ITEM_BP", 1, "60"), kLogicTrue);
  ASSERT_EQ(type_cell(*form.Month2_Grid(), "P1_MONTH2_ITEM_ID", 1, "I2"), kLogicTrue) << last_box();
  ASSERT_EQ(type_cell(*form.Program_Grid(), "PROGRAM_ITEM_ID", 1, "I3"), kLogicTrue) << last_box();
  messages_.clear();
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  EXPECT_EQ(rows("SELECT PROGRAM_CHOICE, ITEM_ID FROM " + table("DS_BONUS_PROG_OFFER_ITEM_TBL") +
                 " WHERE DS_BONUS_PROG_OFFER = '00000001' ORDER BY PROGRAM_CHOICE"),
            (std::vector<std::string>{"P11|I1", "P12|I2", "P13|I3"}));
  EXPECT_EQ(num(rows("SELECT PROGRAM_ITEM_BP FROM " + table("DS_BONUS_PROG_OFFER_ITEM_TBL") +
                     " WHERE PROGRAM_CHOICE = 'P11'")[0]),
            "60");
  EXPECT_EQ(rows("SELECT LNAME, P1_MONTH1, PROGRAM_FROM_DATE FROM " + table("DS_BONUS_PROG_OFFER_TBL")),
            (std::vector<std::string>{"Bonus \"one\"|2027-03|2027-03-01"}));
  EXPECT_EQ(rows("SELECT COUNT(*) FROM " + table("DS_PROGRAM_OFFER_ITEM_TBL")), (std::vector<std::string>{"0"}));
}

TEST_P(Program_Def_Test, TheProgramScreensInBothLanguages) {
  for (T_Language language : {LATIN, ARABIC}) {
    const std::string suffix = language == ARABIC ? "_ar" : "_en";
    auto& form = new_program("41", 0, language);
    ASSERT_EQ(type(form, "PROGRAM_MONTH", "032027"), kLogicTrue) << last_box();
    ASSERT_EQ(type(form, "C1_MONTH1_BP", "100"), kLogicTrue);
    ASSERT_EQ(type_cell(*form.Month1_Grid(), "C1_MONTH1_ITEM_ID", 1, "I1"), kLogicTrue) << last_box();
    ASSERT_EQ(type_cell(*form.Program_Grid(), "PROGRAM_ITEM_ID", 1, "I3"), kLogicTrue) << last_box();
    form.resize(900, 706);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    grab(form, "program_offer" + suffix);
    EXPECT_EQ(form.Get_Control("DS_PROGRAM_OFFER")->geometry().center().x() > form.width() / 2, language == ARABIC);
    form.close();
    auto& bonus = open<TB_DS_BONUS_PROG_OFFER>("TB_DS_BONUS_PROG_OFFER", language);
    ASSERT_EQ(type(bonus, "DS_BONUS_PROG_OFFER", "2"), kLogicTrue) << last_box();
    ASSERT_EQ(type_cell(*bonus.Month2_Grid(), "P1_MONTH2_ITEM_ID", 1, "I2"), kLogicTrue) << last_box();
    bonus.resize(900, 706);
    bonus.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bonus));
    grab(bonus, "bonus_prog_offer" + suffix);
    bonus.close();
  }
}

}  // namespace
}  // namespace vdo
