// What the seeding benchmarks share to write their generated data: zero-padded
// numbers, a stable hash that picks each row's values from its number (the
// same seed gives the same data on both engines), and rows appended to a
// multi-row insert of their own table, 500 rows a statement.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "bench_db.h"

namespace vdo::bench {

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

class Inserter {
 public:
  Inserter(Db_Connection& db, std::string table, std::vector<std::string> columns)
      : db_(db), table_(std::move(table)), columns_(std::move(columns)) {}
  bool add(std::vector<Param_Value> row) {
    rows_.push_back(std::move(row));
    return rows_.size() < 500 || flush();
  }
  bool flush() {
    if (rows_.empty()) return true;
    Sql_Statement s = multi_insert(table_, columns_, static_cast<int>(rows_.size()));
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

}  // namespace vdo::bench
