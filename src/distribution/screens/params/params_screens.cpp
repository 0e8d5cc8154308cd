// Registration of the parameter screens (see params_screens.h).
#include "distribution/screens/params/params_screens.h"

#include <string_view>

#include "distribution/screens/params/sys_params_form.h"
#include "forms/definitions/screen_definition.h"
#include "forms/screens/screen_class.h"

namespace vdo::embedded {
// Ties the system parameters screen's definition, held as embedded JSON text, to its C++ class
// under the one name TDS_SYS_PARAMS, after the control classes that the screen is built from are
// registered.
extern const std::string_view distr_ds_sys_params_json;
}  // namespace vdo::embedded

namespace vdo {

void Register_Params_Screens() {
  Register_Forms_Control_Classes();
  Register_Screen_Definition("TDS_SYS_PARAMS", "ds_sys_params.json", embedded::distr_ds_sys_params_json);
  Register_Screen_Class<TDS_SYS_PARAMS>("TDS_SYS_PARAMS");
}

}  // namespace vdo
