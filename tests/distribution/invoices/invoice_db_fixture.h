// What the database tests of the sales invoices share: the distribution
// session on the engine under test with the invoice schema made for the
// test's own company (its prefix), session transactions on that one
// connection, the session keeping its error number, a message recorder,
// the station's branch prefix "B1", a parameter object of the test's own,
// invoices made and filled, and reads of the stored rows through the
// test's own connection.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/field_list.h"
#include "data/db/result.h"
#include "data/schema.h"
#include "data/session_trans.h"
#include "data/statements.h"
#include "data/transactions.h"
#include "core/number.h"
#include "distribution/core/distr_db_fixture.h"
#include "distribution/core/ds_globals.h"
#include "distribution/core/sa_params.h"
#include "distribution/invoices/inv_schema.h"
#include "distribution/invoices/inv_voucher.h"
#include "distribution/network/month_bonus_fixture.h"
#include "kit/message_recorder.h"
#include "modules/detail_class.h"

namespace vdo::testing_invoices {

using test_engines::Engine;
using testing_distr::One_Connection_Trans;

// One line of an invoice.
struct Line {
  std::string item;
  std::string qty;
  std::string total;  // NET_TOTAL (and the net unit price times qty)
  std::string gift_type = "0";
  std::string st_qty = "0";
};

class Invoice_Db_Test : public testing_distr::Distr_Db_Test {
 protected:
  void SetUp() override {
    Register_Invoice_Schema();
    Distr_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    use_company(prefix_);
    ASSERT_EQ(make_schema(), 0) << setup_->last_error().message;
    trans_.db = db_.get();
    session_.keep_error_no = true;
    previous_trans_ = Register_Session_Trans_State(&trans_);
    registered_trans_ = true;
    previous_prefix_ = DS_Globals().Branch_Prefix;
    DS_Globals().Branch_Prefix = "B1";
    params_ = Create_SA_Params(kSession);
    ASSERT_NE(params_, nullptr);
    params_->Set_Param_Text("DS_INV_TAX_PERCENT", "14");
    params_->Set_Param_Text("DS_NON_STOCK_NO_TAX", "0");
    params_->Set_Param_Text("DS_GENERATE_TAX_INV", "1");
  }

  void TearDown() override {
    if (registered_trans_) {
      Register_Session_Trans_State(previous_trans_);
      DS_Globals().Branch_Prefix = previous_prefix_;
    }
    params_.reset();
    Distr_Db_Test::TearDown();
  }

  // A new invoice of the type for distributor "D1" on 2024-03-15 in store
  // "S1" at sales location "L1", with the lines; TOTAL_VAL and NET_VAL the
  // lines' sum unless given.
  std::unique_ptr<TC_DS_ABS_INV> invoice(const std::string& type, const std::vector<Line>& lines,
                                         const char* total = nullptr) {
    std::string error;
    auto inv = Create_DS_ABS_INV(kSession, "SA", type, error);
    EXPECT_NE(inv, nullptr) << error;
    if (!inv) return nullptr;
    inv->Params = params_.get();
    inv->set_prop_astext("DISTR_ID", "D1");
    inv->Get_Prop("Doc_Date")->SetAsDate("2024-03-15");
    inv->set_prop_astext("STORE_ID", "S1");
    inv->set_prop_astext("LOC_ID", "L1");
    Dec_Sum sum;
    O_Abs_Detail_Class& items = inv->Items();
    for (const Line& line : lines) {
      const int row = items.Add_Empty_Row() - 1;
      items.Get_Col("ITEM_ID")->Set_AsText(row, line.item);
      items.Get_Col("Qty")->Set_AsText(row, line.qty);
      items.Get_Col("Total_Price")->Set_AsText(row, line.total);
      items.Get_Col("Net_Price")->Set_AsText(row, line.total);
      items.Get_Col("GIFT_TYPE")->Set_AsText(row, line.gift_type);
      items.Get_Col("ST_QTY")->Set_AsText(row, line.st_qty);
      Decimal d;
      EXPECT_EQ(Text2Dec(line.total, d), 0);
      sum.Add(d);
    }
    const std::string value = total != nullptr ? total : Dec2Text(sum.Total());
    inv->set_prop_astext("TOTAL_VAL", value);
    inv->set_prop_astext("NET_VAL", value);
    return inv;
  }

  // The save in a session transaction of its own; the save's status (the
  // transaction's end must agree).
  int save(TC_DS_ABS_INV& inv) {
    EXPECT_EQ(Start_Session_Trans(kSession), 0);
    const int rc = inv.Save2Disk();
    EXPECT_EQ(End_Session_Trans(kSession), rc);
    Set_Session_Error_No(kSession, 0);
    return rc;
  }
  int remove(TC_DS_ABS_INV& inv) {
    EXPECT_EQ(Start_Session_Trans(kSession), 0);
    const int rc = inv.Del_From_Disk();
    EXPECT_EQ(End_Session_Trans(kSession), rc);
    Set_Session_Error_No(kSession, 0);
    return rc;
  }

  // An item of ST_ITEM_TBL with its kind and tax percentages.
  void add_item(const std::string& id, const char* item_type, const char* tax_1 = "0", const char* tax_2 = "0") {
    O_Flds rec;
    rec.Add_Text_Fld("ITEM_ID", id);
    rec.Add_Text_Fld("ITEM_TYPE", item_type);
    rec.Add_Num_Fld("PRFT_RATIO", Text2Num(tax_1));
    rec.Add_Num_Fld("ROUND_TO", Text2Num(tax_2));
    rec.Add_Text_Fld("ANAME", "a-" + id);
    rec.Add_Text_Fld("LNAME", "l-" + id);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "ST_ITEM_TBL", rec), 0) << id;
  }

  // The rows of the query (its one value bound to :V), each row's columns
  // joined by "|", numbers as the engine writes them read back through
  // Text2Num/Num2Text.
  std::vector<std::string> rows(const std::string& sql, const std::string& value = "") {
    Sql_Statement statement(sql);
    if (sql.find(":V") != std::string::npos) statement.bind_text("V", value);
    Db_Result result;
    EXPECT_TRUE(setup_->select(statement, result)) << sql << ": " << setup_->last_error().message;
    std::vector<std::string> out;
    for (result.first(); !result.eof(); result.next()) {
      std::string row;
      for (int c = 0; c < static_cast<int>(result.columns().size()); ++c) {
        if (c > 0) row += "|";
        const auto& v = result.value(c);
        // Numbers as Num2Text writes them ("12.50" and "12.5" alike); a
        // zero-padded code ("0001") stays a text.
        const bool padded = v.text.size() > 1 && v.text[0] == '0' && v.text[1] != '.';
        row += v.is_null ? "<null>" : (!padded && Is_Num_Text(v.text) == kLogicTrue ? Num2Text_Of_Text(v.text) : v.text);
      }
      out.push_back(row);
    }
    return out;
  }
  int count(const std::string& table, const std::string& where = "") {
    const std::vector<std::string> r =
        rows("SELECT COUNT(*) FROM " + physical(table) + (where.empty() ? "" : " WHERE " + where));
    return r.empty() ? -1 : std::atoi(r[0].c_str());
  }
  // What an invoice leaves: headers, lines, tax headers, tax rows.
  std::string footprint() {
    return std::to_string(count("AR_INV_TBL")) + "/" + std::to_string(count("SA_INVOICES_ITEMS_TBL")) + "/" +
           std::to_string(count("DS_INV_HEADER_TAX_TBL")) + "/" + std::to_string(count("DS_INV_DETAIL_ITEM_TAX_TBL"));
  }

  One_Connection_Trans trans_;
  O_Session_Trans_State* previous_trans_ = nullptr;
  bool registered_trans_ = false;
  std::string previous_prefix_;
  std::unique_ptr<TC_SA_Params> params_;
  Message_Recorder messages_;
};

}  // namespace vdo::testing_invoices
