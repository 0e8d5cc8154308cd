// The invoice screen's test fixture: a company on either engine with a
// centre, two distributors, a store and a few items, the screen opened as
// the program opens it, and the ways a person enters header values, items
// and quantities.
#pragma once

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
#include "grids/columns/small_column_kinds.h"
#include "grids/grid/table_grid.h"
#include "kit/message_recorder.h"
#include "kit/temp_dir.h"
#include "session/periods.h"
#include "session/users.h"

namespace vdo {
namespace testing_inv {

using testing_distr::Engine;
using testing_distr::Pay_Db_Test;

// Runs each test once per engine, the engine being the test parameter. A test calls make_company
// first, since open relies on the periods, centre and store it writes, then drives the form
// through type, enter or type_cell. Those helpers return the screen's answer instead of asserting
// it, so a test can expect a refusal as easily as an acceptance.
class Inv_Form_Test : public Pay_Db_Test {
 protected:
  void SetUp() override {
    Register_Invoice_Schema();
    Pay_Db_Test::SetUp();
    // The base fixture may fail or skip the test. Returning here leaves ready_ false, so TearDown
    // does not write back values that were never saved.
    if (HasFatalFailure() || IsSkipped()) return;
    ASSERT_TRUE(folder_.ok());
    session_.path = folder_.path().string() + "/";
    Register_Edit_Columns();
    Register_Small_Column_Kinds();
    Register_Search_Forms();
    Register_Distr_Screens();
    Register_Stock_Classes();
    testing_distr::Register_Stock_Module();
    // The distribution and receivables definitions (their dictionaries),
    // as the program registers them, once per test program.
    static const bool modules = [] {
      // A static initialiser runs once per process, so later tests on either engine reuse these
      // registrations. The checks are EXPECT because a fatal assertion returns without a value,
      // which a lambda returning bool cannot do.
      std::string error;
      EXPECT_NE(Create_Suite_Module("TAR_SYSTEM", "AR", "AR_Messages", 300, error), nullptr) << error;
      EXPECT_EQ(Register_Module_By_Id("AR", false), 0);
      EXPECT_EQ(Register_DS_SYSTEM(false, error), 0) << error;
      return true;
    }();
    (void)modules;
    // The date, shift date, branch prefix and user type outlive the test, so each is saved before
    // it is replaced. The fixed day lies in the year make_company opens, which keeps the results
    // independent of the real clock.
    saved_today_ = Main_Data().Today_Date;
    Main_Data().Today_Date = "2024-05-10";
    saved_shift_date_ = DS_Globals().Open_Shift_Date;
    DS_Globals().Open_Shift_Date = "2024-05-10";
    saved_user_type_ = Current_User().Local_User_Type();
    saved_prefix_ = DS_Globals().Branch_Prefix;
    // The distributor ids (120001) and the tests' invoice numbers (1200000001) begin with this
    // prefix.
    DS_Globals().Branch_Prefix = "12";
    // Tests start as an administrator; one that needs a clerk changes the type itself, and
    // TearDown puts the saved one back.
    Current_User().SetLocal_User_Type(utADMIN_USER);
    ready_ = true;
  }
  void TearDown() override {
    // The forms go first, while the session's periods and the base fixture they were opened on are
    // still there.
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
  // A number of its own for each test keeps the companies apart: comp(3) is 703 on sqlite and 723
  // on the other engine. The two ranges stay separate while n is below 20.
  std::string comp(int n) const { return std::to_string(GetParam() == Engine::sqlite ? 700 + n : 720 + n); }

  // Centre "1", distributors D1 and D2, store S1 and items:
  //   A   price 10.00, BP 30, BV 20, weight 1.5 (20 in stock)
  //   B   price 4.50, BP 5 (30 in stock)
  //   N   a non-stock item, price 7
  //   NEG price -2 (badly kept)
  //   MD  a discount of 150 % (badly kept)
  void make_company(const std::string& company) {
    make_pay_company(company);
    const Table_Schema* in_use = Find_Table_Schema("S_CONCURENCY_TBL");
    ASSERT_NE(in_use, nullptr);
    ASSERT_EQ(Apply_Table_Schema(*setup_, physical("S_CONCURENCY_TBL"), Table_Schema_Columns(*in_use), in_use->key), 0);
    // The table above was created through setup_, so db_ has to read its list of tables again to
    // know of it.
    db_->force_Read_Db_Tables();
    // All twelve periods of 2024 are open, so a test may move an invoice to any month: 2024-07-01
    // gives period 007 and 2024-02-29 gives 002.
    TO_Periods* periods = Get_Session_Periods(kSession, "SA");
    periods->SetYear_Start("2024-01-01");
    periods->SetStart_Open(1);
    periods->SetFirst_Open(1);
    periods->SetLast_Open(12);
    add_centre("1", Utf8_To_Cp1256("المركز الأول"), "First centre");
    add_centre("2", "c2", "Second centre");
    add_distr("120001", "", "1", 1, 1, "01");
    add_distr("120002", "", "1", 1, 2, "02");
    // Each name is made equal to its id, so a test can check the name shown for 120001 against the
    // id itself.
    run_setup("UPDATE " + physical("DS_DISTR_TBL") + " SET ANAME = DISTR_ID, LNAME = DISTR_ID");
    run_setup("INSERT INTO " + physical("ST_STORES_TBL") + " (S_SERIAL, STORE_ID, ANAME, LNAME) VALUES ('1', 'S001', 's', 'Store 1')");
    item("A", "0", "10", "30", "20", "0", "1.5");
    item("B", "0", "4.5", "5", "3", "0", "0");
    item("N", "1", "7", "0", "0", "0", "0");
    item("NEG", "0", "-2", "1", "1", "0", "0");
    item("MD", "0", "10", "1", "1", "150", "0");
    // One receipt with a positive sign puts 20 of A and 30 of B in the store. The other items get
    // no stock.
    run_setup("INSERT INTO " + physical("ST_TRANS_DETAILS_TBL") +
              " (S_SERIAL, TRANS_TYPE, VOU_ID, COUNTER, ITEM_ID, STORE_ID, QTY, VOU_SIGN) VALUES "
              "('R1', 'ST_RC_STI_I', 'R1', '0001', 'A', 'S001', 20, 1), "
              "('R2', 'ST_RC_STI_I', 'R1', '0002', 'B', 'S001', 30, 1)");
    session_.error_no = 0;
  }
  void item(const char* id, const char* type, const char* price, const char* bp, const char* bv, const char* max_disc,
            const char* weight) {
    // BP is kept in VOLUM and BV in WEIGHT, while the real weight goes to ITEM_WEIGHT: A has VOLUM
    // 30, WEIGHT 20 and ITEM_WEIGHT 1.5. The figures are pasted in unquoted, so each must be a
    // valid SQL number.
    run_setup(std::string("INSERT INTO ") + physical("ST_ITEM_TBL") +
              " (S_SERIAL, ITEM_ID, ANAME, LNAME, ITEM_TYPE, PRICE, VOLUM, WEIGHT, MAX_DISC, ITEM_WEIGHT, UNITS) VALUES ('" +
              id + "', '" + id + "', 'a-" + id + "', 'Item " + id + "', '" + type + "', " + price + ", " + bp + ", " +
              bv + ", " + max_disc + ", " + weight + ", 1)");
  }
  // An invoice header written as another screen left it.
  void stored_invoice(const std::string& type, const std::string& id, const std::string& centre,
                      const std::string& module = "SA", const std::string& shipment = "",
                      const std::string& org = "") {
    // The date and distributor are fixed, so every stored invoice falls in May for 120001. Totals
    // are not set here; a test that needs them updates the table afterwards.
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

  // The fixture owns the form and keeps it until TearDown, so the reference stays valid when a
  // test opens several forms in turn.
  TD_E_ABS_INV& open(T_Language language = LATIN, const std::string& type = "CA", const std::string& shipment = "") {
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TD_E_ABS_INV", nullptr, kSession);
    auto* form = dynamic_cast<TD_E_ABS_INV*>(made.get());
    EXPECT_NE(form, nullptr) << (log_.entries.empty() ? "" : log_.entries.back());
    // Ownership passes to forms_; without the release both pointers would delete the form.
    made.release();
    forms_.emplace_back(form);
    EXPECT_EQ(form->Load_Status(), 0) << form->Load_Error();
    TC_SA_Params& params = *form->Get_Ds_Params();
    // The defaults are set before Start_Form so that the new invoice opens with centre 1 and store
    // S001. The 14 percent tax is what turns a net of 40.5 into 5.67.
    for (const auto& [name, value] : {std::pair<const char*, const char*>{"DEF_SL_LOC", "1"},
                                      {"DEF_ST", "S001"},
                                      {"DS_INV_TAX_PERCENT", "14"},
                                      {"DS_NO_INV_IF_RSRV", "1"},
                                      {"DS_SHOW_ORDER_IN_INVOICE", "0"},
                                      {"DS_USE_ITEM_CLASSIFY", "0"}})
      params.Set_Param_Text(name, value);
    session_.error_no = 0;
    // With no shipment the form opens as it does from the menu, and a shipped credit invoice then
    // cannot be modified.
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
  // Sets the whole text at once and sends no keys, so only the validation is exercised, not the
  // edit's filtering of keys.
  static T_Logic type(TD_E_ABS_INV& form, const char* name, const std::string& value) {
    O_Control* c = control(form, name);
    c->SetAsText(value);
    return c->DoValidate();
  }
  // The item entered into the row, then the issued quantity (the invoiced
  // one follows it); each answer.
  static T_Logic enter(TD_E_ABS_INV& form, int row, const std::string& item, const std::string& qty = "") {
    // Rows count from 1, and missing ones are added up to the row asked for.
    O_Grid& grid = *form.Voucher_Grid();
    while (grid.Row_Count() < row) grid.Add_Empty_Row();
    grid.Set_astext("ITEM_ID", row, item);
    const T_Logic ok = grid.Valid_Cell("ITEM_ID", row);
    // A refused item ends the entry before any quantity is set, and its answer is returned. An
    // empty quantity checks the item alone.
    if (ok != kLogicTrue || qty.empty()) return ok;
    grid.Set_astext("ST_QTY", row, qty);
    return grid.Valid_Cell("ST_QTY", row);
  }
  // The keys typed into the row's cell of the column, as a person types
  // them into its edit, then the cell validated as leaving it does.
  static T_Logic type_cell(TD_E_ABS_INV& form, const char* column_id, int row, const std::string& keys) {
    O_Grid& grid = *form.Voucher_Grid();
    grid.Go_To(column_id, row);
    O_Column* column = grid.get_column_by_id(column_id);
    column->Set_Col_Focused();
    auto* edit = dynamic_cast<O_PreEDIT*>(column->Edit_Control());
    EXPECT_NE(edit, nullptr) << column_id;
    if (edit == nullptr) return kLogicFalse;
    // The old text is emptied first, then the keys go one by one, so the edit can refuse each
    // separately: "3-" leaves 3 and "x1y" leaves 1.
    edit->EDIT()->selectAll();
    QTest::keyClick(edit->EDIT(), Qt::Key_Delete);
    QTest::keyClicks(edit->EDIT(), QString::fromStdString(keys));
    // The keys have only reached the edit; without this copy the validation would judge the cell's
    // former value.
    column->Copy_Value_From_Control2Cell();
    return grid.Valid_Cell(column_id, row);
  }
  static T_Logic type_qty(TD_E_ABS_INV& form, int row, const std::string& keys) {
    return type_cell(form, "ST_QTY", row, keys);
  }
  // The value is read as a number and turned back into text, so a price of 10.00 compares as "10".
  static std::string cell(TD_E_ABS_INV& form, const char* column, int row) {
    return Num2Text(form.Voucher_Grid()->Get_asnum(column, row));
  }
  static std::string num(TD_E_ABS_INV& form, const char* name) { return Num2Text(control(form, name)->GetAsNum()); }
  std::string last_box() { return messages_.boxes.empty() ? "<none>" : messages_.boxes.back().text; }
  // Searches every box recorded so far, not just the last, so a test clears the boxes before the
  // step it checks.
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
  // Holding pointers keeps each form at its address when the vector grows, so references returned
  // earlier by open still hold.
  std::vector<std::unique_ptr<TD_E_ABS_INV>> forms_;
  Message_Recorder messages_;
};


}  // namespace testing_inv
}  // namespace vdo
