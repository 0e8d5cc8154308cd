// The forced password change; see password_check.h.
#include "password_check.h"

#include "core/session_info.h"
#include "session/stored_params.h"
#include "shell/login/password_change.h"

namespace vdo {

T_Logic Check_Password_Changed(const std::string& session_id,
                                    const std::function<T_Logic(const std::string&)>& screen) {
  const std::string user = Get_Session_User_Id(session_id);
  if (Get_Param_Text(session_id, user, "DS_CHECK_PASSOWD") == "1") return kLogicTrue;
  // An empty screen function counts as a refusal, so the caller gets "0" rather than an exception.
  const T_Logic changed = screen ? screen(session_id) : kLogicFalse;
  // The mark is stored only after a successful change; a user who refuses is therefore asked again
  // at the next start.
  if (changed == kLogicTrue)
    Save_Param(session_id, "DS", Get_Session_Comp_Id(session_id), user, "DS_CHECK_PASSOWD", "1");
  return changed;
}

T_Logic Show_Change_Password_Screen(const std::string& session_id) { return Run_Change_Password(session_id); }

}  // namespace vdo
