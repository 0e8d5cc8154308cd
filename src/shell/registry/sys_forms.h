// The framework's system screens, registered with the form-class registry
// at start-up so that menus and dictionaries can open them by id. Each
// folder of the shell registers its own screens; this makes every call.
// Registering again changes nothing.
#pragma once

namespace vdo {

void Register_Sys_Forms();

}  // namespace vdo
