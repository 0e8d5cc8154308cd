// The station's sales location and branch.
#include "distribution/network/branch_data.h"

#include "core/data_table.h"
#include "core/field_list.h"
#include "core/status.h"
#include "core/text.h"
#include "distribution/core/ds_globals.h"
#include "distribution/core/sa_params.h"

namespace vdo {

// Resolves the branch that a station's sales location belongs to. The parameters are loaded first,
// because that load sets the sales location read right after it; the location is then searched for
// row by row in the cached table, where the first match wins, and the branch id is taken from that
// row. The sequence works only through the target interface, which the adapter further down ties
// to the parameter object and the distribution globals. A lookup that finds nothing leaves the
// branch as it was and does not change the returned status.
int Find_Sales_Location(const O_Data_Table* cache, const std::string& location_id, O_Flds& flds) {
  if (cache == nullptr) return kErr_No_Data;
  for (int row = 0; row < cache->Rows_Count(); ++row)
    if (cache->Get_Cell_AsText("SL_LOC_ID", row) == location_id) {
      cache->copy_Row2Flds(row, flds);
      return 0;
    }
  return kErr_No_Data;
}

int Load_Branch_Data(const std::string& session_id, O_Branch_Data_Target& target) {
  const int loaded = target.Load_Parameters(session_id);
  const std::string location = target.Sales_Location_Id();
  if (Is_Null_Value(location)) return loaded;
  O_Flds row;
  if (Find_Sales_Location(target.Sales_Locations_Cache(), location, row) == 0)
    target.Set_Branch_Id(row.AsText("BRANCH_ID"));
  return loaded;
}

namespace {

// The branch loader's view of the distribution globals and the process-wide
// parameter object.
class Globals_Branch_Target : public O_Branch_Data_Target {
 public:
  int Load_Parameters(const std::string& session_id) override {
    TC_SA_Params* params = Get_SA_Params();
    if (params == nullptr) return -1;
    params->Setsession_id(session_id);
    // Any result but kLogicTrue becomes -1, the same status as a missing parameter object, so
    // callers cannot tell the two apart.
    return params->Load_Parameters() == kLogicTrue ? 0 : -1;
  }
  std::string Sales_Location_Id() override { return DS_Globals().Sales_Location_Id; }
  const O_Data_Table* Sales_Locations_Cache() override { return DS_Globals().Sales_Locations_Cache.get(); }
  void Set_Branch_Id(const std::string& branch_id) override { DS_Globals().Branch_Id = branch_id; }
};

}  // namespace

int Load_Session_Branch_Data(const std::string& session_id) {
  Globals_Branch_Target target;
  return Load_Branch_Data(session_id, target);
}

}  // namespace vdo
