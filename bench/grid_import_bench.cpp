// Grids and files: 10,000 CSV lines of 20 fields imported into the editable
// grid through its load file, against splitting the same lines into
// vectors of strings; a 10,000-row x 20-column .xlsx imported the same way,
// against the spreadsheet layer alone reading the same cells into vectors
// of strings; and the filled grid exported to .xlsx, against libxlsxwriter
// writing the same texts directly.
// Prints the times and the ratios. Run a Release build without sanitizers;
// Qt runs on the offscreen platform.
#include <xlsxwriter.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "grids/columns/column.h"
#include "grids/grid/custom_grid.h"
#include "core/lines.h"
#include "grids/tools/excel_transfer.h"
#include "grids/tools/text_import.h"
#include "session/files.h"
#include "platform/spreadsheet.h"

using namespace vdo;

namespace {

constexpr int kRows = 10000;
constexpr int kCols = 20;

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Column numbers start at 1, so 3, 6, 9, 12, 15 and 18 hold numbers. The files, the grid and the
// direct writer all ask this function, which keeps a column's type the same on each side.
bool is_number_column(int c) { return c % 3 == 0; }

// The CSV and the workbook must carry equal values: row 1234 of a number column is "234.25" here
// and 234.25 in Set_Number. No field contains a comma, so the plain split in main yields the same
// 20 fields.
std::string cell_text(int r, int c) {
  if (is_number_column(c)) return std::to_string(r % 1000) + ".25";
  return "ITEM " + std::to_string(100000 + (r * 31 + c) * 7919 % 100000);
}

// The names C1 to C20 have to match the lines of the load file that main writes; change both
// together.
std::unique_ptr<O_Custom_Grid> make_grid() {
  auto grid = std::make_unique<O_Custom_Grid>();
  grid->setObjectName("BENCH");
  for (int c = 1; c <= kCols; ++c) {
    O_Column* column = grid->Add_column("C" + std::to_string(c), is_number_column(c) ? IS_NUM_EDIT : IS_TEXT_EDIT);
    column->SetCtrl_Mode(CONTROL_IS_EDITED);
    if (is_number_column(c)) {
      column->SetData_Type(IS_NUMBER);
      column->SetDecimals(2);
    }
  }
  // The import starts from a grid that already has one empty row, not from a grid without rows.
  grid->Add_Empty_Row();
  return grid;
}

}  // namespace

int main(int argc, char** argv) {
  // Has to come before the QApplication constructor, which picks the platform plugin.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "vdo_grid_import_bench";
  std::filesystem::create_directories(dir);
  const std::string book = (dir / "in.xlsx").string();
  const std::string load_file = (dir / "BENCH.ini").string();
  {
    Xlsx_Writer writer;
    std::string message;
    writer.Open(book, message);
    for (int r = 1; r <= kRows; ++r)
      for (int c = 1; c <= kCols; ++c) {
        if (is_number_column(c))
          writer.Set_Number(r, c, (r % 1000) + 0.25, Sheet_Align::general, false);
        else
          writer.Set_Text(r, c, cell_text(r, c), Sheet_Align::general, false);
      }
    // A failure ends the run before anything is timed, since the import and the export parts both
    // need this workbook.
    if (writer.Close(message) != 0) {
      std::fprintf(stderr, "cannot write %s: %s\n", book.c_str(), message.c_str());
      return 1;
    }
    // One column name per line. The stream closes with the enclosing block, so the names are on
    // disk before the first import opens the file.
    std::ofstream out(load_file);
    for (int c = 1; c <= kCols; ++c) out << "C" << c << "\n";
  }

  // ---- CSV import
  {
    const std::string csv = (dir / "in.csv").string();
    {
      std::ofstream out(csv, std::ios::binary);
      for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kCols; ++c) out << (c > 1 ? "," : "") << cell_text(r, c);
        out << "\n";
      }
    }
    // Starts above any real time, so std::min keeps the fastest of the three rounds, the one least
    // disturbed by other load.
    double grid_csv = 1e9, split_csv = 1e9;
    int csv_rows = 0;
    for (int round = 0; round < 3; ++round) {
      // Each round gets a new grid, so rows of an earlier import cannot add up, and it is built
      // before the clock starts.
      auto grid = make_grid();
      auto start = std::chrono::steady_clock::now();
      Import_CSV_File2Grid(load_file, csv, grid.get());
      grid_csv = std::min(grid_csv, seconds_since(start));
      csv_rows = grid->Row_Count();

      start = std::chrono::steady_clock::now();
      const TStringList lines = Lines_From_Text(Load_File_Bytes(csv));
      std::vector<std::vector<std::string>> rows;
      rows.reserve(lines.size());
      for (const std::string& line : lines) {
        std::vector<std::string> row;
        size_t from = 0;
        // For "a,b" the comma is at 1: "a" is pushed, from becomes 2, the next find fails, and the
        // push after the loop adds "b". An empty line gives one empty field.
        for (size_t comma; (comma = line.find(',', from)) != std::string::npos; from = comma + 1)
          row.push_back(line.substr(from, comma - from));
        row.push_back(line.substr(from));
        rows.push_back(std::move(row));
      }
      // The time is taken while lines and rows are still alive, so freeing them is not counted;
      // the grid's destruction also falls outside its own time.
      split_csv = std::min(split_csv, seconds_since(start));
    }
    std::printf("csv %d lines x %d fields (%d rows in the grid): grid %.3f s, split into vectors %.3f s, ratio %.1f\n",
                kRows, kCols, csv_rows, grid_csv, split_csv, grid_csv / split_csv);
  }

  // ---- Import
  double grid_time = 1e9, plain_time = 1e9;
  int imported = 0;
  for (int round = 0; round < 3; ++round) {
    auto grid = make_grid();
    auto start = std::chrono::steady_clock::now();
    Import_Excel_File2Grid(load_file, book, grid.get());
    grid_time = std::min(grid_time, seconds_since(start));
    imported = grid->Row_Count();

    start = std::chrono::steady_clock::now();
    Sheet_Cells cells;
    std::string message;
    Read_First_Sheet(book, cells, message);
    std::vector<std::vector<std::string>> rows;
    for (int r = 1; r <= cells.Max_Row(); ++r) {
      std::vector<std::string> row;
      for (int c = 1; c <= kCols; ++c) row.push_back(cells.Cell(r, c));
      rows.push_back(std::move(row));
    }
    plain_time = std::min(plain_time, seconds_since(start));
  }
  std::printf("import %d rows x %d columns (%d rows in the grid): grid %.3f s, sheet into vectors %.3f s, ratio %.1f\n",
              kRows, kCols, imported, grid_time, plain_time, grid_time / plain_time);

  // ---- Export
  auto grid = make_grid();
  // Filled once and outside the clock; the three exports all write this same content.
  Import_Excel_File2Grid(load_file, book, grid.get());
  double export_time = 1e9, direct_time = 1e9;
  const std::string out_grid = (dir / "grid.xlsx").string();
  const std::string out_direct = (dir / "direct.xlsx").string();
  for (int round = 0; round < 3; ++round) {
    auto start = std::chrono::steady_clock::now();
    Export_Grid2Excel_File(grid.get(), out_grid);
    export_time = std::min(export_time, seconds_since(start));

    start = std::chrono::steady_clock::now();
    lxw_workbook* wb = workbook_new(out_direct.c_str());
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    // libxlsxwriter counts from 0: the names take row 0, so data row r is used unchanged while the
    // column needs c - 1.
    for (int c = 1; c <= kCols; ++c) worksheet_write_string(ws, 0, c - 1, ("C" + std::to_string(c)).c_str(), nullptr);
    for (int r = 1; r <= kRows; ++r)
      for (int c = 1; c <= kCols; ++c) {
        if (is_number_column(c))
          worksheet_write_number(ws, r, c - 1, (r % 1000) + 0.25, nullptr);
        else
          worksheet_write_string(ws, r, c - 1, cell_text(r, c).c_str(), nullptr);
      }
    // The library assembles and writes the file when the workbook is closed, so the close must
    // stay inside the timed span.
    workbook_close(wb);
    direct_time = std::min(direct_time, seconds_since(start));
  }
  std::printf("export %d rows x %d columns: grid %.3f s, libxlsxwriter direct %.3f s, ratio %.1f\n", kRows, kCols,
              export_time, direct_time, export_time / direct_time);
  std::filesystem::remove_all(dir);
  return 0;
}
