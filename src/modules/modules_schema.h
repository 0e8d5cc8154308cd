// The rows the modules layer keeps, declared in the schema registry in one
// call, as the session subsystem does for its own: the shell calls it at
// start-up, after starting the session subsystem and before
// `Create_Or_Upgrade_Schema`.
#pragma once

namespace vdo {

// Declares the columns of module configuration (S_CONFIG_TBL,
// S_DICT_MODULE_TBL), user maintenance (S_USER_GRP_TBL,
// S_MODULE_COMP_USER_TBL), stored menus and permissions (S_MENU_TBL,
// S_USER_PERM_TBL) and the codes documents use (S_DICT_TRANS_TBL). Calling it
// again changes nothing.
void Register_Modules_Schema();

}  // namespace vdo
