// The invoice screen's items grid on both engines, offscreen, cells typed
// with keys into their edits: item entry (an empty last row, a quantity
// without item, the same item twice, a gift and a sold line of one item),
// issued and invoiced quantities against the store and the item's maximum,
// lines of a sales order, ticking a gift, changing a sold item, deleting,
// the rows' states and line-number colours of every kind (checked against
// a grab's pixels), the items a line may take, half a unit kept at the
// save, and the grid grabbed in both languages.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <algorithm>
#include <cstdlib>

#include "controls/paint/colors.h"
#include "distribution/invoices/line_checks.h"
#include "distribution/invoices/line_kinds.h"
#include "distribution/screens/invoices/inv_form_fixture.h"

namespace vdo {
namespace {

using testing_inv::Engine;

class Inv_Grid_Test : public testing_inv::Inv_Form_Test {
 protected:
  // The company of the screen's fixture, and: W a weighed item (10 in
  // stock), D an item delivered later (CAN_DLV, none in stock), CI a
  // catalogue item, K a prize-category item, and two codes that need
  // binding (a quote, Arabic text).
  void make_grid_company(int n) {
    make_company(comp(n));
    item("W", "0", "8", "2", "1", "0", "1");
    item("D", "0", "6", "4", "2", "0", "0");
    item("CI", "0", "3", "1", "1", "0", "0");
    item("K", "0", "2", "1", "1", "0", "0");
    // Through the session, which binds and converts them.
    for (const std::string& id : {std::string("Q'1"), arabic_id_}) {
      O_Flds rec;
      rec.Add_Text_Fld("ITEM_ID", id);
      rec.Add_Text_Fld("ANAME", id);
      rec.Add_Text_Fld("LNAME", id);
      rec.Add_Text_Fld("ITEM_TYPE", "0");
      rec.Add_Num_Fld("PRICE", 5);
      rec.Add_Num_Fld("VOLUM", 1);
      ASSERT_EQ(Insert_Table_Rec(kSession, "ST", "ST_ITEM_TBL", rec), 0) << id;
    }
    run_setup("UPDATE " + physical("ST_ITEM_TBL") + " SET CAN_DLV = '1' WHERE ITEM_ID = 'D'");
    run_setup("UPDATE " + physical("ST_ITEM_TBL") + " SET PR_PART_NO = 'C' WHERE ITEM_ID = 'CI'");
    run_setup("UPDATE " + physical("ST_ITEM_TBL") + " SET DS_ITEM_CATEGORY = 'K''1' WHERE ITEM_ID = 'K'");
    run_setup("UPDATE " + physical("ST_ITEM_TBL") + " SET PRIZE_DS_ITEM_CATEGORY = 'K''1' WHERE ITEM_ID = 'A'");
    run_setup("INSERT INTO " + physical("ST_TRANS_DETAILS_TBL") +
              " (S_SERIAL, TRANS_TYPE, VOU_ID, COUNTER, ITEM_ID, STORE_ID, QTY, VOU_SIGN) VALUES "
              "('R3', 'ST_RC_STI_I', 'R1', '0003', 'W', 'S001', 10, 1)");
  }
  TD_E_ABS_INV& open_sale() {
    TD_E_ABS_INV& form = open();
    EXPECT_EQ(type(form, "DISTR_ID", "120001"), kLogicTrue) << last_box();
    return form;
  }
  static T_Logic set_and_valid(TD_E_ABS_INV& form, const char* column, int row, const std::string& value) {
    form.Voucher_Grid()->Set_astext(column, row, value);
    return form.Voucher_Grid()->Valid_Cell(column, row);
  }
  static std::string text(TD_E_ABS_INV& form, const char* column, int row) {
    return Trim_Text(form.Voucher_Grid()->Get_astext(column, row));
  }
  static T_Logic pre(void (TD_E_ABS_INV::*handler)(O_Column*, int, T_Logic&), TD_E_ABS_INV& form, int row) {
    T_Logic ok = kLogicTrue;
    (form.*handler)(nullptr, row, ok);
    return ok;
  }
  // A line of the kind written by code: its item, kind and prize tag.
  static void code_line(TD_E_ABS_INV& form, int row, const char* item, int kind, const char* tag = "") {
    O_Grid& grid = *form.Voucher_Grid();
    while (grid.Row_Count() < row) grid.Add_Empty_Row();
    grid.Set_astext("ITEM_ID", row, item);
    grid.Set_astext("ITEM_NAME", row, std::string("Item ") + item);
    grid.Set_astext("GIFT_TYPE", row, std::to_string(kind));
    grid.Set_astext("DS_PRIZE_ROW_ID", row, tag);
    grid.get_column_by_id("ITEM_ID")->assign_Old_Value_Cell(row);
    form.Set_Row_State(row);
  }
  // The items of the lines that have one, top down.
  static std::vector<std::string> items_of(TD_E_ABS_INV& form) {
    std::vector<std::string> items;
    for (int row = 1; row <= form.Voucher_Grid()->Row_Count(); ++row)
      if (!text(form, "ITEM_ID", row).empty()) items.push_back(text(form, "ITEM_ID", row));
    return items;
  }
  // A code of Arabic letters only is no code at all (no Latin letter or
  // digit 1-9): the codes people use mix them.
  std::string arabic_id_ = Utf8_To_Cp1256("صنف") + "7";
};

INSTANTIATE_TEST_SUITE_P(Engines, Inv_Grid_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Inv_Grid_Test, ItemEntry) {
  make_grid_company(31);
  TD_E_ABS_INV& form = open_sale();
  O_Grid& grid = *form.Voucher_Grid();
  // An empty last row with no quantity passes without a word.
  grid.Add_Empty_Row();
  messages_.boxes.clear();
  EXPECT_EQ(grid.Valid_Cell("ITEM_ID", 1), kLogicTrue);
  EXPECT_TRUE(messages_.boxes.empty()) << last_box();
  // A quantity without an item does not.
  grid.Set_astext("QTY", 1, "2");
  EXPECT_EQ(grid.Valid_Cell("ITEM_ID", 1), kLogicFalse);
  EXPECT_TRUE(shown(kSA_Item_Missing)) << last_box();
  grid.Set_astext("QTY", 1, "");
  // Items typed with keys; the item's record fills its columns.
  ASSERT_EQ(type_cell(form, "ITEM_ID", 1, "A"), kLogicTrue) << last_box();
  EXPECT_EQ(text(form, "ITEM_NAME", 1), "Item A");
  EXPECT_EQ(text(form, "GIFT_TYPE", 1), "0");
  EXPECT_EQ(form.F_Inv_Items_List, (TStringList{"A"}));
  EXPECT_EQ(form.F_Change_Flag, kLogicTrue) << "the offers are stale";
  ASSERT_EQ(type_cell(form, "ST_QTY", 1, "2"), kLogicTrue) << last_box();
  EXPECT_EQ(text(form, "QTY", 1), "2") << "the invoiced quantity follows the issued one";
  EXPECT_EQ(text(form, "EDIT_INV_QTY", 1), "0");
  // The same item again as a sold line: refused, the row emptied, the
  // cursor on the first.
  grid.Add_Empty_Row();
  messages_.boxes.clear();
  EXPECT_EQ(type_cell(form, "ITEM_ID", 2, "a"), kLogicFalse);
  EXPECT_TRUE(shown(kErr_Duplicated_Data)) << last_box();
  EXPECT_EQ(text(form, "ITEM_ID", 2), "");
  EXPECT_EQ(grid.Current_Row(), 1);
  // Ticked as a gift, the first line is kind 2: free, priced 0, closed to
  // entry and to the user's delete; a sold line of A may then follow.
  grid.Set_astext("IS_GIFT", 1, "1");
  ASSERT_EQ(grid.Valid_Cell("IS_GIFT", 1), kLogicTrue) << last_box();
  EXPECT_EQ(text(form, "GIFT_TYPE", 1), "2");
  EXPECT_EQ(grid.Get_Active_Row(1), kLogicFalse);
  EXPECT_EQ(cell(form, "TOTAL_PRICE", 1), "0");
  EXPECT_EQ(num(form, "TOTAL_VAL"), "0");
  T_Logic ok = kLogicTrue;
  form.Delete_Set_Items(1, &grid, ok);
  EXPECT_EQ(ok, kLogicFalse);
  ASSERT_EQ(type_cell(form, "ITEM_ID", 2, "A"), kLogicTrue) << last_box();
  ASSERT_EQ(type_cell(form, "ST_QTY", 2, "1"), kLogicTrue) << last_box();
  EXPECT_EQ(num(form, "TOTAL_VAL"), "10");
  // A quoted and an Arabic code are found as they stand.
  for (const std::string& code : {std::string("Q'1"), arabic_id_}) {
    const int row = grid.Add_Empty_Row();
    grid.Set_astext("ITEM_ID", row, code);
    EXPECT_EQ(grid.Valid_Cell("ITEM_ID", row), kLogicTrue) << last_box();
    EXPECT_EQ(Trim_Text(grid.Get_astext("ORG_ITEM_BP", row)), "1");
  }
}

// Keys on the lines: Down from a line onto the empty row below starts at
// its first cell, in the grid; Home goes to the row's first cell and stays
// in the grid; Tab from Remarks enters the grid.
TEST_P(Inv_Grid_Test, DownHomeAndTabKeepToTheGrid) {
  make_grid_company(39);
  TD_E_ABS_INV& form = open_sale();
  form.show();
  QApplication::setActiveWindow(&form);
  O_Grid& grid = *form.Voucher_Grid();
  const auto in_grid = [&grid] {
    QWidget* focus = QApplication::focusWidget();
    return focus != nullptr && (focus == &grid || grid.isAncestorOf(focus));
  };
  ASSERT_EQ(type_cell(form, "ITEM_ID", 1, "A"), kLogicTrue) << last_box();
  ASSERT_EQ(type_cell(form, "ST_QTY", 1, "2"), kLogicTrue) << last_box();
  ASSERT_TRUE(in_grid());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  EXPECT_TRUE(in_grid());
  EXPECT_EQ(grid.Current_Row(), 2);
  EXPECT_EQ(grid.Current_Col(), grid.First_Tab_Col());

  grid.Go_To("ST_QTY", 1);
  grid.get_column_by_id("ST_QTY")->Set_Col_Focused();
  ASSERT_NE(grid.Current_Col(), grid.First_Tab_Col());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
  EXPECT_TRUE(in_grid());
  EXPECT_EQ(grid.Current_Row(), 1);
  EXPECT_EQ(grid.Current_Col(), grid.First_Tab_Col());

  auto* remarks = dynamic_cast<O_PreEDIT*>(control(form, "REMARKS"));
  ASSERT_NE(remarks, nullptr);
  remarks->EDIT()->setFocus();
  QTest::keyClick(remarks->EDIT(), Qt::Key_Tab);
  EXPECT_TRUE(in_grid());
  form.hide();
}

// A clerk's invoice of three lines without the mouse, every key sent to
// the widget that holds the focus as the window system sends it: Tab from
// the header's last field into the first cell, Return along a line and
// at its end onto the next line's first cell, Tab the same, Down from a
// quantity onto the next line. A quantity the store lacks is refused
// naming the item, the store and what it holds; Escape gives the cell its
// earlier value back and the clerk moves on.
TEST_P(Inv_Grid_Test, AnInvoiceOfThreeLinesByKeys) {
  make_grid_company(40);
  TD_E_ABS_INV& form = open_sale();
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  O_Grid& grid = *form.Voucher_Grid();
  // Where the clerk is: the current cell, its text, and whether the focus
  // is inside the grid.
  const auto at = [&grid] {
    QWidget* focus = QApplication::focusWidget();
    const bool in = focus != nullptr && (focus == &grid || grid.isAncestorOf(focus));
    O_Column* column = grid.get_column(grid.Current_Col());
    const std::string id = column != nullptr ? column->ID() : "?";
    return id + " " + std::to_string(grid.Current_Row()) + (in ? "" : " (focus outside the grid)");
  };
  const auto press = [](Qt::Key key) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, key);
  };
  const auto keys = [](const char* text) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClicks(focus, QString::fromLatin1(text));
  };
  auto* remarks = dynamic_cast<O_PreEDIT*>(control(form, "REMARKS"));
  ASSERT_NE(remarks, nullptr);
  remarks->EDIT()->setFocus();
  // Each step: the keys typed (none for ""), the key pressed after them.
  struct Step {
    const char* typed;
    Qt::Key key;
  };
  const Step steps[] = {
      // Line 1 by Return (the name is a stop to read; on a sale the
      // invoiced quantity follows the issued one and is passed over), then
      // Down onto the next line's first cell.
      {"", Qt::Key_Tab},
      {"A", Qt::Key_Return},
      {"", Qt::Key_Return},
      {"2", Qt::Key_Return},
      {"", Qt::Key_Down},
      // Line 2 by Tab, then Return over the shown cells to the row's end
      // and onto line 3.
      {"B", Qt::Key_Tab},
      {"", Qt::Key_Tab},
      {"3", Qt::Key_Tab},
      {"", Qt::Key_Return},
      {"", Qt::Key_Return},
      {"", Qt::Key_Return},
      {"", Qt::Key_Return},
      {"", Qt::Key_Return},
      {"W", Qt::Key_Return},
      {"", Qt::Key_Return},
  };
  std::vector<std::string> walk;
  for (const Step& step : steps) {
    if (*step.typed != '\0') keys(step.typed);
    press(step.key);
    walk.push_back(at());
  }
  EXPECT_EQ(walk, (std::vector<std::string>{"ITEM_ID 1", "ITEM_NAME 1", "ST_QTY 1", "NET_PRICE 1", "ITEM_ID 2",
                                            "ITEM_NAME 2", "ST_QTY 2", "NET_PRICE 2", "TOTAL_PRICE 2",
                                            "TOTAL_ITEM_BP 2", "IS_GIFT 2", "TOTAL_UNITS 2", "ITEM_ID 3",
                                            "ITEM_NAME 3", "ST_QTY 3"}));
  // More than the store holds: refused once, naming what it holds; the
  // clerk stays on the cell until Escape gives it back, then moves on.
  messages_.boxes.clear();
  keys("50");
  press(Qt::Key_Return);
  EXPECT_EQ(at(), "ST_QTY 3");
  EXPECT_EQ(messages_.boxes.size(), 1u);
  EXPECT_NE(last_box().find(" - item W, store S001, available 10"), std::string::npos) << last_box();
  press(Qt::Key_Escape);
  EXPECT_EQ(at(), "ST_QTY 3");
  EXPECT_EQ(cell(form, "ST_QTY", 3), "0");
  keys("1");
  press(Qt::Key_Return);
  EXPECT_EQ(at(), "NET_PRICE 3");
  EXPECT_EQ(messages_.boxes.size(), 1u) << last_box();
  EXPECT_EQ(items_of(form), (std::vector<std::string>{"A", "B", "W"}));
  EXPECT_EQ(cell(form, "ST_QTY", 1) + " " + cell(form, "ST_QTY", 2) + " " + cell(form, "ST_QTY", 3), "2 3 1");
  // 2 x 10 + 3 x 4.5 + 1 x 8.
  EXPECT_EQ(num(form, "TOTAL_VAL"), "41.5");
  form.hide();
}

TEST_P(Inv_Grid_Test, ChangingASoldItemTakesWhatItBrought) {
  make_grid_company(32);
  TD_E_ABS_INV& form = open_sale();
  O_Grid& grid = *form.Voucher_Grid();
  ASSERT_EQ(enter(form, 1, "A", "2"), kLogicTrue) << last_box();
  // What A brought: its prize line and a set component of it.
  code_line(form, 2, "K", 3, "A");
  grid.Set_astext("OFFER_ITEM_ID", 2, "A");
  code_line(form, 3, "B", 20);
  grid.Set_astext("ITEMSET_ROW_COL", 3, "A");
  code_line(form, 4, "N", 0);
  EXPECT_EQ(form.Find_Prize1_Row("A"), 2);
  form.F_Change_Flag = kLogicFalse;
  ASSERT_EQ(type_cell(form, "ITEM_ID", 1, "W"), kLogicTrue) << last_box();
  EXPECT_EQ(form.F_Change_Flag, kLogicTrue);
  EXPECT_EQ(items_of(form), (std::vector<std::string>{"W", "N"})) << "the prize and the component went";
  EXPECT_EQ(cell(form, "ST_QTY", 1), "0") << "the quantities are typed again";
  // A line of a sales order keeps its item and is not the user's to enter.
  ASSERT_EQ(enter(form, 3, "B", "2"), kLogicTrue) << last_box();
  grid.Set_astext("SEARCH_FILTER", 3, "IS_ORDER");
  EXPECT_EQ(pre(&TD_E_ABS_INV::ST_QTY_PreValid, form, 3), kLogicFalse);
  EXPECT_EQ(pre(&TD_E_ABS_INV::Qty_PreValid, form, 3), kLogicFalse);
  EXPECT_EQ(type_cell(form, "ITEM_ID", 3, "K"), kLogicFalse);
  EXPECT_TRUE(shown(kDS_Item_Of_Sales_Order)) << last_box();
  grid.Set_astext("ITEM_ID", 3, "B");
  grid.get_column_by_id("ITEM_ID")->assign_Old_Value_Cell(3);
  // ... and is never checked against the store (B has 30).
  EXPECT_EQ(set_and_valid(form, "ST_QTY", 3, "50"), kLogicTrue) << last_box();
  // Deleting a sold line takes its dependents; an empty line with a
  // quantity may not be deleted.
  code_line(form, 4, "K", 3, "N");
  grid.Set_astext("OFFER_ITEM_ID", 4, "N");
  T_Logic ok = kLogicTrue;
  form.Delete_Set_Items(2, &grid, ok);
  EXPECT_EQ(ok, kLogicTrue);
  EXPECT_EQ(form.Find_Prize1_Row("N"), -1);
  grid.Add_Empty_Row();
  grid.Set_astext("QTY", grid.Row_Count(), "1");
  EXPECT_EQ(form.Check_Row_Delete(grid.Row_Count()), kSA_Item_Missing);
}

TEST_P(Inv_Grid_Test, IssuedAndInvoicedQuantities) {
  make_grid_company(33);
  TD_E_ABS_INV& form = open_sale();
  O_Grid& grid = *form.Voucher_Grid();
  // A: 20 in the store, 15 of them given on a gift line of A.
  ASSERT_EQ(enter(form, 1, "A"), kLogicTrue) << last_box();
  ASSERT_EQ(set_and_valid(form, "IS_GIFT", 1, "1"), kLogicTrue) << last_box();
  ASSERT_EQ(set_and_valid(form, "ST_QTY", 1, "15"), kLogicTrue) << last_box();
  ASSERT_EQ(enter(form, 2, "A"), kLogicTrue) << "a sold line of A beside its gift line: " << last_box();
  struct Case {
    const char* name;
    const char* keys;
    T_Logic ok;
    int message;  // 0 none
  };
  const Case cases[] = {
      // A quantity takes no sign: the minus is refused at its key, the 1
      // stays.
      {"negative", "1-", kLogicTrue, kErr_Negative_Value},
      {"6 alone fits, with the gift's 15 not", "6", kLogicFalse, kST_Not_Enough_Stock},
      {"the rest of the stock", "5", kLogicTrue, 0},
      {"some", "4", kLogicTrue, 0},
  };
  for (const Case& c : cases) {
    messages_.boxes.clear();
    EXPECT_EQ(type_cell(form, "ST_QTY", 2, c.keys), c.ok) << c.name << ": " << last_box();
    if (c.message != 0) EXPECT_TRUE(shown(c.message)) << c.name << ": " << last_box();
    if (c.message == 0) EXPECT_TRUE(messages_.boxes.empty()) << c.name << ": " << last_box();
  }
  EXPECT_EQ(text(form, "QTY", 2), "4");
  EXPECT_EQ(pre(&TD_E_ABS_INV::Qty_PreValid, form, 2), kLogicFalse) << "the invoiced quantity follows";
  // With "Change Qty" ticked: below the issued quantity refused, equal
  // accepted.
  grid.Set_astext("EDIT_INV_QTY", 2, "1");
  EXPECT_EQ(pre(&TD_E_ABS_INV::Qty_PreValid, form, 2), kLogicTrue);
  EXPECT_EQ(type_cell(form, "QTY", 2, "3"), kLogicFalse);
  EXPECT_TRUE(shown(kDS_St_Qty_Above_Inv_Qty)) << last_box();
  EXPECT_EQ(set_and_valid(form, "QTY", 2, "4"), kLogicTrue) << last_box();
  // An item delivered later: invoiced now, nothing issued, the rest to come.
  ASSERT_EQ(enter(form, 3, "D"), kLogicTrue) << last_box();
  EXPECT_EQ(pre(&TD_E_ABS_INV::Edit_INV_QTY_PreValid, form, 3), kLogicTrue);
  EXPECT_EQ(pre(&TD_E_ABS_INV::Edit_INV_QTY_PreValid, form, 1), kLogicFalse);
  ASSERT_EQ(type_cell(form, "ST_QTY", 3, "5"), kLogicTrue) << last_box();
  EXPECT_EQ(text(form, "QTY", 3), "5");
  EXPECT_EQ(Num2Text(grid.Get_asnum("ST_QTY", 3)), "0");
  EXPECT_EQ(Num2Text(grid.Get_asnum("REST_QTY", 3)), "5");
  EXPECT_EQ(text(form, "EDIT_INV_QTY", 3), "1");
  // Passing over its issued quantity again changes nothing.
  EXPECT_EQ(grid.Valid_Cell("ST_QTY", 3), kLogicTrue);
  EXPECT_EQ(text(form, "QTY", 3), "5");
  // Half a unit of a weighed item stays; a line of nothing goes at the save.
  ASSERT_EQ(enter(form, 4, "W"), kLogicTrue) << last_box();
  grid.Set_astext("ST_QTY", 4, "0.5");
  ASSERT_EQ(grid.Valid_Cell("ST_QTY", 4), kLogicTrue) << last_box();
  ASSERT_EQ(enter(form, 5, "B"), kLogicTrue) << last_box();
  form.Remove_Zero_Rows();
  EXPECT_EQ(items_of(form), (std::vector<std::string>{"A", "A", "D", "W"}));
  EXPECT_EQ(text(form, "QTY", 4), "0.5");
}

TEST_P(Inv_Grid_Test, MaximumQuantities) {
  make_grid_company(34);
  // 3 of A bought in May and 1 returned.
  stored_invoice("CA", "1200000011", "1");
  stored_invoice("RC", "1200000012", "1");
  run_setup("UPDATE " + physical("AR_INV_TBL") + " SET VOU_SIGN = 1 WHERE FLAG_TYPE = 'CA'");
  run_setup("UPDATE " + physical("AR_INV_TBL") + " SET VOU_SIGN = -1 WHERE FLAG_TYPE = 'RC'");
  run_setup("INSERT INTO " + physical("SA_INVOICES_ITEMS_TBL") +
            " (S_SERIAL, DOC_TYPE, DOC_ID, ITEM_ID, GIFT_TYPE, QTY, ST_QTY) VALUES "
            "('L1', 'CA', '1200000011', 'A', '0', 3, 3), ('L2', 'RC', '1200000012', 'A', '0', 1, 1)");
  run_setup("INSERT INTO " + physical("DS_STORE_ITEM_TBL") +
            " (S_SERIAL, STORE_ID, ITEM_ID, MAX_QTY) VALUES ('M1', 'S001', 'A', 5)");
  struct Case {
    const char* name;
    const char* distr;
    bool period;
    const char* qty;
    T_Logic ok;
  };
  const Case cases[] = {
      {"five of five", "120001", false, "5", kLogicTrue},
      {"six of five", "120001", false, "6", kLogicFalse},
      {"the brand's distributor", "120002", false, "6", kLogicTrue},
      {"three and two earlier", "120001", true, "3", kLogicTrue},
      {"four and two earlier", "120001", true, "4", kLogicFalse},
  };
  for (const Case& c : cases) {
    TD_E_ABS_INV& form = open();
    TC_SA_Params& params = *form.Get_Ds_Params();
    params.Set_Param_Text("DS_INV_MAX_QTY", "1");
    params.Set_Param_Text("DS_TRELLAN_DISTR", "120002");
    params.Set_Param_Text("DS_NO_INV_IF_RSRV", "0");
    params.Set_Param_Text("DS_MAX_QTY_IN_PERIOD", c.period ? "1" : "0");
    params.Set_Param_Text("DS_MAX_QTY_FROM_DATE", "2024-05-01");
    params.Set_Param_Text("DS_MAX_QTY_TO_DATE", "2024-05-31");
    ASSERT_EQ(type(form, "DISTR_ID", c.distr), kLogicTrue) << c.name << ": " << last_box();
    ASSERT_EQ(enter(form, 1, "A"), kLogicTrue) << c.name << ": " << last_box();
    messages_.boxes.clear();
    EXPECT_EQ(type_cell(form, "ST_QTY", 1, c.qty), c.ok) << c.name << ": " << last_box();
    EXPECT_EQ(shown(kDS_Exceed_Max_Qty), c.ok == kLogicFalse) << c.name << ": " << last_box();
  }
}

TEST_P(Inv_Grid_Test, KindsShowTheirStateAndColourOnASaleAndOnAReturn) {
  make_grid_company(35);
  // Every kind on one sale, checked against the pixels of the line numbers.
  TD_E_ABS_INV& sale = open_sale();
  sale.resize(980, 900);
  O_Grid& grid = *sale.Voucher_Grid();
  grid.SetBounds(4, 4, 944, 560);
  const std::vector<Line_Kind>& kinds = Line_Kinds();
  for (std::size_t i = 0; i < kinds.size(); ++i) code_line(sale, static_cast<int>(i) + 1, "B", kinds[i].gift_type);
  grid.Go_To("ITEM_ID", 1);
  const QImage image = grid.grab().toImage();
  image.save(QString::fromStdString(std::string(VDO_DISTR_SCREENS_GRAB_DIR) + "/d_e_abs_inv_kinds.png"));
  const O_Grid_Geometry g = grid.Grid_Geometry();
  const int counter = grid.Col_Index_By_Id("COUNTER");
  ASSERT_LE(static_cast<int>(kinds.size()), grid.Height_In_Rows());
  // The glyphs are smoothed into the cell's background: the line number's
  // most saturated pixel tells its colour by its hue; a plain number has
  // none (the text is black on grey).
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    const Line_Look look = Look_Of_Line(true, kinds[i].gift_type, true);
    EXPECT_EQ(grid.Get_Active_Row(row), look.active ? kLogicTrue : kLogicFalse) << kinds[i].gift_type;
    const Grid_Rect r = g.Cell_Rect(counter, row);
    QColor most(Qt::black);
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if (const QColor c(image.pixel(x, y)); c.hsvSaturation() * c.value() > most.hsvSaturation() * most.value())
          most = c;
    const bool coloured = most.hsvSaturation() > 100 && most.value() > 60;
    EXPECT_EQ(coloured, look.colour != kNoColor) << "kind " << kinds[i].gift_type;
    if (coloured && look.colour != kNoColor) {
      const QColor want = To_QColor(look.colour);
      const int hue_gap = std::abs(most.hsvHue() - want.hsvHue());
      EXPECT_LE(std::min(hue_gap, 360 - hue_gap), 20) << "kind " << kinds[i].gift_type;
      // Navy and blue, maroon and red: the darkness tells them apart.
      EXPECT_EQ(most.value() < 170, want.value() < 170) << "kind " << kinds[i].gift_type;
    }
  }
  // On a return the category prizes and the chosen gift stay closed and plain.
  TD_E_ABS_INV& ret = open(LATIN, "RC");
  for (int kind : {5, 6, 152}) {
    code_line(ret, 1, "B", kind, "X");
    EXPECT_EQ(ret.Voucher_Grid()->Get_Active_Row(1), kLogicFalse) << kind;
    const O_Cell_Info* info = ret.Voucher_Grid()->get_column_by_id("COUNTER")->Get_Cell_Info(1);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->Font_Color(), kNoColor) << kind;
    code_line(sale, 1, "B", kind, "X");
    EXPECT_EQ(grid.Get_Active_Row(1), kLogicTrue) << kind;
    EXPECT_EQ(grid.get_column_by_id("COUNTER")->Get_Cell_Info(1)->Font_Color(), kKind_Yellow) << kind;
  }
}

TEST_P(Inv_Grid_Test, TheItemsALineMayTake) {
  make_grid_company(36);
  // A catalogue shipment's invoice takes catalogue items only.
  TD_E_ABS_INV& form = open(LATIN, "CR", "SH1");
  form.set_extra_value("SHIPMENT_CATEGORY", "C");
  ASSERT_EQ(type(form, "DISTR_ID", "120001"), kLogicTrue) << last_box();
  O_Grid& grid = *form.Voucher_Grid();
  grid.Add_Empty_Row();
  EXPECT_EQ(type_cell(form, "ITEM_ID", 1, "A"), kLogicFalse);
  EXPECT_EQ(type_cell(form, "ITEM_ID", 1, "CI"), kLogicTrue) << last_box();
  // While offers are computed the lines they write are not narrowed.
  form.F_In_Calc_Offer = kLogicTrue;
  grid.Add_Empty_Row();
  EXPECT_EQ(type_cell(form, "ITEM_ID", 2, "A"), kLogicTrue) << last_box();
  EXPECT_EQ(grid.get_column_by_id("ITEM_ID")->Valid_Filter(), "(ITEM_ID=ITEM_ID)");
  form.F_In_Calc_Offer = kLogicFalse;
  // A prize of A's offer named by category takes items of that category
  // (a quote in it, bound), keeping its kind and tag.
  TD_E_ABS_INV& sale = open_sale();
  ASSERT_EQ(enter(sale, 1, "A", "1"), kLogicTrue) << last_box();
  code_line(sale, 2, "B", 5, "A");
  O_Grid& g2 = *sale.Voucher_Grid();
  // A's record offer has no dates, so entry emptied its prize cells.
  g2.Set_astext("ITEM_PRIZE_DS_ITEM_CATEGORY", 1, "K'1");
  g2.Set_astext("OFFER_ITEM_ID", 2, "A");
  g2.Set_astext("DS_ITEM_CATEGORY", 2, "K'1");
  g2.Set_astext("OFFER_ITEM_ID", 1, "K'1");
  g2.get_column_by_id("ITEM_ID")->assign_Old_Value_Cell(2);
  EXPECT_EQ(pre(&TD_E_ABS_INV::ITEM_ID_PreValid, sale, 2), kLogicTrue);
  EXPECT_EQ(type_cell(sale, "ITEM_ID", 2, "N"), kLogicFalse) << "not of the category";
  EXPECT_EQ(type_cell(sale, "ITEM_ID", 2, "K"), kLogicTrue) << last_box();
  EXPECT_EQ(text(sale, "GIFT_TYPE", 2), "5");
  EXPECT_EQ(text(sale, "DS_PRIZE_ROW_ID", 2), "A");
  EXPECT_EQ(sale.F_Dont_Chek_Duplication, 0);
  // Other free lines are not the user's to change.
  code_line(sale, 3, "B", 7, "OFF1");
  EXPECT_EQ(pre(&TD_E_ABS_INV::ITEM_ID_PreValid, sale, 3), kLogicFalse);
  EXPECT_EQ(sale.Find_Prize_Row_By_Tag("OFF1"), 3);
  EXPECT_EQ(sale.Find_Prize_Row_By_Tag("A"), -1) << "an item-offer prize is found by its source";
  EXPECT_EQ(sale.Find_Prize_Source_Row(2), 1);
}

TEST_P(Inv_Grid_Test, TheScreenLeftOverRules) {
  make_grid_company(37);
  // A credit invoice is not saved without its shipment; a cash one is.
  EXPECT_FALSE(control(open(LATIN, "CR"), "DS_SHIPMENT")->GetSave_Empty());
  EXPECT_TRUE(control(open(LATIN, "CA"), "DS_SHIPMENT")->GetSave_Empty());
  // Shown to a clerk, the screen offers no modify or delete.
  Current_User().SetLocal_User_Type(utNORMAL_USER);
  TD_E_ABS_INV& form = open();
  form.set_perm_item(ptUPD_PERM, kLogicTrue);
  form.set_perm_item(ptDEL_PERM, kLogicTrue);
  form.show();
  EXPECT_EQ(form.Perm().Get_Logic(ptUPD_PERM), kLogicFalse);
  EXPECT_EQ(form.Perm().Get_Logic(ptDEL_PERM), kLogicFalse);
  form.hide();
}

TEST_P(Inv_Grid_Test, GridGrabsInBothLanguages) {
  make_grid_company(38);
  for (T_Language language : {LATIN, ARABIC}) {
    TD_E_ABS_INV& form = open(language);
    ASSERT_EQ(type(form, "DISTR_ID", "120001"), kLogicTrue) << last_box();
    ASSERT_EQ(enter(form, 1, "A", "2"), kLogicTrue) << last_box();
    ASSERT_EQ(enter(form, 2, "W", "3"), kLogicTrue) << last_box();
    ASSERT_EQ(enter(form, 3, "D", "4"), kLogicTrue) << last_box();
    ASSERT_EQ(enter(form, 4, "B"), kLogicTrue) << last_box();
    ASSERT_EQ(set_and_valid(form, "IS_GIFT", 4, "1"), kLogicTrue) << last_box();
    ASSERT_EQ(set_and_valid(form, "ST_QTY", 4, "1"), kLogicTrue) << last_box();
    int row = 5;
    for (const auto& [kind, tag] : std::vector<std::pair<int, const char*>>{
             {5, "A"}, {7, "OFF1"}, {8, "SLC;1"}, {11, "ACT1"}, {12, "SEL1"}, {14, "INA1"}})
      code_line(form, row++, "K", kind, tag);
    form.Voucher_Grid()->Go_To("ITEM_ID", 1);
    form.resize(980, 640);
    grab(form, language == LATIN ? "d_e_abs_inv_grid_en" : "d_e_abs_inv_grid_ar");
  }
}

}  // namespace
}  // namespace vdo
