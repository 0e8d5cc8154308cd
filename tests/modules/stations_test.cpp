// Several program instances on one database (a SQLite file, the MariaDB
// test server): three station processes (station/station.cpp) save new
// records of one numbered item class at the same time. Every save
// succeeds, no code is stored twice, and every record has its operation-log
// row. Read back with plain SQL.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "data/db/result.h"
#include "session/session_db_fixture.h"
#include "session/trans_log.h"
#include "station/station_item.h"

extern char** environ;

namespace vdo {
namespace {

using testing_session::Engine;

// A station process whose standard output the test reads.
class Station_Process {
 public:
  // Starts the station program with the arguments; false when it cannot.
  bool start(const std::vector<std::string>& args) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    std::vector<char*> argv;
    std::string program = VDO_STATION_PROGRAM;
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (std::string& arg : copies) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const int rc = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    out_ = fds[0];
    return rc == 0;
  }
  // Reads the output to its end and waits for the exit; the exit status (-1
  // when the process did not exit by itself).
  int finish(std::string& output) {
    char buffer[4096];
    for (ssize_t n; (n = read(out_, buffer, sizeof buffer)) != 0;)
      if (n > 0) output.append(buffer, static_cast<std::size_t>(n));
    close(out_);
    int status = 0;
    waitpid(pid_, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
};

class Stations_Test : public testing_session::Session_Db_Test {
 protected:
  void SetUp() override {
    Register_Trans_Log_Schema();
    Session_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    log_ = sys_table("S_TRANS_LOG_TBL", "USER_ID");
    table_ = testing_stations::Station_Item_Table(prefix_);
    items_ = Build_Absolute_Table_Name(id_, table_);
    testing_stations::Station_Item_Dict(id_, table_);
    const Table_Schema* schema = Find_Table_Schema(table_->Name());
    ASSERT_NE(schema, nullptr);
    setup_->execute(Sql_Statement("DROP TABLE IF EXISTS " + items_));
    ASSERT_EQ(Apply_Table_Schema(*setup_, items_, Table_Schema_Columns(*schema), schema->key, nullptr,
                                 schema->unique_key),
              0);
  }

  void TearDown() override {
    if (setup_ && setup_->is_open() && !items_.empty()) setup_->execute(Sql_Statement("DROP TABLE IF EXISTS " + items_));
    if (table_ != nullptr) Free_Table_Info(table_);
    Session_Db_Test::TearDown();
  }

  int count_of(const std::string& sql) {
    Sql_Statement statement(sql);
    statement.bind_text("P", prefix_ + "%");
    Db_Result result;
    EXPECT_TRUE(setup_->select(statement, result)) << sql << ": " << setup_->last_error().message;
    return result.is_empty() ? -1 : std::atoi(result.value(0).text.c_str());
  }

  std::string log_;
  std::string items_;
  O_Table_Info* table_ = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Engines, Stations_Test, ::testing::Values(Engine::sqlite, Engine::mariadb),
                         test_engines::engine_name);

TEST_P(Stations_Test, ThreeStationsNumberNineHundredRecordsAndEverySaveSucceeds) {
  constexpr int kStations = 3;
  constexpr int kSaves = 300;
  Station_Process stations[kStations];
  for (int i = 0; i < kStations; ++i) {
    const std::string n = std::to_string(i + 1);
    ASSERT_TRUE(stations[i].start({folder_ + "station" + n, record_.Driver_Name, record_.Sql_DB_Name, prefix_, n,
                                   std::to_string(kSaves)}));
  }
  for (int i = 0; i < kStations; ++i) {
    std::string output;
    EXPECT_EQ(stations[i].finish(output), 0) << output;
    EXPECT_NE(output.find("table " + items_ + "\n"), std::string::npos) << output;
    EXPECT_NE(output.find("saved 300 of 300"), std::string::npos) << output;
  }
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + items_), kStations * kSaves);
  EXPECT_EQ(count_of("SELECT COUNT(DISTINCT CODE) FROM " + items_), kStations * kSaves);
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + log_ + " WHERE USER_ID LIKE :P AND OP_TYPE = '10'"),
            kStations * kSaves);
  // Every record has its log row: its code, written by the station that saved it.
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + items_ + " I WHERE NOT EXISTS (SELECT 1 FROM " + log_ +
                     " L WHERE L.USER_ID LIKE :P AND L.DICT_VAL = I.CODE AND L.OP_TYPE = '10')"),
            0);
}

}  // namespace
}  // namespace vdo
