// The cheque-title award run at the size of a national network, on SQLite
// (a file) and on MariaDB (the test server of the VDO_TEST_MYSQL_*
// variables): `O_Chique_Title_Run` over 24 months (monthly "SA" periods
// from 2023-01-01, periods 1 to 24) against the plain baseline of one
// grouped query per twelve-month window and title over the month rows,
// merged window after window as the run merges, on the same engine and
// rows.
//
// Each network is made once per engine and size: n distributors, each with
// a month row in about half of the 24 months, about a fifth of all months
// above the lowest threshold, ten titles, and a held title before the range
// for one distributor in twenty; a network already there is used again.
// Each measured run is a fresh process, so that its peak memory is its own:
// the resident memory just before the run, the run in its own transaction
// (committed) with the time of each phase, the peak (getrusage) after it,
// then the baseline, whose rows are held against those the run wrote.
//
// Output: one line per engine and size, then one summary line per engine:
//   run engine=E n=N total_s= read_s= windows_s= save_s= us_per_distr= bytes_per_distr= sql_windows= sql_s=
//       sql_est_s= rows=
//   summary engine=E linearity=X sql_ratio=X bytes_per_distr=N agree=yes|no
// linearity: the largest over the smallest whole-run time per distributor;
// sql_ratio: the smallest over the sizes of the baseline's time (for all 13
// windows) over the run's reading and windows (the baseline writes
// nothing); bytes_per_distr: the largest (peak - resident before the run)
// / n. Details go to stderr.
//
// --sql-windows K runs the baseline over the first K windows only (its
// queries take minutes at the larger sizes): sql_s is their time, sql_est_s
// that time times 13 / K (every window reads a twelve-month slice of the
// same rows), and the rows compared are those dated by these windows, which
// the merge decides from them alone.
//
// Usage: chique_titles_bench [--sizes 50000,200000,500000] [--engine sqlite|mariadb|both] [--sql-windows 1..13]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bench_db.h"
#include "core/session_info.h"
#include "data/schema.h"
#include "data/transactions.h"
#include "distribution/core/ds_module.h"
#include "distribution/core/ds_schema.h"
#include "distribution/core/period_points.h"
#include "distribution/network/chique_titles.h"
#include "session/periods.h"
#include "session/stored_params.h"

namespace {

using namespace vdo;
using namespace vdo::bench;

constexpr int kTitles = 10;
constexpr int kMonths = 24;
constexpr int kWindows = kMonths - 11;
int g_sql_windows = kWindows;  // windows the baseline runs

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

class Titles_Services : public Bench_Services {
 public:
  std::string comp = "01";
  std::string path = std::filesystem::temp_directory_path().string() + "/";
  std::string Get_Session_Comp_Id(const std::string&) override { return comp; }
  std::string Get_Session_Path(const std::string&) override { return path; }
};

struct Titles_Session {
  Titles_Session(const std::string& engine, int n) {
    T_DB_Data record;
    if (engine == "sqlite") {
      record.Driver_Name = "SQLITE";
      record.Sql_DB_Name =
          (std::filesystem::temp_directory_path() / ("vdo_chique_titles_" + std::to_string(n) + ".db")).string();
    } else {
      record = mariadb_record(mariadb_params());
      services.driver = "MYSQL";
      // A company per size, its tables apart from the tests' and from the
      // other benchmarks' (two base-36 digits: 2 to 1291).
      services.comp = std::to_string(700 + (n / 1000) % 500);
    }
    set_up_db(db, record);
    services.db = &db;
    Register_Test_Services(&services);
    Set_Default_Session_Id(kSession);
    Register_Distr_Schema();
    Register_Params_Schema();
  }
  Db_Connection* connection() {
    if (!db.Connected() && db.Open_DB() != 0) return nullptr;
    return db.connection();
  }
  long count(const std::string& table) {
    Db_Connection* c = connection();
    Db_Result result;
    if (c == nullptr || !c->select(Sql_Statement("SELECT COUNT(*) FROM " + physical(table)), result) ||
        result.is_empty())
      return -1;
    return std::atol(result.value(0).text.c_str());
  }

  Titles_Services services;
  O_DB_Info db;
};

template <class F>
double seconds(F&& body) {
  const auto start = std::chrono::steady_clock::now();
  body();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

long resident_bytes() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

long peak_bytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss * 1024L;
}

std::string distr_id(int i) {
  char id[16];
  std::snprintf(id, sizeof id, "%07d", i + 1);
  return id;
}

// Title k (1 to 10): k groups, k * 1000 BP, a BP alone of k * 4000 for
// every third title, 2 + k / 2 months, an amount of k * 100.
struct Title_Def {
  std::string key;
  int count, bp, alone, times, amount;
};
std::vector<Title_Def> title_defs() {
  std::vector<Title_Def> defs;
  for (int k = 1; k <= kTitles; ++k) {
    char key[8];
    std::snprintf(key, sizeof key, "%03d", k);
    defs.push_back({key, k, 1000 * k, k % 3 == 0 ? 4000 * k : 0, 2 + k / 2, 100 * k});
  }
  return defs;
}

// Rows written many to a statement, every value bound.
class Writer {
 public:
  Writer(Db_Connection& db, std::string table, std::vector<std::string> columns)
      : f_db(db), f_table(std::move(table)), f_columns(std::move(columns)) {}
  bool add(const std::vector<std::string>& values) {
    f_values.insert(f_values.end(), values.begin(), values.end());
    return ++f_rows < kPer || flush();
  }
  bool flush() {
    if (f_rows == 0) return true;
    Sql_Statement statement = multi_insert(f_table, f_columns, f_rows);
    for (std::size_t i = 0; i < f_values.size(); ++i) statement.bind_text("P" + std::to_string(i), f_values[i]);
    f_values.clear();
    f_rows = 0;
    if (!f_db.execute(statement)) {
      std::fprintf(stderr, "%s: %s\n", f_table.c_str(), f_db.last_error().message.c_str());
      return false;
    }
    return true;
  }

 private:
  static constexpr int kPer = 400;
  Db_Connection& f_db;
  std::string f_table;
  std::vector<std::string> f_columns;
  std::vector<std::string> f_values;
  int f_rows = 0;
};

// Makes the network unless it is there. 0, else 1.
int prepare(const std::string& engine, int n) {
  Titles_Session session(engine, n);
  if (Create_Or_Upgrade_Schema(kSession) != 0) std::fprintf(stderr, "schema: not every table was made\n");
  if (session.count("DS_DISTR_TBL") == n && session.count("DS_CHIQUE_TITLE_TBL") == kTitles) return 0;
  Db_Connection* db = session.connection();
  if (db == nullptr) {
    std::fprintf(stderr, "%s: no connection\n", engine.c_str());
    return 1;
  }
  for (const char* table :
       {"DS_DISTR_TBL", "DS_MONTH_CALC_DISTR_TBL", "DS_CHIQUE_TITLE_TBL", "DS_DISTR_CHIQUE_TITLE_TBL"})
    db->execute(Sql_Statement("DELETE FROM " + physical(table)));
  const double made_in = seconds([&] {
    if (!db->begin()) return;
    Writer titles(*db, "DS_CHIQUE_TITLE_TBL",
                  {"DS_CHIQUE_TITLE", "HELD", "GRP_COUNT", "GRP_BP", "GRP_BP_ALONE", "YEAR_TIMES", "CHIQUE_AMOUNT"});
    for (const Title_Def& t : title_defs())
      titles.add({t.key, "0", std::to_string(t.count), std::to_string(t.bp), std::to_string(t.alone),
                  std::to_string(t.times), std::to_string(t.amount)});
    titles.flush();
    Writer distrs(*db, "DS_DISTR_TBL", {"DISTR_ID", "SPONSOR_ID"});
    Writer months(*db, "DS_MONTH_CALC_DISTR_TBL", {"DISTR_ID", "PERIOD_NO", "GRP_COUNT", "GRP_BP", "PERSONAL_BP"});
    Writer held(*db, "DS_DISTR_CHIQUE_TITLE_TBL", {"DISTR_ID", "DS_CHIQUE_TITLE", "FROM_DATE", "YEAR_TIMES"});
    std::uint64_t state = 194;
    const auto next = [&state](int below) {
      state = state * 6364136223846793005ULL + 1442695040888963407ULL;
      return static_cast<int>((state >> 33) % static_cast<std::uint64_t>(below));
    };
    for (int i = 0; i < n; ++i) {
      const std::string id = distr_id(i);
      distrs.add({id, distr_id(i / 4)});
      for (int p = 1; p <= kMonths; ++p) {
        const int draw = next(100);
        if (draw >= 50) continue;  // no month row
        // Two in five rows (a fifth of the months) reach the lowest threshold.
        const bool above = draw < 20;
        const int count = above ? 1 + next(10) : next(3);
        const int total = above ? 1000 + next(12000) : next(1000);
        months.add({id, Period_No_Text(std::to_string(p)), std::to_string(count), std::to_string(total - total / 4),
                    std::to_string(total / 4)});
      }
      if (next(20) == 0) held.add({id, title_defs()[next(kTitles)].key, "2022-06", "0"});
    }
    distrs.flush();
    months.flush();
    held.flush();
    db->commit();
  });
  if (session.count("DS_DISTR_TBL") != n) {
    std::fprintf(stderr, "%s n=%d: the network was not written\n", engine.c_str(), n);
    return 1;
  }
  std::fprintf(stderr, "made engine=%s n=%d in %.1f s: %ld month rows\n", engine.c_str(), n, made_in,
               session.count("DS_MONTH_CALC_DISTR_TBL"));
  return 0;
}

void open_periods() {
  DS_Module_Start();
  TO_Periods* periods = Get_Session_Periods(kSession, "SA");
  periods->SetYear_Start("2023-01-01");
  periods->SetStart_Open(1);
  periods->SetFirst_Open(1);
  periods->SetLast_Open(36);
}

std::string month_of(int period) {
  char text[8];
  std::snprintf(text, sizeof text, "%04d-%02d", 2023 + (period - 1) / 12, (period - 1) % 12 + 1);
  return text;
}

// The baseline: one grouped query per window and title, merged in window
// order against the titles held before the range. Each row as
// "distr title from times month_1".
std::set<std::string> plain_rows(Db_Connection& db) {
  std::map<std::string, std::string> held;
  Db_Result r;
  if (db.select(Sql_Statement("SELECT DISTR_ID, MAX(DS_CHIQUE_TITLE) FROM " + physical("DS_DISTR_CHIQUE_TITLE_TBL") +
                              " WHERE FROM_DATE < '2023-01' OR IS_OLD = '1' GROUP BY DISTR_ID"),
                r))
    for (r.first(); !r.eof(); r.next()) held[r.value(0).text] = r.value(1).text;
  const std::string filter =
      "((A.GRP_COUNT >= :MIN_COUNT + 0 AND A.GRP_BP + A.PERSONAL_BP >= :MIN_BP + 0) OR A.GRP_BP + A.PERSONAL_BP >= "
      ":MIN_ALONE + 0)";
  std::set<std::string> given, rows;
  for (int w = 0; w < g_sql_windows; ++w) {
    for (const Title_Def& t : title_defs()) {
      Sql_Statement statement(
          "SELECT A.DISTR_ID, COUNT(*), MIN(A.PERIOD_NO) FROM " + physical("DS_MONTH_CALC_DISTR_TBL") + " A, " +
          physical("DS_DISTR_TBL") + " B WHERE A.DISTR_ID = B.DISTR_ID AND A.PERIOD_NO >= :FROM_P AND A.PERIOD_NO <= :TO_P AND " +
          filter +
          " AND ((A.GRP_COUNT >= :T_COUNT + 0 AND A.GRP_BP + A.PERSONAL_BP >= :T_BP + 0) OR (:T_ALONE + 0 > 0 AND "
          "A.GRP_BP + A.PERSONAL_BP >= :T_ALONE + 0)) GROUP BY A.DISTR_ID HAVING COUNT(*) >= :T_TIMES + 0");
      statement.bind_text("MIN_COUNT", "1");
      statement.bind_text("MIN_BP", "1000");
      statement.bind_text("MIN_ALONE", "12000");
      statement.bind_text("FROM_P", Period_No_Text(std::to_string(w + 1)));
      statement.bind_text("TO_P", Period_No_Text(std::to_string(w + 12)));
      statement.bind_text("T_COUNT", std::to_string(t.count));
      statement.bind_text("T_BP", std::to_string(t.bp));
      statement.bind_text("T_ALONE", std::to_string(t.alone));
      statement.bind_text("T_TIMES", std::to_string(t.times));
      Db_Result window;
      if (!db.select(statement, window)) {
        std::fprintf(stderr, "baseline: %s\n", db.last_error().message.c_str());
        return {};
      }
      for (window.first(); !window.eof(); window.next()) {
        const std::string distr = window.value(0).text;
        const auto h = held.find(distr);
        if (h != held.end() && h->second >= t.key) continue;
        if (!given.insert(distr + "/" + t.key).second) continue;
        rows.insert(distr + " " + t.key + " " + month_of(w + 1) + " " + std::to_string(std::atoi(window.value(1).text.c_str())) +
                    " " + month_of(std::atoi(window.value(2).text.c_str())));
      }
    }
  }
  return rows;
}

// The rows the run wrote, in the baseline's form.
std::set<std::string> run_rows(Db_Connection& db) {
  std::set<std::string> rows;
  Db_Result r;
  if (!db.select(Sql_Statement("SELECT DISTR_ID, DS_CHIQUE_TITLE, FROM_DATE, YEAR_TIMES, MONTH_1 FROM " +
                               physical("DS_DISTR_CHIQUE_TITLE_TBL") + " WHERE FROM_DATE >= '2023-01' AND FROM_DATE <= '" +
                               month_of(g_sql_windows) + "'"),
                 r))
    return rows;
  for (r.first(); !r.eof(); r.next())
    rows.insert(r.value(0).text + " " + r.value(1).text + " " + r.value(2).text + " " +
                std::to_string(std::atoi(r.value(3).text.c_str())) + " " + r.value(4).text);
  return rows;
}

// One measured run; prints the run line. 0 when the rows agree, 3 when they
// differ, 1 when something failed.
int measure(const std::string& engine, int n) {
  Titles_Session session(engine, n);
  open_periods();
  Db_Connection* db = session.connection();
  if (db == nullptr) return 1;
  const long before = resident_bytes();
  O_Chique_Title_Run run(kSession, false, true, 0, 0);
  int rc = 0;
  const double total = seconds([&] {
    rc = run.Set_Range("2023-01-01", "2024-12-31");
    if (rc == 0) rc = Start_Session_Trans(kSession);
    if (rc == 0) {
      rc = run.Run();
      if (rc != 0) Set_Session_Error_No(kSession, rc);
      const int ended = End_Session_Trans(kSession);
      if (rc == 0) rc = ended;
    }
  });
  const long peak = peak_bytes();
  if (rc != 0) {
    std::fprintf(stderr, "%s n=%d: the run failed with %d\n", engine.c_str(), n, rc);
    return 1;
  }
  std::set<std::string> plain;
  const double sql = seconds([&] { plain = plain_rows(*db); });
  const std::set<std::string> ours = run_rows(*db);
  const bool agree = plain == ours && !ours.empty();
  std::fprintf(stderr, "  %s n=%d: %zu distributors with candidate months, %zu month rows read; %zu rows, baseline %zu\n",
               engine.c_str(), n, run.Distr_Count(), run.Month_Count(), ours.size(), plain.size());
  std::printf(
      "run engine=%s n=%d total_s=%.3f read_s=%.3f windows_s=%.3f save_s=%.3f us_per_distr=%.2f bytes_per_distr=%ld "
      "sql_windows=%d sql_s=%.3f sql_est_s=%.3f rows=%zu\n",
      engine.c_str(), n, total, run.read_seconds, run.window_seconds, run.save_seconds, total * 1e6 / n,
      (peak - before) / n, g_sql_windows, sql, sql * kWindows / g_sql_windows, ours.size());
  return agree ? 0 : 3;
}

std::string self_path() {
  char buffer[4096];
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  return length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : std::string();
}

int run_child(const std::string& args, std::string& out) {
  const std::string command = "'" + self_path() + "' " + args;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  char buffer[1024];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

double field(const std::string& line, const std::string& name) {
  const std::size_t at = line.find(" " + name + "=");
  return at == std::string::npos ? 0 : std::atof(line.c_str() + at + name.size() + 2);
}

bool reachable(const std::string& engine, std::string& why) {
  if (engine == "sqlite") return true;
  if (env("VDO_TEST_MYSQL_HOST").empty()) {
    why = "VDO_TEST_MYSQL_HOST is not set (scripts/mariadb-test-server.sh start)";
    return false;
  }
  std::string out;
  if (run_child("--ping mariadb", out) != 0) {
    why = "the MariaDB test server does not answer";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes = {50000, 200000, 500000};
  std::string engines = "both";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (arg == "--ping") {
      Titles_Session session(next(), 1);
      return session.connection() != nullptr ? 0 : 1;
    }
    if (arg == "--prepare" || arg == "--measure") {
      const std::string engine = next();
      const int n = std::atoi(next().c_str());
      return arg == "--prepare" ? prepare(engine, n) : measure(engine, n);
    }
    if (arg == "--sizes") {
      sizes.clear();
      const std::string list = next();
      for (std::size_t at = 0; at < list.size();) {
        const std::size_t comma = list.find(',', at);
        sizes.push_back(std::atoi(list.substr(at, comma - at).c_str()));
        at = comma == std::string::npos ? list.size() : comma + 1;
      }
    } else if (arg == "--engine") {
      engines = next();
    } else if (arg == "--sql-windows") {
      g_sql_windows = std::atoi(next().c_str());
      if (g_sql_windows < 1 || g_sql_windows > kWindows) {
        std::fprintf(stderr, "--sql-windows: 1 to %d\n", kWindows);
        return 2;
      }
    } else {
      std::fprintf(stderr, "usage: %s [--sizes a,b,c] [--engine sqlite|mariadb|both] [--sql-windows 1..%d]\n",
                   argv[0], kWindows);
      return 2;
    }
  }

  std::vector<std::string> summaries;
  int failures = 0;
  for (const std::string engine : {"sqlite", "mariadb"}) {
    if (engines != "both" && engines != engine) continue;
    std::string why;
    if (!reachable(engine, why)) {
      summaries.push_back("summary engine=" + engine + " not measured: " + why);
      continue;
    }
    double fastest = 0, slowest = 0, sql_ratio = 0;
    long bytes = 0;
    bool agree = true;
    for (const int n : sizes) {
      std::string out;
      if (run_child("--prepare " + engine + " " + std::to_string(n), out) != 0) {
        std::fprintf(stderr, "%s n=%d: the network could not be made\n", engine.c_str(), n);
        ++failures;
        agree = false;
        continue;
      }
      out.clear();
      const int status = run_child("--sql-windows " + std::to_string(g_sql_windows) + " --measure " + engine + " " + std::to_string(n), out);
      if (status != 0 && status != 3) {
        std::fprintf(stderr, "%s n=%d: the measured run failed\n", engine.c_str(), n);
        ++failures;
        agree = false;
        continue;
      }
      std::fputs(out.c_str(), stdout);
      std::fflush(stdout);
      if (status == 3) agree = false;
      const double per = field(out, "us_per_distr");
      fastest = fastest == 0 ? per : std::min(fastest, per);
      slowest = std::max(slowest, per);
      const double ours = field(out, "read_s") + field(out, "windows_s");
      const double ratio = ours > 0 ? field(out, "sql_est_s") / ours : 0;
      sql_ratio = sql_ratio == 0 ? ratio : std::min(sql_ratio, ratio);
      bytes = std::max(bytes, static_cast<long>(field(out, "bytes_per_distr")));
    }
    char line[256];
    std::snprintf(line, sizeof line, "summary engine=%s linearity=%.2f sql_ratio=%.1f bytes_per_distr=%ld agree=%s",
                  engine.c_str(), fastest > 0 ? slowest / fastest : 0, sql_ratio, bytes, agree ? "yes" : "no");
    summaries.push_back(line);
  }
  for (const std::string& s : summaries) std::printf("%s\n", s.c_str());
  return failures == 0 ? 0 : 1;
}
