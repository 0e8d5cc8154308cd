// Calculated controls: the cost of validating one number edit (RATE) on a
// data-entry screen with 100 calculated edits and a 500-row grid with 5
// calculated columns, all depending on RATE (the columns row by row, the
// edits through the columns' totals), against evaluating the same parsed
// formulas directly with the core's evaluator over plain arrays, the same
// number of times, in the same run. Prints both times and the ratio. Run a
// Release build without sanitizers; Qt runs on the offscreen platform.
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "controls/edits/number_edit.h"
#include "core/expression.h"
#include "forms/engine/data_form.h"
#include "grids/columns/edit_columns.h"
#include "grids/grid/table_grid.h"

using namespace vdo;

namespace {

constexpr int kRows = 500;
constexpr int kEdits = 100;
constexpr int kValidations = 10000;
// The calculated columns, each over the one before (C1 over the plain
// columns), every one using RATE.
const char* const kColumn_Formulas[] = {"QTY*PRICE*RATE", "C1+RATE", "C2*RATE-QTY", "C3/RATE+FEE", "C4-RATE*2"};

std::string edit_formula(int i) { return "C" + std::to_string(i % 5 + 1) + "+RATE*" + std::to_string(i + 1); }

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Screen {
  std::unique_ptr<O_Form> form = Create_Form<O_Form>(nullptr);
  O_Num_EDIT* rate = nullptr;
  std::vector<O_Num_EDIT*> edits;
  std::vector<O_Num_Column*> columns;

  O_Num_EDIT* add_edit(const std::string& id, const std::string& formula) {
    auto* edit = new O_Num_EDIT(form.get());
    edit->SetName(id);
    edit->SetID(id);
    edit->SetDecimals(4);
    if (!formula.empty()) {
      edit->SetCalculated(kLogicTrue);
      edit->SetCalc_Exp(formula);
    }
    form->Register_Control(edit, static_cast<int>(form->Get_Controls().size()) + 1);
    return edit;
  }

  O_Num_Column* add_column(O_Custom_Grid& grid, const std::string& id, const std::string& formula) {
    auto* column = new O_Num_Column(form.get());
    column->SetName(id);
    column->SetParent(&grid);
    column->SetID(id);
    column->SetDecimals(4);
    column->SetSummed(kLogicTrue);
    if (!formula.empty()) {
      column->SetCalculated(kLogicTrue);
      column->SetCalc_Exp(formula);
    }
    return column;
  }

  Screen() {
    rate = add_edit("RATE", "");
    add_edit("FEE", "")->SetAsNum(3);
    auto* grid = new O_Grid(form.get());
    grid->SetName("LINES");
    O_Num_Column* qty = add_column(*grid, "QTY", "");
    O_Num_Column* price = add_column(*grid, "PRICE", "");
    for (int c = 0; c < 5; ++c) columns.push_back(add_column(*grid, "C" + std::to_string(c + 1), kColumn_Formulas[c]));
    grid->Loaded();
    form->Register_Control(grid, static_cast<int>(form->Get_Controls().size()) + 1);
    for (int row = 1; row <= kRows; ++row) {
      if (row > grid->Row_Count()) grid->Add_Empty_Row();
      qty->Set_AsNum(row, row % 9 + 1);
      price->Set_AsNum(row, 2.5L * (row % 13 + 1));
    }
    for (int i = 0; i < kEdits; ++i) edits.push_back(add_edit("E" + std::to_string(i + 1), edit_formula(i)));
    form->Adjust_Main_Controls();
  }
};

// Seconds for the validations of RATE on the screen; a check value out.
double screen_run(long double& check) {
  Screen screen;
  auto start = std::chrono::steady_clock::now();
  for (int k = 0; k < kValidations; ++k) {
    screen.rate->SetAsNum(1 + k % 7);
    screen.rate->DoValidate();
  }
  const double seconds = seconds_since(start);
  check = screen.edits.back()->AsNum();
  return seconds;
}

// Seconds for the same evaluations straight on parsed trees over arrays.
double direct_run(long double& check) {
  std::vector<std::unique_ptr<O_Parse_Exp>> column_trees, edit_trees;
  for (const char* formula : kColumn_Formulas) column_trees.push_back(Text2Parse_Exp(formula));
  for (int i = 0; i < kEdits; ++i) edit_trees.push_back(Text2Parse_Exp(edit_formula(i)));
  std::vector<long double> qty(kRows), price(kRows);
  for (int row = 1; row <= kRows; ++row) {
    qty[row - 1] = row % 9 + 1;
    price[row - 1] = 2.5L * (row % 13 + 1);
  }
  std::vector<std::vector<long double>> cells(5, std::vector<long double>(kRows));
  std::vector<long double> totals(5), edits(kEdits);
  const long double fee = 3;
  auto start = std::chrono::steady_clock::now();
  for (int k = 0; k < kValidations; ++k) {
    const long double rate = 1 + k % 7;
    for (int c = 0; c < 5; ++c) {
      O_Parse_Exp& tree = *column_trees[c];
      long double total = 0;
      for (int r = 0; r < kRows; ++r) {
        tree.Set_Operand_Value("RATE", rate);
        if (c == 0) {
          tree.Set_Operand_Value("QTY", qty[r]);
          tree.Set_Operand_Value("PRICE", price[r]);
        } else {
          tree.Set_Operand_Value("C" + std::to_string(c), cells[c - 1][r]);
          if (c == 2) tree.Set_Operand_Value("QTY", qty[r]);
          if (c == 3) tree.Set_Operand_Value("FEE", fee);
        }
        cells[c][r] = tree.Calc_Exp_Value();
        total += cells[c][r];
      }
      totals[c] = total;
    }
    for (int i = 0; i < kEdits; ++i) {
      O_Parse_Exp& tree = *edit_trees[i];
      tree.Set_Operand_Value("C" + std::to_string(i % 5 + 1), totals[i % 5]);
      tree.Set_Operand_Value("RATE", rate);
      edits[i] = tree.Calc_Exp_Value();
    }
  }
  const double seconds = seconds_since(start);
  check = edits.back();
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // The best of three runs of each, as the machine may be busy.
  double ours = 1e30, direct = 1e30;
  long double ours_check = 0, direct_check = 0;
  for (int run = 0; run < 3; ++run) {
    ours = std::min(ours, screen_run(ours_check));
    direct = std::min(direct, direct_run(direct_check));
  }
  std::printf("%d validations of RATE (%d calculated edits, %d rows x 5 calculated columns)\n", kValidations, kEdits,
              kRows);
  std::printf("screen %.3f s (%.1f us each), direct evaluation %.3f s (%.1f us each), ratio %.2f\n", ours,
              ours / kValidations * 1e6, direct, direct / kValidations * 1e6, ours / direct);
  std::printf("last edit: screen %.4Lf, direct %.4Lf\n", ours_check, direct_check);
  return 0;
}
