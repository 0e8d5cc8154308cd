// The monthly bonus run at the size of a national network, on SQLite (a
// file) and on MariaDB (the test server of the VDO_TEST_MYSQL_* variables):
// `Run_Month_Bonus` with its saving, against the plain baseline of the same
// roll-up done by recursive SQL on the same engine and the same rows.
//
// Each network is made once per engine, size and seed by the generator of
// tests/distribution/network/bonus_network.h, in a process of its own (a
// SQLite file under the temporary folder, a company of its own on
// MariaDB); a network already there is used again. Each measured run is a
// fresh process, so that its peak memory is its own: the resident memory
// just before the run, the run with the time of each phase, the peak
// (getrusage) after it, then the recursive SQL, whose figures are held
// against the month rows the run wrote, distributor by distributor.
//
// Output: one line per engine and size, then one summary line per engine:
//   run engine=E n=N total_s= load_s= link_s= calc_s= save_s= us_per_distr= bytes_per_distr= sql_s=
//   summary engine=E linearity=X sql_ratio=X bytes_per_distr=N agree=yes|no
// linearity: the largest over the smallest whole-run time per distributor;
// sql_ratio: the smallest over the sizes of the recursive SQL's time over
// the run's load, link and calculate time; bytes_per_distr: the largest
// (peak - resident before the run) / n. Details go to stderr.
//
// Usage: bonus_run_bench [--sizes 50000,200000,500000] [--engine sqlite|mariadb|both] [--seed 1]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench_db.h"
#include "data/schema.h"
#include "distribution/core/distr_records.h"
#include "distribution/core/ds_module.h"
#include "distribution/core/ds_schema.h"
#include "distribution/network/bonus_network.h"
#include "distribution/network/month_bonus.h"
#include "session/periods.h"
#include "session/stored_params.h"

namespace {

using namespace vdo;
using namespace vdo::bench;

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// The benchmark session of one network: its company, its engine.
class Network_Services : public Bench_Services {
 public:
  std::string comp = "01";
  std::string path = std::filesystem::temp_directory_path().string() + "/";
  std::string Get_Session_Comp_Id(const std::string&) override { return comp; }
  std::string Get_Session_Path(const std::string&) override { return path; }
};

struct Network_Session {
  Network_Session(const std::string& engine, int n, unsigned long seed) {
    T_DB_Data record;
    if (engine == "sqlite") {
      record.Driver_Name = "SQLITE";
      record.Sql_DB_Name = sqlite_file(n, seed);
      // The run's lock file beside the network's own file.
      services.path = record.Sql_DB_Name + ".d/";
      std::filesystem::create_directories(services.path);
    } else {
      const std::string host = env("VDO_TEST_MYSQL_HOST");
      const std::string port = env("VDO_TEST_MYSQL_PORT");
      record.Driver_Name = "MYSQL";
      record.Server_Name = port.empty() ? host : host + ":" + port;
      record.Sql_DB_Name = env("VDO_TEST_MYSQL_DB");
      record.User_Name = env("VDO_TEST_MYSQL_USER");
      record.Password = env("VDO_TEST_MYSQL_PASSWORD");
      services.driver = "MYSQL";
      // A company per size and seed, its tables apart from the tests' and
      // from the other sizes'. Table names hold the company's number in two
      // base-36 digits, so it is a number from 2 to 1291.
      services.comp = std::to_string(2 + (static_cast<unsigned long>(n) * 31 + seed) % 1290);
    }
    set_up_db(db, record);
    services.db = &db;
    Register_Test_Services(&services);
    Set_Default_Session_Id(kSession);
    Register_Distr_Schema();
    Register_Params_Schema();
  }
  static std::string sqlite_file(int n, unsigned long seed) {
    return (std::filesystem::temp_directory_path() /
            ("vdo_bonus_run_" + std::to_string(n) + "_" + std::to_string(seed) + ".db"))
        .string();
  }
  Db_Connection* connection() {
    if (!db.Connected() && db.Open_DB() != 0) return nullptr;
    return db.connection();
  }
  long count(const std::string& table) {
    Db_Connection* c = connection();
    Db_Result result;
    if (c == nullptr || !c->select(Sql_Statement("SELECT COUNT(*) FROM " + bonus_network::physical_name(kSession, table)),
                                   result) ||
        result.is_empty())
      return -1;
    return std::atol(result.value(0).text.c_str());
  }

  Network_Services services;
  O_DB_Info db;
};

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

// Makes the network unless it is there. 0, else 1.
int prepare(const std::string& engine, int n, unsigned long seed) {
  Network_Session session(engine, n, seed);
  if (Create_Or_Upgrade_Schema(kSession) != 0) std::fprintf(stderr, "schema: not every table was made\n");
  if (session.count("DS_DISTR_TBL") == n && session.count("AR_INV_TBL") >= 2L * n) return 0;
  Db_Connection* db = session.connection();
  if (db == nullptr) {
    std::fprintf(stderr, "%s: no connection\n", engine.c_str());
    return 1;
  }
  for (const char* table : {"DS_DISTR_TBL", "AR_INV_TBL", "DS_DISTR_BONUS_DEDUCT_TBL", "DS_DISTR_PERIOD_TBL",
                            "DS_MONTH_CALC_DISTR_TBL", "DS_MONTH_CALC_ACTIVATION_DEDUCTION_TBL",
                            "DS_MONTH_DISTR_NET_BONUS_TBL", "DS_BP_BONUS_TBL", "DS_QUAL_UNIT_TBL", "DS_QUAL_GRP_TBL",
                            "DS_QUAL_GRP_UNITS_TBL", "DS_DISTR_TYPE_TBL", "DS_DISTR_TYPE_DETAIL_TBL"})
    db->execute(Sql_Statement("DELETE FROM " + bonus_network::physical_name(kSession, table)));
  bonus_network::T_Made made;
  std::string error;
  const double made_in = seconds([&] {
    if (!bonus_network::Write_Bonus_Network(*db, kSession, n, seed, &made, &error)) made.distributors = 0;
  });
  if (made.distributors != n) {
    std::fprintf(stderr, "%s n=%d: the network was not written: %s\n", engine.c_str(), n, error.c_str());
    return 1;
  }
  std::fprintf(stderr,
               "made engine=%s n=%d in %.1f s: root sons %d, depth up to %d, %ld invoices (%ld returns), %ld "
               "activations, %ld deductions\n",
               engine.c_str(), n, made_in, made.root_sons, made.max_depth, made.invoices, made.returns,
               made.activations, made.deductions);
  return 0;
}

// One measured run; prints the run line. 0 when the figures agree, 3 when
// they differ, 1 when something failed.
int measure(const std::string& engine, int n, unsigned long seed) {
  Network_Session session(engine, n, seed);
  DS_Module_Start();
  TO_Periods* periods = Get_Session_Periods(kSession, "SA");
  periods->SetYear_Start("2024-01-01");
  periods->SetStart_Open(1);
  periods->SetFirst_Open(1);
  periods->SetLast_Open(12);
  if (session.connection() == nullptr) return 1;

  T_Month_Bonus_Result result;
  const long before = resident_bytes();
  int rc = 0;
  const double total = seconds([&] { rc = Run_Month_Bonus(kSession, "", "7", nullptr, &result); });
  const long peak = peak_bytes();
  if (rc != 0) {
    std::fprintf(stderr, "%s n=%d: the run failed: %d %s\n", engine.c_str(), n, rc, result.lmessage.c_str());
    return 1;
  }
  std::unordered_map<std::string, bonus_network::T_Rollup> expected;
  std::string error;
  bool sql_ok = false;
  const double sql = seconds([&] {
    sql_ok = bonus_network::Recursive_Rollup(*session.connection(), kSession, "BONUS_BENCH_SEP_" + session.services.comp,
                                             expected, &error);
  });
  if (!sql_ok) {
    std::fprintf(stderr, "%s n=%d: the recursive SQL failed: %s\n", engine.c_str(), n, error.c_str());
    return 1;
  }
  long compared = 0;
  std::string first;
  const long differ = bonus_network::Compare_Month_Rows(*session.connection(), kSession, expected, &compared, &first);
  const bool agree = differ == 0 && compared == n && result.loaded == n;

  std::printf("run engine=%s n=%d total_s=%.3f load_s=%.3f link_s=%.3f calc_s=%.3f save_s=%.3f us_per_distr=%.2f "
              "bytes_per_distr=%ld sql_s=%.3f\n",
              engine.c_str(), n, total, result.load_seconds, result.link_seconds, result.calc_seconds,
              result.save_seconds, total / n * 1e6, (peak - before) / n, sql);
  std::fflush(stdout);
  std::fprintf(stderr,
               "  %s n=%d: points rebuilt in %.3f s (in total_s, not in the roll-up); resident before %.1f MB, peak "
               "%.1f MB; one buffer %zu bytes; %d loaded, %d rows written, net %.0Lf; compared %ld month rows, %ld "
               "differ %s\n",
               engine.c_str(), n, result.points_seconds, before / 1048576.0, peak / 1048576.0, sizeof(C_Distr_Buffer),
               result.loaded,
               result.rows_written, result.net_total, compared, differ, first.c_str());
  DS_Module_End();
  return agree ? 0 : 3;
}

std::string self_path() {
  char path[4096];
  const ssize_t size = readlink("/proc/self/exe", path, sizeof path - 1);
  if (size <= 0) return "";
  path[size] = 0;
  return path;
}

// Runs this program again with the arguments; its exit status, and its
// standard output in `out`.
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

// Whether the engine can be measured; the reason when not.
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
  unsigned long seed = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (arg == "--ping") {
      Network_Session session(next(), 1, 0);
      return session.connection() != nullptr ? 0 : 1;
    }
    if (arg == "--prepare" || arg == "--measure") {
      const std::string engine = next();
      const int n = std::atoi(next().c_str());
      const unsigned long s = std::strtoul(next().c_str(), nullptr, 10);
      return arg == "--prepare" ? prepare(engine, n, s) : measure(engine, n, s);
    }
    if (arg == "--sizes") {
      sizes.clear();
      std::string list = next();
      for (std::size_t at = 0; at < list.size();) {
        const std::size_t comma = list.find(',', at);
        sizes.push_back(std::atoi(list.substr(at, comma - at).c_str()));
        at = comma == std::string::npos ? list.size() : comma + 1;
      }
    } else if (arg == "--engine") {
      engines = next();
    } else if (arg == "--seed") {
      seed = std::strtoul(next().c_str(), nullptr, 10);
    } else {
      std::fprintf(stderr, "usage: %s [--sizes a,b,c] [--engine sqlite|mariadb|both] [--seed n]\n", argv[0]);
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
      if (run_child("--prepare " + engine + " " + std::to_string(n) + " " + std::to_string(seed), out) != 0) {
        std::fprintf(stderr, "%s n=%d: the network could not be made\n", engine.c_str(), n);
        ++failures;
        agree = false;
        continue;
      }
      out.clear();
      const int status = run_child("--measure " + engine + " " + std::to_string(n) + " " + std::to_string(seed), out);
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
      const double roll_up = field(out, "load_s") + field(out, "link_s") + field(out, "calc_s");
      const double ratio = roll_up > 0 ? field(out, "sql_s") / roll_up : 0;
      sql_ratio = sql_ratio == 0 ? ratio : std::min(sql_ratio, ratio);
      bytes = std::max(bytes, static_cast<long>(field(out, "bytes_per_distr")));
      const double whole = field(out, "total_s") > 0 ? field(out, "sql_s") / field(out, "total_s") : 0;
      std::fprintf(stderr, "  %s n=%d: recursive SQL / run's roll-up %.1f, / whole run %.2f\n", engine.c_str(), n,
                   ratio, whole);
    }
    char line[256];
    std::snprintf(line, sizeof line, "summary engine=%s linearity=%.2f sql_ratio=%.1f bytes_per_distr=%ld agree=%s",
                  engine.c_str(), fastest > 0 ? slowest / fastest : 0, sql_ratio, bytes, agree ? "yes" : "no");
    summaries.push_back(line);
  }
  for (const std::string& s : summaries) std::printf("%s\n", s.c_str());
  return failures == 0 ? 0 : 1;
}
