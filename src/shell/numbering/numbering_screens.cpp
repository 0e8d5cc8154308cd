// Registration of the code-format and voucher numbering screens.
#include "shell/numbering/numbering_screens.h"

#include <string_view>

#include "controls/edits/combo_box.h"
#include "controls/edits/display_box.h"
#include "controls/edits/number_edit.h"
#include "forms/definitions/screen_definition.h"
#include "forms/screens/screen_class.h"
#include "shell/numbering/id_def_form.h"
#include "shell/numbering/id_vouchers_form.h"

namespace vdo::embedded {
// Without extern, a const at namespace scope would have internal linkage and define a variable of
// its own here instead of naming the shared one.
extern const std::string_view shell_abs_id_def_form_json;
extern const std::string_view shell_abs_id_vouchers_json;
}  // namespace vdo::embedded

namespace vdo {

void Register_Numbering_Screens() {
  // Runs first, so that the checks below see the classes it registers and add a factory just for a
  // name that is still missing.
  Register_Forms_Control_Classes();
  if (!Control_Class_Exists("O_ComboBox"))
    Register_Control_Class("O_ComboBox", [](QWidget* parent) { return new O_ComboBox(parent); });
  if (!Control_Class_Exists("O_Num_EDIT"))
    Register_Control_Class("O_Num_EDIT", [](QWidget* parent) { return new O_Num_EDIT(parent); });
  if (!Control_Class_Exists("O_Display_Num_Edit"))
    Register_Control_Class("O_Display_Num_Edit", [](QWidget* parent) { return new O_Display_Num_Edit(parent); });
  // The definition text and the C++ class of a screen are registered under the same name, so a
  // rename has to reach both calls.
  Register_Screen_Definition("TAbs_ID_DEF_FORM", "abs_id_def_form.json", embedded::shell_abs_id_def_form_json);
  Register_Screen_Definition("TAbs_ID_Vouchers", "abs_id_vouchers.json", embedded::shell_abs_id_vouchers_json);
  Register_Screen_Class<TAbs_ID_DEF_FORM>("TAbs_ID_DEF_FORM");
  Register_Screen_Class<TAbs_ID_Vouchers>("TAbs_ID_Vouchers");
}

}  // namespace vdo
