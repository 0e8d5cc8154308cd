// Editing the grid: the cost of one keystroke's move-and-validate (a new
// value in the current cell of a No_Duplication code column, then Tab) on
// 100 rows and on 10,000 rows, and the validation of a whole 10,000-row
// column (every cell checked for duplicates) against filling a plain
// std::unordered_set<std::string> with the same texts, in the same run.
// Prints the times and both ratios (the first should stay near 1, the
// second a small constant). Run a Release build without sanitizers; Qt
// runs on the offscreen platform.
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "grids/columns/column.h"
#include "grids/grid/custom_grid.h"

using namespace vdo;

namespace {

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string code_of(int i) { return "ITEM-" + std::to_string(1000000 + i); }

// A grid of a code column (no duplicates), a name and an amount, filled
// with rows distinct codes.
std::unique_ptr<O_Custom_Grid> make_grid(int rows, O_Column*& code) {
  auto grid = std::make_unique<O_Custom_Grid>();
  code = grid->Add_column("CODE", IS_TEXT_EDIT);
  code->SetNo_Duplication(kLogicTrue);
  grid->Add_column("NAME", IS_TEXT_EDIT);
  O_Column* amount = grid->Add_column("AMOUNT", IS_NUM_EDIT);
  amount->SetData_Type(IS_NUMBER);
  grid->SetCtrl_Mode(CONTROL_IS_EDITED);
  for (int r = 1; r <= rows; ++r) {
    grid->Add_Empty_Row();
    code->Set_AsText(r, code_of(r));
    amount->Set_AsNum(r, r);
  }
  for (int r = 1; r <= rows; ++r) code->assign_Old_Value_Cell(r);
  return grid;
}

// Nanoseconds per keystroke: the current cell takes a new code, then Tab
// validates it (with its duplicate check) and moves.
double keystroke_ns(int rows) {
  O_Column* code = nullptr;
  auto grid = make_grid(rows, code);
  constexpr int kKeys = 20000;
  const int row = rows / 2;
  grid->Go_To_Location(0, row);
  // Warm the column's hash once, as the first keystroke does.
  grid->Handle_The_Key(key::kTab, kShiftNone);
  auto start = std::chrono::steady_clock::now();
  for (int k = 0; k < kKeys; ++k) {
    code->Set_AsText(row, code_of(rows + 1 + k));
    grid->Handle_The_Key(key::kTab, kShiftNone);
  }
  return seconds_since(start) / kKeys * 1e9;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);

  const double small = keystroke_ns(100);
  const double large = keystroke_ns(10000);
  std::printf("keystroke (set + Tab, duplicate check): 100 rows %.0f ns, 10,000 rows %.0f ns, ratio %.2f\n", small,
              large, large / small);

  constexpr int kRows = 10000;
  O_Column* code = nullptr;
  auto grid = make_grid(kRows, code);
  auto start = std::chrono::steady_clock::now();
  const T_Logic all = code->Validate_all_Cells();
  const double column_s = seconds_since(start);

  std::vector<std::string> texts;
  for (int r = 1; r <= kRows; ++r) texts.push_back(code_of(r));
  start = std::chrono::steady_clock::now();
  std::unordered_set<std::string> set;
  for (const std::string& text : texts) set.insert(text);
  const double set_s = seconds_since(start);
  std::printf("validate a %d-row column: %.4f s (%s); unordered_set of its texts: %.4f s (%zu); ratio %.1f\n", kRows,
              column_s, all == kLogicTrue ? "all valid" : "REFUSED", set_s, set.size(), column_s / set_s);
  return 0;
}
