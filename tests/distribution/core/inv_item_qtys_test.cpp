// Invoice item quantities on each engine: a credit line sold, partly
// issued and partly returned; gift lines matched against stock lines with
// null, empty and 0 alike; an item's undelivered quantities over several
// invoices at different prices; a line and an invoice's total; the
// refreshes of one and of several invoices, refused for none and rolled
// back with the caller's transaction; hostile invoice numbers.
#include "distribution/core/inv_item_qtys.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <utility>
#include <string>

#include "core/status.h"
#include "data/db/faults.h"
#include "data/transactions.h"
#include "item_queries_fixture.h"

namespace vdo {
namespace {

using testing_distr::Engine;
using testing_distr::kHostile_Ids;

class Inv_Item_Qtys_Test : public testing_distr::Item_Queries_Test {
 protected:
  void make() {
    make_tables({"AR_INV_TBL", "SA_INVOICES_ITEMS_TBL", "ST_TRANS_HEADERS_TBL", "ST_TRANS_DETAILS_TBL", "ST_ITEM_TBL",
                 "AR_AC_TBL"});
    for (const char* item : {"X", "Y", "Z"}) {
      O_Flds rec;
      rec.Add_Text_Fld("ITEM_ID", item);
      insert("ST_ITEM_TBL", rec);
    }
  }
  void inv(const std::string& type, const std::string& id, const std::string& org = "", const std::string& void_flag = "0",
           const std::string& date = "2024-03-10") {
    O_Flds rec;
    rec.Add_Text_Fld("FLAG_TYPE", type);
    rec.Add_Text_Fld("DOC_ID", id);
    rec.Add_Date_Fld("DOC_DATE", date);
    rec.Add_Text_Fld("VOID", void_flag);
    if (!org.empty()) rec.Add_Text_Fld("ORG_INV_ID", org);
    insert("AR_INV_TBL", rec);
  }
  // A line; a null gift type when `gift` is empty-optional.
  void line(const std::string& type, const std::string& id, const std::string& item, long double qty,
            long double st_qty, std::optional<std::string> gift, long double net_value = 0, long double price2 = 0) {
    O_Flds rec;
    rec.Add_Text_Fld("DOC_TYPE", type);
    rec.Add_Text_Fld("DOC_ID", id);
    rec.Add_Text_Fld("ITEM_ID", item);
    rec.Add_Num_Fld("QTY", qty);
    rec.Add_Num_Fld("ST_QTY", st_qty);
    rec.Add_Num_Fld("PACK_UNITS", 1);
    rec.Add_Num_Fld("PRICE", net_value);
    rec.Add_Num_Fld("PRICE2", price2);
    rec.Add_Num_Fld("NET_VALUE", net_value);
    if (gift) rec.Add_Text_Fld("GIFT_TYPE", *gift);
    insert("SA_INVOICES_ITEMS_TBL", rec);
  }
  // A stock voucher of one line for the document; a null RATIO without one.
  void stock(const std::string& trans_type, const std::string& vou, const std::string& doc_type,
             const std::string& doc_id, const std::string& item, long double qty, std::optional<int> ratio) {
    O_Flds head;
    head.Add_Text_Fld("TRANS_TYPE", trans_type);
    head.Add_Text_Fld("VOU_ID", vou);
    head.Add_Text_Fld("TRNSF_TYPE", doc_type);
    head.Add_Text_Fld("ORG_VOU", doc_id);
    insert("ST_TRANS_HEADERS_TBL", head);
    O_Flds rec;
    rec.Add_Text_Fld("TRANS_TYPE", trans_type);
    rec.Add_Text_Fld("VOU_ID", vou);
    rec.Add_Text_Fld("ITEM_ID", item);
    rec.Add_Num_Fld("QTY", qty);
    if (ratio) rec.Add_Num_Fld("RATIO", *ratio);
    insert("ST_TRANS_DETAILS_TBL", rec);
  }
  // A column of the invoice's line of that gift ("<null>" for a null).
  std::string column(const std::string& id, const std::string& item, const std::string& column_name,
                     const char* gift_condition = "1 = 1") {
    return value_of("SELECT " + column_name + " FROM " + physical("SA_INVOICES_ITEMS_TBL") + " WHERE DOC_ID = '" +
                    id + "' AND ITEM_ID = '" + item + "' AND " + gift_condition);
  }
  static std::string num(const std::string& text) {
    return text == "<null>" || text == "<none>" ? text : Dec2Text(dec(text));
  }
  static Decimal dec(const std::string& text) {
    Decimal d;
    EXPECT_EQ(Text2Dec(text, d), 0) << text;
    return d;
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Inv_Item_Qtys_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Inv_Item_Qtys_Test, CreditLineIssuedAndReturned) {
  make();
  // 10 sold, 6 issued, 2 returned of which 2 came back to stock.
  inv("CR", "INV1");
  line("CR", "INV1", "X", 10, 6, "0", 5);
  stock("SL_IS_SLO_O", "V1", "CR", "INV1", "X", 6, 0);
  inv("RD", "RET1", "INV1");
  line("RD", "RET1", "X", 2, 2, "0");
  stock("SL_RC_SLI_I", "V2", "RD", "RET1", "X", 2, 0);
  // No returns: 3 of 5 issued; nothing issued of 4.
  inv("CR", "INV2");
  line("CR", "INV2", "X", 5, 3, "0");
  stock("SL_IS_SLO_O", "V3", "CR", "INV2", "X", 3, 0);
  inv("CR", "INV3");
  line("CR", "INV3", "X", 4, 0, "0");
  for (const char* id : {"INV1", "INV2", "INV3"}) {
    ASSERT_EQ(Update_Inv_Ret_Qty(kSession, "CR", id), 0) << id;
    ASSERT_EQ(Update_Inv_Dlv_Qty(kSession, "CR", id), 0) << id;
  }
  EXPECT_EQ(num(column("INV1", "X", "DLV_QTY")), "4");
  EXPECT_EQ(num(column("INV1", "X", "RET_QTY")), "2");
  EXPECT_EQ(num(column("INV1", "X", "RET_ST_QTY")), "2");
  EXPECT_EQ(num(column("INV2", "X", "DLV_QTY")), "3");
  EXPECT_EQ(column("INV2", "X", "RET_QTY"), "<null>");
  EXPECT_EQ(column("INV2", "X", "RET_ST_QTY"), "<null>");
  EXPECT_EQ(num(column("INV3", "X", "DLV_QTY")), "0");

  T_Sa_Sales_Qty_Rec rec;
  rec.Rest_St_Qty = Decimal::Of_Int(1);
  ASSERT_EQ(Calc_Inv_Item_Qtys(kSession, "CR", "INV1", "X", "", 0, rec), 0);
  EXPECT_EQ(Dec2Text(rec.Org_Inv.Inv_Qty), "10");
  EXPECT_EQ(Dec2Text(rec.Org_Inv.St_Qty), "6");
  EXPECT_EQ(Dec2Text(rec.Ret_Inv.Inv_Qty), "2");
  EXPECT_EQ(Dec2Text(rec.Ret_Inv.St_Qty), "2");
  EXPECT_EQ(Dec2Text(rec.St_Inv.St_Qty), "6");
  EXPECT_EQ(Dec2Text(rec.Net_Inv_Qty), "8");
  EXPECT_EQ(Dec2Text(rec.Net_St_Qty), "4");
  EXPECT_EQ(Dec2Text(rec.Rest_St_Qty), "5");  // grew by 4
  EXPECT_EQ(Dec2Text(rec.Inv_Total_Price), "50");
  // Returns and other documents add nothing.
  T_Sa_Sales_Qty_Rec untouched;
  EXPECT_EQ(Calc_Inv_Item_Qtys(kSession, "RD", "RET1", "X", "", 0, untouched), 0);
  EXPECT_TRUE(untouched.Org_Inv.Inv_Qty.Is_Zero());
}

TEST_P(Inv_Item_Qtys_Test, GiftLinesMatchTheirStockLines) {
  make();
  inv("CA", "G1");
  // Sold lines: gift types 0, empty and null; gift lines 3 and 11.
  line("CA", "G1", "Y", 1, 0, "0");
  line("CA", "G1", "Y", 2, 0, "");
  line("CA", "G1", "Y", 4, 0, std::nullopt);
  line("CA", "G1", "Y", 8, 0, "3");
  line("CA", "G1", "Y", 16, 0, "11");
  stock("SL_IS_SLO_O", "S1", "CA", "G1", "Y", 1, 0);
  stock("SL_IS_SLO_O", "S2", "CA", "G1", "Y", 2, std::nullopt);
  stock("SL_IS_SLO_O", "S3", "CA", "G1", "Y", 5, 3);
  stock("SL_IS_SLO_O", "S4", "CA", "G1", "Y", 7, 11);
  // Returns: one of a sold line (null gift), two of gift 3, and a void one.
  inv("RC", "R1", "G1");
  line("RC", "R1", "Y", 1, 1, std::nullopt);
  line("RC", "R1", "Y", 2, 2, "3");
  inv("RC", "R2", "G1", "1");
  line("RC", "R2", "Y", 50, 50, "3");
  // A void invoice of the item.
  inv("CA", "G9", "", "1");
  line("CA", "G9", "Y", 99, 0, "0");

  // gift argument, issued, sold quantity, returned quantity
  struct Row {
    int gift;
    const char *issued, *sold, *returned;
  };
  for (const Row& r : {Row{0, "3", "7", "1"}, Row{-1, "3", "7", "1"}, Row{3, "5", "8", "2"}, Row{11, "7", "16", "0"},
                       Row{100, "15", "31", "3"}, Row{200, "15", "31", "3"}, Row{5, "0", "0", "0"}}) {
    SCOPED_TRACE(r.gift);
    EXPECT_EQ(Dec2Text(Get_Item_Issued_Qty(kSession, "CA", "G1", "Y", r.gift)), r.issued);
    T_Sa_Sales_Inv_Qty_Rec sold, returned;
    ASSERT_EQ(Get_Item_Inv_Qtys(kSession, "CA", "G1", "Y", r.gift, sold), 0);
    EXPECT_EQ(Dec2Text(sold.Inv_Qty), r.sold);
    ASSERT_EQ(Get_Item_Ret_Qtys(kSession, "CA", "G1", "Y", "", r.gift, returned), 0);
    EXPECT_EQ(Dec2Text(returned.Inv_Qty), r.returned);
  }
  // Without an id: every live CA and CR invoice (the void one left out).
  T_Sa_Sales_Inv_Qty_Rec all;
  ASSERT_EQ(Get_Item_Inv_Qtys(kSession, "", "", "Y", 200, all), 0);
  EXPECT_EQ(Dec2Text(all.Inv_Qty), "31");

  ASSERT_EQ(Update_Inv_Ret_Qty(kSession, "CA", "G1"), 0);
  ASSERT_EQ(Update_Inv_Dlv_Qty(kSession, "CA", "G1"), 0);
  // gift condition of the line, RET_QTY
  const std::pair<const char*, const char*> returns[] = {{"GIFT_TYPE = '0'", "1"}, {"GIFT_TYPE = ''", "1"},
                                                         {"GIFT_TYPE IS NULL", "1"}, {"GIFT_TYPE = '3'", "2"},
                                                         {"GIFT_TYPE = '11'", "<null>"}};
  for (const auto& [gift, returned] : returns) EXPECT_EQ(num(column("G1", "Y", "RET_QTY", gift)), returned) << gift;
  // No receipts were made for the returns: the lines keep what was issued.
  EXPECT_EQ(num(column("G1", "Y", "DLV_QTY", "GIFT_TYPE = '0'")), "3");
  EXPECT_EQ(num(column("G1", "Y", "DLV_QTY", "GIFT_TYPE = ''")), "3");
  EXPECT_EQ(num(column("G1", "Y", "DLV_QTY", "GIFT_TYPE IS NULL")), "3");
  EXPECT_EQ(num(column("G1", "Y", "DLV_QTY", "GIFT_TYPE = '3'")), "5");
  EXPECT_EQ(num(column("G1", "Y", "DLV_QTY", "GIFT_TYPE = '11'")), "7");
}

TEST_P(Inv_Item_Qtys_Test, UndeliveredItemOverInvoicesAtTheirPrices) {
  make();
  inv("CA", "U1");
  line("CA", "U1", "Z", 3, 1, "0", 10);
  stock("SL_IS_SLO_O", "W1", "CA", "U1", "Z", 1, 0);
  inv("CR", "U2");
  line("CR", "U2", "Z", 2, 0, "0", 20);
  inv("RD", "UR", "U2");
  line("RD", "UR", "Z", 1, 0, "0");
  inv("CA", "U3");  // fully issued: not listed
  line("CA", "U3", "Z", 1, 1, "0", 30);
  inv("CA", "U4", "", "0", "2025-01-01");  // out of the range
  line("CA", "U4", "Z", 1, 0, "0", 40);

  T_Sa_Sales_Qty_Rec whole, single;
  whole.Net_Inv_Qty = Decimal::Of_Int(77);  // emptied first
  Db_Statement_Trace trace;
  ASSERT_EQ(Calc_Item_Undelivered_Qtys(kSession, "Z", "2024-01-01", "2024-12-31", "", whole), 0);
  EXPECT_EQ(trace.statements().size(), 1u);
  ASSERT_EQ(Calc_Inv_Item_Qtys(kSession, "CA", "U1", "Z", "", 200, single), 0);
  ASSERT_EQ(Calc_Inv_Item_Qtys(kSession, "CR", "U2", "Z", "", 200, single), 0);
  EXPECT_EQ(Dec2Text(whole.Inv_Total_Price), "70");  // 3 x 10 + 2 x 20
  EXPECT_EQ(std::memcmp(&whole, &single, sizeof whole), 0);
  // U1: 3 sold, 1 issued; U2: 2 sold, 1 returned, none issued.
  EXPECT_EQ(Dec2Text(whole.Rest_St_Qty), "3");
  // A caller's condition narrows the list.
  T_Sa_Sales_Qty_Rec only_cash;
  ASSERT_EQ(Calc_Item_Undelivered_Qtys(kSession, "Z", "2024-01-01", "2024-12-31", "B.FLAG_TYPE = 'CA'", only_cash), 0);
  EXPECT_EQ(Dec2Text(only_cash.Inv_Total_Price), "30");
  // A condition on the lines picks the invoice, yet all its lines of the
  // item count.
  inv("CA", "U5");
  line("CA", "U5", "Q", 2, 0, "0", 5);
  line("CA", "U5", "Q", 1, 0, "3", 5);
  T_Sa_Sales_Qty_Rec gifts;
  ASSERT_EQ(Calc_Item_Undelivered_Qtys(kSession, "Q", "2024-01-01", "2024-12-31", "A.GIFT_TYPE = '3'", gifts), 0);
  EXPECT_EQ(Dec2Text(gifts.Org_Inv.Inv_Qty), "3");
  EXPECT_EQ(Dec2Text(gifts.Inv_Total_Price), "15");

  O_Flds flds;
  ASSERT_EQ(Get_Inv_Item_Line(kSession, "CA", "U1", "Z", "", flds), 0);
  EXPECT_EQ(flds.AsNum("QTY"), 3);
  EXPECT_EQ(flds.AsNum("NET_VALUE"), 10);
  O_Flds none;
  EXPECT_EQ(Get_Inv_Item_Line(kSession, "CA", "U1", "NONE", "", none), kSA_Inv_Item_Line_Not_Found);
  EXPECT_EQ(Dec2Text(Get_Inv_Items_Total(kSession, "0", "CA", "U1", "")), "30");
  EXPECT_EQ(Dec2Text(Get_Inv_Items_Total(kSession, "0", "CA", "NONE", "")), "0");
}

TEST_P(Inv_Item_Qtys_Test, SeveralInvoicesRefreshedAtOnceOrRolledBack) {
  make();
  for (const char* id : kHostile_Ids) {
    inv("CA", id);
    line("CA", id, "X", 9, 0, "0");
    stock("SL_IS_SLO_O", std::string("V-") + id, "CA", id, "X", 4, 0);
  }
  inv("CA", "OTHER");
  line("CA", "OTHER", "X", 9, 0, "0");
  stock("SL_IS_SLO_O", "V-OTHER", "CA", "OTHER", "X", 8, 0);
  // Refused for none: nothing written.
  EXPECT_EQ(Update_Invs_Dlv_Qty(kSession, "CA", {}), kDS_No_Invoices_To_Refresh);
  EXPECT_EQ(column("OTHER", "X", "DLV_QTY"), "<null>");
  // A refresh refused inside the caller's transaction: rolled back with it.
  session_.keep_error_no = true;
  session_.keep_transactions = true;
  ASSERT_EQ(Start_Session_Trans(kSession), 0);
  {
    // The statement runs, then its call fails: its rows stay in the open
    // transaction until the rollback.
    Db_Fault_Plan plan(Db_Fault_Point::step, 1);
    EXPECT_NE(Update_Invs_Dlv_Qty(kSession, "CA", {"OTHER"}), 0);
    EXPECT_TRUE(plan.hit());
  }
  EXPECT_NE(session_.error_no, 0);
  End_Session_Trans(kSession);
  session_.keep_transactions = false;
  EXPECT_EQ(column("OTHER", "X", "DLV_QTY"), "<null>");
  // The list of every hostile number at once, the other one left alone.
  TStringList ids(std::begin(kHostile_Ids), std::end(kHostile_Ids));
  ASSERT_EQ(Update_Invs_Dlv_Qty(kSession, "CA", ids), 0);
  for (const char* id : kHostile_Ids) {
    const std::string quoted = [&] {
      std::string q;
      for (const char c : std::string(id)) q += c == '\'' ? std::string("''") : std::string(1, c);
      return q;
    }();
    EXPECT_EQ(num(column(quoted, "X", "DLV_QTY")), "4") << id;
  }
  EXPECT_EQ(column("OTHER", "X", "DLV_QTY"), "<null>");
  ASSERT_EQ(Update_Inv_Dlv_Qty(kSession, "CA", "OTHER"), 0);
  EXPECT_EQ(num(column("OTHER", "X", "DLV_QTY")), "8");
  // An unknown invoice changes nothing.
  EXPECT_EQ(Update_Inv_Dlv_Qty(kSession, "CA", "NONE"), 0);
}

}  // namespace
}  // namespace vdo
