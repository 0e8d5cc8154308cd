// The distributor's extra-data screen on both engines, offscreen: the
// country layouts (shown, hidden but bound, unbound) as a table; with the
// MOR layout a save writes the bank account and keeps the hidden bound
// values; with the EGY layout the unbound tax fields are neither loaded nor
// saved; a screen without bound controls writes no row; without the table
// nothing is read or written. Grabs of the MOR layout in both languages.
#include "distribution/screens/distributors/distr_extra_form.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "controls/base/control.h"
#include "controls/edits/code_edit.h"
#include "core/codec.h"
#include "core/field_list.h"
#include "distribution/core/ds_globals.h"
#include "distribution/network/distr_extra.h"
#include "distribution/network/network_db_fixture.h"
#include "distribution/screens/distr_screens.h"
#include "forms/definitions/form_classes.h"
#include "kit/message_recorder.h"

namespace vdo {
namespace {

using testing_distr::Engine;
using testing_distr::Network_Db_Test;

// The order is test data: the letter at position n of a layout string in CountryLayouts stands for
// the n-th name here. In "HHHHHHSSSU" the three S fall on DS_BANK, BANK_AC and BANK_AC_NAME, and
// the last U on DS_TAX_GROUP. Adding or moving a name means changing each layout string too.
const char* const kControls[] = {"JOIN_DATE",        "TAX_IDENT_END_DATE", "TAX_IDENT", "UNIQUE_IDENT",
                                 "DISTR_TAX_STATUS", "DISTR_EXTRA_STATUS", "DS_BANK",   "BANK_AC",
                                 "BANK_AC_NAME",     "DS_TAX_GROUP"};

class Distr_Extra_Form_Test : public Network_Db_Test {
 protected:
  void SetUp() override {
    Network_Db_Test::SetUp();
    // A fatal failure or skip in the base SetUp returns only from that function, so it has to be
    // checked here before the database is used.
    if (HasFatalFailure() || IsSkipped()) return;
    ASSERT_TRUE(make_network(GetParam() == Engine::sqlite ? "831" : "832"));
    Forget_Distr_Extra_Table(kSession);
    Register_Distr_Screens();
    // open() overwrites this global, so the value found here is kept for TearDown to put back.
    country_ = DS_Globals().Country_Code;
    distr_ = std::make_unique<O_EDIT>();
  }
  void TearDown() override {
    // The screens go first: each holds a raw pointer to distr_ in distr_ctrl, which would dangle
    // if the control were freed before them.
    forms_.clear();
    distr_.reset();
    DS_Globals().Country_Code = country_;
    Forget_Distr_Extra_Table(kSession);
    Network_Db_Test::TearDown();
  }

  // Builds and starts a screen the way its host would. The country is set before the form is
  // created, so that the layout can follow it. All the screens of a test share the one distr_
  // control, so a later call changes the distributor id for the earlier screens as well: after
  // open("EGY", "D3"), the screen opened for D2 points at D3 too.
  TDS_DISTR_EXTRA_Data& open(const std::string& country, const std::string& distr_id, T_Language language = LATIN) {
    DS_Globals().Country_Code = country;
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TDS_DISTR_EXTRA_Data", nullptr, kSession);
    auto* form = dynamic_cast<TDS_DISTR_EXTRA_Data*>(made.get());
    EXPECT_NE(form, nullptr);
    // Ownership moves to forms_ under the derived type; without the release both pointers would
    // delete the form.
    made.release();
    forms_.emplace_back(form);
    EXPECT_EQ(form->Load_Status(), 0) << form->Load_Error();
    form->SetOwner_Module_Id("SA");
    distr_->SetAsText(distr_id);
    form->distr_ctrl = distr_.get();
    form->Start_Form(form);
    form->Set_Lang(language);
    return *form;
  }
  static O_Control* control(TDS_DISTR_EXTRA_Data& form, const char* name) {
    auto* found = dynamic_cast<O_Control*>(form.Get_Control(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  // Seeds the row through the same save function the product code offers, using column names.
  // These are not always control names: the column is TAX_STATUS, while kControls has
  // DISTR_TAX_STATUS.
  void put_row(const std::string& id) {
    O_Flds row;
    row.Add_Date_Fld("TAX_IDENT_ISSUE_DATE", "2023-01-15");
    row.Add_Text_Fld("TAX_IDENT", "T-77");
    row.Add_Text_Fld("UNIQUE_IDENT", "U-88");
    row.Add_Text_Fld("TAX_STATUS", "MERCHANT");
    row.Add_Text_Fld("DISTR_EXTRA_STATUS", "ACTIVE");
    row.Add_Text_Fld("BANK_AC", "OLD-1");
    ASSERT_EQ(Save_Distr_Extra_Flds(kSession, id, &row), 0);
  }
  std::string extra(const std::string& id, const std::string& column) {
    Db_Result r = select_bound("SELECT " + column + " FROM " + physical(kDistr_Extra_Table) + " WHERE DISTR_ID = :V", id);
    if (r.is_empty()) return "<none>";
    return r.value(0).is_null ? "" : r.value(0).text;
  }

  // The pictures are not compared with anything. The names carry no engine, so the run on the
  // second engine overwrites those of the first.
  static void grab(QWidget& form, const std::string& name) {
    QDir().mkpath(VDO_DISTR_SCREENS_GRAB_DIR);
    form.grab().toImage().save(QString::fromStdString(std::string(VDO_DISTR_SCREENS_GRAB_DIR) + "/" + name + ".png"));
  }

  std::string country_;
  std::unique_ptr<O_EDIT> distr_;
  // Held by pointer, so the references open() returns stay valid when the vector grows.
  std::vector<std::unique_ptr<TDS_DISTR_EXTRA_Data>> forms_;
  Message_Recorder messages_;
};

INSTANTIATE_TEST_SUITE_P(Engines, Distr_Extra_Form_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Distr_Extra_Form_Test, CountryLayouts) {
  // Per control, in the order of kControls: S shown, H hidden but bound,
  // U unbound (and hidden).
  struct Case {
    const char* country;
    const char* layout;
  };
  const Case cases[] = {
      {"EGY", "UUUUUUSSSU"},
      {"MOR", "HHHHHHSSSU"},
      {"IND", "UUUUUUSSSS"},
      {"XXX", "HHHHHHHHHH"},
  };
  for (const Case& c : cases) {
    TDS_DISTR_EXTRA_Data& form = open(c.country, "D1");
    EXPECT_TRUE(form.f_table_is_exist);
    std::string layout;
    for (const char* name : kControls) {
      O_Control* ctrl = control(form, name);
      // A field name in either language is enough to count as bound.
      const bool bound = !ctrl->GetFld_Name_Arab().empty() || !ctrl->GetFld_Name_Latin().empty();
      const bool hidden = ctrl->Is_Hidden() == kLogicTrue;
      // '?' marks a control that is unbound yet visible. No expected layout contains it, so such a
      // control fails the comparison.
      layout += !bound ? (hidden ? 'U' : '?') : (hidden ? 'H' : 'S');
    }
    EXPECT_EQ(layout, c.layout) << c.country;
  }
}

TEST_P(Distr_Extra_Form_Test, TheMoroccanLayoutSavesTheBankAccountAndKeepsHiddenValues) {
  put_row("D1");
  TDS_DISTR_EXTRA_Data& form = open("MOR", "D1");
  ASSERT_EQ(form.fill_distr_extra_data_form(), 0);
  EXPECT_EQ(control(form, "BANK_AC")->GetAsText(), "OLD-1");
  EXPECT_EQ(control(form, "UNIQUE_IDENT")->GetAsText(), "U-88") << "hidden, bound: loaded";
  // Only the two bank fields are changed; the other values checked below must survive the load and
  // the save unaided.
  control(form, "BANK_AC")->SetAsText("NEW-2");
  control(form, "BANK_AC_NAME")->SetAsText("Salma");
  ASSERT_EQ(form.save_distr_extra(), 0);
  EXPECT_EQ(extra("D1", "BANK_AC"), "NEW-2");
  EXPECT_EQ(extra("D1", "UNIQUE_IDENT"), "U-88");
  EXPECT_EQ(extra("D1", "TAX_IDENT"), "T-77");
  EXPECT_EQ(extra("D1", "TAX_STATUS"), "MERCHANT");
  EXPECT_EQ(extra("D1", "DISTR_EXTRA_STATUS"), "ACTIVE");
  // Only the date part is compared, so a time part after it does not matter.
  EXPECT_EQ(extra("D1", "TAX_IDENT_ISSUE_DATE").substr(0, 10), "2023-01-15");
  // One row means the save updated the seeded row instead of adding a second.
  EXPECT_EQ(count_bound("SELECT COUNT(*) FROM " + physical(kDistr_Extra_Table) + " WHERE DISTR_ID = :V", "D1"), 1);

  for (T_Language language : {LATIN, ARABIC}) {
    TDS_DISTR_EXTRA_Data& shown = open("MOR", "D1", language);
    ASSERT_EQ(shown.fill_distr_extra_data_form(), 0);
    shown.resize(560, 280);
    shown.show();
    // The grab and the geometry check below need a window that is really shown and laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));
    grab(shown, language == LATIN ? "distr_extra_mor_en" : "distr_extra_mor_ar");
    // At a width of 560 the dividing line is x = 280: the bank's centre must lie left of it in
    // LATIN and right of it in ARABIC.
    const int bank_x = shown.Get_Control("DS_BANK")->geometry().center().x();
    if (language == ARABIC) EXPECT_GT(bank_x, shown.width() / 2) << "mirrored: the bank stands at the right";
    else EXPECT_LT(bank_x, shown.width() / 2);
  }
  EXPECT_TRUE(messages_.boxes.empty());
}

TEST_P(Distr_Extra_Form_Test, TheEgyptianLayoutNeitherLoadsNorSavesTheTaxFields) {
  put_row("D2");
  TDS_DISTR_EXTRA_Data& form = open("EGY", "D2");
  ASSERT_EQ(form.fill_distr_extra_data_form(), 0);
  EXPECT_EQ(control(form, "BANK_AC")->GetAsText(), "OLD-1");
  EXPECT_EQ(control(form, "UNIQUE_IDENT")->GetAsText(), "") << "unbound: not loaded";
  // Typing into the unbound control shows that the save ignores its text; the stored "U-88" must
  // be neither replaced nor blanked.
  control(form, "UNIQUE_IDENT")->SetAsText("CHANGED");
  ASSERT_EQ(form.save_distr_extra(), 0);
  EXPECT_EQ(extra("D2", "UNIQUE_IDENT"), "U-88") << "unbound: not saved";

  // A new distributor: only the bank data, a new row's statuses.
  TDS_DISTR_EXTRA_Data& fresh = open("EGY", "D3");
  // D3 has no row yet, and loading it still succeeds.
  ASSERT_EQ(fresh.fill_distr_extra_data_form(), 0);
  control(fresh, "BANK_AC")->SetAsText("AC-3");
  control(fresh, "UNIQUE_IDENT")->SetAsText("IGNORED");
  ASSERT_EQ(fresh.save_distr_extra(), 0);
  EXPECT_EQ(extra("D3", "BANK_AC"), "AC-3");
  EXPECT_EQ(extra("D3", "UNIQUE_IDENT"), "");
  // Nobody typed or loaded this status, so it comes from the save of a new row.
  EXPECT_EQ(extra("D3", "DISTR_EXTRA_STATUS"), "REG");
  ASSERT_EQ(fresh.del_distr_extra(), 0);
  EXPECT_EQ(extra("D3", "BANK_AC"), "<none>");
}

TEST_P(Distr_Extra_Form_Test, NoBoundControlOrNoTableWritesNothing) {
  TDS_DISTR_EXTRA_Data& form = open("XXX", "D4");
  // With "XXX" all ten controls start out bound, and one name is enough to keep a control bound,
  // so both names are cleared on each.
  for (const char* name : kControls) {
    control(form, name)->SetFld_Name_Arab("");
    control(form, name)->SetFld_Name_Latin("");
  }
  ASSERT_EQ(form.save_distr_extra(), 0);
  EXPECT_EQ(extra("D4", "DISTR_ID"), "<none>");

  ASSERT_TRUE(setup_->execute(Sql_Statement("DROP TABLE " + physical(kDistr_Extra_Table))));
  // The connection's table list and what is remembered about this table are both renewed before
  // the next screen opens, so that it sees the table as gone.
  db_->force_Read_Db_Tables();
  Forget_Distr_Extra_Table(kSession);
  TDS_DISTR_EXTRA_Data& without = open("MOR", "D4");
  EXPECT_FALSE(without.f_table_is_exist);
  // A value is typed so that the save has something to write; load, save and delete must still
  // return 0 and show no message box.
  control(without, "BANK_AC")->SetAsText("X");
  EXPECT_EQ(without.fill_distr_extra_data_form(), 0);
  EXPECT_EQ(without.save_distr_extra(), 0);
  EXPECT_EQ(without.del_distr_extra(), 0);
  EXPECT_TRUE(messages_.boxes.empty());
}

}  // namespace
}  // namespace vdo
