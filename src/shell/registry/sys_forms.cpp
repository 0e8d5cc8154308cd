#include "shell/registry/sys_forms.h"

#include "forms/additional/additional_data.h"
#include "forms/editors/editor_screens.h"
#include "forms/grid_dialogs/grid_dialogs.h"
#include "forms/screens/form_attributes_form.h"
#include "forms/menu_links/menu_links.h"
#include "forms/search/default_search.h"
#include "forms/search/search_form.h"
#include "forms/tools/tool_screens.h"
#include "forms/utilities/utility_screens.h"
#include "shell/admin/background_monitor.h"
#include "shell/admin/periods_form.h"
#include "shell/admin/trans_log_purge.h"
#include "shell/config/config_screens.h"
#include "shell/config/sys_config_form.h"
#include "shell/dictionaries/dict_prop_screens.h"
#include "shell/dictionaries/dict_screens.h"
#include "shell/dictionaries/dict_search_screens.h"
#include "shell/login/login_screens.h"
#include "shell/numbering/numbering_screens.h"
#include "shell/security/security_screens.h"
#include "shell/users/config_form.h"
#include "shell/users/modules_perm.h"
#include "shell/users/group_def_form.h"
#include "shell/users/user_def_form.h"
#include "shell/users/user_simple_form.h"
#include "shell/users/user_search_screens.h"

namespace vdo {

void Register_Sys_Forms() {
  // The password change and the log-in dialog.
  Register_Login_Screens();
  // The forms engine's own dialogs, the extra-query screen and the image
  // viewer, with the drill-down and viewer services.
  Register_Form_Utilities();
  // The screen-attributes dialog of every data-entry screen.
  Register_Form_Attributes_Screen();
  // The additional-data sub-form and the template dialog of every
  // data-entry screen.
  Register_Additional_Screens();
  // The grid's column chooser and find dialog.
  Register_Grid_Dialogs();
  // The control attributes, properties and security editors.
  Register_Tailoring_Editors();
  // The dictionary code-format and voucher numbering screens.
  Register_Numbering_Screens();
  // The dictionary types and their codes.
  Register_Dict_Type_Screens();
  // The search services of the controls, the level dialog and the column
  // filter.
  Register_Search_Forms();
  // The search screens of the dictionary types, their codes and the
  // data-collection codes.
  Register_Dict_Search_Screens();
  // The menu permission, data-security and close-level screens.
  Register_Security_Screens();
  // The user, group and company search screens.
  Register_User_Search_Screens();
  // The menu permissions of a user or a group, module by module.
  Register_Modules_Perm_Screens();
  // The default search screen of a dictionary without one (after the
  // search services, which it takes over).
  Register_Default_Search_Form();
  // The developer view, background chooser, menu attributes and record
  // audit dialog; the menu and dictionary registration components.
  Register_Screen_Tools();
  Register_Menu_Link_Classes();
  // The dictionary properties and extra-data definitions screens.
  Register_Dict_Prop_Screens();
  // The user configuration: look and messaging settings of one user.
  Register_Config_Form_Screen();
  // The module configuration: company, switches, look and messaging of a
  // module (tools item "_SYS_CONFIG").
  Register_Sys_Config_Form_Screen();
  // The user definition screen (tools item "_SECURITY").
  Register_Security_Form_Screen();
  // The group definition and short user screens.
  Register_Group_Security_Form_Screen();
  Register_User_Simple_Screen();
  // The running database view, the about box and the saved-report search.
  Register_Config_Screens();
  // The accounting periods and the transaction-log purge.
  Register_Periods_Form();
  Register_Trans_Log_Purge();
  // The background-run monitor and the schedule's entry screen.
  Register_Background_Screens();
}

}  // namespace vdo
