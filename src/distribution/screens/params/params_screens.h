// Registration of the distribution's parameter screens:
//   TDS_SYS_PARAMS  DS_SYS_PARAMS  the system parameters (sys_params_form.h)
// Each screen is its definition (params/<file>.json) and its class.
#pragma once

namespace vdo {

// Registers the class with its definition; a second call changes nothing.
void Register_Params_Screens();

}  // namespace vdo
