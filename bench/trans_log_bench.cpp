// The transaction log's purge and summary on a large log: SQLite (a file)
// and MariaDB (the test server of the VDO_TEST_MYSQL_* variables), in one
// run, at two sizes.
//
// A seeded generator writes N log rows (default 100,000 and 1,000,000) of
// 50 users, 10 modules and two companies over the two years 2024 and 2025,
// each of a random operation type, and the 50 users' rows of S_USER_TBL.
//
// It measures, best of three each:
//   purge     `Purge_Trans_Log` of March 2025 for the ten users U11 to U20,
//             against a bare DELETE of the same rows with the same bound
//             condition on the connection; each inside a transaction that
//             is rolled back, so both delete exactly the same rows
//             (goal: ours / bare within 1.5);
//   summary   `Reo_query` (grouped by module, every module) over March
//             2025 through the query layer, against a plain grouped count
//             of the same rows on the connection (goal: ours / plain within
//             3); and the time per row of the month of ours at the larger
//             size against the smaller (goal: within 1.5).
// It also checks that a purge whose dates end before they start deletes
// nothing and answers kErr_To_Date_Before_From.
//
// Output per engine and size:
//   "<engine> <rows> rows: purge ours X ms, bare Y ms, ratio R (D rows);
//    summary ours X ms, plain Y ms, ratio R (M rows of the month)"
//
// Usage: trans_log_bench [--rows 100000,1000000] [--engine sqlite|mariadb|both]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench_db.h"
#include "core/status.h"
#include "data/query.h"
#include "data/schema.h"
#include "data/sys_tables.h"
#include "session/trans_log.h"
#include "session/users.h"
#include "shell/admin/trans_log_purge.h"
#include "shell/admin/trans_log_report.h"

namespace {

using namespace vdo;
using namespace vdo::bench;

constexpr int kRows_Per_Insert = 500;
const char* const kOp_Types[] = {"01", "02", "05", "10", "11", "15", "16", "18"};

std::string padded(long n, int width) {
  char text[32];
  std::snprintf(text, sizeof text, "%0*ld", width, n);
  return text;
}

std::uint32_t mix(std::uint64_t a, std::uint64_t b) {
  std::uint64_t x = a * 0x9E3779B97F4A7C15ULL ^ (b + 0x632BE59BD9B4E019ULL);
  x ^= x >> 31;
  x *= 0xBF58476D1CE4E5B9ULL;
  x ^= x >> 29;
  return static_cast<std::uint32_t>(x);
}

// Day 0..730 of 2024 and 2025 as a date text.
std::string date_of(long day) {
  static const int kMonth_Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int year = 2024;
  if (day >= 366) {
    day -= 366;
    year = 2025;
  }
  int month = 0;
  for (;;) {
    const int days = kMonth_Days[month] + (month == 1 && year == 2024 ? 1 : 0);
    if (day < days) break;
    day -= days;
    ++month;
  }
  return std::to_string(year) + "-" + padded(month + 1, 2) + "-" + padded(day + 1, 2);
}

bool generate(Db_Connection& db, long rows) {
  const std::vector<std::string> columns = {"S_SERIAL", "USER_ID", "MODULE_ID", "COMP_ID",
                                            "ADD_DATE", "ADD_TIME", "OP_TYPE"};
  for (long start = 0; start < rows; start += 100000) {
    if (!db.begin()) return false;
    const long end = std::min(rows, start + 100000);
    for (long block = start; block < end; block += kRows_Per_Insert) {
      const int count = static_cast<int>(std::min<long>(kRows_Per_Insert, end - block));
      Sql_Statement s = multi_insert("S_TRANS_LOG_TBL", columns, count);
      int p = 0;
      for (long row = block; row < block + count; ++row) {
        s.bind_at(p++, text("L" + padded(row, 8)));
        s.bind_at(p++, text("U" + padded(1 + mix(row, 1) % 50, 2)));
        s.bind_at(p++, text("M" + std::to_string(mix(row, 2) % 10)));
        s.bind_at(p++, text(mix(row, 3) % 2 == 0 ? "01" : "02"));
        s.bind_at(p++, text(date_of(mix(row, 4) % 731)));
        s.bind_at(p++, text(padded(mix(row, 5) % 24, 2) + ":" + padded(mix(row, 6) % 60, 2) + ":00"));
        s.bind_at(p++, text(kOp_Types[mix(row, 7) % 8]));
      }
      if (!db.execute(s)) {
        std::fprintf(stderr, "log rows: %s\n", db.last_error().message.c_str());
        db.rollback();
        return false;
      }
    }
    if (!db.commit()) return false;
  }
  return true;
}

double best_of_three(const std::function<void()>& body) {
  double best = 1e30;
  for (int run = 0; run < 3; ++run) best = std::min(best, seconds(body));
  return best;
}

struct Figures {
  long rows = 0;
  double summary = 0;
  long month_rows = 0;
};

int run_size(const std::string& engine, O_DB_Info& db, long rows, Figures& f) {
  Db_Connection& c = *db.connection();
  const std::string log = physical("S_TRANS_LOG_TBL");
  if (count_rows(c, "S_TRANS_LOG_TBL") != rows) {
    c.execute(Sql_Statement("DELETE FROM " + log + " WHERE S_SERIAL LIKE 'L%'"));
    const double took = seconds([&] {
      if (!generate(c, rows)) std::exit(1);
    });
    std::fprintf(stderr, "%s: %ld log rows written in %.1f s\n", engine.c_str(), rows, took);
    if (engine == "sqlite") {
      c.execute(Sql_Statement("ANALYZE"));
    } else {
      Db_Result result;
      c.select(Sql_Statement("ANALYZE TABLE " + log), result);
    }
  }
  f.rows = rows;

  // Bad input deletes nothing.
  if (Purge_Trans_Log(kSession, "U11", "U20", "2025-03-31", "2025-03-01") != kErr_To_Date_Before_From ||
      count_rows(c, "S_TRANS_LOG_TBL") != rows)
    std::printf("%s: a reversed range was not refused as it should be\n", engine.c_str());

  // The purge, each run rolled back.
  long long deleted = 0;
  int rc = 0;
  const double ours = best_of_three([&] {
    c.begin();
    rc = Purge_Trans_Log(kSession, "U11", "U20", "2025-03-01", "2025-03-31", &deleted);
    c.rollback();
  });
  if (rc != 0) {
    std::fprintf(stderr, "%s: Purge_Trans_Log answered %d\n", engine.c_str(), rc);
    return 1;
  }
  long long bare_deleted = 0;
  const double bare = best_of_three([&] {
    c.begin();
    Sql_Statement del("DELETE FROM " + log +
                      " WHERE USER_ID >= :FU AND USER_ID <= :TU AND ADD_DATE >= :FD AND ADD_DATE <= :TD");
    del.bind_text("FU", "U11");
    del.bind_text("TU", "U20");
    del.bind_text("FD", "2025-03-01");
    del.bind_text("TD", "2025-03-31");
    if (!c.execute(del)) std::fprintf(stderr, "bare delete: %s\n", c.last_error().message.c_str());
    bare_deleted = c.rows_affected();
    c.rollback();
  });
  if (bare_deleted != deleted)
    std::printf("%s: the purge deleted %lld rows, the bare delete %lld\n", engine.c_str(), deleted, bare_deleted);

  // The summary of the month.
  O_Flds request;
  request.Add_Text_Fld("FROM_DATE", "2025-03-01");
  request.Add_Text_Fld("TO_DATE", "2025-03-31");
  request.Add_Text_Fld("ALL_MODULES", "1");
  Set_Log_Summary_Filters(request, "M0");
  long groups = 0;
  f.summary = best_of_three([&] {
    O_Query query;
    query.SetSQL(Reo_query());
    query.SetQuery_Flds(request);
    rc = query.Open_Query(kSession);
    groups = 0;
    for (; !query.Eof(); query.Next()) ++groups;
  });
  if (rc != 0) {
    std::fprintf(stderr, "%s: Reo_query answered %d\n", engine.c_str(), rc);
    return 1;
  }
  long plain_groups = 0;
  const double plain = best_of_three([&] {
    Sql_Statement count("SELECT MODULE_ID, USER_ID, COUNT(*) FROM " + log +
                        " WHERE ADD_DATE >= :FD AND ADD_DATE <= :TD GROUP BY MODULE_ID, USER_ID"
                        " ORDER BY MODULE_ID, USER_ID");
    count.bind_text("FD", "2025-03-01");
    count.bind_text("TD", "2025-03-31");
    Db_Result result;
    c.select(count, result);
    plain_groups = result.record_count();
  });
  Db_Result month;
  Sql_Statement month_count("SELECT COUNT(*) FROM " + log + " WHERE ADD_DATE >= :FD AND ADD_DATE <= :TD");
  month_count.bind_text("FD", "2025-03-01");
  month_count.bind_text("TD", "2025-03-31");
  c.select(month_count, month);
  f.month_rows = std::atol(month.value(0).text.c_str());
  if (groups != plain_groups)
    std::printf("%s: the summary has %ld rows, the plain count %ld\n", engine.c_str(), groups, plain_groups);
  std::printf("%s %ld rows: purge ours %.1f ms, bare %.1f ms, ratio %.2f (%lld rows); "
              "summary ours %.1f ms, plain %.1f ms, ratio %.2f (%ld rows of the month)\n",
              engine.c_str(), rows, ours * 1e3, bare * 1e3, ours / bare, deleted, f.summary * 1e3, plain * 1e3,
              f.summary / plain, f.month_rows);
  std::fflush(stdout);
  return 0;
}

int run_engine(const std::string& engine, const std::vector<long>& sizes) {
  if (engine == "mariadb" && mariadb_params().host.empty()) {
    std::fprintf(stderr, "mariadb: VDO_TEST_MYSQL_HOST is not set; skipped\n");
    return 0;
  }
  Engine_Bench_Session session(engine, "vdo_trans_log_bench", "TLB");
  if (session.connection() == nullptr) {
    std::fprintf(stderr, "%s: no connection\n", engine.c_str());
    return 1;
  }
  O_DB_Info& db = session.db;
  std::vector<Table_Schema> wanted;
  for (const Table_Schema& s : Table_Schemas())
    if (s.table == "S_TRANS_LOG_TBL" || s.table == "S_USER_TBL") wanted.push_back(s);
  for (const Physical_Table_Schema& t : Group_Table_Schemas(kSession, wanted))
    if (Apply_Table_Schema(*db.connection(), t.name, t.columns, t.key, nullptr, t.unique_key, t.indexes) != 0) {
      std::fprintf(stderr, "%s: %s\n", t.name.c_str(), db.connection()->last_error().message.c_str());
      return 1;
    }
  db.Close_DB();
  if (session.connection() == nullptr) return 1;
  Db_Connection& c = *db.connection();
  const std::string users = physical("S_USER_TBL");
  c.execute(Sql_Statement("DELETE FROM " + users + " WHERE S_SERIAL LIKE 'TLB%'"));
  for (int u = 1; u <= 50; ++u) {
    Sql_Statement insert("INSERT INTO " + users +
                         " (S_SERIAL, OBJ_TYPE, USER_ID, USER_TYPE, ANAME, LNAME) VALUES (:S, 'U', :U, 'N', :U, :U)");
    insert.bind_text("S", "TLB" + padded(u, 2));
    insert.bind_text("U", "U" + padded(u, 2));
    if (!c.execute(insert)) {
      std::fprintf(stderr, "users: %s\n", c.last_error().message.c_str());
      return 1;
    }
  }
  std::vector<Figures> figures(sizes.size());
  for (std::size_t i = 0; i < sizes.size(); ++i)
    if (run_size(engine, db, sizes[i], figures[i]) != 0) return 1;
  for (std::size_t i = 1; i < figures.size(); ++i)
    std::printf("%s summary time per row of the month, %ld against %ld rows: %.2f\n", engine.c_str(),
                figures[i].rows, figures[0].rows,
                (figures[i].summary / figures[i].month_rows) / (figures[0].summary / figures[0].month_rows));
  c.execute(Sql_Statement("DELETE FROM " + users + " WHERE S_SERIAL LIKE 'TLB%'"));
  // The log table may serve others on the server: only the rows written go.
  c.execute(Sql_Statement("DELETE FROM " + physical("S_TRANS_LOG_TBL") + " WHERE S_SERIAL LIKE 'L%'"));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<long> sizes = {100000, 1000000};
  std::string engine = "both";
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--rows") == 0) {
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
  Register_Err_Log_Writer(&log);
  System_Tables();
  Register_Users_Schema();
  Register_Trans_Log_Schema();
  int rc = 0;
  if (engine == "sqlite" || engine == "both") rc |= run_engine("sqlite", sizes);
  if (engine == "mariadb" || engine == "both") rc |= run_engine("mariadb", sizes);
  return rc;
}
