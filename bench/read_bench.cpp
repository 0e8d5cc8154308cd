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
#include "data/table_names.h"

namespace {

using namespace vdo;
using namespace vdo::bench;

constexpr int kTexts = 10;   // T00..T09
constexpr int kNumbers = 6;  // N00..N05
constexpr int kDates = 2;    // D00..D01
constexpr int kLogics = 2;   // L00..L01
constexpr int kColumns = kTexts + kNumbers + kDates + kLogics;


std::string column(char kind, int i) {
  return std::string(1, kind) + (i < 10 ? "0" : "") + std::to_string(i);
}

std::string column_list() {
  std::string list;
  auto add = [&](char kind, int count) {
    for (int i = 0; i < count; ++i) list += (list.empty() ? "" : ",") + column(kind, i);
  };
  add('T', kTexts);
  add('N', kNumbers);
  add('D', kDates);
  add('L', kLogics);
  return list;
}

// The table as the schema declares it, filled through one prepared insert:
// texts of 12 to 14 characters, amounts, dates, flags.
bool make_table(const std::string& file, const std::string& physical, int rows) {
  {
    std::unique_ptr<Db_Connection> db = make_db_connection(Connect_Params{"SQLITE", "", 0, file, "", ""});
    if (!db->open()) return false;
    std::vector<Schema_Column> cols;
    for (int i = 0; i < kTexts; ++i) cols.push_back(Text_Col(column('T', i), 40));
    for (int i = 0; i < kNumbers; ++i) cols.push_back(Num_Col(column('N', i)));
    for (int i = 0; i < kDates; ++i) cols.push_back(Date_Col(column('D', i)));
    for (int i = 0; i < kLogics; ++i) cols.push_back(Logic_Col(column('L', i)));
    Table_Schema schema{"BENCH_TBL", cols, {}};
    if (Apply_Table_Schema(*db, physical, Table_Schema_Columns(schema), {}) != 0) return false;
  }
  sqlite3* db = nullptr;
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) return false;
  std::string marks = "?";
  for (int i = 1; i < kColumns + 2; ++i) marks += ",?";
  const std::string sql =
      "INSERT INTO " + physical + " (S_SERIAL,COMP_ID," + column_list() + ") VALUES (" + marks + ")";
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return false;
  for (int r = 0; r < rows; ++r) {
    int p = 1;
    const std::string id = "R" + std::to_string(r);
    sqlite3_bind_text(st, p++, id.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, p++, "01", -1, SQLITE_STATIC);
    for (int i = 0; i < kTexts; ++i) {
      const std::string t = "text " + std::to_string(r) + "/" + std::to_string(i);
      sqlite3_bind_text(st, p++, t.c_str(), -1, SQLITE_TRANSIENT);
    }
    for (int i = 0; i < kNumbers; ++i) sqlite3_bind_double(st, p++, r * 1.25 + i);
    for (int i = 0; i < kDates; ++i) sqlite3_bind_text(st, p++, i == 0 ? "2024-03-15" : "2025-11-30", -1, SQLITE_STATIC);
    for (int i = 0; i < kLogics; ++i) sqlite3_bind_text(st, p++, (r + i) % 2 == 0 ? "1" : "0", -1, SQLITE_STATIC);
    if (sqlite3_step(st) != SQLITE_DONE) return false;
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return true;
}

struct Child_Report {
  double seconds = 0;
  long peak_kb = 0;   // ru_maxrss at the end
  long start_kb = 0;  // ru_maxrss before the work
  long long rows = 0;
  long long bytes = 0;  // total length of the texts read
};

long peak_kb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Runs the work in a child process and brings back its report.
template <class F>
Child_Report in_child(F&& work) {
  int fds[2];
  if (pipe(fds) != 0) std::exit(1);
  const pid_t pid = fork();
  if (pid < 0) std::exit(1);
  if (pid == 0) {
    close(fds[0]);
    Child_Report report;
    report.start_kb = peak_kb();
    const auto start = std::chrono::steady_clock::now();
    work(report);
    report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    report.peak_kb = peak_kb();
    const bool sent = write(fds[1], &report, sizeof report) == static_cast<ssize_t>(sizeof report);
    _exit(sent ? 0 : 1);
  }
  close(fds[1]);
  Child_Report report;
  const bool got = read(fds[0], &report, sizeof report) == static_cast<ssize_t>(sizeof report);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "a child failed\n");
    std::exit(1);
  }
  return report;
}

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

  const Child_Report bare = in_child([&](Child_Report& r) { run_bare(file, physical, rows, false, r); });
  const Child_Report bare_doubles = in_child([&](Child_Report& r) { run_bare(file, physical, rows, true, r); });
  const Child_Report ours = in_child([&](Child_Report& r) { run_table(r); });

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
