// The program steps of the offers run on both engines, offscreen: one table
// of runs with the lines and figures each gives (the new-distributor offer
// once and only from stock, a chosen program's points once for its two gift
// items, the activation offer's times and points, the inactive
// distributor's gift once per offer period, the bag for the issued points
// counted in decimals, not on a credit invoice under
// DS_NO_BAG_WITH_SHIPMENT, and nothing but the bag for a brand
// distributor), each run pressed twice for the same lines and figures; the
// buttons that remove program and activation lines, which ask first; and
// the invoice with its program, activation and bag lines grabbed in English
// and Arabic.
#include "distribution/screens/invoices/inv_form.h"

#include "distribution/screens/invoices/inv_form_fixture.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "controls/panels/buttons.h"
#include "distribution/screens/invoices/choose_program_form.h"
#include "grids/grid/table_grid.h"
#include "kit/modal_driver.h"

namespace vdo {
namespace inv_programs_test {

using testing_inv::Engine;
using testing_inv::Inv_Form_Test;

// Fixture for the offers run. SetUp adds to the base company three items, their stock and two join
// dates; offer, history and program write the rows a run needs; click presses the button; lines
// and figures turn the result into short strings that a test compares whole.
class Inv_Programs_Test : public Inv_Form_Test {
 protected:
  void SetUp() override {
    Inv_Form_Test::SetUp();
    // A fatal failure or a skip inside the base SetUp returns from that function alone, so it is
    // looked up here before anything is written to a database that may not be ready.
    if (HasFatalFailure() || IsSkipped()) return;
    make_company(comp(96));
    // Z has no stock; T carries a tenth of a point; BAG is the bag.
    item("Z", "0", "3", "0", "0", "0", "0");
    item("T", "0", "1", "0.1", "0", "0", "0");
    item("BAG", "0", "2", "0", "0", "0", "0");
    // The receipts must cover the largest quantities the runs issue: 300 of T against 400
    // received, 12 of BAG against 100. Z gets no receipt, which is what its run depends on.
    run_setup("INSERT INTO " + physical("ST_TRANS_DETAILS_TBL") +
              " (S_SERIAL, TRANS_TYPE, VOU_ID, COUNTER, ITEM_ID, STORE_ID, QTY, VOU_SIGN) VALUES "
              "('R3', 'ST_RC_STI_I', 'R1', '0003', 'T', 'S001', 400, 1), "
              "('R4', 'ST_RC_STI_I', 'R1', '0004', 'BAG', 'S001', 100, 1)");
    // The two distributors differ by join date: 120002 joined within the May offer period, a few
    // days before the invoice date of 2024-05-10, and 120001 years earlier. The new-distributor
    // runs use 120002 for this reason.
    run_setup("UPDATE " + physical("DS_DISTR_TBL") + " SET JOIN_DATE = '2024-05-05' WHERE DISTR_ID = '120002'");
    run_setup("UPDATE " + physical("DS_DISTR_TBL") + " SET JOIN_DATE = '2020-01-01' WHERE DISTR_ID = '120001'");
  }

  // An offer of the program list valid in May with one prize.
  void offer(const std::string& code, const std::string& kind, const std::string& per, const std::string& prize,
             const std::string& qty, const std::string& for_all_inv = "0") {
    // Writes the header and one prize row, joined by the offer code. The ASSERT lines leave only
    // this helper when an insert fails, so a test must look at HasFatalFailure after calling it.
    O_Flds rec;
    rec.Add_Text_Fld("DS_OFFER_BP", code);
    rec.Add_Text_Fld("ANAME", "a-" + code);
    rec.Add_Text_Fld("LNAME", "Offer " + code);
    rec.Add_Text_Fld("HELD", "0");
    rec.Add_Date_Fld("FROM_DATE", "2024-05-01");
    rec.Add_Date_Fld("TO_DATE", "2024-05-31");
    rec.Add_Num_Fld("OFFER_BP", Text2Num(per));
    // The kind decides which step picks the offer up and so the gift type of its line. In the runs
    // below "4" comes out as type 13, "2" as type 11 and "5" as type 14.
    rec.Add_Text_Fld("FOR_PROGRAMS", kind);
    rec.Add_Text_Fld("FOR_ALL_INV", for_all_inv);
    rec.Add_Text_Fld("IS_CATEGORY", "0");
    rec.Add_Num_Fld("MAX_BP", 0);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_OFFER_BP_TBL", rec), 0) << code;
    O_Flds row;
    row.Add_Text_Fld("DS_OFFER_BP", code);
    row.Add_Text_Fld("COUNTER", "1");
    row.Add_Text_Fld("ITEM_ID", prize);
    row.Add_Num_Fld("QTY", Text2Num(qty));
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_OFFER_BP_PRIZE_TBL", row), 0) << code;
  }
  // A stored invoice of the distributor, with one line when an item is given.
  void history(const std::string& id, const std::string& distr, const std::string& date, const std::string& bp,
               const std::string& item = "", const std::string& kind = "", const std::string& tag = "") {
    // The header's points come straight from the caller and are not worked out from the line, so a
    // run can store 100 points without any item. Held as a cash invoice of centre 1, sign 1 and
    // not void.
    O_Flds rec;
    rec.Add_Text_Fld("FLAG_TYPE", "CA");
    rec.Add_Text_Fld("DOC_ID", id);
    rec.Add_Text_Fld("DISTR_ID", distr);
    rec.Add_Date_Fld("DOC_DATE", date);
    rec.Add_Num_Fld("TOTAL_BP", Text2Num(bp));
    rec.Add_Num_Fld("DISC_RATIO", 0);
    rec.Add_Num_Fld("VOU_SIGN", 1);
    rec.Add_Text_Fld("VOID", "0");
    rec.Add_Text_Fld("SL_LOC_ID", "1");
    rec.Add_Text_Fld("STORE_ID", "S001");
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "AR_INV_TBL", rec), 0) << id;
    if (item.empty()) return;
    O_Flds line;
    line.Add_Text_Fld("DOC_TYPE", "CA");
    line.Add_Text_Fld("DOC_ID", id);
    line.Add_Text_Fld("ITEM_ID", item);
    line.Add_Num_Fld("QTY", 1);
    line.Add_Num_Fld("ST_QTY", 1);
    // Gift type and tag together mark the line as a gift given earlier: "13" with "K4" is the
    // new-distributor offer K4 already received, "14" with "R5" the inactive distributor's gift
    // R5.
    line.Add_Text_Fld("GIFT_TYPE", kind);
    line.Add_Text_Fld("DS_PRIZE_ROW_ID", tag);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "SA_INVOICES_ITEMS_TBL", line), 0) << id;
  }
  // Program 0012 of April to June: its month-2 choice (200 points, both
  // months') gives two gift items.
  void program() {
    O_Flds rec;
    rec.Add_Text_Fld("DS_PROGRAM_OFFER", "0012");
    rec.Add_Text_Fld("ANAME", "a-0012");
    rec.Add_Text_Fld("LNAME", "Program 0012");
    rec.Add_Text_Fld("HELD", "0");
    rec.Add_Text_Fld("PROGRAM_KIND", "C1");
    rec.Add_Date_Fld("PROGRAM_FROM_DATE", "2024-04-01");
    rec.Add_Date_Fld("PROGRAM_TO_DATE", "2024-06-30");
    rec.Add_Num_Fld("NO_OF_MONTHS", 3);
    // The third month goes by PROGRAM_MONTH, not by the C1_MONTH pattern of the first two. The
    // loop stores three dates for each name: the bare column, then the same name with _FROM_DATE
    // and _TO_DATE.
    const char* months[] = {"C1_MONTH1", "C1_MONTH2", "PROGRAM_MONTH"};
    const char* firsts[] = {"2024-04-01", "2024-05-01", "2024-06-01"};
    const char* lasts[] = {"2024-04-30", "2024-05-31", "2024-06-30"};
    for (int m = 0; m < 3; ++m) {
      rec.Add_Date_Fld(months[m], firsts[m]);
      rec.Add_Date_Fld(std::string(months[m]) + "_FROM_DATE", firsts[m]);
      rec.Add_Date_Fld(std::string(months[m]) + "_TO_DATE", lasts[m]);
    }
    // Month 1 and month 2 ask 100 points each, so the choice covering both costs 200. That is the
    // 200 expected in TOTAL_PROGRAMS_BP when the choice is taken once.
    rec.Add_Num_Fld("C1_MONTH1_BP", 100);
    rec.Add_Num_Fld("C1_MONTH2_BP", 100);
    rec.Add_Num_Fld("PROGRAM_BP", 300);
    rec.Add_Num_Fld("MONTH3_MAX_TIMES", 0);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_PROGRAM_OFFER_TBL", rec), 0);
    // Both rows belong to the same choice, C12, and differ by counter and item. Two gift lines
    // from one choice are what would show its 200 points being counted twice, as 400.
    for (const auto& [counter, item] : {std::pair<const char*, const char*>{"1", "A"}, {"2", "B"}}) {
      O_Flds line;
      line.Add_Text_Fld("DS_PROGRAM_OFFER", "0012");
      line.Add_Text_Fld("PROGRAM_CHOICE", "C12");
      line.Add_Text_Fld("COUNTER", counter);
      line.Add_Text_Fld("ITEM_ID", item);
      line.Add_Num_Fld("QTY", 1);
      ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_PROGRAM_OFFER_ITEM_TBL", line), 0);
    }
  }
  // Each run starts from no offers, programs or stored invoices.
  void clear_offers() {
    // The runs of the table share one database within a test, so headers and their lines both go,
    // stored invoices included; a gift in an earlier run's history would otherwise block an offer
    // in a later one. Company, items and stock stay.
    for (const char* table : {"DS_OFFER_BP_TBL", "DS_OFFER_BP_PRIZE_TBL", "DS_PROGRAM_OFFER_TBL",
                              "DS_PROGRAM_OFFER_ITEM_TBL", "AR_INV_TBL", "SA_INVOICES_ITEMS_TBL"})
      run_setup("DELETE FROM " + physical(table));
  }

  // The choose-program dialog answered: the first choice taken once.
  static void take_first_choice(QDialog& host) {
    // Called by the modal driver while the dialog is open. TIMES is set in row 1 and validated as
    // its own step before Do_Process, so a refused value fails here and not later as a missing
    // gift line.
    auto* dialog = host.findChild<TP_DS_Choose_program*>();
    ASSERT_NE(dialog, nullptr);
    O_Grid& grid = *dialog->Data_Grid();
    grid.Set_astext("TIMES", 1, "1");
    ASSERT_EQ(grid.Valid_Cell("TIMES", 1), kLogicTrue);
    dialog->Do_Process(dialog);
  }

  // Finds the button by its id among the form's descendants. A visible one gets a real mouse click
  // on its inner Qt button, one that is not shown is pressed through Click_Button, so tests work
  // with or without showing the form. An unknown id is a non-fatal failure.
  static void click(TD_E_ABS_INV& form, const char* id) {
    for (QObject* child : form.findChildren<QObject*>())
      if (auto* button = dynamic_cast<O_UserBtn*>(child); button != nullptr && button->Btn_Id() == id) {
        auto* inner = button->findChild<QAbstractButton*>();
        if (inner != nullptr && inner->isVisible()) QTest::mouseClick(inner, Qt::LeftButton);
        else button->Click_Button();
        return;
      }
    ADD_FAILURE() << "no button " << id;
  }
  // The lines as item/kind/tag/invoiced/issued@price, "+dlv" when the line
  // may be delivered later.
  static std::vector<std::string> lines(TD_E_ABS_INV& form) {
    // Blank grid rows are skipped, so the result does not depend on gaps. As an example,
    // "B/13/K4/1/1@0+dlv" is item B, gift type 13, tag K4, one invoiced, one issued, price 0,
    // deliverable later; a sold line has gift type 0 and no tag.
    std::vector<std::string> out;
    O_Grid& grid = *form.Voucher_Grid();
    for (int row = 1; row <= grid.Row_Count(); ++row) {
      if (grid.Empty_Row(row) == kLogicTrue) continue;
      out.push_back(Trim_Text(grid.Get_astext("ITEM_ID", row)) + "/" + Trim_Text(grid.Get_astext("GIFT_TYPE", row)) +
                    "/" + Trim_Text(grid.Get_astext("DS_PRIZE_ROW_ID", row)) + "/" + cell(form, "QTY", row) + "/" +
                    cell(form, "ST_QTY", row) + "@" + cell(form, "UNIT_PRICE", row) +
                    (Trim_Text(grid.Get_astext("CAN_DLV", row)) == "1" ? "+dlv" : ""));
    }
    return out;
  }
  // TOTAL_PROGRAMS_BP, TOTAL_ACTIVATION_BP, TOTAL_ACTIVATION_AMOUNT.
  static std::string figures(TD_E_ABS_INV& form) {
    return num(form, "TOTAL_PROGRAMS_BP") + "/" + num(form, "TOTAL_ACTIVATION_BP") + "/" +
           num(form, "TOTAL_ACTIVATION_AMOUNT");
  }
  // Goes into the names of the grabbed pictures, so that the two engines do not write over each
  // other's.
  std::string engine() const { return GetParam() == Engine::sqlite ? "SQLite" : "MariaDB"; }
};

INSTANTIATE_TEST_SUITE_P(Engines, Inv_Programs_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

// Walks the table: old offers cleared, the run's data stored, a form opened, parameters set,
// distributor and sold lines typed, then the offers button pressed twice. The second press must
// replace the gift lines of the first, not add to them.
TEST_P(Inv_Programs_Test, Runs_Of_The_Program_Steps) {
  using Params = std::vector<std::pair<const char*, const char*>>;
  using Sold = std::vector<std::pair<const char*, const char*>>;
  struct Run {
    const char* name;
    std::function<void()> data;
    Params params;
    const char* distr;
    const char* type;
    Sold sold;
    bool program_choice;  // the choose-program dialog opens and its first choice is taken
    std::vector<std::string> expected;
    const char* figures;  // programs BP / activation BP / activation amount
  };
  // Shared by the runs that expect no line of gift type 9, so that their expected lines show the
  // step under test alone.
  const Params no_bag = {{"DS_BAG_ITEM", ""}};
  // The data functions capture the fixture by reference and are called later, in the loop, after
  // the tables are cleared. Item N earns no points, yet K4, stored with 100 points, is given: the
  // new-distributor gift does not wait for them.
  const std::vector<Run> runs = {
      {"a new distributor of no points gets the offer once, to deliver from stock",
       [&] { offer("K4", "4", "100", "B", "1"); },
       no_bag, "120002", "CA", {{"N", "1"}}, false,
       {"N/0//1/1@7", "B/13/K4/1/1@0+dlv"}, "0/0/0"},
      {"not again once given",
       [&] {
         offer("K4", "4", "100", "B", "1");
         history("H1", "120002", "2024-05-06", "0", "B", "13", "K4");
       },
       no_bag, "120002", "CA", {{"N", "1"}}, false,
       {"N/0//1/1@7"}, "0/0/0"},
      {"a new-distributor gift the store cannot cover is dropped",
       [&] { offer("K4", "4", "100", "Z", "1"); },
       no_bag, "120002", "CA", {{"N", "1"}}, false,
       {"N/0//1/1@7"}, "0/0/0"},
      {"a chosen program's two gift items: its points once",
       [&] { program(); },
       no_bag, "120001", "CA", {{"A", "15"}}, true,
       {"A/0//15/15@10", "A/8/0012-C1222/1/1@0", "B/8/0012-C1222/1/1@0"}, "200/0/0"},
      {"an activation offer earned twice by the invoice",
       [&] { offer("AC", "2", "50", "B", "1", "1"); },
       no_bag, "120001", "CA", {{"A", "4"}}, false,
       {"A/0//4/4@10", "B/11/AC/2/2@0"}, "0/100/0"},
      {"an inactive distributor's gift",
       [&] {
         // H1 shows earlier buying in February, and no invoice falls in the March window set
         // below, which makes the distributor inactive. Four of A reach the offer's 50 points more
         // than once, yet its prize quantity of 2 comes once, not as 4.
         offer("R5", "5", "50", "B", "2");
         history("H1", "120001", "2024-02-10", "100");
       },
       {{"DS_BAG_ITEM", ""}, {"DS_INACTIVE_PROGRAM_FROM_DATE", "2024-03-01"},
        {"DS_INACTIVE_PROGRAM_TO_DATE", "2024-03-31"}},
       "120001", "CA", {{"A", "4"}}, false,
       {"A/0//4/4@10", "B/14/R5/2/2@0+dlv"}, "0/0/0"},
      {"once per offer period",
       [&] {
         // Same data as the run before plus H2, which lies inside the offer's May period and
         // carries the gift under type 14 and tag R5. That line alone takes the gift away.
         offer("R5", "5", "50", "B", "2");
         history("H1", "120001", "2024-02-10", "100");
         history("H2", "120001", "2024-05-02", "60", "B", "14", "R5");
       },
       {{"DS_BAG_ITEM", ""}, {"DS_INACTIVE_PROGRAM_FROM_DATE", "2024-03-01"},
        {"DS_INACTIVE_PROGRAM_TO_DATE", "2024-03-31"}},
       "120001", "CA", {{"A", "4"}}, false,
       {"A/0//4/4@10"}, "0/0/0"},
      {"25 issued points, DS_BAG_BP 0: three bags at price 0",
       [] {}, {{"DS_BAG_ITEM", "BAG"}, {"DS_BAG_BP", "0"}}, "120001", "CA", {{"B", "5"}}, false,
       {"B/0//5/5@4.5", "BAG/9//3/3@0"}, "0/0/0"},
      {"30 points of 300 tenths: three bags, not four",
       [] {}, {{"DS_BAG_ITEM", "BAG"}, {"DS_BAG_BP", "0"}}, "120001", "CA", {{"T", "300"}}, false,
       {"T/0//300/300@1", "BAG/9//3/3@0"}, "0/0/0"},
      {"no bag on a credit invoice under DS_NO_BAG_WITH_SHIPMENT",
       [] {}, {{"DS_BAG_ITEM", "BAG"}, {"DS_BAG_BP", "10"}, {"DS_NO_BAG_WITH_SHIPMENT", "1"}}, "120001", "CR",
       {{"B", "5"}}, false,
       {"B/0//5/5@4.5"}, "0/0/0"},
      {"a cash invoice under it still gets one",
       [] {}, {{"DS_BAG_ITEM", "BAG"}, {"DS_BAG_BP", "10"}, {"DS_NO_BAG_WITH_SHIPMENT", "1"}}, "120001", "CA",
       {{"B", "5"}}, false,
       {"B/0//5/5@4.5", "BAG/9//3/3@0"}, "0/0/0"},
      {"a brand distributor gets only the bag",
       [&] {
         // Both offers would otherwise apply: 120002 is newly joined, and four of A earn AC twice
         // in the run above. With the distributor named in DS_TRELLAN_DISTR neither comes. The
         // bags still do, one per started 10 points: 12 bags for 120 points.
         offer("K4", "4", "100", "B", "1");
         offer("AC", "2", "50", "B", "1", "1");
       },
       {{"DS_BAG_ITEM", "BAG"}, {"DS_BAG_BP", "0"}, {"DS_TRELLAN_DISTR", "120002"}}, "120002", "CA",
       {{"A", "4"}}, false,
       {"A/0//4/4@10", "BAG/9//12/12@0"}, "0/0/0"},
  };
  for (const Run& run : runs) {
    SCOPED_TRACE(run.name);
    clear_offers();
    run.data();
    // A failed insert in data() has returned only from its helper; without this the run would go
    // on with half its data and report misleading lines.
    ASSERT_FALSE(HasFatalFailure());
    TD_E_ABS_INV& form = open(LATIN, run.type, std::string(run.type) == "CR" ? "SH1" : "");
    for (const auto& [name, value] : run.params) form.Get_Ds_Params()->Set_Param_Text(name, value);
    ASSERT_EQ(type(form, "DISTR_ID", run.distr), kLogicTrue) << last_box();
    // Grid rows count from 1, hence the increment before use. A failed ASSERT in this loop ends
    // the whole test, so later runs of the table are not tried.
    int row = 0;
    for (const auto& [item_id, qty] : run.sold) ASSERT_EQ(enter(form, ++row, item_id, qty), kLogicTrue) << last_box();
    // A new driver for each run, so its count of dialogs starts at 0.
    Modal_Driver modal;
    // Pressed twice: the same lines and figures.
    for (int press = 1; press <= 2; ++press) {
      SCOPED_TRACE(press);
      // One answer is queued per press because the dialog opens again on the second press. The
      // count checked below is therefore 1, then 2, and stays 0 for runs in which no dialog may
      // open.
      if (run.program_choice) modal.then(take_first_choice);
      click(form, "Offer_BP_Btn");
      EXPECT_EQ(modal.runs, run.program_choice ? press : 0);
      EXPECT_EQ(lines(form), run.expected) << last_box();
      EXPECT_EQ(figures(form), run.figures);
      // The run must leave the form marked as having no offers pending and the duplication check
      // switched back on, after the second press as well as the first.
      EXPECT_EQ(form.F_Change_Flag, kLogicFalse);
      EXPECT_EQ(form.F_Dont_Chek_Duplication, 0);
    }
  }
}

// Program lines (kind 8), a slice line (kind 8, "SLC"), a BP offer line (7),
// an activation line (11) and the bag: the removal buttons take only theirs,
// and nothing unless the question is answered "1".
TEST_P(Inv_Programs_Test, The_Removal_Buttons_And_The_Invoice_Grabbed) {
  program();
  offer("AC", "2", "50", "B", "1", "1");
  ASSERT_FALSE(HasFatalFailure());
  for (const T_Language language : {LATIN, ARABIC}) {
    SCOPED_TRACE(language == LATIN ? "English" : "Arabic");
    TD_E_ABS_INV& form = open(language);
    form.Get_Ds_Params()->Set_Param_Text("DS_BAG_ITEM", "BAG");
    // At 100 points a bag, 15 of A at 30 points make 450, which is 4.5 and rounds up to 5 bags.
    // The activation offer gives whole times only: 450 / 50 = 9.
    form.Get_Ds_Params()->Set_Param_Text("DS_BAG_BP", "100");
    ASSERT_EQ(type(form, "DISTR_ID", "120001"), kLogicTrue) << last_box();
    ASSERT_EQ(enter(form, 1, "A", "15"), kLogicTrue) << last_box();
    Modal_Driver modal;
    modal.then(take_first_choice);
    click(form, "Offer_BP_Btn");
    ASSERT_EQ(modal.runs, 1);
    // A BP offer's and a slice offer's lines as their steps write them.
    form.Write_Gift_Line({"B", 7, "M100", Decimal::Of_Int(1), Decimal(), ""});
    // Same gift type as the program lines but a tag starting with "SLC", so a removal that went by
    // type 8 alone would take this line too and fail below.
    form.Write_Gift_Line({"B", 8, "SLC;S1;100", Decimal::Of_Int(1), Decimal(), ""});
    const std::vector<std::string> all = {"A/0//15/15@10",        "A/8/0012-C1222/1/1@0", "B/8/0012-C1222/1/1@0",
                                          "B/11/AC/9/9@0",        "BAG/9//5/5@0",         "B/7/M100/1/1@0",
                                          "B/8/SLC;S1;100/1/1@0"};
    ASSERT_EQ(lines(form), all) << last_box();
    // The program's 200 points are not taken off before the activation offer is counted: 9 times
    // 50 is the full 450.
    ASSERT_EQ(figures(form), "200/450/0");
    form.show();
    // The form must be on screen before the picture is taken; from here on click also reaches
    // visible buttons by mouse.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    grab(form, std::string("inv_programs_") + (language == LATIN ? "en_" : "ar_") + engine());

    // Boxes raised during the offers run are dropped, so the count of 1 below belongs to the
    // removal question.
    messages_.clear();
    messages_.answer(kLogicFalse);
    click(form, "Remove_Program_Items_Btn");
    EXPECT_EQ(messages_.boxes.size(), 1u);
    EXPECT_EQ(lines(form), all) << "not answered 1";
    click(form, "Remove_ACtivation_Items_Btn");
    EXPECT_EQ(lines(form), all) << "not answered 1";
    EXPECT_EQ(figures(form), "200/450/0");

    messages_.answer(kLogicTrue);
    click(form, "Remove_Program_Items_Btn");
    EXPECT_EQ(lines(form), (std::vector<std::string>{"A/0//15/15@10", "B/11/AC/9/9@0", "BAG/9//5/5@0",
                                                     "B/7/M100/1/1@0", "B/8/SLC;S1;100/1/1@0"}));
    // The program figure falls to 0 with its lines while the activation figure keeps its 450: each
    // button resets its own total.
    EXPECT_EQ(figures(form), "0/450/0");
    messages_.answer(kLogicTrue);
    click(form, "Remove_ACtivation_Items_Btn");
    // Type 11 has gone; the bag, the BP offer line and the slice line outlast both buttons.
    EXPECT_EQ(lines(form),
              (std::vector<std::string>{"A/0//15/15@10", "BAG/9//5/5@0", "B/7/M100/1/1@0", "B/8/SLC;S1;100/1/1@0"}));
    EXPECT_EQ(figures(form), "0/0/0");
    form.hide();
  }
}

}  // namespace inv_programs_test
}  // namespace vdo
