// The shipment GL link parameters `TC_DS_Ship_Params`: a master-class
// business object (definition tc_ds_ship_params.json) whose properties are
// parameters of the distribution module stored for all users, each under
// its own name:
//   DS_SHIP_CASHBOX_GL_AC / _GL_ID        the drivers' cashbox account and
//                                         analytical number (debited with
//                                         the collections)
//   DS_SHIP_CUSTODY_GL_AC / _GL_ID        the custody account and number
//                                         (balancing deliveries and returns)
//   DS_SHIP_JVR_TYPE                      the type of every voucher made
//   DS_SHIP_EXTRA_CASHBOX_GL_AC / _GL_ID  optional: debited with money
//                                         collected above the amounts due
//   DS_SHIP_REVENUE_EXTRA_GL_AC           optional: credited with that excess
//
// One instance per program run (`Get_DS_Ship_Params`): made and loaded on
// first use and not read again, so parameters saved later take effect at
// the next start. `Free_DS_Ship_Params` drops it (tests, program end).
#pragma once

#include <string>

#include "modules/master_class.h"

namespace vdo {

class TC_DS_Ship_Params : public TMaster_Class {
 public:
  const char* Class_Name() const override { return "TC_DS_Ship_Params"; }
  T_Definition_Source Stored_Definition() const override;

  // Each property from its parameter rows (distribution/core/param_loader.h);
  // "1" when the rows were read.
  T_Logic Load_Params();
  // The text of a property ("" for a name the object lacks).
  std::string Param_Text(const std::string& name) const;
  void Set_Param_Text(const std::string& name, const std::string& text);
};

// The program's instance, made and loaded for the session on first use;
// null only when its definition does not load.
TC_DS_Ship_Params* Get_DS_Ship_Params(const std::string& session_id);
// How many times an instance was made and loaded since the program started.
int DS_Ship_Params_Loads();
// Drops the instance; the next `Get_DS_Ship_Params` makes and loads one.
void Free_DS_Ship_Params();

}  // namespace vdo
