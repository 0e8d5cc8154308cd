// A large table opened for a window of 40 rows: the query read on demand
// against the same query read whole at its open, on a SQLite file of N rows
// x 20 columns (and, with the MariaDB test server named by VDO_TEST_MYSQL_*,
// on the same rows there). Each side runs in a child process of its own, so
// that its peak memory is its own.
//
//   first window: from the open of the query to a filled window of its
//     first 40 records (the window and the query made before the clock);
//   peak memory:  of the process that opens, fills the first window and
//     pages down 25 times, filling the window at each page;
//   to the end:   the open and Last on the cursor read on demand, against
//     the open (which reads every row) and Last of the whole read.
//
// The window is a plain 40 x 20 array of texts filled from each record's
// field list, standing in for the grid's row fill.
//
// Usage: cursor_bench [rows]   (1,000,000 by default)
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_db.h"
#include "core/field_list.h"
#include "data/db_info.h"
#include "data/query.h"
#include "data/table_info.h"
#include "data/table_names.h"
#include "wide_table.h"

namespace {

using namespace vdo;
using namespace vdo::bench;

constexpr int kWindow_Rows = 40;
constexpr int kPages_Down = 25;

using Window = std::vector<std::vector<std::string>>;

struct Report {
  double seconds = 0;  // the whole child's work (unused in the output)
  double measured = 0;  // the span the line prints
  long start_kb = 0;
  long peak_kb = 0;
  long long rows = 0;  // rows shown, or rows to the end
  int status = 0;
};

// One record's fields into one row of the window, field by field as text.
void fill_row(const O_Flds& flds, std::vector<std::string>& cells) {
  const int count = std::min(flds.count(), static_cast<int>(cells.size()));
  for (int c = 0; c < count; ++c) cells[c] = flds.Get(c)->AsText();
}

// The window from the query's current record on; the cursor ends on the
// record after the window. False when a read failed.
bool fill_window(O_Query& query, O_Flds& flds, Window& window, long long& shown) {
  for (int r = 0; r < kWindow_Rows && !query.Eof(); ++r) {
    query.fill_Flds(flds);
    fill_row(flds, window[r]);
    ++shown;
    if (query.Next() != 0) return false;
  }
  return true;
}

void set_sql(O_Query& query, bool on_demand) {
  query.set_read_on_demand(on_demand);
  query.SQL() = {"Select " + column_list(), "From &BENCH_TBL A", "Where A.COMP_ID = :COMP"};
  query.Params().Set_Text("COMP", "01");
}

// The first window, then 25 pages down.
void run_window(bool on_demand, Report& report) {
  Window window(kWindow_Rows, std::vector<std::string>(kColumns));
  O_Flds flds;
  O_Query query;
  set_sql(query, on_demand);
  const auto start = std::chrono::steady_clock::now();
  report.status = query.Open_Query(kSession);
  if (report.status != 0 || !fill_window(query, flds, window, report.rows)) return;
  report.measured = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  for (int page = 0; page < kPages_Down; ++page)
    if (!fill_window(query, flds, window, report.rows)) report.status = query.Read_Status();
}

// The open and Last.
void run_to_end(bool on_demand, Report& report) {
  O_Query query;
  set_sql(query, on_demand);
  const auto start = std::chrono::steady_clock::now();
  report.status = query.Open_Query(kSession);
  if (report.status == 0) report.status = query.Last();
  report.measured = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  report.rows = query.RecordCount();
}

// Runs the four children and prints the three lines; false when one failed.
bool measure(const char* engine, int rows) {
  const Report lazy = in_child<Report>([](Report& r) { run_window(true, r); });
  const Report whole = in_child<Report>([](Report& r) { run_window(false, r); });
  const Report lazy_end = in_child<Report>([](Report& r) { run_to_end(true, r); });
  const Report whole_end = in_child<Report>([](Report& r) { run_to_end(false, r); });
  const long long shown = kWindow_Rows * (kPages_Down + 1LL);
  for (const Report* r : {&lazy, &whole, &lazy_end, &whole_end})
    if (r->status != 0) {
      std::fprintf(stderr, "%s: a query failed: %d\n", engine, r->status);
      return false;
    }
  if (std::string(engine) != "SQLite") std::printf("on %s, the same %d rows:\n", engine, rows);
  std::printf("first window: lazy %.4f s, all rows %.4f s, ratio %.4f\n", lazy.measured, whole.measured,
              lazy.measured / whole.measured);
  std::printf("peak memory: lazy %.1f MB, all rows %.1f MB, ratio %.4f\n", lazy.peak_kb / 1024.0,
              whole.peak_kb / 1024.0, static_cast<double>(lazy.peak_kb) / static_cast<double>(whole.peak_kb));
  std::printf("to the end: lazy %.3f s, all rows %.3f s, ratio %.3f\n", lazy_end.measured, whole_end.measured,
              lazy_end.measured / whole_end.measured);
  return lazy.rows == shown && whole.rows == shown && lazy_end.rows == rows && whole_end.rows == rows;
}

}  // namespace

int main(int argc, char** argv) {
  const int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
  std::string dir = (std::filesystem::temp_directory_path() / "vdo_cursor_bench_XXXXXX").string();
  if (mkdtemp(dir.data()) == nullptr) return 1;
  const std::string file = dir + "/cursor.db";

  Bench_Session session(file);
  O_Table_Info* entry = bench_table("BENCH_TBL", "BENCH");
  const std::string physical = Build_Absolute_Table_Name(kSession, entry);
  if (!make_table(file, physical, rows)) {
    std::fprintf(stderr, "cannot make the table\n");
    return 1;
  }
  bool ok = measure("SQLite", rows);
  session.db.Close_DB();
  std::filesystem::remove_all(dir);
  if (!ok) return 1;

  if (std::getenv("VDO_TEST_MYSQL_HOST") == nullptr) {
    std::printf("MariaDB: not measured (VDO_TEST_MYSQL_HOST unset)\n");
    return 0;
  }
  const Connect_Params maria = mariadb_params();
  O_DB_Info maria_db;
  use_mariadb(session, maria_db, maria);
  // A table of this run's own on the shared server.
  entry->SetTable_Id("CB" + std::to_string(getpid()));
  const std::string maria_physical = Build_Absolute_Table_Name(kSession, entry);
  if (!make_mariadb_table(maria, maria_physical, rows)) {
    std::fprintf(stderr, "cannot make the MariaDB table\n");
    return 1;
  }
  ok = measure("MariaDB", rows);
  maria_db.Close_DB();
  std::unique_ptr<Db_Connection> setup = make_db_connection(maria);
  if (setup->open()) setup->execute(Sql_Statement("DROP TABLE " + maria_physical));
  return ok ? 0 : 1;
}
