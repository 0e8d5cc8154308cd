// The per-user printers of a screen on both engines, offscreen: whose row
// the settings are saved under (a user, every user, this computer), the
// second printer stored as that owner's parameter, "Default Printer"
// stored as an empty name, a second save updating the one row, a stored
// row loaded back; grabs in both languages.
#include "distribution/screens/documents/form_printers_form.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTest>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "controls/base/control.h"
#include "controls/edits/check_box.h"
#include "controls/edits/combo_box.h"
#include "core/codec.h"
#include "core/session_info.h"
#include "core/text.h"
#include "data/schema.h"
#include "data/table_info.h"
#include "data/table_names.h"
#include "distribution/network/pay_db_fixture.h"
#include "distribution/screens/distr_screens.h"
#include "forms/base/report_services.h"
#include "kit/message_recorder.h"
#include "session/platform.h"
#include "session/stored_params.h"
#include "session/users.h"

namespace vdo {
namespace {

using testing_distr::Engine;
using testing_distr::Pay_Db_Test;

// A fixed list, so the indexes the tests pick are stable: 1 is Counter Printer and 2 is Store
// Printer, while index 0 is the list's own default entry, stored as an empty name.
class Two_Printers : public O_Output_Services {
 public:
  std::vector<std::string> Printer_Names() override { return {"Counter Printer", "Store Printer"}; }
};

// The fixture replaces state that outlives a single test: the registered output services, the
// current user's type and the ids of two tables. Each former value is kept in a member and put
// back by TearDown.
class Form_Printers_Test : public Pay_Db_Test {
 protected:
  void SetUp() override {
    Register_Params_Schema();
    Pay_Db_Test::SetUp();
    // A return here leaves ready_ false, so TearDown does not restore values that were never
    // saved.
    if (HasFatalFailure() || IsSkipped()) return;
    Register_Distr_Screens();
    saved_type_ = Current_User().Local_User_Type();
    previous_output_ = Register_Output_Services(&printers_);
    ready_ = true;
  }
  void TearDown() override {
    // The screens go first, while the output services and the database they were opened with are
    // still in place.
    forms_.clear();
    if (ready_) {
      Register_Output_Services(previous_output_);
      Current_User().SetLocal_User_Type(saved_type_);
      // The table infos are found by name and shared, so a later test would otherwise keep using
      // this test's ids.
      for (auto& [info, id] : table_ids_) info->SetTable_Id(id);
    }
    Pay_Db_Test::TearDown();
  }
  // The company, and the settings and parameter tables under ids of this
  // test's own.
  void make_company(const std::string& company) {
    make_pay_company(company);
    int n = 0;
    for (const char* name : {"S_FORM_ATTR_TBL", "S_PARAM_TBL"}) {
      O_Table_Info* info = Find_Table_Info_By_Name(name);
      ASSERT_NE(info, nullptr) << name;
      // The former id must be recorded before the next line overwrites it. The new ids are prefix_
      // followed by 1 for S_FORM_ATTR_TBL and 2 for S_PARAM_TBL.
      table_ids_.emplace_back(info, info->Table_Id());
      info->SetTable_Id(prefix_ + std::to_string(++n));
      info->SetTable_Is_Exist(ltNon);
      const std::string table = Build_Absolute_Table_Name(kSession, info);
      // Registered before the table is created, so a failed assertion further down still leaves it
      // to be dropped.
      drop_later(table);
      run_setup("DROP TABLE IF EXISTS " + table);
      const Table_Schema* schema = Find_Table_Schema(name);
      ASSERT_NE(schema, nullptr) << name;
      ASSERT_EQ(Apply_Table_Schema(*setup_, table, Table_Schema_Columns(*schema), schema->key), 0) << name;
    }
    db_->force_Read_Db_Tables();
    // Errors raised while setting up must not be taken for the screen's own.
    session_.error_no = 0;
  }
  // The name is built from the table info at each call, so call this after make_company has
  // changed the ids.
  std::string table(const char* name) { return Build_Absolute_Table_Name(kSession, Find_Table_Info_By_Name(name)); }

  // The form belongs to forms_, and the reference stays good until TearDown: a growing vector
  // moves the pointers, not the forms.
  TP_DS_Form_Printers& open(T_Language language = LATIN) {
    std::unique_ptr<TP_DS_Form_Printers> form =
        Open_Form_Printers(kSession, "T_DS_ST_ISSUE", "SA_STK_PRINTER", Utf8_To_Cp1256("طابعة سندات المخزن"));
    EXPECT_NE(form, nullptr);
    form->Set_Lang(language);
    forms_.push_back(std::move(form));
    return *forms_.back();
  }
  // Takes the position in the list, not the printer's name; see Two_Printers for the numbering.
  static void choose(TP_DS_Form_Printers& form, const char* list, int index) {
    dynamic_cast<O_PreComboBox*>(form.Get_Control(list))->SetSelected_Item(index);
  }
  static void check(TP_DS_Form_Printers& form, const char* box, bool on) {
    dynamic_cast<O_CHECKBOX*>(form.Get_Control(box))->SetChecked(on);
  }
  static void type(TP_DS_Form_Printers& form, const char* name, const std::string& text) {
    dynamic_cast<O_Control*>(form.Get_Control(name))->SetAsText(text);
  }
  // "owner|REC_OWNER|DEFAULT_PRINTER|PRN_ADD" of every row, by owner.
  std::vector<std::string> rows() {
    std::vector<std::string> out;
    Db_Result r = select("SELECT USER_ID, REC_OWNER, DEFAULT_PRINTER, PRN_ADD FROM " + table("S_FORM_ATTR_TBL") +
                         " WHERE FORM_NAME = 'T_DS_ST_ISSUE' ORDER BY USER_ID");
    for (r.first(); !r.eof(); r.next())
      out.push_back(r.value(0).text + "|" + r.value(1).text + "|" + r.value(2).text + "|" + r.value(3).text);
    return out;
  }
  std::string stored_printer(const std::string& owner) {
    return value_of("SELECT PARAM_VAL FROM " + table("S_PARAM_TBL") + " WHERE PARAM_ID = 'SA_STK_PRINTER' AND USER_NO = '" +
                    owner + "'");
  }

  // Registered by address, so it has to live until TearDown has put the previous services back.
  Two_Printers printers_;
  O_Output_Services* previous_output_ = nullptr;
  T_User_Type saved_type_ = utNORMAL_USER;
  std::vector<std::pair<O_Table_Info*, std::string>> table_ids_;
  std::vector<std::unique_ptr<TP_DS_Form_Printers>> forms_;
  Message_Recorder messages_;
  bool ready_ = false;
};

INSTANTIATE_TEST_SUITE_P(Engines, Form_Printers_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Form_Printers_Test, SettingsAreSavedForTheirOwner) {
  // A company number for each engine, and neither is the 682 of the grabs.
  make_company(std::to_string(GetParam() == Engine::sqlite ? 681 : 691));
  const std::string user = Get_Session_User_Id(kSession);
  const std::string machine = Get_Computer_Name();
  // A user who is no administrator: his own settings, whatever USER_ID shows.
  Current_User().SetLocal_User_Type(utNORMAL_USER);
  TP_DS_Form_Printers& form = open();
  // Starts true, so the false expected below can only come from the handler.
  T_Logic may_enter = kLogicTrue;
  form.USER_IDPreValidate(form.Get_Control("USER_ID"), may_enter);
  EXPECT_EQ(may_enter, kLogicFalse);
  // Set straight on the control, past the refused entry. No row for OTHER is among those expected
  // at the end, so the save must go by the session's user.
  type(form, "USER_ID", "OTHER");
  choose(form, "DEFAULT_PRINTER", 2);
  choose(form, "OTHER_PRINTER", 1);
  check(form, "PRN_ADD", true);
  ASSERT_EQ(form.Save_Settings(), 0);
  // By machine: the computer's row, marked, and its second printer.
  check(form, "BY_MACHINE_NAME", true);
  // The test runs the change handler itself and does not count on SetChecked to do so.
  form.By_Machine_NameChangeValue(form.Get_Control("BY_MACHINE_NAME"));
  EXPECT_EQ(Trim_Text(dynamic_cast<O_Control*>(form.Get_Control("USER_ID"))->GetAsText()), machine);
  // PRN_ADD is not touched here although it was checked for the user. The computer's row is
  // expected with 0, so changing the owner has to reset the box.
  choose(form, "DEFAULT_PRINTER", 0);
  choose(form, "OTHER_PRINTER", 2);
  ASSERT_EQ(form.Save_Settings(), 0);
  // An administrator with an empty USER_ID: every user; twice, one row.
  Current_User().SetLocal_User_Type(utADMIN_USER);
  check(form, "BY_MACHINE_NAME", false);
  form.By_Machine_NameChangeValue(form.Get_Control("BY_MACHINE_NAME"));
  // The first pass saves Counter Printer with PRN_ADD 1, the second the default with 0. The single
  // NO row expected with an empty name and 0 shows that the second save replaced the first.
  for (int printer : {1, 0}) {
    choose(form, "DEFAULT_PRINTER", printer);
    check(form, "PRN_ADD", printer == 1);
    ASSERT_EQ(form.Save_Settings(), 0);
  }
  std::vector<std::string> expected{"NO||" "|0", user + "||Store Printer|1", machine + "|1||0"};
  // The user id and the computer name depend on where the test runs, so the order cannot be
  // written out beforehand.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(rows(), expected);
  EXPECT_EQ(stored_printer(user), "Counter Printer");
  EXPECT_EQ(stored_printer(machine), "Store Printer");
  EXPECT_EQ(stored_printer("NO"), "Store Printer") << "the second list kept its choice";
  // The user's row loads back for the administrator who names him.
  type(form, "USER_ID", user);
  // Before this call the screen still holds the last save: default printer 0, PRN_ADD off, second
  // printer 2. The 2, on and 1 checked below therefore come from the stored row and parameter.
  ASSERT_EQ(form.Load_Settings(), 0);
  auto* list = dynamic_cast<O_PreComboBox*>(form.Get_Control("DEFAULT_PRINTER"));
  EXPECT_EQ(list->GetSelected_Item(), 2);
  EXPECT_TRUE(dynamic_cast<O_CHECKBOX*>(form.Get_Control("PRN_ADD"))->Checked());
  EXPECT_EQ(dynamic_cast<O_PreComboBox*>(form.Get_Control("OTHER_PRINTER"))->GetSelected_Item(), 1);
}

TEST_P(Form_Printers_Test, GrabsInBothLanguages) {
  if (GetParam() != Engine::sqlite) GTEST_SKIP() << "one set of pictures";
  make_company("682");
  for (T_Language language : {LATIN, ARABIC}) {
    TP_DS_Form_Printers& form = open(language);
    form.show();
    // The grab and the positions read below need the window shown and laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Saving an image does not create missing directories.
    QDir().mkpath(VDO_DISTR_SCREENS_GRAB_DIR);
    form.grab().toImage().save(QString(VDO_DISTR_SCREENS_GRAB_DIR) +
                               (language == LATIN ? "/form_printers_en.png" : "/form_printers_ar.png"));
    // The layout is mirrored for Arabic: the centre of USER_ID lies in the left half of the form
    // in English and in the right half in Arabic.
    const int user_x = form.Get_Control("USER_ID")->geometry().center().x();
    if (language == LATIN) {
      EXPECT_LT(user_x, form.width() / 2);
    } else {
      EXPECT_GT(user_x, form.width() / 2);
    }
    form.hide();
  }
}

}  // namespace
}  // namespace vdo
