// Registration of the permission and data-security screens.
#include "shell/security/security_screens.h"

#include <string_view>

#include "forms/definitions/screen_definition.h"
#include "forms/engine/security_openers.h"
#include "forms/screens/screen_class.h"
#include "shell/security/form_menu_security.h"
#include "shell/security/permission_form.h"

namespace vdo::embedded {
extern const std::string_view shell_form_menu_security_json;
extern const std::string_view shell_permission_form_json;
}  // namespace vdo::embedded

namespace vdo {

void Register_Security_Screens() {
  Register_Forms_Control_Classes();
  Register_Screen_Definition("TForm_Menu_Security", "form_menu_security.json",
                             embedded::shell_form_menu_security_json);
  Register_Screen_Definition("TPermission_Form", "permission_form.json", embedded::shell_permission_form_json);
  Register_Screen_Class<TForm_Menu_Security>("TForm_Menu_Security");
  Register_Screen_Class<TPermission_Form>("TPermission_Form");
  Security_Openers().form_menu_security = [](O_Form& form) { Show_Form_Menu_Security_Of(form); };
}

}  // namespace vdo
