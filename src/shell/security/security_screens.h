// The permission and data-security screens of the administration: their
// definitions and classes registered with the forms engine, and the
// openers of the screens' administrator pop-up items registered with the
// engine (forms/engine/security_openers.h). Registering again changes
// nothing.
#pragma once

namespace vdo {

void Register_Security_Screens();

}  // namespace vdo
