// The return screens' offer buttons on both engines, offscreen: the
// recheck gives back the BP-offer gift the returned BP no longer pays for
// (earlier returns counted) and saves the return with it; a return that
// would leave a month offer's gift unpaid is refused with its detail in
// the screen's language and save, modify and delete switched off; program
// lines block the recheck and the whole-invoice return; a set-offer line
// stops the recheck; an item-combination gift follows its item; the
// brand distributors are never checked.
#include "distribution/screens/invoices/ret_inv_form.h"

#include "distribution/screens/invoices/inv_form_fixture.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>
#include <string>
#include <vector>

#include "controls/panels/buttons.h"
#include "distribution/core/ship_lookups.h"
#include "distribution/invoices/inv_returns.h"
#include "distribution/invoices/ret_offers_bp.h"
#include "forms/screens/screen_class.h"
#include "forms/toolbars/tool_bars.h"
#include "grids/grid/table_grid.h"

namespace vdo {
namespace ret_offers_test {

using testing_inv::Engine;
using testing_inv::Inv_Form_Test;

// A line of a source invoice: item, kind, quantity (all issued), BP a
// unit, prize tag.
struct Src_Line {
  const char* item;
  const char* kind;
  const char* qty;
  const char* bp;
  const char* tag = "";
};

class Ret_Offers_Test : public Inv_Form_Test {
 protected:
  // A cash invoice of 120001 at centre 1 with its lines and issue voucher;
  // TOTAL_BP the lines' BP.
  void source(const std::string& id, const std::string& date, const std::vector<Src_Line>& lines,
              const std::string& type = "CA") {
    Decimal total;
    for (const Src_Line& l : lines) {
      Decimal qty, bp, line_bp;
      Text2Dec(l.qty, qty);
      Text2Dec(l.bp, bp);
      Dec_Mul(qty, bp, 6, line_bp);
      Dec_Add(total, line_bp, total);
    }
    run_setup("INSERT INTO " + physical("AR_INV_TBL") +
              " (S_SERIAL, FLAG_TYPE, DOC_ID, DOC_DATE, DISTR_ID, SL_LOC_ID, STORE_ID, MODULE_ID, VOU_SIGN, "
              "HOLD_PAY, VOID, RET_VAL, TOTAL_BP, DISC_RATIO, DISC_VAL) VALUES ('H" + id + "', '" + type + "', '" +
              id + "', '" + date + "', '120001', '1', 'S001', 'SA', 1, '0', '0', 0, " + Dec2Text(total) + ", 0, 0)");
    run_setup("INSERT INTO " + physical("ST_TRANS_HEADERS_TBL") +
              " (S_SERIAL, TRANS_TYPE, VOU_ID, TRNSF_TYPE, ORG_VOU, STORE_ID) VALUES ('V" + id + "', 'SL_IS_SLO_O', 'V" +
              id + "', '" + type + "', '" + id + "', 'S001')");
    int n = 0;
    for (const Src_Line& l : lines) {
      const std::string c = std::to_string(++n);
      const std::string price = std::string(l.kind) == "0" ? "10" : "0";
      run_setup("INSERT INTO " + physical("SA_INVOICES_ITEMS_TBL") +
                " (S_SERIAL, DOC_TYPE, DOC_ID, COUNTER, ITEM_ID, GIFT_TYPE, QTY, ST_QTY, PRICE, NET_VALUE, NET_TOTAL, "
                "PACK_UNITS, ITEM_BP, DISC_RAT, DISC_VAL, DS_PRIZE_ROW_ID, DLV_QTY) VALUES ('L" + id + "-" + c +
                "', '" + type + "', '" + id + "', '" + c + "', '" + l.item + "', '" + l.kind + "', " + l.qty + ", " +
                l.qty + ", " + price + ", " + price + ", " + price + " * " + l.qty + ", 1, " + l.bp + ", 0, 0, '" +
                l.tag + "', " + l.qty + ")");
      run_setup("INSERT INTO " + physical("ST_TRANS_DETAILS_TBL") +
                " (S_SERIAL, TRANS_TYPE, VOU_ID, COUNTER, ITEM_ID, STORE_ID, QTY, VOU_SIGN, RATIO) VALUES ('I" + id +
                "-" + c + "', 'SL_IS_SLO_O', 'V" + id + "', '" + c + "', '" + l.item + "', 'S001', " + l.qty +
                ", -1, " + l.kind + ")");
    }
  }
  // A stored return of the source of `bp` BP.
  void earlier_return(const std::string& id, const std::string& org_id, const std::string& bp) {
    run_setup("INSERT INTO " + physical("AR_INV_TBL") +
              " (S_SERIAL, FLAG_TYPE, DOC_ID, DOC_DATE, DISTR_ID, SL_LOC_ID, MODULE_ID, VOU_SIGN, VOID, ORG_INV_ID, "
              "TOTAL_BP) VALUES ('H" + id + "', 'RC', '" + id + "', '2024-05-10', '120001', '1', 'SA', -1, '0', '" +
              org_id + "', " + bp + ")");
  }
  void offer_bp(const std::string& code, const std::string& per, const std::string& for_all_inv,
                const std::string& prize_item, const std::string& prize_qty) {
    O_Flds rec;
    rec.Add_Text_Fld("DS_OFFER_BP", code);
    rec.Add_Text_Fld("ANAME", "a-" + code);
    rec.Add_Text_Fld("LNAME", "Offer " + code);
    rec.Add_Text_Fld("HELD", "0");
    rec.Add_Date_Fld("FROM_DATE", "2024-05-01");
    rec.Add_Date_Fld("TO_DATE", "2024-05-31");
    rec.Add_Num_Fld("OFFER_BP", Text2Num(per));
    rec.Add_Text_Fld("FOR_PROGRAMS", "0");
    rec.Add_Text_Fld("FOR_ALL_INV", for_all_inv);
    rec.Add_Text_Fld("IS_CATEGORY", "0");
    rec.Add_Num_Fld("MAX_BP", 0);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_OFFER_BP_TBL", rec), 0) << code;
    O_Flds row;
    row.Add_Text_Fld("DS_OFFER_BP", code);
    row.Add_Text_Fld("COUNTER", "1");
    row.Add_Text_Fld("ITEM_ID", prize_item);
    row.Add_Num_Fld("QTY", Text2Num(prize_qty));
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_OFFER_BP_PRIZE_TBL", row), 0) << code;
  }
  void offer_for_item(const std::string& code, const std::string& item, const std::string& bonus,
                      const std::string& chosen) {
    O_Flds rec;
    rec.Add_Text_Fld("DS_OFFER_FOR_ITEM", code);
    rec.Add_Text_Fld("ANAME", "a-" + code);
    rec.Add_Text_Fld("LNAME", "l-" + code);
    rec.Add_Text_Fld("HELD", "0");
    rec.Add_Date_Fld("FROM_DATE", "2024-05-01");
    rec.Add_Date_Fld("TO_DATE", "2024-05-31");
    rec.Add_Text_Fld("CHOOSEN", chosen);
    rec.Add_Num_Fld("QTY_FOR_OFFER", 1);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_OFFER_FOR_ITEM_TBL", rec), 0) << code;
    for (const auto& [type, id] : {std::pair<const char*, std::string>{"ITEM", item}, {"BONUS", bonus}}) {
      O_Flds row;
      row.Add_Text_Fld("DS_OFFER_FOR_ITEM", code);
      row.Add_Text_Fld("ITEM_TYPE", type);
      row.Add_Text_Fld("COUNTER", "1");
      row.Add_Text_Fld("ITEM_ID", id);
      row.Add_Num_Fld("QTY", 1);
      ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_OFFER_FOR_ITEM_DETAIL_TBL", row), 0) << code;
    }
  }

  template <class Screen>
  Screen& open_screen(const std::string& screen_id, T_Language language,
                      const std::vector<std::pair<const char*, const char*>>& extra_params) {
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form("T" + screen_id, nullptr, kSession);
    auto* form = dynamic_cast<Screen*>(made.get());
    EXPECT_NE(form, nullptr) << (log_.entries.empty() ? "" : log_.entries.back());
    if (form == nullptr) throw std::runtime_error("no screen " + screen_id);
    made.release();
    forms_.emplace_back(form);
    EXPECT_EQ(form->Load_Status(), 0) << form->Load_Error();
    TC_SA_Params& params = *form->Get_Ds_Params();
    for (const auto& [name, value] : {std::pair<const char*, const char*>{"DEF_SL_LOC", "1"},
                                      {"DEF_ST", "S001"},
                                      {"DS_INV_TAX_PERCENT", "14"},
                                      {"DS_SHOW_ORDER_IN_INVOICE", "0"},
                                      {"DS_USE_ITEM_CLASSIFY", "0"},
                                      {"DS_MAX_RET_DAYS", "1"},
                                      {"DS_MAX_CR_RET_DAYS", "30"},
                                      {"REQ_ORG_VOU", "0"}})
      params.Set_Param_Text(name, value);
    for (const auto& [name, value] : extra_params) params.Set_Param_Text(name, value);
    session_.error_no = 0;
    form->SetOwner_Module_Id("SA");
    form->Perm().Set_Full_Permission();
    form->Start_Form(form);
    form->Set_Lang(language);
    return *form;
  }
  TD_E_RC_INV& cash_return(T_Language language = LATIN,
                           const std::vector<std::pair<const char*, const char*>>& extra = {}) {
    return open_screen<TD_E_RC_INV>("D_E_RC_INV", language, extra);
  }
  // The cash return of the source, loaded.
  TD_E_RC_INV& returning(const std::string& org_id, T_Language language = LATIN,
                         const std::vector<std::pair<const char*, const char*>>& extra = {}) {
    TD_E_RC_INV& form = cash_return(language, extra);
    EXPECT_EQ(type(form, "ORG_INV_ID", org_id), kLogicTrue) << last_box();
    return form;
  }
  // A button of the screen pressed with the mouse.
  static void press(TD_E_ABS_INV& form, const char* id) {
    for (QObject* child : form.findChildren<QObject*>())
      if (auto* button = dynamic_cast<O_UserBtn*>(child); button != nullptr && button->Btn_Id() == id) {
        if (auto* inner = button->findChild<QAbstractButton*>(); inner != nullptr && inner->isVisible())
          QTest::mouseClick(inner, Qt::LeftButton);
        else
          button->Click_Button();
        return;
      }
    ADD_FAILURE() << "no button " << id;
  }
  // The grid's lines, each "item|kind|qty|st_qty|mark".
  static std::vector<std::string> grid_lines(TD_E_ABS_INV& form) {
    std::vector<std::string> out;
    O_Grid& grid = *form.Voucher_Grid();
    for (int row = 1; row <= grid.Row_Count(); ++row) {
      if (grid.Empty_Row(row) == kLogicTrue) continue;
      out.push_back(Trim_Text(grid.Get_astext("ITEM_ID", row)) + "|" + Trim_Text(grid.Get_astext("GIFT_TYPE", row)) +
                    "|" + cell(form, "QTY", row) + "|" + cell(form, "ST_QTY", row) + "|" +
                    Trim_Text(grid.Get_astext("RETURN_ROW", row)));
    }
    return out;
  }
  static int row_of(TD_E_ABS_INV& form, const std::string& item, const std::string& kind = "0") {
    O_Grid& grid = *form.Voucher_Grid();
    for (int row = 1; row <= grid.Row_Count(); ++row)
      if (Trim_Text(grid.Get_astext("ITEM_ID", row)) == item && Trim_Text(grid.Get_astext("GIFT_TYPE", row)) == kind)
        return row;
    return 0;
  }
  static T_Logic mark(TD_E_ABS_INV& form, int row, const char* value) {
    O_Grid& grid = *form.Voucher_Grid();
    O_Column* column = grid.get_column_by_id("RETURN_ROW");
    if (const T_Logic ok = column->Cell_Can_Be_Focused(row); ok != kLogicTrue) return ok;
    // The cell's value on entering it, as focusing it keeps it.
    column->assign_Old_Value_Cell(row);
    grid.Set_astext("RETURN_ROW", row, value);
    return grid.Valid_Cell("RETURN_ROW", row);
  }
  // A new return: its save on (modify and delete wait for a stored one).
  static bool saving_on(TD_E_ABS_INV& form) { return form.Panel()->btn_enable("SYS_BTN_SAVE"); }
  static bool saving_off(TD_E_ABS_INV& form) {
    for (const char* button : {"SYS_BTN_SAVE", "SYS_BTN_MODIFY", "SYS_BTN_DELETE"})
      if (form.Panel()->btn_enable(button)) return false;
    return true;
  }
  std::vector<std::string> rows(const std::string& sql) {
    std::vector<std::string> out;
    Db_Result result = select(sql);
    for (result.first(); !result.is_empty() && !result.eof(); result.next()) {
      std::string line;
      for (std::size_t c = 0; c < result.columns().size(); ++c) {
        const Column_Value& v = result.value(static_cast<int>(c));
        std::string text = v.is_null ? "<null>" : Trim_Text(v.text);
        Decimal d;
        if (!v.is_null && Text2Dec(text, d) == 0) text = Dec2Text(d);
        line += (c == 0 ? "" : "|") + text;
      }
      out.push_back(line);
    }
    return out;
  }
  std::string all_boxes() {
    std::string text;
    for (const auto& box : messages_.boxes) text += box.text + "\n";
    for (const auto& entry : log_.entries) text += entry + "\n";
    return text;
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Ret_Offers_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

// A 250-BP invoice (A 10 x 10 BP, B 3 x 50 BP) with the gift G x 2 of an
// offer of 100 BP counted on the invoice alone: what the recheck gives back.
TEST_P(Ret_Offers_Test, TheRecheckGivesBackTheGiftTheReturnedBPPaidFor) {
  make_company(comp(81));
  item("G", "0", "3", "0", "0", "0", "0");
  offer_bp("OB1", "100", "1", "G", "1");
  const std::vector<Src_Line> lines = {{"A", "0", "10", "10"}, {"B", "0", "3", "50"}, {"G", "7", "2", "0", "OB1"}};
  source("1290000081", "2024-05-10", lines);
  source("1290000082", "2024-05-10", lines);
  earlier_return("1290000089", "1290000082", "30");
  struct Case {
    const char* name;
    const char* org_id;
    const char* a_back;
    std::vector<std::string> after;
  };
  const Case cases[] = {
      {"60 BP back: one gift goes with it", "1290000081", "6", {"A|0|6|6|1", "G|7|1|1|1"}},
      {"40 BP back: both gifts stay", "1290000081", "4", {"A|0|4|4|1"}},
      {"30 earlier and 30 now", "1290000082", "3", {"A|0|3|3|1", "G|7|1|1|1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TD_E_RC_INV& form = returning(c.org_id);
    ASSERT_EQ(type_cell(form, "ST_QTY", row_of(form, "A"), c.a_back), kLogicTrue) << last_box();
    ASSERT_EQ(mark(form, row_of(form, "B"), "0"), kLogicTrue) << last_box();
    messages_.boxes.clear();
    press(form, "Offer_BP_Btn");
    EXPECT_EQ(grid_lines(form), c.after) << all_boxes();
    EXPECT_FALSE(form.Voucher_Grid()->isEnabled()) << "further edits need the screen cleared";
    EXPECT_TRUE(saving_on(form));
  }
  // The first case saved: the gift line goes back with the return.
  TD_E_RC_INV& form = returning("1290000081");
  ASSERT_EQ(type_cell(form, "ST_QTY", row_of(form, "A"), "6"), kLogicTrue) << last_box();
  ASSERT_EQ(mark(form, row_of(form, "B"), "0"), kLogicTrue) << last_box();
  press(form, "Offer_BP_Btn");
  messages_.boxes.clear();
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << all_boxes();
  EXPECT_EQ(rows("SELECT B.ITEM_ID, B.GIFT_TYPE, B.QTY, A.TOTAL_BP FROM " + physical("AR_INV_TBL") + " A, " +
                 physical("SA_INVOICES_ITEMS_TBL") +
                 " B WHERE A.FLAG_TYPE = 'RC' AND A.ORG_INV_ID = '1290000081' AND B.DOC_TYPE = A.FLAG_TYPE AND "
                 "B.DOC_ID = A.DOC_ID ORDER BY B.GIFT_TYPE"),
            (std::vector<std::string>{"A|0|6|60", "G|7|1|60"}));
  EXPECT_EQ(rows("SELECT DS_PRIZE_ROW_ID FROM " + physical("SA_INVOICES_ITEMS_TBL") +
                 " WHERE DOC_TYPE = 'RC' AND GIFT_TYPE = '7'"),
            std::vector<std::string>{"OB1"});
  EXPECT_EQ(rows("SELECT ITEM_ID, RET_QTY FROM " + physical("SA_INVOICES_ITEMS_TBL") +
                 " WHERE DOC_ID = '1290000081' ORDER BY COUNTER"),
            (std::vector<std::string>{"A|6", "B|<null>", "G|1"}));
}

// A month offer earned over two invoices: a return that leaves less BP
// than its gift needs is refused with the detail of the screen's language
// and save, modify and delete off; the same return is never checked for a
// brand distributor, and one of 0 BP passes.
TEST_P(Ret_Offers_Test, AReturnThatLeavesTheMonthsGiftUnpaidIsRefused) {
  make_company(comp(83));
  item("G", "0", "3", "0", "0", "0", "0");
  offer_bp("OM1", "100", "0", "G", "1");
  // 50 BP with the gift, then 150 BP: 200 in the month, one gift of 100.
  source("1290000083", "2024-05-02", {{"B", "0", "1", "50"}, {"G", "7", "1", "0", "OM1"}});
  source("1290000084", "2024-05-10", {{"A", "0", "15", "10"}});
  struct Case {
    const char* name;
    T_Language language;
    const char* a_back;
    const char* brand;
    const char* detail;  // "" passes
  };
  const Case cases[] = {
      {"100 back leaves 100", LATIN, "10", "", ""},
      {"110 back leaves 90", LATIN, "11", "",
       " - Inv. Offers -  - Distr BP = 90 - Offers BP = 100 - Diff BP = -10"},
      {"110 back, in Arabic", ARABIC, "11", "", " - عروض الفواتير -  - نقاط العضو = 90 - نقاط العروض = 100 - الفرق = -10"},
      {"110 back by a brand distributor", LATIN, "11", "120001", ""},
      {"0 BP back", LATIN, "0", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TD_E_RC_INV& form = returning("1290000084", c.language, {{"DS_TRELLAN_DISTR", c.brand}});
    const int a = row_of(form, "A");
    if (std::string(c.a_back) == "0")
      ASSERT_EQ(mark(form, a, "0"), kLogicTrue) << last_box();
    else
      ASSERT_EQ(type_cell(form, "ST_QTY", a, c.a_back), kLogicTrue) << last_box();
    messages_.boxes.clear();
    press(form, "Offer_BP_Btn");
    if (std::string(c.detail).empty()) {
      EXPECT_FALSE(shown(kDS_Ret_Gifts_Unpaid)) << all_boxes();
      EXPECT_TRUE(saving_on(form));
      continue;
    }
    EXPECT_TRUE(shown(kDS_Ret_Gifts_Unpaid)) << all_boxes();
    const std::string detail = c.language == ARABIC ? Utf8_To_Cp1256(c.detail) : std::string(c.detail);
    EXPECT_NE(last_box().find(detail), std::string::npos) << last_box();
    EXPECT_TRUE(saving_off(form));
    EXPECT_NE(form.do_Save_Form_Data(), 0);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM " + physical("AR_INV_TBL") + " WHERE FLAG_TYPE = 'RC'"),
              std::vector<std::string>{"0"});
  }
}

// A program line with a loaded quantity blocks the recheck and the whole
// invoice (20043); a set-offer line stops the recheck (20081).
TEST_P(Ret_Offers_Test, ProgramAndSetOfferLinesBlockTheReturn) {
  make_company(comp(85));
  item("P", "0", "3", "0", "0", "0", "0");
  source("1290000085", "2024-05-10", {{"A", "0", "5", "10"}, {"P", "8", "1", "0", "SLC;X;100"}});
  {
    SCOPED_TRACE("recheck");
    TD_E_RC_INV& form = returning("1290000085");
    messages_.boxes.clear();
    press(form, "Offer_BP_Btn");
    EXPECT_TRUE(shown(kDS_Ret_Program_Lines)) << all_boxes();
    EXPECT_TRUE(saving_off(form));
    EXPECT_TRUE(form.Voucher_Grid()->isEnabled());
  }
  {
    SCOPED_TRACE("whole invoice");
    TD_E_RC_INV& form = returning("1290000085");
    form.F_Change_Flag = kLogicFalse;
    messages_.boxes.clear();
    press(form, "Ret_INV_Btn");
    EXPECT_TRUE(shown(kDS_Ret_Program_Lines)) << all_boxes();
    EXPECT_TRUE(saving_off(form));
    EXPECT_FALSE(form.F_Whole_Inv);
  }
  {
    SCOPED_TRACE("a set-offer line");
    source("1290000086", "2024-05-10", {{"A", "0", "5", "10"}});
    TD_E_RC_INV& form = returning("1290000086");
    const int a = row_of(form, "A");
    form.Voucher_Grid()->Set_astext("ITEM_TYPE", a, "2");
    form.Voucher_Grid()->Set_asnum("ITEM_OFFER_INV_BP", a, 10);
    messages_.boxes.clear();
    press(form, "Offer_BP_Btn");
    EXPECT_TRUE(shown(kDS_Ret_Set_Offer_Lines)) << all_boxes();
    EXPECT_TRUE(form.Voucher_Grid()->isEnabled());
  }
}

// The whole invoice: every line but the bag goes back, the gifts with it,
// and it saves without a recheck.
TEST_P(Ret_Offers_Test, TheWholeInvoiceGoesBackWithItsGifts) {
  make_company(comp(87));
  item("G", "0", "3", "0", "0", "0", "0");
  item("BAG", "0", "1", "0", "0", "0", "0");
  offer_bp("OB2", "100", "1", "G", "1");
  source("1290000087", "2024-05-10",
         {{"A", "0", "10", "10"}, {"B", "0", "3", "50"}, {"G", "7", "2", "0", "OB2"}, {"BAG", "9", "1", "0"}});
  TD_E_RC_INV& form = returning("1290000087");
  ASSERT_EQ(mark(form, row_of(form, "B"), "0"), kLogicTrue) << last_box();
  messages_.boxes.clear();
  press(form, "Ret_INV_Btn");
  EXPECT_TRUE(form.F_Whole_Inv) << all_boxes();
  EXPECT_EQ(grid_lines(form),
            (std::vector<std::string>{"A|0|10|10|1", "B|0|3|3|1", "G|7|2|2|1", "BAG|9|1|1|0"}));
  EXPECT_EQ(num(form, "TOTAL_BP"), "250");
  EXPECT_TRUE(saving_on(form));
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << all_boxes();
  EXPECT_EQ(rows("SELECT ITEM_ID, GIFT_TYPE, QTY FROM " + physical("SA_INVOICES_ITEMS_TBL") +
                 " WHERE DOC_TYPE = 'RC' ORDER BY ITEM_ID"),
            (std::vector<std::string>{"A|0|10", "B|0|3", "G|7|2"}));
}

// An item-combination gift follows its item: the chosen line (152) before
// the other (151); unmarked with it.
TEST_P(Ret_Offers_Test, AnItemCombinationGiftFollowsItsItem) {
  make_company(comp(89));
  item("X", "0", "3", "0", "0", "0", "0");
  offer_for_item("IA", "A", "X", "1");
  source("1290000089", "2024-05-10",
         {{"A", "0", "2", "10"}, {"X", "151", "1", "0", "IA"}, {"X", "152", "1", "0", "IA"}, {"B", "0", "1", "5"}});
  TD_E_RC_INV& form = returning("1290000089");
  form.Offer_for_item_BtnClick();
  EXPECT_EQ(grid_lines(form),
            (std::vector<std::string>{"A|0|2|2|1", "X|151|1|1|0", "X|152|1|1|1", "B|0|1|1|1"}));
  ASSERT_EQ(mark(form, row_of(form, "A"), "0"), kLogicTrue) << last_box();
  form.Offer_for_item_BtnClick();
  EXPECT_EQ(grid_lines(form),
            (std::vector<std::string>{"A|0|2|2|0", "X|151|1|1|0", "X|152|1|1|0", "B|0|1|1|1"}));
  ASSERT_EQ(mark(form, row_of(form, "A"), "1"), kLogicTrue) << last_box();
  messages_.boxes.clear();
  press(form, "Offer_BP_Btn");
  EXPECT_EQ(grid_lines(form), (std::vector<std::string>{"A|0|2|2|1", "X|152|1|1|1", "B|0|1|1|1"})) << all_boxes();
}

// The credit return's change confirmation needs its shipment first.
TEST_P(Ret_Offers_Test, ACreditChangeIsConfirmedOnlyWithItsShipment) {
  make_company(comp(91));
  source("1290000091", "2024-05-02", {{"A", "0", "2", "10"}}, "CR");
  TD_E_RT_INV& form = open_screen<TD_E_RT_INV>("D_E_RT_INV", LATIN, {});
  ASSERT_EQ(type(form, "ORG_INV_ID", "1290000091"), kLogicTrue) << last_box();
  messages_.boxes.clear();
  form.Change_OK_BtnClick();
  EXPECT_TRUE(shown(kDS_No_Shipment_No)) << all_boxes();
  EXPECT_NE(form.CHANGE_Inv_Ok, kLogicTrue);
}

// During an invoice change a line given back is checked: an unissued
// quantity the store holds must be issued instead (20077); a fully issued
// line only within the days allowed for a change (20085).
TEST_P(Ret_Offers_Test, AnInvoiceChangeGivesBackOnlyWhatTheRulesAllow) {
  make_company(comp(95));
  source("1290000095", "2024-05-10", {{"A", "0", "5", "10"}, {"B", "0", "2", "5"}});
  // 2 of A sold but never issued: the store holds 20.
  run_setup("UPDATE " + physical("ST_TRANS_DETAILS_TBL") + " SET QTY = 3 WHERE S_SERIAL = 'I1290000095-1'");
  source("1290000096", "2024-05-02", {{"A", "0", "2", "10"}, {"B", "0", "1", "5"}});
  struct Case {
    const char* name;
    const char* org_id;
    const char* item;
    const char* no_inv_if_reserved;
    const char* max_days;
    int message;
  };
  const Case cases[] = {
      {"unissued and in store", "1290000095", "A", "1", "0", kDS_Change_Item_In_Store},
      {"unissued, the rule off", "1290000095", "A", "0", "0", 0},
      {"issued, 8 days of 30", "1290000096", "A", "0", "30", 0},
      {"issued, 8 days of 5", "1290000096", "A", "0", "5", kDS_Change_Days_Passed},
      {"issued, no limit of days", "1290000096", "B", "1", "0", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TD_E_RC_INV& form = cash_return(LATIN, {{"DS_NO_INV_IF_RSRV", c.no_inv_if_reserved},
                                            {"DS_MAX_DAYS_FOR_CHANGE", c.max_days}});
    form.IS_CHANGE_Inv = kLogicTrue;
    ASSERT_EQ(type(form, "ORG_INV_ID", c.org_id), kLogicTrue) << last_box();
    messages_.boxes.clear();
    const T_Logic ok = mark(form, row_of(form, c.item), "0");
    if (c.message == 0) {
      EXPECT_EQ(ok, kLogicTrue) << all_boxes();
    } else {
      EXPECT_NE(ok, kLogicTrue);
      EXPECT_TRUE(shown(c.message)) << all_boxes();
    }
  }
}

// The recheck and its refusal laid out in both languages.
TEST_P(Ret_Offers_Test, TheRecheckedReturnGrabbed) {
  if (GetParam() != Engine::sqlite) GTEST_SKIP() << "the pictures once";
  make_company(comp(93));
  item("G", "0", "3", "0", "0", "0", "0");
  offer_bp("OB3", "100", "1", "G", "1");
  source("1290000093", "2024-05-10", {{"A", "0", "10", "10"}, {"B", "0", "3", "50"}, {"G", "7", "2", "0", "OB3"}});
  for (T_Language language : {LATIN, ARABIC}) {
    TD_E_RC_INV& form = returning("1290000093", language);
    form.show();
    ASSERT_EQ(type_cell(form, "ST_QTY", row_of(form, "A"), "6"), kLogicTrue) << last_box();
    ASSERT_EQ(mark(form, row_of(form, "B"), "0"), kLogicTrue) << last_box();
    press(form, "Offer_BP_Btn");
    grab(form, std::string("return_rechecked_") + (language == ARABIC ? "ar" : "en"));
    form.hide();
  }
}

}  // namespace ret_offers_test
}  // namespace vdo
