// Calculated edits and columns on the order screen: the order in which a
// validated operand recomputes its dependents (each once, cycles ended),
// a table of formulas over edits and grid columns with the value each must
// give (bad operands change nothing and are logged once), the rows a
// column formula computes, and free formula texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/edits/code_edit.h"
#include "core/err_log.h"
#include "core/field_list.h"
#include "forms/forms_test_kit.h"
#include "forms/order_screen.h"
#include "kit/dict_builders.h"

namespace vdo {
namespace {

// Records the error-log lines instead of writing the file.
class Err_Log_Recorder : public O_Err_Log_Writer {
 public:
  // Takes the place of the current writer and remembers it; the destructor puts it back, so
  // recorders have to end in the reverse order of their start.
  Err_Log_Recorder() { previous_ = Register_Err_Log_Writer(this); }
  ~Err_Log_Recorder() override { Register_Err_Log_Writer(previous_); }
  // A copy would register the previous writer a second time when it is destroyed.
  Err_Log_Recorder(const Err_Log_Recorder&) = delete;
  Err_Log_Recorder& operator=(const Err_Log_Recorder&) = delete;
  // Collects the single lines of an entry, so the tests count lines and not calls.
  int Write_Err_Log_Entry(const std::string&, const TStringList& entry) override {
    lines.insert(lines.end(), entry.begin(), entry.end());
    return 0;
  }
  std::vector<std::string> lines;

 private:
  O_Err_Log_Writer* previous_ = nullptr;
};

// Rows count from 1. Comparing the whole vector also checks the number of rows.
std::vector<long double> Cells(O_Column* column) {
  std::vector<long double> cells;
  for (int row = 1; row <= column->Cells_Count(); ++row) cells.push_back(column->Get_AsNum(row));
  return cells;
}

// The screens are locals of the tests and so are destroyed before these members, while the
// recorder still catches their log lines.
class Calc_Test : public ::testing::Test {
 protected:
  Forms_Session forms;
  Dict_Session dicts;
  Message_Recorder messages;
  Err_Log_Recorder log;
};

// NET depends on TOTAL and is computed right after it, before QTY's other dependents TWICE and
// TOTAL2: that is the depth-first order. TOTAL2 appears once although its name begins like TOTAL.
TEST_F(Calc_Test, ValidatingAnOperandComputesEachDependentOnceDepthFirst) {
  Order_Screen s;
  // QTY2 shares the beginning of QTY's id (its dependents follow QTY too);
  // TOTAL2 shares the beginning of TOTAL's.
  Add_Num_Edit(*s.form, "QTY2", "", "Qty 2");
  O_Num_EDIT* twice = Add_Num_Edit(*s.form, "TWICE", "", "Twice", "QTY2*2");
  O_Num_EDIT* total2 = Add_Num_Edit(*s.form, "TOTAL2", "", "Total 2", "QTY+PRICE");
  // Called after the last edit is added, so that it meets all the formulas.
  s.form->Adjust_Main_Controls();
  s.qty->SetAsNum(3);
  s.price->SetAsNum(2.5L);
  s.disc->SetAsNum(0.5L);
  // A value the formula cannot give here: if TWICE were skipped, -1 would remain instead of 0.
  twice->SetAsNum(-1);
  // Drops whatever the preparation recorded, leaving only the steps of the validation.
  s.form->computed.clear();

  EXPECT_EQ(s.qty->DoValidate(), kLogicTrue);
  EXPECT_EQ(s.form->computed, (std::vector<std::string>{"TOTAL", "NET", "TWICE", "TOTAL2"}));
  // 3 times 2.5 is 7.5, less the 0.5 of DISC is 7; TOTAL2 is 3 plus 2.5.
  EXPECT_EQ(s.total->AsNum(), 7.5L);
  EXPECT_EQ(s.net->AsNum(), 7);
  EXPECT_EQ(total2->AsNum(), 5.5L);
  EXPECT_EQ(twice->AsNum(), 0) << "recomputed from QTY2's unchanged value";
  EXPECT_TRUE(log.lines.empty());
}

// From A = 1, B becomes 2 and then A becomes 3. B would follow again but has had its turn. The
// validated edit is itself a member of the cycle, so its typed value is replaced.
TEST_F(Calc_Test, CycleOfFormulasComputesEachMemberOnceAndStops) {
  auto form = Create_Form<Order_Form>(nullptr);
  O_Num_EDIT* a = Add_Num_Edit(*form, "A", "", "A", "B+1");
  O_Num_EDIT* b = Add_Num_Edit(*form, "B", "", "B", "A+1");
  form->Adjust_Main_Controls();
  a->SetAsNum(1);
  form->computed.clear();

  EXPECT_EQ(a->DoValidate(), kLogicTrue);
  EXPECT_EQ(form->computed, (std::vector<std::string>{"B", "A"}));
  EXPECT_EQ(b->AsNum(), 2);
  EXPECT_EQ(a->AsNum(), 3);
}

TEST_F(Calc_Test, FormulasOverEditsAndColumns) {
  // Grid rows: L_QTY 1 2 3, L_PRICE 10 20 30. Edits: QTY 3, PRICE 2.5,
  // MINUS -999999, NOTE a text. The edit CALC holds 42 and the column
  // L_CALC holds 7 before each formula runs.
  struct Case {
    const char* name;
    bool on_column;
    const char* formula;
    std::vector<long double> expected;  // the edit's value, or the column's cells
    std::size_t log_lines;
  };
  // Over a column, an edit uses the sum 1+2+3 = 6, so L_QTY*PRICE gives 15, while a column works
  // row by row: 2*2+20 = 24 in row 2. A text control differs too: an edit's formula is given up
  // and logged, a column's goes on with 0.
  const std::vector<Case> cases = {
      {"an edit over a column takes the column's total", false, "L_QTY", {6}, 0},
      {"a column over a column takes the row's cell", true, "L_QTY", {1, 2, 3}, 0},
      {"edit: column total times an edit", false, "L_QTY*PRICE", {15}, 0},
      {"column: row's cell times an edit", true, "L_QTY*PRICE", {2.5L, 5, 7.5L}, 0},
      {"an operand standing twice takes its value at both places", true, "L_QTY*L_QTY+L_PRICE", {11, 24, 39}, 0},
      {"number texts stand for themselves", false, "(QTY+1)*100", {400}, 0},
      {"edit: an operand worth -999999 computes", false, "MINUS+1", {-999998}, 0},
      {"column: an operand worth -999999 computes", true, "MINUS+L_QTY", {-999998, -999997, -999996}, 0},
      {"edit: an unknown operand keeps the value", false, "NOPE*2", {42}, 1},
      {"column: an unknown operand keeps every cell", true, "L_QTY+NOPE", {7, 7, 7}, 1},
      {"edit: a text control gives no value", false, "QTY+NOTE", {42}, 1},
      {"column: a text control counts 0", true, "L_QTY+NOTE", {1, 2, 3}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Order_Screen s;
    s.qty->SetAsNum(3);
    s.price->SetAsNum(2.5L);
    Add_Num_Edit(*s.form, "MINUS", "", "Minus")->SetAsNum(-999999);
    // The text looks like a number on purpose: if it were read, QTY+NOTE would give 15 instead of
    // keeping 42.
    auto* note = new O_EDIT(s.form.get());
    note->SetName("NOTE");
    note->SetAsText("12");
    s.form->Register_Control(note, 99);
    // Created without a formula, so nothing can compute it before its starting value is set.
    O_Num_EDIT* calc = Add_Num_Edit(*s.form, "CALC", "", "Calc");
    O_Num_Column* l_calc = Add_Num_Column(*s.grid, "L_CALC", "", "Calc");
    calc->SetAsNum(42);
    for (int row = 1; row <= 3; ++row) l_calc->Set_AsNum(row, 7);
    log.lines.clear();

    // The cast gives both branches one type; the two control classes have no common pointer type
    // by themselves.
    O_CustomControl* target = c.on_column ? static_cast<O_CustomControl*>(l_calc) : calc;
    if (c.on_column) {
      l_calc->SetCalculated(kLogicTrue);
      l_calc->SetCalc_Exp(c.formula);
    } else {
      calc->SetCalculated(kLogicTrue);
      calc->SetCalc_Exp(c.formula);
    }
    // Parses the formula just set and enters the control in the list of calculated ones, which the
    // next check confirms.
    s.form->Set_Ctrl_Parse_Exp(target);
    ASSERT_NE(std::find(s.form->Main_Calc_Ctrl_List().begin(), s.form->Main_Calc_Ctrl_List().end(),
                        c.on_column ? "L_CALC" : "CALC"),
              s.form->Main_Calc_Ctrl_List().end());
    // Row 0 computes all rows of a column. The result is 0 even with a bad operand; only the kept
    // value and the log tell of it.
    EXPECT_EQ(s.form->Calculate_Ctrl(target, 0), 0);

    if (c.on_column) EXPECT_EQ(Cells(l_calc), c.expected);
    else EXPECT_EQ(calc->AsNum(), c.expected[0]);
    // One line even for a column of three rows: the bad operand is not logged again for each row.
    // The ASSERT also guards lines[0] below.
    ASSERT_EQ(log.lines.size(), c.log_lines);
    if (c.log_lines > 0) {
      const std::string& line = log.lines[0];
      // Only the formulas with NOPE and the edit's QTY+NOTE log anything, so whatever lacks NOPE
      // must name NOTE.
      const std::string operand = std::string(c.formula).find("NOPE") != std::string::npos ? "NOPE" : "NOTE";
      EXPECT_NE(line.find(c.formula), std::string::npos) << line;
      EXPECT_NE(line.find("operand " + operand), std::string::npos) << line;
    }
  }
}

TEST_F(Calc_Test, ColumnFormulaComputesTheGivenRowOrEveryRow) {
  struct Case {
    int row;
    std::vector<long double> cells;
  };
  // Row 0 fills all four rows, 3*30 = 90 being the third. Row 3 fills that one alone, and row 5
  // lies past the end and changes nothing.
  const std::vector<Case> cases = {
      {0, {10, 40, 90, 160}},
      {3, {-1, -1, 90, -1}},
      {5, {-1, -1, -1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    Order_Screen s(4);
    // Marks each cell as not computed; no product of these rows is negative.
    for (int row = 1; row <= 4; ++row) s.l_total->Set_AsNum(row, -1);
    s.form->Calculate_Ctrl(s.l_total, c.row);
    EXPECT_EQ(Cells(s.l_total), c.cells);
  }
}

TEST_F(Calc_Test, CellChangeRecomputesItsRowAndTheTotalsOverTheColumn) {
  Order_Screen s(3);
  O_Num_EDIT* sum = Add_Num_Edit(*s.form, "SUM", "", "Sum", "L_TOTAL");
  s.form->Adjust_Main_Controls();
  // Gives the totals a known start, 10+40+90 = 140, before a cell changes.
  s.form->Refresh_Calc_Ctrls(0);
  EXPECT_EQ(Cells(s.l_total), (std::vector<long double>{10, 40, 90}));
  EXPECT_EQ(sum->AsNum(), 140);
  s.form->computed.clear();

  // Setting the cell is enough, without a validation. Row 2 becomes 5*20 = 100 and the sum 200;
  // the other rows are not recomputed.
  s.l_qty->Set_AsNum(2, 5);
  EXPECT_EQ(s.form->computed, (std::vector<std::string>{"L_TOTAL@2", "SUM@2"}));
  EXPECT_EQ(Cells(s.l_total), (std::vector<long double>{10, 100, 90}));
  EXPECT_EQ(sum->AsNum(), 200);
}

// In the order of registration NET would use TOTAL before it had its value. TOTAL is computed
// once, although it is both NET's operand and a calculated edit of its own.
TEST_F(Calc_Test, RefreshComputesOperandsBeforeTheirDependents) {
  // NET is registered before TOTAL, whose value it uses.
  auto form = Create_Form<Order_Form>(nullptr);
  O_Num_EDIT* net = Add_Num_Edit(*form, "NET", "", "Net", "TOTAL-1");
  O_Num_EDIT* total = Add_Num_Edit(*form, "TOTAL", "", "Total", "QTY*2");
  Add_Num_Edit(*form, "QTY", "", "Qty")->SetAsNum(5);
  form->Adjust_Main_Controls();
  form->Refresh_Calc_Ctrls(0);
  EXPECT_EQ(form->computed, (std::vector<std::string>{"TOTAL", "NET"}));
  EXPECT_EQ(total->AsNum(), 10);
  EXPECT_EQ(net->AsNum(), 9);
}

TEST_F(Calc_Test, FreeFormulaTexts) {
  Order_Screen s;
  s.qty->SetAsNum(3);
  O_Flds extra;
  // A field passed along goes before the edit of the same name: QTY*2 gives 20 from this 10, not 6
  // from the edit's 3.
  extra.Add_Num_Fld("QTY", 10);
  struct Case {
    const char* text;
    const O_Flds* extra;
    long double value;
  };
  // An empty text and an unclosed bracket both give 0, but an unknown operand gives -1.
  const std::vector<Case> cases = {
      {"", nullptr, 0},
      {"QTY*2", nullptr, 6},
      {"QTY*2", &extra, 20},
      {"L_TOTAL+1", nullptr, 1},
      {"(QTY", nullptr, 0},
      {"NOPE*2", nullptr, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(s.form->Calc_num_exp_text(c.text, c.extra), c.value) << c.text;
}

}  // namespace
}  // namespace vdo
