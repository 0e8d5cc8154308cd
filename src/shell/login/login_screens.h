// The log-in folder's screens: their definitions and classes, registered
// with the forms engine (and the control classes they name that the forms
// engine does not register itself). Registering again changes nothing.
#pragma once

namespace vdo {

void Register_Login_Screens();

}  // namespace vdo
