// Registration of the dictionary types and codes screens; see dict_screens.h.
#include "shell/dictionaries/dict_screens.h"

#include <string>
#include <string_view>

#include "forms/definitions/screen_definition.h"
#include "forms/screens/screen_class.h"
#include "shell/dictionaries/dict_type_form.h"
#include "shell/dictionaries/dict_val_form.h"

namespace vdo {

namespace embedded {
// Declared extern because the const texts are defined in another source file and would otherwise
// be local to this one.
extern const std::string_view shell_dict_type_form_json;
extern const std::string_view shell_dict_val_form_json;
}  // namespace embedded

// The control classes go in first, then both definitions, then both classes. A screen's definition
// and class share one name, so renaming it means changing both calls.
void Register_Dict_Type_Screens() {
  Register_Forms_Control_Classes();
  Register_Screen_Definition("TO_DICT_TYPE_FORM", "dict_type_form.json", embedded::shell_dict_type_form_json);
  Register_Screen_Definition("TO_DICT_Val_Form", "dict_val_form.json", embedded::shell_dict_val_form_json);
  Register_Screen_Class<TO_DICT_TYPE_FORM>("TO_DICT_TYPE_FORM");
  Register_Screen_Class<TO_DICT_Val_Form>("TO_DICT_Val_Form");
}

}  // namespace vdo
