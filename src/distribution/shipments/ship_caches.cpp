// The shipment lookup caches (see ship_caches.h).
#include "distribution/shipments/ship_caches.h"

#include <memory>

#include "core/data_table.h"
#include "core/enums.h"
#include "data/query_tables.h"
#include "distribution/core/ds_globals.h"
#include "session/sys_params.h"

namespace vdo {
namespace {

// Makes the cache and loads it when it does not exist yet.
void load_once(const std::string& session_id, std::unique_ptr<O_Data_Table>& cache, const char* table,
               const std::string& order) {
  // The pointer decides, not the row count: a table that was empty when loaded counts as loaded.
  // `cache` refers to the pointer in the distribution globals, so the new table stays there after
  // the return.
  if (cache) return;
  cache = std::make_unique<O_Data_Table>();
  Load_Table2Data_Table(session_id, table, order, "", *cache);
}

int load_all(const std::string& session_id) {
  Load_Ship_Comp_Cache(session_id);
  Load_Ship_Place_Cache(session_id);
  Load_State_Cache(session_id);
  Load_Ship_Zone_Cache(session_id);
  Load_Sales_Locations(session_id);
  return 0;
}

class Shipment_Caches_Loader : public O_Shipment_Lookups_Loader {
 public:
  // The globals passed in are not needed, as each load reaches them through `DS_Globals()`.
  int Load_Shipment_Lookups(const std::string& session_id, T_DS_Globals& /*globals*/) override {
    return load_all(session_id);
  }
};

}  // namespace

int Load_Ship_Comp_Cache(const std::string& session_id) {
  load_once(session_id, DS_Globals().Ship_Comp_Cache, "DS_SHIPMENT_COMP_TBL", "DS_SHIPMENT_COMP");
  return 0;
}

int Load_Ship_Place_Cache(const std::string& session_id) {
  // The sort column is chosen at the call that loads the cache; a later change of the first
  // language does not reorder it.
  load_once(session_id, DS_Globals().Ship_Place_Cache, "DS_SHIPMENT_PLACE_TBL",
            Get_First_Language() != ARABIC ? "LNAME" : "ANAME");
  return 0;
}

int Load_State_Cache(const std::string& session_id) {
  load_once(session_id, DS_Globals().State_Cache, "DS_STATE_TBL", "DS_STATE");
  return 0;
}

int Load_Ship_Zone_Cache(const std::string& session_id) {
  load_once(session_id, DS_Globals().Ship_Zone_Cache, "DS_SHIPMENT_ZONE_TBL", "DS_SHIPMENT_ZONE");
  return 0;
}

int Load_Sales_Locations(const std::string& session_id) {
  std::unique_ptr<O_Data_Table>& cache = DS_Globals().Sales_Locations_Cache;
  if (!cache) cache = std::make_unique<O_Data_Table>();
  // Tests the rows, unlike `load_once`, so an empty table is read again at the next call. The
  // table object is kept and filled in place, not replaced.
  if (cache->Rows_Count() == 0) Load_Table2Data_Table(session_id, "SA_SALES_LOCATIONS_TBL", "SL_LOC_ID", "", *cache);
  return 0;
}

void Register_Shipment_Lookups() {
  // Static because the registration takes its address, which must stay valid after this function
  // returns.
  static Shipment_Caches_Loader loader;
  Register_Shipment_Lookups_Loader(&loader);
}

}  // namespace vdo
