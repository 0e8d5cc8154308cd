// Reading a large select into an in-memory table through the query object
// (`Load_Table_Cols2Data_Table`: neutral SQL, preparation, the SQLite
// connection, the rows into an `O_Data_Table`) against a bare sqlite3_step
// loop over the same select that copies every column's text into a vector
// of strings, on the same SQLite file in the same run. Each side runs in a
// child process of its own, so that each one's peak memory (ru_maxrss) is
// its own. Prints the times, the peaks and the ratios.
//
// Usage: read_bench [rows]   (1,000,000 rows by default; 20 columns)
// Six of the columns hold amounts, stored as reals: the bare loop has SQLite
// turn them into texts, which costs it about as much as all the rest, so a
// second bare loop reads them as doubles and writes their shortest text with
// std::to_chars instead; the ratio is printed against both.
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/data_table.h"
#include "data/db/connection.h"
#include "data/db_info.h"
#include "data/query_tables.h"
#include "data/schema.h"
#include "data/table_info.h"
#include "bench_db.h"
#include "wide_table.h"
#include "data/table_names.h"

namespace {

using namespace vdo;
using namespace vdo::bench;

struct Child_Report {
  double seconds = 0;
  long peak_kb = 0;   // ru_maxrss at the end
  long start_kb = 0;  // ru_maxrss before the work
  long long rows = 0;
  long long bytes = 0;  // total length of the texts read
};

// The baseline: the same select stepped with the bare API, every column's
// text copied into one vector of strings, made large enough up front; with
// `doubles` a real is read as a double and written with std::to_chars.
void run_bare(const std::string& file, const std::string& physical, int rows, bool doubles, Child_Report& report) {
  sqlite3* db = nullptr;
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) std::exit(1);
  const std::string sql = "SELECT " + column_list() + " FROM " + physical + " WHERE COMP_ID = ?";
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) std::exit(1);
  sqlite3_bind_text(st, 1, "01", -1, SQLITE_STATIC);
  std::vector<std::string> cells;
  cells.reserve(static_cast<std::size_t>(rows) * kColumns);
  while (sqlite3_step(st) == SQLITE_ROW) {
    const int count = sqlite3_column_count(st);
    for (int c = 0; c < count; ++c) {
      if (doubles && sqlite3_column_type(st, c) == SQLITE_FLOAT) {
        char number[32];
        const auto end = std::to_chars(number, number + sizeof number, sqlite3_column_double(st, c)).ptr;
        cells.emplace_back(number, end);
      } else {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
        cells.emplace_back(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(st, c)));
      }
      report.bytes += static_cast<long long>(cells.back().size());
    }
    ++report.rows;
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
}

// Ours: the query object loads the same columns into a table.
void run_table(Child_Report& report) {
  O_Data_Table table;
  const int rc = Load_Table_Cols2Data_Table(kSession, "BENCH_TBL", column_list(), "", "", table);
  if (rc != 0) {
    std::fprintf(stderr, "load failed: %d\n", rc);
    std::exit(1);
  }
  report.rows = table.Rows_Count();
  for (int r = 0; r < table.Rows_Count(); ++r)
    for (int c = 0; c < table.Columns_Count(); ++c) report.bytes += static_cast<long long>(table.raw_cell(r, c).size());
}

}  // namespace

int main(int argc, char** argv) {
  const int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
  std::string dir = (std::filesystem::temp_directory_path() / "vdo_read_bench_XXXXXX").string();
  if (mkdtemp(dir.data()) == nullptr) return 1;
  const std::string file = dir + "/read.db";

  Bench_Session session(file);
  O_Table_Info* entry = bench_table("BENCH_TBL", "BENCH");
  const std::string physical = Build_Absolute_Table_Name(kSession, entry);
  if (!make_table(file, physical, rows)) {
    std::fprintf(stderr, "cannot make the table\n");
    return 1;
  }

  const Child_Report bare = in_child<Child_Report>([&](Child_Report& r) { run_bare(file, physical, rows, false, r); });
  const Child_Report bare_doubles = in_child<Child_Report>([&](Child_Report& r) { run_bare(file, physical, rows, true, r); });
  const Child_Report ours = in_child<Child_Report>([&](Child_Report& r) { run_table(r); });

  std::printf("read_bench: %d rows x %d columns from a SQLite file, each side in its own process\n", rows,
              kColumns);
  std::printf("  query object into O_Data_Table: %8.3f s  peak %7.1f MB (%.1f MB at start)  %lld rows, %lld bytes\n",
              ours.seconds, ours.peak_kb / 1024.0, ours.start_kb / 1024.0, ours.rows, ours.bytes);
  std::printf("  bare sqlite3_step into strings: %8.3f s  peak %7.1f MB (%.1f MB at start)  %lld rows, %lld bytes\n",
              bare.seconds, bare.peak_kb / 1024.0, bare.start_kb / 1024.0, bare.rows, bare.bytes);
  std::printf("  bare, reals as doubles:        %8.3f s  peak %7.1f MB (%.1f MB at start)  %lld rows, %lld bytes\n",
              bare_doubles.seconds, bare_doubles.peak_kb / 1024.0, bare_doubles.start_kb / 1024.0, bare_doubles.rows,
              bare_doubles.bytes);
  std::printf("  ratio time %.2f (%.2f against reals as doubles), ratio peak memory %.2f\n", ours.seconds / bare.seconds,
              ours.seconds / bare_doubles.seconds, static_cast<double>(ours.peak_kb) / static_cast<double>(bare.peak_kb));
  std::filesystem::remove_all(dir);
  return ours.rows == rows && bare.rows == rows && bare_doubles.rows == rows ? 0 : 1;
}
