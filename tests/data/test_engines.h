// The two engines every database test body runs on, and how a test reaches
// the MariaDB test server that scripts/test.sh starts (VDO_TEST_MYSQL_HOST,
// _PORT, _USER, _PASSWORD and _DB). Without that server the MariaDB cases
// are skipped, except under CI (CI set), where they fail. Each test program
// run gets a database of its own on that server (own_test_database.h).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "core/predicates.h"
#include "data/db/connection.h"
#include "data/own_test_database.h"

namespace vdo::test_engines {

enum class Engine { sqlite, mariadb };

inline void PrintTo(Engine engine, std::ostream* os) { *os << (engine == Engine::sqlite ? "SQLite" : "MariaDB"); }

inline std::string engine_name(const ::testing::TestParamInfo<Engine>& info) {
  return info.param == Engine::sqlite ? "SQLite" : "MariaDB";
}

inline std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// Fills the connection record and the engine parameters of the MariaDB test
// server (the server's port joins the host in `Server_Name` as "host:port").
// Call it after VDO_SKIP_WITHOUT_MARIADB.
inline void Fill_Mariadb_Record(T_DB_Data& record, Connect_Params& params) {
  const std::string host = env("VDO_TEST_MYSQL_HOST");
  const std::string port = env("VDO_TEST_MYSQL_PORT");
  record.Driver_Name = "MYSQL";
  record.Server_Name = port.empty() ? host : host + ":" + port;
  record.Sql_DB_Name = env("VDO_TEST_MYSQL_DB");
  record.User_Name = env("VDO_TEST_MYSQL_USER");
  record.Password = env("VDO_TEST_MYSQL_PASSWORD");
  params = Connect_Params{"MYSQL", host, static_cast<unsigned>(std::atoi(port.c_str())), record.Sql_DB_Name,
                          record.User_Name, record.Password};
}

}  // namespace vdo::test_engines

// In a test's SetUp: fails under CI and skips elsewhere, naming MariaDB,
// when no MariaDB test server is configured.
#define VDO_SKIP_WITHOUT_MARIADB()                                                                           \
  do {                                                                                                       \
    if (::vdo::test_engines::env("VDO_TEST_MYSQL_HOST").empty()) {                                          \
      if (!::vdo::test_engines::env("CI").empty())                                                          \
        FAIL() << "MariaDB test server missing: VDO_TEST_MYSQL_HOST is not set under CI";                  \
      GTEST_SKIP() << "MariaDB test server not configured (VDO_TEST_MYSQL_HOST unset); scripts/test.sh starts one"; \
    }                                                                                                        \
  } while (0)
