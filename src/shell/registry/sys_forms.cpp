#include "shell/registry/sys_forms.h"

#include "forms/utilities/utility_screens.h"
#include "shell/login/login_screens.h"

namespace vdo {

void Register_Sys_Forms() {
  // The password change and the log-in dialog.
  Register_Login_Screens();
  // The forms engine's own dialogs, the extra-query screen and the image
  // viewer, with the drill-down and viewer services.
  Register_Form_Utilities();
}

}  // namespace vdo
