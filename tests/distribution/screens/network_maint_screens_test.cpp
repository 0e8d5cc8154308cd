// The network maintenance screens on both engines, offscreen, read back with
// plain SQL: the code correction screen's "Fill" twice shows the same counts
// and writes nothing, its process writes the corrected rows and says -2002,
// a failed save (the work table gone, a refused commit) shows its number and
// leaves everything as it was. Grabs in both languages after a fill.
#include <gtest/gtest.h>

#include <QDir>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "controls/base/control.h"
#include "controls/panels/buttons.h"
#include "core/number.h"
#include "core/status.h"
#include "data/db/faults.h"
#include "distribution/core/ds_system.h"
#include "distribution/network/icode.h"
#include "distribution/network/pay_db_fixture.h"
#include "distribution/screens/distr_screens.h"
#include "distribution/screens/network/icode_correct_form.h"
#include "forms/definitions/form_classes.h"
#include "forms/search/search_form.h"
#include "forms/toolbars/tool_bars.h"
#include "grids/columns/edit_columns.h"
#include "kit/message_recorder.h"
#include "session/messages.h"
#include "session/perms.h"

namespace vdo {
namespace {

using testing_distr::Engine;
using testing_distr::Pay_Db_Test;

class Network_Maint_Screens_Test : public Pay_Db_Test {
 protected:
  void SetUp() override {
    Pay_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    Register_Edit_Columns();
    Register_Search_Forms();
    Register_Distr_Screens();
    std::string error;
    ASSERT_EQ(Register_DS_SYSTEM(false, error), 0) << error;
  }
  void TearDown() override {
    forms_.clear();
    Pay_Db_Test::TearDown();
  }
  std::string comp(int n) const { return std::to_string(GetParam() == Engine::sqlite ? 850 + n : 870 + n); }

  // Root R; A and B sound under it; C clashing with A; A1 a wrong level;
  // B1 outside B's code.
  void make_company(const std::string& company) {
    make_pay_company(company);
    add_distr("R", "", "1", 1, 1, "01001");
    add_distr("A", "R", "1", 2, 1, "0100101001");
    add_distr("B", "R", "1", 2, 2, "0100101002");
    add_distr("C", "R", "1", 2, 1, "0100101009");
    add_distr("A1", "A", "1", 7, 1, "010010100101001");
    add_distr("B1", "B", "1", 3, 1, "020010100101001");
    session_.error_no = 0;
  }

  template <class F>
  F& open(const char* cls, T_Language language = LATIN) {
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form(cls, nullptr, kSession);
    auto* form = dynamic_cast<F*>(made.get());
    EXPECT_NE(form, nullptr) << cls;
    made.release();
    forms_.emplace_back(form);
    EXPECT_EQ(form->Load_Status(), 0) << form->Load_Error();
    form->SetOwner_Module_Id("SA");
    form->Perm().Set_Full_Permission();
    form->Start_Form(form);
    form->Set_Lang(language);
    return *form;
  }
  static std::string text(U_Abs_form& form, const char* name) {
    auto* found = dynamic_cast<O_Control*>(form.Get_Control(name));
    EXPECT_NE(found, nullptr) << name;
    return found == nullptr ? "" : found->GetAsText();
  }
  static std::vector<std::string> counters(U_Abs_form& form) {
    std::vector<std::string> out;
    for (const char* name : {"LOADED_COUNT", "WRONG_FATHER_ICODE", "WRONG_DUPLICATE_ICODE", "WRONG_LEVEL", "WRONG_ORDER",
                             "WRONG_COUNT", "SAVED_COUNT"})
      out.push_back(text(form, name));
    return out;
  }
  static void fill(TP_DS_Remove_Icode_Duplicate& form) {
    o_button* button = Find_Form_Button(&form, "O_UserBtn1");
    ASSERT_NE(button, nullptr);
    button->Click_Button();
  }
  std::string last_box() { return messages_.boxes.empty() ? "<none>" : messages_.boxes.back().text; }
  bool told(int number) {
    const std::string box = last_box();
    return box.find(Get_Message_LText(number)) != std::string::npos;
  }
  // Every distributor's tree columns and audit columns, by id.
  std::map<std::string, std::string> rows() {
    std::map<std::string, std::string> out;
    Db_Result r = select("SELECT DISTR_ID, ICODE, DISTR_LEVEL, DISTR_ORDER, LAST_DATE, LAST_USER, SENT FROM " +
                         physical("DS_DISTR_TBL"));
    for (r.first(); !r.eof(); r.next()) {
      std::string row;
      for (int c = 1; c < 7; ++c) row += r.value(c).text + "|";
      out[r.value(0).text] = row;
    }
    return out;
  }
  int temp_count() { return count_of("SELECT COUNT(*) FROM " + physical("DS_DISTR_TEMP_TBL")); }

  static void grab(QWidget& form, const std::string& name) {
    QDir().mkpath(VDO_DISTR_SCREENS_GRAB_DIR);
    form.grab().toImage().save(QString::fromStdString(std::string(VDO_DISTR_SCREENS_GRAB_DIR) + "/" + name + ".png"));
  }

  std::vector<std::unique_ptr<U_Abs_form>> forms_;
  Message_Recorder messages_;
};

INSTANTIATE_TEST_SUITE_P(Engines, Network_Maint_Screens_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Network_Maint_Screens_Test, CorrectionFillsTwiceThenSavesInTheProcess) {
  make_company(comp(1));
  const auto before = rows();
  auto& form = open<TP_DS_Remove_Icode_Duplicate>("TP_DS_Remove_Icode_Duplicate");
  ASSERT_NO_FATAL_FAILURE(fill(form));
  const std::vector<std::string> first = counters(form);
  // loaded, outside the sponsor's code, duplicate, level, order, wrong, saved
  EXPECT_EQ(first, (std::vector<std::string>{"6", "1", "0", "1", "1", "3", "0"}));
  EXPECT_EQ(text(form, "LOAD_START_TIME"), "10:00:00");
  EXPECT_EQ(text(form, "LOAD_END_TIME"), "10:00:00");
  ASSERT_NO_FATAL_FAILURE(fill(form));
  EXPECT_EQ(counters(form), first);
  EXPECT_EQ(rows(), before) << "a fill writes nothing";
  EXPECT_EQ(temp_count(), 0);

  messages_.clear();
  form.Panel()->click_btn("SYS_BTN_PROCESS");
  EXPECT_TRUE(told(kMsg_Operation_Done)) << last_box();
  EXPECT_EQ(text(form, "SAVED_COUNT"), "3");
  EXPECT_EQ(text(form, "SAVE_END_TIME"), "10:00:00");
  EXPECT_EQ(distr_value("C", "ICODE"), "0100101003");
  EXPECT_EQ(distr_value("C", "DISTR_ORDER").substr(0, 1), "3");
  EXPECT_EQ(distr_value("A1", "DISTR_LEVEL").substr(0, 1), "3");
  EXPECT_EQ(distr_value("B1", "ICODE"), "010010100201001");
  EXPECT_EQ(temp_count(), 3);
  EXPECT_EQ(session_.depth, 0);
}

TEST_P(Network_Maint_Screens_Test, AFailedCorrectionShowsItsNumberAndKeepsEverything) {
  make_company(comp(2));
  const auto before = rows();
  auto& form = open<TP_DS_Remove_Icode_Duplicate>("TP_DS_Remove_Icode_Duplicate");
  // The commit refused.
  messages_.clear();
  {
    Db_Fault_Plan plan(Db_Fault_Point::commit, 1);
    form.Panel()->click_btn("SYS_BTN_PROCESS");
    EXPECT_TRUE(plan.hit());
  }
  EXPECT_FALSE(told(kMsg_Operation_Done)) << last_box();
  EXPECT_NE(last_box(), "<none>");
  EXPECT_EQ(rows(), before);
  EXPECT_EQ(temp_count(), 0);
  EXPECT_EQ(session_.depth, 0);
  // The work table gone: the database layer's number.
  run_setup("DROP TABLE " + physical("DS_DISTR_TEMP_TBL"));
  messages_.clear();
  session_.error_no = 0;
  form.Panel()->click_btn("SYS_BTN_PROCESS");
  EXPECT_FALSE(told(kMsg_Operation_Done)) << last_box();
  EXPECT_NE(last_box(), "<none>");
  EXPECT_EQ(rows(), before);
}

TEST_P(Network_Maint_Screens_Test, ScreensInBothLanguages) {
  if (GetParam() != Engine::sqlite) GTEST_SKIP() << "one set of pictures";
  make_company(comp(3));
  for (const T_Language language : {LATIN, ARABIC}) {
    const std::string suffix = language == ARABIC ? "_ar" : "_en";
    auto& correction = open<TP_DS_Remove_Icode_Duplicate>("TP_DS_Remove_Icode_Duplicate", language);
    ASSERT_NO_FATAL_FAILURE(fill(correction));
    grab(correction, "icode_correct" + suffix);
  }
}

}  // namespace
}  // namespace vdo
