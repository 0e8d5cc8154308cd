#include "shell/registry/sys_forms.h"

#include "shell/dictionaries/dict_screens.h"
#include "shell/login/login_screens.h"

namespace vdo {

void Register_Sys_Forms() {
  // The password change and the log-in dialog.
  Register_Login_Screens();
  // The dictionary types and their codes.
  Register_Dict_Type_Screens();
}

}  // namespace vdo
