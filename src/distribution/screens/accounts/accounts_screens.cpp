// Registration of the accounts area.
#include "distribution/screens/accounts/accounts_screens.h"

#include "distribution/core/gl_classes.h"

namespace vdo {

void Register_Accounts_Screens() { Register_GL_Classes(); }

}  // namespace vdo
