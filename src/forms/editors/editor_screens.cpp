// Registration of the screen-tailoring editors (see editor_screens.h).
#include "forms/editors/editor_screens.h"

#include "forms/editors/ctrl_prop_form.h"
#include "forms/editors/ctrls_attributes_form.h"
#include "forms/editors/form_ctrl_security_form.h"

namespace vdo {

void Register_Tailoring_Editors() {
  Register_Ctrls_Attributes_Screen();
  Register_Ctrl_Prop_Screen();
  Register_Form_Ctrl_Security_Screen();
}

}  // namespace vdo
