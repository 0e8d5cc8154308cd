// Filling the editable grid: 10,000 rows by 20 columns (a counter, texts and
// numbers) appended through `Add_Empty_Row` and written through the
// columns' typed setters, against the same texts pushed into a plain
// std::vector<std::string> in the same run; prints both times and their
// ratio. Then the heap a cell takes at 50,000 rows by 30 columns, and the
// time of one cell change at row 10 and at row 10,000 (it must not grow
// with the row). Run a Release build without sanitizers; Qt runs on the
// offscreen platform.
#include <malloc.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "grids/columns/column.h"
#include "grids/grid/custom_grid.h"

using namespace vdo;

namespace {

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::size_t heap_in_use() { return mallinfo2().uordblks; }

// Short texts of the kind grid lines hold (codes, names), reused.
std::vector<std::string> make_texts() {
  std::vector<std::string> texts;
  for (int i = 0; i < 997; ++i) texts.push_back("ITEM " + std::to_string(100000 + i * 7919 % 100000));
  return texts;
}

bool is_number_column(int c) { return c % 3 == 0; }

// A grid of a counter column and cols - 1 text and number columns.
std::unique_ptr<O_Custom_Grid> make_grid(int cols, std::vector<O_Column*>& columns) {
  auto grid = std::make_unique<O_Custom_Grid>();
  auto* counter = new O_Column(grid.get());
  counter->SetCounter(kLogicTrue);
  counter->SetParent(grid.get());
  for (int c = 1; c < cols; ++c) {
    O_Column* column = grid->Add_column("C" + std::to_string(c), is_number_column(c) ? IS_NUM_EDIT : IS_TEXT_EDIT);
    if (is_number_column(c)) {
      column->SetData_Type(IS_NUMBER);
      column->SetDecimals(2);
    }
    columns.push_back(column);
  }
  return grid;
}

void fill_grid(O_Custom_Grid& grid, const std::vector<O_Column*>& columns, int rows,
               const std::vector<std::string>& texts) {
  const std::size_t n = texts.size();
  for (int r = 0; r < rows; ++r) {
    const int row = grid.Add_Empty_Row();
    for (std::size_t c = 0; c < columns.size(); ++c) {
      if (is_number_column(static_cast<int>(c) + 1))
        columns[c]->Set_AsNum(row, static_cast<long double>(r % 1000) + 0.25L);
      else
        columns[c]->Set_AsText(row, texts[(static_cast<std::size_t>(r) * 31 + c) % n]);
    }
  }
}

void fill_plain(std::vector<std::string>& cells, int rows, int cols, const std::vector<std::string>& texts) {
  const std::size_t n = texts.size();
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) cells.push_back(texts[(static_cast<std::size_t>(r) * 31 + c) % n]);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const std::vector<std::string> texts = make_texts();

  // ---- Time: 10,000 x 20
  constexpr int kRows = 10000;
  constexpr int kCols = 20;
  double grid_time = 1e9;
  double plain_time = 1e9;
  for (int round = 0; round < 3; ++round) {
    std::vector<O_Column*> columns;
    auto grid = make_grid(kCols, columns);
    auto start = std::chrono::steady_clock::now();
    fill_grid(*grid, columns, kRows, texts);
    grid_time = std::min(grid_time, seconds_since(start));

    std::vector<std::string> cells;
    start = std::chrono::steady_clock::now();
    fill_plain(cells, kRows, kCols, texts);
    plain_time = std::min(plain_time, seconds_since(start));
  }
  std::printf("fill %d rows x %d columns: grid %.3f s, plain vector %.4f s, ratio %.1f\n", kRows, kCols, grid_time,
              plain_time, grid_time / plain_time);

  // ---- A cell change at row 10 and at row 10,000 of the filled grid.
  {
    std::vector<O_Column*> columns;
    auto grid = make_grid(kCols, columns);
    fill_grid(*grid, columns, kRows, texts);
    constexpr int kChanges = 200000;
    double at[2] = {0, 0};
    const int rows_changed[2] = {10, kRows};
    for (int i = 0; i < 2; ++i) {
      auto start = std::chrono::steady_clock::now();
      for (int k = 0; k < kChanges; ++k) columns[0]->Set_AsText(rows_changed[i], texts[static_cast<std::size_t>(k) % texts.size()]);
      at[i] = seconds_since(start) / kChanges * 1e9;
    }
    std::printf("one cell change: row 10 %.0f ns, row %d %.0f ns\n", at[0], kRows, at[1]);
  }

  // ---- Room: 50,000 x 30
  constexpr int kBigRows = 50000;
  constexpr int kBigCols = 30;
  const double cells = static_cast<double>(kBigRows) * kBigCols;
  {
    std::vector<O_Column*> columns;
    auto grid = make_grid(kBigCols, columns);
    const std::size_t before = heap_in_use();
    auto start = std::chrono::steady_clock::now();
    fill_grid(*grid, columns, kBigRows, texts);
    const double t = seconds_since(start);
    const std::size_t after = heap_in_use();
    std::printf("fill %d rows x %d columns: %.3f s, %.1f bytes per cell\n", kBigRows, kBigCols, t,
                static_cast<double>(after - before) / cells);
  }
  {
    const std::size_t before = heap_in_use();
    std::vector<std::string> plain;
    plain.reserve(static_cast<std::size_t>(cells));
    fill_plain(plain, kBigRows, kBigCols, texts);
    const std::size_t after = heap_in_use();
    std::printf("plain vector of the texts: %.1f bytes per cell\n", static_cast<double>(after - before) / cells);
  }
  return 0;
}
