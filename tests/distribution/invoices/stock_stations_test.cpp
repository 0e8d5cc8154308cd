// Two stations (station/stock_station.cpp, separate processes) each issue
// 3 of the last 5 units of one item at the same moment, each in one
// transaction that writes the invoice's stock voucher and then checks the
// store's balance again: one saves, the other is refused with 1001 and
// leaves nothing, and the balance never goes below 0. Read back with plain
// SQL.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/number.h"
#include "invoice_db_fixture.h"
#include "kit/station_process.h"
#include "kit/temp_dir.h"

namespace vdo {
namespace {

using testing_invoices::Engine;
using testing_invoices::Invoice_Db_Test;

class Stock_Stations_Test : public Invoice_Db_Test {
 protected:
  Temp_Dir folders_{"vdo_stock_stations"};
};

INSTANTIATE_TEST_SUITE_P(Engines, Stock_Stations_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Stock_Stations_Test, TwoStationsSellingTheLastUnitsOneIsRefused) {
  run_setup("INSERT INTO " + physical("ST_ITEM_TBL") + " (S_SERIAL, ITEM_ID, ITEM_TYPE) VALUES ('X', 'X', '0')");
  run_setup("INSERT INTO " + physical("ST_TRANS_DETAILS_TBL") +
            " (S_SERIAL, TRANS_TYPE, VOU_ID, COUNTER, ITEM_ID, STORE_ID, QTY, VOU_SIGN) VALUES "
            "('R1', 'ST_RC_STI_I', 'R1', '0001', 'X', 'S1', 5, 1)");
  Station_Process stations[2];
  for (int i = 0; i < 2; ++i) {
    const std::string n = std::to_string(i + 1);
    ASSERT_TRUE(stations[i].start(VDO_STOCK_STATION, {folders_.file("station" + n), record_.Driver_Name,
                                                      record_.Sql_DB_Name, prefix_, n, "X", "3"}));
  }
  std::vector<std::string> outputs(2);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(stations[i].finish(outputs[i]), 0) << outputs[i];
  int saved = 0, refused = 0;
  for (const std::string& output : outputs) {
    if (output.find("status 0\n") != std::string::npos) ++saved;
    if (output.find("status 1001\n") != std::string::npos) ++refused;
  }
  EXPECT_EQ(saved, 1) << outputs[0] << outputs[1];
  EXPECT_EQ(refused, 1) << outputs[0] << outputs[1];
  EXPECT_EQ(Text2Num(value_of("SELECT SUM(QTY * VOU_SIGN) FROM " + physical("ST_TRANS_DETAILS_TBL") +
                              " WHERE ITEM_ID = 'X'")),
            2);
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("ST_TRANS_HEADERS_TBL")), 1);
}

}  // namespace
}  // namespace vdo
