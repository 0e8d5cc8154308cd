/*
 * Declares the modules layer's stored tables by calling four registration functions in turn, with
 * no result to check.
 */
#include "modules/modules_schema.h"

#include "modules/dict_trans.h"
#include "modules/menu_store.h"
#include "modules/module_config.h"
#include "modules/user_maintenance.h"

namespace vdo {

void Register_Modules_Schema() {
  Register_Module_Config_Schema();
  Register_User_Maintenance_Schema();
  Register_Menu_Store_Schema();
  Register_Dict_Trans_Schema();
}

}  // namespace vdo
