// The baseline the writing benchmarks share: the rows a measured run wrote,
// read back whole (nulls kept) and inserted again through one prepared
// statement per table of the bare engine API (sqlite3 / MariaDB C API), in
// one transaction, with nothing of ours in between.
#pragma once

#include <mysql.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_db.h"

namespace vdo::bench {

// Each row holds one value per entry of `columns`, in the same order; the inserts rely on this
// when they bind by position.
struct Bare_Table {
  std::string table;  // catalogue name
  std::vector<std::string> columns;
  std::vector<std::vector<Column_Value>> rows;
};

// A failure ends the whole process with status 1, so a benchmark never reports a time for a run
// that broke off.
inline void bare_check(bool ok, const std::string& what) {
  if (ok) return;
  std::fprintf(stderr, "%s failed\n", what.c_str());
  std::exit(1);
}

// Builds one insert with a marker per column: columns A and B give "(A,B) VALUES (?,?)". The
// values are bound later, so one prepared statement serves all rows of the table.
inline std::string bare_insert_sql(const Bare_Table& t) {
  std::string columns, marks;
  for (std::size_t c = 0; c < t.columns.size(); ++c) {
    columns += (c > 0 ? "," : "") + t.columns[c];
    marks += c > 0 ? ",?" : "?";
  }
  return "INSERT INTO " + physical(t.table) + " (" + columns + ") VALUES (" + marks + ")";
}

// Every row of the catalogue tables as they stand.
inline std::vector<Bare_Table> read_rows(Db_Connection& db, const std::vector<std::string>& tables) {
  std::vector<Bare_Table> out;
  for (const std::string& table : tables) {
    Bare_Table t{table, {}, {}};
    Db_Result r;
    bare_check(db.select(Sql_Statement("SELECT * FROM " + physical(table)), r), "read back " + table);
    // The column names come from the result itself, which keeps them in step with the values that
    // "SELECT *" delivers.
    for (const Column_Info& c : r.columns()) t.columns.push_back(c.name);
    for (r.first(); !r.eof(); r.next()) {
      std::vector<Column_Value> row;
      for (int c = 0; c < static_cast<int>(t.columns.size()); ++c) row.push_back(r.value(c));
      t.rows.push_back(std::move(row));
    }
    out.push_back(std::move(t));
  }
  return out;
}

inline long row_count(const std::vector<Bare_Table>& tables) {
  long n = 0;
  for (const Bare_Table& t : tables) n += static_cast<long>(t.rows.size());
  return n;
}

// The seconds the bare inserts of the rows took on the SQLite file.
inline double bare_sqlite(const std::string& file, const std::vector<Bare_Table>& tables) {
  sqlite3* db = nullptr;
  bare_check(sqlite3_open(file.c_str(), &db) == SQLITE_OK, "sqlite open");
  // Set before the timing starts, and outside the transaction, because SQLite cannot change to or
  // from WAL inside one.
  sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  const double elapsed = seconds([&] {
    // One transaction spans all tables; without it SQLite would commit after each insert, and the
    // time would mostly measure those commits.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (const Bare_Table& t : tables) {
      sqlite3_stmt* st = nullptr;
      // SQLite copies the statement text while preparing, so the temporary string may go away
      // after this call.
      bare_check(sqlite3_prepare_v2(db, bare_insert_sql(t).c_str(), -1, &st, nullptr) == SQLITE_OK, "sqlite prepare");
      for (const std::vector<Column_Value>& row : t.rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
          // SQLite numbers parameters from 1, hence c + 1. SQLITE_STATIC makes it use the row's
          // text without a copy, which holds because `tables` outlives the step.
          if (row[c].is_null)
            sqlite3_bind_null(st, static_cast<int>(c) + 1);
          else
            sqlite3_bind_text(st, static_cast<int>(c) + 1, row[c].text.c_str(), static_cast<int>(row[c].text.size()),
                              SQLITE_STATIC);
        }
        // An insert returns no rows, so success is SQLITE_DONE and not SQLITE_OK.
        bare_check(sqlite3_step(st) == SQLITE_DONE, std::string("sqlite insert: ") + sqlite3_errmsg(db));
        // A reset statement can be stepped again. It keeps its old bindings, but the loop above
        // binds each column anew, nulls included.
        sqlite3_reset(st);
      }
      sqlite3_finalize(st);
    }
    // The commit lies inside the timed block, so its cost counts towards the result.
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  });
  sqlite3_close(db);
  return elapsed;
}

// The same on the MariaDB server of the VDO_TEST_MYSQL_* variables.
inline double bare_mariadb(const std::vector<Bare_Table>& tables) {
  const Connect_Params p = mariadb_params();
  MYSQL* db = mysql_init(nullptr);
  bare_check(mysql_real_connect(db, p.host.c_str(), p.user.c_str(), p.password.c_str(), p.database.c_str(), p.port,
                                nullptr, 0) != nullptr,
             std::string("MariaDB connect: ") + mysql_error(db));
  // Tells the server that the texts sent from here on are cp1256 bytes; it follows the connect
  // because it needs a live connection.
  mysql_set_character_set(db, "cp1256");
  const double elapsed = seconds([&] {
    mysql_query(db, "START TRANSACTION");
    for (const Bare_Table& t : tables) {
      const std::string sql = bare_insert_sql(t);
      MYSQL_STMT* st = mysql_stmt_init(db);
      bare_check(mysql_stmt_prepare(st, sql.c_str(), sql.size()) == 0,
                 std::string("MariaDB prepare: ") + mysql_stmt_error(st));
      std::vector<MYSQL_BIND> binds(t.columns.size());
      // Sized once per table and never resized, since the binds keep pointers to its elements
      // until the statement executes.
      std::vector<unsigned long> lengths(t.columns.size());
      for (const std::vector<Column_Value>& row : t.rows) {
        // Clears what the previous row left, so a column that was null there does not pass its
        // type or pointers on to this row.
        std::memset(binds.data(), 0, binds.size() * sizeof(MYSQL_BIND));
        for (std::size_t c = 0; c < row.size(); ++c) {
          if (row[c].is_null) {
            // A null needs only its type; buffer and length stay zero from the memset.
            binds[c].buffer_type = MYSQL_TYPE_NULL;
            continue;
          }
          // Values go over as text whatever the column's type, and the server converts them.
          binds[c].buffer_type = MYSQL_TYPE_STRING;
          binds[c].buffer = const_cast<char*>(row[c].text.data());
          lengths[c] = static_cast<unsigned long>(row[c].text.size());
          binds[c].buffer_length = lengths[c];
          binds[c].length = &lengths[c];
        }
        // The bind is repeated for each row because the buffers point into that row's own strings.
        bare_check(mysql_stmt_bind_param(st, binds.data()) == 0 && mysql_stmt_execute(st) == 0,
                   std::string("MariaDB insert: ") + mysql_stmt_error(st));
      }
      mysql_stmt_close(st);
    }
    mysql_query(db, "COMMIT");
  });
  mysql_close(db);
  return elapsed;
}

}  // namespace vdo::bench
