// The late payment voucher and the automatic payment on both engines,
// offscreen: a distributor's payable months in the grid (late inside the
// window, current, paid earlier in grey with nothing to pay, held in red in
// display mode, the late cash minimum's box, an unknown distributor), the
// save through the late voucher routine (read back with plain SQL; the
// unpaid months dropped; a month another station paid first refused with
// 20046; a voucher of paid months only not saved), and the automatic
// payment from a small calling screen that enters its deductions.
// Grabs in both languages.
#include "distribution/screens/payment/pay_late_form.h"

#include <gtest/gtest.h>

#include <QDir>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "controls/base/control.h"
#include "core/codec.h"
#include "core/data_table.h"
#include "core/globals.h"
#include "core/status.h"
#include "data/db/faults.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "data/table_info.h"
#include "data/statements.h"
#include "data/transactions.h"
#include "distribution/core/ds_globals.h"
#include "distribution/network/pay_db_fixture.h"
#include "distribution/network/pay_late.h"
#include "distribution/network/pay_late_voucher.h"
#include "distribution/screens/distr_screens.h"
#include "distribution/screens/payment/pay_late_auto.h"
#include "distribution/screens/payment/pay_voucher_form.h"
#include "forms/definitions/form_classes.h"
#include "forms/editors/editor_kit.h"
#include "forms/search/search_form.h"
#include "grids/columns/column.h"
#include "grids/columns/edit_columns.h"
#include "grids/grid/table_grid.h"
#include "kit/message_recorder.h"
#include "kit/temp_dir.h"
#include "pay_params.h"

namespace vdo {
namespace {

using testing_distr::Engine;
using testing_distr::Pay_Db_Test;

// Shared company, forms and message log for the tests below. The usual path is make_company, open,
// enter, then rows for what the grid shows or do_Save_Form_Data and stored for what reached the
// table. Today is held at 2024-05-25 because the expected months depend on it.
class Pay_Late_Form_Test : public Pay_Db_Test {
 protected:
  // The saved globals are taken before they are overwritten, and ready_ is set last. An early
  // return, on a skipped engine or a missing folder, therefore leaves ready_ false and TearDown
  // restores nothing that was never saved.
  void SetUp() override {
    Pay_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    ASSERT_TRUE(folder_.ok());
    // file_text looks for the payment log in this same folder, so the session path and the folder
    // have to stay the same.
    session_.path = folder_.path().string() + "/";
    Register_Edit_Columns();
    Register_Search_Forms();
    Register_Distr_Screens();
    saved_today_ = Main_Data().Today_Date;
    // The 25th of May lies inside March's late window and outside April's. Another date changes
    // which of D01's months are payable and so nearly every expected row in these tests.
    Main_Data().Today_Date = "2024-05-25";
    saved_switch_ = DS_Globals().Tax_Return_Switch;
    // The call hands back the clock that was in use, which TearDown puts back. The fixed clock
    // shows the same day as Today_Date; change both together.
    saved_clock_ = Set_Clock_Source([] { return T_Clock_Time{2024, 5, 25, 10, 0, 0, 0}; });
    ready_ = true;
  }
  // Forms are destroyed first, while the payment parameters, the globals and the fixture's
  // database still exist. The base TearDown comes last for the same reason.
  void TearDown() override {
    late_forms_.clear();
    month_forms_.clear();
    if (ready_) {
      testing_distr::Free_Pay_Params();
      Main_Data().Today_Date = saved_today_;
      DS_Globals().Tax_Return_Switch = saved_switch_;
      Set_Clock_Source(saved_clock_);
    }
    Pay_Db_Test::TearDown();
  }
  // Gives each test its own company on each engine: comp(1) is 951 on SQLite and 961 on MariaDB.
  // Keep n from 0 to 9, since 10 on SQLite would equal 0 on MariaDB, and use a number no other
  // test here takes.
  std::string comp(int n) const { return std::to_string(GetParam() == Engine::sqlite ? 950 + n : 960 + n); }

  // D01: February 70 paid earlier (P1), March 80 late inside its window
  // (expired 04-10; window May 20-31), April 60 late outside its window,
  // May 120.5 current. D02: May only, paid. D03: March 40 late, May held.
  void make_company(const std::string& company, const char* max_late = "0") {
    // The base company comes first, then the settings, then the centre, since the distributors
    // name C1 and the bonuses and payments name the distributors. An ASSERT failing in here only
    // leaves this helper; the calling test carries on.
    make_pay_company(company);
    for (const auto& [name, value] : {std::pair<const char*, const char*>{"DEF_SL_LOC", "C1"},
                                      {"DS_MAX_BONUS_AS_ITEMS", "0"},
                                      {"DS_MAX_LATE_BONUS_AS_ITEMS", max_late},
                                      {"DS_USE_OTP", "0"},
                                      {"DS_START_LATE_BONUS_MONTHS", "2"},
                                      {"DS_LATE_BONUS_MONTHS", "3"},
                                      {"DS_DAY_NO_FOR_LATE_BONUS", "20"}})
      testing_distr::Set_Pay_Param(name, value);
    // Clears an error number left in the session by the setup so far, so that the test starts from
    // zero.
    session_.error_no = 0;
    DS_Globals().Tax_Return_Switch = '\0';
    add_centre("C1", Utf8_To_Cp1256("المركز الأول"), "First centre");
    add_distr("D01", "", "C1", 1, 1, "D01");
    add_distr("D02", "", "C1", 1, 1, "D02");
    add_distr("D03", "", "C1", 1, 1, "D03");
    Sql_Statement named("UPDATE " + physical("DS_DISTR_TBL") + " SET ANAME = :A, LNAME = :L WHERE DISTR_ID = 'D01'");
    named.bind_text("A", Utf8_To_Cp1256("أحمد علي"));
    named.bind_text("L", "Ahmed Ali");
    ASSERT_TRUE(setup_->execute(named)) << setup_->last_error().message;
    add_net("D01", "2024-02-01", "1", 70, "0", "2024-03-10");
    add_paid("P1", "D01", "2024-02-01", "1", 70, "C1", "2024-03-05", "ID-1", "by hand");
    add_net("D01", "2024-03-01", "1", 80, "0", "2024-04-10");
    add_net("D01", "2024-04-01", "1", 60, "0", "2024-05-10");
    add_net("D01", "2024-05-01", "1", 120.5L, "0", "2024-06-10");
    add_net("D02", "2024-05-01", "1", 30, "0", "2024-06-10");
    add_paid("P2", "D02", "2024-05-01", "1", 30, "C1", "2024-05-20");
    add_net("D03", "2024-03-01", "1", 40, "0", "2024-04-10");
    add_net("D03", "2024-05-01", "1", 25, "1", "2024-06-10", Utf8_To_Cp1256("قيد المراجعة"), "Under review");
  }

  // Creates the screen through the form registry, as its class name is registered in SetUp, and
  // starts it. The returned reference stays good when more screens are opened: late_forms_ holds
  // pointers, so growing the vector moves the pointers and not the forms.
  TT_DS_PAY_FOR_DISTR_BY_MONTH& open(T_Language language, t_ds_from_what mode = fw_from_none) {
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TT_DS_PAY_FOR_DISTR_BY_MONTH", nullptr, kSession);
    auto* form = dynamic_cast<TT_DS_PAY_FOR_DISTR_BY_MONTH*>(made.get());
    EXPECT_NE(form, nullptr);
    made.release();
    late_forms_.emplace_back(form);
    EXPECT_EQ(form->Load_Status(), 0) << form->Load_Error();
    form->SetOwner_Module_Id("SA");
    // The mode has to be in place before Start_Form and before a distributor is entered. With
    // fw_for_show the grid also lists held months, which the default mode leaves out.
    form->f_from_what = mode;
    form->Start_Form(form);
    form->Set_Lang(language);
    return *form;
  }
  static O_Control* control(U_Abs_form& form, const char* name) {
    auto* found = dynamic_cast<O_Control*>(form.Get_Control(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  // Setting the text alone loads nothing; DoValidate is what accepts or refuses the distributor
  // and fills the grid. kLogicTrue means accepted, which can still go with an empty grid and a
  // box.
  static T_Logic enter(TT_DS_PAY_FOR_DISTR_BY_MONTH& form, const std::string& distr) {
    O_Control* c = control(form, "DISTR_ID");
    c->SetAsText(distr);
    return c->DoValidate();
  }
  // Each grid row: "month|paid|held|balance|active|colour|notes(second language)".
  static std::vector<std::string> rows(TT_DS_PAY_FOR_DISTR_BY_MONTH& form) {
    // Grid rows count from 1. The colour is read from the PAID_AMOUNT cell, and a row without cell
    // information counts as kNoRowColor, so a plain row compares equal either way.
    O_Grid& g = *form.Distr_Grid();
    std::vector<std::string> out;
    for (int r = 1; r <= g.Row_Count(); ++r) {
      O_Cell_Info* info = g.get_column_by_id("PAID_AMOUNT")->Get_Cell_Info(r);
      out.push_back(g.Get_asdate("PERIOD_DATE", r) + "|" + g.Get_astext("PAID_AMOUNT", r) + "|" +
                    g.Get_astext("HELD_AMOUNT", r) + "|" + g.Get_astext("BONUS_BALANCE", r) + "|" +
                    (g.Get_Active_Row(r) == kLogicTrue ? "1" : "0") + "|" +
                    std::to_string(info != nullptr ? info->Color() : kNoRowColor) + "|" + g.Get_ltext("PAID_NOTES", r));
    }
    return out;
  }
  // Reads vouchers back as one text a row, in voucher and month order. NULL and empty text both
  // come out as an empty field, so these rows can't tell the two apart.
  std::vector<std::string> stored(const std::string& where) {
    std::vector<std::string> out;
    Db_Result r = select("SELECT DS_PAY_FOR_DISTR, DISTR_ID, PERIOD_DATE, PAID_AMOUNT, COUNTER, DETAILED, ANAME, LNAME, "
                         "ID_CARD, DS_SHIPMENT, REC_OWNER FROM " +
                         physical("DS_PAY_FOR_DISTR_TBL") + " WHERE " + where + " ORDER BY DS_PAY_FOR_DISTR, PERIOD_DATE");
    for (r.first(); !r.eof(); r.next()) {
      std::string row;
      for (int c = 0; c < 11; ++c) {
        std::string text = r.value(c).is_null ? "" : r.value(c).text;
        Decimal d;
        // Amounts go through Decimal so that 80 and 80.000 compare equal whichever way an engine
        // writes them. Dates are cut to their first ten characters, which drops any time part.
        if (c == 3 && Text2Dec(text, d) == 0) text = Dec2Text(d);
        if (c == 2) text = text.substr(0, 10);
        row += (c == 0 ? "" : "|") + text;
      }
      out.push_back(row);
    }
    return out;
  }
  std::string file_text(const char* name) {
    // Binary mode keeps the \r\n line ends that the log check expects. A file that can't be opened
    // reads as empty text, which then fails the comparison instead of stopping the test.
    std::ifstream in(folder_.path().string() + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void exec_delete(const std::string& where) {
    ASSERT_TRUE(setup_->execute(Sql_Statement("DELETE FROM " + physical("DS_PAY_FOR_DISTR_TBL") + " WHERE " + where)))
        << setup_->last_error().message;
  }
  // Gives a fixed text when no box was shown, because back() on an empty vector is undefined. It
  // is also used as the failure message of many checks.
  std::string last_box() { return messages_.boxes.empty() ? "<none>" : messages_.boxes.back().text; }
  static void grab(QWidget& form, const std::string& name) {
    // QImage::save doesn't create folders, so the path is made first.
    QDir().mkpath(VDO_DISTR_SCREENS_GRAB_DIR);
    form.grab().toImage().save(QString::fromStdString(std::string(VDO_DISTR_SCREENS_GRAB_DIR) + "/" + name + ".png"));
  }

  Temp_Dir folder_{"vdo_pay_late"};
  // Owns each late screen until TearDown, so references from open stay valid for the whole test.
  // month_forms_ does the same for the calling voucher, whose deduction grid is its child and goes
  // with it.
  std::vector<std::unique_ptr<TT_DS_PAY_FOR_DISTR_BY_MONTH>> late_forms_;
  std::vector<std::unique_ptr<TT_DS_PAY_FOR_DISTR>> month_forms_;
  Message_Recorder messages_;
  std::string saved_today_;
  T_Logic saved_switch_ = '\0';
  T_Clock_Source saved_clock_;
  bool ready_ = false;
};

// Each TEST_P below runs once for each engine, with the same expected rows for both.
INSTANTIATE_TEST_SUITE_P(Engines, Pay_Late_Form_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

// Loads each case in both languages against one list of rows. That works because the notes are
// read with Get_ltext whatever language the screen shows; the distributor's name is the part
// expected to follow the language.
TEST_P(Pay_Late_Form_Test, TheDistributorsMonthsAsTheLateTableGivesThem) {
  make_company(comp(1));
  const std::string grey = std::to_string(kRow_Color_Paid);
  const std::string plain = std::to_string(kNoRowColor);
  struct Case {
    const char* name;
    const char* distr;
    t_ds_from_what mode;
    std::vector<std::string> rows;
  };
  // D01's April is absent because its window isn't open on 25 May. February stays listed with its
  // balance of 70 but pays 0 and is inactive. D03's held May appears in the third case alone, with
  // 25 as held and 0 as paid.
  const std::vector<Case> cases = {
      {"paid by the cashier", "D01", fw_from_none,
       {"2024-02-01|0|0|70|0|" + grey + "|ID Card = ID-1", "2024-03-01|80|0|80|1|" + plain + "|", "2024-05-01|120.5|0|120.5|1|" + plain + "|"}},
      {"held months are not paid", "D03", fw_from_none, {"2024-03-01|40|0|40|1|" + plain + "|"}},
      {"shown for a cash invoice: the held month in red", "D03", fw_for_show,
       {"2024-03-01|40|0|40|1|" + plain + "|", "2024-05-01|0|25|0|0|255|Under review"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const T_Language language : {LATIN, ARABIC}) {
      TT_DS_PAY_FOR_DISTR_BY_MONTH& form = open(language, c.mode);
      messages_.clear();
      ASSERT_EQ(enter(form, c.distr), kLogicTrue) << last_box();
      EXPECT_TRUE(messages_.boxes.empty()) << last_box();
      EXPECT_EQ(rows(form), c.rows);
      if (std::string(c.distr) == "D01") {
        EXPECT_EQ(control(form, "DISTR_NAME_DISPLAY")->GetAsText(),
                  language == LATIN ? "Ahmed Ali" : Utf8_To_Cp1256("أحمد علي"));
      }
      // The distributor and the type stay while months are shown.
      T_Logic ok = kLogicTrue;
      form.DISTR_IDPreValidate(nullptr, ok);
      EXPECT_EQ(ok, kLogicFalse);
      form.resize(900, 560);
      grab(form, std::string("pay_late_") + c.distr + (c.mode == fw_for_show ? "_show_" : "_") +
                     (language == LATIN ? "en" : "ar"));
    }
  }
  // An unknown distributor; one whose late months are all under the late
  // cash minimum gets an empty grid and the box with the late total.
  TT_DS_PAY_FOR_DISTR_BY_MONTH& form = open(LATIN);
  messages_.clear();
  EXPECT_EQ(enter(form, "NOBODY"), kLogicFalse);
  EXPECT_NE(last_box().find("-1106"), std::string::npos) << last_box();
  // The limit is set before the second screen is opened. D01's late total is March's 80, below
  // 100, so the box appears; May's 120.5 isn't counted in that total, yet it isn't listed either.
  testing_distr::Set_Pay_Param("DS_MAX_LATE_BONUS_AS_ITEMS", "100");
  TT_DS_PAY_FOR_DISTR_BY_MONTH& minimum = open(LATIN);
  messages_.clear();
  EXPECT_EQ(enter(minimum, "D01"), kLogicTrue);
  // A row still in the grid passes as long as its PERIOD_DATE, the first field, is empty. A grid
  // with no rows passes as well.
  for (const std::string& row : rows(minimum)) EXPECT_EQ(row.substr(0, 1), "|") << "no month: " << row;
  EXPECT_NE(last_box().find("Bonus = 80  --  Min late bonus to be paid = 100"), std::string::npos) << last_box();
}

// Three saves in turn: one that stores, one with nothing left to pay, and one that loses a month
// to another voucher after loading. The order matters, as each step relies on the payments left by
// the one before.
TEST_P(Pay_Late_Form_Test, ASaveStoresThePayableMonthsAndRefusesAMonthPaidMeanwhile) {
  make_company(comp(2));
  TT_DS_PAY_FOR_DISTR_BY_MONTH& form = open(LATIN);
  ASSERT_EQ(enter(form, "D01"), kLogicTrue) << last_box();
  control(form, "ID_CARD")->SetAsText("29001011234567");
  // Row 2 is March, as row 1 is the paid February. The remark therefore has to come back on the
  // first stored row, in the ANAME column.
  form.Distr_Grid()->Set_atext("REMARKS", 2, "late");
  control(form, "DS_PAY_FOR_DISTR")->SetAsText("L1");
  messages_.clear();
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  EXPECT_TRUE(messages_.boxes.empty()) << last_box();
  // February gets no row, and the counter runs over the stored months and not the grid rows: March
  // is grid row 2 but counter 1. The saved total is 80 + 120.5 = 200.5.
  EXPECT_EQ(stored("DETAILED = 'L'"),
            (std::vector<std::string>{"L1|D01|2024-03-01|80|1|L|late||29001011234567||",
                                      "L1|D01|2024-05-01|120.5|2|L|||29001011234567||"}));
  EXPECT_EQ(form.Saved_Voucher(), "L1");
  EXPECT_EQ(Dec2Text(form.Saved_Total()), "200.5");
  const std::string log = file_text(kPay_Late_Log);
  EXPECT_NE(log.find("  Distr id = D01\r\n    Date = 2024-03-01  [80.000]\r\n    Date = 2024-05-01  [120.500]\r\n"),
            std::string::npos)
      << log;

  // The same distributor again: every month paid, nothing to save.
  TT_DS_PAY_FOR_DISTR_BY_MONTH& again = open(LATIN);
  // Entering a fully paid distributor is still accepted; it is the save that returns an error and
  // stores nothing.
  ASSERT_EQ(enter(again, "D01"), kLogicTrue);
  control(again, "DS_PAY_FOR_DISTR")->SetAsText("L2");
  EXPECT_NE(again.do_Save_Form_Data(), 0);
  EXPECT_EQ(stored("DS_PAY_FOR_DISTR = 'L2'").size(), 0u);

  // Another station pays D01's March first: the screen loaded before that
  // is refused with 20046 naming the voucher, and stores nothing.
  exec_delete("DS_PAY_FOR_DISTR = 'L1'");
  TT_DS_PAY_FOR_DISTR_BY_MONTH& late = open(LATIN);
  // The screen must load March as unpaid before OTHER is written. The other way round it would
  // show March as paid, and the save would have no conflict to meet.
  ASSERT_EQ(enter(late, "D01"), kLogicTrue);
  control(late, "DS_PAY_FOR_DISTR")->SetAsText("L3");
  T_Late_Voucher other;
  other.voucher = "OTHER";
  other.distr_id = "D01";
  other.doc_date = "2024-05-25";
  other.sl_loc_id = "C1";
  other.bonus_type = "1";
  other.months.push_back({"2024-03-01", Decimal::Of_Int(80), Decimal::Of_Int(80), Decimal{}, true, "", "", ""});
  ASSERT_EQ(Write_Late_Voucher(kSession, other), 0);
  messages_.clear();
  EXPECT_NE(late.do_Save_Form_Data(), 0);
  EXPECT_NE(last_box().find("20046"), std::string::npos) << last_box();
  EXPECT_NE(last_box().find("OTHER"), std::string::npos) << last_box();
  // May was still free when L3 was saved, yet it isn't stored either: a conflict on one month
  // refuses the whole voucher.
  EXPECT_TRUE(stored("DS_PAY_FOR_DISTR = 'L3'").empty());
}

// The same rows both ways: the automatic payment of a list of
// distributors writes exactly the rows (serials, voucher numbers and audit
// columns aside) that the late screen, driven distributor by distributor
// as the automatic payment once drove it, writes. 200 distributors here
// (the screen takes about 20 ms a distributor under the sanitizers); the
// 2,000 of the network tests compare the batch with the voucher routine
// the screen saves through.
TEST_P(Pay_Late_Form_Test, TheAutomaticPaymentStoresWhatTheScreenStores) {
  make_company(comp(4));
  constexpr int kDistrs = 200;
  std::vector<std::string> ids;
  ASSERT_EQ(Start_Session_Trans(kSession), 0);
  for (int i = 0; i < kDistrs; ++i) {
    // Starting at 10000 keeps the ids the same length, so ordering by DISTR_ID as text gives the
    // order of i.
    ids.push_back("P" + std::to_string(10000 + i));
    add_distr(ids.back(), "", "C1", 1, i + 1, ids.back());
    // A fixed pattern: late and current months, held and paid ones.
    if (i % 5 != 4) add_net(ids.back(), "2024-03-01", "1", 10 + i % 7, "0", "2024-04-10");
    // March exists for 160 distributors and 13 of those are paid, leaving 147; May is held for 23,
    // leaving 177. That makes 324 payable months, well over the 200 checked below. Some
    // distributors have nothing payable: number 9 has no March and a held May, number 0 a paid
    // March and a held May.
    add_net(ids.back(), "2024-05-01", "1", 20 + i % 11, i % 9 == 0 ? "1" : "0", "2024-06-10");
    if (i % 13 == 0) add_paid("V" + std::to_string(i), ids.back(), "2024-03-01", "1", 10 + i % 7);
  }
  ASSERT_EQ(End_Session_Trans(kSession), 0);
  const std::string where = "DETAILED = 'L'";
  // Leaves out the voucher number, since the screen run uses S numbers and the batch B numbers.
  // Columns 3, 7 and 8 are amounts and 1 and 11 dates, so these positions have to follow any
  // change to the SELECT list.
  const auto rows_now = [&] {
    std::vector<std::string> out;
    Db_Result r = select("SELECT DISTR_ID, PERIOD_DATE, BONUS_TYPE, PAID_AMOUNT, COUNTER, ANAME, LNAME, MONTH_BONUS, "
                         "PREV_PAID, SL_LOC_ID, ID_CARD, DOC_DATE, DS_SHIPMENT, DETAILED, REC_OWNER FROM " +
                         physical("DS_PAY_FOR_DISTR_TBL") + " WHERE " + where + " ORDER BY DISTR_ID, PERIOD_DATE");
    for (r.first(); !r.eof(); r.next()) {
      std::string row;
      for (int c = 0; c < 15; ++c) {
        std::string text = r.value(c).is_null ? "" : r.value(c).text;
        Decimal d;
        if ((c == 3 || c == 7 || c == 8) && Text2Dec(text, d) == 0) text = Dec2Text(d);
        if (c == 1 || c == 11) text = text.substr(0, 10);
        row += (c == 0 ? "" : "|") + text;
      }
      out.push_back(row);
    }
    return out;
  };

  // The screen, hidden, one distributor after the other.
  TT_DS_PAY_FOR_DISTR_BY_MONTH& form = open(LATIN, fw_from_inv);
  form.f_driven = true;
  const std::string aremark = Utf8_To_Cp1256("سداد من  X  1");
  int n = 0;
  for (const std::string& id : ids) {
    // The form is emptied before the shipment and the card are set, so each distributor starts
    // with these values and without the months of the one before.
    form.Clear_Form();
    control(form, "DS_SHIPMENT")->SetAsText("SH");
    control(form, "ID_CARD")->SetAsText("X  1");
    if (enter(form, id) != kLogicTrue) continue;
    O_Grid& grid = *form.Distr_Grid();
    bool paying = false;
    for (int row = 1; row <= grid.Row_Count(); ++row) {
      Decimal amount;
      // Skips a row whose amount is unreadable or not above zero, such as a paid month. The
      // remarks go on payable rows only.
      if (Text2Dec(grid.Get_astext("PAID_AMOUNT", row), amount) != 0 || !(amount > Decimal{})) continue;
      grid.Set_atext("REMARKS", row, aremark);
      grid.Set_ltext("REMARKS", row, "Payment from X  1");
      paying = true;
    }
    // A save with nothing payable returns an error, which would fail the ASSERT below. Skipping it
    // also leaves n unchanged, so n ends as the number of vouchers the screen stored.
    if (!paying) continue;
    control(form, "DS_PAY_FOR_DISTR")->SetAsText("S" + std::to_string(++n));
    ASSERT_EQ(form.do_Save_Form_Data(), 0) << id << " " << last_box();
  }
  const std::vector<std::string> by_screen = rows_now();
  // The batch must find the same unpaid months as the screen did. Only the late vouchers go; the V
  // payments made in the setup carry another DETAILED value and stay.
  ASSERT_TRUE(setup_->execute(Sql_Statement("DELETE FROM " + physical("DS_PAY_FOR_DISTR_TBL") + " WHERE " + where)));

  T_Late_Pay_Request request;
  // Shipment, card, remarks, date and mode repeat what the screen run was given. A value changed
  // on one side alone shows up as a difference in the rows.
  request.shipment = "SH";
  request.distr_ids = ids;
  request.ref_date = request.doc_date = "2024-05-25";
  request.mode = fw_from_inv;
  request.sl_loc_id = "C1";
  request.id_card = "X  1";
  request.remarks = aremark;
  request.lremarks = "Payment from X  1";
  O_Data_Table result;
  int vouchers = 0;
  ASSERT_EQ(Pay_Late_Bonuses(Current_Pay_Rules(), kSession, request,
                             [&](int count, std::vector<std::string>& numbers) {
                               // Appends as many numbers as asked for and returns 0 for success.
                               // The counter lives outside the callback, so numbers stay unique
                               // over several calls.
                               for (int i = 0; i < count; ++i) numbers.push_back("B" + std::to_string(++vouchers));
                               return 0;
                             },
                             result),
            0);
  // Equal counts show that the batch drew no number for a distributor without a payable month.
  EXPECT_EQ(vouchers, n);
  EXPECT_GT(by_screen.size(), static_cast<std::size_t>(kDistrs));
  const std::vector<std::string> by_batch = rows_now();
  EXPECT_EQ(by_batch.size(), by_screen.size());
  // Stops at the shorter list and reports only the first difference, as one missing row would
  // shift all that follow. Unequal lengths are caught by the check above.
  for (std::size_t i = 0; i < by_batch.size() && i < by_screen.size(); ++i)
    if (by_batch[i] != by_screen[i]) {
      ADD_FAILURE() << "first difference at " << i << ":\n" << by_batch[i] << "\n" << by_screen[i];
      break;
    }
}

// The automatic payment from a calling screen (here the monthly voucher
// with a deduction grid): the distributors paid in one run, silently; one
// result row for the one with payable months; the texts taken from the
// calling screen's key; the deduction grid filled; and the caller's
// transaction deciding whether anything stays.
TEST_P(Pay_Late_Form_Test, AnAutomaticPaymentPaysForTheCallingDocument) {
  make_company(comp(3));
  add_distr("D04", "", "C1", 1, 1, "D04");
  add_net("D04", "2024-05-01", "1", 55, "1", "2024-06-10", "Held", "Held");
  // The voucher numbering of the company.
  auto dict = std::make_shared<O_Dict>();
  // The dictionary gives the calling document its numbering and its names. Those names appear
  // later in the remarks, as in "Payment from Payment to distr Doc.  0000000009", so changing them
  // here changes the expected rows.
  dict->SetId("DS_PAY_FOR_DISTR");
  dict->Format().SetLength(10);
  dict->Format().Levels().Put(1, 10);
  dict->Format().SetPad_Zero(kLogicTrue);
  dict->AFld_Name_List().push_back("DS_PAY_FOR_DISTR");
  dict->Auto_Type = atContinous;
  dict->session_id = kSession;
  dict->Obj_Name().SetAText(Utf8_To_Cp1256("مستندات الصرف للموزعين"));
  dict->Obj_Name().SetLText("Payment to distr Doc.");
  dict->SetMaster_Table_Info(Find_Table_Info_By_Name("DS_PAY_FOR_DISTR_TBL"));
  ASSERT_NE(Add_Session_Dict(kSession, dict), nullptr);
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TT_DS_PAY_FOR_DISTR", nullptr, kSession);
  auto* caller = dynamic_cast<TT_DS_PAY_FOR_DISTR*>(made.release());
  ASSERT_NE(caller, nullptr);
  month_forms_.emplace_back(caller);
  caller->SetOwner_Module_Id("SA");
  caller->Start_Form(caller);
  caller->Set_Lang(LATIN);
  // This key becomes the end of the remarks on the stored rows, so it has to be set before the
  // payment runs.
  control(*caller, "DS_PAY_FOR_DISTR")->SetAsText("0000000009");
  // The grid is a child of the caller, which deletes it. Fill_Bonus_Deduct_Grid is given only the
  // form, so the grid has to be reachable through it, under this name and with these column ids.
  auto* deduct = new O_Grid(caller);
  deduct->SetName("DISTR_BONUS_DEDUCT_GRID");
  Add_Editor_Columns(deduct, {
      {"DISTR_BONUS_DEDUCT_ID", IS_EDIT, "", nullptr, "الموزع", "Distr", false, CONTROL_IS_EDITED, 80},
      {"DS_PAY_FOR_DISTR", IS_EDIT, "", nullptr, "المستند", "Voucher", false, CONTROL_IS_EDITED, 80},
      {"DEDUCT_DESERV_COMM", IS_NUM_EDIT, "", nullptr, "المبلغ", "Amount", false, CONTROL_IS_EDITED, 80},
  });
  deduct->get_column_by_id("DEDUCT_DESERV_COMM")->SetDecimals(3);

  // Fully paid, held, two payable months: one voucher.
  messages_.clear();
  ASSERT_EQ(Fill_Bonus_Deduct_Grid(*caller, "SH1", "17", {"D02", "D04", "D01"}, "2024-05-25", "2024-05-25", "",
                                   fw_from_shipment),
            0);
  EXPECT_TRUE(messages_.boxes.empty()) << last_box();
  EXPECT_EQ(Is_Silent(), kLogicFalse);
  const std::vector<std::string> rows = stored("DISTR_ID = 'D01' AND DETAILED = 'L'");
  ASSERT_EQ(rows.size(), 2u);
  // The number is generated during the run, so it is taken from the first stored row and then
  // expected in the second row, the deduction grid and the log.
  const std::string voucher = rows[0].substr(0, rows[0].find('|'));
  const std::string remark = Utf8_To_Cp1256("سداد من  مستندات الصرف للموزعين  0000000009");
  EXPECT_EQ(rows[0], voucher + "|D01|2024-03-01|80|1|L|" + remark + "|Payment from Payment to distr Doc.  0000000009|ORDER 17|SH1|O");
  EXPECT_EQ(rows[1], voucher + "|D01|2024-05-01|120.5|2|L|" + remark + "|Payment from Payment to distr Doc.  0000000009|ORDER 17|SH1|O");
  // D01 comes last in the list but takes row 1, because D02 and D04 have nothing payable and add
  // no row.
  EXPECT_EQ(deduct->Get_astext("DISTR_BONUS_DEDUCT_ID", 1), "D01");
  EXPECT_EQ(deduct->Get_astext("DS_PAY_FOR_DISTR", 1), voucher);
  EXPECT_EQ(deduct->Get_astext("DEDUCT_DESERV_COMM", 1), "200.5");
  EXPECT_NE(file_text(kPay_Late_Log).find("Doc id :" + voucher), std::string::npos);

  // Paid now: the cash invoice gets nothing back, and silence ends anyway.
  O_Flds fields;
  // Nothing to pay is not an error: the call returns 0 and the missing DS_PAY_FOR_DISTR field
  // tells the caller that no voucher was made.
  EXPECT_EQ(Pay_Cash_Inv_Distr_Bonus(*caller, "", "D01", "2024-05-25", "2024-05-25", fields), 0);
  EXPECT_EQ(fields.Fld_Is_Exist("DS_PAY_FOR_DISTR"), nullptr);
  EXPECT_EQ(Is_Silent(), kLogicFalse);

  // D03's March inside the invoice's transaction: the invoice's own write
  // refused afterwards takes the payment and its block back.
  const std::string log_before = file_text(kPay_Late_Log);
  // The refused pass must come first. It leaves D03's 40 unpaid for the second pass, while a saved
  // first pass would leave nothing to pay.
  for (const bool invoice_fails : {true, false}) {
    SCOPED_TRACE(invoice_fails ? "invoice refused" : "invoice saved");
    ASSERT_EQ(Start_Session_Trans(kSession), 0);
    O_Flds paid;
    ASSERT_EQ(Pay_Cash_Inv_Distr_Bonus(*caller, "", "D03", "2024-05-25", "2024-05-25", paid), 0);
    ASSERT_NE(paid.Fld_Is_Exist("DS_PAY_FOR_DISTR"), nullptr);
    EXPECT_EQ(Dec2Text(Decimal::Of_Int(40)), paid.AsText("BONUS_AMOUNT"));
    {
      // The plan starts after the payment, so a count of 1 hits the invoice's insert and not the
      // payment's own writes; a count of 1000000 isn't reached. The braces end the plan before the
      // transaction is closed.
      Db_Fault_Plan fault(Db_Fault_Point::step, invoice_fails ? 1 : 1000000);
      O_Flds invoice_row;
      invoice_row.Add_Text_Fld("SL_LOC_ID", "INV1");
      Insert_Table_Rec(kSession, "SA", "SA_SALES_LOCATIONS_TBL", invoice_row);
    }
    // The insert's failure decides the outcome here: the refused pass leaves no D03 row and an
    // unchanged log, the saved pass one row and a longer log.
    End_Session_Trans(kSession);
    const std::vector<std::string> d03 = stored("DISTR_ID = 'D03' AND DETAILED = 'L'");
    EXPECT_EQ(d03.size(), invoice_fails ? 0u : 1u);
    if (!d03.empty()) {
      // The bars on both sides make this match the whole ID_CARD field. The remark holds the same
      // words, but after "Payment from", so it can't match. With order 17 the field was "ORDER 17"
      // instead.
      EXPECT_NE(d03[0].find("|Payment to distr Doc.  0000000009|"), std::string::npos)
          << "ID_CARD without an order: " << d03[0];
    }
    EXPECT_EQ(file_text(kPay_Late_Log) == log_before, invoice_fails);
  }

  // With payment codes required the automatic payment carries none: no
  // voucher, nothing stored.
  add_distr("D07", "", "C1", 1, 1, "D07");
  add_net("D07", "2024-05-01", "1", 44, "0", "2024-06-10");
  // D07's 44 is current and not held, so it would be payable without this setting. The setting
  // therefore has to come before the call, and it is what leaves the result empty.
  testing_distr::Set_Pay_Param("DS_USE_OTP", "1");
  O_Flds coded;
  EXPECT_EQ(Pay_Cash_Inv_Distr_Bonus(*caller, "", "D07", "2024-05-25", "2024-05-25", coded), 0);
  EXPECT_EQ(coded.Fld_Is_Exist("DS_PAY_FOR_DISTR"), nullptr);
  EXPECT_TRUE(stored("DISTR_ID = 'D07'").empty());
  EXPECT_EQ(Is_Silent(), kLogicFalse);
}

}  // namespace
}  // namespace vdo
