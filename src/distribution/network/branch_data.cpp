// The station's sales location and branch.
#include "distribution/network/branch_data.h"

#include "core/data_table.h"
#include "core/field_list.h"
#include "core/status.h"
#include "core/text.h"

namespace vdo {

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

}  // namespace vdo
