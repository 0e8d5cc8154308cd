// Two program instances on one database (a SQLite file, the MariaDB test
// server): each station process (station/station.cpp) saves new records
// through a document screen whose code is numbered. Every save succeeds and
// no code is stored twice. Read back with plain SQL.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "data/db/result.h"
#include "kit/station_process.h"
#include "session/session_db_fixture.h"
#include "station/station_doc.h"

namespace vdo {
namespace {

using testing_session::Engine;

// Holds the one table both stations write to. It is made before they start and dropped after the
// test, on the engine the test parameter names.
class Form_Stations_Test : public testing_session::Session_Db_Test {
 protected:
  void SetUp() override {
    Session_Db_Test::SetUp();
    // A fatal failure or a skip in the base only leaves the base's own SetUp, so it has to be
    // asked for here before the connection is used.
    if (HasFatalFailure() || IsSkipped()) return;
    table_ = testing_stations::Station_Doc_Table(prefix_);
    docs_ = Build_Absolute_Table_Name(id_, table_);
    testing_stations::Station_Doc_Dict(id_, table_);
    const Table_Schema* schema = Find_Table_Schema(table_->Name());
    ASSERT_NE(schema, nullptr);
    // A run that broke off before TearDown may have left the table behind, and its rows would
    // spoil the counts.
    setup_->execute(Sql_Statement("DROP TABLE IF EXISTS " + docs_));
    ASSERT_EQ(Apply_Table_Schema(*setup_, docs_, Table_Schema_Columns(*schema), schema->key, nullptr,
                                 schema->unique_key),
              0);
  }

  // GoogleTest calls this even when SetUp stopped early, so each thing is tested before it is
  // released. The base comes last because the drop still needs its connection.
  void TearDown() override {
    if (setup_ && setup_->is_open() && !docs_.empty()) setup_->execute(Sql_Statement("DROP TABLE IF EXISTS " + docs_));
    if (table_ != nullptr) Free_Table_Info(table_);
    Session_Db_Test::TearDown();
  }

  // Without a row the answer is -1, which cannot be taken for a real count of zero.
  int count_of(const std::string& sql) {
    Db_Result result;
    EXPECT_TRUE(setup_->select(Sql_Statement(sql), result)) << sql << ": " << setup_->last_error().message;
    return result.is_empty() ? -1 : std::atoi(result.value(0).text.c_str());
  }

  std::string docs_;
  O_Table_Info* table_ = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Engines, Form_Stations_Test,
                         ::testing::Values(test_engines::Engine::sqlite, test_engines::Engine::mariadb),
                         test_engines::engine_name);

TEST_P(Form_Stations_Test, TwoStationsSavingNewDocumentsStoreDistinctCodes) {
  constexpr int kStations = 2;
  // The text looked for in the stations' output repeats this number, so the two have to change
  // together.
  constexpr int kSaves = 100;
  Station_Process stations[kStations];
  // Both processes are started before either is waited for, so that their saves can overlap. They
  // share database and prefix, but each has its own folder and number.
  for (int i = 0; i < kStations; ++i) {
    const std::string n = std::to_string(i + 1);
    ASSERT_TRUE(stations[i].start(VDO_FORMS_STATION_PROGRAM, {folder_ + "station" + n, record_.Driver_Name,
                                                              record_.Sql_DB_Name, prefix_, n,
                                                              std::to_string(kSaves)}));
  }
  for (int i = 0; i < kStations; ++i) {
    std::string output;
    EXPECT_EQ(stations[i].finish(output), 0) << output;
    EXPECT_NE(output.find("saved 100 of 100"), std::string::npos) << output;
  }
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + docs_), kStations * kSaves);
  // With 2 stations of 100 saves both counts must be 200. One code stored twice would leave 200
  // rows but only 199 distinct codes.
  EXPECT_EQ(count_of("SELECT COUNT(DISTINCT CODE) FROM " + docs_), kStations * kSaves);
}

}  // namespace
}  // namespace vdo
