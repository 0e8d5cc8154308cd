// Every test program run on the MariaDB test server gets a database of its
// own. CTest runs each test case as a process of its own, many at once, on
// one server; on a shared database their rows sit side by side in the same
// tables, and InnoDB's row locks (a delete scanning past the rows it
// deletes, a row another process inserted and holds) then join unrelated
// tests into lock waits and deadlocks. A database per process shares no
// table and no row with any other.
//
// Before the first test a database named after the process is created and
// VDO_TEST_MYSQL_DB is pointed at it, so that every fixture and every
// program the tests start (they inherit the environment) use it; after the
// last test it is dropped. A process that dies leaves its database behind
// on the test server, which scripts/mariadb-test-server.sh makes afresh.
// When the database cannot be created (a server whose test user may only
// use the shared database) the shared one is kept, with a note.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>

#include "data/db/connection.h"

namespace vdo::test_engines {

class Own_Test_Database : public ::testing::Environment {
 public:
  void SetUp() override {
    const char* host = std::getenv("VDO_TEST_MYSQL_HOST");
    const char* shared = std::getenv("VDO_TEST_MYSQL_DB");
    if (host == nullptr || *host == '\0' || shared == nullptr) return;
    // The user may make the databases whose names begin with "vdo_test_".
    std::random_device random;
    char name[64];
    std::snprintf(name, sizeof name, "vdo_test_%ld_%08x", static_cast<long>(::getpid()),
                  static_cast<unsigned>(random()));
    Connect_Params params = shared_params();
    std::unique_ptr<Db_Connection> db = make_db_connection(params);
    const std::string create = std::string("CREATE DATABASE ") + name +
                               " CHARACTER SET cp1256 COLLATE cp1256_general_ci";
    if (!db->open() || !db->execute(Sql_Statement(create))) {
      std::fprintf(stderr, "note: no database of its own for this test program (%s); the shared one is used\n",
                   db->last_error().message.c_str());
      return;
    }
    made_ = name;
    owner_ = ::getpid();
    shared_ = shared;
    ::setenv("VDO_TEST_MYSQL_DB", name, 1);
  }

  void TearDown() override {
    // A forked child that ended through the test framework leaves it alone.
    if (made_.empty() || ::getpid() != owner_) return;
    ::setenv("VDO_TEST_MYSQL_DB", shared_.c_str(), 1);
    std::unique_ptr<Db_Connection> db = make_db_connection(shared_params());
    if (db->open()) db->execute(Sql_Statement("DROP DATABASE IF EXISTS " + made_));
    made_.clear();
  }

 private:
  static Connect_Params shared_params() {
    auto text = [](const char* name) {
      const char* value = std::getenv(name);
      return std::string(value != nullptr ? value : "");
    };
    return Connect_Params{"MYSQL",
                          text("VDO_TEST_MYSQL_HOST"),
                          static_cast<unsigned>(std::atoi(text("VDO_TEST_MYSQL_PORT").c_str())),
                          text("VDO_TEST_MYSQL_DB"),
                          text("VDO_TEST_MYSQL_USER"),
                          text("VDO_TEST_MYSQL_PASSWORD")};
  }

  std::string made_;
  std::string shared_;
  pid_t owner_ = 0;
};

// Registered once per program, by any test file that includes this header.
inline ::testing::Environment* const own_test_database =
    ::testing::AddGlobalTestEnvironment(new Own_Test_Database);

}  // namespace vdo::test_engines
