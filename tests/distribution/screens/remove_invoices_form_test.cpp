// The old-invoices clean-up screen on both engines, offscreen: its
// defaults, a run through the process button with the window it went
// through and the closing message, a failing window named in -2003, the
// process button off without a service centre, and grabs in both languages.
#include "distribution/screens/documents/remove_invoices_form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/panels/buttons.h"
#include "core/codec.h"
#include "core/globals.h"
#include "distribution/core/sa_params.h"
#include "distribution/documents/branch_clean_up.h"
#include "distribution/invoices/inv_schema.h"
#include "core/text.h"
#include "forms/toolbars/tool_bars.h"
#include "ship_screens_fixture.h"

namespace vdo {
namespace {

using testing_ship_screens::Ship_Screens_Fixture;

// Seeds settled cash invoices, clicks the clean-up screen's process button and checks which
// invoices remain and what the screen reports. SetUp adds the invoice and stock tables the run
// needs and fixes today's date, which the default cut-off depends on. Each test seeds first and
// then opens the form for a given service centre, since that centre decides whether the button is
// on. The results are read from the form's last run, its text controls, the message boxes and the
// invoice table.
class Remove_Invoices_Form_Test : public Ship_Screens_Fixture {
 protected:
  void SetUp() override {
    Register_Invoice_Schema();
    Ship_Screens_Fixture::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    for (const char* name : {"SA_INVOICES_ITEMS_TBL", "ST_TRANS_HEADERS_TBL", "ST_TRANS_DETAILS_TBL"}) make_table(name);
    // An ASSERT inside make_table returns from make_table alone, so a failed table has to be
    // noticed here.
    if (HasFatalFailure()) return;
    row("SA_SALES_LOCATIONS_TBL", {{"SL_LOC_ID", "1"}, {"ANAME", Utf8_To_Cp1256("المركز الأول")}, {"LNAME", "First centre"}});
    saved_today_ = Main_Data().Today_Date;
    // With today fixed at 2020-12-15 the screen proposes 2020-09-30 as its cut-off, whatever day
    // the test runs.
    Main_Data().Today_Date = "2020-12-15";
  }
  void TearDown() override {
    Main_Data().Today_Date = saved_today_;
    Ship_Screens_Fixture::TearDown();
  }

  TP_DS_REMOVE_INVOICES& open_screen(const std::string& centre, T_Language language = LATIN) {
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TP_DS_REMOVE_INVOICES", nullptr, id_);
    auto* form = dynamic_cast<TP_DS_REMOVE_INVOICES*>(made.get());
    EXPECT_NE(form, nullptr);
    // forms_ takes the form over on the next line, so made has to let go of it or it would be
    // deleted twice.
    made.release();
    forms_.emplace_back(form);
    EXPECT_EQ(form->Load_Status(), 0) << form->Load_Error();
    EXPECT_EQ(Check_Screen_Names(*form), std::vector<std::string>{});
    form->SetOwner_Module_Id("SA");
    form->Perm().Set_Full_Permission();
    // Set between creation and Start_Form, so that the centre is in place when the screen starts
    // and fills its defaults.
    form->Sa_Params()->Set_Param_Text("DEF_SL_LOC", centre);
    form->Start_Form(form);
    form->Set_Lang(language);
    Set_Session_Error_No(id_, 0);
    return *form;
  }
  static std::string text(U_Abs_form& form, const char* name) { return Trim_Text(control(form, name)->GetAsText()); }
  static bool process_on(TP_DS_REMOVE_INVOICES& form) { return form.Panel()->btn_enable("SYS_BTN_PROCESS"); }
  // A cash invoice of the centre with one line, all of it issued.
  void settled(const std::string& id, const std::string& date, const std::string& loc = "1") {
    row("AR_INV_TBL", {{"FLAG_TYPE", "CA"}, {"DOC_ID", id}, {"DOC_DATE", date}, {"SL_LOC_ID", loc}, {"VOID", "0"}});
    row("SA_INVOICES_ITEMS_TBL", {{"DOC_TYPE", "CA"}, {"DOC_ID", id}, {"ITEM_ID", "A"}, {"QTY", "2"}, {"ST_QTY", "0"},
                                  {"NET_VALUE", "5"}, {"GIFT_TYPE", "0"}});
    // The issue points back to the invoice through TRNSF_TYPE and ORG_VOU. Its quantity of 2 with
    // sign -1 matches the line's 2, which leaves nothing open on the invoice.
    row("ST_TRANS_HEADERS_TBL", {{"TRANS_TYPE", "SL_IS_SLO_O"}, {"VOU_ID", "V" + id}, {"TRNSF_TYPE", "CA"},
                                 {"ORG_VOU", id}, {"NO_MODIFY", "0"}});
    row("ST_TRANS_DETAILS_TBL", {{"TRANS_TYPE", "SL_IS_SLO_O"}, {"VOU_ID", "V" + id}, {"ITEM_ID", "A"}, {"QTY", "2"},
                                 {"VOU_SIGN", "-1"}, {"RATIO", "0"}});
  }
  // Reads all centres together, so the removal of another centre's invoice shows as well.
  std::vector<std::string> invoices() {
    return rows("SELECT DOC_ID FROM " + table("AR_INV_TBL") + " ORDER BY DOC_ID");
  }

  std::string saved_today_;
};

INSTANTIATE_TEST_SUITE_P(Engines, Remove_Invoices_Form_Test,
                         testing::Values(testing_session::Engine::sqlite, testing_session::Engine::mariadb),
                         test_engines::engine_name);

// A window starts at the oldest invoice left and spans 60 days. C1 opens 2020-01-10 to 2020-03-10,
// which also takes X1 because other branches are included. The next window starts at C2, not on
// the day after the first: 2020-05-20 to 2020-07-19. That makes two windows, and LATE stays
// because it is one day past the cut-off.
TEST_P(Remove_Invoices_Form_Test, ARunThroughTheButtonCleansWindowByWindowAndSaysSo) {
  settled("C1", "2020-01-10");
  settled("C2", "2020-05-20");
  settled("X1", "2020-01-11", "2");  // another centre's
  settled("LATE", "2020-10-01");     // after the cut-off
  TP_DS_REMOVE_INVOICES& form = open_screen("1");
  EXPECT_EQ(text(form, "TO_DATE"), "2020-09-30");
  EXPECT_EQ(text(form, "DIVIDED_DAYS"), "60");
  EXPECT_EQ(text(form, "REMOVE_OTHER_BRANCHES_INV"), "1");
  EXPECT_EQ(text(form, "LOC_ID"), "1");
  EXPECT_EQ(control(form, "LOC_NAME_DISPLAY")->GetLText(), "First centre") << last_box();
  ASSERT_TRUE(process_on(form));

  messages_.clear();
  form.Panel()->click_btn("SYS_BTN_PROCESS");
  ASSERT_NE(form.Last_Run(), nullptr);
  EXPECT_EQ(form.Last_Run()->windows, 2);
  EXPECT_EQ(form.Last_Run()->first_failure, 0);
  EXPECT_EQ(invoices(), std::vector<std::string>{"LATE"});
  EXPECT_EQ(text(form, "COUNT_TIMES"), "2");
  // The range shown is that of the last window, not of the whole run.
  EXPECT_EQ(text(form, "RUN_FROM_DATE"), "2020-05-20");
  EXPECT_EQ(text(form, "RUN_TO_DATE"), "2020-07-19");
  ASSERT_FALSE(messages_.boxes.empty());
  EXPECT_NE(last_box().find("Operation Done Successfully"), std::string::npos) << last_box();
  EXPECT_TRUE(process_on(form));
}

TEST_P(Remove_Invoices_Form_Test, AFailingWindowIsNamedInTheClosingMessage) {
  settled("C1", "2020-01-10");
  settled("C2", "2020-05-20");
  const std::string trigger = "T" + prefix_;
  // The trigger refuses to delete C1's line, in each engine's own syntax. The first window fails
  // and C1 keeps its header too, while the run goes on and removes C2 in the second window.
  if (GetParam() == testing_session::Engine::mariadb)
    run("CREATE TRIGGER " + trigger + " BEFORE DELETE ON " + table("SA_INVOICES_ITEMS_TBL") +
            " FOR EACH ROW BEGIN IF OLD.DOC_ID = 'C1' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'; "
            "END IF; END",
        {});
  else
    run("CREATE TRIGGER " + trigger + " BEFORE DELETE ON " + table("SA_INVOICES_ITEMS_TBL") +
            " WHEN OLD.DOC_ID = 'C1' BEGIN SELECT RAISE(ABORT, 'refused'); END",
        {});
  TP_DS_REMOVE_INVOICES& form = open_screen("1");
  messages_.clear();
  form.Panel()->click_btn("SYS_BTN_PROCESS");
  EXPECT_EQ(invoices(), std::vector<std::string>{"C1"});
  EXPECT_NE(last_box().find("Operation Done Not Successfully (2020-01-10 - 2020-03-10)"), std::string::npos)
      << last_box();
  run("DROP TRIGGER " + trigger, {});
}

TEST_P(Remove_Invoices_Form_Test, WithoutAServiceCentreTheProcessStaysOff) {
  // An empty text, 0, a dash and a slash all count as no centre. The check with centre 1
  // afterwards shows that the centre is what turns the button on.
  for (const char* centre : {"", "0", "-", "/"}) {
    TP_DS_REMOVE_INVOICES& form = open_screen(centre);
    EXPECT_FALSE(process_on(form)) << "'" << centre << "'";
  }
  EXPECT_TRUE(process_on(open_screen("1")));
}

TEST_P(Remove_Invoices_Form_Test, GrabsInBothLanguages) {
  for (const T_Language language : {LATIN, ARABIC}) {
    // The second pass needs its own invoice, because the run of the first has already removed C1.
    settled(language == LATIN ? "C1" : "C2", "2020-01-10");
    TP_DS_REMOVE_INVOICES& form = open_screen("1", language);
    form.resize(720, 400);
    // Clicked before the grab so that the picture shows the screen after a run.
    form.Panel()->click_btn("SYS_BTN_PROCESS");
    grab(form, language == LATIN ? "remove_invoices_en" : "remove_invoices_ar");
  }
}

}  // namespace
}  // namespace vdo
