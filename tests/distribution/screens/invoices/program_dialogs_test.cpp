// The invoice screen's program dialogs on both engines, offscreen, each
// run modally through the test kit with the keys a person types: the
// choose-program dialog (not shown without candidates; times refused above
// what is available (20073) or above the BP allowed of a mark or the
// invoice's (20069); the first whole-invoice offer and the first
// activation offer pre-set; processing hands back the choice, closing
// hands back nothing; a month-2 choice of both months gives both months'
// gift rows), the update-item dialog (the first sold line of an item, a
// line that cannot be reserved, a quantity below the store quantity
// refused (1135) and undone on closing, an accepted change marking the
// line's Return_Row), the program-items dialog (newest first, returns
// negative, slice lines without program) and the change-program-items
// dialog (a gift without category not offered, the store quantity of the
// new item taken). Every dialog works in the invoice screen's session
// while the default session is another: a dialog reading the default
// session would find nothing. Each dialog grabbed in English and Arabic.
#include "distribution/screens/invoices/inv_form.h"

#include "distribution/screens/invoices/inv_form_fixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <string>
#include <vector>

#include "controls/panels/buttons.h"
#include "core/session_info.h"
#include "distribution/invoices/offer_bp.h"
#include "distribution/invoices/program_gifts.h"
#include "distribution/invoices/program_offer_list.h"
#include "distribution/invoices/inv_returns.h"
#include "distribution/screens/invoices/choose_program_form.h"
#include "distribution/screens/invoices/program_items_forms.h"
#include "forms/editors/editor_kit.h"
#include "grids/grid/table_grid.h"
#include "kit/modal_driver.h"

namespace vdo {
namespace program_dialogs_test {

using testing_inv::Engine;
using testing_inv::Inv_Form_Test;

// Shared ground of the tests below. The static helpers drive dialogs and grids with real key
// events and turn the outcome into short strings, so that one comparison checks many cells. The
// other helpers write the stored rows, naming kSession in each call instead of relying on the
// default session. Each test is run once per engine.
class Program_Dialogs_Test : public Inv_Form_Test {
 protected:
  void SetUp() override {
    Inv_Form_Test::SetUp();
    // A failed ASSERT or a skip inside the base SetUp only leaves that function, so it has to be
    // asked about here; otherwise the company would be made on a database that is not ready.
    if (HasFatalFailure() || IsSkipped()) return;
    make_company(comp(81));
  }
  void TearDown() override {
    // An empty id means the default session was not switched, or that the test has already put it
    // back and cleared the id. The restore comes before the base TearDown, so that one runs under
    // the default it started with.
    if (!saved_default_.empty()) Set_Default_Session_Id(saved_default_);
    Inv_Form_Test::TearDown();
  }
  // The default session becomes one that reads no database: a dialog that
  // does not work in its opener's session finds nothing.
  void default_elsewhere() {
    // The old id has to be read before the switch. Two calls without a restore between them would
    // save DS9 as the old default, so tests that call this in a loop restore and clear at the end
    // of each pass.
    saved_default_ = Default_Session_Id();
    Set_Default_Session_Id("DS9");
  }
  // Part of the name of each grabbed picture, so the runs on the two engines do not write to the
  // same name.
  std::string engine() const { return GetParam() == Engine::sqlite ? "SQLite" : "MariaDB"; }

  // Finds the dialog's form anywhere below the modal host. A missing one fails the test but still
  // returns null, because ASSERT cannot be used in a function that returns a value; callers have
  // to check before using it.
  template <class Dialog>
  static Dialog* dialog_in(QDialog& host) {
    auto* found = host.findChild<Dialog*>();
    EXPECT_NE(found, nullptr);
    return found;
  }
  // The keys typed into the cell's edit, then the cell validated as
  // leaving it does.
  static T_Logic type_in(O_Grid& grid, const char* column_id, int row, const std::string& keys) {
    // Grid rows count from 1. The cell is made current and its column focused before the edit
    // control is asked for, so the keys go to the editor of this cell.
    grid.Go_To(column_id, row);
    O_Column* column = grid.get_column_by_id(column_id);
    column->Set_Col_Focused();
    auto* edit = dynamic_cast<O_PreEDIT*>(column->Edit_Control());
    EXPECT_NE(edit, nullptr) << column_id;
    // The caller sees the same answer as for a refused value; the EXPECT above is what tells the
    // two apart in the test's output.
    if (edit == nullptr) return kLogicFalse;
    // The old content is selected and deleted first, so the keys replace it. Typing 2 into a cell
    // holding 0 would otherwise give a two-digit text.
    edit->EDIT()->selectAll();
    QTest::keyClick(edit->EDIT(), Qt::Key_Delete);
    QTest::keyClicks(edit->EDIT(), QString::fromStdString(keys));
    // Valid_Cell is given only the column and the row, not the typed text, so the value has to be
    // in the cell before the check runs.
    column->Copy_Value_From_Control2Cell();
    return grid.Valid_Cell(column_id, row);
  }
  // The keys typed into a control's edit, then its checks as leaving it.
  static T_Logic key_in(U_Abs_form& form, const char* name, const std::string& keys) {
    auto* edit = dynamic_cast<O_PreEDIT*>(form.Get_Control(name));
    EXPECT_NE(edit, nullptr) << name;
    if (edit == nullptr) return kLogicFalse;
    // Stands for entering the control. One that refuses entry answers here, before any key is
    // typed, and the caller gets the same kLogicFalse as for a refused value.
    if (edit->DoPreValidate() != kLogicTrue) return kLogicFalse;
    edit->EDIT()->selectAll();
    QTest::keyClick(edit->EDIT(), Qt::Key_Delete);
    QTest::keyClicks(edit->EDIT(), QString::fromStdString(keys));
    return edit->DoValidate();
  }
  static std::string text(U_Abs_form& form, const char* name) {
    auto* control = dynamic_cast<O_Control*>(form.Get_Control(name));
    return control != nullptr ? Num2Text(control->GetAsNum()) : "<none>";
  }
  // Writes the filled rows as one string, cells joined by a bar and rows by a space: two rows of
  // three columns read "W1|2|200 W2|0|0". Empty rows are left out, so a trailing entry row does
  // not disturb the comparison. Name a column that is always filled first, since the bar is put
  // only once the line has text.
  static std::string cells(O_Grid& grid, const std::vector<const char*>& columns) {
    std::string out;
    for (int row = 1; row <= grid.Row_Count(); ++row) {
      if (grid.Empty_Row(row) == kLogicTrue) continue;
      if (!out.empty()) out += " ";
      std::string line;
      for (const char* column : columns) line += (line.empty() ? "" : "|") + Trim_Text(grid.Get_astext(column, row));
      out += line;
    }
    return out;
  }
  static void candidate(O_Data_Table& table, const char* type, const std::string& id, const std::string& choice,
                        const std::string& bp, int times, const std::string& available = "0", int max_times = 0) {
    // Data tables count rows from 0, unlike the grids, and Add_Empty_Row answers one more than the
    // index of the row it added.
    const int row = table.Add_Empty_Row() - 1;
    table.Set_Cell_AsText("OFFER_TYPE", row, type);
    table.Set_Cell_AsText("PROG_ID", row, id);
    table.Set_Cell_AsText("ANAME", row, "a-" + id);
    table.Set_Cell_AsText("LNAME", row, "Name " + id);
    table.Set_Cell_AsText("CHOICE", row, choice);
    table.Set_Cell_AsNum("BP", row, Text2Num(bp));
    table.Set_Cell_AsInt("TIMES", row, times);
    table.Set_Cell_AsNum("AVAILABLE_DISTR_BP", row, Text2Num(available));
    // A max_times of 0 sets no limit of its own: the cases below pass 0 and still have 2 times
    // accepted.
    table.Set_Cell_AsInt("MAX_TIMES", row, max_times);
  }
  // One entry per row, as type:id:choice:BPxtimes:item. A whole-invoice offer has neither choice
  // nor item, so W1 taken twice at 100 BP reads "TYPE_2:W1::100x2:", with a double colon in the
  // middle and one at the end.
  static std::string chosen_rows(const O_Data_Table& chosen) {
    std::string out;
    for (int row = 0; row < chosen.Rows_Count(); ++row) {
      if (!out.empty()) out += " ";
      out += chosen.Get_Cell_AsText("OFFER_TYPE", row) + ":" + chosen.Get_Cell_AsText("PROG_ID", row) + ":" +
             chosen.Get_Cell_AsText("CHOICE", row) + ":" + Num2Text(chosen.Get_Cell_AsNum("BP", row)) + "x" +
             std::to_string(chosen.Get_Cell_AsInt("TIMES", row)) + ":" + chosen.Get_Cell_AsText("ITEM_ID", row);
    }
    return out;
  }
  // A three-month program from April to June 2024. The tests use 2024-05-10 as the invoice date,
  // which falls in its second month. The ASSERT at the end leaves only this helper, so callers
  // check HasFatalFailure afterwards.
  void program_row(const std::string& code) {
    O_Flds rec;
    rec.Add_Text_Fld("DS_PROGRAM_OFFER", code);
    rec.Add_Text_Fld("ANAME", "a-" + code);
    rec.Add_Text_Fld("LNAME", "Program " + code);
    rec.Add_Text_Fld("HELD", "0");
    rec.Add_Text_Fld("PROGRAM_KIND", "C1");
    rec.Add_Date_Fld("PROGRAM_FROM_DATE", "2024-04-01");
    rec.Add_Date_Fld("PROGRAM_TO_DATE", "2024-06-30");
    rec.Add_Num_Fld("NO_OF_MONTHS", 3);
    const char* months[] = {"C1_MONTH1", "C1_MONTH2", "PROGRAM_MONTH"};
    const char* firsts[] = {"2024-04-01", "2024-05-01", "2024-06-01"};
    const char* lasts[] = {"2024-04-30", "2024-05-31", "2024-06-30"};
    // Each pass fills three date fields from one month name: for m = 1 they are C1_MONTH2 and
    // C1_MONTH2_FROM_DATE, both 2024-05-01, and C1_MONTH2_TO_DATE, 2024-05-31. The third month
    // uses the PROGRAM_MONTH prefix instead.
    for (int m = 0; m < 3; ++m) {
      rec.Add_Date_Fld(months[m], firsts[m]);
      rec.Add_Date_Fld(std::string(months[m]) + "_FROM_DATE", firsts[m]);
      rec.Add_Date_Fld(std::string(months[m]) + "_TO_DATE", lasts[m]);
    }
    rec.Add_Num_Fld("C1_MONTH1_BP", 100);
    rec.Add_Num_Fld("C1_MONTH2_BP", 100);
    rec.Add_Num_Fld("PROGRAM_BP", 300);
    rec.Add_Num_Fld("MONTH3_MAX_TIMES", 0);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_PROGRAM_OFFER_TBL", rec), 0);
  }
  void program_item(const std::string& code, const std::string& choice, const std::string& counter,
                    const std::string& item, int qty) {
    // One gift item of a program, tied to it by the program's code and to one of its choices by
    // PROGRAM_CHOICE. The program row itself is written by program_row.
    O_Flds rec;
    rec.Add_Text_Fld("DS_PROGRAM_OFFER", code);
    rec.Add_Text_Fld("PROGRAM_CHOICE", choice);
    rec.Add_Text_Fld("COUNTER", counter);
    rec.Add_Text_Fld("ITEM_ID", item);
    rec.Add_Num_Fld("QTY", qty);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_PROGRAM_OFFER_ITEM_TBL", rec), 0);
  }
  // A stored invoice of 120001 with one line.
  void stored_line(const std::string& type, const std::string& id, const std::string& date, const std::string& item,
                   const std::string& qty, const std::string& kind, const std::string& tag,
                   const std::string& distr = "120001") {
    O_Flds rec;
    rec.Add_Text_Fld("FLAG_TYPE", type);
    rec.Add_Text_Fld("DOC_ID", id);
    rec.Add_Date_Fld("DOC_DATE", date);
    rec.Add_Date_Fld("ADD_DATE", date);
    rec.Add_Text_Fld("DISTR_ID", distr);
    // Only the header carries the sign; the line below keeps a positive quantity. A return of 1 is
    // therefore stored as QTY 1 under VOU_SIGN -1, and the program-items dialog is expected to
    // show it as -1.
    rec.Add_Num_Fld("VOU_SIGN", type == "RC" ? -1 : 1);
    rec.Add_Text_Fld("VOID", "0");
    rec.Add_Text_Fld("SL_LOC_ID", "1");
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "AR_INV_TBL", rec), 0) << id;
    O_Flds line;
    line.Add_Text_Fld("DOC_TYPE", type);
    line.Add_Text_Fld("DOC_ID", id);
    line.Add_Text_Fld("ITEM_ID", item);
    line.Add_Num_Fld("QTY", Text2Num(qty));
    line.Add_Num_Fld("ST_QTY", Text2Num(qty));
    line.Add_Text_Fld("GIFT_TYPE", kind);
    // The tag ties the gift line to what it was given for. The tests use "0012-C111" for program
    // 0012 and "SLC;S1;100" for a slice line, which names no program.
    line.Add_Text_Fld("DS_PRIZE_ROW_ID", tag);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "SA_INVOICES_ITEMS_TBL", line), 0) << id;
  }

  // Empty while the default session is the original one; TearDown relies on this.
  std::string saved_default_;
};

// ---------------------------------------------------------------------------
// Choose-program dialog

TEST_P(Program_Dialogs_Test, Nothing_To_Choose_Shows_No_Dialog) {
  default_elsewhere();
  // No step is queued, because no dialog is expected; the driver is here for its count of modal
  // runs, checked below.
  Modal_Driver modal;
  C_DS_Program_Offer_List programs;
  C_DS_Offer_BP_List offers;
  O_Data_Table gifts;
  EXPECT_EQ(Get_Program_Gift_Items(kSession, programs, &offers, LATIN, "1", "120001", "2020-01-01", "2024-05-10",
                                   Decimal::Of_Int(250), kLogicFalse, gifts),
            0);
  EXPECT_EQ(modal.runs, 0);
  EXPECT_EQ(gifts.Rows_Count(), 0);
  // The result table gets its columns even when nothing was offered, so a caller can read it
  // without asking first whether a dialog was shown.
  EXPECT_EQ(gifts.Columns_Count(), 9);
}

// Each case fills the dialog, types the times and reads what it answered.
TEST_P(Program_Dialogs_Test, Times_Checked_Against_Availability_And_BP) {
  default_elsewhere();
  struct Step {
    const char* grid;
    int row;
    const char* column;
    const char* keys;
    T_Logic accepted;
    int refusal;  // the message shown when refused
  };
  struct Case {
    const char* name;
    // The fields follow the order of candidate()'s parameters: type, id, choice, BP, times,
    // available BP, max times.
    std::vector<std::tuple<const char*, const char*, const char*, const char*, int, const char*, int>> rows;
    std::vector<Step> steps;
    // False leaves the dialog without Do_Process, as when the user closes it; the expected choice
    // is then empty even though times were accepted.
    bool process;
    const char* chosen;
    const char* rest;  // the control and its value after the steps
    const char* rest_value;
  };
  // Case one: 1 x 200 leaves 100 of 300, so a second 200 is refused with 20069. Case two: 3 x 100
  // would fit into 1000 but only 2 times are available, so 20073; 2 x 100 leaves 800. Case three:
  // W1 is already pre-set to 2, leaving 50 of 250, too little for W2's 100. Typing 0 or a smaller
  // number after a refusal puts an accepted value back into the cell before the dialog is
  // processed.
  const Case cases[] = {
      {"two C1 choices of 200, 300 allowed",
       {{"TYPE_1", "0001", "C1221", "200", 3, "300", 0}, {"TYPE_1", "0002", "C1221", "200", 3, "300", 0}},
       {{"DATA_GRID", 1, "TIMES", "1", kLogicTrue, 0},
        {"DATA_GRID", 2, "TIMES", "1", kLogicFalse, 20069},
        {"DATA_GRID", 2, "TIMES", "0", kLogicTrue, 0}},
       true,
       "TYPE_1:0001:C1221:200x1:",
       "MARK_1_REST_BP",
       "100"},
      {"two times available",
       {{"TYPE_1", "0001", "C1221", "100", 2, "1000", 0}},
       {{"DATA_GRID", 1, "TIMES", "3", kLogicFalse, 20073}, {"DATA_GRID", 1, "TIMES", "2", kLogicTrue, 0}},
       true,
       "TYPE_1:0001:C1221:100x2:",
       "MARK_1_REST_BP",
       "800"},
      {"two whole-invoice offers of 100 on 250 BP",
       {{"TYPE_2", "W1", "", "100", 2, "0", 0}, {"TYPE_2", "W2", "", "100", 2, "0", 0}},
       {{"OFFER_GRID", 2, "OFFER_TIMES", "1", kLogicFalse, 20069}, {"OFFER_GRID", 2, "OFFER_TIMES", "0", kLogicTrue, 0}},
       true,
       "TYPE_2:W1::100x2:",
       "OFFER_REST_BP",
       "50"},
      {"closed without processing",
       {{"TYPE_1", "0001", "C1221", "100", 2, "1000", 0}},
       {{"DATA_GRID", 1, "TIMES", "1", kLogicTrue, 0}},
       false,
       "",
       "MARK_1_REST_BP",
       "900"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    O_Data_Table candidates, chosen;
    Init_Candidate_Table(candidates);
    for (const auto& [type, id, choice, bp, times, available, max_times] : c.rows)
      candidate(candidates, type, id, choice, bp, times, available, max_times);
    Modal_Driver modal;
    // Queued before the dialog is opened, because the call below does not return until the dialog
    // has closed. The checks run while it is open, so the locals captured by reference are still
    // alive.
    modal.then([&](QDialog& host) {
      auto* dialog = dialog_in<TP_DS_Choose_program>(host);
      if (dialog == nullptr) return;
      EXPECT_EQ(dialog->Getsession_id(), kSession);
      for (const Step& step : c.steps) {
        // Cleared for each step, so a refusal found below was raised by this step and not by an
        // earlier one.
        messages_.boxes.clear();
        O_Grid* grid = std::string(step.grid) == "DATA_GRID" ? dialog->Data_Grid() : dialog->Offer_Grid();
        EXPECT_EQ(type_in(*grid, step.column, step.row, step.keys), step.accepted) << step.keys << " " << last_box();
        if (step.refusal != 0) { EXPECT_TRUE(shown(step.refusal)) << last_box(); }
      }
      // Read before processing, while the controls still show the state the typed steps left.
      EXPECT_EQ(text(*dialog, c.rest), c.rest_value);
      if (c.process) dialog->Do_Process(dialog);
    });
    EXPECT_EQ(Choose_Program_Dialog(kSession, LATIN, kLogicFalse, Decimal::Of_Int(250), candidates, chosen), 0);
    // Proves the queued checks ran. Had no dialog been shown, none of the expectations inside the
    // lambda would have been tested and the case could pass unnoticed.
    EXPECT_EQ(modal.runs, 1);
    EXPECT_EQ(chosen.Columns_Count(), 9);
    EXPECT_EQ(chosen_rows(chosen), c.chosen);
  }
}

// The first whole-invoice offer and the first activation offer are
// pre-set; the activation panel shows only with activation rows; a
// new-distributor choice is painted.
TEST_P(Program_Dialogs_Test, Pre_Set_Rows_And_Grabs) {
  default_elsewhere();
  for (const T_Language language : {LATIN, ARABIC}) {
    O_Data_Table candidates, chosen;
    Init_Candidate_Table(candidates);
    // The choice decides which mark a row counts towards: C1333 goes to mark 1 and C23311 to mark
    // 2, so the allowed BP expected below, 300 and 500, are the available BP of these two rows.
    candidate(candidates, "TYPE_1", "0001", "C1333", "300", 1, "300");
    candidate(candidates, "TYPE_1", "0002", "C23311", "500", 1, "500");
    candidate(candidates, "TYPE_2", "W1", "", "100", 2);
    candidate(candidates, "TYPE_2", "W2", "", "100", 2);
    candidate(candidates, "ACTIVATION", "A1", "", "100", 2);
    candidate(candidates, "ACTIVATION", "A2", "", "100", 1);
    Modal_Driver modal;
    modal.then([&](QDialog& host) {
      auto* dialog = dialog_in<TP_DS_Choose_program>(host);
      if (dialog == nullptr) return;
      // The invoice's 250 BP hold W1's 100 twice, which is also its limit of 2 times, so W1 starts
      // at 2 with a total of 200. The 50 left do not reach W2's 100, and W2 starts at 0.
      EXPECT_EQ(cells(*dialog->Offer_Grid(), {"DS_OFFER_BP", "OFFER_TIMES", "TOTAL_OFFER_CHOOSE_BP"}),
                "W1|2|200 W2|0|0");
      EXPECT_EQ(cells(*dialog->Activation_Grid(), {"ACTIVATION_DS_OFFER_BP", "ACTIVATION_OFFER_TIMES"}), "A1|2 A2|0");
      EXPECT_EQ(cells(*dialog->Data_Grid(), {"DS_PROGRAM_OFFER", "PROGRAM_CHOICE", "AVAILABLE_TIMES", "PROGRAM_BP"}),
                "0001|C1333|1|300 0002|C23311|1|500");
      EXPECT_TRUE(dialog->findChild<QWidget*>("ACTIVATION_PANEL")->isVisible());
      EXPECT_EQ(text(*dialog, "MARK_1_ALLOWED_BP"), "300");
      EXPECT_EQ(text(*dialog, "MARK_2_ALLOWED_BP"), "500");
      // 250 less the 200 of W1. The pre-set activation offer A1, 2 x 100, does not lower this
      // rest.
      EXPECT_EQ(text(*dialog, "OFFER_REST_BP"), "50");
      // The picture needs a window that is really on the screen surface. A failure here leaves
      // only the lambda, so the checks after the dialog still run.
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
      grab(host, std::string("choose_program_") + (language == LATIN ? "en_" : "ar_") + engine());
      dialog->Do_Process(dialog);
    });
    // Rows left at 0 times are dropped from the answer for programs and whole-invoice offers, so
    // 0001, 0002 and W2 are missing from it. Activation rows differ: A2 comes back even with 0
    // times.
    EXPECT_EQ(Choose_Program_Dialog(kSession, language, kLogicFalse, Decimal::Of_Int(250), candidates, chosen), 0);
    // Unpicked activation items are handed back with an empty item.
    EXPECT_EQ(chosen_rows(chosen), "TYPE_2:W1::100x2: ACTIVATION:A1::100x2: ACTIVATION:A2::100x0:");
  }
  // Without activation rows the panel stays hidden.
  O_Data_Table candidates, chosen;
  Init_Candidate_Table(candidates);
  candidate(candidates, "TYPE_2", "W1", "", "100", 2);
  Modal_Driver modal;
  modal.then([&](QDialog& host) {
    if (auto* dialog = dialog_in<TP_DS_Choose_program>(host)) {
      EXPECT_FALSE(dialog->findChild<QWidget*>("ACTIVATION_PANEL")->isVisible());
    }
  });
  Choose_Program_Dialog(kSession, LATIN, kLogicFalse, Decimal::Of_Int(250), candidates, chosen);
  EXPECT_EQ(modal.runs, 1);
}

// The whole road: the program of the invoice's date offered, C1222 taken
// twice, its gift rows those of both months.
TEST_P(Program_Dialogs_Test, A_Chosen_Program_Gives_Its_Gift_Rows) {
  program_row("0012");
  // Month 1's choice C11 gives one A, month 2's choice C12 gives two B. A choice that covers both
  // months has to bring both items.
  program_item("0012", "C11", "1", "A", 1);
  program_item("0012", "C12", "1", "B", 2);
  // The helpers' ASSERTs end only the helpers; without this the test would go on with a
  // half-written program and fail further down for a misleading reason.
  ASSERT_FALSE(HasFatalFailure());
  default_elsewhere();
  Modal_Driver modal;
  modal.then([&](QDialog& host) {
    auto* dialog = dialog_in<TP_DS_Choose_program>(host);
    if (dialog == nullptr) return;
    O_Grid& grid = *dialog->Data_Grid();
    // The first two months ask 100 BP each, and the invoice's 450 BP cover that 200 twice, which
    // agrees with the 2 times expected.
    EXPECT_EQ(cells(grid, {"DS_PROGRAM_OFFER", "PROGRAM_CHOICE", "AVAILABLE_TIMES"}), "0012|C1222|2");
    EXPECT_EQ(type_in(grid, "TIMES", 1, "2"), kLogicTrue) << last_box();
    dialog->Do_Process(dialog);
  });
  C_DS_Program_Offer_List programs;
  O_Data_Table gifts;
  // No offer list is passed, so the program is the only source of candidates.
  Get_Program_Gift_Items(kSession, programs, nullptr, LATIN, "1", "120001", "2020-01-01", "2024-05-10",
                         Decimal::Of_Int(450), kLogicFalse, gifts);
  EXPECT_EQ(modal.runs, 1);
  std::vector<std::string> rows;
  for (int row = 0; row < gifts.Rows_Count(); ++row)
    rows.push_back(gifts.Get_Cell_AsText("ITEM_CHOICE", row) + ":" + gifts.Get_Cell_AsText("ITEM_ID", row) + ":" +
                   Num2Text(gifts.Get_Cell_AsNum("QTY", row)) + "x" + std::to_string(gifts.Get_Cell_AsInt("TIMES", row)));
  // The item's own quantity and the times stay apart instead of being multiplied: two B, twice, is
  // 2x2. Each row carries the choice of its own month, C1222 for B and C1122 for A. The vectors
  // are compared in order, so the second month's row has to come first.
  EXPECT_EQ(rows, (std::vector<std::string>{"C1222:B:2x2", "C1122:A:1x2"}));
}

// ---------------------------------------------------------------------------
// Update-item dialog

TEST_P(Program_Dialogs_Test, Update_Item_Edits_The_First_Sold_Line) {
  // CAN_DLV decides which branch of the dialog an item takes: with 1 both quantities can be
  // entered, with 0 only the store quantity.
  run_setup("UPDATE " + physical("ST_ITEM_TBL") + " SET CAN_DLV = '1' WHERE ITEM_ID = 'A'");
  run_setup("UPDATE " + physical("ST_ITEM_TBL") + " SET CAN_DLV = '0' WHERE ITEM_ID = 'B'");
  for (const T_Language language : {LATIN, ARABIC}) {
    TD_E_ABS_INV& form = open(language);
    ASSERT_EQ(type(form, "DISTR_ID", "120001"), kLogicTrue) << last_box();
    ASSERT_EQ(enter(form, 1, "A", "2"), kLogicTrue) << last_box();
    ASSERT_EQ(enter(form, 2, "B", "3"), kLogicTrue) << last_box();
    // A second sold line of A, as the grid allows while duplicates are
    // not checked.
    form.F_Dont_Chek_Duplication = 3;
    ASSERT_EQ(enter(form, 3, "A", "4"), kLogicTrue) << last_box();
    form.F_Dont_Chek_Duplication = 0;
    O_Grid& grid = *form.Voucher_Grid();
    // The return screens' mark of a changed line.
    Add_Editor_Columns(&grid, {{"RETURN_ROW", IS_CHECK, "", nullptr, "مرتجع", "Ret.", false, CONTROL_IS_EDITED, 45}});
    default_elsewhere();

    // Outside an internal process, or without the focus in the grid,
    // nothing opens.
    Modal_Driver modal;
    // Here neither condition is met yet: the internal process is not set and the form has not been
    // shown, so no dialog may open.
    form.Update_Items_Grid_Item_Data();
    EXPECT_EQ(modal.runs, 0);
    form.Setinternal_process(kLogicTrue);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.activateWindow();
    grid.setFocus();
    // The focus may land on the grid itself or on an editor inside it; both count as being in the
    // grid.
    ASSERT_TRUE(QApplication::focusWidget() == &grid || grid.isAncestorOf(QApplication::focusWidget()));

    // A: the first line; a refused quantity undone on closing.
    modal.then([&](QDialog& host) {
      auto* dialog = dialog_in<TUPDATE_INV_ITEM>(host);
      if (dialog == nullptr) return;
      EXPECT_EQ(dialog->Getsession_id(), kSession);
      messages_.boxes.clear();
      EXPECT_EQ(key_in(*dialog, "ITEM_ID", "N"), kLogicFalse) << "not a line of the invoice";
      EXPECT_TRUE(shown(kErr_Code_Not_In_Master)) << last_box();
      ASSERT_EQ(key_in(*dialog, "ITEM_ID", "A"), kLogicTrue) << last_box();
      // A stands on rows 1 and 3; the dialog has to settle on the first.
      EXPECT_EQ(dialog->Grid_Row_No, 1);
      EXPECT_EQ(text(*dialog, "OLD_QTY"), "2");
      EXPECT_EQ(text(*dialog, "NEW_ST_QTY"), "2");
      EXPECT_EQ(key_in(*dialog, "NEW_ST_QTY", "5"), kLogicTrue) << last_box();
      // An accepted value is written to the invoice grid at once, while the dialog is still open.
      // That is why closing without accepting has to put the old values back.
      EXPECT_EQ(cell(form, "ST_QTY", 1), "5");
      messages_.boxes.clear();
      // The store quantity has just become 5, so a quantity of 3 falls below it and is refused.
      EXPECT_EQ(key_in(*dialog, "NEW_QTY", "3"), kLogicFalse);
      EXPECT_TRUE(shown(kSA_Qty_Below_St_Qty)) << last_box();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
      grab(host, std::string("update_inv_item_") + (language == LATIN ? "en_" : "ar_") + engine());
    });
    form.Update_Items_Grid_Item_Data();
    EXPECT_EQ(modal.runs, 1);
    // The dialog was closed without its button being clicked, so the 5 is gone and the line is
    // back at 2 and 2. The checks below see that the line was not marked and that the second line
    // of A was not touched.
    EXPECT_EQ(cell(form, "ST_QTY", 1) + "/" + cell(form, "QTY", 1), "2/2");
    EXPECT_EQ(Trim_Text(grid.Get_astext("RETURN_ROW", 1)), "0");
    EXPECT_EQ(cell(form, "ST_QTY", 3), "4");

    // B cannot be reserved: only the store quantity, which sets both; an
    // accepted change marks the line.
    modal.then([&](QDialog& host) {
      auto* dialog = dialog_in<TUPDATE_INV_ITEM>(host);
      if (dialog == nullptr) return;
      ASSERT_EQ(key_in(*dialog, "ITEM_ID", "B"), kLogicTrue) << last_box();
      EXPECT_EQ(key_in(*dialog, "NEW_QTY", "1"), kLogicFalse) << "not enterable";
      EXPECT_EQ(key_in(*dialog, "NEW_ST_QTY", "1"), kLogicTrue) << last_box();
      // B started with 3. Typing 1 as store quantity sets the quantity as well, so the two cannot
      // drift apart for a line that cannot be reserved.
      EXPECT_EQ(text(*dialog, "NEW_QTY"), "1");
      // The button is picked by its id among all children. Its click is what makes the change
      // stay: afterwards the line reads 1/1 and RETURN_ROW is 1, while the first run, without a
      // click, was undone.
      for (QObject* child : dialog->findChildren<QObject*>())
        if (auto* button = dynamic_cast<O_UserBtn*>(child); button != nullptr && button->Btn_Id() == "O_UserBtn1")
          button->Click_Button();
    });
    // The first dialog took the activation away. The form has to be active and the grid focused
    // again, or the call below would open nothing.
    form.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    grid.setFocus();
    ASSERT_TRUE(QApplication::focusWidget() == &grid || grid.isAncestorOf(QApplication::focusWidget()));
    form.Update_Items_Grid_Item_Data();
    // The driver counts over its whole life, so this is the first run plus this one.
    EXPECT_EQ(modal.runs, 2);
    EXPECT_EQ(cell(form, "ST_QTY", 2) + "/" + cell(form, "QTY", 2), "1/1");
    EXPECT_EQ(Trim_Text(grid.Get_astext("RETURN_ROW", 2)), "1");
    // Restored at the end of each pass, so the next language opens its form under the original
    // default, and default_elsewhere saves that id and not DS9.
    Set_Default_Session_Id(saved_default_);
    saved_default_.clear();
  }
}

// ---------------------------------------------------------------------------
// Program-items dialog

TEST_P(Program_Dialogs_Test, Program_Items_Of_The_Period_Newest_First) {
  program_row("0012");
  // Five lines seen from 2024-05-10, of which three are expected. C3 has kind 7 and an offer's tag
  // instead of a program's, and C4 is dated 2024-03-20, before the program begins on 2024-04-01;
  // both have to be missing from the list.
  stored_line("CA", "C1", "2024-04-10", "A", "2", "8", "0012-C111");
  stored_line("CA", "C2", "2024-05-03", "B", "1", "8", "SLC;S1;100");
  stored_line("RC", "R1", "2024-05-06", "A", "1", "8", "0012-C111");
  stored_line("CA", "C3", "2024-05-07", "B", "4", "7", "W1");
  stored_line("CA", "C4", "2024-03-20", "A", "1", "8", "0012-C111");
  ASSERT_FALSE(HasFatalFailure());
  default_elsewhere();
  // A row reads invoice|quantity|item|program|program name|choice, so the tag "0012-C111" shows as
  // program 0012 with choice C11. The slice line C2 has its last three fields empty. The second
  // distributor has no lines: the list is empty, but the dialog is still shown.
  const struct {
    const char* distr;
    const char* expected;
  } cases[] = {
      {"120001",
       "R1|-1|A|0012|Program 0012|C11 C2|1|B||| C1|2|A|0012|Program 0012|C11"},
      {"120002", ""},
  };
  for (const auto& c : cases)
    for (const T_Language language : {LATIN, ARABIC}) {
      Modal_Driver modal;
      modal.then([&](QDialog& host) {
        auto* dialog = dialog_in<TA_DS_Show_Program_Items>(host);
        if (dialog == nullptr) return;
        EXPECT_EQ(dialog->Getsession_id(), kSession);
        O_Grid& grid = *dialog->Balance_Grid();
        std::string out;
        // Written out instead of using cells(), because the program name is read with Get_ltext
        // and the quantity as a number. The bars are put in every case, so empty fields stay
        // visible.
        for (int row = 1; row <= grid.Row_Count(); ++row) {
          if (grid.Empty_Row(row) == kLogicTrue) continue;
          out += (out.empty() ? "" : " ") + Trim_Text(grid.Get_astext("INVOICE_ID", row)) + "|" +
                 Num2Text(grid.Get_asnum("QTY", row)) + "|" + Trim_Text(grid.Get_astext("ITEM_ID", row)) + "|" +
                 Trim_Text(grid.Get_astext("DS_PROGRAM_OFFER", row)) + "|" +
                 Trim_Text(grid.Get_ltext("DS_PROGRAM_OFFER_NAME", row)) + "|" +
                 Trim_Text(grid.Get_astext("CHOICE_DESCR", row));
        }
        EXPECT_EQ(out, c.expected) << c.distr;
        // Only the filled list is worth a picture; an empty one would also overwrite it, since the
        // name does not hold the distributor.
        if (std::string(c.distr) == "120001") {
          ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
          grab(host, std::string("program_items_") + (language == LATIN ? "en_" : "ar_") + engine());
        }
      });
      Show_Program_Items(kSession, c.distr, "2024-05-10", language);
      EXPECT_EQ(modal.runs, 1);
    }
}

// ---------------------------------------------------------------------------
// Change-program-items dialog

TEST_P(Program_Dialogs_Test, Change_Program_Items_Within_The_Category) {
  run_setup("UPDATE " + physical("ST_ITEM_TBL") + " SET DS_ITEM_CATEGORY = 'K1' WHERE ITEM_ID IN ('A', 'B')");
  item("C", "0", "3", "1", "1", "0", "0");
  run_setup("UPDATE " + physical("ST_ITEM_TBL") + " SET DS_ITEM_CATEGORY = 'K1' WHERE ITEM_ID = 'C'");
  // Puts 2 pieces of C into store S001. The gift to be exchanged is 5, so the new item's stock is
  // smaller than the quantity and the two can be told apart in the result.
  run_setup("INSERT INTO " + physical("ST_TRANS_DETAILS_TBL") +
            " (S_SERIAL, TRANS_TYPE, VOU_ID, COUNTER, ITEM_ID, STORE_ID, QTY, VOU_SIGN) VALUES "
            "('R3', 'ST_RC_STI_I', 'R1', '0003', 'C', 'S001', 2, 1)");
  // Program offer P1 gives A by category K1 and B without one.
  O_Flds offer;
  offer.Add_Text_Fld("DS_OFFER_BP", "P1");
  offer.Add_Text_Fld("ANAME", "a-P1");
  offer.Add_Text_Fld("LNAME", "Offer P1");
  offer.Add_Text_Fld("HELD", "0");
  offer.Add_Date_Fld("FROM_DATE", "2024-05-01");
  offer.Add_Date_Fld("TO_DATE", "2024-05-31");
  offer.Add_Num_Fld("OFFER_BP", 100);
  offer.Add_Text_Fld("FOR_PROGRAMS", "4");
  ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_OFFER_BP_TBL", offer), 0);
  // The category is what allows an exchange: A's prize has K1, B's has none, so B's gift line must
  // not be offered although item B itself belongs to K1.
  for (const auto& [counter, item_id, category] : {std::tuple<const char*, const char*, const char*>{"1", "A", "K1"},
                                                   {"2", "B", ""}}) {
    O_Flds prize;
    prize.Add_Text_Fld("DS_OFFER_BP", "P1");
    prize.Add_Text_Fld("COUNTER", counter);
    prize.Add_Text_Fld("ITEM_ID", item_id);
    prize.Add_Text_Fld("DS_ITEM_CATEGORY", category);
    prize.Add_Num_Fld("QTY", 1);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_OFFER_BP_PRIZE_TBL", prize), 0);
  }
  C_DS_Offer_BP_List offers;
  ASSERT_EQ(Load_Offer_Program_List(kSession, "2024-05-10", offers), 0);
  // With an empty list the dialog would have no offers to work from, and the failure would show up
  // far from its cause.
  ASSERT_EQ(offers.Count(), 1);

  for (const T_Language language : {LATIN, ARABIC}) {
    TD_E_ABS_INV& form = open(language);
    ASSERT_EQ(type(form, "DISTR_ID", "120001"), kLogicTrue) << last_box();
    ASSERT_EQ(enter(form, 1, "A", "1"), kLogicTrue) << last_box();
    // Item A is then on the invoice twice, once sold and once as a gift, so the duplicate check is
    // relaxed while the gift lines are written and set back afterwards.
    form.F_Dont_Chek_Duplication = 3;
    form.Write_Gift_Line({"A", 8, "0012-C111", Decimal::Of_Int(5), Decimal(), ""});
    form.Write_Gift_Line({"B", 8, "0012-C111", Decimal::Of_Int(1), Decimal(), ""});
    form.F_Dont_Chek_Duplication = 0;
    O_Grid& grid = *form.Voucher_Grid();
    ASSERT_EQ(cells(grid, {"ITEM_ID", "GIFT_TYPE", "ST_QTY"}), "A|0|1 A|8|5 B|8|1") << last_box();
    // Kept to show after the exchange that the gift line's unit price stays as it was.
    const std::string price = cell(form, "UNIT_PRICE", 2);
    default_elsewhere();
    Modal_Driver modal;
    modal.then([&](QDialog& host) {
      auto* dialog = dialog_in<TA_DS_Change_Program_Items>(host);
      if (dialog == nullptr) return;
      EXPECT_EQ(dialog->Getsession_id(), kSession);
      O_Grid& items = *dialog->Items_Offer_Grid();
      // Only the gift line of A is listed: the sold line of A is no gift, and B has no category.
      // OTHER_ITEM starts as the item itself, so an untouched row means no exchange.
      EXPECT_EQ(cells(items, {"ITEM_ID", "OTHER_ITEM", "OFFER_ID", "DS_ITEM_CATEGORY"}), "A|A|P1|K1");
      messages_.boxes.clear();
      // N is refused because it is not in category K1; C passes because it was put there above.
      EXPECT_EQ(type_in(items, "OTHER_ITEM", 1, "N"), kLogicFalse) << "another category";
      EXPECT_EQ(type_in(items, "OTHER_ITEM", 1, "C"), kLogicTrue) << last_box();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
      grab(host, std::string("change_program_items_") + (language == LATIN ? "en_" : "ar_") + engine());
      dialog->Do_Process(dialog);
    });
    Change_Program_Items(kSession, "S001", &grid, &offers, language);
    EXPECT_EQ(modal.runs, 1);
    // Row 2 now holds C with its quantity still 5, but a store quantity of 2, all that S001 has.
    // The gift type and the program tag stay with the line, and the sold A and the gift B are
    // unchanged.
    EXPECT_EQ(cells(grid, {"ITEM_ID", "GIFT_TYPE", "ST_QTY", "QTY", "DS_PRIZE_ROW_ID"}),
              "A|0|1|1| C|8|2|5|0012-C111 B|8|1|1|0012-C111");
    EXPECT_EQ(cell(form, "UNIT_PRICE", 2), price);
    EXPECT_EQ(Trim_Text(grid.Get_ltext("ITEM_NAME", 2)), "Item C");
    Set_Default_Session_Id(saved_default_);
    saved_default_.clear();
  }
}

// Runs each TEST_P above twice, once per engine; GetParam in the fixture answers which one is in
// use.
INSTANTIATE_TEST_SUITE_P(Engines, Program_Dialogs_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

}  // namespace program_dialogs_test
}  // namespace vdo
