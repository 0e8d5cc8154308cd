// The monthly bonus-tax run screen on both engines, offscreen: a month
// gives its first day and three-digit period across periods 9 and 10, a run
// of a quiet month commits with -2002 and clears, a month already paid is
// refused by the engine and rolls back with -2003, and grabs in both
// languages.
#include "distribution/screens/documents/calc_tax_form.h"

#include <gtest/gtest.h>

#include <string>

#include "core/number.h"
#include "core/text.h"
#include "distribution/documents/bonus_tax.h"
#include "forms/toolbars/tool_bars.h"
#include "session/periods.h"
#include "ship_screens_fixture.h"

namespace vdo {
namespace {

using testing_ship_screens::Ship_Screens_Fixture;

// Drives the run screen through its controls and its process button on each engine, and judges a
// run by the message box and by what is left on the form. SetUp makes the tables and fixes the
// session's "SA" periods; a test then opens the form, types a month and clicks. The message
// recorder gathers boxes across clicks, so it is cleared right before each run.
class Calc_Tax_Form_Test : public Ship_Screens_Fixture {
 protected:
  void SetUp() override {
    Ship_Screens_Fixture::SetUp();
    // A fatal failure or a skip in the base SetUp only returns from that function, so it has to be
    // checked here before the tables and the session are used.
    if (HasFatalFailure() || IsSkipped()) return;
    for (const char* name : {"DS_MONTH_CALC_DISTR_TBL", "DS_BONUS_TEMP_TBL", "DS_MONTH_DISTR_NET_BONUS_TBL",
                             "DS_TAX_GROUP_DISTR_TBL", "DS_TAX_GROUP_DETAIL_TBL", "DS_DISTR_EXTRA_TBL",
                             "DS_PAY_FOR_DISTR_TBL"})
      make_table(name);
    if (HasFatalFailure()) return;
    TO_Periods* periods = Get_Session_Periods(id_, "SA");
    // A year starting in January with periods 1 to 12 makes the period number equal the month
    // number, so September is 009. The expected periods below rest on this.
    periods->SetYear_Start("2024-01-01");
    periods->SetStart_Open(1);
    periods->SetFirst_Open(1);
    periods->SetLast_Open(12);
  }
  TP_DS_CALC_TAX& open_screen(T_Language language = LATIN) {
    auto& form = open<TP_DS_CALC_TAX>("TP_DS_CALC_TAX", language);
    form.Perm().Set_Full_Permission();
    return form;
  }
  // Do_Change is called by hand after the date is set, as the step that follows a user's edit; the
  // tests read the derived first day and period straight after it.
  static void month(U_Abs_form& form, const std::string& first_day) {
    O_Control* c = control(form, "MONTH_DATE");
    c->SetAsDate(first_day);
    c->Do_Change();
  }
  static std::string text(U_Abs_form& form, const char* name) { return Trim_Text(control(form, name)->GetAsText()); }
};

INSTANTIATE_TEST_SUITE_P(Engines, Calc_Tax_Form_Test,
                         testing::Values(testing_session::Engine::sqlite, testing_session::Engine::mariadb),
                         test_engines::engine_name);

TEST_P(Calc_Tax_Form_Test, AMonthGivesItsFirstDayAndPeriod) {
  struct Case {
    const char* any_day;
    const char* first;
    const char* period;
  };
  // The last day of September and the first of October sit on either side of the change from 009
  // to 010, where the padding drops from two zeros to one.
  const Case cases[] = {{"2024-09-17", "2024-09-01", "009"}, {"2024-09-30", "2024-09-01", "009"},
                        {"2024-10-01", "2024-10-01", "010"}, {"2024-10-31", "2024-10-01", "010"},
                        {"2024-01-05", "2024-01-01", "001"}};
  for (const Case& c : cases) {
    std::string first, period;
    Bonus_Tax_Month(id_, c.any_day, first, period);
    EXPECT_EQ(first + " " + period, std::string(c.first) + " " + c.period) << c.any_day;
  }
  auto& form = open_screen();
  month(form, "2024-10-01");
  EXPECT_EQ(control(form, "MONTH_FIRST_DATE")->GetAsDate(), "2024-10-01");
  EXPECT_EQ(text(form, "PERIOD_NO"), "010");
}

TEST_P(Calc_Tax_Form_Test, ARunCommitsOrRollsBackWithItsMessage) {
  auto& form = open_screen();
  month(form, "2024-09-01");
  messages_.clear();
  form.Panel()->click_btn("SYS_BTN_PROCESS");
  EXPECT_NE(last_box().find("Operation Done Successfully"), std::string::npos) << last_box();
  EXPECT_TRUE(text(form, "PERIOD_NO").empty());  // cleared after the commit

  // A month already paid: the engine refuses it, the run rolls back.
  row("DS_PAY_FOR_DISTR_TBL", {{"DS_PAY_FOR_DISTR", "P1"}, {"DISTR_ID", "D1"}, {"PERIOD_DATE", "2024-09-01"},
                               {"BONUS_TYPE", "1"}, {"PAID_AMOUNT", "10"}});
  // The month is typed again because the commit above emptied the form.
  month(form, "2024-09-01");
  messages_.clear();
  form.Panel()->click_btn("SYS_BTN_PROCESS");
  // The success text is not contained in this one, so neither search can match the other's
  // message.
  EXPECT_NE(last_box().find("Operation Done Not Successfully"), std::string::npos) << last_box();
  // A refused run keeps its input, unlike the committed one: the period still reads 009, and the
  // end time is filled.
  EXPECT_EQ(text(form, "PERIOD_NO"), "009");
  EXPECT_FALSE(text(form, "END_OP_TIME_CTRL").empty());
}

TEST_P(Calc_Tax_Form_Test, GrabsInBothLanguages) {
  for (const T_Language language : {LATIN, ARABIC}) {
    auto& form = open_screen(language);
    month(form, "2024-10-01");
    grab(form, language == LATIN ? "calc_tax_en" : "calc_tax_ar");
  }
}

}  // namespace
}  // namespace vdo
