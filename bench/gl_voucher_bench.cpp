// The journal voucher's save and merge on large vouchers: SQLite (a file)
// and MariaDB (the test server of the VDO_TEST_MYSQL_* variables), in one
// run, at two sizes.
//
// It measures, for N lines (alternating debit and credit lines of 2
// decimals over 50 accounts and 20 cost centres, balanced):
//   save      `TC_GL_JVR::Save2Disk` of a new voucher of N lines (before
//             save: balance in decimals, rules, debit lines first; header;
//             every line inserted; commit), against the same N rows, the
//             same 39 column values each, inserted through one prepared
//             statement of the bare engine API (sqlite3 / MariaDB C API) in
//             one transaction; prints both and the ratio;
//   merge     `OPTIMIZE` of a voucher of N lines falling on 1,000 keys;
//   growth    the time at the larger size over the time at the smaller,
//             for both: about the size ratio when linear.
// Building the voucher in memory (`Add_Trans_Line`) is timed apart.
//
// Usage: gl_voucher_bench [--lines 50000,100000] [--engine sqlite|mariadb|both]
#include <mysql.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_db.h"
#include "core/decimal.h"
#include "data/schema.h"
#include "distribution/core/ds_schema.h"
#include "distribution/documents/gl_doc_schema.h"
#include "distribution/documents/gl_jvr.h"
#include "modules/detail_class.h"

namespace {

using namespace vdo;
using namespace vdo::bench;

// The saved voucher goes to TRANSACTION_TBL and the bare insert to TRANSACTION_PREVIEW_TBL, so the
// rows of both can be counted separately.
const char* const kTables[] = {"JVR_TYPE_TBL", "JVR_HEADER_TBL", "TRANSACTION_TBL", "TRANSACTION_PREVIEW_TBL"};

// Runs through 4100 to 4149 and repeats after 50 lines. Because 50 is even, an account gets either
// only debit lines or only credit lines.
std::string account_of(long i) { return "4" + std::to_string(100 + i % 50); }
std::string cc_of(long i) { return "C" + std::to_string((i / 50) % 20); }
// Line i's amount in cents: debits on even lines, the credit of the pair on
// the odd one, so that the voucher balances.
long cents_of(long i) { return 100 + (i / 2 * 7919) % 100000; }
std::string amount_text(long cents) {
  return std::to_string(cents / 100) + "." + (cents % 100 < 10 ? "0" : "") + std::to_string(cents % 100);
}

// Building is timed on its own and handed back through build_seconds, so it does not count towards
// the save or the merge. The lines balance only in pairs, so the line count has to be even.
std::unique_ptr<TC_GL_JVR> make_voucher(long lines, const std::string& number, double& build_seconds) {
  std::string error;
  std::unique_ptr<TC_GL_JVR> v = Create_GL_JVR(kSession, "SA", error);
  if (!v) {
    std::fprintf(stderr, "voucher: %s\n", error.c_str());
    std::exit(1);
  }
  v->set_prop_astext("JVR_TYPE", "01");
  v->set_prop_astext("TRANS_NO", number);
  v->Get_Prop("TRANS_DATE")->SetAsDate("2024-03-15");
  v->set_prop_astext("AName", "Bench");
  v->set_prop_astext("LNAME", "Bench");
  build_seconds = seconds([&] {
    for (long i = 0; i < lines; ++i) {
      T_GL_JVR_Detail d;
      d.GL_Ac = account_of(i);
      d.CC_id = cc_of(i);
      Text2Dec(amount_text(cents_of(i)), i % 2 == 0 ? d.Debit : d.Credit);
      d.Curr_Rate = 1;
      d.ADescr = "Line " + std::to_string(i);
      d.LDescr = "Line";
      d.Doc_No = std::to_string(i);
      v->Add_Trans_Line(d);
    }
  });
  return v;
}

// The columns of a stored line, in the order the bare inserts bind them.
const char* const kLine_Columns[] = {
    "S_SERIAL",   "JVR_TYPE", "TRANS_NO",   "TRANS_DATE", "PERIOD",   "VOID",         "POSTED",     "CONSLD",
    "GL_AC_ID",   "ID_ID",    "CC_ID",      "DEBIT",      "CREDIT",   "CUR_CREDIT",   "CUR_DEBIT",  "CURR_ID",
    "CURR_RATE",  "ADESCR",   "LDESCR",     "COUNTER",    "DOC_TYPE", "DOC_NO",       "DOC_DATE",   "DOC_AMOUNT",
    "DOC_ADESCR", "DOC_LDESCR", "PRJ_ID",   "ORG_DOC_TYPE", "ORG_DOC_NO", "APPLY2DOC", "CURR_DIFF_ID", "MODULE_ID",
    "COMP_ID",    "LAST_DATE", "USER_ID",   "LAST_USER",  "SENT",     "ADD_TIME",     "ADD_DATE"};
// The bare inserts index the result of line_values up to this count, so a column added to the list
// needs its value at the same position there.
constexpr int kLine_Values = sizeof kLine_Columns / sizeof kLine_Columns[0];

// The values of line i as the voucher stores them.
std::vector<std::string> line_values(long i) {
  char counter[24];
  std::snprintf(counter, sizeof counter, "%06ld", i + 1);
  const std::string amount = amount_text(cents_of(i));
  return {"BARE" + std::to_string(i), "01", "B00001", "2024-03-15", "003", "0", "0", "0", account_of(i), "",
          cc_of(i), i % 2 == 0 ? amount : "0", i % 2 == 0 ? "0" : amount, "0", "0", "", "1", "Line " + std::to_string(i),
          "Line", counter, "", std::to_string(i), "0000-00-00", "0", "", "", "", "", "", "0", "", "SA", "01",
          "2024-03-15", "U1", "U1", "0", "10:20:30", "2024-03-15"};
}

std::string insert_sql(const std::string& table) {
  std::string columns, marks;
  // Writes one question mark per column, with a comma before each but the first, so the marks
  // match the column list by position.
  for (int c = 0; c < kLine_Values; ++c) {
    columns += (c > 0 ? "," : "") + std::string(kLine_Columns[c]);
    marks += c > 0 ? ",?" : "?";
  }
  return "INSERT INTO " + table + " (" + columns + ") VALUES (" + marks + ")";
}

// Opens a second connection to the file the session uses, so the table must already exist and the
// session's transaction must have ended, or its write lock would block this one.
double bare_sqlite(const std::string& file, long lines) {
  sqlite3* db = nullptr;
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) std::exit(1);
  sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  const std::string sql = insert_sql(physical("TRANSACTION_PREVIEW_TBL"));
  // Opening and closing the connection stay outside the time; preparing the statement, building
  // the values and the commit are inside.
  const double elapsed = seconds([&] {
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) std::exit(1);
    for (long i = 0; i < lines; ++i) {
      const std::vector<std::string> values = line_values(i);
      // SQLITE_STATIC tells SQLite not to copy the text, so values has to stay alive until the
      // step below is done. Parameter numbers start at 1, hence c + 1.
      for (int c = 0; c < kLine_Values; ++c)
        sqlite3_bind_text(st, c + 1, values[c].c_str(), static_cast<int>(values[c].size()), SQLITE_STATIC);
      if (sqlite3_step(st) != SQLITE_DONE) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
      }
      // A statement that has been stepped must be reset before new values can be bound to it.
      sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  });
  sqlite3_close(db);
  return elapsed;
}

double bare_mariadb(long lines) {
  const Connect_Params p = mariadb_params();
  MYSQL* db = mysql_init(nullptr);
  if (mysql_real_connect(db, p.host.c_str(), p.user.c_str(), p.password.c_str(), p.database.c_str(), p.port, nullptr,
                         0) == nullptr) {
    std::fprintf(stderr, "MariaDB: %s\n", mysql_error(db));
    std::exit(1);
  }
  mysql_set_character_set(db, "cp1256");
  const std::string sql = insert_sql(physical("TRANSACTION_PREVIEW_TBL"));
  const double elapsed = seconds([&] {
    mysql_query(db, "START TRANSACTION");
    MYSQL_STMT* st = mysql_stmt_init(db);
    if (mysql_stmt_prepare(st, sql.c_str(), sql.size()) != 0) {
      std::fprintf(stderr, "MariaDB prepare: %s\n", mysql_stmt_error(st));
      std::exit(1);
    }
    MYSQL_BIND binds[kLine_Values];
    // The binds keep pointers into this array, so it lives outside the row loop and beyond the
    // execute call.
    unsigned long lengths[kLine_Values];
    for (long i = 0; i < lines; ++i) {
      const std::vector<std::string> values = line_values(i);
      // The client library reads other members of the structure too, so they must be zero and not
      // whatever was on the stack.
      std::memset(binds, 0, sizeof binds);
      for (int c = 0; c < kLine_Values; ++c) {
        binds[c].buffer_type = MYSQL_TYPE_STRING;
        binds[c].buffer = const_cast<char*>(values[c].data());
        lengths[c] = static_cast<unsigned long>(values[c].size());
        binds[c].buffer_length = lengths[c];
        binds[c].length = &lengths[c];
      }
      // Binding is repeated for each row because the strings of values are new objects and the
      // earlier buffer pointers no longer hold.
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

struct Sizes_Result {
  double save = 0, bare = 0, merge = 0;
};

// round goes into the voucher numbers, so the sizes of one run use B1 and M1, then B2 and M2.
Sizes_Result run_size(const std::string& engine, O_DB_Info& db, const std::string& file, long lines, int round) {
  Db_Connection& c = *db.connection();
  for (const char* t : kTables) c.execute(Sql_Statement("DELETE FROM " + physical(t)));
  Sizes_Result out;
  double build = 0;
  std::unique_ptr<TC_GL_JVR> v = make_voucher(lines, "B" + std::to_string(round), build);
  int rc = 0;
  out.save = seconds([&] {
    db.Start_Transaction();
    rc = v->Save2Disk();
    db.end_Transaction();
  });
  // The count can be compared with lines because the tables were emptied at the start of this
  // size.
  if (rc != 0 || count_rows(c, "TRANSACTION_TBL") != lines) {
    std::fprintf(stderr, "%s: the save failed (%d)\n", engine.c_str(), rc);
    std::exit(1);
  }
  out.bare = engine == "sqlite" ? bare_sqlite(file, lines) : bare_mariadb(lines);
  if (count_rows(c, "TRANSACTION_PREVIEW_TBL") != lines) std::exit(1);
  std::printf("%s %ld lines: build %.3f s; save %.3f s (%.2f us/line), bare prepared insert %.3f s, "
              "save / bare %.2f\n",
              engine.c_str(), lines, build, out.save, out.save * 1e6 / lines, out.bare, out.save / out.bare);

  // The merge gets a fresh voucher, so it starts from unmerged lines that have not been through a
  // save. Its build time is not reported.
  double unused = 0;
  std::unique_ptr<TC_GL_JVR> m = make_voucher(lines, "M" + std::to_string(round), unused);
  rc = 0;
  out.merge = seconds([&] { rc = m->OPTIMIZE(); });
  // From 1000 lines upwards the input holds 1,000 keys. A failed merge is only noted in this line
  // and does not stop the run, unlike a failed save.
  std::printf("%s %ld lines: OPTIMIZE %.3f s (%.2f us/line) into %d lines%s\n", engine.c_str(), lines, out.merge,
              out.merge * 1e6 / lines, m->Lines().Rows_Count(), rc == 0 ? "" : " (failed)");
  std::fflush(stdout);
  return out;
}

int run_engine(const std::string& engine, const std::vector<long>& sizes) {
  const std::string file = (std::filesystem::temp_directory_path() / "vdo_gl_voucher_bench.db").string();
  // A file left by an interrupted run is removed first, so the database starts empty.
  std::filesystem::remove(file);
  Bench_Session session(file);
  // Declared at function level because the session works through it until the end when MariaDB is
  // chosen.
  O_DB_Info mariadb;
  if (engine == "mariadb") {
    const Connect_Params p = mariadb_params();
    if (p.host.empty()) {
      std::fprintf(stderr, "mariadb: VDO_TEST_MYSQL_HOST is not set; skipped\n");
      return 0;
    }
    use_mariadb(session, mariadb, p);
  }
  // Taken after the possible switch to MariaDB, so it refers to the database actually in use.
  O_DB_Info& db = *session.services.db;
  if (db.Open_DB() != 0 || db.connection() == nullptr) return 1;
  std::vector<Table_Schema> wanted;
  for (const Table_Schema& s : Table_Schemas())
    for (const char* name : kTables)
      if (s.table == name) wanted.push_back(s);
  for (const Physical_Table_Schema& t : Group_Table_Schemas(kSession, wanted)) {
    db.connection()->execute(Sql_Statement("DROP TABLE IF EXISTS " + t.name));
    if (Apply_Table_Schema(*db.connection(), t.name, t.columns, t.key, nullptr, t.unique_key, t.indexes) != 0)
      return 1;
  }
  // The connection lists its tables when it opens.
  db.Close_DB();
  if (db.Open_DB() != 0 || db.connection() == nullptr) return 1;
  std::vector<Sizes_Result> results;
  int round = 0;
  for (const long size : sizes) results.push_back(run_size(engine, db, file, size, ++round));
  if (results.size() >= 2) {
    // The yardstick for the growth factors: 50000 to 100000 lines is x2.0, and a step whose cost
    // is linear shows a factor near that.
    const double size_ratio = static_cast<double>(sizes.back()) / static_cast<double>(sizes.front());
    std::printf("%s growth from %ld to %ld lines (x%.1f): save x%.2f, bare x%.2f, OPTIMIZE x%.2f\n", engine.c_str(),
                sizes.front(), sizes.back(), size_ratio, results.back().save / results.front().save,
                results.back().bare / results.front().bare, results.back().merge / results.front().merge);
  }
  for (const char* t : kTables) db.connection()->execute(Sql_Statement("DROP TABLE IF EXISTS " + physical(t)));
  db.Close_DB();
  if (engine == "sqlite") std::filesystem::remove(file);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<long> sizes = {50000, 100000};
  std::string engine = "both";
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--lines") == 0) {
      sizes.clear();
      for (const char* p = argv[i + 1]; *p != 0;) {
        char* end = nullptr;
        sizes.push_back(std::strtol(p, &end, 10));
        p = *end == ',' ? end + 1 : end;
      }
    } else if (std::strcmp(argv[i], "--engine") == 0) {
      engine = argv[i + 1];
    }
  }
  Stderr_Log log;
  // Registered by address, so the log must live as long as the runs below.
  Register_Err_Log_Writer(&log);
  Register_Distr_Schema();
  Register_GL_Doc_Schema();
  Register_GL_Document_Classes();
  int rc = 0;
  // The results are combined with |=, so MariaDB is still measured when run_engine returns 1 for
  // SQLite, and the exit status is non-zero if either did. A failed save or bare insert ends the
  // process at once instead.
  if (engine == "sqlite" || engine == "both") rc |= run_engine("sqlite", sizes);
  if (engine == "mariadb" || engine == "both") rc |= run_engine("mariadb", sizes);
  return rc;
}
