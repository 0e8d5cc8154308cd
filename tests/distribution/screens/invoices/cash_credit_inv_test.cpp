// The cash and the credit invoice screens on both engines, offscreen: the
// bonus a cash invoice offers and pays, all of it or none; a cash invoice
// refused by its own checks or by its payment leaves neither invoice nor
// payment; the credit screen's shipment, due date, shipment totals and
// locks; both screens entered with key strokes up to F2 and read back with
// the test's own SQL; both grabbed in English and Arabic.
#include "distribution/screens/invoices/cash_inv_form.h"
#include "distribution/screens/invoices/credit_inv_form.h"

#include "distribution/screens/invoices/inv_form_fixture.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QRegion>
#include <QTest>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "controls/panels/buttons.h"
#include "core/session_info.h"
#include "data/db/faults.h"
#include "distribution/core/ship_lookups.h"
#include "distribution/invoices/inv_bonus.h"
#include "distribution/invoices/inv_save.h"
#include "forms/screens/screen_class.h"
#include "grids/grid/table_grid.h"
#include "distribution/screens/pay_params.h"

namespace vdo {
namespace cash_credit_inv_test {

using testing_inv::Engine;
using testing_inv::Inv_Form_Test;

// The decision alone: the whole due bonus or nothing.
TEST(Cash_Inv_Bonus, AllOrNothing) {
  struct Case {
    const char* name;
    const char* max_month;
    const char* max_late;
    const char* month;
    const char* late;
    const char* net;
    const char* expected;
  };
  const Case cases[] = {
      {"both within their limits", "50", "50", "20", "30", "114", "50"},
      {"net exactly the bonus", "50", "50", "20", "30", "50", "50"},
      {"net below the bonus", "50", "50", "20", "30", "49.99", "0"},
      {"both limits 0", "0", "0", "20", "30", "114", "0"},
      {"late above its limit, month within", "50", "10", "20", "30", "114", "50"},
      {"both above their limits", "10", "10", "20", "30", "114", "0"},
      {"nothing due", "50", "50", "0", "0", "114", "0"},
  };
  for (const Case& c : cases) {
    T_Pay_Rules rules;
    Text2Dec(c.max_month, rules.max_bonus_as_items);
    Text2Dec(c.max_late, rules.max_late_bonus_as_items);
    Decimal month, late, net;
    Text2Dec(c.month, month);
    Text2Dec(c.late, late);
    Text2Dec(c.net, net);
    EXPECT_EQ(Dec2Text(Cash_Inv_Bonus(rules, month, late, net)), c.expected) << c.name;
  }
  // As goods only from the payment screen itself.
  T_Pay_Rules rules;
  Text2Dec("50", rules.max_bonus_as_items);
  Decimal twenty;
  Text2Dec("20", twenty);
  EXPECT_TRUE(Bonus_As_Items_Allowed(rules, twenty, Decimal(), fw_from_none));
  for (t_ds_from_what mode : {fw_from_shipment, fw_from_inv, fw_for_show})
    EXPECT_FALSE(Bonus_As_Items_Allowed(rules, twenty, Decimal(), mode));
}

class Cash_Credit_Inv_Test : public Inv_Form_Test {
 protected:
  void TearDown() override {
    forms_.clear();
    testing_distr::Free_Pay_Params();
    Inv_Form_Test::TearDown();
  }

  // The company of the fixture; 120001 is owed 20 this month (May) and 30
  // of March, payable now; item A earns one B for every 2, and a BP offer
  // gives one B for every 100 BP.
  void make_bonus_company(int n, const char* max_month = "50", const char* max_late = "50") {
    make_company(comp(n));
    for (const auto& [name, value] : {std::pair<const char*, const char*>{"DEF_SL_LOC", "1"},
                                      {"DS_MAX_BONUS_AS_ITEMS", max_month},
                                      {"DS_MAX_LATE_BONUS_AS_ITEMS", max_late},
                                      {"DS_USE_OTP", "0"},
                                      {"DS_START_LATE_BONUS_MONTHS", "2"},
                                      {"DS_LATE_BONUS_MONTHS", "3"},
                                      {"DS_DAY_NO_FOR_LATE_BONUS", "1"}})
      testing_distr::Set_Pay_Param(name, value);
    DS_Globals().Tax_Return_Switch = '\0';
    add_net("120001", "2024-03-01", "1", 30, "0", "2024-04-10");
    add_net("120001", "2024-05-01", "1", 20, "0", "2024-05-31");
    session_.error_no = 0;
  }
  // A earns one PZ (price 5, 10 in stock) for every 2 on invoices of 100 BP.
  void item_offer() {
    item("PZ", "0", "5", "0", "0", "0", "0");
    run_setup("INSERT INTO " + physical("ST_TRANS_DETAILS_TBL") +
              " (S_SERIAL, TRANS_TYPE, VOU_ID, COUNTER, ITEM_ID, STORE_ID, QTY, VOU_SIGN) VALUES "
              "('R3', 'ST_RC_STI_I', 'R1', '0003', 'PZ', 'S001', 10, 1)");
    run_setup("UPDATE " + physical("ST_ITEM_TBL") +
              " SET OFFER_FROM_DATE = '2024-05-01', OFFER_TO_DATE = '2024-05-31', OFFER_INV_BP = 100, "
              "PRIZE_ITEM_ID = 'PZ', OFFER_ITEM_QTY = 2, PRIZE_ITEM_QTY = 1 WHERE ITEM_ID = 'A'");
  }
  void offer_bp() {
    O_Flds rec;
    rec.Add_Text_Fld("DS_OFFER_BP", "M100");
    rec.Add_Text_Fld("ANAME", "a-M100");
    rec.Add_Text_Fld("LNAME", "Offer M100");
    rec.Add_Text_Fld("HELD", "0");
    rec.Add_Date_Fld("FROM_DATE", "2024-05-01");
    rec.Add_Date_Fld("TO_DATE", "2024-05-31");
    rec.Add_Num_Fld("OFFER_BP", 100);
    rec.Add_Text_Fld("FOR_PROGRAMS", "0");
    rec.Add_Text_Fld("FOR_ALL_INV", "0");
    rec.Add_Text_Fld("IS_CATEGORY", "0");
    rec.Add_Num_Fld("MAX_BP", 0);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_OFFER_BP_TBL", rec), 0);
    O_Flds row;
    row.Add_Text_Fld("DS_OFFER_BP", "M100");
    row.Add_Text_Fld("COUNTER", "1");
    row.Add_Text_Fld("ITEM_ID", "B");
    row.Add_Num_Fld("QTY", 1);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_OFFER_BP_PRIZE_TBL", row), 0);
  }
  // A shipment of the date.
  void shipment(const std::string& id, const std::string& date) {
    run_setup("INSERT INTO " + physical("DS_SHIPMENT_TBL") + " (S_SERIAL, DS_SHIPMENT, DOC_DATE) VALUES ('" + id +
              "', '" + id + "', '" + date + "')");
  }

  // The screen made from its screen id as the menu and the shipment
  // screens make it: created hidden, then session, parameters and start.
  template <class Screen>
  Screen& open_screen(const std::string& screen_id, T_Language language = LATIN, const std::string& ship = "",
                      const std::vector<std::pair<const char*, const char*>>& extra_params = {},
                      bool started_in_arabic = false) {
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form("T" + screen_id, nullptr, kSession);
    auto* form = dynamic_cast<Screen*>(made.get());
    EXPECT_NE(form, nullptr) << (log_.entries.empty() ? "" : log_.entries.back());
    if (form == nullptr) throw std::runtime_error("no screen " + screen_id);
    made.release();
    forms_.emplace_back(form);
    EXPECT_EQ(form->Load_Status(), 0) << form->Load_Error();
    TC_SA_Params& params = *form->Get_Ds_Params();
    for (const auto& [name, value] : {std::pair<const char*, const char*>{"DEF_SL_LOC", "1"},
                                      {"DEF_ST", "S001"},
                                      {"DS_INV_TAX_PERCENT", "14"},
                                      {"DS_NO_INV_IF_RSRV", "1"},
                                      {"DS_SHOW_ORDER_IN_INVOICE", "0"},
                                      {"DS_USE_ITEM_CLASSIFY", "0"}})
      params.Set_Param_Text(name, value);
    for (const auto& [name, value] : extra_params) params.Set_Param_Text(name, value);
    session_.error_no = 0;
    if (!ship.empty()) form->set_extra_value("DS_SHIPMENT", ship);
    form->SetOwner_Module_Id("SA");
    form->Perm().Set_Full_Permission();
    // The program opens its screens in the user's language, Arabic first.
    if (started_in_arabic) form->Set_Lang(ARABIC);
    form->Start_Form(form);
    form->Set_Lang(language);
    return *form;
  }
  TD_E_CA_INV& cash(T_Language language = LATIN, const std::string& ship = "") {
    return open_screen<TD_E_CA_INV>("D_E_CA_INV", language, ship);
  }
  TD_E_CR_INV& credit(const std::string& ship, T_Language language = LATIN,
                      const std::vector<std::pair<const char*, const char*>>& extra_params = {}) {
    return open_screen<TD_E_CR_INV>("D_E_CR_INV", language, ship, extra_params);
  }

  // The keys typed into a header control's edit, then Enter, which leaves
  // and validates it.
  static void key_in(TD_E_ABS_INV& form, const char* name, const std::string& keys) {
    auto* edit = dynamic_cast<O_PreEDIT*>(form.Get_Control(name));
    ASSERT_NE(edit, nullptr) << name;
    edit->EDIT()->setFocus();
    edit->EDIT()->selectAll();
    QTest::keyClick(edit->EDIT(), Qt::Key_Delete);
    QTest::keyClicks(edit->EDIT(), QString::fromStdString(keys));
    QTest::keyClick(edit->EDIT(), Qt::Key_Tab);
  }
  static void press(TD_E_ABS_INV& form, const std::string& id) {
    for (QObject* child : form.findChildren<QObject*>())
      if (auto* button = dynamic_cast<O_UserBtn*>(child); button != nullptr && button->Btn_Id() == id) {
        auto* inner = button->findChild<QAbstractButton*>();
        if (inner != nullptr) QTest::mouseClick(inner, Qt::LeftButton);
        else button->Click_Button();
        return;
      }
    ADD_FAILURE() << "no button " << id;
  }
  static bool button_shown(TD_E_ABS_INV& form, const char* id) {
    auto* w = form.findChild<QWidget*>(id);
    return w != nullptr && !w->isHidden();
  }
  // The rows of the select, each "col|col|..."; numbers in their shortest form.
  std::vector<std::string> rows(const std::string& sql) {
    std::vector<std::string> out;
    Db_Result result = select(sql);
    for (result.first(); !result.is_empty() && !result.eof(); result.next()) {
      std::string line;
      for (std::size_t c = 0; c < result.columns().size(); ++c) {
        const Column_Value& v = result.value(static_cast<int>(c));
        std::string text = v.is_null ? "<null>" : Trim_Text(v.text);
        Decimal d;
        if (text.find('.') != std::string::npos && Text2Dec(text, d) == 0) text = Dec2Text(d);
        line += (c == 0 ? "" : "|") + text;
      }
      out.push_back(line);
    }
    return out;
  }
  // A cash invoice of 120001 with A at the quantity, the offers run.
  TD_E_CA_INV& cash_invoice(const std::string& qty, T_Language language = LATIN, const std::string& ship = "") {
    TD_E_CA_INV& form = cash(language, ship);
    EXPECT_EQ(type(form, "DISTR_ID", "120001"), kLogicTrue) << last_box();
    EXPECT_EQ(enter(form, 1, "A", qty), kLogicTrue) << last_box();
    press(form, "Offer_BP_Btn");
    return form;
  }
  std::string stored_id() {
    const std::vector<std::string> ids = rows("SELECT DOC_ID FROM " + physical("AR_INV_TBL"));
    return ids.size() == 1 ? ids[0] : std::string();
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Cash_Credit_Inv_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

// The bonus the offers button offers: all that is due, or none.
TEST_P(Cash_Credit_Inv_Test, TheCashInvoiceOffersTheWholeBonusOrNone) {
  struct Case {
    const char* name;
    const char* max_month;
    const char* max_late;
    const char* qty;  // A at 10 plus 14 % tax
    const char* ship;
    const char* bonus;
    bool view_button;
  };
  const Case cases[] = {
      {"due 20 + 30, net 114", "50", "50", "10", "", "50", true},
      {"due 50 above the net 11.4", "50", "50", "1", "", "0", true},
      {"both limits 0", "0", "0", "10", "", "0", true},
      {"in a shipment", "50", "50", "10", "240000000001", "0", false},
  };
  make_bonus_company(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_distr::Set_Pay_Param("DS_MAX_BONUS_AS_ITEMS", c.max_month);
    testing_distr::Set_Pay_Param("DS_MAX_LATE_BONUS_AS_ITEMS", c.max_late);
    TD_E_CA_INV& form = cash(LATIN, c.ship);
    // A shipment screen fills the number in.
    control(form, "DS_SHIPMENT")->SetAsText(c.ship);
    EXPECT_EQ(type(form, "DISTR_ID", "120001"), kLogicTrue) << last_box();
    EXPECT_EQ(enter(form, 1, "A", c.qty), kLogicTrue) << last_box();
    press(form, "Offer_BP_Btn");
    EXPECT_EQ(num(form, "BONUS_AMOUNT"), c.bonus);
    EXPECT_EQ(button_shown(form, "View_bonus_Btn"), c.view_button);
    if (std::string(c.bonus) == "50") {
      EXPECT_EQ(num(form, "NET_AFTER_TAX"), "114");
      EXPECT_EQ(num(form, "INV_NET_AMOUNT"), "64");
    }
  }
}

// F2 on a cash invoice with a bonus: the invoice, its lines, its stock
// voucher, the bonus payment labelled with the invoice and the log line.
TEST_P(Cash_Credit_Inv_Test, TheCashRoadSavesTheInvoiceWithItsBonusPaymentAndStockVoucher) {
  make_bonus_company(11);
  item_offer();
  offer_bp();
  TD_E_CA_INV& form = cash();
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  key_in(form, "DISTR_ID", "120001");
  ASSERT_EQ(Trim_Text(control(form, "DISTR_NAME")->AsText()), "120001") << last_box();
  O_Grid& grid = *form.Voucher_Grid();
  for (const char* id : {"NET_PRICE", "TOTAL_PRICE", "UNIT_PRICE"})
    EXPECT_EQ(grid.get_column_by_id(id)->GetDict_ID(), "S_LOCAL_AMOUNT") << id;
  ASSERT_EQ(type_cell(form, "ITEM_ID", 1, "A"), kLogicTrue) << last_box();
  ASSERT_EQ(type_qty(form, 1, "4"), kLogicTrue) << last_box();
  const int second = grid.Row_Count() + (grid.Empty_Row(grid.Row_Count()) == kLogicTrue ? 0 : 1);
  while (grid.Row_Count() < second) grid.Add_Empty_Row();
  ASSERT_EQ(type_cell(form, "ITEM_ID", second, "B"), kLogicTrue) << last_box();
  ASSERT_EQ(type_qty(form, second, "2"), kLogicTrue) << last_box();
  press(form, "Offer_BP_Btn");
  // 4 A (120 BP) and 2 B: net 49, 55.86 with tax; the bonus 50 fits.
  EXPECT_EQ(num(form, "BONUS_AMOUNT"), "50");
  messages_.boxes.clear();
  QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &form, Qt::Key_F2);
  ASSERT_EQ(rows_of("AR_INV_TBL"), 1) << (log_.entries.empty() ? "" : log_.entries.back());
  // A new invoice's screen clears itself once it is saved.
  const std::string id = stored_id();
  ASSERT_FALSE(id.empty());
  const std::vector<std::string> pay_no = rows("SELECT DISTINCT DS_PAY_FOR_DISTR FROM " + physical("DS_PAY_FOR_DISTR_TBL"));
  ASSERT_EQ(pay_no.size(), 1u);
  EXPECT_EQ(rows("SELECT FLAG_TYPE, DOC_ID, DISTR_ID, ACC_CURR_RATE, RELATED_DOC_ID FROM " + physical("AR_INV_TBL")),
            std::vector<std::string>{"CA|" + id + "|120001|50|" + pay_no[0]});
  EXPECT_EQ(rows("SELECT ITEM_ID, GIFT_TYPE, QTY, ST_QTY FROM " + physical("SA_INVOICES_ITEMS_TBL") +
                 " ORDER BY ITEM_ID, GIFT_TYPE"),
            (std::vector<std::string>{"A|0|4|4", "B|0|2|2", "B|7|1|1", "PZ|3|2|2"}));
  const std::vector<std::string> vouchers = rows("SELECT VOU_ID FROM " + physical("ST_TRANS_HEADERS_TBL"));
  ASSERT_EQ(vouchers.size(), 1u);
  const std::string voucher = vouchers[0];
  EXPECT_EQ(rows("SELECT TRANS_TYPE, ORG_VOU, CUS_VEN_ID FROM " + physical("ST_TRANS_HEADERS_TBL")),
            std::vector<std::string>{"SL_IS_SLO_O|" + id + "|120001"});
  EXPECT_EQ(rows("SELECT ITEM_ID, SUM(QTY) FROM " + physical("ST_TRANS_DETAILS_TBL") + " WHERE VOU_ID = '" + voucher +
                 "' GROUP BY ITEM_ID ORDER BY ITEM_ID"),
            (std::vector<std::string>{"A|4", "B|3", "PZ|2"}));
  // Both months paid by one document, named after the invoice.
  EXPECT_EQ(rows("SELECT PERIOD_DATE, PAID_AMOUNT, LNAME, ID_CARD FROM " + physical("DS_PAY_FOR_DISTR_TBL") +
                 " ORDER BY PERIOD_DATE"),
            (std::vector<std::string>{"2024-03-01|30|Payment from  Cash AR Inv.  " + id + "|Cash AR Inv.  " + id,
                                      "2024-05-01|20|Payment from  Cash AR Inv.  " + id + "|Cash AR Inv.  " + id}));
  std::ifstream log(session_.path + kInvoice_Log_File);
  std::string line, last;
  while (std::getline(log, line)) last = line;
  EXPECT_NE(last.find(id), std::string::npos) << last;
  form.hide();
}

// A cash invoice of a shipment: no bonus is paid, and once saved its screen
// hides itself (the shipment screen goes on).
TEST_P(Cash_Credit_Inv_Test, ACashInvoiceOfAShipmentPaysNoBonusAndHidesAfterItsSave) {
  make_bonus_company(15);
  shipment("240000000003", "2024-05-10");
  TD_E_CA_INV& form = cash(LATIN, "240000000003");
  control(form, "DS_SHIPMENT")->SetAsText("240000000003");
  form.show();
  ASSERT_EQ(type(form, "DISTR_ID", "120001"), kLogicTrue) << last_box();
  ASSERT_EQ(enter(form, 1, "A", "10"), kLogicTrue) << last_box();
  press(form, "Offer_BP_Btn");
  EXPECT_EQ(num(form, "BONUS_AMOUNT"), "0");
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  EXPECT_TRUE(form.isHidden());
  EXPECT_EQ(rows("SELECT FLAG_TYPE, DS_SHIPMENT, ACC_CURR_RATE FROM " + physical("AR_INV_TBL")),
            std::vector<std::string>{"CA|240000000003|0"});
  EXPECT_EQ(rows_of("DS_PAY_FOR_DISTR_TBL"), 0);
}

// A refused cash invoice writes no payment; a payment that fails refuses
// the invoice; nothing is left of either.
TEST_P(Cash_Credit_Inv_Test, ARefusedCashInvoiceLeavesNoPaymentAndAFailedPaymentNoInvoice) {
  struct Case {
    const char* name;
    std::function<void(TD_E_CA_INV&)> arrange;
    int message;
  };
  const Case cases[] = {
      {"stale offers", [](TD_E_CA_INV& form) { form.F_Change_Flag = kLogicTrue; }, kDS_Offers_Not_Recalculated},
      {"paid amount differs from the shown one",
       [](TD_E_CA_INV& form) { control(form, "BONUS_AMOUNT")->SetAsNum(40); }, kDS_Bonus_Calc_Error},
      {"no payment made",
       [this](TD_E_CA_INV&) {
         run_setup("UPDATE " + physical("DS_MONTH_DISTR_NET_BONUS_TBL") + " SET TRANS_STATUS = '1'");
       },
       kDS_No_Bonus_Payment},
  };
  // Each case leaves nothing behind; the last one holds the bonus rows.
  make_bonus_company(21);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TD_E_CA_INV& form = cash_invoice("10");
    ASSERT_EQ(num(form, "BONUS_AMOUNT"), "50");
    c.arrange(form);
    messages_.boxes.clear();
    EXPECT_NE(form.do_Save_Form_Data(), 0);
    EXPECT_TRUE(shown(c.message)) << last_box();
    EXPECT_EQ(messages_.boxes.size(), 1u) << "the refusal's own message, no rollback message after it: " << last_box();
    EXPECT_EQ(rows_of("AR_INV_TBL"), 0);
    EXPECT_EQ(rows_of("SA_INVOICES_ITEMS_TBL"), 0);
    EXPECT_EQ(rows_of("DS_PAY_FOR_DISTR_TBL"), 0);
    EXPECT_EQ(rows_of("ST_TRANS_HEADERS_TBL"), 0);
  }
}

// The payment's label and the shipment's totals are written inside the
// save: when either statement fails, the save fails and leaves nothing.
TEST_P(Cash_Credit_Inv_Test, AFailedLabelOrShipmentTotalsUpdateFailsTheSave) {
  make_bonus_company(35);
  shipment("240000000001", "2024-05-10");
  struct Case {
    const char* name;
    std::function<TD_E_ABS_INV&()> invoice;
    const char* table;  // the one updated by the failing statement
  };
  const Case cases[] = {
      {"the bonus payment's label",
       [this]() -> TD_E_ABS_INV& {
         TD_E_CA_INV& form = cash_invoice("10");
         EXPECT_EQ(num(form, "BONUS_AMOUNT"), "50");
         return form;
       },
       "DS_PAY_FOR_DISTR_TBL"},
      {"the shipment's totals",
       [this]() -> TD_E_ABS_INV& {
         TD_E_CR_INV& form = credit("240000000001");
         EXPECT_EQ(type(form, "DISTR_ID", "120001"), kLogicTrue) << last_box();
         EXPECT_EQ(enter(form, 1, "A", "2"), kLogicTrue) << last_box();
         form.F_Change_Flag = kLogicFalse;
         return form;
       },
       "DS_SHIPMENT_TBL"},
  };
  const auto clean = [this] {
    for (const char* table : {"AR_INV_TBL", "SA_INVOICES_ITEMS_TBL", "DS_PAY_FOR_DISTR_TBL", "ST_TRANS_HEADERS_TBL"})
      run_setup("DELETE FROM " + physical(table));
    run_setup("DELETE FROM " + physical("ST_TRANS_DETAILS_TBL") + " WHERE TRANS_TYPE <> 'ST_RC_STI_I'");
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::size_t nth = 0;
    {
      TD_E_ABS_INV& form = c.invoice();
      Db_Statement_Trace trace;
      ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
      const std::string target = Upper_Text(physical(c.table));
      for (std::size_t i = 0; i < trace.statements().size() && nth == 0; ++i) {
        const std::string upper = Upper_Text(trace.statements()[i]);
        if (upper.find("UPDATE") != std::string::npos && upper.find(target) != std::string::npos) nth = i + 1;
      }
      ASSERT_GT(nth, 0u);
    }
    clean();
    TD_E_ABS_INV& form = c.invoice();
    {
      Db_Fault_Plan plan(Db_Fault_Point::prepare, static_cast<int>(nth));
      EXPECT_NE(form.do_Save_Form_Data(), 0);
      EXPECT_TRUE(plan.hit());
    }
    EXPECT_EQ(rows_of("AR_INV_TBL"), 0);
    EXPECT_EQ(rows_of("DS_PAY_FOR_DISTR_TBL"), 0);
    EXPECT_EQ(rows_of("ST_TRANS_HEADERS_TBL"), 0);
    clean();
  }
}

// The credit screen: the shipment it needs, the due date, the shipment's
// totals after a save and a delete, the week's margin of the date check,
// and the parameter that makes it display-only.
TEST_P(Cash_Credit_Inv_Test, TheCreditInvoiceFollowsItsShipment) {
  make_bonus_company(31);
  run_setup("UPDATE " + physical("DS_DISTR_TBL") + " SET DUE_DAYS = 30, ADDRESS = 'Nile St.' WHERE DISTR_ID = '120001'");
  shipment("240000000001", "2024-05-12");
  {
    SCOPED_TRACE("no shipment");
    TD_E_CR_INV& form = credit("");
    ASSERT_EQ(type(form, "DISTR_ID", "120001"), kLogicTrue) << last_box();
    ASSERT_EQ(enter(form, 1, "A", "2"), kLogicTrue) << last_box();
    form.F_Change_Flag = kLogicFalse;
    messages_.boxes.clear();
    EXPECT_NE(form.do_Save_Form_Data(), 0);
    EXPECT_TRUE(shown(kDS_No_Shipment_No)) << last_box();
    EXPECT_EQ(rows_of("AR_INV_TBL"), 0);
  }
  TD_E_CR_INV& form = credit("240000000001");
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  messages_.boxes.clear();
  key_in(form, "DISTR_ID", "120001");
  EXPECT_EQ(Trim_Text(control(form, "DISTR_NAME")->AsText()), "120001") << last_box();
  EXPECT_EQ(Trim_Text(control(form, "DISTR_REQUESTER")->AsText()), "120001") << "the requester follows";
  EXPECT_EQ(control(form, "DUE_DATE")->AsDate(), "2024-06-09") << "the date and the distributor's 30 days";
  T_Logic ok = kLogicTrue;
  control(form, "DOC_DATE")->SetAsDate("2024-05-20");
  form.Doc_DateValidate(control(form, "DOC_DATE"), ok);
  EXPECT_EQ(ok, kLogicTrue) << last_box();
  EXPECT_EQ(control(form, "DUE_DATE")->AsDate(), "2024-06-19") << "a new date moves the due date";
  control(form, "DOC_DATE")->SetAsDate("2024-05-10");
  form.Doc_DateValidate(control(form, "DOC_DATE"), ok);
  EXPECT_EQ(Trim_Text(control(form, "DS_SHIPMENT")->AsText()), "240000000001");
  ASSERT_EQ(type_cell(form, "ITEM_ID", 1, "A"), kLogicTrue) << last_box();
  ASSERT_EQ(type_qty(form, 1, "3"), kLogicTrue) << last_box();
  press(form, "Offer_BP_Btn");
  messages_.boxes.clear();
  QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &form, Qt::Key_F2);
  const std::string id = stored_id();
  ASSERT_FALSE(id.empty()) << last_box();
  EXPECT_EQ(rows("SELECT FLAG_TYPE, DS_SHIPMENT, DUE_DATE, DISTR_REQUESTER FROM " + physical("AR_INV_TBL")),
            std::vector<std::string>{"CR|240000000001|2024-06-09|120001"});
  const std::string own_sum = "SELECT SUM(INV_NET_AFTER_TAX) FROM " + physical("AR_INV_TBL") +
                              " WHERE DS_SHIPMENT = '240000000001' AND VOU_SIGN >= 1";
  EXPECT_EQ(rows("SELECT INVOICES_TOTAL FROM " + physical("DS_SHIPMENT_TBL") + " WHERE DS_SHIPMENT = '240000000001'"),
            rows(own_sum));
  EXPECT_EQ(rows(own_sum), std::vector<std::string>{"34.2"});
  EXPECT_EQ(rows("SELECT COUNT(*) FROM " + physical("ST_TRANS_HEADERS_TBL") + " WHERE ORG_VOU = '" + id + "'"),
            std::vector<std::string>{"1"});

  // Deleted: the shipment's totals come back to 0.
  form.Do_Clear_Form(&form);
  ASSERT_EQ(type(form, "DOC_ID", id), kLogicTrue) << last_box();
  messages_.answer(kLogicTrue);
  ASSERT_EQ(form.Delete_Form_Data(), kLogicTrue) << last_box();
  EXPECT_EQ(rows_of("AR_INV_TBL"), 0);
  EXPECT_EQ(rows("SELECT INVOICES_TOTAL FROM " + physical("DS_SHIPMENT_TBL") + " WHERE DS_SHIPMENT = '240000000001'"),
            std::vector<std::string>{"0"});
  form.hide();
}

TEST_P(Cash_Credit_Inv_Test, TheCreditInvoiceDateCheckReturnsAndDisplayOnly) {
  make_bonus_company(41);
  shipment("120000000007", "2024-05-17");
  shipment("120000000008", "2024-05-18");
  {
    SCOPED_TRACE("the shipment's date against the invoice's");
    TD_E_CR_INV& form = credit("");
    messages_.boxes.clear();

    EXPECT_EQ(type(form, "DS_SHIPMENT", "120000000007"), kLogicTrue) << "7 days exactly pass";
    EXPECT_EQ(type(form, "DS_SHIPMENT", "120000000008"), kLogicFalse) << "8 days are refused";
    EXPECT_EQ(type(form, "DS_SHIPMENT", "NOSUCH"), kLogicFalse);
  }
  {
    SCOPED_TRACE("a credit invoice with a credit return");
    stored_invoice("CR", "12000077", "1", "SA", "120000000007");
    stored_invoice("RD", "12000078", "1", "SA", "120000000007", "12000077");
    TD_E_CR_INV& form = credit("120000000007");
    ASSERT_EQ(type(form, "DOC_ID", "12000077"), kLogicTrue) << last_box();
    EXPECT_FALSE(form.Panel()->btn_enable("SYS_BTN_MODIFY"));
    EXPECT_FALSE(form.Panel()->btn_enable("SYS_BTN_DELETE"));
    EXPECT_EQ(rows_of("AR_INV_TBL"), 2);
  }
  {
    SCOPED_TRACE("DS_NO_OP_CR_INV");
    TD_E_CR_INV& form = credit("120000000007", LATIN, {{"DS_NO_OP_CR_INV", "1"}});
    for (T_Perm_Type kind : {ptADD_PERM, ptUPD_PERM, ptDEL_PERM}) EXPECT_NE(form.Perm().Get_Logic(kind), kLogicTrue);
    for (const char* button : {"SYS_BTN_SAVE", "SYS_BTN_MODIFY", "SYS_BTN_DELETE"})
      EXPECT_FALSE(form.Panel()->btn_enable(button)) << button;
  }
}

// The counter's invoice by keys: two lines saved with F2 from inside a
// cell editor leave no editor over the cleared grid; reopened by its
// number, both lines are there and asked to be drawn (an X server draws
// only what was asked for), in both languages.
TEST_P(Cash_Credit_Inv_Test, ASavedInvoiceClosesItsEditorAndReopensWhole) {
  struct Paint_Recorder : QObject {
    QRegion asked;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) asked += static_cast<QPaintEvent*>(event)->region();
      return false;
    }
  };
  make_bonus_company(17, "0", "0");
  std::vector<std::string> saved;
  for (T_Language language : {LATIN, ARABIC}) {
    const std::string suffix = language == ARABIC ? "ar" : "en";
    SCOPED_TRACE(suffix);
    TD_E_CA_INV& form = cash(language);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    key_in(form, "DISTR_ID", "120001");
    O_Grid& grid = *form.Voucher_Grid();
    ASSERT_EQ(type_cell(form, "ITEM_ID", 1, "A"), kLogicTrue) << last_box();
    ASSERT_EQ(type_qty(form, 1, "3"), kLogicTrue) << last_box();
    const int second = grid.Row_Count() + (grid.Empty_Row(grid.Row_Count()) == kLogicTrue ? 0 : 1);
    while (grid.Row_Count() < second) grid.Add_Empty_Row();
    ASSERT_EQ(type_cell(form, "ITEM_ID", second, "B"), kLogicTrue) << last_box();
    ASSERT_EQ(type_qty(form, second, "2"), kLogicTrue) << last_box();
    // The offers run (a save asks for them once lines changed), then the
    // clerk is back in the quantity's cell when pressing F2.
    press(form, "Offer_BP_Btn");
    grid.Go_To("ST_QTY", second);
    grid.get_column_by_id("ST_QTY")->Set_Col_Focused();
    QWidget* editor = grid.get_column_by_id("ST_QTY")->Edit_Control();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isVisible()) << "the quantity's editor is open";
    messages_.boxes.clear();
    QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &form, Qt::Key_F2);
    std::vector<std::string> ids = rows("SELECT DOC_ID FROM " + physical("AR_INV_TBL") + " ORDER BY DOC_ID");
    ASSERT_EQ(ids.size(), saved.size() + 1) << last_box();
    const std::string id = ids.back();
    saved.push_back(id);
    for (O_Column* column : grid.Cols())
      EXPECT_TRUE(column->Edit_Control() == nullptr || !column->Edit_Control()->isVisible())
          << column->ID() << "'s editor left over the cleared grid";

    Paint_Recorder recorder;
    grid.installEventFilter(&recorder);
    ASSERT_EQ(type(form, "DOC_ID", id), kLogicTrue) << last_box();
    QCoreApplication::processEvents();
    grid.removeEventFilter(&recorder);
    ASSERT_GE(grid.Row_Count(), 2);
    EXPECT_EQ(Trim_Text(grid.Get_astext("ITEM_ID", 1)), "A");
    EXPECT_EQ(Trim_Text(grid.Get_astext("ITEM_ID", 2)), "B");
    EXPECT_EQ(Num2Text(grid.Get_asnum("ST_QTY", 2)), "2");
    EXPECT_GE(grid.Last_Visible_Row(), 2);
    const O_Grid_Geometry g = grid.Grid_Geometry();
    const int item_col = grid.Col_Index_By_Id("ITEM_ID");
    for (int p = 1; p <= 2; ++p) {
      const Grid_Rect r = g.Cell_Rect(item_col, p);
      EXPECT_TRUE(recorder.asked.contains(QRect(r.left, r.top, r.width(), r.height()))) << "line " << p;
    }
    grab(form, "cash_invoice_reopened_" + suffix);
    form.hide();
  }
}

// A minus typed into the quantity, which takes none, is refused aloud with
// the rule's message in the screen's language, once, and the cell keeps its
// number; a pasted negative or a text that is no number changes nothing. A
// quantity the store lacks is refused naming item, store and balance, and
// Escape undoes it.
TEST_P(Cash_Credit_Inv_Test, AMinusInTheQuantityIsRefusedAloud) {
  make_bonus_company(18, "0", "0");
  for (T_Language language : {LATIN, ARABIC}) {
    SCOPED_TRACE(language == ARABIC ? "ar" : "en");
    TD_E_CA_INV& form = cash(language);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    key_in(form, "DISTR_ID", "120001");
    O_Grid& grid = *form.Voucher_Grid();
    ASSERT_EQ(type_cell(form, "ITEM_ID", 1, "A"), kLogicTrue) << last_box();
    ASSERT_EQ(type_qty(form, 1, "3"), kLogicTrue) << last_box();
    auto* edit = dynamic_cast<O_PreEDIT*>(grid.get_column_by_id("ST_QTY")->Edit_Control());
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(edit->isVisible());
    edit->EDIT()->selectAll();
    messages_.boxes.clear();
    QTest::keyClick(edit->EDIT(), Qt::Key_Minus);
    ASSERT_EQ(messages_.boxes.size(), 1u);
    EXPECT_NE(messages_.boxes[0].text.find(language == ARABIC ? Utf8_To_Cp1256("لا يسمح بالقيمة السالبة")
                                                              : std::string("Negative Value Not Allowed")),
              std::string::npos)
        << messages_.boxes[0].text;
    EXPECT_EQ(Num2Text(edit->EDIT()->AsNum()), "3");
    // A negative, no number, and numbers the cell would round or cut.
    const std::string too_long(static_cast<std::size_t>(edit->EDIT()->DigitWidth()) + 1, '7');
    for (const std::string& pasted : {std::string("-2"), std::string("abc"), std::string("2-"),
                                      std::string("1.23456789"), too_long}) {
      SCOPED_TRACE(pasted);
      QGuiApplication::clipboard()->setText(QString::fromStdString(pasted));
      edit->EDIT()->selectAll();
      QTest::keyClick(edit->EDIT(), Qt::Key_V, Qt::ControlModifier);
      EXPECT_EQ(Num2Text(edit->EDIT()->AsNum()), "3");
    }
    EXPECT_EQ(messages_.boxes.size(), 2u) << "the pasted negative told once";
    grid.get_column_by_id("ST_QTY")->Copy_Value_From_Control2Cell();
    EXPECT_EQ(Num2Text(grid.Get_asnum("ST_QTY", 1)), "3");
    // More than the store holds: the refusal names the item, the store and
    // what it holds.
    EXPECT_EQ(type_qty(form, 1, "25"), kLogicFalse);
    EXPECT_NE(last_box().find(language == ARABIC ? Utf8_To_Cp1256(" - الصنف A، المخزن S001، المتاح 20")
                                                  : std::string(" - item A, store S001, available 20")),
              std::string::npos)
        << last_box();
    // Escape gives the cell back its last good quantity, asks nothing, and
    // the clerk moves on.
    const std::size_t boxes = messages_.boxes.size();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(Num2Text(grid.Get_asnum("ST_QTY", 1)), "3");
    EXPECT_EQ(Num2Text(edit->EDIT()->AsNum()), "3");
    EXPECT_EQ(messages_.boxes.size(), boxes) << last_box();
    EXPECT_TRUE(form.isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_NE(grid.Current_Col(), grid.Col_Index_By_Id("ST_QTY")) << last_box();
    form.hide();
  }
}

// Both screens laid out in both languages.
// The screen fits a counter's 1366x768 display under the program's title,
// menu and tool bars, above its status bar and the task bar (about 150
// pixels in all, its own frame included); every shown part stands clear of
// the status text at its foot and of the others.
void expect_fits_a_counters_display(U_Abs_form& form) {
  EXPECT_LE(form.height(), 768 - 150);
  ASSERT_NE(form.footer_panel(), nullptr);
  const int foot = form.footer_panel()->y();
  std::vector<QWidget*> shown;
  for (QObject* child : form.children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (widget == nullptr || widget->isWindow() || widget->isHidden() || widget == form.footer_panel()) continue;
    if (widget->y() < 40) continue;  // the tool bar
    EXPECT_LE(widget->y() + widget->height(), foot) << widget->objectName().toStdString();
    for (QWidget* other : shown)
      EXPECT_FALSE(widget->geometry().intersects(other->geometry()))
          << widget->objectName().toStdString() << " / " << other->objectName().toStdString();
    shown.push_back(widget);
  }
}

TEST_P(Cash_Credit_Inv_Test, BothScreensGrabbed) {
  if (GetParam() != Engine::sqlite) GTEST_SKIP() << "the pictures once";
  make_bonus_company(51);
  shipment("240000000001", "2024-05-10");
  for (T_Language language : {LATIN, ARABIC}) {
    const std::string suffix = language == ARABIC ? "ar" : "en";
    TD_E_CA_INV& cash_form = cash_invoice("10", language);
    cash_form.show();
    expect_fits_a_counters_display(cash_form);
    grab(cash_form, "cash_invoice_" + suffix);
    EXPECT_EQ(num(cash_form, "BONUS_AMOUNT"), "50");
    cash_form.hide();
    TD_E_CR_INV& credit_form = credit("240000000001", language);
    credit_form.show();
    EXPECT_EQ(type(credit_form, "DISTR_ID", "120001"), kLogicTrue) << last_box();
    EXPECT_EQ(enter(credit_form, 1, "A", "2"), kLogicTrue) << last_box();
    expect_fits_a_counters_display(credit_form);
    grab(credit_form, "credit_invoice_" + suffix);
    credit_form.hide();
  }
}

// Shown in the invoice, the sales order's number and its user take a header
// row of their own on both screens, next to the credit's shipment fields;
// the screens are started in Arabic, as the program opens them, and what
// is placed at the start reads from the leading edge in either language.
TEST_P(Cash_Credit_Inv_Test, TheSalesOrderFieldsStandClearOfTheHeader) {
  if (GetParam() != Engine::sqlite) GTEST_SKIP() << "the layout once";
  make_bonus_company(55);
  const std::vector<std::pair<const char*, const char*>> order = {{"DS_SHOW_ORDER_IN_INVOICE", "1"}};
  for (T_Language language : {LATIN, ARABIC}) {
    const std::string suffix = language == ARABIC ? "ar" : "en";
    U_Abs_form* forms[] = {&open_screen<TD_E_CA_INV>("D_E_CA_INV", language, "", order, true),
                           &open_screen<TD_E_CR_INV>("D_E_CR_INV", language, "", order, true)};
    for (U_Abs_form* form : forms) {
      form->show();
      // From the leading edge: x from the left in English, from the right
      // in Arabic.
      const auto leading = [&](const char* name) {
        auto* widget = dynamic_cast<QWidget*>(form->Get_Control(name));
        if (widget == nullptr) widget = form->findChild<QWidget*>(name);
        if (widget == nullptr || widget->parentWidget() == nullptr) return -1;
        return language == ARABIC ? widget->parentWidget()->width() - widget->x() - widget->width() : widget->x();
      };
      EXPECT_EQ(leading("Offer_BP_Btn"), 12);
      EXPECT_EQ(leading("Remove_Program_Items_Btn"), 12 + 158);
      const bool credit_screen = form == forms[1];
      EXPECT_EQ(leading(credit_screen ? "DS_SHIPMENT_PLACE" : "SO_ID"), 12);
      EXPECT_EQ(leading(credit_screen ? "SO_ID" : "ORDER_ADD_USER_CTRL"), credit_screen ? 12 + 2 * 318 : 12 + 318);
      for (const char* name : {"SO_ID", "ORDER_ADD_USER_CTRL"}) {
        auto* widget = dynamic_cast<QWidget*>(form->Get_Control(name));
        ASSERT_NE(widget, nullptr) << name;
        EXPECT_FALSE(widget->isHidden()) << name;
      }
      expect_fits_a_counters_display(*form);
      grab(*form, (form == forms[0] ? "cash_invoice_order_" : "credit_invoice_order_") + suffix);
      form->hide();
    }
  }
}

}  // namespace cash_credit_inv_test
}  // namespace vdo
