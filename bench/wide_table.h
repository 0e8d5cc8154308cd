// The wide table the read benchmarks measure: 20 columns (ten texts of 12
// to 14 characters, six amounts, two dates, two flags) filled with N rows,
// on a SQLite file or on the MariaDB test server; and the running of one
// side of a benchmark in a child process of its own, so that its peak
// memory (ru_maxrss) is its own.
#pragma once

#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "data/db/connection.h"
#include "data/schema.h"

namespace vdo::bench {

inline constexpr int kTexts = 10;   // T00..T09
inline constexpr int kNumbers = 6;  // N00..N05
inline constexpr int kDates = 2;    // D00..D01
inline constexpr int kLogics = 2;   // L00..L01
inline constexpr int kColumns = kTexts + kNumbers + kDates + kLogics;

inline std::string column(char kind, int i) {
  return std::string(1, kind) + (i < 10 ? "0" : "") + std::to_string(i);
}

inline std::string column_list() {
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
inline bool make_table(const std::string& file, const std::string& physical, int rows) {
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

// The same rows in a table of the MariaDB server on `params`, made by the
// server itself from a sequence (one statement, not a million round trips).
inline bool make_mariadb_table(const Connect_Params& params, const std::string& physical, int rows) {
  std::unique_ptr<Db_Connection> db = make_db_connection(params);
  if (!db->open()) return false;
  std::vector<Schema_Column> cols;
  for (int i = 0; i < kTexts; ++i) cols.push_back(Text_Col(column('T', i), 40));
  for (int i = 0; i < kNumbers; ++i) cols.push_back(Num_Col(column('N', i)));
  for (int i = 0; i < kDates; ++i) cols.push_back(Date_Col(column('D', i)));
  for (int i = 0; i < kLogics; ++i) cols.push_back(Logic_Col(column('L', i)));
  Table_Schema schema{"BENCH_TBL", cols, {}};
  if (Apply_Table_Schema(*db, physical, Table_Schema_Columns(schema), {}) != 0) return false;
  std::string values = "'R' || seq, '01'";
  for (int i = 0; i < kTexts; ++i) values += ", 'text ' || seq || '/" + std::to_string(i) + "'";
  for (int i = 0; i < kNumbers; ++i) values += ", seq * 1.25 + " + std::to_string(i);
  values += ", '2024-03-15', '2025-11-30', CASE WHEN seq % 2 = 0 THEN '1' ELSE '0' END,"
            " CASE WHEN seq % 2 = 1 THEN '1' ELSE '0' END";
  const std::string sql = "INSERT INTO " + physical + " (S_SERIAL,COMP_ID," + column_list() + ") SELECT " + values +
                          " FROM seq_0_to_" + std::to_string(rows - 1);
  if (!db->execute(Sql_Statement(sql))) {
    std::fprintf(stderr, "%s\n", db->last_error().message.c_str());
    return false;
  }
  return true;
}

inline long peak_kb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Runs the work in a child process and brings back its report.
template <class Report, class F>
Report in_child(F&& work) {
  int fds[2];
  if (pipe(fds) != 0) std::exit(1);
  const pid_t pid = fork();
  if (pid < 0) std::exit(1);
  if (pid == 0) {
    close(fds[0]);
    Report report;
    report.start_kb = peak_kb();
    const auto start = std::chrono::steady_clock::now();
    work(report);
    report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    report.peak_kb = peak_kb();
    const bool sent = write(fds[1], &report, sizeof report) == static_cast<ssize_t>(sizeof report);
    _exit(sent ? 0 : 1);
  }
  close(fds[1]);
  Report report;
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

}  // namespace vdo::bench
