// Registration of the dictionary types and codes screens; see dict_screens.h.
#include "shell/dictionaries/dict_screens.h"

#include <string>
#include <string_view>

#include "core/err_log.h"
#include "core/session_info.h"
#include "data/dict_list.h"
#include "forms/definitions/screen_definition.h"
#include "forms/screens/screen_class.h"
#include "modules/dll_module.h"
#include "shell/dictionaries/dict_type_form.h"
#include "shell/dictionaries/dict_val_form.h"

namespace vdo {

namespace embedded {
extern const std::string_view shell_dict_type_form_json;
extern const std::string_view shell_dict_val_form_json;
extern const std::string_view shell_sys_dicts_json;
}  // namespace embedded

void Register_Dict_Type_Dicts() {
  if (Get_Module_Dict_List().Get_By_Id("S_DICT_TYPE") != nullptr) return;
  // The definition is read as a data module of its own, registered, and let
  // go: the entries live on in the module dictionary list.
  std::string error;
  TDLLModule* module = Create_DLL_Module("sys_dicts.json", embedded::shell_sys_dicts_json, error);
  if (module == nullptr) {
    Write_Err_Log(Default_Session_Id(), error);
    return;
  }
  Register_Module_Components("00", *module, false);
  Free_DLL_Module(module);
}

void Register_Dict_Type_Screens() {
  Register_Forms_Control_Classes();
  Register_Dict_Type_Dicts();
  Register_Screen_Definition("TO_DICT_TYPE_FORM", "dict_type_form.json", embedded::shell_dict_type_form_json);
  Register_Screen_Definition("TO_DICT_Val_Form", "dict_val_form.json", embedded::shell_dict_val_form_json);
  Register_Screen_Class<TO_DICT_TYPE_FORM>("TO_DICT_TYPE_FORM");
  Register_Screen_Class<TO_DICT_Val_Form>("TO_DICT_Val_Form");
}

}  // namespace vdo
