// The program offer engine on both engines: the worked cases of a program
// of 100/100/300 BP and its neighbours (candidates of the month, the times
// still allowed after the earlier gifts and the caps), the levels of a
// new-distributor program and their gift rows, the cap on gift rows, and
// the routines that keep values in the decimal type.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/decimal.h"
#include "distribution/core/period_points.h"
#include "distribution/invoices/program_db_fixture.h"

namespace vdo {
namespace {

using testing_invoices::Engine;
using testing_invoices::Gift;
using testing_invoices::Program_Db_Test;
using testing_invoices::Program_Def;

TEST(Decimal_Div_Int, Whole_Times_Of_Positive_Values_Only) {
  // Division cuts down to whole times: 299.999999 / 100 gives 2, while 0.9 / 0.3 gives exactly 3
  // because the values stay decimal. A zero divisor and a negative value on either side give 0
  // rather than an error. The last case, 10^12 / 10^-6 = 10^18, does not fit an int and is held at
  // the largest one, 2147483647.
  struct Case {
    const char *a, *b;
    int times;
  } cases[] = {{"300", "100", 3}, {"299.999999", "100", 2}, {"0.9", "0.3", 3}, {"100", "0", 0},
               {"-300", "100", 0}, {"300", "-100", 0}, {"0", "100", 0},   {"1000000000000", "0.000001", 2147483647}};
  for (const Case& c : cases) {
    Decimal a, b;
    ASSERT_EQ(Text2Dec(c.a, a), 0);
    ASSERT_EQ(Text2Dec(c.b, b), 0);
    EXPECT_EQ(Div_Int(a, b), c.times) << c.a << " / " << c.b;
  }
}

class Program_Offer_Test : public Program_Db_Test {
 protected:
  void SetUp() override {
    Program_Db_Test::SetUp();
    // A fatal failure or a skip in the base SetUp only returns from that function, so it has to be
    // asked about here before anything is written to the database.
    if (HasFatalFailure() || IsSkipped()) return;
    distributor("D1");
  }

  // The program 0001 of the definition with one item per list: I1 (month
  // 1, 2 per time), I2 (month 2, 1 per time), I3 (month 3, 1 per time).
  void standard_program(const Program_Def& def) {
    program(def);
    // I1 is the one item with 2 pieces per time, so a gift of 4 pieces of I1 counts as 2 times and
    // an odd piece would count for nothing.
    program_item(def.code, "C11", "1", "I1", "2");
    program_item(def.code, "C12", "1", "I2", "1");
    program_item(def.code, "C13", "1", "I3", "1");
  }
};

// One worked case: a program, the distributor's earlier gifts and month
// BP, the date and the invoice's BP; the candidates of the month and the
// choices that keep a rest.
struct Worked_Case {
  const char* name;
  Program_Def program;
  // The quantities are pieces, not times. A fifth value in a gift names the invoice type; "RC"
  // makes it a return, which takes pieces off again.
  std::vector<Gift> earlier;
  std::string date;
  std::string month_bp;  // a sale on the date ("" none)
  int inv_bp;
  // Both lists are written as code:BPxTimes. The candidates come from get_choices, which looks at
  // BP and the cap; the choices come from get_distr_choices, which also weighs the earlier gifts;
  // prev_bp is the BP those gifts took in the month of the date.
  std::string candidates, choices, prev_bp;
};

TEST_P(Program_Offer_Test, Worked_Cases) {
  const Program_Def c1;  // 100/100/300, no cap
  Program_Def cap1 = c1;
  cap1.max_times = "1";
  Program_Def cap5 = c1;
  cap5.max_times = "5";
  Program_Def cap10 = c1;
  cap10.max_times = "10";
  // With 300 BP in month 3 the candidates are 300/100 = 3 times C1331, 300/200 = 1 time C1332 and
  // 300/300 = 1 time C1333. In the case with earlier gifts in months 2 and 3, month 2 was given
  // twice (C1221 and C1222) and C1331 once, so 2 - 1 = 1 time of C1331 is left. Its prev_bp is
  // 100, since the February gifts do not belong to March. With a cap of 10, 1000 BP pay for 5
  // times C1222, and the 3 already given (600 BP) leave 2.
  const std::vector<Worked_Case> cases = {
      {"month 3 at 300, no history: only the three-month choice", c1, {}, "2024-03-10", "", 300,
       "C1331:100x3 C1332:200x1 C1333:300x1", "C1333:300x1", "0"},
      {"month 3 at 100: the program month alone, never taken before", c1, {}, "2024-03-10", "", 100, "C1331:100x1",
       "", "0"},
      {"month BP and invoice BP add up", c1, {}, "2024-03-31", "200", 100, "C1331:100x3 C1332:200x1 C1333:300x1",
       "C1333:300x1", "0"},
      {"month 2 at 250 without an earlier month-1 gift", c1, {}, "2024-02-10", "", 250, "C1221:100x2 C1222:200x1",
       "C1222:200x1", "0"},
      {"month 2 at 250 after month 1 taken twice", c1, {{"2024-01-20", "C111", "I1", "4"}}, "2024-02-10", "", 250,
       "C1221:100x2 C1222:200x1", "C1221:100x2 C1222:200x1", "0"},
      {"a month-1 gift returned in full counts 0 times", c1,
       {{"2024-01-20", "C111", "I1", "4"}, {"2024-01-25", "C111", "I1", "4", "RC"}}, "2024-02-10", "", 250,
       "C1221:100x2 C1222:200x1", "C1222:200x1", "0"},
      {"the program month alone as often as month 2 was taken, less what it gave", c1,
       {{"2024-02-05", "C1221", "I2", "1"}, {"2024-02-06", "C1222", "I2", "1"}, {"2024-03-02", "C1331", "I3", "1"}},
       "2024-03-10", "", 300, "C1331:100x3 C1332:200x1 C1333:300x1", "C1331:100x1", "100"},
      {"a cap of 1 on a threshold reached five times", cap1, {}, "2024-01-10", "", 500, "C111:100x1", "C111:100x1",
       "0"},
      {"a cap of 5 with 3 used for months 1 and 2 stops at once", cap5, {{"2024-02-03", "C1222", "I2", "3"}},
       "2024-02-10", "", 1000, "C1221:100x5 C1222:200x5", "", "600"},
      {"a cap of 10 with 3 used leaves the rest", cap10, {{"2024-02-03", "C1222", "I2", "3"}}, "2024-02-10", "",
       1000, "C1221:100x10 C1222:200x5", "C1222:200x2", "600"},
      {"a date outside the months", c1, {}, "2024-04-01", "", 900, "", "", "0"},
  };
  int distr_no = 0;
  for (const Worked_Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one database, so each gets its own distributor and program (W1 with P1, W2
    // with P2); otherwise the gifts and sales of one case would count in the next.
    const std::string distr = "W" + std::to_string(++distr_no);
    const std::string code = "P" + std::to_string(distr_no);
    Program_Def def = c.program;
    def.code = code;
    standard_program(def);
    distributor(distr);
    gifts(distr, code, c.earlier);
    if (!c.month_bp.empty()) sale(distr, c.date, c.month_bp);
    // The helpers report fatal failures, but these end only the helper itself. Without this check
    // the case would go on with half its rows.
    ASSERT_FALSE(HasFatalFailure());

    auto p = load_program(code);
    ASSERT_NE(p, nullptr);
    O_Data_Table result;
    p->get_distr_choices(distr, c.date, Decimal::Of_Int(c.inv_bp), result);
    EXPECT_EQ(choices(result), c.choices);
    EXPECT_EQ(Dec2Text(p->f_distr_prev_bp), c.prev_bp);
    O_Data_Table candidates;
    // get_choices works from f_distr_total_bp, which get_distr_choices has just set on the same
    // object, so the order of the two calls matters.
    p->get_choices(distr, c.date, Decimal::Of_Int(c.inv_bp), candidates);
    EXPECT_EQ(choices(candidates, "ITEM_CHOICE"), c.candidates);
    if (c.candidates.empty()) EXPECT_EQ(candidates.Columns_Count(), 0) << "no columns outside the program";
  }
}

TEST_P(Program_Offer_Test, Choice_Rows_Carry_The_Program_And_The_Month) {
  standard_program(Program_Def());
  sale("D1", "2024-03-01", "250");
  auto p = load_program("0001");
  ASSERT_NE(p, nullptr);
  O_Data_Table result;
  // The sale's 250 and the invoice's 50 make 300, just enough for one C1333. Neither amount alone
  // would reach it.
  p->get_distr_choices("D1", "2024-03-10", Decimal::Of_Int(50), result);
  ASSERT_EQ(result.Rows_Count(), 1);
  EXPECT_EQ(result.Get_Cell_AsText("PROG_ID", 0), "0001");
  EXPECT_EQ(result.Get_Cell_AsText("ANAME", 0), "a-0001");
  EXPECT_EQ(result.Get_Cell_AsText("LNAME", 0), "l-0001");
  EXPECT_EQ(result.Get_Cell_AsText("CHOICE", 0), "C1333");
  EXPECT_EQ(result.Get_Cell_AsNum("TOTAL_DISTR_BP", 0), 300);
  EXPECT_EQ(result.Get_Cell_AsNum("PROG_PREV_BP", 0), 0);
  EXPECT_EQ(result.Get_Cell_AsInt("MAX_TIMES", 0), 0);
  // The month BP is read from the stored invoices only, so the 50 passed in for the open invoice
  // is not part of it. Any day of the month after the sale gives the same 250.
  EXPECT_EQ(Dec2Text(p->distr_month_bp("D1", "2024-03-20")), "250");
}

TEST_P(Program_Offer_Test, Lookups_By_Code) {
  standard_program(Program_Def());
  auto p = load_program("0001");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Level_Count(), 1);
  EXPECT_EQ(Dec2Text(p->Level_BP(0)), "300");
  // A month-3 choice costs the level less the thresholds it does not cover: C1331 is 300 - 100 -
  // 100 = 100, C1332 is 300 - 100 = 200, C1333 the full 300. C11 is only a month code and has a
  // threshold but no cost. C1122 is the month-1 part of a C1222 gift, whose 200 already pays for
  // it, so both its amounts are 0. A C2 code means nothing to a C1 program and gives empty
  // answers.
  struct Case {
    const char* code;
    const char *item, *qty, *month_bp, *bp, *from;
  } cases[] = {
      {"C111", "C1_MONTH1_ITEM_ID", "C1_MONTH1_QTY", "100", "100", "2024-01-01"},
      {"C11", "C1_MONTH1_ITEM_ID", "C1_MONTH1_QTY", "100", "0", "2024-01-01"},
      {"C1122", "C1_MONTH1_ITEM_ID", "C1_MONTH1_QTY", "0", "0", "2024-01-01"},
      {"C1221", "C1_MONTH2_ITEM_ID", "C1_MONTH2_QTY", "100", "100", "2024-02-01"},
      {"C1222", "C1_MONTH2_ITEM_ID", "C1_MONTH2_QTY", "100", "200", "2024-02-01"},
      {"C1331", "PROGRAM_ITEM_ID", "PROGRAM_QTY", "300", "100", "2024-03-01"},
      {"C1332", "PROGRAM_ITEM_ID", "PROGRAM_QTY", "300", "200", "2024-03-01"},
      {"C1333", "PROGRAM_ITEM_ID", "PROGRAM_QTY", "300", "300", "2024-03-01"},
      {"C2333", "", "", "0", "0", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(p->choice_item_property(c.code), c.item);
    EXPECT_EQ(p->choice_qty_property(c.code), c.qty);
    EXPECT_EQ(Dec2Text(p->choice_month_bp(c.code)), c.month_bp);
    EXPECT_EQ(Dec2Text(p->choice_bp(c.code)), c.bp);
    EXPECT_EQ(p->choice_from_date(c.code), c.from);
  }
  int times = 0;
  Decimal bp;
  // Five pieces at 2 per time are 2 whole times. The BP returned is the cost of one time, 100, not
  // of both.
  EXPECT_EQ(p->item_times_bp("I1", Decimal::Of_Int(5), times, bp), 0);
  EXPECT_EQ(times, 2);
  EXPECT_EQ(Dec2Text(bp), "100");
  EXPECT_EQ(p->item_times_bp("I3", Decimal::Of_Int(1), times, bp), 0);
  EXPECT_EQ(Dec2Text(bp), "100") << "a program item costs its level less both earlier thresholds";
  // An unknown item is told by -1, and times is set to 0 as well, so a former answer is not left
  // in it.
  EXPECT_EQ(p->item_times_bp("NONE", Decimal::Of_Int(1), times, bp), -1);
  EXPECT_EQ(times, 0);
}

TEST_P(Program_Offer_Test, New_Distributor_Levels_Give_Their_Own_Items) {
  Program_Def c2;
  c2.kind = "C2";
  // With no BP on the program itself, the levels come from the items' own BP. Three items with
  // 300, 500 and 300 make two levels, as equal values share one.
  c2.program_bp = "";
  program(c2);
  program_item("0001", "C23", "1", "L300", "1", "300");
  program_item("0001", "C23", "2", "L500", "2", "500");
  program_item("0001", "C23", "3", "M300", "1", "300");
  auto p = load_program("0001");
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->Level_Count(), 2);
  // The level index counts from 0 but the code's last digit from 1: index 0 ends in 1, index 1 in
  // 2.
  EXPECT_EQ(p->level_code("331", 0), "C23311");
  EXPECT_EQ(p->level_code("333", 1), "C23332");

  O_Data_Table candidates;
  // The total is set by hand because get_choices does not work it out. From 500 BP, level 300
  // gives costs of 100, 200 and 300 (5, 2 and 1 times), and level 500 gives 300, 400 and 500 (once
  // each).
  p->f_distr_total_bp = Decimal::Of_Int(500);
  p->get_choices("D1", "2024-03-10", Decimal(), candidates);
  EXPECT_EQ(choices(candidates, "ITEM_CHOICE"),
            "C23311:100x5 C23321:200x2 C23331:300x1 C23312:300x1 C23322:400x1 C23332:500x1");

  O_Data_Table result;
  p->get_distr_choices("D1", "2024-03-10", Decimal::Of_Int(500), result);
  // D1 has no earlier gifts, so of each level only the choice covering all three months keeps a
  // rest.
  EXPECT_EQ(choices(result), "C23331:300x1 C23332:500x1");

  O_Data_Table items;
  // Both calls append to the same table, so the rows stand in call order. Level 2 gives only L500,
  // while level 1 gives both items of 300 BP, L300 and M300, each 2 times.
  p->add_item_choice_items("C23312", "C23312", 1, items);
  p->add_item_choice_items("C23311", "C23311", 2, items);
  EXPECT_EQ(gift_rows(items), "C23:C23312:L500x1 C23:C23311:L300x2 C23:C23311:M300x2");
  EXPECT_EQ(items.Get_Cell_AsText("PROG_KIND", 0), "C2");
  EXPECT_EQ(items.Get_Cell_AsText("OFFER_TYPE", 0), "TYPE_1");
  EXPECT_EQ(items.Get_Cell_AsNum("QTY", 0), 2);
  EXPECT_EQ(items.Get_Cell_AsNum("BP", 0), 300) << "C23312 costs its level less both earlier thresholds";
}

TEST_P(Program_Offer_Test, Gift_Rows_Of_Each_Item_Choice) {
  Program_Def def;
  def.kind = "";  // behaves as C1, writes an empty kind
  standard_program(def);
  auto p = load_program("0001");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->PROGRAM_MARK(), "C1");
  // The expected rows read CHOICE:ITEM_CHOICE:ITEMxTIMES. A choice covering several months gives
  // one row per month's item, each under its month code. In C1222 the month-1 item is written as
  // C1122, whereas C1333 keeps its own code in all three rows. An unknown code adds no rows.
  struct Case {
    const char *choice, *item_choice, *rows;
  } cases[] = {
      {"C111", "C111", "C111:C111:I1x2"},
      {"C1221", "C1221", "C12:C1221:I2x2"},
      {"C1222", "C1222", "C12:C1222:I2x2 C11:C1122:I1x2"},
      {"C1331", "C1331", "C13:C1331:I3x2"},
      {"C1332", "C1332", "C12:C1332:I2x2 C13:C1332:I3x2"},
      {"C1333", "C1333", "C11:C1333:I1x2 C12:C1333:I2x2 C13:C1333:I3x2"},
      {"C1999", "C1999", ""},
  };
  for (const Case& c : cases) {
    O_Data_Table items;
    p->add_item_choice_items(c.choice, c.item_choice, 2, items);
    EXPECT_EQ(gift_rows(items), c.rows) << c.item_choice;
    // The mark falls back to C1 for the calculation, but the rows carry the kind as stored, here
    // empty.
    for (int row = 0; row < items.Rows_Count(); ++row) EXPECT_EQ(items.Get_Cell_AsText("PROG_KIND", row), "");
  }
}

TEST_P(Program_Offer_Test, The_Cap_Lowers_Gift_Rows_By_Their_Month_Code_Only) {
  Program_Def def;
  def.max_times = "1";
  standard_program(def);
  gifts("D1", "0001", {{"2024-01-05", "C111", "I1", "2"}});
  auto p = load_program("0001");
  ASSERT_NE(p, nullptr);
  O_Data_Table result;
  // This call also fills f_prev_times_table, which add_item_choice_items reads for the cap below.
  // The gift of 2 pieces of I1 is one time, kept under the month code C11 and not under C111.
  p->get_distr_choices("D1", "2024-01-10", Decimal::Of_Int(100), result);
  ASSERT_EQ(p->f_prev_times_table.Rows_Count(), 1);
  EXPECT_EQ(p->f_prev_times_table.Get_Cell_AsText("CHOICE", 0), "C11");

  O_Data_Table as_dialog;  // the item choice passed as the choice too
  p->add_item_choice_items("C111", "C111", 1, as_dialog);
  EXPECT_EQ(gift_rows(as_dialog), "C111:C111:I1x1") << "no earlier row has the choice C111";
  O_Data_Table by_month;
  p->add_item_choice_items("C11", "C111", 1, by_month);
  EXPECT_EQ(gift_rows(by_month), "") << "the month code meets the earlier gift: 1 + 1 passes the cap";
}

TEST_P(Program_Offer_Test, Earlier_Gifts_Of_Other_Programs_And_Marks_Do_Not_Count) {
  for (const char* code : {"0001", "00011", "00_1"}) {
    Program_Def def;
    def.code = code;
    standard_program(def);
  }
  // A program whose code begins with another's, a C2 tag, a voided invoice;
  // "00_1" would match "0001" if "_" were a pattern character.
  gifts("D1", "00011", {{"2024-01-05", "C111", "I1", "2"}});
  gifts("D1", "0001", {{"2024-01-05", "C211", "I1", "2"}});
  inv("CA", "V1", "D1", "2024-01-06", "0", "1");
  inv_line("CA", "V1", "I1", "2", "8", "0001-C111");
  const struct {
    const char* code;
    int rows;
  } cases[] = {{"0001", 0}, {"00_1", 0}, {"00011", 1}};
  // Program 0001 has two gifts of its own, but one carries the mark C2 and the other stands on a
  // voided invoice, so no row is left. Finding nothing is still a success, and load_prev_times
  // returns 0.
  for (const auto& c : cases) {
    auto p = load_program(c.code);
    ASSERT_NE(p, nullptr);
    O_Data_Table earlier;
    EXPECT_EQ(p->load_prev_times("D1", "2024-02-10", earlier), 0);
    EXPECT_EQ(earlier.Rows_Count(), c.rows) << c.code;
  }
}

TEST_P(Program_Offer_Test, Saved_Lists_Keep_Their_Month_Codes) {
  std::string error;
  auto made = Create_DS_PROGRAM_OFFER(kSession, error);
  ASSERT_NE(made, nullptr) << error;
  made->set_prop_astext("DS_PROGRAM_OFFER", "0007");
  made->set_prop_astext("PROGRAM_KIND", "C2");
  made->Get_Prop("PROGRAM_FROM_DATE")->SetAsDate("2024-01-01");
  using Details = O_Abs_Detail_Class& (TC_DS_PROGRAM_OFFER::*)() const;
  // The lists are held as pointers to member functions, so the same table can fill the object
  // being saved and later check the one loaded from disk.
  const struct {
    Details rows;
    const char *item, *qty, *item_id;
  } lists[] = {{&TC_DS_PROGRAM_OFFER::C1_MONTH1_Details, "C1_MONTH1_ITEM_ID", "C1_MONTH1_QTY", "A1"},
               {&TC_DS_PROGRAM_OFFER::C1_MONTH2_Details, "C1_MONTH2_ITEM_ID", "C1_MONTH2_QTY", "B1"},
               {&TC_DS_PROGRAM_OFFER::PROGRAM_ITEM_DETAIL, "PROGRAM_ITEM_ID", "PROGRAM_QTY", "C1"}};
  for (const auto& list : lists) {
    O_Abs_Detail_Class& rows = ((*made).*list.rows)();
    // Add_Empty_Row returns the new number of rows, so the index of the added row is one less.
    const int row = rows.Add_Empty_Row() - 1;
    rows.Get_Col(list.item)->Set_AsText(row, list.item_id);
    rows.Get_Col(list.qty)->Set_AsText(row, "2");
  }
  made->PROGRAM_ITEM_DETAIL().Get_Col("PROGRAM_ITEM_BP")->Set_AsText(0, "400");
  ASSERT_EQ(Start_Session_Trans(kSession), 0);
  // The result is kept and the transaction ended before it is checked, because a fatal assertion
  // leaves the test at once and would leave the transaction open.
  const int rc = made->Save2Disk();
  ASSERT_EQ(End_Session_Trans(kSession), rc);
  ASSERT_EQ(rc, 0);
  // Here rows is the fixture's query helper; inside the loops a local of the same name hides it.
  // The month codes begin with C2, the program's kind, and the digit after it tells which list an
  // item came from.
  EXPECT_EQ(rows("SELECT PROGRAM_CHOICE, ITEM_ID FROM " + physical("DS_PROGRAM_OFFER_ITEM_TBL") +
                 " WHERE DS_PROGRAM_OFFER = :V ORDER BY PROGRAM_CHOICE",
                 "0007"),
            (std::vector<std::string>{"C21|A1", "C22|B1", "C23|C1"}));

  auto loaded = load_program("0007");
  ASSERT_NE(loaded, nullptr);
  for (const auto& list : lists) {
    O_Abs_Detail_Class& rows = ((*loaded).*list.rows)();
    ASSERT_EQ(rows.Rows_Count(), 1);
    EXPECT_EQ(rows.Get_Col(list.item)->Get_AsText(0), list.item_id);
  }
  // No program BP was set, so the single level is the 400 of the item in the program list, which
  // shows that this column is saved and loaded too.
  EXPECT_EQ(loaded->Level_Count(), 1);
  EXPECT_EQ(Dec2Text(loaded->Level_BP(0)), "400");
}

// Each TEST_P above runs once per engine. Decimal_Div_Int is a plain TEST that needs no database
// and runs once.
INSTANTIATE_TEST_SUITE_P(Engines, Program_Offer_Test, ::testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

}  // namespace
}  // namespace vdo
