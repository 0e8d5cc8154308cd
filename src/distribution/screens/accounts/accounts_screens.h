// The accounts area of the distribution screens: the general ledger's
// account checks the screens share (gl_checks.h) and the classes they load.
#pragma once

namespace vdo {

// Registers the account and analytical-number classes; a second call
// changes nothing.
void Register_Accounts_Screens();

}  // namespace vdo
