// The dictionary types and codes screens, registered with the system
// screens: their definitions and classes, and the system dictionaries
// "S_DICT_TYPE" and "S_DICT_VAL" of module "00" they are built on.
// Registering again changes nothing.
#pragma once

namespace vdo {

void Register_Dict_Type_Screens();
// The two system dictionaries, filed in the module dictionary list when
// they are not there.
void Register_Dict_Type_Dicts();

}  // namespace vdo
