// Registration of the dictionary properties and extra-data definitions
// screens; see dict_prop_screens.h.
#include "shell/dictionaries/dict_prop_screens.h"

#include <string_view>

#include "controls/edits/display_box.h"
#include "forms/definitions/screen_definition.h"
#include "forms/screens/screen_class.h"
#include "shell/dictionaries/dict_prop_form.h"
#include "shell/dictionaries/extra_def_form.h"

namespace vdo {

namespace embedded {
// The const texts are defined in another source file; without extern a const at namespace scope
// would be private to this one.
extern const std::string_view shell_dict_prop_form_json;
extern const std::string_view shell_extra_def_form_json;
}  // namespace embedded

// Each screen is registered twice under one name, once for its definition and once for its class,
// so the two strings must stay equal.
void Register_Dict_Prop_Screens() {
  Register_Forms_Control_Classes();
  // The control class is added when its name is still free; a factory already registered under
  // that name stays in place.
  if (!Control_Class_Exists("O_Display_Num_Edit"))
    Register_Control_Class("O_Display_Num_Edit", [](QWidget* parent) { return new O_Display_Num_Edit(parent); });
  Register_Screen_Definition("TO_DICT_Prop_Form", "dict_prop_form.json", embedded::shell_dict_prop_form_json);
  Register_Screen_Definition("TExtra_Def_Form", "extra_def_form.json", embedded::shell_extra_def_form_json);
  Register_Screen_Class<TO_DICT_Prop_Form>("TO_DICT_Prop_Form");
  Register_Screen_Class<TExtra_Def_Form>("TExtra_Def_Form");
}

}  // namespace vdo
