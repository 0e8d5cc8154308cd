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

#include "distribution/screens/invoices/inv_form_fixture.h"

#include <gtest/gtest.h>

namespace vdo {
namespace {

using testing_inv::Engine;
using testing_inv::Inv_Form_Test;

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
  ASSERT_EQ(enter(form, 2, "N", "1"), kLogicTrue) << last_box();
  ASSERT_EQ(num(form, "TOTAL_VAL"), "27");
  // A quantity takes no sign: the minus is refused at its key (-1186) and
  // the cell keeps the digits typed.
  messages_.boxes.clear();
  EXPECT_EQ(type_qty(form, 1, "3-"), kLogicTrue) << last_box();
  EXPECT_TRUE(shown(kErr_Negative_Value)) << last_box();
  EXPECT_EQ(Trim_Text(form.Voucher_Grid()->Get_astext("ST_QTY", 1)), "3");
  form.Voucher_Grid()->Set_astext("ST_QTY", 1, "2");
  ASSERT_EQ(form.Voucher_Grid()->Valid_Cell("ST_QTY", 1), kLogicTrue) << last_box();
  ASSERT_EQ(num(form, "TOTAL_VAL"), "27");
  // The issued quantity as it reaches the cell: a negative one put there
  // (not typed: the edit takes no minus) and one out of range typed.
  struct Case {
    int row;
    const char* item;
    const char* keys;  // typed; null for the cell's value put there
    const char* cell;  // what the cell then holds
    int message;
  };
  const Case cases[] = {{1, "A", nullptr, "-3", kErr_Negative_Value},
                        {2, "N", "5000000000000", "5000000000000", kErr_Value_Out_Of_Range}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    messages_.boxes.clear();
    if (c.keys == nullptr) form.Voucher_Grid()->Set_astext("ST_QTY", c.row, c.cell);
    EXPECT_EQ(c.keys != nullptr ? type_qty(form, c.row, c.keys) : form.Voucher_Grid()->Valid_Cell("ST_QTY", c.row),
              kLogicFalse);
    EXPECT_TRUE(shown(c.message)) << c.cell << ": " << last_box();
    EXPECT_NE(last_box().find(c.item), std::string::npos) << "names the item: " << last_box();
    EXPECT_EQ(Trim_Text(form.Voucher_Grid()->Get_astext("ST_QTY", c.row)), c.cell) << "the cell keeps what was typed";
    EXPECT_EQ(num(form, "TOTAL_VAL"), "27") << "the totals keep the last accepted quantity";
    EXPECT_NE(form.do_Save_Form_Data(), 0) << c.cell;
    EXPECT_EQ(rows_of("AR_INV_TBL"), 0);
    EXPECT_EQ(rows_of("SA_INVOICES_ITEMS_TBL"), 0);
    form.Voucher_Grid()->Set_astext("ST_QTY", c.row, c.row == 1 ? "2" : "1");
    ASSERT_EQ(form.Voucher_Grid()->Valid_Cell("ST_QTY", c.row), kLogicTrue) << last_box();
  }
  // Letters never reach the cell: the edit beeps and drops them (a number
  // cell holds numbers only).
  EXPECT_EQ(type_qty(form, 1, "x1y"), kLogicTrue);
  EXPECT_EQ(Trim_Text(form.Voucher_Grid()->Get_astext("QTY", 1)), "1") << "the invoiced quantity follows";
  EXPECT_EQ(num(form, "TOTAL_VAL"), "17");
  form.Voucher_Grid()->Set_astext("ST_QTY", 1, "2");
  ASSERT_EQ(form.Voucher_Grid()->Valid_Cell("ST_QTY", 1), kLogicTrue);
  // Items whose master figures are out of range.
  for (const auto& [item, message] : {std::pair<const char*, int>{"NEG", kErr_Negative_Value},
                                      {"MD", kErr_Value_Out_Of_Range}}) {
    messages_.boxes.clear();
    EXPECT_EQ(enter(form, 3, item), kLogicFalse) << item;
    EXPECT_TRUE(shown(message)) << item << ": " << last_box();
    EXPECT_NE(last_box().find(item), std::string::npos) << last_box();
  }
  EXPECT_NE(form.do_Save_Form_Data(), 0);
  EXPECT_EQ(rows_of("SA_INVOICES_ITEMS_TBL"), 0);
  EXPECT_EQ(num(form, "TOTAL_VAL"), "27");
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
  // A's record offer has no dates, so entry emptied its prize cells.
  grid.Set_astext("ITEM_PRIZE_DS_ITEM_CATEGORY", 1, "CAT'1");
  grid.Add_Empty_Row();
  grid.Set_astext("GIFT_TYPE", 2, "5");
  // A prize of A's offer named by category, as the item offers write it:
  // tagged and linked to A, A's line linked to the prize's category.
  grid.Set_astext("OFFER_ITEM_ID", 2, "A");
  grid.Set_astext("DS_PRIZE_ROW_ID", 2, "A");
  grid.Set_astext("DS_ITEM_CATEGORY", 2, "K1");
  grid.Set_astext("OFFER_ITEM_ID", 1, "K1");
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
