// Two stations (station/order_station.cpp, separate processes) each
// reserve 3 of the 5 units of one item for two distributors' orders at
// once. The first is held inside its save, its voucher written, until the
// second has started its own: on MariaDB the second waits for the item's
// row lock, on one SQLite file for the write lock; either way it then sees
// the first's reservation and is refused with 1001. The reserved total
// never exceeds the store. Read back with plain SQL.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "kit/station_process.h"
#include "kit/temp_dir.h"
#include "sales_order_fixture.h"

namespace vdo {
namespace {

using testing_orders::Engine;
using testing_orders::Sales_Order_Db_Test;

class Sales_Order_Stations_Test : public Sales_Order_Db_Test {
 protected:
  Temp_Dir folders_{"vdo_order_stations"};
  // Bounded: false when the file did not come.
  static bool wait_for(const std::filesystem::path& file) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!std::filesystem::exists(file))
      if (std::chrono::steady_clock::now() > give_up) return false;
      else std::this_thread::yield();
    return true;
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Sales_Order_Stations_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Sales_Order_Stations_Test, TwoStationsReservingTheLastUnitsOneIsRefused) {
  add_item("X", "0");
  receive("S1", "X", "5");
  const std::filesystem::path barrier = folders_.file("barrier");
  std::filesystem::create_directories(barrier);
  Station_Process stations[2];
  const auto start = [&](int i) {
    const std::string n = std::to_string(i + 1);
    return stations[i].start(VDO_ORDER_STATION, {folders_.file("station" + n), record_.Driver_Name,
                                                 record_.Sql_DB_Name, prefix_, n, "X", "3", barrier.string()});
  };
  ASSERT_TRUE(start(0));
  const bool held = wait_for(barrier / "held_1");
  EXPECT_TRUE(held) << "the first station reached its re-check";
  ASSERT_TRUE(start(1));
  EXPECT_TRUE(wait_for(barrier / "ready_2"));
  std::ofstream(barrier / "go") << "go";
  std::vector<std::string> outputs(2);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(stations[i].finish(outputs[i]), 0) << outputs[i];
  EXPECT_NE(outputs[0].find("status 0\n"), std::string::npos) << outputs[0];
  EXPECT_NE(outputs[1].find("status 1001\n"), std::string::npos) << outputs[1];
  EXPECT_EQ(reserved("S1", "X"), "3") << "never more than the store's 5";
  EXPECT_EQ(reservations(), "1/1");
  EXPECT_EQ(balances(), "S1|X|5");
}

}  // namespace
}  // namespace vdo
