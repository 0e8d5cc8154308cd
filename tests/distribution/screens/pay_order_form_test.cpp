// The payment order on both engines, offscreen: the months offered (the
// order's own month by its amount before deductions, held or not; a late
// month inside its window; not one outside it or paid at the cash desk),
// the save (rows of 0 dropped, the month as its first day, nothing of the
// payments touched), one order per distributor, month and type (also for
// the loaded order, and for two stations at once), the tax identity, the
// other centre's order, the search screen with the names in both
// languages. Grabs in both languages.
#include "distribution/screens/payment/pay_order_form.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "controls/base/control.h"
#include "core/codec.h"
#include "core/globals.h"
#include "core/status.h"
#include "distribution/core/ds_globals.h"
#include "distribution/network/pay_db_fixture.h"
#include "distribution/network/pay_rules.h"
#include "distribution/screens/distr_screens.h"
#include "forms/definitions/form_classes.h"
#include "forms/search/search_form.h"
#include "grids/columns/column.h"
#include "grids/columns/edit_columns.h"
#include "grids/grid/table_grid.h"
#include "kit/message_recorder.h"
#include "kit/temp_dir.h"
#include "pay_params.h"
#include "session/perms.h"

namespace vdo {
namespace {

using testing_distr::Engine;
using testing_distr::Pay_Db_Test;

class Pay_Order_Form_Test : public Pay_Db_Test {
 protected:
  void SetUp() override {
    Pay_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    ASSERT_TRUE(folder_.ok());
    session_.path = folder_.path().string() + "/";
    Register_Edit_Columns();
    Register_Search_Forms();
    Register_Distr_Screens();
    saved_today_ = Main_Data().Today_Date;
    Main_Data().Today_Date = "2024-05-01";
    saved_switch_ = DS_Globals().Tax_Return_Switch;
    ready_ = true;
  }
  void TearDown() override {
    forms_.clear();
    searches_.clear();
    if (ready_) {
      testing_distr::Free_Pay_Params();
      Main_Data().Today_Date = saved_today_;
      DS_Globals().Tax_Return_Switch = saved_switch_;
    }
    Pay_Db_Test::TearDown();
  }
  std::string comp(int n) const { return std::to_string(GetParam() == Engine::sqlite ? 940 + n : 950 + n); }

  // Late windows: a month is payable late in the two whole months after
  // it; late months are read from March (two months before the order's
  // date, 2024-05-01). D01: April held (200 before deductions, 150 after),
  // March inside its window, May whose window opens in June, February
  // before the months read; D02: April 0, March paid at the cash desk.
  void make_company(const std::string& company) {
    make_pay_company(company);
    for (const auto& [name, value] : {std::pair<const char*, const char*>{"DEF_SL_LOC", "C1"},
                                      {"DS_START_LATE_BONUS_MONTHS", "1"},
                                      {"DS_LATE_BONUS_MONTHS", "2"},
                                      {"DS_DAY_NO_FOR_LATE_BONUS", "1"}})
      testing_distr::Set_Pay_Param(name, value);
    session_.error_no = 0;
    DS_Globals().Tax_Return_Switch = '\0';
    add_centre("C1", Utf8_To_Cp1256("المركز الأول"), "First centre");
    const char* const names[][3] = {{"D01", "أحمد علي", "Ahmed Ali"}, {"D02", "منى حسن", "Mona Hassan"}};
    for (const auto& n : names) {
      add_distr(n[0], "", "C1", 1, 1, n[0]);
      Sql_Statement named("UPDATE " + physical("DS_DISTR_TBL") + " SET ANAME = :A, LNAME = :L WHERE DISTR_ID = :V");
      named.bind_text("A", Utf8_To_Cp1256(n[1]));
      named.bind_text("L", n[2]);
      named.bind_text("V", n[0]);
      ASSERT_TRUE(setup_->execute(named)) << setup_->last_error().message;
    }
    add_net("D01", "2024-04-01", "1", 200, "1", "2024-06-30");
    ASSERT_TRUE(setup_->execute(Sql_Statement("UPDATE " + physical("DS_MONTH_DISTR_NET_BONUS_TBL") +
                                              " SET TRANS_AMOUNT = 150 WHERE PERIOD_DATE = '2024-04-01'")));
    add_net("D01", "2024-03-01", "1", 80.5L, "0", "2024-04-10");
    add_net("D01", "2024-05-01", "1", 30, "0", "");
    add_net("D01", "2024-02-01", "1", 50, "0", "2024-03-10");
    add_net("D02", "2024-04-01", "1", 0, "0", "2024-06-30");
    add_net("D02", "2024-03-01", "1", 60, "0", "2024-04-10");
    add_paid("P1", "D02", "2024-03-01", "1", 60, "C1", "2024-04-02");
  }

  TT_DS_PAYMENT_ORDER& open(T_Language language = LATIN) {
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TT_DS_PAYMENT_ORDER", nullptr, kSession);
    auto* form = dynamic_cast<TT_DS_PAYMENT_ORDER*>(made.get());
    EXPECT_NE(form, nullptr) << (log_.entries.empty() ? "" : log_.entries.back());
    made.release();
    forms_.emplace_back(form);
    EXPECT_EQ(form->Load_Status(), 0) << form->Load_Error();
    form->SetOwner_Module_Id("SA");
    form->Perm().Set_Full_Permission();
    form->Start_Form(form);
    form->Set_Lang(language);
    return *form;
  }
  static O_Control* control(TT_DS_PAYMENT_ORDER& form, const char* name) {
    auto* found = dynamic_cast<O_Control*>(form.Get_Control(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  static T_Logic type(TT_DS_PAYMENT_ORDER& form, const char* name, const std::string& text, bool date = false) {
    O_Control* c = control(form, name);
    if (date) c->SetAsDate(text);
    else c->SetAsText(text);
    return c->DoValidate();
  }
  // Month, then distributor, as the clerk chooses them.
  static T_Logic choose(TT_DS_PAYMENT_ORDER& form, const std::string& month, const std::string& distr) {
    EXPECT_EQ(type(form, "MONTH_DATE", month, true), kLogicTrue);
    return type(form, "DISTR_ID", distr);
  }
  // "month|amount" of the grid's rows.
  static std::vector<std::string> months(TT_DS_PAYMENT_ORDER& form) {
    std::vector<std::string> rows;
    O_Grid& grid = *form.Distr_Grid();
    for (int row = 1; row <= grid.Row_Count(); ++row) {
      const std::string month = Trim_Text(grid.Get_asdate("PERIOD_DATE", row));
      if (month.empty() || month == "0000-00-00") continue;
      rows.push_back(month + "|" + grid.Get_astext("PAID_AMOUNT", row));
    }
    return rows;
  }
  std::vector<std::string> orders() {
    std::vector<std::string> rows;
    Db_Result r = select("SELECT DS_PAYMENT_ORDER, DISTR_ID, PERIOD_DATE, BONUS_TYPE, SL_LOC_ID FROM " +
                         physical("DS_PAYMENT_ORDER_TBL") + " ORDER BY DS_PAYMENT_ORDER");
    for (r.first(); !r.eof(); r.next())
      rows.push_back(r.value(0).text + "|" + r.value(1).text + "|" + r.value(2).text + "|" + r.value(3).text + "|" +
                     r.value(4).text);
    return rows;
  }
  std::string last_box() { return messages_.boxes.empty() ? "<none>" : messages_.boxes.back().text; }
  static void grab(QWidget& form, const std::string& name) {
    QDir().mkpath(VDO_DISTR_SCREENS_GRAB_DIR);
    form.grab().toImage().save(QString::fromStdString(std::string(VDO_DISTR_SCREENS_GRAB_DIR) + "/" + name + ".png"));
  }

  Temp_Dir folder_{"vdo_pay_order"};
  std::vector<std::unique_ptr<TT_DS_PAYMENT_ORDER>> forms_;
  std::vector<std::unique_ptr<O_Query_Search_Form>> searches_;
  Message_Recorder messages_;
  std::string saved_today_;
  T_Logic saved_switch_ = '\0';
  bool ready_ = false;
};

INSTANTIATE_TEST_SUITE_P(Engines, Pay_Order_Form_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Pay_Order_Form_Test, TheMonthsOfferedAndTheSave) {
  make_company(comp(1));
  TT_DS_PAYMENT_ORDER& form = open();
  EXPECT_EQ(control(form, "LOC_ID")->GetAsText(), "C1");
  EXPECT_EQ(control(form, "BONUS_TYPE")->GetAsText(), "1");
  messages_.clear();
  ASSERT_EQ(choose(form, "2024-04-15", "D01"), kLogicTrue) << last_box();
  // The held April by its amount before deductions; March inside its
  // window; neither May (its window not open) nor February.
  EXPECT_EQ(months(form), (std::vector<std::string>{"2024-04-01|200", "2024-03-01|80.5"}));
  EXPECT_EQ(control(form, "DISTR_NAME_DISPLAY")->GetAsText(), "Ahmed Ali");
  // Type and distributor stay while months are listed.
  T_Logic ok = kLogicTrue;
  form.DISTR_IDPreValidate(nullptr, ok);
  EXPECT_EQ(ok, kLogicFalse);
  // A month of 0 is dropped at the save.
  form.Distr_Grid()->Set_astext("PAID_AMOUNT", 2, "0");
  control(form, "DS_PAYMENT_ORDER")->SetAsText("O1");
  messages_.clear();
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  EXPECT_EQ(orders(), std::vector<std::string>{"O1|D01|2024-04-01|1|C1"});
  Db_Result r = select("SELECT PERIOD_DATE, PAID_AMOUNT, DISTR_ID, BONUS_TYPE, SL_LOC_ID FROM " +
                       physical("DS_PAYMENT_ORDER_DETAIL_TBL") + " WHERE DS_PAYMENT_ORDER = 'O1'");
  ASSERT_FALSE(r.is_empty());
  Decimal amount;
  ASSERT_EQ(Text2Dec(r.value(1).text, amount), 0);
  EXPECT_EQ(r.value(0).text + "|" + Dec2Text(Dec_Round(amount, 3)) + "|" + r.value(2).text + "|" + r.value(3).text +
                "|" + r.value(4).text,
            "2024-04-01|200|D01|1|C1");
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("DS_PAYMENT_ORDER_DETAIL_TBL")), 1);
  EXPECT_EQ(payments(), std::vector<std::string>{"D02|2024-03-01|1|P1|60"}) << "an order pays nothing";

  // Another order of the same distributor, month and type.
  TT_DS_PAYMENT_ORDER& again = open();
  messages_.clear();
  EXPECT_EQ(choose(again, "2024-04-02", "D01"), kLogicFalse);
  EXPECT_NE(last_box().find("20046"), std::string::npos) << last_box();
  // The loaded order saved again.
  again.Clear_Form();
  messages_.clear();
  ASSERT_EQ(type(again, "DS_PAYMENT_ORDER", "O1"), kLogicTrue) << last_box();
  ASSERT_EQ(again.RecExist(), kLogicTrue);
  EXPECT_EQ(control(again, "MONTH_DATE")->GetAsDate(), "2024-04-01");
  EXPECT_EQ(again.Distr_Grid()->Get_astext("PAID_AMOUNT", 1), "200");
  messages_.clear();
  EXPECT_EQ(again.do_Save_Form_Data(), kDS_Bonus_Is_Paid);
  EXPECT_NE(last_box().find("20046"), std::string::npos) << last_box();
  // The table itself holds one order per distributor, month and type,
  // whoever writes it.
  EXPECT_FALSE(setup_->execute(Sql_Statement("INSERT INTO " + physical("DS_PAYMENT_ORDER_TBL") +
                                             " (S_SERIAL, DS_PAYMENT_ORDER, DISTR_ID, PERIOD_DATE, BONUS_TYPE, "
                                             "SL_LOC_ID, DOC_DATE) VALUES ('X9', 'O9', 'D01', '2024-04-01', '1', "
                                             "'C1', '2024-05-01')")));
  EXPECT_EQ(orders().size(), 1u);

  // D02: nothing to order (April is 0, offered as a late month of 0 and
  // dropped at the save; March paid at the cash desk); the save is refused
  // without a message.
  TT_DS_PAYMENT_ORDER& empty = open();
  ASSERT_EQ(choose(empty, "2024-04-15", "D02"), kLogicTrue) << last_box();
  EXPECT_EQ(months(empty), std::vector<std::string>{"2024-04-01|0"});
  control(empty, "DS_PAYMENT_ORDER")->SetAsText("O2");
  messages_.clear();
  EXPECT_NE(empty.do_Save_Form_Data(), 0);
  EXPECT_TRUE(messages_.boxes.empty()) << last_box();
  EXPECT_EQ(orders().size(), 1u);
}

TEST_P(Pay_Order_Form_Test, TheTaxIdentityAndPrinting) {
  make_company(comp(2));
  DS_Globals().Tax_Return_Switch = kLogicTrue;
  TT_DS_PAYMENT_ORDER& form = open();
  messages_.clear();
  EXPECT_EQ(choose(form, "2024-04-15", "D01"), kLogicFalse);
  EXPECT_NE(last_box().find("20059"), std::string::npos) << last_box();
  O_Flds extra;
  extra.Add_Text_Fld("DISTR_ID", "D01");
  extra.Add_Text_Fld("TAX_STATUS", "MERCHANT");
  extra.Add_Text_Fld("TAX_IDENT", "TX-77");
  ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_DISTR_EXTRA_TBL", extra), 0);
  messages_.clear();
  ASSERT_EQ(type(form, "DISTR_ID", "D01"), kLogicTrue) << last_box();
  EXPECT_EQ(control(form, "DISTR_TAX_STATUS")->GetAsText(), "MERCHANT");
  EXPECT_EQ(control(form, "TAX_IDENT")->GetAsText(), "TX-77");
  T_Logic ok = kLogicTrue;
  form.O_DEFrmProp1before_Print_event(ok);
  EXPECT_EQ(ok, kLogicTrue);
  // With the switch off nothing is read and printing stays refused.
  DS_Globals().Tax_Return_Switch = '\0';
  TT_DS_PAYMENT_ORDER& off = open();
  messages_.clear();
  ASSERT_EQ(choose(off, "2024-04-15", "D01"), kLogicTrue) << last_box();
  EXPECT_EQ(control(off, "DISTR_TAX_STATUS")->GetAsText(), "");
  off.O_DEFrmProp1before_Print_event(ok = kLogicTrue);
  EXPECT_EQ(ok, kLogicFalse);
}

TEST_P(Pay_Order_Form_Test, AnotherCentresOrderAndTheSearchScreen) {
  make_company(comp(3));
  TT_DS_PAYMENT_ORDER& form = open();
  ASSERT_EQ(choose(form, "2024-04-15", "D01"), kLogicTrue) << last_box();
  control(form, "DS_PAYMENT_ORDER")->SetAsText("O1");
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  ASSERT_TRUE(setup_->execute(Sql_Statement("INSERT INTO " + physical("DS_PAYMENT_ORDER_TBL") +
                                            " (S_SERIAL, DS_PAYMENT_ORDER, DISTR_ID, PERIOD_DATE, BONUS_TYPE, "
                                            "SL_LOC_ID, DOC_DATE) VALUES ('X2', 'O2', 'D02', '2024-04-01', '1', "
                                            "'C2', '2024-05-01')")));
  TT_DS_PAYMENT_ORDER& other = open();
  messages_.clear();
  EXPECT_EQ(type(other, "DS_PAYMENT_ORDER", "O2"), kLogicFalse);
  EXPECT_NE(last_box().find("20020"), std::string::npos) << last_box();
  for (T_Language language : {LATIN, ARABIC}) {
    std::unique_ptr<O_Query_Search_Form> search = Create_Query_Search_Form(kSession, "S_DS_PAYMENT_ORDER");
    ASSERT_NE(search, nullptr);
    search->Set_Lang(language);
    search->Start_Form(search.get());
    O_Query_Search_Grid& grid = *search->Search_grid();
    ASSERT_EQ(grid.Last_Visible_Record(), 2);
    EXPECT_EQ(grid.Get_astext("DS_PAYMENT_ORDER", 1), "O1");
    EXPECT_EQ(grid.Get_astext("DISTR_ID", 2), "D02");
    EXPECT_EQ(grid.get_column_by_id("DISTR_ID")->F_Table_Letter, "A");
    EXPECT_EQ(grid.get_column_by_id("DISTR_NAME")->F_Table_Letter, "B");
    const std::string name = language == LATIN ? grid.Get_ltext("DISTR_NAME", 1) : grid.Get_atext("DISTR_NAME", 1);
    EXPECT_EQ(name, language == LATIN ? "Ahmed Ali" : Utf8_To_Cp1256("أحمد علي"));
    searches_.push_back(std::move(search));
  }
}

// Two stations order the same month of one distributor at once: one order
// is stored, the other station is told 20046.
TEST_P(Pay_Order_Form_Test, TwoStationsOrderingOneMonthGiveOneOrder) {
  make_company(comp(4));
  testing_distr::Signal ready[2], go;
  const auto station = [&](int n) {
    return start_station(n + 1, [&, n](std::ostream& out) {
      TT_DS_PAYMENT_ORDER& form = open();
      choose(form, "2024-04-15", "D01");
      control(form, "DS_PAYMENT_ORDER")->SetAsText("S" + std::to_string(n + 1));
      ready[n].send();
      if (!go.receive()) return;
      out << form.do_Save_Form_Data() << "\n";
    });
  };
  const Station first = station(0);
  const Station second = station(1);
  for (auto& r : ready) r.close_writer();
  ASSERT_TRUE(ready[0].receive());
  ASSERT_TRUE(ready[1].receive());
  go.send();
  go.send();
  std::vector<std::string> results = {finish_station(first), finish_station(second)};
  std::sort(results.begin(), results.end());
  EXPECT_EQ(results, (std::vector<std::string>{"0\n", std::to_string(kDS_Bonus_Is_Paid) + "\n"}));
  EXPECT_EQ(orders().size(), 1u);
}

TEST_P(Pay_Order_Form_Test, GrabsInBothLanguages) {
  make_company(comp(5));
  for (T_Language language : {LATIN, ARABIC}) {
    TT_DS_PAYMENT_ORDER& form = open(language);
    ASSERT_EQ(choose(form, "2024-04-15", "D01"), kLogicTrue) << last_box();
    // The distributor's name in the screen's language.
    EXPECT_EQ(control(form, "DISTR_NAME_DISPLAY")->GetAsText(),
              language == LATIN ? "Ahmed Ali" : Utf8_To_Cp1256("أحمد علي"));
    form.resize(900, 560);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    grab(form, language == LATIN ? "payment_order_en" : "payment_order_ar");
    form.hide();
  }
}

}  // namespace
}  // namespace vdo
