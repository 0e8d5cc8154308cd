#include "shell/registry/sys_forms.h"

#include "shell/login/login_screens.h"
#include "shell/numbering/numbering_screens.h"

namespace vdo {

void Register_Sys_Forms() {
  // The password change and the log-in dialog.
  Register_Login_Screens();
  // The dictionary code-format and voucher numbering screens.
  Register_Numbering_Screens();
}

}  // namespace vdo
