// The month-calculation document on both engines, offscreen: it opens on
// the last period with its end date and follows a change of period; F2
// writes what the monthly run writes (compared with the run called
// directly on a copy), and again without doubling; a write refused in the
// middle rolls every row back, shows the run's message and keeps the
// screen's contents; a period held by another station is refused with
// -1160 naming it; periods 9 and 10 are run under their stored numbers; no
// period refuses the save with the run's period message. The search screen
// lists the documents' table and pages. Grabs in both languages.
#include "distribution/screens/bonus/month_calc.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "controls/base/control.h"
#include "controls/edits/db_combo.h"
#include "controls/edits/list_box.h"
#include "core/codec.h"
#include "core/number.h"
#include "core/status.h"
#include "data/session_trans.h"
#include "distribution/network/month_trans_fixture.h"
#include "distribution/screens/distr_screens.h"
#include "forms/definitions/form_classes.h"
#include "forms/search/search_form.h"
#include "grids/columns/column.h"
#include "grids/columns/edit_columns.h"
#include "grids/search/search_grid.h"
#include "kit/message_recorder.h"
#include "kit/temp_dir.h"

namespace vdo {

namespace {

using testing_distr::Engine;

// Runs the month calculation through its screen and compares the rows in the tables with those of
// a direct run or with those from before. Each test makes its own company with
// make_month_company() or make_company(), opens a screen with open(), and reads results through
// month_rows() and the recorded message boxes. The fault and the seam used to disturb a run are
// set through free functions and outlast a test, so TearDown clears them. Screens are freed before
// that and before the base fixture ends.
class Month_Calc_Test : public testing_distr::Month_Trans_Db_Test {
 protected:
  void SetUp() override {
    Month_Trans_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    Register_Edit_Columns();
    Register_Search_Forms();
    Register_Distr_Screens();
  }
  void TearDown() override {
    forms_.clear();
    Set_Month_Save_Fault(0);
    Set_Month_Run_Seam(nullptr);
    Month_Trans_Db_Test::TearDown();
  }
  // Each test passes its own n, so tests and engines do not share a company: comp(3) is "813" on
  // SQLite and "823" on MariaDB. With n above 9 the two ranges would meet.
  std::string comp(int n) const { return std::to_string(GetParam() == Engine::sqlite ? 810 + n : 820 + n); }

  // The month fixture with its plan on the company.
  void make_company(const std::string& company, int last_open = 7) {
    // The company comes first, since the fixture and plan are written for it. With last_open 7 it
    // has periods 1 to 7; with 0 it has none.
    make_month_company(company, last_open);
    write_month_fixture();
    write_month_plan(company);
  }

  TP_DS_MONTH_CALC& open(T_Language language) {
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TP_DS_MONTH_CALC", nullptr, kSession);
    auto* form = dynamic_cast<TP_DS_MONTH_CALC*>(made.get());
    EXPECT_NE(form, nullptr);
    // Ownership passes from the base pointer to forms_, which holds the screen under its own type
    // until TearDown.
    made.release();
    forms_.emplace_back(form);
    EXPECT_EQ(form->Load_Status(), 0) << form->Load_Error();
    form->SetOwner_Module_Id("SA");
    form->Start_Form(form);
    form->Set_Lang(language);
    return *form;
  }
  static O_Control* control(TP_DS_MONTH_CALC& form, const char* name) {
    auto* found = dynamic_cast<O_Control*>(form.Get_Control(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  static std::string period_of(TP_DS_MONTH_CALC& form) {
    O_Period_Combo* combo = form.Period_Combo();
    // Brings the choice on the screen into the buffer first, so that GetAsText does not return an
    // older value.
    combo->DoScreen2Buffer();
    return combo->GetAsText();
  }
  static void choose_period(TP_DS_MONTH_CALC& form, int period) {
    O_Period_Combo* combo = form.Period_Combo();
    // Items count from 0 and periods from 1: period 2 is item 1. This relies on the list starting
    // at period 1 without gaps.
    combo->SetSelected_Item(period - 1);
    combo->DoScreen2Buffer();
  }
  static std::string date_of(TP_DS_MONTH_CALC& form) { return control(form, "VOU_DATE")->GetAsDate(); }

  // The month rows of the company (the test's own connection reads them).
  std::vector<std::string> month_rows(const std::string& where = "") {
    Db_Result result;
    const std::string sql = "SELECT DISTR_ID, PERIOD_NO, PERSONAL_BP, GRP_BV, PD_BONUS, PD_BONUS_ACTUAL, TAX_AMOUNT FROM " +
                            physical("DS_MONTH_CALC_DISTR_TBL") + (where.empty() ? "" : " WHERE " + where) +
                            " ORDER BY PERIOD_NO, DISTR_ID";
    // EXPECT rather than ASSERT, because this function returns a value.
    EXPECT_TRUE(setup_->select(Sql_Statement(sql), result)) << setup_->last_error().message;
    std::vector<std::string> rows;
    for (result.first(); !result.eof(); result.next()) {
      std::string row;
      for (int i = 0; i < static_cast<int>(result.columns().size()); ++i) {
        const auto v = result.value(i);
        // A null gets its own mark, so it never compares equal to zero or to an empty text.
        std::string text = v.is_null ? "<null>" : v.text;
        // The first two columns are keys and stay as stored, so "007" does not become 7. The
        // amounts from index 2 on pass through a number, so that one amount written two ways
        // compares equal.
        if (i >= 2 && !v.is_null) text = Num2Text(Text2Num(text));
        row += (i == 0 ? "" : "|") + text;
      }
      rows.push_back(row);
    }
    return rows;
  }
  int net_rows() { return count_rows("DS_MONTH_DISTR_NET_BONUS_TBL"); }

  static void grab(QWidget& form, const std::string& name) {
    QDir().mkpath(VDO_DISTR_SCREENS_GRAB_DIR);
    form.grab().toImage().save(QString::fromStdString(std::string(VDO_DISTR_SCREENS_GRAB_DIR) + "/" + name + ".png"));
  }

  std::vector<std::unique_ptr<TP_DS_MONTH_CALC>> forms_;
  Message_Recorder messages_;
};

INSTANTIATE_TEST_SUITE_P(Engines, Month_Calc_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Month_Calc_Test, OpensOnTheLastPeriodAndFollowsItsChange) {
  // Only the periods matter here, so the company is made without the month fixture or plan.
  make_month_company(comp(1), 7);
  TP_DS_MONTH_CALC& form = open(LATIN);
  EXPECT_EQ(form.Period_Combo()->Items_Count(), 7);
  EXPECT_EQ(period_of(form), "007");
  EXPECT_EQ(date_of(form), "2024-07-31");
  choose_period(form, 2);
  // February 2024 has 29 days, so a fixed month length would show up here.
  EXPECT_EQ(date_of(form), "2024-02-29");
  EXPECT_EQ(control(form, "CALC_FROM_LEVEL_2")->GetCtrl_Mode(), CONTROL_IS_HIDDEN);
  EXPECT_TRUE(messages_.boxes.empty());
}

TEST_P(Month_Calc_Test, F2WritesWhatTheRunWritesAndASecondSaveReplacesIt) {
  // The copy, run directly.
  make_company(comp(2));
  T_Month_Run_Outcome direct;
  ASSERT_EQ(Run_Month_For_Screen(kSession, "007", nullptr, direct), 0) << direct.lmessage;
  const std::vector<std::string> expected = month_rows("PERIOD_NO = '007'");
  // Two empty lists would also be equal, so the direct run must have written something for the
  // comparison below to mean anything.
  ASSERT_FALSE(expected.empty());

  make_company(comp(3));
  TP_DS_MONTH_CALC& form = open(LATIN);
  control(form, "DESCR")->SetAsText("July");
  // The first save goes through the key, to cover the path from F2 to the run. The later ones call
  // Calc_Month() for its status.
  QTest::keyClick(&form, Qt::Key_F2);
  ASSERT_TRUE(messages_.boxes.empty()) << messages_.boxes[0].text;
  EXPECT_EQ(form.Last_Run().status, 0);
  EXPECT_EQ(month_rows("PERIOD_NO = '007'"), expected);
  EXPECT_EQ(count_rows("DS_MONTH_CALC_TBL"), 0) << "the document writes no row of its own";
  // Taken after the first save, as the count that the second save must leave unchanged.
  const int nets = net_rows();
  EXPECT_FALSE(form.Progress_Lines().empty());
  EXPECT_LE(static_cast<int>(form.Progress_Lines().size()), TP_DS_MONTH_CALC::kProgress_Lines);

  EXPECT_EQ(form.Calc_Month(), 0);
  EXPECT_EQ(month_rows("PERIOD_NO = '007'"), expected) << "replaced, never doubled";
  EXPECT_EQ(net_rows(), nets);
  form.resize(620, 460);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  grab(form, "month_calc_after_run_en");
  {
    TP_DS_MONTH_CALC& ar = open(ARABIC);
    // A third run of the same month, this time from a second screen while the first is still open.
    EXPECT_EQ(ar.Calc_Month(), 0);
    ar.resize(620, 460);
    ar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ar));
    grab(ar, "month_calc_after_run_ar");
    EXPECT_LT(ar.Get_Control("PERIOD_NO")->geometry().center().x(), ar.width() / 2)
        << "mirrored: the period, at the right in English, stands at the left";
  }
}

TEST_P(Month_Calc_Test, AFailedRunRollsBackShowsItsMessageAndKeepsTheScreen) {
  make_company(comp(4));
  // The whole list of rows is kept, not a count, so a row changed and not put back is noticed too.
  const std::vector<std::string> before = month_rows();
  TP_DS_MONTH_CALC& form = open(LATIN);
  choose_period(form, 7);
  control(form, "DESCR")->SetAsText("July run");
  Set_Month_Save_Fault(3);
  EXPECT_NE(form.Calc_Month(), 0);
  // Cleared at once, since the later runs in this test must meet only the claims and not this
  // fault.
  Set_Month_Save_Fault(0);
  EXPECT_EQ(month_rows(), before) << "every row rolled back";
  ASSERT_EQ(messages_.boxes.size(), 1u);
  EXPECT_NE(form.Last_Run().status, 0);
  // The box must carry the status number that the run itself reported.
  EXPECT_NE(messages_.boxes[0].text.find(std::to_string(form.Last_Run().status)), std::string::npos)
      << messages_.boxes[0].text;
  EXPECT_EQ(period_of(form), "007");
  EXPECT_EQ(control(form, "DESCR")->GetAsText(), "July run");
  EXPECT_FALSE(form.Progress_Lines().empty()) << "the progress list stays";

  // Another station holds July: -1160 naming its user, nothing written.
  messages_.clear();
  // The claim is kept through both the English and the Arabic refusal and ended after the second.
  pid_t other = hold_claim_elsewhere("007", "U1");
  EXPECT_EQ(form.Calc_Month(), kErr_Rec_In_Use);
  EXPECT_EQ(month_rows(), before);
  ASSERT_EQ(messages_.boxes.size(), 1u);
  EXPECT_NE(messages_.boxes[0].text.find("1160"), std::string::npos) << messages_.boxes[0].text;
  EXPECT_NE(messages_.boxes[0].text.find("user U1"), std::string::npos) << messages_.boxes[0].text;

  // In Arabic the run's message is shown in Arabic.
  messages_.clear();
  form.Set_Lang(ARABIC);
  EXPECT_EQ(form.Calc_Month(), kErr_Rec_In_Use);
  end_claim_elsewhere(other, "007");
  ASSERT_EQ(messages_.boxes.size(), 1u);
  EXPECT_EQ(messages_.boxes[0].language, ARABIC);

  // Another station's real run held inside its transaction (on the
  // embedded database it holds the write lock the save would wait for): F2
  // is refused by the claim before the save begins, naming it, and the held
  // run then completes.
  messages_.clear();
  // Two pipes keep the processes in step: the child reports on ready that it has reached its hold,
  // then waits for a byte on go.
  int ready[2];
  int go[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(go), 0);
  const pid_t child = start_child_run("calculate", ready, go);
  ASSERT_GT(child, 0);
  // Without this wait the save below could run before the child holds the month, and then succeed.
  ASSERT_TRUE(child_reached(ready));
  EXPECT_EQ(form.Calc_Month(), kErr_Rec_In_Use);
  char byte = 'g';
  // The byte lets the child go on, and only after the screen was refused, so the refusal is known
  // to have met a run still under way.
  ASSERT_EQ(write(go[1], &byte, 1), 1);
  close(go[1]);
  int status = 0;
  // Waiting for the child's end also makes sure that the month is no longer being run when the
  // last save starts.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the held run completes";
  ASSERT_EQ(messages_.boxes.size(), 1u);
  EXPECT_NE(messages_.boxes[0].text.find("1160"), std::string::npos) << messages_.boxes[0].text;
  // U7 is the child run's user, while the earlier claim was U1's, so an old message cannot pass
  // for this one.
  EXPECT_NE(messages_.boxes[0].text.find("user U7"), std::string::npos) << messages_.boxes[0].text;

  // Free again once the holder is gone (its row left behind): the same
  // screen runs the month.
  messages_.clear();
  EXPECT_EQ(form.Calc_Month(), 0);
  EXPECT_TRUE(messages_.boxes.empty());
}

TEST_P(Month_Calc_Test, PeriodsNineAndTenRunUnderTheirStoredNumbers) {
  make_company(comp(5), 10);
  TP_DS_MONTH_CALC& form = open(LATIN);
  // The two periods on either side of the change from one digit to two: they must be stored as
  // "009" and "010", and the unpadded forms must not occur.
  for (int period : {9, 10}) {
    choose_period(form, period);
    ASSERT_EQ(form.Calc_Month(), 0) << period << ": " << form.Last_Run().lmessage;
  }
  EXPECT_GT(count_rows("DS_MONTH_CALC_DISTR_TBL", "PERIOD_NO = '009'"), 0);
  EXPECT_GT(count_rows("DS_MONTH_CALC_DISTR_TBL", "PERIOD_NO = '010'"), 0);
  EXPECT_EQ(count_rows("DS_MONTH_CALC_DISTR_TBL", "PERIOD_NO IN ('9', '10')"), 0);
  // The screen still stands on the period chosen last, so its date is the end of October.
  EXPECT_EQ(date_of(form), "2024-10-31");
}

TEST_P(Month_Calc_Test, WithoutPeriodsTheSaveIsRefusedWithTheRunsMessage) {
  make_company(comp(6), 0);
  const std::vector<std::string> before = month_rows();
  TP_DS_MONTH_CALC& form = open(LATIN);
  // An empty list leaves no period to choose, and the save has to refuse this itself.
  EXPECT_EQ(form.Period_Combo()->Items_Count(), 0);
  EXPECT_EQ(form.Calc_Month(), kErr_Date_Out_Of_Periods);
  ASSERT_EQ(messages_.boxes.size(), 1u);
  EXPECT_NE(messages_.boxes[0].text.find("1152"), std::string::npos) << messages_.boxes[0].text;
  EXPECT_EQ(month_rows(), before);
}

TEST_P(Month_Calc_Test, TheSearchScreenListsTheDocumentsAndPages) {
  make_month_company(comp(7));
  // The rows are inserted directly, because the month document writes none to this table. They run
  // from V001, "Month 1", to V003, "Month 3".
  for (int i = 1; i <= 3; ++i) {
    Sql_Statement row("INSERT INTO " + physical("DS_MONTH_CALC_TBL") +
                      " (S_SERIAL, VOU_ID, VOU_DATE, PERIOD_NO, ADESCR, LDESCR) VALUES (:S, :V, :D, :P, :A, :L)");
    row.bind_text("S", "M" + std::to_string(i));
    row.bind_text("V", "V00" + std::to_string(i));
    row.bind_text("D", "2024-0" + std::to_string(i) + "-28");
    row.bind_text("P", "00" + std::to_string(i));
    row.bind_text("A", Utf8_To_Cp1256("حساب شهر ") + std::to_string(i));
    row.bind_text("L", "Month " + std::to_string(i));
    ASSERT_TRUE(setup_->execute(row)) << setup_->last_error().message;
  }
  for (T_Language language : {LATIN, ARABIC}) {
    // This form is not kept in forms_. It is freed at the end of each pass, before the next
    // language opens its own.
    std::unique_ptr<O_Query_Search_Form> form = Create_Query_Search_Form(kSession, "S_DS_MONTH_CALC");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Load_Status(), 0) << form->Load_Error();
    form->Set_Lang(language);
    form->Start_Form(form.get());
    EXPECT_EQ(form->Title().LText(), "Documents Search Form");
    O_Query_Search_Grid& grid = *form->Search_grid();
    std::vector<std::string> columns;
    for (int i = 0; i < grid.columncount(); ++i) columns.push_back(grid.get_column(i)->ID());
    EXPECT_EQ(columns, (std::vector<std::string>{"VOU_ID", "VOU_DATE", "DESCR"}));
    // ASSERT, because the lines below read rows 1 and 2.
    ASSERT_EQ(grid.Last_Visible_Record(), 3);
    EXPECT_EQ(grid.Get_astext("VOU_ID", 1), "V001");
    // The table has two descriptions but the grid one DESCR column, which must follow the language
    // set before the form was started.
    EXPECT_EQ(grid.Get_astext("DESCR", 2), language == LATIN ? "Month 2" : Utf8_To_Cp1256("حساب شهر 2"));
    form->resize(620, 460);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    grab(*form, language == LATIN ? "month_calc_search_en" : "month_calc_search_ar");
    // A window of two rows pages to the third document.
    grid.Extend_Grid_From_Bottom(2);
    // Back to the first document, so that paging starts from a known place.
    grid.Move_Top();
    EXPECT_EQ(grid.Get_astext("VOU_ID", 1), "V001");
    grid.Move_PgDn();
    bool third = false;
    // V003 may stand in either row after the page down, depending on how far a page moves, so all
    // the visible rows are searched.
    for (int row = 1; row <= grid.Last_Visible_Record(); ++row) third = third || grid.Get_astext("VOU_ID", row) == "V003";
    EXPECT_TRUE(third);
  }
}

}  // namespace
}  // namespace vdo
