// The dictionary definition screens of the tools menu: the code-format
// screen and the voucher numbering screen, their definitions and classes,
// registered with the forms engine (with the control classes they name that
// the forms engine does not register itself). Registering again changes
// nothing.
#pragma once

namespace vdo {

void Register_Numbering_Screens();

}  // namespace vdo
