// What the stock tests share: the distribution session of distr_db_fixture.h
// keeping its error number (so a failed save rolls the caller's
// transaction back), a company of the test's own with only the stock
// tables made, the "SA" periods starting 2024-01-01, the stock classes
// registered, the stock module's definition made and registered as the
// program makes it (its dictionaries and messages), and vouchers made under
// the session.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "distr_db_fixture.h"
#include "distribution/core/stock_vouchers.h"
#include "distribution/core/suite_module_defs.h"
#include "modules/detail_class.h"
#include "modules/dll_module.h"
#include "session/periods.h"

namespace vdo::testing_distr {

// The stock module's definition, made through the program's call and
// registered, once for the test program.
inline void Register_Stock_Module() {
  static const bool done = [] {
    std::string error;
    EXPECT_NE(Create_Suite_Module("TST_System", "ST", "St_Message", 1000, error), nullptr) << error;
    EXPECT_EQ(Register_Module_By_Id("ST", false), 0);
    return true;
  }();
  (void)done;
}

class Stock_Db_Test : public Distr_Db_Test {
 protected:
  void SetUp() override {
    Distr_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    Register_Stock_Classes();
    Register_Stock_Module();
    session_.keep_error_no = true;
    // A company of this test's own: its tables are the test's alone.
    use_company(prefix_.substr(prefix_.size() - 6));
    for (const Physical_Table_Schema& t : distr_tables())
      for (const char* name : {"ST_TRANS_HEADERS_TBL", "ST_TRANS_DETAILS_TBL", "ST_STORES_TBL", "ST_ITEM_TBL",
                               "ST_ITEM_SET_TBL", "DS_PACKAGE_UNIT_TBL", "DS_PACKAGE_UNIT_ITEMS_TBL"})
        if (t.name == physical(name)) {
          ASSERT_EQ(Apply_Table_Schema(*setup_, t.name, t.columns, t.key, nullptr, t.unique_key, t.indexes), 0)
              << name << ": " << setup_->last_error().message;
        }
    Get_Session_Periods(kSession, "SA")->SetYear_Start("2024-01-01");
  }

  void TearDown() override {
    Free_Session_Periods(kSession);
    Distr_Db_Test::TearDown();
  }

  // A new voucher of the class under the session, module "SA".
  template <class Voucher = TC_ST_ABS_Stock_Vou>
  std::unique_ptr<Voucher> voucher(const std::string& type, const std::string& id) {
    auto made = std::make_unique<Voucher>();
    std::string error;
    EXPECT_EQ(made->create_session_class("SA", kSession, error), 0) << error;
    made->set_prop_astext("Transaction_Type", type);
    made->set_prop_astext("Voucher_Id", id);
    made->set_prop_astext("Voucher_Date", "2024-03-15");
    made->set_prop_astext("Store_Id", "S1");
    return made;
  }
  // Appends an item row: item, quantity, unit cost, packing units.
  static void row(TC_ST_ABS_Stock_Vou& v, const std::string& item, const std::string& qty,
                  const std::string& cost, const std::string& packs = "1") {
    O_Abs_Detail_Class& rows = v.Details();
    const int at = rows.Add_Empty_Row() - 1;
    rows.Get_Col("Item_Id")->Set_AsText(at, item);
    rows.Get_Col("Quantity")->Set_AsText(at, qty);
    rows.Get_Col("Item_Cost")->Set_AsText(at, cost);
    rows.Get_Col("Packing_Units")->Set_AsText(at, packs);
  }

  // One column of the voucher's header / of its row of that counter.
  std::string header(const std::string& type, const std::string& id, const std::string& column) {
    return value_of("SELECT " + column + " FROM " + physical("ST_TRANS_HEADERS_TBL") + " WHERE TRANS_TYPE = '" +
                    type + "' AND VOU_ID = '" + id + "'");
  }
  std::string line(const std::string& id, const std::string& counter, const std::string& column) {
    return value_of("SELECT " + column + " FROM " + physical("ST_TRANS_DETAILS_TBL") + " WHERE VOU_ID = '" + id +
                    "' AND COUNTER = '" + counter + "'");
  }
  static double num(const std::string& text) { return text.empty() ? -999 : std::stod(text); }
  int rows_of(const std::string& table) { return count_of("SELECT COUNT(*) FROM " + physical(table)); }
};

}  // namespace vdo::testing_distr
