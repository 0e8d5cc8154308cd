// The cheque-title screens on both engines, offscreen, read back with plain
// SQL, messages taken by the recorder: the award screen shows the range of
// its months and their periods, runs the award with the held titles loaded
// and says -2002, a range of eleven months says its number and -2003 and
// deletes nothing; the suggestion screen refuses a TO_TIMES of 0 (-1235)
// and writes suggestions only; the definition saves ID_LEVEL "1". Grabs of
// the three screens in both languages.
#include <gtest/gtest.h>

#include <QTest>
#include <string>
#include <vector>

#include "controls/base/control.h"
#include "core/codec.h"
#include "core/status.h"
#include "data/schema.h"
#include "distribution/core/period_points.h"
#include "distribution/screens/network_screens_fixture.h"
#include "distribution/screens/plan/chique_title_forms.h"
#include "session/messages.h"
#include "session/periods.h"

namespace vdo {
namespace {

using testing_distr::Engine;

// Runs the award and suggestion screens over one small set of titles, months and awards, and saves
// a new title through the definition screen. make_titles_company lays down the data, set_months
// types a range, the process button runs it, and rows() reads the result tables back as text for
// comparison. The expected windows all follow from A's three qualifying months at the start of
// 2023, so a change to that data changes the expected rows of both runs.
class Chique_Title_Forms_Test : public testing_network::Network_Screens_Test {
 protected:
  // The company with monthly "SA" periods from 2023-01-01, one title (2
  // groups, 1000 BP, 3 months, 500), A qualifying in 2023-01..03 and an
  // award of H inside the range.
  void make_titles_company(const std::string& company) {
    make_pay_company(company);
    TO_Periods* periods = Get_Session_Periods(kSession, "SA");
    // Thirty-six monthly periods from January 2023 number straight through the year end, so
    // December 2024 is period 12 + 12 = 024.
    periods->SetYear_Start("2023-01-01");
    periods->SetStart_Open(1);
    periods->SetFirst_Open(1);
    periods->SetLast_Open(36);
    O_Flds title;
    title.Add_Text_Fld("DS_CHIQUE_TITLE", "001");
    title.Add_Text_Fld("ANAME", Utf8_To_Cp1256("الفضي"));
    title.Add_Text_Fld("LNAME", "Silver");
    title.Add_Text_Fld("HELD", "0");
    title.Add_Num_Fld("GRP_COUNT", 2);
    title.Add_Num_Fld("GRP_BP", 1000);
    title.Add_Num_Fld("GRP_BP_ALONE", 0);
    title.Add_Num_Fld("YEAR_TIMES", 3);
    title.Add_Num_Fld("CHIQUE_AMOUNT", 500);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_CHIQUE_TITLE_TBL", title), 0);
    add_distr("A", "R", "1", 1, 1, "");
    // A gets exactly the three months the title asks for, each with 2 groups and 1100 points
    // against the required 2 and 1000.
    for (int p = 1; p <= 3; ++p) {
      O_Flds rec;
      rec.Add_Text_Fld("DISTR_ID", "A");
      rec.Add_Text_Fld("PERIOD_NO", Period_No_Text(std::to_string(p)));
      rec.Add_Num_Fld("GRP_COUNT", 2);
      rec.Add_Num_Fld("GRP_BP", 1100);
      rec.Add_Num_Fld("PERSONAL_BP", 100);
      ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_MONTH_CALC_DISTR_TBL", rec), 0);
    }
    // H gets no month figures here, so a run has nothing to award him again from; his row
    // vanishing shows that the range was cleared first. TO_DATE and MONTH_3 are not given.
    O_Flds award;
    award.Add_Text_Fld("DISTR_ID", "H");
    award.Add_Text_Fld("DS_CHIQUE_TITLE", "001");
    award.Add_Text_Fld("FROM_DATE", "2023-05");
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_DISTR_CHIQUE_TITLE_TBL", award), 0);
    session_.error_no = 0;
  }
  // The months typed into the two month edits, each checked as the screen
  // checks it.
  void set_months(TP_DS_CALC_CHIQUE_TITLE& form, const std::string& from, const std::string& to) {
    for (const auto& [name, date] : {std::pair<const char*, std::string>{"FROM_MONTH_DATE", from}, {"TO_MONTH_DATE", to}}) {
      O_Control* month = control(form, name);
      month->SetAsDate(date);
      EXPECT_EQ(month->DoValidate(), kLogicTrue) << last_box();
    }
    // Called once both months are in place, so the range is worked out from the final pair; the
    // tests read the dates and periods right after it.
    form.MONTH_DATEChangeValue(nullptr);
  }
  // One string per row, ordered by DISTR_ID so both engines compare alike. A NULL becomes empty
  // text but keeps its separator, so a row without MONTH_3 ends in a space.
  std::vector<std::string> rows(const std::string& table) {
    std::vector<std::string> out;
    Db_Result r = select("SELECT DISTR_ID,DS_CHIQUE_TITLE,FROM_DATE,TO_DATE,MONTH_3 FROM " + physical(table) +
                         " ORDER BY DISTR_ID");
    for (r.first(); !r.eof(); r.next())
      out.push_back(r.value(0).text + " " + r.value(1).text + " " + r.value(2).text + " " +
                    (r.value(3).is_null ? "" : r.value(3).text) + " " + (r.value(4).is_null ? "" : r.value(4).text));
    return out;
  }
  // Searches every box recorded since the last clear, not just the last one, and matches the
  // message by its Latin text.
  bool said(int number) {
    for (const auto& box : messages_.boxes)
      if (box.text.find(Get_Message_LText(number)) != std::string::npos) return true;
    return false;
  }
  // Gives each test and engine its own company number: 951 to 953 on SQLite, 971 to 973 on
  // MariaDB.
  std::string comp_of(int n) const { return std::to_string(GetParam() == Engine::sqlite ? 950 + n : 970 + n); }
};

INSTANTIATE_TEST_SUITE_P(Engines, Chique_Title_Forms_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Chique_Title_Forms_Test, TheAwardScreenShowsItsRangeAndRunsIt) {
  make_titles_company(comp_of(1));
  auto& form = open<TP_DS_CALC_CHIQUE_TITLE>("TP_DS_CALC_CHIQUE_TITLE");
  EXPECT_EQ(text(form, "LOAD_PREV_TITLE_DATA"), "1");
  // The range runs from the first day of the first month to the last day of the last, so
  // 2024-12-01 becomes 2024-12-31.
  set_months(form, "2023-01-01", "2024-12-01");
  EXPECT_EQ(control(form, "FROM_DATE")->GetAsDate(), "2023-01-01");
  EXPECT_EQ(control(form, "TO_DATE")->GetAsDate(), "2024-12-31");
  EXPECT_EQ(text(form, "FROM_PERIOD_NO"), "001");
  EXPECT_EQ(text(form, "TO_PERIOD_NO"), "024");

  // Eleven months: refused, nothing deleted.
  const std::vector<std::string> before = rows("DS_DISTR_CHIQUE_TITLE_TBL");
  // The snapshot taken just before holds H's award of 2023-05, which lies inside this range, so a
  // delete ahead of the refusal would show up in the comparison.
  set_months(form, "2023-01-01", "2023-11-01");
  EXPECT_EQ(text(form, "TO_PERIOD_NO"), "011");
  messages_.clear();
  form.Panel()->click_btn("SYS_BTN_PROCESS");
  EXPECT_TRUE(said(kErr_Invalid_Date)) << last_box();
  EXPECT_TRUE(told(kMsg_Operation_Not_Done)) << last_box();
  EXPECT_EQ(rows("DS_DISTR_CHIQUE_TITLE_TBL"), before);
  // The depth has to be back at 0 after a refused run just as after a finished one.
  EXPECT_EQ(session_.depth, 0);

  // The two years: H's award of the range replaced by A's title.
  set_months(form, "2023-01-01", "2024-12-01");
  messages_.clear();
  form.Panel()->click_btn("SYS_BTN_PROCESS");
  EXPECT_TRUE(told(kMsg_Operation_Done)) << last_box();
  // A's window is the twelve months from 2023-01 to 2023-12, and the last column is 2023-03, the
  // month in which the third qualifying month is reached.
  EXPECT_EQ(rows("DS_DISTR_CHIQUE_TITLE_TBL"), (std::vector<std::string>{"A 001 2023-01 2023-12 2023-03"}));
  EXPECT_EQ(session_.depth, 0);
  // Cleared after the commit, the check box back to "1".
  EXPECT_EQ(text(form, "FROM_PERIOD_NO"), "");
  EXPECT_EQ(text(form, "LOAD_PREV_TITLE_DATA"), "1");
}

TEST_P(Chique_Title_Forms_Test, TheSuggestionScreenNeedsItsTimes) {
  make_titles_company(comp_of(2));
  const std::vector<std::string> awards = rows("DS_DISTR_CHIQUE_TITLE_TBL");
  auto& form = open<TP_DS_CALC_CHIQUE_TITLE_SUGGEST>("TP_DS_CALC_CHIQUE_TITLE_SUGGEST");
  set_months(form, "2023-01-01", "2024-12-01");
  // FROM_TIMES gets a usable value so that the 0 in TO_TIMES is what the refusal is about.
  control(form, "FROM_TIMES")->SetAsText("2");
  control(form, "TO_TIMES")->SetAsText("0");
  messages_.clear();
  form.Panel()->click_btn("SYS_BTN_PROCESS");
  EXPECT_TRUE(said(kErr_Data_Empty)) << last_box();
  EXPECT_FALSE(said(kMsg_Operation_Done));
  EXPECT_TRUE(rows("DS_DISTR_CHIQUE_TITLE_SUGGEST_TBL").empty());

  // With 2 to 3 times asked for, two qualifying months are enough for a suggestion, though the
  // title itself needs three.
  control(form, "TO_TIMES")->SetAsText("3");
  messages_.clear();
  form.Panel()->click_btn("SYS_BTN_PROCESS");
  EXPECT_TRUE(told(kMsg_Operation_Done)) << last_box();
  // Counted back from 2024-12: the window ending 2024-01 holds two months.
  EXPECT_EQ(rows("DS_DISTR_CHIQUE_TITLE_SUGGEST_TBL"), (std::vector<std::string>{"A 001 2023-02 2024-01 "}));
  // H's award is still there: a suggestion run leaves the award table as it was.
  EXPECT_EQ(rows("DS_DISTR_CHIQUE_TITLE_TBL"), awards);
}

TEST_P(Chique_Title_Forms_Test, TheDefinitionSavesItsLevelAndTheScreensInBothLanguages) {
  make_titles_company(comp_of(3));
  for (const char* table : {"S_CONCURENCY_TBL"}) {
    const Table_Schema* schema = Find_Table_Schema(table);
    ASSERT_NE(schema, nullptr);
    ASSERT_EQ(Apply_Table_Schema(*setup_, physical(table), Table_Schema_Columns(*schema), schema->key), 0);
  }
  // The table list is read again so that the connection knows the table just created.
  db_->force_Read_Db_Tables();
  auto& definition = open<TB_DS_CHIQUE_TITLE>("TB_DS_CHIQUE_TITLE");
  control(definition, "DS_CHIQUE_TITLE")->SetAsText("2");
  messages_.clear();
  // Validating the key turns the typed "2" into the stored form "002", which the queries below
  // look for.
  EXPECT_EQ(control(definition, "DS_CHIQUE_TITLE")->DoValidate(), kLogicTrue) << last_box();
  // The name control holds an Arabic and a Latin value, set separately; the Arabic one is
  // converted to code page 1256.
  O_Control* name = control(definition, "NAME");
  name->GetAValue()->SetAsText(Utf8_To_Cp1256("الذهبي"));
  name->GetLValue()->SetAsText("Gold");
  control(definition, "GRP_COUNT")->SetAsText("3");
  control(definition, "GRP_BP")->SetAsText("2000");
  control(definition, "YEAR_TIMES")->SetAsText("6");
  control(definition, "CHIQUE_AMOUNT")->SetAsText("1500");
  ASSERT_EQ(definition.do_Save_Form_Data(), 0) << last_box();
  // The test types no level, so the "1" comes from the screen's own save.
  EXPECT_EQ(value_of("SELECT ID_LEVEL FROM " + physical("DS_CHIQUE_TITLE_TBL") + " WHERE DS_CHIQUE_TITLE = '002'"), "1");
  EXPECT_EQ(value_of("SELECT LNAME FROM " + physical("DS_CHIQUE_TITLE_TBL") + " WHERE DS_CHIQUE_TITLE = '002'"), "Gold");

  if (GetParam() != Engine::sqlite) return;  // one set of pictures
  for (const T_Language language : {LATIN, ARABIC}) {
    const std::string suffix = language == ARABIC ? "_ar" : "_en";
    auto& title = open<TB_DS_CHIQUE_TITLE>("TB_DS_CHIQUE_TITLE", language);
    // Title 001 from the setup is loaded through its key, so the picture shows a filled form.
    control(title, "DS_CHIQUE_TITLE")->SetAsText("1");
    EXPECT_EQ(control(title, "DS_CHIQUE_TITLE")->DoValidate(), kLogicTrue) << last_box();
    title.resize(620, 450);
    title.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&title));
    grab(title, "chique_title" + suffix);
    auto& award = open<TP_DS_CALC_CHIQUE_TITLE>("TP_DS_CALC_CHIQUE_TITLE", language);
    // The months are set but the run is not started, since a committed run would clear the form
    // before the grab.
    set_months(award, "2023-01-01", "2024-12-01");
    award.resize(620, 330);
    award.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&award));
    grab(award, "calc_chique_title" + suffix);
    auto& suggest = open<TP_DS_CALC_CHIQUE_TITLE_SUGGEST>("TP_DS_CALC_CHIQUE_TITLE_SUGGEST", language);
    set_months(suggest, "2023-01-01", "2024-12-01");
    control(suggest, "FROM_TIMES")->SetAsText("2");
    control(suggest, "TO_TIMES")->SetAsText("3");
    suggest.resize(620, 370);
    suggest.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&suggest));
    grab(suggest, "calc_chique_title_suggest" + suffix);
  }
}

}  // namespace
}  // namespace vdo
