// Updating rows by their row id through the statement builder
// (`Update_Table_Rec_By_Serial`: the set fields, the audit columns LAST_DATE,
// LAST_USER and SENT, the key S_SERIAL, the query or the kept statement of
// that shape, bound values) against the same updates through one prepared
// UPDATE of the bare SQLite API, each inside one transaction on a SQLite file
// holding the same rows, measured in the same run. Prints the times and the
// ratio.
//
// Usage: update_bench [rows]   (100000 by default)
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/field_list.h"
#include "core/globals.h"
#include "data/db/connection.h"
#include "data/db_info.h"
#include "data/schema.h"
#include "data/statements.h"
#include "data/table_info.h"
#include "bench_db.h"
#include "data/table_names.h"
#include "data/transactions.h"

namespace {

using namespace vdo;
using namespace vdo::bench;



std::string serial_of(int row) { return "ROW" + std::to_string(row); }

// The table and its rows, written with the bare API: S_SERIAL ROW0.. and
// the columns the updates change.
bool make_rows(const std::string& file, const std::string& physical, int count) {
  std::unique_ptr<Db_Connection> db = make_db_connection(Connect_Params{"SQLITE", "", 0, file, "", ""});
  if (!db->open()) return false;
  Table_Schema schema{"BENCH_UPD", {Text_Col("NAME", 40), Text_Col("CITY", 40), Num_Col("QTY"), Num_Col("PRICE"),
                                    Logic_Col("ACTIVE")}, {}};
  if (Apply_Table_Schema(*db, physical, Table_Schema_Columns(schema), {}) != 0) return false;
  if (!db->execute(Sql_Statement("CREATE UNIQUE INDEX " + physical + "_S ON " + physical + " (S_SERIAL)")))
    return false;
  db->close();
  sqlite3* raw = nullptr;
  if (sqlite3_open(file.c_str(), &raw) != SQLITE_OK) return false;
  sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* st = nullptr;
  const std::string sql = "INSERT INTO " + physical + " (S_SERIAL, NAME, CITY, QTY, PRICE, ACTIVE) VALUES (?,'n','c',0,0,'0')";
  if (sqlite3_prepare_v2(raw, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return false;
  for (int r = 0; r < count; ++r) {
    const std::string id = serial_of(r);
    sqlite3_bind_text(st, 1, id.c_str(), static_cast<int>(id.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(st) != SQLITE_DONE) return false;
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(raw);
  return true;
}

// The builder: one set list per row, `Update_Table_Rec_By_Serial` inside
// one session transaction.
double run_builder(int count, const std::string& table) {
  return seconds([&] {
    Start_Session_Trans(kSession);
    for (int r = 0; r < count; ++r) {
      O_Flds set;
      set.Add_Text_Fld("NAME", "name " + std::to_string(r));
      set.Add_Text_Fld("CITY", "city " + std::to_string(r % 97));
      set.Add_Num_Fld("QTY", r * 0.5L);
      set.Add_Num_Fld("PRICE", 19.99L + r % 13);
      set.Add_Logic_Fld("ACTIVE", r % 2 == 0 ? '1' : '0');
      if (const int rc = Update_Table_Rec_By_Serial(kSession, table, set, serial_of(r)); rc != 0) {
        std::fprintf(stderr, "Update_Table_Rec_By_Serial failed: %d\n", rc);
        std::exit(1);
      }
    }
    if (const int rc = End_Session_Trans(kSession); rc != 0) {
      std::fprintf(stderr, "commit failed: %d\n", rc);
      std::exit(1);
    }
  });
}

// The baseline: the same values (set columns, audit columns, key) through
// one prepared UPDATE of the SQLite API.
double run_bare(int count, const std::string& file, const std::string& physical) {
  sqlite3* db = nullptr;
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) std::exit(1);
  sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  const std::string sql = "UPDATE " + physical +
                          " SET NAME = ?, CITY = ?, QTY = ?, PRICE = ?, ACTIVE = ?, LAST_DATE = ?, LAST_USER = ?,"
                          " SENT = ? WHERE S_SERIAL = ?";
  const double elapsed = seconds([&] {
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) std::exit(1);
    for (int r = 0; r < count; ++r) {
      const std::string name = "name " + std::to_string(r);
      const std::string city = "city " + std::to_string(r % 97);
      const std::string id = serial_of(r);
      const char active = r % 2 == 0 ? '1' : '0';
      sqlite3_bind_text(st, 1, name.c_str(), static_cast<int>(name.size()), SQLITE_STATIC);
      sqlite3_bind_text(st, 2, city.c_str(), static_cast<int>(city.size()), SQLITE_STATIC);
      sqlite3_bind_double(st, 3, r * 0.5);
      sqlite3_bind_double(st, 4, 19.99 + r % 13);
      sqlite3_bind_text(st, 5, &active, 1, SQLITE_TRANSIENT);
      sqlite3_bind_text(st, 6, "2024-03-15", -1, SQLITE_STATIC);
      sqlite3_bind_text(st, 7, "U1", -1, SQLITE_STATIC);
      sqlite3_bind_text(st, 8, "0", -1, SQLITE_STATIC);
      sqlite3_bind_text(st, 9, id.c_str(), static_cast<int>(id.size()), SQLITE_STATIC);
      if (sqlite3_step(st) != SQLITE_DONE || sqlite3_changes(db) != 1) std::exit(1);
      sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  });
  sqlite3_close(db);
  return elapsed;
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
  std::string dir = (std::filesystem::temp_directory_path() / "vdo_update_bench_XXXXXX").string();
  if (mkdtemp(dir.data()) == nullptr) return 1;
  const std::string builder_file = dir + "/builder.db";
  const std::string bare_file = dir + "/bare.db";

  Bench_Session session(builder_file);
  O_DB_Info& db = session.db;
  O_Table_Info* entry = bench_table("BENCH_UPD", "UPD");
  const std::string physical = Build_Absolute_Table_Name(kSession, entry);
  if (!make_rows(builder_file, physical, count) || !make_rows(bare_file, physical, count)) {
    std::fprintf(stderr, "cannot make the rows\n");
    return 1;
  }

  const double bare = run_bare(count, bare_file, physical);
  const double builder = run_builder(count, entry->Name());
  db.Close_DB();

  std::printf("%d updates by S_SERIAL of 5 columns (+ 3 audit columns), one transaction, SQLite file\n", count);
  std::printf("  Update_Table_Rec_By_Serial: %8.3f s  (%.1f us/row)\n", builder, builder * 1e6 / count);
  std::printf("  bare prepared UPDATE:       %8.3f s  (%.1f us/row)\n", bare, bare * 1e6 / count);
  std::printf("  ratio builder / bare:       %8.2f\n", builder / bare);
  std::filesystem::remove_all(dir);
  return 0;
}
