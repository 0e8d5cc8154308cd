// The items of a distributor's invoices still to leave the stock, on each
// engine: what is left of a line after returns, deliveries and issue
// vouchers, the lines that drop out, the sum per item, and the removal of
// an invoice's stock voucher.
#include "distribution/invoices/inv_rest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/number.h"
#include "invoice_db_fixture.h"

namespace vdo {
namespace {

using testing_invoices::Engine;
using testing_invoices::Invoice_Db_Test;
using Rows = std::vector<std::string>;

class Inv_Rest_Test : public Invoice_Db_Test {
 protected:
  void header(const std::string& type, const std::string& id, const std::string& date,
              const std::string& distr = "D1", const char* void_flag = "0") {
    O_Flds rec;
    rec.Add_Text_Fld("FLAG_TYPE", type);
    rec.Add_Text_Fld("DOC_ID", id);
    rec.Add_Date_Fld("DOC_DATE", date);
    rec.Add_Text_Fld("DISTR_ID", distr);
    rec.Add_Text_Fld("SL_LOC_ID", "L1");
    rec.Add_Text_Fld("VOID", void_flag);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "AR_INV_TBL", rec), 0) << id;
  }
  // A line; DLV_QTY and RET_QTY left null when "".
  void line(const std::string& type, const std::string& id, const std::string& item, long double qty,
            long double st_qty, const char* ret_qty, const char* dlv_qty) {
    O_Flds rec;
    rec.Add_Text_Fld("DOC_TYPE", type);
    rec.Add_Text_Fld("DOC_ID", id);
    rec.Add_Text_Fld("ITEM_ID", item);
    rec.Add_Text_Fld("GIFT_TYPE", "0");
    rec.Add_Num_Fld("QTY", qty);
    rec.Add_Num_Fld("ST_QTY", st_qty);
    if (*ret_qty) rec.Add_Num_Fld("RET_QTY", Text2Num(ret_qty));
    if (*dlv_qty) rec.Add_Num_Fld("DLV_QTY", Text2Num(dlv_qty));
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "SA_INVOICES_ITEMS_TBL", rec), 0) << id;
  }
  // A stock voucher made for the invoice with one line of the item.
  void voucher(const std::string& vou_id, const std::string& type, const std::string& inv_id,
               const std::string& item, long double qty, int sign) {
    O_Flds head;
    head.Add_Text_Fld("TRANS_TYPE", "SL_IS_SLO_O");
    head.Add_Text_Fld("VOU_ID", vou_id);
    head.Add_Text_Fld("ORG_VOU", inv_id);
    head.Add_Text_Fld("TRNSF_TYPE", type);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "ST_TRANS_HEADERS_TBL", head), 0);
    O_Flds row;
    row.Add_Text_Fld("TRANS_TYPE", "SL_IS_SLO_O");
    row.Add_Text_Fld("VOU_ID", vou_id);
    row.Add_Text_Fld("ITEM_ID", item);
    row.Add_Num_Fld("QTY", qty);
    row.Add_Num_Fld("VOU_SIGN", sign);
    row.Add_Num_Fld("RATIO", 0);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "ST_TRANS_DETAILS_TBL", row), 0);
  }
  static Rows rest_rows(const O_Data_Table& table) {
    Rows out;
    for (int r = 0; r < table.Rows_Count(); ++r)
      out.push_back(table.Column("FLAG_TYPE")->Get_asText(r) + ":" + table.Column("DOC_ID")->Get_asText(r) + ":" +
                    table.Column("ITEM_ID")->Get_asText(r) + "=" + Num2Text(table.Column("REST_QTY")->Get_asNum(r)));
    return out;
  }

  // Invoices of D1: returns, deliveries and issue vouchers of every kind.
  void make_invoices() {
    add_item("I1", "0");
    add_item("I2", "0");
    add_item("BAG", "0");
    add_item("FEE", "1");
    header("CA", "A1", "2024-03-01");
    line("CA", "A1", "I1", 10, 0, "2", "3");  // 10 - 2 returned - 3 delivered: 5
    line("CA", "A1", "BAG", 1, 0, "", "");    // the excluded item
    line("CA", "A1", "FEE", 1, 0, "", "");    // not a stock item
    header("CR", "A2", "2024-03-05");
    line("CR", "A2", "I1", 8, 0, "", "0");    // 8 less 6 issued: 2
    line("CR", "A2", "I2", 4, 4, "", "");     // fully issued
    voucher("V1", "CR", "A2", "I1", 6, -1);
    header("CA", "A3", "2024-02-01");
    line("CA", "A3", "I2", 3, 0, "3", "");    // fully returned
    line("CA", "A3", "I1", 1, 0, "", "");     // 1 left
    header("CA", "A4", "2024-03-09", "D1", "1");  // void
    line("CA", "A4", "I1", 5, 0, "", "");
    header("CA", "A5", "2024-03-09", "D2");      // another distributor
    line("CA", "A5", "I1", 5, 0, "", "");
    header("RC", "A6", "2024-03-09");            // a return
    line("RC", "A6", "I1", 5, 0, "", "");
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Inv_Rest_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Inv_Rest_Test, WhatIsLeftOfEachLineNewestFirst) {
  make_invoices();
  O_Data_Table table;
  ASSERT_EQ(Get_Inv_Items_Rest_To_Issue(kSession, "T_DS_STOCK_ISSUE_MULTI", "D1", "L1", "", "BAG", kLogicTrue, "",
                                        "0000-00-00", table),
            0);
  EXPECT_EQ(rest_rows(table), (Rows{"CR:A2:I1=2", "CA:A1:I1=5", "CA:A3:I1=1"}));
  EXPECT_EQ(table.Column("STOCK_QTY")->Get_asNum(0), -6);
  EXPECT_EQ(table.Column("ANAME")->Get_asText(0), "a-I1");

  // The loader alone keeps lines whose vouchers took everything; a type and
  // a date range narrow it.
  ASSERT_EQ(Get_Open_Inv_Items(kSession, "D1", "", "CA", "BAG", "2024-03-01", "2024-03-31", table), 0);
  EXPECT_EQ(table.Rows_Count(), 1);
  ASSERT_EQ(Calc_Inv_Items_Rest_Qty(kSession, "", "D1", "", "CR", "BAG", kLogicFalse, "", "", table), 0);
  EXPECT_EQ(rest_rows(table), Rows{"CR:A2:I1=2"});
}

TEST_P(Inv_Rest_Test, TwoInvoicesOfOneItemAddUp) {
  make_invoices();
  O_Data_Table sums;
  ASSERT_EQ(Sum_Items_Rest_To_Issue(kSession, "D1", "L1", "", "", sums), 0);
  Rows got;
  for (int r = 0; r < sums.Rows_Count(); ++r)
    got.push_back(sums.Column("ITEM_ID")->Get_asText(r) + "=" + Num2Text(sums.Column("QTY")->Get_asNum(r)));
  // The bag is not excluded here.
  EXPECT_EQ(got, (Rows{"I1=8", "BAG=1"}));
}

TEST_P(Inv_Rest_Test, AnInvoicesStockVoucherIsRemovedAndNoVoucherIsNoFault) {
  make_invoices();
  voucher("V2", "CA", "A1", "I1", 1, -1);
  ASSERT_EQ(Delete_Inv_Stock_Vouchers(kSession, "CR", "A2"), 0);
  EXPECT_EQ(rows("SELECT VOU_ID FROM " + physical("ST_TRANS_HEADERS_TBL")), Rows{"V2"});
  EXPECT_EQ(rows("SELECT VOU_ID FROM " + physical("ST_TRANS_DETAILS_TBL")), Rows{"V2"});
  EXPECT_EQ(Delete_Inv_Stock_Vouchers(kSession, "CA", "NONE"), 0);
}

}  // namespace
}  // namespace vdo

namespace vdo {
namespace {

// Owed goods in stock: D1 owes 8 of I1 and 1 of BAG at L1; the store S1
// holds what the case receives of I1.
TEST_P(Inv_Rest_Test, OwedGoodsInStockAsATable) {
  make_invoices();
  struct Case {
    const char* name;
    long double balance;  // of I1 in S1
    const char* distr;
    const char* switch_on;
    const char* session;
    bool owed_in_stock;
  };
  const Case cases[] = {
      {"a balance equal to the owed quantity", 8, "D1", "1", kSession, true},
      {"a balance below it", 7, "D1", "1", kSession, false},
      {"the brand's distributor", 8, "BRAND", "1", kSession, false},
      {"the switch off", 8, "D1", "0", kSession, false},
      {"a failed read", 8, "D1", "1", "NO_SUCH_SESSION", false},
  };
  params_->Set_Param_Text("DS_TRELLAN_DISTR", "BRAND");
  int n = 0;
  for (const Case& c : cases) {
    const std::string vou = "R" + std::to_string(++n);
    O_Flds row;
    row.Add_Text_Fld("TRANS_TYPE", "ST_RC_PUR_I");
    row.Add_Text_Fld("VOU_ID", vou);
    row.Add_Text_Fld("ITEM_ID", "I1");
    row.Add_Text_Fld("STORE_ID", "S1");
    row.Add_Num_Fld("QTY", c.balance);
    row.Add_Num_Fld("VOU_SIGN", 1);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "ST_TRANS_DETAILS_TBL", row), 0);
    params_->Set_Param_Text("DS_NO_INV_IF_RSRV", c.switch_on);
    // The brand's distributor owes the same as D1.
    const std::string distr = c.distr;
    if (distr == "BRAND") {
      header("CA", "B" + vou, "2024-03-01", "BRAND");
      line("CA", "B" + vou, "I1", 8, 0, "", "");
    }
    EXPECT_EQ(Distr_Has_Reserved_Stock(*params_, c.session, distr, "L1", "S1"), c.owed_in_stock) << c.name;
    O_Flds received;
    received.Add_Text_Fld("VOU_ID", vou);
    ASSERT_EQ(Exec_Sql_Lines(kSession, {"Delete From &ST_TRANS_DETAILS_TBL Where VOU_ID = :VOU_ID"}, &received), 0);
  }
}

}  // namespace
}  // namespace vdo
