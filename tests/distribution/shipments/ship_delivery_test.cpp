// The delivery document's moves on both engines: 2,000 shipments delivered
// in a few statements, a re-save that re-stamps the kept rows and takes a
// removed one back to "2", and the fill's candidates with bound values.
#include "distribution/shipments/ship_delivery.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "data/db/faults.h"
#include "ship_trans_fixture.h"

namespace vdo {
namespace {

using testing_ship::Engine;
using testing_ship::Ship_Trans_Test;

// Checks saving a delivery document and finding the shipments it may take. Rows are seeded with
// raw SQL, moved by the call under test and read back with raw SQL. The first test is one chain
// whose steps need each other's rows: 2,000 shipments go from status "2" to "3", one is taken out
// again, and a later one at "4" then blocks further saves. The second test stands alone and only
// reads.
class Ship_Delivery_Test : public Ship_Trans_Test {};

INSTANTIATE_TEST_SUITE_P(Engines, Ship_Delivery_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

// Gives all items the same status as the caller last saw it: "2" for shipments not yet delivered,
// "3" when a saved document is opened again.
std::vector<Ship_Move_Item> items_of(const std::vector<std::string>& ids, const std::string& seen) {
  std::vector<Ship_Move_Item> items;
  for (const std::string& id : ids) items.push_back({id, seen, "", ""});
  return items;
}

TEST_P(Ship_Delivery_Test, TwoThousandShipmentsInAFewStatementsAndAReSave) {
  std::vector<std::string> ids;
  std::string values;
  for (int i = 0; i < 2000; ++i) {
    char id[8];
    // Numbers run from D0000 to D1999: five characters and the ending zero, which fit the eight
    // bytes.
    std::snprintf(id, sizeof id, "D%04d", i);
    ids.push_back(id);
    values += (values.empty() ? "" : ",") + std::string("('") + id + "','2','0','0')";
  }
  // One insert for all rows, made before the trace starts so that it is not counted.
  run_setup("INSERT INTO " + physical("DS_SHIPMENT_TBL") + " (DS_SHIPMENT, SHIPMENT_STATUS, VOID, HELD) VALUES " + values);
  // In order: receiver, DS_SM, delivery date, DLV_AREMARKS and DLV_LREMARKS, as the queries below
  // read them back.
  Dlv_Header header{"R1", "SM1", "2026-12-14", "a", "l"};
  {
    Db_Statement_Trace trace;
    // A first save has no earlier shipments and no earlier receiver, hence the empty list and
    // text.
    ASSERT_EQ(Update_Shipments_Delivery(kSession, true, header, {}, "", items_of(ids, "2")), 0);
    // Chunks of the machine (a read and an update each), never one per row.
    EXPECT_LT(trace.statements().size(), 30u);
  }
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("DS_SHIPMENT_TBL") +
                     " WHERE SHIPMENT_STATUS = '3' AND RECEIVER = 'R1' AND DS_SM = 'SM1' AND DLV_AREMARKS = 'a'"),
            2000);

  // Re-save: D0000 taken out, the others re-stamped for another receiver.
  std::vector<std::string> kept(ids.begin() + 1, ids.end());
  Dlv_Header changed{"R2", "SM2", "2026-12-15", "b", "m"};
  // The earlier list and receiver R1 are passed beside the new items. D0000 is in the first list
  // and not in the second, which is what marks it as removed.
  ASSERT_EQ(Update_Shipments_Delivery(kSession, true, changed, ids, "R1", items_of(kept, "3")), 0);
  EXPECT_EQ(value_of("SELECT SHIPMENT_STATUS FROM " + physical("DS_SHIPMENT_TBL") + " WHERE DS_SHIPMENT = 'D0000'"),
            "2");
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("DS_SHIPMENT_TBL") +
                     " WHERE SHIPMENT_STATUS = '3' AND RECEIVER = 'R2' AND DS_SM = 'SM2' AND DLV_LREMARKS = 'm'"),
            1999);

  // One collected meanwhile: the re-save is refused and writes nothing.
  run_setup("UPDATE " + physical("DS_SHIPMENT_TBL") + " SET SHIPMENT_STATUS = '4' WHERE DS_SHIPMENT = 'D1000'");
  // Taken after the status was changed by hand, so a difference can come only from the calls
  // below.
  const std::string before = snapshot(kept);
  Ship_Refusal refused;
  // D1000 lies in the middle of the list and the header names another receiver, so any row written
  // before the refusal would show in the snapshot.
  EXPECT_EQ(Update_Shipments_Delivery(kSession, true, header, kept, "R2", items_of(kept, "3"), &refused), 20036);
  EXPECT_EQ(refused.shipment, "D1000");
  EXPECT_EQ(snapshot(kept), before);
  // The call with false and no new items meets the same D1000 and must also leave the rows alone.
  EXPECT_EQ(Update_Shipments_Delivery(kSession, false, header, kept, "R2", {}, &refused), 20036);
  EXPECT_EQ(snapshot(kept), before);
}

TEST_P(Ship_Delivery_Test, TheFillTakesLivePackedReadyShipmentsByPlace) {
  const std::string t = physical("DS_SHIPMENT_TBL");
  // From F3 on each row fails one condition: status 6, no packing, void, held, a date in April,
  // zone Z2. F2 has NULL in VOID and HELD, which must count as not set.
  run_setup("INSERT INTO " + t +
            " (DS_SHIPMENT, SHIPMENT_STATUS, VOID, HELD, NO_OF_PACKING, DOC_DATE, DS_SHIPMENT_ZONE, DS_SHIPMENT_PLACE)"
            " VALUES ('F1','2','0','0',1,'2024-03-10','Z''1','P2'), ('F2','2',NULL,NULL,1,'2024-03-11','Z''1','P1'),"
            " ('F3','6','0','0',1,'2024-03-11','Z''1','P1'), ('F4','2','0','0',0,'2024-03-11','Z''1','P1'),"
            " ('F5','2','1','0',1,'2024-03-11','Z''1','P1'), ('F6','2','0','1',1,'2024-03-11','Z''1','P1'),"
            " ('F7','2','0','0',1,'2024-04-11','Z''1','P1'), ('F8','2','0','0',1,'2024-03-11','Z2','P1')");
  TStringList codes;
  // The zone is passed with its single quote as stored; only the SQL text above doubles it.
  ASSERT_EQ(Deliverable_Shipments(kSession, "2024-03-01", "2024-03-31", "Z'1", "Z'1", codes), 0);
  // F2 comes first because its place P1 sorts before P2, although F1 has the lower number and the
  // earlier date.
  EXPECT_EQ(codes, (TStringList{"F2", "F1"}));
}

}  // namespace
}  // namespace vdo
