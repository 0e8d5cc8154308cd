// Generated rows written fast: zero-padded numbers, a stable hash that picks
// each row's values from its number (the same seed gives the same data on
// both engines), and rows appended to a multi-row insert of one physical
// table, 500 rows a statement. The seeding benchmarks and the tests that
// seed a large history share it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "data/db/connection.h"
#include "data/db/statement.h"

namespace vdo::kit {

inline std::string pad(long n, int width) {
  char text[32];
  std::snprintf(text, sizeof text, "%0*ld", width, n);
  return text;
}

inline std::uint32_t hash2(std::uint64_t a, std::uint64_t b) {
  std::uint64_t x = a * 0x9E3779B97F4A7C15ULL ^ (b + 0x632BE59BD9B4E019ULL);
  x ^= x >> 31;
  x *= 0xBF58476D1CE4E5B9ULL;
  x ^= x >> 29;
  return static_cast<std::uint32_t>(x);
}

inline Param_Value text(std::string value) { return Param_Value{Param_Value::Type::text, std::move(value)}; }

// "INSERT INTO table (columns) VALUES (:P0, ...), ..." for `rows` rows.
inline Sql_Statement multi_row_insert(const std::string& physical_table, const std::vector<std::string>& columns,
                                      int rows) {
  std::string sql = "INSERT INTO " + physical_table + " (";
  for (std::size_t c = 0; c < columns.size(); ++c) sql += (c > 0 ? ", " : "") + columns[c];
  sql += ") VALUES ";
  int p = 0;
  for (int r = 0; r < rows; ++r) {
    sql += r > 0 ? ", (" : "(";
    for (std::size_t c = 0; c < columns.size(); ++c) sql += (c > 0 ? ", :P" : ":P") + std::to_string(p++);
    sql += ")";
  }
  return Sql_Statement(sql);
}

// Rows of one table gathered and written 500 a statement; `flush` writes
// the rest. A failed statement prints the engine's message.
class Row_Writer {
 public:
  Row_Writer(Db_Connection& db, std::string physical_table, std::vector<std::string> columns)
      : db_(db), table_(std::move(physical_table)), columns_(std::move(columns)) {}
  bool add(std::vector<Param_Value> row) {
    rows_.push_back(std::move(row));
    return rows_.size() < 500 || flush();
  }
  bool flush() {
    if (rows_.empty()) return true;
    Sql_Statement s = multi_row_insert(table_, columns_, static_cast<int>(rows_.size()));
    int p = 0;
    for (std::vector<Param_Value>& row : rows_)
      for (Param_Value& v : row) s.bind_at(p++, std::move(v));
    rows_.clear();
    if (db_.execute(s)) return true;
    std::fprintf(stderr, "%s: %s\n", table_.c_str(), db_.last_error().message.c_str());
    return false;
  }

 private:
  Db_Connection& db_;
  std::string table_;
  std::vector<std::string> columns_;
  std::vector<std::vector<Param_Value>> rows_;
};

}  // namespace vdo::kit
