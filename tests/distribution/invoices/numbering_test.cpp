// Three stations (station/station.cpp, separate processes) save 100 cash
// invoices each at the same moment on one database: every save succeeds,
// the 300 invoices carry 300 distinct numbers, and every line stands under
// its own header. Read back with plain SQL.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "invoice_db_fixture.h"
#include "kit/station_process.h"
#include "kit/temp_dir.h"

namespace vdo {
namespace {

using testing_invoices::Engine;
using testing_invoices::Invoice_Db_Test;

class Numbering_Test : public Invoice_Db_Test {
 protected:
  Temp_Dir folders_{"vdo_invoice_stations"};
};

INSTANTIATE_TEST_SUITE_P(Engines, Numbering_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Numbering_Test, ThreeStationsSavingCashInvoicesGetDistinctNumbers) {
  constexpr int kStations = 3;
  constexpr int kSaves = 100;
  Station_Process stations[kStations];
  for (int i = 0; i < kStations; ++i) {
    const std::string n = std::to_string(i + 1);
    ASSERT_TRUE(stations[i].start(VDO_INVOICES_STATION, {folders_.file("station" + n), record_.Driver_Name,
                                                         record_.Sql_DB_Name, prefix_, n, std::to_string(kSaves)}));
  }
  for (int i = 0; i < kStations; ++i) {
    std::string output;
    EXPECT_EQ(stations[i].finish(output), 0) << output;
    EXPECT_NE(output.find("headers " + physical("AR_INV_TBL") + "\n"), std::string::npos) << output;
    EXPECT_NE(output.find("saved 100 of 100"), std::string::npos) << output;
  }
  const std::string headers = physical("AR_INV_TBL");
  const std::string lines = physical("SA_INVOICES_ITEMS_TBL");
  EXPECT_EQ(count("AR_INV_TBL", "FLAG_TYPE = 'CA'"), kStations * kSaves);
  EXPECT_EQ(rows("SELECT COUNT(DISTINCT DOC_ID) FROM " + headers), std::vector<std::string>{"300"});
  EXPECT_EQ(count("SA_INVOICES_ITEMS_TBL"), kStations * kSaves);
  // Each line under the header of its own station's distributor: item
  // "Sn-i" under distributor "Dn".
  const std::vector<std::string> joined = rows("SELECT L.ITEM_ID, H.DISTR_ID FROM " + lines + " L JOIN " + headers +
                                               " H ON H.FLAG_TYPE = L.DOC_TYPE AND H.DOC_ID = L.DOC_ID");
  EXPECT_EQ(joined.size(), 300u);
  int own = 0;
  for (const std::string& row : joined)
    if (row.size() > 3 && row.substr(1, 1) == row.substr(row.size() - 1)) ++own;
  EXPECT_EQ(own, 300);
  EXPECT_EQ(count("DS_INV_HEADER_TAX_TBL"), kStations * kSaves);
}

}  // namespace
}  // namespace vdo
