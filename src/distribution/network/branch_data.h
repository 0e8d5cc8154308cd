// The station's branch: the sales location the parameters name and the
// branch it belongs to, looked up in the sales-location cache.
//
// The parameter object and the module's process-wide state (location,
// branch, the cache) belong to the distribution core; `Load_Branch_Data`
// reaches them through `O_Branch_Data_Target`, so that it stands apart from
// how they are kept.
#pragma once

#include <string>

namespace vdo {

class O_Data_Table;
class O_Flds;

// Looks the location up in the SL_LOC_ID column of the cache: when found,
// copies the row's cells into the field list and returns 0; otherwise
// returns kErr_No_Data (-1225) and leaves the list as it was. A missing
// cache finds nothing.
int Find_Sales_Location(const O_Data_Table* cache, const std::string& location_id, O_Flds& flds);

// What the branch loader reads and writes.
class O_Branch_Data_Target {
 public:
  virtual ~O_Branch_Data_Target() = default;
  // Binds the session's parameter object to the session and loads it,
  // which sets the station's sales location; its status.
  virtual int Load_Parameters(const std::string& session_id) = 0;
  virtual std::string Sales_Location_Id() = 0;
  virtual const O_Data_Table* Sales_Locations_Cache() = 0;
  virtual void Set_Branch_Id(const std::string& branch_id) = 0;
};

// Loads the parameters; then, when the sales location holds a real value
// (not a null value: empty, blanks, "0", "-", ".", "/", "\"), finds it in
// the cache and, when found, sets the branch to its BRANCH_ID. Returns the
// parameters' load status (the branch is looked up whatever it is).
int Load_Branch_Data(const std::string& session_id, O_Branch_Data_Target& target);

// `Load_Branch_Data` over the process-wide parameter object (`Get_SA_Params`,
// bound to the session) and the distribution globals: the program's start
// and the system parameters screen's save run it.
int Load_Session_Branch_Data(const std::string& session_id);

}  // namespace vdo
