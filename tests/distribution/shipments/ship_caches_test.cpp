// The shipment lookup caches on both engines: loaded once per run through
// the module's loader, places in the first language's name order, the
// sales locations reloaded only while empty.
#include "distribution/shipments/ship_caches.h"

#include <gtest/gtest.h>

#include "core/codec.h"
#include "distribution/core/ds_globals.h"
#include "session/sys_params.h"
#include "ship_db_fixture.h"

namespace vdo {
namespace {

using testing_ship::Engine;
using testing_ship::Ship_Db_Test;

// Runs each case against an emptied set of caches in DS_Globals(), then loads them through the
// registered loader and reads the tables back as joined code lists. The caches and the loader
// registration outlive a single test, so both are cleared around each one.
class Ship_Caches_Test : public Ship_Db_Test {
 protected:
  void SetUp() override {
    Ship_Db_Test::SetUp();
    // A fatal failure in the base set-up only returns from that function, so it has to be checked
    // here.
    if (HasFatalFailure() || IsSkipped()) return;
    reset_caches();
  }
  void TearDown() override {
    reset_caches();
    Register_Shipment_Lookups_Loader(nullptr);
    Ship_Db_Test::TearDown();
  }
  static void reset_caches() {
    T_DS_Globals& g = DS_Globals();
    g.Ship_Comp_Cache.reset();
    g.Ship_Place_Cache.reset();
    g.State_Cache.reset();
    g.Ship_Zone_Cache.reset();
    g.Sales_Locations_Cache.reset();
  }
  void master(const char* table, const char* code_col, const std::string& code, const std::string& aname = "",
              const std::string& lname = "") {
    O_Flds rec;
    rec.Add_Text_Fld(code_col, code);
    rec.Add_Text_Fld("ANAME", aname);
    rec.Add_Text_Fld("LNAME", lname);
    insert(table, rec);
  }
  static std::string codes(const O_Data_Table* t, const char* col) {
    if (t == nullptr) return "<none>";
    std::string out;
    for (int r = 0; r < t->Rows_Count(); ++r) out += (r ? "," : "") + t->Get_Cell_AsText(col, r);
    return out;
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Ship_Caches_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Ship_Caches_Test, LoadedOncePerRunPlacesByTheFirstLanguagesName) {
  // C2 goes in before C1, so the expected "C1,C2" can't be mere insertion order.
  master("DS_SHIPMENT_COMP_TBL", "DS_SHIPMENT_COMP", "C2");
  master("DS_SHIPMENT_COMP_TBL", "DS_SHIPMENT_COMP", "C1");
  // The two names sort in opposite ways: P2 comes first by its Arabic name, P1 by its Latin one
  // (Alpha before Zeta). The result therefore shows which language ordered the places.
  master("DS_SHIPMENT_PLACE_TBL", "DS_SHIPMENT_PLACE", "P1", Utf8_To_Cp1256("بنها"), "Alpha");
  master("DS_SHIPMENT_PLACE_TBL", "DS_SHIPMENT_PLACE", "P2", Utf8_To_Cp1256("أسوان"), "Zeta");
  master("DS_STATE_TBL", "DS_STATE", "ST1");
  master("DS_SHIPMENT_ZONE_TBL", "DS_SHIPMENT_ZONE", "Z1");
  O_Flds loc;
  loc.Add_Text_Fld("SL_LOC_ID", "L1");
  insert("SA_SALES_LOCATIONS_TBL", loc);

  Register_Shipment_Lookups();
  ASSERT_EQ(Load_Shipment_Lookups(kSession), 0);
  EXPECT_EQ(codes(Get_Shipment_Lookup_Table("DS_SHIPMENT_COMP"), "DS_SHIPMENT_COMP"), "C1,C2");
  EXPECT_EQ(codes(Get_Shipment_Lookup_Table("DS_SHIPMENT_PLACE"), "DS_SHIPMENT_PLACE"),
            Get_First_Language() == ARABIC ? "P2,P1" : "P1,P2");
  EXPECT_EQ(codes(Get_Shipment_Lookup_Table("DS_STATE"), "DS_STATE"), "ST1");
  EXPECT_EQ(codes(Get_Shipment_Lookup_Table("DS_SHIPMENT_ZONE"), "DS_SHIPMENT_ZONE"), "Z1");
  EXPECT_EQ(Get_Shipment_Lookup_Table("DS_SM"), nullptr);
  EXPECT_EQ(codes(DS_Globals().Sales_Locations_Cache.get(), "SL_LOC_ID"), "L1");

  // A company and a location added later: the caches stay as loaded.
  master("DS_SHIPMENT_COMP_TBL", "DS_SHIPMENT_COMP", "C0");
  O_Flds loc2;
  loc2.Add_Text_Fld("SL_LOC_ID", "L2");
  insert("SA_SALES_LOCATIONS_TBL", loc2);
  // A reload would show here as "C0,C1,C2" and "L1,L2".
  ASSERT_EQ(Load_Shipment_Lookups(kSession), 0);
  EXPECT_EQ(codes(Get_Shipment_Lookup_Table("DS_SHIPMENT_COMP"), "DS_SHIPMENT_COMP"), "C1,C2");
  EXPECT_EQ(codes(DS_Globals().Sales_Locations_Cache.get(), "SL_LOC_ID"), "L1");
  // An emptied location table loads again.
  DS_Globals().Sales_Locations_Cache->Clear_Rows();
  // The table object still exists but has no rows, so emptiness must be judged by rows and not by
  // a null pointer.
  ASSERT_EQ(Load_Sales_Locations(kSession), 0);
  EXPECT_EQ(codes(DS_Globals().Sales_Locations_Cache.get(), "SL_LOC_ID"), "L1,L2");
}

}  // namespace
}  // namespace vdo
