// The dictionary properties and extra-data definitions screens, registered
// with the system screens: their definitions and classes. Registering
// again changes nothing.
#pragma once

namespace vdo {

void Register_Dict_Prop_Screens();

}  // namespace vdo
