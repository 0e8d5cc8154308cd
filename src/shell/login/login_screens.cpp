// Registration of the log-in, password and data-location screens.
#include "shell/login/login_screens.h"

#include <memory>
#include <string_view>

#include "controls/edits/combo_box.h"
#include "forms/definitions/form_classes.h"
#include "forms/definitions/screen_definition.h"
#include "shell/login/login_form.h"
#include "shell/login/password_change.h"

namespace vdo::embedded {
extern const std::string_view shell_password_user_json;
extern const std::string_view shell_change_password_json;
}  // namespace vdo::embedded

namespace vdo {

void Register_Login_Screens() {
  Register_Forms_Control_Classes();
  if (!Control_Class_Exists("O_ComboBox"))
    Register_Control_Class("O_ComboBox", [](QWidget* parent) { return new O_ComboBox(parent); });
  Register_Screen_Definition("TPASSWORD_USER_FORM", "password_user.json", embedded::shell_password_user_json);
  Register_Screen_Definition("TCHANGE_PASSWORD_FORM", "change_password.json", embedded::shell_change_password_json);
  Register_Form_Class("TPASSWORD_USER_FORM", fkOther, [] { return std::make_unique<TPassword_User_Form>(); });
  Register_Form_Class("TCHANGE_PASSWORD_FORM", fkOther, [] { return std::make_unique<TCHANGE_Password_Form>(); });
}

}  // namespace vdo
