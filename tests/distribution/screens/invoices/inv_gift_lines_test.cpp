// The lines the invoice grid adds by itself, on both engines, offscreen:
// an item set's components, an item offer's prize and discount lines, the
// retail-gift packages of the ladder and the default invoice items, with
// their quantities following the sold lines as a person types them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "distribution/invoices/line_checks.h"
#include "distribution/screens/invoices/inv_form_fixture.h"
#include "modules/detail_class.h"

namespace vdo {
namespace {

using testing_inv::Engine;

class Inv_Gift_Lines_Test : public testing_inv::Inv_Form_Test {
 protected:
  // The screen fixture's company and:
  //   SET  an item set (price 50) of C1 x 1, C2 x 3, C3 x 2 (10, 30 and 1 in stock)
  //   NOSET an item of set type without a definition
  //   P    price 20, BP 100: every 3 earn 1 PZ from 2024-05-01 to 2024-05-31
  //   PC   price 20, BP 100: every 2 earn 1 of category "CAT" (K2, K1), second
  //        prize every 4 earn 1 of category "NONE" (no item)
  //   PB   price 10, BP 10: every 1 earns 1 PZ, on invoices of 500 BP
  //   DS   price 100, BP 50: a discount offer of 15 % on 200 BP of other lines
  //   ADM, REG  the default items (price 5)
  void make_gift_company(int n) {
    make_company(comp(n));
    for (const char* id : {"C1", "C2", "C3", "PZ", "K1", "K2", "ADM", "REG"}) item(id, "0", "5", "0", "0", "0", "0");
    item("SET", "2", "50", "20", "10", "0", "0");
    item("NOSET", "2", "50", "20", "10", "0", "0");
    item("P", "0", "20", "100", "50", "0", "0");
    item("PC", "0", "20", "100", "50", "0", "0");
    item("PB", "0", "10", "10", "5", "0", "0");
    item("DS", "0", "100", "50", "20", "15", "0");
    run_setup("UPDATE " + physical("ST_ITEM_TBL") + " SET DS_ITEM_CATEGORY = 'CAT' WHERE ITEM_ID IN ('K1', 'K2')");
    run_setup("UPDATE " + physical("ST_ITEM_TBL") +
              " SET OFFER_FROM_DATE = '2024-05-01', OFFER_TO_DATE = '2024-05-31', OFFER_INV_BP = 0 "
              "WHERE ITEM_ID IN ('P', 'PC', 'PB', 'DS')");
    run_setup("UPDATE " + physical("ST_ITEM_TBL") +
              " SET PRIZE_ITEM_ID = 'PZ', OFFER_ITEM_QTY = 3, PRIZE_ITEM_QTY = 1 WHERE ITEM_ID = 'P'");
    run_setup("UPDATE " + physical("ST_ITEM_TBL") +
              " SET PRIZE_DS_ITEM_CATEGORY = 'CAT', OFFER_ITEM_QTY = 2, PRIZE_ITEM_QTY = 1, "
              "PRIZE2_DS_ITEM_CATEGORY = 'NONE', OFFER2_ITEM_QTY = 4, PRIZE2_ITEM_QTY = 1 WHERE ITEM_ID = 'PC'");
    run_setup("UPDATE " + physical("ST_ITEM_TBL") +
              " SET PRIZE_ITEM_ID = 'PZ', OFFER_ITEM_QTY = 1, PRIZE_ITEM_QTY = 1, OFFER_INV_BP = 500 "
              "WHERE ITEM_ID = 'PB'");
    run_setup("UPDATE " + physical("ST_ITEM_TBL") + " SET PRIZE_TYPE = '3', OFFER_INV_BP = 200 WHERE ITEM_ID = 'DS'");
    run_setup("INSERT INTO " + physical("ST_ITEM_SET_TBL") +
              " (S_SERIAL, ITEM_ID, REL_IT_ID, PACK_UNITS, ITEM_QTY, COUNTER) VALUES "
              "('S1', 'SET', 'C1', 1, 1, '0001'), ('S2', 'SET', 'C2', 1, 3, '0002'), "
              "('S3', 'SET', 'C3', 1, 2, '0003')");
    stock("C1", 10);
    stock("C2", 30);
    stock("C3", 1);
    stock("PZ", 50);
    stock("K1", 50);
    stock("K2", 50);
    stock("P", 50);
    stock("PC", 50);
    stock("PB", 50);
    stock("DS", 50);
    stock("REG", 50);
    stock("ADM", 50);
  }
  void stock(const char* item_id, int qty) {
    static int serial = 0;
    const std::string s = "G" + std::to_string(++serial);
    run_setup("INSERT INTO " + physical("ST_TRANS_DETAILS_TBL") +
              " (S_SERIAL, TRANS_TYPE, VOU_ID, COUNTER, ITEM_ID, STORE_ID, QTY, VOU_SIGN) VALUES ('" + s +
              "', 'ST_RC_STI_I', 'R9', '" + s + "', '" + item_id + "', 'S001', " + std::to_string(qty) + ", 1)");
  }
  TD_E_ABS_INV& open_sale(T_Language language = LATIN) {
    TD_E_ABS_INV& form = open(language);
    EXPECT_EQ(type(form, "DISTR_ID", "120001"), kLogicTrue) << last_box();
    return form;
  }
  static std::string text(TD_E_ABS_INV& form, const char* column, int row) {
    return Trim_Text(form.Voucher_Grid()->Get_astext(column, row));
  }
  // Each line with an item: "item kind ST_QTY QTY".
  static std::vector<std::string> lines(TD_E_ABS_INV& form) {
    std::vector<std::string> out;
    for (int row = 1; row <= form.Voucher_Grid()->Row_Count(); ++row)
      if (!text(form, "ITEM_ID", row).empty())
        out.push_back(text(form, "ITEM_ID", row) + " " + text(form, "GIFT_TYPE", row) + " " +
                      cell(form, "ST_QTY", row) + " " + cell(form, "QTY", row));
    return out;
  }
  // The default items REG (Regular) and ADM (Admin), one each; the Admin
  // item at 3 up to 100 BP, at 8 above.
  static void default_rows(TD_E_ABS_INV& form) {
    O_Abs_Detail_Class* rows = form.Get_Ds_Params()->Detail_By_Id("DS_DEF_INV_ITEM_DETAIL");
    ASSERT_NE(rows, nullptr);
    for (const auto& [item, type] : {std::pair<const char*, const char*>{"REG", "0"}, {"ADM", "1"}}) {
      const int at = rows->Add_Empty_Row() - 1;
      rows->Get_Col("ID")->Set_AsText(at, item);
      rows->Get_Col("QTY")->Set_AsText(at, "1");
      rows->Get_Col("DS_INV_ITEM_TYPE")->Set_AsText(at, type);
    }
    TC_SA_Params& params = *form.Get_Ds_Params();
    params.Set_Param_Text("DS_MIN_ADMIN_INV_AMOUNT", "3");
    params.Set_Param_Text("DS_MIN_ADMIN_INV_BP", "100");
    params.Set_Param_Text("DS_ADMIN_INV_AMOUNT", "8");
  }
  // A stored invoice of 120001 of the type, date, BP and void mark.
  void past_invoice(const std::string& type, const std::string& id, const std::string& date, int bp,
                    const std::string& void_mark) {
    O_Flds rec;
    rec.Add_Text_Fld("FLAG_TYPE", type);
    rec.Add_Text_Fld("DOC_ID", id);
    rec.Add_Date_Fld("DOC_DATE", date);
    rec.Add_Text_Fld("DISTR_ID", "120001");
    rec.Add_Text_Fld("SL_LOC_ID", "1");
    rec.Add_Num_Fld("TOTAL_BP", bp);
    rec.Add_Num_Fld("VOU_SIGN", type == "CA" || type == "CR" ? 1 : -1);
    rec.Add_Text_Fld("VOID", void_mark);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "AR_INV_TBL", rec), 0) << id;
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Inv_Gift_Lines_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Inv_Gift_Lines_Test, ItemSets) {
  make_gift_company(41);
  TD_E_ABS_INV& form = open_sale();
  O_Grid& grid = *form.Voucher_Grid();
  // A set on a middle row: its components directly below it, in order,
  // kind 20, priced 0; the set line carries the price.
  ASSERT_EQ(enter(form, 1, "A", "1"), kLogicTrue) << last_box();
  ASSERT_EQ(enter(form, 2, "B", "1"), kLogicTrue) << last_box();
  grid.force_Insert_Empty_Row(2);
  ASSERT_EQ(type_cell(form, "ITEM_ID", 2, "SET"), kLogicTrue) << last_box();
  EXPECT_EQ(lines(form), (std::vector<std::string>{"A 0 1 1", "SET 0 0 0", "C1 20 0 0", "C2 20 0 0", "C3 20 0 0",
                                                   "B 0 1 1"}));
  for (int row = 3; row <= 5; ++row) {
    EXPECT_EQ(text(form, "ITEMSET_ROW_COL", row), "SET");
    EXPECT_EQ(cell(form, "TOTAL_PRICE", row), "0");
  }
  // Set quantity 2: each component its quantity per set times 2; C3 (2 per
  // set, 1 in stock) is issued nothing and the set reports the shortage,
  // then goes as a line delivered later.
  messages_.boxes.clear();
  EXPECT_EQ(type_qty(form, 2, "2"), kLogicTrue) << last_box();
  EXPECT_EQ(lines(form), (std::vector<std::string>{"A 0 1 1", "SET 0 2 2", "C1 20 2 2", "C2 20 6 6", "C3 20 0 4",
                                                   "B 0 1 1"}));
  EXPECT_EQ(cell(form, "TOTAL_PRICE", 2), "100");
  EXPECT_EQ(form.Fill_Set_ST_Qtys(2, "O"), kST_Not_Enough_Stock);
  form.Get_Ds_Params()->Set_Param_Text("ST_Z_QTY", "1");
  EXPECT_EQ(form.Fill_Set_ST_Qtys(2, "O"), 0) << "the store may go below zero";
  // Lowering the set's invoiced quantity lowers what its components issue.
  grid.Set_astext("ST_QTY", 2, "1");
  grid.get_column_by_id("QTY")->assign_Old_Value_Cell(2);
  grid.Set_astext("QTY", 2, "1");
  grid.get_column_by_id("QTY")->set_Old_Value_astext(2, "2");
  EXPECT_EQ(grid.Valid_Cell("QTY", 2), kLogicTrue) << last_box();
  EXPECT_EQ(text(form, "QTY", 4), "3");
  EXPECT_EQ(text(form, "ST_QTY", 4), "3");
  // A set entered on the last row: its components appended.
  TD_E_ABS_INV& tail = open_sale();
  ASSERT_EQ(enter(tail, 1, "A", "1"), kLogicTrue) << last_box();
  ASSERT_EQ(type_cell(tail, "ITEM_ID", 2, "SET"), kLogicTrue) << last_box();
  EXPECT_EQ(lines(tail), (std::vector<std::string>{"A 0 1 1", "SET 0 0 0", "C1 20 0 0", "C2 20 0 0", "C3 20 0 0"}));
  // A set without definition: nothing added, the quantity routines say so.
  const int before = static_cast<int>(lines(form).size());
  const int row = grid.Get_New_Row();
  ASSERT_EQ(type_cell(form, "ITEM_ID", row, "NOSET"), kLogicTrue) << last_box();
  EXPECT_EQ(static_cast<int>(lines(form).size()), before + 1);
  EXPECT_EQ(form.Fill_Set_ST_Qtys(row, "O"), 0) << "a set of no components";
  grid.Set_astext("ITEM_ID", row, "GONE");
  EXPECT_EQ(form.Fill_Set_ST_Qtys(row, "O"), kErr_Code_Not_In_Master);
  EXPECT_EQ(form.Fill_Set_Qtys(row, "O"), kErr_Code_Not_In_Master);
  // The set line deleted takes its components.
  T_Logic ok = kLogicTrue;
  form.Delete_Set_Items(2, &grid, ok);
  grid.Force_Delete_Row(2);
  EXPECT_EQ(lines(form).front(), "A 0 1 1");
  EXPECT_EQ(lines(form)[1], "B 0 1 1");
}

TEST_P(Inv_Gift_Lines_Test, ItemOfferPrizes) {
  make_gift_company(42);
  TD_E_ABS_INV& form = open_sale();
  O_Grid& grid = *form.Voucher_Grid();
  // P: every 3 earn one PZ; the prize line comes with the item and follows
  // the typed quantity: 7 earn 2.
  ASSERT_EQ(type_cell(form, "ITEM_ID", 1, "P"), kLogicTrue) << last_box();
  ASSERT_EQ(type_qty(form, 1, "7"), kLogicTrue) << last_box();
  EXPECT_EQ(lines(form), (std::vector<std::string>{"P 0 7 7", "PZ 3 2 2"}));
  EXPECT_EQ(text(form, "DS_PRIZE_ROW_ID", 2), "P");
  EXPECT_EQ(text(form, "OFFER_ITEM_ID", 2), "P");
  EXPECT_EQ(text(form, "OFFER_ITEM_ID", 1), "PZ");
  EXPECT_EQ(cell(form, "TOTAL_PRICE", 2), "0");
  ASSERT_EQ(type_qty(form, 1, "9"), kLogicTrue) << last_box();
  EXPECT_EQ(lines(form)[1], "PZ 3 3 3");
  // PC: a prize named by category takes its first item; the category of the
  // second prize has no item, so it adds no line.
  grid.Add_Empty_Row();
  ASSERT_EQ(type_cell(form, "ITEM_ID", 3, "PC"), kLogicTrue) << last_box();
  ASSERT_EQ(type_qty(form, 3, "5"), kLogicTrue) << last_box();
  EXPECT_EQ(lines(form), (std::vector<std::string>{"P 0 9 9", "PZ 3 3 3", "PC 0 5 5", "K1 5 2 2"}));
  EXPECT_EQ(form.Find_Prize2_Row("PC"), -1);
  EXPECT_EQ(text(form, "OFFER_ITEM_ID", 3), "CAT");
  // The user changes the prize to another item of the category: the line
  // keeps its kind, tag, links and quantities.
  ASSERT_EQ(type_cell(form, "ITEM_ID", 4, "K2"), kLogicTrue) << last_box();
  EXPECT_EQ(lines(form)[3], "K2 5 2 2");
  EXPECT_EQ(text(form, "DS_PRIZE_ROW_ID", 4), "PC");
  EXPECT_EQ(text(form, "OFFER_ITEM_ID", 4), "PC");
  // The offers step twice gives the same lines.
  form.Calc_Items_Totals();
  form.Apply_Item_Offers();
  const std::vector<std::string> once = lines(form);
  form.Apply_Item_Offers();
  EXPECT_EQ(lines(form), once);
  // The offers run's sweep keeps the category prize the customer took: its
  // sold line names the category, not the item.
  form.Remove_Offer_Rows("");
  EXPECT_EQ(lines(form), once);
  EXPECT_EQ(lines(form)[3], "K2 5 2 2");

  // The offers run's sweep keeps the prize of a sold line on the first row.
  TD_E_ABS_INV& first = open_sale();
  ASSERT_EQ(type_cell(first, "ITEM_ID", 1, "P"), kLogicTrue) << last_box();
  ASSERT_EQ(type_qty(first, 1, "7"), kLogicTrue) << last_box();
  first.Remove_Offer_Rows("");
  EXPECT_EQ(lines(first), (std::vector<std::string>{"P 0 7 7", "PZ 3 2 2"}));
}

TEST_P(Inv_Gift_Lines_Test, OffersOnAnInvoiceBP) {
  make_gift_company(43);
  // Earlier invoices of 120001 in the offer period: a void one of 600 BP,
  // a return of 900 and a cash one of 400; then a credit one of 500 before
  // the period.
  past_invoice("CA", "V1", "2024-05-03", 600, "1");
  past_invoice("RC", "R1", "2024-05-03", 900, "0");
  past_invoice("CA", "C1", "2024-05-04", 400, "0");
  past_invoice("CR", "C2", "2024-04-20", 500, "0");
  TD_E_ABS_INV& form = open_sale();
  // PB: 40 of it is a 400-BP invoice, short of the offer's 500: the prize
  // line comes at entry but earns nothing, and the offers step removes it.
  ASSERT_EQ(type_cell(form, "ITEM_ID", 1, "PB"), kLogicTrue) << last_box();
  ASSERT_EQ(type_qty(form, 1, "40"), kLogicTrue) << last_box();
  EXPECT_EQ(num(form, "TOTAL_BP"), "400");
  EXPECT_EQ(form.Distr_Has_Offer_Invoice(1), kLogicFalse);
  // Its invoiced quantity follows the sold one alone; nothing is issued.
  EXPECT_EQ(lines(form), (std::vector<std::string>{"PB 0 40 40", "PZ 3 0 40"}));
  form.Apply_Item_Offers();
  EXPECT_EQ(lines(form), (std::vector<std::string>{"PB 0 40 40"}));
  // A credit invoice of 500 in the period satisfies the offer.
  past_invoice("CR", "C3", "2024-05-05", 500, "");
  EXPECT_EQ(form.Distr_Has_Offer_Invoice(1), kLogicTrue);
  form.Apply_Item_Offers();
  EXPECT_EQ(lines(form), (std::vector<std::string>{"PB 0 40 40", "PZ 3 40 40"}));

  // The discount offer of DS: 15 % while the other sold lines reach 200 BP.
  TD_E_ABS_INV& sale = open_sale();
  ASSERT_EQ(enter(sale, 1, "DS", "1"), kLogicTrue) << last_box();
  ASSERT_EQ(enter(sale, 2, "A", "6"), kLogicTrue) << last_box();  // 180 BP
  sale.Apply_Discount_Offers();
  EXPECT_EQ(cell(sale, "DISC_RATIO", 1), "0");
  EXPECT_EQ(cell(sale, "TOTAL_PRICE", 1), "100");
  ASSERT_EQ(type_qty(sale, 2, "7"), kLogicTrue) << last_box();  // 210 BP
  sale.Apply_Discount_Offers();
  EXPECT_EQ(cell(sale, "DISC_RATIO", 1), "15");
  EXPECT_EQ(cell(sale, "TOTAL_PRICE", 1), "85");
  ASSERT_EQ(type_qty(sale, 2, "5"), kLogicTrue) << last_box();  // 150 BP
  sale.Apply_Discount_Offers();
  EXPECT_EQ(cell(sale, "DISC_RATIO", 1), "0") << "taken away again";
  EXPECT_EQ(cell(sale, "TOTAL_PRICE", 1), "100");
}

TEST_P(Inv_Gift_Lines_Test, RetailLadderPackages) {
  make_gift_company(44);
  // Steps from 0, 100 and 200 BP with packages P0, P1 (B x 2) and P2 (C1 x 1).
  run_setup("INSERT INTO " + physical("DS_RETAIL_BONUS_TBL") +
            " (LEVEL_ID, FROM_BP, TO_BP, PACKAGE_UNIT_ID) VALUES (1, 0, 99, 'P0'), (2, 100, 199, 'P1'), "
            "(3, 200, 99999, 'P2')");
  run_setup("INSERT INTO " + physical("DS_PACKAGE_UNIT_TBL") +
            " (PACKAGE_UNIT_ID, ANAME, LNAME) VALUES ('P0', 'p0', 'P0'), ('P1', 'p1', 'P1'), ('P2', 'p2', 'P2')");
  run_setup("INSERT INTO " + physical("DS_PACKAGE_UNIT_ITEMS_TBL") +
            " (PACKAGE_UNIT_ID, ITEM_ID, COUNTER, QTY) VALUES ('P0', 'C2', '0001', 1), ('P1', 'B', '0001', 2), "
            "('P2', 'C1', '0001', 1)");
  TD_E_ABS_INV& form = open_sale();
  form.Get_Ds_Params()->Set_Param_Text("DS_PACKAGE_TYPE", "1");
  control(form, "PERSONAL_BP")->SetAsNum(50);
  form.F_Last_Retail_Level = 0;
  // 50 + 6 x 30 = 230: from step 0 to step 2, the packages of 1 and 2.
  ASSERT_EQ(enter(form, 1, "A", "6"), kLogicTrue) << last_box();
  EXPECT_EQ(lines(form), (std::vector<std::string>{"A 0 6 6", "B 1 2 2", "C1 1 1 1"}));
  EXPECT_EQ(form.F_Last_Retail_Level, 2);
  // More within step 2: nothing more.
  ASSERT_EQ(type_qty(form, 1, "7"), kLogicTrue) << last_box();
  EXPECT_EQ(lines(form).size(), 3u);
  // A hand-ticked gift, then back to step 0: the package and gift lines go.
  ASSERT_EQ(enter(form, 4, "C2", "1"), kLogicTrue) << last_box();
  form.Voucher_Grid()->Set_astext("IS_GIFT", 4, "1");
  ASSERT_EQ(form.Voucher_Grid()->Valid_Cell("IS_GIFT", 4), kLogicTrue) << last_box();
  ASSERT_EQ(type_qty(form, 1, "1"), kLogicTrue) << last_box();
  EXPECT_EQ(lines(form), (std::vector<std::string>{"A 0 1 1"}));
  // Back to step 2: already given to this distributor.
  ASSERT_EQ(type_qty(form, 1, "6"), kLogicTrue) << last_box();
  EXPECT_EQ(lines(form), (std::vector<std::string>{"A 0 6 6"}));
  // Without packages nothing is added.
  TD_E_ABS_INV& plain = open_sale();
  plain.Get_Ds_Params()->Set_Param_Text("DS_PACKAGE_TYPE", "0");
  ASSERT_EQ(enter(plain, 1, "A", "6"), kLogicTrue) << last_box();
  EXPECT_EQ(lines(plain), (std::vector<std::string>{"A 0 6 6"}));
}

TEST_P(Inv_Gift_Lines_Test, DefaultItems) {
  make_gift_company(45);
  TD_E_ABS_INV& form = open_sale();
  default_rows(form);
  // A new sale starts with the Regular item.
  messages_.answer(kLogicTrue);  // leave the typed distributor
  form.Do_Clear_Form(&form);
  EXPECT_EQ(lines(form), (std::vector<std::string>{"REG 50 1 1"}));
  EXPECT_EQ(cell(form, "TOTAL_PRICE", 1), "5") << "a default item keeps its price";
  ASSERT_EQ(type(form, "DISTR_ID", "120001"), kLogicTrue) << last_box();
  // The Admin item at the small amount below 100 BP, the full one above.
  ASSERT_EQ(enter(form, 2, "A", "1"), kLogicTrue) << last_box();
  EXPECT_EQ(form.Admin_Item_Price(), Decimal::Of_Int(3));
  ASSERT_EQ(type_qty(form, 2, "4"), kLogicTrue) << last_box();
  EXPECT_EQ(form.Admin_Item_Price(), Decimal::Of_Int(8));
  EXPECT_TRUE(form.Admin_Item_Due());
  form.Add_Default_Items(1);
  EXPECT_EQ(lines(form), (std::vector<std::string>{"REG 50 1 1", "A 0 4 4", "ADM 49 1 1"}));
  EXPECT_EQ(cell(form, "TOTAL_PRICE", 3), "8");
  // Run again, the offers step takes it away first.
  form.Remove_Default_Item_Rows();
  form.Add_Default_Items(1);
  EXPECT_EQ(lines(form).size(), 3u);
  grab(form, "inv_gift_lines_en");
  form.Set_Lang(ARABIC);
  grab(form, "inv_gift_lines_ar");
  // Saved, the Admin item is charged for the day at this centre; a voided
  // invoice would not count.
  form.F_Change_Flag = kLogicFalse;
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  TD_E_ABS_INV& second = open_sale();
  default_rows(second);
  EXPECT_TRUE(second.Has_Admin_Item_Today());
  EXPECT_FALSE(second.Admin_Item_Due());
  run_setup("UPDATE " + physical("AR_INV_TBL") + " SET VOID = '1'");
  EXPECT_FALSE(second.Has_Admin_Item_Today());
  run_setup("UPDATE " + physical("AR_INV_TBL") + " SET VOID = '0', SL_LOC_ID = '2'");
  EXPECT_FALSE(second.Has_Admin_Item_Today()) << "another centre";
}

}  // namespace
}  // namespace vdo
