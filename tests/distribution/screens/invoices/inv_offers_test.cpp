// The offers run of the invoice screen on both engines, offscreen: the
// button writes the BP, slice and item-combination gift lines and gives the
// same lines when pressed again; a change to a sold line removes them and
// the save refuses (20024) until the offers run again; two invoices of one
// distributor that each earned the month's last prize: the second is
// refused at its save and saves without it after a new run; the timers run
// again after a run that failed; the offers load once per offer date; the
// screen with its gift lines grabbed in English and Arabic.
#include "distribution/screens/invoices/inv_form.h"

#include "distribution/screens/invoices/inv_form_fixture.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>
#include <string>
#include <vector>

#include "controls/panels/buttons.h"
#include "core/timers.h"
#include "data/db/faults.h"
#include "distribution/invoices/inv_voucher.h"
#include "grids/grid/table_grid.h"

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

}  // namespace inv_offers_test
}  // namespace vdo
