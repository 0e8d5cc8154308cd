// Registration of the permission and data-security screens.
#include "shell/security/security_screens.h"

#include <string_view>

#include "forms/definitions/screen_definition.h"
#include "forms/screens/screen_class.h"
#include "shell/security/close_level.h"
#include "shell/security/data_security.h"
#include "shell/security/form_menu_security.h"
#include "shell/security/permission_form.h"

namespace vdo::embedded {
// Registers six screens with the forms engine, each from an embedded JSON definition and a C++
// class. The two halves are tied together only by the class name text, which must be the same in
// Register_Screen_Definition and Register_Screen_Class. A new screen therefore needs a declaration
// here and both calls.
extern const std::string_view shell_form_menu_security_json;
// The extern matters: a const at namespace scope is otherwise local to its source file and would
// not link to the definition elsewhere.
extern const std::string_view shell_permission_form_json;
extern const std::string_view shell_dict_data_user_security_json;
extern const std::string_view shell_user_data_sec_json;
extern const std::string_view shell_user_close_level_json;
extern const std::string_view shell_dict_data_security_json;
}  // namespace vdo::embedded

namespace vdo {

void Register_Security_Screens() {
  // The control classes are registered before the first screen definition is handed over.
  Register_Forms_Control_Classes();
  Register_Screen_Definition("TForm_Menu_Security", "form_menu_security.json",
                             embedded::shell_form_menu_security_json);
  Register_Screen_Definition("TPermission_Form", "permission_form.json", embedded::shell_permission_form_json);
  // The template argument fixes the C++ type, and the text is the name it is looked up by.
  Register_Screen_Class<TForm_Menu_Security>("TForm_Menu_Security");
  Register_Screen_Class<TPermission_Form>("TPermission_Form");
  Register_Screen_Definition("TDict_Data_User_Security_Form", "dict_data_user_security.json",
                             embedded::shell_dict_data_user_security_json);
  Register_Screen_Definition("TO_User_Data_sec", "user_data_sec.json", embedded::shell_user_data_sec_json);
  Register_Screen_Class<TDict_Data_User_Security_Form>("TDict_Data_User_Security_Form");
  Register_Screen_Class<TO_User_Data_sec>("TO_User_Data_sec");
  Register_Screen_Definition("TDict_Data_Security_Form", "dict_data_security.json",
                             embedded::shell_dict_data_security_json);
  Register_Screen_Class<TDict_Data_Security_Form>("TDict_Data_Security_Form");
  Register_Screen_Definition("TUser_Close_Level", "user_close_level.json", embedded::shell_user_close_level_json);
  Register_Screen_Class<TUser_Close_Level>("TUser_Close_Level");
}

}  // namespace vdo
