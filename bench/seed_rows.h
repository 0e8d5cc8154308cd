// What the seeding benchmarks share to write their generated data: the
// test kit's row writer (tests/kit/row_writer.h) named by the benchmark
// session's catalogue tables.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "bench_db.h"
#include "kit/row_writer.h"

namespace vdo::bench {

using kit::hash2;
using kit::pad;

class Inserter : public kit::Row_Writer {
 public:
  Inserter(Db_Connection& db, const std::string& table, std::vector<std::string> columns)
      : Row_Writer(db, physical(table), std::move(columns)) {}
};

}  // namespace vdo::bench
