// Parameter properties from parameter rows.
#include "distribution/core/param_loader.h"

#include <algorithm>

#include "core/session_info.h"
#include "core/text.h"
#include "modules/abs_class.h"
#include "modules/properties.h"
#include "session/basic_session.h"
#include "session/platform.h"
#include "session/stored_params.h"

namespace vdo {
namespace {

// It reads the properties as they stand at the moment of the call, so defaults and values kept
// from an earlier load reach the session's list as well as those just read.
void publish(O_Abs_Class& object) {
  for (int i = 0; i < object.Properties.count(); ++i) {
    const O_Abs_Property* prop = object.Properties.Get_Prop(i);
    Set_Session_Data_Text(object.session_id(), prop->Upper_Name(), prop->AsText());
  }
}

}  // namespace

T_Logic Load_Param_Values(O_Abs_Class& object) {
  return Load_And_Publish_Params(object) == 0 ? kLogicTrue : kLogicFalse;
}

int Load_And_Publish_Params(O_Abs_Class& object) {
  // The rows must be applied before publishing, or the session would get the texts from before
  // this load.
  const int status = Load_Param_Rows(object, true, true, true);
  publish(object);
  return status;
}

int Load_User_Param_Values(O_Abs_Class& object) { return Load_Param_Rows(object, true, true, false); }

int Load_Gen_Param_Values(O_Abs_Class& object) { return Load_Param_Rows(object, false, false, true); }

int Load_Param_Rows(O_Abs_Class& object, bool machine, bool user, bool all_users) {
  const std::string machine_name = machine ? Get_Computer_Name() : std::string();
  TStringList ids;
  Get_Param_Fld_Names(object, ids);
  O_Data_Table rows;
  const int status = Read_Params_Table(object.session_id(), machine_name, Get_Session_User_Id(object.session_id()),
                                       ids, rows, machine, user, all_users);
  if (status == 0) Apply_Param_Rows(object, rows);
  return status;
}

void Get_Param_Fld_Names(const O_Abs_Class& object, TStringList& ids) {
  for (int i = 0; i < object.Properties.count(); ++i) {
    const std::string id = Trim_Text(object.Properties.Get_Prop(i)->Fld_Name());
    // The list is compared as spelled, while the rows are matched upper-cased later, so two
    // spellings of one id that differ in case are both asked for.
    if (!id.empty() && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  }
}

void Apply_Param_Rows(O_Abs_Class& object, O_Data_Table& rows) {
  // Among the rows of one id, the order they have after this sort decides which level wins,
  // because the scan below stops at the first real value.
  rows.Sort_By_Column("PARAM_ID", true);
  for (int i = 0; i < object.Properties.count(); ++i) {
    O_Abs_Property* prop = object.Properties.Get_Prop(i);
    const std::string id = Upper_Text(Trim_Text(prop->Fld_Name()));
    if (id.empty()) continue;
    for (int row = 0; row < rows.Rows_Count(); ++row) {
      if (Upper_Text(rows.Get_Cell_AsText("PARAM_ID", row)) != id) continue;
      const std::string value = rows.Get_Cell_AsText("PARAM_VAL", row);
      // A row without a real value does not end the scan: with "0" in the first row of the id and
      // "15" in the second, the property gets "15".
      if (Not_Null_Value(value)) {
        prop->SetAsText(value);
        break;
      }
    }
  }
}

}  // namespace vdo
