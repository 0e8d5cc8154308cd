// Two stations (station/ship_station.cpp, separate processes) on one
// database list the same shipment and save a delivery of it at the same
// moment, fifty rounds: every round exactly one commits; the other is
// refused with -1176 and leaves no document, row or log row; the shipment
// carries one delivery row and the winner's receiver. Read back with plain
// SQL. The return and the collection of a delivered shipment race the same
// way, and so do the branch hand-over of one shipment to two receivers and
// renumbering one shipment to two new numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <utility>
#include <sstream>
#include <string>
#include <vector>

#include "core/status.h"
#include "distribution/core/ship_lookups.h"
#include "kit/station_process.h"
#include "kit/temp_dir.h"
#include "ship_trans_fixture.h"

namespace vdo {
namespace {

using testing_ship::Engine;
using testing_ship::Ship_Trans_Test;

class Ship_Stations_Test : public Ship_Trans_Test {
 protected:
  Temp_Dir folders_{"vdo_ship_stations"};
};

INSTANTIATE_TEST_SUITE_P(Engines, Ship_Stations_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Ship_Stations_Test, TwoStationsDeliveringOneShipmentOneWinsTheOtherIsRefused) {
  constexpr int kRounds = 50;
  for (int round = 0; round < kRounds; ++round) ship("R" + std::to_string(round), "2", "0", "0", "", "");
  const std::string barrier = folders_.file("barrier");
  std::filesystem::create_directories(barrier);
  Station_Process stations[2];
  const std::string station_users[2] = {"W" + session_.comp + "1", "W" + session_.comp + "2"};
  for (int i = 0; i < 2; ++i) {
    const std::string n = std::to_string(i + 1);
    ASSERT_TRUE(stations[i].start(VDO_SHIP_STATION, {folders_.file("station" + n), record_.Driver_Name,
                                                     record_.Sql_DB_Name, session_.comp, n, std::to_string(kRounds),
                                                     barrier}));
  }
  // round -> the two answers, by station
  std::map<int, std::vector<std::pair<int, int>>> answers;
  for (int i = 0; i < 2; ++i) {
    std::string output;
    EXPECT_EQ(stations[i].finish(output), 0) << output;
    EXPECT_NE(output.find("done"), std::string::npos) << output;
    std::istringstream lines(output);
    std::string word;
    int round = 0, rc = 0;
    while (lines >> word)
      if (word == "round" && lines >> round >> rc) answers[round].push_back({i, rc});
  }
  const std::string log_users = "('" + station_users[0] + "','" + station_users[1] + "')";
  for (int round = 0; round < kRounds; ++round) {
    const std::string id = "R" + std::to_string(round);
    ASSERT_EQ(answers[round].size(), 2u) << id;
    int winners = 0, refused = 0, winner = -1;
    for (const auto& [station, rc] : answers[round]) {
      if (rc == 0) {
        ++winners;
        winner = station;
      } else if (rc == kErr_Rec_Changed) {
        ++refused;
      }
    }
    EXPECT_EQ(winners, 1) << id;
    EXPECT_EQ(refused, 1) << id;
    EXPECT_EQ(status(id), "3") << id;
    EXPECT_EQ(ship_col(id, "RECEIVER"), "RCV" + std::to_string(winner + 1)) << id;
    EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("DS_SHIPMENT_TRANS_DETAIL_TBL") + " WHERE DS_SHIPMENT = '" +
                       id + "'"),
              1)
        << id;
  }
  EXPECT_EQ(headers("DLV"), kRounds);
  EXPECT_EQ(details("DLV"), kRounds);
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + log_ + " WHERE USER_ID IN " + log_users), kRounds);
  run_setup("DELETE FROM " + log_ + " WHERE USER_ID IN " + log_users);
}

// The same race on the return of a delivered shipment: one return document
// each round, the other station refused with -1176.
TEST_P(Ship_Stations_Test, TwoStationsReturningOneShipmentOneWinsTheOtherIsRefused) {
  constexpr int kRounds = 20;
  for (int round = 0; round < kRounds; ++round) ship("R" + std::to_string(round), "3", "0", "0", "RCV", "");
  const std::string barrier = folders_.file("barrier");
  std::filesystem::create_directories(barrier);
  Station_Process stations[2];
  for (int i = 0; i < 2; ++i) {
    const std::string n = std::to_string(i + 1);
    ASSERT_TRUE(stations[i].start(VDO_SHIP_STATION, {folders_.file("station" + n), record_.Driver_Name,
                                                     record_.Sql_DB_Name, session_.comp, n, std::to_string(kRounds),
                                                     barrier, "return"}));
  }
  std::map<int, std::vector<int>> answers;  // round -> both answers
  for (auto& station : stations) {
    std::string output;
    EXPECT_EQ(station.finish(output), 0) << output;
    std::istringstream lines(output);
    std::string word;
    int round = 0, rc = 0;
    while (lines >> word)
      if (word == "round" && lines >> round >> rc) answers[round].push_back(rc);
  }
  for (int round = 0; round < kRounds; ++round) {
    const std::string id = "R" + std::to_string(round);
    std::vector<int> got = answers[round];
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<int>{kErr_Rec_Changed, 0})) << id;
    EXPECT_EQ(status(id), "6") << id;
  }
  EXPECT_EQ(headers("RET_DLV"), kRounds);
  EXPECT_EQ(details("RET_DLV"), kRounds);
  run_setup("DELETE FROM " + log_ + " WHERE USER_ID IN ('W" + session_.comp + "1','W" + session_.comp + "2')");
}

// The same race on the collection of a delivered shipment: one collection
// each round, the other station refused with -1176, the shipment paid once.
TEST_P(Ship_Stations_Test, TwoStationsCollectingOneShipmentOneWinsTheOtherIsRefused) {
  constexpr int kRounds = 20;
  for (int round = 0; round < kRounds; ++round) ship("R" + std::to_string(round), "3", "0", "0", "RCV", "");
  run_setup("UPDATE " + physical("DS_SHIPMENT_TBL") + " SET SHIPMENT_AMOUNT = 150.3, PAID_AMOUNT = 0");
  const std::string barrier = folders_.file("barrier");
  std::filesystem::create_directories(barrier);
  Station_Process stations[2];
  for (int i = 0; i < 2; ++i) {
    const std::string n = std::to_string(i + 1);
    ASSERT_TRUE(stations[i].start(VDO_SHIP_STATION, {folders_.file("station" + n), record_.Driver_Name,
                                                     record_.Sql_DB_Name, session_.comp, n, std::to_string(kRounds),
                                                     barrier, "collect"}));
  }
  std::map<int, std::vector<int>> answers;  // round -> both answers
  for (auto& station : stations) {
    std::string output;
    EXPECT_EQ(station.finish(output), 0) << output;
    std::istringstream lines(output);
    std::string word;
    int round = 0, rc = 0;
    while (lines >> word)
      if (word == "round" && lines >> round >> rc) answers[round].push_back(rc);
  }
  for (int round = 0; round < kRounds; ++round) {
    const std::string id = "R" + std::to_string(round);
    std::vector<int> got = answers[round];
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<int>{kErr_Rec_Changed, 0})) << id;
    EXPECT_EQ(status(id), "4") << id;
  }
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("DS_SHIPMENT_TBL") +
                     " WHERE SHIPMENT_STATUS = '4' AND PAID_AMOUNT = SHIPMENT_AMOUNT"),
            kRounds);
  EXPECT_EQ(headers("DS_SHIPMENT_PAYMENT"), kRounds);
  EXPECT_EQ(details("DS_SHIPMENT_PAYMENT"), kRounds);
  run_setup("DELETE FROM " + log_ + " WHERE USER_ID IN ('W" + session_.comp + "1','W" + session_.comp + "2')");
}

// The same race on the branch hand-over of a "701" shipment to two branch
// receivers: one hand-over document each round, the winner's BR_RECEIVER.
TEST_P(Ship_Stations_Test, TwoStationsHandingOneShipmentToTwoBranchReceiversOneWins) {
  constexpr int kRounds = 20;
  for (int round = 0; round < kRounds; ++round) ship("R" + std::to_string(round), "701", "0", "0", "RCV", "");
  const std::string barrier = folders_.file("barrier");
  std::filesystem::create_directories(barrier);
  Station_Process stations[2];
  for (int i = 0; i < 2; ++i) {
    const std::string n = std::to_string(i + 1);
    ASSERT_TRUE(stations[i].start(VDO_SHIP_STATION, {folders_.file("station" + n), record_.Driver_Name,
                                                     record_.Sql_DB_Name, session_.comp, n, std::to_string(kRounds),
                                                     barrier, "branch"}));
  }
  std::map<int, std::vector<std::pair<int, int>>> answers;  // round -> (station, answer)
  for (int i = 0; i < 2; ++i) {
    std::string output;
    EXPECT_EQ(stations[i].finish(output), 0) << output;
    std::istringstream lines(output);
    std::string word;
    int round = 0, rc = 0;
    while (lines >> word)
      if (word == "round" && lines >> round >> rc) answers[round].push_back({i, rc});
  }
  for (int round = 0; round < kRounds; ++round) {
    const std::string id = "R" + std::to_string(round);
    ASSERT_EQ(answers[round].size(), 2u) << id;
    int winner = -1, refused = 0;
    for (const auto& [station, rc] : answers[round]) {
      if (rc == 0) winner = winner == -1 ? station : 99;
      if (rc == kErr_Rec_Changed) ++refused;
    }
    ASSERT_TRUE(winner == 0 || winner == 1) << id;
    EXPECT_EQ(refused, 1) << id;
    EXPECT_EQ(status(id), "702") << id;
    EXPECT_EQ(ship_col(id, "BR_RECEIVER"), "BRC" + std::to_string(winner + 1)) << id;
  }
  EXPECT_EQ(headers("DS_SHIPMENT_BR_DLV"), kRounds);
  EXPECT_EQ(details("DS_SHIPMENT_BR_DLV"), kRounds);
  run_setup("DELETE FROM " + log_ + " WHERE USER_ID IN ('W" + session_.comp + "1','W" + session_.comp + "2')");
}

// Both stations renumber the same shipment, each to its own new number:
// every round one commits; the other finds the shipment gone (20052) or
// renumbered under it (-1176) and writes nothing; exactly one new number
// holds the shipment and its transaction row.
TEST_P(Ship_Stations_Test, TwoStationsRenumberingOneShipmentOneWinsTheOtherIsRefused) {
  constexpr int kRounds = 20;
  for (int round = 0; round < kRounds; ++round) {
    const std::string id = "R" + std::to_string(round);
    ship(id, "1", "0", "0", "RCV", "");
    O_Flds row;
    row.Add_Text_Fld("TRANS_TYPE", "DS_SHIP_WEIGHT");
    row.Add_Text_Fld("DS_SHIPMENT_TRANS", "W" + std::to_string(round));
    row.Add_Text_Fld("DS_SHIPMENT", id);
    insert("DS_SHIPMENT_TRANS_DETAIL_TBL", row);
  }
  const std::string barrier = folders_.file("barrier");
  std::filesystem::create_directories(barrier);
  Station_Process stations[2];
  for (int i = 0; i < 2; ++i) {
    const std::string n = std::to_string(i + 1);
    ASSERT_TRUE(stations[i].start(VDO_SHIP_STATION, {folders_.file("station" + n), record_.Driver_Name,
                                                     record_.Sql_DB_Name, session_.comp, n, std::to_string(kRounds),
                                                     barrier, "renumber"}));
  }
  std::map<int, std::vector<std::pair<int, int>>> answers;  // round -> (station, answer)
  for (int i = 0; i < 2; ++i) {
    std::string output;
    EXPECT_EQ(stations[i].finish(output), 0) << output;
    std::istringstream lines(output);
    std::string word;
    int round = 0, rc = 0;
    while (lines >> word)
      if (word == "round" && lines >> round >> rc) answers[round].push_back({i, rc});
  }
  for (int round = 0; round < kRounds; ++round) {
    const std::string id = "R" + std::to_string(round);
    ASSERT_EQ(answers[round].size(), 2u) << id;
    int winners = 0, winner = -1;
    for (const auto& [station, rc] : answers[round]) {
      if (rc == 0) {
        ++winners;
        winner = station;
      } else {
        EXPECT_TRUE(rc == kErr_Rec_Changed || rc == kDS_No_Shipment_No) << id << " " << rc;
      }
    }
    ASSERT_EQ(winners, 1) << id;
    const std::string won = id + "S" + std::to_string(winner + 1);
    const std::string lost = id + "S" + std::to_string(2 - winner);
    for (const auto& [number, rows] : {std::pair{id, 0}, std::pair{won, 1}, std::pair{lost, 0}}) {
      EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("DS_SHIPMENT_TBL") + " WHERE DS_SHIPMENT = '" + number +
                         "'"),
                rows)
          << number;
      EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("DS_SHIPMENT_TRANS_DETAIL_TBL") +
                         " WHERE DS_SHIPMENT = '" + number + "'"),
                rows)
          << number;
    }
  }
}

}  // namespace
}  // namespace vdo
