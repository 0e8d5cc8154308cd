// Registration of the log-in, password and data-location screens.
#include "shell/login/login_screens.h"

#include <memory>
#include <string_view>

#include "controls/edits/combo_box.h"
#include "data/schema.h"
#include "forms/definitions/screen_definition.h"
#include "forms/screens/screen_class.h"
#include "shell/login/data_location.h"
#include "shell/login/loc_password_change.h"
#include "shell/login/login_form.h"
#include "shell/login/password_change.h"

namespace vdo::embedded {
// A const object at namespace scope has internal linkage unless it is declared extern, so the
// definitions must be extern too and must match these names and this namespace exactly, or the
// link fails.
extern const std::string_view shell_password_user_json;
extern const std::string_view shell_change_password_json;
extern const std::string_view shell_choose_location_json;
extern const std::string_view shell_loc_password_json;
extern const std::string_view shell_change_loc_password_json;
}  // namespace vdo::embedded

namespace vdo {

void Register_Login_Screens() {
  Register_Forms_Control_Classes();
  // The forms engine's own classes go in first; the check then leaves an existing "O_ComboBox"
  // entry alone, so a second call does not register the control again.
  if (!Control_Class_Exists("O_ComboBox"))
    Register_Control_Class("O_ComboBox", [](QWidget* parent) { return new O_ComboBox(parent); });
  // The upper-case name is the key that ties a definition to its class and to whoever opens the
  // screen: run_change creates "TCHANGE_PASSWORD_FORM" by this text and casts the result to
  // TCHANGE_Password_Form. A rename has to reach the definition, the class registration and the
  // opener together, because a mismatch shows up at run time and not when compiling.
  Register_Screen_Definition("TPASSWORD_USER_FORM", "password_user.json", embedded::shell_password_user_json);
  Register_Screen_Definition("TCHANGE_PASSWORD_FORM", "change_password.json", embedded::shell_change_password_json);
  Register_Screen_Class<TPassword_User_Form>("TPASSWORD_USER_FORM");
  Register_Screen_Class<TCHANGE_Password_Form>("TCHANGE_PASSWORD_FORM");
  Register_Screen_Definition("TCHOOSE_LOCATION_FORM", "choose_location.json", embedded::shell_choose_location_json);
  Register_Screen_Definition("TLOC_PASSWORD_FORM", "loc_password.json", embedded::shell_loc_password_json);
  Register_Screen_Class<TChoose_Location_Form>("TCHOOSE_LOCATION_FORM");
  Register_Screen_Class<TLoc_Password_Form>("TLOC_PASSWORD_FORM");
  Register_Screen_Definition("TCHANGE_LOC_PASSWORD_FORM", "change_loc_password.json",
                             embedded::shell_change_loc_password_json);
  Register_Screen_Class<TCHANGE_Loc_Password_Form>("TCHANGE_LOC_PASSWORD_FORM");
}

void Register_Data_Location_Schema() {
  Add_Table_Schema_Columns("S_LOC_TBL",
                           {Text_Col("PATH_ID", 20), Text_Col("PATH", 255), Text_Col("PATH_ANAME", 100),
                            Text_Col("PATH_LNAME", 100), Text_Col("DATA_DB", 255), Text_Col("DATA_DRVR", 50),
                            Text_Col("DATA_SRVR", 100), Text_Col("DATA_USER", 50), Text_Col("DATA_PASS", 100)},
                           {"PATH_CODE"});
}

}  // namespace vdo
