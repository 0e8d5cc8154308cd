// The cash (counter) shipment screen, offscreen, on both engines, rows read
// back with plain SQL: Save New numbers and stores an open cash header; the
// document buttons refuse an unsaved shipment (20053) and a stock issue
// without a distributor (20054); the cash invoice and return screens
// opened from it hand their numbers back and the shipment saves itself;
// totals are decimals (500 + 300 − 100 − 50 − 25 = 625); a deduction row is
// one deduction document, counted once; a wrong number prefix rolls the
// whole save back; delete keeps the documents and drops the deductions;
// printing after the commit goes through the owned invoice screens, then
// the two layouts on the user's printers.
#include "distribution/screens/ship_screens_fixture.h"

#include <QTabWidget>

#include "core/globals.h"
#include "data/db/faults.h"
#include "data/dict_load.h"
#include "distribution/core/doc_numbering.h"
#include "distribution/core/ds_globals.h"
#include "distribution/core/sa_params.h"
#include "distribution/core/stock_schema.h"
#include "distribution/invoices/inv_schema.h"
#include "distribution/screens/invoices/inv_form.h"
#include "distribution/screens/payment/pay_late_form.h"
#include "distribution/screens/shipments/cash_ship_form.h"
#include "distribution/shipments/shipments_schema.h"
#include "distribution/shipments/ship_record.h"
#include "controls/panels/buttons.h"
#include "forms/base/open_forms.h"
#include "forms/base/report_services.h"
#include "forms/search/search_form.h"
#include "grids/search/search_grid.h"
#include "grids/grid/table_grid.h"
#include "modules/menu_rows.h"
#include "session/perms.h"
#include "session/users.h"

namespace vdo::testing_ship_screens {
namespace {

inline const char* const kCash_Tables[] = {
    "ST_TRANS_HEADERS_TBL",   "ST_TRANS_DETAILS_TBL",       "DS_PAY_FOR_DISTR_TBL",   "DS_DISTR_BONUS_DEDUCT_TBL",
    "DS_SHIPMENT_DEDUCT_TBL", "SA_INVOICES_ITEMS_TBL",      "DS_INV_HEADER_TAX_TBL",  "DS_INV_DETAIL_ITEM_TAX_TBL",
    "DS_MONTH_CALC_DISTR_TBL", "DS_MONTH_DISTR_NET_BONUS_TBL", "DS_SHIPMENT_RET_INV_TBL", "DS_SHIPMENT_PAYMENT_TBL",
    "SA_SALES_ORDER_HEADER_TBL"};

// Printers "P1" and "P2"; each print recorded as what was printed and on
// which printer.
class Recording_Output : public O_Output_Services {
 public:
  std::vector<std::string> Printer_Names() override { return {"P1", "P2"}; }
  std::string Current_Printer() override { return current; }
  bool Select_Printer(const std::string& name) override {
    current = name;
    return true;
  }
  T_Logic Print_Form_Preprint(U_Abs_form& form, int) override {
    auto* invoice = dynamic_cast<TD_E_ABS_INV*>(&form);
    auto* doc = invoice != nullptr ? dynamic_cast<O_Control*>(invoice->Get_Control("DOC_ID")) : nullptr;
    printed.push_back((invoice != nullptr ? invoice->Inv_Type() : std::string("?")) + " " +
                      (doc != nullptr ? Trim_Text(doc->GetAsText()) : std::string()) + "@" + current);
    return kLogicTrue;
  }
  T_Logic Print_Preprint_Layout(U_Abs_form&, const std::string& layout, int) override {
    if (layout.rfind("DS_CASH_SHIP", 0) == 0) printed.push_back(layout + "@" + current);
    return kLogicTrue;
  }
  std::string current = "P2";
  std::vector<std::string> printed;
};

class Cash_Ship_Test : public Ship_Screens_Fixture {
 protected:
  void SetUp() override {
    Register_Invoice_Schema();
    Register_Shipment_Record_Schema();
    Register_Stock_Schema();
    // Menus listed by an earlier test point into dictionaries its session
    // freed; the screens this test opens with their permissions loaded
    // list them again in this session.
    Main_Menus().clear();
    Ship_Screens_Fixture::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    for (const char* name : kCash_Tables) {
      make_table(name);
      if (HasFatalFailure()) return;
    }
    if (session_->sys_db_info()->Connected()) session_->sys_db_info()->force_Read_Db_Tables();
    previous_output_ = Register_Output_Services(&output_);
    previous_prefix_ = DS_Globals().Branch_Prefix;
    DS_Globals().Branch_Prefix = "B1";
    previous_user_type_ = Current_User().Local_User_Type();
    Current_User().SetLocal_User_Type(utADMIN_USER);
    previous_today_ = Main_Data().Today_Date;
    Main_Data().Today_Date = "2026-12-10";
    ASSERT_EQ(Save_Param(id_, "SA", prefix_, "NO", "DS_BRANCH_PREFIX", "B1"), 0);
    for (const auto& [name, value] :
         {std::pair{"SA_PRINT_INV", "1"}, std::pair{"SA_INV_PRINTER", "P1"}, std::pair{"SA_DEF_SL_LOC", "01"}})
      ASSERT_EQ(Save_Param(id_, "SA", prefix_, "NO", name, value), 0);
    Set_Session_Error_No(id_, 0);
    row("SA_SALES_LOCATIONS_TBL", {{"SL_LOC_ID", "01"}, {"ANAME", "loc"}, {"LNAME", "Centre 1"}});
    row("DS_DISTR_TBL", {{"DISTR_ID", "000001"}, {"ANAME", Utf8_To_Cp1256("سامي")}, {"LNAME", "Sami"}, {"ICODE", "1"},
                         {"ADDRESS", "Home 1"}});
    row("DS_DISTR_TBL", {{"DISTR_ID", "000002"}, {"ANAME", Utf8_To_Cp1256("هالة")}, {"LNAME", "Hala"}, {"ICODE", "2"}});
    Setup_DS_Doc_Numbering(id_);
    // Amounts in cents for the test's duration.
    amounts_ = Get_Dict_By_Id(id_, "S_CURR_AMOUNT");
    if (amounts_ != nullptr) {
      amount_decimals_ = amounts_->Format().Dec();
      amounts_->Format().SetDec(2);
    }
  }
  void TearDown() override {
    forms_.clear();
    if (amounts_ != nullptr) amounts_->Format().SetDec(amount_decimals_);
    for (const char* id : {"D_E_CA_INV", "D_E_RC_INV", "T_DS_Stock_issue_multi", "T_DS_CHANGE_INV", "T_DS_CHANGE_INV_GIFT"})
      while (O_Form* open = Find_Open_O_Form(id)) delete open;
    if (ready_) Register_Output_Services(previous_output_);
    DS_Globals().Branch_Prefix = previous_prefix_;
    Current_User().SetLocal_User_Type(previous_user_type_);
    Main_Menus().clear();
    if (!previous_today_.empty()) Main_Data().Today_Date = previous_today_;
    Ship_Screens_Fixture::TearDown();
  }

  TT_DS_Cash_Ship& open_screen(T_Language language = LATIN) {
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TT_DS_Cash_Ship", nullptr, id_);
    auto* form = dynamic_cast<TT_DS_Cash_Ship*>(made.get());
    EXPECT_NE(form, nullptr);
    if (form == nullptr) throw std::runtime_error("no cash shipment screen");
    made.release();
    forms_.emplace_back(form);
    EXPECT_EQ(form->Load_Status(), 0) << form->Load_Error();
    EXPECT_EQ(Check_Screen_Names(*form), std::vector<std::string>{});
    form->SetOwner_Module_Id("SA");
    form->Perm().Set_Full_Permission();
    form->Start_Form(form);
    form->Set_Lang(language);
    return *form;
  }
  TT_DS_Cash_Ship& load(const std::string& id, T_Language language = LATIN) {
    TT_DS_Cash_Ship& form = open_screen(language);
    EXPECT_EQ(enter(form, "DS_CASH_SHIP", id), kLogicTrue) << all_boxes();
    return form;
  }
  // A stored cash shipment.
  void cash_ship(const std::string& id, const std::string& distr = "000001") {
    row("DS_SHIPMENT_TBL", {{"DS_SHIPMENT", id}, {"DOC_DATE", "2026-12-10"}, {"DISTR_ID", distr},
                            {"SL_LOC_ID", "01"}, {"SHIPMENT_STATUS", "0"}, {"VOID", "0"}, {"HELD", "0"},
                            {"DETAILED", "A"}, {"SHIPMENT_AMOUNT", "0"}, {"INVOICES_TOTAL", "0"},
                            {"RETURN_TOTAL", "0"}, {"DEDUCT_TOTAL", "0"}});
  }
  // A stored cash invoice ("CA") or cash return ("RC").
  void document(const char* type, const std::string& id, const std::string& shipment, const std::string& net,
                const std::string& bp = "0") {
    row("AR_INV_TBL", {{"FLAG_TYPE", type}, {"DOC_ID", id}, {"DS_SHIPMENT", shipment}, {"DISTR_ID", "000001"},
                       {"INV_NET_AFTER_TAX", net}, {"VOU_SIGN", std::string(type) == "CA" ? "1" : "-1"},
                       {"DOC_DATE", "2026-12-09"}, {"VOID", "0"}, {"TOTAL_BP", bp}, {"TOTAL_BV", "0"}, {"DISC_RATIO", "0"}, {"SL_LOC_ID", "01"},
                       {"MODULE_ID", "SA"}});
  }
  std::string stored(const std::string& id, const char* column) {
    const auto found = rows("SELECT " + std::string(column) + " FROM " + table("DS_SHIPMENT_TBL") +
                                " WHERE DS_SHIPMENT = :S",
                            {{"S", id}});
    return found.empty() ? "<none>" : found.front();
  }
  std::string stored_cents(const std::string& id, const char* column) { return cents(stored(id, column)); }
  static std::string cents(const std::string& text) {
    Decimal d;
    if (Text2Dec(Trim_Text(text), d) != 0) return "<bad " + text + ">";
    return Dec2Text_Decimals(Dec_Round(d, 2), 2);
  }
  std::string all_boxes() const {
    std::string text;
    for (const auto& box : messages_.boxes) text += box.text + "\n";
    return text;
  }
  bool box_has(const std::string& part) const { return all_boxes().find(part) != std::string::npos; }
  std::vector<std::string> deduction_lines(const std::string& voucher) {
    return rows("SELECT DISTR_ID, NET_VAL, DS_SHIPMENT FROM " + table("DS_DISTR_BONUS_DEDUCT_TBL") +
                    " WHERE DS_DISTR_DEDUCTION = :V",
                {{"V", voucher}});
  }
  std::string count(const std::string& sql, const Binds& binds = {}) {
    const auto found = rows(sql, binds);
    return found.empty() ? "<none>" : found.front();
  }
  // The number handed back by an opened invoice or return screen after its
  // commit, as its save does.
  static void hand_back(o_preForm* screen, const std::string& doc_id) {
    auto* invoice = dynamic_cast<TD_E_ABS_INV*>(screen);
    ASSERT_NE(invoice, nullptr);
    dynamic_cast<O_Control*>(invoice->Get_Control("DOC_ID"))->SetAsText(doc_id);
    invoice->Add_Inv_To_Shipment();
  }

  Recording_Output output_;
  O_Output_Services* previous_output_ = nullptr;
  O_Dict* amounts_ = nullptr;
  int amount_decimals_ = 0;
  std::string previous_prefix_;
  std::string previous_today_;
  T_User_Type previous_user_type_ = utADMIN_USER;
};

// Save New: a cash header with the station's and the user's prefix,
// DETAILED "A", status, VOID and HELD "0", loaded as a stored record; the
// buttons follow the record; documents refuse an unsaved shipment and the
// stock issue a shipment without distributor.
TEST_P(Cash_Ship_Test, SaveNewStoresAnOpenCashHeaderAndTheButtonsFollowIt) {
  auto& form = open_screen();
  for (const char* id : {"Show_invoice_Btn", "Show_Ret_invoice_Btn"}) Find_Form_Button(&form, id)->show();
  form.SetRecExist(form.GetRecExist());
  EXPECT_TRUE(Find_Form_Button(&form, "Save_new_Btn")->isEnabled());
  EXPECT_FALSE(Find_Form_Button(&form, "Show_invoice_Btn")->isEnabled());
  EXPECT_EQ(form.ctrl_text("DOC_DATE").empty(), false);
  // The distributor waits for a number.
  T_Logic distr_ok = kLogicTrue;
  form.DISTR_IDPreValidate(nullptr, distr_ok);
  EXPECT_EQ(distr_ok, kLogicFalse);
  messages_.clear();
  EXPECT_EQ(form.Open_Doc_Screen("Show_invoice_Btn"), nullptr);
  EXPECT_TRUE(box_has("20053")) << all_boxes();
  EXPECT_EQ(Find_Open_O_Form("D_E_CA_INV"), nullptr);
  // The engine's own save refuses a record Save New did not make.
  messages_.clear();
  EXPECT_NE(form.do_Save_Form_Data(), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM " + table("DS_SHIPMENT_TBL")), "0");

  ASSERT_EQ(form.Save_New_Cash_Ship(), 0) << all_boxes();
  const std::string number = form.ctrl_text("DS_CASH_SHIP");
  EXPECT_EQ(number.substr(0, 2), "B1") << number;
  // Then the user's id, four wide.
  EXPECT_EQ(number.substr(2, 4), prefix_.substr(prefix_.size() - 4)) << number << " / user " << prefix_;
  EXPECT_EQ(form.GetRecExist(), kLogicTrue);
  EXPECT_EQ(stored(number, "DETAILED") + "/" + stored(number, "SHIPMENT_STATUS") + "/" + stored(number, "VOID") + "/" +
                stored(number, "HELD") + "/" + stored(number, "SL_LOC_ID"),
            "A/0/0/0/01");
  EXPECT_EQ(stored(number, "DOC_DATE"), "2026-12-10");
  EXPECT_EQ(count("SELECT COUNT(*) FROM " + log_ + " WHERE DICT_VAL = :D", {{"D", number}}), "1");
  EXPECT_FALSE(Find_Form_Button(&form, "Save_new_Btn")->isEnabled());
  EXPECT_TRUE(Find_Form_Button(&form, "Show_invoice_Btn")->isEnabled());
  EXPECT_TRUE(Find_Form_Button(&form, "Show_Ret_invoice_Btn")->isEnabled());
  // Once stored, Save New adds nothing.
  EXPECT_EQ(form.Save_New_Cash_Ship(), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM " + table("DS_SHIPMENT_TBL")), "1");
  // A stock issue wants a distributor.
  messages_.clear();
  EXPECT_EQ(form.Open_Doc_Screen("stock_issue_Btn"), nullptr);
  EXPECT_TRUE(box_has("20054")) << all_boxes();
  // Loaded again by its number (the search's condition admits it).
  auto& again = load(number);
  EXPECT_EQ(again.GetRecExist(), kLogicTrue);
  EXPECT_FALSE(Find_Form_Button(&again, "Save_new_Btn")->isEnabled());
}

// The counter road: the cash invoice screen opened from the button takes
// the shipment's values; each number it hands back lands in INV_DOC_ID and
// the shipment saves itself; a return the same way; with a payment of 50
// and a typed deduction of 25 the shipment comes to 625, stored and shown
// again on loading; the month's BP of 12.9 shows 12.
TEST_P(Cash_Ship_Test, TheCounterRoadSumsTheShipmentAsDecimals) {
  auto& form = open_screen();
  ASSERT_EQ(form.Save_New_Cash_Ship(), 0) << all_boxes();
  const std::string number = form.ctrl_text("DS_CASH_SHIP");
  ASSERT_EQ(enter(form, "DISTR_ID", "000001"), kLogicTrue) << all_boxes();
  o_preForm* inv = form.Open_Doc_Screen("Show_invoice_Btn");
  ASSERT_NE(inv, nullptr) << all_boxes();
  EXPECT_EQ(Trim_Text(dynamic_cast<O_Control*>(inv->Get_Control("DS_SHIPMENT"))->GetAsText()), number);
  EXPECT_EQ(Trim_Text(dynamic_cast<O_Control*>(inv->Get_Control("DISTR_ID"))->GetAsText()), "000001");
  document("CA", "B1IA1", "", "500", "12.9");
  document("CA", "B1IA2", "", "300");
  hand_back(inv, "B1IA1");
  hand_back(inv, "B1IA2");
  EXPECT_EQ(count("SELECT COUNT(*) FROM " + table("AR_INV_TBL") + " WHERE DS_SHIPMENT = :S AND FLAG_TYPE = 'CA'",
                  {{"S", number}}),
            "2");
  // The return screen hands its number back too.
  o_preForm* ret = form.Open_Doc_Screen("Show_Ret_invoice_Btn");
  ASSERT_NE(ret, nullptr) << all_boxes();
  document("RC", "B1RA1", number, "100");
  hand_back(ret, "B1RA1");
  EXPECT_EQ(Trim_Text(form.Grid("RET_INV_GRID")->Get_astext("RET_INV_ID", 1)), "B1RA1");
  // A bonus payment of 50 made against the shipment, a deduction of 25 typed.
  row("DS_PAY_FOR_DISTR_TBL", {{"DS_PAY_FOR_DISTR", "B1P1"}, {"DISTR_ID", "000002"}, {"PERIOD_DATE", "2026-11-01"},
                               {"BONUS_TYPE", "1"}, {"PAID_AMOUNT", "50"}, {"DS_SHIPMENT", number}, {"COUNTER", "1"}});
  ASSERT_EQ(form.Load_Grids(), 0);
  O_Grid* calc = form.Grid("DISTR_DEDUCT_GRID");
  const int r = calc->Row_Count() > 0 && Trim_Text(calc->Get_astext("DISTR_DEDUCT_ID", calc->Row_Count())).empty()
                    ? calc->Row_Count()
                    : calc->Add_Empty_Row();
  calc->Set_astext("DISTR_DEDUCT_ID", r, "000002");
  calc->Set_astext("DEDUCT_CALC_COMM", r, "25");
  messages_.clear();
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << all_boxes();
  EXPECT_EQ(cents(form.ctrl_text("SHIPMENT_AMOUNT")), "625.00");
  EXPECT_EQ(stored_cents(number, "INVOICES_TOTAL") + "/" + stored_cents(number, "RETURN_TOTAL") + "/" +
                stored_cents(number, "DEDUCT_TOTAL") + "/" + stored_cents(number, "SHIPMENT_AMOUNT"),
            "800.00/100.00/75.00/625.00");
  // The deduction is one document line, counted once.
  const std::string voucher = Trim_Text(calc->Get_astext("DS_DISTR_DEDUCTION", r));
  ASSERT_FALSE(voucher.empty());
  EXPECT_EQ(count("SELECT COUNT(*) FROM " + table("DS_DISTR_BONUS_DEDUCT_TBL") + " WHERE DS_SHIPMENT = :S",
                  {{"S", number}}),
            "1");
  auto& again = load(number);
  EXPECT_EQ(cents(again.ctrl_text("DEDUCT_TOTAL")) + "/" + cents(again.ctrl_text("SHIPMENT_AMOUNT")), "75.00/625.00");
  EXPECT_EQ(again.ctrl_text("PERSONAL_BP"), "12");
  ASSERT_EQ(again.do_Save_Form_Data(), 0) << all_boxes();
  EXPECT_EQ(stored_cents(number, "DEDUCT_TOTAL"), "75.00");
  EXPECT_EQ(count("SELECT COUNT(*) FROM " + table("DS_DISTR_BONUS_DEDUCT_TBL") + " WHERE DS_SHIPMENT = :S",
                  {{"S", number}}),
            "1");
}

// Deduction rows at the save: a typed row becomes one deduction document
// naming the shipment; unchanged → untouched; a changed amount rewrites the
// document's first line; 0 → its links go, the document stays.
TEST_P(Cash_Ship_Test, DeductionDocumentsFollowTheirRows) {
  cash_ship("B1K1");
  auto& form = load("B1K1");
  O_Grid* calc = form.Grid("DISTR_DEDUCT_GRID");
  const int r = calc->Row_Count() > 0 ? calc->Row_Count() : calc->Add_Empty_Row();
  calc->Set_astext("DISTR_DEDUCT_ID", r, "000002");
  calc->Set_astext("DEDUCT_CALC_COMM", r, "4");
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << all_boxes();
  const std::string voucher = Trim_Text(calc->Get_astext("DS_DISTR_DEDUCTION", r));
  ASSERT_FALSE(voucher.empty());
  const auto lines = [&] {
    return rows("SELECT DISTR_ID, NET_VAL, DS_SHIPMENT, S_SERIAL FROM " + table("DS_DISTR_BONUS_DEDUCT_TBL") +
                    " WHERE DS_DISTR_DEDUCTION = :V",
                {{"V", voucher}});
  };
  const auto links = [&] {
    return count("SELECT COUNT(*) FROM " + table("DS_SHIPMENT_DEDUCT_TBL") + " WHERE DS_DISTR_DEDUCTION = :V",
                 {{"V", voucher}});
  };
  const auto written = lines();
  ASSERT_EQ(written.size(), 1u);
  EXPECT_NE(written.front().find("|B1K1|"), std::string::npos) << written.front();
  EXPECT_EQ(stored_cents("B1K1", "DEDUCT_TOTAL"), "4.00");
  // Loaded and saved unchanged: the same line, not written again.
  auto& again = load("B1K1");
  ASSERT_EQ(again.do_Save_Form_Data(), 0) << all_boxes();
  EXPECT_EQ(lines(), written);
  // A changed amount rewrites the first line.
  again.Grid("DISTR_DEDUCT_GRID")->Set_astext("DEDUCT_CALC_COMM", 1, "9.5");
  ASSERT_EQ(again.do_Save_Form_Data(), 0) << all_boxes();
  const auto changed = deduction_lines(voucher);
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(cents(changed.front().substr(7, changed.front().find('|', 7) - 7)), "9.50") << changed.front();
  EXPECT_EQ(stored_cents("B1K1", "DEDUCT_TOTAL"), "9.50");
  // Amount 0: the links go, the document stays.
  row("DS_SHIPMENT_DEDUCT_TBL", {{"DS_SHIPMENT", "B1K1"}, {"DS_DISTR_DEDUCTION", voucher}});
  again.Grid("DISTR_DEDUCT_GRID")->Set_astext("DEDUCT_CALC_COMM", 1, "0");
  ASSERT_EQ(again.do_Save_Form_Data(), 0) << all_boxes();
  EXPECT_EQ(links(), "0");
  EXPECT_EQ(deduction_lines(voucher).size(), 1u);
}

// A deduction document whose save fails refuses the shipment's save and
// takes the documents written before it in the same save back with it.
TEST_P(Cash_Ship_Test, AFailingDeductionDocumentRollsBackTheRowsBeforeIt) {
  const auto type_two_rows = [&](TT_DS_Cash_Ship& form) {
    O_Grid* calc = form.Grid("DISTR_DEDUCT_GRID");
    int r = calc->Row_Count() > 0 ? calc->Row_Count() : calc->Add_Empty_Row();
    calc->Set_astext("DISTR_DEDUCT_ID", r, "000001");
    calc->Set_astext("DEDUCT_CALC_COMM", r, "3");
    r = calc->Add_Empty_Row();
    calc->Set_astext("DISTR_DEDUCT_ID", r, "000002");
    calc->Set_astext("DEDUCT_CALC_COMM", r, "2");
  };
  const std::string lines_table = Upper_Text(table("DS_DISTR_BONUS_DEDUCT_TBL"));
  const auto is_line_insert = [&](const std::string& sql) {
    const std::string upper = Upper_Text(sql);
    return upper.find("INSERT") != std::string::npos && upper.find(lines_table + " ") != std::string::npos;
  };
  // A first shipment of the same shape shows where the second document's
  // line is written.
  cash_ship("B1K2");
  cash_ship("B1K3");
  int nth = 0;
  {
    auto& form = load("B1K2");
    type_two_rows(form);
    Db_Statement_Trace trace;
    ASSERT_EQ(form.do_Save_Form_Data(), 0) << all_boxes();
    int inserts = 0;
    for (std::size_t i = 0; i < trace.statements().size() && nth == 0; ++i)
      if (is_line_insert(trace.statements()[i]) && ++inserts == 2) nth = static_cast<int>(i) + 1;
  }
  ASSERT_GT(nth, 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM " + table("DS_DISTR_BONUS_DEDUCT_TBL") + " WHERE DS_SHIPMENT = 'B1K2'"), "2");
  auto& form = load("B1K3");
  type_two_rows(form);
  messages_.clear();
  {
    Db_Fault_Plan plan(Db_Fault_Point::prepare, nth);
    EXPECT_NE(form.do_Save_Form_Data(), 0);
    EXPECT_TRUE(plan.hit());
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM " + table("DS_DISTR_BONUS_DEDUCT_TBL") + " WHERE DS_SHIPMENT = 'B1K3'"), "0");
  EXPECT_EQ(stored_cents("B1K3", "DEDUCT_TOTAL"), "0.00");
}

// The Fill button of a payment row opens the monthly payment screen once
// per press; a distributor it refuses opens nothing.
TEST_P(Cash_Ship_Test, TheFillButtonOpensThePaymentScreenOnce) {
  cash_ship("B1F1");
  row("DS_MONTH_DISTR_NET_BONUS_TBL", {{"DISTR_ID", "000002"}, {"PERIOD_DATE", "2026-11-01"},
                                       {"EXP_DATE", "2027-02-01"}, {"BONUS_TYPE", "1"}, {"TRANS_STATUS", "0"},
                                       {"TRANS_AMOUNT", "40"}, {"BONUS_AMOUNT", "40"}});
  auto& form = load("B1F1");
  O_Grid* pay = form.Grid("DISTR_BONUS_DEDUCT_GRID");
  const int r = pay->Row_Count() > 0 ? pay->Row_Count() : pay->Add_Empty_Row();
  pay->Set_astext("DISTR_BONUS_DEDUCT_ID", r, "000002");
  Modal_Driver driver;
  driver.then([](QDialog&) {});
  form.FILL_DESERVE_BTNClick(r);
  EXPECT_EQ(driver.runs, 1) << all_boxes();
  // Saved in the payment screen: the row takes its number and total, the
  // header stores the new amount.
  driver.then([&](QDialog& dialog) {
    auto* screen = dialog.findChild<TT_DS_PAY_FOR_DISTR_BY_MONTH*>();
    ASSERT_NE(screen, nullptr);
    O_Grid* months = screen->Distr_Grid();
    ASSERT_GE(months->Row_Count(), 1);
    months->Set_astext("PAID_AMOUNT", 1, "40");
    EXPECT_EQ(screen->do_Save_Form_Data(), 0) << all_boxes();
  });
  // The payment grid is read again after each press: the row is typed anew.
  const int again = pay->Row_Count() > 0 ? pay->Row_Count() : pay->Add_Empty_Row();
  pay->Set_astext("DISTR_BONUS_DEDUCT_ID", again, "000002");
  form.FILL_DESERVE_BTNClick(again);
  EXPECT_EQ(driver.runs, 2) << all_boxes();
  EXPECT_EQ(count("SELECT COUNT(*) FROM " + table("DS_PAY_FOR_DISTR_TBL") + " WHERE DS_SHIPMENT = 'B1F1'"), "1");
  EXPECT_EQ(stored_cents("B1F1", "DEDUCT_TOTAL"), "40.00");
  // An unknown distributor: no screen.
  pay->Set_astext("DISTR_BONUS_DEDUCT_ID", pay->Add_Empty_Row(), "999999");
  form.FILL_DESERVE_BTNClick(pay->Row_Count());
  EXPECT_EQ(driver.runs, 2);
}

// A number without the station's prefix: 20057 after the engine saved,
// and nothing of the save stays.
TEST_P(Cash_Ship_Test, AWrongNumberPrefixRollsTheSaveBack) {
  cash_ship("B1W1");
  document("CA", "B1IW1", "", "70");
  auto& form = load("B1W1");
  O_Grid* inv = form.Grid("INV_GRID");
  const int r = inv->Row_Count() > 0 && Trim_Text(inv->Get_astext("INV_DOC_ID", inv->Row_Count())).empty()
                    ? inv->Row_Count()
                    : inv->Add_Empty_Row();
  inv->Set_astext("INV_DOC_ID", r, "B1IW1");
  inv->Valid_Cell("INV_DOC_ID", r);
  O_Grid* calc = form.Grid("DISTR_DEDUCT_GRID");
  const int d = calc->Row_Count() > 0 ? calc->Row_Count() : calc->Add_Empty_Row();
  calc->Set_astext("DISTR_DEDUCT_ID", d, "000002");
  calc->Set_astext("DEDUCT_CALC_COMM", d, "5");
  // The station's prefix is another one by the time of the save.
  ASSERT_EQ(Save_Param(id_, "SA", prefix_, "NO", "DS_BRANCH_PREFIX", "B2"), 0);
  DS_Globals().Branch_Prefix = "B2";
  messages_.clear();
  EXPECT_NE(form.do_Save_Form_Data(), 0);
  ASSERT_EQ(Save_Param(id_, "SA", prefix_, "NO", "DS_BRANCH_PREFIX", "B1"), 0);
  DS_Globals().Branch_Prefix = "B1";
  EXPECT_TRUE(box_has("20057")) << all_boxes();
  EXPECT_EQ(stored_cents("B1W1", "INVOICES_TOTAL"), "0.00");
  EXPECT_EQ(count("SELECT DS_SHIPMENT FROM " + table("AR_INV_TBL") + " WHERE DOC_ID = 'B1IW1'"), "");
  EXPECT_EQ(count("SELECT COUNT(*) FROM " + table("DS_DISTR_BONUS_DEDUCT_TBL")), "0");
}

// Delete keeps the invoices, returns and stock vouchers with their shipment
// number and removes the deduction lines and links.
TEST_P(Cash_Ship_Test, DeleteKeepsTheDocumentsAndDropsTheDeductions) {
  cash_ship("B1D1");
  document("CA", "B1ID1", "B1D1", "40");
  document("RC", "B1RD1", "B1D1", "10");
  row("ST_TRANS_HEADERS_TBL", {{"VOU_ID", "B1V1"}, {"TRANS_TYPE", "SL_IS_SLO_O"}, {"DS_SHIPMENT", "B1D1"},
                               {"CUS_VEN_ID", "000001"}});
  row("DS_DISTR_BONUS_DEDUCT_TBL", {{"DS_DISTR_DEDUCTION", "B1X2"}, {"DISTR_ID", "000002"}, {"NET_VAL", "4"},
                                    {"DS_SHIPMENT", "B1D1"}, {"COUNTER", "1"}, {"VOID", "0"},
                                    {"PAID_PERIOD_NO", "012"}, {"FROM_DATE", "2026-12-01"}, {"TO_DATE", "2026-12-31"}});
  row("DS_MONTH_CALC_DISTR_TBL", {{"DISTR_ID", "000002"}, {"PERIOD_NO", "012"}, {"DEDUCTIONS", "4"}});
  row("DS_SHIPMENT_DEDUCT_TBL", {{"DS_SHIPMENT", "B1D1"}, {"DS_DISTR_DEDUCTION", "B1X2"}});
  auto& form = load("B1D1");
  EXPECT_EQ(Trim_Text(form.Grid("ST_DOC_GRID")->Get_astext("ST_DOC_ID", 1)), "B1V1");
  messages_.answer(kLogicTrue);
  output_.printed.clear();
  EXPECT_EQ(form.Delete_Form_Data(), kLogicTrue) << all_boxes();
  // The screen is cleared by then: nothing prints.
  EXPECT_EQ(output_.printed, std::vector<std::string>{});
  EXPECT_EQ(stored("B1D1", "DS_SHIPMENT"), "<none>");
  EXPECT_EQ(count("SELECT COUNT(*) FROM " + table("AR_INV_TBL") + " WHERE DS_SHIPMENT = 'B1D1'"), "2");
  EXPECT_EQ(count("SELECT COUNT(*) FROM " + table("ST_TRANS_HEADERS_TBL") + " WHERE DS_SHIPMENT = 'B1D1'"), "1");
  EXPECT_EQ(deduction_lines("B1X2").size(), 0u);
  EXPECT_EQ(count("SELECT COUNT(*) FROM " + table("DS_SHIPMENT_DEDUCT_TBL")), "0");
  EXPECT_EQ(cents(count("SELECT DEDUCTIONS FROM " + table("DS_MONTH_CALC_DISTR_TBL"))), "0.00");
}

// Printing after a commit: each invoice, then each return, through the
// owned screens, then "DS_CASH_SHIP" and "DS_CASH_SHIP_ITEMS" on the
// user's printers, the printer before put back; without the user's
// printers only the invoices and returns.
TEST_P(Cash_Ship_Test, ACommitPrintsTheDocumentsThenTheTwoLayouts) {
  cash_ship("B1R1");
  document("CA", "B1IR1", "B1R1", "40");
  document("CA", "B1IR2", "B1R1", "60");
  document("RC", "B1RR1", "B1R1", "10");
  TC_SA_Params* user = Get_SA_User_Params();
  ASSERT_NE(user, nullptr);
  const std::string inv_printer = user->Param_Text("SA_INV_PRINTER"), stk_printer = user->Param_Text("SA_STK_PRINTER");
  const auto printed_after_save = [&] {
    auto& form = load("B1R1");
    output_.printed.clear();
    output_.current = "P2";
    EXPECT_EQ(form.do_Save_Form_Data(), 0) << all_boxes();
    EXPECT_EQ(output_.current, "P2");
    return output_.printed;
  };
  user->Set_Param_Text("SA_INV_PRINTER", "P1");
  user->Set_Param_Text("SA_STK_PRINTER", "P2");
  EXPECT_EQ(printed_after_save(), (std::vector<std::string>{"CA B1IR1@P1", "CA B1IR2@P1", "RC B1RR1@P1",
                                                            "DS_CASH_SHIP@P1", "DS_CASH_SHIP_ITEMS@P2"}));
  user->Set_Param_Text("SA_INV_PRINTER", "");
  user->Set_Param_Text("SA_STK_PRINTER", "NOT_INSTALLED");
  EXPECT_EQ(printed_after_save(), (std::vector<std::string>{"CA B1IR1@P1", "CA B1IR2@P1", "RC B1RR1@P1"}));
  user->Set_Param_Text("SA_INV_PRINTER", inv_printer);
  user->Set_Param_Text("SA_STK_PRINTER", stk_printer);
}

// The stock issue and the two exchange screens open for the shipment:
// store, distributor and number preset (and the centre for the
// exchanges), the invoice type fixed to "CA" and locked.
TEST_P(Cash_Ship_Test, TheIssueAndExchangeScreensOpenOnTheCashInvoices) {
  cash_ship("B1E1");
  auto& form = load("B1E1");
  const auto text_of = [](o_preForm* screen, const char* name) {
    auto* c = dynamic_cast<O_Control*>(screen->Get_Control(name));
    return c != nullptr ? Trim_Text(c->GetAsText()) : std::string("<none>");
  };
  const auto locked = [](o_preForm* screen, const char* name) {
    auto* c = dynamic_cast<O_Control*>(screen->Get_Control(name));
    return c != nullptr && !c->isEnabled();
  };
  o_preForm* issue = form.Open_Doc_Screen("stock_issue_Btn");
  ASSERT_NE(issue, nullptr) << all_boxes();
  EXPECT_EQ(text_of(issue, "INV_TYPE"), "CA");
  EXPECT_TRUE(locked(issue, "INV_TYPE"));
  EXPECT_EQ(text_of(issue, "DS_SHIPMENT"), "B1E1");
  EXPECT_EQ(text_of(issue, "DISTR_ID"), "000001");
  for (const char* button : {"Show_Change_inv_Btn", "Show_Change_gift_Btn"}) {
    o_preForm* exchange = form.Open_Doc_Screen(button);
    ASSERT_NE(exchange, nullptr) << button << all_boxes();
    EXPECT_EQ(text_of(exchange, "ORG_INV_TYPE"), "CA") << button;
    EXPECT_TRUE(locked(exchange, "ORG_INV_TYPE")) << button;
    EXPECT_EQ(text_of(exchange, "DS_SHIPMENT"), "B1E1") << button;
  }
}

// The number's search: the cash shipments with their distributor's name
// and amount, summed; a name typed into its column searches the
// distributors' table. The number's own condition keeps the cash ones that
// are not void.
TEST_P(Cash_Ship_Test, TheSearchListsCashShipmentsWithTheirDistributors) {
  cash_ship("B1S1");
  cash_ship("B1S2", "000002");
  run("UPDATE " + table("DS_SHIPMENT_TBL") + " SET SHIPMENT_AMOUNT = 12.5 WHERE DS_SHIPMENT = 'B1S1'", {});
  run("UPDATE " + table("DS_SHIPMENT_TBL") + " SET SHIPMENT_AMOUNT = 30 WHERE DS_SHIPMENT = 'B1S2'", {});
  std::unique_ptr<O_Query_Search_Form> search = Create_Query_Search_Form(id_, "S_DS_CASH_SHIP");
  ASSERT_NE(search, nullptr);
  ASSERT_EQ(search->Load_Status(), 0) << search->Load_Error();
  search->Set_Lang(LATIN);
  search->Start_Form(search.get());
  O_Query_Search_Grid& grid = *search->Search_grid();
  std::vector<std::string> listed;
  for (int r = 1; r <= grid.Last_Visible_Record(); ++r)
    listed.push_back(Trim_Text(grid.Get_astext("DS_CASH_SHIP", r)) + " " + Trim_Text(grid.Get_astext("DISTR_NAME", r)) +
                     " " + cents(grid.Get_astext("SHIPMENT_AMOUNT", r)));
  EXPECT_EQ(listed, (std::vector<std::string>{"B1S1 Sami 12.50", "B1S2 Hala 30.00"}));
  for (O_Control* box : search->Search_Ctrls())
    if (box->ID() == "DISTR_NAME") box->SetAsText("Hala");
  search->Filter_Search();
  ASSERT_GE(grid.Last_Visible_Record(), 1);
  EXPECT_EQ(Trim_Text(grid.Get_astext("DS_CASH_SHIP", 1)), "B1S2");
  EXPECT_EQ(grid.Last_Visible_Record(), 1);
  // The number control asks for DETAILED "A" and not void.
  auto& form = open_screen();
  O_Flds values;
  form.DS_CASH_ShipSearch_Query_Filter_Event(form.ctrl("DS_CASH_SHIP"), values);
  EXPECT_EQ(values.Name_AsText("CASH_FLAG") + "/" + values.Name_AsText("CASH_VOID"), "A/1");
}

// The screen with its three pages, in both languages.
TEST_P(Cash_Ship_Test, GrabbedWithItsThreePagesInBothLanguages) {
  cash_ship("B1G1");
  document("CA", "B1IG1", "B1G1", "500.5");
  document("RC", "B1RG1", "B1G1", "20");
  row("DS_DISTR_BONUS_DEDUCT_TBL", {{"DS_DISTR_DEDUCTION", "B1XG"}, {"DISTR_ID", "000002"}, {"NET_VAL", "4.25"},
                                    {"DS_SHIPMENT", "B1G1"}, {"COUNTER", "1"}, {"VOID", "0"}});
  for (const auto& [language, tag] : {std::pair{LATIN, "en"}, std::pair{ARABIC, "ar"}}) {
    auto& form = load("B1G1", language);
    for (const char* id : {"Show_invoice_Btn", "Show_Ret_invoice_Btn"}) Find_Form_Button(&form, id)->show();
    auto* pages = form.findChild<QTabWidget*>("O_Page_Form1");
    ASSERT_NE(pages, nullptr);
    for (int page = 0; page < 3; ++page) {
      pages->setCurrentIndex(page);
      grab(form, std::string("cash_ship_") + tag + "_" + std::to_string(page + 1));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, Cash_Ship_Test,
                         ::testing::Values(testing_session::Engine::sqlite, testing_session::Engine::mariadb),
                         test_engines::engine_name);

}  // namespace
}  // namespace vdo::testing_ship_screens
