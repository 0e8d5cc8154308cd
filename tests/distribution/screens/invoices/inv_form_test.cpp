// The invoice screen on both engines, offscreen: what its definition names
// exists; items entered price their rows and the totals through the line
// model; quantities typed with keys that are negative, no number or beyond
// the decimal, and items whose master price or discount is out of range,
// are refused naming the item, the cell keeps what was typed and a save
// writes nothing; the header rules (read-only shipped credit invoices,
// returned invoices, the period of a new date, a distributor and centre
// fixed once lines exist, administrators only modify or delete, invoices of
// another centre or module, owed goods in stock); a non-stock row's
// quantity; the rows put in order by shelf and bin. Grabs in both
// languages.
#include "distribution/screens/invoices/inv_form.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "controls/base/control.h"
#include "controls/edits/edit.h"
#include "core/codec.h"
#include "core/number.h"
#include "core/text.h"
#include "session/perms.h"
#include "core/globals.h"
#include "core/status.h"
#include "distribution/core/ds_globals.h"
#include "distribution/core/ds_system.h"
#include "distribution/core/suite_module_defs.h"
#include "modules/dll_module.h"
#include "distribution/core/sa_params.h"
#include "distribution/core/stock_db_fixture.h"
#include "distribution/core/stock_vouchers.h"
#include "distribution/invoices/inv_schema.h"
#include "distribution/network/pay_db_fixture.h"
#include "distribution/network/pay_voucher.h"
#include "distribution/invoices/inv_rest.h"
#include "distribution/screens/distr_screens.h"
#include "distribution/screens/grid_order.h"
#include "forms/definitions/definition_check.h"
#include "forms/definitions/form_classes.h"
#include "forms/search/search_form.h"
#include "forms/toolbars/tool_bars.h"
#include "grids/columns/column.h"
#include "grids/columns/edit_columns.h"
#include "grids/grid/table_grid.h"
#include "kit/message_recorder.h"
#include "kit/temp_dir.h"
#include "session/periods.h"
#include "session/users.h"

namespace vdo {
namespace {

using testing_distr::Engine;
using testing_distr::Pay_Db_Test;

class Inv_Form_Test : public Pay_Db_Test {
 protected:
  void SetUp() override {
    Register_Invoice_Schema();
    Pay_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    ASSERT_TRUE(folder_.ok());
    session_.path = folder_.path().string() + "/";
    Register_Edit_Columns();
    Register_Search_Forms();
    Register_Distr_Screens();
    Register_Stock_Classes();
    testing_distr::Register_Stock_Module();
    // The distribution and receivables definitions (their dictionaries),
    // as the program registers them, once per test program.
    static const bool modules = [] {
      std::string error;
      EXPECT_NE(Create_Suite_Module("TAR_SYSTEM", "AR", "AR_Messages", 300, error), nullptr) << error;
      EXPECT_EQ(Register_Module_By_Id("AR", false), 0);
      EXPECT_EQ(Register_DS_SYSTEM(false, error), 0) << error;
      return true;
    }();
    (void)modules;
    saved_today_ = Main_Data().Today_Date;
    Main_Data().Today_Date = "2024-05-10";
    saved_shift_date_ = DS_Globals().Open_Shift_Date;
    DS_Globals().Open_Shift_Date = "2024-05-10";
    saved_user_type_ = Current_User().Local_User_Type();
    saved_prefix_ = DS_Globals().Branch_Prefix;
    DS_Globals().Branch_Prefix = "12";
    Current_User().SetLocal_User_Type(utADMIN_USER);
    ready_ = true;
  }
  void TearDown() override {
    forms_.clear();
    if (ready_) {
      Main_Data().Today_Date = saved_today_;
      DS_Globals().Open_Shift_Date = saved_shift_date_;
      Free_Session_Periods(kSession);
      Current_User().SetLocal_User_Type(saved_user_type_);
      DS_Globals().Branch_Prefix = saved_prefix_;
    }
    Pay_Db_Test::TearDown();
  }
  std::string comp(int n) const { return std::to_string(GetParam() == Engine::sqlite ? 700 + n : 720 + n); }

  // Centre "1", distributors D1 and D2, store S1 and items:
  //   A   price 10.00, BP 30, BV 20, weight 1.5 (20 in stock)
  //   B   price 4.50, BP 5
  //   N   a non-stock item, price 7
  //   NEG price -2 (badly kept)
  //   MD  a discount of 150 % (badly kept)
  void make_company(const std::string& company) {
    make_pay_company(company);
    const Table_Schema* in_use = Find_Table_Schema("S_CONCURENCY_TBL");
    ASSERT_NE(in_use, nullptr);
    ASSERT_EQ(Apply_Table_Schema(*setup_, physical("S_CONCURENCY_TBL"), Table_Schema_Columns(*in_use), in_use->key), 0);
    db_->force_Read_Db_Tables();
    TO_Periods* periods = Get_Session_Periods(kSession, "SA");
    periods->SetYear_Start("2024-01-01");
    periods->SetStart_Open(1);
    periods->SetFirst_Open(1);
    periods->SetLast_Open(12);
    add_centre("1", Utf8_To_Cp1256("المركز الأول"), "First centre");
    add_centre("2", "c2", "Second centre");
    add_distr("120001", "", "1", 1, 1, "01");
    add_distr("120002", "", "1", 1, 2, "02");
    run_setup("UPDATE " + physical("DS_DISTR_TBL") + " SET ANAME = DISTR_ID, LNAME = DISTR_ID");
    run_setup("INSERT INTO " + physical("ST_STORES_TBL") + " (S_SERIAL, STORE_ID, ANAME, LNAME) VALUES ('1', 'S001', 's', 'Store 1')");
    item("A", "0", "10", "30", "20", "0", "1.5");
    item("B", "0", "4.5", "5", "3", "0", "0");
    item("N", "1", "7", "0", "0", "0", "0");
    item("NEG", "0", "-2", "1", "1", "0", "0");
    item("MD", "0", "10", "1", "1", "150", "0");
    run_setup("INSERT INTO " + physical("ST_TRANS_DETAILS_TBL") +
              " (S_SERIAL, TRANS_TYPE, VOU_ID, COUNTER, ITEM_ID, STORE_ID, QTY, VOU_SIGN) VALUES "
              "('R1', 'ST_RC_STI_I', 'R1', '0001', 'A', 'S001', 20, 1)");
    session_.error_no = 0;
  }
  void item(const char* id, const char* type, const char* price, const char* bp, const char* bv, const char* max_disc,
            const char* weight) {
    run_setup(std::string("INSERT INTO ") + physical("ST_ITEM_TBL") +
              " (S_SERIAL, ITEM_ID, ANAME, LNAME, ITEM_TYPE, PRICE, VOLUM, WEIGHT, MAX_DISC, ITEM_WEIGHT, UNITS) VALUES ('" +
              id + "', '" + id + "', 'a-" + id + "', 'Item " + id + "', '" + type + "', " + price + ", " + bp + ", " +
              bv + ", " + max_disc + ", " + weight + ", 1)");
  }
  // An invoice header written as another screen left it.
  void stored_invoice(const std::string& type, const std::string& id, const std::string& centre,
                      const std::string& module = "SA", const std::string& shipment = "",
                      const std::string& org = "") {
    O_Flds rec;
    rec.Add_Text_Fld("FLAG_TYPE", type);
    rec.Add_Text_Fld("DOC_ID", id);
    rec.Add_Date_Fld("DOC_DATE", "2024-05-02");
    rec.Add_Text_Fld("DISTR_ID", "120001");
    rec.Add_Text_Fld("SL_LOC_ID", centre);
    rec.Add_Text_Fld("STORE_ID", "S001");
    rec.Add_Text_Fld("DS_SHIPMENT", shipment);
    rec.Add_Text_Fld("ORG_INV_ID", org);
    ASSERT_EQ(Insert_Table_Rec(kSession, module, "AR_INV_TBL", rec), 0) << id;
  }

  TD_E_ABS_INV& open(T_Language language = LATIN, const std::string& type = "CA", const std::string& shipment = "") {
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TD_E_ABS_INV", nullptr, kSession);
    auto* form = dynamic_cast<TD_E_ABS_INV*>(made.get());
    EXPECT_NE(form, nullptr) << (log_.entries.empty() ? "" : log_.entries.back());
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
    session_.error_no = 0;
    if (!shipment.empty()) form->set_extra_value("DS_SHIPMENT", shipment);
    form->SetOwner_Module_Id("SA");
    form->Perm().Set_Full_Permission();
    form->Set_Inv_Type(type);
    form->Start_Form(form);
    form->Set_Lang(language);
    return *form;
  }
  static O_Control* control(TD_E_ABS_INV& form, const char* name) {
    auto* found = dynamic_cast<O_Control*>(form.Get_Control(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  static T_Logic type(TD_E_ABS_INV& form, const char* name, const std::string& value) {
    O_Control* c = control(form, name);
    c->SetAsText(value);
    return c->DoValidate();
  }
  // The item entered into the row, then the quantity; each answer.
  static T_Logic enter(TD_E_ABS_INV& form, int row, const std::string& item, const std::string& qty = "") {
    O_Grid& grid = *form.Voucher_Grid();
    while (grid.Row_Count() < row) grid.Add_Empty_Row();
    grid.Set_astext("ITEM_ID", row, item);
    const T_Logic ok = grid.Valid_Cell("ITEM_ID", row);
    if (ok != kLogicTrue || qty.empty()) return ok;
    grid.Set_astext("QTY", row, qty);
    return grid.Valid_Cell("QTY", row);
  }
  // The quantity typed into the row's cell with keys, then validated.
  static T_Logic type_qty(TD_E_ABS_INV& form, int row, const std::string& keys) {
    O_Grid& grid = *form.Voucher_Grid();
    grid.Go_To("QTY", row);
    O_Column* qty = grid.get_column_by_id("QTY");
    qty->Set_Col_Focused();
    auto* edit = dynamic_cast<O_PreEDIT*>(qty->Edit_Control());
    EXPECT_NE(edit, nullptr);
    if (edit == nullptr) return kLogicFalse;
    edit->EDIT()->selectAll();
    QTest::keyClick(edit->EDIT(), Qt::Key_Delete);
    QTest::keyClicks(edit->EDIT(), QString::fromStdString(keys));
    qty->Copy_Value_From_Control2Cell();
    return grid.Valid_Cell("QTY", row);
  }
  static std::string cell(TD_E_ABS_INV& form, const char* column, int row) {
    return Num2Text(form.Voucher_Grid()->Get_asnum(column, row));
  }
  static std::string num(TD_E_ABS_INV& form, const char* name) { return Num2Text(control(form, name)->GetAsNum()); }
  std::string last_box() { return messages_.boxes.empty() ? "<none>" : messages_.boxes.back().text; }
  bool shown(int number) {
    for (const auto& box : messages_.boxes)
      if (box.text.find(std::to_string(number)) != std::string::npos) return true;
    return false;
  }
  int rows_of(const std::string& table) { return count_of("SELECT COUNT(*) FROM " + physical(table)); }
  static void grab(QWidget& form, const std::string& name) {
    QDir().mkpath(VDO_DISTR_SCREENS_GRAB_DIR);
    form.grab().toImage().save(QString::fromStdString(std::string(VDO_DISTR_SCREENS_GRAB_DIR) + "/" + name + ".png"));
  }

  bool ready_ = false;
  std::string saved_today_, saved_shift_date_, saved_prefix_;
  T_User_Type saved_user_type_ = utNORMAL_USER;
  Temp_Dir folder_{"vdo_inv_form"};
  std::vector<std::unique_ptr<TD_E_ABS_INV>> forms_;
  Message_Recorder messages_;
};

INSTANTIATE_TEST_SUITE_P(Engines, Inv_Form_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Inv_Form_Test, EveryNameOfTheDefinitionExists) {
  make_company(comp(1));
  TD_E_ABS_INV& form = open();
  // The system's own dictionaries (users, the local amount) and the stock
  // reservation numbers are the shell's and the stock module's, which this
  // program of tests does not register.
  std::vector<std::string> missing;
  for (const std::string& line : Check_Screen_Names(form))
    if (line.find("S_USER") == std::string::npos && line.find("S_LOCAL_AMOUNT") == std::string::npos &&
        line.find("ST_RES_VOU_ID") == std::string::npos)
      missing.push_back(line);
  EXPECT_EQ(missing, std::vector<std::string>{});
  EXPECT_EQ(control(form, "DOC_DATE")->GetAsDate(), "2024-05-10") << "the shift's date";
  EXPECT_EQ(control(form, "LOC_ID")->GetAsText(), "1");
  EXPECT_EQ(control(form, "STORE_ID")->GetAsText(), "S001");
  EXPECT_EQ(control(form, "FLAG_TYPE")->GetAsText(), "CA");
  ASSERT_EQ(type(form, "DISTR_ID", "120001"), kLogicTrue) << last_box();
  EXPECT_EQ(control(form, "DISTR_NAME")->GetAsText(), "120001") << "the distributor's name";
  EXPECT_EQ(control(form, "ICODE")->GetAsText(), "01");
}

TEST_P(Inv_Form_Test, ItemsPriceTheirRowsAndTheTotals) {
  make_company(comp(2));
  TD_E_ABS_INV& form = open();
  ASSERT_EQ(type(form, "DISTR_ID", "120001"), kLogicTrue) << last_box();
  ASSERT_EQ(enter(form, 1, "A", "2"), kLogicTrue) << last_box();
  ASSERT_EQ(enter(form, 2, "B", "3"), kLogicTrue) << last_box();
  ASSERT_EQ(enter(form, 3, "N", "1"), kLogicTrue) << last_box();
  EXPECT_EQ(cell(form, "UNIT_PRICE", 1), "10");
  EXPECT_EQ(cell(form, "TOTAL_PRICE", 2), "13.5");
  EXPECT_EQ(cell(form, "TOTAL_ITEM_BP", 1), "60");
  EXPECT_EQ(num(form, "TOTAL_VAL"), "40.5");
  EXPECT_EQ(num(form, "NET_VAL"), "40.5");
  EXPECT_EQ(num(form, "INV_ADD_TAX"), "5.67");
  EXPECT_EQ(num(form, "TOTAL_BP"), "75");
  EXPECT_EQ(num(form, "NON_STOCK_TOTAL"), "7");
  // A line's discount goes through the same path.
  form.Voucher_Grid()->Set_astext("DISC_RATIO", 1, "15");
  EXPECT_EQ(form.Voucher_Grid()->Valid_Cell("DISC_RATIO", 1), kLogicTrue);
  EXPECT_EQ(cell(form, "NET_PRICE", 1), "8.5");
  EXPECT_EQ(num(form, "TOTAL_VAL"), "37.5");
  // Quantities: a non-stock row has no limit, a stock row the store's.
  EXPECT_EQ(Dec2Text(form.Get_Item_Qty(3)), "99999999");
  EXPECT_EQ(Dec2Text(form.Get_Item_Qty(1)), "20");
  // A deleted row leaves the totals.
  form.Voucher_Grid()->Force_Delete_Row(2);
  form.Voucher_GridAfter_Delete_Row(form.Voucher_Grid());
  EXPECT_EQ(num(form, "TOTAL_VAL"), "24");
}

TEST_P(Inv_Form_Test, RefusedInputKeepsTheCellAndASaveWritesNothing) {
  make_company(comp(3));
  TD_E_ABS_INV& form = open();
  ASSERT_EQ(type(form, "DISTR_ID", "120001"), kLogicTrue) << last_box();
  ASSERT_EQ(enter(form, 1, "A", "2"), kLogicTrue) << last_box();
  // The number edit takes digits, a point and a sign put before what is
  // there; a negative is typed "3-".
  struct Case {
    const char* keys;
    const char* cell;  // what the cell then holds
    int message;
  };
  const Case cases[] = {{"3-", "-3", kErr_Negative_Value}, {"5000000000000", "5000000000000", kErr_Value_Out_Of_Range}};
  for (const Case& c : cases) {
    messages_.boxes.clear();
    EXPECT_EQ(type_qty(form, 1, c.keys), kLogicFalse) << c.keys;
    EXPECT_TRUE(shown(c.message)) << c.keys << ": " << last_box();
    EXPECT_NE(last_box().find("A"), std::string::npos) << "names the item: " << last_box();
    EXPECT_EQ(Trim_Text(form.Voucher_Grid()->Get_astext("QTY", 1)), c.cell) << "the cell keeps what was typed";
    EXPECT_EQ(num(form, "TOTAL_VAL"), "20") << "the totals keep the last accepted quantity";
    EXPECT_NE(form.do_Save_Form_Data(), 0) << c.keys;
    EXPECT_EQ(rows_of("AR_INV_TBL"), 0);
    EXPECT_EQ(rows_of("SA_INVOICES_ITEMS_TBL"), 0);
  }
  // Letters never reach the cell: the edit beeps and drops them (a number
  // cell holds numbers only).
  EXPECT_EQ(type_qty(form, 1, "x1y"), kLogicTrue);
  EXPECT_EQ(Trim_Text(form.Voucher_Grid()->Get_astext("QTY", 1)), "1");
  EXPECT_EQ(num(form, "TOTAL_VAL"), "10");
  form.Voucher_Grid()->Set_astext("QTY", 1, "2");
  ASSERT_EQ(form.Voucher_Grid()->Valid_Cell("QTY", 1), kLogicTrue);
  // Items whose master figures are out of range.
  for (const auto& [item, message] : {std::pair<const char*, int>{"NEG", kErr_Negative_Value},
                                      {"MD", kErr_Value_Out_Of_Range}}) {
    messages_.boxes.clear();
    EXPECT_EQ(enter(form, 2, item), kLogicFalse) << item;
    EXPECT_TRUE(shown(message)) << item << ": " << last_box();
    EXPECT_NE(last_box().find(item), std::string::npos) << last_box();
  }
  EXPECT_NE(form.do_Save_Form_Data(), 0);
  EXPECT_EQ(rows_of("SA_INVOICES_ITEMS_TBL"), 0);
  EXPECT_EQ(num(form, "TOTAL_VAL"), "20");
}

// Invoice numbers: ten digits, the branch prefix first.
constexpr const char* kInv1 = "1200000001";
constexpr const char* kInv2 = "1200000002";

TEST_P(Inv_Form_Test, AShippedCreditInvoiceIsEditedFromItsShipmentOnly) {
  make_company(comp(4));
  stored_invoice("CR", kInv1, "1", "SA", "SH1");
  struct Case {
    const char* name;
    const char* extra_shipment;
    bool editable;
  };
  const Case cases[] = {{"opened from the menu", "", false}, {"opened from its shipment", "SH1", true},
                        {"opened from another shipment", "SH2", false}};
  for (const Case& c : cases) {
    TD_E_ABS_INV& form = open(LATIN, "CR", c.extra_shipment);
    O_Control* id = control(form, "DOC_ID");
    id->SetAsText(kInv1);
    T_Logic ok = kLogicTrue;
    form.Doc_IdValidate(id, ok);
    ASSERT_EQ(ok, kLogicTrue) << c.name << ": " << last_box();
    ASSERT_EQ(form.RecExist(), kLogicTrue) << c.name;
    EXPECT_EQ(form.Panel()->btn_enable("SYS_BTN_MODIFY"), c.editable) << c.name;
  }
  // The number is typed only while the invoice has no shipment.
  TD_E_ABS_INV& shipped = open(LATIN, "CR", "SH1");
  T_Logic ok = kLogicTrue;
  shipped.Doc_IdPreValidate(control(shipped, "DOC_ID"), ok);
  EXPECT_EQ(ok, kLogicFalse);
}

TEST_P(Inv_Form_Test, StoredInvoicesAsATable) {
  make_company(comp(5));
  stored_invoice("CA", kInv1, "1");
  stored_invoice("RC", "1200000009", "1", "SA", "", kInv1);  // the return of kInv1
  stored_invoice("CA", kInv2, "1");
  stored_invoice("CA", "1200000003", "2");        // another centre's
  stored_invoice("CA", "1200000004", "1", "AR");  // another module's
  struct Case {
    const char* name;
    const char* id;
    bool admin;
    T_Logic valid;
    int message;  // shown, 0 none
    bool modify, remove;
  };
  const Case cases[] = {
      {"a returned cash invoice", kInv1, true, kLogicTrue, kAR_Inv_Has_Return, false, false},
      {"an invoice without return", kInv2, true, kLogicTrue, 0, true, true},
      {"a clerk never modifies or deletes", kInv2, false, kLogicTrue, 0, false, false},
      {"another centre's invoice", "1200000003", true, kLogicFalse, kDS_Wrong_Service_Center, false, false},
      {"another module's invoice", "1200000004", true, kLogicFalse, kAR_Inv_Of_Other_Module, false, false},
  };
  for (const Case& c : cases) {
    Current_User().SetLocal_User_Type(c.admin ? utADMIN_USER : utNORMAL_USER);
    messages_.boxes.clear();
    TD_E_ABS_INV& form = open();
    EXPECT_EQ(type(form, "DOC_ID", c.id), c.valid) << c.name << ": " << last_box() << " [" << control(form, "DOC_ID")->GetAsText() << "]";
    if (c.message != 0) EXPECT_TRUE(shown(c.message)) << c.name << ": " << last_box();
    if (c.message == 0) EXPECT_TRUE(messages_.boxes.empty()) << c.name << ": " << last_box();
    if (c.valid == kLogicTrue) {
      EXPECT_EQ(form.Panel()->btn_enable("SYS_BTN_MODIFY"), c.modify) << c.name;
      EXPECT_EQ(form.Panel()->btn_enable("SYS_BTN_DELETE"), c.remove) << c.name;
    }
  }
}

TEST_P(Inv_Form_Test, AStoredInvoiceShowsTheDistributorsBpAndItsStockVoucher) {
  make_company(comp(12));
  stored_invoice("CA", kInv1, "1");
  stored_invoice("CA", kInv2, "1");
  run_setup("UPDATE " + physical("AR_INV_TBL") + " SET TOTAL_BP = 40, TOTAL_BV = 0, DISC_RATIO = 0, VOU_SIGN = 1, VOID = '0'");
  run_setup("INSERT INTO " + physical("ST_TRANS_HEADERS_TBL") +
            " (S_SERIAL, TRANS_TYPE, VOU_ID, ORG_VOU, TRNSF_TYPE) VALUES ('H1', 'SL_IS_SLO_O', 'V7', '" +
            std::string(kInv2) + "', 'CA')");
  TD_E_ABS_INV& form = open();
  ASSERT_EQ(type(form, "DOC_ID", kInv2), kLogicTrue) << last_box();
  EXPECT_EQ(control(form, "PERIOD_NO")->GetAsText(), "005");
  EXPECT_EQ(num(form, "PERSONAL_BP"), "80") << "both May invoices of the distributor";
  EXPECT_EQ(control(form, "STOCK_VOUCHER_ID")->GetAsText(), "V7");
}

TEST_P(Inv_Form_Test, ANewDateTakesItsPeriodAtOnce) {
  make_company(comp(6));
  TD_E_ABS_INV& form = open();
  O_Control* date = control(form, "DOC_DATE");
  date->SetAsDate("2024-07-01");
  form.Doc_DateChangeValue(date);
  EXPECT_EQ(control(form, "PERIOD_NO")->GetAsText(), "007");
  date->SetAsDate("2024-02-29");
  form.Doc_DateChangeValue(date);
  EXPECT_EQ(control(form, "PERIOD_NO")->GetAsText(), "002");
  // Changing a saved invoice's items keeps its date.
  form.IS_CHANGE_Inv = kLogicTrue;
  T_Logic ok = kLogicTrue;
  form.Doc_DatePreValidate(date, ok);
  EXPECT_EQ(ok, kLogicFalse);
}

TEST_P(Inv_Form_Test, LinesFixTheDistributorAndTheCentre) {
  make_company(comp(7));
  TD_E_ABS_INV& form = open();
  const auto may_change = [&](const char* name) {
    T_Logic ok = kLogicTrue;
    if (std::string(name) == "DISTR_ID") form.DISTR_IDPreValidate(control(form, name), ok);
    else form.LOC_IDPreValidate(control(form, name), ok);
    return ok;
  };
  EXPECT_EQ(may_change("DISTR_ID"), kLogicTrue);
  EXPECT_EQ(may_change("LOC_ID"), kLogicTrue);
  ASSERT_EQ(type(form, "DISTR_ID", "120001"), kLogicTrue) << last_box();
  ASSERT_EQ(enter(form, 1, "B", "1"), kLogicTrue) << last_box();
  form.Voucher_Grid()->Set_astext("GIFT_TYPE", 1, "50");
  EXPECT_EQ(may_change("DISTR_ID"), kLogicTrue) << "requested items only";
  EXPECT_EQ(may_change("LOC_ID"), kLogicFalse);
  form.Voucher_Grid()->Set_astext("GIFT_TYPE", 1, "0");
  EXPECT_EQ(may_change("DISTR_ID"), kLogicFalse);
  EXPECT_EQ(may_change("LOC_ID"), kLogicFalse);
}

TEST_P(Inv_Form_Test, ADistributorOwedGoodsInStockIsRefused) {
  make_company(comp(8));
  // 120002 bought 5 of A that never left the store, which holds 20.
  stored_invoice("CA", kInv2, "1");
  run_setup("UPDATE " + physical("AR_INV_TBL") + " SET DISTR_ID = '120002'");
  run_setup("INSERT INTO " + physical("SA_INVOICES_ITEMS_TBL") +
            " (S_SERIAL, DOC_TYPE, DOC_ID, ITEM_ID, GIFT_TYPE, QTY, ST_QTY) VALUES ('L1', 'CA', '" + kInv2 +
            "', 'A', '0', 5, 0)");
  TD_E_ABS_INV& form = open();
  EXPECT_EQ(type(form, "DISTR_ID", "120002"), kLogicFalse);
  EXPECT_TRUE(shown(kDS_Distr_Has_Reserved_Items)) << last_box();
  messages_.boxes.clear();
  EXPECT_EQ(type(form, "DISTR_ID", "120001"), kLogicTrue) << last_box();
}

TEST_P(Inv_Form_Test, RowsSortByShelfThenBin) {
  make_company(comp(9));
  TD_E_ABS_INV& form = open();
  O_Grid& grid = *form.Voucher_Grid();
  const char* const rows[][3] = {{"A", "S2", "B1"}, {"", "", ""}, {"B", "S1", "B9"}, {"N", "S1", "B2"}};
  for (int r = 0; r < 4; ++r) {
    grid.Add_Empty_Row();
    grid.Set_astext("ITEM_ID", r + 1, rows[r][0]);
    grid.Set_astext("SHELF_NO", r + 1, rows[r][1]);
    grid.Set_astext("BIN_LOC", r + 1, rows[r][2]);
  }
  form.Sort_Items();
  std::vector<std::string> order;
  for (int r = 1; r <= 4; ++r) order.push_back(grid.Get_astext("ITEM_ID", r));
  EXPECT_EQ(order, (std::vector<std::string>{"N", "", "B", "A"})) << "the empty row keeps its place";
  EXPECT_EQ(form.F_Sort_Items, kLogicFalse);
}

TEST_P(Inv_Form_Test, TheItemSearchFollowsTheRowAndBindsThePrizeCategory) {
  make_company(comp(11));
  TD_E_ABS_INV& form = open();
  O_Grid& grid = *form.Voucher_Grid();
  O_Column* item = grid.get_column_by_id("ITEM_ID");
  const auto filter = [&](int row, O_Flds& flds) {
    grid.Go_To("ITEM_ID", row);
    form.ITEM_IDSearch_Query_Filter_Event(item, flds);
    return item->SQL_Where();
  };
  run_setup("UPDATE " + physical("ST_ITEM_TBL") + " SET PRIZE_DS_ITEM_CATEGORY = 'CAT''1' WHERE ITEM_ID = 'A'");
  ASSERT_EQ(type(form, "DISTR_ID", "120001"), kLogicTrue) << last_box();
  ASSERT_EQ(enter(form, 1, "A", "1"), kLogicTrue) << last_box();
  grid.Add_Empty_Row();
  grid.Set_astext("GIFT_TYPE", 2, "5");
  grid.Set_astext("OFFER_ITEM_ID", 2, "A");
  O_Flds flds;
  EXPECT_EQ(filter(2, flds),
            "A.ITEM_ID = A.ITEM_ID And ((A.HELD = \"0\") Or (A.HELD IS NULL)) And DS_ITEM_CATEGORY = ##PRIZE_CATEGORY");
  EXPECT_EQ(flds.Name_AsText("PRIZE_CATEGORY"), "CAT'1") << "bound, quote and all";
  form.set_extra_value("SHIPMENT_CATEGORY", "C");
  O_Flds none;
  EXPECT_EQ(filter(1, none), "A.PR_PART_NO= \"C\"");
}

TEST_P(Inv_Form_Test, GrabsInBothLanguages) {
  make_company(comp(10));
  for (T_Language language : {LATIN, ARABIC}) {
    TD_E_ABS_INV& form = open(language);
    ASSERT_EQ(type(form, "DISTR_ID", "120001"), kLogicTrue) << last_box();
    ASSERT_EQ(enter(form, 1, "A", "2"), kLogicTrue) << last_box();
    ASSERT_EQ(enter(form, 2, "B", "3"), kLogicTrue) << last_box();
    ASSERT_EQ(enter(form, 3, "N", "1"), kLogicTrue) << last_box();
    form.resize(980, 640);
    grab(form, language == LATIN ? "d_e_abs_inv_en" : "d_e_abs_inv_ar");
  }
}

}  // namespace
}  // namespace vdo
