// The forced password change of the distribution program's start: once per
// user, remembered in the user's parameter DS_CHECK_PASSOWD (module "DS",
// the session's company).
#pragma once

#include <functional>
#include <string>

#include "core/types.h"

namespace vdo {

// "1" when the user's DS_CHECK_PASSOWD is "1"; otherwise the screen's
// answer, and on "1" DS_CHECK_PASSOWD = "1" is stored for module "DS", the
// session's company and user. Values reach SQL bound.
T_Logic Check_Password_Changed(const std::string& session_id,
                                    const std::function<T_Logic(const std::string&)>& screen);
// The shell's change-password dialog for the session's user: "1" when the
// password was changed.
T_Logic Show_Change_Password_Screen(const std::string& session_id);

}  // namespace vdo
