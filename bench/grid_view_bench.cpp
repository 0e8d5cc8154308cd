// The grid on screen: one Down arrow with its repaint on a table-bound grid
// of 10,000 rows against the same on 100 rows (the ratio should stay near
// 1: moving and painting walk the window, not the rows), and sorting
// 10,000 rows of 20 columns by a numeric column against std::sort of the
// same keys in a plain vector (one sort of the row order, then every
// column's cells moved once). Prints the times and both ratios. Run a
// Release build without sanitizers; Qt runs on the offscreen platform.
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"

using namespace vdo;

namespace {

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A shown grid of cols columns (the first numeric) and rows filled rows.
std::unique_ptr<O_Grid> make_grid(int rows, int cols) {
  auto grid = std::make_unique<O_Grid>();
  grid->resize(640, 400);
  grid->SetCtrl_Mode(CONTROL_IS_EDITED);
  for (int c = 0; c < cols; ++c) {
    O_Column* column = grid->Add_column("C" + std::to_string(c), IS_EDIT);
    column->SetCol_Width(60);
    if (c == 0) column->SetData_Type(IS_NUMBER);
  }
  std::mt19937 random(12345);
  for (int r = 1; r <= rows; ++r) {
    grid->Add_Empty_Row();
    grid->get_column(0)->Set_AsNum(r, static_cast<long double>(random() % 1000000));
    for (int c = 1; c < cols; ++c) grid->get_column(c)->Set_AsText(r, "R" + std::to_string(r) + "C" + std::to_string(c));
  }
  grid->SetHeight_In_Rows(15);
  grid->Adjust_Grid();
  grid->show();
  return grid;
}

// Nanoseconds per Down arrow with a repaint of the grid.
double down_ns(int rows) {
  auto grid = make_grid(rows, 6);
  grid->Go_To_Location(0, 1);
  constexpr int kKeys = 3000;
  auto start = std::chrono::steady_clock::now();
  for (int k = 0; k < kKeys; ++k) {
    if (grid->Current_Row() == grid->Row_Count()) grid->Go_To_Location(0, 1);
    grid->Handle_The_Key(key::kDown, kShiftNone);
    grid->repaint();
  }
  return seconds_since(start) / kKeys * 1e9;
}

// Seconds to sort the grid by its numeric column, and to std::sort the
// same keys in a vector.
void sort_seconds(double& grid_s, double& plain_s) {
  auto grid = make_grid(10000, 20);
  O_Column* key = grid->get_column(0);
  std::vector<long double> keys;
  for (int r = 1; r <= grid->Row_Count(); ++r) keys.push_back(key->Get_AsNum(r));
  auto start = std::chrono::steady_clock::now();
  std::sort(keys.begin(), keys.end());
  plain_s = seconds_since(start);
  start = std::chrono::steady_clock::now();
  grid->Sort_Data_By_Column(key, soAsc);
  grid_s = seconds_since(start);
  if (key->Get_AsNum(1) != keys.front() || key->Get_AsNum(grid->Row_Count()) != keys.back())
    std::printf("sort: wrong order\n");
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);

  // The best of three runs of each, as the machine may be busy.
  double small = 1e30, large = 1e30, grid_s = 1e30, plain_s = 1e30;
  for (int run = 0; run < 3; ++run) {
    small = std::min(small, down_ns(100));
    large = std::min(large, down_ns(10000));
    double g = 0, p = 0;
    sort_seconds(g, p);
    grid_s = std::min(grid_s, g);
    plain_s = std::min(plain_s, p);
  }
  std::printf("Down + repaint: 100 rows %.0f ns, 10,000 rows %.0f ns, ratio %.2f\n", small, large, large / small);
  std::printf("sort 10,000 rows x 20 columns: grid %.4f s, std::sort of the keys %.4f s, ratio %.1f\n", grid_s,
              plain_s, grid_s / plain_s);
  return 0;
}
