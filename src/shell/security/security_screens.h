// The permission and data-security screens of the administration: their
// definitions and classes registered with the forms engine, which opens
// them by class name (`Show_Screen_Dialog`) from a screen's administrator
// pop-up items. Registering again changes nothing.
#pragma once

namespace vdo {

void Register_Security_Screens();

}  // namespace vdo
