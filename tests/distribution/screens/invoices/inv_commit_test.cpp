// The invoice screen's save around its commit, on both engines, offscreen:
// a new distributor's first invoice that reaches the free-fees BP makes his
// fees invoice free in the same transaction (and not when the save is
// refused); a credit invoice of a sales order issues the order's reserved
// stock into the open shipment screen, which lists the issue vouchers (and
// lists nothing when the issue is refused, while the invoice stays), and
// the late bonuses of the order's distributors are paid from the shipment
// and listed in its deductions (nothing paid when the issue is refused); a
// cash invoice inside the multi cash-invoice screen only joins its column;
// order-driven invoicing asks before saving an invoice without its order.
#include "distribution/screens/invoices/inv_form.h"

#include "distribution/screens/invoices/inv_form_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "distribution/core/sa_params.h"
#include "distribution/core/ds_globals.h"
#include "distribution/screens/pay_params.h"
#include "forms/editors/editor_kit.h"
#include "forms/screens/screen_class.h"
#include "grids/grid/table_grid.h"

namespace vdo {
namespace {

using testing_inv::Engine;
using testing_inv::Inv_Form_Test;

// A stand-in of the shipment screen: the invoices' grid, the issue
// vouchers' grid, a grid with a cash invoices' column, its distributor and
// a count of its saves.
class TShip_Commit_Stand_In : public O_DEForm {
 public:
  void Create(QWidget* owner) override {
    O_DEForm::Create(owner);
    const auto grid = [&](const char* name, const std::vector<Editor_Column>& columns) {
      auto* made = new O_Grid(this);
      made->SetName(name);
      Add_Editor_Columns(made, columns);
      made->Add_Empty_Row();
      return made;
    };
    grid("SHIP_GRID", {{"INV_DOC_ID", IS_EDIT, "", nullptr, "inv", "Invoice", false, CONTROL_IS_EDITED, 90}});
    grid("DOCS_GRID", {{"ST_DOC_ID", IS_EDIT, "", nullptr, "doc", "Doc", false, CONTROL_IS_EDITED, 90},
                       {"ORG_VOU", IS_EDIT, "", nullptr, "inv", "Inv", false, CONTROL_IS_EDITED, 90},
                       {"ST_DISTR_ID", IS_EDIT, "", nullptr, "distr", "Distr", false, CONTROL_IS_EDITED, 90},
                       {"STOCK_WEIGHT", IS_EDIT, "", nullptr, "weight", "Weight", false, CONTROL_IS_EDITED, 90}});
    cash_grid =
        grid("CASH_GRID", {{"CASH_INV_ID", IS_EDIT, "", nullptr, "cash", "Cash", false, CONTROL_IS_EDITED, 90}});
    grid("DISTR_BONUS_DEDUCT_GRID",
         {{"DISTR_BONUS_DEDUCT_ID", IS_EDIT, "", nullptr, "distr", "Distr", false, CONTROL_IS_EDITED, 90},
          {"DS_PAY_FOR_DISTR", IS_EDIT, "", nullptr, "voucher", "Voucher", false, CONTROL_IS_EDITED, 90},
          {"DEDUCT_DESERV_COMM", IS_NUM_EDIT, "", nullptr, "amount", "Amount", false, CONTROL_IS_EDITED, 90}});
  }
  const O_Form_Handlers& Form_Handlers() const override {
    static const O_Form_Handlers table = [] {
      O_Form_Handlers t;
      t.Add("Stand_In_Save", &TShip_Commit_Stand_In::Stand_In_Save);
      return t;
    }();
    return table;
  }
  void Stand_In_Save(QObject*) { ++saves; }
  // The filled cells of the column of the named grid.
  std::vector<std::string> listed(const char* grid_name, const char* column) {
    std::vector<std::string> out;
    auto* grid = findChild<O_Grid*>(grid_name);
    if (grid == nullptr) return out;
    for (int row = 1; row <= grid->Row_Count(); ++row)
      if (const std::string text = Trim_Text(grid->Get_astext(column, row)); !text.empty()) out.push_back(text);
    return out;
  }
  O_Grid* cash_grid = nullptr;
  int saves = 0;
};

constexpr std::string_view kCommit_Stand_In_Json = R"({
 "Class": "TShip_Commit_Stand_In", "Width": 400, "Height": 300,
 "Form_Prop": {"Class": "O_DEFrmProp", "Name": "O_DEFrmProp1", "Id": "T_DS_SHIPMENT", "OnSave": "Stand_In_Save",
               "Caption": {"AText": "shipment", "LText": "Shipment"}},
 "Components": [
  {"Class": "O_EDIT", "Name": "DISTR_ID", "ID": "DISTR_ID", "Left": 12, "Top": 12, "Width": 300, "Height": 24,
   "Caption": {"AText": "distr", "LText": "Distr"}, "Ctrl_Mode": "CONTROL_IS_EDITED"}
 ]
})";

class Inv_Commit_Test : public Inv_Form_Test {
 protected:
  void TearDown() override {
    Free_SA_Params();
    testing_distr::Free_Pay_Params();
    Inv_Form_Test::TearDown();
  }
  // An invoice of the distributor: item A (BP 30) issued `qty`, the offers
  // computed.
  TD_E_ABS_INV& invoice(const std::string& distr, const std::string& inv_type = "CA",
                        const std::string& shipment = "", const char* qty = "1") {
    TD_E_ABS_INV& form = open(LATIN, inv_type, shipment);
    EXPECT_EQ(type(form, "DISTR_ID", distr), kLogicTrue) << last_box();
    EXPECT_EQ(enter(form, 1, "A", qty), kLogicTrue) << last_box();
    form.F_Change_Flag = kLogicFalse;
    return form;
  }
  TShip_Commit_Stand_In& shipment_screen() {
    Register_Screen<TShip_Commit_Stand_In>("TShip_Commit_Stand_In", "ship_commit_stand_in.json",
                                           kCommit_Stand_In_Json);
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TShip_Commit_Stand_In", nullptr, kSession);
    auto* shipment = dynamic_cast<TShip_Commit_Stand_In*>(made.get());
    EXPECT_NE(shipment, nullptr) << (log_.entries.empty() ? "" : log_.entries.back());
    made.release();
    stand_ins_.emplace_back(shipment);
    shipment->setObjectName("T_DS_SHIPMENT");
    shipment->SetOwner_Module_Id("SA");
    shipment->Perm().Set_Full_Permission();
    shipment->Start_Form(shipment);
    return *shipment;
  }
  std::string text_of(const std::string& sql) {
    Db_Result result = select(sql);
    result.first();
    if (result.is_empty() || result.eof()) return "<none>";
    const Column_Value& v = result.value(0);
    if (v.is_null) return "<null>";
    Decimal d;
    return Text2Dec(Trim_Text(v.text), d) == 0 ? Dec2Text(d) : Trim_Text(v.text);
  }
  // A refusal of every insert into the table (or those the condition picks).
  void refuse_inserts(const std::string& table, const std::string& when) {
    const std::string trigger = "T" + prefix_;
    if (mariadb())
      run_setup("CREATE TRIGGER " + trigger + " BEFORE INSERT ON " + physical(table) + " FOR EACH ROW BEGIN IF " +
                when + " THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'; END IF; END");
    else
      run_setup("CREATE TRIGGER " + trigger + " BEFORE INSERT ON " + physical(table) + " WHEN " + when +
                " BEGIN SELECT RAISE(ABORT, 'refused'); END");
  }
  void drop_refusal() { run_setup("DROP TRIGGER T" + prefix_); }
  bool box_with(const std::string& text) {
    for (const auto& box : messages_.boxes)
      if (box.text.find(text) != std::string::npos) return true;
    return false;
  }
  std::string doc_id(TD_E_ABS_INV& form) { return Trim_Text(control(form, "DOC_ID")->AsText()); }

  std::vector<std::unique_ptr<TShip_Commit_Stand_In>> stand_ins_;
};

INSTANTIATE_TEST_SUITE_P(Engines, Inv_Commit_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

// A new distributor whose first invoice, on his joining day, reaches the
// free-fees BP: his fees invoice becomes free with the save, and the
// cashier is told after the commit; below the BP, or with the save
// refused, the fees invoice keeps its value.
TEST_P(Inv_Commit_Test, TheFirstInvoiceMakesTheFeesInvoiceFree) {
  make_company(comp(31));
  for (const auto& [name, value] : std::vector<std::pair<const char*, const char*>>{
           {"DS_NEW_DISTR_FREE_USE", "1"}, {"DS_NEW_DISTR_FREE_FROM_DATE", "2024-01-01"},
           {"DS_NEW_DISTR_FREE_TO_DATE", "2024-12-31"}, {"DS_NEW_DISTR_FEES_ITEM", "FEE"}})
    Get_SA_Params()->Set_Param_Text(name, value);
  run_setup("UPDATE " + physical("DS_DISTR_TBL") + " SET JOIN_DATE = '2024-05-10', REG_FEES = 50, PAID_FEES = 50 "
            "WHERE DISTR_ID = '120002'");
  run_setup("INSERT INTO " + physical("AR_INV_TBL") +
            " (FLAG_TYPE, DOC_ID, DOC_DATE, DISTR_ID, SL_LOC_ID, NET_VAL, TOTAL_VAL) "
            "VALUES ('CA', 'F1', '2024-05-10', '120002', '1', 50, 50)");
  run_setup("INSERT INTO " + physical("SA_INVOICES_ITEMS_TBL") +
            " (DOC_TYPE, DOC_ID, COUNTER, ITEM_ID, QTY, PRICE, NET_TOTAL) VALUES ('CA', 'F1', '0001', 'FEE', 1, 50, 50)");
  const std::string fees_value = "SELECT NET_VAL FROM " + physical("AR_INV_TBL") + " WHERE DOC_ID = 'F1'";
  struct Case {
    const char* name;
    const char* min_bp;
    bool refused;
    const char* net_val;
  };
  for (const Case& c : {Case{"below the BP", "31", false, "50"}, Case{"save refused", "30", true, "50"},
                        Case{"reaches the BP", "30", false, "0"}}) {
    SCOPED_TRACE(c.name);
    Get_SA_Params()->Set_Param_Text("DS_NEW_DISTR_FREE_BP", c.min_bp);
    TD_E_ABS_INV& form = invoice("120002");
    ASSERT_EQ(control(form, "DOC_DATE")->AsDate(), "2024-05-10");
    messages_.boxes.clear();
    if (c.refused) refuse_inserts("ST_TRANS_HEADERS_TBL", "1 = 1");
    const int rc = form.do_Save_Form_Data();
    if (c.refused) drop_refusal();
    EXPECT_EQ(rc != 0, c.refused) << last_box();
    EXPECT_EQ(text_of(fees_value), c.net_val);
    EXPECT_EQ(box_with("New Distr fess is free"), std::string(c.net_val) == "0");
    run_setup("DELETE FROM " + physical("AR_INV_TBL") + " WHERE DOC_ID <> 'F1'");
    run_setup("DELETE FROM " + physical("SA_INVOICES_ITEMS_TBL") + " WHERE DOC_ID <> 'F1'");
  }
  EXPECT_EQ(text_of("SELECT REG_FEES FROM " + physical("DS_DISTR_TBL") + " WHERE DISTR_ID = '120002'"), "0");
}

// A credit invoice of a sales order: the order's reserved stock is issued
// into the shipment and its voucher listed in the shipment screen; when the
// issue is refused the invoice stays in the shipment, no voucher is
// listed, and the cashier is told.
TEST_P(Inv_Commit_Test, TheOrdersReservedStockJoinsTheShipment) {
  make_company(comp(32));
  run_setup("INSERT INTO " + physical("SA_SALES_ORDER_HEADER_TBL") +
            " (DOC_ID, SL_LOC_ID, DISTR_ID, CLOSEDFLAG, SO_INV_TYPE, STORE_ID) "
            "VALUES ('12000001', '1', '120001', '0', 'CR', 'S001')");
  run_setup("INSERT INTO " + physical("SA_SALES_ORDER_TRANS_TBL") +
            " (DOC_ID, COUNTER, ITEM_ID, GIFT_TYPE, QTY_REQ, UNIT) VALUES ('12000001', '0001', 'A', '0', 2, 'R1')");
  stored_invoice("CR", "R1", "1");
  for (const bool refused : {true, false}) {
    SCOPED_TRACE(refused ? "issue refused" : "issued");
    TShip_Commit_Stand_In& shipment = shipment_screen();
    TD_E_ABS_INV& form = invoice("120001", "CR", "SH1");
    control(form, "SO_ID")->SetAsText("12000001");
    messages_.boxes.clear();
    if (refused) refuse_inserts("ST_TRANS_HEADERS_TBL", "NEW.ORG_VOU = 'R1'");
    const int rc = form.do_Save_Form_Data();
    if (refused) drop_refusal();
    ASSERT_EQ(rc, 0) << last_box();
    const std::string id = doc_id(form);
    EXPECT_EQ(shipment.listed("SHIP_GRID", "INV_DOC_ID"), std::vector<std::string>{id});
    EXPECT_EQ(shipment.saves, 1);
    const std::string issued = text_of("SELECT VOU_ID FROM " + physical("ST_TRANS_HEADERS_TBL") +
                                       " WHERE ORG_VOU = 'R1' AND DS_SHIPMENT = 'SH1'");
    if (refused) {
      EXPECT_EQ(issued, "<none>");
      EXPECT_TRUE(shipment.listed("DOCS_GRID", "ST_DOC_ID").empty());
      EXPECT_FALSE(messages_.boxes.empty()) << "the failure is shown";
      EXPECT_EQ(rows_of("AR_INV_TBL"), 2) << "the invoice stays committed";
    } else {
      ASSERT_NE(issued, "<none>");
      EXPECT_EQ(shipment.listed("DOCS_GRID", "ST_DOC_ID"), std::vector<std::string>{issued});
      EXPECT_EQ(shipment.listed("DOCS_GRID", "ORG_VOU"), std::vector<std::string>{"R1"});
      EXPECT_EQ(shipment.listed("DOCS_GRID", "ST_DISTR_ID"), std::vector<std::string>{"120001"});
      EXPECT_EQ(shipment.listed("DOCS_GRID", "STOCK_WEIGHT"), std::vector<std::string>{"3"});
    }
    run_setup("DELETE FROM " + physical("AR_INV_TBL") + " WHERE DOC_ID <> 'R1'");
    run_setup("DELETE FROM " + physical("SA_INVOICES_ITEMS_TBL"));
    run_setup("UPDATE " + physical("SA_SALES_ORDER_HEADER_TBL") + " SET CLOSEDFLAG = '0'");
    shipment.hide();
    stand_ins_.clear();
  }
}

// A credit invoice of a sales order: once the order's stock joins the
// shipment, the late bonuses its distributors are owed are paid from the
// shipment in the same transaction and listed in the shipment screen's
// deductions; when the stock issue is refused, nothing is paid or listed.
TEST_P(Inv_Commit_Test, TheOrdersDistributorsBonusesAreDeductedInTheShipment) {
  make_company(comp(34));
  for (const auto& [name, value] : {std::pair<const char*, const char*>{"DEF_SL_LOC", "1"},
                                    {"DS_USE_OTP", "0"},
                                    {"DS_START_LATE_BONUS_MONTHS", "2"},
                                    {"DS_LATE_BONUS_MONTHS", "3"},
                                    {"DS_DAY_NO_FOR_LATE_BONUS", "1"}})
    testing_distr::Set_Pay_Param(name, value);
  DS_Globals().Tax_Return_Switch = '\0';
  // 120001 is owed 30 of March (payable now) and 20 of May; 120002 nothing.
  add_net("120001", "2024-03-01", "1", 30, "0", "2024-04-10");
  add_net("120001", "2024-05-01", "1", 20, "0", "2024-05-31");
  session_.error_no = 0;
  run_setup("INSERT INTO " + physical("SA_SALES_ORDER_HEADER_TBL") +
            " (DOC_ID, SL_LOC_ID, DISTR_ID, CLOSEDFLAG, SO_INV_TYPE, STORE_ID) "
            "VALUES ('12000001', '1', '120001', '0', 'CR', 'S001')");
  run_setup("INSERT INTO " + physical("SA_SALES_ORDER_TRANS_TBL") +
            " (DOC_ID, COUNTER, ITEM_ID, GIFT_TYPE, QTY_REQ, UNIT) VALUES ('12000001', '0001', 'A', '0', 2, 'R1')");
  // The order's distributors.
  run_setup("INSERT INTO " + physical("DS_ORDER_DISTR_TBL") +
            " (S_SERIAL, DOC_ID, DISTR_ID) VALUES ('1', '12000001', '120002'), ('2', '12000001', '120001')");
  stored_invoice("CR", "R1", "1");
  const std::string paid = "SELECT DS_PAY_FOR_DISTR, DISTR_ID, PERIOD_DATE, PAID_AMOUNT, ID_CARD FROM " +
                           physical("DS_PAY_FOR_DISTR_TBL") + " ORDER BY PERIOD_DATE";
  for (const bool refused : {true, false}) {
    SCOPED_TRACE(refused ? "issue refused" : "issued");
    TShip_Commit_Stand_In& shipment = shipment_screen();
    TD_E_ABS_INV& form = invoice("120001", "CR", "SH1");
    control(form, "SO_ID")->SetAsText("12000001");
    messages_.boxes.clear();
    if (refused) refuse_inserts("ST_TRANS_HEADERS_TBL", "NEW.ORG_VOU = 'R1'");
    const int rc = form.do_Save_Form_Data();
    if (refused) drop_refusal();
    ASSERT_EQ(rc, 0) << last_box();
    const std::vector<std::string> vouchers = shipment.listed("DISTR_BONUS_DEDUCT_GRID", "DS_PAY_FOR_DISTR");
    if (refused) {
      EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("DS_PAY_FOR_DISTR_TBL")), 0);
      EXPECT_TRUE(shipment.listed("DISTR_BONUS_DEDUCT_GRID", "DISTR_BONUS_DEDUCT_ID").empty());
      EXPECT_TRUE(vouchers.empty());
    } else {
      // One voucher for both months, named after the order, in one row of
      // the deductions.
      ASSERT_EQ(vouchers.size(), 1u);
      EXPECT_EQ(shipment.listed("DISTR_BONUS_DEDUCT_GRID", "DISTR_BONUS_DEDUCT_ID"),
                std::vector<std::string>{"120001"});
      std::vector<long double> amounts;
      for (const std::string& text : shipment.listed("DISTR_BONUS_DEDUCT_GRID", "DEDUCT_DESERV_COMM"))
        if (Text2Num(text) != 0) amounts.push_back(Text2Num(text));
      EXPECT_EQ(amounts, std::vector<long double>{50});
      std::vector<std::string> stored;
      Db_Result result = select(paid);
      for (result.first(); !result.is_empty() && !result.eof(); result.next()) {
        Decimal amount;
        Text2Dec(result.value(3).text, amount);
        stored.push_back(Trim_Text(result.value(0).text) + "|" + Trim_Text(result.value(1).text) + "|" +
                         Trim_Text(result.value(2).text).substr(0, 10) + "|" + Dec2Text(amount) + "|" +
                         Trim_Text(result.value(4).text));
      }
      EXPECT_EQ(stored, (std::vector<std::string>{vouchers[0] + "|120001|2024-03-01|30|ORDER 12000001",
                                                  vouchers[0] + "|120001|2024-05-01|20|ORDER 12000001"}));
    }
    run_setup("DELETE FROM " + physical("AR_INV_TBL") + " WHERE DOC_ID <> 'R1'");
    run_setup("DELETE FROM " + physical("SA_INVOICES_ITEMS_TBL"));
    run_setup("UPDATE " + physical("SA_SALES_ORDER_HEADER_TBL") + " SET CLOSEDFLAG = '0'");
    shipment.hide();
    stand_ins_.clear();
  }
}

// Inside the multi cash-invoice screen a saved cash invoice only joins its
// column: nothing printed, no log line; saved again it is not listed twice.
TEST_P(Inv_Commit_Test, ACashInvoiceInTheMultiScreenJoinsItsColumn) {
  make_company(comp(33));
  TShip_Commit_Stand_In& multi = shipment_screen();
  TD_E_ABS_INV& form = invoice("120001");
  form.Setcash_inv_id_col(multi.cash_grid->get_column_by_id("CASH_INV_ID"));
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  const std::string id = doc_id(form);
  EXPECT_EQ(multi.listed("CASH_GRID", "CASH_INV_ID"), std::vector<std::string>{id});
  EXPECT_FALSE(std::filesystem::exists(session_.path + "DS_INVOICES.log"));
  form.Do_Clear_Form(&form);
  ASSERT_EQ(type(form, "DOC_ID", id), kLogicTrue) << last_box();
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  EXPECT_EQ(multi.listed("CASH_GRID", "CASH_INV_ID"), std::vector<std::string>{id});
  form.Setcash_inv_id_col(nullptr);
}

// Order-driven invoicing: without a sales order the cashier is asked; "no"
// saves nothing and keeps the lines, "yes" saves; with an order nobody asks.
TEST_P(Inv_Commit_Test, OrderDrivenInvoicingAsksWithoutAnOrder) {
  make_company(comp(34));
  TD_E_ABS_INV& form = invoice("120001");
  form.set_extra_value("SHIPMENT_CATEGORY", "O");
  messages_.boxes.clear();
  messages_.answer(kLogicFalse);
  EXPECT_NE(form.do_Save_Form_Data(), 0);
  EXPECT_TRUE(box_with("No sales order is chosen")) << last_box();
  EXPECT_EQ(rows_of("AR_INV_TBL"), 0);
  EXPECT_EQ(cell(form, "ST_QTY", 1), "1") << "the screen keeps its lines";
  messages_.boxes.clear();
  messages_.answer(kLogicTrue);
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  EXPECT_EQ(rows_of("AR_INV_TBL"), 1);

  run_setup("INSERT INTO " + physical("SA_SALES_ORDER_HEADER_TBL") +
            " (DOC_ID, SL_LOC_ID, DISTR_ID, CLOSEDFLAG) VALUES ('12000001', '1', '120001', '0')");
  TD_E_ABS_INV& ordered = invoice("120001");
  ordered.set_extra_value("SHIPMENT_CATEGORY", "O");
  control(ordered, "SO_ID")->SetAsText("12000001");
  messages_.boxes.clear();
  ASSERT_EQ(ordered.do_Save_Form_Data(), 0) << last_box();
  EXPECT_FALSE(box_with("No sales order is chosen"));
}

}  // namespace
}  // namespace vdo
