// The dictionary types and codes screens, registered with the system
// screens: their definitions and classes. The dictionaries "S_DICT_TYPE"
// and "S_DICT_VAL" they are built on belong to the system dictionaries of
// module "00" (shell/startup/system_dict.h). Registering again changes
// nothing.
#pragma once

namespace vdo {

void Register_Dict_Type_Screens();

}  // namespace vdo
