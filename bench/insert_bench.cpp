// Inserting rows through the statement builder (`Insert_Table_Rec`: field
// list, audit columns, row id, neutral SQL, query preparation, bound values)
// against the same rows inserted through one prepared statement of the bare
// SQLite API, both inside one transaction on a fresh SQLite file, measured in
// the same run. The builder runs twice: under the test kit's fake session
// (fixed answers, no lookups) and under the started session subsystem (the
// default session's records, its system connection and the listed
// connection of the module's tables), so that the cost of the session
// lookups shows. Prints the times and the ratios.
//
// When the MariaDB test server is named (VDO_TEST_MYSQL_HOST, _PORT, _USER,
// _PASSWORD, _DB, as scripts/mariadb-test-server.sh writes them), the same
// pair runs on it: the builder on a connection of the database layer, the
// baseline through one prepared statement of the MariaDB C API, each into a
// table of its own that is dropped afterwards.
//
// Usage: insert_bench [rows]   (100000 by default)
#include <mysql.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/field_list.h"
#include "core/globals.h"
#include "core/number.h"
#include "data/db/connection.h"
#include "data/db_info.h"
#include "data/schema.h"
#include "data/statements.h"
#include "data/table_info.h"
#include "bench_db.h"
#include "data/table_names.h"
#include "data/session_connections.h"
#include "data/transactions.h"
#include "session/session.h"
#include "session/startup.h"

namespace {

using namespace vdo;
using namespace vdo::bench;

constexpr int kTexts = 10;    // text columns T00..T09
constexpr int kNumbers = 6;   // number columns N00..N05
constexpr int kDates = 2;     // date columns D00..D01
constexpr int kLogics = 2;    // logic columns L00..L01

struct Row {
  std::string texts[kTexts];
  long double numbers[kNumbers];
  std::string dates[kDates];
  char logics[kLogics];
};

std::string column(char kind, int i) {
  char name[8];
  std::snprintf(name, sizeof name, "%c%02d", kind, i);
  return name;
}

std::vector<Row> make_rows(int count) {
  std::vector<Row> rows(count);
  for (int r = 0; r < count; ++r) {
    Row& row = rows[r];
    for (int i = 0; i < kTexts; ++i) row.texts[i] = "text " + std::to_string(r) + "/" + std::to_string(i);
    for (int i = 0; i < kNumbers; ++i) row.numbers[i] = r * 1.25L + i;
    for (int i = 0; i < kDates; ++i) row.dates[i] = i == 0 ? "2024-03-15" : "1445-09-05";
    for (int i = 0; i < kLogics; ++i) row.logics[i] = (r + i) % 2 == 0 ? '1' : '0';
  }
  return rows;
}

// The table's columns as declared: the caller's 20 (S_SERIAL and the audit
// columns are added by the schema).
std::vector<Schema_Column> declared_columns() {
  std::vector<Schema_Column> cols;
  for (int i = 0; i < kTexts; ++i) cols.push_back(Text_Col(column('T', i), 40));
  for (int i = 0; i < kNumbers; ++i) cols.push_back(Num_Col(column('N', i)));
  for (int i = 0; i < kDates; ++i) cols.push_back(Date_Col(column('D', i)));
  for (int i = 0; i < kLogics; ++i) cols.push_back(Logic_Col(column('L', i)));
  return cols;
}

bool make_table(const std::string& file, const std::string& physical) {
  std::unique_ptr<Db_Connection> db = make_db_connection(Connect_Params{"SQLITE", "", 0, file, "", ""});
  if (!db->open()) return false;
  Table_Schema schema{"BENCH_TBL", declared_columns(), {}};
  return Apply_Table_Schema(*db, physical, Table_Schema_Columns(schema), {}) == 0;
}

// The builder: one field list per row, `Insert_Table_Rec` inside one
// session transaction. The column names are made once, as the baseline
// writes its column list once.
double run_builder(const std::vector<Row>& rows, const std::string& table, const std::string& session_id) {
  std::vector<std::string> texts, numbers, dates, logics;
  for (int i = 0; i < kTexts; ++i) texts.push_back(column('T', i));
  for (int i = 0; i < kNumbers; ++i) numbers.push_back(column('N', i));
  for (int i = 0; i < kDates; ++i) dates.push_back(column('D', i));
  for (int i = 0; i < kLogics; ++i) logics.push_back(column('L', i));
  return seconds([&] {
    Start_Session_Trans(session_id);
    for (const Row& row : rows) {
      O_Flds rec;
      for (int i = 0; i < kTexts; ++i) rec.Add_Text_Fld(texts[i], row.texts[i]);
      for (int i = 0; i < kNumbers; ++i) rec.Add_Num_Fld(numbers[i], row.numbers[i]);
      for (int i = 0; i < kDates; ++i) rec.Add_Date_Fld(dates[i], row.dates[i]);
      for (int i = 0; i < kLogics; ++i) rec.Add_Logic_Fld(logics[i], row.logics[i]);
      if (const int rc = Insert_Table_Rec(session_id, "DS", table, rec); rc != 0) {
        std::fprintf(stderr, "Insert_Table_Rec failed: %d\n", rc);
        std::exit(1);
      }
    }
    if (const int rc = End_Session_Trans(session_id); rc != 0) {
      std::fprintf(stderr, "commit failed: %d\n", rc);
      std::exit(1);
    }
  });
}

// The baseline: the same 29 values per row (the caller's 20, the row id and
// the audit columns) through one prepared statement of the SQLite API; with
// `prepare_each_row` the statement is prepared again for every row, as the
// database layer does, which shows what SQLite's own parsing costs.
double run_bare(const std::vector<Row>& rows, const std::string& file, const std::string& physical,
                bool prepare_each_row) {
  sqlite3* db = nullptr;
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) std::exit(1);
  // The journal mode the database layer opens its SQLite files with.
  sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  std::string columns = "S_SERIAL";
  std::string marks = "?";
  for (int i = 0; i < kTexts; ++i) columns += "," + column('T', i);
  for (int i = 0; i < kNumbers; ++i) columns += "," + column('N', i);
  for (int i = 0; i < kDates; ++i) columns += "," + column('D', i);
  for (int i = 0; i < kLogics; ++i) columns += "," + column('L', i);
  columns += ",MODULE_ID,COMP_ID,LAST_DATE,USER_ID,LAST_USER,SENT,ADD_TIME,ADD_DATE";
  for (int i = 1; i < 1 + kTexts + kNumbers + kDates + kLogics + 8; ++i) marks += ",?";
  const std::string sql = "INSERT INTO " + physical + " (" + columns + ") VALUES (" + marks + ")";
  const double elapsed = seconds([&] {
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) std::exit(1);
    long serial = 0;
    for (const Row& row : rows) {
      if (prepare_each_row) {
        sqlite3_finalize(st);
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) std::exit(1);
      }
      int p = 1;
      const std::string id = "BARE" + std::to_string(++serial);
      sqlite3_bind_text(st, p++, id.c_str(), static_cast<int>(id.size()), SQLITE_TRANSIENT);
      for (const std::string& t : row.texts)
        sqlite3_bind_text(st, p++, t.c_str(), static_cast<int>(t.size()), SQLITE_STATIC);
      for (long double n : row.numbers) sqlite3_bind_double(st, p++, static_cast<double>(n));
      for (const std::string& d : row.dates)
        sqlite3_bind_text(st, p++, d.c_str(), static_cast<int>(d.size()), SQLITE_STATIC);
      for (char l : row.logics) sqlite3_bind_text(st, p++, &l, 1, SQLITE_TRANSIENT);
      for (const char* audit : {"DS", "01", "2024-03-15", "U1", "U1", "0", "10:20:30", "2024-03-15"})
        sqlite3_bind_text(st, p++, audit, -1, SQLITE_STATIC);
      if (sqlite3_step(st) != SQLITE_DONE) std::exit(1);
      sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  });
  sqlite3_close(db);
  return elapsed;
}

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr ? v : "";
}

// The baseline on MariaDB: the same 29 values per row through one prepared
// statement of the MariaDB C API, in one transaction.
double run_bare_mariadb(const std::vector<Row>& rows, const std::string& table) {
  const Connect_Params p = mariadb_params();
  MYSQL* db = mysql_init(nullptr);
  if (mysql_real_connect(db, p.host.c_str(), p.user.c_str(), p.password.c_str(), p.database.c_str(), p.port,
                         nullptr, 0) == nullptr) {
    std::fprintf(stderr, "MariaDB: %s\n", mysql_error(db));
    std::exit(1);
  }
  std::string columns = "S_SERIAL";
  std::string marks = "?";
  for (int i = 0; i < kTexts; ++i) columns += "," + column('T', i);
  for (int i = 0; i < kNumbers; ++i) columns += "," + column('N', i);
  for (int i = 0; i < kDates; ++i) columns += "," + column('D', i);
  for (int i = 0; i < kLogics; ++i) columns += "," + column('L', i);
  columns += ",MODULE_ID,COMP_ID,LAST_DATE,USER_ID,LAST_USER,SENT,ADD_TIME,ADD_DATE";
  constexpr int kValues = 1 + kTexts + kNumbers + kDates + kLogics + 8;
  for (int i = 1; i < kValues; ++i) marks += ",?";
  const std::string sql = "INSERT INTO " + table + " (" + columns + ") VALUES (" + marks + ")";
  const double elapsed = seconds([&] {
    mysql_query(db, "START TRANSACTION");
    MYSQL_STMT* st = mysql_stmt_init(db);
    if (mysql_stmt_prepare(st, sql.c_str(), sql.size()) != 0) {
      std::fprintf(stderr, "MariaDB prepare: %s\n", mysql_stmt_error(st));
      std::exit(1);
    }
    MYSQL_BIND binds[kValues];
    unsigned long lengths[kValues];
    double numbers[kNumbers];
    long serial = 0;
    static const char* const kAudit[] = {"DS", "01", "2024-03-15", "U1", "U1", "0", "10:20:30", "2024-03-15"};
    for (const Row& row : rows) {
      std::memset(binds, 0, sizeof binds);
      int b = 0;
      auto text = [&](const char* data, std::size_t size) {
        binds[b].buffer_type = MYSQL_TYPE_STRING;
        binds[b].buffer = const_cast<char*>(data);
        lengths[b] = static_cast<unsigned long>(size);
        binds[b].buffer_length = lengths[b];
        binds[b].length = &lengths[b];
        ++b;
      };
      const std::string id = "BARE" + std::to_string(++serial);
      text(id.data(), id.size());
      for (const std::string& t : row.texts) text(t.data(), t.size());
      for (int i = 0; i < kNumbers; ++i) {
        numbers[i] = static_cast<double>(row.numbers[i]);
        binds[b].buffer_type = MYSQL_TYPE_DOUBLE;
        binds[b].buffer = &numbers[i];
        ++b;
      }
      for (const std::string& d : row.dates) text(d.data(), d.size());
      for (const char& l : row.logics) text(&l, 1);
      for (const char* audit : kAudit) text(audit, std::strlen(audit));
      if (mysql_stmt_bind_param(st, binds) != 0 || mysql_stmt_execute(st) != 0) {
        std::fprintf(stderr, "MariaDB insert: %s\n", mysql_stmt_error(st));
        std::exit(1);
      }
    }
    mysql_stmt_close(st);
    mysql_query(db, "COMMIT");
  });
  mysql_close(db);
  return elapsed;
}

int count_rows(const std::string& file, const std::string& physical) {
  std::unique_ptr<Db_Connection> db = make_db_connection(Connect_Params{"SQLITE", "", 0, file, "", ""});
  Db_Result result;
  if (!db->open() || !db->select(Sql_Statement("SELECT COUNT(*) FROM " + physical), result)) return -1;
  return std::atoi(result.value(0).text.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
  std::string dir = (std::filesystem::temp_directory_path() / "vdo_insert_bench_XXXXXX").string();
  if (mkdtemp(dir.data()) == nullptr) return 1;
  const std::string builder_file = dir + "/builder.db";
  const std::string session_file = dir + "/session.db";
  const std::string bare_file = dir + "/bare.db";
  const std::string reparsed_file = dir + "/reparsed.db";

  Bench_Session session(builder_file);
  Bench_Services& services = session.services;
  O_DB_Info& db = session.db;
  O_Table_Info* entry = bench_table("BENCH_TBL", "BENCH");
  const std::string physical = Build_Absolute_Table_Name(kSession, entry);
  if (!make_table(builder_file, physical) || !make_table(bare_file, physical) ||
      !make_table(reparsed_file, physical)) {
    std::fprintf(stderr, "cannot make the tables\n");
    return 1;
  }

  const std::vector<Row> rows = make_rows(count);
  const double bare = run_bare(rows, bare_file, physical, false);
  const double reparsed = run_bare(rows, reparsed_file, physical, true);
  const double builder = run_builder(rows, entry->Name(), kSession);
  db.Close_DB();
  const int stored_builder = count_rows(builder_file, physical);
  const int stored_bare = count_rows(bare_file, physical);

  // The same under the session subsystem: the default session's system
  // connection names the file, and the module's tables go to its listed
  // connection of the same data.
  Register_Test_Services(nullptr);
  if (Start_Session_Subsystem(dir + "/") != 0) return 1;
  const std::string session_id = Default_Session_Id();
  T_DB_Data session_record;
  session_record.Driver_Name = "SQLITE";
  session_record.Sql_DB_Name = session_file;
  Default_Session()->sys_db_info()->assign_from_db_data(session_record);
  Session_Connections().Get_Session_DB_Info(session_id, "00", "000", SYS_DB_TYPE);
  const std::string session_physical = Build_Absolute_Table_Name(session_id, entry);
  if (!make_table(session_file, session_physical)) {
    std::fprintf(stderr, "cannot make the session's table\n");
    return 1;
  }
  const double session_builder = run_builder(rows, entry->Name(), session_id);
  Stop_Session_Subsystem();
  const int stored_session = count_rows(session_file, session_physical);

  std::printf("%d rows of %d columns (+ row id and 8 audit columns), one transaction, SQLite file\n", count,
              kTexts + kNumbers + kDates + kLogics);
  std::printf("  Insert_Table_Rec:          %8.3f s  (%.1f us/row, %d rows stored)\n", builder,
              builder * 1e6 / count, stored_builder);
  std::printf("  ... under the session:     %8.3f s  (%.1f us/row, %d rows stored)\n", session_builder,
              session_builder * 1e6 / count, stored_session);
  std::printf("  bare prepared statement:   %8.3f s  (%.1f us/row, %d rows stored)\n", bare, bare * 1e6 / count,
              stored_bare);
  std::printf("  bare, prepared every row:  %8.3f s  (%.1f us/row)\n", reparsed, reparsed * 1e6 / count);
  std::printf("  ratio builder / bare:      %8.2f\n", builder / bare);
  std::printf("  ratio under the session:   %8.2f  (%+.1f%% against the fake session)\n", session_builder / bare,
              (session_builder / builder - 1) * 100);

  std::filesystem::remove_all(dir);
  if (stored_builder != count || stored_bare != count || stored_session != count) return 1;
  if (env("VDO_TEST_MYSQL_HOST").empty()) {
    std::printf("MariaDB: not measured (VDO_TEST_MYSQL_HOST unset)\n");
    return 0;
  }

  // The same pair on the MariaDB test server, each into a table of its own.
  Register_Test_Services(&services);
  T_DB_Data maria_record;
  const Connect_Params maria = mariadb_params();
  maria_record.Driver_Name = "MYSQL";
  maria_record.Server_Name = maria.host + ":" + std::to_string(maria.port);
  maria_record.Sql_DB_Name = maria.database;
  maria_record.User_Name = maria.user;
  maria_record.Password = maria.password;
  O_DB_Info maria_db;
  set_up_db(maria_db, maria_record);
  services.db = &maria_db;
  services.driver = "MYSQL";
  O_Table_Info* maria_entry = bench_table("BENCH_MARIA", "IB" + std::to_string(getpid()));
  const std::string maria_physical = Build_Absolute_Table_Name(kSession, maria_entry);
  const std::string maria_bare = maria_physical + "B";
  std::unique_ptr<Db_Connection> setup = make_db_connection(maria);
  Table_Schema schema{"BENCH_MARIA", declared_columns(), {}};
  if (!setup->open() || Apply_Table_Schema(*setup, maria_physical, Table_Schema_Columns(schema), {}) != 0 ||
      Apply_Table_Schema(*setup, maria_bare, Table_Schema_Columns(schema), {}) != 0) {
    std::fprintf(stderr, "cannot make the MariaDB tables\n");
    return 1;
  }
  const double maria_bare_time = run_bare_mariadb(rows, maria_bare);
  const double maria_builder = run_builder(rows, maria_entry->Name(), kSession);
  maria_db.Close_DB();
  Db_Result counted;
  const bool all_stored =
      setup->select(Sql_Statement("SELECT COUNT(*) FROM " + maria_physical), counted) &&
      std::atoi(counted.value(0).text.c_str()) == count;
  setup->execute(Sql_Statement("DROP TABLE " + maria_physical));
  setup->execute(Sql_Statement("DROP TABLE " + maria_bare));
  std::printf("the same rows on the MariaDB test server, one transaction\n");
  std::printf("  Insert_Table_Rec:          %8.3f s  (%.1f us/row)\n", maria_builder, maria_builder * 1e6 / count);
  std::printf("  bare prepared statement:   %8.3f s  (%.1f us/row)\n", maria_bare_time,
              maria_bare_time * 1e6 / count);
  std::printf("  ratio builder / bare:      %8.2f\n", maria_builder / maria_bare_time);
  return all_stored ? 0 : 1;
}
