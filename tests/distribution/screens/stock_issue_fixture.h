// The set-up the stock issue screens' tests share, on a payment-test
// company: the screens, search screens, stock classes and the AR and
// distribution modules registered; today pinned to 2024-05-10 and the
// branch prefix to "12"; the test's own output services; the screen the
// save clears listed as the one linked screen. `make_stock_company` makes
// the company with the record-in-use table, the sales periods of 2024,
// centre "1" and distributor 120001. `Recording_Stock_Output` is the print
// sink the tests give it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "controls/base/control.h"
#include "core/codec.h"
#include "core/decimal.h"
#include "core/globals.h"
#include "data/schema.h"
#include "distribution/core/ds_globals.h"
#include "distribution/core/ds_system.h"
#include "distribution/core/stock_db_fixture.h"
#include "distribution/core/stock_vouchers.h"
#include "distribution/core/suite_module_defs.h"
#include "distribution/documents/branch_stock.h"
#include "distribution/invoices/inv_schema.h"
#include "distribution/network/pay_db_fixture.h"
#include "distribution/screens/distr_screens.h"
#include "distribution/screens/stock/stock_voucher_form.h"
#include "forms/base/report_services.h"
#include "forms/search/search_form.h"
#include "grids/columns/edit_columns.h"
#include "grids/grid/table_grid.h"
#include "kit/temp_dir.h"
#include "modules/dll_module.h"
#include "session/periods.h"

namespace vdo::testing_distr {

// What was printed: each layout with the grid's lines as the screen held
// them when it printed.
class Recording_Stock_Output : public O_Output_Services {
 public:
  std::vector<std::string> Printer_Names() override { return {"Counter Printer", "Store Printer"}; }
  std::string Current_Printer() override { return current; }
  bool Select_Printer(const std::string& name) override {
    for (const std::string& p : Printer_Names())
      if (p == name) return current = name, true;
    return false;
  }
  T_Logic Print_Preprint_Layout(U_Abs_form& form, const std::string& layout, int copies) override {
    (void)copies;
    printed.push_back(layout + "@" + current + lines_of(form));
    return kLogicTrue;
  }
  T_Logic Print_Form_Preprint(U_Abs_form& form, int copies) override {
    (void)copies;
    printed.push_back("own" + lines_of(form));
    return kLogicTrue;
  }
  static std::string lines_of(U_Abs_form& form) {
    auto* screen = dynamic_cast<TT_DS_Stock_Voucher*>(&form);
    std::string out;
    if (screen == nullptr) return out;
    for (int row : screen->Item_Rows())
      out += " " + Trim_Text(screen->Items_Grid()->Get_astext("ID_COL", row)) + "=" +
             Dec2Text(screen->Cell_Dec("QTY_COL", row));
    return out;
  }
  std::string current = "Counter Printer";
  std::vector<std::string> printed;
};

class Stock_Issue_Screen_Test : public Pay_Db_Test {
 protected:
  Stock_Issue_Screen_Test(const char* folder_stem, const char* linked_screen, O_Output_Services& output)
      : folder_(folder_stem), linked_screen_(linked_screen), output_services_(output) {}

  void SetUp() override {
    Register_Invoice_Schema();
    Register_Branch_Stock_Schema();
    Pay_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    ASSERT_TRUE(folder_.ok());
    session_.path = folder_.path().string() + "/";
    Register_Edit_Columns();
    Register_Search_Forms();
    Register_Distr_Screens();
    Register_Stock_Classes();
    Register_Stock_Module();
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
    saved_prefix_ = DS_Globals().Branch_Prefix;
    DS_Globals().Branch_Prefix = "12";
    previous_output_ = Register_Output_Services(&output_services_);
    // The screens a saved issue clears.
    saved_linked_ = std::move(DS_Globals().Linked_Forms_List);
    DS_Globals().Linked_Forms_List = std::make_unique<TStringList>(TStringList{linked_screen_});
    ready_ = true;
  }
  void TearDown() override {
    if (ready_) {
      Register_Output_Services(previous_output_);
      DS_Globals().Linked_Forms_List = std::move(saved_linked_);
      Main_Data().Today_Date = saved_today_;
      DS_Globals().Branch_Prefix = saved_prefix_;
      Free_Session_Periods(kSession);
    }
    Pay_Db_Test::TearDown();
  }

  void make_stock_company(const std::string& company) {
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
    add_distr("120001", "", "1", 1, 1, "01");
  }

  static O_Control* control(U_Abs_form& form, const char* name) {
    auto* found = dynamic_cast<O_Control*>(form.Get_Control(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  // Typed as a clerk does: the text, then the control's validation.
  static T_Logic type(U_Abs_form& form, const char* name, const std::string& value) {
    O_Control* c = control(form, name);
    c->SetAsText(value);
    return c->DoValidate();
  }
  // A stored number as the decimal text ("2.000" and "2" alike).
  static std::string money(const std::string& text) {
    Decimal d;
    return Text2Dec(text, d) == 0 ? Dec2Text(d) : text;
  }
  // The item's balance in store 0001 by the test's own sum.
  std::string store(const std::string& item) {
    return money(value_of("SELECT COALESCE(SUM(QTY * VOU_SIGN), 0) FROM " + physical("ST_TRANS_DETAILS_TBL") +
                          " WHERE STORE_ID = '0001' AND ITEM_ID = '" + item + "'"));
  }

  Temp_Dir folder_;

 private:
  std::string linked_screen_;
  O_Output_Services& output_services_;
  O_Output_Services* previous_output_ = nullptr;
  std::string saved_today_, saved_prefix_;
  std::unique_ptr<TStringList> saved_linked_;
  bool ready_ = false;
};

}  // namespace vdo::testing_distr
