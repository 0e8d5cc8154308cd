// The registered security editors (see security_openers.h).
#include "forms/engine/security_openers.h"

#include "forms/engine/data_form.h"

namespace vdo {

O_Security_Openers& Security_Openers() {
  static O_Security_Openers openers;
  return openers;
}

void O_Form::Show_Form_Menu_Security() {
  if (Security_Openers().form_menu_security) Security_Openers().form_menu_security(*this);
}

}  // namespace vdo
