// The offers run of the invoice screen on both engines, offscreen: the
// button writes the BP, slice and item-combination gift lines and gives the
// same lines when pressed again; a change to a sold line removes them and
// the save refuses (20024) until the offers run again; two invoices of one
// distributor that each earned the month's last prize: the second is
// refused at its save and saves without it after a new run; the timers run
// again after a run that failed; the offers load once per offer date; the
// checks that stop the button before any change (items below their minimum
// BP, the shower and item shares); the exchange's shower check over its two
// grids; the bag line removed with the automatic lines; a sales order's
// date as the offer date; the screen with its gift lines grabbed in English
// and Arabic.
#include "distribution/screens/invoices/inv_form.h"

#include "distribution/screens/invoices/inv_form_fixture.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <random>
#include <QTest>
#include <string>
#include <vector>

#include "controls/base/qt_text.h"
#include "controls/dialogs/error_dlg.h"
#include "controls/panels/buttons.h"
#include "core/timers.h"
#include "data/db/faults.h"
#include "distribution/core/ship_lookups.h"
#include "distribution/invoices/inv_voucher.h"
#include "distribution/screens/invoices/shower_grids.h"
#include "forms/editors/editor_kit.h"
#include "grids/grid/table_grid.h"
#include "kit/modal_driver.h"
#include "modules/detail_class.h"

namespace vdo {
namespace inv_offers_test {

using testing_inv::Engine;
using testing_inv::Inv_Form_Test;

class Inv_Offers_Test : public Inv_Form_Test {
 protected:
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
  void offer_for_item(const std::string& code, const std::string& item, const std::string& per,
                      const std::string& bonus, const std::string& bonus_qty) {
    O_Flds rec;
    rec.Add_Text_Fld("DS_OFFER_FOR_ITEM", code);
    rec.Add_Text_Fld("ANAME", "a-" + code);
    rec.Add_Text_Fld("LNAME", "l-" + code);
    rec.Add_Text_Fld("HELD", "0");
    rec.Add_Date_Fld("FROM_DATE", "2024-05-01");
    rec.Add_Date_Fld("TO_DATE", "2024-05-31");
    rec.Add_Text_Fld("CHOOSEN", "0");
    rec.Add_Num_Fld("QTY_FOR_OFFER", Text2Num(per));
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_OFFER_FOR_ITEM_TBL", rec), 0) << code;
    for (const auto& [type, id, qty] : {std::tuple<const char*, std::string, std::string>{"ITEM", item, "1"},
                                        {"BONUS", bonus, bonus_qty}}) {
      O_Flds row;
      row.Add_Text_Fld("DS_OFFER_FOR_ITEM", code);
      row.Add_Text_Fld("ITEM_TYPE", type);
      row.Add_Text_Fld("COUNTER", "1");
      row.Add_Text_Fld("ITEM_ID", id);
      row.Add_Num_Fld("QTY", Text2Num(qty));
      ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_OFFER_FOR_ITEM_DETAIL_TBL", row), 0) << code;
    }
  }
  void offer_slice(const std::string& code, const std::string& item, const std::string& bp) {
    O_Flds rec;
    rec.Add_Text_Fld("DS_OFFER_SLICE", code);
    rec.Add_Text_Fld("ANAME", "a-" + code);
    rec.Add_Text_Fld("LNAME", "l-" + code);
    rec.Add_Text_Fld("HELD", "0");
    rec.Add_Date_Fld("FROM_DATE", "2024-05-01");
    rec.Add_Date_Fld("TO_DATE", "2024-05-31");
    rec.Add_Num_Fld("MAX_TIMES", 0);
    rec.Add_Text_Fld("FOR_PROGRAMS", "0");
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_OFFER_SLICE_HEADER_TBL", rec), 0) << code;
    O_Flds row;
    row.Add_Text_Fld("DS_OFFER_SLICE", code);
    row.Add_Text_Fld("COUNTER", "1");
    row.Add_Text_Fld("ITEM_ID", item);
    row.Add_Num_Fld("QTY", 1);
    row.Add_Num_Fld("OFFER_BP", Text2Num(bp));
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_OFFER_SLICE_TBL", row), 0) << code;
  }
  // A stored invoice of 120001 at centre 1 this month, with a gift line.
  void history(const std::string& id, const std::string& total_bp, const std::string& gift_item,
               const std::string& gift_qty, const std::string& tag) {
    O_Flds rec;
    rec.Add_Text_Fld("FLAG_TYPE", "CA");
    rec.Add_Text_Fld("DOC_ID", id);
    rec.Add_Text_Fld("DISTR_ID", "120001");
    rec.Add_Date_Fld("DOC_DATE", "2024-05-02");
    rec.Add_Num_Fld("TOTAL_BP", Text2Num(total_bp));
    rec.Add_Num_Fld("DISC_RATIO", 0);
    rec.Add_Num_Fld("VOU_SIGN", 1);
    rec.Add_Text_Fld("VOID", "0");
    rec.Add_Text_Fld("SL_LOC_ID", "1");
    rec.Add_Text_Fld("STORE_ID", "S001");
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "AR_INV_TBL", rec), 0) << id;
    O_Flds line;
    line.Add_Text_Fld("DOC_TYPE", "CA");
    line.Add_Text_Fld("DOC_ID", id);
    line.Add_Text_Fld("ITEM_ID", gift_item);
    line.Add_Num_Fld("QTY", Text2Num(gift_qty));
    line.Add_Text_Fld("GIFT_TYPE", "7");
    line.Add_Text_Fld("DS_PRIZE_ROW_ID", tag);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "SA_INVOICES_ITEMS_TBL", line), 0) << id;
  }

  // An invoice of 120001 with item A (BP 30) entered at the quantity.
  TD_E_ABS_INV& invoice(const std::string& qty, T_Language language = LATIN) {
    TD_E_ABS_INV& form = open(language);
    EXPECT_EQ(type(form, "DISTR_ID", "120001"), kLogicTrue) << last_box();
    EXPECT_EQ(enter(form, 1, "A", qty), kLogicTrue) << last_box();
    return form;
  }
  // The offers button pressed with the mouse.
  static void press_offers(TD_E_ABS_INV& form) {
    for (QObject* child : form.findChildren<QObject*>())
      if (auto* button = dynamic_cast<O_UserBtn*>(child); button != nullptr && button->Btn_Id() == "Offer_BP_Btn") {
        auto* inner = button->findChild<QAbstractButton*>();
        if (inner != nullptr) QTest::mouseClick(inner, Qt::LeftButton);
        else button->Click_Button();
        return;
      }
    ADD_FAILURE() << "no offers button";
  }
  // The grid's lines: item/kind/tag/qty.
  static std::vector<std::string> lines(TD_E_ABS_INV& form) {
    std::vector<std::string> out;
    O_Grid& grid = *form.Voucher_Grid();
    for (int row = 1; row <= grid.Row_Count(); ++row) {
      if (grid.Empty_Row(row) == kLogicTrue) continue;
      out.push_back(Trim_Text(grid.Get_astext("ITEM_ID", row)) + "/" + Trim_Text(grid.Get_astext("GIFT_TYPE", row)) +
                    "/" + Trim_Text(grid.Get_astext("DS_PRIZE_ROW_ID", row)) + "/" + cell(form, "QTY", row));
    }
    return out;
  }
  std::string engine() const { return GetParam() == Engine::sqlite ? "SQLite" : "MariaDB"; }
  std::vector<std::string> stored_lines() {
    std::vector<std::string> out;
    Db_Result result = select("SELECT ITEM_ID, GIFT_TYPE, DS_PRIZE_ROW_ID, QTY FROM " +
                              physical("SA_INVOICES_ITEMS_TBL") + " WHERE DOC_ID <> 'H1' ORDER BY ITEM_ID, GIFT_TYPE");
    for (result.first(); !result.is_empty() && !result.eof(); result.next()) {
      Decimal qty;
      Text2Dec(result.value(3).text, qty);
      out.push_back(Trim_Text(result.value(0).text) + "/" + Trim_Text(result.value(1).text) + "/" +
                    Trim_Text(result.value(2).text) + "/" + Dec2Text(qty));
    }
    return out;
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Inv_Offers_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Inv_Offers_Test, TheButtonWritesTheGiftLinesAndAChangedLineMakesThemStale) {
  make_company(comp(61));
  offer_bp("M100", "100", "0", "B", "1");
  offer_for_item("I1", "A", "2", "B", "1");
  offer_slice("S1", "B", "100");
  TD_E_ABS_INV& form = invoice("4");  // 120 BP
  ASSERT_EQ(form.F_Change_Flag, kLogicTrue) << "entering a sold line marks the offers stale";

  // Saved without a run: refused, nothing written.
  messages_.boxes.clear();
  EXPECT_NE(form.do_Save_Form_Data(), 0);
  EXPECT_TRUE(shown(kDS_Offers_Not_Recalculated)) << last_box();
  EXPECT_EQ(rows_of("AR_INV_TBL"), 0);

  press_offers(form);
  const std::vector<std::string> expected = {"A/0//4", "B/7/M100/1", "B/8/SLC;S1;100/1", "B/151/I1/2"};
  EXPECT_EQ(lines(form), expected) << last_box();
  EXPECT_EQ(form.F_Change_Flag, kLogicFalse);
  EXPECT_EQ(form.F_In_Calc_Offer, kLogicFalse);
  EXPECT_EQ(form.F_Dont_Chek_Duplication, 0);
  press_offers(form);
  EXPECT_EQ(lines(form), expected) << "a second press gives the same lines";

  // A changed sold quantity: every automatic line goes at once.
  EXPECT_EQ(type_qty(form, 1, "6"), kLogicTrue) << last_box();
  EXPECT_EQ(lines(form), std::vector<std::string>{"A/0//6"});
  EXPECT_EQ(form.F_Change_Flag, kLogicTrue);
  messages_.boxes.clear();
  EXPECT_NE(form.do_Save_Form_Data(), 0);
  EXPECT_TRUE(shown(kDS_Offers_Not_Recalculated)) << last_box();
  EXPECT_EQ(rows_of("AR_INV_TBL"), 0);

  press_offers(form);
  EXPECT_EQ(lines(form), (std::vector<std::string>{"A/0//6", "B/7/M100/1", "B/8/SLC;S1;100/1", "B/151/I1/3"}));
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  EXPECT_EQ(stored_lines(),
            (std::vector<std::string>{"A/0//6", "B/151/I1/3", "B/7/M100/1", "B/8/SLC;S1;100/1"}));
  grab(form, std::string("inv_offers_en_") + engine());
}

// 150 BP and one prize already this month; each invoice of 60 BP alone
// earns the second prize, both together do not earn a third.
TEST_P(Inv_Offers_Test, TwoInvoicesCannotBothEarnTheMonthsLastPrize) {
  make_company(comp(62));
  offer_bp("M100", "100", "0", "B", "1");
  history("H1", "150", "B", "1", "M100");
  TD_E_ABS_INV& first = invoice("2");
  TD_E_ABS_INV& second = invoice("2");
  press_offers(first);
  press_offers(second);
  ASSERT_EQ(lines(first), (std::vector<std::string>{"A/0//2", "B/7/M100/1"}));
  ASSERT_EQ(lines(second), (std::vector<std::string>{"A/0//2", "B/7/M100/1"}));
  ASSERT_EQ(first.do_Save_Form_Data(), 0) << last_box();
  const int stored = rows_of("SA_INVOICES_ITEMS_TBL");

  messages_.boxes.clear();
  EXPECT_NE(second.do_Save_Form_Data(), 0);
  EXPECT_TRUE(shown(kDS_Offers_Not_Recalculated)) << last_box();
  EXPECT_EQ(rows_of("AR_INV_TBL"), 2) << "the history and the first invoice";
  EXPECT_EQ(rows_of("SA_INVOICES_ITEMS_TBL"), stored);

  press_offers(second);
  EXPECT_EQ(lines(second), std::vector<std::string>{"A/0//2"});
  EXPECT_EQ(second.do_Save_Form_Data(), 0) << last_box();
  EXPECT_EQ(rows_of("AR_INV_TBL"), 3);
}

// A run whose step fails (the item-combination offers cannot be read)
// leaves the program's timers running; so does a run that succeeds.
TEST_P(Inv_Offers_Test, TheTimersRunAgainAfterEveryRun) {
  make_company(comp(63));
  o_timer* timer = Global_Timer_List().add_timer("OFFERS_RUN_TEST", 1000);
  int fired = 0;
  timer->add_event_stoped("COUNT", etany, [&](void*) { ++fired; }, 1000);
  timer->run_timer();
  TD_E_ABS_INV& form = invoice("2");
  press_offers(form);
  timer->tick_source().tick();
  EXPECT_EQ(fired, 1);

  run_setup("DROP TABLE " + physical("DS_OFFER_FOR_ITEM_TBL"));
  form.F_Last_Offer_Load_date.clear();
  messages_.boxes.clear();
  press_offers(form);
  EXPECT_FALSE(messages_.boxes.empty()) << "the failed load is shown";
  EXPECT_EQ(form.F_In_Calc_Offer, kLogicFalse);
  timer->tick_source().tick();
  EXPECT_EQ(fired, 2) << "the timer runs again";
  Global_Timer_List().remove_timer("OFFERS_RUN_TEST");
}

// The offers are read once per offer date.
TEST_P(Inv_Offers_Test, TheOffersLoadOncePerOfferDate) {
  make_company(comp(64));
  offer_bp("M100", "100", "0", "B", "1");
  TD_E_ABS_INV& form = invoice("2");
  ASSERT_EQ(form.Load_Offers(), 0);
  {
    Db_Statement_Trace trace;
    ASSERT_EQ(form.Load_Offers(), 0);
    EXPECT_TRUE(trace.statements().empty());
  }
  control(form, "DOC_DATE")->SetAsDate("2024-05-11");
  {
    Db_Statement_Trace trace;
    ASSERT_EQ(form.Load_Offers(), 0);
    EXPECT_FALSE(trace.statements().empty());
  }
  EXPECT_EQ(form.F_Last_Offer_Load_date, "2024-05-11");
}

// A set whose invoice-BP condition the other lines miss stops the button
// before any change.
TEST_P(Inv_Offers_Test, ASetOfferBelowItsBPStopsTheButton) {
  make_company(comp(65));
  offer_bp("M100", "100", "0", "B", "1");
  TD_E_ABS_INV& form = invoice("4");
  O_Grid& grid = *form.Voucher_Grid();
  grid.Add_Empty_Row();
  grid.Set_astext("ITEM_ID", 2, "B");
  grid.Set_astext("ITEM_TYPE", 2, "2");
  grid.Set_astext("ITEM_OFFER_INV_BP", 2, "500");
  messages_.boxes.clear();
  press_offers(form);
  EXPECT_TRUE(shown(20079)) << last_box();
  EXPECT_EQ(form.F_Change_Flag, kLogicTrue) << "nothing ran";
  EXPECT_EQ(lines(form).size(), 2u);
}

TEST_P(Inv_Offers_Test, TheGiftLinesInArabic) {
  make_company(comp(66));
  offer_bp("M100", "100", "0", "B", "1");
  offer_for_item("I1", "A", "2", "B", "1");
  TD_E_ABS_INV& form = invoice("4", ARABIC);
  press_offers(form);
  EXPECT_EQ(lines(form), (std::vector<std::string>{"A/0//4", "B/7/M100/1", "B/151/I1/2"}));
  grab(form, std::string("inv_offers_ar_") + engine());
}


// A dated row of the shower ratios and the item-share threshold.
void Shower_Params(TC_SA_Params& params, const char* ratio, const char* min_bp, const char* item_ratio_bp) {
  O_Abs_Detail_Class* grid = params.Detail_By_Id("DS_SHOWER_RATIO_GRID");
  ASSERT_NE(grid, nullptr);
  grid->Clear_Rows();
  if (*ratio != '\0') {
    const int row = grid->Add_Empty_Row() - 1;
    grid->Get_Col("DS_SHOWER_RATIO_DATE")->Set_AsText(row, "2024-01-01");
    grid->Get_Col("DS_SHOWER_RATIO")->Set_AsText(row, ratio);
    grid->Get_Col("DS_SHOWER_MIN_BP")->Set_AsText(row, min_bp);
  }
  params.Set_Param_Text("DS_MIN_INV_BP_FOR_ITEM_RATIO", item_ratio_bp);
}

// Each check stops the button before any change: no gift line, the offers
// still stale, the timers running (the manual tick fires them).
TEST_P(Inv_Offers_Test, TheChecksStopTheButtonBeforeAnyChange) {
  make_company(comp(67));
  offer_bp("M100", "100", "0", "B", "1");
  // Non-stock items: SH a shower item, IT at most 30 % of an invoice.
  item("SH", "1", "1", "45", "0", "0", "0");
  item("OT", "1", "1", "55", "0", "0", "0");
  item("IT", "1", "1", "40", "0", "0", "0");
  item("BIG", "1", "1", "80", "0", "0", "0");
  run_setup("UPDATE " + physical("ST_ITEM_TBL") + " SET IS_FIXED = '1' WHERE ITEM_ID = 'SH'");
  run_setup("UPDATE " + physical("ST_ITEM_TBL") + " SET MIN_PROFIT = 30 WHERE ITEM_ID = 'IT'");
  // A needs 100 BP of other items per unit, B 50.
  run_setup("UPDATE " + physical("ST_ITEM_TBL") + " SET ROUND_TO = 100 WHERE ITEM_ID = 'A'");
  run_setup("UPDATE " + physical("ST_ITEM_TBL") + " SET ROUND_TO = 50 WHERE ITEM_ID = 'B'");
  o_timer* timer = Global_Timer_List().add_timer("OFFERS_CHECK_TEST", 1000);
  int fired = 0;
  timer->add_event_stoped("COUNT", etany, [&](void*) { ++fired; }, 1000);
  timer->run_timer();
  Modal_Driver modal;
  // The limits' figures are shown in the program's language.
  const T_Language language = Main_Data().Current_Language;
  Main_Data().Current_Language = LATIN;

  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> lines;  // item, quantity
    int number;                                              // the message shown; 0: the list
    const char* text;                                        // in a box, or the list's lines
  };
  const Case cases[] = {
      {"two items below their minimum BP", {{"A", "1"}, {"B", "1"}}, 0, "A -- 100|B -- 50"},
      {"shower items 450 of 1000 BP: 45 %", {{"SH", "10"}, {"OT", "10"}}, kDS_Shower_Ratio_Exceeded,
       "Shower Percent = 45 %"},
      {"one item 400 of 1200 BP: 33.3 %", {{"IT", "10"}, {"BIG", "10"}}, kDS_Item_Ratio_Exceeded,
       "Item Percent [IT] must not exceed  30 %"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TD_E_ABS_INV& form = open();
    Shower_Params(*form.Get_Ds_Params(), "40", "500", "1000");
    ASSERT_EQ(type(form, "DISTR_ID", "120001"), kLogicTrue) << last_box();
    std::vector<std::string> entered;
    int row = 1;
    for (const auto& [item_id, qty] : c.lines) {
      if (row > form.Voucher_Grid()->Row_Count()) form.Voucher_Grid()->Add_Empty_Row();
      ASSERT_EQ(enter(form, row++, item_id, qty), kLogicTrue) << last_box();
      entered.push_back(std::string(item_id) + "/0//" + qty);
    }
    std::string title;
    std::vector<std::string> listed;
    const int runs = modal.runs;
    if (c.number == 0) modal.then([&](QDialog& dialog) {
      auto& list = dynamic_cast<TERROR_DLG&>(dialog);
      title = From_QString(list.ERROR_TITLE->text());
      for (QTextBlock b = list.ERROR_TEXT->document()->begin(); b.isValid(); b = b.next())
        listed.push_back(From_QString(b.text()));
    });
    messages_.boxes.clear();
    const int before = fired;
    press_offers(form);
    if (c.number == 0) {
      EXPECT_EQ(modal.runs, runs + 1);
      EXPECT_EQ(title, "Items have no min BP");
      std::string joined;
      for (const std::string& line : listed) joined += (joined.empty() ? "" : "|") + line;
      EXPECT_EQ(joined, c.text);
      EXPECT_TRUE(messages_.boxes.empty()) << "the numbered message is not shown: " << last_box();
    } else {
      EXPECT_EQ(modal.runs, runs) << "no list";
      bool text_shown = false;
      for (const auto& box : messages_.boxes) text_shown = text_shown || box.text.find(c.text) != std::string::npos;
      EXPECT_TRUE(text_shown) << last_box();
      EXPECT_TRUE(shown(c.number)) << last_box();
    }
    EXPECT_EQ(lines(form), entered) << "no gift line";
    EXPECT_EQ(form.F_Change_Flag, kLogicTrue);
    EXPECT_EQ(form.F_In_Calc_Offer, kLogicFalse);
    timer->tick_source().tick();
    EXPECT_EQ(fired, before + 1) << "the timers run";
  }
  // Without the limits the same invoice gets its gift.
  TD_E_ABS_INV& form = open();
  Shower_Params(*form.Get_Ds_Params(), "", "", "0");
  ASSERT_EQ(type(form, "DISTR_ID", "120001"), kLogicTrue) << last_box();
  ASSERT_EQ(enter(form, 1, "SH", "10"), kLogicTrue) << last_box();
  press_offers(form);
  EXPECT_EQ(lines(form), (std::vector<std::string>{"SH/0//10", "B/7/M100/4"}));
  Global_Timer_List().remove_timer("OFFERS_CHECK_TEST");
  Main_Data().Current_Language = language;
}

// The item exchange's check: the source invoice's stored lines with the
// new grid's lines merged in, less the given-back grid's lines marked as
// returned.
TEST_P(Inv_Offers_Test, TheExchangeCheckReadsItsTwoGrids) {
  make_company(comp(68));
  run_setup("UPDATE " + physical("ST_ITEM_TBL") + " SET IS_FIXED = '1' WHERE ITEM_ID = 'A'");
  // C1: 450 BP of the shower item A, 550 of B.
  stored_invoice("CA", "C1", "1");
  run_setup("INSERT INTO " + physical("SA_INVOICES_ITEMS_TBL") +
            " (DOC_TYPE, DOC_ID, COUNTER, ITEM_ID, QTY, ITEM_BP, GIFT_TYPE) VALUES "
            "('CA', 'C1', '0001', 'A', 15, 30, '0'), ('CA', 'C1', '0002', 'B', 110, 5, '0')");
  TD_E_ABS_INV& form = open();
  TC_SA_Params& params = *form.Get_Ds_Params();
  Shower_Params(params, "60", "500", "0");
  const auto make_grid = [&](const char* name) {
    auto* grid = new O_Grid(&form);
    grid->SetName(name);
    Add_Editor_Columns(grid, {{"ITEM_ID", IS_EDIT, "", nullptr, "item", "Item", false, CONTROL_IS_EDITED, 60},
                              {"QTY", IS_NUM_EDIT, "", nullptr, "qty", "Qty", false, CONTROL_IS_EDITED, 60},
                              {"ITEM_BP", IS_NUM_EDIT, "", nullptr, "bp", "BP", false, CONTROL_IS_EDITED, 60},
                              {"IS_SHOWER", IS_EDIT, "", nullptr, "shower", "Shower", false, CONTROL_IS_EDITED, 60},
                              {"RETURN_ROW", IS_EDIT, "", nullptr, "ret", "Ret", false, CONTROL_IS_EDITED, 60}});
    return grid;
  };
  const auto add_line = [](O_Grid& grid, const char* item_id, const char* qty, const char* bp, const char* shower,
                           const char* returned) {
    const int row = grid.Add_Empty_Row();
    grid.Set_astext("ITEM_ID", row, item_id);
    grid.Set_astext("QTY", row, qty);
    grid.Set_astext("ITEM_BP", row, bp);
    grid.Set_astext("IS_SHOWER", row, shower);
    grid.Set_astext("RETURN_ROW", row, returned);
  };
  O_Grid& new_lines = *make_grid("NEW_GRID");
  O_Grid& given_back = *make_grid("BACK_GRID");
  add_line(new_lines, "A", "10", "30", "1", "0");  // 300 more shower BP
  add_line(given_back, "B", "20", "5", "0", "1");  // 100 given back
  add_line(given_back, "B", "100", "5", "0", "0");  // kept
  // 750 shower BP of 1200: 63 %.
  messages_.boxes.clear();
  EXPECT_EQ(Check_Change_Shower_Share(kSession, "CA", "C1", "2024-05-10", new_lines, given_back, &params),
            kDS_Shower_Ratio_Exceeded);
  ASSERT_FALSE(messages_.boxes.empty());
  EXPECT_NE(messages_.boxes.back().text.find("63 %"), std::string::npos) << last_box();
  EXPECT_EQ(Check_Exchange_Shower(kSession, "CA", "C1", "2024-05-10", new_lines, given_back, &params),
            kDS_Shower_Ratio_Exceeded);
  // Nothing given back: 750 of 1300, 58 %.
  given_back.Set_astext("RETURN_ROW", 1, "0");
  messages_.boxes.clear();
  EXPECT_EQ(Check_Change_Shower_Share(kSession, "CA", "C1", "2024-05-10", new_lines, given_back, &params), 0);
  EXPECT_TRUE(messages_.boxes.empty()) << last_box();
  // The grid's lines as a shower table, and the returned ones only.
  O_Data_Table table;
  Shower_Items_From_Grid(false, given_back, table);
  EXPECT_EQ(table.Rows_Count(), 2);
  given_back.Set_astext("RETURN_ROW", 2, "1");
  Shower_Items_From_Grid(true, given_back, table);
  ASSERT_EQ(table.Rows_Count(), 1);
  EXPECT_EQ(Text2Num(table.Get_Cell_AsText("TOTAL_BP", 0)), 500);
  Merge_Shower_Items_From_Grid(new_lines, table);
  Merge_Shower_Items_From_Grid(given_back, table);
  ASSERT_EQ(table.Rows_Count(), 2) << "merged by item";
  EXPECT_EQ(Text2Num(table.Get_Cell_AsText("TOTAL_BP", 0)), 1100);
  EXPECT_EQ(Text2Num(table.Get_Cell_AsText("TOTAL_BP", 1)), 300);
  Shower_Params(params, "", "", "0");
}

// The bag line goes on its own (the invoice-change screen asks for it) and
// with the other automatic lines at a run.
TEST_P(Inv_Offers_Test, TheBagLineGoesWithTheAutomaticLines) {
  make_company(comp(69));
  TD_E_ABS_INV& form = invoice("2");
  O_Grid& grid = *form.Voucher_Grid();
  const auto bag_line = [&] {
    const int row = grid.Empty_Row(grid.Row_Count()) == kLogicTrue ? grid.Row_Count() : grid.Add_Empty_Row();
    grid.Set_astext("ITEM_ID", row, "B");
    grid.Set_astext("GIFT_TYPE", row, "9");
    grid.Set_astext("QTY", row, "1");
    grid.Set_astext("ST_QTY", row, "1");
  };
  bag_line();
  ASSERT_EQ(lines(form), (std::vector<std::string>{"A/0//2", "B/9//1"}));
  form.Delete_Bag_Item();
  EXPECT_EQ(lines(form), std::vector<std::string>{"A/0//2"});
  bag_line();
  press_offers(form);
  EXPECT_EQ(lines(form), std::vector<std::string>{"A/0//2"});
}

// With DS_USE_ORDER_DATE_WITH_PROGRAMS an invoice filled from a sales order
// counts its offers by the order's date; otherwise by its own.
TEST_P(Inv_Offers_Test, ASalesOrdersDateMayBeTheOfferDate) {
  make_company(comp(70));
  run_setup("INSERT INTO " + physical("SA_SALES_ORDER_HEADER_TBL") +
            " (DOC_ID, DOC_DATE, DISTR_ID, SL_LOC_ID, CLOSEDFLAG, SO_INV_TYPE) "
            "VALUES ('12000001', '2024-05-01', '120001', '1', '0', 'CA')");
  run_setup("INSERT INTO " + physical("SA_SALES_ORDER_TRANS_TBL") +
            " (DOC_ID, COUNTER, ITEM_ID, GIFT_TYPE, QTY_REQ, UNIT_PRICE, ITEM_BP, ITEM_BV, SO_INV_TYPE) "
            "VALUES ('12000001', '0001', 'A', '0', 2, 10, 30, 20, 'CA')");
  for (const auto& [use, expected] : {std::pair<const char*, const char*>{"0", "2024-05-10"}, {"1", "2024-05-01"}}) {
    SCOPED_TRACE(use);
    TD_E_ABS_INV& form = open();
    form.Get_Ds_Params()->Set_Param_Text("DS_USE_ORDER_DATE_WITH_PROGRAMS", use);
    EXPECT_EQ(form.Offer_Date(), "2024-05-10");
    ASSERT_EQ(type(form, "SO_ID", "12000001"), kLogicTrue) << last_box();
    EXPECT_EQ(form.Offer_Date(), expected);
    ASSERT_EQ(form.Load_Offers(), 0);
    EXPECT_EQ(form.F_Last_Offer_Load_date, expected);
    // Another order typed over it: the date goes with it.
    control(form, "SO_ID")->SetAsText("12000009");
    EXPECT_EQ(form.Offer_Date(), "2024-05-10");
  }
  Get_SA_Params()->Set_Param_Text("DS_USE_ORDER_DATE_WITH_PROGRAMS", "0");
}


// Two stations (two processes) each save an invoice of 120001 whose run
// earned the month's last prize. The first holds its transaction open once
// its rows are written until the second is saving: exactly one invoice
// carries the gift; the other is refused with 20024 and leaves no row, and
// after a new run it saves without the gift.
TEST_P(Inv_Offers_Test, TwoStationsCannotBothEarnTheMonthsLastPrize) {
  make_company(comp(71));
  offer_bp("M100", "100", "0", "B", "1");
  history("H1", "150", "B", "1", "M100");
  testing_distr::Signal ready[2], go[2], holding, saving, release;
  const auto station = [&](int n) {
    return start_station(n + 1, [&, n](std::ostream& out) {
      TD_E_ABS_INV& form = invoice("2");
      press_offers(form);
      const auto write_lines = [&] {
        for (const std::string& line : lines(form)) out << " " << line;
        out << "\n";
      };
      write_lines();
      if (n == 0)
        TD_E_ABS_INV::Set_Save_Seam([&] {
          holding.send();
          release.receive();
        });
      ready[n].send();
      if (!go[n].receive()) return;
      if (n == 1) saving.send();
      messages_.boxes.clear();
      const int rc = form.do_Save_Form_Data();
      TD_E_ABS_INV::Set_Save_Seam({});
      out << (rc == 0 ? "saved" : "refused") << (shown(kDS_Offers_Not_Recalculated) ? " stale" : "") << "\n";
      if (rc == 0) return;
      press_offers(form);
      write_lines();
      out << (form.do_Save_Form_Data() == 0 ? "saved" : "refused") << "\n";
    });
  };
  const Station first = station(0);
  const Station second = station(1);
  for (auto& r : ready) r.close_writer();
  holding.close_writer();
  saving.close_writer();
  ASSERT_TRUE(ready[0].receive());
  ASSERT_TRUE(ready[1].receive());
  // The first saves and holds inside its transaction; the second saves
  // meanwhile; then the first commits.
  go[0].send();
  EXPECT_TRUE(holding.receive());
  go[1].send();
  EXPECT_TRUE(saving.receive());
  release.send();
  const std::string gift = " A/0//2 B/7/M100/1\n";
  EXPECT_EQ(finish_station(first), gift + "saved\n");
  EXPECT_EQ(finish_station(second), gift + "refused stale\n A/0//2\nsaved\n");
  EXPECT_EQ(rows_of("AR_INV_TBL"), 3) << "the history and both invoices";
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("SA_INVOICES_ITEMS_TBL") +
                     " WHERE DOC_ID <> 'H1' AND GIFT_TYPE = '7'"),
            1);
}


// Seeded random invoices under one set of offers: a second press gives the
// same lines; every gift line has a quantity above 0 and no line a negative
// price; the totals are the sum of the lines; removing the automatic lines
// and pressing again restores them; no sold line is removed.
TEST_P(Inv_Offers_Test, RandomInvoicesKeepTheRunsInvariants) {
  make_company(comp(72));
  offer_bp("M100", "100", "0", "B", "1");
  offer_bp("W40", "40", "1", "A", "1");
  offer_for_item("I1", "A", "2", "B", "1");
  offer_slice("S1", "B", "100");
  std::mt19937 rng(139);
  for (int round = 0; round < 6; ++round) {
    const std::string a = std::to_string(1 + rng() % 6), b = std::to_string(rng() % 5);
    SCOPED_TRACE("A " + a + ", B " + b);
    TD_E_ABS_INV& form = open();
    ASSERT_EQ(type(form, "DISTR_ID", "120001"), kLogicTrue) << last_box();
    ASSERT_EQ(enter(form, 1, "A", a), kLogicTrue) << last_box();
    std::vector<std::string> sold = {"A/0//" + a};
    if (b != "0") {
      if (form.Voucher_Grid()->Row_Count() < 2) form.Voucher_Grid()->Add_Empty_Row();
      ASSERT_EQ(enter(form, 2, "B", b), kLogicTrue) << last_box();
      sold.push_back("B/0//" + b);
    }
    press_offers(form);
    const std::vector<std::string> first = lines(form);
    ASSERT_GE(first.size(), sold.size());
    EXPECT_EQ(std::vector<std::string>(first.begin(), first.begin() + static_cast<long>(sold.size())), sold);
    press_offers(form);
    EXPECT_EQ(lines(form), first) << "a second press";
    O_Grid& grid = *form.Voucher_Grid();
    for (int row = 1; row <= grid.Row_Count(); ++row) {
      if (grid.Empty_Row(row) == kLogicTrue) continue;
      if (Trim_Text(grid.Get_astext("GIFT_TYPE", row)) != "0") EXPECT_GT(Text2Num(cell(form, "QTY", row)), 0) << row;
      EXPECT_GE(Text2Num(cell(form, "UNIT_PRICE", row)), 0) << row;
      EXPECT_GE(Text2Num(cell(form, "TOTAL_PRICE", row)), 0) << row;
    }
    EXPECT_EQ(form.Check_Grid_Total(), 0) << "the totals are the lines' sum";
    form.Remove_Offer_Rows("");
    EXPECT_EQ(lines(form), sold);
    press_offers(form);
    EXPECT_EQ(lines(form), first) << "restored";
  }
}

// The invoice-change mode's buttons: OK on a credit invoice without its
// shipment stops with 20052 (the outcome stays "1"); on a return with a set
// line, 20081; otherwise the lines of quantity 0 go and the screen closes
// (once the cashier agrees to leave its unsaved lines). Cancel closes with
// the outcome "0".
TEST_P(Inv_Offers_Test, TheChangeModesButtons) {
  make_company(comp(73));
  const auto change_screen = [&](const std::string& inv_type) -> TD_E_ABS_INV& {
    TD_E_ABS_INV& form = open(LATIN, inv_type);
    form.IS_CHANGE_Inv = kLogicTrue;
    EXPECT_EQ(type(form, "DISTR_ID", "120001"), kLogicTrue) << last_box();
    EXPECT_EQ(enter(form, 1, "A", "2"), kLogicTrue) << last_box();
    form.show();
    return form;
  };
  TD_E_ABS_INV& credit = change_screen("CR");
  messages_.boxes.clear();
  credit.Change_OK_BtnClick();
  EXPECT_TRUE(shown(kDS_No_Shipment_No)) << last_box();
  EXPECT_EQ(credit.CHANGE_Inv_Ok, kLogicTrue);
  EXPECT_TRUE(credit.isVisible());

  TD_E_ABS_INV& ret = change_screen("RC");
  O_Grid& grid = *ret.Voucher_Grid();
  grid.Add_Empty_Row();
  grid.Set_astext("ITEM_ID", 2, "B");
  grid.Set_astext("ITEM_TYPE", 2, "2");
  grid.Set_astext("ITEM_OFFER_INV_BP", 2, "500");
  messages_.boxes.clear();
  ret.Change_OK_BtnClick();
  EXPECT_TRUE(shown(20081)) << last_box();
  EXPECT_TRUE(ret.isVisible());

  TD_E_ABS_INV& cash = change_screen("CA");
  O_Grid& lines_grid = *cash.Voucher_Grid();
  lines_grid.Add_Empty_Row();
  lines_grid.Set_astext("ITEM_ID", 2, "B");
  lines_grid.Set_astext("GIFT_TYPE", 2, "7");
  lines_grid.Set_astext("QTY", 2, "0");
  // Closing a screen with unsaved lines asks first.
  messages_.answer(kLogicTrue);
  cash.Change_OK_BtnClick();
  EXPECT_EQ(cash.CHANGE_Inv_Ok, kLogicTrue);
  EXPECT_FALSE(cash.isVisible()) << last_box();
  EXPECT_EQ(lines(cash), std::vector<std::string>{"A/0//2"}) << "the line of quantity 0 went";

  TD_E_ABS_INV& cancelled = change_screen("CA");
  messages_.answer(kLogicTrue);
  cancelled.Change_Cancel_BtnClick();
  EXPECT_EQ(cancelled.CHANGE_Inv_Ok, kLogicFalse);
  EXPECT_FALSE(cancelled.isVisible());
}

}  // namespace inv_offers_test
}  // namespace vdo
