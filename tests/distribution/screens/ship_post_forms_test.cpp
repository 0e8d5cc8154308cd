// The shipment GL link parameters and posting screens on both engines,
// offscreen, over the posting tests' company (voucher type "01", the small
// chart of accounts): the parameters stored for all users and the screen
// closed, an analytical number its account does not allow refused and the
// number's search held to the account; the posting screen run over the
// dates chosen, -2002 after a commit, the numbered refusal and -2003 after
// a rollback with nothing written. Both screens grabbed in English and
// Arabic.
#include "distribution/screens/documents/ship_post_forms.h"

#include <gtest/gtest.h>

#include <QDir>
#include <memory>
#include <string>
#include <vector>

#include "controls/base/control.h"
#include "controls/base/custom_control.h"
#include "controls/edits/date_combo.h"
#include "distribution/core/ds_system.h"
#include "distribution/documents/ship_post_fixture.h"
#include "forms/definitions/definition_check.h"
#include "forms/definitions/form_classes.h"
#include "forms/search/search_form.h"
#include "forms/toolbars/tool_bars.h"
#include "grids/columns/edit_columns.h"
#include "kit/message_recorder.h"
#include "session/perms.h"

namespace vdo {
namespace {

using testing_distr::Engine;

// Drives the two screens as a user would: values go in through enter, the process button is
// clicked, and the outcome is checked in the message boxes, on the form and in the database. The
// base class supplies the company and the posting helpers, such as driver, shipment, document and
// written. open keeps each form alive in forms_ until TearDown, and messages_ gathers the boxes
// that the checks read. Tests clear messages_ before a step they check, because last_box looks
// only at the newest box.
class Ship_Post_Forms_Test : public testing_gl::Ship_Post_Test {
 protected:
  void SetUp() override {
    Ship_Post_Test::SetUp();
    // A fatal assertion or a skip in the base SetUp leaves only that function, so it has to be
    // asked about here before going on.
    if (HasFatalFailure() || IsSkipped()) return;
    Register_Edit_Columns();
    Register_Search_Forms();
    std::string error;
    ASSERT_EQ(Register_DS_SYSTEM(false, error), 0) << error;
    Register_Ship_Post_Screens();
  }
  void TearDown() override {
    // The forms are destroyed before the base class takes its session down. It also matters that
    // messages_ is declared after forms_ and so would be destroyed first if the forms were left to
    // the destructor.
    forms_.clear();
    Ship_Post_Test::TearDown();
  }

  template <class F>
  F& open(const char* cls, T_Language language) {
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form(cls, nullptr, kSession);
    auto* form = dynamic_cast<F*>(made.get());
    EXPECT_NE(form, nullptr) << cls;
    // Ownership passes from the smart pointer to forms_ through the cast pointer. The vector holds
    // pointers, so a reference returned earlier stays good when a later open makes it grow.
    made.release();
    forms_.emplace_back(form);
    EXPECT_EQ(form->Load_Status(), 0) << form->Load_Error();
    EXPECT_EQ(Check_Screen_Names(*form), std::vector<std::string>{}) << cls;
    form->SetOwner_Module_Id("SA");
    form->Perm().Set_Full_Permission();
    form->Start_Form(form);
    form->Set_Lang(language);
    return *form;
  }
  static O_Control* control(U_Abs_form& form, const char* name) {
    auto* found = dynamic_cast<O_Control*>(form.Get_Control(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  // Setting the text and validating it are separate calls. The answer tells whether the value was
  // accepted, and any refusal text is in messages_.
  static T_Logic enter(U_Abs_form& form, const char* name, const std::string& text) {
    O_Control* c = control(form, name);
    c->SetAsText(text);
    return c->DoValidate();
  }
  // The placeholder keeps failure output readable when no box came up, and no expected message
  // equals it.
  std::string last_box() const { return messages_.boxes.empty() ? "<none>" : messages_.boxes.back().text; }
  std::string all_boxes() const {
    std::string text;
    for (const auto& box : messages_.boxes) text += box.text + "\n";
    return text;
  }
  static void grab(QWidget& form, const std::string& file) {
    // mkpath also succeeds when the directory is already there. The result of saving is not
    // checked, so the pictures are a by-product and cannot fail a test.
    QDir().mkpath(VDO_DISTR_SCREENS_GRAB_DIR);
    form.grab().toImage().save(QString::fromStdString(std::string(VDO_DISTR_SCREENS_GRAB_DIR) + "/" + file + ".png"));
  }

  std::vector<std::unique_ptr<U_Abs_form>> forms_;
  Message_Recorder messages_;
};

// Every TEST_P in the suite runs once for each engine, with engine_name giving the readable
// suffix.
INSTANTIATE_TEST_SUITE_P(Engines, Ship_Post_Forms_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Ship_Post_Forms_Test, TheLinkParametersAreStoredForAllUsersAndTheScreenCloses) {
  auto& form = open<TP_DS_SHIP_PARAMS>("TP_DS_SHIP_PARAMS", LATIN);
  // The account goes in first because the number's search and validation both depend on it.
  ASSERT_EQ(enter(form, "DS_SHIP_CASHBOX_GL_AC", "2101"), kLogicTrue) << last_box();
  // The number's search offers the numbers of the account above it.
  auto* number = dynamic_cast<O_CustomControl*>(form.Get_Control("DS_SHIP_CASHBOX_GL_ID"));
  ASSERT_NE(number, nullptr);
  O_Flds none;
  // The event is called directly with an empty field set, and the filter it leaves on the control
  // is then read. Only the presence of the account is checked, not the exact SQL.
  form.GL_IdSearch_Query_Filter_Event(number, none);
  EXPECT_NE(number->SQL_Where().find("2101"), std::string::npos) << number->SQL_Where();
  // number -> accepted for the linked account 2101
  const std::pair<const char*, T_Logic> numbers[] = {{"W3", kLogicFalse}, {"W9", kLogicFalse}, {"W1", kLogicTrue}};
  // W1 comes last on purpose of order: the refused values are tried first, so the accepted one is
  // left in the control and is what the later query finds stored.
  for (const auto& [typed, accepted] : numbers) {
    messages_.clear();
    EXPECT_EQ(enter(form, "DS_SHIP_CASHBOX_GL_ID", typed), accepted) << typed << " " << last_box();
  }
  // Each account stands before its own number. W9 was refused above under account 2101 and is
  // accepted here under 1102, which shows that the check follows the linked account and not the
  // number alone.
  const std::vector<std::pair<const char*, const char*>> values = {
      {"DS_SHIP_CUSTODY_GL_AC", "1102"}, {"DS_SHIP_CUSTODY_GL_ID", "W9"}, {"DS_SHIP_JVR_TYPE", "01"},
      {"DS_SHIP_EXTRA_CASHBOX_GL_AC", "1101"}, {"DS_SHIP_REVENUE_EXTRA_GL_AC", "2104"}};
  for (const auto& [name, value] : values) {
    messages_.clear();
    ASSERT_EQ(enter(form, name, value), kLogicTrue) << name << " " << last_box();
  }
  grab(form, "ship_params_en");
  form.Set_Lang(ARABIC);
  grab(form, "ship_params_ar");
  form.Set_Lang(LATIN);
  // A form that was never shown is also not visible, so without this call the check after the
  // click would pass even if the screen did not close.
  form.show();
  messages_.clear();
  ASSERT_TRUE(form.Panel()->click_btn("SYS_BTN_PROCESS"));
  EXPECT_FALSE(form.isVisible()) << all_boxes();
  // The filter on USER_NO picks the rows kept for all users, and parameters left empty are
  // dropped, so the list holds exactly the seven values entered. The ordering makes the comparison
  // the same on both engines.
  EXPECT_EQ(rows("SELECT PARAM_ID, PARAM_VAL FROM " + params_ +
                 " WHERE USER_NO = 'NO' AND PARAM_ID LIKE 'DS_SHIP%' AND PARAM_VAL <> '' ORDER BY PARAM_ID"),
            (std::vector<std::string>{"DS_SHIP_CASHBOX_GL_AC|2101", "DS_SHIP_CASHBOX_GL_ID|W1",
                                      "DS_SHIP_CUSTODY_GL_AC|1102", "DS_SHIP_CUSTODY_GL_ID|W9",
                                      "DS_SHIP_EXTRA_CASHBOX_GL_AC|1101", "DS_SHIP_JVR_TYPE|01",
                                      "DS_SHIP_REVENUE_EXTRA_GL_AC|2104"}));
  // Opened again, the screen shows what was stored.
  auto& again = open<TP_DS_SHIP_PARAMS>("TP_DS_SHIP_PARAMS", LATIN);
  // This is a second form object, so its values cannot be left over from the first one's controls.
  // The voucher type has to keep its leading zero.
  EXPECT_EQ(control(again, "DS_SHIP_CASHBOX_GL_ID")->GetAsText(), "W1");
  EXPECT_EQ(control(again, "DS_SHIP_JVR_TYPE")->GetAsText(), "01");
}

TEST_P(Ship_Post_Forms_Test, ThePostingScreenRunsOverTheDatesChosen) {
  driver("R1");
  shipment("S1", "100");
  shipment("S2", "250");
  // The document is dated 5 March 2024, inside the range of 1 to 31 March set below, and carries
  // both shipments.
  document("DLV", "DLV1", "R1", "2024-03-05", {{"S1", ""}, {"S2", ""}});
  auto& form = open<TP_DS_SHIP_DLV_POST2GL>("TP_DS_SHIP_DLV_POST2GL", LATIN);
  auto* range = dynamic_cast<O_Date_Combo*>(form.Get_Control("O_DATE_COMBO1"));
  ASSERT_NE(range, nullptr);
  EXPECT_EQ(range->Items_Count(), 10);
  // The combo's from-date editor and the form's FROM_DATE control must be one object, so a date
  // set by name is also the combo's date. The cast brings both pointers to the same type for
  // comparison.
  EXPECT_EQ(static_cast<O_Control*>(range->FromDateEdit()), control(form, "FROM_DATE"));
  control(form, "FROM_DATE")->SetAsDate("2024-03-01");
  control(form, "TO_DATE")->SetAsDate("2024-03-31");
  grab(form, "ship_post2gl_en");
  form.Set_Lang(ARABIC);
  grab(form, "ship_post2gl_ar");
  form.Set_Lang(LATIN);

  messages_.clear();
  ASSERT_TRUE(form.Panel()->click_btn("SYS_BTN_PROCESS"));
  EXPECT_EQ(last_box(), "Operation Done Successfully") << all_boxes();
  EXPECT_EQ(written(), "1/2/1/1");
  // The voucher row's first column, up to the first bar, is the number that the form must have
  // kept.
  EXPECT_EQ(form.f_jv_no, vouchers().front().substr(0, vouchers().front().find('|')));
  // Only the length of the time text is checked, since the clock reading differs from run to run.
  EXPECT_EQ(control(form, "START_OP_TIME_CTRL")->GetAsText().size(), 8u);
  EXPECT_EQ(control(form, "END_OP_TIME_CTRL")->GetAsText().size(), 8u);

  // A driver without an account: the numbered refusal, then -2003.
  driver("R9", "0");
  shipment("S3", "40");
  // The new document falls inside the dates still set on the form, so the second click picks it up
  // without touching the range.
  document("DLV", "DLV2", "R9", "2024-03-06", {{"S3", ""}});
  messages_.clear();
  ASSERT_TRUE(form.Panel()->click_btn("SYS_BTN_PROCESS"));
  int refusals = 0;
  // Each comparison adds 0 or 1, so the sum counts the boxes with the refusal. A plain search
  // would not notice the message being shown twice.
  for (const auto& box : messages_.boxes) refusals += box.text.find("Account ID can not be left empty") != std::string::npos;
  EXPECT_EQ(refusals, 1) << "the numbered refusal, once: " << all_boxes();
  EXPECT_EQ(last_box(), "Operation Done Not Successfully") << all_boxes();
  EXPECT_EQ(form.Empty_Driver, "R9");
  // The same figures as after the first run: the failed posting added nothing, and the earlier
  // committed one is still there.
  EXPECT_EQ(written(), "1/2/1/1");
}

}  // namespace
}  // namespace vdo
