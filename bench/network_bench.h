// What the benchmarks over generated national networks share: the session
// of one network (a SQLite file of its own per size and seed, or a company
// of its own on the MariaDB test server), the process's resident and peak
// memory, and a measured run as a fresh process of the same program whose
// output line is read back field by field.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_db.h"
#include "distribution/core/ds_schema.h"
#include "session/stored_params.h"

namespace vdo::bench {

inline std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// The test server's record from the VDO_TEST_MYSQL_* variables; the
// session's driver set to it.
inline T_DB_Data mariadb_record(Bench_Services& services) {
  services.driver = "MYSQL";
  return mariadb_record(mariadb_params());
}

// The session on the record: its services registered, it the default
// session, the distribution and parameter schemas registered.
inline void start_network_session(O_DB_Info& db, Bench_Services& services, const T_DB_Data& record) {
  set_up_db(db, record);
  services.db = &db;
  Register_Test_Services(&services);
  Set_Default_Session_Id(kSession);
  Register_Distr_Schema();
  Register_Params_Schema();
}

// The benchmark session of one network: its company, its engine.
class Network_Services : public Bench_Services {
 public:
  std::string comp = "01";
  std::string path = std::filesystem::temp_directory_path().string() + "/";
  std::string Get_Session_Comp_Id(const std::string&) override { return comp; }
  std::string Get_Session_Path(const std::string&) override { return path; }
};

// The network of `n` distributors made from `seed`: on SQLite the file
// "vdo_bonus_run_<n>_<seed>.db" in the temporary folder, on MariaDB a
// company numbered from n and seed. Both network benchmarks use the same
// one, so a network is generated once for them.
struct Network_Session {
  Network_Session(const std::string& engine, int n, unsigned long seed) {
    T_DB_Data record;
    if (engine == "sqlite") {
      record.Driver_Name = "SQLITE";
      record.Sql_DB_Name = sqlite_file(n, seed);
      // The session's data folder beside the network's own file.
      services.path = record.Sql_DB_Name + ".d/";
      std::filesystem::create_directories(services.path);
    } else {
      record = mariadb_record(services);
      // A company per size and seed, its tables apart from the tests' and
      // from the other sizes'. Table names hold the company's number in two
      // base-36 digits, so it is a number from 2 to 1291.
      services.comp = std::to_string(2 + (static_cast<unsigned long>(n) * 31 + seed) % 1290);
    }
    start_network_session(db, services, record);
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
  // The rows of a catalogue table of the session's company; -1 when the
  // count fails.
  long count(const std::string& table) {
    Db_Connection* c = connection();
    Db_Result result;
    if (c == nullptr ||
        !c->select(Sql_Statement("SELECT COUNT(*) FROM " +
                                 Build_Absolute_Table_Name(kSession, Find_Table_Info_By_Name(table))),
                   result) ||
        result.is_empty())
      return -1;
    return std::atol(result.value(0).text.c_str());
  }

  Network_Services services;
  O_DB_Info db;
};

inline long resident_bytes() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

inline long peak_bytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss * 1024L;
}

inline std::string self_path() {
  char path[4096];
  const ssize_t size = readlink("/proc/self/exe", path, sizeof path - 1);
  if (size <= 0) return "";
  path[size] = 0;
  return path;
}

// Runs this program again with the arguments; its exit status, and its
// standard output in `out`.
inline int run_child(const std::string& args, std::string& out) {
  const std::string command = "'" + self_path() + "' " + args;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  char buffer[1024];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The number after " name=" in an output line; 0 when absent.
inline double field(const std::string& line, const std::string& name) {
  const std::size_t at = line.find(" " + name + "=");
  return at == std::string::npos ? 0 : std::atof(line.c_str() + at + name.size() + 2);
}

// Whether the engine can be measured; the reason when not. A MariaDB server
// is asked through a child started with "--ping mariadb".
inline bool reachable(const std::string& engine, std::string& why) {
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

// A list of sizes "a,b,c"; empty when one is no positive number.
inline std::vector<int> parse_sizes(const std::string& list) {
  std::vector<int> sizes;
  for (std::size_t at = 0; at <= list.size();) {
    const std::size_t comma = list.find(',', at);
    const std::string item = list.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
    char* end = nullptr;
    const long n = std::strtol(item.c_str(), &end, 10);
    if (item.empty() || *end != 0 || n <= 0 || n > 50000000) return {};
    sizes.push_back(static_cast<int>(n));
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  return sizes;
}

}  // namespace vdo::bench
